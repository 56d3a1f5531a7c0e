// Every picture equals what a fresh paint of the same state draws: the commands and clicks that
// redraw a part of a screen at once, or repaint a part of it, leave no stale pixel behind, in the
// picture nor in what is shown of it.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "history/draw_history.h"
#include "qt/pixel_scale.h"
#include "qt/qt_surface.h"
#include "qt_test_app.h"
#include "shell/application.h"

namespace varnel::qt {
namespace {

// The picture of a client area at the scale it is drawn at.
QImage Background(PixelScale scale) {
  QImage image(scale.Size(QSize(kClientWidth, kClientHeight)), QImage::Format_RGB32);
  image.fill(QColor(0xC0, 0xC0, 0xC0));
  return image;
}

class PixelPlatform;

// A window whose picture persists between paints, as on the desktop: a paint draws into it
// clipped to what is due, without erasing; immediate drawing goes into it at once.
class PixelHost : public WindowHost {
 public:
  PixelHost(PixelPlatform& platform, MainWindow& window);
  ~PixelHost() override;

  void Invalidate(const Rect& area) override {
    due += QRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  std::unique_ptr<Surface> DrawNow() override;
  void SetMenuItemEnabled(int, bool) override {}
  void RunDialog(std::string_view) override {}

  // Copies what `area` (in the picture's pixels) covers of the picture to what is shown.
  void Show(const QRegion& area) {
    for (const QRect& r : area) {
      for (int y = r.top(); y <= r.bottom(); ++y)
        std::copy_n(image.constScanLine(y) + 4 * r.left(), 4 * r.width(),
                    shown.scanLine(y) + 4 * r.left());
    }
  }

  PixelPlatform& platform;
  MainWindow& window;
  QImage image;
  QImage* target = &image;  // where immediate drawing goes
  QRegion due{0, 0, kClientWidth, kClientHeight};
  // What the screen shows of the picture: a paint shows what was due, a drawing at once the area
  // it drew.
  QImage shown;
};

class PixelPlatform : public Platform {
 public:
  explicit PixelPlatform(PixelScale pictureScale = PixelScale()) : scale(pictureScale) {}

  std::unique_ptr<WindowHost> Show(MainWindow& window) override {
    return std::make_unique<PixelHost>(*this, window);
  }
  ClockReading TimeOfDay() override { return {12, 34, 56, 78}; }
  void Quit() override {}
  bool KeepHistory(const DrawHistory&, std::string*) override { return true; }

  PixelHost& Top() { return *hosts.back(); }

  // What the platform does after every event: the active window paints what is due.
  void PaintDue(Application& app) {
    PixelHost& top = Top();
    if (top.due.isEmpty())
      return;
    const QRegion due = top.due;
    top.due = QRegion();
    {
      QtSurface surface(top.image, due, scale);
      app.Paint(top.window, surface);
    }
    top.Show(scale.Region(due));
  }

  // The active window's whole picture painted afresh from its state, on a new background.
  QImage FreshPicture(Application& app) {
    PixelHost& top = Top();
    QImage fresh = Background(scale);
    top.target = &fresh;
    {
      QtSurface surface(fresh, scale);
      app.Paint(top.window, surface);
    }
    top.target = &top.image;
    return fresh;
  }

  std::vector<PixelHost*> hosts;
  PixelScale scale;
};

PixelHost::PixelHost(PixelPlatform& p, MainWindow& w)
    : platform(p), window(w), image(Background(p.scale)), shown(image.copy()) {
  platform.hosts.push_back(this);
}

// Drawing at once as the program's windows draw: what it drew is then shown.
class ShowingSurface : public QtSurface {
 public:
  ShowingSurface(PixelHost& host, QImage& target)
      : QtSurface(target, host.platform.scale),
        host_(host),
        showing_(&target == &host.image),
        drawn_(target.width(), target.height()) {
    SetDrawnArea(&drawn_);
  }
  ~ShowingSurface() override {
    Flush();
    if (showing_)
      host_.Show(drawn_.Region());
  }

 private:
  PixelHost& host_;
  bool showing_;  // not when drawing into a fresh picture
  DrawnArea drawn_;
};

std::unique_ptr<Surface> PixelHost::DrawNow() {
  return std::make_unique<ShowingSurface>(*this, *target);
}
PixelHost::~PixelHost() {
  std::erase(platform.hosts, this);
}

struct Step {
  int command = 0;  // 0: a click
  int x = 0;
  int y = 0;
};
Step Do(int command) {
  return {command, 0, 0};
}
Step ClickAt(int x, int y) {
  return {0, x, y};
}
std::vector<Step> Repeat(const Step& step, int times) {
  return std::vector<Step>(static_cast<std::size_t>(times), step);
}
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const std::vector<Step>& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Where the middle of number n's cell lies on the data-entry grid.
Step ClickNumber(int n) {
  return ClickAt(73 + 41 * ((n - 1) / 7), 159 + 39 * ((n - 1) % 7));
}

// The supplied draws and 300 more in which 1..5 and 6..10 alternate: from a start before them,
// the trend of 1 climbs far above the chart and the trend of 39 sinks far below it.
DrawHistory GrownHistory() {
  const DrawHistory supplied = DrawHistory::Supplied();
  std::vector<Draw> archive(supplied.ArchiveView().begin(), supplied.ArchiveView().end());
  for (int i = 0; i < 300; ++i)
    archive.push_back(i % 2 == 0 ? Draw{{1, 2, 3, 4, 5}} : Draw{{6, 7, 8, 9, 10}});
  return DrawHistory::FromArchive(std::move(archive)).value();
}

// Whether two pictures are the same, byte for byte.
bool SameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format())
    return false;
  const auto row = static_cast<std::size_t>(a.width()) * 4;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0)
      return false;
  }
  return true;
}

// Where and how much two pictures differ.
std::string Difference(const QImage& got, const QImage& fresh) {
  QRect box;
  int count = 0;
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      if (got.pixel(x, y) != fresh.pixel(x, y)) {
        ++count;
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return std::to_string(count) + " stale pixels in x " + std::to_string(box.left()) + ".." +
         std::to_string(box.right()) + ", y " + std::to_string(box.top()) + ".." +
         std::to_string(box.bottom());
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  bool grown = false;  // on GrownHistory() instead of the supplied draws
};

std::vector<Case> Cases() {
  std::vector<Step> everyRow;  // a click on every row of Patterns, and around them
  for (int y = 20; y <= 360; y += 4)
    everyRow.push_back(ClickAt(300, y));
  std::vector<Step> everyPeriodPair;  // each period of the Skipping table after each other one
  for (int from = 101; from <= 106; ++from) {
    for (int to = 101; to <= 106; ++to)
      everyPeriodPair.insert(everyPeriodPair.end(), {Do(from), Do(1016), Do(to)});
  }
  std::vector<Step> everyNumber;
  for (int item = 601; item <= 639; ++item)
    everyNumber.push_back(Do(item));
  const std::vector<Step> allDeselected = {ClickNumber(5), ClickNumber(25), ClickNumber(26),
                                           ClickNumber(36), ClickNumber(38)};

  return {
      {"Frequency Chart selector: every step and jump",
       {Do(1004), Do(1021), Do(1023), Do(303),  Do(304),  Do(1025), Do(1021), Do(1022),
        Do(1024), Do(401),  Do(402),  Do(403),  Do(404),  Do(1026), Do(1022), Do(302),
        Do(301),  Do(1023), Do(1020), Do(1017), Do(1021), Do(1020), Do(1017)}},
      {"Trend Graph selector: every draw from the first to the last and back",
       Join({{Do(1007)}, Repeat(Do(1022), 526), Repeat(Do(1023), 66), {Do(1026), Do(1025)}})},
      {"entry selector: the next draw, the oldest of the last 260 and back",
       Join({{Do(1006), Do(1022), Do(1022), Do(1026)},
             Repeat(Do(1023), 33),
             Repeat(Do(1024), 33),
             Repeat(Do(1021), 12),
             {Do(1020), Do(1017)}})},
      {"entry selector after a new draw was saved",
       {Do(1006), Do(1022), Do(1020), ClickNumber(39), ClickNumber(1), ClickNumber(20),
        ClickNumber(7), ClickNumber(8), Do(1000), Do(1022), Do(1021), Do(1023)}},
      {"data entry: deselect and select on the newest draw",
       Join({{Do(1006), Do(1020), ClickNumber(5), ClickNumber(5), ClickNumber(26), ClickNumber(1),
              ClickNumber(1), ClickNumber(2), ClickNumber(3)},
             allDeselected,
             {ClickNumber(39), ClickNumber(9), ClickNumber(10), ClickNumber(19), ClickNumber(29),
              ClickNumber(30), ClickAt(299, 160), ClickAt(268, 306)}})},
      {"data entry: a new draw from nothing",
       {Do(1006), Do(1022), Do(1020), ClickNumber(9), ClickNumber(5), ClickNumber(3),
        ClickNumber(9), ClickNumber(11), ClickNumber(22), ClickNumber(33), ClickNumber(3),
        ClickNumber(4)}},
      {"Patterns: a click on every row and beside them",
       Join({{Do(1005), ClickAt(10, 250), ClickAt(300, 42), ClickAt(300, 34)}, everyRow})},
      {"Skipping table: Number UP and DN all the way round",
       Join({{Do(1008)}, Repeat(Do(1016), 39), Repeat(Do(1015), 39)})},
      {"Skipping table: every period after every other",
       Join({{Do(1008), Do(629)}, everyPeriodPair})},
      {"Skipping table: every number of the menu in every period", Join({{Do(1008), Do(106)},
                                                                         everyNumber,
                                                                         {Do(105)},
                                                                         everyNumber,
                                                                         {Do(104)},
                                                                         everyNumber,
                                                                         {Do(103)},
                                                                         everyNumber,
                                                                         {Do(102)},
                                                                         everyNumber,
                                                                         {Do(101)},
                                                                         everyNumber})},
      // The screens that repaint their chart area when a selection changes.
      {"Frequency Analyzer: every period", {Do(1000), Do(721), Do(720), Do(719), Do(718), Do(717)}},
      {"Regression Analyzer: numbers", {Do(1001), Do(1016), Do(639), Do(1016), Do(610), Do(1015)}},
      {"Conjunction Analyzer: clicks on numbers",
       {Do(1002), ClickAt(55, 200), ClickAt(620, 200), ClickAt(300, 100), Do(721), Do(717)}},
      {"'OVERDUE' Chart: numbers", {Do(1003), Do(1016), Do(639), Do(1015)}},
      {"Random Numbers Generator: new sets", {Do(1009), Do(1019), Do(1019)}},
      {"Frequency Chart and back", {Do(1004), Do(1020), Do(1017), Do(1025), Do(1020)}},
      {"Trend Graph: number changes",
       {Do(1007), Do(1020), Do(1016), Do(1016), Do(1015), Do(625), Do(639), Do(1016)}},
      {"Trend Graph: number changes on a grown history",
       {Do(1007), Do(1026), Do(303), Do(1020), Do(1016), Do(639), Do(601), Do(1015), Do(1016)},
       true},
  };
}

// Plays the case's steps and compares the picture with a fresh paint after each.
void ExpectFreshAfterEveryStep(const Case& c, PixelScale scale) {
  SCOPED_TRACE(c.name);
  {
    PixelPlatform platform(scale);
    Application app(platform, c.grown ? GrownHistory() : DrawHistory::Supplied(), ProgramScreens());
    app.Start();
    platform.PaintDue(app);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.command != 0) {
        app.Command(app.activeWindow(), step.command);
      } else {
        app.LeftButtonDown(app.activeWindow(), step.x, step.y);
      }
      platform.PaintDue(app);
      const QImage& got = platform.Top().image;
      const QImage& shown = platform.Top().shown;
      const QImage fresh = platform.FreshPicture(app);
      if (!SameBytes(got, fresh) || !SameBytes(shown, fresh)) {
        ADD_FAILURE() << "after step " << i + 1 << " ("
                      << (step.command != 0
                              ? "command " + std::to_string(step.command)
                              : "click " + std::to_string(step.x) + "," + std::to_string(step.y))
                      << "): " << Difference(got, fresh) << " in the picture, "
                      << Difference(shown, fresh) << " on the screen";
        break;
      }
    }
  }
}

TEST(FreshPaint, AfterEveryCommandAndClickThePictureIsAFreshPaintOfTheSameState) {
  testing::TestApp();
  for (const Case& c : Cases())
    ExpectFreshAfterEveryStep(c, PixelScale());
}

// Drawn at every other zoom step, whole and fractional, every erasing primitive still covers
// what it erases.
TEST(FreshPaint, AtOtherScalesThePictureIsAFreshPaintOfTheSameStateToo) {
  testing::TestApp();
  for (const double k : {2.0, 1.5, 1.25, 2.5, 3.0}) {
    SCOPED_TRACE(k);
    for (const Case& c : Cases())
      ExpectFreshAfterEveryStep(c, PixelScale(k));
  }
}

}  // namespace
}  // namespace varnel::qt

namespace varnel::qt {
namespace {

// No text or line of a screen cuts the frame around it: the band x 0..2 and 635..637, y 0..2 and
// 437..439 (DrawFrame (1,1)-(636,438), width 3) is all of the frame's colour; drawn at another
// scale, the bands of the pen's device width that stand for those.
TEST(FreshPaint, EveryScreensOuterFrameIsWhole) {
  testing::TestApp();
  const std::vector<std::vector<int>> screens = {
      {1000}, {1001}, {1002}, {1003},       {1005},       {1008},       {1008, 106}, {1009},
      {1004}, {1007}, {1006}, {1004, 1020}, {1007, 1020}, {1006, 1020}, {1001, 721}, {1003, 1016}};
  for (const double k : {1.0, 1.5, 2.0}) {
    const PixelScale scale(k);
    const int pen = scale.Width(3);
    const int right = scale.Band(635, 3);
    const int bottom = scale.Band(437, 3);
    for (const std::vector<int>& steps : screens) {
      SCOPED_TRACE(::testing::Message()
                   << "scale " << k << ", steps " << steps.front() << " " << steps.back());
      PixelPlatform platform(scale);
      Application app(platform, DrawHistory::Supplied(), ProgramScreens());
      app.Start();
      for (int id : steps)
        app.Command(app.activeWindow(), id);
      const QImage picture = platform.FreshPicture(app);
      const QRgb frame = picture.pixel(1, 200);
      int cut = 0;
      QRect where;
      for (int y = 0; y < bottom + pen; ++y) {
        for (int x = 0; x < right + pen; ++x) {
          const bool band = x < pen || x >= right || y < pen || y >= bottom;
          if (band && picture.pixel(x, y) != frame) {
            ++cut;
            where |= QRect(x, y, 1, 1);
          }
        }
      }
      EXPECT_EQ(cut, 0) << "cut in x " << where.left() << ".." << where.right() << ", y "
                        << where.top() << ".." << where.bottom();
    }
  }
}

}  // namespace
}  // namespace varnel::qt
