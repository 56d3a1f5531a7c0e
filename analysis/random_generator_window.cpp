#include "analysis/random_generator_window.h"

#include <string>
#include <utility>

#include "history/played_sets_file.h"
#include "shell/application.h"

namespace varnel {
namespace {

struct BoxColors {
  Color border;
  Color digits;
};
constexpr std::array<BoxColors, 5> kBoxColors = {{
    {colors::kYellow, colors::kBlue},
    {colors::kGreen, colors::kOrange},
    {colors::kCyan, colors::kMagenta},
    {colors::kMagenta, colors::kYellow},
    {colors::kRed, colors::kGreen},
}};

constexpr int kBlockWidth = 10;
constexpr int kBlockHeight = 20;
// Rows are 19 apart, so consecutive rows of blocks overlap by one pixel.
constexpr int kRowPitch = 19;

// Fills each lit block with one-pixel vertical strokes.
void DrawDigit(Surface& surface, int digit, int x0, int top, Color color) {
  const DigitGlyph& glyph = DigitFont[static_cast<std::size_t>(digit)];
  for (int r = 0; r < static_cast<int>(glyph.size()); ++r) {
    const int y = top + kRowPitch * r;
    for (int c = 0; c < 3; ++c) {
      if ((glyph[static_cast<std::size_t>(r)] & (4 >> c)) == 0)
        continue;
      for (int m = 0; m < kBlockWidth; ++m) {
        const int x = x0 + kBlockWidth * c + m;
        DrawLine(surface, x, y, x, y + kBlockHeight, PenStyle::kSolid, 1, color);
      }
    }
  }
}

}  // namespace

RandomBox RandomBoxAt(int position, int number) {
  const int yOff = position % 2 == 0 ? 0 : 198;
  const BoxColors& palette = kBoxColors[static_cast<std::size_t>(position)];
  RandomBox box;
  box.left = 120 * position + 18;
  box.top = yOff + 10;
  box.right = 120 * position + 140;
  box.bottom = yOff + 180;
  box.border = palette.border;
  box.digits = palette.digits;
  box.tens = number >= 10 ? number / 10 : -1;
  box.units = number % 10;
  box.tensX = 120 * position + 44;
  box.unitsX = 120 * position + 87;
  box.glyphTop = yOff + 28;
  return box;
}

void SortRandomSet(RandomSet& set) {
  SortNumbers(set);
}

RandomGeneratorWindow::RandomGeneratorWindow(Application& app)
    : ScreenWindow(app, screens::kRandomGenerator, "Random Numbers Generator", "menu0") {
  AddButton({commands::kGenerateNewRandomNumbers, "Generate New Random Numbers", 7, 386, 410, 50});
  AddButton({commands::kExit, "Exit", 417, 386, 215, 50});
}

bool RandomGeneratorWindow::KeyDown(Key key) {
  if (key != Key::kKeep)
    return MainWindow::KeyDown(key);
  Command(commands::kKeepAsMyNumbers);
  return true;
}

bool RandomGeneratorWindow::OwnCommand(int id) {
  if (id == commands::kKeepAsMyNumbers) {
    KeepShownSet();
    return true;
  }
  if (id != commands::kGenerateNewRandomNumbers)
    return false;
  // The chart area is marked first and the new set drawn after: the repaint, once the command
  // has returned, shows it.
  InvalidateChartArea();
  SharedState& s = state();
  s.randomSet = GenerateRandomSet(s.random, app().platform().TimeOfDay());
  return true;
}

void RandomGeneratorWindow::KeepShownSet() {
  // The set as the screen shows it, sorted, even before a repaint has sorted the shared one.
  RandomSet shown = state().randomSet;
  SortRandomSet(shown);
  std::array<int, 5> numbers{};
  for (std::size_t i = 0; i < shown.size(); ++i)
    numbers[i] = shown[i];
  // From the next drawing on, every drawing already drawn known; the platform dates it.
  const PlayedSet set = NewPlayedSet(numbers, history().drawCount(), std::string());
  std::string why;
  if (!app().platform().KeepPlayedSet(set, &why)) {
    app().platform().Tell(
        "Random Numbers Generator",
        "The set could not be kept as one of your numbers.\n\nReason: " + why + ".");
  }
}

void RandomGeneratorWindow::Paint(Surface& surface) {
  DrawFrame(surface, 1, 1, 636, 438, 3, colors::kMagenta);
  RandomSet& set = state().randomSet;
  SortRandomSet(set);
  for (int i = 0; i < static_cast<int>(set.size()); ++i) {
    const RandomBox box = RandomBoxAt(i, set[static_cast<std::size_t>(i)]);
    // Filling the box light grey also wipes the digits of the set shown before.
    DrawFilledFrame(surface, box.left, box.top, box.right, box.bottom, 5, box.border);
    if (box.tens >= 0)
      DrawDigit(surface, box.tens, box.tensX, box.glyphTop, box.digits);
    DrawDigit(surface, box.units, box.unitsX, box.glyphTop, box.digits);
  }
}

}  // namespace varnel
