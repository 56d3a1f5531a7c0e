// The rows of the My numbers window, laid out from the figures of the played sets.

#include <QString>

#include "qt/my_numbers_model.h"

namespace varnel::qt {

// TEMPORARY until figures/ticket_checks.h is merged: counts here only to exercise the window.
std::vector<PlayedSetRow> PlayedSetRows(const std::vector<PlayedSet>& sets,
                                        const DrawHistory& history, int drawing, int newDrawing) {
  std::vector<PlayedSetRow> rows;
  for (const PlayedSet& set : sets) {
    PlayedSetRow row;
    row.set = set;
    row.sorted = set.numbers;
    SortNumbers(row.sorted);
    auto count = [&](int index) {
      int m = 0;
      for (int n : set.numbers)
        m += history.Archive(index).Contains(n);
      return m;
    };
    if (drawing >= 0 && PlayedIn(set, drawing)) {
      row.matches = count(drawing);
      for (std::size_t i = 0; i < 5; ++i)
        row.matched[i] = history.Archive(drawing).Contains(row.sorted[i]);
      row.known = KnownWhenAdded(set, drawing);
    }
    for (int d = set.from; d < history.drawCount() && PlayedIn(set, d); ++d) {
      ++row.draws;
      if (KnownWhenAdded(set, d))
        ++row.knownDraws;
      else
        row.totalMatches += count(d);
    }
    row.expected = (row.draws - row.knownDraws) * 25.0 / 39.0;
    if (newDrawing >= 0 && PlayedIn(set, newDrawing) && count(newDrawing) >= 3)
      row.note = QStringLiteral("%1 in %2, new").arg(count(newDrawing)).arg(newDrawing);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace varnel::qt
