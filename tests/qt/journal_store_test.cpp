// The journal beside the saved history, and varnel-history on the real file system.

#include "storage/journal_store.h"
#include "app/program_screens.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sstream>

#include "companion/companion_system.h"
#include "companion/history_tool.h"
#include "file_faults.h"
#include "history/history_file.h"
#include "history/journal.h"
#include "qt/qt_platform.h"
#include "qt_process.h"
#include "qt_test_app.h"
#include "qt_test_files.h"
#include "shell/application.h"
#include "storage/history_store.h"

namespace varnel::qt {
namespace {

using namespace varnel::storage;
using companion::CompanionSystem;

using testing::ReadAll;
using testing::WaitForFile;
using testing::WriteAll;

// A journal that does not parse fails the test here but still comes back as an empty list, so a
// caller should ASSERT the size before it indexes an entry. The string_view only points into
// bytes, which therefore has to live until the parse is done.
std::vector<JournalEntry> Entries(const QString& folder) {
  const QByteArray bytes = ReadAll(JournalPath(folder));
  std::string why;
  auto entries = ParseJournal(std::string_view(bytes.constData(), bytes.size()), &why);
  EXPECT_TRUE(entries) << why;
  return entries.value_or(std::vector<JournalEntry>{});
}

// Gives bare file names, not paths: join one to the folder, as with dir.filePath, before reading
// it. The live history.journal does not match the pattern, so an empty list means nothing was
// moved aside.
QStringList SetAside(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("history.journal.damaged-*")}, QDir::Files);
}

// Works on its own copy, so the caller's history stays as it was. The supplied history holds draws
// 0 to 526, so a draw put at kNextRow becomes number 527. The result of StoreDraw is dropped:
// numbers it refused would show up only later, as a missing change in the journal.
DrawHistory WithNewDraw(DrawHistory history, std::array<int, 5> numbers) {
  history.StoreDraw(DrawHistory::kNextRow, numbers);
  return history;
}

TEST(JournalStore, EverySaveIsJournalledAgainstTheFileItReplaces) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  const DrawHistory one = WithNewDraw(DrawHistory::Supplied(), {1, 2, 3, 4, 5});
  DrawHistory two = one;
  // Stored at kRecentRows, the numbers replace the newest draw instead of adding one, so two
  // differs from one in draw 527 alone.
  two.StoreDraw(DrawHistory::kRecentRows, {6, 7, 8, 9, 10});
  std::string why;
  ASSERT_TRUE(store.Save(one, &why)) << why;
  ASSERT_TRUE(store.Save(two, &why, "import")) << why;
  EXPECT_EQ(store.TakeNotice(), "");

  const std::vector<JournalEntry> entries = Entries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].action, "save");
  // With no history file yet, the first Save is compared with the supplied draws, so one change is
  // listed and not 528. The nullopt on its old side means that draw 527 did not exist before.
  EXPECT_EQ(entries[0].changes,
            (std::vector<JournalChange>{{527, std::nullopt, Draw{{1, 2, 3, 4, 5}}}}));
  EXPECT_EQ(entries[1].action, "import");
  // The old side is what the first Save wrote, which shows that the comparison is made with the
  // file on disk and no longer with the supplied draws.
  EXPECT_EQ(entries[1].changes,
            (std::vector<JournalChange>{{527, Draw{{1, 2, 3, 4, 5}}, Draw{{6, 7, 8, 9, 10}}}}));
  // The offset from UTC is required and needs its colon: a time ending in +01:00 matches, one
  // ending in Z or without an offset does not.
  const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"));
  EXPECT_TRUE(iso.match(QString::fromStdString(entries[0].when)).hasMatch()) << entries[0].when;
}

TEST(JournalStore, AnEntryWhoseHistoryFileWasNotReplacedIsTakenOutAgain) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  std::string why;
  ASSERT_TRUE(store.Save(WithNewDraw(DrawHistory::Supplied(), {1, 2, 3, 4, 5}), &why));
  const QByteArray before = ReadAll(JournalPath(dir.path()));
  {
    const std::optional<Folder> folder = Folder::Open(dir.path().toStdString(), false, nullptr);
    ASSERT_TRUE(folder);
    // The record lives in a block of its own because leaving the block is what takes the entry
    // back: nothing tells the record that the history file was replaced. The comparison with the
    // earlier bytes has to stay outside the block, or it would still see two entries.
    JournalRecord record(*folder, {"2026-12-24T22:41:00+01:00", "save", {}});
    ASSERT_TRUE(record.Write(&why)) << why;
    EXPECT_EQ(Entries(dir.path()).size(), 2u) << "written before the file is replaced";
  }
  EXPECT_EQ(ReadAll(JournalPath(dir.path())), before);

  // Here there was no journal before the record. Taking the entry out must then remove the file
  // itself, not leave one that is empty or has only its heading.
  QTemporaryDir empty;
  {
    const std::optional<Folder> folder = Folder::Open(empty.path().toStdString(), false, nullptr);
    ASSERT_TRUE(folder);
    JournalRecord record(*folder, {"2026-12-24T22:41:00+01:00", "save", {}});
    ASSERT_TRUE(record.Write(&why)) << why;
  }
  EXPECT_FALSE(QFile::exists(JournalPath(empty.path())));
}

// A crash while an entry was written leaves it cut short at the end. Its Save never replaced the
// history file, so the entry is not damage: the next start leaves it, the next Save takes it off.
TEST(JournalStore, AnEntryCutOffByACrashIsTakenOffByTheNextSave) {
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  std::string why;
  ASSERT_TRUE(store.Save(WithNewDraw(DrawHistory::Supplied(), {1, 2, 3, 4, 5}), &why));
  const QByteArray whole = ReadAll(JournalPath(dir.path()));
  {
    // The block closes the file, which flushes the appended bytes, before the journal is looked at
    // again.
    QFile journal(JournalPath(dir.path()));
    ASSERT_TRUE(journal.open(QIODevice::Append));
    // The piece has two of its five numbers and no newline at its end, as a write that stopped
    // midway would leave it.
    journal.write("2026-12-24T22:41:00+01:00 | save | 528: new -> 6 7");
  }
  EXPECT_EQ(SetAsideDamagedJournal(dir.path()), "");
  // This history is again built from the supplied draws, so it holds another version of draw 527,
  // not a draw 528. The entry expected below is therefore 1 2 3 4 5 -> 1 2 3 4 6.
  ASSERT_TRUE(store.Save(WithNewDraw(DrawHistory::Supplied(), {1, 2, 3, 4, 6}), &why));
  EXPECT_EQ(store.TakeNotice(), "");
  EXPECT_TRUE(SetAside(dir.path()).isEmpty());
  const QByteArray now = ReadAll(JournalPath(dir.path()));
  // The whole entries must survive byte for byte: only the cut piece at the end may go before the
  // new entry is added.
  EXPECT_TRUE(now.startsWith(whole));
  const std::vector<JournalEntry> entries = Entries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].changes,
            (std::vector<JournalChange>{{527, Draw{{1, 2, 3, 4, 5}}, Draw{{1, 2, 3, 4, 6}}}}));
}

TEST(JournalStore, ADamagedJournalIsKeptAsideAndANewOneBegunTellingTheUserOnce) {
  const QByteArray damaged = "# Varnel Lottery Analyzer journal v1\nnot an entry\n";
  {
    // A Save looks at the first line only, so that it takes no longer as the journal grows.
    SCOPED_TRACE("at a Save");
    QTemporaryDir dir;
    const QByteArray foreign = "# my notes\n" + damaged;
    WriteAll(JournalPath(dir.path()), foreign);
    HistoryStore store(dir.path());
    std::string why;
    ASSERT_TRUE(store.Save(WithNewDraw(DrawHistory::Supplied(), {1, 2, 3, 4, 5}), &why)) << why;
    // Taking the notice also clears it, so it is kept in a variable for the checks below, and the
    // next call gives an empty string.
    const std::string notice = store.TakeNotice();
    const QStringList aside = SetAside(dir.path());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(dir.filePath(aside[0])), foreign);
    EXPECT_NE(notice.find("line 1: not \"# Varnel"), std::string::npos) << notice;
    EXPECT_NE(notice.find(aside[0].toStdString()), std::string::npos) << notice;
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_EQ(Entries(dir.path()).size(), 1u);
    ASSERT_TRUE(store.Save(WithNewDraw(DrawHistory::Supplied(), {1, 2, 3, 4, 6}), &why));
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_EQ(Entries(dir.path()).size(), 2u);
  }
  {
    SCOPED_TRACE("at the start");
    QTemporaryDir dir;
    EXPECT_EQ(SetAsideDamagedJournal(dir.path()), "") << "no journal yet";
    WriteAll(JournalPath(dir.path()), damaged + "2026-12-24T22:40:05+01:00 | save\n");
    const std::string notice = SetAsideDamagedJournal(dir.path());
    EXPECT_NE(notice.find("line 2: not WHEN | ACTION"), std::string::npos) << notice;
    EXPECT_EQ(SetAside(dir.path()).size(), 1);
    // At the start the damaged journal is only moved away. No new one is begun until a Save, so
    // the second call finds no file and has nothing to tell.
    EXPECT_FALSE(QFile::exists(JournalPath(dir.path())));
    EXPECT_EQ(SetAsideDamagedJournal(dir.path()), "");
  }
}

struct ToolRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the tool inside the test process, with a fresh system and fresh streams for each call.
// Limits and environment set by the test therefore apply to it too, which would not hold for
// settings made after a separate process had started.
ToolRun RunTool(const std::vector<std::string>& args) {
  CompanionSystem system("test");
  std::ostringstream out;
  std::ostringstream err;
  const int code = companion::RunHistoryTool(args, system, out, err);
  return {code, out.str(), err.str()};
}

// A Save on the data-entry screen, then undo from the command line.
TEST(HistoryToolOnDisk, ASaveOfTheProgramIsUndoneFromTheCommandLine) {
  testing::TestApp();
  QTemporaryDir dir;
  HistoryStore store(dir.path());
  QtPlatform platform;
  platform.SetMessageHandler(
      [](std::string_view, std::string_view text) { ADD_FAILURE() << "told: " << text; });
  platform.SetHistoryStore(&store);
  Application app(platform, DrawHistory::Supplied(), ProgramScreens());
  platform.Attach(app);
  app.Start();
  for (int id : {commands::kEnterNewOrChangeOldData, commands::kOneDrawAhead, commands::kOpenView})
    app.Command(app.activeWindow(), id);
  platform.PaintDue();
  // The grid has seven numbers a column, 39 pixels apart downwards and 40 across, with 1 at (70,
  // 160). The clicks are thus on 1, 2, 3 and, at the top of the second column, 8 and 9, the draw
  // the log must show.
  for (auto [x, y] : {std::pair{70, 160}, {70, 199}, {70, 238}, {110, 160}, {110, 199}})
    app.LeftButtonDown(app.activeWindow(), x, y);
  app.Command(app.activeWindow(), commands::kSaveNewDataAndExit);
  ASSERT_EQ(app.history().drawCount(), 528);
  store.ReleaseFolder();  // as the program does when it ends

  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  testing::WithRuntimeDir(runtime.path(), [&] {
    const std::string folder = dir.path().toStdString();
    const ToolRun log = RunTool({"--data-dir", folder, "log"});
    EXPECT_EQ(log.code, 0) << log.err;
    EXPECT_NE(log.out.find("  save\n    527  Thursday February 27, 1997: new -> 1 2 3 8 9\n"),
              std::string::npos)
        << log.out;
    const ToolRun undo = RunTool({"--data-dir", folder, "undo"});
    EXPECT_EQ(undo.code, 0) << undo.err;
    // The file is compared as a whole with the supplied history, so a draw changed by mistake
    // elsewhere would be seen, which a count of draws would miss.
    const QByteArray saved = ReadAll(store.filePath());
    EXPECT_EQ(std::string(saved.constData(), static_cast<std::size_t>(saved.size())),
              FormatHistoryFile(DrawHistory::Supplied()));
    // An undo adds an entry and deletes none. The journal grows as 1 save, 2 undo 1, 3 redo 2, so
    // the last undo names entry 3 and brings the count from 528 back to 527.
    EXPECT_EQ(Entries(dir.path()).back().action, "undo 1");
    EXPECT_EQ(RunTool({"--data-dir", folder, "check"}).code, 0);
    // Redo makes the Save again, and the next undo takes back the redo.
    const ToolRun redo = RunTool({"--data-dir", folder, "redo"});
    EXPECT_EQ(redo.code, 0) << redo.err;
    EXPECT_EQ(ParseHistoryFile(ReadAll(store.filePath()).toStdString())->drawCount(), 528);
    EXPECT_EQ(Entries(dir.path()).back().action, "redo 2");
    const ToolRun again = RunTool({"--data-dir", folder, "undo"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("Undoing entry 3 (redo 2, "), std::string::npos) << again.out;
    EXPECT_EQ(ParseHistoryFile(ReadAll(store.filePath()).toStdString())->drawCount(), 527);
    EXPECT_EQ(RunTool({"--data-dir", folder, "check"}).code, 0);
  });
}

// The built programs: while varnel-analyzer runs, varnel-history changes nothing but reads.
TEST(HistoryToolOnDisk, TheCommandLineChangesNothingWhileTheProgramRuns) {
  QTemporaryDir runtime;
  QTemporaryDir home;
  ASSERT_TRUE(runtime.isValid() && home.isValid());
  // The program's own data folder, which the tool is pointed at from another runtime folder:
  // the data folder's lock keeps the two apart, whichever sessions they run in.
  QProcessEnvironment env = testing::HeadlessEnvironment(runtime.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
  // This has to be the folder the program itself uses below XDG_DATA_HOME. If the two differed,
  // the wait for history.lock would run out.
  const QString folder = home.filePath(QStringLiteral("Varnel/VN"));
  QTemporaryDir otherRuntime;
  const QProcessEnvironment toolEnv = testing::HeadlessEnvironment(otherRuntime.path());
  const QString tool = QStringLiteral(VARNEL_HISTORY_EXE);
  const QString csv = home.filePath(QStringLiteral("new.csv"));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n527,1997-02-27,1,2,3,4,5\n");
  auto run = [&](QStringList args) {
    return testing::RunToEnd(tool, QStringList{QStringLiteral("--data-dir"), folder} + args,
                             toolEnv);
  };

  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VARNEL_ANALYZER_EXE), {});
  ASSERT_TRUE(program.waitForStarted());
  // A started process does not yet hold its data folder. Without this wait the tool could get
  // there first, and its import would succeed.
  ASSERT_TRUE(WaitForFile(folder + QStringLiteral("/history.lock"), 10000));
  for (const QStringList& change :
       {QStringList{QStringLiteral("import"), csv, QStringLiteral("--apply")},
        QStringList{QStringLiteral("undo")}}) {
    const testing::Finished refused = run(change);
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("the Varnel Lottery Analyzer is running")))
        << refused.err.toStdString();
  }
  // Neither refused command may leave a history file behind. The show below therefore reads the
  // supplied draws, whose last is 526.
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/history.txt")));
  const testing::Finished shown =
      run({QStringLiteral("show"), QStringLiteral("--last"), QStringLiteral("1")});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.out, QStringLiteral("  526  Tuesday February 25, 1997      5 25 26 36 38\n"));
  EXPECT_EQ(run({QStringLiteral("import"), csv}).exitCode, 0) << "a preview changes nothing";
  // Had the program ended early, the refusals and reads above would prove nothing about a running
  // one.
  EXPECT_EQ(program.state(), QProcess::Running);
  // A killed program gets no chance to tidy up, so the import below also shows that the folder
  // becomes free without an orderly exit. The wait matters: until the process is gone it may still
  // hold the folder.
  program.kill();
  program.waitForFinished();

  // Once it has gone, the import goes through.
  const testing::Finished applied = run({QStringLiteral("import"), csv, QStringLiteral("--apply")});
  EXPECT_EQ(applied.exitCode, 0) << applied.err.toStdString();
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/history.txt")));
  // An unknown command gives 2, apart from the 1 of a command that was understood but refused.
  const testing::Finished bad = run({QStringLiteral("frobnicate")});
  EXPECT_EQ(bad.exitCode, 2);
}

// Every command checks its output to the end: to a full device, each fails and says why.
TEST(HistoryToolOnDisk, OutputToAFullDeviceFailsWithTheReason) {
  const QString full = QStringLiteral("/dev/full");
  if (!QFileInfo(full).isWritable())
    GTEST_SKIP() << "no writable /dev/full here";
  QTemporaryDir runtime;
  QTemporaryDir data;
  ASSERT_TRUE(runtime.isValid() && data.isValid());
  const QString csv = data.filePath(QStringLiteral("new.csv"));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n527,1997-02-27,1,2,3,4,5\n");
  // The import has no --apply and so is a preview: it prints, but leaves the data folder as it was
  // for the commands after it.
  const QStringList commands[] = {
      {QStringLiteral("export"), QStringLiteral("-")},
      {QStringLiteral("show")},
      {QStringLiteral("log")},
      {QStringLiteral("figures"), QStringLiteral("frequency-analyzer")},
      {QStringLiteral("check")},
      {QStringLiteral("import"), csv},
      {QStringLiteral("--help")},
  };
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.join(' ').toStdString());
    QProcess tool;
    tool.setProcessEnvironment(testing::HeadlessEnvironment(runtime.path()));
    // Writes to this device fail for want of space. Short output may sit in a buffer until the
    // end, so the error can appear only at the last flush, after the command's own work has
    // succeeded.
    tool.setStandardOutputFile(full);
    tool.start(QStringLiteral(VARNEL_HISTORY_EXE),
               QStringList{QStringLiteral("--data-dir"), data.path()} + command);
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    EXPECT_TRUE(err.endsWith(QStringLiteral(
        "varnel-history: could not write to standard output: No space left on device\n")))
        << err.toStdString();
  }
}

// An export is a new file, written whole or not at all, and never through a link.
TEST(HistoryToolOnDisk, AnExportIsANewFileWrittenWholeOrNotAtAll) {
  QTemporaryDir runtime;
  QTemporaryDir data;
  ASSERT_TRUE(runtime.isValid() && data.isValid());
  testing::WithRuntimeDir(runtime.path(), [&] {
    const std::string folder = data.path().toStdString();
    const ToolRun whole = RunTool({"--data-dir", folder, "export", "-"});
    ASSERT_EQ(whole.code, 0) << whole.err;
    // The export must be longer than the limit of 4096 bytes set below, or that limit would never
    // cut it short.
    ASSERT_GT(whole.out.size(), 4096u);

    const QString done = data.filePath(QStringLiteral("done.csv"));
    const ToolRun exported = RunTool({"--data-dir", folder, "export", done.toStdString()});
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(ReadAll(done).toStdString(), whole.out);

    const QString cut = data.filePath(QStringLiteral("cut.csv"));
    {
      // The limit holds for this whole process, so the block ends it before the test writes more
      // files. A skip inside leaves only the lambda, and with it the link checks after the block.
      testing::FileSizeLimit limit(4096);
      if (!limit.why().empty())
        GTEST_SKIP() << limit.why();
      const ToolRun refused = RunTool({"--data-dir", folder, "export", cut.toStdString()});
      EXPECT_EQ(refused.code, 1);
      EXPECT_EQ(refused.err, "varnel-history: " + cut.toStdString() +
                                 ": it could not be written (File too large); the part written "
                                 "was removed\n");
    }
    EXPECT_FALSE(QFileInfo::exists(cut));

    const QString mine = data.filePath(QStringLiteral("mine.txt"));
    WriteAll(mine, "my own notes\n");
    const QString link = data.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(mine, link));
    // QFileInfo::exists follows links and reports false for this one, as its target is absent. An
    // export relying on such a check would create nowhere.csv through the link.
    const QString dangling = data.filePath(QStringLiteral("dangling.csv"));
    ASSERT_TRUE(QFile::link(data.filePath(QStringLiteral("nowhere.csv")), dangling));
    for (const QString& path : {link, dangling}) {
      const ToolRun refused = RunTool({"--data-dir", folder, "export", path.toStdString()});
      EXPECT_EQ(refused.code, 1);
      EXPECT_NE(refused.err.find("the file exists already"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(ReadAll(mine), "my own notes\n");
    EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("nowhere.csv"))));
  });
}

// 60 MB of one line took 2 GB once. Read a line at a time, it is refused at its first 4 KiB,
// from a file or from standard input, well inside a limit of 512 MiB of address space.
TEST(HistoryToolOnDisk, ALineOfSixtyMegabytesIsRefusedWithinAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#endif
#endif
  QTemporaryDir runtime;
  QTemporaryDir data;
  ASSERT_TRUE(runtime.isValid() && data.isValid());
  const QString csv = data.filePath(QStringLiteral("one-line.csv"));
  WriteAll(csv, "index,date,n1,n2,n3,n4,n5\n" + QByteArray(60'000'000, ','));
  for (const bool fromStandardInput : {false, true}) {
    SCOPED_TRACE(fromStandardInput ? "standard input" : "a file");
    QProcess tool;
    tool.setProcessEnvironment(testing::HeadlessEnvironment(runtime.path()));
    // The modifier runs in the child before the tool is started, so the limit binds the tool and
    // not the test process, which has just built the 60 MB itself.
    tool.setChildProcessModifier([] {
      const rlimit limit{512 << 20, 512 << 20};
      ::setrlimit(RLIMIT_AS, &limit);
    });
    if (fromStandardInput)
      tool.setStandardInputFile(csv);
    tool.start(QStringLiteral(VARNEL_HISTORY_EXE),
               {QStringLiteral("--data-dir"), data.path(), QStringLiteral("import"),
                fromStandardInput ? QStringLiteral("-") : csv, QStringLiteral("--apply")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // Running out of memory could end the tool by a signal, so a normal exit is checked apart from
    // the exit code.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral(
        ": line 2: longer than 4096 bytes (4 KiB), far longer than a row of draws: reading "
        "stopped here. It begins \",,,,")))
        << err.toStdString();
    // The message may quote just the beginning of the line: repeating even the 4096 bytes read
    // would exceed this bound.
    EXPECT_LT(err.size(), 400) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("history.txt"))));
  }
}

}  // namespace
}  // namespace varnel::qt
