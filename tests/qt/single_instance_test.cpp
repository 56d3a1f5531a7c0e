/*
 * Checks how SingleInstance keeps a program to one running copy: who gets the lock file, what a
 * later start tells the copy that holds it, and which folder the lock and socket may go in. The
 * tests in one process set two or more instances against each other in a temporary folder; others
 * run the built program and look at its exit code, its stderr and the files it leaves. Environment
 * variables steer the choice of folder, so they must be set before a default-constructed instance
 * is made. Three outcomes are told apart throughout: Acquire false (another copy runs), true and
 * guarded (lock held), true and unguarded (running without a lock, with the reason in problem()).
 */
#include "storage/single_instance.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "qt_process.h"
#include "qt_test_app.h"
#include "qt_test_files.h"

namespace varnel::qt {
namespace {

using namespace varnel::storage;

using testing::WaitForFile;
using testing::WithRuntimeDir;

// Both instances are default-constructed inside the WithRuntimeDir callback, so the path check
// also proves that they look in this test's folder and not in the real one of whoever runs the
// tests.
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
    // Destroying the owner is what releases the lock. The same `second` object then tries again,
    // so a refused Acquire must leave an instance able to succeed later.
    first.reset();
    EXPECT_TRUE(second.Acquire());
  });
}

// Runs the event loop until `done` or the time is up.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  // The condition is tested before the deadline on each round, so one that already holds succeeds
  // even with a timeout of 0, and one that comes true during the last batch of events still
  // counts.
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    // This call does not wait for events when there are none, so the loop polls; the 20 ms only
    // limit how long one batch may run before `done` is looked at again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A copy of the program that runs in this test, in a runtime folder of its own; `asked` counts
// the requests to show itself.
class RunningCopy : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test's body from running, so the tests may use `running`
  // without checking it.
  void SetUp() override {
    testing::TestApp();
    ASSERT_TRUE(runtime.isValid());
    running = std::make_unique<SingleInstance>(QStringLiteral("varnel-analyzer"), runtime.path());
    // The handler is set before Acquire, so it is in place before a later start can find this copy
    // and send it a request.
    running->SetShowRequestHandler([this] { ++asked; });
    ASSERT_TRUE(running->Acquire());
    EXPECT_TRUE(running->guarded());
    EXPECT_TRUE(running->problem().isEmpty());
  }

  // Declared before `running` so that it is destroyed after it: the instance lets go of its lock
  // and socket while their folder still exists.
  QTemporaryDir runtime;
  // Held by pointer so that a test can end the running copy halfway through with reset() and look
  // at what stays behind.
  std::unique_ptr<SingleInstance> running;
  int asked = 0;
};

TEST_F(RunningCopy, ALaterStartAsksTheRunningCopyToShowItself) {
  // The second round shows that the copy still listens after it has answered once. The count is
  // compared exactly, so a start that had already raised it by two would run into the timeout.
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
    // Null and empty differ here: QByteArray() writes no file at all, while QByteArray("") makes a
    // lock file of zero bytes.
    QByteArray lockContent;  // written into the lock file first, if not null
    bool lockIsAFolder;
    bool guarded;
  };
  // The garbage is given with its length, 1 + 1 + 1 + 7 + 3 = 13 bytes: two control or high bytes,
  // a space, the word and three newlines.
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
      // The folder in the lock's place gets a folder inside it, so it can neither be opened for
      // writing as a file nor be removed as an empty folder.
      ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
    }
    SingleInstance instance(QStringLiteral("varnel-analyzer"), runtime.path());
    EXPECT_TRUE(instance.Acquire());
    // Acquire is true in every case, so it alone does not say that a lock is held; guarded() does,
    // and problem() must be empty exactly when it is true.
    EXPECT_EQ(instance.guarded(), c.guarded);
    EXPECT_EQ(instance.problem().isEmpty(), c.guarded) << instance.problem().toStdString();
    if (c.guarded) {
      QFile file(lock);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      // toLongLong gives 0 for a line that is no number, and 0 is never this process's pid, so
      // garbage left in the first line cannot pass.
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
    // Without the write bit the folder can still be entered and listed, but no file can be made in
    // it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
  }
  SingleInstance instance(QStringLiteral("varnel-analyzer"), folder);
  EXPECT_TRUE(instance.Acquire());
  EXPECT_FALSE(instance.guarded());
  // The reason must name the lock file, so that whoever reads it can tell which file could not be
  // made.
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
    // Asked for inside the callback, so this is the path that the default-constructed instance
    // below will use; outside it the stale file could land in another folder.
    const QString path = SingleInstance::LockPath(QStringLiteral("varnel-analyzer"));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // QLockFile's format: pid, program name, host name.
    stale.write(QByteArray::number(deadPid) + "\nvarnel-analyzer\n" +
                QSysInfo::machineHostName().toLocal8Bit() + "\n");
    // Closed before Acquire because QFile buffers what is written: until then the lines may not
    // have reached the file.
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
  // The second start must not come before the first one has its lock, or the two would race and
  // either could be the one that ends.
  ASSERT_TRUE(WaitForFile(lock, 10000)) << "the first instance took no lock";
  EXPECT_FALSE(first.waitForFinished(300));  // it runs

  QElapsedTimer clock;
  clock.start();
  // The run may take 10 s, but the clock below allows 5: a start that ends slowly is then reported
  // as slow and not as one that never ended.
  const testing::Finished second = testing::RunToEnd(program, {}, env, 10000);
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(first.state(), QProcess::Running);

  // kill() sends SIGKILL, so no destructor runs and nothing is tidied up. The next assertions make
  // sure of that, since without leftovers the third start would prove nothing.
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
  // waitForFinished is also false for a process that has already ended, so the state is checked as
  // well to show that the third copy really runs.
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
  // Checked before the tool takes the lock: the running copy must have removed its own socket, or
  // the same check after AcquireLockOnly could not tell whose socket it sees.
  EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("varnel-analyzer.socket"))));
  EXPECT_TRUE(tool.AcquireLockOnly());
  EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("varnel-analyzer.socket"))));
  EXPECT_EQ(asked, 0);
  SingleInstance program(QStringLiteral("varnel-analyzer"), runtime.path());
  // A lock taken by AcquireLockOnly shuts out the next taker just as one taken by Acquire does.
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
    // Truncate rewrites the file in place and does not replace it, so the running copy's lock
    // stays on the very file that later starts open, and only its text changes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(said);
    file.close();
    SingleInstance tool(QStringLiteral("varnel-analyzer"), runtime.path());
    EXPECT_FALSE(tool.AcquireLockOnly());
    // An empty problem() marks this refusal as "another copy runs". A lock that cannot be taken
    // for some other reason also gives false, but with a reason.
    EXPECT_TRUE(tool.problem().isEmpty()) << tool.problem().toStdString();
  }
  running.reset();
  // QDir::System is needed for sockets to be listed at all. The exact comparison thus shows that
  // the socket has gone and that only the lock file stays.
  EXPECT_EQ(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("varnel-analyzer.lock")});
  // The next holder's lines replace whatever was there, however long.
  testing::WriteAll(lock, QByteArray(300, 'x'));
  // The 300 bytes just written are meant to be longer than the three new lines, so a holder that
  // overwrote the start without cutting the rest would leave a tail of x in readAll().
  SingleInstance next(QStringLiteral("varnel-analyzer"), runtime.path());
  EXPECT_TRUE(next.AcquireLockOnly());
  QFile file(lock);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The second line is the name of the executable that holds the lock, here the test's own, and
  // not the "varnel-analyzer" that the lock file is called after.
  EXPECT_EQ(file.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                QByteArray(program_invocation_short_name) + '\n' +
                                QSysInfo::machineHostName().toLocal8Bit() + '\n');
}

TEST_F(RunningCopy, TheProgramsSecondStartAsksTheRunningCopyToShowItself) {
  // The program is given the fixture's runtime folder, so the two processes meet at the same lock
  // and socket although only the fixture passes the folder to the constructor.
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
  // Passing takes the full 1.5 s, since the program is expected to go on running. It is killed
  // afterwards because it would not end by itself.
  EXPECT_FALSE(program.waitForFinished(1500)) << "the garbage lock ended the start";
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished();
}

// Sets environment variables (a null value: unsets one) for as long as it lives.
class ScopedEnvironment {
 public:
  // Each old value is saved before the new one is set, with null standing for "was not set". The
  // names are kept as bare pointers, so they must outlive the object, as string literals do. Give
  // a name only once: a second entry would save the first one's new value, and the destructor,
  // which restores in the same order, would leave that one behind.
  ScopedEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> values) {
    for (const auto& [name, value] : values) {
      old_.push_back({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : old_) {
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    }
  }
  // A copy would restore the old values a second time, perhaps after somebody else had set new
  // ones.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<const char*, QByteArray>> old_;
};

// A user other than the one that runs the tests.
constexpr uid_t kOtherUid = 65534;

QString MakeFolder(const QString& path, mode_t mode) {
  const QByteArray native = QFile::encodeName(path);
  // The mode given to mkdir is cut by the process's umask and that given to chmod is not, so it
  // takes both: under umask 022 a mkdir with 0777 would make a 0755 folder, and the cases about
  // folders that others may write to would test nothing. A failure gives a null string, which
  // callers check with isEmpty().
  if (::mkdir(native.constData(), 0700) != 0 || ::chmod(native.constData(), mode) != 0)
    return {};
  return path;
}

// The target comes first, as in symlink(), and need not exist: some cases need a link that leads
// nowhere.
bool Link(const QString& target, const QString& at) {
  return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

// Giving a file to another user takes root, so tests that use this skip themselves otherwise. An
// empty path, as from a failed MakeFolder, makes chown fail and comes back as false.
bool GiveAway(const QString& path) {
  return ::chown(QFile::encodeName(path).constData(), kOtherUid, kOtherUid) == 0;
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  // lstat looks at a link itself and not at its target. The mask drops the file type but keeps the
  // sticky bit, so 01777 comes back whole; a missing path gives 0, which none of the checks
  // expects.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Everything under `root` but `except` (and `root` itself), as lstat sees it, with what each file
// holds and where each link leads: two listings are equal only when nothing was made, removed,
// changed or written through a link.
QString Listing(const QString& root, const QString& except) {
  QStringList lines;
  auto add = [&lines](const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
      lines << path + QStringLiteral(" (missing)");
      return;
    }
    // The whole st_mode is written in octal, file type included, so a file replaced by a folder or
    // a link shows even if the permissions agree.
    QString line = QStringLiteral("%1 %2 %3").arg(path).arg(st.st_mode, 0, 8).arg(st.st_uid);
    if (S_ISLNK(st.st_mode))
      line += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
    // Only regular files are read, as a socket has no content to read. Hex keeps newlines in a
    // file from breaking the listing's rule of one line for each path.
    if (S_ISREG(st.st_mode))
      line += QStringLiteral(" ") + QString::fromLatin1(testing::ReadAll(path).toHex());
    lines << line;
  };
  add(root);
  // Hidden and System bring in dot files, sockets and links that lead nowhere, which would
  // otherwise be left out without a word. Links to folders are listed but not entered.
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path != except && !path.startsWith(except + QLatin1Char('/')))
      add(path);
  }
  // A folder's entries come in no fixed order, so they are sorted before two listings can be
  // compared as text.
  lines.sort();
  return lines.join(QLatin1Char('\n'));
}

// A runtime folder, made in `base` by `make`; `used` when it is the user's own, else the lock and
// the socket go to the private folder and the runtime folder is left exactly as it was.
struct FolderCase {
  const char* name;
  bool xdg;  // $XDG_RUNTIME_DIR; else varnel-UID in the temporary folder, `base`/tmp
  // Runs when tmp and mine.txt are already there, so it can put things into the one and link to
  // the other. An empty result fails the case; a path that does not exist is allowed, since one
  // case is about a missing folder.
  std::function<QString(const QString& base)> make;
  bool used;
};

const QByteArray kUsersOwn = "the user's own words\n";

// Builds one case in a fresh folder, points the environment at it and checks where the lock went,
// what the notice says, and that a second instance is refused from the same place.
void ExpectOnlyAFolderOfTheUsersOwnIsUsed(const FolderCase& c) {
  SCOPED_TRACE(c.name);
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString tmp = MakeFolder(base.filePath(QStringLiteral("tmp")), 01777);
  ASSERT_FALSE(tmp.isEmpty());
  testing::WriteAll(base.filePath(QStringLiteral("mine.txt")), kUsersOwn);
  // Missing, as a cache folder may be: made when it is needed.
  const QString cache = base.filePath(QStringLiteral("cache"));
  const QString folder = c.make(base.path());
  ASSERT_FALSE(folder.isEmpty());
  // Taken after the case has made its folder and before an instance exists. The cache folder is
  // left out because that is where a start that refuses the runtime folder makes its own.
  const QString before = Listing(base.path(), cache);
  // For the cases without $XDG_RUNTIME_DIR the null value unsets the variable, so that the real
  // one of whoever runs the tests cannot take the place of varnel-UID under TMPDIR.
  ScopedEnvironment env({{"XDG_RUNTIME_DIR", c.xdg ? QFile::encodeName(folder) : QByteArray()},
                         {"TMPDIR", QFile::encodeName(tmp)},
                         {"XDG_CACHE_HOME", QFile::encodeName(cache)}});
  // RuntimeFolder names the candidate even where it will be refused; whether it is used shows only
  // in the instance's path() and folderNotice().
  EXPECT_EQ(SingleInstance::RuntimeFolder(), folder);
  const QString place = c.used ? folder : cache + QStringLiteral("/varnel-runtime");
  {
    SingleInstance running;
    EXPECT_TRUE(running.Acquire());
    EXPECT_TRUE(running.guarded()) << running.problem().toStdString();
    EXPECT_EQ(running.path(), place + QStringLiteral("/varnel-analyzer.lock"));
    EXPECT_EQ(running.folderNotice().isEmpty(), c.used) << running.folderNotice().toStdString();
    // The tree is compared only when the folder is refused: in a folder that is used, the lock and
    // the socket are new entries.
    if (!c.used) {
      EXPECT_NE(running.folderNotice().indexOf(folder), -1) << running.folderNotice().toStdString();
      EXPECT_EQ(Listing(base.path(), cache), before);
    }
    // A folder that the program makes for itself, varnel-UID or the private one, must be 0700. A
    // $XDG_RUNTIME_DIR that is used is left out, as 0755 is accepted there.
    if (!c.used || !c.xdg) {
      EXPECT_EQ(ModeOf(place), 0700u);
    }
    // The next start finds this one where it went.
    SingleInstance later;
    EXPECT_FALSE(later.Acquire());
  }
  // Several cases put a link to this file in the lock's or the socket's place, so a write that
  // followed the link would show here.
  EXPECT_EQ(testing::ReadAll(base.filePath(QStringLiteral("mine.txt"))), kUsersOwn);
}

QString InTemp(const QString& base) {
  // Must come out as the name that RuntimeFolder composes: for user 1000, base/tmp/varnel-1000.
  return base + QStringLiteral("/tmp/varnel-") + QString::number(::getuid());
}

TEST(SingleInstance, OnlyAFolderOfTheUsersOwnIsUsed) {
  testing::TestApp();
  // The cases draw the line differently for the two kinds of folder. varnel-UID has to be a real
  // folder of exactly 0700, so 0755, 0500 and a link are refused. $XDG_RUNTIME_DIR may be 0755 or
  // reached through a link, but neither it nor the folder above it may be open to writing by
  // others, unless the one above is sticky.
  const FolderCase cases[] = {
      {"varnel-UID in the temporary folder, made at the first start", false,
       [](const QString& base) { return InTemp(base); }, true},
      {"varnel-UID there already, 0700", false,
       [](const QString& base) { return MakeFolder(InTemp(base), 0700); }, true},
      {"varnel-UID 0755", false, [](const QString& base) { return MakeFolder(InTemp(base), 0755); },
       false},
      {"varnel-UID 0500 (not quite the folder that was made)", false,
       [](const QString& base) { return MakeFolder(InTemp(base), 0500); }, false},
      {"varnel-UID a link to a folder of the user's", false,
       [](const QString& base) {
         // The target alone would pass, being 0700 and the user's own, so it is the link in
         // varnel-UID's place that causes the refusal.
         const QString target = MakeFolder(base + QStringLiteral("/elsewhere"), 0700);
         return !target.isEmpty() && Link(target, InTemp(base)) ? InTemp(base) : QString();
       },
       false},
      {"varnel-UID a file", false,
       [](const QString& base) {
         testing::WriteAll(InTemp(base), "x");
         return InTemp(base);
       },
       false},
      {"$XDG_RUNTIME_DIR 0700", true,
       [](const QString& base) { return MakeFolder(base + QStringLiteral("/xdg"), 0700); }, true},
      {"$XDG_RUNTIME_DIR 0755: nobody else may write to it", true,
       [](const QString& base) { return MakeFolder(base + QStringLiteral("/xdg"), 0755); }, true},
      {"$XDG_RUNTIME_DIR 0775", true,
       [](const QString& base) { return MakeFolder(base + QStringLiteral("/xdg"), 0775); }, false},
      {"$XDG_RUNTIME_DIR 0777", true,
       [](const QString& base) { return MakeFolder(base + QStringLiteral("/xdg"), 0777); }, false},
      {"$XDG_RUNTIME_DIR in a folder anyone may write to", true,
       [](const QString& base) {
         // The inner folder is a proper 0700 one, but in a 0777 folder without the sticky bit
         // anybody could rename it and put another in its place.
         return MakeFolder(base + QStringLiteral("/open"), 0777).isEmpty()
                    ? QString()
                    : MakeFolder(base + QStringLiteral("/open/xdg"), 0700);
       },
       false},
      {"$XDG_RUNTIME_DIR in a sticky folder anyone may write to", true,
       [](const QString& base) {
         // With the sticky bit, other users cannot rename or remove an entry that is not theirs,
         // so the 0700 folder inside stays what it was when checked.
         return MakeFolder(base + QStringLiteral("/sticky"), 01777).isEmpty()
                    ? QString()
                    : MakeFolder(base + QStringLiteral("/sticky/xdg"), 0700);
       },
       true},
      {"$XDG_RUNTIME_DIR through a link to a folder of the user's", true,
       [](const QString& base) {
         const QString target = MakeFolder(base + QStringLiteral("/real"), 0700);
         const QString link = base + QStringLiteral("/xdg");
         // The path returned is the link's, not the target's, and path() is expected to start with
         // it: the link is accepted without being resolved in the name.
         return !target.isEmpty() && Link(target, link) ? link : QString();
       },
       true},
      {"$XDG_RUNTIME_DIR missing", true,
       [](const QString& base) { return base + QStringLiteral("/gone"); }, false},
      {"the lock there a link to a file of the user's", true,
       [](const QString& base) {
         const QString folder = MakeFolder(base + QStringLiteral("/xdg"), 0700);
         return !folder.isEmpty() && Link(base + QStringLiteral("/mine.txt"),
                                          folder + QStringLiteral("/varnel-analyzer.lock"))
                    ? folder
                    : QString();
       },
       false},
      {"the lock there a link to nothing", true,
       [](const QString& base) {
         const QString folder = MakeFolder(base + QStringLiteral("/xdg"), 0700);
         // Opening the lock with permission to create it would make new.txt through this link; the
         // listing taken before and after would show the new file.
         return !folder.isEmpty() && Link(base + QStringLiteral("/new.txt"),
                                          folder + QStringLiteral("/varnel-analyzer.lock"))
                    ? folder
                    : QString();
       },
       false},
      {"the socket there a link", true,
       [](const QString& base) {
         const QString folder = MakeFolder(base + QStringLiteral("/xdg"), 0700);
         // The lock's place is free here. The link in the socket's place is enough to have the
         // whole folder refused, lock included.
         return !folder.isEmpty() && Link(base + QStringLiteral("/mine.txt"),
                                          folder + QStringLiteral("/varnel-analyzer.socket"))
                    ? folder
                    : QString();
       },
       false},
  };
  for (const FolderCase& c : cases)
    ExpectOnlyAFolderOfTheUsersOwnIsUsed(c);
}

// Only root can give a folder away to show this.
TEST(SingleInstance, AFolderOfAnotherUsersIsNeverUsed) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can make a folder another user's";
  testing::TestApp();
  const FolderCase cases[] = {
      {"varnel-UID another user's", false,
       [](const QString& base) {
         const QString folder = MakeFolder(InTemp(base), 0700);
         return GiveAway(folder) ? folder : QString();
       },
       false},
      {"$XDG_RUNTIME_DIR another user's", true,
       [](const QString& base) {
         const QString folder = MakeFolder(base + QStringLiteral("/xdg"), 0700);
         return GiveAway(folder) ? folder : QString();
       },
       false},
      {"$XDG_RUNTIME_DIR in a folder of another user's", true,
       [](const QString& base) {
         const QString theirs = MakeFolder(base + QStringLiteral("/theirs"), 0755);
         // The order matters: the parent is given away first and the inner folder made afterwards
         // by root, so the inner one belongs to the running user and only its parent is somebody
         // else's.
         return GiveAway(theirs) ? MakeFolder(theirs + QStringLiteral("/xdg"), 0700) : QString();
       },
       false},
  };
  for (const FolderCase& c : cases)
    ExpectOnlyAFolderOfTheUsersOwnIsUsed(c);
}

// A socket bound to `path`, not listening yet; -1 if it cannot be.
int ListenAt(const QString& path) {
  sockaddr_un address{};
  const QByteArray native = QFile::encodeName(path);
  // >= keeps one byte for the terminating zero, which the zeroed address supplies: where sun_path
  // has 108 bytes, as on Linux, a path of 107 is the longest accepted.
  if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path)
    return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  // Non-blocking, so that accept() comes back at once when nobody is waiting; both tests that use
  // this socket depend on it. On success the caller owns the descriptor and has to close it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0)
      ::close(fd);
    return -1;
  }
  return fd;
}

// Whoever plants a lock and a listening socket in a folder that is not the user's own keeps no
// start from going on: they are left alone, told nothing, and the program starts in the private
// folder.
TEST(SingleInstance, WhatIsPlantedInAFolderNotTheUsersOwnKeepsNoStartFromGoingOn) {
  testing::TestApp();
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString folder = MakeFolder(base.filePath(QStringLiteral("xdg")), 0777);
  ASSERT_FALSE(folder.isEmpty());
  const QString lock = folder + QStringLiteral("/varnel-analyzer.lock");
  testing::WriteAll(lock, "4242\nsomebody\nhost\n");
  const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // flock belongs to the open file and not to the process, so this lock would stop an instance in
  // this same process as well as one in another.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const int listening = ListenAt(folder + QStringLiteral("/varnel-analyzer.socket"));
  ASSERT_GE(listening, 0);
  ASSERT_EQ(::listen(listening, 4), 0);
  const QString cache = base.filePath(QStringLiteral("cache"));
  const QString before = Listing(folder, QString());
  {
    ScopedEnvironment env({{"XDG_RUNTIME_DIR", QFile::encodeName(folder)},
                           {"XDG_CACHE_HOME", QFile::encodeName(cache)}});
    SingleInstance instance;
    EXPECT_TRUE(instance.Acquire());
    EXPECT_TRUE(instance.guarded()) << instance.problem().toStdString();
    EXPECT_EQ(instance.path(), cache + QStringLiteral("/varnel-runtime/varnel-analyzer.lock"));
  }
  EXPECT_EQ(Listing(folder, QString()), before);
  // A caller that had connected would still be waiting in the queue, even if it had gone since.
  // Failure with EAGAIN therefore means that nobody called; another error would only mean that
  // accept itself failed.
  EXPECT_LT(::accept(listening, nullptr, nullptr), 0) << "the planted socket was called";
  EXPECT_EQ(errno, EAGAIN);
  ::close(listening);
  ::close(held);
}

// When neither the runtime folder nor the private one is the user's own, the program runs
// unguarded and says why; varnel-history, which must keep the program out, cannot; and nothing is
// made or written anywhere.
TEST(SingleInstance, WithoutAFolderOfTheUsersOwnTheProgramRunsUnguarded) {
  testing::TestApp();
  struct Case {
    const char* name;
    std::function<QString(const QString& base)> makeCache;  // XDG_CACHE_HOME
  };
  const Case cases[] = {
      {"the cache folder in a folder anyone may write to",
       [](const QString& base) {
         // The cache folder itself is not made, only named: the open folder above it is the reason
         // for the refusal.
         return MakeFolder(base + QStringLiteral("/open"), 0777).isEmpty()
                    ? QString()
                    : base + QStringLiteral("/open/cache");
       }},
      {"the private folder's lock a link to a file of the user's",
       [](const QString& base) {
         const QString cache = MakeFolder(base + QStringLiteral("/cache"), 0700);
         const QString own = MakeFolder(cache + QStringLiteral("/varnel-runtime"), 0700);
         return !own.isEmpty() && Link(base + QStringLiteral("/mine.txt"),
                                       own + QStringLiteral("/varnel-analyzer.lock"))
                    ? cache
                    : QString();
       }},
      {"the private folder 0755",
       [](const QString& base) {
         const QString cache = MakeFolder(base + QStringLiteral("/cache"), 0700);
         return MakeFolder(cache + QStringLiteral("/varnel-runtime"), 0755).isEmpty() ? QString()
                                                                                      : cache;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    testing::WriteAll(base.filePath(QStringLiteral("mine.txt")), kUsersOwn);
    const QString folder = MakeFolder(base.filePath(QStringLiteral("xdg")), 0777);
    const QString cache = c.makeCache(base.path());
    ASSERT_FALSE(folder.isEmpty() || cache.isEmpty());
    const QString before = Listing(base.path(), QString());
    ScopedEnvironment env({{"XDG_RUNTIME_DIR", QFile::encodeName(folder)},
                           {"XDG_CACHE_HOME", QFile::encodeName(cache)}});
    SingleInstance program;
    EXPECT_TRUE(program.Acquire());
    EXPECT_FALSE(program.guarded());
    // Two folders were refused one after the other, so the reason has to name both, or the user
    // would put one right and still run unguarded.
    EXPECT_NE(program.problem().indexOf(folder), -1) << program.problem().toStdString();
    EXPECT_NE(program.problem().indexOf(cache), -1) << program.problem().toStdString();
    SingleInstance tool;
    // The same state is judged differently: Acquire lets the program run without a lock, while
    // AcquireLockOnly fails. The non-empty problem() tells this from a refusal because another
    // copy runs.
    EXPECT_FALSE(tool.AcquireLockOnly());
    EXPECT_FALSE(tool.problem().isEmpty());
    EXPECT_EQ(Listing(base.path(), QString()), before);
  }
}

// The lock's draft is a new file of this process's: whatever is in the place of its name is left
// alone, and another name is taken.
TEST(SingleInstance, WhatIsInTheDraftsPlaceIsLeftAlone) {
  testing::TestApp();
  // The draft's name ends in the pid of the process that takes the lock. Acquire runs in this
  // process, so the test can foretell the name and fill its place beforehand.
  const QByteArray draft = "varnel-analyzer.lock." + QByteArray::number(::getpid());
  struct Case {
    const char* name;
    std::function<bool(const QString& folder, const QString& mine)> plant;
  };
  const Case cases[] = {
      {"a link to a file of the user's",
       [&](const QString& folder, const QString& mine) {
         return Link(mine, folder + QLatin1Char('/') + QString::fromLatin1(draft));
       }},
      {"a link to nothing",
       [&](const QString& folder, const QString& mine) {
         return Link(mine + QStringLiteral(".new"),
                     folder + QLatin1Char('/') + QString::fromLatin1(draft));
       }},
      {"a file of the user's",
       [&](const QString& folder, const QString&) {
         testing::WriteAll(folder + QLatin1Char('/') + QString::fromLatin1(draft), kUsersOwn);
         return true;
       }},
      {"links in the place of the first two names",
       [&](const QString& folder, const QString& mine) {
         // With both the plain name and the one ending in .1 taken, the instance has to go on to
         // at least a third name.
         return Link(mine, folder + QLatin1Char('/') + QString::fromLatin1(draft)) &&
                Link(mine, folder + QLatin1Char('/') + QString::fromLatin1(draft + ".1"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString mine = base.filePath(QStringLiteral("mine.txt"));
    testing::WriteAll(mine, kUsersOwn);
    const QString folder = MakeFolder(base.filePath(QStringLiteral("runtime")), 0700);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(c.plant(folder, mine));
    const QString lock = folder + QStringLiteral("/varnel-analyzer.lock");
    // The lock is left out as the one thing that may be new. The second listing is taken after the
    // instance has gone, because its socket would count as a change while it lives.
    const QString before = Listing(base.path(), lock);
    {
      SingleInstance instance(QStringLiteral("varnel-analyzer"), folder);
      EXPECT_TRUE(instance.Acquire());
      EXPECT_TRUE(instance.guarded()) << instance.problem().toStdString();
      EXPECT_TRUE(instance.folderNotice().isEmpty()) << instance.folderNotice().toStdString();
      EXPECT_EQ(ModeOf(lock), 0600u);
      EXPECT_EQ(testing::ReadAll(lock).split('\n').front(),
                QByteArray::number(QCoreApplication::applicationPid()));
    }
    // All but the lock as it was: the planted names, their targets, and no draft left.
    EXPECT_EQ(Listing(base.path(), lock), before);
  }
}

// A link put in the lock's place after the folder was checked is not followed either.
TEST(SingleInstance, ALinkPutInTheLocksPlaceLaterIsNotFollowed) {
  testing::TestApp();
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString mine = base.filePath(QStringLiteral("mine.txt"));
  testing::WriteAll(mine, kUsersOwn);
  const QString folder = MakeFolder(base.filePath(QStringLiteral("runtime")), 0700);
  ASSERT_FALSE(folder.isEmpty());
  SingleInstance instance(QStringLiteral("varnel-analyzer"), folder);
  // The link is planted between the constructor and Acquire, so a check made only at construction
  // would not see it.
  ASSERT_TRUE(Link(mine, folder + QStringLiteral("/varnel-analyzer.lock")));
  const QString before = Listing(base.path(), QString());
  EXPECT_TRUE(instance.Acquire());
  // With the folder passed to the constructor the start goes on unguarded and does not move to the
  // private folder.
  EXPECT_FALSE(instance.guarded());
  EXPECT_NE(instance.problem().indexOf(QStringLiteral("link")), -1)
      << instance.problem().toStdString();
  EXPECT_EQ(Listing(base.path(), QString()), before);
}

// Another user listening on the socket (here a child that took the socket's name as root, then
// became another user) is no running copy: it is told nothing, the start goes on, and the next
// start finds this one.
TEST(SingleInstance, ASocketAnsweredByAnotherUserIsNoRunningCopy) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can listen as another user in a folder of the user's";
  testing::TestApp();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const QString socket = runtime.filePath(QStringLiteral("varnel-analyzer.socket"));
  // Three pipes keep the two processes in step: the child says on `ready` that it listens, the
  // parent says on `done` that all calls have been made, and the child reports on `told` how many
  // bytes callers sent.
  int ready[2];
  int done[2];
  int told[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  ASSERT_EQ(::pipe(told), 0);
  // Bound before the fork, while still root, but made to listen only by the child after it has
  // changed user: on Linux the credentials that a caller sees for a listening Unix socket are
  // those in force at listen().
  const int bound = ListenAt(socket);
  ASSERT_GE(bound, 0);
  ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0666), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only calls that are safe after a fork.
    char byte = 0;
    // The group is changed first, because after setuid the process no longer has the right to
    // change it.
    if (::setgid(kOtherUid) != 0 || ::setuid(kOtherUid) != 0 || ::listen(bound, 4) != 0)
      ::_exit(1);
    // The child reports only once it listens and then blocks, so it counts the calls after both
    // starts are over and not while they run.
    if (::write(ready[1], "r", 1) != 1 || ::read(done[0], &byte, 1) < 0)
      ::_exit(1);
    // What the callers sent.
    long received = 0;
    // The listening socket is non-blocking, so the loop ends when the queue is empty. Each
    // accepted connection is read until its caller has closed it.
    for (int call; (call = ::accept(bound, nullptr, nullptr)) >= 0;) {
      char piece[64];
      for (ssize_t n; (n = ::read(call, piece, sizeof piece)) > 0;)
        received += n;
      ::close(call);
    }
    ::_exit(::write(told[1], &received, sizeof received) == sizeof received ? 0 : 1);
  }
  ::close(bound);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's copy did not listen";

  int asked = 0;
  auto running =
      std::make_unique<SingleInstance>(QStringLiteral("varnel-analyzer"), runtime.path());
  running->SetShowRequestHandler([&asked] { ++asked; });
  EXPECT_TRUE(running->Acquire());
  EXPECT_TRUE(running->guarded()) << running->problem().toStdString();
  SingleInstance later(QStringLiteral("varnel-analyzer"), runtime.path());
  // The first instance must have put its own socket in the place of the other user's, or this
  // start could not reach it and `asked` would stay 0.
  EXPECT_FALSE(later.Acquire());
  EXPECT_TRUE(ProcessEventsUntil([&] { return asked == 1; }));

  // Sent only after both starts have been made, so that the child's count covers all that either
  // could have sent.
  ASSERT_EQ(::write(done[1], "d", 1), 1);
  // Starts at -1 so that a read that fails cannot be taken for a report of 0 bytes.
  long received = -1;
  EXPECT_EQ(::read(told[0], &received, sizeof received), static_cast<ssize_t>(sizeof received));
  EXPECT_EQ(received, 0) << "the other user was sent a request";
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child exits with 0 only if it changed user, listened and wrote its report, so a 0 above
  // cannot come from a child that did not do its part.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1], told[0], told[1]})
    ::close(fd);
}

// The built program, with XDG_RUNTIME_DIR unset and somebody's folder in the place of its own in
// the temporary folder, where a lock is held: it starts, says once where its lock went, and a
// second start finds it there.
TEST(SingleInstance, TheProgramStartsOverALockHeldInAFolderNotTheUsersOwn) {
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  ASSERT_FALSE(MakeFolder(base.filePath(QStringLiteral("tmp")), 01777).isEmpty());
  const QString folder = MakeFolder(InTemp(base.path()), 0777);
  ASSERT_FALSE(folder.isEmpty());
  const QString lock = folder + QStringLiteral("/varnel-analyzer.lock");
  testing::WriteAll(lock, "4242\nsomebody\nhost\n");
  const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const QString cache = base.filePath(QStringLiteral("cache"));
  QProcessEnvironment env = testing::HeadlessEnvironment();
  // Without this a value in the environment would be preferred, and the open varnel-UID folder
  // under TMPDIR would never be looked at.
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.insert(QStringLiteral("TMPDIR"), base.filePath(QStringLiteral("tmp")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
  const QString program = QStringLiteral(VARNEL_ANALYZER_EXE);
  const QString notice = QStringLiteral("not using the runtime folder ") + folder;

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted());
  EXPECT_FALSE(first.waitForFinished(1500)) << "the lock held in the folder ended the start";
  ASSERT_EQ(first.state(), QProcess::Running);
  EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/varnel-runtime/varnel-analyzer.lock")));

  const testing::Finished second = testing::RunToEnd(program, {}, env, 10000);
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0);
  // Even the start that ends at once must say where it looked, and say it once: count() fails for
  // a repeated notice as well as for a missing one.
  EXPECT_EQ(second.err.count(notice), 1) << second.err.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished();
  // Read after the process has ended, so the count covers all it wrote to stderr over its whole
  // run.
  const QString said = QString::fromLocal8Bit(first.readAllStandardError());
  EXPECT_EQ(said.count(notice), 1) << said.toStdString();
  // The refused folder must be left as it was: the planted lock keeps its text and the folder its
  // 0777, without any attempt to tighten it.
  EXPECT_EQ(testing::ReadAll(lock), "4242\nsomebody\nhost\n");
  EXPECT_EQ(ModeOf(folder), 0777u);
  ::close(held);
}

}  // namespace
}  // namespace varnel::qt
