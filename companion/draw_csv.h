#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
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

// The bounds of an import's input. A row of draws is some 30 bytes, and a history holds at most
// kMaxDraws of them: anything past these is not a file of draws, and reading stops there.
inline constexpr std::size_t kMaxImportLine = 4096;  // bytes, without the line's end
inline constexpr int kMaxImportRows = DrawHistory::kMaxDraws;
inline constexpr std::size_t kMaxImportBytes = 64 * 1024 * 1024;

struct ImportProblem {
  int line = 0;  // 0: the file as a whole
  std::string why;
};

// What is wrong with an import: the first few problems in full, and how many there are.
class ImportProblems {
 public:
  static constexpr std::size_t kKept = 20;

  void Add(int line, std::string why);
  // Before the others: the problem that explains them.
  void AddFirst(int line, std::string why);
  bool empty() const { return count_ == 0; }
  std::size_t count() const { return count_; }
  // The first kKept, in order.
  const std::vector<ImportProblem>& kept() const { return kept_; }

 private:
  std::vector<ImportProblem> kept_;
  std::size_t count_ = 0;
};

// Reads input a line at a time within the bounds above (kMaxImportLine, kMaxImportBytes),
// taking off the first line's byte-order mark and every line's carriage return. Next() is
// false at the end, or where the reading stopped: `problem` then says why, on its line.
class BoundedLines {
 public:
  // `row` names what a line holds, for the message about one that is far too long ("a row of
  // draws").
  BoundedLines(std::istream& in, std::string_view row) : in_(in), row_(row) {}
  bool Next(std::string_view& line);
  int lineNumber() const { return lineNumber_; }
  std::optional<ImportProblem> problem;

 private:
  std::istream& in_;
  std::string row_;
  int lineNumber_ = 0;
  std::size_t bytesRead_ = 0;
  // The longest line, its carriage return, and the zero getline ends it with.
  std::array<char, kMaxImportLine + 2> buffer_;
};

// The fields of a line, without the blanks around them; a field in double quotes may hold the
// separator, and "" within it is one double quote. `why` says what is wrong with the line's
// quotes, if anything.
struct CsvFields {
  std::vector<std::string> fields;
  std::string why;
};

// The rows of a file as a spreadsheet writes it, read within the bounds of BoundedLines: blank
// lines, lines starting with '#' and rows of empty fields (a spreadsheet's empty row) are passed
// over. The separator is the first line's: ',', ';' or a tab, the one it uses most outside
// double quotes; ' ' for runs of blanks and tabs.
class CsvRows {
 public:
  CsvRows(std::istream& in, std::string_view row) : lines_(in, row) {}
  // The next row; false at the end, or where reading stopped (problem() then says why).
  bool Next();
  int lineNumber() const { return lines_.lineNumber(); }
  // The row's line without the blanks around it, valid until the next row is read.
  std::string_view line() const { return line_; }
  char separator() const { return separator_; }
  const CsvFields& fields() const { return split_; }
  const std::optional<ImportProblem>& problem() const { return lines_.problem; }

 private:
  BoundedLines lines_;
  std::string_view line_;
  char separator_ = 0;  // none until the first line is read
  CsvFields split_;
};

// A field as spreadsheets write it: in double quotes, each double quote doubled, when it holds a
// comma, a double quote or a line's end, or begins or ends with a blank; else as it is.
std::string CsvField(std::string_view text);

struct ParsedImport {
  std::vector<ImportRow> rows;  // ascending indexes
  ImportProblems problems;
};

// How the dates of an import are written. kAny: as its first date is written, slashed dates
// month first unless every one of them would be a drawing day read day first as well (the file
// is then refused as ambiguous).
enum class DateFormat { kAny, kIso, kMonthFirst, kDayFirst, kDotted };

// "YYYY-MM-DD", "MM/DD/YYYY", "DD/MM/YYYY" or "DD.MM.YYYY" (any case), as --date-format names
// them; nullopt for anything else.
std::optional<DateFormat> DateFormatNamed(std::string_view name);
inline constexpr std::string_view kDateFormatNames =
    "YYYY-MM-DD, MM/DD/YYYY, DD/MM/YYYY or DD.MM.YYYY";

// Reads draws to import, a line at a time, as a spreadsheet writes them: fields separated by
// commas, semicolons or tabs (the one the first line uses most), or runs of blanks; fields in
// double quotes; a byte-order mark and Windows line ends. A first line that names columns is
// the header: `index`, `date` and the five numbers (`n1`..`n5`, `ball 1`..`ball 5`, `number 1`
// and the like; other columns are left alone). Without one, a row is index, date and five
// numbers as ExportCsv writes them, date (or index) and five numbers, or five numbers. A row
// with a date and no index is the draw of that date; one with neither is the next draw from the
// first on. A date given with an index must be the schedule's date of it. One date format holds
// for the whole file. Blank lines and lines starting with '#' are skipped. Every row is checked;
// each bad one is a problem. A line longer than kMaxImportLine, a row past kMaxImportRows,
// input past kMaxImportBytes or a failed read is a problem that ends the reading, so that the
// memory taken stays in proportion to a history whatever the input.
ParsedImport ParseImport(std::istream& in, DateFormat format = DateFormat::kAny);

struct MergedImport {
  std::vector<Draw> archive;  // the history the import would make
  ImportProblems problems;
};

// The rows laid over `current`: a row replaces the draw of its index, or appends one right after
// the newest. A draw entered here (after the built-in ones, or differing from the built-in draw
// of its index) is neither replaced by other numbers nor dropped, unless `replace`: then the
// file's draws win and draws after the file's last are removed.
MergedImport MergeImport(const DrawHistory& current, std::span<const ImportRow> rows, bool replace);

}  // namespace varnel::companion
