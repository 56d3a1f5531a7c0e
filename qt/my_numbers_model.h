#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "history/draw_history.h"
#include "history/played_set.h"

namespace varnel::qt {

// One played set as the "My numbers" window lists it: the set, how it did in the drawing chosen
// in the window, and its whole record beside the fair game's. The figures come from figures/;
// the model only shows them.
struct PlayedSetRow {
  PlayedSet set;
  std::array<int, 5> sorted{};  // its numbers as shown: ascending
  // With the chosen drawing: nullopt when the set is not played in it.
  std::optional<int> matches;
  std::array<bool, 5> matched{};  // which of `sorted` the chosen drawing holds
  bool known = false;             // the chosen drawing was known when the set was added
  // The record over every drawing it is played in.
  int draws = 0;         // drawn so far
  int knownDraws = 0;    // of them, known when it was added
  int totalMatches = 0;  // over the drawings that were not known
  double expected = 0;   // what the fair game gives over those
  double pValue = 1;     // P(T >= totalMatches) in the fair game
  QString note;          // "new: 3": three in the drawing saved last as new; or empty
};

// The played sets as a table, one row a set, for a QTableView behind a QSortFilterProxyModel.
// Qt::DisplayRole is the text shown (and copied), kSortRole the value the column sorts by.
class PlayedSetsModel : public QAbstractTableModel {
 public:
  enum Column {
    kId,
    kName,
    kFirst,                 // the five numbers, ascending: kFirst .. kFirst + 4
    kMatches = kFirst + 5,  // with the chosen drawing; "2 (known)" where it was known
    kDraws,
    kKnownDraws,
    kTotal,
    kExpected,
    kPValue,
    kNote,
    kColumnCount
  };
  static constexpr int kSortRole = Qt::UserRole;
  // True where the number at the cell was drawn in the chosen drawing.
  static constexpr int kMatchedRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  // Replaces every row at once: no row is left from the history before.
  void SetRows(std::vector<PlayedSetRow> rows);
  const std::vector<PlayedSetRow>& rows() const { return rows_; }
  // The font of the view, of which the marked cells take the bold face.
  void SetFont(const QFont& font);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<PlayedSetRow> rows_;
  QFont bold_;
  QFont italic_;
};

// Every set checked against drawing `drawing` of `history` (an archive index; -1: none), with
// its record over the drawings drawn so far, and a note on each set with three or more of its
// numbers in `newDrawing`, the drawing saved last as a new one (-1: none). The figures are
// figures/'s; here they are only laid out.
std::vector<PlayedSetRow> PlayedSetRows(const std::vector<PlayedSet>& sets,
                                        const DrawHistory& history, int drawing, int newDrawing);

}  // namespace varnel::qt
