/*
 * Splits text into fields and turns five of them into a draw, reporting the first problem in
 * words. The pieces are views into the caller's text, which must outlive them. ParseDrawNumbers
 * does not trim, so a field with blanks around its digits is refused.
 */
#include "history/draw_text.h"

namespace varnel {

// One more piece than separators comes back: "4,,9" yields an empty middle piece, and an empty
// text yields one empty piece.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos)
      return pieces;
    start = at + 1;
  }
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int PlainNumber(std::string_view text) {
  // Five digits keep the value at or below 99999, so the sum cannot overflow.
  if (text.empty() || text.size() > 5)
    return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// An empty result means success; after a refused field, draw already holds the numbers before it.
std::string ParseDrawNumbers(std::span<const std::string_view> fields, Draw& draw) {
  if (fields.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return std::to_string(fields.size()) + " numbers where five were expected";
  }
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const int value = PlainNumber(fields[j]);
    if (value < 0)
      return "\"" + std::string(fields[j]) + "\" is not a number";
    if (value < 1 || value > kHighestNumber)
      return "the number " + std::string(fields[j]) + " is outside 1 to 39";
    for (std::size_t k = 0; k < j; ++k) {
      if (draw.slots[k] == value)
        return "the number " + std::to_string(value) + " appears twice";
    }
    draw.slots[j] = static_cast<std::uint8_t>(value);
  }
  return {};
}

}  // namespace varnel
