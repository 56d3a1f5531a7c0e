/*
 * Splits and trims input text, reads draw numbers from it and quotes it for messages.
 * ParseDrawNumbers takes fields that are already split and trimmed, reads each with PlainNumber
 * and uses Quoted to show one that is not a number. Quoted and PrintableText share the same UTF-8
 * decoder and the same test of what may be shown, so they agree on which characters need escaping.
 */
#include "history/draw_text.h"

namespace varnel {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The length of the UTF-8 character at the start of `text` (not empty), with its code point in
// `code`; 0 when the bytes there are not a well-formed character (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF).
std::size_t Utf8Character(std::string_view text, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  // The smallest code point that needs this many bytes. The bytes C0 AF decode to 0x2F, below
  // 0x80, and are refused as overlong.
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1Fu;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0Fu;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07u;
    least = 0x10000;
  } else {
    // A continuation byte (80..BF) or F8 and above cannot start a character.
    return 0;
  }
  if (text.size() < length)
    return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80)
      return 0;
    // Each further byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9. When 0 is returned, code
    // may hold a partial value that callers must ignore.
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

// Whether a character may go to a terminal as it is: not a control character, and none of those
// that turn the direction of the text after them or break the line.
bool Printable(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
    return false;
  return c != 0x061C && c != 0x200E && c != 0x200F && !(c >= 0x202A && c <= 0x202E) &&
         !(c >= 0x2066 && c <= 0x2069) && c != 0x2028 && c != 0x2029;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (char b : bytes) {
    // char may be signed; without the cast a byte from 0x80 up would give a negative index into
    // the digits.
    const auto c = static_cast<unsigned char>(b);
    out += "\\x";
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
  }
}

}  // namespace

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    // Empty pieces are kept: "1,,2" gives three, and an empty text gives one empty piece. The
    // pieces are views, so the caller's text must outlive them.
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
  // A character other than space or tab exists here, so the search from the end finds one too. A
  // carriage return is not trimmed.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Quoted(std::string_view text, std::size_t shown) {
  std::string out = "\"";
  std::size_t at = 0;
  // The limit counts characters, not bytes; a malformed byte counts as one.
  for (std::size_t count = 0; at < text.size() && count < shown; ++count) {
    char32_t code = 0;
    const std::size_t length = Utf8Character(text.substr(at), code);
    if (length == 0) {
      // Only one byte is skipped, so decoding picks up again at the next well-formed character.
      AppendEscaped(out, text.substr(at, 1));
      ++at;
      continue;
    }
    const std::string_view character = text.substr(at, length);
    at += length;
    if (!Printable(code))
      AppendEscaped(out, character);
    else if (code == '\\' || code == '"')
      (out += '\\') += static_cast<char>(code);
    else
      out += character;
  }
  if (at < text.size())
    out += "...";
  return out + "\"";
}

bool PrintableText(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = Utf8Character(text.substr(at), code);
    // An empty text passes. Leaving on length 0 also keeps the loop from standing still.
    if (length == 0 || !Printable(code))
      return false;
    at += length;
  }
  return true;
}

int PlainNumber(std::string_view text) {
  // Five digits reach at most 99999, so the sum below cannot overflow. Leading zeros count toward
  // the five: "007" is 7, "000007" is refused.
  if (text.empty() || text.size() > 5)
    return -1;
  int value = 0;
  for (char c : text) {
    // Signs and blanks are refused too, which leaves -1 free to mean no number.
    if (c < '0' || c > '9')
      return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string ParseDrawNumbers(std::span<const std::string_view> fields, Draw& draw) {
  // An empty result means success; any other text is the reason for refusal.
  if (fields.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return "5 numbers expected, " + std::to_string(fields.size()) + " found";
  }
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const int value = PlainNumber(fields[j]);
    if (value < 0)
      return Quoted(fields[j]) + " is not a number";
    // The field is known to be one to five digits here, so it is shown without Quoted.
    if (value < 1 || value > kHighestNumber)
      return "the number " + std::string(fields[j]) + " is outside 1 to 39";
    // Only the slots filled in this call are compared, so what draw held before does not matter.
    // After a refusal, the slots before the bad field have already been overwritten.
    for (std::size_t k = 0; k < j; ++k) {
      if (draw.slots[k] == value)
        return "the number " + std::to_string(value) + " appears twice";
    }
    draw.slots[j] = static_cast<std::uint8_t>(value);
  }
  return {};
}

}  // namespace varnel
