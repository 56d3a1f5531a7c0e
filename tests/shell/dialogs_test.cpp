/*
 * Pins the dialog table to literal expectations: which command opens which dialog, its caption,
 * the place of its button, selected texts and the bounds of its controls. The path checked runs
 * from a command id through DialogForCommand to a name, and from that name through FindDialog to a
 * resource, while AllDialogs gives the whole table in its own order. Menus come in to show that
 * their help and about items end at a dialog. A deliberate edit of the data needs the matching
 * edit here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "shell/resources/dialogs.h"
#include "shell/resources/menus.h"
#include "varnel_version.h"

namespace varnel {
namespace {

using namespace commands;

struct CommandCase {
  int command;
  const char* dialog;
  const char* caption;
};

// Every menu command that opens a dialog, in the order the dialogs are listed.
const CommandCase kCommands[] = {
    {kAboutVarnel, "ABOUT", "About "},
    {kFrequencyAnalyzerHelp, "DIALOG_1", "Frequency Analyses Help"},
    {kRegressionAnalyzerHelp, "DIALOG_2", "Regression Analyses Help"},
    {kConjunctionAnalyzerHelp, "DIALOG_3", "Conjunction Analyses Help"},
    {kOverdueChartHelp, "DIALOG_4", "'OVERDUE' Chart Analyses Help"},
    {kFrequencyChartHelp, "DIALOG_5", "Frequency Chart Help"},
    {kChartSelectDateHelp, "DIALOG_5A", "Frequency Chart - Select Date Help"},
    {kChartViewHelp, "DIALOG_5B", "Frequency Chart Help"},
    {kPatternsHelp, "DIALOG_6", "'PATTERNS' Analyses Help"},
    {kEnterNewOrChangeOldDataHelp, "DIALOG_7", "Enter New or Change Old Data Help"},
    {kEntrySelectDateHelp, "DIALOG_7A", "Enter New or Change Old Data - Select Date Help"},
    {kEntryViewHelp, "DIALOG_7B", "Enter New or Change Old Data Help"},
    {kArchivesAndTrendGraphHelp, "DIALOG_8", "Archives and Trend Graph Help"},
    {kGraphSelectDateHelp, "DIALOG_8A", "Archives and Trend Graph - Select Date Help"},
    {kGraphViewHelp, "DIALOG_8B", "Trend Graph Help"},
    {kSkippingHabitTableHelp, "DIALOG_9", "Skipping Habit Table Help"},
    {kRandomGeneratorHelp, "DIALOG_0", "Random Number Generator Help"},
};

// Checks both lookups and the table's order at once: row i of kCommands must match entry i of
// AllDialogs. A new dialog therefore needs its row at the same position, not just anywhere in the
// list.
TEST(Dialogs, EveryCommandOpensAnExistingDialogWithItsCaption) {
  const std::vector<DialogResource>& all = AllDialogs();
  // Has to stop the test on a mismatch, since the loop indexes all with positions of kCommands.
  ASSERT_EQ(all.size(), std::size(kCommands));
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    const CommandCase& c = kCommands[i];
    SCOPED_TRACE(c.command);
    EXPECT_EQ(DialogForCommand(c.command), c.dialog);
    const DialogResource* dialog = FindDialog(c.dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, c.caption);
    EXPECT_EQ(all[i].name, c.dialog);
  }
  EXPECT_EQ(FindDialog("DIALOG_10"), nullptr);
  EXPECT_TRUE(DialogForCommand(kExit).empty());
}

// The menus and the dialogs are separate tables; no help item may point at nothing.
TEST(Dialogs, EveryHelpAndAboutItemOfEveryMenuHasItsDialog) {
  const char* const kMenus[] = {"menum", "menu0", "menu1", "menu2", "menu3",  "menu4",  "menu5",
                                "menu6", "menu7", "menu8", "menu9", "menu_1", "menu_2", "menu_3"};
  // The count keeps the loops from passing on nothing: if a popup were renamed, its items would be
  // skipped without a failure, and the total of 1 + 10 + 13 = 24 would show it.
  int items = 0;
  for (const char* name : kMenus) {
    const MenuResource* menu = FindMenu(name);
    ASSERT_NE(menu, nullptr) << name;
    for (const MenuEntry& popup : menu->popups) {
      if (popup.text != "Help" && popup.text != "About")
        continue;
      for (const MenuEntry& item : popup.items) {
        ++items;
        EXPECT_NE(FindDialog(DialogForCommand(item.id)), nullptr) << name << " " << item.id;
      }
    }
  }
  // menum's About and ten help items, one help item on each of the 13 screen menus.
  EXPECT_EQ(items, 24);
}

// Finds the first item with this id among the direct items of a menu's popups, and gives null for
// an unknown menu as well as for a missing item. Items nested deeper, such as numbers inside a
// group, are not searched. The pointer refers to the entry in the menu resource itself, so the
// caller does not own it.
const MenuEntry* MenuItem(std::string_view menuName, int id) {
  const MenuResource* menu = FindMenu(menuName);
  if (menu == nullptr)
    return nullptr;
  for (const MenuEntry& popup : menu->popups) {
    for (const MenuEntry& item : popup.items) {
      if (item.id == id)
        return &item;
    }
  }
  return nullptr;
}

// One command may sit in two menus under different wording and still open one dialog, and two
// commands may share their wording and open different dialogs. Both cases are pinned, so entries
// must not be merged or split because of their texts alone.
TEST(Dialogs, SharedCommandsAndSharedCaptions) {
  struct SameDialog {
    int command;
    const char* menuA;
    const char* textA;
    const char* menuB;
    const char* textB;
  };
  for (const SameDialog& c : {
           SameDialog{kPatternsHelp, "menum", "'Patterns' Help", "menu6", "Patterns Help"},
           SameDialog{kRandomGeneratorHelp, "menum", "Random Generator Help", "menu0",
                      "Random Number Generator Help"},
       }) {
    SCOPED_TRACE(c.command);
    const MenuEntry* a = MenuItem(c.menuA, c.command);
    const MenuEntry* b = MenuItem(c.menuB, c.command);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->text, c.textA);
    EXPECT_EQ(b->text, c.textB);
  }
  EXPECT_EQ(DialogForCommand(kPatternsHelp), "DIALOG_6");
  EXPECT_EQ(DialogForCommand(kRandomGeneratorHelp), "DIALOG_0");

  // The main window's and the chart view's items read alike and open different dialogs that
  // carry the same caption.
  ASSERT_NE(MenuItem("menum", kFrequencyChartHelp), nullptr);
  ASSERT_NE(MenuItem("menu_1", kChartViewHelp), nullptr);
  EXPECT_EQ(MenuItem("menum", kFrequencyChartHelp)->text, "Frequency Chart Help");
  EXPECT_EQ(MenuItem("menu_1", kChartViewHelp)->text, "Frequency Chart Help");
  const DialogResource* main = FindDialog(DialogForCommand(kFrequencyChartHelp));
  const DialogResource* view = FindDialog(DialogForCommand(kChartViewHelp));
  ASSERT_NE(main, nullptr);
  ASSERT_NE(view, nullptr);
  // Compares addresses, which shows two separate table entries; the differing control counts show
  // that neither is a copy of the other.
  EXPECT_NE(main, view);
  EXPECT_NE(main->controls.size(), view->controls.size());
  EXPECT_EQ(main->caption, view->caption);
}

// Only the position varies from dialog to dialog. Id, text and the size of 40 by 18 are the same
// for all 17, so they stand in the loop and not in the table.
TEST(Dialogs, EachDialogHasOneOkButtonOfStandardSizeAtItsPlace) {
  struct OkCase {
    const char* dialog;
    int x;
    int y;
  };
  const OkCase kOk[] = {
      {"ABOUT", 56, 121},   {"DIALOG_1", 62, 22},   {"DIALOG_2", 117, 132}, {"DIALOG_3", 71, 47},
      {"DIALOG_4", 73, 67}, {"DIALOG_5", 73, 34},   {"DIALOG_5A", 75, 131}, {"DIALOG_5B", 70, 23},
      {"DIALOG_6", 78, 67}, {"DIALOG_7", 46, 54},   {"DIALOG_7A", 83, 92},  {"DIALOG_7B", 120, 103},
      {"DIALOG_8", 54, 42}, {"DIALOG_8A", 75, 130}, {"DIALOG_8B", 64, 83},  {"DIALOG_9", 88, 96},
      {"DIALOG_0", 61, 38},
  };
  for (const OkCase& c : kOk) {
    SCOPED_TRACE(c.dialog);
    const DialogResource* dialog = FindDialog(c.dialog);
    ASSERT_NE(dialog, nullptr);
    std::vector<DialogControl> buttons;
    for (const DialogControl& control : dialog->controls) {
      if (control.kind == DialogControlKind::kButton)
        buttons.push_back(control);
    }
    // With no button, buttons[0] would read past the end of the vector, and a second button would
    // otherwise go unnoticed.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].id, 1);
    EXPECT_EQ(buttons[0].text, "OK");
    EXPECT_EQ(buttons[0].x, c.x);
    EXPECT_EQ(buttons[0].y, c.y);
    EXPECT_EQ(buttons[0].width, 40);
    EXPECT_EQ(buttons[0].height, 18);
  }
}

// Adjacent literals are joined without a separator, so a space that ends a broken line belongs to
// the text: "1 Draw " and "Ahead,8 Draws" give "1 Draw Ahead,8 Draws".
TEST(Dialogs, TextsAreKeptCharacterForCharacter) {
  struct TextCase {
    const char* dialog;
    size_t index;  // among the dialog's controls
    const char* text;
    int x, y, width, height;
  };
  const TextCase kTexts[] = {
      // No space after the comma before "8 Draws Ahead" here, unlike the data-entry selector's.
      {"DIALOG_5A", 4,
       "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
       "Ahead,8 Draws Ahead, to First Entered Draw (Friday January 17, 1992), or to Last Entered "
       "Draw.",
       12, 73, 178, 36},
      {"DIALOG_7A", 3,
       "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
       "Ahead, 8 Draws Ahead, or to Last Entered Draw.",
       17, 42, 177, 27},
      {"DIALOG_2", 4,
       "Correlation Coefficient indicates how Closely the Line of Regression is Related to Actual "
       "Increasing or Decreasing of Drawing Frequency. In Brackets Correlation Coefficient shown "
       "in Percents. The Best Possible Correlation = 1 or -1 (100 %).",
       6, 64, 265, 27},
      {"DIALOG_4", 1,
       "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, "
       "and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).",
       6, 35, 180, 28},
      {"DIALOG_7B", 4,
       "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, "
       "save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering "
       "just Click 'Exit without Saving' Button.",
       6, 74, 265, 27},
      {"DIALOG_8B", 0, "Graph shows Frequency Trend of Number Drawing between two Indicated Dates.",
       6, 3, 141, 17},
      {"DIALOG_9", 4, "2. Past 130 Draws", 152, 40, 63, 9},
      {"DIALOG_9", 8, "6. Since Friday January 17, 1992", 15, 64, 113, 9},
      {"DIALOG_0", 1,
       "To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button.", 6,
       16, 155, 18},
  };
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(std::string(c.dialog) + " #" + std::to_string(c.index));
    const DialogResource* dialog = FindDialog(c.dialog);
    ASSERT_NE(dialog, nullptr);
    // The index counts controls of every kind, the button included, so a control inserted ahead of
    // a text shifts it and its row here must follow. Indexing itself does no range check, hence
    // this one.
    ASSERT_LT(c.index, dialog->controls.size());
    const DialogControl& control = dialog->controls[c.index];
    EXPECT_EQ(control.kind, DialogControlKind::kText);
    EXPECT_EQ(control.text, c.text);
    EXPECT_EQ(control.x, c.x);
    EXPECT_EQ(control.y, c.y);
    EXPECT_EQ(control.width, c.width);
    EXPECT_EQ(control.height, c.height);
  }
}

TEST(Dialogs, AboutDialogIsCentredLargeTextAroundTheIcon) {
  const DialogResource* about = FindDialog("ABOUT");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->largeFont);
  EXPECT_EQ(about->x, 83);
  EXPECT_EQ(about->y, 14);
  EXPECT_EQ(about->width, 152);
  EXPECT_EQ(about->height, 145);
  ASSERT_EQ(about->controls.size(), 6u);
  const DialogControl& title = about->controls[0];
  const DialogControl& icon = about->controls[1];
  const DialogControl& platform = about->controls[2];
  const DialogControl& frame = about->controls[3];
  const DialogControl& version = about->controls[5];
  EXPECT_EQ(version.kind, DialogControlKind::kCentredText);
  EXPECT_EQ(version.text, std::string("Version ") + kProgramVersion + ", GPL-3.0-or-later");
  EXPECT_EQ(title.kind, DialogControlKind::kCentredText);
  EXPECT_EQ(title.text, "Varnel Lottery Analyzer");
  EXPECT_EQ(icon.kind, DialogControlKind::kIcon);
  EXPECT_EQ(icon.text, "VN");
  EXPECT_EQ(icon.width, 16);
  EXPECT_EQ(icon.height, 16);
  // The platform line names this platform but keeps its old place.
  EXPECT_EQ(platform.kind, DialogControlKind::kCentredText);
  EXPECT_EQ(platform.text, "for Linux desktops with Qt 6");
  EXPECT_EQ(platform.x, 26);
  EXPECT_EQ(platform.y, 64);
  EXPECT_EQ(platform.width, 100);
  EXPECT_EQ(platform.height, 10);
  EXPECT_EQ(frame.kind, DialogControlKind::kBlackFrame);
  EXPECT_EQ(frame.width, 145);
  EXPECT_EQ(frame.height, 106);
  // Title, icon and platform line sit inside the frame.
  for (const DialogControl* inside : {&title, &icon, &platform, &version}) {
    EXPECT_GE(inside->x, frame.x);
    EXPECT_GE(inside->y, frame.y);
    EXPECT_LE(inside->x + inside->width, frame.x + frame.width);
    EXPECT_LE(inside->y + inside->height, frame.y + frame.height);
  }

  for (const DialogResource& dialog : AllDialogs()) {
    if (dialog.name == "ABOUT")
      continue;
    SCOPED_TRACE(dialog.name);
    EXPECT_FALSE(dialog.largeFont);
    // Help dialogs hold nothing but wrapping texts and their button.
    for (const DialogControl& control : dialog.controls) {
      EXPECT_TRUE(control.kind == DialogControlKind::kText ||
                  control.kind == DialogControlKind::kButton);
    }
  }
}

// Gathers each control that passes the right edge and compares the list with the known one in both
// directions: a new overhang fails, and so does a known one that has gone. Left, top and bottom
// have no exceptions.
TEST(Dialogs, EveryControlFitsInsideItsDialogButThreeKnownOverhangs) {
  // Three help texts are a few units wider than their dialog leaves room for; the data keeps
  // them as they were. Anything else that sticks out is a typing error.
  struct Overhang {
    std::string dialog;
    std::string textStart;
    int right;  // x + width, past the dialog's width
  };
  // Listed in the order the search meets them, dialogs as in AllDialogs and controls as within
  // each dialog, because the two lists are compared index by index. The opening words are enough
  // here; in found, textStart holds the full text.
  const std::vector<Overhang> kKnown = {
      {"DIALOG_3", "Analyze how many Times", 183},
      {"DIALOG_5", "First select End-Date", 191},
      {"DIALOG_8B", "When Red Line goes Up", 170},
  };
  std::vector<Overhang> found;
  for (const DialogResource& dialog : AllDialogs()) {
    for (const DialogControl& control : dialog.controls) {
      SCOPED_TRACE(dialog.name + ": " + control.text);
      EXPECT_GE(control.x, 0);
      EXPECT_GE(control.y, 0);
      EXPECT_GT(control.width, 0);
      EXPECT_GT(control.height, 0);
      EXPECT_LE(control.y + control.height, dialog.height);
      // Strictly greater, so a control that ends exactly on the edge fits. The text of DIALOG_2 at
      // x 6 with width 265 ends at 271; as that dialog is not among the known ones, it must be at
      // least 271 wide.
      if (control.x + control.width > dialog.width) {
        found.push_back({dialog.name, control.text, control.x + control.width});
      }
    }
  }
  ASSERT_EQ(found.size(), kKnown.size());
  for (size_t i = 0; i < kKnown.size(); ++i) {
    EXPECT_EQ(found[i].dialog, kKnown[i].dialog);
    EXPECT_TRUE(found[i].textStart.starts_with(kKnown[i].textStart)) << found[i].textStart;
    EXPECT_EQ(found[i].right, kKnown[i].right);
  }
}

}  // namespace
}  // namespace varnel
