#pragma once

#include <string>
#include <string_view>

namespace varnel {

// The texts the screens write, formatted to the character: the pictures place them at fixed
// positions, so a text one character too long or too short shows.

// `value` right-aligned in at least `width` characters, blanks on the left (" 7", "  24").
std::string RightAligned(int value, int width);

// `value` with `decimals` decimals (0..4), rounded half away from zero. The rounding works on the
// exact binary value of the double, not on its shortest decimal spelling: 0.125 is exact and
// gives "0.13", but 2.675 is stored as 2.67499999... and gives "2.67". A negative value keeps its
// minus sign when it rounds to zero ("-0.00"); -0.0 is not negative and gives "0.00".
std::string FixedPoint(double value, int decimals);

// `value` in the fewest digits that read back as the same double ("0.5", "1.2820512820512822",
// "3.1e-300"), for figures a spreadsheet or a test recomputes: nothing is lost to rounding.
std::string ExactFigure(double value);

// `text` with blanks added on the left up to at least `width` characters; never cut.
std::string PadLeft(std::string_view text, int width);

// Exactly `length` characters: the first `length` of `text`, or `text` with blanks after it if
// it is shorter (the fixed fields of a table are always written in full).
std::string FitTo(std::string_view text, int length);

// "Time" for 1, "Times" otherwise.
std::string_view TimesWord(int count);

// "Past 260 Draws" .. "Past 15 Draws" for the periods 1..5; empty for any other value.
std::string_view PeriodTitle(int timePeriod);

}  // namespace varnel
