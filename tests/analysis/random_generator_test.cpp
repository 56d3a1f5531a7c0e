#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/random_generator_window.h"
#include "app/program_screens.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/key.h"
#include "support/fake_platform.h"

namespace varnel {
namespace {

using namespace commands;

// The glyphs as pictures, row by row from the top, X for a lit block.
const std::map<int, std::string> kGlyphPictures = {
    {0, "XXX X.X X.X X.X X.X X.X XXX"}, {1, ".X. .X. .X. .X. .X. .X. .X."},
    {2, "XXX X.X ..X .X. X.. X.. XXX"}, {3, "XXX X.X ..X .XX ..X X.X XXX"},
    {4, "X.. X.X X.X XXX ..X ..X ..X"}, {5, "XXX X.. X.. XXX ..X X.X XXX"},
    {6, "XXX X.X X.. X.. XXX X.X XXX"}, {7, "XXX ..X ..X .X. .X. X.. X.."},
    {8, "XXX X.X XXX .X. XXX X.X XXX"}, {9, "XXX X.X XXX ..X ..X X.X XXX"},
};

// Box i: its outline as drawn, and the colour of its digits.
const char* const kBoxes[5] = {
    "filled 18 10 140 180 5 #FFFF00",  "filled 138 208 260 378 5 #00FF00",
    "filled 258 10 380 180 5 #00FFFF", "filled 378 208 500 378 5 #FF00FF",
    "filled 498 10 620 180 5 #FF0000",
};
const char* const kDigitColors[5] = {"#0000FF", "#FF7F00", "#FF00FF", "#FFFF00", "#00FF00"};

// What box i shows: the picture of its tens and units places ("" for an empty place), read back
// from the strokes. Every stroke must fill a whole block of one of the two places.
struct Shown {
  std::string tens, units;
};
Shown ReadBox(const RecordingSurface& painted, int i) {
  const int yOff = i % 2 == 0 ? 0 : 198;
  const int places[2] = {120 * i + 44, 120 * i + 87};
  std::map<std::pair<int, int>, int> strokes;  // (place, row * 3 + column) -> stroke count
  for (const std::string& op : painted.ops()) {
    int x1, y1, x2, y2, width;
    char color[8];
    if (std::sscanf(op.c_str(), "line %d %d %d %d solid %d %7s", &x1, &y1, &x2, &y2, &width,
                    color) != 6 ||
        std::string(color) != kDigitColors[i] || x1 < 120 * i + 18 || x1 >= 120 * i + 140 ||
        y1 < yOff + 10 || y1 >= yOff + 180) {
      continue;
    }
    EXPECT_EQ(x1, x2) << op;
    EXPECT_EQ(y2 - y1, 20) << op;
    EXPECT_EQ(width, 1) << op;
    EXPECT_EQ((y1 - yOff - 28) % 19, 0) << op;
    const int row = (y1 - yOff - 28) / 19;
    const int place = x1 >= places[1] ? 1 : 0;
    const int column = (x1 - places[place]) / 10;
    EXPECT_TRUE(x1 >= places[0] && row >= 0 && row < 7 && column < 3) << op;
    ++strokes[{place, row * 3 + column}];
  }
  std::string pictures[2];
  for (int place = 0; place < 2; ++place) {
    bool any = false;
    std::string picture;
    for (int block = 0; block < 21; ++block) {
      if (block > 0 && block % 3 == 0)
        picture += ' ';
      auto it = strokes.find({place, block});
      any = any || it != strokes.end();
      if (it != strokes.end()) {
        EXPECT_EQ(it->second, 10) << "place " << place << " block " << block;
      }
      picture += it != strokes.end() ? 'X' : '.';
    }
    pictures[place] = any ? picture : "";
  }
  return {pictures[0], pictures[1]};
}

struct RandomScreen {
  explicit RandomScreen(ClockReading clock) {
    platform.clock = clock;
    app.Start();
    app.Command(app.mainWindow(), kRandomGenerator);
  }
  FakeHost& host() { return platform.Top(); }

  FakePlatform platform;
  Application app{platform, DrawHistory::Supplied(), ProgramScreens()};
};

// The set drawn at start-up with the clock at `clock`, or `set` put in its place.
TEST(RandomNumbersGenerator, ShowsTheSetSortedInItsBoxes) {
  struct Case {
    ClockReading clock;
    std::optional<RandomSet> set;
    RandomSet shown;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, std::nullopt, {1, 2, 8, 11, 34}},
      {{12, 34, 56, 78}, std::nullopt, {21, 22, 26, 27, 31}},
      {{0, 14, 0, 0}, std::nullopt, {8, 18, 26, 29, 34}},
      {{0, 0, 0, 0}, RandomSet{30, 9, 20, 1, 10}, {1, 9, 10, 20, 30}},
      {{0, 0, 0, 0}, RandomSet{39, 38, 37, 36, 35}, {35, 36, 37, 38, 39}},
  };
  for (const Case& c : cases) {
    RandomScreen screen(c.clock);
    if (c.set)
      screen.app.state().randomSet = *c.set;
    screen.platform.PaintActive(screen.app);
    const RecordingSurface& painted = screen.host().painted;
    EXPECT_EQ(screen.app.state().randomSet, c.shown);
    EXPECT_EQ(painted.ops().front(), "frame 1 1 636 438 3 #FF00FF");
    EXPECT_EQ(painted.Count("filled "), 5);
    EXPECT_EQ(painted.Count("text "), 0);
    for (int i = 0; i < 5; ++i) {
      const int v = c.shown[static_cast<std::size_t>(i)];
      SCOPED_TRACE("box " + std::to_string(i) + " showing " + std::to_string(v));
      EXPECT_TRUE(painted.Contains(kBoxes[i]));
      const Shown shown = ReadBox(painted, i);
      EXPECT_EQ(shown.tens, v >= 10 ? kGlyphPictures.at(v / 10) : "");
      EXPECT_EQ(shown.units, kGlyphPictures.at(v % 10));
    }
    // Each box is filled before its digits are drawn, or the fill would wipe them.
    int filled = 0;
    for (const std::string& op : painted.ops()) {
      filled += op.starts_with("filled ");
      for (int i = 0; i < 5; ++i) {
        if (op.starts_with("line ") && op.ends_with(kDigitColors[i])) {
          ASSERT_GT(filled, i) << op;
        }
      }
    }
  }
}

TEST(RandomNumbersGenerator, NewSetIsDrawnAfterTheButtonReturns) {
  RandomScreen screen({0, 0, 0, 0});
  EXPECT_EQ(screen.app.state().screenState, screens::kRandomGenerator);
  screen.platform.PaintActive(screen.app);
  EXPECT_EQ(ReadBox(screen.host().painted, 4).units, kGlyphPictures.at(4));

  screen.platform.clock = {12, 34, 56, 78};
  screen.app.Command(screen.app.activeWindow(), kGenerateNewRandomNumbers);
  EXPECT_EQ(screen.host().invalidated, (std::vector<Rect>{{3, 3, 637, 394}}));
  // Drawn in the order generated; the repaint sorts it.
  EXPECT_EQ(screen.app.state().randomSet, (RandomSet{31, 27, 22, 21, 26}));
  ASSERT_TRUE(screen.platform.PaintDue(screen.app));
  EXPECT_EQ(screen.app.state().randomSet, (RandomSet{21, 22, 26, 27, 31}));
  EXPECT_EQ(ReadBox(screen.host().painted, 4).tens, kGlyphPictures.at(3));
  EXPECT_EQ(ReadBox(screen.host().painted, 4).units, kGlyphPictures.at(1));

  // Closing and opening the screen again shows the same set.
  screen.app.Command(screen.app.activeWindow(), kExit);
  screen.platform.clock = {1, 2, 3, 4};
  screen.app.Command(screen.app.mainWindow(), kRandomGenerator);
  screen.platform.PaintActive(screen.app);
  EXPECT_EQ(screen.app.state().randomSet, (RandomSet{21, 22, 26, 27, 31}));
}

// The button is the screen's own: the same id reaching another window draws no new set.
TEST(RandomNumbersGenerator, OnlyItsOwnScreenDrawsANewSet) {
  RandomScreen screen({0, 0, 0, 0});
  screen.app.Command(screen.app.activeWindow(), kExit);
  screen.app.Command(screen.app.mainWindow(), kFrequencyAnalyses);
  screen.platform.clock = {12, 34, 56, 78};
  screen.host().invalidated.clear();
  screen.app.Command(screen.app.activeWindow(), kGenerateNewRandomNumbers);
  screen.app.Command(screen.app.mainWindow(), kGenerateNewRandomNumbers);
  EXPECT_EQ(screen.app.state().randomSet, (RandomSet{1, 2, 34, 8, 11}));
  EXPECT_TRUE(screen.host().invalidated.empty());
}

// Ctrl+K (and the command the context menu sends) keeps the set as shown, sorted, even before
// the repaint has sorted it, played from the next drawing on; only on this screen.
TEST(RandomNumbersGenerator, KeepsTheShownSetAsAPlayedSetByKeyAndCommand) {
  RandomScreen screen({12, 34, 56, 78});
  const int drawn = screen.app.history().drawCount();
  EXPECT_TRUE(screen.app.KeyDown(screen.app.activeWindow(), Key::kKeep));
  screen.platform.clock = {0, 0, 0, 0};
  screen.app.Command(screen.app.activeWindow(), kGenerateNewRandomNumbers);
  ASSERT_EQ(screen.app.state().randomSet, (RandomSet{1, 2, 34, 8, 11}));  // not sorted yet
  screen.app.Command(screen.app.activeWindow(), kKeepAsMyNumbers);
  ASSERT_EQ(screen.platform.keptSets.size(), 2u);
  const std::array<int, 5> expected[2] = {{21, 22, 26, 27, 31}, {1, 2, 8, 11, 34}};
  for (std::size_t i = 0; i < 2; ++i) {
    const PlayedSet& set = screen.platform.keptSets[i];
    EXPECT_EQ(set.numbers, expected[i]);
    EXPECT_EQ(set.from, drawn);
    EXPECT_EQ(set.knownBefore, drawn);
    EXPECT_FALSE(set.draws.has_value());
    EXPECT_TRUE(set.name.empty());
  }
  EXPECT_TRUE(screen.platform.told.empty());

  // A set that cannot be kept is told, with the reason.
  screen.platform.keepError = "the disk is full";
  screen.app.Command(screen.app.activeWindow(), kKeepAsMyNumbers);
  ASSERT_EQ(screen.platform.told.size(), 1u);
  EXPECT_NE(screen.platform.told[0].text.find("the disk is full"), std::string::npos);
  screen.platform.keepError.clear();

  // Elsewhere neither the key nor the command keeps anything.
  screen.app.Command(screen.app.activeWindow(), kExit);
  EXPECT_FALSE(screen.app.KeyDown(screen.app.activeWindow(), Key::kKeep));
  screen.app.Command(screen.app.activeWindow(), kKeepAsMyNumbers);
  screen.app.Command(screen.app.mainWindow(), kFrequencyAnalyses);
  EXPECT_FALSE(screen.app.KeyDown(screen.app.activeWindow(), Key::kKeep));
  screen.app.Command(screen.app.activeWindow(), kKeepAsMyNumbers);
  EXPECT_EQ(screen.platform.keptSets.size(), 2u);
}

// The My numbers window is reached from every window, as the shortcut reaches it.
TEST(RandomNumbersGenerator, EveryWindowOpensTheWindowOfThePlayedSets) {
  RandomScreen screen({0, 0, 0, 0});
  screen.app.Command(screen.app.activeWindow(), kMyNumbers);
  screen.app.Command(screen.app.activeWindow(), kExit);
  screen.app.Command(screen.app.activeWindow(), kMyNumbers);
  EXPECT_EQ(screen.platform.playedSetsToggled, 2);
  EXPECT_EQ(screen.app.windowCount(), 1);
}

}  // namespace
}  // namespace varnel
