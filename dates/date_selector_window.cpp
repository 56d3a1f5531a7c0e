/*
 * Shows a month calendar on which one draw is chosen, for three selectors that differ in their
 * range of draws and their starting point. The selection lives in the shared state, not in the
 * window: the constructor sets its starting value, buttons, clicks and keys move it through the
 * functions of date_navigation, and PaintCalendarContent reads it back. Each successful move is
 * followed at once by a redraw of the changing part, while a full paint draws the fixed lines
 * first and then that same part. Moves are refused while another screen is the current one.
 */
#include "dates/date_selector_window.h"

#include <algorithm>

#include "dates/date_navigation.h"
#include "figures/text_format.h"
#include "history/draw_calendar.h"

namespace varnel {
namespace {

// The instruction under the numbers names what the chosen draw is for.
void DrawInstruction(Surface& surface, int kind) {
  switch (kind) {
    case screens::kChartDateSelect:
      DrawText(surface, 330, 276, "Select End-Date for the Chart using Calendar",
               colors::kDarkBlue);
      return;
    case screens::kEntryDateSelect:
      DrawText(surface, 350, 276, "Please use Calendar to Select the Date", colors::kDarkBlue);
      return;
    default:
      DrawText(surface, 324, 276, "Select Start-Date for the Graph using Calendar",
               colors::kDarkBlue);
      return;
  }
}

// Boxes are counted from 1: box 1 spans x 345..380 and box 5 spans 565..600. The numbers are
// written 6 pixels in from the left edge, at 55 * j + 296, so both formulas must move together.
void DrawNumberBox(Surface& surface, int j) {
  DrawFrame(surface, 55 * j + 290, 158, 55 * j + 325, 194, 3, colors::kMagenta);
}

// Row and column count from 1. The frame lies inside its cell: for row 1, column 1 it spans x
// 25..54 and y 91..116, within the cell that starts at (20, 86).
void DrawCalendarFrame(Surface& surface, int row, int column, Color color) {
  DrawFrame(surface, 40 * column - 15, 36 * row + 55, 40 * column + 14, 36 * row + 80, 3, color);
}

void DrawColumnLine(Surface& surface, int i) {
  // The inner lines start at y 50, below the heading row, so that they do not cut through the
  // month's name; the two outer ones run up to the top line at y 14.
  const bool outer = i == 0 || i == 7;
  DrawLine(surface, 40 * i + 20, outer ? 14 : 50, 40 * i + 20, outer ? 301 : 300, PenStyle::kSolid,
           2, colors::kBlue);
}

constexpr int kCalendarLeft = 20;
constexpr int kCalendarTop = 86;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 36;

}  // namespace

int CalendarDayAt(int x, int y, int month, int year) {
  // Also keeps both differences below from being negative, so the divisions cannot round a point
  // outside the grid into its first row or column.
  if (x < kCalendarLeft || x >= kCalendarLeft + 7 * kCellWidth || y < kCalendarTop ||
      y >= kCalendarTop + 6 * kCellHeight)
    return 0;
  // With FirstWeekday 4, the point (150, 130) gives c = 130 / 40 + 1 = 4 and r = 44 / 36 + 1 = 2,
  // hence day 7 + 4 - 4 + 1 = 8.
  const int c = (x - kCalendarLeft) / kCellWidth + 1;
  const int r = (y - kCalendarTop) / kCellHeight + 1;
  // As the cells are numbered when they are drawn.
  const int day = 7 * (r - 1) + c - FirstWeekday(month, year) + 1;
  return day >= 1 && day <= DaysInMonth(month, year) ? day : 0;
}

void KeepEntrySelection(SharedState& state, int drawCount) {
  if (state.entryBase == drawCount)
    return;
  state.entryBase = drawCount;
  // With 1001 draws and the next row at 261, selected draw 1000 gets position 260. Draw 740 would
  // get 0, having dropped out of the recent rows, and is clamped to 1.
  state.recentPos =
      std::clamp(state.selectedDraw - drawCount + DrawHistory::kNextRow, 1, DrawHistory::kNextRow);
  // Computed again because the clamp may have moved the position: in the case of draw 740 the
  // selection becomes 1001 - 261 + 1 = 741.
  state.selectedDraw = EntrySelectedDraw(state);
}

DateSelectorWindow::DateSelectorWindow(Application& app, int screenState, std::string title,
                                       std::string_view menuName, std::string viewButton)
    : ScreenWindow(app, screenState, std::move(title), menuName), kind_(screenState) {
  AddButton({commands::kOpenView, std::move(viewButton), 318, 310, 310, 60});
  AddButton({commands::kExit, "Exit", 318, 370, 310, 60});
  AddButton({commands::kOneDrawBack, "1 Draw Back", 10, 310, 150, 40});
  AddButton({commands::kEightDrawsBack, "8 Draws Back", 10, 350, 150, 40});
  // The data-entry selector has no button for the first draw, since NavigateRecent does not accept
  // that command; its last-draw button takes the full width instead.
  if (kind_ == screens::kEntryDateSelect) {
    AddButton({commands::kOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40});
    AddButton({commands::kEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40});
    AddButton({commands::kLastEnteredDraw, "Last Entered Draw", 10, 390, 300, 40});
  } else {
    AddButton({commands::kFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40});
    AddButton({commands::kOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40});
    AddButton({commands::kEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40});
    AddButton({commands::kLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40});
  }

  // A selector opens on its own starting draw; an earlier selection is not kept.
  SharedState& s = state();
  const int drawCount = history().drawCount();
  switch (kind_) {
    case screens::kChartDateSelect:
      s.selectedDraw = drawCount - 1;
      s.browseLimit = drawCount;
      break;
    case screens::kEntryDateSelect:
      // These three must satisfy EntrySelectedDraw: with 1000 draws, 1000 - 261 + 260 = 999, the
      // newest stored draw. The row after it stands for the draw still to be entered.
      s.recentPos = DrawHistory::kRecentRows;
      s.entryBase = drawCount;
      s.selectedDraw = drawCount - 1;
      break;
    default:
      s.selectedDraw = 0;
      s.browseLimit = drawCount;
      break;
  }
}

ChartDateSelectWindow::ChartDateSelectWindow(Application& app)
    : DateSelectorWindow(app, screens::kChartDateSelect, "Frequency Chart - Select Date", "menu5",
                         "View Chart") {}

EntryDateSelectWindow::EntryDateSelectWindow(Application& app)
    : DateSelectorWindow(app, screens::kEntryDateSelect,
                         "Enter New or Change Old Data - Select Date", "menu7",
                         "Enter/Change Data") {}

GraphDateSelectWindow::GraphDateSelectWindow(Application& app)
    : DateSelectorWindow(app, screens::kGraphDateSelect, "Archives - Trend Graph Select Date",
                         "menu8", "View Graph") {}

void DateSelectorWindow::Paint(Surface& surface) {
  PaintCalendarFrame(surface);
}

bool DateSelectorWindow::OwnCommand(int id) {
  SharedState& s = state();
  // While a view is open above the selector, its buttons and menus do nothing.
  if (s.screenState != kind_)
    return IsNavigationCommand(id);
  // A navigation command that this selector does not support, such as Go Back 100 on the
  // data-entry one, is still reported as handled, but changes and redraws nothing. Other commands
  // return false.
  if (!NavigateSelection(s, kind_, id))
    return IsNavigationCommand(id);
  DrawNow([this](Surface& surface) { PaintCalendarContent(surface); });
  return true;
}

void DateSelectorWindow::LeftButtonDown(int x, int y) {
  SharedState& s = state();
  if (s.screenState != kind_)
    return;
  // The month on screen is always that of the selected draw, so the clicked cell is read against
  // the same month.
  const CalendarDate shown = DateOfDraw(s.selectedDraw);
  const int day = CalendarDayAt(x, y, shown.month, shown.year);
  if (day == 0 || !SelectDrawOnDay(s, kind_, shown.year, shown.month, day))
    return;
  DrawNow([this](Surface& surface) { PaintCalendarContent(surface); });
}

bool DateSelectorWindow::KeyDown(Key key) {
  CalendarStep step{};
  switch (key) {
    case Key::kLeft:
      Command(commands::kOneDrawBack);
      return true;
    case Key::kRight:
      Command(commands::kOneDrawAhead);
      return true;
    case Key::kUp:
      step = CalendarStep::kWeekBack;
      break;
    case Key::kDown:
      step = CalendarStep::kWeekAhead;
      break;
    case Key::kPageUp:
      step = CalendarStep::kMonthBack;
      break;
    case Key::kPageDown:
      step = CalendarStep::kMonthAhead;
      break;
    default:
      return ScreenWindow::KeyDown(key);
  }
  SharedState& s = state();
  // The calendar steps do not pass through OwnCommand, so they need their own check of the current
  // screen. The key counts as handled even when no step is made.
  if (s.screenState == kind_ && StepCalendar(s, kind_, step))
    DrawNow([this](Surface& surface) { PaintCalendarContent(surface); });
  return true;
}

bool DateSelectorWindow::InternalCommand(int id) {
  if (id != CmCalendarUpdate)
    return false;
  DrawNow([this](Surface& surface) { PaintCalendarContent(surface); });
  return true;
}

void DateSelectorWindow::PaintCalendarFrame(Surface& surface) {
  DrawFrame(surface, 1, 1, 636, 438, 3, colors::kRed);
  DrawFrame(surface, 5, 5, 313, 434, 3, colors::kMagenta);
  DrawFrame(surface, 313, 5, 632, 434, 3, colors::kMagenta);
  DrawText(surface, 350, 60, "Varnel Numbers Drawn on:", colors::kDarkBlue);
  DrawInstruction(surface, kind_);
  for (int i = -1; i <= 7; ++i) {
    if (i >= 0)
      DrawColumnLine(surface, i);
    if (i >= 1 && i <= 5)
      DrawNumberBox(surface, i);
    DrawLine(surface, 21, 36 * i + 50, 300, 36 * i + 50, PenStyle::kSolid, 2, colors::kBlue);
  }
  for (int i = 0; i <= 6; ++i) {
    DrawText(surface, 40 * i + 27, 60, kWeekdayNames[static_cast<std::size_t>(i)].substr(0, 3),
             colors::kYellow);
  }
  PaintCalendarContent(surface);
}

void DateSelectorWindow::PaintCalendarContent(Surface& surface) {
  SharedState& s = state();
  const DrawHistory& h = history();
  const bool entry = kind_ == screens::kEntryDateSelect;
  // The data-entry view may have appended a draw since this selector last drew.
  if (entry)
    KeepEntrySelection(s, h.drawCount());
  // The data-entry selector goes by position because it can also stand on the row after the newest
  // stored draw.
  const Draw& shown = entry ? h.Recent(s.recentPos) : h.Archive(s.selectedDraw);
  const CalendarFigures f = ComputeCalendarFigures(s.selectedDraw, shown);

  DrawText(surface, 320, 96, f.dateLine, colors::kYellow);
  DrawText(surface, 82, 24, f.monthHeading, colors::kBlack);
  // Every cell is drawn, blank or not, so that no day or red frame of the month shown before
  // survives.
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 7; ++c) {
      const std::string& day =
          f.days[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      const bool red = r == f.redRow && c == f.redColumn;
      DrawCalendarFrame(surface, r, c, red ? colors::kRed : colors::kLightGrey);
      // A blank cell gets five blanks, one more than a two-character day with its padding, so that
      // the old day is covered.
      DrawText(surface, 40 * c - 12, 36 * r + 60, day == "  " ? "     " : " " + day + " ",
               colors::kBlack);
    }
  }
  for (int j = 1; j <= kNumbersPerDraw; ++j) {
    DrawText(surface, 55 * j + 296, 168,
             " " + RightAligned(f.numbers[static_cast<std::size_t>(j - 1)], 2) + " ",
             colors::kBlue);
  }

  // The blanks that pad these texts are drawn as wide as digits, so they reach under the lines
  // beside them: the red frame's right edge, the grid's columns, the number boxes and the panel
  // edges right of the heading and the date. Put those lines back.
  DrawCalendarFrame(surface, f.redRow, f.redColumn, colors::kRed);
  for (int i = 1; i <= 7; ++i)
    DrawColumnLine(surface, i);
  for (int j = 1; j <= kNumbersPerDraw; ++j)
    DrawNumberBox(surface, j);
  // Only along the rows of the heading and the date line, so that the static instruction line,
  // which may reach the right edge, is not cut.
  DrawLine(surface, 313, 24, 313, 40, PenStyle::kSolid, 3, colors::kMagenta);
  // Restores the right panel's edge at 632 and, below, the window's outer frame at 636, in the
  // colours and width PaintCalendarFrame gave them.
  DrawLine(surface, 632, 96, 632, 112, PenStyle::kSolid, 3, colors::kMagenta);
  DrawLine(surface, 636, 96, 636, 112, PenStyle::kSolid, 3, colors::kRed);
}

}  // namespace varnel
