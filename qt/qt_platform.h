#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/played_sets_file.h"
#include "shell/application.h"
#include "shell/platform.h"
#include "shell/recording_surface.h"

class QDialog;
class QFutureWatcherBase;
class QMenu;
class QPoint;
class QImage;
class QKeyEvent;
class QSettings;
class QStackedWidget;
class QTimer;
class QWidget;

namespace varnel::storage {
class HistoryStore;
class TicketStore;
}  // namespace varnel::storage

namespace varnel {
struct FiguresRequest;
struct FiguresScreen;
}  // namespace varnel

namespace varnel::qt {

using storage::HistoryStore;
using storage::TicketStore;

struct PrintPage;

class ChanceWindow;
class ClientWidget;
class MyNumbersWindow;
class Page;
class TopWindow;

// The program's windows on Qt. There is one real top-level window, of fixed size, whose content
// is a stack of pages: Show() pushes a page built from the window's description (its own menu bar
// with "Help" at the right end, a 640 × 440 client area with the window's push buttons), the
// top-level window takes the page's title, and releasing the page's WindowHost pops it, so the
// page beneath reappears as it was. Every client area keeps its picture in a persistent image: a
// paint runs the window's Paint into it, clipped to what is due and without erasing, then the
// image is copied to the screen; drawing outside paint goes into the same image.
//
// The windows can be zoomed: at zoom z the client areas, buttons, menus and dialogs are z times
// their documented size, and the pictures are drawn at the resolution they are shown at, z times
// the screen's pixel ratio (pixel_scale.h), from the same client coordinates. Clicks are mapped
// back to client coordinates, so every window sees the same clicks at every zoom, and a click
// anywhere on the device pixels that show a button presses it.
//
// The layer only builds widgets from descriptions, forwards events to the Application and paints
// the images; it knows nothing of what the windows show.
class QtPlatform : public Platform {
 public:
  QtPlatform();  // needs the QApplication
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  // The application that receives the events; set before app.Start().
  void Attach(Application& app) {
    app_ = &app;
    checkedDrawCount_ = app.history().drawCount();
  }

  std::unique_ptr<WindowHost> Show(MainWindow& window) override;
  ClockReading TimeOfDay() override;
  void Quit() override;
  // Through the history store given; without one nothing can be kept, and the caller says so.
  bool KeepHistory(const DrawHistory& history, std::string* error) override;
  // A modal message box over the window, or the message handler when one is set.
  void Tell(std::string_view title, std::string_view text) override;
  // Through the played sets' store; the set gets the next id, and the My numbers window shows it
  // with a line that says it was kept (my_numbers.cpp).
  bool KeepPlayedSet(const PlayedSet& set, std::string* error) override;
  // Shows the My numbers window, made on first use, or hides it where it is shown.
  void TogglePlayedSets() override;
  // Shows or hides "My numbers", a tool window beside the window as "What chance gives" is: Ctrl+M
  // and the context menu's entry "My numbers" show and hide it, and whether it is shown and where
  // it stands beside the window are kept with the window's place (tool_windows.cpp). Shown with
  // `activate`, it is raised and takes the focus.
  void SetMyNumbersShown(bool shown, bool activate = false);
  bool myNumbersShown() const { return myNumbersWanted_; }
  // The played sets as read at start (after the first paint, with the history): every check
  // anew, and a drawing saved after the history as it is now is the new one.
  void SetPlayedSets(PlayedSets sets);
  const PlayedSets& playedSets() const { return playedSets_; }
  MyNumbersWindow* myNumbersWindow() const;  // nullptr until it was first needed

  // --- Options for tools and tests ---
  // A fixed clock reading instead of the local time (nullopt: the local time again).
  void SetClock(std::optional<ClockReading> clock) { clock_ = clock; }
  // Dialogs are handed to `handler` instead of running modally (the handler must not exec()
  // them); an empty handler restores modal dialogs.
  using DialogHandler = std::function<void(std::string_view name, QDialog& dialog)>;
  void SetDialogHandler(DialogHandler handler) { dialogHandler_ = std::move(handler); }
  // Every paint and every immediate drawing is also recorded here; the record starts afresh at
  // each paint. nullptr stops recording.
  void SetRecorder(RecordingSurface* recorder) { recorder_ = recorder; }
  // The context menu is handed to `handler` instead of being shown (the handler must not exec()
  // it); an empty handler shows it again.
  using MenuHandler = std::function<void(QMenu& menu)>;
  void SetMenuHandler(MenuHandler handler) { menuHandler_ = std::move(handler); }
  // Where KeepHistory writes (not owned; nullptr: nowhere).
  void SetHistoryStore(HistoryStore* store) { historyStore_ = store; }
  // Where KeepPlayedSet and the My numbers window's Delete write (not owned; nullptr: nowhere).
  void SetTicketStore(TicketStore* store) { ticketStore_ = store; }
  // Messages are handed to `handler` instead of a modal message box; an empty handler restores
  // the message box.
  using MessageHandler = std::function<void(std::string_view title, std::string_view text)>;
  void SetMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
  // Where the window's place and zoom are kept between runs: it comes back where the user left
  // it, at the zoom last chosen, and opens in the middle of the screen the first time, at the
  // largest zoom step that fits the screen. nullptr (tools, tests): at (0, 0), at the zoom set.
  void SetPlaceSettings(QSettings* settings) { placeSettings_ = settings; }
  // The room the screen offers the window, instead of the available size of the screen it is on
  // (tests; nullopt: the screen's). Setting it checks the zoom as a move to another screen does.
  void SetScreenRoom(std::optional<QSize> room);
  // Raises the window, restored if it was minimized, and activates it (a second start asks).
  void BringToFront();
  // The windows' zoom (1 = the documented size); every open window is laid out anew and
  // repainted whole. A zoom that is not positive and finite counts as 1. Ctrl+Plus, Ctrl+Minus
  // and Ctrl+0 step it through kZoomSteps (zoom.cpp).
  void SetZoom(double zoom);
  double zoom() const { return zoom_; }
  // Runs once, when the first page has been painted and copied to the screen.
  void SetFirstPaintCallback(std::function<void()> callback) { firstPaint_ = std::move(callback); }
  // Work that the first paint does not need, run once: on the turn of the event loop after the
  // first paint, or at once when an event reaches the windows before that (a command, a click, a
  // key, the close button, a later paint), so that it is always done before it can be seen.
  void RunAfterFirstPaint(std::function<void()> work);

  // --- Inspection ---
  QWidget* topLevel() const;
  int pageCount() const;
  QWidget* activePage() const;        // nullptr when no window is open
  QWidget* activeClient() const;      // its 640 × 440 client area
  const QImage* activeImage() const;  // at the scale it is shown at (activeScale)
  double activeScale() const;         // the active picture's pixels per client pixel
  // Where the client pixel (x, y) of the active window lies on its client widget: inside the
  // pixel, so that a click there is a click on (x, y).
  QPointF ClientPoint(int x, int y) const;
  // Runs the paint that is due on the active page now, as its next paint event would.
  void PaintDue();
  // Paints the active page in full on a cleared picture, as its first paint did: whatever its
  // updates drew must come out the same.
  void PaintFresh();
  bool quitRequested() const { return quitRequested_; }
  // The active window's context menu as it would open now (nullptr when no window is open), and
  // opening it at `globalPos` (context_menu.cpp).
  std::unique_ptr<QMenu> ContextMenu();
  void ShowContextMenu(const QPoint& globalPos);
  // The active screen's figures as `varnel-history figures` prints them for the same
  // selections; nullopt on a screen without figures.
  std::optional<std::string> ActiveFiguresCsv() const;
  // The page Print... would print now.
  PrintPage ActivePrintPage();

  // --- "What chance gives" (chance_window.h, chance_place.cpp) ---
  // A tool window beside the window that sets the active screen's rows beside what a fair game
  // gives them, for the selections and the history as they are. Off until asked for: F9, the
  // context menu's entry "What chance gives" or the command commands::kWhatChanceGives show and
  // hide it. It follows the window when it moves, and whether it is shown and where it stands
  // beside the window are kept with the window's place.
  void SetChanceWindowShown(bool shown);
  bool chanceWindowShown() const { return chanceWanted_; }
  ChanceWindow* chanceWindow() const { return chance_; }
  // Whether a chart the window waits for is being worked out on a worker (a simulation of the
  // fair game it needs was not kept yet): it shows the chart once it is done.
  bool chanceChartPending() const;
  // Whether the simulations of the screens' usual sizes, which the window starts on a worker when
  // it is first shown, are still being made.
  bool chanceWarming() const;
  // Handles events until no chart the window waits for is pending: for pictures and tests.
  void WaitForChanceCharts();
  // For tests of what the window shows meanwhile: while held, a worker started for a chart waits
  // before it works the chart out, so the chart stays pending however fast the machine is.
  // Letting go (and WaitForChanceCharts) lets every waiting worker go on.
  void HoldChanceWork(bool hold);
  // Runs the platform's own command `id` (commands::IsPlatformCommand); false for any other id.
  bool PlatformCommand(int id);

 private:
  friend class ClientWidget;
  friend class Page;
  friend class TopWindow;
  friend class QtHost;

  // Ctrl+C copies the active window's picture, Ctrl+Shift+S saves it as PNG (picture_keys.cpp).
  void AddPictureKeys();
  void AddZoomKeys();
  void StepZoom(int direction);  // -1, +1, or 0 for 100 %
  // The zoom kept in the settings, or on the first start the largest step that fits the screen;
  // never more than fits.
  void ChooseZoom();
  // Zoom steps do not make the window larger than the screen it is on: a step that would is not
  // taken, and on another screen the window takes the zoom last chosen if it fits, else the
  // largest that does.
  QSize ScreenRoom() const;
  double FittingZoom(double wanted) const;
  void RefitZoom();
  void WatchScreen();  // once the window system's window exists
  void SavePicture();
  void AddContextMenu();
  void PrintPicture();
  MyNumbersWindow& MyNumbers();
  // After the history changed (a Save): every check anew, and the note of a set that matches
  // three or more in a drawing added since the last check.
  void CheckPlayedSets(const DrawHistory& history);

  // A tool window as the code that stands it beside the window sees it: what is kept of its place
  // (its offset, the places it was sent to, the frames when it was placed, when it was last sent)
  // (tool_windows.cpp).
  struct ToolSide {
    QWidget* window;
    bool wanted;
    QPoint& offset;
    std::vector<QPoint>& targets;
    std::pair<QMargins, QMargins>& frames;
    QElapsedTimer& sent;             // since it was last sent somewhere or resized
    std::optional<QSize>& userSize;  // the size the user gave it, where they resized it
    QSize& asked;                    // the size the program last gave it
  };
  ToolSide ChanceSide();
  ToolSide MyNumbersSide();
  // Learns a place the user gave the tool window, from a move of its frame to `framePos`.
  void ToolWindowMoved(const ToolSide& side, QPoint framePos);
  // Learns a size the user gave the tool window, from a resize the window system reported.
  void ToolWindowResized(const ToolSide& side, QSize size);
  QRect ToolRoom() const;  // the screen's room the tool windows stand in
  // The tool windows shown at the last end, in the order they were shown, at their places.
  void RestoreToolWindows();
  void KeepToolPlaces();

  // What the chance window shows: the screen, its selections and the history's revision.
  struct ChanceInputs {
    int screenState = -1;
    int timePeriod = 0;
    int testedNumber = 0;
    int draw = -1;
    std::uint64_t revision = 0;
    friend bool operator==(const ChanceInputs&, const ChanceInputs&) = default;
  };
  void AddChanceWindow();
  // Something the chance window shows may have changed (a screen opened or closed, a picture
  // redrawn for a new selection, a Save): it is brought up to date once the event is handled.
  void ChanceMayHaveChanged();
  void UpdateChanceWindow();
  // Works out on a worker the chart the window waits for, and shows it if it still should.
  void WorkOutChance(const ChanceInputs& inputs, const FiguresScreen& screen,
                     const FiguresRequest& request);
  void WarmChance();
  void FinishChanceWork();  // waits for the workers, which read what the program owns
  // Stands the chance window at its place beside the window, and learns a place the user gave it.
  void FollowWindow();
  // (It stands every other tool window shown with it: tool_place.h, tool_windows.cpp.)
  void ChanceWindowMoved(QPoint framePos);
  QPoint ChanceAnchor() const;

  void RunPaint(Page& page);
  void FirstPaintDone();
  void RunStartWork();  // what RunAfterFirstPaint left, if it has not run yet
  void WarmUpGlyphsWhenIdle();
  void RemovePage(Page* page);
  void PageChanged();
  void RunDialog(std::string_view name, Page& owner);
  void CloseRequested();
  bool KeyPressed(const QKeyEvent& event);
  void PlaceWindow();

  Application* app_ = nullptr;
  std::unique_ptr<TopWindow> top_;
  QStackedWidget* stack_ = nullptr;
  std::optional<ClockReading> clock_;
  DialogHandler dialogHandler_;
  HistoryStore* historyStore_ = nullptr;
  QSettings* placeSettings_ = nullptr;
  MessageHandler messageHandler_;
  MenuHandler menuHandler_;
  RecordingSurface* recorder_ = nullptr;
  std::function<void()> firstPaint_;
  std::function<void()> startWork_;
  bool firstPaintDone_ = false;
  double zoom_ = 1.0;
  double chosenZoom_ = 0;  // the user's last choice (0: none yet), which a larger screen restores
  std::optional<QSize> screenRoom_;
  bool screenWatched_ = false;
  bool quitRequested_ = false;

  ChanceWindow* chance_ = nullptr;  // a child of the window's, so it goes with it
  bool chanceWanted_ = false;
  bool chanceUpdatePosted_ = false;
  QTimer* chanceTimer_ = nullptr;
  std::optional<ChanceInputs> chanceShown_;
  // The charts being worked out on workers (inputs < 0 for the warming), each with its watcher.
  std::vector<std::pair<std::optional<ChanceInputs>, QFutureWatcherBase*>> chanceWork_;
  bool chanceWarmed_ = false;
  struct ChanceHold;  // a gate the chart workers pass before they work (HoldChanceWork)
  std::shared_ptr<ChanceHold> chanceHold_;
  std::stop_source chanceWarmStop_;    // the warming stops between charts when the program ends
  QPoint chanceOffset_;                // its frame's corner from the window's frame's top-right one
  std::vector<QPoint> chanceTargets_;  // places it was sent to, whose moves are not the user's
  std::pair<QMargins, QMargins> chanceFrames_;  // the frames of both when it was last placed
  QPointer<MyNumbersWindow> myNumbers_;
  bool myNumbersWanted_ = false;
  QPoint myNumbersOffset_;  // as the chance window's
  std::vector<QPoint> myNumbersTargets_;
  std::pair<QMargins, QMargins> myNumbersFrames_;
  QElapsedTimer chanceSent_;
  QElapsedTimer myNumbersSent_;
  std::optional<QSize> chanceSize_;  // the sizes the user gave them, until the zoom changes
  std::optional<QSize> myNumbersSize_;
  QSize chanceAsked_;
  QSize myNumbersAsked_;
  QObject* toolMoves_ = nullptr;           // tells toolMoveSpontaneous_, on every tool window
  bool toolMoveSpontaneous_ = false;       // whether the window system reported the last move
  std::vector<const QWidget*> toolOrder_;  // the tool windows shown, first shown first
  // Writes `sets` through the ticket store as `action`; the platform's sets only when written.
  bool SavePlayedSets(const PlayedSets& sets, const std::string& action, std::string* error);
  bool RemovePlayedSets(const std::vector<int>& ids, QString* error);

  TicketStore* ticketStore_ = nullptr;
  PlayedSets playedSets_;
  int checkedDrawCount_ = -1;  // the history's size at the last check; -1: none yet
  int newDrawing_ = -1;        // the drawing saved last as new, of which the rows tell
};

}  // namespace varnel::qt
