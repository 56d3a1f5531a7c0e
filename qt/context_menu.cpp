// The screens' context menu (a right click on the client area, Shift+F10, the Menu key): the
// picture keys, printing, the figures as the companion prints them, and the played sets. An
// addition: the documented menus and pictures stay as they are.

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QWidget>

#include "figures/screen_figures.h"
#include "qt/active_figures.h"
#include "qt/print_page.h"
#include "qt/qt_platform.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/shared_state.h"

namespace varnel::qt {

// Gives nullptr for a screen state not listed, such as the random generator, and passes on
// whatever the lookup by name returns. Callers test for nullptr and then leave out the figures.
const FiguresScreen* FiguresOfScreen(int screenState) {
  const char* name = nullptr;
  switch (screenState) {
    case screens::kFrequencyAnalyzer:
      name = "frequency-analyzer";
      break;
    case screens::kRegressionAnalyzer:
      name = "regression-analyzer";
      break;
    case screens::kConjunctionAnalyzer:
      name = "conjunction-analyzer";
      break;
    case screens::kOverdueChart:
      name = "overdue-chart";
      break;
    case screens::kSkippingHabit:
      name = "skipping-habit";
      break;
    case screens::kFrequencyChart:
      name = "frequency-chart";
      break;
    case screens::kTrendGraph:
      name = "trend-graph";
      break;
    default:
      return nullptr;
  }
  return FindFiguresScreen(name);
}

// Copies only the settings the screen uses; the others keep the defaults of FiguresRequest. A
// lastPeriod of 0 marks a screen without a time period.
FiguresRequest RequestOf(const FiguresScreen& screen, const SharedState& state) {
  FiguresRequest request;
  if (screen.lastPeriod != 0)
    request.timePeriod = state.timePeriod;
  if (screen.takesNumber)
    request.testedNumber = state.testedNumber;
  if (screen.takesDraw)
    request.draw = state.selectedDraw;
  return request;
}

namespace {

// Context menu events that reach the window from its client areas, and no others (the buttons
// and the menu bar keep theirs).
class ContextMenuFilter : public QObject {
 public:
  // The parent deletes the filter. The platform is held by reference and so has to outlive it.
  explicit ContextMenuFilter(QtPlatform& platform, QObject* parent)
      : QObject(parent), platform_(platform) {}

 protected:
  // Returning false lets the event go on to its usual receiver, true ends it here. A mouse event
  // counts only inside the active client; one from the keyboard skips that test, since the pointer
  // may be anywhere.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu)
      return QObject::eventFilter(watched, event);
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QWidget* client = platform_.activeClient();
    if (client == nullptr)
      return false;
    const QPoint at = client->mapFromGlobal(menuEvent->globalPos());
    if (menuEvent->reason() == QContextMenuEvent::Mouse && !client->rect().contains(at))
      return false;
    // The keyboard gives no point to open at, so the menu appears an eighth of the way into the
    // client: at (80, 50) for one of 640 by 400.
    platform_.ShowContextMenu(
        menuEvent->reason() == QContextMenuEvent::Mouse
            ? menuEvent->globalPos()
            : client->mapToGlobal(QPoint(client->width() / 8, client->height() / 8)));
    return true;
  }

 private:
  QtPlatform& platform_;
};

}  // namespace

QString PrintPageCaption(const PrintPage& page) {
  const QString date = QStringLiteral("printed ") + page.printed.toString(Qt::ISODate);
  return page.selection.isEmpty() ? date : page.selection + QStringLiteral(" \u00b7 ") + date;
}

// Lays out the title, the caption and the picture from the top down within `area`. Saving and
// restoring the painter gives the caller back its own font, pen and render hints.
void PaintPrintPage(QPainter& painter, const QRect& area, const PrintPage& page) {
  painter.save();
  QFont font = painter.font();
  // Text sizes follow the area's height because devices differ in resolution: 1120 pixels give a
  // title of 28 and a caption of 20. The lower limits take over on small areas, where 400 pixels
  // would give 10 and 7 but yield 12 and 10.
  font.setPixelSize(std::max(12, area.height() / 40));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int line = QFontMetrics(font).height();
  QRect text(area.left(), area.top(), area.width(), line);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, page.title);
  font.setBold(false);
  font.setPixelSize(std::max(10, area.height() / 56));
  painter.setFont(font);
  text.translate(0, line);
  text.setHeight(QFontMetrics(font).height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, PrintPageCaption(page));
  // `line` is still the title's height and serves as the gap below the caption. If the texts leave
  // no height, the rectangle is empty and the picture is left out.
  const QRect room(area.left(), text.bottom() + line, area.width(),
                   area.bottom() - text.bottom() - line);
  if (!page.picture.isNull() && !room.isEmpty()) {
    // Grows or shrinks the picture to the largest size that fits: 640 by 400 in a room of 1200 by
    // 1000 becomes 1200 by 750, placed at the top left.
    const QSize size = page.picture.size().scaled(room.size(), Qt::KeepAspectRatio);
    // Without smoothing, enlarged pixels keep hard edges instead of blending into their
    // neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(room.topLeft(), size), page.picture);
  }
  painter.restore();
}

// Reports failure both when the device cannot be started and when the painter cannot finish. The
// area is the painter's viewport, so it is measured in the device's own pixels.
bool PrintOnePage(QPagedPaintDevice& device, const PrintPage& page) {
  QPainter painter;
  if (!painter.begin(&device))
    return false;
  const QRect area(QPoint(0, 0), painter.viewport().size());
  PaintPrintPage(painter, area, page);
  return painter.end();
}

// Creates the lasting actions as children of the top-level window. ContextMenu finds them again by
// object name, so a name has to change in both places. Call this once per window: a second call
// would duplicate the actions and make their shortcuts ambiguous.
void QtPlatform::AddContextMenu() {
  QWidget* top = topLevel();
  // The picture keys' own actions, named for the menu, which shows their keys beside them.
  if (auto* copy = top->findChild<QAction*>(QStringLiteral("copyPicture")))
    copy->setText(QStringLiteral("Copy picture"));
  if (auto* save = top->findChild<QAction*>(QStringLiteral("savePicture")))
    save->setText(QStringLiteral("Save picture\u2026"));
  auto* print = new QAction(QStringLiteral("Print\u2026"), top);
  print->setObjectName(QStringLiteral("printPicture"));
  QObject::connect(print, &QAction::triggered, top, [this] { PrintPicture(); });
  auto* figures = new QAction(QStringLiteral("Copy figures"), top);
  figures->setObjectName(QStringLiteral("copyFigures"));
  QObject::connect(figures, &QAction::triggered, top, [this] {
    // The figures are worked out when the action is triggered, not when the menu was built.
    // Without any, the clipboard keeps its contents.
    if (std::optional<std::string> csv = ActiveFiguresCsv())
      QGuiApplication::clipboard()->setText(QString::fromStdString(*csv));
  });
  // The keyboard's ways to the menu; a right click arrives as a context menu event.
  auto* open = new QAction(top);
  open->setObjectName(QStringLiteral("openContextMenu"));
  open->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
  QObject::connect(open, &QAction::triggered, top, [this] {
    if (QWidget* client = activeClient())
      ShowContextMenu(client->mapToGlobal(QPoint(client->width() / 8, client->height() / 8)));
  });
  // "My numbers", Ctrl+M from every screen: shows or hides the window beside this one, checked
  // while it is shown.
  auto* myNumbers = new QAction(QStringLiteral("My numbers"), top);
  myNumbers->setObjectName(QStringLiteral("myNumbers"));
  myNumbers->setCheckable(true);
  myNumbers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  QObject::connect(myNumbers, &QAction::triggered, top, [this] {
    RunStartWork();
    if (app_ != nullptr && app_->running())
      app_->Command(app_->activeWindow(), commands::kMyNumbers);
    // The check says whether the window is shown, whatever the trigger made of it.
    if (auto* toggle = topLevel()->findChild<QAction*>(QStringLiteral("myNumbers"))) {
      // Qt flips a checkable action before it sends triggered, so the check would be wrong if the
      // command had not run. Signals are blocked so that this correction is not announced as
      // another change.
      const QSignalBlocker quiet(toggle);
      toggle->setChecked(myNumbersWanted_);
    }
  });
  // Being the window's child is not enough: an action's shortcut works only once the action is
  // added to a widget.
  top->addActions({print, figures, open, myNumbers});
  top->installEventFilter(new ContextMenuFilter(*this, top));
}

// Builds a new menu on each call, or none without an active client. The window's actions are only
// borrowed and survive the menu; the ones made from a text here belong to the menu and go with it.
// AddContextMenu has to have run first, as some lookups below are not checked.
std::unique_ptr<QMenu> QtPlatform::ContextMenu() {
  QWidget* top = topLevel();
  if (activeClient() == nullptr)
    return nullptr;
  auto menu = std::make_unique<QMenu>(top);
  menu->setObjectName(QStringLiteral("contextMenu"));
  for (const char* name : {"copyPicture", "savePicture", "printPicture"}) {
    if (auto* action = top->findChild<QAction*>(QString::fromLatin1(name)))
      menu->addAction(action);
  }
  // Works out the whole text just to learn whether there is one, so the entry appears only where
  // copying would give something.
  if (ActiveFiguresCsv().has_value()) {
    menu->addSeparator();
    menu->addAction(top->findChild<QAction*>(QStringLiteral("copyFigures")));
  }
  menu->addSeparator();
  if (app_ != nullptr && app_->state().screenState == screens::kRandomGenerator) {
    // Its key is the screen's own (Ctrl+K reaches the shell as a key); the menu only names it.
    auto* keep = menu->addAction(QStringLiteral("Keep as my numbers"));
    keep->setObjectName(QStringLiteral("keepAsMyNumbers"));
    keep->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // With widget scope the shortcut listens only while the menu itself has the focus, so Ctrl+K
    // pressed in the window is not caught by this action.
    keep->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(keep, &QAction::triggered, top, [this] {
      if (app_ != nullptr && app_->running())
        app_->Command(app_->activeWindow(), commands::kKeepAsMyNumbers);
    });
  }
  // On every screen: the window says what chance gives there, or that it gives nothing to show.
  menu->addAction(top->findChild<QAction*>(QStringLiteral("whatChanceGives")));
  menu->addAction(top->findChild<QAction*>(QStringLiteral("myNumbers")));
  return menu;
}

// The menu lives only for this call. A handler, if set, gets it instead of the user and must not
// keep a reference to it; otherwise exec returns once the menu has closed.
void QtPlatform::ShowContextMenu(const QPoint& globalPos) {
  std::unique_ptr<QMenu> menu = ContextMenu();
  if (menu == nullptr)
    return;
  if (menuHandler_) {
    menuHandler_(*menu);
    return;
  }
  menu->exec(globalPos);
}

std::optional<std::string> QtPlatform::ActiveFiguresCsv() const {
  if (app_ == nullptr || activeClient() == nullptr)
    return std::nullopt;
  const FiguresScreen* screen = FiguresOfScreen(app_->state().screenState);
  if (screen == nullptr)
    return std::nullopt;
  return FiguresCsv(*screen, app_->history(), RequestOf(*screen, app_->state()));
}

PrintPage QtPlatform::ActivePrintPage() {
  PaintDue();  // the picture as a fresh paint leaves it
  PrintPage page;
  // With no image the picture stays null, and PaintPrintPage then draws the title and caption
  // alone.
  if (const QImage* image = activeImage())
    page.picture = *image;
  page.title = topLevel()->windowTitle();
  if (app_ != nullptr) {
    if (const FiguresScreen* screen = FiguresOfScreen(app_->state().screenState)) {
      page.selection = QString::fromStdString(
          FiguresSelectionText(*screen, app_->history(), RequestOf(*screen, app_->state())));
    }
  }
  page.printed = QDate::currentDate();
  return page;
}

void QtPlatform::PrintPicture() {
  if (activeClient() == nullptr)
    return;
  // Gathered before the dialog opens, so the print shows the screen as it was when printing was
  // asked for.
  const PrintPage page = ActivePrintPage();
  QPrinter printer;
  printer.setDocName(page.title);
  // The dialog writes the user's choices into `printer`, which therefore has to exist before it
  // and is used after it.
  QPrintDialog dialog(&printer, topLevel());
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  if (dialogHandler_) {
    // A handler stands in for the user and ends the call here; nothing is printed afterwards.
    // Below, cancelling is silent and only a failed print is reported.
    dialogHandler_("Print", dialog);
    return;
  }
  if (dialog.exec() != QDialog::Accepted)
    return;
  if (!PrintOnePage(printer, page))
    Tell("Print", "The picture of \"" + page.title.toStdString() + "\" could not be printed.");
}

}  // namespace varnel::qt
