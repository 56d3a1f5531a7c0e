#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"

namespace varnel::companion {

inline constexpr std::string_view kCsvHeader = "index,date,n1,n2,n3,n4,n5";

// The whole history as CSV: the header, then one draw a line, oldest first: its archive index,
// its date (ISO 8601) and its five numbers in stored order.
std::string ExportCsv(const DrawHistory& history);

struct ImportRow {
  int line = 0;   // in the file, from 1
  int index = 0;  // archive index the row is for
  Draw draw;
};

struct ImportProblem {
  int line = 0;  // 0: the file as a whole
  std::string why;
};

struct ParsedImport {
  std::vector<ImportRow> rows;  // ascending indexes
  std::vector<ImportProblem> problems;
};

// Reads draws to import: CSV as ExportCsv writes it (the date may be left empty, but one that is
// given must be the schedule's date of the index), or five numbers a line, which are the history
// from the first draw on. Blank lines and lines starting with '#' are skipped. Every row is
// checked; each bad one is a problem.
ParsedImport ParseImport(std::string_view text);

struct MergedImport {
  std::vector<Draw> archive;  // the history the import would make
  std::vector<ImportProblem> problems;
};

// The rows laid over `current`: a row replaces the draw of its index, or appends one right after
// the newest. A draw entered here (after the built-in ones, or differing from the built-in draw
// of its index) is neither replaced by other numbers nor dropped, unless `replace`: then the
// file's draws win and draws after the file's last are removed.
MergedImport MergeImport(const DrawHistory& current, std::span<const ImportRow> rows, bool replace);

}  // namespace varnel::companion
