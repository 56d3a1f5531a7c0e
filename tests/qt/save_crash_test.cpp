// Saves cut off by SIGKILL at random moments: whatever the moment, the next start finds one of
// the two histories that were being saved, whole, and no copy left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <string>

#include "history/history_file.h"
#include "history/journal.h"
#include "save_loop_histories.h"
#include "storage/history_store.h"

namespace varnel::qt {
namespace {

using namespace varnel::storage;

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return "(unreadable)";
  return file.readAll();
}

TEST(SaveCrash, AKillDuringASaveLeavesOneOfTheTwoHistoriesWholeAndNoStrayCopy) {
  constexpr int kRounds = 300;
  const QByteArray small = QByteArray::fromStdString(FormatHistoryFile(testing::SmallHistory()));
  const QByteArray large = QByteArray::fromStdString(FormatHistoryFile(testing::LargeHistory()));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Past the time of a few Saves of the pair, so that the kills fall on every step of them: 12 ms,
  // or as long as the pair takes here if that is longer (a slow machine, or the sanitizer build,
  // where a Save takes several times as long and 12 ms would never see one through).
  int longestDelayUs = 12000;
  {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    HistoryStore store(scratch.path());
    ASSERT_TRUE(store.Save(testing::SmallHistory(), nullptr));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(store.Save(testing::LargeHistory(), nullptr));
    ASSERT_TRUE(store.Save(testing::SmallHistory(), nullptr));
    const int pairUs = static_cast<int>(timer.nsecsElapsed() / 1000);
    std::printf("a Save of the pair takes %d us\n", pairUs);
    longestDelayUs = std::max(longestDelayUs, pairUs);
  }
  const QString file = dir.filePath(QStringLiteral("history.txt"));
  {
    QFile first(file);
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    ASSERT_EQ(first.write(small), small.size());
  }

  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delay(0, longestDelayUs);
  int foundSmall = 0;
  int foundLarge = 0;
  int changed = 0;  // rounds in which at least one Save got through
  int roundsWithLeftovers = 0;
  qint64 journalBytes = 0;
  bool smallInFile = true;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    QProcess child;
    // The child saves first the history that the file does not hold, so that a Save that got
    // through shows.
    child.start(QStringLiteral(VARNEL_SAVE_LOOP_EXE),
                {dir.path(), smallInFile ? QStringLiteral("large") : QStringLiteral("small")});
    ASSERT_TRUE(child.waitForStarted());
    while (!child.canReadLine() && child.waitForReadyRead(10000)) {
    }
    ASSERT_EQ(child.readLine(), "ready\n") << child.readAllStandardError().toStdString();
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    // Killed, not ended by a failed Save.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
        << child.readAllStandardError().toStdString();

    const QStringList kept = {QStringLiteral("history.journal"), QStringLiteral("history.txt")};
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
      if (!kept.contains(name)) {
        ++roundsWithLeftovers;
        break;
      }
    }
    const HistoryStore::Loaded loaded = HistoryStore(dir.path()).Load();
    ASSERT_TRUE(loaded.notice.empty()) << loaded.notice;
    const QByteArray found = ReadAll(file);
    ASSERT_TRUE(found == small || found == large) << found.size() << " bytes";
    ASSERT_EQ(loaded.history.drawCount(), found == small ? 527 : 20000);
    (found == small ? foundSmall : foundLarge) += 1;
    changed += (found == small) != smallInFile;
    smallInFile = found == small;
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("history.journal"));
    left.removeAll(QStringLiteral("history.lock"));
    ASSERT_EQ(left, QStringList{QStringLiteral("history.txt")});
    // The journal agrees with the history found: an entry cut off at its end, or one whose Save
    // never replaced the file, is told apart from damage.
    const QByteArray journal = ReadAll(dir.filePath(QStringLiteral("history.journal")));
    if (journal != "(unreadable)") {
      std::string why;
      const auto entries =
          ParseJournal(std::string_view(journal.constData(), journal.size()), &why);
      ASSERT_TRUE(entries) << why;
      ASSERT_TRUE(RevertEntries(loaded.history, *entries, 0, &why)) << why;
      journalBytes = std::max<qint64>(journalBytes, journal.size());
      // Each round begins a journal of its own: the two histories differ in nearly 20000 draws,
      // so every entry is large, and reading them all again each round would take long.
      ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("history.journal"))));
    }
  }
  // Kills fell both before the first Save of a child got through and after.
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, kRounds);
  RecordProperty("rounds", kRounds);
  RecordProperty("changed", changed);
  RecordProperty("leftovers", roundsWithLeftovers);
  std::printf("journal up to %lld bytes\n", static_cast<long long>(journalBytes));
  std::printf(
      "%d rounds: %d times the small history, %d times the large one, %d times a Save got "
      "through; %d rounds left a copy, removed by the next start\n",
      kRounds, foundSmall, foundLarge, changed, roundsWithLeftovers);
}

}  // namespace
}  // namespace varnel::qt
