/*
 * Checks how the command line is settled, first in the parser alone and then in the built program.
 * A table of argument lists goes through ParseCommandLine, and the action and the error text are
 * compared. After that the executable is run as a process of its own in an environment stripped of
 * any display. Its exit codes tell the outcomes apart: 0 for an answered flag, 2 for a bad option,
 * 1 when the window cannot be opened.
 */
#include "qt/command_line.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "qt_process.h"
#include "varnel_version.h"

namespace varnel::qt {
namespace {

TEST(CommandLine, KnowsItsTwoOptionsAndLetsQtsOwnThrough) {
  using Action = CommandLine::Action;
  struct Case {
    std::vector<std::string> args;
    Action action;
    const char* error;
  };
  // The value of an option of Qt's must be taken along with it: in '--display :1 --version' the
  // ':1' is no unexpected argument, while a last '-display' has nothing to take. In '-h --bogus'
  // the help asked for wins over the unknown option after it.
  const Case cases[] = {
      {{}, Action::kRun, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"-v"}, Action::kVersion, ""},
      {{"--help"}, Action::kHelp, ""},
      {{"-h", "--bogus"}, Action::kHelp, ""},
      {{"-platform", "offscreen", "--style=Fusion", "-session", "1a2b", "-reverse"},
       Action::kRun,
       ""},
      {{"--display", ":1", "--version"}, Action::kVersion, ""},
      {{"--bogus"}, Action::kError, "unknown option '--bogus'"},
      {{"-x"}, Action::kError, "unknown option '-x'"},
      {{"--"}, Action::kError, "unknown option '--'"},
      {{"history.txt"},
       Action::kError,
       "unexpected argument 'history.txt' (the program opens no files)"},
      {{"-display"}, Action::kError, "option '-display' needs a value"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(line.error, c.error);
  }
}

// The built program: the flags need no display, and without one it says so instead of aborting.
TEST(CommandLine, TheProgramAnswersItsFlagsWithoutADisplay) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  QProcessEnvironment noDisplay = testing::HeadlessEnvironment(data.path());
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    noDisplay.remove(QString::fromLatin1(name));
  // The help names the history file under this folder, so setting it makes the path looked for
  // below predictable.
  noDisplay.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
  const QString program = QStringLiteral(VARNEL_ANALYZER_EXE);

  const testing::Finished version =
      testing::RunToEnd(program, {QStringLiteral("--version")}, noDisplay);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.startsWith(QStringLiteral("Varnel Lottery Analyzer ") +
                                     QLatin1String(kProgramVersion) + QLatin1Char('\n')))
      << version.out.toStdString();
  EXPECT_TRUE(version.err.isEmpty());

  const testing::Finished help = testing::RunToEnd(program, {QStringLiteral("--help")}, noDisplay);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: varnel-analyzer [OPTION]\n")));
  for (const QString& part : {QStringLiteral("--version"), QStringLiteral("--help"),
                              data.path() + QStringLiteral("/Varnel/VN/history.txt")}) {
    EXPECT_TRUE(help.out.contains(part)) << part.toStdString();
  }

  const testing::Finished bogus =
      testing::RunToEnd(program, {QStringLiteral("--bogus")}, noDisplay);
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_TRUE(bogus.out.isEmpty());
  EXPECT_TRUE(bogus.err.startsWith(QStringLiteral("varnel-analyzer: unknown option '--bogus'\n")))
      << bogus.err.toStdString();

  // No arguments means kRun, so this run gets past the flags to the point where a window is
  // needed.
  const testing::Finished start = testing::RunToEnd(program, {}, noDisplay);
  EXPECT_TRUE(start.finished);
  EXPECT_EQ(start.exitCode, 1) << "not the abort of Qt (-1 here)";
  EXPECT_TRUE(
      start.err.contains(QStringLiteral("varnel-analyzer: no display to open the window on")))
      << start.err.toStdString();
  EXPECT_FALSE(start.err.contains(QStringLiteral("Reinstalling"))) << start.err.toStdString();
}

}  // namespace
}  // namespace varnel::qt
