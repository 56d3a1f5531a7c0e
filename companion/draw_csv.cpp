#include "companion/draw_csv.h"

#include <array>

#include "companion/screen_figures.h"
#include "history/draw_calendar.h"
#include "history/draw_text.h"
#include "history/journal.h"
#include "history/supplied_draws.h"

namespace varnel::companion {
namespace {

// Fields separated by commas, or else by runs of blanks.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  if (line.find(',') != std::string_view::npos) {
    for (std::string_view field : SplitAt(line, ','))
      fields.push_back(Trimmed(field));
    return fields;
  }
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos)
      return fields;
    const std::size_t end = line.find_first_of(" \t", at);
    fields.push_back(line.substr(at, end == std::string_view::npos ? line.npos : end - at));
    at = end;
  }
}

bool IsIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9')
      return false;
  }
  return true;
}

// The problem with one CSV row, or an empty string.
std::string ParseCsvRow(std::span<const std::string_view> fields, ImportRow& row) {
  if (fields.size() != 7)
    return std::to_string(fields.size()) + " fields where 7 (" + std::string(kCsvHeader) +
           ") were expected";
  row.index = PlainNumber(fields[0]);
  if (row.index < 0 || row.index >= DrawHistory::kMaxDraws) {
    return "the index " + Quoted(fields[0]) + " is not a draw index (0 to " +
           std::to_string(DrawHistory::kMaxDraws - 1) + ")";
  }
  if (std::string why = ParseDrawNumbers(fields.subspan(2), row.draw); !why.empty())
    return why;
  const std::string_view date = fields[1];
  if (!date.empty() && !IsIsoDate(date))
    return "the date " + Quoted(date) + " is not written YYYY-MM-DD";
  if (!date.empty() && date != IsoDateOfDraw(row.index)) {
    return "the date " + std::string(date) + " is not the date of draw " +
           std::to_string(row.index) + ", which is " + DateText(row.index) + " (" +
           IsoDateOfDraw(row.index) + ")";
  }
  return {};
}

}  // namespace

std::string ExportCsv(const DrawHistory& history) {
  std::string csv = std::string(kCsvHeader) + "\n";
  for (int d = 0; d < history.drawCount(); ++d) {
    const Draw& draw = history.Archive(d);
    csv += std::to_string(d) + "," + IsoDateOfDraw(d);
    for (int j = 1; j <= kNumbersPerDraw; ++j)
      csv += "," + std::to_string(draw[j]);
    csv += "\n";
  }
  return csv;
}

void ImportProblems::Add(int line, std::string why) {
  if (kept_.size() < kKept)
    kept_.push_back({line, std::move(why)});
  ++count_;
}

ParsedImport ParseImport(std::istream& in) {
  ParsedImport parsed;
  enum class Form { kUnknown, kCsv, kPlain } form = Form::kUnknown;
  int lastIndex = -1;
  int rowCount = 0;
  std::size_t bytesRead = 0;
  // The longest line, its carriage return, and the zero getline ends it with.
  std::array<char, kMaxImportLine + 2> buffer;
  const std::string stopped = ": reading stopped here";
  for (int lineNumber = 1;; ++lineNumber) {
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      parsed.problems.Add(lineNumber, "it could not be read" + stopped);
      break;
    }
    // getline fails at the end, having read nothing, and on a line too long for the buffer.
    if (in.fail() && got == 0)
      break;
    bytesRead += got;
    // The count includes the newline taken, unless the line was cut or ended the input.
    std::string_view line(buffer.data(), in.fail() || in.eof() ? got : got - 1);
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))  // some spreadsheets write it
      line.remove_prefix(3);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (in.fail() || line.size() > kMaxImportLine) {
      parsed.problems.Add(lineNumber, "longer than " + std::to_string(kMaxImportLine) + " bytes (" +
                                          std::to_string(kMaxImportLine / 1024) +
                                          " KiB), far longer than a row of draws" + stopped +
                                          ". It begins " + Quoted(line));
      break;
    }
    if (bytesRead > kMaxImportBytes) {
      parsed.problems.Add(lineNumber, "the input goes on past " +
                                          std::to_string(kMaxImportBytes / (1024 * 1024)) +
                                          " MiB, far more than the rows of any history" + stopped);
      break;
    }
    line = Trimmed(line);
    if (line.empty() || line.starts_with('#'))
      continue;
    if (form == Form::kUnknown && (line.starts_with("index") || line.starts_with("INDEX"))) {
      form = Form::kCsv;
      std::string header;
      for (std::string_view field : Fields(line))
        header += (header.empty() ? "" : ",") + std::string(field);
      if (header != kCsvHeader)
        parsed.problems.Add(lineNumber, "the header must be " + std::string(kCsvHeader));
      continue;
    }
    if (++rowCount > kMaxImportRows) {
      parsed.problems.Add(lineNumber, "a row past the " + std::to_string(kMaxImportRows) +
                                          " draws a history can hold" + stopped);
      break;
    }
    if (form == Form::kUnknown)
      form = Form::kPlain;
    const std::vector<std::string_view> fields = Fields(line);
    ImportRow row;
    row.line = lineNumber;
    std::string why;
    if (form == Form::kCsv) {
      why = ParseCsvRow(fields, row);
    } else {
      row.index = lastIndex + 1;
      why = ParseDrawNumbers(fields, row.draw);
    }
    if (why.empty() && row.index <= lastIndex) {
      why = "draw " + std::to_string(row.index) + " comes after draw " + std::to_string(lastIndex) +
            "; the rows must be in ascending order of index, each " + "index once";
    }
    if (!why.empty()) {
      parsed.problems.Add(lineNumber, why);
      continue;
    }
    lastIndex = row.index;
    parsed.rows.push_back(row);
  }
  if (parsed.rows.empty() && parsed.problems.empty())
    parsed.problems.Add(0, "it holds no draws");
  return parsed;
}

MergedImport MergeImport(const DrawHistory& current, std::span<const ImportRow> rows,
                         bool replace) {
  MergedImport merged;
  merged.archive.assign(current.ArchiveView().begin(), current.ArchiveView().end());
  const std::span<const Draw> supplied = SuppliedDraws();
  auto enteredHere = [&](std::size_t d) {
    return d >= supplied.size() || current.Archive(static_cast<int>(d)) != supplied[d];
  };
  for (const ImportRow& row : rows) {
    const auto d = static_cast<std::size_t>(row.index);
    if (d > merged.archive.size()) {
      merged.problems.Add(row.line, "draw " + std::to_string(row.index) +
                                        " would leave a gap: the history holds draws 0 to " +
                                        std::to_string(merged.archive.size() - 1) +
                                        ", so the next one is " +
                                        std::to_string(merged.archive.size()));
      continue;
    }
    if (d == merged.archive.size()) {
      merged.archive.push_back(row.draw);
    } else if (merged.archive[d] != row.draw) {
      if (enteredHere(d) && !replace) {
        merged.problems.Add(
            row.line, "draw " + std::to_string(row.index) + " was entered here as " +
                          DrawNumbersText(merged.archive[d], "") + " and the file has " +
                          DrawNumbersText(row.draw, "") + "; --replace takes the file's numbers");
        continue;
      }
      merged.archive[d] = row.draw;
    }
  }
  if (replace && !rows.empty())
    merged.archive.resize(
        std::min(merged.archive.size(), static_cast<std::size_t>(rows.back().index) + 1));
  return merged;
}

}  // namespace varnel::companion
