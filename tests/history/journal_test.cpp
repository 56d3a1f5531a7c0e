/*
 * Checks the journal, which records each change of the draw history or of the played sets so that
 * it can be taken back. A diff of two states fills an entry, the entry is written as one line and
 * parsed back, and applying it forwards or backwards must turn one state into the other. Reverting
 * works from the newest entry to the oldest and checks each against the current state, passing
 * over entries of the other file and those that never reached theirs. Most tests start from the
 * supplied 527 draws, so the first appended draw has index 527.
 */
#include "history/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "history/history_file.h"

#include <string>
#include <vector>

namespace varnel {
namespace {

// Copies the draws out, since the history that the view belongs to ends with this function.
std::vector<Draw> SuppliedArchive() {
  const DrawHistory supplied = DrawHistory::Supplied();
  return {supplied.ArchiveView().begin(), supplied.ArchiveView().end()};
}

const Draw kA{{1, 2, 3, 4, 5}};
// Not in ascending order, so a step that sorted the numbers would be noticed.
const Draw kB{{39, 7, 12, 30, 8}};

TEST(Journal, ChangesBetweenTwoHistoriesApplyAndTakeBack) {
  const std::vector<Draw> before = SuppliedArchive();
  std::vector<Draw> after = before;
  after[400] = kA;
  after.push_back(kB);
  after.push_back(kA);
  // The replaced draw comes first, then the appended ones by index. A change without an old draw
  // is an append; one without a new draw is a removal.
  const std::vector<JournalChange> changes = DiffHistories(before, after);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], (JournalChange{400, before[400], kA}));
  EXPECT_EQ(changes[1], (JournalChange{527, std::nullopt, kB}));
  EXPECT_EQ(changes[2], (JournalChange{528, std::nullopt, kA}));

  std::vector<Draw> archive = before;
  EXPECT_EQ(ApplyChanges(archive, changes, false), "");
  EXPECT_EQ(archive, after);
  // Taking back has to go from the last change to the first: 528 must go before 527, because only
  // the newest draw can be removed.
  EXPECT_EQ(ApplyChanges(archive, changes, true), "");
  EXPECT_EQ(archive, before);

  // The other way round the history shrinks, newest draw first.
  const std::vector<JournalChange> back = DiffHistories(after, before);
  ASSERT_EQ(back.size(), 3u);
  // back[0] is the replacement at index 400. The removals follow from the highest index down, so
  // that each takes the newest draw at its turn.
  EXPECT_EQ(back[1], (JournalChange{528, kA, std::nullopt}));
  EXPECT_EQ(back[2], (JournalChange{527, kB, std::nullopt}));
  archive = after;
  EXPECT_EQ(ApplyChanges(archive, back, false), "");
  EXPECT_EQ(archive, before);
  EXPECT_TRUE(DiffHistories(before, before).empty());
}

TEST(Journal, ChangesThatDoNotFitTheHistoryAreRefused) {
  struct Case {
    const char* name;
    JournalChange change;
    const char* why;
  };
  const Draw first{{12, 15, 20, 36, 39}};
  // Each row breaks one rule: the old numbers must match, an append must be at the next index (527
  // here, not 600), a replacement must be inside the history, and only the newest draw can be
  // removed. These messages count draws from 0, unlike those of FromArchive.
  const Case cases[] = {
      {"other numbers", {0, kA, kB}, "draw 0 should be 1 2 3 4 5 but is 12 15 20 36 39"},
      {"append with a gap", {600, std::nullopt, kA}, "draw 600 should be the next one"},
      {"beyond the end", {527, kA, kB}, "the history holds only 527 draws"},
      {"remove an old draw", {0, first, std::nullopt}, "draw 0 should be the newest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Draw> archive = SuppliedArchive();
    EXPECT_NE(ApplyChanges(archive, std::span(&c.change, 1), false).find(c.why), std::string::npos)
        << ApplyChanges(archive, std::span(&c.change, 1), false);
  }
}

TEST(Journal, LinesAreReadBackAsWritten) {
  // Together these cover a replacement, appends, removals, an entry without changes, a time zone
  // with half an hour, and a checksum. The first four leave the file and checksum at their
  // defaults, which are written as plain "history".
  const std::vector<JournalEntry> entries = {
      {"2026-12-24T22:40:05+01:00", "save", {{400, Draw{{15, 4, 3, 31, 18}}, kA}}},
      {"2026-12-24T22:41:00+01:00", "import", {{527, std::nullopt, kB}, {528, std::nullopt, kA}}},
      {"2026-12-24T22:42:00+01:00", "undo 2", {{528, kA, std::nullopt}, {527, kB, std::nullopt}}},
      {"2026-12-24T22:43:00-05:30", "save", {}},
      {"2026-12-24T22:44:00+01:00", "save", {{527, kB, kA}}, "history", 0x0a1b2c3du},
  };
  std::string text = std::string(kJournalHeader) + "\n";
  for (const JournalEntry& entry : entries)
    text += FormatJournalEntry(entry);
  EXPECT_EQ(FormatJournalEntry(entries[1]),
            "2026-12-24T22:41:00+01:00 | import | history | 527: new -> 39 7 12 30 8 | "
            "528: new -> 1 2 3 4 5\n");
  EXPECT_EQ(FormatJournalEntry(entries[2]),
            "2026-12-24T22:42:00+01:00 | undo 2 | history | 528: 1 2 3 4 5 -> removed | "
            "527: 39 7 12 30 8 -> removed\n");
  // The checksum is written as eight lower-case hex digits, with the leading zero kept.
  EXPECT_EQ(FormatJournalEntry(entries[4]),
            "2026-12-24T22:44:00+01:00 | save | history crc32 0a1b2c3d | "
            "527: 39 7 12 30 8 -> 1 2 3 4 5\n");
  std::string error;
  const auto read = ParseJournal(text, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, entries);
  // A header with its line end and nothing after it is a whole journal without entries.
  EXPECT_EQ(ParseJournal(std::string(kJournalHeader) + "\n")->size(), 0u);
  // A journal of the first version: the same lines without the file and its checksum.
  JournalReading reading;
  const auto old = ParseJournal(std::string(kJournalHeaderV1) +
                                    "\n2026-12-24T22:41:00+01:00 | import | 527: new -> "
                                    "39 7 12 30 8 | 528: new -> 1 2 3 4 5\n",
                                &error, &reading);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(reading.version, 1);
  // Lines of the first version name no file and are read as changes of the history, so this one
  // equals entries[1].
  EXPECT_EQ(*old, std::vector<JournalEntry>{entries[1]});
}

TEST(Journal, ADamagedJournalIsRefusedNamingTheLine) {
  // The two versions split a line into different fields, so each case needs the header that its
  // line is meant for.
  const std::string header = std::string(kJournalHeaderV1) + "\n";
  const std::string v2 = std::string(kJournalHeader) + "\n";
  const std::string good = "2026-12-24T22:40:05+01:00 | save | 527: new -> 1 2 3 4 5\n";
  struct Case {
    std::string text;
    std::string why;
  };
  const Case cases[] = {
      {"# something else\n" + good, "line 1: not \"# Varnel"},
      {"just text", "line 1: not \"# Varnel"},
      {header + "just text\n", "line 2: not WHEN | ACTION"},
      {header + good + " | save | 527: new -> 1 2 3 4 5\n", "line 3: the time or the action"},
      {header + "t | save | 527 new 1 2 3 4 5\n", "is not INDEX: OLD -> NEW"},
      {header + "t | save | x: new -> 1 2 3 4 5\n", "\"x\" is not a draw index"},
      {header + "t | save | 527: new -> 1 2 3 4 40\n", "the number 40 is outside 1 to 39"},
      {header + "t | save | 527: 1 1 2 3 4 -> 1 2 3 4 5\n", "the number 1 appears twice"},
      {header + "t | save | 527: new -> 1 2 3 4\n", "5 numbers expected, 4 found"},
      {header + "t | save | 527: new -> removed\n", "changes nothing"},
      {v2 + "t | save\n", "line 2: not WHEN | ACTION | FILE crc32 CHECKSUM"},
      {v2 + "t | save | 527: new -> 1 2 3 4 5\n", "does not name the file changed"},
      {v2 + "t | save | history crc32 12345 | 527: new -> 1 2 3 4 5\n",
       "\"12345\" is not a checksum"},
      {v2 + "t | save | history crc32 1234567g\n", "\"1234567g\" is not a checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseJournal(c.text, &error));
    // Looks for a part of the message only, so the wording around it may change.
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(Journal, AnEntryCutOffAtTheEndIsLeftOut) {
  const std::string whole = std::string(kJournalHeader) +
                            "\n2026-12-24T22:40:05+01:00 | save | history crc32 0a1b2c3d | "
                            "527: new -> 1 2 3 4 5\n";
  // A last line without a line end counts as cut off: it is dropped and cutShort is set. With the
  // empty tail the text is whole and cutShort stays false.
  for (const std::string& tail : {std::string(), std::string("2026-12-24T22:41:00+01:00 | sa")}) {
    SCOPED_TRACE(tail);
    JournalReading reading;
    std::string error;
    const auto entries = ParseJournal(whole + tail, &error, &reading);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(entries->size(), 1u);
    EXPECT_EQ(reading.cutShort, !tail.empty());
  }
  // Begun by a Save that got no further: no entries yet.
  for (const std::string begun :
       {"", "# Varnel Lottery Ana", "# Varnel Lottery Analyzer journal v1",
        "# Varnel Lottery Analyzer journal v2"}) {
    JournalReading reading;
    // An empty text, a part of the header and a full header without its line end all count as cut
    // short, not as damage. The error text is optional, so null is passed here.
    const auto entries = ParseJournal(begun, nullptr, &reading);
    ASSERT_TRUE(entries) << begun;
    EXPECT_TRUE(entries->empty());
    EXPECT_TRUE(reading.cutShort);
  }
  // Only at the end: a line in the middle must be whole.
  EXPECT_FALSE(ParseJournal(whole + "2026-12-24T22:41:00+01:00\n" + "2026 | save\n"));
}

TEST(Journal, RevertingEntriesChecksEachAgainstTheHistory) {
  const std::vector<Draw> supplied = SuppliedArchive();
  std::vector<Draw> one = supplied;
  one.push_back(kA);
  std::vector<Draw> two = one;
  two[0] = kB;
  const std::vector<JournalEntry> entries = {
      {"t1", "save", DiffHistories(supplied, one)},
      {"t2", "import", DiffHistories(one, two)},
  };
  const DrawHistory now = *DrawHistory::FromArchive(two);
  auto archive = [](const DrawHistory& h) {
    return std::vector<Draw>(h.ArchiveView().begin(), h.ArchiveView().end());
  };
  // The last argument is how many entries to keep: 1 takes back only the second, 0 takes back
  // both, and 2 leaves the history as it is.
  EXPECT_EQ(archive(*RevertEntries(now, entries, 1)), one);
  EXPECT_EQ(archive(*RevertEntries(now, entries, 0)), supplied);
  EXPECT_EQ(archive(*RevertEntries(now, entries, 2)), two);

  // The history was changed behind the journal's back: the entry that no longer fits is named.
  std::vector<Draw> changed = two;
  // Draw 0 now has neither the numbers from before entry 2 nor those from after it, so the entry
  // cannot be explained as one that was never applied.
  changed[0] = kA;
  std::string error;
  EXPECT_FALSE(RevertEntries(*DrawHistory::FromArchive(changed), entries, 0, &error));
  // Entries are counted from 1 in the message, draws from 0.
  EXPECT_EQ(error,
            "entry 2 (import, t2) does not match the history: draw 0 should be 39 7 12 30 8 but "
            "is 1 2 3 4 5");

  // The program ended after entry 2 was journalled but before the file was replaced; a later
  // Save (entry 3) started from the file as it was. Entry 2 is passed over.
  std::vector<Draw> three = one;
  three.push_back(kB);
  // The third diff starts from `one`, not `two`. Once entry 3 is taken back, draw 0 still has the
  // numbers from before entry 2, so that entry had never reached the file.
  const std::vector<JournalEntry> crashed = {
      entries[0], entries[1], {"t3", "save", DiffHistories(one, three)}};
  std::vector<std::size_t> notApplied;
  const auto back =
      RevertEntries(*DrawHistory::FromArchive(three), crashed, 0, &error, &notApplied);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(archive(*back), supplied);
  // Holds entry numbers counted from 1, as the messages do.
  EXPECT_EQ(notApplied, (std::vector<std::size_t>{2}));
}

// The id matters only for sets placed directly into a PlayedSets. AddPlayedSet gives the next id
// itself, so callers that add pass 0. The number of draws stays unset, so the written line has no
// "draws" part.
PlayedSet SetOf(int id, std::array<int, 5> numbers, std::string name = {}) {
  PlayedSet set;
  set.id = id;
  set.numbers = numbers;
  set.from = 528;
  set.knownBefore = 528;
  set.addedAt = "2027-01-04T13:05:00+01:00";
  set.name = std::move(name);
  return set;
}

TEST(Journal, AnEntryOfThePlayedSetsIsWrittenAsAPersonReadsItAndReadBack) {
  PlayedSets before;
  before.nextId = 3;
  before.sets = {SetOf(1, {5, 4, 3, 2, 1}), SetOf(2, {9, 8, 7, 6, 5}, "a -> b | c")};
  PlayedSets after = before;
  after.sets.erase(after.sets.begin());
  // The new set gets id 3, not the free id 1, and the next id goes from 3 to 4.
  ASSERT_EQ(AddPlayedSet(after, SetOf(0, {11, 12, 13, 14, 15})), "");
  JournalEntry entry{"2027-01-04T13:05:00+01:00", "add set 3", {}, "tickets", 0x1a2b3c4du};
  // Fills in the next id and the set changes; the time, action, file and checksum come from the
  // caller.
  DiffPlayedSets(before, after, entry);
  ASSERT_TRUE(entry.nextId);
  EXPECT_EQ(*entry.nextId, (NextIdChange{3, 4}));
  // Set 1 removed and set 3 added. Set 2 is the same in both states and is left out.
  ASSERT_EQ(entry.setChanges.size(), 2u);

  const std::string line = FormatJournalEntry(entry);
  // The change of the next id comes first, then the sets by id. The numbers of a set stay in the
  // order entered, 5 4 3 2 1.
  EXPECT_EQ(line,
            "2027-01-04T13:05:00+01:00 | add set 3 | tickets crc32 1a2b3c4d | next: 3 -> 4 | "
            "set 1: 5 4 3 2 1 from 528 known 528 added 2027-01-04T13:05:00+01:00 -> removed | "
            "set 3: new -> 11 12 13 14 15 from 528 known 528 added 2027-01-04T13:05:00+01:00\n");
  // A name with " -> " and '|' in it goes through the journal unharmed.
  JournalEntry named{"2027-01-04T13:05:00+01:00", "remove set 2", {}, "tickets", 1u};
  // Only set 3 stays, so this entry removes set 2, whose name holds both separators of the journal
  // line. The next id stays 4, so no "next" part is written.
  DiffPlayedSets(after, PlayedSets{4, {after.sets.back()}}, named);
  const std::string text = std::string(kJournalHeader) + "\n" + line + FormatJournalEntry(named);
  std::string why;
  const std::optional<std::vector<JournalEntry>> read = ParseJournal(text, &why);
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0], entry);
  EXPECT_EQ((*read)[1], named);
  EXPECT_EQ((*read)[1].setChanges.front().before->name, "a -> b | c");

  PlayedSets sets = before;
  EXPECT_EQ(ApplySetChanges(sets, entry, false), "");
  EXPECT_EQ(sets, after);
  EXPECT_EQ(ApplySetChanges(sets, entry, true), "");
  EXPECT_EQ(sets, before);
  // Against sets it does not describe, an entry is refused with the reason.
  EXPECT_EQ(ApplySetChanges(sets, entry, true), "the next id should be 4 but is 3");
  // Gets past the check of the next id, so that the sets themselves are compared. Set 1 does not
  // fit either, being there although the entry removed it, but the message names set 3, the last
  // change.
  sets.nextId = 4;
  EXPECT_EQ(ApplySetChanges(sets, entry, true), "set 3 should be there, to be removed, but is not");
}

TEST(Journal, AnEntryOfThePlayedSetsWithoutItsChecksumOrWithDrawsIsRefused) {
  const std::string header = std::string(kJournalHeader) + "\n";
  struct Case {
    std::string line;
    std::string reason;
  };
  // An entry of the played sets must have a checksum, while one of the history may go without. The
  // other rows mix in a change of a draw, give too few numbers, leave out the arrow, repeat the
  // next id, and name an unknown file.
  const std::vector<Case> cases = {
      {"2027-01-04T13:05:00+01:00 | add set 1 | tickets | next: 1 -> 2",
       "line 2: an entry of the played sets must name their checksum"},
      {"2027-01-04T13:05:00+01:00 | add set 1 | tickets crc32 00000000 | 527: new -> 1 2 3 4 5",
       "line 2: \"527: new -> 1 2 3 4 5\" is not a change of the played sets"},
      {"2027-01-04T13:05:00+01:00 | add set 1 | tickets crc32 00000000 | set 1: new -> 1 2 3",
       "line 2: set 1: a set reads"},
      {"2027-01-04T13:05:00+01:00 | add set 1 | tickets crc32 00000000 | set 1: 1 2 3 4 5",
       "is not set ID: new -> SET or set ID: SET -> removed"},
      {"2027-01-04T13:05:00+01:00 | x | tickets crc32 00000000 | next: 1 -> 2 | next: 2 -> 3",
       "is not next: ID -> ID, once in an entry"},
      {"2027-01-04T13:05:00+01:00 | x | sets crc32 00000000 | next: 1 -> 2",
       "does not name the file changed"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseJournal(header + c.line + "\n", &why)) << c.line;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why << "\nexpected: " << c.reason;
  }
}

TEST(Journal, RevertingEntriesOfTheSetsPassesOverTheHistorysAndTheOtherWayRound) {
  // Three changes: a set added, a draw appended, a second set added; the last never reached the
  // sets' file (its writer ended between the journal and the file).
  const DrawHistory supplied = DrawHistory::Supplied();
  std::vector<Draw> longer(supplied.ArchiveView().begin(), supplied.ArchiveView().end());
  longer.push_back(kA);
  // Has 528 draws and passes as the current history below, while `one` passes as the current sets.
  const DrawHistory grown = *DrawHistory::FromArchive(longer);
  PlayedSets none;
  PlayedSets one = none;
  ASSERT_EQ(AddPlayedSet(one, SetOf(0, {1, 2, 3, 4, 5})), "");
  PlayedSets two = one;
  ASSERT_EQ(AddPlayedSet(two, SetOf(0, {6, 7, 8, 9, 10})), "");

  std::vector<JournalEntry> entries(3);
  // The checksum is that of the file as it should be after the change, so it can tell whether the
  // change reached the file.
  entries[0] = {"t1", "add set 1", {}, "tickets", Crc32(FormatPlayedSetsFile(one))};
  DiffPlayedSets(none, one, entries[0]);
  entries[1] = {"t2", "import", DiffHistories(supplied.ArchiveView(), grown.ArchiveView()),
                "history", Crc32(FormatHistoryFile(grown))};
  entries[2] = {"t3", "add set 2", {}, "tickets", Crc32(FormatPlayedSetsFile(two))};
  DiffPlayedSets(one, two, entries[2]);

  std::vector<std::size_t> notApplied;
  std::string why;
  // From newest to oldest: entry 3 was never applied to `one` and is passed over, entry 2 belongs
  // to the history, and entry 1 is taken back, which leaves no sets.
  const std::optional<PlayedSets> first = RevertSetEntries(one, entries, 0, &why, &notApplied);
  ASSERT_TRUE(first) << why;
  EXPECT_EQ(*first, none);
  // Only entry 3 is listed. The entry of the other file is passed over without being reported.
  EXPECT_EQ(notApplied, (std::vector<std::size_t>{3}));
  // Entry 1 is kept and entry 3 had never been applied, so the sets come back as they were.
  EXPECT_EQ(RevertSetEntries(one, entries, 1), one);

  // Emptied so that the entry number from the sets is not taken for one of the history.
  notApplied.clear();
  const std::optional<DrawHistory> history = RevertEntries(grown, entries, 0, &why, &notApplied);
  ASSERT_TRUE(history) << why;
  EXPECT_TRUE(std::ranges::equal(history->ArchiveView(), supplied.ArchiveView()));
  EXPECT_TRUE(notApplied.empty());

  // Sets that the journal does not describe are named with the newest entry that does not fit.
  EXPECT_FALSE(RevertSetEntries(none, entries, 0, &why));
  // Entry 3 takes the next id from 2 to 3, and these sets have 1, which fits neither side. The
  // message gives the value from before the entry, 2.
  EXPECT_NE(why.find("entry 3 (add set 2, t3) does not match the played sets: the next id should "
                     "be 2 but is 1"),
            std::string::npos)
      << why;
}

}  // namespace
}  // namespace varnel
