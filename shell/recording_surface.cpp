/*
 * Turns drawing calls into text entries kept in call order, which Count and Contains then search
 * by plain comparison. Each drawing method appends one entry to ops_, with its colour written by
 * ColorText. Spacing and word order are therefore part of what both searches match.
 */
#include "shell/recording_surface.h"

#include <cstdio>

namespace varnel {

std::string ColorText(Color color) {
  // Exactly "#RRGGBB" and its terminating zero: 255, 128, 0 gives "#FF8000".
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color.r, color.g, color.b);
  return buffer;
}

void RecordingSurface::Line(int x1, int y1, int x2, int y2, PenStyle style, int width,
                            Color color) {
  // Any style other than kSolid is recorded as dotted.
  ops_.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                 std::to_string(x2) + " " + std::to_string(y2) +
                 (style == PenStyle::kSolid ? " solid " : " dotted ") + std::to_string(width) +
                 " " + ColorText(color));
}

void RecordingSurface::Frame(int x1, int y1, int x2, int y2, int width, Color color) {
  ops_.push_back("frame " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                 std::to_string(x2) + " " + std::to_string(y2) + " " + std::to_string(width) + " " +
                 ColorText(color));
}

void RecordingSurface::FilledFrame(int left, int top, int right, int bottom, int width,
                                   Color color) {
  ops_.push_back("filled " + std::to_string(left) + " " + std::to_string(top) + " " +
                 std::to_string(right) + " " + std::to_string(bottom) + " " +
                 std::to_string(width) + " " + ColorText(color));
}

void RecordingSurface::Text(int x, int y, std::string_view text, Color color) {
  // The text goes in unescaped, so a search must give quotes inside it unchanged.
  ops_.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + ColorText(color) +
                 " \"" + std::string(text) + "\"");
}

void RecordingSurface::Bitmap(std::string_view name, int x, int y) {
  ops_.push_back("bitmap " + std::string(name) + " " + std::to_string(x) + " " + std::to_string(y));
}

int RecordingSurface::Count(std::string_view prefix) const {
  int n = 0;
  for (const std::string& op : ops_) {
    if (op.starts_with(prefix))
      ++n;
  }
  return n;
}

bool RecordingSurface::Contains(std::string_view op) const {
  for (const std::string& o : ops_) {
    if (o == op)
      return true;
  }
  return false;
}

}  // namespace varnel
