#pragma once

// "What chance gives": a tool window beside the program's window that sets the active screen's
// rows beside what a fair game gives them, as a sortable table with the chart's sentence above.

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <vector>

#include "figures/chance_figures.h"

class QLabel;
class QSortFilterProxyModel;

namespace varnel::qt {

class SentenceLabel;

// The rows of one chart, one column per figure. Qt::DisplayRole is the text shown, kSortRole the
// number the column sorts by (the key column: the row's place on the screen), and
// Qt::AccessibleTextRole what a screen reader says.
class ChanceModel : public QAbstractTableModel {
 public:
  enum Column { kKey, kObserved, kExpected, kBand, kPValue, kHolm, kOutside, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole;

  using QAbstractTableModel::QAbstractTableModel;

  // `keyName` heads the key column ("Number", "Skip"); `observedName` the observed one. Rows of
  // the same shape as before (as many, under the same heads) are changed in place, so that the
  // view keeps its layout and repaints only.
  void SetRows(const std::vector<ChanceRow>& rows, QString keyName, QString observedName);
  const std::vector<ChanceRow>& rows() const { return rows_; }
  const QString& keyName() const { return keyName_; }
  const QString& observedName() const { return observedName_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<ChanceRow> rows_;
  QString keyName_ = QStringLiteral("Row");
  QString observedName_ = QStringLiteral("Observed");
};

// The table: Ctrl+C copies the selected rows, in the order shown, as CSV with a header line.
class ChanceTable : public QTableView {
 public:
  explicit ChanceTable(QWidget* parent);
  QString SelectedRowsCsv() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class ChanceWindow : public QWidget {
 public:
  // A tool window of `owner`'s, which it stays beside.
  explicit ChanceWindow(QWidget* owner);

  // The chart of the screen titled `title`; `pending` while the simulation of the fair game it
  // needs is being worked out: then `chart` holds what needs none (ChanceChartWithoutWaiting),
  // and the sentence says that the rest is on its way.
  void ShowChart(const QString& title, const ChanceChart& chart, bool pending = false);
  // A screen with no rows to set beside the fair game: `line` says what chance gives there.
  void ShowLine(const QString& title, const QString& line);
  // As tall as `height` (the program's window), as wide as its columns in the application's
  // font, which the windows' zoom sets.
  void FitZoom(int height);
  // The size FitZoom gives it, and no larger than `most` from now on (where the screen has less
  // room beside the program's window): its table scrolls.
  QSize naturalSize() const { return natural_; }
  void FitInto(QSize most);

  ChanceModel& model() { return *model_; }
  ChanceTable& table() { return *table_; }
  QString sentence() const;

  // Told the frame's new corner whenever the window moves, by the user or the program.
  std::function<void(QPoint framePos)> moved;
  // Told when the window manager's close button closes it.
  std::function<void()> closed;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FitColumns();
  void ResizeFitted();

  QSize natural_;
  QSize most_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  ChanceModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  ChanceTable* table_ = nullptr;
  SentenceLabel* sentence_ = nullptr;
  SentenceLabel* details_ = nullptr;
};

// The chart's statistic, degrees of freedom, p-value and method in one line ("S = 41.20 on 38 df,
// p = 0.331 (chi-squared)"); empty where the chart has no statistic. The sentence above it says
// how many rows stand outside their band.
QString ChanceDetails(const ChanceChart& chart);

// Where the window of `width` stands, given the place beside the program's window at `beside`:
// there if it fits on the screen's room from `roomLeft` to `roomRight` (exclusive), else on the
// window's other side, against `windowLeft`, if it fits there, else on whichever side more of
// it shows; never over the window.
int ChanceWindowLeft(int beside, int width, int windowLeft, int roomLeft, int roomRight);

}  // namespace varnel::qt
