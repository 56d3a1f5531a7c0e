// Keeping the played sets on the real file system, with the faults the history is tried with:
// damaged files, links, drafts that are not ours, a full disk, a journal that cannot be written
// and writers killed half way.

#include "storage/ticket_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "companion_runs.h"
#include "file_faults.h"
#include "history/history_file.h"
#include "history/journal.h"
#include "qt_process.h"
#include "qt_test_files.h"
#include "storage/history_store.h"
#include "storage/journal_store.h"

namespace varnel::qt {
namespace {

using namespace varnel::storage;
using testing::ReadAll;
using testing::Tool;
using testing::WriteAll;

// The origin, the known count and the time are fixed here, so two calls with the same arguments
// give equal sets and the same file bytes. The numbers are passed on in the order given, and a set
// without a name gets an empty one.
PlayedSet Set(std::array<int, 5> numbers, std::string name = {}) {
  PlayedSet set;
  set.numbers = numbers;
  set.from = 527;
  set.knownBefore = 527;
  set.addedAt = "2027-01-04T13:05:00+01:00";
  set.name = std::move(name);
  return set;
}

// `count` sets, ids 1 up.
PlayedSets Sets(int count) {
  PlayedSets sets;
  for (int n = 0; n < count; ++n) {
    // The first number runs from 1 to 30 and stays below 32, so each set has five different
    // numbers: n = 29 gives 30 and n = 30 gives 1 again. The name counts on, so sets with equal
    // numbers still differ. AddPlayedSet answers with an empty string when it took the set,
    // otherwise with the reason.
    EXPECT_EQ(
        AddPlayedSet(sets, Set({1 + n % 30, 32, 33, 34, 35}, "set number " + std::to_string(n))),
        "");
  }
  return sets;
}

// The bytes expected in tickets.txt, made by the formatter itself. The tests that compare with it
// check what the store writes and when, not the layout of the file.
QByteArray FileOf(const PlayedSets& sets) {
  return QByteArray::fromStdString(FormatPlayedSetsFile(sets));
}

// Parses the whole journal of the folder. A journal that cannot be parsed is recorded as a failure
// with the parser's reason, and an empty list comes back, so the optional is not read while it
// holds nothing.
std::vector<JournalEntry> Entries(const QString& folder) {
  const QByteArray bytes = ReadAll(JournalPath(folder));
  std::string why;
  auto entries = ParseJournal(bytes.toStdString(), &why);
  EXPECT_TRUE(entries) << why;
  return entries.value_or(std::vector<JournalEntry>{});
}

// The file's name is spelled out here rather than asked of a store, so the tests look at the disk
// by themselves; the first test checks that the store names the same path.
QString TicketsFile(const QTemporaryDir& dir) {
  return dir.filePath(QStringLiteral("tickets.txt"));
}

// One set is added and taken away again, each step saved, so the file ends without sets but with
// two journal entries behind it. Then the history is saved through the same folder, to show that
// the two files change independently while sharing one journal.
TEST(TicketStore, SetsAreKeptBesideTheHistoryEachChangeJournalledAndTheHistoryUntouched) {
  QTemporaryDir dir;
  HistoryStore history(dir.path());
  TicketStore store(history);
  EXPECT_EQ(store.filePath(), TicketsFile(dir));
  TicketStore::Loaded loaded = store.Load();
  // A folder without a sets' file is an ordinary first start, not damage: no notice, and the
  // default value with no sets.
  EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
  EXPECT_EQ(loaded.sets, PlayedSets{});

  PlayedSets sets = loaded.sets;
  int id = 0;
  // The numbers are out of order on purpose of the input: adding takes them so. The id given to
  // the new set comes back through the pointer, and the journal texts below depend on its being 1.
  ASSERT_EQ(AddPlayedSet(sets, Set({39, 7, 12, 25, 3}, "Lucky"), &id), "");
  std::string error;
  // Save gets the complete sets as they should now be, not the difference. The action is only the
  // text for the journal, yet the entry read back below also holds the changed set itself.
  ASSERT_TRUE(store.Save(sets, &error, AddSetAction(id))) << error;
  ASSERT_TRUE(RemovePlayedSet(sets, 1));
  ASSERT_TRUE(store.Save(sets, &error, RemoveSetAction(1))) << error;
  // The history's file is not made by a change of the sets.
  EXPECT_FALSE(QFile::exists(history.filePath()));

  const std::vector<JournalEntry> entries = Entries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].action, "add set 1");
  EXPECT_EQ(entries[0].file, "tickets");
  ASSERT_EQ(entries[0].setChanges.size(), 1u);
  EXPECT_EQ(entries[0].setChanges[0].after->name, "Lucky");
  EXPECT_EQ(entries[1].action, "remove set 1");
  // The newest entry carries the CRC-32 of the file as it stands on the disk. This is what ties
  // journal and file together, and the test with killed writers relies on the same rule.
  EXPECT_EQ(entries[1].crc, Crc32(ReadAll(TicketsFile(dir)).toStdString()));

  // Read back by a store of its own: no set, and the next id still 2.
  const TicketStore::Loaded again = TicketStore(HistoryStore(dir.path())).Load();
  EXPECT_TRUE(again.notice.empty()) << again.notice;
  EXPECT_TRUE(again.sets.sets.empty());
  // Removing set 1 does not free its id. Were it given out again, "set 1" in the journal could
  // mean two different sets.
  EXPECT_EQ(again.sets.nextId, 2);

  // A Save of the history leaves the sets' file byte for byte.
  const QByteArray kept = ReadAll(TicketsFile(dir));
  DrawHistory more = DrawHistory::Supplied();
  ASSERT_EQ(more.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5}), StoreResult::kStored);
  ASSERT_TRUE(history.Save(more, &error)) << error;
  EXPECT_EQ(ReadAll(TicketsFile(dir)), kept);
  // Both files are journalled in history.journal, and the entry's file field tells whose change it
  // was.
  EXPECT_EQ(Entries(dir.path()).back().file, "history");
}

TEST(TicketStore, ADamagedFileIsMovedAsideUnchangedTheUserToldAndNeverWrittenOver) {
  const QByteArray good = FileOf(Sets(3));
  struct Case {
    const char* name;
    QByteArray content;
    // `content` is put in place of tickets.txt before the start; `reason` is the part of the
    // notice that must tell this damage from the others.
    std::string reason;
  };
  // The first case loses its last 20 bytes and so ends in the middle of a line. In the second,
  // replace edits in place, hence the copy of `good`; 33 becomes 36 with no change in length, and
  // the checksum is what the notice must name.
  const Case cases[] = {
      {"cut short", good.left(good.size() - 20), "does not end with a complete line"},
      {"a number changed", QByteArray(good).replace("32 33", "32 36"), "checksum"},
      {"not ours", "a note of the user's\n", "not a file of played sets"},
      {"empty", "", "the file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    WriteAll(TicketsFile(dir), c.content);
    TicketStore store{HistoryStore(dir.path())};
    // Load does the moving aside, so it has to come before the Save below: a Save that finds a
    // damaged file in place refuses, as the second half of this test shows.
    const TicketStore::Loaded loaded = store.Load();
    EXPECT_NE(loaded.notice.find(c.reason), std::string::npos) << loaded.notice;
    EXPECT_NE(loaded.notice.find("kept unchanged as"), std::string::npos) << loaded.notice;
    EXPECT_TRUE(loaded.sets.sets.empty());
    // The end of the copy's name varies, so it is found by pattern. Exactly one copy may exist,
    // and it must hold the damaged bytes unchanged.
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("tickets.txt.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(dir.filePath(aside.front())), c.content);
    // The next change writes a new file; the copy stays.
    PlayedSets sets = loaded.sets;
    // The sets start empty after a damaged file, so this set gets id 1 again and the action names
    // set 1.
    ASSERT_EQ(AddPlayedSet(sets, Set({1, 2, 3, 4, 5})), "");
    std::string error;
    ASSERT_TRUE(store.Save(sets, &error, AddSetAction(1))) << error;
    EXPECT_EQ(ReadAll(TicketsFile(dir)), FileOf(sets));
    EXPECT_EQ(ReadAll(dir.filePath(aside.front())), c.content);
  }

  // Damaged after the start: a Save refuses to write over it.
  QTemporaryDir dir;
  TicketStore store{HistoryStore(dir.path())};
  PlayedSets sets = store.Load().sets;
  ASSERT_EQ(AddPlayedSet(sets, Set({1, 2, 3, 4, 5})), "");
  std::string error;
  ASSERT_TRUE(store.Save(sets, &error, AddSetAction(1))) << error;
  WriteAll(TicketsFile(dir), "a note of the user's\n");
  ASSERT_EQ(AddPlayedSet(sets, Set({1, 2, 3, 4, 6})), "");
  // The store has already loaded and saved without trouble, so the refusal shows that Save looks
  // at the file on the disk again instead of relying on what it wrote last. The file stays under
  // its own name here, and the refused change gets no journal entry.
  EXPECT_FALSE(store.Save(sets, &error, AddSetAction(2)));
  EXPECT_NE(error.find("it is not written over"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(TicketsFile(dir)), "a note of the user's\n");
  EXPECT_EQ(Entries(dir.path()).size(), 1u);
}

TEST(TicketStore, ALinkInPlaceOfTheSetsOrTheJournalIsNeverWrittenThrough) {
  // A link under either name must stop the change, because one Save touches both files: refusing
  // for only one of them would leave sets and journal apart.
  for (const char* name : {"tickets.txt", "history.journal"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("mine.txt"));
    WriteAll(mine, "a file of the user's\n");
    const QString link = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::link(mine, link));
    HistoryStore history(dir.path());
    TicketStore store(history);
    const TicketStore::Loaded loaded = store.Load();
    if (std::string(name) == "tickets.txt") {
      EXPECT_NE(loaded.notice.find("is a link"), std::string::npos) << loaded.notice;
    }
    PlayedSets sets = loaded.sets;
    ASSERT_EQ(AddPlayedSet(sets, Set({1, 2, 3, 4, 5})), "");
    std::string error;
    EXPECT_FALSE(store.Save(sets, &error, AddSetAction(1)));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    // Both checks are needed. Writing through the link would change the user's file, while
    // renaming a new file over the link would leave that file alone but destroy the link.
    EXPECT_EQ(ReadAll(mine), "a file of the user's\n");
    EXPECT_EQ(QFile::symLinkTarget(link), mine);
    // The companion refuses alike.
    history.ReleaseFolder();
    // The folder was released just before, since a lock still held would have the companion
    // refused for that reason, and its message would not speak of the link.
    const testing::Finished add =
        Tool(dir.path(),
             {QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"),
              QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    EXPECT_EQ(add.exitCode, 1) << add.out.toStdString();
    EXPECT_TRUE(add.err.contains(QStringLiteral("link"))) << add.err.toStdString();
    EXPECT_EQ(ReadAll(mine), "a file of the user's\n");
    EXPECT_EQ(QFile::symLinkTarget(link), mine);
  }
}

// The draft is tickets.txt.saving: one left by a writer that ended goes at the next start or
// change; anything else by that name is someone else's and makes a change refuse.
TEST(TicketStore, OnlyTheDraftOfAnUnfinishedChangeGoesAndAForeignOneIsRefused) {
  // Sixty bytes of a real sets' file stand for a writer that stopped early. Even the first ten,
  // less than a line, must still be known as a draft of the sets, while a complete history file
  // under this name must not.
  const QByteArray ours = FileOf(Sets(2)).left(60);
  struct Case {
    const char* name;
    QByteArray content;
    // Also the expected result of the Save: a draft that may go does not hinder the change, and
    // one that must stay makes it fail.
    bool removed;
  };
  const Case cases[] = {
      {"a draft cut off", ours, true},
      {"a draft cut inside its first line", ours.left(10), true},
      {"the user's file", "my own notes\n", false},
      {"a history's draft", QByteArray::fromStdString(FormatHistoryFile(DrawHistory::Supplied())),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a start, Load comes first and may clear the draft; without one, Save meets the draft
    // alone and has to decide by itself.
    for (const bool atStart : {true, false}) {
      SCOPED_TRACE(atStart ? "at start" : "at a change");
      QTemporaryDir dir;
      const QString draft = dir.filePath(QStringLiteral("tickets.txt.saving"));
      WriteAll(draft, c.content);
      TicketStore store{HistoryStore(dir.path())};
      if (atStart) {
        // Load says nothing in any of the cases, not even about a foreign file; the user hears of
        // it only when a change is refused.
        EXPECT_TRUE(store.Load().notice.empty());
      }
      std::string error;
      const bool saved = store.Save(Sets(1), &error, AddSetAction(1));
      EXPECT_EQ(saved, c.removed) << error;
      EXPECT_EQ(QFile::exists(draft), !c.removed);
      if (!c.removed) {
        EXPECT_EQ(ReadAll(draft), c.content);
        EXPECT_NE(error.find("is in the way, and it is not a draft of this program's"),
                  std::string::npos)
            << error;
        EXPECT_FALSE(QFile::exists(TicketsFile(dir)));
      }
    }
  }
}

using Fault = std::pair<std::shared_ptr<void>, std::string>;

// Each fault is a guard object held by a shared_ptr<void>, which still runs the destructor of the
// real type, paired with the reason it could not be made. The fault lasts as long as the pair
// does.
TEST(TicketStore, AChangeThatFailsSaysWhyAndLeavesTheFileAndTheJournalByteForByte) {
  struct Case {
    const char* name;
    // Makes the fault in the folder holding the file; empty reason, or why it cannot be made.
    std::function<Fault(const QString& folder, const QString& file)> make;
    // An empty reason is found at position 0 of every message, so for that case only the refusal
    // itself is checked, not its words.
    std::string reason;  // empty where root and a user get different words
  };
  const Case cases[] = {
      {"a file size limit, as on a full disk",
       [](const QString&, const QString&) -> Fault {
         // Ten sets are saved before the limit of 2048 exists; the forty saved under it come to
         // about 3 KB and cross it while being written.
         auto limit = std::make_shared<testing::FileSizeLimit>(2048);
         return {limit, limit->why()};
       },
       "File too large"},
      {"a read-only journal",
       [](const QString& folder, const QString&) -> Fault {
         auto frozen = std::make_shared<testing::ReadOnly>(JournalPath(folder));
         return {frozen, frozen->why()};
       },
       "journal"},
      {"a read-only folder",
       [](const QString& folder, const QString&) -> Fault {
         auto frozen = std::make_shared<testing::ReadOnly>(folder);
         return {frozen, frozen->why()};
       },
       ""},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    TicketStore store{HistoryStore(dir.path())};
    std::string error;
    ASSERT_TRUE(store.Save(Sets(10), &error, "import sets")) << error;
    const QByteArray file = ReadAll(TicketsFile(dir));
    const QByteArray journal = ReadAll(JournalPath(dir.path()));
    {
      // The pair needs a name and a block of its own: as a temporary it would end the fault at
      // once, and without the block the fault would still hold during the comparisons below.
      // Leaving by `continue` ends it too.
      const Fault fault = c.make(dir.path(), TicketsFile(dir));
      if (!fault.second.empty()) {
        skipped += std::string("\n  ") + c.name + ": " + fault.second;
        continue;
      }
      // Larger than the limit: forty sets are some 3 KB.
      EXPECT_FALSE(store.Save(Sets(40), &error, "import sets"));
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(ReadAll(TicketsFile(dir)), file);
    EXPECT_EQ(ReadAll(JournalPath(dir.path())), journal);
    // Hidden files are listed as well, so a draft left by the failed change would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("history.journal"), QStringLiteral("history.lock"),
                           QStringLiteral("tickets.txt")}));
  }
  // The skip stands after the loop because it leaves the test at once; the faults that could be
  // made have been tried by then.
  if (!skipped.empty())
    GTEST_SKIP() << "not every fault could be made here:" << skipped;
}

TEST(TicketStore, OnAFullDiskTheCompanionChangesNoSet) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(folder));
  testing::SmallDisk disk(folder, 64 * 1024);
  if (!disk.why().empty())
    GTEST_SKIP() << disk.why();
  const QStringList add = {QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"),
                           QStringLiteral("2"),       QStringLiteral("3"),   QStringLiteral("4"),
                           QStringLiteral("5")};
  // This add goes through while there is still room, which gives the remove a set to remove and
  // the undo an entry to take back.
  ASSERT_EQ(Tool(folder, add).exitCode, 0);
  const QByteArray sets = ReadAll(folder + QStringLiteral("/tickets.txt"));
  const QByteArray journal = ReadAll(JournalPath(folder));
  ASSERT_TRUE(testing::FillDisk(folder + QStringLiteral("/filler")));
  for (const QStringList& change :
       {add, QStringList{QStringLiteral("tickets"), QStringLiteral("remove"), QStringLiteral("1")},
        QStringList{QStringLiteral("undo")}}) {
    SCOPED_TRACE(change.join(' ').toStdString());
    testing::ExpectRefusedOnAFullDisk(folder, change, folder + QStringLiteral("/tickets.txt"), sets,
                                      journal);
  }
  QFile::remove(folder + QStringLiteral("/filler"));
  // With room again, one undo takes back the first add. That works only if the three refused
  // changes left nothing in the journal. No set remains, but the next id stays 2.
  EXPECT_EQ(Tool(folder, {QStringLiteral("undo")}).exitCode, 0);
  EXPECT_EQ(ReadAll(folder + QStringLiteral("/tickets.txt")), FileOf(PlayedSets{2, {}}));
}

// A companion killed at any moment of a change of the sets: the sets' file is whole, `check`
// finds the journal agreeing with it, and the newest entry that was made names its checksum.
TEST(TicketStore, ACompanionKilledAnywhereInAChangeOfTheSetsLeavesThemAgreeing) {
  QTemporaryDir dir;
  int killed = 0;
  // All rounds share one folder, so each change starts from whatever the kill before it left
  // behind.
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    QStringList args = {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("tickets")};
    // Adds, and every third round a removal of the newest set.
    if (round % 3 == 2) {
      args << QStringLiteral("remove") << QString::number(round);
    } else {
      args << QStringLiteral("add") << QString::number(1 + round % 30) << QStringLiteral("31")
           << QStringLiteral("32") << QStringLiteral("33") << QStringLiteral("34");
    }
    killed += testing::KilledPartWay(args, round);
    // The check runs before the Load further down, which clears a leftover draft, and so sees the
    // folder just as the kill left it.
    const testing::Finished check = Tool(dir.path(), {QStringLiteral("check")});
    ASSERT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    const QByteArray file = ReadAll(TicketsFile(dir));
    const QByteArray journal = ReadAll(JournalPath(dir.path()));
    // An early kill can come before a first change has made the files; there is nothing to compare
    // in that round.
    if (file == "(unreadable)" || journal == "(unreadable)")
      continue;
    const std::optional<PlayedSets> sets = ParsePlayedSetsFile(file.toStdString());
    ASSERT_TRUE(sets);
    const auto entries = ParseJournal(journal.toStdString());
    ASSERT_TRUE(entries);
    std::vector<std::size_t> notMade;
    // Going back through all entries from the present sets must work. The journal is written
    // before the rename, so a kill between the two leaves an entry whose change never reached the
    // file; such entries are gathered in notMade and passed over when the newest one is compared
    // with the checksum.
    ASSERT_TRUE(RevertSetEntries(*sets, *entries, 0, nullptr, &notMade));
    testing::ExpectNewestMadeEntryNames(*entries, notMade, Crc32(file.toStdString()));
    // The next start finds no draft left: one a kill left behind is ours, and goes.
    const TicketStore::Loaded loaded = TicketStore(HistoryStore(dir.path())).Load();
    EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
    EXPECT_EQ(loaded.sets, *sets);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tickets.txt.saving"))));
  }
  // How many kills land in time depends on the machine, so the number is reported and not tested.
  RecordProperty("killed", killed);
  std::printf("%d of 40 changes were killed before they ended\n", killed);
  const testing::Finished after =
      Tool(dir.path(),
           {QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"),
            QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
  // A change run to its end still works after all the kills, so no lock or draft of an ended
  // writer blocks the folder.
  EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
  EXPECT_EQ(Tool(dir.path(), {QStringLiteral("check")}).exitCode, 0);
}

// The program's lock serves its sets too, and keeps the companion from changing them.
TEST(TicketStore, TheProgramsLockServesTheSetsAndKeepsTheCompanionOut) {
  QTemporaryDir dir;
  HistoryStore history(dir.path());
  ASSERT_EQ(history.TakeFolder(), "");
  // The sets' store is built on the history store that already holds the lock. Its Save goes
  // through for that reason, while another process is turned away.
  TicketStore store(history);
  std::string error;
  ASSERT_TRUE(store.Save(Sets(1), &error, AddSetAction(1))) << error;
  const testing::Finished add =
      Tool(dir.path(),
           {QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"),
            QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
  EXPECT_EQ(add.exitCode, 1);
  EXPECT_TRUE(add.err.contains(QStringLiteral("the Varnel Lottery Analyzer is running")))
      << add.err.toStdString();
  EXPECT_EQ(ReadAll(TicketsFile(dir)), FileOf(Sets(1)));
  // Reading needs no lock.
  const testing::Finished list =
      Tool(dir.path(), {QStringLiteral("tickets"), QStringLiteral("list")});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_TRUE(list.out.contains(QStringLiteral("1,set number 0,1,32,33,34,35,527,,")))
      << list.out.toStdString();
}

// In the system calls of `tickets add`: the draft made new without following a link, then synced;
// the journal synced; the rename; the folder synced. The history's file is not opened to write.
TEST(TicketStore, AChangeOfTheSetsSyncsTheDraftTheJournalAndTheFolderInTurn) {
  if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
    GTEST_SKIP() << "strace is not installed";
  QTemporaryDir dir;
  testing::TracedCalls traced(
      dir.path(),
      {QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"), QStringLiteral("2"),
       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
      dir.filePath(QStringLiteral("trace")));
  ASSERT_EQ(traced.run().exitCode, 0) << traced.run().err.toStdString();
  const QString folder = traced.folder();
  ASSERT_FALSE(folder.isEmpty());
  // O_EXCL makes the open fail if the name already exists, and O_NOFOLLOW if it is a link. The
  // name is given relative to the folder's open descriptor, the same one the rename and the last
  // sync use.
  EXPECT_TRUE(
      traced.Next(QStringLiteral("openat(") + folder + QStringLiteral(", \"tickets.txt.saving\""),
                  QStringLiteral("O_EXCL|O_NOFOLLOW|O_CLOEXEC")))
      << traced.text().toStdString();
  // The draft's content has to reach the disk before the rename; otherwise a power cut could leave
  // tickets.txt with its new name but without its data.
  EXPECT_TRUE(traced.Next(QStringLiteral("fsync(")));
  EXPECT_TRUE(
      traced.Next(QStringLiteral("openat(") + folder + QStringLiteral(", \"history.journal\""),
                  QStringLiteral("O_NOFOLLOW|O_CLOEXEC")));
  // The journal is synced before the rename, so an interruption between them leaves an entry
  // without its change, which can be recognised later. The other order could leave a change that
  // no entry tells of.
  EXPECT_TRUE(traced.Next(QStringLiteral("fsync(")));
  EXPECT_TRUE(traced.Next(QStringLiteral("renameat(") + folder +
                          QStringLiteral(", \"tickets.txt.saving\"")));
  // A rename alters the folder, not the file, so only a sync of the folder's own descriptor makes
  // it last.
  EXPECT_TRUE(traced.Next(QStringLiteral("fsync(") + folder + QStringLiteral(")")))
      << traced.text().toStdString();
  // Reading the history is allowed; only a call that opens it for writing counts against the
  // change.
  for (const QString& call : traced.calls()) {
    EXPECT_FALSE(
        call.contains(QStringLiteral("history.txt")) &&
        (call.contains(QStringLiteral("O_WRONLY")) || call.contains(QStringLiteral("O_RDWR"))))
        << call.toStdString();
  }
}

}  // namespace
}  // namespace varnel::qt
