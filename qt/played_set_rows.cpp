// The rows of the My numbers window, laid out from the figures of the played sets.

#include <QString>
#include <cstddef>

#include "figures/ticket_checks.h"
#include "qt/my_numbers_model.h"

namespace varnel::qt {

// Three of five is the smallest match worth telling a player at once.
inline constexpr int kNewsworthy = 3;

std::vector<PlayedSetRow> PlayedSetRows(const std::vector<PlayedSet>& sets,
                                        const DrawHistory& history, int drawing, int newDrawing) {
  const std::vector<PlayedSetSummary> summaries = SummarizePlayedSets(sets, history);
  std::vector<PlayedSetRow> rows;
  rows.reserve(sets.size());
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const PlayedSet& set = sets[i];
    const PlayedSetSummary& summary = summaries[i];
    PlayedSetRow row;
    row.set = set;
    row.sorted = set.numbers;
    SortNumbers(row.sorted);
    if (drawing >= 0) {
      if (const std::optional<TicketCheck> check = CheckPlayedSetAt(set, history, drawing)) {
        row.matches = check->matches;
        row.known = check->known;
        // Which of them to mark: the drawing's own numbers.
        for (std::size_t place = 0; place < row.sorted.size(); ++place)
          row.matched[place] = history.Archive(drawing).Contains(row.sorted[place]);
      }
    }
    row.draws = summary.draws;
    row.knownDraws = summary.known;
    row.totalMatches = summary.freshMatches;
    row.expected = summary.expectedMatches;
    row.pValue = summary.pValue;
    if (newDrawing >= 0) {
      const std::optional<TicketCheck> check = CheckPlayedSetAt(set, history, newDrawing);
      if (check && check->matches >= kNewsworthy)
        row.note = QStringLiteral("new: %1").arg(check->matches);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace varnel::qt
