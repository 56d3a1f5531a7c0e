/*
 * Carries out what buttons, menu items and keys ask for, and moves the program between the main
 * window, its screens and the views above them. Command offers an id to the window's OwnCommand
 * first, then tries ranges of ids, then single ones. The shared screenState decides whether a
 * launch or an exit may happen: the ScreenWindow constructor sets it on the way in, the exit
 * handlers put it back. Menu items grayed on opening are enabled again on leaving, from the same
 * lists.
 */
#include "shell/main_window.h"

#include "shell/application.h"
#include "shell/resources/dialogs.h"
#include "shell/screen_registry.h"

namespace varnel {

MainWindow::MainWindow(Application& app) : app_(app) {
  title_ = "Varnel Lottery Analyzer";
  // The launchers, in the order of the screen list, then "Exit Program".
  for (const ScreenEntry& screen : app.screens().entries()) {
    if (screen.launcher.id != 0)
      buttons_.push_back(screen.launcher);
  }
  buttons_.push_back({commands::kExitProgram, "Exit Program", 259, 260, 120, 70});
  SetMenu("menum");
}

// The owner is the window active while this one is being constructed, so the new window may become
// the active one only afterwards. A null owner_ marks the main window in the tests below.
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

// The Exit button a screen added decides: with kExitView, Escape leads back to the selector, with
// kExit to the main window. A screen with neither gets kExit.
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

int MainWindow::SelectionUpdateCommand() const {
  return 0;
}

void MainWindow::InvalidateChartArea() {
  host().Invalidate(kChartArea);
}

// The surface is released when this returns, so `draw` must not keep the reference.
void MainWindow::DrawNow(const std::function<void(Surface&)>& draw) {
  std::unique_ptr<Surface> surface = host().DrawNow();
  draw(*surface);
}

void MainWindow::Command(int id) {
  if (OwnCommand(id))
    return;
  SharedState& s = state();

  // A period button only marks the chart for repaint; the menu items for the same setting go
  // through RedrawAfterSelection and may redraw at once.
  if (commands::IsPeriodButton(id)) {
    s.timePeriod = commands::TimePeriodOfButton(id);
    InvalidateChartArea();
    return;
  }
  if (const ScreenEntry* launched = app_.screens().LaunchedBy(id)) {
    Launch(*launched);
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
      // The number runs in a ring: down from 1 comes kHighestNumber, up from kHighestNumber comes
      // 1. A value of 0 wraps here too instead of going negative.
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
    case commands::kOpenView:
      OpenSelectorView();
      return;
    case commands::kMyNumbers:
      app_.platform().TogglePlayedSets();
      return;
    default:
      return;
  }
}

// When OpenScreen fails, the menu stays as it was. The items are grayed on the main window's host,
// whichever window received the command.
void MainWindow::Launch(const ScreenEntry& screen) {
  if (state().screenState != screens::kMain)
    return;
  if (!app_.OpenScreen(screen.screenState))
    return;
  for (int item : app_.screens().MainMenuItemsGrayed())
    app_.mainWindow().host().SetMenuItemEnabled(item, false);
}

void MainWindow::ExitToMain() {
  SharedState& s = state();
  // A view is open above the selector.
  if (app_.screens().IsView(s.screenState))
    return;
  if (s.screenState == screens::kMain || owner_ == nullptr)
    return;
  // Undoes Launch with the same list of items. Close comes last, so nothing here relies on the
  // window after it.
  EnableOwnerItems(app_.screens().MainMenuItemsGrayed(), true);
  s.screenState = screens::kMain;
  app_.Close(*this);
}

void MainWindow::ExitToSelector() {
  // Only the view on top leaves itself: the same id reaching the selector or the main window
  // beneath must not close them under the view.
  if (&app_.activeWindow() != this)
    return;
  SharedState& s = state();
  // The entry is looked up while screenState still names the view, as it supplies both the items
  // to enable and the selector to return to. A selector of 0 means the screen is no view.
  const ScreenEntry* view = app_.screens().Find(s.screenState);
  if (view == nullptr || view->selector == 0)
    return;
  EnableOwnerItems(view->selectorItems, true);
  s.screenState = view->selector;
  app_.Close(*this);
}

void MainWindow::OpenSelectorView() {
  // Only the selector on top opens its view.
  if (&app_.activeWindow() != this)
    return;
  const ScreenEntry* view = app_.screens().ViewOf(state().screenState);
  if (view == nullptr || !app_.OpenScreen(view->screenState))
    return;
  // The items belong to this selector's menu; the view has this window as its owner, so
  // ExitToSelector reaches them again through owner_.
  for (int item : view->selectorItems)
    host().SetMenuItemEnabled(item, false);
}

void MainWindow::RedrawAfterSelection() {
  // The open screen is the active window.
  if (const int update = app_.activeWindow().SelectionUpdateCommand(); update != 0) {
    app_.SendInternal(update);
  } else {
    InvalidateChartArea();
  }
}

void MainWindow::EnableOwnerItems(std::span<const int> ids, bool enabled) {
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

// The buttons join without gaps from x = 7 to 632: 7 + 208 = 215, 215 + 208 = 423, 423 + 209 =
// 632. Their top, 395, lies just below the chart area's bottom of 394.
void ScreenWindow::AddNumberButtons(std::string downText, int exitId) {
  AddButton({commands::kNumberDown, std::move(downText), 7, 395, 208, 40});
  AddButton({commands::kNumberUp, "Number UP", 215, 395, 208, 40});
  AddButton({exitId, "Exit", 423, 395, 209, 40});
}

// The same span for six buttons: five of 104 reach 7 + 5 * 104 = 527, and Exit is 105 wide to end
// at 632.
void ScreenWindow::AddPeriodButtons() {
  AddButton({commands::kDraws260, "260 Draws", 7, 395, 104, 40});
  AddButton({commands::kDraws130, "130 Draws", 111, 395, 104, 40});
  AddButton({commands::kDraws65, "65 Draws", 215, 395, 104, 40});
  AddButton({commands::kDraws30, "30 Draws", 319, 395, 104, 40});
  AddButton({commands::kDraws15, "15 Draws", 423, 395, 104, 40});
  AddButton({commands::kExit, "Exit", 527, 395, 105, 40});
}

}  // namespace varnel
