#pragma once

#include "figures/count_axis.h"
#include "history/draw_history.h"

namespace varnel {

// What the Conjunction Analyzer shows for one period and tested number: how often each other
// number was drawn together with it, and how often the tested number itself was drawn.
struct ConjunctionFigures {
  NumberDrawCounts count{};  // count[testedNumber] is 0: it gets no bar
  int drawnTimes = 0;
  CountAxis axis;  // over the 38 other numbers
};

ConjunctionFigures ComputeConjunctionFigures(const DrawHistory& history, int timePeriod,
                                             int testedNumber);

}  // namespace varnel
