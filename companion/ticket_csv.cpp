/*
 * Turns played sets into CSV text and reads such text back. Writing goes set by set through
 * SetCsvLine. Reading takes lines from CsvRows, requires the header first, then passes each split
 * row to ParseSetRow, which fills a set or returns why it cannot. A bad row becomes a problem and
 * reading goes on, while a wrong header or too many rows ends it. Sets read before a problem stay
 * in the result, so a caller must look at the problems before using them.
 */
#include "companion/ticket_csv.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "history/draw_history.h"
#include "history/draw_text.h"

namespace varnel::companion {
namespace {

// Must agree with kSetsCsvHeader and with the fixed positions ParseSetRow reads: id 0, name 1,
// numbers 2 to 6, from 7, draws 8, added_at 9.
constexpr std::size_t kColumns = 10;

std::string Lowered(std::string_view text) {
  std::string out(text);
  // The unsigned char matters: std::tolower is undefined for the negative values a plain char can
  // have, as in UTF-8 text.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A count in plain digits within lo..hi, or -1.
int Within(std::string_view text, int lo, int hi) {
  // -1 can stand for failure because each range asked for here starts at 0 or 1.
  const int value = PlainNumber(text);
  return value >= lo && value <= hi ? value : -1;
}

std::string ParseSetRow(const std::vector<std::string>& fields, PlayedSet& set) {
  if (fields.size() != kColumns) {
    return std::to_string(kColumns) + " fields (" + std::string(kSetsCsvHeader) + ") expected, " +
           std::to_string(fields.size()) + " found";
  }
  // The id is checked but not stored in the set.
  if (!fields[0].empty() && Within(fields[0], 1, 99999) < 0)
    return "the id " + Quoted(fields[0]) + " is not a whole number from 1 (or empty)";
  set.name = fields[1];
  for (std::size_t j = 0; j < set.numbers.size(); ++j) {
    const int n = Within(fields[2 + j], 1, kHighestNumber);
    if (n < 0)
      return "n" + std::to_string(j + 1) + " " + Quoted(fields[2 + j]) +
             " is not a number from 1 to 39";
    set.numbers[j] = n;
  }
  set.from = Within(fields[7], 0, DrawHistory::kMaxDraws);
  if (set.from < 0)
    return "from " + Quoted(fields[7]) + " is not a draw index (0 to " +
           std::to_string(DrawHistory::kMaxDraws) + ")";
  set.draws.reset();
  if (!fields[8].empty()) {
    const int draws = Within(fields[8], 1, DrawHistory::kMaxDraws);
    if (draws < 0)
      return "draws " + Quoted(fields[8]) + " is not a count from 1 to " +
             std::to_string(DrawHistory::kMaxDraws) + " (or empty: open-ended)";
    set.draws = draws;
  }
  set.addedAt = fields[9];
  return PlayedSetProblem(set);
}

}  // namespace

std::string SetCsvLine(const PlayedSet& set) {
  // Sorts a copy, so the caller's set keeps its own order: 39 3 25 7 12 is written as
  // 3,7,12,25,39.
  std::array<int, 5> sorted = set.numbers;
  std::sort(sorted.begin(), sorted.end());
  std::string line = std::to_string(set.id) + "," + CsvField(set.name);
  for (int n : sorted)
    line += "," + std::to_string(n);
  line += "," + std::to_string(set.from) + "," + (set.draws ? std::to_string(*set.draws) : "") +
          "," + set.addedAt;
  return line;
}

std::string ExportSetsCsv(const PlayedSets& sets) {
  std::string csv = std::string(kSetsCsvHeader) + "\n";
  for (const PlayedSet& set : sets.sets)
    csv += SetCsvLine(set) + "\n";
  return csv;
}

ParsedSets ParseSetsCsv(std::istream& in) {
  ParsedSets parsed;
  bool header = false;
  int rows = 0;
  CsvRows lines(in, "a row of played sets");
  while (lines.Next()) {
    const int lineNumber = lines.lineNumber();
    const std::string_view line = lines.line();
    const CsvFields& split = lines.fields();
    if (!header) {
      // The names are joined again with commas, so a header split at semicolons or tabs still
      // compares equal.
      std::string names;
      for (const std::string& field : split.fields)
        names += (names.empty() ? "" : ",") + Lowered(field);
      if (!split.why.empty() || names != kSetsCsvHeader) {
        parsed.problems.Add(lineNumber,
                            "the first line must be the header \"" + std::string(kSetsCsvHeader) +
                                "\", as 'tickets list' writes it; it reads " + Quoted(line));
        return parsed;
      }
      header = true;
      continue;
    }
    // Counted before the row is checked, so bad rows use up the limit too.
    if (++rows > kMaxPlayedSets) {
      parsed.problems.Add(lineNumber, "a row past the " + std::to_string(kMaxPlayedSets) +
                                          " sets that can be kept: reading stopped here");
      break;
    }
    if (!split.why.empty()) {
      parsed.problems.Add(lineNumber, split.why);
      continue;
    }
    ImportedSet imported;
    imported.line = lineNumber;
    if (std::string why = ParseSetRow(split.fields, imported.set); !why.empty()) {
      parsed.problems.Add(lineNumber, why);
      continue;
    }
    parsed.sets.push_back(std::move(imported));
  }
  if (lines.problem())
    parsed.problems.Add(lines.problem()->line, lines.problem()->why);
  if (!header && parsed.problems.empty())
    parsed.problems.Add(
        0, "it is empty; the header \"" + std::string(kSetsCsvHeader) + "\" was expected first");
  return parsed;
}

}  // namespace varnel::companion
