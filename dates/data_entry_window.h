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
  // The grid from the keyboard: the arrow keys move a cursor over the numbers, Space or typing a
  // number (one or two digits) selects or deselects a number as a click on it does, Enter is
  // "Save New Data and Exit" once the entry is valid. A first digit 1..3 waits for a second
  // one; Space or Enter takes it alone. The cursor shows from the first key on; a click on a
  // number moves it there.
  bool KeyDown(Key key) override;
  bool InternalCommand(int id) override;

  // The entry as it stands, for the tests that drive the screen as a user would.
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
  void MoveCursorTo(int n);
  void MoveCursor(Key arrow);
  void TypeDigit(int digit);
  // Selects or deselects n exactly as a click in the middle of its cell does.
  void ClickNumber(int n);

  std::array<int, kNumbersPerDraw> entryNumbers_{};
  bool entryValid_ = false;
  int cursor_ = 1;
  bool cursorShown_ = false;
  int pendingDigit_ = -1;  // the first digit of a number being typed, -1 for none
};

}  // namespace varnel
