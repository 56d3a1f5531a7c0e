#pragma once

#include <array>
#include <cstdint>

#include "history/draw.h"
#include "shell/main_window.h"
#include "shell/random_set.h"

namespace varnel {

// The large digits: 3 blocks wide and 7 high, one 3-bit mask per row from the top, with 4 the
// left block, 2 the middle and 1 the right one.
using DigitGlyph = std::array<std::uint8_t, 7>;
inline constexpr std::array<DigitGlyph, 10> DigitFont = {{
    {7, 5, 5, 5, 5, 5, 7},  // 0
    {2, 2, 2, 2, 2, 2, 2},  // 1
    {7, 5, 1, 2, 4, 4, 7},  // 2
    {7, 5, 1, 3, 1, 5, 7},  // 3
    {4, 5, 5, 7, 1, 1, 1},  // 4
    {7, 4, 4, 7, 1, 5, 7},  // 5
    {7, 5, 4, 4, 7, 5, 7},  // 6
    {7, 1, 1, 2, 2, 4, 4},  // 7
    {7, 5, 7, 2, 7, 5, 7},  // 8
    {7, 5, 7, 1, 1, 5, 7},  // 9
}};

// Where and how the number at position 0..4 of the sorted set is shown.
struct RandomBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  Color border;
  Color digits;
  int tens = -1;  // -1: no tens digit (a number below 10 shows only its units)
  int units = 0;
  int tensX = 0;  // left edge of each digit's glyph
  int unitsX = 0;
  int glyphTop = 0;  // top of the glyph's first row
};
RandomBox RandomBoxAt(int position, int number);

// Ascending, in place, by the exchange order the screen has always used.
void SortRandomSet(RandomSet& set);

// The shared random set, sorted, as five large numbers in coloured boxes: the upper row holds
// positions 0, 2 and 4, the lower row 1 and 3.
class RandomGeneratorWindow : public ScreenWindow {
 public:
  explicit RandomGeneratorWindow(Application& app);

  // Sorts the shared set in place, so it stays sorted for the rest of the run.
  void Paint(Surface& surface) override;
  // Ctrl+K keeps the set shown as a played set.
  bool KeyDown(Key key) override;

 protected:
  // "Generate New Random Numbers", and keeping the set shown as a played set (from the next
  // drawing on, for as long as the player keeps it).
  bool OwnCommand(int id) override;

 private:
  void KeepShownSet();
};

}  // namespace varnel
