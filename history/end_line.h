#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the history's and the played sets' files share: whole lines, the last of them the end
// line "# end 527 draws crc32 99d94b46", the number of records the file holds and the CRC-32 of
// every byte before the line, so that a file cut short anywhere, even at the end of a line, is
// recognised.
namespace varnel::end_line {

inline constexpr std::string_view kStart = "# end ";

// The end line, without its newline, for `count` records of `what` ("draws", "sets") after text
// whose CRC-32 is `crc`.
std::string Format(long long count, std::string_view what, std::uint32_t crc);

// What is wrong with the end line that starts at byte `lineStart` of `text`, line `lineNumber`,
// of a file that holds `count` records of `what`, at most `highest` (a count above it does not
// read as one): empty when it is the last line and its count and checksum are right.
std::string Problem(std::string_view text, std::size_t lineStart, int lineNumber, std::size_t count,
                    std::string_view what, long long highest);

// What is wrong with a file whose every line, the last one included, must end with a newline: a
// missing one means the file was cut short while it was written. Empty when nothing is.
std::string WholeLinesProblem(std::string_view text);

// Why a file that ends at line `lastLine` without its end line is refused.
std::string MissingProblem(int lastLine, std::string_view what);

}  // namespace varnel::end_line
