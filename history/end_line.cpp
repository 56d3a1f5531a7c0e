/*
 * Builds and checks the closing line that tells a whole file from one cut short. Format writes the
 * line from a count and a CRC-32. Problem finds the line in the text, lets Parse take it apart
 * strictly, then compares the count and last the checksum. The checking functions return an empty
 * string when nothing is wrong, so a caller tests the result with empty().
 */
#include "history/end_line.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "history/history_file.h"

namespace varnel::end_line {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "# end COUNT WHAT crc32 CHECKSUM" for the `what` given.
std::string Form(std::string_view what) {
  // COUNT and CHECKSUM stay as literal words here, because the result is shown in messages as the
  // expected form and is not itself an end line.
  return std::string(kStart) + "COUNT " + std::string(what) + " crc32 CHECKSUM";
}

struct Parsed {
  long long count = 0;
  std::uint32_t crc = 0;
};

// COUNT in decimal without leading zeros, at most `highest`, CHECKSUM eight lower-case hex
// digits: exactly what Format writes.
std::optional<Parsed> Parse(std::string_view line, std::string_view what, long long highest) {
  if (!line.starts_with(kStart))
    return std::nullopt;
  line.remove_prefix(kStart.size());
  const std::size_t space = line.find(' ');
  const std::string_view count = line.substr(0, space);
  // At most 18 digits fit in a long long, so the conversion below cannot overflow and its result
  // needs no check. A lone "0" passes, "007" does not.
  if (space == std::string_view::npos || count.empty() || count.size() > 18 ||
      (count.size() > 1 && count.front() == '0') ||
      !std::all_of(count.begin(), count.end(), IsDigit))
    return std::nullopt;
  Parsed end;
  std::from_chars(count.data(), count.data() + count.size(), end.count);
  if (end.count > highest)
    return std::nullopt;
  line.remove_prefix(space);
  const std::string middle = " " + std::string(what) + " crc32 ";
  if (!line.starts_with(middle))
    return std::nullopt;
  line.remove_prefix(middle.size());
  // Exactly eight hex digits fill 32 bits, so this conversion cannot overflow either.
  if (line.size() != 8 || !std::all_of(line.begin(), line.end(),
                                       [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }))
    return std::nullopt;
  std::from_chars(line.data(), line.data() + line.size(), end.crc, 16);
  return end;
}

}  // namespace

std::string Format(long long count, std::string_view what, std::uint32_t crc) {
  return std::string(kStart) + std::to_string(count) + " " + std::string(what) + " crc32 " +
         Crc32Hex(crc);
}

std::string Problem(std::string_view text, std::size_t lineStart, int lineNumber, std::size_t count,
                    std::string_view what, long long highest) {
  const std::size_t lineEnd = text.find('\n', lineStart);
  const std::string where = "line " + std::to_string(lineNumber) + ": ";
  // On the last line the newline is the final byte, so lineEnd + 1 equals text.size(); anything
  // smaller means more text follows.
  if (lineEnd != std::string_view::npos && lineEnd + 1 < text.size())
    return where + "the end line must be the last line of the file";
  const std::optional<Parsed> end =
      Parse(text.substr(lineStart, lineEnd - lineStart), what, highest);
  if (!end)
    return where + "the end line does not read \"" + Form(what) + "\"";
  if (end->count != static_cast<long long>(count)) {
    return "the end line states " + std::to_string(end->count) + " " + std::string(what) +
           ", but the file holds " + std::to_string(count) + "; it has been cut short or changed";
  }
  // The bytes summed end just before the end line and include the newline in front of it; the line
  // cannot cover its own checksum.
  if (end->crc != Crc32(text.substr(0, lineStart)))
    return "the checksum on the end line does not match the file; it has been changed or damaged";
  return {};
}

std::string WholeLinesProblem(std::string_view text) {
  if (text.empty())
    return "the file is empty";
  if (text.back() != '\n')
    return "the file does not end with a complete line; it may have been cut short";
  return {};
}

std::string MissingProblem(int lastLine, std::string_view what) {
  return "the file ends at line " + std::to_string(lastLine) + " without its end line (\"" +
         Form(what) + "\"); it has been cut short";
}

}  // namespace varnel::end_line
