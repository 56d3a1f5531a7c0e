/*
 * Holds the About box and the help dialogs as plain data, each with a command id, a name, a
 * caption, a rectangle and controls at fixed positions. The table is built once, on the first call
 * that needs it, and is only read afterwards, so the lookups can hand out a pointer or a view into
 * it without copying. A menu command goes through DialogForCommand to a name, and FindDialog turns
 * that name into the dialog's data. Both scan from the start and report a miss through an empty
 * result, not an exception.
 */
#include "shell/resources/dialogs.h"

#include <utility>

#include "shell/command_ids.h"
#include "varnel_version.h"

namespace varnel {
namespace {

// The braces fill DialogControl by position, so their order must follow the fields in the header.
// The final 0 is the control id, which keeps plain texts apart from the OK button with its id 1.
DialogControl Text(std::string text, int x, int y, int width, int height) {
  return {DialogControlKind::kText, std::move(text), x, y, width, height, 0};
}

// Every help dialog is its texts followed by the one "OK" button; only the button's place varies.
DialogResource Help(int command, std::string name, std::string caption, int x, int y, int width,
                    int height, int okX, int okY, std::vector<DialogControl> texts) {
  // Added after the texts, so OK is the last control of a help dialog. Callers pass texts only; a
  // button in their list would make a second one.
  texts.push_back({DialogControlKind::kButton, "OK", okX, okY, 40, 18, 1});
  // The false is largeFont, which only About sets. The parameter was taken by value, so the
  // finished list can be moved out here, once the button has joined it.
  return {command, std::move(name), std::move(caption), x, y, width,
          height,  false,           std::move(texts)};
}

// Put together by hand because Help can produce only left-aligned texts and one button in the
// normal font, while this dialog also needs centred texts, an icon and a frame.
DialogResource About() {
  // The space at the end of the caption belongs to it. The controls start empty and are assigned
  // in the next statement.
  DialogResource about{commands::kAboutVarnel, "ABOUT", "About ", 83, 14, 152, 145, true, {}};
  // The frame runs from y 8 to 8 + 106 = 114. The icon (40 to 56), the platform line (64 to 74)
  // and the version line (84 to 94) lie inside it, and the button starts below it at 121. The
  // version line follows the button in this list, so OK has to be found by its id here, not as the
  // last control. Starting that line from a std::string makes each + join text.
  about.controls = {
      {DialogControlKind::kCentredText, "Varnel Lottery Analyzer", 5, 15, 141, 9, 0},
      {DialogControlKind::kIcon, "VN", 68, 40, 16, 16, 0},
      // Names the platform we actually run on; the line keeps its old place and size.
      {DialogControlKind::kCentredText, "for Linux desktops with Qt 6", 26, 64, 100, 10, 0},
      {DialogControlKind::kBlackFrame, "", 3, 8, 145, 106, 0},
      {DialogControlKind::kButton, "OK", 56, 121, 40, 18, 1},
      // The version and the licence, in the frame below the platform line.
      {DialogControlKind::kCentredText,
       std::string("Version ") + kProgramVersion + ", " + kProgramLicense, 5, 84, 141, 10, 0},
  };
  return about;
}

// Appends the dialogs in the order AllDialogs exposes and the lookups scan. Each name and each
// command must appear once, because a lookup stops at its first match and would never reach a
// second one.
std::vector<DialogResource> BuildDialogs() {
  std::vector<DialogResource> dialogs;
  dialogs.push_back(About());
  // Each okX below is half of the width left beside the 40-unit button, rounded down: here (164 -
  // 40) / 2 = 62, and in DIALOG_5 (187 - 40) / 2 = 73. Nothing computes this, so a new width needs
  // a new okX. The button must also fit in the height: 22 + 18 = 40 of 43 here.
  dialogs.push_back(
      Help(commands::kFrequencyAnalyzerHelp, "DIALOG_1", "Frequency Analyses Help", 74, 14, 164, 43,
           62, 22,
           {
               Text("Analyze how many Times Numbers were drawn during Indicated Number of Draws.",
                    6, 3, 157, 18),
           }));
  // Adjacent literals are joined with nothing between them, so the space at the end of a piece is
  // what separates the words. A character is 8 units high, so heights of 9, 18 and 27 hold one,
  // two and three lines. A text that grows by a line needs a taller rectangle, and whatever stands
  // below it has to move down.
  dialogs.push_back(Help(
      commands::kRegressionAnalyzerHelp, "DIALOG_2", "Regression Analyses Help", 22, 14, 274, 151,
      117, 132,
      {
          Text("Analyze Frequency and Regression of Drawings for Indicated Number of Draws.", 6, 3,
               264, 9),
          Text("Colored Text show Regression Factor, Correlation Coefficient, and Frequency "
               "(Expected Frequency in Brackets) of Drawing for Indicated Number.",
               6, 16, 254, 18),
          Text("Each Color is attributed to a Particular Number of Tested Draws.", 6, 35, 213, 9),
          Text("Positive Regression Factor means Increasing the Number Drawing Frequency in Tested "
               "Drawings, Negative means Decreasing.",
               6, 45, 259, 18),
          Text("Correlation Coefficient indicates how Closely the Line of Regression is Related to "
               "Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation "
               "Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %).",
               6, 64, 265, 27),
          Text("Graphic Representation of Regression for Particular Set of Drawings is shown on "
               "Graph as a Colored Line. Vertical Lines show Actual Drawings.",
               6, 92, 244, 18),
          Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
               "'Number to Test' Menu.",
               6, 113, 250, 18),
      }));
  // The main menu's Help and the Help of menu3 use the same command, so this one dialog serves
  // both. The text explains picking a number with the mouse, as menu3 has no 'Number to Test'
  // pop-up.
  dialogs.push_back(Help(commands::kConjunctionAnalyzerHelp, "DIALOG_3",
                         "Conjunction Analyses Help", 68, 14, 182, 69, 71, 47,
                         {
                             Text("Analyze how many Times Numbers were drawn with Particular "
                                  "Number during Indicated Number of Draws.",
                                  6, 3, 177, 18),
                             Text("Select Number to test by Clicking the Left Mouse Button over "
                                  "the Number or Vertical Line on Graph for that Number.",
                                  6, 24, 164, 24),
                         }));
  // The scale from 0 to 10 is only wording here, so it has to be edited by hand if the rating
  // changes.
  dialogs.push_back(
      Help(commands::kOverdueChartHelp, "DIALOG_4", "'OVERDUE' Chart Analyses Help", 67, 14, 186,
           86, 73, 67,
           {
               Text("Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near "
                    "Future, if there is a Tendency for the Frequencies to become 'Equal'.",
                    6, 3, 172, 26),
               Text("Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often "
                    "Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).",
                    6, 35, 180, 28),
           }));
  // This dialog belongs to the main menu's Help, while DIALOG_5A and DIALOG_5B belong to the Help
  // of menu5 and menu_1. The DIALOG_7 and DIALOG_8 groups are split the same way. The start date
  // is repeated as text in several dialogs and in the time-period menu, so a change must reach all
  // of them.
  dialogs.push_back(Help(
      commands::kFrequencyChartHelp, "DIALOG_5", "Frequency Chart Help", 67, 14, 187, 52, 73, 34,
      {
          Text("Analyze Number of Times Numbers were drawn from Friday January 17, 1992 to "
               "Selected Date.",
               6, 3, 175, 18),
          Text("First select End-Date for the Chart, then View the Chart.", 6, 24, 185, 9),
      }));
  // The steps of 100, 200, 500 and 1000 draws repeat the items that DrawSteps puts into menu5, so
  // the two must change together. The two paragraphs on selecting a date are indented to x 12
  // under their heading at x 6.
  dialogs.push_back(
      Help(commands::kChartSelectDateHelp, "DIALOG_5A", "Frequency Chart - Select Date Help", 65,
           14, 191, 149, 75, 131,
           {
               Text("Analyze Number of Times Numbers were drawn from Friday January 17, 1992 to "
                    "Selected Date.",
                    6, 3, 172, 18),
               Text("First select End-Date for the Chart.", 6, 23, 118, 9),
               Text("To select Date:", 6, 35, 53, 9),
               Text("Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or "
                    "1000 Draws Back or Forward, or/and",
                    12, 47, 169, 27),
               Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws "
                    "Back, 1 Draw Ahead,8 Draws Ahead, to First Entered Draw (Friday January 17, "
                    "1992), or to Last Entered Draw.",
                    12, 73, 178, 36),
               Text("When Date is selected click on 'View Chart' Button to View the Chart.", 6, 115,
                    169, 18),
           }));
  // The caption is the same as that of DIALOG_5, so a caption cannot identify a dialog; use the
  // name or the command.
  dialogs.push_back(Help(commands::kChartViewHelp, "DIALOG_5B", "Frequency Chart Help", 67, 14, 181,
                         42, 70, 23,
                         {
                             Text("Analyze Number of Times Numbers were drawn from Friday January "
                                  "17, 1992 to Selected Date.",
                                  6, 3, 172, 18),
                         }));
  // Nothing clips or checks the rectangles here, so x plus width has to stay inside the dialog:
  // the widest text ends at 6 + 189 = 195 of 197.
  dialogs.push_back(Help(
      commands::kPatternsHelp, "DIALOG_6", "'PATTERNS' Analyses Help", 63, 14, 197, 86, 78, 67,
      {
          Text("Analyze 'Patterns' composed from Past 260 Draws.", 6, 3, 173, 9),
          Text("Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each "
               "in One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color.",
               6, 17, 189, 27),
          Text("To change Indicated Number click the Left Mouse Button over the Row or Draw of "
               "Interest.",
               6, 49, 184, 18),
      }));
  // A short summary for the main menu's Help; the details of the two steps are in DIALOG_7A and
  // DIALOG_7B.
  dialogs.push_back(Help(
      commands::kEnterNewOrChangeOldDataHelp, "DIALOG_7", "Enter New or Change Old Data Help", 95,
      14, 132, 74, 46, 54,
      {
          Text("Entering Numbers of New Draw or Changing Number(s) of Old Data.", 6, 3, 116, 18),
          Text("First Select Date for Input, then Enter New or Change Old Number(s), and Finally "
               "Save the Input.",
               6, 25, 123, 27),
      }));
  // Mentions no jumps of 100 to 1000 draws, unlike DIALOG_5A and DIALOG_8A, because menu7 holds
  // only a Help pop-up.
  dialogs.push_back(
      Help(commands::kEntrySelectDateHelp, "DIALOG_7A",
           "Enter New or Change Old Data - Select Date Help", 57, 14, 207, 112, 83, 92,
           {
               Text("Enter New or Change Old Number(s) (up to 260 Draws Back).", 6, 3, 198, 9),
               Text("First select Date for Changes.", 6, 16, 102, 9),
               Text("To select Date:", 17, 29, 58, 9),
               Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws "
                    "Back, 1 Draw Ahead, 8 Draws Ahead, or to Last Entered Draw.",
                    17, 42, 177, 27),
               Text("When Date is selected click on 'Enter/Change Data' Button to do the Input.", 6,
                    74, 192, 18),
           }));
  // Quotes a message and two button labels as plain text, so renaming any of them on the screen
  // has to be repeated here.
  dialogs.push_back(
      Help(commands::kEntryViewHelp, "DIALOG_7B", "Enter New or Change Old Data Help", 19, 14, 280,
           121, 120, 103,
           {
               Text("Enter New or Change Old Numbers for Selected Date.", 6, 3, 181, 9),
               Text("New Numbers: to enter Number click Left Mouse Button over the Number. "
                    "Selected Number will be inside Red Rectangle.",
                    6, 17, 250, 18),
               Text("Old Numbers: to change Number First deselect Unwanted Number by clicking Left "
                    "Mouse Button over the Number. Red Rectangle should disappear. Select New "
                    "Number by Clicking Left Mouse Button over Desired Number.",
                    6, 38, 262, 27),
               Text("Selected Number will be Inside a Red Rectangle.", 6, 62, 260, 9),
               Text("When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' "
                    "appears. Now, save New Input by Clicking 'Save New Data and Exit' (top) "
                    "Button. To abandon Entering just Click 'Exit without Saving' Button.",
                    6, 74, 265, 27),
           }));
  dialogs.push_back(
      Help(commands::kArchivesAndTrendGraphHelp, "DIALOG_8", "Archives and Trend Graph Help", 86,
           14, 149, 63, 54, 42,
           {
               Text("Analyze Frequency Trend Graph of Number Drawing from Selected Date.", 6, 3,
                    143, 18),
               Text("First select Start-Date for Graph, then View the Graph.", 6, 24, 140, 18),
           }));
  // Describes the same 'Go Back' and 'Go Forward' pop-ups as DIALOG_5A, since menu8 is built from
  // the same DrawSteps calls as menu5.
  dialogs.push_back(Help(
      commands::kGraphSelectDateHelp, "DIALOG_8A", "Archives and Trend Graph - Select Date Help",
      65, 14, 190, 151, 75, 130,
      {
          Text("Analyze Frequency Trend of Numbers Drawing from Selected Date.", 6, 3, 170, 18),
          Text("First select Start-Date for the Graph.", 6, 27, 122, 9),
          Text("To select Date:", 6, 39, 57, 9),
          Text("Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 "
               "Draws Back or Forward, or/and",
               10, 49, 165, 27),
          Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, "
               "1 Draw Ahead, 8 Draws Ahead, to First Entered Draw (Friday January 17, 1992), or "
               "to the Last Entered Draw.",
               10, 74, 176, 36),
          Text("When Date is Selected click on 'View Graph' Button to View the Graph.", 6, 112, 167,
               18),
      }));
  // The 'Number to Test' pop-up named in the last text is the one that menu_2 shows beside its
  // Help.
  dialogs.push_back(
      Help(commands::kGraphViewHelp, "DIALOG_8B", "Trend Graph Help", 76, 14, 169, 102, 64, 83,
           {
               Text("Graph shows Frequency Trend of Number Drawing between two Indicated Dates.", 6,
                    3, 141, 17),
               Text("When Red Line goes Up, it means the Frequency of Drawing a Particular Number "
                    "was Increasing, when it goes Down, Frequency was Decreasing.",
                    6, 25, 164, 27),
               Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from "
                    "Pop-Up 'Number to Test' Menu.",
                    6, 55, 128, 27),
           }));
  // The choices form a grid with columns at x 15, 82 and 152. The heading takes the first cell of
  // the row at y 40, so that row holds choices 1 and 2, the row at 52 holds 3 to 5, and the row at
  // 64 holds 6. Their order is that of the items in TimePeriodMenu.
  dialogs.push_back(
      Help(commands::kSkippingHabitTableHelp, "DIALOG_9", "Skipping Habit Table Help", 54, 14, 217,
           117, 88, 96,
           {
               Text("Analyze Skipping Habit of Drawing of Particular Number during Indicated "
                    "Number of Draws.",
                    6, 4, 205, 18),
               Text("Select Number of Draws from 'Draws to Test' Pop-Up Menu.", 6, 27, 195, 9),
               Text("Possible Selections:", 6, 40, 71, 9),
               Text("1. Past 260 Draws", 82, 40, 62, 9),
               Text("2. Past 130 Draws", 152, 40, 63, 9),
               Text("3. Past 65 Draws", 15, 52, 59, 9),
               Text("4. Past 30 Draws", 82, 52, 60, 9),
               Text("5. Past 15 Draws", 152, 52, 60, 9),
               Text("6. Since Friday January 17, 1992", 15, 64, 113, 9),
               Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from "
                    "Pop-Up 'Number to Test' Menu.",
                    6, 77, 200, 18),
           }));
  // Named with a 0 like its menu, menu0, although it comes last in the table.
  dialogs.push_back(Help(commands::kRandomGeneratorHelp, "DIALOG_0", "Random Number Generator Help",
                         79, 14, 163, 61, 61, 38,
                         {
                             Text("Generate a Set of 5 Random Numbers.", 6, 3, 129, 9),
                             Text("To generate New Set of Random Numbers click on 'Generate New "
                                  "Random Numbers' Button.",
                                  6, 16, 155, 18),
                         }));
  return dialogs;
}

}  // namespace

// The static is initialised on the first call, and the language guarantees this happens once even
// with several threads. The vector is const from then on, so its elements and their strings keep
// their addresses until the program ends.
const std::vector<DialogResource>& AllDialogs() {
  static const std::vector<DialogResource> kDialogs = BuildDialogs();
  return kDialogs;
}

// The returned view points into the name stored in the table, not into a temporary, so callers may
// keep it.
std::string_view DialogForCommand(int command) {
  for (const DialogResource& dialog : AllDialogs()) {
    if (dialog.command == command)
      return dialog.name;
  }
  // Passing this empty view on to FindDialog gives nullptr, as each dialog in the table has a
  // name.
  return {};
}

// The name must match exactly, including case. The pointer refers to the table's own element, so
// the caller must not delete it.
const DialogResource* FindDialog(std::string_view name) {
  for (const DialogResource& dialog : AllDialogs()) {
    if (dialog.name == name)
      return &dialog;
  }
  return nullptr;
}

}  // namespace varnel
