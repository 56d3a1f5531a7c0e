#pragma once

#include "figures/skip_histogram.h"
#include "shell/main_window.h"

namespace varnel {

// How many draws the tested number tends to skip before it is drawn again, as a table of the
// skip lengths 0..99 for the shared tested number and time period.
class SkippingHabitWindow : public ScreenWindow {
 public:
  explicit SkippingHabitWindow(Application& app);

  // The grid, outline and headings; then the update.
  void Paint(Surface& surface) override;
  bool InternalCommand(int id) override;
  int SelectionUpdateCommand() const override { return CmSkipTableUpdate; }

 private:
  // Recounts and redraws the counts, the tested number and the period label.
  void Update(Surface& surface);
  void UpdateNow();
};

}  // namespace varnel
