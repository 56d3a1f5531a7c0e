/*
 * Builds a history from a list of draws and keeps its archive, ring and recent rows in step when a
 * draw is replaced or appended. Draw d always sits in ring element d % 260, and the recent rows
 * are unrolled from the ring. FromArchive and StoreDraw check everything before they write, and
 * take a new revision once all three views agree.
 */
#include "history/draw_history.h"

#include <atomic>
#include <utility>

#include "history/supplied_draws.h"

namespace varnel {
namespace {

std::size_t At(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}

// Revisions are counted across all histories, so that no two states share one. The count says
// nothing about the draws; it only tells a state from another.
std::uint64_t NewRevision() {
  static std::atomic<std::uint64_t> last{0};
  // Only uniqueness matters, so relaxed order is enough. The first revision is 1, which leaves 0
  // to a history still being built.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

DrawHistory DrawHistory::Supplied() {
  const std::span<const Draw> draws = SuppliedDraws();
  auto history = FromArchive(std::vector<Draw>(draws.begin(), draws.end()));
  // The built-in rows are checked when the program is compiled, so this cannot fail.
  return std::move(*history);
}

std::optional<DrawHistory> DrawHistory::FromArchive(std::vector<Draw> archive, std::string* error) {
  auto refuse = [error](std::string why) -> std::optional<DrawHistory> {
    if (error)
      *error = std::move(why);
    return std::nullopt;
  };
  if (archive.size() < static_cast<std::size_t>(kRingSlots)) {
    return refuse("the history holds " + std::to_string(archive.size()) +
                  " draws; at least 260 are needed");
  }
  if (archive.size() > static_cast<std::size_t>(kMaxDraws)) {
    return refuse("the history holds more than " + std::to_string(kMaxDraws) + " draws");
  }
  for (std::size_t d = 0; d < archive.size(); ++d) {
    if (!IsValidDraw(archive[d])) {
      return refuse("draw " + std::to_string(d + 1) +
                    " does not hold five different numbers from 1 to 39");
    }
  }

  DrawHistory history;
  const int count = static_cast<int>(archive.size());
  history.archive_ = std::move(archive);
  history.drawCount_ = static_cast<std::int16_t>(count);
  // 600 draws give slot 599 % 260 + 1 = 80 and 599 / 260 = 2 turns; 2 * 260 + 80 is 600 again.
  // With 520 draws the slot is 260 and the turns 1, not slot 0.
  history.ringPos_ = static_cast<std::uint16_t>((count - 1) % kRingSlots + 1);
  history.ringWraps_ = static_cast<std::uint8_t>((count - 1) / kRingSlots);
  for (int d = count - kRingSlots; d < count; ++d) {
    history.ring_[static_cast<std::size_t>(d % kRingSlots)] =
        history.archive_[static_cast<std::size_t>(d)];
  }
  // Reads ring_ and ringPos_, so both must be set by now.
  history.BuildRecentDraws();
  history.revision_ = NewRevision();
  return history;
}

void DrawHistory::BuildRecentDraws() {
  // The ring is full, so the slot after the newest draw holds the oldest. With ringPos_ 80, row 1
  // takes slot 81, row 180 slot 260, row 181 slot 1 and row 260 slot 80.
  int cursor = ringPos_;
  for (int k = 1; k <= kRecentRows; ++k) {
    ++cursor;
    if (cursor > kRingSlots)
      cursor = 1;
    recent_[At(k)] = ring_[At(cursor)];
  }
  recent_[At(kNextRow)] = Draw{};
}

StoreResult DrawHistory::StoreDraw(int position, const std::array<int, kNumbersPerDraw>& numbers) {
  if (position < 1 || position > kNextRow)
    return StoreResult::kBadPosition;
  Draw draw;
  for (std::size_t j = 0; j < numbers.size(); ++j) {
    // Checked before the narrowing to eight bits, which would turn 257 into 1.
    if (numbers[j] < 1 || numbers[j] > kHighestNumber)
      return StoreResult::kBadNumbers;
    draw.slots[j] = static_cast<std::uint8_t>(numbers[j]);
  }
  if (!IsValidDraw(draw))
    return StoreResult::kBadNumbers;

  // A correction changes one draw in all three places and moves nothing, so no rebuild is needed.
  if (position <= kRecentRows) {
    const int d = ArchiveIndexOfRecentRow(position);
    archive_[static_cast<std::size_t>(d)] = draw;
    recent_[At(position)] = draw;
    ring_[static_cast<std::size_t>(d % kRingSlots)] = draw;
    revision_ = NewRevision();
    return StoreResult::kStored;
  }

  if (drawCount_ >= kMaxDraws)
    return StoreResult::kHistoryFull;
  // The archive grows first: if the allocation throws, the ring and the counters are still as they
  // were.
  archive_.push_back(draw);
  int pos = ringPos_ + 1;
  if (pos > kRingSlots) {
    pos = 1;
    ++ringWraps_;
  }
  ringPos_ = static_cast<std::uint16_t>(pos);
  ring_[At(pos)] = draw;
  // Appending to 520 draws wraps to slot 1 with 2 turns, and 2 * 260 + 1 = 521 matches the
  // archive's size.
  drawCount_ = static_cast<std::int16_t>(ringWraps_ * kRingSlots + ringPos_);
  // Every row now stands for the draw one later, so all are filled again.
  BuildRecentDraws();
  revision_ = NewRevision();
  return StoreResult::kStored;
}

}  // namespace varnel
