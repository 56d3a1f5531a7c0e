#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "companion/draw_csv.h"
#include "history/played_sets_file.h"

namespace varnel::companion {

inline constexpr std::string_view kSetsCsvHeader = "id,name,n1,n2,n3,n4,n5,from,draws,added_at";

// The sets as CSV: the header, then one set a line by ascending id, its numbers sorted, `draws`
// empty for a set that is open-ended, the name quoted as spreadsheets quote it.
std::string ExportSetsCsv(const PlayedSets& sets);
// One set's line of it, without its newline.
std::string SetCsvLine(const PlayedSet& set);

struct ImportedSet {
  int line = 0;   // in the file, from 1
  PlayedSet set;  // without its id or knownBefore: both are given when it is kept
};

struct ParsedSets {
  std::vector<ImportedSet> sets;
  ImportProblems problems;
};

// Reads sets in the form ExportSetsCsv writes, as a spreadsheet may write it back: its header
// first (the names in any case), fields separated by commas, semicolons or tabs, in double
// quotes or not, a byte-order mark and Windows line ends. The id is not kept (a set imported
// gets a new one) and may be empty. Every row is checked, and each bad one is a problem; blank
// lines and lines starting with '#' are skipped. Within the bounds of an import of draws, and
// at most kMaxPlayedSets rows.
ParsedSets ParseSetsCsv(std::istream& in);

}  // namespace varnel::companion
