// The four analysis screens as the launcher opens them, and their way through the shared
// command table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "support/screen_fixture.h"

namespace varnel {
namespace {

using namespace commands;
using testing_support::OpenScreen;

struct Button {
  int id;
  std::string text;
  int x, y, width, height;
  bool operator==(const Button&) const = default;
};

void PrintTo(const Button& b, std::ostream* os) {
  *os << b.id << " \"" << b.text << "\" " << b.x << "," << b.y << " " << b.width << "x" << b.height;
}

const std::vector<Button> kPeriodButtons = {
    {kDraws260, "260 Draws", 7, 395, 104, 40}, {kDraws130, "130 Draws", 111, 395, 104, 40},
    {kDraws65, "65 Draws", 215, 395, 104, 40}, {kDraws30, "30 Draws", 319, 395, 104, 40},
    {kDraws15, "15 Draws", 423, 395, 104, 40}, {kExit, "Exit", 527, 395, 105, 40},
};

struct Screen {
  int launcher;
  int screenState;
  std::string title;
  std::string menu;
  std::vector<Button> buttons;
  int redrawCommand;  // a shared command that repaints the chart area here
};

const Screen kScreens[] = {
    {kFrequencyAnalyses, 1, "Frequency Analyzer", "menu1", kPeriodButtons, kDraws65},
    {kRegressionAnalyses,
     2,
     "Regression Analyzer",
     "menu2",
     {{kNumberDown, "Number DOWN", 7, 395, 208, 40},
      {kNumberUp, "Number UP", 215, 395, 208, 40},
      {kExit, "Exit", 423, 395, 209, 40}},
     kNumberUp},
    {kConjunctionAnalyses, 3, "Conjunction Analyzer", "menu3", kPeriodButtons, kDraws15},
    {kOverdueChart, 4, "'OVERDUE' Chart", "menu4", {{kExit, "Exit", 7, 395, 625, 40}}, 0},
};

TEST(AnalysisScreens, OpenFromTheLauncherRedrawAndExit) {
  for (const Screen& c : kScreens) {
    SCOPED_TRACE(c.title);
    // Another screen was open before, and left a period and a tested number behind.
    OpenScreen screen(kFrequencyAnalyses);
    screen.Press(kDraws15);
    screen.state().testedNumber = 12;
    screen.Press(kExit);
    ASSERT_EQ(screen.state().timePeriod, 5);
    screen.app.Command(screen.app.mainWindow(), c.launcher);
    ASSERT_EQ(screen.app.windowCount(), 2);
    EXPECT_EQ(screen.state().screenState, c.screenState);
    EXPECT_EQ(screen.state().timePeriod, 1);
    EXPECT_EQ(screen.state().testedNumber, 12);
    MainWindow& window = screen.screen();
    EXPECT_EQ(window.title(), c.title);
    EXPECT_EQ(window.menu().name, c.menu);
    std::vector<Button> buttons;
    for (const ButtonSpec& b : window.buttons())
      buttons.push_back({b.id, b.text, b.x, b.y, b.width, b.height});
    EXPECT_EQ(buttons, c.buttons);

    // Every paint starts with the frame, which covers whatever was there.
    ASSERT_TRUE(screen.platform.PaintDue(screen.app));
    const std::vector<std::string> first = screen.host().painted.ops();
    EXPECT_EQ(first.front(), "filled 1 1 637 439 3 #FF0000");

    if (c.redrawCommand != 0) {
      screen.Press(c.redrawCommand);
      EXPECT_EQ(screen.host().invalidated, (std::vector<Rect>{kChartArea}));
      ASSERT_TRUE(screen.platform.PaintDue(screen.app));
      EXPECT_NE(screen.host().painted.ops(), first);
    }
    // Repainting with nothing changed gives the same picture.
    const std::vector<std::string> again = screen.host().painted.ops();
    screen.Paint();
    EXPECT_EQ(screen.host().painted.ops(), again);

    screen.Press(kExit);
    EXPECT_EQ(screen.state().screenState, 0);
    EXPECT_EQ(screen.app.windowCount(), 1);
  }
}

}  // namespace
}  // namespace varnel
