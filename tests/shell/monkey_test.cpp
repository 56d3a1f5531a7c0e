// A long random run over the whole program, headless: commands (every id of the command table
// and ids no table knows) and clicks (inside and outside the windows, on the active window and
// on those beneath it), with the screens painted as the platform would. After every step it
// checks what must hold whatever was pressed. The run is reproducible from its seed; set
// VARNEL_MONKEY_SEED and VARNEL_MONKEY_STEPS to run another or a longer one by hand.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "dates/data_entry_window.h"
#include "history/history_file.h"
#include "history_invariants.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;

// The screens by ScreenState: title, menu and how many windows are open while it is on top.
struct ScreenRow {
  const char* title;
  const char* menu;
  int windows;
};
constexpr ScreenRow kScreens[14] = {
    {"Varnel Lottery Analyzer", "menum", 1},
    {"Frequency Analyzer", "menu1", 2},
    {"Regression Analyzer", "menu2", 2},
    {"Conjunction Analyzer", "menu3", 2},
    {"'OVERDUE' Chart", "menu4", 2},
    {"Frequency Chart - Select Date", "menu5", 2},
    {"Patterns", "menu6", 2},
    {"Enter New or Change Old Data - Select Date", "menu7", 2},
    {"Archives - Trend Graph Select Date", "menu8", 2},
    {"Skipping Habit Table", "menu9", 2},
    {"Random Numbers Generator", "menu0", 2},
    {"Frequency Chart", "menu_1", 3},
    {"Trend Graph", "menu_2", 3},
    {"Enter New Data", "menu_3", 3},
};

constexpr int kMainMenuItems[] = {kAboutVarnel,
                                  kFrequencyAnalyzerHelp,
                                  kRegressionAnalyzerHelp,
                                  kConjunctionAnalyzerHelp,
                                  kOverdueChartHelp,
                                  kFrequencyChartHelp,
                                  kPatternsHelp,
                                  kEnterNewOrChangeOldDataHelp,
                                  kArchivesAndTrendGraphHelp,
                                  kSkippingHabitTableHelp,
                                  kRandomGeneratorHelp};
constexpr int kStepItems[] = {kGoBack100,    kGoBack200,    kGoBack500,    kGoBack1000,
                              kGoForward100, kGoForward200, kGoForward500, kGoForward1000};

// Every command id that some item of a menu sends, in menu order.
std::vector<int> MenuCommandIds(const std::vector<MenuEntry>& entries) {
  std::vector<int> ids;
  for (const MenuEntry& entry : entries) {
    if (entry.id > 0)
      ids.push_back(entry.id);
    for (int id : MenuCommandIds(entry.items))
      ids.push_back(id);
  }
  return ids;
}

// Every id the command table knows.
std::vector<int> TableIds() {
  std::vector<int> ids = {kAboutVarnel,
                          kExitProgram,
                          kExit,
                          kNumberDown,
                          kNumberUp,
                          kExitView,
                          kGenerateNewRandomNumbers,
                          kOpenView,
                          kChartSelectDateHelp,
                          kChartViewHelp,
                          kEntrySelectDateHelp,
                          kEntryViewHelp,
                          kGraphSelectDateHelp,
                          kGraphViewHelp};
  auto range = [&ids](int first, int last) {
    for (int id = first; id <= last; ++id)
      ids.push_back(id);
  };
  range(kDraws260, kDraws15);
  range(kFrequencyAnalyses, kRandomGenerator);
  range(kOneDrawBack, kLastEnteredDraw);
  range(kMyNumbers, kKeepAsMyNumbers);
  range(kPast260Draws, kSinceJanuary17);
  range(kFrequencyAnalyzerHelp, kRandomGeneratorHelp);
  range(kGoBack100, kGoBack1000);
  range(kGoForward100, kGoForward1000);
  range(kNumberToTest1, kNumberToTest39);
  range(CmCalendarUpdate, CmEntryGridUpdate);
  return ids;
}

// Ids next to the known ones, and far from them.
const std::vector<int> kUnknownIds = {
    INT_MIN, -65536, -1,   0,    1,    11,   13,   100,   107,   108,   119,   300,    305,
    400,     405,    600,  640,  716,  722,  999,  1011,  1012,  1014,  1018,  1027,   1049,
    1052,    1130,   1133, 1150, 1153, 1160, 1163, 11114, 11119, 32767, 65535, INT_MAX};

// One step, as it was taken: a command or a click, sent to the window `depth` levels below the
// top (0 = the active window).
struct Action {
  bool click = false;
  int depth = 0;
  int id = 0;
  int x = 0;
  int y = 0;

  std::string Text() const {
    std::string where = depth == 0 ? "" : " to the window " + std::to_string(depth) + " below";
    if (click)
      return "click " + std::to_string(x) + "," + std::to_string(y) + where;
    return "command " + std::to_string(id) + where;
  }
};

// How many of each thing a run did, to show that it reached what it should.
struct Tally {
  int commands = 0;
  int clicks = 0;
  int paints = 0;
  int saves = 0;
  int changes = 0;  // saves that changed a draw or added one
  int appends = 0;
  int failedSaves = 0;
  int dialogs = 0;
  int messages = 0;
  int restarts = 0;
  std::set<int> states;
  int stepsIn[14] = {};
};

class Monkey {
 public:
  explicit Monkey(std::uint32_t seed) : random_(seed), tableIds_(TableIds()) {
    Start(DrawHistory::Supplied());
  }

  // Takes `steps` steps; returns the first thing that broke, with the steps that led to it, or
  // an empty string.
  std::string Run(int steps) {
    for (int step = 1; step <= steps; ++step) {
      const int stateBefore = app_->state().screenState;
      // Only data entry changes the history.
      std::optional<DrawHistory> before;
      if (stateBefore == screens::kDataEntry)
        before = app_->history();
      const Action action = Choose();
      trail_.push_back(action);
      if (trail_.size() > 200)
        trail_.pop_front();
      Take(action);
      std::string broken = AfterStep(action, stateBefore, before);
      if (!broken.empty())
        return "step " + std::to_string(step) + ", " + action.Text() + ": " + broken + Trail();
    }
    return {};
  }

  const Tally& tally() const { return tally_; }

 private:
  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  void Start(DrawHistory history) {
    app_.reset();
    platform_ = std::make_unique<FakePlatform>();
    app_ = std::make_unique<Application>(*platform_, std::move(history), ProgramScreens());
    app_->Start();
    trail_.clear();
  }

  int RandomCoordinate(int inside) {
    switch (Below(10)) {
      case 0:  // far outside, up to what an int holds
        return std::vector<int>{INT_MIN, INT_MIN + 1, -32768, 32767, INT_MAX}[Below(5)];
      case 1:
        return -1 - static_cast<int>(Below(2000));
      case 2:
        return inside + static_cast<int>(Below(2000));
      default:
        return static_cast<int>(Below(static_cast<unsigned>(inside)));
    }
  }

  Action Choose() {
    // A user presses a button several times over, often: steps through the draws, say.
    if (!trail_.empty() && !trail_.back().click && Below(10) < 3 &&
        trail_.back().depth < app_->windowCount()) {
      return trail_.back();
    }
    Action a;
    // Mostly the active window, as a user does; sometimes a window beneath it, whose handlers
    // must leave the screen on top alone.
    if (app_->windowCount() > 1 && Below(10) == 0)
      a.depth = 1 + static_cast<int>(Below(static_cast<unsigned>(app_->windowCount() - 1)));
    // The screens that take clicks get more of them; on data entry most land on a number of the
    // grid, so that entries change, fill up and get saved.
    const int state = app_->state().screenState;
    unsigned clickShare = 30;
    if (a.depth == 0 && (state == screens::kConjunctionAnalyzer || state == screens::kPatterns))
      clickShare = 50;
    if (a.depth == 0 && state == screens::kDataEntry)
      clickShare = 80;
    if (Below(100) < clickShare) {
      a.click = true;
      a.x = RandomCoordinate(kClientWidth);
      a.y = RandomCoordinate(kClientHeight);
      if (a.depth == 0 && state == screens::kDataEntry && Below(5) < 3) {
        // Once five are chosen, a chosen number (to take it back) as often as any other.
        const DataEntryWindow& entry = dynamic_cast<DataEntryWindow&>(app_->activeWindow());
        int n = static_cast<int>(Below(kHighestNumber)) + 1;
        if (entry.entryValid() && Below(2) == 0)
          n = entry.entryNumbers()[Below(kNumbersPerDraw)];
        a.x = 54 + 41 * ((n - 1) / 7) + 18;
        a.y = 141 + 39 * ((n - 1) % 7) + 17;
      }
      return a;
    }
    const unsigned kind = Below(70);
    if (kind < 10) {
      a.id = kUnknownIds[Below(static_cast<unsigned>(kUnknownIds.size()))];
    } else if (kind < 50) {
      // What the window offers: its buttons, or its menu's items.
      MainWindow& w = platform_->Top(a.depth).window();
      std::vector<int> offered;
      if (Below(2) == 0) {
        offered = MenuCommandIds(w.menu().popups);
      } else {
        for (const ButtonSpec& b : w.buttons())
          offered.push_back(b.id);
      }
      a.id = offered[Below(static_cast<unsigned>(offered.size()))];
    } else {
      a.id = tableIds_[Below(static_cast<unsigned>(tableIds_.size()))];
    }
    return a;
  }

  void Take(const Action& a) {
    // Saves fail now and then, as on a full disk.
    platform_->keepError = Below(4) == 0 ? "No space left on device" : "";
    MainWindow& w = platform_->Top(a.depth).window();
    if (a.click) {
      ++tally_.clicks;
      app_->LeftButtonDown(w, a.x, a.y);
    } else {
      ++tally_.commands;
      app_->Command(w, a.id);
    }
  }

  std::string AfterStep(const Action& a, int stateBefore,
                        const std::optional<DrawHistory>& before) {
    if (!app_->running()) {
      if (a.click || a.id != kExitProgram || stateBefore != screens::kMain || a.depth != 0)
        return "the program ended";
      if (!platform_->quit)
        return "the program ended without leaving its message loop";
      return Restart();
    }
    // Before the platform paints, since a click may come first, and after.
    std::string broken = BrokenInvariant();
    if (broken.empty() && platform_->PaintDue(*app_)) {
      ++tally_.paints;
      broken = BrokenInvariant();
    }
    if (broken.empty())
      broken = CheckSaves(stateBefore, before);
    // Dialogs and messages are recorded, not shown: nothing waits for a user.
    for (int i = 0; i < platform_->open(); ++i) {
      FakeHost& host = platform_->Top(i);
      tally_.dialogs += static_cast<int>(host.dialogs.size());
      host.dialogs.clear();
      host.drawn.Clear();
    }
    tally_.messages += static_cast<int>(platform_->told.size());
    platform_->told.clear();
    tally_.states.insert(app_->state().screenState);
    ++tally_.stepsIn[app_->state().screenState];
    return broken;
  }

  // What a Save kept must be what the program holds, and a change that could not be kept must
  // have been told; the next start reads the last history kept.
  std::string CheckSaves(int stateBefore, const std::optional<DrawHistory>& before) {
    const bool failing = !platform_->keepError.empty();
    if (!platform_->kept.empty()) {
      ++tally_.saves;
      if (testing_support::FirstDifferentDraw(platform_->kept.back(), app_->history()) >= 0)
        return "a Save kept a history other than the one the program holds";
      if (before && testing_support::FirstDifferentDraw(*before, app_->history()) >= 0)
        ++tally_.changes;
      if (before && app_->history().drawCount() > before->drawCount())
        ++tally_.appends;
      saved_ = platform_->kept.back();
      platform_->kept.clear();
    } else if (before && testing_support::FirstDifferentDraw(*before, app_->history()) >= 0) {
      if (!failing)
        return "the history changed, and nothing was saved";
      if (platform_->told.empty())
        return "the history changed, could not be saved, and the user was not told";
    }
    if (failing && stateBefore == screens::kDataEntry && !platform_->told.empty())
      ++tally_.failedSaves;
    return {};
  }

  // The program ended as asked; it starts again from what was saved, read back from its text.
  // Now and then it starts instead on a history whose ring is full to its last slot, as another
  // user's saved history may be, so that the next new draw turns the ring.
  std::string Restart() {
    ++tally_.restarts;
    DrawHistory history = saved_ ? *saved_ : DrawHistory::Supplied();
    if (Below(3) == 0) {
      std::vector<Draw> archive;
      const std::size_t count = DrawHistory::kRingSlots * (2 + Below(2));
      for (std::size_t d = 0; d < count; ++d)
        archive.push_back(DrawHistory::Supplied().Archive(static_cast<int>(d % 527)));
      history = *DrawHistory::FromArchive(std::move(archive));
      saved_.reset();
    }
    std::string why;
    std::optional<DrawHistory> loaded = ParseHistoryFile(FormatHistoryFile(history), &why);
    if (!loaded)
      return "the saved history does not read back: " + why;
    if (testing_support::FirstDifferentDraw(*loaded, history) >= 0)
      return "the saved history reads back with other draws";
    Start(std::move(*loaded));
    return BrokenInvariant();
  }

  std::string BrokenInvariant() {
    const SharedState& s = app_->state();
    const DrawHistory& h = app_->history();
    if (s.screenState < 0 || s.screenState > 13)
      return "ScreenState " + std::to_string(s.screenState);
    const ScreenRow& row = kScreens[s.screenState];
    const std::string state = "in ScreenState " + std::to_string(s.screenState) + ", ";
    if (app_->windowCount() != row.windows || platform_->open() != row.windows)
      return state + std::to_string(app_->windowCount()) + " windows are open (" +
             std::to_string(platform_->open()) + " shown)";
    MainWindow& top = app_->activeWindow();
    if (top.title() != row.title || top.menu().name != row.menu)
      return state + "the active window is \"" + top.title() + "\" with " + top.menu().name;
    if (&platform_->Top().window() != &top)
      return state + "the platform shows another window on top";
    if (row.windows > 1 && top.owner() != &platform_->Top(1).window())
      return state + "the active window is not owned by the window beneath it";

    FakeHost& main = platform_->Top(row.windows - 1);
    for (int item : kMainMenuItems) {
      if (main.IsEnabled(item) != (s.screenState == screens::kMain))
        return state + "main menu item " + std::to_string(item) +
               (main.IsEnabled(item) ? " is enabled" : " is grayed");
    }
    if (row.windows >= 2) {
      // A selector's items are grayed exactly while its view is open above it.
      FakeHost& selector = platform_->Top(row.windows - 2);
      const bool viewOpen = row.windows == 3;
      const int kind = s.screenState == 11   ? 5
                       : s.screenState == 12 ? 8
                       : s.screenState == 13 ? 7
                                             : s.screenState;
      std::vector<int> items;
      if (kind == 5 || kind == 8)
        items.assign(std::begin(kStepItems), std::end(kStepItems));
      if (kind == 5)
        items.push_back(kChartSelectDateHelp);
      if (kind == 8)
        items.push_back(kGraphSelectDateHelp);
      if (kind == 7)
        items.push_back(kEntrySelectDateHelp);
      for (int item : items) {
        if (selector.IsEnabled(item) == viewOpen)
          return state + "selector item " + std::to_string(item) +
                 (viewOpen ? " is enabled under its view" : " is grayed");
      }
    }

    if (s.testedNumber < 1 || s.testedNumber > 39)
      return "testedNumber " + std::to_string(s.testedNumber);
    if (s.timePeriod < 1 || s.timePeriod > 6)
      return "TimePeriod " + std::to_string(s.timePeriod);
    if (!IsValidDraw(Draw{s.randomSet}))
      return "the random set is not five different numbers 1..39";
    switch (s.screenState) {
      case 5:
      case 8:
      case 11:
      case 12:
        if (s.browseLimit != h.drawCount() || s.selectedDraw < 0 ||
            s.selectedDraw >= s.browseLimit) {
          return state + "selectedDraw " + std::to_string(s.selectedDraw) + ", browseLimit " +
                 std::to_string(s.browseLimit) + ", drawCount " + std::to_string(h.drawCount());
        }
        break;
      case 7:
      case 13:
        if (s.recentPos < 1 || s.recentPos > DrawHistory::kNextRow ||
            s.entryBase != h.drawCount() ||
            s.selectedDraw != s.entryBase - DrawHistory::kNextRow + s.recentPos) {
          return state + "recentPos " + std::to_string(s.recentPos) + ", entryBase " +
                 std::to_string(s.entryBase) + ", selectedDraw " + std::to_string(s.selectedDraw) +
                 ", drawCount " + std::to_string(h.drawCount());
        }
        break;
      default:
        break;
    }
    if (std::string broken = testing_support::BrokenHistoryInvariant(h); !broken.empty())
      return "the history: " + broken;
    return {};
  }

  std::string Trail() const {
    std::string text = "\nthe steps since the program last started, oldest first (at most 200):";
    for (const Action& a : trail_)
      text += "\n  " + a.Text();
    return text;
  }

  std::mt19937 random_;
  const std::vector<int> tableIds_;
  std::unique_ptr<FakePlatform> platform_;
  std::unique_ptr<Application> app_;
  std::optional<DrawHistory> saved_;
  std::deque<Action> trail_;
  Tally tally_;
};

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

TEST(Monkey, RandomCommandsAndClicksKeepEveryInvariant) {
  const bool byHand = std::getenv("VARNEL_MONKEY_SEED") || std::getenv("VARNEL_MONKEY_STEPS");
  const auto seed = static_cast<std::uint32_t>(FromEnvironment("VARNEL_MONKEY_SEED", 20261224));
  const int steps = FromEnvironment("VARNEL_MONKEY_STEPS", 60000);
  Monkey monkey(seed);
  const std::string broken = monkey.Run(steps);
  if (!broken.empty())
    ADD_FAILURE() << "seed " << seed << " (VARNEL_MONKEY_SEED=" << seed << " replays it), "
                  << broken;
  const Tally& t = monkey.tally();
  std::printf(
      "seed %u: %d commands, %d clicks, %d paints, %d saves kept (%d changed the history, %d "
      "added a draw), %d failed saves, %d dialogs, %d messages, %d restarts\n"
      "steps per ScreenState 0..13:",
      seed, t.commands, t.clicks, t.paints, t.saves, t.changes, t.appends, t.failedSaves, t.dialogs,
      t.messages, t.restarts);
  for (int n : t.stepsIn)
    std::printf(" %d", n);
  std::printf("\n");
  // The usual run must reach every screen, new draws, saves that fail and restarts, or it
  // checked too little (a run by hand just reports what it reached).
  if (broken.empty() && !byHand) {
    EXPECT_EQ(t.states.size(), 14u);
    EXPECT_GE(t.appends, 3);
    EXPECT_GT(t.failedSaves, 0);
    EXPECT_GT(t.restarts, 0);
  }
}

}  // namespace
}  // namespace varnel
