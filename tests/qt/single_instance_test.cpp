#include "shell/qt/single_instance.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "qt/qt_process.h"
#include "qt/qt_test_app.h"
#include "qt/qt_test_files.h"

namespace varnel::qt {
namespace {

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

  QProcess third;
  third.setProcessEnvironment(env);
  third.start(program, {});
  ASSERT_TRUE(third.waitForStarted());
  EXPECT_FALSE(third.waitForFinished(1500)) << "the stale lock stopped the start";
  EXPECT_EQ(third.state(), QProcess::Running);
  third.kill();
  third.waitForFinished();
}

}  // namespace
}  // namespace varnel::qt
