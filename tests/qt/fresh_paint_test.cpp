// Every picture equals what a fresh paint of the same state draws: the commands and clicks that
// redraw a part of a screen at once, or repaint a part of it, leave no stale pixel behind, in the
// picture nor in what is shown of it.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "history/draw_history.h"
#include "qt/pixel_scale.h"
#include "qt/qt_surface.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/key.h"

namespace varnel::qt {
namespace {

using namespace commands;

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
  for (int from = kPast260Draws; from <= kSinceJanuary17; ++from) {
    for (int to = kPast260Draws; to <= kSinceJanuary17; ++to)
      everyPeriodPair.insert(everyPeriodPair.end(), {Do(from), Do(kNumberUp), Do(to)});
  }
  std::vector<Step> everyNumber;
  for (int item = kNumberToTest1; item <= kNumberToTest39; ++item)
    everyNumber.push_back(Do(item));
  const std::vector<Step> allDeselected = {ClickNumber(5), ClickNumber(25), ClickNumber(26),
                                           ClickNumber(36), ClickNumber(38)};

  return {
      {"Frequency Chart selector: every step and jump",
       {Do(kFrequencyChart),  Do(kOneDrawBack),      Do(kEightDrawsBack), Do(kGoBack500),
        Do(kGoBack1000),      Do(kFirstEnteredDraw), Do(kOneDrawBack),    Do(kOneDrawAhead),
        Do(kEightDrawsAhead), Do(kGoForward100),     Do(kGoForward200),   Do(kGoForward500),
        Do(kGoForward1000),   Do(kLastEnteredDraw),  Do(kOneDrawAhead),   Do(kGoBack200),
        Do(kGoBack100),       Do(kEightDrawsBack),   Do(kOpenView),       Do(kExitView),
        Do(kOneDrawBack),     Do(kOpenView),         Do(kExitView)}},
      {"Trend Graph selector: every draw from the first to the last and back",
       Join({{Do(kArchivesAndTrendAnalyses)},
             Repeat(Do(kOneDrawAhead), 526),
             Repeat(Do(kEightDrawsBack), 66),
             {Do(kLastEnteredDraw), Do(kFirstEnteredDraw)}})},
      {"entry selector: the next draw, the oldest of the last 260 and back",
       Join({{Do(kEnterNewOrChangeOldData), Do(kOneDrawAhead), Do(kOneDrawAhead),
              Do(kLastEnteredDraw)},
             Repeat(Do(kEightDrawsBack), 33),
             Repeat(Do(kEightDrawsAhead), 33),
             Repeat(Do(kOneDrawBack), 12),
             {Do(kOpenView), Do(kExitView)}})},
      {"entry selector after a new draw was saved",
       {Do(kEnterNewOrChangeOldData), Do(kOneDrawAhead), Do(kOpenView), ClickNumber(39),
        ClickNumber(1), ClickNumber(20), ClickNumber(7), ClickNumber(8), Do(kSaveNewDataAndExit),
        Do(kOneDrawAhead), Do(kOneDrawBack), Do(kEightDrawsBack)}},
      {"data entry: deselect and select on the newest draw",
       Join({{Do(kEnterNewOrChangeOldData), Do(kOpenView), ClickNumber(5), ClickNumber(5),
              ClickNumber(26), ClickNumber(1), ClickNumber(1), ClickNumber(2), ClickNumber(3)},
             allDeselected,
             {ClickNumber(39), ClickNumber(9), ClickNumber(10), ClickNumber(19), ClickNumber(29),
              ClickNumber(30), ClickAt(299, 160), ClickAt(268, 306)}})},
      {"data entry: a new draw from nothing",
       {Do(kEnterNewOrChangeOldData), Do(kOneDrawAhead), Do(kOpenView), ClickNumber(9),
        ClickNumber(5), ClickNumber(3), ClickNumber(9), ClickNumber(11), ClickNumber(22),
        ClickNumber(33), ClickNumber(3), ClickNumber(4)}},
      {"Patterns: a click on every row and beside them",
       Join({{Do(kPatterns), ClickAt(10, 250), ClickAt(300, 42), ClickAt(300, 34)}, everyRow})},
      {"Skipping table: Number UP and DN all the way round",
       Join({{Do(kSkippingHabitTable)}, Repeat(Do(kNumberUp), 39), Repeat(Do(kNumberDown), 39)})},
      {"Skipping table: every period after every other",
       Join({{Do(kSkippingHabitTable), Do(kNumberToTest1 + (29 - 1))}, everyPeriodPair})},
      {"Skipping table: every number of the menu in every period",
       Join({{Do(kSkippingHabitTable), Do(kSinceJanuary17)},
             everyNumber,
             {Do(kPast15Draws)},
             everyNumber,
             {Do(kPast30Draws)},
             everyNumber,
             {Do(kPast65Draws)},
             everyNumber,
             {Do(kPast130Draws)},
             everyNumber,
             {Do(kPast260Draws)},
             everyNumber})},
      // The screens that repaint their chart area when a selection changes.
      {"Frequency Analyzer: every period",
       {Do(kFrequencyAnalyses), Do(kDraws15), Do(kDraws30), Do(kDraws65), Do(kDraws130),
        Do(kDraws260)}},
      {"Regression Analyzer: numbers",
       {Do(kRegressionAnalyses), Do(kNumberUp), Do(kNumberToTest39), Do(kNumberUp),
        Do(kNumberToTest1 + (10 - 1)), Do(kNumberDown)}},
      {"Conjunction Analyzer: clicks on numbers",
       {Do(kConjunctionAnalyses), ClickAt(55, 200), ClickAt(620, 200), ClickAt(300, 100),
        Do(kDraws15), Do(kDraws260)}},
      {"'OVERDUE' Chart: numbers",
       {Do(kOverdueChart), Do(kNumberUp), Do(kNumberToTest39), Do(kNumberDown)}},
      {"Random Numbers Generator: new sets",
       {Do(kRandomGenerator), Do(kGenerateNewRandomNumbers), Do(kGenerateNewRandomNumbers)}},
      {"Frequency Chart and back",
       {Do(kFrequencyChart), Do(kOpenView), Do(kExitView), Do(kFirstEnteredDraw), Do(kOpenView)}},
      {"Trend Graph: number changes",
       {Do(kArchivesAndTrendAnalyses), Do(kOpenView), Do(kNumberUp), Do(kNumberUp), Do(kNumberDown),
        Do(kNumberToTest1 + (25 - 1)), Do(kNumberToTest39), Do(kNumberUp)}},
      {"Trend Graph: number changes on a grown history",
       {Do(kArchivesAndTrendAnalyses), Do(kLastEnteredDraw), Do(kGoBack500), Do(kOpenView),
        Do(kNumberUp), Do(kNumberToTest39), Do(kNumberToTest1), Do(kNumberDown), Do(kNumberUp)},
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

using namespace commands;

// No text or line of a screen cuts the frame around it: the band x 0..2 and 635..637, y 0..2 and
// 437..439 (DrawFrame (1,1)-(636,438), width 3) is all of the frame's colour; drawn at another
// scale, the bands of the pen's device width that stand for those.
TEST(FreshPaint, EveryScreensOuterFrameIsWhole) {
  testing::TestApp();
  const std::vector<std::vector<int>> screens = {{kFrequencyAnalyses},
                                                 {kRegressionAnalyses},
                                                 {kConjunctionAnalyses},
                                                 {kOverdueChart},
                                                 {kPatterns},
                                                 {kSkippingHabitTable},
                                                 {kSkippingHabitTable, kSinceJanuary17},
                                                 {kRandomGenerator},
                                                 {kFrequencyChart},
                                                 {kArchivesAndTrendAnalyses},
                                                 {kEnterNewOrChangeOldData},
                                                 {kFrequencyChart, kOpenView},
                                                 {kArchivesAndTrendAnalyses, kOpenView},
                                                 {kEnterNewOrChangeOldData, kOpenView},
                                                 {kRegressionAnalyses, kDraws15},
                                                 {kOverdueChart, kNumberUp}};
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

namespace varnel::qt {
namespace {

using namespace commands;

// The calendar's clicks and keys, the grid's cursor after a click and the keys that choose a
// number: after each, the picture is a fresh paint of the same state.
struct Input {
  int command = 0;  // with neither of the others: a click at (x, y)
  std::optional<Key> key;
  int x = 0;
  int y = 0;
};
Input Cmd(int id) {
  return {id, std::nullopt, 0, 0};
}
Input Press(Key key) {
  return {0, key, 0, 0};
}
Input At(int x, int y) {
  return {0, std::nullopt, x, y};
}
std::vector<Input> Times(const Input& input, int times) {
  return std::vector<Input>(static_cast<std::size_t>(times), input);
}
std::vector<Input> Then(std::initializer_list<std::vector<Input>> parts) {
  std::vector<Input> all;
  for (const std::vector<Input>& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct InputCase {
  const char* name;
  std::vector<Input> inputs;
};

std::vector<InputCase> InputCases() {
  using enum Key;
  // A click in the middle of every cell of the calendar, row by row.
  std::vector<Input> everyCell;
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 7; ++c)
      everyCell.push_back(At(40 * c, 36 * r + 68));
  }
  return {
      {"Frequency Chart selector: days, weeks and months",
       Then({{Cmd(kFrequencyChart), At(80, 212), At(160, 176), At(40, 104), Press(kUp),
              Press(kPageUp), Press(kPageUp), Press(kLeft), Press(kRight), Press(kDown),
              Press(kPageDown)},
             everyCell,
             {Press(kPageDown), Press(kPageDown), Cmd(kOpenView), Cmd(kExitView), At(80, 140)}})},
      {"Trend Graph selector: month after month through the first year, every cell of each",
       Then({{Cmd(kArchivesAndTrendAnalyses)},
             everyCell,
             Times(Press(kPageDown), 4),
             everyCell,
             Times(Press(kDown), 5),
             Times(Press(kPageDown), 8),
             everyCell,
             Times(Press(kUp), 12),
             Times(Press(kPageUp), 13)})},
      {"entry selector: onto the next draw by a click and back by keys",
       {Cmd(kEnterNewOrChangeOldData), At(200, 248), Press(kUp), Press(kDown), At(80, 212),
        Press(kPageUp), Press(kRight), Cmd(kOpenView), Cmd(kExitView), Press(kPageDown)}},
      {"data entry: clicks move the cursor",
       {Cmd(kEnterNewOrChangeOldData), Cmd(kOneDrawAhead), Cmd(kOpenView), At(73, 159),
        Press(kSpace), At(155, 237), Press(kDown), Press(kSpace), At(278, 276), At(299, 160),
        Press(kLeft), Press(kSpace), At(155, 276)}},
      {"Conjunction Analyzer: the arrow keys",
       {Cmd(kConjunctionAnalyses), Press(kRight), Press(kRight), At(620, 200), Press(kRight),
        Press(kLeft), Cmd(kDraws15), Press(kLeft), Press(kUp), Cmd(kDraws260)}},
      {"Patterns: the arrow keys", Then({{Cmd(kPatterns), Press(kUp), Press(kDown)},
                                         Times(Press(kDown), 40),
                                         {At(300, 154)},
                                         Times(Press(kUp), 20)})},
  };
}

TEST(FreshPaint, AfterEveryCalendarClickAndEveryChoosingKeyThePictureIsAFreshPaint) {
  testing::TestApp();
  for (const double k : {1.0, 1.5, 2.0}) {
    const PixelScale scale(k);
    for (const InputCase& c : InputCases()) {
      SCOPED_TRACE(::testing::Message() << c.name << " at scale " << k);
      PixelPlatform platform(scale);
      Application app(platform, DrawHistory::Supplied(), ProgramScreens());
      app.Start();
      platform.PaintDue(app);
      for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        const Input& input = c.inputs[i];
        if (input.command != 0) {
          app.Command(app.activeWindow(), input.command);
        } else if (input.key) {
          app.KeyDown(app.activeWindow(), *input.key);
        } else {
          app.LeftButtonDown(app.activeWindow(), input.x, input.y);
        }
        platform.PaintDue(app);
        const QImage fresh = platform.FreshPicture(app);
        if (!SameBytes(platform.Top().image, fresh) || !SameBytes(platform.Top().shown, fresh)) {
          ADD_FAILURE() << "after input " << i + 1 << ": "
                        << Difference(platform.Top().image, fresh) << " in the picture, "
                        << Difference(platform.Top().shown, fresh) << " on the screen";
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace varnel::qt
