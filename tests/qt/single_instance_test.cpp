#include "storage/single_instance.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "qt/qt_process.h"
#include "qt/qt_test_app.h"
#include "qt/qt_test_files.h"

namespace varnel::qt {
namespace {

using namespace varnel::storage;

using testing::WaitForFile;
using testing::WithRuntimeDir;

TEST(SingleInstance, TheLockIsHeldUntilItsOwnerIsGone) {
  testing::TestApp();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  WithRuntimeDir(runtime.path(), [&] {
    auto first = std::make_unique<SingleInstance>();
    EXPECT_EQ(first->path(), runtime.path() + QStringLiteral("/varnel-analyzer.lock"));
    ASSERT_TRUE(first->Acquire());
    EXPECT_TRUE(QFile::exists(first->path()));
    SingleInstance second;
    EXPECT_FALSE(second.Acquire());
    first.reset();
    EXPECT_TRUE(second.Acquire());
  });
}

// Runs the event loop until `done` or the time is up.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A copy of the program that runs in this test, in a runtime folder of its own; `asked` counts
// the requests to show itself.
class RunningCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApp();
    ASSERT_TRUE(runtime.isValid());
    running = std::make_unique<SingleInstance>(QStringLiteral("varnel-analyzer"), runtime.path());
    running->SetShowRequestHandler([this] { ++asked; });
    ASSERT_TRUE(running->Acquire());
    EXPECT_TRUE(running->guarded());
    EXPECT_TRUE(running->problem().isEmpty());
  }

  QTemporaryDir runtime;
  std::unique_ptr<SingleInstance> running;
  int asked = 0;
};

TEST_F(RunningCopy, ALaterStartAsksTheRunningCopyToShowItself) {
  for (int start = 1; start <= 2; ++start) {
    SingleInstance later(QStringLiteral("varnel-analyzer"), runtime.path());
    EXPECT_FALSE(later.Acquire());
    EXPECT_TRUE(ProcessEventsUntil([&] { return asked == start; })) << "start " << start;
  }
  EXPECT_TRUE(running->guarded());
}

// Only another copy that runs ends a start: whatever else is wrong with the lock, the program runs.
TEST(SingleInstance, AGarbageLockOrAnUnusableFolderNeverEndsAStart) {
  testing::TestApp();
  struct Case {
    const char* name;
    QByteArray lockContent;  // written into the lock file first, if not null
    bool lockIsAFolder;
    bool guarded;
  };
  const Case cases[] = {
      {"garbage", QByteArray("\x01\xff garbage\n\n\n", 13), false, true},
      {"empty (cut short by a full disk)", QByteArray(""), false, true},
      {"a pid that is no number", QByteArray("12x\nvarnel-analyzer\nhost\n"), false, true},
      {"the lock's place is taken by a folder", QByteArray(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString lock = runtime.filePath(QStringLiteral("varnel-analyzer.lock"));
    if (!c.lockContent.isNull()) {
      QFile file(lock);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.lockContent);
    }
    if (c.lockIsAFolder) {
      ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
    }
    SingleInstance instance(QStringLiteral("varnel-analyzer"), runtime.path());
    EXPECT_TRUE(instance.Acquire());
    EXPECT_EQ(instance.guarded(), c.guarded);
    EXPECT_EQ(instance.problem().isEmpty(), c.guarded) << instance.problem().toStdString();
    if (c.guarded) {
      QFile file(lock);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
    }
  }
}

TEST(SingleInstance, AFolderThatCannotBeWrittenStartsTheProgramUnguarded) {
  testing::TestApp();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  // Permissions do not stop root; nobody may create files in /proc.
  QString folder = QStringLiteral("/proc");
  if (geteuid() != 0) {
    folder = runtime.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
  }
  SingleInstance instance(QStringLiteral("varnel-analyzer"), folder);
  EXPECT_TRUE(instance.Acquire());
  EXPECT_FALSE(instance.guarded());
  EXPECT_NE(instance.problem().indexOf(QStringLiteral("varnel-analyzer.lock")), -1)
      << instance.problem().toStdString();
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SingleInstance, ALockLeftByADeadProcessIsTakenOver) {
  testing::TestApp();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  // A process that has ended leaves a pid that no longer runs.
  QProcess gone;
  gone.start(QStringLiteral("/bin/true"));
  ASSERT_TRUE(gone.waitForFinished());
  const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
  WithRuntimeDir(runtime.path(), [&] {
    const QString path = SingleInstance::LockPath(QStringLiteral("varnel-analyzer"));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // QLockFile's format: pid, program name, host name.
    stale.write(QByteArray::number(deadPid) + "\nvarnel-analyzer\n" +
                QSysInfo::machineHostName().toLocal8Bit() + "\n");
    stale.close();
    SingleInstance instance;
    EXPECT_TRUE(instance.Acquire());
  });
}

// The built program: a second start ends at once with exit code 0 while the first keeps running;
// after the first has been killed, its lock does not block the next start.
TEST(SingleInstance, ASecondStartOfTheProgramEndsAtOnce) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const QString program = QStringLiteral(VARNEL_ANALYZER_EXE);
  const QString lock = runtime.path() + QStringLiteral("/varnel-analyzer.lock");
  const QProcessEnvironment env = testing::HeadlessEnvironment(runtime.path());

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(WaitForFile(lock, 10000)) << "the first instance took no lock";
  EXPECT_FALSE(first.waitForFinished(300));  // it runs

  QElapsedTimer clock;
  clock.start();
  const testing::Finished second = testing::RunToEnd(program, {}, env, 10000);
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  ASSERT_TRUE(first.waitForFinished());
  ASSERT_TRUE(QFile::exists(lock)) << "a killed run should leave its lock behind";
  ASSERT_TRUE(QFile::exists(runtime.filePath(QStringLiteral("varnel-analyzer.socket"))))
      << "and its socket";

  QProcess third;
  third.setProcessEnvironment(env);
  third.start(program, {});
  ASSERT_TRUE(third.waitForStarted());
  EXPECT_FALSE(third.waitForFinished(1500)) << "the dead copy's leftovers stopped the start";
  EXPECT_EQ(third.state(), QProcess::Running);
  // The third copy listens in the dead one's place: a fourth start finds it.
  const testing::Finished fourth = testing::RunToEnd(program, {}, env, 10000);
  EXPECT_TRUE(fourth.finished);
  EXPECT_EQ(fourth.exitCode, 0);
  EXPECT_EQ(third.state(), QProcess::Running);
  third.kill();
  third.waitForFinished();
}

// The built program, started a second time, asks the running copy (here this test) to show
// itself and ends at once with exit code 0.
// varnel-history takes the lock alone: it neither bothers the running copy nor listens itself.
TEST_F(RunningCopy, TheLockAloneAsksNothingAndListensNowhere) {
  SingleInstance tool(QStringLiteral("varnel-analyzer"), runtime.path());
  EXPECT_FALSE(tool.AcquireLockOnly());
  running.reset();
  EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("varnel-analyzer.socket"))));
  EXPECT_TRUE(tool.AcquireLockOnly());
  EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("varnel-analyzer.socket"))));
  EXPECT_EQ(asked, 0);
  SingleInstance program(QStringLiteral("varnel-analyzer"), runtime.path());
  EXPECT_FALSE(program.AcquireLockOnly());
}

// The holder's lock is the lock, not what its file says: a live copy blocks whatever is written
// there (here a pid that no longer runs, garbage, nothing), and once it has gone its file, which
// stays, blocks nobody.
TEST_F(RunningCopy, ALiveCopyBlocksWhateverItsLockFileSays) {
  QProcess gone;
  gone.start(QStringLiteral("/bin/true"));
  ASSERT_TRUE(gone.waitForFinished());
  const QByteArray deadPid = QByteArray::number(gone.processId() > 0 ? gone.processId() : 999999);
  const QString lock = runtime.filePath(QStringLiteral("varnel-analyzer.lock"));
  for (const QByteArray& said :
       {deadPid + "\nvarnel-analyzer\n" + QSysInfo::machineHostName().toLocal8Bit() + "\n",
        QByteArray("\x01\xff garbage\n"), QByteArray()}) {
    SCOPED_TRACE(said.toStdString());
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(said);
    file.close();
    SingleInstance tool(QStringLiteral("varnel-analyzer"), runtime.path());
    EXPECT_FALSE(tool.AcquireLockOnly());
    EXPECT_TRUE(tool.problem().isEmpty()) << tool.problem().toStdString();
  }
  running.reset();
  EXPECT_EQ(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("varnel-analyzer.lock")});
  // The next holder's lines replace whatever was there, however long.
  testing::WriteAll(lock, QByteArray(300, 'x'));
  SingleInstance next(QStringLiteral("varnel-analyzer"), runtime.path());
  EXPECT_TRUE(next.AcquireLockOnly());
  QFile file(lock);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                QByteArray(program_invocation_short_name) + '\n' +
                                QSysInfo::machineHostName().toLocal8Bit() + '\n');
}

TEST_F(RunningCopy, TheProgramsSecondStartAsksTheRunningCopyToShowItself) {
  const testing::Finished second = testing::RunToEnd(
      QStringLiteral(VARNEL_ANALYZER_EXE), {}, testing::HeadlessEnvironment(runtime.path()), 10000);
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.err.isEmpty()) << second.err.toStdString();
  EXPECT_TRUE(ProcessEventsUntil([&] { return asked == 1; }));
}

// A lock file holding garbage used to end every start at once, silently.
TEST(SingleInstance, TheProgramStartsOverAGarbageLock) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QFile lock(runtime.filePath(QStringLiteral("varnel-analyzer.lock")));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write("\x7f\x01 not a lock\n");
  lock.close();
  QProcess program;
  program.setProcessEnvironment(testing::HeadlessEnvironment(runtime.path()));
  program.start(QStringLiteral(VARNEL_ANALYZER_EXE), {});
  ASSERT_TRUE(program.waitForStarted());
  EXPECT_FALSE(program.waitForFinished(1500)) << "the garbage lock ended the start";
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished();
}

}  // namespace
}  // namespace varnel::qt
