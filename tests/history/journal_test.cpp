#include "history/journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

std::vector<Draw> SuppliedArchive() {
  const DrawHistory supplied = DrawHistory::Supplied();
  return {supplied.ArchiveView().begin(), supplied.ArchiveView().end()};
}

const Draw kA{{1, 2, 3, 4, 5}};
const Draw kB{{39, 7, 12, 30, 8}};

TEST(Journal, ChangesBetweenTwoHistoriesApplyAndTakeBack) {
  const std::vector<Draw> before = SuppliedArchive();
  std::vector<Draw> after = before;
  after[400] = kA;
  after.push_back(kB);
  after.push_back(kA);
  const std::vector<JournalChange> changes = DiffHistories(before, after);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], (JournalChange{400, before[400], kA}));
  EXPECT_EQ(changes[1], (JournalChange{527, std::nullopt, kB}));
  EXPECT_EQ(changes[2], (JournalChange{528, std::nullopt, kA}));

  std::vector<Draw> archive = before;
  EXPECT_EQ(ApplyChanges(archive, changes, false), "");
  EXPECT_EQ(archive, after);
  EXPECT_EQ(ApplyChanges(archive, changes, true), "");
  EXPECT_EQ(archive, before);

  // The other way round the history shrinks, newest draw first.
  const std::vector<JournalChange> back = DiffHistories(after, before);
  ASSERT_EQ(back.size(), 3u);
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
  EXPECT_EQ(FormatJournalEntry(entries[4]),
            "2026-12-24T22:44:00+01:00 | save | history crc32 0a1b2c3d | "
            "527: 39 7 12 30 8 -> 1 2 3 4 5\n");
  std::string error;
  const auto read = ParseJournal(text, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, entries);
  EXPECT_EQ(ParseJournal(std::string(kJournalHeader) + "\n")->size(), 0u);
  // A journal of the first version: the same lines without the file and its checksum.
  JournalReading reading;
  const auto old = ParseJournal(std::string(kJournalHeaderV1) +
                                    "\n2026-12-24T22:41:00+01:00 | import | 527: new -> "
                                    "39 7 12 30 8 | 528: new -> 1 2 3 4 5\n",
                                &error, &reading);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(reading.version, 1);
  EXPECT_EQ(*old, std::vector<JournalEntry>{entries[1]});
}

TEST(Journal, ADamagedJournalIsRefusedNamingTheLine) {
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
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(Journal, AnEntryCutOffAtTheEndIsLeftOut) {
  const std::string whole = std::string(kJournalHeader) +
                            "\n2026-12-24T22:40:05+01:00 | save | history crc32 0a1b2c3d | "
                            "527: new -> 1 2 3 4 5\n";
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
  EXPECT_EQ(archive(*RevertEntries(now, entries, 1)), one);
  EXPECT_EQ(archive(*RevertEntries(now, entries, 0)), supplied);
  EXPECT_EQ(archive(*RevertEntries(now, entries, 2)), two);

  // The history was changed behind the journal's back: the entry that no longer fits is named.
  std::vector<Draw> changed = two;
  changed[0] = kA;
  std::string error;
  EXPECT_FALSE(RevertEntries(*DrawHistory::FromArchive(changed), entries, 0, &error));
  EXPECT_EQ(error,
            "entry 2 (import, t2) does not match the history: draw 0 should be 39 7 12 30 8 but "
            "is 1 2 3 4 5");

  // The program ended after entry 2 was journalled but before the file was replaced; a later
  // Save (entry 3) started from the file as it was. Entry 2 is passed over.
  std::vector<Draw> three = one;
  three.push_back(kB);
  const std::vector<JournalEntry> crashed = {
      entries[0], entries[1], {"t3", "save", DiffHistories(one, three)}};
  std::vector<std::size_t> notApplied;
  const auto back =
      RevertEntries(*DrawHistory::FromArchive(three), crashed, 0, &error, &notApplied);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(archive(*back), supplied);
  EXPECT_EQ(notApplied, (std::vector<std::size_t>{2}));
}

}  // namespace
}  // namespace varnel
