// "What chance gives": the window's table, its sorting, its copy, what a screen reader reads, and
// the lines above the rows, on charts filled in by hand.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "qt/chance_window.h"
#include "qt/tool_place.h"
#include "qt_test_app.h"

namespace varnel::qt {
namespace {

// Four rows whose numbers sort otherwise than their texts do ("10" before "2", "3e-05" after
// "0.41", "12–20" before "1–7").
ChanceChart HandChart() {
  ChanceChart chart;
  chart.screen = "frequency-analyzer";
  chart.rows = {
      {"2", 2, 3.5, 1, 7, 0.41, 0.41, false},
      {"10", 10, 12.25, 12, 20, 0.0021, 0.0063, true},
      {"9", 9, 3.75, 0, 8, 0.012, 0.024, true},
      {"99+", 0.5, 0.8, 0, 6, 3e-05, 0.00012, true},
  };
  chart.statistic = 41.234;
  chart.df = 38;
  chart.pValue = 0.0456;
  chart.method = ChanceMethod::kSimulated;
  chart.outsideBand = 3;
  chart.expectedOutside = 0.1875;
  chart.sentence = "Three of four counts stand outside the band.";
  return chart;
}

std::vector<std::string> LabelsShown(const QTableView& table) {
  std::vector<std::string> labels;
  const QAbstractItemModel* model = table.model();
  for (int row = 0; row < model->rowCount(); ++row)
    labels.push_back(model->index(row, ChanceModel::kKey).data().toString().toStdString());
  return labels;
}

TEST(ChanceWindow, ShowsEachRowsFiguresAndTheChartsLinesAboveThem) {
  testing::TestApp();
  ChanceWindow window(nullptr);
  window.ShowChart(QStringLiteral("Frequency Analyzer"), HandChart());
  const QAbstractItemModel* shown = window.table().model();
  ASSERT_EQ(shown->rowCount(), 4);
  ASSERT_EQ(shown->columnCount(), 7);
  const std::vector<QString> second = {"10",
                                       "10",
                                       "12.25",
                                       QString::fromUtf8("12\u201320"),
                                       "0.0021",
                                       "0.0063",
                                       QString::fromUtf8("\u25cf")};
  for (int column = 0; column < 7; ++column)
    EXPECT_EQ(shown->index(1, column).data().toString(), second[column]) << column;
  // A row inside its band carries no mark; a count that is not whole keeps its digits.
  EXPECT_EQ(shown->index(0, ChanceModel::kOutside).data().toString(), QString());
  EXPECT_EQ(shown->index(3, ChanceModel::kObserved).data().toString(), QStringLiteral("0.5"));
  EXPECT_EQ(shown->index(3, ChanceModel::kPValue).data().toString(), QStringLiteral("3e-05"));

  auto* sentence = window.findChild<QLabel*>(QStringLiteral("chanceSentence"));
  auto* details = window.findChild<QLabel*>(QStringLiteral("chanceDetails"));
  ASSERT_NE(sentence, nullptr);
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(sentence->wordWrap());
  EXPECT_EQ(sentence->text(), QStringLiteral("Three of four counts stand outside the band."));
  EXPECT_EQ(details->text(),
            QStringLiteral("S = 41.23 on 38 df, p = 0.0456 (simulated fair charts)"));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("What chance gives \u2013 Frequency Analyzer"));

  // The 'OVERDUE' chart counts drawings absent; a chart with nothing to compare has no line of
  // figures, and a screen without rows says so in its one line.
  ChanceChart overdue = HandChart();
  overdue.screen = "overdue-chart";
  overdue.method = ChanceMethod::kChi2;
  overdue.df = 0;
  window.ShowChart(QStringLiteral("'OVERDUE' Chart"), overdue);
  EXPECT_EQ(shown->headerData(ChanceModel::kObserved, Qt::Horizontal).toString(),
            QStringLiteral("Absent"));
  EXPECT_EQ(details->text(), QStringLiteral("S = 41.23, p = 0.0456 (chi-squared)"));
  ChanceChart empty;
  empty.screen = "conjunction-analyzer";
  empty.sentence = "Number 7 was not drawn in this period: there is nothing to compare.";
  window.ShowChart(QStringLiteral("Conjunction Analyzer"), empty);
  EXPECT_EQ(shown->rowCount(), 0);
  EXPECT_EQ(details->text(), QString());
  EXPECT_EQ(sentence->text(), QString::fromStdString(empty.sentence));
  window.ShowLine(QStringLiteral("Patterns"), QStringLiteral("No figures here."));
  EXPECT_EQ(shown->rowCount(), 0);
  EXPECT_EQ(sentence->text(), QStringLiteral("No figures here."));
}

// The sentence's label keeps the sizes it measured for each text: every paint, first or
// repeated, must be what a plain label with the same text draws.
TEST(ChanceWindow, TheSentencePaintsWhatAPlainLabelPaintsFirstTimeAndAgain) {
  testing::TestApp();
  ChanceWindow window(nullptr);
  window.resize(534, 480);
  window.show();
  auto* sentence = window.findChild<QLabel*>(QStringLiteral("chanceSentence"));
  ASSERT_NE(sentence, nullptr);
  auto plainPaint = [&] {
    QLabel plain;
    plain.setAttribute(Qt::WA_DontShowOnScreen);
    plain.setFont(sentence->font());
    plain.setPalette(sentence->palette());
    plain.setWordWrap(true);
    plain.setTextFormat(Qt::PlainText);
    plain.setTextInteractionFlags(sentence->textInteractionFlags());
    plain.setAlignment(sentence->alignment());
    plain.setContentsMargins(sentence->contentsMargins());
    plain.setText(sentence->text());
    plain.resize(sentence->size());
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const ChanceChart hand = HandChart();
  ChanceChart other = HandChart();
  other.sentence = "Four of four counts stand outside the band.";  // one line, as the first
  for (const ChanceChart* chart : std::vector<const ChanceChart*>{&hand, &other, &hand, &other}) {
    window.ShowChart(QStringLiteral("Frequency Analyzer"), *chart);
    QCoreApplication::processEvents();
    const QImage shown = sentence->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, plainPaint()) << chart->sentence;
  }
}

TEST(ChanceWindow, SortsEveryColumnByItsNumbersBothWays) {
  testing::TestApp();
  ChanceWindow window(nullptr);
  window.ShowChart(QStringLiteral("Frequency Analyzer"), HandChart());
  using Labels = std::vector<std::string>;
  EXPECT_EQ(LabelsShown(window.table()), (Labels{"2", "10", "9", "99+"}));  // as the screen has it
  struct Case {
    int column;
    Labels ascending;
    Labels descending;
  };
  const Case cases[] = {
      {ChanceModel::kKey, {"2", "10", "9", "99+"}, {"99+", "9", "10", "2"}},
      {ChanceModel::kObserved, {"99+", "2", "9", "10"}, {"10", "9", "2", "99+"}},
      {ChanceModel::kExpected, {"99+", "2", "9", "10"}, {"10", "9", "2", "99+"}},
      {ChanceModel::kBand, {"99+", "9", "2", "10"}, {"10", "2", "9", "99+"}},
      {ChanceModel::kPValue, {"99+", "10", "9", "2"}, {"2", "9", "10", "99+"}},
      {ChanceModel::kHolm, {"99+", "10", "9", "2"}, {"2", "9", "10", "99+"}},
      // Ties keep the screen's order.
      {ChanceModel::kOutside, {"2", "10", "9", "99+"}, {"10", "9", "99+", "2"}},
  };
  QHeaderView* header = window.table().horizontalHeader();
  for (const Case& c : cases) {
    window.table().sortByColumn(c.column, Qt::AscendingOrder);
    EXPECT_EQ(LabelsShown(window.table()), c.ascending) << c.column;
    window.table().sortByColumn(c.column, Qt::DescendingOrder);
    EXPECT_EQ(LabelsShown(window.table()), c.descending) << c.column;
    EXPECT_EQ(header->sortIndicatorSection(), c.column);
  }
  // A new chart keeps the order chosen.
  window.table().sortByColumn(ChanceModel::kObserved, Qt::AscendingOrder);
  ChanceChart next = HandChart();
  next.rows[0].observed = 11;
  window.ShowChart(QStringLiteral("Frequency Analyzer"), next);
  EXPECT_EQ(LabelsShown(window.table()), (Labels{"99+", "9", "10", "2"}));
}

TEST(ChanceWindow, CtrlCCopiesTheSelectedRowsInTheOrderShownAsCsv) {
  testing::TestApp();
  ChanceWindow window(nullptr);
  window.ShowChart(QStringLiteral("Frequency Analyzer"), HandChart());
  ChanceTable& table = window.table();
  table.sortByColumn(ChanceModel::kPValue, Qt::AscendingOrder);  // 99+, 10, 9, 2
  QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
  // Nothing selected: nothing copied.
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
  // The last row shown first, then the first: copied as they stand.
  table.selectionModel()->select(table.model()->index(2, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  table.selectionModel()->select(table.model()->index(0, 3),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("number,count,expected,low,high,p_value,p_holm,outside_band\n"
                           "99+,0.5,0.8,0,6,3e-05,0.00012,1\n"
                           "9,9,3.75,0,8,0.012,0.024,1\n"));
}

TEST(ChanceWindow, AScreenReaderReadsTheHeadersNamesAndMarksInWords) {
  testing::TestApp();
  ChanceWindow window(nullptr);
  window.ShowChart(QStringLiteral("Frequency Analyzer"), HandChart());
  window.show();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&window.table());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("What chance gives, row by row"));
  QAccessibleTableInterface* cells = table->tableInterface();
  ASSERT_NE(cells, nullptr);
  const QStringList headers = {"Number",  "Count",    "Expected", "95 % band",
                               "p-value", "Holm's p", "Outside"};
  ASSERT_EQ(cells->columnCount(), headers.size());
  for (int column = 0; column < headers.size(); ++column)
    EXPECT_EQ(cells->columnDescription(column), headers[column]);
  ASSERT_EQ(cells->rowCount(), 4);
  EXPECT_EQ(cells->cellAt(1, ChanceModel::kBand)->text(QAccessible::Name),
            QStringLiteral("12 to 20"));
  EXPECT_EQ(cells->cellAt(1, ChanceModel::kOutside)->text(QAccessible::Name),
            QStringLiteral("outside the band"));
  EXPECT_EQ(cells->cellAt(0, ChanceModel::kOutside)->text(QAccessible::Name),
            QStringLiteral("inside the band"));
  EXPECT_EQ(cells->cellAt(1, ChanceModel::kPValue)->text(QAccessible::Name),
            QStringLiteral("0.0021"));
  for (const char* name : {"chanceSentence", "chanceDetails"}) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->accessibleName().isEmpty()) << name;
  }
}

TEST(ChanceWindow, StandsBesideTheWindowWhereTheScreenHasRoomAndNeverOverIt) {
  // A window 400 pixels wide beside one whose frame starts at `windowLeft` and is 640 wide (so
  // beside it at windowLeft + 640), on a screen's room from `roomLeft` to `roomRight`.
  struct Case {
    int beside, windowLeft, roomLeft, roomRight, expected;
  };
  const Case cases[] = {
      {940, 300, 0, 1600, 940},     // room on the right
      {940, 300, 0, 1340, 940},     // exactly
      {1140, 500, 0, 1339, 100},    // one pixel short: on the left, from 100
      {940, 300, 0, 1339, 940},     // neither fits: 399 of it shows on the right, 300 on the left
      {940, 300, 0, 1000, -100},    // 60 on the right, 300 on the left
      {940, 300, 100, 1000, -100},  // 60 on the right, 200 on the left
      {940, 300, 150, 1200, 940},   // 260 on the right, 150 on the left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChanceWindowLeft(c.beside, 400, c.windowLeft, c.roomLeft, c.roomRight), c.expected)
        << c.beside << " " << c.windowLeft << " " << c.roomLeft << " " << c.roomRight;
  }

  // The same rule for every tool window, with two shown: neither covers the program's window or
  // the other where the room has space for them. "What chance gives" 400 × 500, "My numbers"
  // 700 × 480, beside the program's 640 × 500 frame; the corners are worked out by hand.
  const QSize chance(400, 500);
  const QSize mine(700, 480);
  const QRect hd(0, 0, 1920, 1080);
  struct Shown {
    const char* what;
    QRect room, main;
    std::vector<ShownToolWindow> windows;  // in the order shown
    std::vector<QPoint> expected;
  };
  const Shown shown[] = {
      {"alone: right of the window", hd, {600, 100, 640, 500}, {{chance, {}}}, {{1240, 100}}},
      // Right of the chance window 1640 + 700 > 1920, left of the window -100 < 0, left of the
      // chance window 540 over the window: below it, from its left edge, bottom 1079.
      {"the second below",
       hd,
       {600, 100, 640, 500},
       {{chance, {}}, {mine, {}}},
       {{1240, 100}, {600, 600}}},
      // The chance window 10 taller than the window reaches 10 below it: below them both.
      {"the second below the taller first",
       hd,
       {600, 50, 640, 500},
       {{{400, 510}, {}}, {mine, {}}},
       {{1240, 50}, {600, 560}}},
      {"the first below, the second right",
       hd,
       {600, 100, 640, 500},
       {{mine, {}}, {chance, {}}},
       {{600, 600}, {1240, 100}}},
      {"the second right of the first",
       hd,
       {0, 0, 640, 500},
       {{chance, {}}, {mine, {}}},
       {{640, 0}, {1040, 0}}},
      // The window against the right edge: the first on its left at 880, the second left of that.
      {"both on the left",
       hd,
       {1280, 0, 640, 500},
       {{chance, {}}, {mine, {}}},
       {{880, 0}, {180, 0}}},
      // Moved windows are placed first: the chance window at 640 + 25, 60; My numbers, shown first,
      // right of it since right of the window it would cover it.
      {"a moved window first",
       hd,
       {0, 0, 640, 500},
       {{mine, {}}, {chance, {25, 60}}},
       {{1065, 0}, {665, 60}}},
      {"alone against the right edge: on the left",
       hd,
       {1280, 0, 640, 500},
       {{mine, {}}},
       {{580, 0}}},
      {"inside the room's height", hd, {0, 700, 640, 300}, {{mine, {}}}, {{640, 600}}},
      // Wider than the room: right of the window shows 1180 of it, left 100, below it from the
      // room's left edge 1920 (980 <= 1080).
      {"wider than the room", hd, {100, 0, 640, 500}, {{{2000, 480}, {}}}, {{0, 500}}},
      // 1600 × 1000 at 150 %: neither fits on a side, below or above. The first shows 340 × 740
      // right of the window, 300 × 740 left, 600 × 260 below: right. The second would cover it
      // right of the window, shows 300 × 720 left, nothing right of the first, 1050 × 260 below:
      // below, from the window's left edge.
      {"no room for both",
       {0, 0, 1600, 1000},
       {300, 0, 960, 740},
       {{{600, 740}, {}}, {{1050, 720}, {}}},
       {{1260, 0}, {300, 740}}},
      // A second screen right of the first: below the window at 500 has room, 980 < 1000.
      {"on a second screen",
       {1920, 0, 1600, 1000},
       {2000, 0, 640, 500},
       {{chance, {}}, {mine, {}}},
       {{2640, 0}, {2000, 500}}},
      // There the window 100 lower leaves no whole room below or above: of what covers nothing,
      // left of the window shows 80 × 480, right of the chance window 480 × 480, below the
      // window 700 × 400, above it 700 × 100: below.
      {"on a second screen, lower",
       {1920, 0, 1600, 1000},
       {2000, 100, 640, 500},
       {{chance, {}}, {mine, {}}},
       {{2640, 100}, {2000, 600}}},
  };
  for (const Shown& c : shown)
    EXPECT_EQ(PlaceToolWindows(c.room, c.main, c.windows), c.expected) << c.what;

  // Fitted to the room: every row above whose windows all stand wholly on the room, apart from
  // the window and each other, keeps its places at its sizes.
  int kept = 0;
  for (const Shown& c : shown) {
    std::vector<QRect> frames;
    for (std::size_t i = 0; i < c.windows.size(); ++i)
      frames.emplace_back(c.expected[i], c.windows[i].frame);
    bool apart = true;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      apart = apart && c.room.contains(frames[i]) && !frames[i].intersects(c.main);
      for (std::size_t j = i + 1; j < frames.size(); ++j)
        apart = apart && !frames[i].intersects(frames[j]);
    }
    if (apart) {
      ++kept;
      EXPECT_EQ(FitToolWindows(c.room, c.main, c.windows, 320), frames) << c.what;
    }
  }
  // All but "wider than the room", "no room for both" and "on a second screen, lower".
  EXPECT_EQ(kept, 10);

  // Where they do not fit, narrower and shorter in the free room beside the window. The chance
  // window 800 × 760 and My numbers 1050 × 720 beside a 960 × 760 window at 320 (150 %, at least
  // 480 wide); 533 × 500 and 700 × 480 beside a 640 × 500 one at 640 (100 %, 320); 1066 × 1000
  // beside a 1280 × 1000 one at 320 (200 %, 640).
  struct Fitted {
    const char* what;
    QRect main;
    std::vector<ShownToolWindow> windows;
    int minWidth;
    std::vector<QRect> expected;
  };
  const Fitted fitted[] = {
      // 640 free on the right, 320 on the left: 640 wide on the right, at the window's top.
      {"alone, narrower on the wider side",
       {320, 100, 960, 760},
       {{{800, 760}, {}}},
       480,
       {{1280, 100, 640, 760}}},
      // The left's 320 is under 480: both on the right, each 540 tall, from the room's top.
      {"both above each other on the wider side",
       {320, 100, 960, 760},
       {{{800, 760}, {}}, {{1050, 720}, {}}},
       480,
       {{1280, 0, 640, 540}, {1280, 540, 640, 540}}},
      // The chance window fits right of the window; My numbers nowhere at its width: 640 free on
      // each side, so the first stays right (a tie), the second left, 640 wide from 0.
      {"one on each side",
       {640, 300, 640, 500},
       {{{533, 500}, {}}, {{700, 480}, {}}},
       320,
       {{1280, 300, 533, 500}, {0, 300, 640, 480}}},
      // 320 on each side is under 640: the place right of the window (it shows 320 × 1000, as
      // much as on the left), moved onto the room from 1920 - 1066.
      {"too narrow even at its least: on the room, over the window",
       {320, 0, 1280, 1000},
       {{{1066, 1000}, {}}},
       640,
       {{854, 0, 1066, 1000}}},
      // 320 free on each side, under 340; 380 below the window: there, from its left edge, 380
      // tall.
      {"alone, shorter below the window",
       {320, 0, 1280, 700},
       {{{700, 480}, {}}},
       340,
       {{320, 700, 700, 380}}},
      // Under 400 everywhere: below shows most of it (700 × 380; 320 × 480 on each side), moved
      // onto the room from 1080 - 480.
      {"alone, too little room anywhere",
       {320, 0, 1280, 700},
       {{{700, 480}, {}}},
       400,
       {{320, 600, 700, 480}}},
      // Resized by the user: not made narrower; right of the window (640 × 760 of it shows there,
      // 320 × 760 on the left, 800 × 220 below), moved onto the room from 1920 - 800.
      {"resized by the user: its size kept",
       {320, 100, 960, 760},
       {{{800, 760}, {}, true}},
       480,
       {{1120, 100, 800, 760}}},
      // My numbers resized by the user to 500 × 300: below the window shows most of it (500 × 220;
      // 320 × 300 left of it, right of it over the chance window, which shows most right of it),
      // moved onto the room from 1080 - 300; the chance window fitted on the right.
      {"one resized by the user, the other fitted",
       {320, 100, 960, 760},
       {{{800, 760}, {}}, {{500, 300}, {}, true}},
       480,
       {{1280, 100, 640, 760}, {320, 780, 500, 300}}},
  };
  for (const Fitted& c : fitted)
    EXPECT_EQ(FitToolWindows(hd, c.main, c.windows, c.minWidth), c.expected) << c.what;
}

// At 200 % on 1920 × 1080 the window (1280 wide at 320) leaves 320 on each side, under the zoomed
// least width (640): the windows are narrowed to 320 instead of covering the window, one on each
// side at its top, the first shown on the right (a tie). Where the zoomed width fits, it holds.
TEST(ToolPlace, AZoomedWindowThatLeavesTooLittleRoomGetsNarrowerToolWindowsNotCoveredOnes) {
  const QRect hd(0, 0, 1920, 1080);
  const QRect main(320, 0, 1280, 1000);
  EXPECT_EQ(FitToolWindowsNarrowing(hd, main, {{{1066, 1000}, {}}}, 640, 320),
            (std::vector<QRect>{{1600, 0, 320, 1000}}));
  EXPECT_EQ(FitToolWindowsNarrowing(hd, main, {{{1066, 1000}, {}}, {{1400, 960}, {}}}, 640, 320),
            (std::vector<QRect>{{1600, 0, 320, 1000}, {0, 0, 320, 960}}));
  // 640 free on the right at 150 %: the zoomed least width holds, as FitToolWindows gives it.
  const QRect zoomed(320, 100, 960, 760);
  const std::vector<ShownToolWindow> both = {{{800, 760}, {}}, {{1050, 720}, {}}};
  EXPECT_EQ(FitToolWindowsNarrowing(hd, zoomed, both, 480, 320),
            FitToolWindows(hd, zoomed, both, 480));
}

}  // namespace
}  // namespace varnel::qt
