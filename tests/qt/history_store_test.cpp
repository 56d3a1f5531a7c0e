// Keeping the history between runs, on the real file system.

#include "storage/history_store.h"
#include "app/program_screens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <string>

#include "file_faults.h"
#include "history/history_file.h"
#include "qt/qt_platform.h"
#include "qt_test_app.h"
#include "qt_test_files.h"
#include "shell/application.h"

namespace varnel::qt {
namespace {

using namespace varnel::storage;

// No Qt test, nor a program that one of them runs, may touch the user's own data folder: the
// whole test process gets a data folder of its own before any test starts.
const QTemporaryDir& IsolatedDataHome() {
  static QTemporaryDir home;
  return home;
}
const bool kIsolated = [] {
  qputenv("XDG_DATA_HOME", IsolatedDataHome().path().toLocal8Bit());
  return true;
}();

using testing::ReadAll;
using testing::WriteAll;

QStringList DamagedCopies(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("history.txt.damaged-*")}, QDir::Files, QDir::Name);
}

QByteArray FirstLines(const QByteArray& text, int count) {
  qsizetype end = 0;
  for (int i = 0; i < count; ++i)
    end = text.indexOf('\n', end) + 1;
  return text.left(end);
}

// Every name in `folder`, hidden ones and links included.
std::set<QString> Entries(const QString& folder) {
  const QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return {names.begin(), names.end()};
}

QByteArray FileOf(const DrawHistory& history) {
  return QByteArray::fromStdString(FormatHistoryFile(history));
}

// The built-in history with one more draw: what a Save after an entry writes.
DrawHistory OneMore() {
  DrawHistory history = DrawHistory::Supplied();
  EXPECT_EQ(history.StoreDraw(261, {2, 11, 17, 30, 33}), StoreResult::kStored);
  return history;
}

TEST(HistoryStore, TheUserDataFolderIsTheProgramsOwnAndIsolatedHere) {
  testing::TestApp();
  ASSERT_TRUE(kIsolated);
  const HistoryStore store = HistoryStore::InUserDataFolder();
  EXPECT_EQ(store.filePath(), IsolatedDataHome().path() + QStringLiteral("/Varnel/VN/history.txt"));
}

TEST(HistoryStore, WhatIsSavedIsReadBackAndAMissingFolderIsCreated) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/not/yet/there");
  HistoryStore store(folder);
  // Nothing saved yet: the built-in history, and nothing to tell.
  HistoryStore::Loaded first = store.Load();
  EXPECT_EQ(first.history.drawCount(), 527);
  EXPECT_TRUE(first.notice.empty());
  EXPECT_FALSE(QFileInfo::exists(folder));

  DrawHistory history = DrawHistory::Supplied();
  ASSERT_EQ(history.StoreDraw(261, {39, 1, 20, 7, 8}), StoreResult::kStored);
  ASSERT_EQ(history.StoreDraw(136, {1, 2, 3, 4, 5}), StoreResult::kStored);
  std::string error;
  ASSERT_TRUE(store.Save(history, &error)) << error;
  EXPECT_EQ(ReadAll(store.filePath()).toStdString(), FormatHistoryFile(history));
  // No draft is left behind; beside the history are only its journal and the folder's lock.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("history.journal"), QStringLiteral("history.lock"),
                         QStringLiteral("history.txt")}));

  HistoryStore::Loaded again = HistoryStore(folder).Load();
  EXPECT_TRUE(again.notice.empty()) << again.notice;
  EXPECT_EQ(again.history.drawCount(), 528);
  EXPECT_EQ(again.history.Recent(260), (Draw{{39, 1, 20, 7, 8}}));
  EXPECT_EQ(again.history.Recent(136), (Draw{{1, 2, 3, 4, 5}}));
}

TEST(HistoryStore, ADamagedFileIsMovedAsideUnchangedAndReported) {
  const QByteArray good = QByteArray::fromStdString(FormatHistoryFile(DrawHistory::Supplied()));
  struct Case {
    const char* name;
    QByteArray bytes;
    std::string why;
  };
  const Case cases[] = {
      {"foreign", "name,score\nada,3\n", "is not \"# Varnel Lottery Analyzer draw history v2\""},
      {"cut short", good.left(good.size() - 40), "cut short"},
      // The first 300 lines: every line whole, but the end line is gone.
      {"cut at a line boundary", FirstLines(good, 300), "ends at line 300 without its end line"},
      {"a number changed", QByteArray(good).replace("\n12 15 20 36 39\n", "\n12 15 20 36 38\n"),
       "the checksum on the end line does not match the file"},
      {"bad number", QByteArray(good).replace("\n12 15 20 36 39\n", "\n12 15 20 36 93\n"),
       "line 2: the number 93 is outside 1 to 39"},
      {"empty", "", "the file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    HistoryStore store(dir.path());
    WriteAll(store.filePath(), c.bytes);

    HistoryStore::Loaded loaded = store.Load();
    EXPECT_EQ(loaded.history.drawCount(), 527);
    EXPECT_EQ(loaded.history.Archive(526), (Draw{{5, 25, 26, 36, 38}}));
    const QStringList aside = DamagedCopies(dir.path());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^history\\.txt\\.damaged-\\d{8}-\\d{6}$"))
                    .match(aside[0])
                    .hasMatch())
        << aside[0].toStdString();
    const QString asidePath = QDir(dir.path()).filePath(aside[0]);
    EXPECT_EQ(ReadAll(asidePath), c.bytes);
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    // The notice says what was wrong and where the old file is now.
    EXPECT_NE(loaded.notice.find(c.why), std::string::npos) << loaded.notice;
    EXPECT_NE(loaded.notice.find(asidePath.toStdString()), std::string::npos) << loaded.notice;

    // The next Save writes a new file and leaves the kept one alone.
    std::string error;
    ASSERT_TRUE(store.Save(loaded.history, &error)) << error;
    EXPECT_EQ(ReadAll(asidePath), c.bytes);
    EXPECT_TRUE(HistoryStore(dir.path()).Load().notice.empty());
  }
}

TEST(HistoryStore, MovingAsideNeverOverwritesAnEarlierCopy) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  // Copies that already carry the names of this second and the next two.
  const QDateTime now = QDateTime::currentDateTime();
  QStringList earlier;
  for (int s = 0; s <= 2; ++s) {
    earlier << store.filePath() + QStringLiteral(".damaged-") +
                   now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    WriteAll(earlier.back(), "earlier copy " + QByteArray::number(s));
  }
  WriteAll(store.filePath(), "not a history\n");
  const HistoryStore::Loaded loaded = store.Load();
  EXPECT_FALSE(loaded.notice.empty());
  for (int s = 0; s <= 2; ++s)
    EXPECT_EQ(ReadAll(earlier[s]), "earlier copy " + QByteArray::number(s));
  const QStringList copies = DamagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 4);
  int found = 0;
  for (const QString& name : copies)
    found += ReadAll(QDir(dir.path()).filePath(name)) == "not a history\n";
  EXPECT_EQ(found, 1);
}

TEST(HistoryStore, ADamagedFileThatCannotBeMovedIsNeverWrittenOver) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  WriteAll(store.filePath(), "not a history\n");
  HistoryStore::Loaded loaded{DrawHistory::Supplied(), {}};
  {
    // A folder in which nothing can be renamed.
    const testing::ReadOnly readOnly(dir.path());
    if (!readOnly.why().empty())
      GTEST_SKIP() << readOnly.why();
    loaded = store.Load();
  }
  EXPECT_EQ(loaded.history.drawCount(), 527);
  EXPECT_NE(loaded.notice.find("left as it is"), std::string::npos) << loaded.notice;
  std::string error;
  EXPECT_FALSE(store.Save(loaded.history, &error));
  EXPECT_NE(error.find("could not be moved aside"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(store.filePath()), "not a history\n");
  EXPECT_EQ(Entries(dir.path()), std::set<QString>{QStringLiteral("history.txt")});
}

// A history that may not be read is not a damaged one: it stays where it is, the user is told
// at start, and nothing is saved over it in this run.
TEST(HistoryStore, AHistoryThatMayNotBeReadIsLeftAloneAndNeverWrittenOver) {
  struct Case {
    const char* name;
    bool folder;  // the folder may not be searched, else the file may not be read
    std::string notice;
  };
  const Case cases[] = {
      {"a folder that may not be searched", true,
       " could not be found out: Permission denied (a folder on its way may not be searched by "
       "this user)."},
      {"a file that may not be read", false, " could not be read: Permission denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(folder));
    HistoryStore store(folder);
    const QByteArray saved = FileOf(OneMore());
    WriteAll(store.filePath(), saved);
    const QString locked = c.folder ? folder : store.filePath();
    const QFileDevice::Permissions before = QFile::permissions(locked);
    ASSERT_TRUE(QFile::setPermissions(
        locked, c.folder ? QFile::ReadOwner | QFile::WriteOwner : QFile::WriteOwner));
    HistoryStore::Loaded loaded{DrawHistory::Supplied(), {}};
    {
      const testing::AsPlainUser plain;
      if (!plain.why().empty())
        GTEST_SKIP() << "root's permission override cannot be taken away: " << plain.why();
      loaded = store.Load();
    }
    ASSERT_TRUE(QFile::setPermissions(locked, before));

    EXPECT_EQ(loaded.history.drawCount(), 527);
    EXPECT_NE(loaded.notice.find(store.filePath().toStdString() + c.notice), std::string::npos)
        << loaded.notice;
    EXPECT_NE(loaded.notice.find("No change will be saved to disk in this run"), std::string::npos)
        << loaded.notice;
    // Even now that it could be read, this run does not write over it.
    std::string error;
    EXPECT_FALSE(store.Save(loaded.history, &error));
    EXPECT_NE(error.find(store.filePath().toStdString()), std::string::npos) << error;
    EXPECT_NE(error.find("overwrite it"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(store.filePath()), saved);
    EXPECT_EQ(Entries(folder), std::set<QString>{QStringLiteral("history.txt")});
    // The next start reads it.
    EXPECT_EQ(HistoryStore(folder).Load().history.drawCount(), 528);
  }
}

// A fault that stops a Save, set up in the data folder, with the old file already written.
struct Fault {
  std::shared_ptr<void> guard;  // undoes the fault when reset
  std::string skip;             // why the fault could not be made here
};
using MakeFault = std::function<Fault(const QString& folder, const QString& file)>;

// Whatever stops a Save, it says so naming the file and `reason` (the system's words), the old
// file stays byte for byte, no copy is left behind, and once the fault is gone the next Save
// succeeds. Returns why the fault could not be made, or nothing when the check ran.
std::string CheckASaveThatFails(const MakeFault& make, const std::string& reason) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/data");
  EXPECT_TRUE(QDir().mkpath(folder));
  HistoryStore store(folder);
  Fault fault = make(folder, store.filePath());
  if (!fault.skip.empty())
    return fault.skip;
  // As the program does from its start (where the fault allows the lock file to be made).
  store.TakeFolder();
  const QByteArray old = ReadAll(store.filePath());
  const std::set<QString> entries = Entries(folder);

  const DrawHistory newer = OneMore();
  std::string error;
  EXPECT_FALSE(store.Save(newer, &error));
  EXPECT_TRUE(error.starts_with(store.filePath().toStdString() + " could not be written: "))
      << error;
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  EXPECT_EQ(ReadAll(store.filePath()), old);
  EXPECT_EQ(Entries(folder), entries);

  QFile::remove(folder + QStringLiteral("/filler"));
  fault.guard.reset();
  // The next run: a store holds the folder it opened, and a small disk was mounted over it.
  store.ReleaseFolder();
  HistoryStore next(folder);
  EXPECT_TRUE(next.Save(newer, &error)) << error;
  EXPECT_EQ(ReadAll(store.filePath()), FileOf(newer));
  return {};
}

// Writes the built-in history as the old file, then sets up the fault that `make` returns (a
// guard of qt/file_faults.h).
template <typename T>
MakeFault OldFileThen(
    std::function<std::shared_ptr<T>(const QString& folder, const QString& file)> make) {
  return [make](const QString& folder, const QString& file) -> Fault {
    WriteAll(file, FileOf(DrawHistory::Supplied()));
    std::shared_ptr<T> guard = make(folder, file);
    if (!guard->why().empty())
      return {nullptr, guard->why()};
    return {guard, {}};
  };
}

TEST(HistoryStore, ASaveOnAFullDiskSaysSoAndLeavesTheOldFileByteForByte) {
  const std::string skip = CheckASaveThatFails(
      [](const QString& folder, const QString& file) -> Fault {
        auto disk = std::make_shared<testing::SmallDisk>(folder, 64 * 1024);
        if (!disk->why().empty())
          return {nullptr, disk->why()};
        WriteAll(file, FileOf(DrawHistory::Supplied()));
        if (!testing::FillDisk(folder + QStringLiteral("/filler")))
          return {nullptr, "the small disk could not be filled"};
        return {disk, {}};
      },
      "No space left on device");
  if (!skip.empty())
    GTEST_SKIP() << skip << " (the file size limit case of the next test fails a Save alike)";
}

TEST(HistoryStore, ASaveThatFailsSaysWhyAndLeavesTheOldFileByteForByte) {
  struct Case {
    const char* name;
    MakeFault make;
    std::string reason;  // empty where root and a user get different words
  };
  const Case cases[] = {
      // A write that stops half way, as on a full disk.
      {"a file size limit", OldFileThen<testing::FileSizeLimit>([](const QString&, const QString&) {
         return std::make_shared<testing::FileSizeLimit>(4096);
       }),
       "File too large"},
      {"a read-only folder",
       OldFileThen<testing::ReadOnly>([](const QString& folder, const QString&) {
         return std::make_shared<testing::ReadOnly>(folder);
       }),
       ""},
      {"a read-only file", OldFileThen<testing::ReadOnly>([](const QString&, const QString& file) {
         return std::make_shared<testing::ReadOnly>(file);
       }),
       ""},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (const std::string skip = CheckASaveThatFails(c.make, c.reason); !skip.empty())
      skipped += std::string("\n  ") + c.name + ": " + skip;
  }
  if (!skipped.empty())
    GTEST_SKIP() << "not every fault could be made here:" << skipped;
}

// A Save writes its draft as "history.txt.saving" while it holds the folder; a run killed
// meanwhile leaves it. The next start or Save removes that draft, and only when it is a plain file
// of the user's that holds what a Save writes there: every other file stays, the names that an
// older version's drafts had (six letters or digits) and the user's own copies included.
TEST(HistoryStore, OnlyTheDraftOfAnUnfinishedSaveGoesAtTheNextStartOrSave) {
  const QByteArray draft = FileOf(OneMore()).left(100);
  struct Case {
    const char* name;
    QByteArray content;  // of history.txt.saving
    bool removed;
  };
  const Case cases[] = {
      {"a draft cut short", draft, true},
      {"a draft cut inside its first line", "# Varnel Lottery Ana", true},
      {"an empty draft", "", true},
      {"a file of the user's by that name", "my own notes\n", false},
  };
  const QStringList lookAlikes = {"history.txt.AbCdEf",
                                  "history.txt.x1Y2z3",
                                  "history.txt.backup",
                                  "history.txt.old001",
                                  "history.txt.damaged-20261224-101010",
                                  "history.txt.saving2",
                                  "notes.txt.abcdef"};
  for (const Case& c : cases) {
    for (const bool atStart : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (atStart ? ", at start" : ", at a Save"));
      QTemporaryDir dir;
      HistoryStore store(dir.path());
      WriteAll(store.filePath(), FileOf(DrawHistory::Supplied()));
      for (const QString& name : lookAlikes)
        WriteAll(dir.filePath(name), "something\n");
      WriteAll(dir.filePath(QStringLiteral("history.txt.saving")), c.content);
      if (atStart) {
        const HistoryStore::Loaded loaded = store.Load();
        EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
        EXPECT_EQ(loaded.history.drawCount(), 527);
      } else {
        std::string error;
        EXPECT_EQ(store.Save(OneMore(), &error), c.removed) << error;
        if (!c.removed) {
          EXPECT_NE(error.find("history.txt.saving is in the way"), std::string::npos) << error;
        }
      }
      std::set<QString> expected(lookAlikes.begin(), lookAlikes.end());
      expected.insert(QStringLiteral("history.txt"));
      if (!c.removed)
        expected.insert(QStringLiteral("history.txt.saving"));
      if (!atStart)
        expected.insert(QStringLiteral("history.lock"));
      if (!atStart && c.removed)
        expected.insert(QStringLiteral("history.journal"));
      EXPECT_EQ(Entries(dir.path()), expected);
      for (const QString& name : lookAlikes)
        EXPECT_EQ(ReadAll(dir.filePath(name)), "something\n") << name.toStdString();
      if (!c.removed) {
        EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("history.txt.saving"))), c.content);
      }
    }
  }
  // A link or a folder by the draft's name is not ours either, and stays.
  QTemporaryDir dir;
  WriteAll(dir.filePath(QStringLiteral("target")), draft);
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target")),
                          dir.filePath(QStringLiteral("history.txt.saving"))));
  EXPECT_TRUE(HistoryStore(dir.path()).Load().notice.empty());
  EXPECT_EQ(Entries(dir.path()),
            (std::set<QString>{QStringLiteral("history.txt.saving"), QStringLiteral("target")}));
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("target"))), draft);
}

// Files of the first version, without an end line, load without a word; the next Save writes the
// new version.
TEST(HistoryStore, AFileOfTheFirstVersionLoadsAndTheNextSaveWritesTheNewOne) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  QByteArray v1 = FileOf(OneMore());
  v1.replace("draw history v2\n", "draw history v1\n");
  v1.truncate(v1.lastIndexOf("# end "));
  WriteAll(store.filePath(), v1);
  const HistoryStore::Loaded loaded = store.Load();
  EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
  ASSERT_EQ(loaded.history.drawCount(), 528);
  EXPECT_EQ(loaded.history.Archive(527), (Draw{{2, 11, 17, 30, 33}}));
  EXPECT_EQ(ReadAll(store.filePath()), v1);
  std::string error;
  ASSERT_TRUE(store.Save(loaded.history, &error)) << error;
  EXPECT_EQ(ReadAll(store.filePath()), FileOf(OneMore()));
}

TEST(HistoryStore, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
  QTemporaryDir dir;
  // The folder's place is taken by a file.
  const QString blocked = dir.path() + QStringLiteral("/blocked");
  WriteAll(blocked, "a file, not a folder");
  std::string error;
  EXPECT_FALSE(HistoryStore(blocked).Save(DrawHistory::Supplied(), &error));
  EXPECT_NE(error.find("could not be created"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(blocked), "a file, not a folder");
}

// Save on the real platform layer reaches the store; a platform without one says so.
TEST(HistoryStore, SaveOnTheDataEntryScreenWritesTheFile) {
  testing::TestApp();
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  QtPlatform platform;
  std::vector<std::string> told;
  platform.SetMessageHandler(
      [&told](std::string_view, std::string_view text) { told.emplace_back(text); });
  Application app(platform, DrawHistory::Supplied(), ProgramScreens());
  platform.Attach(app);
  app.Start();
  for (int id : {commands::kEnterNewOrChangeOldData, commands::kOneDrawAhead, commands::kOpenView})
    app.Command(app.activeWindow(), id);
  ASSERT_EQ(app.state().screenState, screens::kDataEntry);
  platform.PaintDue();
  // 1, 2, 3 down column 0, then 8 and 9 in column 1.
  for (auto [x, y] : {std::pair{70, 160}, {70, 199}, {70, 238}, {110, 160}, {110, 199}})
    app.LeftButtonDown(app.activeWindow(), x, y);

  // Without a store the change stays in the program and the user is told.
  app.Command(app.activeWindow(), commands::kSaveNewDataAndExit);
  EXPECT_EQ(app.state().screenState, screens::kEntryDateSelect);
  EXPECT_EQ(app.history().drawCount(), 528);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("could not be saved to disk"), std::string::npos) << told[0];

  // With one, the next Save writes the whole history.
  platform.SetHistoryStore(&store);
  for (int id : {commands::kOneDrawAhead, commands::kOpenView})
    app.Command(app.activeWindow(), id);
  platform.PaintDue();
  for (auto [x, y] : {std::pair{270, 160}, {270, 199}, {270, 238}, {270, 277}, {229, 394}})
    app.LeftButtonDown(app.activeWindow(), x, y);
  app.Command(app.activeWindow(), commands::kSaveNewDataAndExit);
  EXPECT_EQ(told.size(), 1u);
  const HistoryStore::Loaded loaded = HistoryStore(dir.path()).Load();
  EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
  ASSERT_EQ(loaded.history.drawCount(), 529);
  EXPECT_EQ(loaded.history.Archive(527), (Draw{{1, 2, 3, 8, 9}}));
  EXPECT_EQ(loaded.history.Archive(528), (Draw{{35, 36, 37, 38, 39}}));
}

}  // namespace
}  // namespace varnel::qt
