// The Qt surface at scales other than 1: the same picture drawn at k times the resolution.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "qt/pixel_scale.h"
#include "qt/qt_font.h"
#include "qt/qt_surface.h"
#include "qt_pixels.h"
#include "qt_test_app.h"
#include "shell/main_window.h"

namespace varnel::qt {
namespace {

constexpr QRgb kGrey = 0xFFC0C0C0;
constexpr QRgb kRed = 0xFFFF0000;

QImage Clean(double k, QRgb fill = kGrey) {
  QImage image(PixelScale(k).Size(QSize(kClientWidth, kClientHeight)), QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

std::vector<QPoint> Painted(const QImage& image, QRgb background = kGrey) {
  return testing::PaintedPixels(image, background);
}

// Inclusive bounds of what is painted.
QRect Bounds(const QImage& image) {
  QRect bounds;
  for (const QPoint& p : Painted(image))
    bounds |= QRect(p, QSize(1, 1));
  return bounds;
}

class ScaledSurfaceTest : public ::testing::Test {
 protected:
  ScaledSurfaceTest() { testing::TestApp(); }
};

TEST(PixelScale, PlacesEdgesAndWidthsByOneRoundingAndMapsPixelsBack) {
  const PixelScale half(1.5);
  EXPECT_EQ(half.Edge(0), 0);
  EXPECT_EQ(half.Edge(1), 2);  // 1.5, halves up
  EXPECT_EQ(half.Edge(2), 3);
  EXPECT_EQ(half.Edge(-1), -1);
  EXPECT_EQ(half.Edge(640), 960);
  EXPECT_EQ(half.Width(3), 5);
  EXPECT_EQ(PixelScale(1.25).Width(1), 1);
  EXPECT_EQ(PixelScale(1.25).Width(13), 16);
  EXPECT_EQ(PixelScale(2.5).Width(13), 33);
  EXPECT_EQ(half.Size(QSize(640, 440)), QSize(960, 660));
  EXPECT_EQ(PixelScale(1.25).Size(QSize(640, 440)), QSize(800, 550));
  // Every device pixel belongs to the client pixel whose edges enclose it.
  for (const double k : kZoomSteps) {
    const PixelScale scale(k);
    for (int d = 0; d < 2000; ++d) {
      const int x = scale.Logical(d);
      ASSERT_LE(scale.Edge(x), d) << k << " " << d;
      ASSERT_LT(d, scale.Edge(x + 1)) << k << " " << d;
    }
  }
}

// A pointer's point, which the window system gives as d/k on device pixel d, belongs to the pixel
// that shows d, wherever on d it is; at 175 % (d/k)·k comes out below d for d = 61, 115, 122...
TEST(PixelScale, APointerPointBelongsToThePixelThatShowsItsDevicePixel) {
  for (const double k : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
    const PixelScale scale(k);
    for (int d = 0; d < 2000; ++d) {
      int shown = 0;  // the pixel whose edges enclose d, counted up from 0
      while (scale.Edge(shown + 1) <= d)
        ++shown;
      for (const double within : {0.0, 0.5, 255.0 / 256})
        ASSERT_EQ(scale.Holding((d + within) / k), shown) << k << " " << d << "+" << within;
    }
  }
}

// A pen of one width is equally wide wherever it stands, across lines of either direction.
TEST_F(ScaledSurfaceTest, EveryLineOfOneWidthIsEquallyWideWhereverItStands) {
  const std::map<double, std::vector<int>> widths = {
      // device pixels for pens of 1..5 client pixels: round(k·w), halves up
      {1.25, {1, 3, 4, 5, 6}},  {1.5, {2, 3, 5, 6, 8}},   {2.0, {2, 4, 6, 8, 10}},
      {2.5, {3, 5, 8, 10, 13}}, {3.0, {3, 6, 9, 12, 15}},
  };
  for (const auto& [k, expected] : widths) {
    for (int w = 1; w <= 5; ++w) {
      for (int x = 100; x < 104; ++x) {
        QImage image = Clean(k);
        QtSurface(image, PixelScale(k)).Line(x, 355, x, 300, PenStyle::kSolid, w, colors::kRed);
        EXPECT_EQ(Bounds(image).width(), expected[static_cast<size_t>(w - 1)])
            << "k " << k << " width " << w << " at x " << x;
        image = Clean(k);
        QtSurface(image, PixelScale(k)).Line(38, x, 630, x, PenStyle::kSolid, w, colors::kRed);
        EXPECT_EQ(Bounds(image).height(), expected[static_cast<size_t>(w - 1)])
            << "k " << k << " width " << w << " at y " << x;
      }
    }
  }
}

TEST_F(ScaledSurfaceTest, LinesCoverTheDevicePixelsOfTheirClientPixels) {
  struct Case {
    double k;
    int x1, y1, x2, y2, width;
    QRect bounds;  // inclusive, and all of it painted
  };
  const Case cases[] = {
      {2.0, 10, 10, 20, 10, 1, QRect(QPoint(20, 20), QPoint(39, 21))},
      {2.0, 20, 30, 10, 30, 1, QRect(QPoint(22, 60), QPoint(41, 61))},  // end left out
      {2.0, 100, 355, 100, 300, 3, QRect(QPoint(198, 602), QPoint(203, 711))},
      {2.0, 534, 355, 534, 356, 3, QRect(QPoint(1066, 710), QPoint(1071, 711))},  // a stub
      {1.5, 10, 10, 20, 10, 1, QRect(QPoint(15, 15), QPoint(29, 16))},
      {1.5, 100, 355, 100, 300, 3, QRect(QPoint(148, 452), QPoint(152, 533))},
      {3.0, 40, 31, 40, 355, 1, QRect(QPoint(120, 93), QPoint(122, 1064))},
  };
  for (const Case& c : cases) {
    QImage image = Clean(c.k);
    QtSurface(image, PixelScale(c.k))
        .Line(c.x1, c.y1, c.x2, c.y2, PenStyle::kSolid, c.width, colors::kRed);
    EXPECT_EQ(Bounds(image), c.bounds) << c.k << ": " << c.x1 << "," << c.y1;
    EXPECT_EQ(Painted(image).size(), static_cast<size_t>(c.bounds.width() * c.bounds.height()));
  }
}

TEST_F(ScaledSurfaceTest, ADottedLineKeepsOneDotForEveryOtherClientPixel) {
  struct Case {
    double k;
    int x1, y1, x2, y2;
    std::vector<QPoint> dots;  // top-left corners of the dots, each a square of the 1-px pen
    int dot;
  };
  const Case cases[] = {
      {2.0, 10, 10, 20, 10, {{20, 20}, {24, 20}, {28, 20}, {32, 20}, {36, 20}}, 2},
      {1.5, 10, 10, 20, 10, {{15, 15}, {18, 15}, {21, 15}, {24, 15}, {27, 15}}, 2},
      {1.5, 11, 10, 21, 10, {{16, 15}, {19, 15}, {22, 15}, {25, 15}, {28, 15}}, 2},
      {2.0, 50, 50, 50, 40, {{100, 84}, {100, 88}, {100, 92}, {100, 96}, {100, 100}}, 2},
      {3.0, 20, 30, 10, 30, {{36, 90}, {42, 90}, {48, 90}, {54, 90}, {60, 90}}, 3},
  };
  for (const Case& c : cases) {
    QImage image = Clean(c.k);
    QtSurface(image, PixelScale(c.k))
        .Line(c.x1, c.y1, c.x2, c.y2, PenStyle::kDotted, 3, colors::kRed);
    std::vector<QPoint> expected;
    for (const QPoint& at : c.dots) {
      for (int y = 0; y < c.dot; ++y) {
        for (int x = 0; x < c.dot; ++x)
          expected.push_back(at + QPoint(x, y));
      }
    }
    std::sort(expected.begin(), expected.end(), [](const QPoint& a, const QPoint& b) {
      return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    EXPECT_EQ(Painted(image), expected) << c.k << ": " << c.x1 << "," << c.y1;
  }
}

// A diagonal is stepped in device pixels: a thin line, not a staircase of enlarged pixels.
TEST_F(ScaledSurfaceTest, ADiagonalIsSteppedInDevicePixels) {
  QImage image = Clean(2.0);
  QtSurface(image, PixelScale(2.0)).Line(10, 10, 20, 20, PenStyle::kSolid, 1, colors::kRed);
  std::vector<QPoint> expected;
  for (int i = 0; i < 20; ++i) {
    expected.emplace_back(20 + i, 20 + i);
    expected.emplace_back(20 + i, 21 + i);
  }
  std::vector<QPoint> painted = Painted(image);
  auto byColumn = [](const QPoint& a, const QPoint& b) {
    return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
  };
  std::sort(painted.begin(), painted.end(), byColumn);
  EXPECT_EQ(painted, expected);
}

TEST_F(ScaledSurfaceTest, FramesAndFilledFramesKeepTheirRulesAtEveryScale) {
  for (const double k : kZoomSteps) {
    const PixelScale scale(k);
    SCOPED_TRACE(k);
    // The two ways the screens draw their outer frame cover the same pixels.
    QImage filled = Clean(k);
    QtSurface(filled, scale).FilledFrame(1, 1, 637, 439, 3, colors::kRed);
    QImage framed = Clean(k);
    QtSurface(framed, scale).Frame(1, 1, 636, 438, 3, colors::kRed);
    EXPECT_EQ(filled, framed);
    EXPECT_EQ(Bounds(framed).topLeft(), QPoint(0, 0));
    // Drawn again in light grey, a frame leaves no trace; a filled frame leaves only grey.
    for (int width = 1; width <= 5; ++width) {
      QImage image = Clean(k);
      QtSurface surface(image, scale);
      surface.Frame(60, 146, 86, 172, width, colors::kRed);
      surface.Frame(60, 146, 86, 172, width, colors::kLightGrey);
      EXPECT_TRUE(Painted(image).empty()) << "width " << width;
      surface.Text(55, 70, "Past 260 Draws", colors::kBlue);
      surface.FilledFrame(52, 67, 190, 103, width, colors::kRed);
      surface.FilledFrame(52, 67, 190, 103, width, colors::kLightGrey);
      surface.Flush();
      EXPECT_TRUE(Painted(image).empty()) << "width " << width;
    }
  }
}

TEST_F(ScaledSurfaceTest, DrawingStaysInsideTheClipGivenInClientCoordinates) {
  QImage image = Clean(1.5);
  QtSurface surface(image, QRegion(3, 3, 634, 391), PixelScale(1.5));
  surface.FilledFrame(1, 1, 637, 439, 3, colors::kRed);
  surface.Line(0, 420, 640, 420, PenStyle::kSolid, 5, colors::kRed);
  surface.Line(320, 0, 320, 440, PenStyle::kSolid, 1, colors::kRed);  // through the clip
  surface.Line(0, 200, 640, 200, PenStyle::kSolid, 1, colors::kRed);
  surface.Text(600, 385, "Clipped text", colors::kRed);
  surface.Bitmap("BITMAP_1", 500, 300);
  // (3,3)-(637,394) at 1.5: device 5..955 × 5..590.
  EXPECT_EQ(Bounds(image), QRect(QPoint(5, 5), QPoint(955, 590)));
}

// Vertical lines are kept and drawn together, row by row, when something else is drawn or the
// surface ends; the picture must be the one that drawing each call at once gives, wherever the
// lines overlap one another and the rest, and the drawn area must be the same too.
TEST_F(ScaledSurfaceTest, VerticalLinesDrawnTogetherEndAsIfEachWereDrawnAtOnce) {
  using Draw = std::function<void(Surface&)>;
  std::vector<Draw> calls;
  auto line = [&calls](int x1, int y1, int x2, int y2, int width, Color color,
                       PenStyle style = PenStyle::kSolid) {
    calls.push_back([=](Surface& s) { s.Line(x1, y1, x2, y2, style, width, color); });
  };
  // Marks of several widths and colours, either way up, starting and ending on different rows,
  // over one another, then lines over them, under a text and across a filled frame.
  for (int x = 100; x < 160; x += 2) {
    const int top = 50 + (x * 7) % 60;
    const Color color = x % 6 == 0 ? colors::kBlue : colors::kRed;
    if (x % 4 == 0) {
      line(x, 300, x, top, 1 + x % 3, color);
    } else {
      line(x, top, x, 300 - x % 9, 1 + x % 3, color);
    }
  }
  line(110, 60, 110, 280, 5, colors::kDarkGreen);
  line(104, 250, 104, 40, 3, colors::kYellow);
  line(120, 200, 120, 201, 1, colors::kMagenta);  // a one-pixel stub
  line(126, 90, 126, 89, 2, colors::kCyan);       // and one drawn upwards
  line(140, 80, 140, 80, 3, colors::kBlack);      // nothing
  calls.push_back([](Surface& s) { s.Text(96, 100, "Over the marks", colors::kDarkBlue); });
  for (int x = 97; x < 180; x += 3)
    line(x, 95 + x % 11, x, 125 + x % 13, x % 2 + 1, colors::kOrange);
  calls.push_back([](Surface& s) { s.FilledFrame(130, 150, 200, 220, 3, colors::kRed); });
  for (int x = 125; x < 210; x += 5)
    line(x, 140 + x % 17, x, 230 - x % 5, 1, colors::kViolet);
  line(0, 180, 640, 180, 3, colors::kGreen);  // across them all
  line(115, 30, 115, 330, 1, colors::kGrey);
  line(90, 40, 180, 300, 3, colors::kPurple);
  line(133, 60, 133, 290, 1, colors::kBlack, PenStyle::kDotted);
  calls.push_back([](Surface& s) { s.Frame(90, 40, 150, 310, 3, colors::kDarkRed); });
  line(150, 20, 150, 330, 2, colors::kBlue);  // over a side of the frame
  line(0, 250, 640, 250, 1, colors::kBlack, PenStyle::kDotted);
  // Blocks of strokes side by side, either way along, one of them in another colour; a column
  // across them; a short tick drawn at once and columns over it.
  for (int x = 200; x < 210; ++x)
    line(x, 300, x, 320, 1, x == 204 ? colors::kBlue : colors::kDarkRed);
  for (int x = 219; x >= 210; --x)
    line(x, 320, x, 300, 1, colors::kDarkRed);
  line(207, 290, 207, 330, 3, colors::kGreen);
  calls.push_back([](Surface& s) { s.Text(180, 330, "Block", colors::kBlack); });
  line(305, 200, 305, 203, 3, colors::kGreen);
  for (int x = 300; x < 320; ++x)  // left for the surface's end
    line(x, 10 + x % 4, x, 430 - x % 6, 1 + x % 5, x % 2 ? colors::kRed : colors::kBlue);

  const QRegion boxes = QRegion(0, 0, 640, 120) + QRegion(0, 170, 125, 100) +
                        QRegion(128, 140, 200, 300) + QRegion(312, 0, 3, 440);
  for (const double k : kZoomSteps) {
    const PixelScale scale(k);
    for (const QRegion& clip : {QRegion(), boxes}) {
      SCOPED_TRACE(::testing::Message() << k << (clip.isEmpty() ? "" : " clipped"));
      QImage together = Clean(k);
      DrawnArea drawnTogether(together.width(), together.height());
      {
        QtSurface surface(together, clip, scale);
        surface.SetDrawnArea(&drawnTogether);
        for (const Draw& draw : calls)
          draw(surface);
      }
      QImage oneByOne = Clean(k);
      DrawnArea drawnOneByOne(oneByOne.width(), oneByOne.height());
      for (const Draw& draw : calls) {
        QtSurface surface(oneByOne, clip, scale);
        surface.SetDrawnArea(&drawnOneByOne);
        draw(surface);
      }
      EXPECT_EQ(together, oneByOne);
      EXPECT_EQ(drawnTogether.Region(), drawnOneByOne.Region());
    }
  }
  // The order shows: where lines cross, the one drawn last is seen.
  QImage image = Clean(1.0);
  {
    QtSurface surface(image);
    for (const Draw& draw : calls)
      draw(surface);
    surface.Flush();
    EXPECT_EQ(image.pixel(112, 110), 0xFFFF7F00u);  // an orange mark over the green line
    EXPECT_EQ(image.pixel(108, 99), 0xFF007F00u);   // the green line over a mark
    EXPECT_EQ(image.pixel(108, 100), kGrey);        // and the text's cell over it
    EXPECT_EQ(image.pixel(104, 200), 0xFFFFFF00u);  // the yellow line over a red mark
    EXPECT_EQ(image.pixel(120, 200), 0xFFFF00FFu);  // the stub over its mark
    EXPECT_EQ(image.pixel(150, 200), 0xFF0000FFu);  // the last line over the frame
    EXPECT_EQ(image.pixel(320, 300), 0xFFFF0000u);  // those left for the end, drawn at Flush
    EXPECT_EQ(image.pixel(204, 310), 0xFF0000FFu);  // a stroke of its own colour in a block
    EXPECT_EQ(image.pixel(207, 310), 0xFF00FF00u);  // the column across the block
    EXPECT_EQ(image.pixel(212, 310), 0xFF7F0000u);  // strokes drawn leftwards
  }
}

// A filled frame is kept too, under the lines after it, and so are the dotted lines along a row
// among them and the ticks of a scale one under another: drawn together at Flush, row by row
// and from rows put together once and copied, they must end as each call drawn at once leaves
// the picture. The calls are those of a bar chart, with its edge cases: bars of one height and
// stubs, guide lines either way along and over the bars drawn after them, lines outside the
// frame's columns and rows, ticks joined up and down and broken by a longer one, a second frame.
TEST_F(ScaledSurfaceTest, AKeptFrameWithItsLinesEndsAsIfEachCallWereDrawnAtOnce) {
  using Draw = std::function<void(Surface&)>;
  std::vector<Draw> calls;
  auto line = [&calls](int x1, int y1, int x2, int y2, int width, Color color,
                       PenStyle style = PenStyle::kSolid) {
    calls.push_back([=](Surface& s) { s.Line(x1, y1, x2, y2, style, width, color); });
  };
  auto frame = [&calls](int l, int t, int r, int b, int width, Color color) {
    calls.push_back([=](Surface& s) { s.FilledFrame(l, t, r, b, width, color); });
  };
  frame(1, 1, 637, 439, 3, colors::kRed);
  line(40, 5, 40, 356, 3, colors::kDarkGreen);
  for (int n = 39; n >= 1; --n) {
    const int x = 15 * n + 39;
    const int top = n % 7 == 0 ? 24 : n % 5 == 0 ? 356 : 40 + (n * 53) % 300;
    line(x, 355, x, top, 3, colors::kPurple);
    if (top != 356)
      line(41, top, x, top, 1, colors::kMagenta, PenStyle::kDotted);
    if (n == 20)
      line(x + 5, top + 3, 42, top + 3, 1, colors::kBlue, PenStyle::kDotted);  // leftwards
  }
  line(639, 30, 639, 300, 1, colors::kBlack);  // beside the frame's columns
  line(300, 0, 300, 60, 2, colors::kCyan);     // from above its rows into them
  line(38, 357, 630, 357, 3, colors::kDarkGreen);
  calls.push_back([](Surface& s) { s.Text(50, 5, "Number of Times", colors::kDarkBlue); });
  for (int h = 1; h < 40; ++h) {  // a scale's marks upwards, one longer every tenth
    const int y = 355 - h - h / 4;
    line(h % 10 == 0 ? 35 : 37, y, 39, y, 1, colors::kPurple);
  }
  for (int y = 100; y < 110; ++y)  // and downwards
    line(37, y, 39, y, 1, colors::kPurple);
  line(37, 200, 39, 200, 2, colors::kPurple);
  line(37, 201, 39, 201, 1, colors::kPurple);
  // A frame of its own with bars and dots over it, some rows and columns outside it.
  // Its bottom band is crossed by the bars, which start above it; one bar stands outside its
  // columns for a few rows.
  frame(200, 380, 420, 430, 1, colors::kBlue);
  for (int x = 205; x < 415; x += 9)
    line(x, 429, x, 370 + x % 50, 1 + x % 3, x % 2 ? colors::kOrange : colors::kViolet);
  line(195, 385, 195, 395, 2, colors::kBlack);
  line(200, 400, 419, 400, 1, colors::kBlack, PenStyle::kDotted);
  line(215, 429, 215, 375, 5, colors::kGreen);
  // A frame with a dotted line and nothing else kept after it.
  frame(450, 390, 600, 420, 2, colors::kDarkRed);
  line(460, 405, 590, 405, 1, colors::kBlue, PenStyle::kDotted);

  const QRegion boxes =
      QRegion(0, 0, 640, 120) + QRegion(0, 170, 125, 100) + QRegion(128, 140, 200, 300);
  for (const double k : kZoomSteps) {
    const PixelScale scale(k);
    for (const QRegion& clip : {QRegion(), boxes}) {
      SCOPED_TRACE(::testing::Message() << k << (clip.isEmpty() ? "" : " clipped"));
      QImage together = Clean(k);
      {
        QtSurface surface(together, clip, scale);
        for (const Draw& draw : calls)
          draw(surface);
      }
      QImage oneByOne = Clean(k);
      for (const Draw& draw : calls) {
        QtSurface surface(oneByOne, clip, scale);
        draw(surface);
      }
      ASSERT_EQ(together, oneByOne);
    }
  }
}

// The text the surface draws at scale k, as QPainter draws it: its cell and each character where
// they stand at scale 1, each glyph drawn with the font at `pixels` (k times its 13 pixels).
QImage PainterText(double k, int pixels, int x, int y, std::string_view text, Color color,
                   QRgb background) {
  const PixelScale scale(k);
  QImage image = Clean(k, background);
  const QFontMetrics metrics(Font());
  const QString drawn = QtSurface::DrawnText(text);
  QFont big = Font();
  big.setPixelSize(pixels);
  QPainter painter(&image);
  painter.fillRect(QRect(QPoint(scale.Edge(x), scale.Edge(y)),
                         QPoint(scale.Edge(x + metrics.horizontalAdvance(drawn)) - 1,
                                scale.Edge(y + metrics.height()) - 1)),
                   QColor(0xC0, 0xC0, 0xC0));
  painter.setFont(big);
  painter.setPen(QColor(color.r, color.g, color.b));
  int pen = x;
  for (const QChar c : drawn) {
    painter.drawText(QPoint(scale.Edge(pen), scale.Edge(y + metrics.ascent())), QString(c));
    pen += metrics.horizontalAdvance(QString(c));
  }
  return image;
}

TEST_F(ScaledSurfaceTest, TextIsTheFontRenderedAtTheLargerSizeNotAnEnlargedBitmap) {
  struct Case {
    double k;
    int pixels;
  };
  const std::string text = "Regression Factor -0.0123 (45 %) 'OVERDUE' jygq {12.820%}";
  for (const Case c : {Case{2.0, 26}, Case{1.5, 20}, Case{1.25, 16}, Case{3.0, 39}}) {
    QImage image = Clean(c.k, kRed);
    QtSurface(image, PixelScale(c.k)).Text(21, 30, text, colors::kDarkBlue);
    EXPECT_EQ(image, PainterText(c.k, c.pixels, 21, 30, text, colors::kDarkBlue, kRed))
        << "k " << c.k;
  }
  // Every printable Latin-1 character, in lines of 60.
  std::string printable;
  for (int c = 0x20; c <= 0xFF; ++c) {
    if (c < 0x7F || c >= 0xA0)
      printable += static_cast<char>(c);
  }
  for (const Case c : {Case{2.0, 26}, Case{1.5, 20}}) {
    for (size_t from = 0; from < printable.size(); from += 60) {
      const std::string line = printable.substr(from, 60);
      QImage image = Clean(c.k, kRed);
      QtSurface(image, PixelScale(c.k)).Text(5, 200, line, colors::kBlack);
      const QImage expected = PainterText(c.k, c.pixels, 5, 200, line, colors::kBlack, kRed);
      int column = -1;
      for (int x = 0; x < image.width() && column < 0; ++x) {
        for (int y = 0; y < image.height(); ++y) {
          if (image.pixel(x, y) != expected.pixel(x, y)) {
            column = x;
            break;
          }
        }
      }
      EXPECT_EQ(column, -1) << "k " << c.k << " from character "
                            << static_cast<int>(line[0] & 0xFF);
    }
  }
  // A text that QPainter draws whole at 1 (with a ligature) is drawn whole with the larger font,
  // from the corner of its cell.
  for (const std::string whole : {"office fluffy", "Profile of fifty fjords"}) {
    QImage image = Clean(2.0, kRed);
    QtSurface(image, PixelScale(2.0)).Text(30, 40, whole, colors::kBlack);
    QImage expected = Clean(2.0, kRed);
    const QFontMetrics metrics(Font());
    const QString drawn = QtSurface::DrawnText(whole);
    QPainter painter(&expected);
    painter.fillRect(60, 80, 2 * metrics.horizontalAdvance(drawn), 30, QColor(0xC0, 0xC0, 0xC0));
    QFont big = Font();
    big.setPixelSize(26);
    painter.setFont(big);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(60, 80 + 2 * metrics.ascent()), drawn);
    painter.end();
    EXPECT_EQ(image, expected) << whole;
  }
  // At 2 an enlarged picture would be made of 2 × 2 blocks; the glyphs have strokes of single
  // device pixels.
  QImage image = Clean(2.0);
  QtSurface(image, PixelScale(2.0)).Text(10, 10, text, colors::kBlack);
  int unpaired = 0;
  for (int y = 0; y + 1 < image.height(); y += 2) {
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      unpaired += p != image.pixel(x + 1, y) || p != image.pixel(x, y + 1) ||
                  p != image.pixel(x + 1, y + 1);
    }
  }
  EXPECT_GT(unpaired, 100);
}

// At a fractional scale a text's cell, and each of its characters, moves by a device pixel with
// where the text stands, so every place of a few client pixels is drawn, in several colours: each
// is what QPainter draws, also where a glyph's ink reaches beyond its place (j, f, the accents
// above the cell) and cut by a clip of several rectangles.
TEST_F(ScaledSurfaceTest, TextIsWhatQPainterDrawsWhereverItStandsInAnyColour) {
  const std::string text = "  j7f/\xC5\xC9 Wy_ {12.8%}  ";
  const Color palette[] = {colors::kBlack, colors::kDarkRed, colors::kBlue, colors::kLightGrey};
  const QRegion clip = QRegion(0, 0, 60, 36) + QRegion(60, 30, 9, 20) + QRegion(90, 0, 200, 33);
  for (const double k : kZoomSteps) {
    const PixelScale scale(k);
    const int pixels = scale.Width(kFontPixelSize);
    const QRegion device = scale.Region(clip);
    for (int x = 20; x < 24; ++x) {
      for (int y = 30; y < 34; ++y) {
        const Color color = palette[static_cast<size_t>(x + y) % std::size(palette)];
        const QImage expected = PainterText(k, pixels, x, y, text, color, kRed);
        QImage image = Clean(k, kRed);
        QtSurface(image, scale).Text(x, y, text, color);
        EXPECT_EQ(image, expected) << "k " << k << " at " << x << "," << y;
        QImage cut = Clean(k, kRed);
        QtSurface(cut, clip, scale).Text(x, y, text, color);
        for (int row = 0; row < cut.height(); ++row) {
          for (int col = 0; col < cut.width(); ++col) {
            const QRgb want = device.contains(QPoint(col, row)) ? expected.pixel(col, row) : kRed;
            ASSERT_EQ(cut.pixel(col, row), want)
                << "k " << k << " at " << x << "," << y << ", pixel " << col << "," << row;
          }
        }
      }
    }
  }
}

TEST_F(ScaledSurfaceTest, APaddedTextOverALongerOneLeavesNoTraceAtEveryScale) {
  struct Case {
    std::string longer;
    std::string padded;
  };
  const Case cases[] = {
      {"27 ", " 7 "},
      {"130", "  7"},
      {"-0.0123", " 0.5   "},
      {"        Past  130  Draws                ", "        Past  15  Draws                  "},
      {"        September  1997        ", "           May  1992           "},
  };
  for (const double k : kZoomSteps) {
    for (const Case& c : cases) {
      for (int x = 100; x < 102; ++x) {  // at both parities of the device grid
        QImage image = Clean(k);
        QtSurface(image, PixelScale(k)).Text(x, 201, c.longer, colors::kBlue);
        QtSurface(image, PixelScale(k)).Text(x, 201, c.padded, colors::kRed);
        QImage alone = Clean(k);
        QtSurface(alone, PixelScale(k)).Text(x, 201, c.padded, colors::kRed);
        EXPECT_EQ(image, alone) << "k " << k << ": '" << c.padded << "' over '" << c.longer << "'";
      }
    }
  }
}

TEST_F(ScaledSurfaceTest, APictureIsRepeatedPixelForPixelAtAWholeScale) {
  const QImage picture =
      QImage(QStringLiteral(":/varnel/bitmap_1.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(163, 179));
  QImage image = Clean(2.0);
  QtSurface(image, PixelScale(2.0)).Bitmap("BITMAP_1", 242, 37);
  EXPECT_EQ(image.copy(484, 74, 326, 358), picture.scaled(326, 358));
  EXPECT_TRUE(QRect(484, 74, 326, 358).contains(Bounds(image)));

  image = Clean(1.5);
  QtSurface(image, PixelScale(1.5)).Bitmap("BITMAP_1", 242, 37);
  // x 242..404 and y 37..215 at 1.5: device 363..607 and 56..323.
  EXPECT_TRUE(QRect(QPoint(363, 56), QPoint(607, 323)).contains(Bounds(image)));
  QImage unit = Clean(1.0);
  QtSurface(unit).Bitmap("BITMAP_1", 242, 37);
  EXPECT_NEAR(Bounds(image).width(), 1.5 * Bounds(unit).width(), 3);
  EXPECT_NEAR(Bounds(image).height(), 1.5 * Bounds(unit).height(), 3);
}

}  // namespace
}  // namespace varnel::qt
