#pragma once

namespace varnel {

// The keys a window can be given, as the platform translates them: the keys that choose on a
// screen's grid, calendar or chart, and the ones every window understands.
enum class Key {
  kLeft,
  kRight,
  kUp,
  kDown,
  kSpace,
  kEnter,   // Enter or Return
  kEscape,  // a screen's Exit
  kHelp,    // F1: the window's help
  kQuit,    // Ctrl+Q: "Exit Program"
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kPageUp,    // the date selectors' calendar: a month back
  kPageDown,  // and a month ahead
  kKeep,      // Ctrl+K: the Random Numbers Generator's set kept as a played set
};

constexpr Key DigitKey(int digit) {
  return static_cast<Key>(static_cast<int>(Key::kDigit0) + digit);
}
// The digit of a digit key, or -1.
constexpr int DigitOf(Key key) {
  const int d = static_cast<int>(key) - static_cast<int>(Key::kDigit0);
  return d >= 0 && d <= 9 ? d : -1;
}

}  // namespace varnel
