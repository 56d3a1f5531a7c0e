#pragma once

#include <cstdint>
#include <string_view>

namespace varnel {

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The palette every screen draws with.
namespace colors {
inline constexpr Color kLightGrey{0xC0, 0xC0, 0xC0};
inline constexpr Color kRed{0xFF, 0x00, 0x00};
inline constexpr Color kBlue{0x00, 0x00, 0xFF};
inline constexpr Color kYellow{0xFF, 0xFF, 0x00};
inline constexpr Color kMagenta{0xFF, 0x00, 0xFF};
inline constexpr Color kDarkBlue{0x00, 0x00, 0x7F};
inline constexpr Color kDarkRed{0x7F, 0x00, 0x00};
inline constexpr Color kDarkGreen{0x00, 0x7F, 0x00};
inline constexpr Color kPurple{0x7F, 0x00, 0x7F};
inline constexpr Color kViolet{0x7F, 0x00, 0xFF};
inline constexpr Color kGrey{0x7F, 0x7F, 0x7F};
inline constexpr Color kGreen{0x00, 0xFF, 0x00};
inline constexpr Color kCyan{0x00, 0xFF, 0xFF};
inline constexpr Color kOrange{0xFF, 0x7F, 0x00};
inline constexpr Color kBlack{0x00, 0x00, 0x00};
}  // namespace colors

enum class PenStyle { kSolid, kDotted };

// Where a window's picture is drawn: client-area pixels, origin top left, y downwards.
// Raster rules, for every implementation: a line paints its start point but not its end point;
// a rectangle left, top, right, bottom covers left..right-1 and top..bottom-1; a wide pen is
// centred on the ideal line or outline; a dotted pen is always one pixel wide.
class Surface {
 public:
  virtual ~Surface() = default;

  virtual void Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) = 0;
  // The outline (x1,y1)-(x2,y1)-(x2,y2)-(x1,y2)-(x1,y1) as four solid lines; inside untouched.
  virtual void Frame(int x1, int y1, int x2, int y2, int width, Color color) = 0;
  // A rectangle filled light grey with a solid outline of the given width and colour.
  virtual void FilledFrame(int left, int top, int right, int bottom, int width, Color color) = 0;
  // Text placed by its top-left corner in an opaque light-grey cell (spaces included).
  virtual void Text(int x, int y, std::string_view text, Color color) = 0;
  // A picture resource copied unscaled with its top-left corner at (x, y).
  virtual void Bitmap(std::string_view name, int x, int y) = 0;
};

// The drawing primitives as the screens call them.
inline void DrawLine(Surface& s, int x1, int y1, int x2, int y2, PenStyle style, int width,
                     Color color) {
  s.Line(x1, y1, x2, y2, style, width, color);
}
inline void DrawFrame(Surface& s, int x1, int y1, int x2, int y2, int width, Color color) {
  s.Frame(x1, y1, x2, y2, width, color);
}
inline void DrawFilledFrame(Surface& s, int left, int top, int right, int bottom, int width,
                            Color color) {
  s.FilledFrame(left, top, right, bottom, width, color);
}
inline void DrawText(Surface& s, int x, int y, std::string_view text, Color color) {
  s.Text(x, y, text, color);
}
inline void DrawBitmap(Surface& s, std::string_view name, int x, int y) {
  s.Bitmap(name, x, y);
}

}  // namespace varnel
