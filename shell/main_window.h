#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"
#include "shell/command_ids.h"
#include "shell/key.h"
#include "shell/platform.h"
#include "shell/resources/menus.h"
#include "shell/shared_state.h"
#include "shell/surface.h"

namespace varnel {

class Application;
struct ScreenEntry;

struct ButtonSpec {
  int id = 0;
  std::string text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The chart area that InvalidateChartArea marks: everything above the row of buttons.
inline constexpr Rect kChartArea{3, 3, 637, 394};
// Every window's client area.
inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 440;

// The program's main window, and the base of every screen. It owns the one command table: a
// button or menu command reaches the same handler in every window, and handlers that must act
// only on some screens test ScreenState.
class MainWindow {
 public:
  // The main window: its title, a launcher button per screen that has one, "Exit Program" and
  // the menu "menum".
  explicit MainWindow(Application& app);
  virtual ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  const std::string& title() const { return title_; }
  const std::vector<ButtonSpec>& buttons() const { return buttons_; }
  const MenuResource& menu() const { return *menu_; }
  MainWindow* owner() const { return owner_; }

  // Redraws the window's whole picture from the data (the platform clips it to what is due).
  virtual void Paint(Surface& surface);
  virtual void LeftButtonDown(int x, int y);
  // A key that no button or menu of the window took; true if the window used it. Every window:
  // Escape is a screen's Exit, F1 its help (the item of its Help menu, when that holds one),
  // Ctrl+Q "Exit Program" on the main window.
  virtual bool KeyDown(Key key);
  // The command the window manager's close button stands for: "Exit Program" on the main window,
  // the screen's Exit (1013, or 1017 on a view over a date selector) on a screen.
  int ExitCommand() const;
  // The shared command table.
  void Command(int id);
  // This window's handler of an internal command; false when it has none.
  virtual bool InternalCommand(int id);
  // The internal command by which this screen redraws at once after the tested number or the
  // period changed through a menu or the Number buttons; 0 when the chart area is repainted.
  virtual int SelectionUpdateCommand() const;

  void InvalidateChartArea();
  WindowHost& host() { return *host_; }
  void AttachHost(std::unique_ptr<WindowHost> host) { host_ = std::move(host); }
  void DetachHost() { host_.reset(); }

 protected:
  struct ScreenKind {};
  // A screen window, owned by the window now active.
  MainWindow(Application& app, ScreenKind);

  // A handler of the screen's own that takes precedence over the shared one; true if handled.
  virtual bool OwnCommand(int id);

  void SetTitle(std::string title) { title_ = std::move(title); }
  void AddButton(ButtonSpec button) { buttons_.push_back(std::move(button)); }
  void SetMenu(std::string_view name);

  Application& app() { return app_; }
  SharedState& state();
  DrawHistory& history();
  // Draws at once on the whole client area, outside any paint.
  void DrawNow(const std::function<void(Surface&)>& draw);

 private:
  void Launch(const ScreenEntry& screen);
  void ExitToMain();
  void ExitToSelector();
  void OpenSelectorView();
  void RedrawAfterSelection();
  void EnableOwnerItems(std::span<const int> ids, bool enabled);

  Application& app_;
  MainWindow* owner_ = nullptr;
  std::string title_;
  std::vector<ButtonSpec> buttons_;
  const MenuResource* menu_ = nullptr;
  std::unique_ptr<WindowHost> host_;
};

// The common base of the thirteen screens: a window over its owner, with no launcher buttons
// and no picture of its own.
class ScreenWindow : public MainWindow {
 protected:
  // Sets ScreenState to `screenState` (before the window exists), the title and the menu.
  ScreenWindow(Application& app, int screenState, std::string title, std::string_view menuName);

  // The row of period buttons "260 Draws" .. "15 Draws" (717..721) and "Exit" along the bottom.
  void AddPeriodButtons();
  // The row "Number DOWN" (or "Number DN", 1015), "Number UP" (1016) and an Exit (1013 or 1017).
  void AddNumberButtons(std::string downText, int exitId);
};

}  // namespace varnel
