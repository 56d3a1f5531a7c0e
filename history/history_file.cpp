#include "history/history_file.h"

#include <vector>

namespace varnel {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One draw line: five numbers 1..39, pairwise different, single spaces between them. Returns an
// empty string when the line is good, otherwise what is wrong with it.
std::string ParseDrawLine(std::string_view line, Draw& draw) {
  if (line.empty())
    return "the line is empty; five numbers were expected";
  if (line.back() == '\r')
    return "the line ends in a carriage return; only plain newlines are used";
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = line.find(' ', start);
    fields.push_back(
        line.substr(start, space == std::string_view::npos ? line.npos : space - start));
    if (space == std::string_view::npos)
      break;
    start = space + 1;
  }
  for (std::string_view field : fields) {
    if (field.empty())
      return "the numbers must be separated by single spaces";
  }
  if (fields.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return "it holds " + std::to_string(fields.size()) + " entries; five numbers were expected";
  }
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    const std::string_view field = fields[static_cast<std::size_t>(j)];
    for (char c : field) {
      if (!IsDigit(c))
        return "\"" + std::string(field) + "\" is not a number";
    }
    // Three digits or more can only be out of range; no need to convert them.
    int value = 100;
    if (field.size() <= 2) {
      value = 0;
      for (char c : field)
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kHighestNumber) {
      return "the number " + std::string(field) + " is outside 1 to 39";
    }
    for (int k = 0; k < j; ++k) {
      if (draw.slots[static_cast<std::size_t>(k)] == value)
        return "the number " + std::to_string(value) + " appears twice";
    }
    draw.slots[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(value);
  }
  return {};
}

}  // namespace

std::string FormatHistoryFile(const DrawHistory& history) {
  std::string text(kHistoryFileHeader);
  text += '\n';
  text.reserve(text.size() + static_cast<std::size_t>(history.drawCount()) * 15);
  for (const Draw& draw : history.ArchiveView()) {
    for (int j = 1; j <= kNumbersPerDraw; ++j) {
      if (j > 1)
        text += ' ';
      text += std::to_string(draw[j]);
    }
    text += '\n';
  }
  return text;
}

std::optional<DrawHistory> ParseHistoryFile(std::string_view text, std::string* error) {
  auto refuse = [error](std::string why) -> std::optional<DrawHistory> {
    if (error)
      *error = std::move(why);
    return std::nullopt;
  };
  if (text.empty())
    return refuse("the file is empty");
  // Every line, the last one included, ends with a newline; a missing one means the file was cut
  // short while it was written.
  if (text.back() != '\n')
    return refuse("the file does not end with a complete line; it may have been cut short");

  std::vector<Draw> archive;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kHistoryFileHeader) {
        return refuse("line 1 is not \"" + std::string(kHistoryFileHeader) +
                      "\", so this is not a draw history file of this program");
      }
      continue;
    }
    if (archive.size() >= static_cast<std::size_t>(DrawHistory::kMaxDraws)) {
      return refuse("the file holds more than " + std::to_string(DrawHistory::kMaxDraws) +
                    " draws");
    }
    Draw draw;
    if (std::string why = ParseDrawLine(line, draw); !why.empty()) {
      return refuse("line " + std::to_string(lineNumber) + ": " + why);
    }
    archive.push_back(draw);
  }
  std::string why;
  std::optional<DrawHistory> history = DrawHistory::FromArchive(std::move(archive), &why);
  if (!history)
    return refuse(why);
  return history;
}

}  // namespace varnel
