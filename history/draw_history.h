#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/draw.h"
#include "history/period_tables.h"

namespace varnel {

// What StoreDraw did with a request.
enum class StoreResult {
  kStored,
  kBadPosition,  // position outside 1..261
  kBadNumbers,   // a number outside 1..39, or two equal numbers
  kHistoryFull,  // appending would pass kMaxDraws
};

// The game's drawings and the three views through which the screens read them:
//  - the archive, every draw oldest first (index 0 = Friday January 17, 1992);
//  - the ring of the last 260 draws, slots 1..260, with ringPos (slot of the newest draw) and
//    ringWraps (completed turns), from which drawCount follows;
//  - RecentDraws, rows 1..260 = the last 260 draws oldest first, row 261 = the empty place of
//    the next draw.
// Rows and slots keep their 1-based numbers here so that no caller does index arithmetic.
// StoreDraw is the only way to change the history; it refuses anything that would break it.
class DrawHistory {
 public:
  static constexpr int kRingSlots = 260;
  static constexpr int kRecentRows = 260;
  static constexpr int kNextRow = 261;
  // drawCount is a 16-bit signed counter everywhere in the program.
  static constexpr int kMaxDraws = 32767;

  // The built-in history.
  static DrawHistory Supplied();
  // A history holding `archive` (oldest first): at least 260 and at most kMaxDraws valid draws.
  // On refusal, `error` (if given) says why in plain words.
  static std::optional<DrawHistory> FromArchive(std::vector<Draw> archive,
                                                std::string* error = nullptr);

  int drawCount() const { return drawCount_; }
  int ringPos() const { return ringPos_; }
  int ringWraps() const { return ringWraps_; }

  // DrawArchive[d], d = 0..drawCount-1.
  const Draw& Archive(int d) const { return archive_[static_cast<std::size_t>(d)]; }
  std::span<const Draw> ArchiveView() const { return archive_; }
  // Ring slot 1..260.
  const Draw& RingSlot(int slot) const { return ring_[static_cast<std::size_t>(slot - 1)]; }
  // RecentDraws row k, 1..261.
  const Draw& Recent(int k) const { return recent_[static_cast<std::size_t>(k - 1)]; }
  // The archive index that RecentDraws row k (1..261) stands for.
  int ArchiveIndexOfRecentRow(int k) const { return drawCount_ - kNextRow + k; }

  // Unrolls the ring into RecentDraws rows 1..260, oldest first, and clears row 261.
  void BuildRecentDraws();

  // Replaces the draw at RecentDraws position 1..260, or appends a new newest draw at 261.
  // The numbers are kept in the order given. A refused request changes nothing.
  StoreResult StoreDraw(int position, const std::array<int, kNumbersPerDraw>& numbers);

  // Which state of the draws this is: a history gets a new revision, one no history has had
  // before, when it is built and at every stored draw, and a copy keeps its original's. Two
  // histories of the same revision hold the same draws, so what was worked out from one holds
  // for the other until either changes.
  std::uint64_t revision() const { return revision_; }

 private:
  DrawHistory() = default;

  std::vector<Draw> archive_;
  std::array<Draw, kRingSlots> ring_{};
  std::array<Draw, kNextRow> recent_{};
  // 1..260 does not fit eight bits, so the slot number takes sixteen.
  std::uint16_t ringPos_ = 1;
  std::uint8_t ringWraps_ = 0;
  std::int16_t drawCount_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace varnel
