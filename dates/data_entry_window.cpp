#include "dates/data_entry_window.h"

#include <string>
#include <string_view>
#include <utility>

#include "dates/date_navigation.h"
#include "figures/text_format.h"
#include "history/draw_calendar.h"
#include "shell/application.h"

namespace varnel {
namespace {

constexpr int kColumns = 6;
constexpr int kRows = 7;
// Far right of the grid: the paint's own grid update must not apply an old click again.
constexpr int kNoCellX = 1000;

constexpr int ColumnOf(int n) {
  return (n - 1) / kRows;
}
constexpr int RowOf(int n) {
  return (n - 1) % kRows;
}

// The keyboard cursor is the cell outline in another colour: it covers exactly the outline's
// pixels, so moving it on leaves nothing behind.
constexpr Color kCursorColor = colors::kMagenta;

void DrawCellOutline(Surface& surface, int n, Color color) {
  const int c = ColumnOf(n);
  const int r = RowOf(n);
  DrawFrame(surface, 54 + 41 * c, 141 + 39 * r, 91 + 41 * c, 176 + 39 * r, 3, color);
}

void DrawSelectionFrame(Surface& surface, int n, Color color) {
  const int c = ColumnOf(n);
  const int r = RowOf(n);
  DrawFrame(surface, 60 + 41 * c, 146 + 39 * r, 86 + 41 * c, 172 + 39 * r, 4, color);
}

// Four characters, so that "  7 " covers " 27 ".
std::string SlotText(int value) {
  return value < 10 ? "  " + std::to_string(value) + " " : " " + std::to_string(value) + " ";
}

const std::string kTitle = "Enter New Data";
constexpr std::string_view kValidMessage = "    Data is VALID and CAN be Saved   ";

}  // namespace

int EntryNumberAt(int clickX, int clickY) {
  // Truncation toward zero, not flooring: a click just left of or above the grid rounds into
  // column or row 0, as it always has (the accepted click area keeps such clicks out). In 64 bits,
  // so that no coordinate, however far outside, overflows.
  const long long c = (static_cast<long long>(clickX) - 53) / 41;
  const long long r = (static_cast<long long>(clickY) - 140) / 39;
  if (c < 0 || c >= kColumns || r < 0 || r >= kRows || kRows * c + r >= kHighestNumber)
    return 0;
  return static_cast<int>(kRows * c + r + 1);
}

DataEntryWindow::DataEntryWindow(Application& app)
    : ScreenWindow(app, screens::kDataEntry, kTitle, "menu_3") {
  AddButton({commands::kSaveNewDataAndExit, "Save New Data and Exit", 353, 140, 279, 80});
  AddButton({commands::kExitView, "Exit without Saving", 353, 356, 279, 80});
  SharedState& s = state();
  s.clickX = 0;
  s.clickY = 0;
  // In stored order: a stored draw that is not ascending stays so until the first click.
  const Draw& row = history().Recent(s.recentPos);
  for (int j = 1; j <= kNumbersPerDraw; ++j)
    entryNumbers_[static_cast<std::size_t>(j - 1)] = row[j];
  entryValid_ = IsValidDraw(row);
}

void DataEntryWindow::Paint(Surface& surface) {
  DrawFrame(surface, 1, 1, 636, 438, 3, colors::kRed);
  DrawFilledFrame(surface, 355, 244, 630, 332, 5, colors::kRed);
  state().clickX = kNoCellX;
  DrawText(surface, 373, 260, "Use  Left Mouse Button  to  Select  or", colors::kDarkBlue);
  DrawText(surface, 373, 280, "Deselect  Numbers.    Unwanted  Old", colors::kDarkBlue);
  DrawText(surface, 373, 300, "Numbers Should be First Deselected.", colors::kDarkBlue);
  DrawText(surface, 41, 7, "Enter New Data for:", colors::kDarkBlue);
  DrawText(surface, 80, 33, DateText(state().selectedDraw), colors::kYellow);
  for (int i = 1; i <= kNumbersPerDraw; ++i)
    DrawFilledFrame(surface, 52 * i, 67, 52 * i + 38, 103, 3, colors::kRed);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns && kRows * c + r < kHighestNumber; ++c) {
      DrawCellOutline(surface, kRows * c + r + 1, colors::kDarkBlue);
      DrawText(surface, 65 + 41 * c, 151 + 39 * r, RightAligned(kRows * c + r + 1, 2),
               colors::kDarkBlue);
    }
  }
  if (cursorShown_)
    DrawCellOutline(surface, cursor_, kCursorColor);
  GridUpdate(surface);
}

void DataEntryWindow::LeftButtonDown(int x, int y) {
  pendingDigit_ = -1;
  SharedState& s = state();
  s.clickX = x;
  s.clickY = y;
  if (x > 53 && x < 300 && y > 142 && y < 411) {
    // The keys go on from the number the mouse chose. A cursor not yet shown stays hidden, so
    // that the mouse alone draws what it always drew; the first key shows it there.
    if (const int n = EntryNumberAt(x, y); n != 0) {
      if (cursorShown_) {
        MoveCursorTo(n);
      } else {
        cursor_ = n;
      }
    }
    GridUpdateNow();
  }
}

bool DataEntryWindow::KeyDown(Key key) {
  if (const int digit = DigitOf(key); digit >= 0) {
    TypeDigit(digit);
    return true;
  }
  const int pending = pendingDigit_;
  pendingDigit_ = -1;
  switch (key) {
    case Key::kLeft:
    case Key::kRight:
    case Key::kUp:
    case Key::kDown:
      MoveCursor(key);
      return true;
    case Key::kSpace:
      MoveCursorTo(cursor_);
      ClickNumber(cursor_);
      return true;
    case Key::kEnter:
      if (pending > 0) {
        ClickNumber(pending);  // the cursor already stands on it
      } else if (pending < 0 && entryValid_) {
        Command(commands::kSaveNewDataAndExit);
      }
      return true;
    default:
      return ScreenWindow::KeyDown(key);
  }
}

void DataEntryWindow::TypeDigit(int digit) {
  if (pendingDigit_ < 0) {
    if (digit == 0) {
      pendingDigit_ = 0;  // a leading zero: "07" is 7
    } else if (digit * 10 > kHighestNumber) {
      // No number of two digits begins with 4..9.
      MoveCursorTo(digit);
      ClickNumber(digit);
    } else {
      pendingDigit_ = digit;
      MoveCursorTo(digit);
    }
    return;
  }
  const int n = pendingDigit_ * 10 + digit;
  pendingDigit_ = -1;
  if (n >= 1 && n <= kHighestNumber) {
    MoveCursorTo(n);
    ClickNumber(n);
  }
}

void DataEntryWindow::MoveCursor(Key arrow) {
  int n = cursor_;
  if (cursorShown_) {
    // Numbers run down the columns; the cursor stops at the edges of the grid.
    switch (arrow) {
      case Key::kUp:
        if (RowOf(n) > 0)
          --n;
        break;
      case Key::kDown:
        if (RowOf(n) < kRows - 1 && n < kHighestNumber)
          ++n;
        break;
      case Key::kLeft:
        if (n > kRows)
          n -= kRows;
        break;
      default:
        if (n + kRows <= kHighestNumber)
          n += kRows;
        break;
    }
  }
  MoveCursorTo(n);
}

void DataEntryWindow::MoveCursorTo(int n) {
  if (cursorShown_ && n == cursor_)
    return;
  DrawNow([&](Surface& surface) {
    if (cursorShown_)
      DrawCellOutline(surface, cursor_, colors::kDarkBlue);
    cursor_ = n;
    cursorShown_ = true;
    DrawCellOutline(surface, cursor_, kCursorColor);
  });
}

void DataEntryWindow::ClickNumber(int n) {
  // The middle of the cell, well inside the accepted click area.
  LeftButtonDown(53 + 41 * ColumnOf(n) + 20, 140 + 39 * RowOf(n) + 19);
}

bool DataEntryWindow::InternalCommand(int id) {
  if (id != CmEntryGridUpdate)
    return false;
  GridUpdateNow();
  return true;
}

bool DataEntryWindow::OwnCommand(int id) {
  if (id != commands::kSaveNewDataAndExit)
    return false;
  Save();
  return true;
}

void DataEntryWindow::GridUpdateNow() {
  // At once, outside any paint.
  DrawNow([this](Surface& surface) { GridUpdate(surface); });
}

void DataEntryWindow::GridUpdate(Surface& surface) {
  if (const int n = EntryNumberAt(state().clickX, state().clickY); n != 0) {
    bool used = false;
    for (int& slot : entryNumbers_) {
      if (slot == n) {
        DrawSelectionFrame(surface, n, colors::kLightGrey);
        slot = 0;
        used = true;
      }
    }
    if (!used) {
      for (int& slot : entryNumbers_) {
        if (slot == 0) {
          slot = n;
          break;
        }
      }
    }
    SortNumbers(entryNumbers_);
  }
  for (int i = 1; i <= kNumbersPerDraw; ++i) {
    DrawText(surface, 52 * i + 6, 77, SlotText(entryNumbers_[static_cast<std::size_t>(i - 1)]),
             colors::kBlue);
  }
  entryValid_ = true;
  for (int slot : entryNumbers_) {
    if (slot != 0) {
      DrawSelectionFrame(surface, slot, colors::kRed);
    } else {
      entryValid_ = false;
    }
  }
  if (entryValid_) {
    DrawText(surface, 54, 114, kValidMessage, colors::kBlue);
  } else {
    // The padded VALID line covers the INVALID one, but not the other way round: the INVALID
    // line starts further right and is not padded, so the end of the VALID line would show past
    // it. Clear the VALID line's place first.
    DrawText(surface, 54, 114, std::string(kValidMessage.size(), ' '), colors::kRed);
    DrawText(surface, 57, 114, "Data is INVALID and CAN'T be Saved", colors::kRed);
  }
}

void DataEntryWindow::Save() {
  if (!entryValid_)
    return;
  SharedState& s = state();
  const bool appending = s.recentPos == DrawHistory::kNextRow;
  const StoreResult stored = history().StoreDraw(s.recentPos, entryNumbers_);
  if (stored != StoreResult::kStored) {
    // Only a full history gets here (the entry itself is always complete and valid); the screen
    // stays open with the entry, so nothing typed is thrown away unannounced.
    app().platform().Tell(
        kTitle, stored == StoreResult::kHistoryFull
                    ? "The history already holds " + std::to_string(DrawHistory::kMaxDraws) +
                          " draws, the most it can hold, so no new draw can be added."
                    : "These numbers cannot be stored at this place in the history.");
    return;
  }
  if (appending) {
    // The selector beneath goes on from the draw just entered, now the newest stored one; its
    // selection is made consistent here, before any command or paint of the selector can use it.
    s.entryBase = history().drawCount();
    s.recentPos = DrawHistory::kRecentRows;
    s.selectedDraw = EntrySelectedDraw(s);
  }
  std::string why;
  if (!app().platform().KeepHistory(history(), &why)) {
    app().platform().Tell(kTitle,
                          "The numbers are stored for as long as the program runs, but they could "
                          "not be saved to disk, so they will be lost when the program ends "
                          "unless a later Save succeeds.\n\nReason: " +
                              why + ".");
  }
  // Back to the selector exactly as "Exit without Saving" goes.
  Command(commands::kExitView);
}

}  // namespace varnel
