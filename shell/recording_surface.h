#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/surface.h"

namespace varnel {

// Keeps every drawing call as one line of text, in the form tests and the snapshot tool use:
//   line X1 Y1 X2 Y2 solid|dotted WIDTH #RRGGBB
//   frame L T R B WIDTH #RRGGBB
//   filled L T R B WIDTH #RRGGBB
//   text X Y #RRGGBB "TEXT"
//   bitmap NAME X Y
class RecordingSurface : public Surface {
 public:
  void Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) override;
  void Frame(int x1, int y1, int x2, int y2, int width, Color color) override;
  void FilledFrame(int left, int top, int right, int bottom, int width, Color color) override;
  void Text(int x, int y, std::string_view text, Color color) override;
  void Bitmap(std::string_view name, int x, int y) override;

  const std::vector<std::string>& ops() const { return ops_; }
  void Clear() { ops_.clear(); }
  // How many recorded operations start with `prefix`.
  int Count(std::string_view prefix) const;
  bool Contains(std::string_view op) const;

 private:
  std::vector<std::string> ops_;
};

std::string ColorText(Color color);  // "#RRGGBB"

// Passes every call on to another surface (a borrowed surface handed out as an owned one).
class ForwardingSurface : public Surface {
 public:
  explicit ForwardingSurface(Surface& to) : to_(to) {}
  void Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) override {
    to_.Line(x1, y1, x2, y2, style, width, color);
  }
  void Frame(int x1, int y1, int x2, int y2, int width, Color color) override {
    to_.Frame(x1, y1, x2, y2, width, color);
  }
  void FilledFrame(int left, int top, int right, int bottom, int width, Color color) override {
    to_.FilledFrame(left, top, right, bottom, width, color);
  }
  void Text(int x, int y, std::string_view text, Color color) override {
    to_.Text(x, y, text, color);
  }
  void Bitmap(std::string_view name, int x, int y) override { to_.Bitmap(name, x, y); }

 private:
  Surface& to_;
};

// Sends every call to two surfaces (the real picture and a record of it).
class TeeSurface : public Surface {
 public:
  TeeSurface(Surface& first, Surface& second) : first_(first), second_(second) {}
  // Owns the first surface, which ends with the tee (a drawing at once that is shown then).
  TeeSurface(std::unique_ptr<Surface> first, Surface& second)
      : owned_(std::move(first)), first_(*owned_), second_(second) {}
  void Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) override {
    first_.Line(x1, y1, x2, y2, style, width, color);
    second_.Line(x1, y1, x2, y2, style, width, color);
  }
  void Frame(int x1, int y1, int x2, int y2, int width, Color color) override {
    first_.Frame(x1, y1, x2, y2, width, color);
    second_.Frame(x1, y1, x2, y2, width, color);
  }
  void FilledFrame(int left, int top, int right, int bottom, int width, Color color) override {
    first_.FilledFrame(left, top, right, bottom, width, color);
    second_.FilledFrame(left, top, right, bottom, width, color);
  }
  void Text(int x, int y, std::string_view text, Color color) override {
    first_.Text(x, y, text, color);
    second_.Text(x, y, text, color);
  }
  void Bitmap(std::string_view name, int x, int y) override {
    first_.Bitmap(name, x, y);
    second_.Bitmap(name, x, y);
  }

 private:
  std::unique_ptr<Surface> owned_;  // before first_, which may refer to it
  Surface& first_;
  Surface& second_;
};

}  // namespace varnel
