/*
 * Checks the program's table of screens: which states are views, which view belongs to a selector,
 * which command launches a screen and which main menu items are grayed. The second test then opens
 * the table's entries one by one, each in an application of its own, going through an entry's
 * selector first where it names one.
 */
#include "shell/command_ids.h"
#include "shell/screen_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/program_screens.h"
#include "shell/application.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;

TEST(ScreenRegistry, TellsViewsAndSelectorsApart) {
  const ScreenRegistry& screens = ProgramScreens();
  for (int state = 0; state <= 14; ++state) {
    SCOPED_TRACE(state);
    const bool view = state == 11 || state == 12 || state == 13;
    const bool selector = state == 5 || state == 7 || state == 8;
    EXPECT_EQ(screens.IsView(state), view);
    EXPECT_EQ(screens.ViewOf(state) != nullptr, selector);
  }
  EXPECT_EQ(screens.ViewOf(5)->screenState, 11);
  EXPECT_EQ(screens.ViewOf(8)->screenState, 12);
  EXPECT_EQ(screens.ViewOf(7)->screenState, 13);
  EXPECT_EQ(screens.LaunchedBy(kSkippingHabitTable)->screenState, 9);
  EXPECT_EQ(screens.LaunchedBy(kExitProgram), nullptr);
  EXPECT_EQ(screens.LaunchedBy(0), nullptr);  // the views have no launcher
  const std::vector<int> grayed = screens.MainMenuItemsGrayed();
  // Compared as sets, so the order of the items is free.
  EXPECT_EQ(std::set<int>(grayed.begin(), grayed.end()),
            (std::set<int>{kAboutVarnel, kFrequencyAnalyzerHelp, kRegressionAnalyzerHelp,
                           kConjunctionAnalyzerHelp, kOverdueChartHelp, kFrequencyChartHelp,
                           kPatternsHelp, kEnterNewOrChangeOldDataHelp, kArchivesAndTrendGraphHelp,
                           kSkippingHabitTableHelp, kRandomGeneratorHelp}));
  // The set above hides a repeated item; the count of the list itself does not.
  EXPECT_EQ(grayed.size(), 11u);
}

TEST(ScreenRegistry, EveryScreenIsBuiltWithItsOwnState) {
  for (const ScreenEntry& entry : ProgramScreens().entries()) {
    SCOPED_TRACE(entry.screenState);
    FakePlatform platform;
    Application app(platform, DrawHistory::Supplied(), ProgramScreens());
    app.Start();
    // A selector of 0 means that the entry can be opened directly; otherwise the selector must be
    // open before the screen is asked for.
    if (entry.selector != 0) {
      ASSERT_TRUE(app.OpenScreen(entry.selector));
    }
    ASSERT_TRUE(app.OpenScreen(entry.screenState));
    EXPECT_EQ(app.state().screenState, entry.screenState);
    EXPECT_FALSE(app.activeWindow().title().empty());
  }
}

}  // namespace
}  // namespace varnel
