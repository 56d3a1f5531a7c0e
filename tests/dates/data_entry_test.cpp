/*
 * Runs the data-entry screen headless and checks what it draws, what it stores and how it answers
 * mouse and keys. EntryScreen builds the program on a fake platform, goes through the entry
 * selector and paints the screen; the tests then send clicks, keys or button commands to the
 * active window. Results are read back from two lists of text operations, the last paint and the
 * immediate drawing after it, which helpers replay into box values, red frames and the message.
 * Tests that want the effect of one step alone clear the second list first. Saves are checked both
 * in the history and in the copies the platform kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program_screens.h"
#include "dates/data_entry_window.h"
#include "history/draw_history.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;
using Boxes = std::array<int, 5>;

// Written in the form the fake host records, so one string comparison covers position, colour and
// padding. The VALID text is 37 characters wide with its spaces, which is the width kClearValid
// blanks.
const std::string kValid = "text 54 114 #0000FF \"    Data is VALID and CAN be Saved   \"";
const std::string kInvalid = "text 57 114 #FF0000 \"Data is INVALID and CAN'T be Saved\"";
// The place of the wider VALID line, cleared before the INVALID line is written.
const std::string kClearValid = "text 54 114 #FF0000 \"" + std::string(37, ' ') + "\"";

// Where the middle of number n's cell lies.
std::pair<int, int> CellCentre(int n) {
  // Numbers run down columns of seven, so the quotient is the column and the remainder the row.
  // For n = 9 both are 1 and the point is (114, 198). The tests pass numbers from 1 to 39.
  const int c = (n - 1) / 7;
  const int r = (n - 1) % 7;
  return {73 + 41 * c, 159 + 39 * r};
}

// The operation that marks number n in its cell, for an exact match in either colour: red draws
// the mark, light grey erases it. For n = 26, column 3 and row 4, it starts "frame 183 302 209
// 328", inside the cell's own outline of 177 297 214 332.
std::string SelectionFrame(int n, const char* color) {
  const int c = (n - 1) / 7;
  const int r = (n - 1) % 7;
  return "frame " + std::to_string(60 + 41 * c) + " " + std::to_string(146 + 39 * r) + " " +
         std::to_string(86 + 41 * c) + " " + std::to_string(172 + 39 * r) + " 4 " + color;
}

// The program headless: launcher kEnterNewOrChangeOldData opens the entry date selector, the
// navigation commands move its selection, kOpenView opens the data-entry screen, which is then
// painted.
struct EntryScreen {
  // The order is needed because Press sends each command to the window active at that moment:
  // navigation must come after the selector opens and before kOpenView puts the entry screen on
  // top. The final paint gives Drawn() a complete picture to start from.
  explicit EntryScreen(std::vector<int> navigation = {},
                       DrawHistory history = DrawHistory::Supplied())
      : app(platform, std::move(history), ProgramScreens()) {
    app.Start();
    Press(kEnterNewOrChangeOldData);
    for (int id : navigation)
      Press(id);
    Press(kOpenView);
    platform.PaintActive(app);
  }

  // Follows the topmost window: the entry screen while it is open, the selector once it has
  // closed. Read it again after a save or an exit instead of keeping an earlier reference.
  FakeHost& host() { return platform.Top(); }
  void Press(int id) { app.Command(app.activeWindow(), id); }
  void Click(int x, int y) { app.LeftButtonDown(app.activeWindow(), x, y); }
  void ClickNumber(int n) {
    const auto [x, y] = CellCentre(n);
    Click(x, y);
  }

  // Everything drawn since the last paint began: the paint, then the drawing at once after it.
  std::vector<std::string> Drawn() {
    // The paint must come first, because the helpers below let a later operation override an
    // earlier one.
    std::vector<std::string> ops = host().painted.ops();
    ops.insert(ops.end(), host().drawn.ops().begin(), host().drawn.ops().end());
    return ops;
  }
  // What the five boxes show now: the last values written into them.
  Boxes ShownBoxes() {
    // -1 stands for a box that was never written, so a missing drawing cannot pass as an empty
    // box, which shows 0.
    Boxes boxes{-1, -1, -1, -1, -1};
    for (const std::string& op : Drawn()) {
      for (int i = 1; i <= 5; ++i) {
        // The boxes' text starts at x = 58, 110, 162, 214 and 266, so the prefix alone tells which
        // box is written.
        const std::string at = "text " + std::to_string(52 * i + 6) + " 77 #0000FF \"";
        if (op.starts_with(at)) {
          // Drops the prefix and the closing quote, leaving four characters such as "  5 ";
          // std::stoi skips the leading spaces and stops at the trailing one.
          const std::string text = op.substr(at.size(), op.size() - at.size() - 1);
          EXPECT_EQ(text.size(), 4u) << op;
          boxes[static_cast<std::size_t>(i - 1)] = std::stoi(text);
        }
      }
    }
    return boxes;
  }
  // The numbers framed red now, replaying the frames drawn and erased since the last paint.
  std::set<int> RedFrames() {
    // Red inserts and light grey erases in drawing order, so a number deselected and then selected
    // again ends up framed. Matching the whole operation keeps cell outlines and box borders out
    // of the result.
    std::set<int> framed;
    for (const std::string& op : Drawn()) {
      for (int n = 1; n <= 39; ++n) {
        if (op == SelectionFrame(n, "#FF0000"))
          framed.insert(n);
        if (op == SelectionFrame(n, "#C0C0C0"))
          framed.erase(n);
      }
    }
    return framed;
  }
  // The number whose cell the cursor's magenta outline stands on in the last paint, or 0.
  int CursorShown() {
    // Reads the paint alone, so a test must repaint after a key or click before asking for the
    // cursor.
    int number = 0;
    for (const std::string& op : host().painted.ops()) {
      int left = 0;
      int top = 0;
      // Undoes the cell geometry: an outline starting at 218, 180 gives column (218 - 54) / 41 = 4
      // and row (180 - 141) / 39 = 1, so number 30. The check for two converted values rejects
      // operations that are not frames.
      if (op.ends_with(" 3 #FF00FF") && std::sscanf(op.c_str(), "frame %d %d", &left, &top) == 2)
        number = 7 * ((left - 54) / 41) + (top - 141) / 39 + 1;
    }
    return number;
  }
  // The last match wins. The blanking line also starts with "text 54 114 ", but INVALID is written
  // after it, so it is not taken for the message. The result is empty if no message was drawn.
  std::string Message() {
    std::string last;
    for (const std::string& op : Drawn()) {
      if (op.starts_with("text 54 114 ") || op.starts_with("text 57 114 "))
        last = op;
    }
    return last;
  }

  // Must stay declared before app: members are constructed in declaration order, and app is given
  // the platform in its constructor.
  FakePlatform platform;
  Application app;
};

// Moves the entry selector from 260 to RecentDraws row 136.
const std::vector<int> kToRow136 = {
    kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
    kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
    kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
    kOneDrawBack,    kOneDrawBack,    kOneDrawBack,    kOneDrawBack};

// Leaves out the zeros of empty boxes, since an empty box has no framed number to compare with.
std::set<int> AsSet(const Boxes& boxes) {
  std::set<int> numbers;
  for (int v : boxes) {
    if (v != 0)
      numbers.insert(v);
  }
  return numbers;
}

// Pins the first paint operation by operation, so a changed order fails as surely as a changed
// text or position.
TEST(DataEntry, OpensOnTheSelectedPositionWithTheFixedPictureInOrder) {
  EntryScreen screen({kOneDrawAhead});  // 261, the next draw
  const SharedState& s = screen.app.state();
  EXPECT_EQ(s.screenState, screens::kDataEntry);
  EXPECT_EQ(screen.app.activeWindow().title(), "Enter New Data");
  // Stops the test here if the count is wrong, because the next lines index into the buttons.
  ASSERT_EQ(screen.app.activeWindow().buttons().size(), 2u);
  EXPECT_EQ(screen.app.activeWindow().buttons()[0].text, "Save New Data and Exit");
  EXPECT_EQ(screen.app.activeWindow().buttons()[1].id, kExitView);
  // The selector lies beneath the entry screen and has its help command disabled for as long as it
  // is covered; the save test checks that it is enabled again on return.
  EXPECT_FALSE(screen.platform.Top(1).IsEnabled(kEntrySelectDateHelp));
  // The paint parks the click far off the grid.
  EXPECT_EQ(s.clickX, 1000);

  std::vector<std::string> expected = {
      "frame 1 1 636 438 3 #FF0000",
      "filled 355 244 630 332 5 #FF0000",
      "text 373 260 #00007F \"Use  Left Mouse Button  to  Select  or\"",
      "text 373 280 #00007F \"Deselect  Numbers.    Unwanted  Old\"",
      "text 373 300 #00007F \"Numbers Should be First Deselected.\"",
      "text 41 7 #00007F \"Enter New Data for:\"",
      "text 80 33 #FFFF00 \"Thursday February 27, 1997\"",
  };
  for (int i = 1; i <= 5; ++i) {
    expected.push_back("filled " + std::to_string(52 * i) + " 67 " + std::to_string(52 * i + 38) +
                       " 103 3 #FF0000");
  }
  const std::vector<std::string>& painted = screen.host().painted.ops();
  // 12 fixed operations, then an outline and a text for each of the 39 cells (78), then five box
  // texts and two message lines (7), 97 in all. The ASSERT protects the indexing below.
  ASSERT_EQ(painted.size(), expected.size() + 78u + 7u);
  EXPECT_EQ(std::vector<std::string>(painted.begin(), painted.begin() + 12), expected);
  // The cells, row by row: 1 8 15 22 29 36, then 2 9 ..., the last row without column 5.
  EXPECT_EQ(painted[12], "frame 54 141 91 176 3 #00007F");
  // Cell k in drawing order has its outline at 12 + 2k and its text at 13 + 2k, so index 22 is the
  // sixth cell, number 36, at the end of the first row.
  EXPECT_EQ(painted[13], "text 65 151 #00007F \" 1\"");
  EXPECT_EQ(painted[15], "text 106 151 #00007F \" 8\"");
  EXPECT_EQ(painted[22], "frame 259 141 296 176 3 #00007F");
  EXPECT_EQ(painted[23], "text 270 151 #00007F \"36\"");
  // The seven closing operations take the last seven places, so size - 8 is the text of the last
  // cell drawn, 35.
  EXPECT_EQ(painted[painted.size() - 8], "text 229 385 #00007F \"35\"");
  EXPECT_TRUE(screen.host().painted.Contains("text 270 268 #00007F \"39\""));
  // Column 5 ends with 39 in row 3. Row 4 would be number 40, so no outline may appear there.
  EXPECT_FALSE(screen.host().painted.Contains("frame 259 297 296 332 3 #00007F"));

  // Then the changing part, in the same paint: nothing is drawn outside it.
  EXPECT_EQ(screen.host().immediateCount, 0);
  // The blanking line is painted before INVALID even on the first paint, when no VALID line was
  // there to cover.
  EXPECT_EQ(
      std::vector<std::string>(painted.end() - 7, painted.end()),
      (std::vector<std::string>{"text 58 77 #0000FF \"  0 \"", "text 110 77 #0000FF \"  0 \"",
                                "text 162 77 #0000FF \"  0 \"", "text 214 77 #0000FF \"  0 \"",
                                "text 266 77 #0000FF \"  0 \"", kClearValid, kInvalid}));
}

// A stored draw must appear in the order it was stored, sorted or not; sorting starts with the
// first click. An empty date in a case means the date line is not checked.
TEST(DataEntry, OpeningShowsTheStoredNumbersInStoredOrder) {
  struct Case {
    const char* name;
    std::vector<int> navigation;
    Boxes boxes;
    std::string date;
    bool valid;
  };
  // Row 1 is reached by clamping: 32 steps of eight go from 260 to 4, and the 33rd stops at 1
  // instead of -4.
  const Case cases[] = {
      {"next draw", {kOneDrawAhead}, {0, 0, 0, 0, 0}, "Thursday February 27, 1997", false},
      {"newest", {}, {5, 25, 26, 36, 38}, "Tuesday February 25, 1997", true},
      {"row 136, not ascending", kToRow136, {15, 4, 3, 31, 18}, "", true},
      {"row 1",
       {kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack, kEightDrawsBack,
        kEightDrawsBack, kEightDrawsBack, kEightDrawsBack},
       {2, 5, 30, 31, 33},
       "Friday October 21, 1994",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryScreen screen(c.navigation);
    const Boxes boxes = screen.ShownBoxes();
    EXPECT_EQ(boxes, c.boxes);
    // Frames and boxes are drawn separately, so this checks that they agree on the same numbers.
    EXPECT_EQ(screen.RedFrames(), AsSet(boxes));
    EXPECT_EQ(screen.Message(), c.valid ? kValid : kInvalid);
    if (!c.date.empty()) {
      EXPECT_TRUE(screen.host().painted.Contains("text 80 33 #FFFF00 \"" + c.date + "\""));
    }
  }
}

TEST(DataEntry, HitTestTruncatesTowardZeroAndKnowsOnlyTheThirtyNineCells) {
  struct Case {
    int x, y, number;
  };
  // The pairs fix the borders: x = 93 is still column 0 and 94 is column 1, y = 178 is row 0 and
  // 179 is row 1, and in column 5 y = 295 gives 39 while 296 gives nothing. 0 means no number.
  const Case cases[] = {
      {54, 143, 1},
      {93, 178, 1},
      {94, 160, 8},
      {73, 179, 2},
      {258, 295, 39},
      {258, 296, 0},
      {298, 384, 0},
      {299, 160, 0},
      {217, 410, 35},
      {258, 410, 0},
      {1000, 200, 0},
      {0, 0, 0},
      {73, 140 + 39 * 7, 0},
      // Truncation, not flooring: just left of or above the grid still counts as column or row 0.
      {20, 150, 1},
      {73, 110, 1},
      // Coordinates no click gives: nothing overflows (a sanitizer build would stop here).
      {INT_MIN, INT_MIN, 0},
      {INT_MIN, 150, 0},
      {73, INT_MIN, 0},
      {INT_MIN + 52, INT_MIN + 139, 0},
      {INT_MAX, INT_MAX, 0},
      {INT_MAX, 150, 0},
      {73, INT_MAX, 0},
      {INT_MIN, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryNumberAt(c.x, c.y), c.number) << c.x << "," << c.y;
  }
}

// Each case gives the clicks, the entry they must leave and how many immediate drawings they
// cause. Empty boxes hold 0 and sort to the left, so taking 4 out of 15 4 3 31 18 leaves 0 3 15 18
// 31.
TEST(DataEntry, ClicksSelectDeselectAndSortAtOnce) {
  struct Case {
    const char* name;
    std::vector<int> navigation;
    std::vector<std::pair<int, int>> clicks;  // client pixels
    Boxes boxes;
    bool valid;
    // Counts clicks inside the accepted area, whether or not the entry changes: a sixth number or
    // an empty place still causes one drawing. Clicks at 53 or 300 across, or at 142 or 411 down,
    // cause none. That area is separate from the hit test, which still gives a number for x = 20.
    int updates;  // immediate drawings the clicks caused
  };
  auto at = [](int n) { return CellCentre(n); };
  const Case cases[] = {
      {"first click sorts a stored draw", kToRow136, {at(1)}, {3, 4, 15, 18, 31}, true, 1},
      {"deselect leaves 0 at the left", kToRow136, {at(4)}, {0, 3, 15, 18, 31}, false, 1},
      {"numbers go in sorted", {kOneDrawAhead}, {at(9), at(5), at(3)}, {0, 0, 3, 5, 9}, false, 3},
      {"reselect after deselect",
       {kOneDrawAhead},
       {at(9), at(9), at(9)},
       {0, 0, 0, 0, 9},
       false,
       3},
      {"a sixth number changes nothing", {}, {at(1)}, {5, 25, 26, 36, 38}, true, 1},
      {"swap one number of the newest draw", {}, {at(38), at(1)}, {1, 5, 25, 26, 36}, true, 2},
      {"five new numbers make it valid",
       {kOneDrawAhead},
       {at(39), at(1), at(20), at(7), at(8)},
       {1, 7, 8, 20, 39},
       true,
       5},
      {"x = 299 is column 6", {kOneDrawAhead}, {{299, 160}}, {0, 0, 0, 0, 0}, false, 1},
      {"empty places of column 5",
       {kOneDrawAhead},
       {{268, 306}, {268, 345}, {268, 384}},
       {0, 0, 0, 0, 0},
       false,
       3},
      {"outside the accepted area",
       {kOneDrawAhead},
       {{53, 160}, {300, 160}, {100, 142}, {100, 411}, {500, 300}},
       {0, 0, 0, 0, 0},
       false,
       0},
      {"just inside the accepted area", {kOneDrawAhead}, {{54, 143}}, {0, 0, 0, 0, 1}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryScreen screen(c.navigation);
    FakeHost& host = screen.host();
    // A copy, not a reference, so the comparison after the clicks is against the paint as it was
    // before them.
    const std::vector<std::string> fixedPart = host.painted.ops();
    host.immediateCount = 0;
    for (const auto& [x, y] : c.clicks)
      screen.Click(x, y);
    EXPECT_EQ(host.immediateCount, c.updates);
    // Clicks draw directly and ask for no repaint, so nothing is invalidated and the recorded
    // paint stays as it was.
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_EQ(host.painted.ops(), fixedPart);
    EXPECT_EQ(screen.ShownBoxes(), c.boxes);
    EXPECT_EQ(screen.RedFrames(), AsSet(c.boxes));
    EXPECT_EQ(screen.Message(), c.valid ? kValid : kInvalid);
    // A repaint applies no click again.
    screen.platform.PaintActive(screen.app);
    // The boxes must come out the same from a fresh paint, which shows that the entry is held in
    // state and not just on the screen.
    EXPECT_EQ(screen.ShownBoxes(), c.boxes);
    // The history is not touched before Save.
    EXPECT_EQ(screen.app.history().drawCount(), 527);
  }
}

TEST(DataEntry, DeselectingErasesTheFrameInLightGreyBeforeTheBoxesAreRedrawn) {
  EntryScreen screen;
  // Removes earlier immediate drawing, so that the list holds this one click and its first
  // operation can be checked.
  screen.host().drawn.Clear();
  screen.ClickNumber(26);
  const std::vector<std::string>& drawn = screen.host().drawn.ops();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), SelectionFrame(26, "#C0C0C0"));
  // With 26 gone from 5 25 26 36 38 the entry is 0 5 25 36 38, so the first box now shows 0 and
  // the others have moved along.
  EXPECT_EQ(drawn[1], "text 58 77 #0000FF \"  0 \"");
  EXPECT_EQ(drawn[2], "text 110 77 #0000FF \"  5 \"");
  EXPECT_EQ(drawn[3], "text 162 77 #0000FF \" 25 \"");
  EXPECT_EQ(drawn[drawn.size() - 2], kClearValid);
  EXPECT_EQ(drawn.back(), kInvalid);
  // One grey frame erases 26, and the four numbers still selected are framed again in red.
  EXPECT_EQ(screen.host().drawn.Count("frame"), 1 + 4);
}

// Save, "Exit without Saving", and what becomes of the history and of the copy kept on disk.
TEST(DataEntry, SaveStoresKeepsAndReturnsToTheSelector) {
  struct Case {
    const char* name;
    std::vector<int> navigation;
    std::vector<int> clicks;  // numbers
    int button;
    bool keepFails;
    int drawCount;  // afterwards
    // Zero-based place in the archive of the draw to check. With 527 draws supplied the newest is
    // 526, an appended one becomes 527, and row 136 is 527 - 261 + 136 = 402.
    int changedIndex;
    Draw stored;
  };
  // Saving an untouched entry must write back 15 4 3 31 18 unsorted. When the copy to disk fails,
  // the draw still enters the history in memory.
  const Case cases[] = {
      {"append a new draw",
       {kOneDrawAhead},
       {39, 1, 20, 7, 8},
       kSaveNewDataAndExit,
       false,
       528,
       527,
       {{1, 7, 8, 20, 39}}},
      {"replace the newest",
       {},
       {38, 1},
       kSaveNewDataAndExit,
       false,
       527,
       526,
       {{1, 5, 25, 26, 36}}},
      {"save unchanged keeps the stored order",
       kToRow136,
       {},
       kSaveNewDataAndExit,
       false,
       527,
       402,
       {{15, 4, 3, 31, 18}}},
      {"failed keep still stores",
       {kOneDrawAhead},
       {39, 1, 20, 7, 8},
       kSaveNewDataAndExit,
       true,
       528,
       527,
       {{1, 7, 8, 20, 39}}},
      {"exit without saving", {}, {38, 1}, kExitView, false, 527, 526, {{5, 25, 26, 36, 38}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryScreen screen(c.navigation);
    if (c.keepFails)
      screen.platform.keepError = "the disk is full";
    // Clicks toggle, so on the newest draw 38 is taken out first to make room for 1; in the other
    // order the 1 would be ignored as a sixth number.
    for (int n : c.clicks)
      screen.ClickNumber(n);
    screen.Press(c.button);

    const SharedState& s = screen.app.state();
    const DrawHistory& h = screen.app.history();
    EXPECT_EQ(s.screenState, screens::kEntryDateSelect);
    // The entry screen was the third window; it closes on both the program's side and the
    // platform's.
    EXPECT_EQ(screen.app.windowCount(), 2);
    EXPECT_EQ(screen.platform.open(), 2);
    EXPECT_TRUE(screen.platform.Top().IsEnabled(kEntrySelectDateHelp));
    EXPECT_EQ(h.drawCount(), c.drawCount);
    EXPECT_EQ(h.Archive(c.changedIndex), c.stored);
    // Draw 402 must hold the same numbers in every case, so a save that touched the wrong place
    // would show here.
    EXPECT_EQ(h.Archive(402), (Draw{{15, 4, 3, 31, 18}}));

    if (c.button == kExitView || c.keepFails) {
      EXPECT_TRUE(screen.platform.kept.empty());
    } else {
      ASSERT_EQ(screen.platform.kept.size(), 1u);
      // The kept copy must equal the whole history after the save, not just the changed draw.
      const DrawHistory& kept = screen.platform.kept.back();
      EXPECT_EQ(kept.drawCount(), c.drawCount);
      EXPECT_TRUE(std::equal(kept.ArchiveView().begin(), kept.ArchiveView().end(),
                             h.ArchiveView().begin(), h.ArchiveView().end()));
    }
    if (c.keepFails) {
      // A failed keep is reported once, and the text must carry the platform's own reason.
      ASSERT_EQ(screen.platform.told.size(), 1u);
      const std::string& text = screen.platform.told[0].text;
      EXPECT_NE(text.find("could not be saved to disk"), std::string::npos) << text;
      EXPECT_NE(text.find("the disk is full"), std::string::npos) << text;
    } else {
      EXPECT_TRUE(screen.platform.told.empty());
    }

    // The selector repaints and shows the stored draw, its selection consistent again.
    EXPECT_FALSE(screen.platform.Top().invalidated.empty());
    screen.platform.PaintActive(screen.app);
    // Appending raises the draw count, so entryBase must follow it and selectedDraw must be worked
    // out again: 528 - 261 + 260 = 527 for the new draw.
    EXPECT_EQ(s.entryBase, h.drawCount());
    EXPECT_EQ(s.selectedDraw, s.entryBase - 261 + s.recentPos);
    if (c.drawCount == 528) {
      // The selection goes from 261, the place of the next draw, to 260, the newest entered one.
      // Place 261 is then empty again, ready for another draw.
      EXPECT_EQ(s.recentPos, 260);
      EXPECT_EQ(h.Recent(260), c.stored);
      EXPECT_TRUE(h.Recent(261).IsEmpty());
    }
  }
}

TEST(DataEntry, SaveDoesNothingWhileTheEntryIsIncomplete) {
  // No number, four numbers on a new draw, and a stored draw with 38 taken out, which also leaves
  // four.
  const std::vector<std::vector<int>> clickSets = {{}, {1, 2, 3, 4}, {38}};
  for (const std::vector<int>& clicks : clickSets) {
    // The single-click set starts on the newest stored draw, where the click deselects; the other
    // sets start on the empty next draw.
    EntryScreen screen(clicks.size() == 1 ? std::vector<int>{} : std::vector<int>{kOneDrawAhead});
    for (int n : clicks)
      screen.ClickNumber(n);
    ASSERT_EQ(screen.Message(), kInvalid);
    screen.Press(kSaveNewDataAndExit);
    EXPECT_EQ(screen.app.state().screenState, screens::kDataEntry);
    // Launcher, selector and entry screen are all still open, so the command closed nothing.
    EXPECT_EQ(screen.app.windowCount(), 3);
    EXPECT_EQ(screen.app.history().drawCount(), 527);
    EXPECT_EQ(screen.app.history().Archive(526), (Draw{{5, 25, 26, 36, 38}}));
    EXPECT_TRUE(screen.platform.kept.empty());
    EXPECT_TRUE(screen.platform.told.empty());
    EXPECT_EQ(screen.Message(), kInvalid);
  }
}

TEST(DataEntry, AFullHistoryRefusesTheNewDrawAndSaysSoKeepingTheEntry) {
  // Fills the history to its limit, so the entry made on the next draw has no place to go.
  std::vector<Draw> archive(DrawHistory::kMaxDraws, Draw{{1, 2, 3, 4, 5}});
  EntryScreen screen({kOneDrawAhead}, DrawHistory::FromArchive(std::move(archive)).value());
  for (int n : {6, 7, 8, 9, 10})
    screen.ClickNumber(n);
  screen.Press(kSaveNewDataAndExit);
  EXPECT_EQ(screen.app.history().drawCount(), DrawHistory::kMaxDraws);
  ASSERT_EQ(screen.platform.told.size(), 1u);
  // The message must name the limit, so the user learns why the draw was refused.
  EXPECT_NE(screen.platform.told[0].text.find("32767"), std::string::npos);
  EXPECT_TRUE(screen.platform.kept.empty());
  // Still open with the entry, so "Exit without Saving" is the user's choice.
  EXPECT_EQ(screen.app.state().screenState, screens::kDataEntry);
  // Paints afresh so that the boxes are read from the entry the screen still holds, not from the
  // drawing left by the clicks.
  screen.platform.PaintActive(screen.app);
  EXPECT_EQ(screen.ShownBoxes(), (Boxes{6, 7, 8, 9, 10}));
  EXPECT_EQ(screen.Message(), kValid);
}

// The grid from the keyboard: each key sequence must leave the entry exactly as the clicks on the
// numbers it names do, with the cursor where it says.
TEST(DataEntry, KeysSelectAsClicksDoAndMoveACursorOverTheNumbers) {
  const std::vector<int> kNewDraw = {kOneDrawAhead};  // the next draw: five empty boxes
  struct Case {
    const char* name;
    std::vector<int> navigation;
    std::vector<Key> keys;
    // These are played on a second screen, so the expected entry comes from the mouse path and is
    // not written out by hand.
    std::vector<int> clicks;  // the numbers whose clicks do the same
    int cursor;               // 0: hidden
  };
  using enum Key;
  // The first arrow just shows the cursor on 1, so right, right, down ends on 9 and not on 16. A
  // digit from 1 to 3 moves the cursor at once but selects nothing until a second digit, space or
  // enter completes it; a digit from 4 to 9 cannot begin a two-digit number up to 39 and selects
  // directly.
  const Case cases[] = {
      {"no key, no cursor", kNewDraw, {}, {}, 0},
      {"a first arrow shows the cursor on 1", kNewDraw, {kRight}, {}, 1},
      {"space selects the number under the cursor", kNewDraw, {kSpace}, {1}, 1},
      {"arrows run down and across the columns",
       kNewDraw,
       {kRight, kRight, kDown, kSpace, kRight, kUp, kSpace},
       {9, 15},
       15},
      {"the cursor stops at the top and left", kNewDraw, {kDown, kUp, kUp, kLeft}, {}, 1},
      {"and at the bottom of a column",
       kNewDraw,
       {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown},
       {},
       7},
      {"and at the right and at 39",
       kNewDraw,
       {kRight, kRight, kRight, kRight, kRight, kRight, kRight, kDown, kDown, kDown, kDown, kDown},
       {},
       39},
      {"no cell right of 33", kNewDraw, {kDigit3, kDigit3, kRight}, {33}, 33},
      {"space twice deselects again", kNewDraw, {kSpace, kSpace}, {1, 1}, 1},
      {"a digit 4..9 selects at once", kNewDraw, {kDigit7, kDigit4}, {7, 4}, 4},
      {"two digits make one number", kNewDraw, {kDigit2, kDigit5, kDigit3, kDigit9}, {25, 39}, 39},
      {"1..3 alone waits for space or enter",
       kNewDraw,
       {kDigit3, kSpace, kDigit1, kEnter},
       {3, 1},
       1},
      {"a leading zero", kNewDraw, {kDigit0, kDigit7}, {7}, 7},
      {"00 and 4 then 2 are no numbers 0 and 42",
       kNewDraw,
       {kDigit0, kDigit0, kDigit4, kDigit2},
       {4},
       2},
      {"an arrow drops a first digit", kNewDraw, {kDigit2, kDown, kSpace}, {3}, 3},
      {"typing deselects a stored number", {}, {kDigit2, kDigit5, kDigit8}, {25, 8}, 8},
      {"a sixth number changes nothing", {}, {kDigit9}, {9}, 9},
      {"enter with an incomplete entry", kNewDraw, {kDigit5, kEnter}, {5}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryScreen keyed(c.navigation);
    // Each key counts as handled, even one that moves nothing, such as left in the first column.
    for (Key key : c.keys)
      EXPECT_TRUE(keyed.app.KeyDown(keyed.app.activeWindow(), key));
    EntryScreen clicked(c.navigation);
    for (int n : c.clicks)
      clicked.ClickNumber(n);
    EXPECT_EQ(keyed.app.state().screenState, screens::kDataEntry);
    EXPECT_EQ(keyed.ShownBoxes(), clicked.ShownBoxes());
    EXPECT_EQ(keyed.RedFrames(), clicked.RedFrames());
    EXPECT_EQ(keyed.Message(), clicked.Message());
    // The cursor is the magenta outline of its cell, in the paint as well.
    keyed.platform.PaintActive(keyed.app);
    const std::vector<std::string>& painted = keyed.host().painted.ops();
    // Counted separately because CursorShown() reports the last magenta outline and would not
    // notice a second one.
    const int magenta =
        static_cast<int>(std::count_if(painted.begin(), painted.end(), [](const std::string& op) {
          return op.starts_with("frame ") && op.ends_with(" 3 #FF00FF");
        }));
    EXPECT_EQ(magenta, c.cursor != 0 ? 1 : 0);
    EXPECT_EQ(keyed.CursorShown(), c.cursor);
  }
}

TEST(DataEntry, TheCursorRedrawsOnlyTheTwoOutlinesItLeavesAndReaches) {
  EntryScreen screen({kOneDrawAhead});
  FakeHost& host = screen.host();
  auto key = [&](Key k) { screen.app.KeyDown(screen.app.activeWindow(), k); };
  host.drawn.Clear();
  key(Key::kDown);
  // The first key erases nothing, because no cursor was showing before it.
  EXPECT_EQ(host.drawn.ops(), std::vector<std::string>{"frame 54 141 91 176 3 #FF00FF"});
  host.drawn.Clear();
  key(Key::kRight);
  EXPECT_EQ(host.drawn.ops(), (std::vector<std::string>{"frame 54 141 91 176 3 #00007F",
                                                        "frame 95 141 132 176 3 #FF00FF"}));
  host.drawn.Clear();
  // Two presses but one move: from 8 to 1, then held at the left edge. The list below is what both
  // presses draw together.
  key(Key::kLeft);
  key(Key::kLeft);  // stays: nothing to draw
  EXPECT_EQ(host.drawn.ops(), (std::vector<std::string>{"frame 95 141 132 176 3 #00007F",
                                                        "frame 54 141 91 176 3 #FF00FF"}));
  // The paint draws the cursor over its cell's outline.
  screen.platform.PaintActive(screen.app);
  const std::vector<std::string>& painted = host.painted.ops();
  // Both frames have the same rectangle, so the one painted later is the colour that stays
  // visible.
  const auto outline = std::find(painted.begin(), painted.end(), "frame 54 141 91 176 3 #00007F");
  const auto cursor = std::find(painted.begin(), painted.end(), "frame 54 141 91 176 3 #FF00FF");
  EXPECT_NE(outline, painted.end());
  EXPECT_GT(cursor, outline);
}

TEST(DataEntry, EnterSavesAValidEntryAndEscapeLeavesWithoutSaving) {
  {
    EntryScreen screen;  // the newest stored draw, valid as it stands
    screen.ClickNumber(38);
    EXPECT_TRUE(screen.app.KeyDown(screen.app.activeWindow(), Key::kEnter));
    EXPECT_EQ(screen.app.state().screenState, screens::kDataEntry);  // 4 of 5: no Save
    EXPECT_TRUE(screen.platform.kept.empty());
    // The 1 stays pending, because 10 to 19 also begin with it. The next Enter completes the
    // number, and a further Enter is needed to save.
    screen.app.KeyDown(screen.app.activeWindow(), Key::kDigit1);
    screen.app.KeyDown(screen.app.activeWindow(), Key::kEnter);  // takes the 1
    EXPECT_EQ(screen.Message(), kValid);
    screen.app.KeyDown(screen.app.activeWindow(), Key::kEnter);  // Save
    EXPECT_EQ(screen.app.state().screenState, screens::kEntryDateSelect);
    ASSERT_EQ(screen.platform.kept.size(), 1u);
    EXPECT_EQ(screen.app.history().Archive(526), (Draw{{1, 5, 25, 26, 36}}));
  }
  {
    // The same change as in the first block, and just as complete, but Escape drops it: the stored
    // draw stays as it was and nothing is kept.
    EntryScreen screen;
    screen.ClickNumber(38);
    screen.ClickNumber(1);
    screen.app.KeyDown(screen.app.activeWindow(), Key::kEscape);
    EXPECT_EQ(screen.app.state().screenState, screens::kEntryDateSelect);
    EXPECT_EQ(screen.app.history().Archive(526), (Draw{{5, 25, 26, 36, 38}}));
    EXPECT_TRUE(screen.platform.kept.empty());
  }
}

// Keeps the operations that end in the given text, in their order. Colour comes last in an
// operation, so an ending picks out one kind of outline.
std::vector<std::string> OpsWith(const std::vector<std::string>& ops, std::string_view ending) {
  std::vector<std::string> found;
  for (const std::string& op : ops) {
    if (op.ends_with(ending))
      found.push_back(op);
  }
  return found;
}

// A click on a number moves the keyboard cursor there, so that the next key acts on the number
// the mouse chose. Each case starts on the next draw (five empty boxes); a step is a click on a
// number (n > 0), a click at a point (x, y), or a key.
TEST(DataEntry, AClickOnANumberMovesTheCursorThere) {
  // One action out of three kinds: a key if present, else a click on a number if it is not 0, else
  // a click at the point. The player below tests them in that order.
  struct Step {
    int number = 0;
    int x = 0;
    int y = 0;
    std::optional<Key> key;
  };
  auto on = [](int n) { return Step{n, 0, 0, std::nullopt}; };
  auto at = [](int x, int y) { return Step{0, x, y, std::nullopt}; };
  auto press = [](Key k) { return Step{0, 0, 0, k}; };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Boxes boxes;
    int cursor;  // after a paint; 0: hidden
  };
  using enum Key;
  // Empty braces for the boxes mean five zeros. In the last case the cursor goes from 39 left to
  // 32, the click on 3 deselects it and brings the cursor there, down reaches 4 and space selects
  // it, leaving 4 and 39.
  const Case cases[] = {
      {"a click alone shows no cursor", {on(12)}, {0, 0, 0, 0, 12}, 0},
      {"space after a click takes the clicked number back", {on(20), press(kSpace)}, {}, 20},
      {"the arrows go on from the clicked number",
       {on(20), press(kSpace), press(kRight), press(kSpace)},
       {0, 0, 0, 0, 27},
       27},
      {"a shown cursor follows the click",
       {press(kRight), on(30), press(kUp), press(kSpace)},
       {0, 0, 0, 29, 30},
       29},
      {"a click beside the numbers leaves the cursor",
       {press(kDown), press(kDown), at(299, 160), at(200, 420), press(kSpace)},
       {0, 0, 0, 0, 2},
       2},
      {"a click on a selected number moves the cursor and deselects it",
       {on(3), on(39), press(kLeft), on(3), press(kDown), press(kSpace)},
       {0, 0, 0, 4, 39},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryScreen screen({kOneDrawAhead});
    for (const Step& step : c.steps) {
      if (step.key) {
        screen.app.KeyDown(screen.app.activeWindow(), *step.key);
      } else if (step.number != 0) {
        screen.ClickNumber(step.number);
      } else {
        screen.Click(step.x, step.y);
      }
    }
    EXPECT_EQ(screen.ShownBoxes(), c.boxes);
    // A click on its own draws no cursor but does move it, so after on(12) the paint must show
    // none, while a following space acts on the clicked number.
    screen.platform.PaintActive(screen.app);
    EXPECT_EQ(screen.CursorShown(), c.cursor);
  }
}

// Moved by a click, the cursor redraws the outline it leaves and the one it reaches, as the keys
// move it; a click before any key draws no cursor.
TEST(DataEntry, AClickRedrawsTheCursorOnlyOnceItShows) {
  EntryScreen screen({kOneDrawAhead});
  FakeHost& host = screen.host();
  host.drawn.Clear();
  // Moves the hidden cursor to 30 and selects that number; the space below deselects it again and
  // makes the cursor visible.
  screen.ClickNumber(30);
  EXPECT_TRUE(OpsWith(host.drawn.ops(), " 3 #FF00FF").empty());
  screen.app.KeyDown(screen.app.activeWindow(), Key::kSpace);  // shows it on 30
  host.drawn.Clear();
  screen.ClickNumber(1);
  const std::vector<std::string> cursorOps = {"frame 218 180 255 215 3 #00007F",
                                              "frame 54 141 91 176 3 #FF00FF"};
  const std::vector<std::string>& drawn = host.drawn.ops();
  ASSERT_GE(drawn.size(), 2u);
  // The old outline returns to its normal colour and the new one turns magenta before the drawing
  // for the selection itself follows.
  EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + 2), cursorOps);
  EXPECT_EQ(OpsWith(drawn, " 3 #FF00FF").size(), 1u);
}

}  // namespace
}  // namespace varnel
