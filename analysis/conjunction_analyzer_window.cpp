#include "analysis/conjunction_analyzer_window.h"

namespace varnel {

ConjunctionAnalyzerWindow::ConjunctionAnalyzerWindow(Application& app) : ScreenWindow(app, screens::kConjunctionAnalyzer, "Conjunction Analyzer", "menu3") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
