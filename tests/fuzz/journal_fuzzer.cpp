// Fuzzes the journal of the saved history against its contracts:
//  - any text: ParseJournal never crashes; it refuses with a reason, or gives entries that,
//    written again with FormatJournalEntry under the header, read back the same and whole;
//  - any two histories, the second made from the first as Saves and undos make it (draws
//    replaced, added at the newest end or taken from it): DiffHistories gives changes that turn
//    the first into the second and, taken back, the second into the first, and the journal line
//    that records them reads back to the same changes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "history/journal.h"

namespace varnel {
namespace {

using fuzz::Choices;
using fuzz::Fail;
using fuzz::ValidDraw;

std::string Header() {
  return std::string(kJournalHeader) + "\n";
}

std::string Written(const std::vector<JournalEntry>& entries) {
  std::string text = Header();
  for (const JournalEntry& entry : entries)
    text += FormatJournalEntry(entry);
  return text;
}

void ExpectReadsBack(const std::vector<JournalEntry>& entries, const char* whose) {
  const std::string text = Written(entries);
  std::string why;
  JournalReading reading;
  const auto again = ParseJournal(text, &why, &reading);
  if (!again)
    Fail(std::string("the journal written for ") + whose + " is refused: " + why, text);
  if (*again != entries)
    Fail(std::string("the journal written for ") + whose + " reads back different", text);
  if (reading.cutShort)
    Fail(std::string("the journal written whole for ") + whose + " reads as cut short", text);
}

void CheckAnyText(std::string_view text) {
  std::string why;
  const auto entries = ParseJournal(text, &why);
  if (!entries) {
    if (why.empty())
      Fail("a refusal without a reason", text);
    return;
  }
  ExpectReadsBack(*entries, "the entries of an accepted text");
}

void CheckAnyChange(Choices& c) {
  std::vector<Draw> before;
  const unsigned count = c.Below(40);
  for (unsigned d = 0; d < count; ++d)
    before.push_back(ValidDraw(c));
  std::vector<Draw> after = before;
  const unsigned replaced = after.empty() ? 0 : c.Below(5);
  for (unsigned i = 0; i < replaced; ++i)
    after[c.Below(static_cast<unsigned>(after.size()))] = ValidDraw(c);
  if (c.Below(2) == 0) {
    for (unsigned i = c.Below(6); i > 0; --i)
      after.push_back(ValidDraw(c));
  } else {
    for (unsigned i = c.Below(6); i > 0 && !after.empty(); --i)
      after.pop_back();
  }

  const std::vector<JournalChange> changes = DiffHistories(before, after);
  for (const JournalChange& change : changes) {
    if (change.before == change.after)
      Fail("DiffHistories records draw " + std::to_string(change.index) + ", which is unchanged");
  }
  std::vector<Draw> forward = before;
  if (std::string why = ApplyChanges(forward, changes, false); !why.empty())
    Fail("the changes DiffHistories found do not apply: " + why);
  if (forward != after)
    Fail("the changes DiffHistories found do not make the second history");
  std::vector<Draw> back = after;
  if (std::string why = ApplyChanges(back, changes, true); !why.empty())
    Fail("the changes DiffHistories found cannot be taken back: " + why);
  if (back != before)
    Fail("taking back the changes DiffHistories found does not give the first history");

  const char* actions[] = {"save", "import", "undo 3", "undo 3..5"};
  ExpectReadsBack({{"2026-12-24T23:59:59+01:00", actions[c.Below(4)], changes}},
                  "the changes DiffHistories found");
}

}  // namespace

namespace fuzz {

void MakeSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const Draw a{{12, 15, 20, 36, 39}};
  const Draw b{{3, 6, 15, 27, 36}};
  const Draw d{{6, 15, 11, 16, 32}};
  const std::vector<JournalEntry> entries = {
      {"2026-12-20T10:00:00+01:00", "save", {{5, a, b}, {527, std::nullopt, d}}},
      {"2026-12-21T11:30:00+01:00", "import", {{527, d, a}, {528, std::nullopt, b}}},
      {"2026-12-22T12:00:00-05:00", "undo 2", {{528, b, std::nullopt}, {527, a, d}}},
  };
  const std::string whole = Written(entries);
  Write(dir, "header-only.txt", Header());
  Write(dir, "three-entries.txt", whole);
  Write(dir, "cut-inside-the-last-entry.txt", whole.substr(0, whole.size() - 9));
  Write(dir, "cut-inside-the-header.txt", Header().substr(0, 12));
  Write(dir, "foreign-header.txt", WithLine(whole, 1, "# Varnel Lottery Analyzer journal v9"));
  Write(dir, "entry-without-changes.txt", WithLine(whole, 2, "2026-12-20T10:00:00+01:00 | save"));
  Write(dir, "entry-without-action.txt", WithLine(whole, 3, "2026-12-21T11:30:00+01:00 |  | "));
  Write(dir, "change-bad-numbers.txt",
        WithLine(whole, 4, "2026-12-22T12:00:00-05:00 | undo 2 | 528: 3 6 15 27 40 -> removed"));
  Write(dir, "change-new-to-removed.txt",
        WithLine(whole, 2, "2026-12-20T10:00:00+01:00 | save | 5: new -> removed"));
  // Entries of the played sets beside the history's.
  PlayedSets none;
  PlayedSets one;
  PlayedSet set;
  set.numbers = {39, 7, 12, 25, 3};
  set.from = 527;
  set.knownBefore = 527;
  set.addedAt = "2027-01-04T13:05:00+01:00";
  set.name = "Lucky -> 100%";
  AddPlayedSet(one, set);
  JournalEntry added{"2027-01-04T13:05:00+01:00", "add set 1", {}, "tickets", 0x1a2b3c4du};
  DiffPlayedSets(none, one, added);
  JournalEntry removed{"2027-01-04T13:06:00+01:00", "remove set 1", {}, "tickets", 0x5e6f7a8bu};
  DiffPlayedSets(one, PlayedSets{2, {}}, removed);
  Write(dir, "sets-entries.txt", Written({entries[0], added, removed}));
  // An input that describes two histories and the change between them: the first byte marks it.
  std::string choices = "\x01";
  for (unsigned i = 0, x = 11; i < 120; ++i, x = x * 1103515245u + 12345u)
    choices += static_cast<char>((x >> 16) & 0xFF);
  Write(dir, "two-histories.bin", choices);
}

}  // namespace fuzz
}  // namespace varnel

// Every input is read as a journal. One that does not start like one ('#') also describes two
// histories and the change between them, through the bytes after the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varnel::CheckAnyText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size > 0 && data[0] != '#') {
    varnel::fuzz::Choices choices(data + 1, size - 1);
    varnel::CheckAnyChange(choices);
  }
  return 0;
}
