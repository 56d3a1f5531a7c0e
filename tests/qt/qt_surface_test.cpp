#include "qt/qt_surface.h"
#include "app/program_screens.h"
#include "qt/pixel_scale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSet>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qt/qt_font.h"
#include "qt_pixels.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "support/fake_platform.h"

namespace varnel::qt {
namespace {

constexpr QRgb kGrey = 0xFFC0C0C0;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

class QtSurfaceTest : public ::testing::Test {
 protected:
  QtSurfaceTest() : image(kClientWidth, kClientHeight, QImage::Format_RGB32) {
    testing::TestApp();
    image.fill(QColor(0xC0, 0xC0, 0xC0));
  }

  QRgb At(int x, int y) const { return image.pixel(x, y); }
  // The pixels that are not light grey.
  std::vector<QPoint> Painted() const { return testing::PaintedPixels(image, kGrey); }
  // The bounding box of what is painted, as left, top, right-1, bottom-1 (inclusive).
  QRect Bounds() const {
    QRect bounds;
    for (const QPoint& p : Painted())
      bounds |= QRect(p, QSize(1, 1));
    return bounds;
  }
  bool AllGrey() const { return Painted().empty(); }
  QImage Clean() const {
    QImage clean(image.size(), QImage::Format_RGB32);
    clean.fill(QColor(0xC0, 0xC0, 0xC0));
    return clean;
  }

  QImage image;
};

TEST_F(QtSurfaceTest, HorizontalLinePaintsItsStartAndNotItsEndInEitherDirection) {
  QtSurface(image).Line(10, 10, 20, 10, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(10, 10), QPoint(19, 10)));
  EXPECT_EQ(Painted().size(), 10u);
  EXPECT_EQ(At(20, 10), kGrey);

  image = Clean();
  QtSurface(image).Line(20, 30, 10, 30, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(11, 30), QPoint(20, 30)));
  EXPECT_EQ(At(10, 30), kGrey);
}

TEST_F(QtSurfaceTest, VerticalLinePaintsItsStartAndNotItsEndInEitherDirection) {
  QtSurface(image).Line(40, 355, 40, 31, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(40, 32), QPoint(40, 355)));
  image = Clean();
  QtSurface(image).Line(40, 31, 40, 355, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(40, 31), QPoint(40, 354)));
}

TEST_F(QtSurfaceTest, WidePensAreCentred) {
  struct Case {
    int width;
    int from;  // offset of the first column covered
  };
  for (const Case c : {Case{1, 0}, Case{2, -1}, Case{3, -1}, Case{4, -2}, Case{5, -2}}) {
    image = Clean();
    QtSurface(image).Line(100, 355, 100, 300, PenStyle::kSolid, c.width, colors::kRed);
    EXPECT_EQ(Bounds(), QRect(QPoint(100 + c.from, 301), QPoint(100 + c.from + c.width - 1, 355)))
        << "width " << c.width;
    image = Clean();
    QtSurface(image).Line(38, 357, 630, 357, PenStyle::kSolid, c.width, colors::kRed);
    EXPECT_EQ(Bounds(), QRect(QPoint(38, 357 + c.from), QPoint(629, 357 + c.from + c.width - 1)))
        << "width " << c.width;
  }
}

TEST_F(QtSurfaceTest, AOnePixelStubIsOnePixelLong) {
  // The Frequency Analyzer's bar of a number at the minimum: (x, 355) to (x, 356), width 3.
  QtSurface(image).Line(534, 355, 534, 356, PenStyle::kSolid, 3, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(533, 355), QPoint(535, 355)));
}

TEST_F(QtSurfaceTest, ZeroLengthLineDrawsNothing) {
  QtSurface(image).Line(10, 10, 10, 10, PenStyle::kSolid, 3, colors::kRed);
  EXPECT_TRUE(AllGrey());
}

TEST_F(QtSurfaceTest, DiagonalLinePaintsItsStartAndNotItsEnd) {
  QtSurface(image).Line(10, 10, 20, 20, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Painted().size(), 10u);
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(19, 19), kRed);
  EXPECT_EQ(At(20, 20), kGrey);

  image = Clean();
  QtSurface(image).Line(20, 20, 10, 10, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Painted().size(), 10u);
  EXPECT_EQ(At(20, 20), kRed);
  EXPECT_EQ(At(10, 10), kGrey);

  // A shallow one going up and left: one pixel per column, start in, end out.
  image = Clean();
  QtSurface(image).Line(300, 200, 200, 170, PenStyle::kSolid, 1, colors::kRed);
  EXPECT_EQ(Painted().size(), 100u);
  EXPECT_EQ(At(300, 200), kRed);
  EXPECT_EQ(At(200, 170), kGrey);
  EXPECT_EQ(Bounds(), QRect(QPoint(201, 170), QPoint(300, 200)));
}

TEST_F(QtSurfaceTest, WideDiagonalIsASpanAcrossItsMajorAxisAtEveryStep) {
  QtSurface(image).Line(10, 10, 30, 15, PenStyle::kSolid, 3, colors::kRed);
  EXPECT_EQ(Painted().size(), 60u);  // 20 columns of 3
  for (int y = 9; y <= 11; ++y)
    EXPECT_EQ(At(10, y), kRed);
  EXPECT_EQ(At(30, 15), kGrey);
}

TEST_F(QtSurfaceTest, DottedLineIsOnePixelWideAndStartsOn) {
  QtSurface(image).Line(10, 10, 20, 10, PenStyle::kDotted, 3, colors::kRed);
  std::vector<QPoint> expected;
  for (int x = 10; x < 20; x += 2)
    expected.emplace_back(x, 10);
  EXPECT_EQ(Painted(), expected);

  image = Clean();
  QtSurface(image).Line(20, 30, 10, 30, PenStyle::kDotted, 1, colors::kRed);
  expected.clear();
  for (int x = 12; x <= 20; x += 2)
    expected.emplace_back(x, 30);
  EXPECT_EQ(Painted(), expected);

  image = Clean();
  QtSurface(image).Line(50, 50, 50, 40, PenStyle::kDotted, 1, colors::kRed);
  expected.clear();
  for (int y = 42; y <= 50; y += 2)
    expected.emplace_back(50, y);
  EXPECT_EQ(Painted(), expected);
}

TEST_F(QtSurfaceTest, FrameOfOnePixelIsTheClosedOutline) {
  QtSurface(image).Frame(10, 10, 20, 20, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(10, 10), QPoint(20, 20)));
  EXPECT_EQ(Painted().size(), 40u);  // 4 sides of 10 pixels, corners once each
  EXPECT_EQ(At(15, 15), kGrey);
}

TEST_F(QtSurfaceTest, FrameWithEqualCoordinatesIsASingleLine) {
  QtSurface(image).Frame(30, 10, 30, 20, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(30, 10), QPoint(30, 20)));
  EXPECT_EQ(Painted().size(), 11u);

  image = Clean();
  QtSurface(image).Frame(10, 50, 40, 50, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(10, 50), QPoint(40, 50)));
  EXPECT_EQ(Painted().size(), 31u);

  image = Clean();
  QtSurface(image).Frame(100, 10, 100, 20, 3, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(99, 9), QPoint(101, 21)));
  EXPECT_EQ(Painted().size(), 3u * 13u);
}

TEST_F(QtSurfaceTest, WideFrameHasClosedCornersAndAHollowInside) {
  QtSurface(image).Frame(1, 1, 636, 438, 3, colors::kRed);
  // The outer band 0..637 × 0..439 and three pixels deep, corners included.
  for (QPoint p : {QPoint(0, 0), QPoint(637, 0), QPoint(0, 439), QPoint(637, 439), QPoint(2, 2),
                   QPoint(635, 437), QPoint(300, 1), QPoint(636, 200)}) {
    EXPECT_EQ(At(p.x(), p.y()), kRed) << p.x() << "," << p.y();
  }
  EXPECT_EQ(At(3, 3), kGrey);
  EXPECT_EQ(At(634, 436), kGrey);
  EXPECT_EQ(At(638, 200), kGrey);
  EXPECT_EQ(Painted().size(), static_cast<size_t>(638 * 440 - 632 * 434));
}

TEST_F(QtSurfaceTest, FilledFrameCoversLeftToRightMinusOne) {
  QtSurface(image).Line(5, 15, 40, 15, PenStyle::kSolid, 1, colors::kBlue);  // under the inside
  QtSurface(image).FilledFrame(10, 10, 20, 20, 1, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(5, 10), QPoint(39, 19)));
  for (int i = 10; i <= 19; ++i) {
    EXPECT_EQ(At(10, i), kRed);
    EXPECT_EQ(At(19, i), kRed);
    EXPECT_EQ(At(i, 10), kRed);
    EXPECT_EQ(At(i, 19), kRed);
  }
  for (int y = 11; y <= 18; ++y) {
    for (int x = 11; x <= 18; ++x)
      EXPECT_EQ(At(x, y), kGrey);
  }
  EXPECT_EQ(At(20, 15), kBlue);
}

TEST_F(QtSurfaceTest, WideFilledFrameCentresItsPenOnTheOutline) {
  // The screens frame the same place with FilledFrame (1,1)-(637,439) or Frame (1,1)-(636,438).
  QtSurface(image).FilledFrame(1, 1, 637, 439, 3, colors::kRed);
  QImage framed = Clean();
  QtSurface(framed).Frame(1, 1, 636, 438, 3, colors::kRed);
  EXPECT_EQ(image, framed);

  image = Clean();
  QtSurface(image).FilledFrame(138, 60, 260, 230, 5, colors::kRed);
  EXPECT_EQ(Bounds(), QRect(QPoint(136, 58), QPoint(261, 231)));
  EXPECT_EQ(At(140, 62), kRed);
  EXPECT_EQ(At(141, 63), kGrey);
}

TEST_F(QtSurfaceTest, FilledFrameOverTextLeavesOnlyGreyInside) {
  QtSurface surface(image);
  surface.Text(12, 12, "Past 260 Draws 1234567", colors::kBlue);
  surface.Text(20, 22, "W", colors::kBlack);
  ASSERT_FALSE(AllGrey());
  surface.FilledFrame(10, 10, 200, 40, 1, colors::kRed);
  surface.Flush();  // a filled frame may be kept for the lines after it
  for (int y = 11; y <= 38; ++y) {
    for (int x = 11; x <= 198; ++x)
      ASSERT_EQ(At(x, y), kGrey) << x << "," << y;
  }
}

TEST_F(QtSurfaceTest, AFrameDrawnAgainInLightGreyLeavesNoTrace) {
  for (int width : {1, 2, 3, 4, 5}) {
    image = Clean();
    QtSurface surface(image);
    surface.Frame(60, 146, 86, 172, width, colors::kRed);
    surface.Frame(60, 146, 86, 172, width, colors::kLightGrey);
    EXPECT_TRUE(AllGrey()) << "width " << width;
    surface.FilledFrame(52, 67, 90, 103, width, colors::kRed);
    surface.FilledFrame(52, 67, 90, 103, width, colors::kLightGrey);
    surface.Flush();
    EXPECT_TRUE(AllGrey()) << "width " << width;
  }
}

TEST_F(QtSurfaceTest, TextSitsInAnOpaqueCellOfItsAdvanceTimesTheLineHeight) {
  const QRect digit = QtSurface::TextCell("0");
  EXPECT_EQ(digit.height(), 15);
  EXPECT_EQ(digit.width(), 7);
  for (const char* d : {"1", "2", "3", "4", "5", "6", "7", "8", "9", " "}) {
    EXPECT_EQ(QtSurface::TextCell(d).width(), digit.width()) << "'" << d << "'";
  }
  EXPECT_EQ(QtSurface::TextCell("Frequency").width(),
            QtSurface::TextCell("Freq").width() + QtSurface::TextCell("uency").width());

  // Over a red field, the cell is light grey wherever no glyph pixel is.
  QtSurface surface(image);
  surface.FilledFrame(0, 0, 200, 100, 1, colors::kRed);
  surface.Flush();
  image.fill(kRed);
  surface.Text(20, 30, " 7 ", colors::kBlue);
  const QRect cell = QtSurface::TextCell(" 7 ").translated(20, 30);
  int glyph = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const QRgb p = At(x, y);
      if (cell.contains(x, y)) {
        EXPECT_TRUE(p == kGrey || p == kBlue) << x << "," << y;
        glyph += p == kBlue;
      } else {
        EXPECT_EQ(p, kRed) << x << "," << y;
      }
    }
  }
  EXPECT_GT(glyph, 5);
}

TEST_F(QtSurfaceTest, TextIsMonochromeAndTheSameEveryTime) {
  QtSurface(image).Text(5, 5, "Regression Factor -0.0123 (45 %) 'OVERDUE'", colors::kDarkRed);
  QSet<QRgb> seen;
  for (const QPoint& p : Painted())
    seen.insert(At(p.x(), p.y()));
  EXPECT_EQ(seen, QSet<QRgb>{0xFF7F0000});
  QImage again = Clean();
  QtSurface(again).Text(5, 5, "Regression Factor -0.0123 (45 %) 'OVERDUE'", colors::kDarkRed);
  EXPECT_EQ(image, again);
}

// A text padded with spaces drawn over a longer one leaves exactly what it alone would leave.
TEST_F(QtSurfaceTest, PaddedTextOverALongerOneLeavesNoTrace) {
  struct Case {
    std::string longer;
    std::string padded;
  };
  for (const Case& c :
       {Case{"27 ", " 7 "}, Case{"130", "  7"}, Case{"-0.0123", " 0.5   "},
        Case{"        Past  130  Draws                ",
             "        Past  15  Draws                  "},
        Case{"        September  1997        ", "           May  1992           "}}) {
    ASSERT_GE(QtSurface::TextCell(c.padded).width(), QtSurface::TextCell(c.longer).width())
        << "'" << c.padded << "' does not cover '" << c.longer << "'";
    image = Clean();
    QtSurface(image).Text(100, 200, c.longer, colors::kBlue);
    QtSurface(image).Text(100, 200, c.padded, colors::kRed);
    QImage alone = Clean();
    QtSurface(alone).Text(100, 200, c.padded, colors::kRed);
    EXPECT_EQ(image, alone) << "'" << c.padded << "' over '" << c.longer << "'";
  }
}

// Words are spaced as the font spaces them; a space that lines numbers up is as wide as a digit.
TEST_F(QtSurfaceTest, SpacesAreTheFontsBetweenWordsAndDigitWideWhereTheyLineNumbersUp) {
  auto width = [](std::string_view text) { return QtSurface::TextCell(text).width(); };
  const int digit = width("0");
  const int space = QFontMetrics(Font()).horizontalAdvance(QLatin1Char(' '));
  ASSERT_LT(space, digit);
  struct Case {
    std::string text;
    int wide;    // spaces drawn a digit wide
    int narrow;  // spaces drawn as the font's
  };
  for (const Case& c : {
           Case{"Use  Left Mouse Button", 0, 4},          // between words
           Case{"Deselect  Numbers.    Unwanted", 0, 6},  // runs between words
           Case{" 7 ", 2, 0},                             // padding at both ends
           Case{"  7", 2, 0},
           Case{"        Past  260  Draws                ", 26, 2},  // padding; next to 260
           Case{"{ 0.493%}", 1, 0},                                  // next to a digit
           Case{"+ 9", 1, 0}, Case{"Tuesday February 25, 1997", 2, 1},
           Case{"Friday January  3, 1997", 2, 2}, Case{"     ", 5, 0},  // all padding
       }) {
    std::string glyphs = c.text;
    std::erase(glyphs, ' ');
    EXPECT_EQ(width(c.text), width(glyphs) + c.wide * digit + c.narrow * space) << c.text;
  }
}

// A text the way QPainter draws it, which the surface's copied glyphs must reproduce: the cell
// filled by QPainter, then drawText with the characters the surface draws.
void PaintText(QImage& image, int x, int y, std::string_view text, Color color,
               const QRegion& clip = QRegion()) {
  const QString s = QtSurface::DrawnText(text);
  const QFontMetrics metrics(Font());
  QPainter painter(&image);
  if (!clip.isEmpty())
    painter.setClipRegion(clip);
  painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                   QColor(0xC0, 0xC0, 0xC0));
  painter.setFont(Font());
  painter.setPen(QColor(color.r, color.g, color.b));
  painter.drawText(QPoint(x, y + metrics.ascent()), s);
}

// The first column in which two pictures of one size differ, or -1.
int FirstDifferentColumn(const QImage& a, const QImage& b) {
  if (a == b)
    return -1;
  for (int x = 0; x < a.width(); ++x) {
    for (int y = 0; y < a.height(); ++y) {
      if (a.pixel(x, y) != b.pixel(x, y))
        return x;
    }
  }
  return -1;
}

// The printable Latin-1 characters.
std::vector<char> Printable() {
  std::vector<char> printable;
  for (int c = 0x20; c <= 0xFF; ++c) {
    if (c < 0x7F || c >= 0xA0)
      printable.push_back(static_cast<char>(c));
  }
  return printable;
}

// Every printable character next to every other on either side: if the font's shaping looked at
// a neighbour (kerning, a ligature) or a glyph's pixels depended on where it stands, a pair
// would come out different from QPainter's.
TEST_F(QtSurfaceTest, TextIsPixelForPixelWhatQPainterDrawsForEveryPairOfCharacters) {
  const std::vector<char> printable = Printable();
  const Color palette[] = {colors::kBlack, colors::kDarkRed, colors::kBlue, colors::kLightGrey};
  QImage wide(7000, 40, QImage::Format_RGB32);
  for (size_t i = 0; i < printable.size(); ++i) {
    std::string text;
    for (const char other : printable) {
      text += printable[i];
      text += other;
    }
    const Color color = palette[i % std::size(palette)];
    const QFontMetrics metrics(Font());
    const QString drawn = QtSurface::DrawnText(text);
    ASSERT_EQ(QtSurface::TextCell(text).size(),
              QSize(metrics.horizontalAdvance(drawn), metrics.height()))
        << "around " << static_cast<int>(static_cast<unsigned char>(printable[i]));
    ASSERT_LT(QtSurface::TextCell(text).width() + 8, wide.width());

    const int left = 3 + static_cast<int>(i % 5);
    wide.fill(kRed);
    QtSurface(wide).Text(left, 9, text, color);
    QImage expected(wide.size(), QImage::Format_RGB32);
    expected.fill(kRed);
    PaintText(expected, left, 9, text, color);
    const int column = FirstDifferentColumn(wide, expected);
    size_t at = 0;  // the character drawn at that column
    while (column >= 0 && at + 1 < text.size() &&
           left + QtSurface::TextCell(text.substr(0, at + 1)).width() <= column)
      ++at;
    EXPECT_EQ(column, -1) << "near \"" << text.substr(at == 0 ? 0 : at - 1, 3) << "\"";
  }
}

// The font's ligatures: "fi" and "fl", and "ffi" and "ffl", whose pairs "ff" are not one.
TEST_F(QtSurfaceTest, LigaturesAreWhatQPainterDraws) {
  for (const char* text : {"fi", "fl", "ff", "ffi", "ffl", "fff", "office", "baffle", "fluffy",
                           "Profile of fifty fjords", "fi fl ffi"}) {
    image = Clean();
    QtSurface(image).Text(10, 10, text, colors::kBlack);
    QImage expected = Clean();
    PaintText(expected, 10, 10, text, colors::kBlack);
    EXPECT_EQ(FirstDifferentColumn(image, expected), -1) << text;
  }
}

TEST_F(QtSurfaceTest, ClippedTextAndTextOffTheImageAreWhatQPainterDraws) {
  const std::string text = "Regression Factor -0.0123 (45 %) 'OVERDUE' jygq";
  const QRegion clip = QRegion(0, 0, 120, 14) + QRegion(60, 14, 13, 300) + QRegion(150, 0, 3, 440) +
                       QRegion(200, 5, 400, 6) + QRegion(0, 430, 640, 10);
  struct Place {
    int x;
    int y;
  };
  for (const Place at : {Place{-5, -7}, Place{2, 3}, Place{500, 200}, Place{20, 431},
                         Place{-40, 100}, Place{630, 50}}) {
    for (const QRegion& region : {QRegion(), clip}) {
      image = Clean();
      QtSurface(image, region).Text(at.x, at.y, text, colors::kDarkGreen);
      QImage expected = Clean();
      PaintText(expected, at.x, at.y, text, colors::kDarkGreen, region);
      EXPECT_EQ(image, expected) << at.x << "," << at.y << (region.isEmpty() ? "" : " clipped");
    }
  }
}

// The screens' own drawing with every text through QPainter and everything else as the surface
// draws it.
class PaintedTextSurface : public Surface {
 public:
  explicit PaintedTextSurface(QImage& image) : image_(image), rest_(image) {}
  void Line(int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) override {
    rest_.Line(x1, y1, x2, y2, style, width, color);
  }
  void Frame(int x1, int y1, int x2, int y2, int width, Color color) override {
    rest_.Frame(x1, y1, x2, y2, width, color);
  }
  void FilledFrame(int left, int top, int right, int bottom, int width, Color color) override {
    rest_.FilledFrame(left, top, right, bottom, width, color);
  }
  void Text(int x, int y, std::string_view text, Color color) override {
    rest_.Flush();  // the lines drawn before the text go under it
    if (!text.empty())
      PaintText(image_, x, y, text, color);
    ++texts;
  }
  void Bitmap(std::string_view name, int x, int y) override { rest_.Bitmap(name, x, y); }
  void Flush() { rest_.Flush(); }

  int texts = 0;

 private:
  QImage& image_;
  QtSurface rest_;
};

TEST_F(QtSurfaceTest, EveryScreenPaintsTheSamePixelsAsWithQPainterText) {
  // The screens with texts that the main window opens, on the supplied history.
  for (const int launcher :
       {commands::kFrequencyAnalyses, commands::kRegressionAnalyses, commands::kConjunctionAnalyses,
        commands::kOverdueChart, commands::kPatterns, commands::kSkippingHabitTable}) {
    FakePlatform platform;
    Application app(platform, DrawHistory::Supplied(), ProgramScreens());
    app.Start();
    app.Command(app.mainWindow(), launcher);
    image = Clean();
    {
      QtSurface surface(image);
      app.Paint(app.activeWindow(), surface);
    }
    QImage expected = Clean();
    PaintedTextSurface reference(expected);
    app.Paint(app.activeWindow(), reference);
    reference.Flush();
    EXPECT_GT(reference.texts, 0) << "screen " << launcher;
    EXPECT_EQ(image, expected) << "screen " << launcher;
  }
}

TEST_F(QtSurfaceTest, DrawingStaysInsideTheClip) {
  const QRegion clip = QRegion(3, 3, 634, 391);  // the chart area (3,3)-(637,394)
  QtSurface surface(image, clip);
  surface.FilledFrame(1, 1, 637, 439, 3, colors::kRed);
  surface.Line(0, 420, 640, 420, PenStyle::kSolid, 5, colors::kRed);
  surface.Text(600, 385, "Clipped text", colors::kRed);
  for (const QPoint& p : Painted())
    ASSERT_TRUE(clip.contains(p)) << p.x() << "," << p.y();
  EXPECT_EQ(At(3, 3), kGrey);
  EXPECT_EQ(At(5, 393), kGrey);
}

// Lines of every kind, some crossing the edges of the image, as a screen draws them.
void DrawSomeLines(Surface& s) {
  const struct {
    int x1, y1, x2, y2;
    PenStyle style;
    int width;
  } lines[] = {
      {41, 67, 609, 67, PenStyle::kDotted, 1},   {609, 85, 41, 85, PenStyle::kDotted, 1},
      {100, 10, 100, 430, PenStyle::kDotted, 1}, {103, 431, 103, 11, PenStyle::kDotted, 1},
      {-7, 200, 650, 200, PenStyle::kDotted, 1}, {20, 30, 600, 400, PenStyle::kDotted, 1},
      {10, 420, 630, 20, PenStyle::kSolid, 4},   {300, -20, 310, 460, PenStyle::kSolid, 3},
      {5, 5, 635, 15, PenStyle::kSolid, 1},      {636, 2, 2, 437, PenStyle::kSolid, 5},
      {320, 220, 321, 221, PenStyle::kSolid, 9}, {-5, -5, 645, 445, PenStyle::kSolid, 2},
  };
  for (const auto& l : lines)
    s.Line(l.x1, l.y1, l.x2, l.y2, l.style, l.width, colors::kRed);
}

// A light-grey client area drawn at `scale`.
QImage GreyPicture(const PixelScale& scale) {
  QImage picture(scale.Size(QSize(kClientWidth, kClientHeight)), QImage::Format_RGB32);
  picture.fill(QColor(0xC0, 0xC0, 0xC0));
  return picture;
}

// Frames, filled frames, texts and a picture, some of them across the edges of the image. Inside
// one clip box a filled frame is drawn row by row and a text as its characters' tiles; cut by a
// clip they are drawn box by box.
void DrawSomeFigures(Surface& s) {
  s.FilledFrame(1, 1, 637, 439, 3, colors::kRed);
  s.FilledFrame(90, 50, 140, 120, 5, colors::kBlue);
  s.FilledFrame(630, 430, 660, 460, 1, colors::kDarkGreen);
  s.Frame(20, 300, 300, 330, 3, colors::kMagenta);
  s.Frame(95, 40, 95, 200, 2, colors::kBlue);
  s.Text(15, 60, "  Tuesday February 25, 1997   jf/{12.8%} ", colors::kBlack);
  s.Text(98, 190, " 7 ", colors::kYellow);
  s.Text(600, 20, "Wy 39", colors::kDarkRed);
  s.Text(-3, 425, "\xC5\xC9 ok", colors::kBlue);  // accents above the cell
  s.Bitmap("BITMAP_1", 380, 250);
}

// What a surface cut by a clip draws is what the uncut one draws, inside the clip, and nothing
// else; at every scale, the clip and the drawn area in device pixels.
void ExpectClippedIsUnclippedCutToTheClip(void (*draw)(Surface&)) {
  for (const double k : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(k);
    const PixelScale scale(k);
    QImage start = GreyPicture(scale);
    QtSurface(start, scale).Line(0, 0, 1, 0, PenStyle::kSolid, 1, colors::kBlue);  // not all grey
    QImage whole = start;
    QtSurface unclipped(whole, scale);
    draw(unclipped);
    const QRegion clips[] = {QRegion(3, 3, 634, 391),
                             QRegion(100, 60, 7, 300) + QRegion(0, 200, 40, 30),
                             QRegion(21, 66, 1, 1) + QRegion(600, 0, 40, 440),
                             QRegion(0, 0, 120, 64) + QRegion(60, 64, 13, 300) +
                                 QRegion(150, 0, 3, 440) + QRegion(200, 5, 400, 6)};
    for (const QRegion& clip : clips) {
      QImage drawn = start;
      QtSurface clipped(drawn, clip, scale);
      draw(clipped);
      const QRegion device = scale.Region(clip);
      int inside = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
          const bool in = device.contains(QPoint(x, y));
          inside += in && whole.pixel(x, y) != start.pixel(x, y);
          ASSERT_EQ(drawn.pixel(x, y), in ? whole.pixel(x, y) : start.pixel(x, y))
              << x << "," << y << " in " << clip.boundingRect().x();
        }
      }
      EXPECT_GT(inside, 0);
    }
  }
}

TEST_F(QtSurfaceTest, AClippedLineIsTheUnclippedOneCutToTheClip) {
  ExpectClippedIsUnclippedCutToTheClip(DrawSomeLines);
}

TEST_F(QtSurfaceTest, ClippedFiguresTextsAndPicturesAreTheUnclippedOnesCutToTheClip) {
  ExpectClippedIsUnclippedCutToTheClip(DrawSomeFigures);
}

TEST_F(QtSurfaceTest, TheDrawnAreaHoldsEveryPixelDrawnAndLittleMore) {
  for (const double k : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(k);
    const PixelScale scale(k);
    QImage picture = GreyPicture(scale);
    const QImage start = picture;
    DrawnArea drawn(picture.width(), picture.height());
    EXPECT_TRUE(drawn.isEmpty());
    {
      QtSurface surface(picture, QRegion(0, 0, 640, 300), scale);
      surface.SetDrawnArea(&drawn);
      DrawSomeLines(surface);
      surface.Frame(50, 50, 90, 80, 3, colors::kBlue);
      surface.FilledFrame(200, 250, 260, 320, 5, colors::kBlue);
      surface.Text(400, 100, "Wing fi 1992", colors::kBlue);  // "fi" goes through QPainter
      surface.Text(630, 20, "12", colors::kBlue);             // off the right edge
      surface.Bitmap("BITMAP_1", 500, 260);
    }
    const QRegion region = drawn.Region();
    EXPECT_FALSE(drawn.isEmpty());
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) != start.pixel(x, y)) {
          ASSERT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
        }
      }
    }
    EXPECT_FALSE(region.intersects(scale.Rect(QRect(0, 300, 640, 140))));  // outside the clip
    EXPECT_LT(region.rectCount(), 64 * k * k);
  }

  // A small drawing far from the rest is a small rectangle of its own.
  DrawnArea two(image.width(), image.height());
  {
    QtSurface surface(image);
    surface.SetDrawnArea(&two);
    surface.Text(10, 10, "7", colors::kRed);
    surface.Frame(600, 400, 620, 420, 1, colors::kRed);
  }
  const QRect text = QtSurface::TextCell("7").translated(10, 10);
  EXPECT_EQ(two.Region(), QRegion(text) + QRegion(600, 400, 21, 21));
}

// The lines and rectangles that the screens draw over themselves at once (marks, rules, wiped
// cells, frames), with one mark and one frame in the colour `changed`.
void DrawOverItself(Surface& s, Color changed) {
  for (int x = 59; x <= 577; x += 2) {
    const int top = 36 + 8 * (x % 39);
    s.Line(x, top, x, top + 6, PenStyle::kSolid, 1, x == 301 ? changed : colors::kPurple);
  }
  s.Line(40, 300, 40, 200, PenStyle::kSolid, 3, colors::kBlue);
  s.Line(100, 380, 500, 380, PenStyle::kSolid, 2, colors::kBlue);
  s.Line(520, 390, 110, 390, PenStyle::kSolid, 1, colors::kDarkRed);
  s.FilledFrame(147, 400, 172, 410, 1, colors::kLightGrey);  // an empty cell wiped
  s.Frame(590, 100, 630, 180, 3, changed);
  s.Frame(10, 20, 50, 50, 3, colors::kRed);
}

// Drawn at once (with the drawn area kept), what is drawn over itself is left alone and not
// shown again; what changes is, and the picture is the one that writing every pixel gives.
TEST_F(QtSurfaceTest, DrawnOverItselfOnlyWhatChangesIsShownAgain) {
  for (const double k : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(k);
    const PixelScale scale(k);
    QImage picture = GreyPicture(scale);
    auto drawAtOnce = [&](Color changed) {
      DrawnArea drawn(picture.width(), picture.height());
      QtSurface surface(picture, scale);
      surface.SetDrawnArea(&drawn);
      DrawOverItself(surface, changed);
      surface.Flush();
      return drawn.Region();
    };
    EXPECT_FALSE(drawAtOnce(colors::kYellow).isEmpty());
    const QImage first = picture;
    EXPECT_TRUE(drawAtOnce(colors::kYellow).isEmpty());
    EXPECT_EQ(picture, first);

    const QRegion shown = drawAtOnce(colors::kRed);
    QImage written = GreyPicture(scale);
    {
      QtSurface surface(written, scale);
      DrawOverItself(surface, colors::kRed);
    }
    EXPECT_EQ(picture, written);
    int changedPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) != first.pixel(x, y)) {
          ++changedPixels;
          ASSERT_TRUE(shown.contains(QPoint(x, y))) << x << "," << y;
        }
      }
    }
    EXPECT_GT(changedPixels, 0);
    // Left of the frame, the mark that changed, exactly; below the marks, nothing.
    const int markTop = 36 + 8 * (301 % 39);
    const QRect mark(scale.Band(301, 1), scale.Edge(markTop), scale.Width(1),
                     scale.Edge(markTop + 6) - scale.Edge(markTop));
    EXPECT_EQ(shown & scale.Rect(QRect(0, 0, 580, 440)), QRegion(mark));
    EXPECT_FALSE(shown.intersects(scale.Rect(QRect(0, 350, 640, 90))));
  }
}

TEST_F(QtSurfaceTest, BitmapIsCopiedUnscaledAtItsTopLeftCorner) {
  QtSurface(image).Bitmap("NO_SUCH_PICTURE", 10, 10);
  EXPECT_TRUE(AllGrey());
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/varnel/bitmap_1.png")))
      << "the picture BITMAP_1 is not built in";
  const QImage picture(QStringLiteral(":/varnel/bitmap_1.png"));
  EXPECT_EQ(picture.size(), QSize(163, 179));
  QtSurface(image).Bitmap("BITMAP_1", 242, 37);
  EXPECT_EQ(image.copy(242, 37, 163, 179), picture.convertToFormat(QImage::Format_RGB32));
  const QRect bounds = Bounds();
  EXPECT_TRUE(QRect(242, 37, 163, 179).contains(bounds));
}

}  // namespace
}  // namespace varnel::qt

namespace varnel::qt {
namespace {

TEST(QtFont, ScreensDrawDejaVuSansCondensedAndWidgetsDejaVuSansAt13Pixels) {
  testing::TestApp();
  ASSERT_TRUE(LoadFont());
  for (const char* face :
       {":/varnel/fonts/DejaVuSans.ttf", ":/varnel/fonts/DejaVuSansCondensed.ttf"}) {
    const QResource resource(QString::fromLatin1(face));
    ASSERT_TRUE(resource.isValid()) << face;
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);  // read in place
  }
  const QFontInfo info(Font());
  EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(info.styleName(), QStringLiteral("Condensed"));
  const QFontInfo widgets(WidgetFont());
  EXPECT_EQ(widgets.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(widgets.styleName(), QStringLiteral("Book"));
  EXPECT_EQ(widgets.pixelSize(), 13);
  EXPECT_EQ(info.pixelSize(), 13);
  EXPECT_TRUE(Font().styleStrategy() & QFont::NoAntialias);
  const QFontMetrics metrics(Font());
  EXPECT_EQ(metrics.height(), 15);
  EXPECT_EQ(metrics.ascent(), 12);
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("0123456789")), 70);
  EXPECT_EQ(QtSurface::TextCell("Frequency Analyzer").width(), 114);  // ~6.5 px a character
}

}  // namespace
}  // namespace varnel::qt
