#include "qt/chance_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMoveEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "figures/chance_figures.h"
#include "qt/csv_field.h"

namespace varnel::qt {
namespace {

constexpr int kHeight = 461;  // until it is told the program's window's

// A count as a whole number, anything else with a few digits.
QString Number(double value) {
  if (value == std::floor(value) && std::abs(value) < 1e9)
    return QString::number(static_cast<long long>(value));
  return QString::number(value, 'g', 4);
}

QString Expected(double value) {
  return QString::number(value, 'f', 2);
}

// Three significant digits, which is all a p-value's reader needs.
QString PValue(double p) {
  return QString::number(p, 'g', 3);
}

// As the companion's CSV writes figures: enough digits for a spreadsheet to recompute them.
QString Exact(double value) {
  return QString::fromStdString(ChanceNumberText(value));
}

QString MethodName(ChanceMethod method) {
  switch (method) {
    case ChanceMethod::kChi2:
      return QStringLiteral("chi-squared");
    case ChanceMethod::kSimulated:
      return QStringLiteral("simulated fair charts");
    case ChanceMethod::kNone:
      break;
  }
  return QString();
}

// Sorts by the numbers; rows of equal value stay in the screen's order, whichever way.
class ChanceSort : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const double a = left.data(ChanceModel::kSortRole).toDouble();
    const double b = right.data(ChanceModel::kSortRole).toDouble();
    if (a != b)
      return a < b;
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
  }
};

// Each cell's text drawn as it stands, right-aligned, on the selection's colours where selected.
// The style's own item painting lays every text out anew at every paint, which costs more than
// the rest of an update together; here each text is laid out once (the cells repeat a few texts:
// "33.33", "23-44", "1") and kept for as long as the font is the same.
class ChanceCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive;
    if (selected)
      painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QStaticText& text = Laid(index.data(Qt::DisplayRole).toString(), option.font);
    const int padding = option.fontMetrics.height() / 3;
    const QSizeF size = text.size();
    painter->setFont(option.font);
    painter->drawStaticText(QPointF(option.rect.right() + 1 - padding - size.width(),
                                    option.rect.top() + (option.rect.height() - size.height()) / 2),
                            text);
    if ((option.state & QStyle::State_HasFocus) != 0) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.backgroundColor =
          option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
      const QWidget* widget = option.widget;
      QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }

 private:
  const QStaticText& Laid(const QString& text, const QFont& font) const {
    constexpr qsizetype kTextsKept = 4096;
    if (font != font_ || laid_.size() > kTextsKept) {
      laid_.clear();
      font_ = font;
    }
    auto it = laid_.find(text);
    if (it == laid_.end()) {
      QStaticText layout(text);
      layout.setTextFormat(Qt::PlainText);
      layout.prepare(QTransform(), font);
      it = laid_.insert(text, layout);
    }
    return it.value();
  }

  mutable QFont font_;
  mutable QHash<QString, QStaticText> laid_;
};

}  // namespace

// A word-wrapped label whose size for each text and width is measured once: a label measures
// itself by laying its text out, several times over at every change of text.
class SentenceLabel : public QLabel {
 public:
  explicit SentenceLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // Not selectable: a selectable label lays its text out as a document at every change and
    // paint, which alone costs more than a click; the rows copy with Ctrl+C, and a screen reader
    // reads the text as it is.
    setTextInteractionFlags(Qt::NoTextInteraction);
  }

  QSize sizeHint() const override {
    return Measured(kSizeHint, 0, [this] { return QLabel::sizeHint(); });
  }
  QSize minimumSizeHint() const override {
    return Measured(kMinimumSizeHint, 0, [this] { return QLabel::minimumSizeHint(); });
  }
  int heightForWidth(int width) const override {
    return Measured(kHeightForWidth, width,
                    [&] { return QSize(width, QLabel::heightForWidth(width)); })
        .height();
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange || event->type() == QEvent::PaletteChange) {
      sizes_.clear();
    }
    QLabel::changeEvent(event);
  }

 private:
  enum Measure { kSizeHint, kMinimumSizeHint, kHeightForWidth };
  using Key = std::tuple<QString, int, int>;
  static constexpr std::size_t kSizesKept = 512;

  template <typename Measure>
  QSize Measured(int kind, int width, Measure measure) const {
    Key key{text(), kind, width};
    const auto it = sizes_.find(key);
    if (it != sizes_.end())
      return it->second;
    if (sizes_.size() >= kSizesKept)
      sizes_.clear();
    const QSize size = measure();
    sizes_.emplace(std::move(key), size);
    return size;
  }

  mutable std::map<Key, QSize> sizes_;
};

void ChanceModel::SetRows(const std::vector<ChanceRow>& rows, QString keyName,
                          QString observedName) {
  if (rows.size() == rows_.size() && keyName == keyName_ && observedName == observedName_) {
    if (rows.empty())
      return;
    rows_ = rows;
    Q_EMIT dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, kColumnCount - 1));
    return;
  }
  beginResetModel();
  rows_ = rows;
  keyName_ = std::move(keyName);
  observedName_ = std::move(observedName);
  endResetModel();
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int ChanceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ChanceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ChanceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
    return {};
  const ChanceRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == kSortRole) {
    switch (index.column()) {
      case kKey:
        return index.row();  // the screen's own order of its rows
      case kObserved:
        return row.observed;
      case kExpected:
        return row.expected;
      case kBand:
        return row.low * 1e6 + row.high;  // by the low end, then the high one
      case kPValue:
        return row.pValue;
      case kHolm:
        return row.pHolm;
      case kOutside:
        return row.outsideBand ? 1 : 0;
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role == Qt::AccessibleTextRole) {
    switch (index.column()) {
      case kBand:
        return Number(row.low) + QStringLiteral(" to ") + Number(row.high);
      case kOutside:
        return row.outsideBand ? QStringLiteral("outside the band")
                               : QStringLiteral("inside the band");
      default:
        break;
    }
    role = Qt::DisplayRole;
  }
  if (role == Qt::ToolTipRole && index.column() == kOutside && row.outsideBand)
    return QStringLiteral("outside the fair game's 95 % band");
  if ((role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) &&
      index.column() == kKey && !row.inFamily)
    return QStringLiteral("the tested number: its count in the period, apart from the others");
  if (role != Qt::DisplayRole)
    return {};
  switch (index.column()) {
    case kKey:
      return QString::fromStdString(row.label);
    case kObserved:
      return Number(row.observed);
    case kExpected:
      return Expected(row.expected);
    case kBand:
      return Number(row.low) + QStringLiteral("\u2013") + Number(row.high);
    case kPValue:
      return PValue(row.pValue);
    case kHolm:
      return PValue(row.pHolm);
    case kOutside:
      return row.outsideBand ? QStringLiteral("\u25cf") : QString();
    default:
      return {};
  }
}

QVariant ChanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) {
    switch (section) {
      case kKey:
        return keyName_;
      case kObserved:
        return observedName_;
      case kExpected:
        return QStringLiteral("Expected");
      case kBand:
        return QStringLiteral("95 % band");
      case kPValue:
        return QStringLiteral("p-value");
      case kHolm:
        return QStringLiteral("Holm's p");
      case kOutside:
        return QStringLiteral("Outside");
      default:
        return {};
    }
  }
  if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
    switch (section) {
      case kExpected:
        return QStringLiteral("what a fair game gives on average");
      case kBand:
        return QStringLiteral("a fair game's count falls here 95 times in 100");
      case kPValue:
        return QStringLiteral("how often a fair game gives a value at least this far out");
      case kHolm:
        return QStringLiteral("the p-value allowing for every row being tested");
      case kOutside:
        return QStringLiteral("marked where the value stands outside the band");
      default:
        return {};
    }
  }
  return {};
}

ChanceTable::ChanceTable(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("chanceTable"));
  setAccessibleName(QStringLiteral("What chance gives, row by row"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(true);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSortIndicatorShown(true);
}

QString ChanceTable::SelectedRowsCsv() const {
  const auto* view = model();
  if (view == nullptr || selectionModel() == nullptr)
    return QString();
  QModelIndexList selected = selectionModel()->selectedRows();
  // In the order shown, whatever order they were selected in.
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  const ChanceModel* source = nullptr;
  const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view);
  if (proxy != nullptr)
    source = dynamic_cast<const ChanceModel*>(proxy->sourceModel());
  if (source == nullptr)
    return QString();
  // The columns as the companion's figures --chance names them, and the mark.
  QString csv = CsvField(source->keyName().toLower()) + QLatin1Char(',') +
                CsvField(source->observedName().toLower()) +
                QStringLiteral(",expected,low,high,p_value,p_holm,outside_band\n");
  for (const QModelIndex& index : selected) {
    const int row = proxy->mapToSource(index).row();
    const ChanceRow& r = source->rows()[static_cast<std::size_t>(row)];
    csv += CsvField(QString::fromStdString(r.label));
    for (double value : {r.observed, r.expected, r.low, r.high, r.pValue, r.pHolm})
      csv += QLatin1Char(',') + Exact(value);
    csv += r.outsideBand ? QStringLiteral(",1\n") : QStringLiteral(",0\n");
  }
  return csv;
}

// The window is a tool window of the program's, whose window shortcuts stay active over it:
// Ctrl+C here is taken from the picture's Ctrl+C before it is a shortcut.
bool ChanceTable::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    event->accept();
    return true;
  }
  return QTableView::event(event);
}

void ChanceTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    if (selectionModel() != nullptr && selectionModel()->hasSelection())
      QGuiApplication::clipboard()->setText(SelectedRowsCsv());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

// A title and a close button: a tool window has no use for maximizing.
ChanceWindow::ChanceWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("chanceWindow"));
  setWindowTitle(QStringLiteral("What chance gives"));
  setAccessibleName(QStringLiteral("What chance gives"));
  auto* layout = new QVBoxLayout(this);
  sentence_ = new SentenceLabel(this);
  sentence_->setObjectName(QStringLiteral("chanceSentence"));
  sentence_->setAccessibleName(QStringLiteral("What the chart shows beside a fair game"));
  details_ = new SentenceLabel(this);
  details_->setObjectName(QStringLiteral("chanceDetails"));
  details_->setAccessibleName(QStringLiteral("The chart's statistic and p-value"));
  model_ = new ChanceModel(this);
  proxy_ = new ChanceSort(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(ChanceModel::kSortRole);
  table_ = new ChanceTable(this);
  table_->setModel(proxy_);
  table_->setItemDelegate(new ChanceCells(table_));
  table_->sortByColumn(-1, Qt::AscendingOrder);  // the screen's order until a header is clicked
  layout->addWidget(sentence_);
  layout->addWidget(details_);
  layout->addWidget(table_, 1);
  setFocusProxy(table_);
  resize(kHeight, kHeight);
  FitZoom(kHeight);
}

void ChanceWindow::ShowChart(const QString& title, const ChanceChart& chart, bool pending) {
  setWindowTitle(QStringLiteral("What chance gives \u2013 ") + title);
  sentence_->setText(
      pending ? (chart.rows.empty()
                     ? QStringLiteral("Simulating fair games for this chart: its figures follow "
                                      "in a moment.")
                     : QStringLiteral("Simulating fair games for the chart as a whole: its "
                                      "p-value and sentence follow in a moment."))
              : QString::fromStdString(chart.sentence));
  const QString details = ChanceDetails(chart);
  details_->setText(details);
  details_->setVisible(!details.isEmpty());
  QString key = QStringLiteral("Number");
  QString observed = QStringLiteral("Count");
  if (chart.screen == "overdue-chart") {
    observed = QStringLiteral("Absent");
  } else if (chart.screen == "skipping-habit") {
    key = QStringLiteral("Skip");
  } else if (chart.screen == "conjunction-analyzer") {
    observed = QStringLiteral("Times");
  }
  const bool newColumns = key != model_->keyName() || observed != model_->observedName();
  model_->SetRows(chart.rows, std::move(key), std::move(observed));
  if (newColumns)
    FitColumns();
}

void ChanceWindow::ShowLine(const QString& title, const QString& line) {
  setWindowTitle(QStringLiteral("What chance gives \u2013 ") + title);
  sentence_->setText(line);
  details_->clear();
  details_->setVisible(false);
  model_->SetRows({}, model_->keyName(), model_->observedName());
}

// The rows as tall as a line of the font, the columns as wide as their widest text.
void ChanceWindow::FitColumns() {
  const int line = table_->fontMetrics().height();
  table_->verticalHeader()->setMinimumSectionSize(line);
  table_->verticalHeader()->setDefaultSectionSize(line + line / 3);
  // Measured here: the header's own size hints leave room for a sort arrow in every column.
  const QFontMetrics& metrics = table_->fontMetrics();
  QHeaderView* header = table_->horizontalHeader();
  // The platform's theme gives headers a font of their own, which the zoom does not reach.
  header->setFont(table_->font());
  const int padding = line;
  // Texts as wide as the widest a chart has, so that the columns keep their widths from chart
  // to chart: a count of a long period, a band of one, a small p-value.
  const QString widest[ChanceModel::kColumnCount] = {QStringLiteral("99+"),
                                                     QStringLiteral("32767"),
                                                     QStringLiteral("4200.00"),
                                                     QStringLiteral("4100\u20134300"),
                                                     QStringLiteral("0.000123"),
                                                     QStringLiteral("0.000123"),
                                                     QString()};
  int total = 0;
  for (int column = 0; column < ChanceModel::kColumnCount; ++column) {
    int width =
        std::max(header->fontMetrics().horizontalAdvance(
                     model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()),
                 metrics.horizontalAdvance(widest[column]));
    for (int row = 0; row < model_->rowCount(); ++row) {
      width = std::max(width, metrics.horizontalAdvance(
                                  model_->index(row, column).data(Qt::DisplayRole).toString()));
    }
    header->resizeSection(column, width + padding);
    total += width + padding;
  }
  // The window as wide as its columns, the scroll bar and the frames need.
  const QMargins margins = layout()->contentsMargins();
  const int wanted = total + table_->verticalScrollBar()->sizeHint().width() +
                     2 * table_->frameWidth() + margins.left() + margins.right();
  natural_.setWidth(wanted);
  ResizeFitted();
}

void ChanceWindow::FitInto(QSize most) {
  most_ = most;
  ResizeFitted();
}

void ChanceWindow::ResizeFitted() {
  const QSize fitted = natural_.boundedTo(most_);
  if (size() != fitted)
    resize(fitted);
}

QString ChanceWindow::sentence() const {
  return sentence_->text();
}

void ChanceWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (moved)
    moved(frameGeometry().topLeft());
}

void ChanceWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (closed)
    closed();
}

void ChanceWindow::FitZoom(int height) {
  natural_.setHeight(height);
  FitColumns();
}

QString ChanceDetails(const ChanceChart& chart) {
  if (!chart.statistic.has_value())
    return QString();
  QString line = QStringLiteral("S = ") + QString::number(*chart.statistic, 'f', 2);
  // A statistic that is not a chi-squared one (the longest absence) has no degrees of freedom.
  if (chart.df > 0)
    line += QStringLiteral(" on ") + QString::number(chart.df) + QStringLiteral(" df");
  if (chart.pValue.has_value())
    line += QStringLiteral(", p = ") + PValue(*chart.pValue);
  if (const QString method = MethodName(chart.method); !method.isEmpty())
    line += QStringLiteral(" (") + method + QLatin1Char(')');
  return line;
}

int ChanceWindowLeft(int beside, int width, int windowLeft, int roomLeft, int roomRight) {
  if (beside + width <= roomRight)
    return beside;
  const int left = windowLeft - width;
  if (left >= roomLeft)
    return left;
  const int shownBeside = roomRight - beside;
  const int shownLeft = windowLeft - roomLeft;
  return shownLeft > shownBeside ? left : beside;
}

}  // namespace varnel::qt
