#include "history/history_file.h"

#include "history/end_line.h"

#include <algorithm>
#include <array>
#include <vector>

#include "history/draw_text.h"

namespace varnel {
namespace {

constexpr std::string_view kWhat = "draws";
// The most draws an end line can state: nine digits.
constexpr long long kMostStated = 999'999'999;

// The CRC tables for eight bytes at a time ("slicing by 8"): kCrcTables[0] is the classic
// byte-wise table, kCrcTables[k] advances a byte's remainder by k more zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (std::size_t n = 0; n < 256; ++n)
      tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
  }
  return tables;
}
constexpr CrcTables kCrcTables = MakeCrcTables();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c))
      return false;
  }
  return !text.empty();
}

constexpr char kHexDigits[] = "0123456789abcdef";

// A field of a bad line is quoted this far, so that a binary file gives a readable message.
constexpr std::size_t kFieldShown = 20;

// One draw line: five numbers 1..39 written without leading zeros (as the program writes them),
// pairwise different, single spaces between them. Returns an empty string when the line is good,
// otherwise what is wrong with it.
std::string ParseDrawLine(std::string_view line, Draw& draw) {
  if (line.empty())
    return "the line is empty; five numbers were expected";
  if (line.back() == '\r')
    return "the line ends in a carriage return; only plain newlines are used";
  const std::string spaces = "the numbers must be separated by single spaces";
  if (line.find('\t') != std::string_view::npos)
    return spaces + " (found a tab)";
  if (line.front() == ' ')
    return spaces + " (the line starts with a space)";
  if (line.back() == ' ')
    return spaces + " (the line ends with a space)";
  if (line.find("  ") != std::string_view::npos)
    return spaces + " (found two spaces in a row)";

  std::vector<std::string_view> fields;
  for (std::size_t start = 0; start <= line.size();) {
    const std::size_t space = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  for (std::string_view field : fields) {
    if (!AllDigits(field))
      return Quoted(field, kFieldShown) + " is not a number; only the digits 0 to 9 may be used";
  }
  if (fields.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return "the line holds " + std::to_string(fields.size()) +
           (fields.size() == 1 ? " number" : " numbers") + "; a draw has five numbers";
  }
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    const std::string_view field = fields[static_cast<std::size_t>(j)];
    if (field.size() > 1 && field.front() == '0') {
      return Quoted(field, kFieldShown) +
             " has a leading zero; the numbers 1 to 39 are written without leading zeros";
    }
    // Three digits or more can only be out of range; no need to convert them.
    int value = 100;
    if (field.size() <= 2) {
      value = 0;
      for (char c : field)
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kHighestNumber)
      return "the number " + std::string(field.substr(0, 20)) + (field.size() > 20 ? "..." : "") +
             " is outside 1 to 39";
    for (int k = 0; k < j; ++k) {
      if (draw.slots[static_cast<std::size_t>(k)] == value)
        return "the number " + std::to_string(value) + " appears twice";
    }
    draw.slots[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(value);
  }
  return {};
}

// A draw line exactly as the program writes it, read where it stands in `text` from `i` on,
// without building anything on the way: the lines of a good file, all of them, go this way.
// Returns where its newline is, or npos for anything else, which ParseDrawLine then explains.
std::size_t ReadWrittenDrawLine(std::string_view text, std::size_t i, Draw& draw) {
  const std::size_t n = text.size();
  std::uint64_t seen = 0;  // one bit per number
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    if (j > 0) {
      if (i >= n || text[i] != ' ')
        return std::string_view::npos;
      ++i;
    }
    if (i >= n || text[i] < '1' || text[i] > '9')
      return std::string_view::npos;
    int value = text[i++] - '0';
    if (i < n && IsDigit(text[i]))
      value = value * 10 + (text[i++] - '0');
    if (value > kHighestNumber || (seen >> value & 1u) != 0)
      return std::string_view::npos;
    seen |= std::uint64_t{1} << value;
    draw.slots[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(value);
  }
  return i < n && text[i] == '\n' ? i : std::string_view::npos;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  // Eight bytes a step: a file of the largest history is read at every start.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::uint32_t c = 0xFFFFFFFFu;
  const CrcTables& t = kCrcTables;
  for (; n >= 8; n -= 8, p += 8) {
    const std::uint32_t low = c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                   std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    c = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
        t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; --n, ++p)
    c = t[0][(c ^ *p) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string Crc32Hex(std::uint32_t crc) {
  std::string hex(8, '0');
  for (std::size_t i = 0; i < hex.size(); ++i)
    hex[hex.size() - 1 - i] = kHexDigits[(crc >> (4 * i)) & 0xFu];
  return hex;
}

std::string HistoryFileEndLine(int draws, std::uint32_t crc) {
  return end_line::Format(draws, kWhat, crc);
}

std::string FormatHistoryFile(const DrawHistory& history) {
  return FormatHistoryFile(history.ArchiveView());
}

std::string FormatHistoryFile(std::span<const Draw> archive) {
  std::string text(kHistoryFileHeader);
  text += '\n';
  text.reserve(text.size() + archive.size() * 15 + 40);
  for (const Draw& draw : archive) {
    for (int j = 1; j <= kNumbersPerDraw; ++j) {
      if (j > 1)
        text += ' ';
      text += std::to_string(draw[j]);
    }
    text += '\n';
  }
  text += HistoryFileEndLine(static_cast<int>(archive.size()), Crc32(text));
  text += '\n';
  return text;
}

std::optional<DrawHistory> ParseHistoryFile(std::string_view text, std::string* error) {
  auto refuse = [error](std::string why) -> std::optional<DrawHistory> {
    if (error)
      *error = std::move(why);
    return std::nullopt;
  };
  if (std::string why = end_line::WholeLinesProblem(text); !why.empty())
    return refuse(std::move(why));

  std::vector<Draw> archive;
  // Every draw line takes ten bytes at least ("1 2 3 4 5\n").
  archive.reserve(std::min(text.size() / 10, static_cast<std::size_t>(DrawHistory::kMaxDraws)));
  bool withEndLine = true;
  bool ended = false;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    if (lineNumber > 0 && archive.size() < static_cast<std::size_t>(DrawHistory::kMaxDraws)) {
      Draw draw;
      if (const std::size_t newline = ReadWrittenDrawLine(text, start, draw);
          newline != std::string_view::npos) {
        archive.push_back(draw);
        start = newline + 1;
        ++lineNumber;
        continue;
      }
    }
    const std::size_t lineEnd = text.find('\n', start);
    const std::string_view line = text.substr(start, lineEnd - start);
    const std::size_t lineStart = start;
    start = lineEnd + 1;
    ++lineNumber;
    if (lineNumber == 1) {
      if (line == kHistoryFileHeaderV1) {
        withEndLine = false;
      } else if (line.starts_with(kHistoryFileHeader.substr(0, kHistoryFileHeader.size() - 1)) &&
                 line != kHistoryFileHeader) {
        return refuse("line 1 reads " + Quoted(line, 60) +
                      ": the file was written by another version of the program, which this "
                      "version cannot read");
      } else if (line != kHistoryFileHeader) {
        return refuse("line 1 is not \"" + std::string(kHistoryFileHeader) +
                      "\", so this is not a draw history file of this program");
      }
      continue;
    }
    if (withEndLine && line.starts_with(end_line::kStart)) {
      if (std::string why =
              end_line::Problem(text, lineStart, lineNumber, archive.size(), kWhat, kMostStated);
          !why.empty())
        return refuse(std::move(why));
      ended = true;
      break;
    }
    if (archive.size() >= static_cast<std::size_t>(DrawHistory::kMaxDraws)) {
      return refuse("the file holds more than " + std::to_string(DrawHistory::kMaxDraws) +
                    " draws");
    }
    Draw draw;
    if (std::string why = ParseDrawLine(line, draw); !why.empty())
      return refuse("line " + std::to_string(lineNumber) + ": " + why);
    archive.push_back(draw);
  }
  if (withEndLine && !ended)
    return refuse(end_line::MissingProblem(lineNumber, kWhat));
  std::string why;
  std::optional<DrawHistory> history = DrawHistory::FromArchive(std::move(archive), &why);
  if (!history)
    return refuse(why);
  return history;
}

}  // namespace varnel
