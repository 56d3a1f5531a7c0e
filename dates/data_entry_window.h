#pragma once

#include <array>

#include "history/draw.h"
#include "shell/main_window.h"

namespace varnel {

// The number whose grid cell the click (clickX, clickY) hit, or 0 for none: the column
// (clickX - 53) / 41 and the row (clickY - 140) / 39, truncated toward zero, must be a cell of the
// 6 x 7 grid that holds a number (numbers run down the columns; 40..42 do not exist).
int EntryNumberAt(int clickX, int clickY);

// The numbers of a new draw, or the corrected numbers of a stored one, chosen on a grid of the
// numbers 1..39. The boxes show the choice; Save stores it once all five are chosen.
class DataEntryWindow : public ScreenWindow {
 public:
  explicit DataEntryWindow(Application& app);

  void Paint(Surface& surface) override;
  void LeftButtonDown(int x, int y) override;
  bool InternalCommand(int id) override;

  const std::array<int, kNumbersPerDraw>& entryNumbers() const { return entryNumbers_; }
  bool entryValid() const { return entryValid_; }

 protected:
  bool OwnCommand(int id) override;

 private:
  // Applies the click in clickX/clickY (if it hit a number), then redraws the boxes, the
  // selection frames and the message.
  void GridUpdate(Surface& surface);
  void GridUpdateNow();
  void Save();

  std::array<int, kNumbersPerDraw> entryNumbers_{};
  bool entryValid_ = false;
};

}  // namespace varnel
