// Keeping the history between runs, on the real file system.

#include "shell/qt/history_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

#include "history/history_file.h"
#include "qt/qt_test_app.h"
#include "shell/application.h"
#include "shell/qt/qt_platform.h"

namespace varnel::qt {
namespace {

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

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return "(unreadable)";
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList DamagedCopies(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("history.txt.damaged-*")}, QDir::Files, QDir::Name);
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
  // QSaveFile leaves no temporary file behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("history.txt")});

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
  if (geteuid() == 0)
    GTEST_SKIP() << "a read-only folder does not stop root from renaming";
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  WriteAll(store.filePath(), "not a history\n");
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  const HistoryStore::Loaded loaded = store.Load();
  EXPECT_EQ(loaded.history.drawCount(), 527);
  EXPECT_NE(loaded.notice.find("left as it is"), std::string::npos) << loaded.notice;
  ASSERT_TRUE(
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  std::string error;
  EXPECT_FALSE(store.Save(loaded.history, &error));
  EXPECT_NE(error.find("could not be moved aside"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(store.filePath()), "not a history\n");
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
  Application app(platform, DrawHistory::Supplied());
  platform.Attach(app);
  app.Start();
  for (int id : {1006, 1022, 1020})
    app.Command(app.activeWindow(), id);
  ASSERT_EQ(app.state().screenState, screens::kDataEntry);
  platform.PaintDue();
  // 1, 2, 3 down column 0, then 8 and 9 in column 1.
  for (auto [x, y] : {std::pair{70, 160}, {70, 199}, {70, 238}, {110, 160}, {110, 199}})
    app.LeftButtonDown(app.activeWindow(), x, y);

  // Without a store the change stays in the program and the user is told.
  app.Command(app.activeWindow(), 1000);
  EXPECT_EQ(app.state().screenState, screens::kEntryDateSelect);
  EXPECT_EQ(app.history().drawCount(), 528);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("could not be saved to disk"), std::string::npos) << told[0];

  // With one, the next Save writes the whole history.
  platform.SetHistoryStore(&store);
  for (int id : {1022, 1020})
    app.Command(app.activeWindow(), id);
  platform.PaintDue();
  for (auto [x, y] : {std::pair{270, 160}, {270, 199}, {270, 238}, {270, 277}, {229, 394}})
    app.LeftButtonDown(app.activeWindow(), x, y);
  app.Command(app.activeWindow(), 1000);
  EXPECT_EQ(told.size(), 1u);
  const HistoryStore::Loaded loaded = HistoryStore(dir.path()).Load();
  EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
  ASSERT_EQ(loaded.history.drawCount(), 529);
  EXPECT_EQ(loaded.history.Archive(527), (Draw{{1, 2, 3, 8, 9}}));
  EXPECT_EQ(loaded.history.Archive(528), (Draw{{35, 36, 37, 38, 39}}));
}

}  // namespace
}  // namespace varnel::qt
