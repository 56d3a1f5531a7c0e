/*
 * Turns played-set rows, with their figures already worked out, into table cells: text, sort
 * values, colours, fonts and wording for a screen reader. SetRows swaps in a whole new list, after
 * which the view asks data, through its proxy, for one cell and one role at a time. The column
 * picks the field, and for the five number columns also a place in `sorted` and `matched`, which
 * run in parallel. SetFont must follow a change of the view's font, because the bold and italic
 * faces are copies made from it.
 */
#include "qt/my_numbers_model.h"

#include <QBrush>
#include <QColor>
#include <utility>

namespace varnel::qt {
namespace {

// Indexed by Column, so the texts must stand in the enum's order. The length comes from
// kColumnCount: a text left out still compiles, and leaves a null pointer at the end.
const char* const kHeaders[PlayedSetsModel::kColumnCount] = {
    "Set",     "Name",     "1st",   "2nd",   "3rd",      "4th",     "5th",
    "Matches", "Drawings", "Known", "Total", "Expected", "p-value", "Note"};

// In the same order as kHeaders. The null entries are not read, because headerData sends all five
// number columns to the first one's tip.
const char* const kToolTips[PlayedSetsModel::kColumnCount] = {
    "The set's number, 1 for the first set kept",
    "The name given to the set",
    "The set's numbers, smallest first; those drawn in the chosen drawing are marked",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Matches with the chosen drawing (empty: not played in it; known: drawn when kept)",
    "Drawings the set is played in that have been drawn",
    "Of those, the drawings already drawn when the set was kept: left out of its record",
    "Matches over the drawings that were not known",
    "The matches a fair game gives over those drawings",
    "The chance that a fair game gives at least as many matches",
    "The set's news: three or more in a new drawing"};

QString Number(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

// Small p-values keep their digits; the others show three places.
QString PValueText(double p) {
  // With three fixed places 0.00043 would read 0.000; two significant digits keep it as 0.00043,
  // and 0.0000123 becomes 1.2e-05. 0.001 itself takes the fixed form.
  return p < 0.001 ? QString::number(p, 'g', 2) : Number(p, 3);
}

}  // namespace

void PlayedSetsModel::SetRows(std::vector<PlayedSetRow> rows) {
  // The reset makes the proxy and the view drop what they hold about the old rows, the selection
  // included; MyNumbersWindow::ShowRows puts that back by set id.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void PlayedSetsModel::SetFont(const QFont& font) {
  bold_ = font;
  bold_.setBold(true);
  italic_ = font;
  italic_.setItalic(true);
  // With no rows the last index would be at row -1, so there is no range to report.
  if (!rows_.empty())
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1), {Qt::FontRole});
}

int PlayedSetsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PlayedSetsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant PlayedSetsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
    return {};
  const PlayedSetRow& row = rows_[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  // Column 4, for example, is place 2, the third smallest number. Other columns get place 0, which
  // is a filler: `matched` tests isNumber before it reads the array.
  const bool isNumber = column >= kFirst && column < kFirst + 5;
  const std::size_t place = isNumber ? static_cast<std::size_t>(column - kFirst) : 0;
  const bool matched = isNumber && row.matches.has_value() && row.matched[place];
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case kId:
          return QString::number(row.set.id);
        case kName:
          return QString::fromStdString(row.set.name);
        case kMatches:
          if (!row.matches)
            return QString();
          return row.known ? QStringLiteral("%1 (known)").arg(*row.matches)
                           : QString::number(*row.matches);
        case kDraws:
          return QString::number(row.draws);
        case kKnownDraws:
          return QString::number(row.knownDraws);
        case kTotal:
          return QString::number(row.totalMatches);
        case kExpected:
          return Number(row.expected, 2);
        case kPValue:
          return PValueText(row.pValue);
        case kNote:
          return row.note;
        default:
          return QString::number(row.sorted[place]);
      }
    // Numbers go out as numbers, not as the text shown: as text, 10 would sort before 9.
    case kSortRole:
      switch (column) {
        case kId:
          return row.set.id;
        case kName:
          return QString::fromStdString(row.set.name);
        case kMatches:
          // A set not played in the drawing sorts below one that was played and matched nothing.
          return row.matches ? *row.matches : -1;
        case kDraws:
          return row.draws;
        case kKnownDraws:
          return row.knownDraws;
        case kTotal:
          return row.totalMatches;
        case kExpected:
          return row.expected;
        case kPValue:
          return row.pValue;
        case kNote:
          return row.note;
        default:
          return row.sorted[place];
      }
    case kMatchedRole:
      return matched;
    case Qt::ToolTipRole:
      if (column == kName && !row.set.name.empty())
        return QString::fromStdString(row.set.name);
      return {};
    case Qt::AccessibleTextRole:
      // A screen reader hears what the colour shows.
      if (matched)
        return QString::number(row.sorted[place]) + QStringLiteral(", drawn");
      if (column == kMatches && !row.matches)
        return QStringLiteral("not played in this drawing");
      if (column == kMatches && row.known)
        return QStringLiteral("%1, known when the set was kept").arg(*row.matches);
      // The other cells are read out as they are shown.
      return data(index, Qt::DisplayRole);
    case Qt::BackgroundRole:
      if (matched)
        return QBrush(QColor(0xFF, 0xE0, 0x40));
      return {};
    // The text colour is fixed along with the yellow, so that a theme with light text stays
    // readable on it.
    case Qt::ForegroundRole:
      if (matched)
        return QBrush(Qt::black);
      return {};
    case Qt::FontRole:
      if (matched || (column == kNote && !row.note.isEmpty()))
        return bold_;
      if (column == kMatches && row.matches && row.known)
        return italic_;
      // An empty answer leaves the view's own font in use; FitColumns measures by the same rule.
      return {};
    case Qt::TextAlignmentRole:
      if (column == kName || column == kNote)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant PlayedSetsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
    return QString::fromLatin1(kHeaders[section]);
  if (role == Qt::ToolTipRole) {
    const char* tip = kToolTips[section >= kFirst && section < kFirst + 5 ? kFirst : section];
    return QString::fromLatin1(tip);
  }
  return {};
}

}  // namespace varnel::qt
