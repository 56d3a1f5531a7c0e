/*
 * Builds and runs the window that lists the played sets against one chosen drawing. Refresh fills
 * the selector and then the table; a new choice in the selector runs ShowRows alone, which fetches
 * fresh rows from the source. The table shows the model through a sorting proxy, so row numbers
 * here are places on screen, and a set is known by the id read from its row. Zoom, limit and fonts
 * meet in SetZoom, FitInto and FitColumns. Removal is asked of the source, and the rows are then
 * read again.
 */
#include "qt/my_numbers_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/csv_field.h"
#include "qt/pixel_scale.h"
#include "qt/qt_font.h"

namespace varnel::qt {
namespace {

// The window's size at 100 %: as tall as the program's window, wide enough for the record.
constexpr int kWidth = 700;
constexpr int kHeight = 480;

}  // namespace

// The order matters: SetZoom and Refresh at the end use the layout, view, model and selector, so
// all of these must exist by then. The zoom goes first, as Refresh fits the columns to its font.
MyNumbersWindow::MyNumbersWindow(QWidget* mainWindow, Source source)
    : QWidget(mainWindow, Qt::Tool), source_(std::move(source)) {
  setObjectName(QStringLiteral("myNumbersWindow"));
  setWindowTitle(QStringLiteral("My numbers"));
  setAccessibleName(QStringLiteral("My numbers"));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Drawing:"), this);
  selector_ = new QComboBox(this);
  selector_->setObjectName(QStringLiteral("drawingSelector"));
  selector_->setAccessibleName(QStringLiteral("Drawing checked"));
  selector_->setToolTip(QStringLiteral("The drawing the sets are checked against"));
  selector_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  label->setBuddy(selector_);
  drawn_ = new QLabel(this);
  drawn_->setObjectName(QStringLiteral("drawnNumbers"));
  drawn_->setAccessibleName(QStringLiteral("Numbers drawn"));
  drawn_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Where the window is narrowed to the room beside the program's window, the numbers drawn and
  // the selector give up width before the table does; at its own width both show whole.
  drawn_->setMinimumWidth(1);
  selector_->setMinimumWidth(selector_->fontMetrics().averageCharWidth() * 8);
  top->addWidget(label);
  top->addWidget(selector_);
  top->addWidget(drawn_, 1);
  layout->addLayout(top);

  model_ = new PlayedSetsModel(this);
  // Sorting happens in the proxy only; the model keeps its rows in the order the source gave them.
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(PlayedSetsModel::kSortRole);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("playedSets"));
  view_->setAccessibleName(QStringLiteral("Played sets"));
  view_->setAccessibleDescription(
      QStringLiteral("Each set you play, its matches with the chosen drawing and its record "
                     "beside a fair game's"));
  view_->setModel(proxy_);
  view_->setSortingEnabled(true);
  view_->sortByColumn(PlayedSetsModel::kId, Qt::AscendingOrder);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setAlternatingRowColors(true);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  // Columns as wide as their texts (FitColumns): the style's own fit leaves room for a sort mark
  // in every header, which would push the record off the window.
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view_->horizontalHeader()->setStretchLastSection(true);
  // The sort mark takes room in the sorted column's header alone, so the widths change when
  // another column is sorted.
  QObject::connect(view_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
                   [this] { FitColumns(); });
  layout->addWidget(view_, 1);

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setAccessibleName(QStringLiteral("Notice"));
  notice_->setWordWrap(true);
  notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(notice_);

  // The two actions also make up the view's context menu. Their shortcuts are limited to the view
  // and its children, so that Delete or Copy elsewhere in the window does not act on the sets.
  auto* copy = new QAction(QStringLiteral("Copy"), view_);
  copy->setObjectName(QStringLiteral("copySets"));
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
  auto* remove = new QAction(QStringLiteral("Remove\u2026"), view_);
  remove->setObjectName(QStringLiteral("removeSets"));
  remove->setShortcut(QKeySequence::Delete);
  remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(remove, &QAction::triggered, this, [this] { RemoveSelection(); });
  view_->addActions({copy, remove});
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The keys reach the view itself (its own Copy copies a single cell), before any shortcut.
  view_->installEventFilter(this);

  QObject::connect(selector_, &QComboBox::currentIndexChanged, this, [this] { ShowRows(); });
  SetZoom(1.0);
  Refresh();
}

MyNumbersWindow::~MyNumbersWindow() = default;

// Rebuilds the list while holding on to the choice. Say 529 drawings were offered and a 530th
// arrives: if index 528, the newest, was chosen, the choice moves to 529; if index 500 was chosen
// it stays, now at position 530 - 1 - 500 = 29. A choice the history no longer holds falls back to
// the newest.
void MyNumbersWindow::FillSelector() {
  const int count = source_.drawCount ? source_.drawCount() : 0;
  // Read before the list is cleared, and compared with the old offered_, which is still the count
  // from the last fill. On the first fill nothing is chosen, and that counts as the newest.
  const int chosen = chosenDrawing();
  const bool newestChosen = chosen < 0 || chosen == offered_ - 1;
  // Clearing and adding items changes the current index, and each change would run ShowRows on a
  // half-filled list. The caller shows the rows once, afterwards.
  const QSignalBlocker blocker(selector_);
  selector_->clear();
  // Newest first: the one a player asks about after a drawing.
  for (int index = count - 1; index >= 0; --index)
    selector_->addItem(source_.drawingName(index), index);
  offered_ = count;
  if (count == 0)
    return;
  const int keep = newestChosen || chosen >= count ? count - 1 : chosen;
  selector_->setCurrentIndex(count - 1 - keep);
}

void MyNumbersWindow::Refresh() {
  FillSelector();
  ShowRows();
}

// Also runs with no drawing chosen: the index is then -1, the drawn line is emptied, and the
// source is still asked for its rows.
void MyNumbersWindow::ShowRows() {
  const int index = chosenDrawing();
  drawn_->setText(index >= 0 && source_.drawnNumbers
                      ? QStringLiteral("drawn: ") + source_.drawnNumbers(index)
                      : QString());
  // The selection is of sets, which keep their ids across the new rows.
  std::vector<int> selected;
  // Gathered before SetRows, whose model reset clears the selection.
  for (const QModelIndex& row : view_->selectionModel()->selectedRows()) {
    selected.push_back(
        proxy_->data(proxy_->index(row.row(), PlayedSetsModel::kId), PlayedSetsModel::kSortRole)
            .toInt());
  }
  model_->SetRows(source_.rows ? source_.rows(index) : std::vector<PlayedSetRow>{});
  FitColumns();
  // Walks the rows as now sorted, so a set is found again even if its place has changed. An id
  // that is gone is simply not selected.
  for (int row = 0; row < proxy_->rowCount(); ++row) {
    const QModelIndex at = proxy_->index(row, PlayedSetsModel::kId);
    if (std::find(selected.begin(), selected.end(),
                  proxy_->data(at, PlayedSetsModel::kSortRole).toInt()) != selected.end()) {
      view_->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
}

// Measures the header and every cell of each column through the proxy and takes the widest, plus
// padding. It has to run again whenever the rows, the font, the zoom or the sorted column change,
// since the sections do not resize themselves.
void MyNumbersWindow::FitColumns() {
  QHeaderView* header = view_->horizontalHeader();
  const QFontMetrics headerText(header->font());
  const PixelScale scale(zoom_);
  const int pad = scale.Width(8);
  // A long name is cut short (its cell's tooltip has it whole), so the record stays in sight.
  const int longestName = scale.Width(140);
  // The sorted column's header also holds the sort mark.
  const int mark = scale.Width(style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                               style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
  for (int column = 0; column < PlayedSetsModel::kColumnCount; ++column) {
    int width =
        headerText.horizontalAdvance(proxy_->headerData(column, Qt::Horizontal).toString()) + pad +
        (header->sortIndicatorSection() == column ? mark : 0);
    for (int row = 0; row < proxy_->rowCount(); ++row) {
      const QModelIndex at = proxy_->index(row, column);
      // Marked cells are bold and so wider than the view's font would suggest; measured in that
      // font, their text could be cut off.
      const QVariant font = at.data(Qt::FontRole);
      const QFontMetrics cell(font.isValid() ? font.value<QFont>() : view_->font());
      width = std::max(width, cell.horizontalAdvance(at.data().toString()) + pad);
    }
    header->resizeSection(column,
                          column == PlayedSetsModel::kName ? std::min(width, longestName) : width);
  }
}

// Looks for the archive index stored with the item, not for its position, which runs newest first.
// An index that is not offered leaves the choice alone. A real change reaches ShowRows through the
// selector's signal.
void MyNumbersWindow::ChooseDrawing(int index) {
  const int at = selector_->findData(index);
  if (at >= 0)
    selector_->setCurrentIndex(at);
}

int MyNumbersWindow::chosenDrawing() const {
  return selector_->currentIndex() >= 0 ? selector_->currentData().toInt() : -1;
}

void MyNumbersWindow::SetNotice(const QString& text) {
  notice_->setText(text);
}

// The line at the foot is set in every case, so the news is still there when the window is opened
// later. With a tray the window itself is not brought up.
void MyNumbersWindow::Announce(const QString& text) {
  SetNotice(text);
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    // Made at the first message and kept for the later ones; as a child of the window it goes when
    // the window does.
    if (tray_ == nullptr) {
      tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
      tray_->setToolTip(QStringLiteral("Varnel Lottery Analyzer"));
    }
    tray_->show();
    tray_->showMessage(QStringLiteral("My numbers"), text, QSystemTrayIcon::Information);
    return;
  }
  if (isVisible())
    return;
  if (showAsked) {
    showAsked();
    return;
  }
  // Set only around this one show, so that a later show can activate the window as usual.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  show();
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void MyNumbersWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The event's own position leaves out the window frame, so the corner is taken from
  // frameGeometry.
  if (moved)
    moved(frameGeometry().topLeft());
}

void MyNumbersWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Hiding the window sends no close event, so a program that hides it is not called back from
  // here.
  if (closed)
    closed();
}

// zoom_ is set first because naturalSize and FitColumns read it. The model gets the font
// separately, as its bold and italic faces do not follow the widget's. A size the user has dragged
// the window to is replaced.
void MyNumbersWindow::SetZoom(double zoom) {
  zoom_ = zoom;
  const QFont zoomed = Zoomed(WidgetFont(), zoom);
  setFont(zoomed);
  // The header's font is its own; it must grow with the rest.
  view_->horizontalHeader()->setFont(zoomed);
  model_->SetFont(zoomed);
  const PixelScale scale(zoom);
  // The layout's minimum follows the new font before the size is set, or the larger one of the
  // zoom before would hold the window wide.
  layout()->invalidate();
  layout()->activate();
  resize(naturalSize().boundedTo(most_));
  // Rows as tall as the zoomed text, with room for the bold of a marked number.
  view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + scale.Width(6));
  FitColumns();
}

// The size before any limit; SetZoom and FitInto each bound it by most_. A natural 700 by 480
// within 600 by 900 gives 600 by 480.
QSize MyNumbersWindow::naturalSize() const {
  const PixelScale scale(zoom_);
  return QSize(scale.Width(kWidth), scale.Width(kHeight));
}

// Starts from the natural size, not the current one, so a window once squeezed grows back when
// there is more room. The limit is kept for the next SetZoom.
void MyNumbersWindow::FitInto(QSize most) {
  most_ = most;
  const QSize fitted = naturalSize().boundedTo(most_);
  if (size() != fitted)
    resize(fitted);
}

// Handles Copy and Delete on the view in two steps. Qt first sends ShortcutOverride; accepting it
// claims the key, so that it comes as a plain KeyPress instead of setting off a shortcut. The
// KeyPress then does the work and is swallowed, or the table's own copy of a single cell would
// follow. Other keys pass through.
bool MyNumbersWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool copy = key->matches(QKeySequence::Copy);
    const bool remove = key->matches(QKeySequence::Delete);
    if (!copy && !remove)
      return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    if (copy)
      CopySelection();
    else
      RemoveSelection();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Takes the text shown, not the sort values, so a match may read "2 (known)". Every line ends in a
// newline, and with nothing selected only the header line is returned.
QString MyNumbersWindow::SelectedCsv() const {
  QStringList lines;
  QStringList header;
  for (int column = 0; column < PlayedSetsModel::kColumnCount; ++column)
    header << CsvField(proxy_->headerData(column, Qt::Horizontal).toString());
  lines << header.join(QLatin1Char(','));
  std::vector<int> rows;
  for (const QModelIndex& row : view_->selectionModel()->selectedRows())
    rows.push_back(row.row());
  // selectedRows promises no order, and these are proxy rows, so ascending means top to bottom on
  // screen.
  std::sort(rows.begin(), rows.end());  // as shown
  for (int row : rows) {
    QStringList fields;
    for (int column = 0; column < PlayedSetsModel::kColumnCount; ++column)
      fields << CsvField(proxy_->index(row, column).data().toString());
    lines << fields.join(QLatin1Char(','));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void MyNumbersWindow::CopySelection() const {
  // Without this the clipboard would be overwritten with a bare header line.
  if (!view_->selectionModel()->hasSelection())
    return;
  QGuiApplication::clipboard()->setText(SelectedCsv());
}

// Collects the ids, asks, and only then calls the source; a "no" leaves everything as it was.
void MyNumbersWindow::RemoveSelection() {
  std::vector<int> ids;
  QStringList names;
  for (const QModelIndex& row : view_->selectionModel()->selectedRows()) {
    ids.push_back(
        proxy_->data(proxy_->index(row.row(), PlayedSetsModel::kId), PlayedSetsModel::kSortRole)
            .toInt());
  }
  if (ids.empty() || !source_.remove)
    return;
  // The ids are sorted as numbers, so the question and the notice list 2 before 10 however the
  // table is sorted.
  std::sort(ids.begin(), ids.end());
  for (int id : ids)
    names << QString::number(id);
  const QString question =
      (ids.size() == 1 ? QStringLiteral("Remove set ") : QStringLiteral("Remove the sets ")) +
      names.join(QStringLiteral(", ")) +
      QStringLiteral("? The change is journalled, and undo in varnel-history brings it back.");
  // No is the default button, so pressing Enter at once does not remove anything.
  const bool yes = question_ ? question_(question)
                             : QMessageBox::question(this, QStringLiteral("My numbers"), question,
                                                     QMessageBox::Yes | QMessageBox::No,
                                                     QMessageBox::No) == QMessageBox::Yes;
  if (!yes)
    return;
  QString why;
  if (!source_.remove(ids, &why)) {
    SetNotice(QStringLiteral("Nothing was removed: ") + why);
    return;
  }
  SetNotice((ids.size() == 1 ? QStringLiteral("Set ") : QStringLiteral("Sets ")) +
            names.join(QStringLiteral(", ")) + QStringLiteral(" removed."));
  // Fetches the rows without the removed sets. Refresh leaves the notice line alone, so the
  // message just set stays.
  Refresh();
}

}  // namespace varnel::qt
