#pragma once

// The built varnel-history run on a real data folder, for the tests of the history's and the
// played sets' files: run to its end, traced, killed part way, refused on a full disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "history/journal.h"
#include "qt_process.h"
#include "qt_test_files.h"
#include "storage/journal_store.h"

namespace varnel::qt::testing {

inline Finished Tool(const QString& folder, const QStringList& args,
                     const QString& runtime = QString()) {
  return RunToEnd(QStringLiteral(VARNEL_HISTORY_EXE),
                  QStringList{QStringLiteral("--data-dir"), folder} + args,
                  HeadlessEnvironment(runtime));
}

// The calls of a run of varnel-history with `args` on `folder` that open, rename and sync files
// (strace writes them to `trace`), to be looked for in order.
class TracedCalls {
 public:
  TracedCalls(const QString& folder, const QStringList& args, const QString& trace) {
    QProcessEnvironment env = HeadlessEnvironment();
    // LeakSanitizer cannot run under a tracer; the sanitized build's other tests cover leaks.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    run_ = RunToEnd(
        QStringLiteral("strace"),
        QStringList{QStringLiteral("-o"), trace, QStringLiteral("-e"),
                    QStringLiteral("trace=openat,renameat,renameat2,fsync,fdatasync"),
                    QStringLiteral(VARNEL_HISTORY_EXE), QStringLiteral("--data-dir"), folder} +
            args,
        env);
    text_ = ReadAll(trace);
    calls_ = QString::fromLatin1(text_).split(QLatin1Char('\n'));
    // The data folder's own descriptor (a sanitizer's runtime opens folders of its own too).
    for (const QString& call : calls_) {
      if (call.contains(QLatin1Char('"') + folder + QStringLiteral("\", O_RDONLY")) &&
          call.contains(QStringLiteral(" = "))) {
        folder_ = call.section(QStringLiteral(" = "), 1).section(QLatin1Char(' '), 0, 0);
        break;
      }
    }
  }

  const Finished& run() const { return run_; }
  const QStringList& calls() const { return calls_; }
  const QByteArray& text() const { return text_; }
  // The descriptor of the data folder; empty when it was not seen opened.
  const QString& folder() const { return folder_; }

  // Whether a call after the one found last starts with `what` and holds `also`; it is then the
  // one found last.
  bool Next(const QString& what, const QString& also = {}) {
    for (qsizetype i = at_; i < calls_.size(); ++i) {
      if (calls_[i].startsWith(what) && calls_[i].contains(also)) {
        at_ = i + 1;
        return true;
      }
    }
    return false;
  }

 private:
  Finished run_;
  QByteArray text_;
  QStringList calls_;
  QString folder_;
  qsizetype at_ = 0;
};

// Starts varnel-history with `args` and kills it at a point of the few milliseconds a change
// takes that moves with `round`, so that every step gets its kills. True when it was killed
// before it ended.
inline bool KilledPartWay(const QStringList& args, int round) {
  QProcess change;
  change.setProcessEnvironment(HeadlessEnvironment());
  change.start(QStringLiteral(VARNEL_HISTORY_EXE), args);
  EXPECT_TRUE(change.waitForStarted());
  ::usleep(static_cast<useconds_t>((round * 397) % 6000));
  change.kill();
  change.waitForFinished();
  return change.exitStatus() == QProcess::CrashExit;
}

// The newest entry of `entries` that is not one of `notMade` names the checksum `crc` of what
// its file holds.
inline void ExpectNewestMadeEntryNames(const std::vector<JournalEntry>& entries,
                                       const std::vector<std::size_t>& notMade, std::uint32_t crc) {
  for (std::size_t n = entries.size(); n > 0; --n) {
    if (std::find(notMade.begin(), notMade.end(), n) == notMade.end()) {
      EXPECT_EQ(entries[n - 1].crc, crc);
      return;
    }
  }
}

// varnel-history's `change` on `folder`, whose disk is full: it fails saying so and does not
// say it is done, the file `kept` and the journal stay byte for byte `keptBytes` and
// `journalBytes`, and `check` finds the folder sound.
inline void ExpectRefusedOnAFullDisk(const QString& folder, const QStringList& change,
                                     const QString& kept, const QByteArray& keptBytes,
                                     const QByteArray& journalBytes) {
  const Finished refused = Tool(folder, change);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("No space left on device")))
      << refused.err.toStdString();
  EXPECT_FALSE(refused.out.contains(QStringLiteral("Done."))) << refused.out.toStdString();
  EXPECT_EQ(ReadAll(kept), keptBytes);
  EXPECT_EQ(ReadAll(storage::JournalPath(folder)), journalBytes);
  EXPECT_EQ(Tool(folder, {QStringLiteral("check")}).exitCode, 0);
}

}  // namespace varnel::qt::testing
