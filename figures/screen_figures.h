#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "history/draw_history.h"

namespace varnel {

// The screens whose figures can be had as CSV, by the names the companion knows them by.
struct FiguresScreen {
  std::string_view name;   // "frequency-analyzer"
  std::string_view title;  // "Frequency Analyzer"
  int firstPeriod = 0;     // the periods it offers, 0..0 for none
  int lastPeriod = 0;
  bool takesNumber = false;  // --number
  bool takesDraw = false;    // --draw
};
std::span<const FiguresScreen> FiguresScreens();
const FiguresScreen* FindFiguresScreen(std::string_view name);

// The selections a screen computes its figures from; 0 where a screen takes its default.
struct FiguresRequest {
  int timePeriod = 1;
  int testedNumber = 1;
  std::optional<int> draw;  // archive index
};

// The figures `screen` shows for `request`, as CSV with a header line, computed by the very
// functions the screen paints from. `request` must be within the screen's ranges (the caller
// checks): period in firstPeriod..lastPeriod, number 1..39, draw 0..drawCount-1.
std::string FiguresCsv(const FiguresScreen& screen, const DrawHistory& history,
                       const FiguresRequest& request);

// What `request` selects on `screen`, in words, for a printed page: "the last 15 draws",
// "number 7", "the draw of 1997-02-25", joined by ", "; empty for a screen that takes none.
std::string FiguresSelectionText(const FiguresScreen& screen, const DrawHistory& history,
                                 const FiguresRequest& request);

// "1997-02-25": the schedule's date of draw `index` in ISO 8601.
std::string IsoDateOfDraw(int index);

}  // namespace varnel
