// The keys every window understands, and the window manager's close button, on the real screens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_screens.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;

// Runs the real application on a fake platform. Press and Key look up the active window on each
// call, so a sequence of them follows windows as they open and close.
struct Program {
  Program() : app(platform, DrawHistory::Supplied(), ProgramScreens()) { app.Start(); }
  void Press(int id) { app.Command(app.activeWindow(), id); }
  bool Key(varnel::Key key) { return app.KeyDown(app.activeWindow(), key); }

  // Declared before app because app's constructor takes it by reference; members are destroyed in
  // reverse order, so the platform also outlives app.
  FakePlatform platform;
  Application app;
};

// Every screen: how it is opened, the window beneath it once it has gone, and its help dialog.
struct ScreenCase {
  // Commands pressed in order, each on the window then active: {kFrequencyChart, kOpenView}
  // reaches state 5 first, then 11 on top of it.
  std::vector<int> open;
  int screenState;
  int stateBeneath;
  const char* help;
};
const ScreenCase kScreens[] = {
    {{kFrequencyAnalyses}, 1, 0, "DIALOG_1"},
    {{kRegressionAnalyses}, 2, 0, "DIALOG_2"},
    {{kConjunctionAnalyses}, 3, 0, "DIALOG_3"},
    {{kOverdueChart}, 4, 0, "DIALOG_4"},
    {{kFrequencyChart}, 5, 0, "DIALOG_5A"},
    {{kPatterns}, 6, 0, "DIALOG_6"},
    {{kEnterNewOrChangeOldData}, 7, 0, "DIALOG_7A"},
    {{kArchivesAndTrendAnalyses}, 8, 0, "DIALOG_8A"},
    {{kSkippingHabitTable}, 9, 0, "DIALOG_9"},
    {{kRandomGenerator}, 10, 0, "DIALOG_0"},
    {{kFrequencyChart, kOpenView}, 11, 5, "DIALOG_5B"},
    {{kArchivesAndTrendAnalyses, kOpenView}, 12, 8, "DIALOG_8B"},
    {{kEnterNewOrChangeOldData, kOpenView}, 13, 7, "DIALOG_7B"},
};

TEST(WindowKeys, EscapeAndTheCloseButtonAreTheScreensExitAndF1ItsHelp) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.screenState);
    // Way 0 leaves by Escape, way 1 by the close button, each in a fresh program because leaving
    // changes the window stack.
    for (int way = 0; way < 2; ++way) {
      Program p;
      for (int id : c.open)
        p.Press(id);
      ASSERT_EQ(p.app.state().screenState, c.screenState);
      const int open = p.app.windowCount();
      EXPECT_TRUE(p.Key(Key::kHelp));
      // Comparing the whole list also proves that F1 ran exactly one dialog.
      EXPECT_EQ(p.platform.Top().dialogs, std::vector<std::string>{c.help});
      EXPECT_FALSE(p.Key(Key::kQuit));  // ignored while a screen is open
      if (way == 0) {
        EXPECT_TRUE(p.Key(Key::kEscape));
      } else {
        p.app.CloseRequested();
      }
      EXPECT_EQ(p.app.state().screenState, c.stateBeneath);
      // Only the top window goes: state 13 falls back to 7, not to the main window.
      EXPECT_EQ(p.app.windowCount(), open - 1);
      EXPECT_TRUE(p.app.running());
      EXPECT_FALSE(p.platform.quit);
    }
  }
}

TEST(WindowKeys, OnTheMainWindowOnlyCtrlQAndTheCloseButtonEndTheProgram) {
  Program p;
  // False means the window did not take the key.
  EXPECT_FALSE(p.Key(Key::kEscape));
  EXPECT_FALSE(p.Key(Key::kHelp));  // its Help menu offers ten; the platform opens it
  for (Key key : {Key::kEnter, Key::kSpace, Key::kLeft, Key::kDigit1})
    EXPECT_FALSE(p.Key(key));
  EXPECT_TRUE(p.platform.Top().dialogs.empty());
  EXPECT_TRUE(p.app.running());
  EXPECT_EQ(p.app.activeWindow().ExitCommand(), kExitProgram);
  EXPECT_TRUE(p.Key(Key::kQuit));
  EXPECT_FALSE(p.app.running());
  EXPECT_TRUE(p.platform.quit);

  // The first program has already ended, so the close button needs one that is still running.
  Program closed;
  closed.app.CloseRequested();
  EXPECT_FALSE(closed.app.running());
  EXPECT_TRUE(closed.platform.quit);
}

}  // namespace
}  // namespace varnel
