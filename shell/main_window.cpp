#include "shell/main_window.h"

#include "shell/application.h"
#include "shell/resources/dialogs.h"

namespace varnel {
namespace {

// The main menu's items that are grayed while a screen is open.
constexpr std::initializer_list<int> kMainMenuItems = {commands::kAboutVarnel,
                                                       commands::kFrequencyAnalyzerHelp,
                                                       commands::kRegressionAnalyzerHelp,
                                                       commands::kConjunctionAnalyzerHelp,
                                                       commands::kOverdueChartHelp,
                                                       commands::kFrequencyChartHelp,
                                                       commands::kPatternsHelp,
                                                       commands::kEnterNewOrChangeOldDataHelp,
                                                       commands::kArchivesAndTrendGraphHelp,
                                                       commands::kSkippingHabitTableHelp,
                                                       commands::kRandomGeneratorHelp};
constexpr std::initializer_list<int> kStepItems = {
    commands::kGoBack100,    commands::kGoBack200,    commands::kGoBack500,
    commands::kGoBack1000,   commands::kGoForward100, commands::kGoForward200,
    commands::kGoForward500, commands::kGoForward1000};

// ScreenState of the screen each launcher 1000..1009 opens.
constexpr int kLaunchedScreen[10] = {screens::kFrequencyAnalyzer,   screens::kRegressionAnalyzer,
                                     screens::kConjunctionAnalyzer, screens::kOverdueChart,
                                     screens::kChartDateSelect,     screens::kPatterns,
                                     screens::kEntryDateSelect,     screens::kGraphDateSelect,
                                     screens::kSkippingHabit,       screens::kRandomGenerator};

}  // namespace

MainWindow::MainWindow(Application& app) : app_(app) {
  title_ = "Varnel Lottery Analyzer";
  buttons_ = {
      {1000, "Frequency Analyses", 10, 260, 229, 35},
      {1001, "Regression Analyses", 30, 295, 229, 35},
      {1002, "Conjunction Analyses", 50, 330, 229, 35},
      {1003, "'OVERDUE' Chart", 70, 365, 229, 35},
      {1004, "Frequency Chart", 90, 400, 229, 35},
      {1005, "Patterns", 399, 260, 229, 35},
      {1008, "Skipping Habit Table", 379, 295, 229, 35},
      {1007, "Archives and Trend Analyses", 359, 330, 229, 35},
      {1006, "Enter New or Change Old Data", 339, 365, 229, 35},
      {1009, "Random Generator", 319, 400, 229, 35},
      {commands::kExitProgram, "Exit Program", 259, 260, 120, 70},
  };
  SetMenu("menum");
}

MainWindow::MainWindow(Application& app, ScreenKind) : app_(app), owner_(&app.activeWindow()) {}

MainWindow::~MainWindow() = default;

void MainWindow::SetMenu(std::string_view name) {
  menu_ = FindMenu(name);
}

SharedState& MainWindow::state() {
  return app_.state();
}
DrawHistory& MainWindow::history() {
  return app_.history();
}

void MainWindow::Paint(Surface& surface) {
  DrawBitmap(surface, "BITMAP_1", 242, 37);
}

void MainWindow::LeftButtonDown(int, int) {}

bool MainWindow::KeyDown(Key key) {
  switch (key) {
    case Key::kEscape:
      // Not on the main window: a stray Escape must not end the program.
      if (owner_ == nullptr)
        return false;
      Command(ExitCommand());
      return true;
    case Key::kHelp:
      if (menu_ == nullptr)
        return false;
      for (const MenuEntry& popup : menu_->popups) {
        if (popup.text == "Help" && popup.items.size() == 1) {
          Command(popup.items.front().id);
          return true;
        }
      }
      return false;  // the main window's Help menu offers a choice
    case Key::kQuit:
      // Ignored while a screen is open, as the main window's buttons are.
      if (owner_ != nullptr)
        return false;
      Command(commands::kExitProgram);
      return true;
    default:
      return false;
  }
}

int MainWindow::ExitCommand() const {
  if (owner_ == nullptr)
    return commands::kExitProgram;
  for (const ButtonSpec& button : buttons_) {
    if (button.id == commands::kExit || button.id == commands::kExitView)
      return button.id;
  }
  return commands::kExit;
}

bool MainWindow::InternalCommand(int) {
  return false;
}

bool MainWindow::OwnCommand(int) {
  return false;
}

void MainWindow::InvalidateChartArea() {
  host().Invalidate(kChartArea);
}

void MainWindow::DrawNow(const std::function<void(Surface&)>& draw) {
  std::unique_ptr<Surface> surface = host().DrawNow();
  draw(*surface);
}

void MainWindow::Command(int id) {
  if (OwnCommand(id))
    return;
  SharedState& s = state();

  if (commands::IsPeriodButton(id)) {
    s.timePeriod = commands::TimePeriodOfButton(id);
    InvalidateChartArea();
    return;
  }
  if (id >= commands::kFrequencyAnalyses && id <= commands::kRandomGenerator) {
    Launch(id);
    return;
  }
  if (commands::IsNumberToTestItem(id)) {
    s.testedNumber = commands::NumberOfItem(id);
    RedrawAfterSelection();
    return;
  }
  if (commands::IsTimePeriodItem(id)) {
    s.timePeriod = commands::TimePeriodOfItem(id);
    RedrawAfterSelection();
    return;
  }
  if (commands::IsInternalCommand(id)) {
    app_.SendInternal(id);
    return;
  }
  if (!DialogForCommand(id).empty()) {
    host().RunDialog(DialogForCommand(id));
    return;
  }
  switch (id) {
    case commands::kExitProgram:
      if (s.screenState == screens::kMain)
        app_.Close(*this);
      return;
    case commands::kExit:
      ExitToMain();
      return;
    case commands::kNumberDown:
      s.testedNumber = s.testedNumber <= 1 ? kHighestNumber : s.testedNumber - 1;
      RedrawAfterSelection();
      return;
    case commands::kNumberUp:
      s.testedNumber = s.testedNumber >= kHighestNumber ? 1 : s.testedNumber + 1;
      RedrawAfterSelection();
      return;
    case commands::kExitView:
      ExitToSelector();
      return;
    case commands::kGenerateNewRandomNumbers:
      InvalidateChartArea();
      s.randomSet = GenerateRandomSet(s.random, app_.platform().TimeOfDay());
      return;
    case commands::kOpenView:
      OpenSelectorView();
      return;
    default:
      return;
  }
}

void MainWindow::Launch(int launcherId) {
  if (state().screenState != screens::kMain)
    return;
  if (!app_.OpenScreen(kLaunchedScreen[launcherId - commands::kFrequencyAnalyses]))
    return;
  for (int item : kMainMenuItems)
    app_.mainWindow().host().SetMenuItemEnabled(item, false);
}

void MainWindow::ExitToMain() {
  SharedState& s = state();
  if (s.screenState > screens::kRandomGenerator)
    return;
  if (s.screenState == screens::kMain || owner_ == nullptr)
    return;
  EnableOwnerItems(kMainMenuItems, true);
  s.screenState = screens::kMain;
  app_.Close(*this);
}

void MainWindow::ExitToSelector() {
  // Only the view on top leaves itself: the same id reaching the selector or the main window
  // beneath must not close them under the view.
  if (&app_.activeWindow() != this)
    return;
  SharedState& s = state();
  int selector;
  int helpItem;
  switch (s.screenState) {
    case screens::kFrequencyChart:
      selector = screens::kChartDateSelect;
      helpItem = commands::kChartSelectDateHelp;
      break;
    case screens::kTrendGraph:
      selector = screens::kGraphDateSelect;
      helpItem = commands::kGraphSelectDateHelp;
      break;
    case screens::kDataEntry:
      selector = screens::kEntryDateSelect;
      helpItem = commands::kEntrySelectDateHelp;
      break;
    default:
      return;
  }
  EnableOwnerItems(kStepItems, true);
  EnableOwnerItems({helpItem}, true);
  s.screenState = selector;
  app_.Close(*this);
}

void MainWindow::OpenSelectorView() {
  // Only the selector on top opens its view.
  if (&app_.activeWindow() != this)
    return;
  int view;
  int helpItem;
  bool steps = true;
  switch (state().screenState) {
    case screens::kChartDateSelect:
      view = screens::kFrequencyChart;
      helpItem = commands::kChartSelectDateHelp;
      break;
    case screens::kGraphDateSelect:
      view = screens::kTrendGraph;
      helpItem = commands::kGraphSelectDateHelp;
      break;
    case screens::kEntryDateSelect:
      view = screens::kDataEntry;
      helpItem = commands::kEntrySelectDateHelp;
      steps = false;
      break;
    default:
      return;
  }
  if (!app_.OpenScreen(view))
    return;
  host().SetMenuItemEnabled(helpItem, false);
  if (steps) {
    for (int item : kStepItems)
      host().SetMenuItemEnabled(item, false);
  }
}

void MainWindow::RedrawAfterSelection() {
  if (state().screenState == screens::kSkippingHabit) {
    app_.SendInternal(CmSkipTableUpdate);
  } else {
    InvalidateChartArea();
  }
}

void MainWindow::EnableOwnerItems(std::initializer_list<int> ids, bool enabled) {
  if (owner_ == nullptr)
    return;
  for (int id : ids)
    owner_->host().SetMenuItemEnabled(id, enabled);
}

ScreenWindow::ScreenWindow(Application& app, int screenState, std::string title,
                           std::string_view menuName)
    : MainWindow(app, ScreenKind{}) {
  state().screenState = screenState;
  SetTitle(std::move(title));
  SetMenu(menuName);
}

void ScreenWindow::AddNumberButtons(std::string downText, int exitId) {
  AddButton({commands::kNumberDown, std::move(downText), 7, 395, 208, 40});
  AddButton({commands::kNumberUp, "Number UP", 215, 395, 208, 40});
  AddButton({exitId, "Exit", 423, 395, 209, 40});
}

void ScreenWindow::AddPeriodButtons() {
  AddButton({commands::kDraws260, "260 Draws", 7, 395, 104, 40});
  AddButton({commands::kDraws130, "130 Draws", 111, 395, 104, 40});
  AddButton({commands::kDraws65, "65 Draws", 215, 395, 104, 40});
  AddButton({commands::kDraws30, "30 Draws", 319, 395, 104, 40});
  AddButton({commands::kDraws15, "15 Draws", 423, 395, 104, 40});
  AddButton({commands::kExit, "Exit", 527, 395, 105, 40});
}

}  // namespace varnel
