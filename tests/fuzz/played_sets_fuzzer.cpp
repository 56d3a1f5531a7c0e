// Fuzzes the file of played sets and their journal entries against their contracts:
//  - any text: ParsePlayedSetsFile never crashes; it refuses with a reason, or gives sets that
//    may all be kept, by ascending id below the next id, whose FormatPlayedSetsFile text reads
//    back to the same sets (and the same text);
//  - any sets made from the input by adds (of sets that may or may not be kept) and removals:
//    an add refused leaves the sets as they were; the file reads back the same; the journal
//    entry between two states turns the first into the second and back, and its line reads
//    back to the same entry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "history/journal.h"
#include "history/played_sets_file.h"

namespace varnel {
namespace {

using fuzz::Choices;
using fuzz::Fail;

void ExpectReadsBack(const PlayedSets& sets, const char* whose) {
  const std::string text = FormatPlayedSetsFile(sets);
  std::string why;
  const std::optional<PlayedSets> again = ParsePlayedSetsFile(text, &why);
  if (!again)
    Fail(std::string("the file written for ") + whose + " is refused: " + why, text);
  if (*again != sets)
    Fail(std::string("the file written for ") + whose + " reads back different", text);
  if (FormatPlayedSetsFile(*again) != text)
    Fail(std::string("writing ") + whose + " read back from its own text writes another", text);
}

void CheckAnyText(std::string_view text) {
  std::string why;
  const std::optional<PlayedSets> sets = ParsePlayedSetsFile(text, &why);
  if (!sets) {
    if (why.empty())
      Fail("a refusal without a reason", text);
    return;
  }
  int last = 0;
  for (const PlayedSet& set : sets->sets) {
    if (set.id <= last || set.id >= sets->nextId)
      Fail("an accepted file has set " + std::to_string(set.id) + " out of order", text);
    if (std::string problem = PlayedSetProblem(set); !problem.empty())
      Fail("an accepted file holds a set that may not be kept: " + problem, text);
    last = set.id;
  }
  ExpectReadsBack(*sets, "an accepted text");
}

// A set from the input: now and then one that may not be kept.
PlayedSet SetOf(Choices& c) {
  PlayedSet set;
  for (int& n : set.numbers)
    n = 1 + static_cast<int>(c.Below(c.Below(16) == 0 ? 45 : 39));
  set.from = static_cast<int>(c.Below(33000));
  if (c.Below(2) == 0)
    set.draws = static_cast<int>(c.Below(40));
  set.knownBefore = static_cast<int>(c.Below(33000));
  set.addedAt = c.Below(16) == 0 ? "2027-01-04 13:05" : "2027-01-04T13:05:00+01:00";
  // A name of the bytes the input gives: blanks, '%', '|', " -> ", control bytes, UTF-8.
  static constexpr std::string_view kPieces[] = {"a",        " ",     "%",    "|", " -> ", "\t",
                                                 "\xC3\xA9", "name ", "\xFF", "7", ":",    "\""};
  const unsigned pieces = c.Below(8);
  for (unsigned i = 0; i < pieces; ++i)
    set.name += kPieces[c.Below(std::size(kPieces))];
  return set;
}

void CheckAnySets(Choices& c) {
  PlayedSets sets;
  std::vector<PlayedSets> states = {sets};
  const unsigned steps = 1 + c.Below(24);
  for (unsigned i = 0; i < steps && !c.Exhausted(); ++i) {
    if (!sets.sets.empty() && c.Below(4) == 0) {
      const int id = sets.sets[c.Below(static_cast<unsigned>(sets.sets.size()))].id;
      if (!RemovePlayedSet(sets, id))
        Fail("a set kept could not be removed");
    } else {
      const PlayedSet set = SetOf(c);
      const PlayedSets before = sets;
      const bool keepable = PlayedSetProblem(set).empty();
      int id = 0;
      const std::string why = AddPlayedSet(sets, set, &id);
      if (why.empty() != keepable)
        Fail("AddPlayedSet and PlayedSetProblem disagree: " + why);
      if (!why.empty() && sets != before)
        Fail("a refused add changed the sets");
      if (why.empty() && id != before.nextId)
        Fail("a set got id " + std::to_string(id) + ", not the next id");
    }
    states.push_back(sets);
  }
  ExpectReadsBack(sets, "sets made by adds and removals");
  const PlayedSets& from = states[c.Below(static_cast<unsigned>(states.size()))];
  JournalEntry entry{"2027-01-04T13:05:00+01:00", "import sets", {}, "tickets", 0x12345678u};
  DiffPlayedSets(from, sets, entry);
  PlayedSets moved = from;
  if (std::string why = ApplySetChanges(moved, entry, false); !why.empty() || moved != sets)
    Fail("the changes between two states do not make the second: " + why);
  if (std::string why = ApplySetChanges(moved, entry, true); !why.empty() || moved != from)
    Fail("the changes taken back do not give the first state: " + why);
  const std::string text = std::string(kJournalHeader) + "\n" + FormatJournalEntry(entry);
  std::string why;
  const auto read = ParseJournal(text, &why);
  if (!read || read->size() != 1 || read->front() != entry)
    Fail("the journal line of a change of the sets does not read back: " + why, text);
}

}  // namespace
}  // namespace varnel

namespace varnel::fuzz {

void MakeSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  PlayedSets sets;
  PlayedSet set;
  set.numbers = {39, 7, 12, 25, 3};
  set.from = 527;
  set.knownBefore = 527;
  set.addedAt = "2027-01-04T13:05:00+01:00";
  AddPlayedSet(sets, set);
  set.name = "Lucky 100% | not -> piped";
  set.draws = 10;
  AddPlayedSet(sets, set);
  set.name = "x";
  set.numbers = {1, 2, 3, 4, 5};
  AddPlayedSet(sets, set);
  RemovePlayedSet(sets, 3);
  const std::string whole = FormatPlayedSetsFile(sets);
  Write(dir, "two-sets.txt", whole);
  Write(dir, "none.txt", FormatPlayedSetsFile(PlayedSets{}));
  Write(dir, "cut-at-a-line-end.txt", FirstLines(whole, 3));
  Write(dir, "cut-inside-a-line.txt", whole.substr(0, whole.size() / 2));
  Write(dir, "empty.txt", "");
  Write(dir, "foreign-header.txt", WithLine(whole, 1, "# Varnel Lottery Analyzer played sets v9"));
  Write(dir, "bad-next-id.txt", WithLine(whole, 2, "# next id 2"));
  Write(dir, "bad-escape.txt",
        WithLine(whole, 4,
                 "2: 39 7 12 25 3 from 527 draws 10 known 527 added 2027-01-04T13:05:00+01:00 "
                 "name 100%2"));
  Write(dir, "bad-end-line.txt", WithLine(whole, 5, "# end 2 sets crc32 0000000g"));
  // An input that describes adds and removals: the first byte marks it.
  std::string choices = "\x01";
  for (unsigned i = 0, x = 5; i < 200; ++i, x = x * 1103515245u + 12345u)
    choices += static_cast<char>((x >> 16) & 0xFF);
  Write(dir, "adds-and-removals.bin", choices);
}

}  // namespace varnel::fuzz

// Every input is read as a file. One that does not start like a file ('#') also describes adds
// and removals, through the bytes after the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varnel::CheckAnyText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size > 0 && data[0] != '#') {
    varnel::fuzz::Choices choices(data + 1, size - 1);
    varnel::CheckAnySets(choices);
  }
  return 0;
}
