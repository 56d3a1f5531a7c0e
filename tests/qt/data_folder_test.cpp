// The data folder as a careful user tries it: links where our files go, several writers from
// several sessions, a change whose journal entry cannot be written or whose writer ended half
// way, and what reaches the disk when.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "companion_runs.h"
#include "file_faults.h"
#include "history/history_file.h"
#include "history/journal.h"
#include "history/supplied_draws.h"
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

QByteArray FileOf(const DrawHistory& history) {
  return QByteArray::fromStdString(FormatHistoryFile(history));
}

DrawHistory WithDraw(int index, std::array<int, 5> numbers) {
  std::vector<Draw> archive(SuppliedDraws().begin(), SuppliedDraws().end());
  Draw draw;
  for (std::size_t j = 0; j < 5; ++j)
    draw.slots[j] = static_cast<std::uint8_t>(numbers[j]);
  archive[static_cast<std::size_t>(index)] = draw;
  return *DrawHistory::FromArchive(std::move(archive));
}

// A data folder given that is not there: the built program refuses to read it, and an applied
// import makes it, with the folders above it, and says so.
TEST(DataFolder, AFolderGivenThatIsNotThereIsMadeOnlyByAnAppliedImport) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("not/yet"));
  const QString csv = dir.filePath(QStringLiteral("in.csv"));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n527,,1,2,3,4,5\n");
  const std::pair<QString, QString> refused[] = {
      {missing, QStringLiteral(": the folder does not exist\n")},
      {csv, QStringLiteral(": it is not a folder\n")},
  };
  for (const auto& [folder, why] : refused) {
    for (const QStringList& args :
         {QStringList{QStringLiteral("show")}, QStringList{QStringLiteral("import"), csv},
          QStringList{QStringLiteral("undo")}}) {
      const testing::Finished ran = Tool(folder, args);
      EXPECT_EQ(ran.exitCode, 1) << ran.err.toStdString();
      EXPECT_EQ(ran.err, QStringLiteral("varnel-history: no saved history in ") + folder + why);
      EXPECT_TRUE(ran.out.isEmpty()) << ran.out.toStdString();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(missing));

  const testing::Finished made =
      Tool(missing, {QStringLiteral("import"), csv, QStringLiteral("--apply")});
  EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
  EXPECT_EQ(made.err, QStringLiteral("varnel-history: made the folder ") + missing +
                          QStringLiteral(" for the history; it did not exist\n"));
  EXPECT_EQ(Tool(missing, {QStringLiteral("check")}).exitCode, 0);
  EXPECT_TRUE(Tool(missing, {QStringLiteral("show"), QStringLiteral("--last"), QStringLiteral("1")})
                  .out.contains(QStringLiteral("1  2  3  4  5")));
}

// A spreadsheet's file, as the built program reads it from the disk: a byte-order mark,
// semicolons, quotes and Windows line ends.
TEST(DataFolder, ASpreadsheetsFileIsImportedByTheBuiltProgram) {
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("results.csv"));
  WriteAll(csv,
           "\xEF\xBB\xBF\"Date\";\"Ball 1\";\"Ball 2\";\"Ball 3\";\"Ball 4\";\"Ball 5\"\r\n"
           "\"27.02.1997\";\"1\";\"2\";\"3\";\"4\";\"5\"\r\n");
  const testing::Finished preview = Tool(dir.path(), {QStringLiteral("import"), csv});
  EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
  EXPECT_TRUE(preview.out.contains(
      QStringLiteral("    527  Thursday February 27, 1997: new -> 1 2 3 4 5\n")))
      << preview.out.toStdString();
  const testing::Finished applied =
      Tool(dir.path(), {QStringLiteral("import"), csv, QStringLiteral("--apply")});
  EXPECT_EQ(applied.exitCode, 0) << applied.err.toStdString();
  EXPECT_EQ(ParseHistoryFile(ReadAll(dir.filePath(QStringLiteral("history.txt"))).toStdString())
                ->Archive(527),
            (Draw{{1, 2, 3, 4, 5}}));
}

// A link where the history or its journal goes is not ours: the start says so and leaves it,
// Save refuses, and neither the link nor the user's file it leads to is touched.
TEST(DataFolder, ALinkInPlaceOfOurFilesIsNeverWrittenThrough) {
  for (const char* name : {"history.txt", "history.journal"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("mine.txt"));
    WriteAll(mine, "a file of the user's\n");
    const QString link = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::link(mine, link));
    HistoryStore store(dir.path());
    const HistoryStore::Loaded loaded = LoadAtStart(store);
    EXPECT_NE(loaded.notice.find("is a link"), std::string::npos) << loaded.notice;
    std::string error;
    EXPECT_FALSE(store.Save(WithDraw(3, {1, 2, 3, 4, 5}), &error));
    EXPECT_NE(error.find(link.toStdString() + " is a link"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(mine), "a file of the user's\n");
    EXPECT_EQ(QFile::symLinkTarget(link), mine);
    // The companion refuses alike.
    WriteAll(dir.filePath(QStringLiteral("in.csv")), "index,date,n1,n2,n3,n4,n5\n3,,1,2,3,4,5\n");
    store.ReleaseFolder();
    const testing::Finished import =
        Tool(dir.path(), {QStringLiteral("import"), dir.filePath(QStringLiteral("in.csv")),
                          QStringLiteral("--apply")});
    EXPECT_EQ(import.exitCode, 1) << import.err.toStdString();
    EXPECT_TRUE(import.err.contains(QStringLiteral(" is a link"))) << import.err.toStdString();
    EXPECT_EQ(ReadAll(mine), "a file of the user's\n");
  }
}

// A change whose journal entry cannot be written is not made: the history stays byte for byte,
// and the user is told.
TEST(DataFolder, AChangeWhoseJournalEntryCannotBeWrittenIsNotMade) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  std::string error;
  ASSERT_TRUE(store.Save(WithDraw(3, {1, 2, 3, 4, 5}), &error)) << error;
  const QByteArray before = ReadAll(store.filePath());
  const QByteArray journal = ReadAll(JournalPath(dir.path()));
  {
    const testing::ReadOnly frozen(JournalPath(dir.path()));
    if (!frozen.why().empty())
      GTEST_SKIP() << frozen.why();
    EXPECT_FALSE(store.Save(WithDraw(4, {1, 2, 3, 4, 6}), &error));
    EXPECT_NE(error.find("could not be"), std::string::npos) << error;
    EXPECT_NE(error.find("journal"), std::string::npos) << error;
  }
  EXPECT_EQ(ReadAll(store.filePath()), before);
  EXPECT_EQ(ReadAll(JournalPath(dir.path())), journal);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("history.journal"), QStringLiteral("history.lock"),
                         QStringLiteral("history.txt")}));
}

// A writer that ended after its entry reached the journal and before the history was replaced
// leaves an entry for a state the history never reached: it is listed as not made, the pair is
// sound, undo passes over it, and the next change goes on from the history as it is.
TEST(DataFolder, AnEntryWhoseChangeNeverReachedTheHistoryIsNotMade) {
  QTemporaryDir dir;
  const DrawHistory first = WithDraw(3, {1, 2, 3, 4, 5});
  {
    HistoryStore store(dir.path());
    std::string error;
    ASSERT_TRUE(store.Save(first, &error)) << error;
    // As a writer killed between the journal and the rename leaves it.
    const std::optional<Folder> folder = Folder::Open(dir.path().toStdString(), false, &error);
    ASSERT_TRUE(folder) << error;
    const DrawHistory never = WithDraw(4, {9, 10, 11, 12, 13});
    std::vector<Draw> archive(first.ArchiveView().begin(), first.ArchiveView().end());
    archive[4] = never.Archive(4);
    JournalRecord record(*folder, {"2026-12-24T22:41:00+01:00", "import",
                                   DiffHistories(first.ArchiveView(), archive), "history",
                                   Crc32(FormatHistoryFile(archive))});
    ASSERT_TRUE(record.Write(&error)) << error;
    record.Keep();
  }
  const testing::Finished log = Tool(dir.path(), {QStringLiteral("log")});
  EXPECT_EQ(log.exitCode, 0);
  EXPECT_TRUE(log.out.contains(QStringLiteral("   1  ")) &&
              !log.out.section(QStringLiteral("\n   2"), 0, 0).contains(QStringLiteral("not made")))
      << log.out.toStdString();
  EXPECT_TRUE(
      log.out.contains(QStringLiteral("import  (not made: its writer ended before the "
                                      "history was replaced)")))
      << log.out.toStdString();
  const testing::Finished check = Tool(dir.path(), {QStringLiteral("check")});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
  EXPECT_TRUE(check.out.contains(QStringLiteral("entry 2 never reached the history file")))
      << check.out.toStdString();
  // Undo takes back entry 1, the one made.
  const testing::Finished undo = Tool(dir.path(), {QStringLiteral("undo")});
  EXPECT_EQ(undo.exitCode, 0) << undo.err.toStdString();
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("history.txt"))), FileOf(DrawHistory::Supplied()));
  EXPECT_EQ(Tool(dir.path(), {QStringLiteral("check")}).exitCode, 0);
}

// A journal of the first version is read, and the next change carries it over: its entries
// stay, without checksums, and the new one has its own.
TEST(DataFolder, AJournalOfTheFirstVersionIsCarriedOverByTheNextChange) {
  QTemporaryDir dir;
  const DrawHistory first = WithDraw(3, {1, 2, 3, 4, 5});
  WriteAll(dir.filePath(QStringLiteral("history.txt")), FileOf(first));
  WriteAll(JournalPath(dir.path()), QByteArray(kJournalHeaderV1.data()) +
                                        "\n2026-12-24T22:40:05+01:00 | save | 3: 1 4 28 37 39 "
                                        "-> 1 2 3 4 5\n");
  HistoryStore store(dir.path());
  ASSERT_TRUE(LoadAtStart(store).notice.empty());
  std::string error;
  const DrawHistory second = WithDraw(3, {1, 2, 3, 4, 6});
  ASSERT_TRUE(store.Save(second, &error)) << error;
  JournalReading reading;
  const QByteArray text = ReadAll(JournalPath(dir.path()));
  const auto entries = ParseJournal(text.toStdString(), &error, &reading);
  ASSERT_TRUE(entries) << error;
  EXPECT_EQ(reading.version, 2);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].when, "2026-12-24T22:40:05+01:00");
  EXPECT_FALSE((*entries)[0].crc);
  // The checksum of the file as it is on the disk.
  EXPECT_EQ((*entries)[1].crc,
            Crc32(ReadAll(dir.filePath(QStringLiteral("history.txt"))).toStdString()));
  EXPECT_TRUE(RevertEntries(second, *entries, 0, &error)) << error;
}

// Writers in separate sessions (each its own runtime folder, as ssh, cron or a second desktop
// give them), all at once on one data folder: every import reported done is in the history and in
// the journal, none is lost, and the pair is sound.
TEST(DataFolder, WritersFromSeveralSessionsLoseNoChange) {
  constexpr int kWriters = 6;
  constexpr int kImports = 8;
  QTemporaryDir dir;
  std::vector<std::unique_ptr<QTemporaryDir>> runtimes;
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int w = 0; w < kWriters; ++w) {
    runtimes.push_back(std::make_unique<QTemporaryDir>());
    // Each writer changes its own draws, one import each, until every one is done: an import
    // refused because another holds the folder is tried again.
    const QString script = QStringLiteral(
        "for i in $(seq 0 $((N - 1))); do d=$((W * N + i + 10)); "
        "printf 'index,date,n1,n2,n3,n4,n5\\n%s,,1,2,3,4,%s\\n' $d $((W % 30 + 5)) > \"$CSV\"; "
        "until \"$TOOL\" --data-dir \"$DATA\" import \"$CSV\" --apply >/dev/null 2>\"$ERR\"; do "
        "grep -q 'is in use by' \"$ERR\" || { cat \"$ERR\" >&2; exit 1; }; done; done");
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = testing::HeadlessEnvironment(runtimes.back()->path());
    env.insert(QStringLiteral("TOOL"), QStringLiteral(VARNEL_HISTORY_EXE));
    env.insert(QStringLiteral("DATA"), dir.path());
    env.insert(QStringLiteral("W"), QString::number(w));
    env.insert(QStringLiteral("N"), QString::number(kImports));
    env.insert(QStringLiteral("CSV"), runtimes.back()->filePath(QStringLiteral("in.csv")));
    env.insert(QStringLiteral("ERR"), runtimes.back()->filePath(QStringLiteral("err")));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    writers.push_back(std::move(process));
  }
  for (auto& process : writers) {
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  }
  const std::optional<DrawHistory> history =
      ParseHistoryFile(ReadAll(dir.filePath(QStringLiteral("history.txt"))).toStdString());
  ASSERT_TRUE(history);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kImports; ++i) {
      const int d = w * kImports + i + 10;
      EXPECT_EQ(history->Archive(d), (Draw{{1, 2, 3, 4, static_cast<std::uint8_t>(w % 30 + 5)}}))
          << "draw " << d;
    }
  }
  std::string error;
  const auto entries =
      ParseJournal(ReadAll(JournalPath(dir.path())).toStdString(), &error, nullptr);
  ASSERT_TRUE(entries) << error;
  EXPECT_EQ(entries->size(), static_cast<std::size_t>(kWriters * kImports));
  EXPECT_EQ(Tool(dir.path(), {QStringLiteral("check")}).exitCode, 0);
}

// What a change puts in place is on the disk when the user is told it is done: the draft and
// the journal are synced before the rename, and the folder after it (seen in the system calls).
TEST(DataFolder, TheFolderIsSyncedAfterEveryNewName) {
  if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
    GTEST_SKIP() << "strace is not installed";
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("in.csv"));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n3,,1,2,3,4,5\n");
  testing::TracedCalls traced(dir.path(),
                              {QStringLiteral("import"), csv, QStringLiteral("--apply")},
                              dir.filePath(QStringLiteral("trace")));
  ASSERT_EQ(traced.run().exitCode, 0) << traced.run().err.toStdString();
  const QString folder = traced.folder();
  ASSERT_FALSE(folder.isEmpty());
  // In order: the draft synced, the journal synced, the rename, the folder synced.
  EXPECT_TRUE(
      traced.Next(QStringLiteral("openat(") + folder + QStringLiteral(", \"history.txt.saving\"")));
  EXPECT_TRUE(traced.Next(QStringLiteral("fsync(")));
  EXPECT_TRUE(
      traced.Next(QStringLiteral("openat(") + folder + QStringLiteral(", \"history.journal\"")));
  EXPECT_TRUE(traced.Next(QStringLiteral("fsync(")));
  EXPECT_TRUE(traced.Next(QStringLiteral("renameat(") + folder +
                          QStringLiteral(", \"history.txt.saving\"")));
  EXPECT_TRUE(traced.Next(QStringLiteral("fsync(") + folder + QStringLiteral(")")))
      << traced.text().toStdString();
}

// varnel-history killed at any moment of an import: afterwards the history and the journal agree
// ('check' passes), an entry never counts a change the history does not hold, and the next import
// goes through.
TEST(DataFolder, ACompanionKilledAnywhereInAChangeLeavesThePairAgreeing) {
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("in.csv"));
  int killed = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Each round a draw of its own: one a killed round did not change is taken by a later one.
    WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n" + QByteArray::number(round + 10) + ",,1,2,3,4,5\n");
    killed += testing::KilledPartWay({QStringLiteral("--data-dir"), dir.path(),
                                      QStringLiteral("import"), csv, QStringLiteral("--apply")},
                                     round);
    const testing::Finished check = Tool(dir.path(), {QStringLiteral("check")});
    ASSERT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // The history holds what the newest made entry says it does.
    const std::optional<DrawHistory> history =
        ParseHistoryFile(ReadAll(dir.filePath(QStringLiteral("history.txt"))).toStdString());
    const QByteArray journal = ReadAll(JournalPath(dir.path()));
    if (history && journal != "(unreadable)") {
      std::vector<std::size_t> notMade;
      const auto entries = ParseJournal(journal.toStdString(), nullptr, nullptr);
      ASSERT_TRUE(entries);
      ASSERT_TRUE(RevertEntries(*history, *entries, 0, nullptr, &notMade));
      testing::ExpectNewestMadeEntryNames(
          *entries, notMade,
          Crc32(ReadAll(dir.filePath(QStringLiteral("history.txt"))).toStdString()));
    }
  }
  RecordProperty("killed", killed);
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n60,,1,2,3,4,5\n");
  const testing::Finished after =
      Tool(dir.path(), {QStringLiteral("import"), csv, QStringLiteral("--apply")});
  EXPECT_TRUE(after.exitCode == 0) << after.err.toStdString();
  EXPECT_EQ(Tool(dir.path(), {QStringLiteral("check")}).exitCode, 0);
}

// On a full disk the companion's import and undo change nothing: they say why, the history and
// the journal stay byte for byte, and the pair is sound.
TEST(DataFolder, OnAFullDiskTheCompanionChangesNothing) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(folder));
  testing::SmallDisk disk(folder, 64 * 1024);
  if (!disk.why().empty())
    GTEST_SKIP() << disk.why();
  const QString csv = dir.filePath(QStringLiteral("in.csv"));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n3,,1,2,3,4,5\n");
  ASSERT_EQ(Tool(folder, {QStringLiteral("import"), csv, QStringLiteral("--apply")}).exitCode, 0);
  const QByteArray history = ReadAll(folder + QStringLiteral("/history.txt"));
  const QByteArray journal = ReadAll(JournalPath(folder));
  ASSERT_TRUE(testing::FillDisk(folder + QStringLiteral("/filler")));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n4,,1,2,3,4,5\n");
  for (const QStringList& change :
       {QStringList{QStringLiteral("import"), csv, QStringLiteral("--apply")},
        QStringList{QStringLiteral("undo")}}) {
    SCOPED_TRACE(change.front().toStdString());
    testing::ExpectRefusedOnAFullDisk(folder, change, folder + QStringLiteral("/history.txt"),
                                      history, journal);
  }
  QFile::remove(folder + QStringLiteral("/filler"));
  EXPECT_EQ(Tool(folder, {QStringLiteral("undo")}).exitCode, 0);
  EXPECT_EQ(ReadAll(folder + QStringLiteral("/history.txt")), FileOf(DrawHistory::Supplied()));
}

}  // namespace
}  // namespace varnel::qt
