/*
 * Runs the history tool's commands against FakeSystem, a machine held in memory, and checks the
 * exit code, both output texts and the files left behind. Tool() passes the arguments to
 * RunHistoryTool; a FakeSystem shared by several calls carries files, journal and clock from one
 * command to the next, so the order of steps matters there. Many expectations rest on the built-in
 * history of 527 draws, 0 to 526, after which draw 527 is due on Thursday February 27, 1997.
 * ToolWritingTo() stands in for Tool() where the output must run full, and the backtests bring a
 * history of 262 draws.
 */
#include "companion/history_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "companion/draw_csv.h"
#include "fake_tool_system.h"
#include "history/history_file.h"
#include "history/journal.h"

namespace varnel::companion {
namespace {

using tool_testing::Contains;
using tool_testing::FakeSystem;
using tool_testing::Ran;
using tool_testing::ScriptedInput;
using tool_testing::Tool;

// The built-in history with draw 402 corrected and two draws appended, as the program saves it.
DrawHistory EnteredHistory() {
  DrawHistory history = DrawHistory::Supplied();
  // Rows are counted relative to kNextRow, the row after the newest draw, so the shift has to be
  // taken before anything is appended: 402 - 527 = -125 is the row 125 above the next free one.
  // Only the last number changes, from the supplied 18 to 19. The two calls below can both name
  // kNextRow because it moves with the end of the history: they make draws 527 and 528.
  history.StoreDraw(402 - history.drawCount() + DrawHistory::kNextRow, {15, 4, 3, 31, 19});
  history.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  history.StoreDraw(DrawHistory::kNextRow, {39, 38, 37, 36, 35});
  return history;
}

const char kCsvHead[] = "index,date,n1,n2,n3,n4,n5\n";

// Carries a history to another data folder by way of a CSV file and expects the same saved file
// there, byte for byte. The export lists the built-in draws too, so the importing side, which
// starts from the built-in history, finds three differences: the corrected draw 402 and the new
// draws 527 and 528.
TEST(HistoryTool, ExportThenImportGivesTheSameHistory) {
  FakeSystem system;
  const std::string saved = FormatHistoryFile(EnteredHistory());
  system.files["/data/history.txt"] = saved;

  const Ran exported = Tool(system, {"export", "/backup.csv"});
  ASSERT_EQ(exported.code, kExitDone) << exported.err;
  // The reference stays valid while later commands add files, because a std::map does not move its
  // elements on insertion.
  const std::string& csv = system.files.at("/backup.csv");
  EXPECT_TRUE(csv.starts_with("index,date,n1,n2,n3,n4,n5\n0,1992-01-17,12,15,20,36,39\n")) << csv;
  EXPECT_TRUE(Contains(csv, "\n402,1996-02-06,15,4,3,31,19\n"));
  EXPECT_TRUE(csv.ends_with("\n527,1997-02-27,1,2,3,4,5\n528,1997-02-28,39,38,37,36,35\n"));
  EXPECT_EQ(Tool(system, {"export", "-"}).out, csv);
  // An existing file is never written over.
  EXPECT_EQ(Tool(system, {"export", "/backup.csv"}).code, kExitFailed);

  // Another machine: an empty data folder, nothing saved there yet. The preview changes nothing.
  system.folders.insert("/other");
  const Ran preview = Tool(system, {"--data-dir", "/other", "import", "/backup.csv"});
  EXPECT_EQ(preview.code, kExitDone) << preview.err;
  EXPECT_TRUE(Contains(preview.out, "Importing would make 3 changes:")) << preview.out;
  EXPECT_TRUE(Contains(preview.out, "527  Thursday February 27, 1997: new -> 1 2 3 4 5"));
  EXPECT_FALSE(system.files.contains("/other/history.txt"));

  // The data folder is named after the command here and before it in the preview; both places have
  // to work.
  const Ran applied = Tool(system, {"import", "/backup.csv", "--apply", "--data-dir", "/other"});
  ASSERT_EQ(applied.code, kExitDone) << applied.err;
  EXPECT_EQ(system.files.at("/other/history.txt"), saved);
  // The whole import is one journal entry.
  const auto journal = ParseJournal(system.files.at("/other/history.journal"));
  ASSERT_TRUE(journal);
  ASSERT_EQ(journal->size(), 1u);
  EXPECT_EQ((*journal)[0].action, "import");
  EXPECT_EQ((*journal)[0].changes.size(), 3u);

  // Again, from standard input: nothing left to change.
  system.standardInput = csv;
  const Ran again = Tool(system, {"--data-dir", "/other", "import", "-", "--apply"});
  EXPECT_EQ(again.code, kExitDone);
  EXPECT_TRUE(Contains(again.out, "Nothing to change")) << again.out;
  // An import without changes adds no journal entry, even with --apply, so the count stays at the
  // one entry of the first import.
  EXPECT_EQ(ParseJournal(system.files.at("/other/history.journal"))->size(), 1u);
}

TEST(HistoryTool, FiveNumbersALineAreTheHistoryFromTheFirstDraw) {
  FakeSystem system;
  std::string plain;
  const DrawHistory entered = EnteredHistory();
  // With neither header nor index, a row's place in the file is its draw: the first row is draw 0.
  // The text must therefore hold the whole history of 529 draws, and the comment line in front
  // must not count as a row, or the draws would land one index too late.
  for (const Draw& draw : entered.ArchiveView())
    plain += DrawNumbersText(draw, "") + "\n";
  system.files["/plain.txt"] = "# my draws\n" + plain;
  const Ran ran = Tool(system, {"import", "/plain.txt", "--apply"});
  ASSERT_EQ(ran.code, kExitDone) << ran.err;
  EXPECT_EQ(system.files.at("/data/history.txt"), FormatHistoryFile(entered));
}

TEST(HistoryTool, AnyBadRowRefusesTheWholeImport) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The row that continues the built-in history, with the date that belongs to it. Given twice,
  // the second copy is refused, since the indices of a file must rise.
  const std::string good = "527,1997-02-27,1,2,3,4,5\n";
  // The messages are looked for inside the error text, so a case may quote just a part; one that
  // ends in a newline also pins the end of its line. Draw 530 shows the gap rule: the history ends
  // at 526, so 527 has to come first.
  const Case cases[] = {
      {std::string(kCsvHead) + good + "528,,1,2,3,4\n",
       "/in.csv: line 3: 7 fields expected (index,date,n1,n2,n3,n4,n5), 6 found\n"},
      {std::string(kCsvHead) + "527,,1,2,3,4,x\n", "line 2: \"x\" is not a number"},
      {std::string(kCsvHead) + "527,,1,2,3,4,40\n", "line 2: the number 40 is outside 1 to 39"},
      {std::string(kCsvHead) + "527,,0,2,3,4,5\n", "line 2: the number 0 is outside 1 to 39"},
      {std::string(kCsvHead) + "527,,1,2,3,4,1\n", "line 2: the number 1 appears twice"},
      {std::string(kCsvHead) + "-1,,1,2,3,4,5\n", "line 2: the index \"-1\" is not a draw index"},
      {std::string(kCsvHead) + "527,27.2.97,1,2,3,4,5\n",
       "line 2: the date \"27.2.97\" is not written YYYY-MM-DD, MM/DD/YYYY or DD.MM.YYYY\n"},
      {std::string(kCsvHead) + "527,1997-02-26,1,2,3,4,5\n",
       "line 2: the date 1997-02-26 is not the date of draw 527, which is Thursday February 27, "
       "1997 (1997-02-27)"},
      {std::string(kCsvHead) + good + good, "line 3: draw 527 comes after draw 527"},
      {std::string(kCsvHead) + "530,,1,2,3,4,5\n",
       "line 2: draw 530 would leave a gap: the history holds draws 0 to 526, so the next one is "
       "527"},
      {"index,when,a,b,c,d,e\n" + good,
       "line 1: the header \"index,when,a,b,c,d,e\" does not name the five numbers' columns: n1 to "
       "n5, or ball 1 to ball 5 and the like, were expected\n"},
      {"12 15 20 36 39\n3 6 15 27\n", "line 2: 5 numbers expected, 4 found\n"},
      {"\n# nothing\n", "/in.csv: it holds no draws"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeSystem system;
    system.files["/in.csv"] = c.text;
    const Ran ran = Tool(system, {"import", "/in.csv", "--apply"});
    EXPECT_EQ(ran.code, kExitFailed);
    EXPECT_TRUE(Contains(ran.err, c.message)) << ran.err;
    EXPECT_TRUE(Contains(ran.err, "nothing was imported")) << ran.err;
    // The refusal comes before the list of changes, so nothing at all reaches standard output.
    EXPECT_EQ(ran.out, "");
    EXPECT_FALSE(system.files.contains("/data/history.txt"));
    EXPECT_FALSE(system.files.contains("/data/history.journal"));
  }
}

// Files as spreadsheets write them, each holding draw 527 as 1 2 3 4 5 and draw 528 as
// 6 7 8 9 10 (Thursday February 27 and Friday February 28, 1997).
TEST(HistoryTool, ImportReadsResultsAsSpreadsheetsWriteThem) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> options;
  };
  // The byte-order mark is a literal of its own because a hex escape takes in as many hex digits
  // as follow: in one literal, the D and a of "Date" would become part of \xBF. The cases also
  // show that an index makes the date optional, that a date alone is enough to find the draw, that
  // columns with other names are passed over, and that the value of --date-format may be written
  // in small letters.
  const Case cases[] = {
      {"semicolons, a byte-order mark, Windows line ends, ball columns, DD.MM.YYYY",
       "\xEF\xBB\xBF"
       "Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball "
       "5\r\n27.02.1997;1;2;3;4;5\r\n28.02.1997;6;7;8;9;10\r\n",
       {}},
      {"tabs, no header, MM/DD/YYYY",
       "02/27/1997\t1\t2\t3\t4\t5\n02/28/1997\t6\t7\t8\t9\t10\n",
       {}},
      {"one-digit months", "2/27/1997,1,2,3,4,5\n2/28/1997,6,7,8,9,10\n", {}},
      {"everything quoted, a column left alone",
       "\"Draw date\",\"Weekday\",\"N1\",\"N2\",\"N3\",\"N4\",\"N5\"\n"
       "\"1997-02-27\",\"Thursday\",\"1\",\"2\",\"3\",\"4\",\"5\"\n"
       "\"1997-02-28\",\"Friday\",\"6\",\"7\",\"8\",\"9\",\"10\"\n",
       {}},
      {"a quoted separator and a quoted quote in a column left alone",
       "date,note,n1,n2,n3,n4,n5\n1997-02-27,\"late, by \"\"a day\"\"\",1,2,3,4,5\n"
       "1997-02-28, \"\" ,6,7,8,9,10\n",
       {}},
      {"columns in another order, found by name",
       "n5,n4,n3,n2,n1,Index\n5,4,3,2,1,527\n10,9,8,7,6,528\n",
       {}},
      {"number columns and empty rows of a spreadsheet",
       "Date;Number 1;Number 2;Number 3;Number 4;Number 5\n;;;;;\n1997-02-27;1;2;3;4;5\n;;;;;\n"
       "1997-02-28;6;7;8;9;10\n",
       {}},
      {"DD/MM/YYYY when the option says so",
       "27/02/1997;1;2;3;4;5\n28/02/1997;6;7;8;9;10\n",
       {"--date-format", "DD/MM/YYYY"}},
      {"ISO dates and no header", "1997-02-27,1,2,3,4,5\n1997-02-28,6,7,8,9,10\n", {}},
      {"index and numbers, no header", "527,1,2,3,4,5\n528,6,7,8,9,10\n", {}},
      {"as exported", std::string(kCsvHead) + "527,,1,2,3,4,5\n528,1997-02-28,6,7,8,9,10\n", {}},
      {"index and slashed date agreeing",
       "index;date;n1;n2;n3;n4;n5\n527;02/27/1997;1;2;3;4;5\n"
       "528;02/28/1997;6;7;8;9;10\n",
       {"--date-format", "mm/dd/yyyy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system;
    system.files["/in.csv"] = c.text;
    std::vector<std::string> args = {"import", "/in.csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran ran = Tool(system, args);
    EXPECT_EQ(ran.code, kExitDone) << ran.err;
    // The whole output is compared, so the twelve spellings have to lead to exactly the same two
    // draws, and nothing from a passed-over column may show up. Without --apply this is the
    // preview, which ends by saying how to make the changes.
    EXPECT_EQ(ran.out,
              "Importing would make 2 changes:\n"
              "    527  Thursday February 27, 1997: new -> 1 2 3 4 5\n"
              "    528  Friday February 28, 1997: new -> 6 7 8 9 10\n"
              "Nothing has been changed yet: add --apply to make these changes.\n");
  }
}

// Pins the wording of the messages that try to explain a likely cause, such as a different
// separator or a day-first date. The complete error text is compared, so each case must yield one
// problem and no follow-up messages.
TEST(HistoryTool, ImportSaysWhatWasExpectedOfASpreadsheetsRows) {
  struct Case {
    std::string text;
    std::vector<std::string> options;
    std::string message;  // the whole line after the file's name
  };
  const Case cases[] = {
      {"1,2,3,4,5\n6;7;8;9;10\n", {}, "line 2: 5 numbers expected, 1 found: is the separator ';'?"},
      {"date;n1;n2;n3;n4;n5\n1997-02-27,1,2,3,4,5\n",
       {},
       "line 2: 6 fields expected (date,n1,n2,n3,n4,n5), 1 found: is the separator ','?"},
      {"1;2;3;4\n",
       {},
       "line 1: 5 numbers (or index, date and the five, as 'export' writes them) expected, 4 "
       "found"},
      {"27/02/1997;1;2;3;4;5\n",
       {},
       "line 1: the date \"27/02/1997\", read MM/DD/YYYY, is no day of the calendar; read day "
       "first it is Thursday February 27, 1997 (draw 527): is the file's --date-format "
       "DD/MM/YYYY?"},
      {"1997-02-27,1,2,3,4,5\n02/28/1997,6,7,8,9,10\n",
       {},
       "line 2: the date \"02/28/1997\" is not written YYYY-MM-DD, as the file's first date is"},
      {"27.02.1997,1,2,3,4,5\n",
       {"--date-format", "YYYY-MM-DD"},
       "line 1: the date \"27.02.1997\" is not written YYYY-MM-DD, as --date-format says"},
      {"1997-02-26,1,2,3,4,5\n",
       {},
       "line 1: the date 1997-02-26, Wednesday February 26, 1997, is not a drawing day; the "
       "nearest drawing days are Tuesday February 25, 1997 (draw 526) and Thursday February 27, "
       "1997 (draw 527)"},
      {"10.01.1992;1;2;3;4;5\n",
       {},
       "line 1: the date 10.01.1992, Friday January 10, 1992, is not a drawing day; the first "
       "drawing was on Friday January 17, 1992 (draw 0)"},
      {"1997-02-30,1,2,3,4,5\n",
       {},
       "line 1: the date \"1997-02-30\", read YYYY-MM-DD, is no day of the calendar"},
      {"\"1997-02-27,1,2,3,4,5\n",
       {},
       "line 1: a field begins with a double quote that does not end on the line"},
      {"\"1997-02-27\"x,1,2,3,4,5\n",
       {},
       "line 1: a field in double quotes is followed by \"x,1,2,3,4,...\" where ',' or the line's "
       "end was expected"},
      {"Date;First;Second\n",
       {},
       "line 1: the header \"Date,First,Second\" does not name the five numbers' columns: n1 to "
       "n5, or ball 1 to ball 5 and the like, were expected"},
      {"n1,Ball 1,n2,n3,n4,n5\n",
       {},
       "line 1: the header names one column twice: \"n1\" and \"Ball 1\""},
      {"date,n1,n2,n3,n4,n5\n,1,2,3,4,5\n",
       {},
       "line 2: the date is missing: without an index, a row's date says which draw it is"},
      {"527,02/28/1997,1,2,3,4,5\n",
       {},
       "line 1: the date 02/28/1997 is not the date of draw 527, which is Thursday February 27, "
       "1997 (1997-02-27)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FakeSystem system;
    system.files["/in.csv"] = c.text;
    std::vector<std::string> args = {"import", "/in.csv", "--apply"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran ran = Tool(system, args);
    EXPECT_EQ(ran.code, kExitFailed);
    // The message is joined to the file's name and the closing summary, which counts "1 problem".
    // A case's text must therefore be the full line without its newline.
    EXPECT_EQ(ran.err, "/in.csv: " + c.message +
                           "\nvarnel-history: nothing was imported: 1 problem in /in.csv\n");
    EXPECT_FALSE(system.files.contains("/data/history.txt"));
  }

  FakeSystem system;
  system.files["/in.csv"] = "1997-02-27,1,2,3,4,5\n";
  const Ran usage = Tool(system, {"import", "/in.csv", "--date-format", "D/M/Y"});
  // An unknown date format is a mistake in the command and not in the file, so the exit code is
  // kExitUsage and the message names the four accepted forms.
  EXPECT_EQ(usage.code, kExitUsage);
  EXPECT_TRUE(Contains(usage.err,
                       "varnel-history: --date-format must be one of YYYY-MM-DD, MM/DD/YYYY, "
                       "DD/MM/YYYY or DD.MM.YYYY, not \"D/M/Y\"\n"))
      << usage.err;
}

// Slashed dates are month first; a file whose every date is a drawing day read either way is
// not guessed at.
TEST(HistoryTool, SlashedDatesThatReadBothWaysNeedTheDateFormat) {
  // 03/09/1993 is draw 98 (March 9) or draw 149 (September 3); 03/12/1993 draw 99 or 175.
  const std::string both = "03/09/1993,1,2,3,4,5\n03/12/1993,6,7,8,9,10\n";
  FakeSystem system;
  system.files["/both.csv"] = both;
  // Neither row can settle the format, because both readings of both dates fall on drawing days.
  // The tool then reports the first such date once for the whole file, with both draws it could
  // mean, instead of adding a problem per row.
  const Ran refused = Tool(system, {"import", "/both.csv"});
  EXPECT_EQ(refused.code, kExitFailed);
  EXPECT_EQ(refused.err,
            "/both.csv: line 1: the date 03/09/1993 is Tuesday March  9, 1993 (draw 98) read month "
            "first, and Friday September  3, 1993 (draw 149) read day first; one format holds for "
            "the whole file: say which with --date-format MM/DD/YYYY or --date-format DD/MM/YYYY\n"
            "varnel-history: nothing was imported: 1 problem in /both.csv\n");

  // The same two rows land on draws 98 and 99 or on draws 149 and 175, depending on the format
  // given. The expected pieces stop after the colon, because these draws are inside the built-in
  // history and their old numbers follow there.
  const std::pair<std::string, std::vector<std::string>> readings[] = {
      {"MM/DD/YYYY", {"     98  Tuesday March  9, 1993: ", "     99  Friday March 12, 1993: "}},
      {"DD/MM/YYYY",
       {"    149  Friday September  3, 1993: ", "    175  Friday December  3, 1993: "}},
  };
  for (const auto& [format, lines] : readings) {
    const Ran ran = Tool(system, {"import", "/both.csv", "--date-format", format});
    EXPECT_EQ(ran.code, kExitDone) << ran.err;
    for (const std::string& line : lines)
      EXPECT_TRUE(Contains(ran.out, line)) << format << ran.out;
  }
  // One date that is no drawing day read day first settles it: month first.
  system.files["/settled.csv"] = both + "02/27/1997,11,12,13,14,15\n";
  // 02/27/1997 has no day-first reading, since there is no month 27. That one row fixes the format
  // for the two rows above it as well, which gives draws 98, 99 and 527: three changes.
  const Ran settled = Tool(system, {"import", "/settled.csv"});
  EXPECT_EQ(settled.code, kExitDone) << settled.err;
  EXPECT_TRUE(Contains(settled.out, "Importing would make 3 changes:\n     98  Tuesday March  9"))
      << settled.out;
  // The same day both ways is no ambiguity.
  system.files["/same.csv"] = "03/03/1997,1,2,3,4,5\n";
  EXPECT_EQ(Tool(system, {"import", "/same.csv"}).code, kExitFailed);  // draw 529 leaves a gap
  // Draw 526 is the newest built-in draw, so this row leaves no gap and passes. 25 cannot be a
  // month, so no format has to be named, and built-in numbers may be changed without --replace.
  system.files["/same.csv"] = "02/25/1997,1,2,3,4,5\n";
  EXPECT_EQ(Tool(system, {"import", "/same.csv"}).code, kExitDone);
}

// A row of draws is some 30 bytes: a line of more than 4 KiB is none, and reading stops there,
// so that one long line costs no more than a short one.
TEST(HistoryTool, ImportStopsAtALineLongerThanFourKiBAndSaysWhichLine) {
  const std::string row = "527,,1,2,3,4,5";
  // Fills the row with spaces at the end up to exactly `length` bytes, so that the row stays valid
  // and its length is the one thing that differs. `length` must not be below the 14 bytes of the
  // row, because the subtraction is unsigned.
  auto padded = [&](std::size_t length) { return row + std::string(length - row.size(), ' '); };
  const std::string longer =
      "longer than 4096 bytes (4 KiB), far longer than a row of draws: reading stopped here. It "
      "begins ";
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> messages;  // none: the row is taken
  };
  const Case cases[] = {
      {"4096 bytes", kCsvHead + padded(4096) + "\n", {}},
      {"4096 bytes and a carriage return", kCsvHead + padded(4096) + "\r\n", {}},
      {"4096 bytes, the last line", kCsvHead + padded(4096), {}},
      {"4097 bytes",
       kCsvHead + padded(4097) + "\n",
       {"/in.csv: line 2: " + longer + "\"527,,1,2,3,4,5" + std::string(26, ' ') + "...\"\n"}},
      {"4097 bytes, the last line",
       kCsvHead + padded(4097),
       {"/in.csv: line 2: " + longer + "\"527,,1,2,3,4,5" + std::string(26, ' ') + "...\"\n"}},
      {"a comment of a megabyte after a bad row",
       std::string(kCsvHead) + "527,,1,2,3,4\n# " + std::string(1 << 20, 'x') + "\n" + row + ",6\n",
       {"/in.csv: line 2: 7 fields expected (index,date,n1,n2,n3,n4,n5), 6 found\n",
        "/in.csv: line 3: " + longer + "\"# " + std::string(38, 'x') + "...\"\n"}},
      {"a megabyte of commas",
       std::string(1 << 20, ','),
       {"/in.csv: line 1: " + longer + "\"" + std::string(40, ',') + "...\"\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system;
    system.files["/in.csv"] = c.text;
    const Ran ran = Tool(system, {"import", "/in.csv"});
    if (c.messages.empty()) {
      EXPECT_EQ(ran.code, kExitDone) << ran.err;
      EXPECT_TRUE(Contains(ran.out, "Importing would make 1 change:")) << ran.out;
      continue;
    }
    EXPECT_EQ(ran.code, kExitFailed);
    for (const std::string& message : c.messages)
      EXPECT_TRUE(Contains(ran.err, message)) << ran.err;
    // Ends before the plural "s", so that it fits one message as well as two.
    EXPECT_TRUE(Contains(ran.err, "varnel-history: nothing was imported: " +
                                      std::to_string(c.messages.size()) + " problem"))
        << ran.err;
    EXPECT_FALSE(Contains(ran.err, "line 4")) << "read past the long line: " << ran.err;
    // Bounds the error text at 400 bytes per message, so a line of a megabyte cannot be echoed at
    // length.
    EXPECT_LT(ran.err.size(), 400u * c.messages.size()) << ran.err;
    EXPECT_EQ(ran.out, "");
  }
}

TEST(HistoryTool, ALongListOfProblemsIsCutAfterTwentyWithTheCountOfTheRest) {
  FakeSystem system;
  std::string text = kCsvHead;
  for (int d = 527; d < 552; ++d)
    text += std::to_string(d) + ",,1,2,3,4\n";
  system.files["/in.csv"] = text;
  const Ran ran = Tool(system, {"import", "/in.csv"});
  EXPECT_EQ(ran.code, kExitFailed);
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 22) << ran.err;
  EXPECT_TRUE(Contains(ran.err, "/in.csv: line 21: 7 fields expected")) << ran.err;
  EXPECT_FALSE(Contains(ran.err, "line 22:")) << ran.err;
  EXPECT_TRUE(
      ran.err.ends_with("/in.csv: 5 more problems\n"
                        "varnel-history: nothing was imported: 25 problems in /in.csv\n"))
      << ran.err;
}

TEST(HistoryTool, ImportStopsAtTheRowPastTheLargestHistory) {
  FakeSystem system;
  std::string rows;
  for (int i = 0; i < DrawHistory::kMaxDraws; ++i)
    rows += "1 2 3 4 5\n";
  // Comments and blank lines are no rows: the first row is line 3.
  system.files["/all.txt"] = "# my draws\n\n" + rows;
  const Ran all = Tool(system, {"import", "/all.txt"});
  EXPECT_EQ(all.code, kExitDone) << all.err;
  EXPECT_TRUE(Contains(all.out, "\n  32766  ")) << "the last draw a history holds";

  system.files["/more.txt"] = "# my draws\n\n" + rows + "1 2 3 4 5\n" + "x\n";
  const Ran more = Tool(system, {"import", "/more.txt"});
  EXPECT_EQ(more.code, kExitFailed);
  EXPECT_EQ(more.err,
            "/more.txt: line 32770: a row past the 32767 draws a history can hold: reading stopped "
            "here\n"
            "varnel-history: nothing was imported: 1 problem in /more.txt\n");
}

TEST(HistoryTool, ImportStopsWhereItsInputFailsOrGoesOnPastAnyHistory) {
  // The endless input consists of comment lines, each shorter than the limit for one line. Neither
  // the count of rows nor the length of a line can stop it, so the limit on the total has to.
  FakeSystem system;
  // For ever, lines of 4096 bytes with their newline: 16384 of them are 64 MiB.
  system.streams["/endless"] = {"#" + std::string(4094, 'x') + "\n", ScriptedInput::Then::kRepeat};
  system.streams["/failing"] = {std::string(kCsvHead) + "527,,1,2,3,4,5\n",
                                ScriptedInput::Then::kFail};
  const std::pair<std::string, std::string> cases[] = {
      {"/endless",
       "/endless: line 16385: the input goes on past 64 MiB, far more than the rows of any "
       "history: reading stopped here\n"},
      {"/failing", "/failing: line 3: it could not be read: reading stopped here\n"},
  };
  for (const auto& [path, message] : cases) {
    const Ran ran = Tool(system, {"import", path, "--apply"});
    EXPECT_EQ(ran.code, kExitFailed);
    EXPECT_TRUE(ran.err.starts_with(message)) << ran.err;
    EXPECT_FALSE(system.files.contains("/data/history.txt"));
  }
}

// Whatever a field holds, a message quotes a short piece of it, and no byte that a terminal
// would act on.
TEST(HistoryTool, MessagesQuoteAShortEscapedPieceOfWhatWasRead) {
  struct Case {
    std::string line;  // of a CSV file, after its header, or of five numbers a line
    std::string message;
  };
  // The quoted piece is cut by characters and not by bytes: forty of these are 80 bytes and are
  // still quoted whole, while the forty-first brings the "...".
  const std::string e = "\xc3\xa9";  // é, two bytes
  std::string manyE;
  for (int i = 0; i < 40; ++i)
    manyE += e;
  // Bytes that are not valid UTF-8 come out as \x escapes, while a plain é stays as it is. Valid
  // UTF-8 is escaped too where it is a control character or changes the direction of text, as the
  // cases \xc2\x9b and \xe2\x80\xae show. Some literals are split because a digit right after a
  // hex escape would be read as part of it. The case with a zero byte gives its length, 9, since a
  // string made from the bare literal would end before that byte.
  const Case cases[] = {
      {"527,,1,2,3,4,\x1b[31mred", R"(line 2: "\x1b[31mred" is not a number)"},
      {"527,,1,2,3,4," + std::string(4000, '7'),
       "line 2: \"" + std::string(40, '7') + "...\" is not a number"},
      {std::string(4000, '9') + ",,1,2,3,4,5",
       "line 2: the index \"" + std::string(40, '9') + "...\" is not a draw index (0 to 32766)"},
      {"527,\xff\xfe"
       "1997-02-27,1,2,3,4,5",
       R"(line 2: the date "\xff\xfe1997-02-27" is not written YYYY-MM-DD)"},
      {"527,1997-02-2" + e + ",1,2,3,4,5",
       "line 2: the date \"1997-02-2" + e + "\" is not written YYYY-MM-DD"},
      // An overlong form of '/' and a lone continuation byte are no UTF-8.
      {"527,\xc0\xaf\x80,1,2,3,4,5", R"(line 2: the date "\xc0\xaf\x80" is not written)"},
      {"1 2 3 4 \xe2\x80\xae"
       "5",
       R"(line 1: "\xe2\x80\xae5" is not a number)"},
      {"1 2 3 4 \xc2\x9b"
       "2J",
       R"(line 1: "\xc2\x9b2J" is not a number)"},
      {std::string("1 2 3 4 \0", 9), R"(line 1: "\x00" is not a number)"},
      {R"(1 2 3 4 a\"b)", R"(line 1: "a\\\"b" is not a number)"},
      {"1 2 3 4 " + std::string(40, 'x'),
       "line 1: \"" + std::string(40, 'x') + "\" is not a number"},
      {"1 2 3 4 " + manyE + e, "line 1: \"" + manyE + "...\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FakeSystem system;
    const bool csv = c.line.find(',') != std::string::npos;
    system.files["/in.csv"] = (csv ? std::string(kCsvHead) : "") + c.line + "\n";
    const Ran ran = Tool(system, {"import", "/in.csv"});
    EXPECT_EQ(ran.code, kExitFailed);
    EXPECT_TRUE(Contains(ran.err, "/in.csv: " + c.message)) << ran.err;
    // Holds for the fields of 4000 bytes too, so the length of a message does not follow the
    // length of what was read.
    EXPECT_LT(ran.err.size(), 300u) << ran.err;
  }

  // Arguments of the command line are quoted by the same rules as fields of a file: control bytes
  // escaped and long text cut after 40 characters. These are mistakes in the command, so the exit
  // code is kExitUsage.
  const std::pair<std::vector<std::string>, std::string> usages[] = {
      {{"\x1b]0;owned\x07"}, R"(unknown command "\x1b]0;owned\x07")"},
      {{"show", "--last", "1\r\x1b[K"},
       R"(--last must be a number from 1 to 32767, not "1\x0d\x1b[K")"},
      {{"figures", std::string(10000, 'a')},
       "unknown screen \"" + std::string(40, 'a') + "...\" (see --help)"},
      {{"log", "--\x1b"}, R"(unknown option "--\x1b")"},
      {{"log", "\x9b"}, R"(unexpected argument "\x9b")"},
  };
  for (const auto& [args, message] : usages) {
    SCOPED_TRACE(message);
    FakeSystem system;
    const Ran ran = Tool(system, args);
    EXPECT_EQ(ran.code, kExitUsage);
    EXPECT_TRUE(Contains(ran.err, "varnel-history: " + message + "\n")) << ran.err;
  }
}

// Standard output on a full device: it takes `room` bytes, then no more.
class FullDevice : public std::streambuf {
 public:
  // The class sets up no buffer to write into, so the characters arrive at overflow() one by one
  // and the device can fill up at an exact byte.
  explicit FullDevice(std::size_t room) : room_(room) {}
  const std::string& written() const { return written_; }

 protected:
  // A call with eof carries no character to store; returning something other than eof reports
  // success, as the streambuf contract asks.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    // Returning eof tells the stream that the byte was not taken, and the stream then goes into
    // its bad state. With a room of 0 this happens at the first byte.
    if (written_.size() >= room_)
      return traits_type::eof();
    written_ += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t room_;
  std::string written_;
};

// Like Tool(), but standard output ends after `room` bytes, so Ran::out is what got through and
// not what the tool tried to write. Standard error stays unlimited, because the failure is
// reported there.
Ran ToolWritingTo(FakeSystem& system, std::size_t room, const std::vector<std::string>& args,
                  std::string* written = nullptr) {
  FullDevice device(room);
  std::ostream out(&device);
  std::ostringstream err;
  const int code = RunHistoryTool(args, system, out, err);
  if (written)
    *written = device.written();
  return {code, device.written(), err.str()};
}

// Runs each command twice: first into a string, to learn its complete output, then into a device
// that is too small for it. A command that ignored the state of its output would end with
// kExitDone in the second run.
TEST(HistoryTool, EveryCommandFailsWhenItsOutputDoesNotAllGetOut) {
  const std::string failed =
      "varnel-history: could not write to standard output: No space left on device\n";
  struct Case {
    std::vector<std::string> args;
    std::size_t room;
  };
  const Case cases[] = {
      {{"show"}, 0},        {{"show"}, 4096},  // the first lines get out, the rest not
      {{"export", "-"}, 0}, {{"export", "-"}, 4096},
      {{"log"}, 0},         {{"figures", "overdue-chart"}, 0},
      {{"check"}, 0},       {{"import", "/in.csv"}, 0},
      {{"--help"}, 0},      {{"--version"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " with room for " + std::to_string(c.room));
    FakeSystem system;
    system.files["/in.csv"] = std::string(kCsvHead) + "527,,1,2,3,4,5\n";
    // This is only the reason to be quoted in the message. The first run succeeds with it set, so
    // the failure has to come from the stream itself.
    system.outputError = "No space left on device";
    std::ostringstream whole;
    std::ostringstream err;
    ASSERT_EQ(RunHistoryTool(c.args, system, whole, err), kExitDone) << err.str();
    // Without this, a room larger than the output would let the second run succeed, and the case
    // would test nothing. For the room of 4096 it requires show and export to write more than 4
    // KiB.
    ASSERT_GT(whole.str().size(), c.room);

    const Ran ran = ToolWritingTo(system, c.room, c.args);
    EXPECT_EQ(ran.code, kExitFailed);
    // What got out has to be an unchanged beginning of the complete output, cut at the last byte
    // that fitted.
    EXPECT_EQ(ran.out, whole.str().substr(0, c.room));
    EXPECT_TRUE(ran.err.ends_with(failed)) << ran.err;
  }
}

// An applied import first prints what it will change, then saves, then prints its closing text.
// The room decides where the output fails: at 0 the list is not shown, so nothing is saved; with
// room for exactly the list, the save has happened and the message must say so, although the exit
// code is kExitFailed in both runs.
TEST(HistoryTool, AChangeIsMadeOnlyOnceShownAndAnUnseenEndIsToldAsSuch) {
  FakeSystem system;
  system.outputError = "No space left on device";
  system.files["/in.csv"] = std::string(kCsvHead) + "527,,1,2,3,4,5\n";
  const Ran unseen = ToolWritingTo(system, 0, {"import", "/in.csv", "--apply"});
  EXPECT_EQ(unseen.code, kExitFailed);
  EXPECT_EQ(unseen.err,
            "varnel-history: could not write to standard output: No space left on device\n"
            "varnel-history: nothing was imported\n");
  EXPECT_FALSE(system.files.contains("/data/history.txt"));

  // Room for what the change is, not for the end: the change is made, and that is said.
  const std::string shown =
      "Importing 1 change:\n    527  Thursday February 27, 1997: new -> 1 2 3 4 5\n";
  // The device is full right after the last byte of the list, so the closing text is the first
  // thing to be lost.
  const Ran half = ToolWritingTo(system, shown.size(), {"import", "/in.csv", "--apply"});
  EXPECT_EQ(half.code, kExitFailed);
  EXPECT_EQ(half.out, shown);
  EXPECT_EQ(half.err,
            "varnel-history: could not write to standard output: No space left on device; the "
            "change was saved all the same ('varnel-history log' shows it)\n");
  ASSERT_TRUE(system.files.contains("/data/history.txt"));
  const std::string imported = system.files.at("/data/history.txt");
  EXPECT_EQ(ParseHistoryFile(imported)->drawCount(), 528);

  // Undo keeps to the same order: what it would take back cannot be shown, so the history file
  // stays as imported and the journal keeps its single entry.
  const Ran notUndone = ToolWritingTo(system, 0, {"undo"});
  EXPECT_EQ(notUndone.code, kExitFailed);
  EXPECT_TRUE(notUndone.err.ends_with("varnel-history: nothing was undone\n")) << notUndone.err;
  EXPECT_EQ(system.files.at("/data/history.txt"), imported);
  EXPECT_EQ(ParseJournal(system.files.at("/data/history.journal"))->size(), 1u);
}

TEST(HistoryTool, DrawsEnteredHereStayUnlessReplaceIsGiven) {
  FakeSystem system;
  const std::string saved = FormatHistoryFile(EnteredHistory());
  system.files["/data/history.txt"] = saved;
  // The file knows none of the draws entered here: the built-in history, and one other draw 527.
  std::string csv = kCsvHead;
  // Both rows disagree with draws entered in this data folder: draw 402 goes back to its built-in
  // numbers, ending in 18 instead of 19, and draw 527 gets other numbers. Draw 528 is not
  // mentioned, so a replaced history ends at 527.
  csv += "402,,15,4,3,31,18\n527,,9,10,11,12,13\n";
  system.files["/in.csv"] = csv;

  const Ran refused = Tool(system, {"import", "/in.csv", "--apply"});
  EXPECT_EQ(refused.code, kExitFailed);
  EXPECT_TRUE(Contains(refused.err,
                       "line 2: draw 402 was entered here as 15 4 3 31 19 and the "
                       "file has 15 4 3 31 18; --replace takes the file's numbers"))
      << refused.err;
  EXPECT_TRUE(Contains(refused.err, "line 3: draw 527 was entered here")) << refused.err;
  EXPECT_EQ(system.files.at("/data/history.txt"), saved);

  // With --replace the file wins. Draw 528 lies past its last row and is removed, which leaves 528
  // draws, 0 to 527.
  const Ran replaced = Tool(system, {"import", "/in.csv", "--apply", "--replace"});
  ASSERT_EQ(replaced.code, kExitDone) << replaced.err;
  EXPECT_TRUE(
      Contains(replaced.out, "402  Tuesday February  6, 1996: 15 4 3 31 19 -> 15 4 3 31 18"))
      << replaced.out;
  EXPECT_TRUE(Contains(replaced.out, "528  Friday February 28, 1997: 39 38 37 36 35 -> removed"));
  const auto now = ParseHistoryFile(system.files.at("/data/history.txt"));
  ASSERT_TRUE(now);
  EXPECT_EQ(now->drawCount(), 528);
  EXPECT_EQ(now->Archive(527), (Draw{{9, 10, 11, 12, 13}}));
  EXPECT_EQ(now->Archive(402), DrawHistory::Supplied().Archive(402));
}

TEST(HistoryTool, UndoTakesBackTheNewestChangeInEffectAndRedoBringsItBack) {
  FakeSystem system;
  std::string why;
  std::string notice;
  const std::string supplied = FormatHistoryFile(DrawHistory::Supplied());
  // 1: a Save of the program, one new draw.
  DrawHistory afterSave = DrawHistory::Supplied();
  afterSave.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  ASSERT_TRUE(system.SaveHistory("/data", afterSave, "save", &why, &notice));
  // The three texts kept here, supplied, savedOnce and imported, are the states between which the
  // steps below move. Comparing whole files shows that undo and redo restore a state exactly.
  const std::string savedOnce = system.files.at("/data/history.txt");
  // 2: an import that corrects draw 0 and adds another draw.
  system.files["/in.csv"] = std::string(kCsvHead) + "0,,1,2,3,4,5\n528,,6,7,8,9,10\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply"}).code, kExitDone);
  const std::string imported = system.files.at("/data/history.txt");

  // One command and the state it has to leave. The steps share a FakeSystem and build on each
  // other, so they cannot be reordered or run alone.
  struct Step {
    std::string command;
    int code;
    std::string said;     // in the output, or for a failure in the messages
    std::string history;  // the history file afterwards
  };
  // Entry n carries the time 12:00:0n, because the fake clock moves on by a second with each save,
  // and a command that fails saves nothing. The steps write entry 3 (undo 2), 4 (undo 1), 5 (redo
  // 4), 6 (redo 3) and 7 (undo 6). Undo looks for the newest change still in effect and passes
  // over other undos; redo takes the newest undo still in effect.
  const Step steps[] = {
      {"undo", kExitDone,
       "Undoing entry 2 (import, 2026-12-24T12:00:02+01:00): 2 changes:\n"
       "      0  Friday January 17, 1992: 1 2 3 4 5 -> 12 15 20 36 39\n"
       "    528  Friday February 28, 1997: 6 7 8 9 10 -> removed\n",
       savedOnce},
      // The undo just made is no change to take back: the save before it is.
      {"undo", kExitDone,
       "Undoing entry 1 (save, 2026-12-24T12:00:01+01:00): 1 change:\n"
       "    527  Thursday February 27, 1997: 1 2 3 4 5 -> removed\n"
       "Done. 'varnel-history redo' brings it back.\n",
       supplied},
      {"undo", kExitFailed, "every change in the journal is taken back already", supplied},
      // 5 and 6: redo brings back what the last undo took back, then the undo before it.
      {"redo", kExitDone,
       "Redoing what entry 4 (undo 1, 2026-12-24T12:00:04+01:00) took back: 1 change:\n"
       "    527  Thursday February 27, 1997: new -> 1 2 3 4 5\n",
       savedOnce},
      {"redo", kExitDone, "Redoing what entry 3 (undo 2, 2026-12-24T12:00:03+01:00) took back",
       imported},
      {"redo", kExitFailed, "everything undone has been redone, so there is nothing to redo",
       imported},
      // 7: a redo is a change like another.
      {"undo", kExitDone,
       "Undoing entry 6 (redo 3, 2026-12-24T12:00:06+01:00): 2 changes:", savedOnce},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.said);
    const Ran ran = Tool(system, {step.command});
    EXPECT_EQ(ran.code, step.code) << ran.err;
    EXPECT_TRUE(Contains(step.code == kExitDone ? ran.out : ran.err, step.said))
        << ran.out << ran.err;
    EXPECT_EQ(system.files.at("/data/history.txt"), step.history);
  }

  // Each entry taken back says by which entry that is in effect.
  const Ran log = Tool(system, {"log"});
  EXPECT_EQ(log.code, kExitDone);
  // Entry 2 was undone by 3, brought back by 6 and undone again by 7. Since 7 cancels 6, entry 3
  // is in effect once more, and that is the one the log names, not the latest entry that had to do
  // with it.
  EXPECT_TRUE(Contains(log.out,
                       "   1  2026-12-24T12:00:01+01:00  save\n"
                       "    527  Thursday February 27, 1997: new -> 1 2 3 4 5\n"
                       "   2  2026-12-24T12:00:02+01:00  import  (taken back by entry 3)\n"))
      << log.out;
  for (const std::string line : {
           "\n   3  2026-12-24T12:00:03+01:00  undo 2\n",
           "\n   4  2026-12-24T12:00:04+01:00  undo 1  (taken back by entry 5)\n",
           "\n   5  2026-12-24T12:00:05+01:00  redo 4\n",
           "\n   6  2026-12-24T12:00:06+01:00  redo 3  (taken back by entry 7)\n",
           "\n   7  2026-12-24T12:00:07+01:00  undo 6\n",
       }) {
    EXPECT_TRUE(Contains(log.out, line)) << line << log.out;
  }

  // 8: a new change ends what can be redone.
  system.files["/new.csv"] = std::string(kCsvHead) + "528,,11,12,13,14,15\n";
  // The history is back at savedOnce with draws up to 527, so draw 528 is free again and this
  // import continues without a gap. It becomes entry 8.
  ASSERT_EQ(Tool(system, {"import", "/new.csv", "--apply"}).code, kExitDone);
  const Ran ended = Tool(system, {"redo"});
  EXPECT_EQ(ended.code, kExitFailed);
  EXPECT_EQ(ended.err,
            "varnel-history: nothing to redo: entry 8 (import, 2026-12-24T12:00:08+01:00) came "
            "after the last undo, and a change ends what can be redone\n");

  // 9: undo N takes back entry N and everything after it.
  const Ran all = Tool(system, {"undo", "1"});
  // The eight entries are taken back as one change, and only the net effect counts: draws 527 and
  // 528 disappear, which makes two changes. Draw 0, corrected by entry 2, already has its supplied
  // numbers again and is not listed.
  ASSERT_EQ(all.code, kExitDone) << all.err;
  EXPECT_TRUE(Contains(all.out, "Undoing entries 1 to 8: 2 changes:")) << all.out;
  EXPECT_EQ(system.files.at("/data/history.txt"), supplied);
  const std::string after = Tool(system, {"log"}).out;
  EXPECT_TRUE(Contains(after, "   1  2026-12-24T12:00:01+01:00  save  (taken back by entry 9)\n"));
  EXPECT_TRUE(
      Contains(after, "   8  2026-12-24T12:00:08+01:00  import  (taken back by entry 9)\n"));
  EXPECT_TRUE(Contains(after, "   9  2026-12-24T12:00:09+01:00  undo 1..8\n"));
  EXPECT_EQ(Tool(system, {"check"}).code, kExitDone);
  // The journal ends at entry 9. A number past its end is well formed, so this is a failure and
  // not a mistake in usage.
  EXPECT_EQ(Tool(system, {"undo", "10"}).code, kExitFailed);
}

// A journal written before redo was there: an undo of an undo made its change again. Read now,
// that change is in effect, and undo takes it back.
TEST(HistoryTool, UndoReadsTheUndosOfAnOlderJournal) {
  FakeSystem system;
  std::string why;
  std::string notice;
  DrawHistory one = DrawHistory::Supplied();
  one.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  DrawHistory two = one;
  two.StoreDraw(DrawHistory::kNextRow, {6, 7, 8, 9, 10});
  ASSERT_TRUE(system.SaveHistory("/data", one, "save", &why, &notice));
  ASSERT_TRUE(system.SaveHistory("/data", two, "save", &why, &notice));
  ASSERT_TRUE(system.SaveHistory("/data", one, "undo 2", &why, &notice));
  // The journal now holds two saves, an undo of entry 2 and an undo of that undo, and the history
  // has both draws. Entry 4 cancels entry 3, so entry 2 counts as in effect.
  ASSERT_TRUE(system.SaveHistory("/data", two, "undo 3", &why, &notice));

  // Undo must go for entry 2, the save, and not for entry 4, the newest line. Taking back entry 4
  // would lead to the same draws, so the history alone would not tell the two apart; the message
  // does.
  const Ran undone = Tool(system, {"undo"});
  ASSERT_EQ(undone.code, kExitDone) << undone.err;
  EXPECT_TRUE(Contains(undone.out, "Undoing entry 2 (save, 2026-12-24T12:00:02+01:00): 1 change:"))
      << undone.out;
  EXPECT_EQ(system.files.at("/data/history.txt"), FormatHistoryFile(one));
  // What redo brings back is the undo just made.
  ASSERT_EQ(Tool(system, {"redo"}).code, kExitDone);
  EXPECT_EQ(system.files.at("/data/history.txt"), FormatHistoryFile(two));
}

TEST(HistoryTool, UndoAndCheckRefuseAHistoryChangedBehindTheJournal) {
  FakeSystem system;
  DrawHistory saved = DrawHistory::Supplied();
  saved.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  std::string why;
  std::string notice;
  ASSERT_TRUE(system.SaveHistory("/data", saved, "save", &why, &notice));
  // Someone wrote another draw 527 into the file by hand.
  saved.StoreDraw(DrawHistory::kRecentRows, {6, 7, 8, 9, 10});
  // Written straight into the file map and not through SaveHistory, so the journal knows nothing
  // of it: its entry 1 still says that draw 527 became 1 2 3 4 5, while the file has 6 7 8 9 10.
  system.files["/data/history.txt"] = FormatHistoryFile(saved);
  const std::string before = system.files.at("/data/history.txt");

  // Before it changes anything, undo compares the numbers an entry left behind with those in the
  // history. On a difference it stops, since going back would throw away numbers that the journal
  // has no record of.
  const Ran undo = Tool(system, {"undo"});
  EXPECT_EQ(undo.code, kExitFailed);
  EXPECT_TRUE(Contains(undo.err,
                       "cannot undo: entry 1 (save, 2026-12-24T12:00:01+01:00) does "
                       "not match the history: draw 527 should be 1 2 3 4 5 but is 6 7 "
                       "8 9 10. Nothing was changed."))
      << undo.err;
  EXPECT_EQ(system.files.at("/data/history.txt"), before);

  const Ran check = Tool(system, {"check"});
  // Check reports what it finds on standard output, as its result, and shows the trouble in the
  // exit code; the commands that need the file report on standard error.
  EXPECT_EQ(check.code, kExitFailed);
  EXPECT_TRUE(Contains(check.out, "/data/history.journal: NOT SOUND: entry 1")) << check.out;

  system.files["/data/history.journal"] += "garbage\n";
  const Ran damaged = Tool(system, {"log"});
  EXPECT_EQ(damaged.code, kExitFailed);
  EXPECT_TRUE(Contains(damaged.err, "/data/history.journal: line 3: not WHEN | ACTION"))
      << damaged.err;
  system.files["/data/history.txt"] = "not a history\n";
  EXPECT_TRUE(Contains(Tool(system, {"check"}).out, "/data/history.txt: NOT SOUND: line 1"));
  EXPECT_EQ(Tool(system, {"show"}).code, kExitFailed);
}

TEST(HistoryTool, ChangesAreRefusedWhileTheProgramRunsAndReadingStillWorks) {
  FakeSystem system;
  system.files["/data/history.txt"] = FormatHistoryFile(EnteredHistory());
  system.files["/in.csv"] = std::string(kCsvHead) + "529,,1,2,3,4,5\n";
  std::string why;
  std::string notice;
  // Saves the history that the file already holds, to give the journal an entry before the program
  // is marked as running.
  ASSERT_TRUE(system.SaveHistory("/data", EnteredHistory(), "save", &why, &notice));
  const std::map<std::string, std::string> before = system.files;
  system.programRunning = true;

  for (const std::vector<std::string>& change :
       {std::vector<std::string>{"import", "/in.csv", "--apply"}, {"undo"}, {"redo"}}) {
    // The lock is asked for before the journal is searched: there is no undo to bring back here,
    // and still redo answers that the program is running and not that there is nothing to redo.
    const Ran refused = Tool(system, change);
    EXPECT_EQ(refused.code, kExitFailed) << change[0];
    EXPECT_TRUE(Contains(refused.err,
                         "the Varnel Lottery Analyzer is running (pid 4242), and while it runs "
                         "it owns the history. Close it, then " +
                             change[0] + " again. Nothing was changed."))
        << refused.err;
  }
  EXPECT_EQ(system.files, before);
  // An import without --apply belongs to the reading commands, because its preview takes no lock
  // and writes no file.
  for (const std::vector<std::string>& reading : {std::vector<std::string>{"show"},
                                                  {"export", "-"},
                                                  {"log"},
                                                  {"check"},
                                                  {"figures", "overdue-chart"},
                                                  {"import", "/in.csv"}}) {
    EXPECT_EQ(Tool(system, reading).code, kExitDone) << reading[0];
  }
  EXPECT_EQ(system.files, before);
}

// A mistyped --data-dir is not an empty history: every command but an applied import refuses it.
TEST(HistoryTool, ADataFolderThatIsNotThereIsRefusedUnlessAnImportMakesIt) {
  // Both exports are listed because one would create a file, and undo appears with and without a
  // number. The import here is a preview; with --apply it may create the folder, which is tested
  // below.
  const std::vector<std::string> commands[] = {
      {"show"},
      {"export", "-"},
      {"export", "/out.csv"},
      {"import", "/in.csv"},
      {"log"},
      {"undo"},
      {"undo", "1"},
      {"redo"},
      {"check"},
      {"figures", "overdue-chart"},
  };
  const std::pair<std::string, std::string> folders[] = {
      {"/nowhere", "the folder does not exist"},
      {"/in.csv", "it is not a folder"},
  };
  // The second folder is the path of a file that exists, so FakeSystem reports it as no folder
  // rather than as missing, and the message gives that reason.
  for (const auto& [folder, why] : folders) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(folder + " " + testing::PrintToString(command));
      FakeSystem system;
      system.files["/in.csv"] = std::string(kCsvHead) + "527,,1,2,3,4,5\n";
      const std::map<std::string, std::string> before = system.files;
      std::vector<std::string> args = {"--data-dir", folder};
      args.insert(args.end(), command.begin(), command.end());
      const Ran ran = Tool(system, args);
      EXPECT_EQ(ran.code, kExitFailed);
      EXPECT_EQ(ran.err, "varnel-history: no saved history in " + folder + ": " + why + "\n");
      EXPECT_EQ(ran.out, "");
      EXPECT_EQ(system.files, before);
      // FakeSystem makes a folder when its lock is taken, so this also shows that the refused
      // command did not get as far as the lock.
      EXPECT_FALSE(system.folders.contains(folder));
    }
  }

  FakeSystem system;
  system.files["/in.csv"] = std::string(kCsvHead) + "527,,1,2,3,4,5\n";
  const Ran made = Tool(system, {"--data-dir", "/new", "import", "/in.csv", "--apply"});
  ASSERT_EQ(made.code, kExitDone) << made.err;
  // The notice goes to standard error although the import succeeds. Someone who mistyped the
  // folder thus learns that a new one was made.
  EXPECT_EQ(made.err, "varnel-history: made the folder /new for the history; it did not exist\n");
  EXPECT_TRUE(Contains(made.out, "Importing 1 change:")) << made.out;
  EXPECT_EQ(ParseHistoryFile(system.files.at("/new/history.txt"))->drawCount(), 528);
  // A bad file makes no folder.
  system.files["/bad.csv"] = std::string(kCsvHead) + "527,,1,2,3,4,40\n";
  // The rows are checked before the folder is taken, so a refused file leaves no empty folder
  // behind.
  EXPECT_EQ(Tool(system, {"--data-dir", "/other", "import", "/bad.csv", "--apply"}).code,
            kExitFailed);
  EXPECT_FALSE(system.folders.contains("/other"));
  // The program's own folder, before anything is saved, holds the built-in history.
  FakeSystem fresh;
  // Takes away even /data, the default folder. No --data-dir is given below, and for the default
  // folder a missing one is no error.
  fresh.folders.clear();
  const Ran shown = Tool(fresh, {"show", "--last", "1"});
  EXPECT_EQ(shown.code, kExitDone) << shown.err;
  EXPECT_EQ(shown.out, "  526  Tuesday February 25, 1997      5 25 26 36 38\n");
}

// Usage is checked first: a mistake in the command is reported as one whatever the folder.
TEST(HistoryTool, BadUsageIsReportedBeforeTheFolderOrTheRunningProgram) {
  const std::vector<std::string> cases[] = {
      {"undo", "x"},
      {"undo", "0"},
      {"undo", "1", "2"},
      {"redo", "1"},
      {"redo", "--apply"},
      {"import"},
      {"import", "/in.csv", "--apply", "--x"},
      {"import", "/in.csv", "--date-format"},
  };
  // Goes through the four combinations of running or not and folder there or not. The expected
  // answer stays the same, so a command checked too late would show up as a failure with another
  // exit code.
  for (const bool running : {false, true}) {
    for (const std::string folder : {"/data", "/nowhere"}) {
      for (const std::vector<std::string>& command : cases) {
        SCOPED_TRACE(folder + " " + testing::PrintToString(command));
        FakeSystem system;
        system.programRunning = running;
        std::vector<std::string> args = {"--data-dir", folder};
        args.insert(args.end(), command.begin(), command.end());
        const Ran ran = Tool(system, args);
        EXPECT_EQ(ran.code, kExitUsage) << ran.err;
        EXPECT_TRUE(ran.err.ends_with("Try 'varnel-history --help'.\n")) << ran.err;
        // A message about the running program would mean that the lock was tried before the
        // arguments were understood.
        EXPECT_FALSE(Contains(ran.err, "running")) << ran.err;
      }
    }
  }
}

TEST(HistoryTool, ShowListsTheDrawsInTheirStoredOrder) {
  FakeSystem system;
  const Ran all = Tool(system, {"show"});
  EXPECT_EQ(all.code, kExitDone);
  EXPECT_TRUE(all.out.starts_with("    0  Friday January 17, 1992       12 15 20 36 39\n"))
      << all.out;
  // The numbers of draw 7 are not in rising order, so a list that sorted them would fail here.
  EXPECT_TRUE(Contains(all.out, "\n    7  Friday March  6, 1992          6 15 11 16 32\n"));
  EXPECT_EQ(Tool(system, {"show", "--last", "2"}).out,
            "  525  Monday February 24, 1997      15 16 24 27 29\n"
            "  526  Tuesday February 25, 1997      5 25 26 36 38\n");
}

TEST(HistoryTool, BadUsageEndsWithExitCodeTwo) {
  // Several cases lie just past a limit: period 6 is too high for the frequency analyzer, while
  // skipping-habit takes 6 and refuses 7; number 40 is above 39; and draw 527 follows the newest
  // built-in draw, 526. The overdue chart is refused an option that other screens accept. An empty
  // command line is a mistake too, unlike --help.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"show", "--first", "3"},
      {"show", "--last"},
      {"show", "--last", "0"},
      {"export"},
      {"import"},
      {"log", "extra"},
      {"figures"},
      {"figures", "pie-chart"},
      {"figures", "frequency-analyzer", "--period", "6"},
      {"figures", "skipping-habit", "--period", "7"},
      {"figures", "overdue-chart", "--number", "3"},
      {"figures", "regression-analyzer", "--number", "40"},
      {"figures", "frequency-chart", "--draw", "527"},
      {"--data-dir"},
  };
  for (const std::vector<std::string>& args : cases) {
    FakeSystem system;
    const Ran ran = Tool(system, args);
    EXPECT_EQ(ran.code, kExitUsage) << testing::PrintToString(args);
    EXPECT_TRUE(Contains(ran.err, "Try 'varnel-history --help'.")) << ran.err;
  }
  FakeSystem system;
  const Ran help = Tool(system, {"--help"});
  EXPECT_EQ(help.code, kExitDone);
  EXPECT_TRUE(help.out.starts_with("Usage: varnel-history [--data-dir DIR] COMMAND")) << help.out;
  EXPECT_TRUE(Contains(help.out, "the program's own: /data\n"));
  EXPECT_EQ(Tool(system, {"--version"}).out, "varnel-history 9.8.7\n");
}

// The figures are the ones the screens' own tests check for the built-in history.
TEST(HistoryTool, FiguresAreWhatTheScreensShow) {
  struct Case {
    std::vector<std::string> args;
    std::string header;
    // Regular expressions, so the plus of "99+" has to be escaped, and [0-9.]+ stands where the
    // value is left open.
    std::vector<std::string> rows;  // patterns of whole lines
  };
  // Some rows can be worked out by hand. In the trend graph of number 1, x starts at 8 and grows
  // by one per draw, so draw 526 is at 8 + 526 = 534; when the graph starts at draw 526, that draw
  // is at 8. In the rows given, y starts from 220, gains 1 for a draw without the number and loses
  // 7 for one with it: 221, 222, 215, and 213 for number 26 in its first draw. In the regression
  // rows, 4.028 percent is 0.2007 squared.
  const Case cases[] = {
      {{"frequency-analyzer"}, "number,count", {"16,42", "33,24"}},
      {{"frequency-analyzer", "--period", "5"}, "number,count", {"29,5", "8,0", "20,0", "33,0"}},
      {{"regression-analyzer", "--number", "30"},
       "period,draws,regression_factor,correlation,correlation_squared_percent,frequency_percent",
       {"1,260,-0.32,-0.0702,0.493,13.46", "2,130,-0.81,-0.0930,0.864,12.31",
        "3,65,-0.09,-0.0057,0.003,9.23", "4,30,5.78,0.2007,4.028,6.67",
        "5,15,-7.14,-0.0908,0.824,13.33"}},
      {{"conjunction-analyzer", "--number", "1"},
       "number,kind,times",
       {"1,tested,35", "25,together,9", "17,together,1"}},
      {{"conjunction-analyzer", "--number", "1", "--period", "5"},
       "number,kind,times",
       {"1,tested,1", "6,together,1", "10,together,1", "22,together,1", "32,together,1",
        "2,together,0"}},
      {{"overdue-chart"},
       "number,rating,bar_height",
       {"29,0.000,0", "33,3.545,328", "20,[0-9.]+,300", "8,[0-9.]+,284"}},
      {{"skipping-habit", "--number", "29", "--period", "5"},
       "skip,count",
       {"0,1", "1,3", "6,2", "2,0", "99\\+,0"}},
      {{"skipping-habit", "--number", "12", "--period", "6"}, "skip,count", {"0,10"}},
      {{"frequency-chart", "--draw", "0"}, "number,count", {"12,1", "39,1", "1,0"}},
      {{"frequency-chart"}, "number,count", {"6,82", "23,55"}},
      {{"trend-graph", "--number", "1"},
       "index,date,drawn,x,y",
       {"0,1992-01-17,0,8,221", "1,1992-01-24,0,9,222", "2,1992-01-31,1,10,215",
        "526,1997-02-25,0,534,[0-9]+"}},
      {{"trend-graph", "--number", "26", "--draw", "526"},
       "index,date,drawn,x,y",
       {"526,1997-02-25,1,8,213"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeSystem system;
    std::vector<std::string> args = {"figures"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran ran = Tool(system, args);
    ASSERT_EQ(ran.code, kExitDone) << ran.err;
    EXPECT_TRUE(ran.out.starts_with(c.header + "\n")) << ran.out;
    // A row must fill a complete line, between two newlines, so "8,0" cannot be found inside
    // "18,0". The header is the first line, which leaves a newline before the first row too.
    for (const std::string& row : c.rows)
      EXPECT_TRUE(std::regex_search(ran.out, std::regex("\n" + row + "\n"))) << row;
  }
  // One line per number, per skip length, per draw.
  FakeSystem system;
  auto lines = [&](std::vector<std::string> args) {
    const std::string out = Tool(system, args).out;
    return std::count(out.begin(), out.end(), '\n');
  };
  // These are the header and 39 numbers, the header and 100 skip lengths (0 to 98 and "99+"), and
  // the header and draws 500 to 526, which are 27.
  EXPECT_EQ(lines({"figures", "frequency-analyzer"}), 40);
  EXPECT_EQ(lines({"figures", "skipping-habit"}), 101);
  EXPECT_EQ(lines({"figures", "trend-graph", "--draw", "500"}), 28);
}

}  // namespace
}  // namespace varnel::companion

namespace varnel::companion {
namespace {

// 262 draws: 252 of {35..39}, then ten whose counts were worked out by hand. Over the eight
// draws before 260, 1..5 are drawn twice, 6..35 once, 36..39 never; over the eight before 261,
// 1, 2, 3 and 20 twice, 36, 38 and 39 never, and 4 and 6 have been absent longest of the rest.
std::string StrategyHistoryFile() {
  std::vector<Draw> archive(252, Draw{{35, 36, 37, 38, 39}});
  // These ten follow the 252 equal draws, so they are draws 252 to 261. The window of eight before
  // 260 is 252 to 259 and the one before 261 is 253 to 260. Changing one of them changes the picks
  // and matches expected below.
  for (const Draw& d :
       {Draw{{1, 2, 3, 4, 5}}, Draw{{1, 2, 3, 4, 6}}, Draw{{7, 8, 9, 10, 11}},
        Draw{{12, 13, 14, 15, 16}}, Draw{{17, 18, 19, 20, 21}}, Draw{{22, 23, 24, 25, 26}},
        Draw{{27, 28, 29, 30, 31}}, Draw{{32, 33, 34, 35, 5}}, Draw{{1, 2, 3, 37, 20}},
        Draw{{4, 6, 36, 38, 39}}})
    archive.push_back(d);
  return FormatHistoryFile(DrawHistory::FromArchive(std::move(archive)).value());
}

TEST(HistoryTool, BacktestPlaysEachDrawWhatTheDrawsBeforeItPick) {
  FakeSystem system;
  system.files["/data/history.txt"] = StrategyHistoryFile();
  const std::string head = "index,n1,n2,n3,n4,n5,matches\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A tie goes to the lower number. Before draw 261, hot takes 1, 2, 3 and 20 with two hits and
  // then 4, the lowest with one; draw 261 holds 4, so there is one match. Cold takes the absent
  // 36, 38 and 39, then 4 and 5, for four matches. Overdue prefers 4 and 6, last seen in draw 253,
  // to 5, seen in 259, and matches all five.
  const Case cases[] = {
      {{"hot"}, head + "260,1,2,3,4,5,3\n261,1,2,3,4,20,1\n"},
      {{"cold"}, head + "260,6,36,37,38,39,1\n261,4,5,36,38,39,4\n"},
      {{"overdue"}, head + "260,1,36,37,38,39,2\n261,4,6,36,38,39,5\n"},
      {{"overdue", "--from", "261"}, head + "261,4,6,36,38,39,5\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"backtest"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--last", "8"});
    // A case that is just a strategy is played from draw 260; the other one names its own start
    // and must not get a second --from.
    if (c.args.size() == 1)
      args.insert(args.end(), {"--from", "260"});
    SCOPED_TRACE(testing::PrintToString(args));
    const Ran ran = Tool(system, args);
    EXPECT_EQ(ran.code, kExitDone) << ran.err;
    EXPECT_EQ(ran.out, c.out);
  }
  // Hot's four matches over two draws: of the 575757^2 pairs of tickets, those whose matches
  // add to four or more (counted from the tickets matching 0..5: 278256, 231880, 59840, 5610,
  // 170, 1).
  const double pairs = 2.0 * 278256 * (170 + 1) + 2.0 * 231880 * (5610 + 170 + 1) +
                       59840.0 * 59840 + 2.0 * 59840 * (5610 + 170 + 1) +
                       (5610.0 + 170 + 1) * (5610.0 + 170 + 1);
  // Hot matched 3 and 1 numbers, four in total. Five numbers out of 39 are expected to match 5 * 5
  // / 39 of a draw's five, so two draws give 50 / 39 = 1.282. The p value is the share of ticket
  // pairs that do at least as well as four.
  const Ran summary =
      Tool(system, {"backtest", "hot", "--last", "8", "--from", "260", "--summary"});
  ASSERT_EQ(summary.code, kExitDone) << summary.err;
  const std::string row = "hot,2,4,1.2820512820512822,";
  ASSERT_TRUE(summary.out.starts_with("strategy,draws,matches,expected,p_value\n" + row))
      << summary.out;
  // The p value is the last column, so the text after the known part of the row begins with it,
  // and std::stod stops at the newline.
  const double p = std::stod(summary.out.substr(summary.out.find(row) + row.size()));
  // Compares the ratio with 1, which makes the tolerance relative to a p value that is itself
  // small.
  EXPECT_NEAR(p / (pairs / (575757.0 * 575757.0)), 1.0, 1e-12);

  // By default each draw from the 130th is played from the 130 before it.
  const Ran random = Tool(system, {"backtest", "random"});
  ASSERT_EQ(random.code, kExitDone) << random.err;
  // One header and draws 130 to 261, which are 132 lines. The numbers that the random strategy
  // picks are left open; the test asks for the count of lines and the first index.
  EXPECT_EQ(std::count(random.out.begin(), random.out.end(), '\n'), 1 + 262 - 130);
  EXPECT_TRUE(random.out.starts_with(head + "130,")) << random.out.substr(0, 80);
}

TEST(HistoryTool, BacktestRefusesWhatItCannotPlay) {
  // The limits depend on the history. With 262 draws, a window of 262 leaves no draw to play and
  // 261 is the largest allowed. Draw 129 has 129 draws before it, one fewer than the default
  // window of 130, and with --last 10 draw 9 is one short in the same way.
  const std::vector<std::vector<std::string>> cases = {
      {"backtest"},
      {"backtest", "warm"},
      {"backtest", "Hot"},
      {"backtest", "hot", "cold"},
      {"backtest", "hot", "--last"},
      {"backtest", "hot", "--last", "0"},
      {"backtest", "hot", "--last", "x"},
      {"backtest", "hot", "--last", "262"},  // no draw left to play
      {"backtest", "hot", "--from", "129"},  // fewer than 130 before it
      {"backtest", "hot", "--last", "10", "--from", "9"},
      {"backtest", "hot", "--from", "262"},  // past the newest
      {"backtest", "hot", "--summary", "extra"},
      {"backtest", "hot", "--period", "1"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    FakeSystem system;
    // Without this file the built-in history of 527 draws would be used, and then --last 262 and
    // --from 262 would be within range.
    system.files["/data/history.txt"] = StrategyHistoryFile();
    const Ran ran = Tool(system, args);
    // Even the cases that need the draw count to be judged end as mistakes in usage and point to
    // the help, and no line of output may have been written by then.
    EXPECT_EQ(ran.code, kExitUsage) << ran.err;
    EXPECT_TRUE(ran.out.empty()) << ran.out;
    EXPECT_TRUE(ran.err.starts_with("varnel-history: ")) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("Try 'varnel-history --help'.\n")) << ran.err;
  }
  FakeSystem system;
  system.files["/data/history.txt"] = StrategyHistoryFile();
  // The exit code is the same for the whole list, so these two look at the text as well, to tell a
  // start that is too early from a window that is too long.
  EXPECT_TRUE(Contains(Tool(system, {"backtest", "hot", "--from", "129"}).err,
                       "fewer than 130 draws before it"));
  EXPECT_TRUE(Contains(Tool(system, {"backtest", "hot", "--last", "262"}).err,
                       "the history has 262 draws, so D is at most 261"));
  EXPECT_TRUE(Contains(Tool(system, {"--help"}).out, "backtest hot|cold|overdue|random"));
}

}  // namespace
}  // namespace varnel::companion
