#include "companion/history_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "history/history_file.h"
#include "history/journal.h"

namespace varnel::companion {
namespace {

// The machine in memory: files by path, the program's lock as a flag.
class FakeSystem : public ToolSystem {
 public:
  std::map<std::string, std::string> files;
  std::string standardInput;
  bool programRunning = false;

  std::string Version() override { return "9.8.7"; }
  std::string DefaultDataFolder() override { return "/data"; }
  std::string HistoryPath(const std::string& folder) override { return folder + "/history.txt"; }
  std::string JournalPath(const std::string& folder) override {
    return folder + "/history.journal";
  }
  FileText ReadFile(const std::string& path) override {
    if (path == "-")
      return {standardInput, false, {}};
    const auto it = files.find(path);
    if (it == files.end())
      return {std::nullopt, true, "there is no such file"};
    return {it->second, false, {}};
  }
  bool WriteNewFile(const std::string& path, std::string_view text, std::string* error) override {
    if (files.contains(path)) {
      *error = "the file exists already";
      return false;
    }
    files[path] = std::string(text);
    return true;
  }
  // As the program's store does: the change against the file is journalled, then the file is
  // replaced.
  bool SaveHistory(const std::string& folder, const DrawHistory& history, const std::string& action,
                   std::string*, std::string*) override {
    const FileText old = ReadFile(HistoryPath(folder));
    const DrawHistory before = old.text ? *ParseHistoryFile(*old.text) : DrawHistory::Supplied();
    std::string& journal = files[JournalPath(folder)];
    if (journal.empty())
      journal = std::string(kJournalHeader) + "\n";
    journal +=
        FormatJournalEntry({"2026-12-24T12:00:0" + std::to_string(++saves_) + "+01:00", action,
                            DiffHistories(before.ArchiveView(), history.ArchiveView())});
    files[HistoryPath(folder)] = FormatHistoryFile(history);
    return true;
  }
  bool TakeDataFolder(const std::string&, std::string* holder, std::string*) override {
    if (programRunning)
      *holder = "the analyzer, pid 4242";
    return !programRunning;
  }

 private:
  int saves_ = 0;
};

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

Ran Tool(FakeSystem& system, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunHistoryTool(args, system, out, err);
  return {code, out.str(), err.str()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The built-in history with draw 402 corrected and two draws appended, as the program saves it.
DrawHistory EnteredHistory() {
  DrawHistory history = DrawHistory::Supplied();
  history.StoreDraw(402 - history.drawCount() + DrawHistory::kNextRow, {15, 4, 3, 31, 19});
  history.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  history.StoreDraw(DrawHistory::kNextRow, {39, 38, 37, 36, 35});
  return history;
}

const char kCsvHead[] = "index,date,n1,n2,n3,n4,n5\n";

TEST(HistoryTool, ExportThenImportGivesTheSameHistory) {
  FakeSystem system;
  const std::string saved = FormatHistoryFile(EnteredHistory());
  system.files["/data/history.txt"] = saved;

  const Ran exported = Tool(system, {"export", "/backup.csv"});
  ASSERT_EQ(exported.code, kExitDone) << exported.err;
  const std::string& csv = system.files.at("/backup.csv");
  EXPECT_TRUE(csv.starts_with("index,date,n1,n2,n3,n4,n5\n0,1992-01-17,12,15,20,36,39\n")) << csv;
  EXPECT_TRUE(Contains(csv, "\n402,1996-02-06,15,4,3,31,19\n"));
  EXPECT_TRUE(csv.ends_with("\n527,1997-02-27,1,2,3,4,5\n528,1997-02-28,39,38,37,36,35\n"));
  EXPECT_EQ(Tool(system, {"export", "-"}).out, csv);
  // An existing file is never written over.
  EXPECT_EQ(Tool(system, {"export", "/backup.csv"}).code, kExitFailed);

  // Another machine: nothing saved there yet. The preview changes nothing.
  const Ran preview = Tool(system, {"--data-dir", "/other", "import", "/backup.csv"});
  EXPECT_EQ(preview.code, kExitDone) << preview.err;
  EXPECT_TRUE(Contains(preview.out, "Importing would make 3 changes:")) << preview.out;
  EXPECT_TRUE(Contains(preview.out, "527  Thursday February 27, 1997: new -> 1 2 3 4 5"));
  EXPECT_FALSE(system.files.contains("/other/history.txt"));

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
  EXPECT_EQ(ParseJournal(system.files.at("/other/history.journal"))->size(), 1u);
}

TEST(HistoryTool, FiveNumbersALineAreTheHistoryFromTheFirstDraw) {
  FakeSystem system;
  std::string plain;
  const DrawHistory entered = EnteredHistory();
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
  const std::string good = "527,1997-02-27,1,2,3,4,5\n";
  const Case cases[] = {
      {std::string(kCsvHead) + good + "528,,1,2,3,4\n", "/in.csv: line 3: 6 fields where 7"},
      {std::string(kCsvHead) + "527,,1,2,3,4,x\n", "line 2: \"x\" is not a number"},
      {std::string(kCsvHead) + "527,,1,2,3,4,40\n", "line 2: the number 40 is outside 1 to 39"},
      {std::string(kCsvHead) + "527,,0,2,3,4,5\n", "line 2: the number 0 is outside 1 to 39"},
      {std::string(kCsvHead) + "527,,1,2,3,4,1\n", "line 2: the number 1 appears twice"},
      {std::string(kCsvHead) + "-1,,1,2,3,4,5\n", "line 2: the index \"-1\" is not a draw index"},
      {std::string(kCsvHead) + "527,27.2.1997,1,2,3,4,5\n",
       "line 2: the date \"27.2.1997\" is not written YYYY-MM-DD"},
      {std::string(kCsvHead) + "527,1997-02-26,1,2,3,4,5\n",
       "line 2: the date 1997-02-26 is not the date of draw 527, which is Thursday February 27, "
       "1997 (1997-02-27)"},
      {std::string(kCsvHead) + good + good, "line 3: draw 527 comes after draw 527"},
      {std::string(kCsvHead) + "530,,1,2,3,4,5\n",
       "line 2: draw 530 would leave a gap: the history holds draws 0 to 526, so the next one is "
       "527"},
      {"index,when,a,b,c,d,e\n" + good, "line 1: the header must be index,date,n1,n2,n3,n4,n5"},
      {"12 15 20 36 39\n3 6 15 27\n", "line 2: 4 numbers where five were expected"},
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
    EXPECT_EQ(ran.out, "");
    EXPECT_FALSE(system.files.contains("/data/history.txt"));
    EXPECT_FALSE(system.files.contains("/data/history.journal"));
  }
}

TEST(HistoryTool, DrawsEnteredHereStayUnlessReplaceIsGiven) {
  FakeSystem system;
  const std::string saved = FormatHistoryFile(EnteredHistory());
  system.files["/data/history.txt"] = saved;
  // The file knows none of the draws entered here: the built-in history, and one other draw 527.
  std::string csv = kCsvHead;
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

TEST(HistoryTool, UndoTakesBackASaveAnImportAndItself) {
  FakeSystem system;
  std::string why;
  std::string notice;
  // A Save of the program: one new draw.
  DrawHistory afterSave = DrawHistory::Supplied();
  afterSave.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  ASSERT_TRUE(system.SaveHistory("/data", afterSave, "save", &why, &notice));
  const std::string savedOnce = system.files.at("/data/history.txt");
  // Then an import that corrects draw 0 and adds another draw.
  system.files["/in.csv"] = std::string(kCsvHead) + "0,,1,2,3,4,5\n528,,6,7,8,9,10\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply"}).code, kExitDone);

  const Ran undone = Tool(system, {"undo"});
  ASSERT_EQ(undone.code, kExitDone) << undone.err;
  EXPECT_TRUE(Contains(undone.out, "Undoing entry 2: 2 changes:")) << undone.out;
  EXPECT_EQ(system.files.at("/data/history.txt"), savedOnce);

  // Undoing the undo makes the import again; undo 1 then goes back past everything.
  ASSERT_EQ(Tool(system, {"undo"}).code, kExitDone);
  EXPECT_EQ(ParseHistoryFile(system.files.at("/data/history.txt"))->drawCount(), 529);
  const Ran all = Tool(system, {"undo", "1"});
  ASSERT_EQ(all.code, kExitDone) << all.err;
  EXPECT_TRUE(Contains(all.out, "Undoing entries 1 to 4: 3 changes:")) << all.out;
  EXPECT_EQ(system.files.at("/data/history.txt"), FormatHistoryFile(DrawHistory::Supplied()));

  const Ran log = Tool(system, {"log"});
  EXPECT_EQ(log.code, kExitDone);
  EXPECT_TRUE(Contains(log.out,
                       "   1  2026-12-24T12:00:01+01:00  save\n"
                       "    527  Thursday February 27, 1997: new -> 1 2 3 4 5\n"))
      << log.out;
  EXPECT_TRUE(Contains(log.out, "   3  2026-12-24T12:00:03+01:00  undo 2\n")) << log.out;
  EXPECT_TRUE(Contains(log.out, "   4  2026-12-24T12:00:04+01:00  undo 3\n")) << log.out;
  EXPECT_TRUE(Contains(log.out, "   5  2026-12-24T12:00:05+01:00  undo 1..4\n")) << log.out;
  EXPECT_EQ(Tool(system, {"check"}).code, kExitDone);

  EXPECT_EQ(Tool(system, {"undo", "9"}).code, kExitFailed);
  EXPECT_EQ(Tool(system, {"undo", "x"}).code, kExitUsage);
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
  system.files["/data/history.txt"] = FormatHistoryFile(saved);
  const std::string before = system.files.at("/data/history.txt");

  const Ran undo = Tool(system, {"undo"});
  EXPECT_EQ(undo.code, kExitFailed);
  EXPECT_TRUE(Contains(undo.err,
                       "cannot undo: entry 1 (save, 2026-12-24T12:00:01+01:00) does "
                       "not match the history: draw 527 should be 1 2 3 4 5 but is 6 7 "
                       "8 9 10. Nothing was changed."))
      << undo.err;
  EXPECT_EQ(system.files.at("/data/history.txt"), before);

  const Ran check = Tool(system, {"check"});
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
  ASSERT_TRUE(system.SaveHistory("/data", EnteredHistory(), "save", &why, &notice));
  const std::map<std::string, std::string> before = system.files;
  system.programRunning = true;

  for (const std::vector<std::string>& change :
       {std::vector<std::string>{"import", "/in.csv", "--apply"}, {"undo"}}) {
    const Ran refused = Tool(system, change);
    EXPECT_EQ(refused.code, kExitFailed) << change[0];
    EXPECT_TRUE(Contains(refused.err,
                         "the Varnel Lottery Analyzer is running (pid 4242), and while it runs "
                         "it owns the history. Close it, then " +
                             change[0] + " again. Nothing was changed."))
        << refused.err;
  }
  EXPECT_EQ(system.files, before);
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

TEST(HistoryTool, ShowListsTheDrawsInTheirStoredOrder) {
  FakeSystem system;
  const Ran all = Tool(system, {"show"});
  EXPECT_EQ(all.code, kExitDone);
  EXPECT_TRUE(all.out.starts_with("    0  Friday January 17, 1992       12 15 20 36 39\n"))
      << all.out;
  EXPECT_TRUE(Contains(all.out, "\n    7  Friday March  6, 1992          6 15 11 16 32\n"));
  EXPECT_EQ(Tool(system, {"show", "--last", "2"}).out,
            "  525  Monday February 24, 1997      15 16 24 27 29\n"
            "  526  Tuesday February 25, 1997      5 25 26 36 38\n");
}

TEST(HistoryTool, BadUsageEndsWithExitCodeTwo) {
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
    std::vector<std::string> rows;  // patterns of whole lines
  };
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
    for (const std::string& row : c.rows)
      EXPECT_TRUE(std::regex_search(ran.out, std::regex("\n" + row + "\n"))) << row;
  }
  // One line per number, per skip length, per draw.
  FakeSystem system;
  auto lines = [&](std::vector<std::string> args) {
    const std::string out = Tool(system, args).out;
    return std::count(out.begin(), out.end(), '\n');
  };
  EXPECT_EQ(lines({"figures", "frequency-analyzer"}), 40);
  EXPECT_EQ(lines({"figures", "skipping-habit"}), 101);
  EXPECT_EQ(lines({"figures", "trend-graph", "--draw", "500"}), 28);
}

}  // namespace
}  // namespace varnel::companion
