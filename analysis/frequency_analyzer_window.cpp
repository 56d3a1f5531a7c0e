#include "analysis/frequency_analyzer_window.h"

namespace varnel {

FrequencyAnalyzerWindow::FrequencyAnalyzerWindow(Application& app) : ScreenWindow(app, screens::kFrequencyAnalyzer, "Frequency Analyzer", "menu1") {
  AddButton({1013, "Exit", 7, 395, 625, 40});
}

}  // namespace varnel
