#include "analysis/regression_analyzer_window.h"

namespace varnel {

RegressionAnalyzerWindow::RegressionAnalyzerWindow(Application& app) : ScreenWindow(app, screens::kRegressionAnalyzer, "Regression Analyzer", "menu2") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
