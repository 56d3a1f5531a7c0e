// The "My numbers" window over rows filled in by hand: what each cell shows and tells a screen
// reader, the drawing selector, sorting, the copy as CSV, removing, and the zoom (where it stands
// beside the program's window is the tool windows' rule, tool_place.h).

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <memory>
#include <vector>

#include "qt/my_numbers_model.h"
#include "qt/my_numbers_window.h"
#include "qt/qt_font.h"
#include "qt_test_app.h"

namespace varnel::qt {
namespace {

using Column = PlayedSetsModel::Column;

PlayedSetRow Row(int id, std::string name, std::array<int, 5> sorted, std::optional<int> matches,
                 std::array<bool, 5> matched, int total, double expected, double p) {
  PlayedSetRow row;
  row.set.id = id;
  row.set.name = std::move(name);
  row.set.numbers = sorted;
  row.sorted = sorted;
  row.matches = matches;
  row.matched = matched;
  row.draws = 10;
  row.totalMatches = total;
  row.expected = expected;
  row.pValue = p;
  return row;
}

// Four drawings; the rows say which drawing they were asked for in set 1's name.
struct Fixture {
  bool ready = (testing::TestApp(), true);  // before any widget
  int drawings = 4;
  std::vector<int> asked;
  std::vector<std::vector<int>> removed;
  QWidget main;
  std::unique_ptr<MyNumbersWindow> window;

  Fixture() {
    main.resize(640, 480);
    main.move(0, 0);
    MyNumbersWindow::Source source;
    source.drawCount = [this] { return drawings; };
    source.drawingName = [](int index) { return QStringLiteral("Drawing %1").arg(index); };
    source.drawnNumbers = [](int index) { return QStringLiteral("numbers of %1").arg(index); };
    source.rows = [this](int index) {
      asked.push_back(index);
      std::vector<PlayedSetRow> rows;
      rows.push_back(Row(1, "for " + std::to_string(index), {3, 9, 17, 25, 38}, 2,
                         {false, true, false, true, false}, 4, 6.41, 0.84));
      rows.push_back(Row(2, "Mum, \"lucky\"", {1, 2, 3, 4, 5}, std::nullopt, {}, 9, 6.41, 0.12));
      rows.push_back(Row(3, "", {10, 20, 30, 35, 39}, 0, {}, 1, 2.56, 0.0004));
      rows[2].known = true;
      rows[2].knownDraws = 3;
      return rows;
    };
    source.remove = [this](const std::vector<int>& ids, QString*) {
      removed.push_back(ids);
      return true;
    };
    window = std::make_unique<MyNumbersWindow>(&main, std::move(source));
  }

  QString Cell(int row, int column, int role = Qt::DisplayRole) const {
    QSortFilterProxyModel* proxy = window->proxy();
    return proxy->data(proxy->index(row, column), role).toString();
  }
  void Select(std::vector<int> rows) {
    QItemSelectionModel* selection = window->view()->selectionModel();
    selection->clearSelection();
    for (int row : rows) {
      selection->select(window->proxy()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
};

TEST(MyNumbersWindow, ShowsEachSetsNumbersMatchesAndRecordWithMarksAScreenReaderHears) {
  Fixture f;
  ASSERT_EQ(f.window->proxy()->rowCount(), 3);
  ASSERT_EQ(f.window->proxy()->columnCount(), 14);
  const char* header[] = {"Set",     "Name",     "1st",   "2nd",   "3rd",      "4th",     "5th",
                          "Matches", "Drawings", "Known", "Total", "Expected", "p-value", "Note"};
  for (int c = 0; c < 14; ++c)
    EXPECT_EQ(f.window->proxy()->headerData(c, Qt::Horizontal).toString(), header[c]);
  // Row by row, as shown: the sets by id. Set 3's drawing was known when it was kept.
  const QStringList shown[3] = {
      {"1", "for 3", "3", "9", "17", "25", "38", "2", "10", "0", "4", "6.41", "0.840", ""},
      {"2", "Mum, \"lucky\"", "1", "2", "3", "4", "5", "", "10", "0", "9", "6.41", "0.120", ""},
      {"3", "", "10", "20", "30", "35", "39", "0 (known)", "10", "3", "1", "2.56", "0.0004", ""},
  };
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 14; ++c)
      EXPECT_EQ(f.Cell(r, c), shown[r][c]) << r << "," << c;
  }
  EXPECT_EQ(f.Cell(2, Column::kMatches, Qt::AccessibleTextRole),
            QStringLiteral("0, known when the set was kept"));
  EXPECT_TRUE(
      f.window->proxy()->index(2, Column::kMatches).data(Qt::FontRole).value<QFont>().italic());
  // The drawn numbers of set 1 (9 and 25) are marked, in colour, bold and in words.
  for (int c = Column::kFirst; c < Column::kFirst + 5; ++c) {
    const bool drawn = c == Column::kFirst + 1 || c == Column::kFirst + 3;
    const QModelIndex at = f.window->proxy()->index(0, c);
    EXPECT_EQ(at.data(PlayedSetsModel::kMatchedRole).toBool(), drawn) << c;
    EXPECT_EQ(at.data(Qt::BackgroundRole).isValid(), drawn) << c;
    EXPECT_EQ(at.data(Qt::FontRole).value<QFont>().bold(), drawn) << c;
    EXPECT_EQ(at.data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral(", drawn")), drawn)
        << c;
  }
  EXPECT_EQ(f.Cell(1, Column::kMatches, Qt::AccessibleTextRole),
            QStringLiteral("not played in this drawing"));
  EXPECT_EQ(f.window->view()->accessibleName(), QStringLiteral("Played sets"));
  EXPECT_EQ(f.window->drawingSelector()->accessibleName(), QStringLiteral("Drawing checked"));
  EXPECT_EQ(f.window->noticeLine()->accessibleName(), QStringLiteral("Notice"));
  EXPECT_TRUE(f.window->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(f.window->parentWidget(), &f.main);
}

TEST(MyNumbersWindow, TheSelectorOffersEveryDrawingNewestFirstAndKeepsTheChoiceOverARefresh) {
  Fixture f;
  QComboBox* selector = f.window->drawingSelector();
  ASSERT_EQ(selector->count(), 4);
  EXPECT_EQ(selector->itemText(0), QStringLiteral("Drawing 3"));
  EXPECT_EQ(selector->itemText(3), QStringLiteral("Drawing 0"));
  EXPECT_EQ(f.window->chosenDrawing(), 3);
  EXPECT_EQ(f.asked.back(), 3);
  EXPECT_EQ(f.window->drawnLine()->text(), QStringLiteral("drawn: numbers of 3"));

  f.window->ChooseDrawing(1);
  EXPECT_EQ(f.asked.back(), 1);
  EXPECT_EQ(f.Cell(0, Column::kName), QStringLiteral("for 1"));
  EXPECT_EQ(f.window->drawnLine()->text(), QStringLiteral("drawn: numbers of 1"));
  // Choosing by keyboard, as a user does: Up goes to the newer drawing.
  selector->setFocus();
  QTest::keyClick(selector, Qt::Key_Up);
  EXPECT_EQ(f.window->chosenDrawing(), 2);
  EXPECT_EQ(f.Cell(0, Column::kName), QStringLiteral("for 2"));

  // A new drawing: an older choice stays; every row is asked for again.
  const std::size_t before = f.asked.size();
  f.drawings = 5;
  f.window->Refresh();
  EXPECT_EQ(f.asked.size(), before + 1);
  EXPECT_EQ(f.window->chosenDrawing(), 2);
  // With the newest chosen, the newest stays chosen: the drawing just entered.
  f.window->ChooseDrawing(4);
  f.drawings = 6;
  f.window->Refresh();
  EXPECT_EQ(f.window->chosenDrawing(), 5);
  EXPECT_EQ(f.Cell(0, Column::kName), QStringLiteral("for 5"));
  // A history that shrank (an undo) offers what is left.
  f.drawings = 2;
  f.window->Refresh();
  EXPECT_EQ(selector->count(), 2);
  EXPECT_EQ(f.window->chosenDrawing(), 1);
  f.drawings = 0;
  f.window->Refresh();
  EXPECT_EQ(f.window->chosenDrawing(), -1);
  EXPECT_EQ(f.asked.back(), -1);
}

TEST(MyNumbersWindow, SortsByTheValuesNotTheTexts) {
  Fixture f;
  struct Case {
    int column;
    Qt::SortOrder order;
    std::vector<QString> ids;  // top to bottom
  };
  const Case cases[] = {
      {Column::kId, Qt::DescendingOrder, {"3", "2", "1"}},
      // 0.0004 < 0.12 < 0.84: as numbers, not as texts.
      {Column::kPValue, Qt::AscendingOrder, {"3", "2", "1"}},
      // 2, 0, then the set not played in the drawing.
      {Column::kMatches, Qt::DescendingOrder, {"1", "3", "2"}},
      // 1 < 3 < 10 as the first numbers.
      {Column::kFirst, Qt::AscendingOrder, {"2", "1", "3"}},
      {Column::kTotal, Qt::DescendingOrder, {"2", "1", "3"}},
  };
  for (const Case& c : cases) {
    // As a click on the header does.
    f.window->view()->sortByColumn(c.column, c.order);
    std::vector<QString> ids;
    for (int r = 0; r < 3; ++r)
      ids.push_back(f.Cell(r, Column::kId));
    EXPECT_EQ(ids, c.ids) << c.column;
  }
  EXPECT_TRUE(f.window->view()->isSortingEnabled());
}

TEST(MyNumbersWindow, CtrlCCopiesTheSelectedRowsAsShownAsCsvWithAHeader) {
  Fixture f;
  f.window->show();
  f.window->view()->sortByColumn(Column::kId, Qt::DescendingOrder);
  f.Select({2, 1});  // sets 1 and 2, shown in the order 2, 1
  QGuiApplication::clipboard()->clear();
  f.window->view()->setFocus();
  QTest::keyClick(f.window->view(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("Set,Name,1st,2nd,3rd,4th,5th,Matches,Drawings,Known,"
                           "Total,Expected,p-value,Note\n"
                           "2,\"Mum, \"\"lucky\"\"\",1,2,3,4,5,,10,0,9,6.41,0.120,\n"
                           "1,for 3,3,9,17,25,38,2,10,0,4,6.41,0.840,\n"));
  // Nothing selected: the clipboard is left as it was.
  f.Select({});
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  QTest::keyClick(f.window->view(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(MyNumbersWindow, DeleteRemovesTheSelectedSetsOnlyOnceConfirmed) {
  Fixture f;
  f.window->show();
  std::vector<QString> asked;
  bool answer = false;
  f.window->SetQuestionHandler([&](const QString& text) {
    asked.push_back(text);
    return answer;
  });
  f.Select({0, 2});
  f.window->view()->setFocus();
  QTest::keyClick(f.window->view(), Qt::Key_Delete);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Remove the sets 1, 3?")))
      << asked[0].toStdString();
  EXPECT_TRUE(f.removed.empty());
  answer = true;
  QTest::keyClick(f.window->view(), Qt::Key_Delete);
  EXPECT_EQ(f.removed, (std::vector<std::vector<int>>{{1, 3}}));
  EXPECT_EQ(f.window->noticeLine()->text(), QStringLiteral("Sets 1, 3 removed."));
}

// At 100, 150 and 200 % the texts are the widgets' font at that size, and every column is wide
// enough for its header and its cells.
TEST(MyNumbersWindow, EveryTextFitsAtEachZoom) {
  for (double zoom : {1.0, 1.5, 2.0}) {
    Fixture f;
    f.window->SetZoom(2.0);  // a step from another zoom, as Ctrl+Plus and Ctrl+Minus make
    f.window->SetZoom(zoom);
    f.window->show();
    QCoreApplication::processEvents();
    SCOPED_TRACE(zoom);
    EXPECT_EQ(f.window->view()->font().pixelSize(), Zoomed(WidgetFont(), zoom).pixelSize());
    EXPECT_EQ(f.window->size(), QSize(static_cast<int>(700 * zoom), static_cast<int>(480 * zoom)));
    const QFontMetrics metrics(f.window->view()->font());
    const QFontMetrics bold(
        f.window->model()
            ->data(f.window->model()->index(0, Column::kFirst + 1), Qt::FontRole)
            .value<QFont>());
    QHeaderView* header = f.window->view()->horizontalHeader();
    for (int c = 0; c + 1 < Column::kColumnCount; ++c) {
      const QString title = f.window->proxy()->headerData(c, Qt::Horizontal).toString();
      EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(title)) << c;
      for (int r = 0; r < 3; ++r) {
        const QVariant font = f.window->proxy()->index(r, c).data(Qt::FontRole);
        const QFontMetrics cell(font.isValid() ? font.value<QFont>() : f.window->view()->font());
        EXPECT_EQ(cell.height(), metrics.height());
        EXPECT_GE(header->sectionSize(c), cell.horizontalAdvance(f.Cell(r, c))) << r << "," << c;
      }
    }
    EXPECT_GE(f.window->view()->verticalHeader()->defaultSectionSize(), metrics.height());
    // The sorted column's header has room for its text and the sort mark.
    const int sorted = header->sortIndicatorSection();
    EXPECT_GT(header->sectionSize(sorted),
              metrics.horizontalAdvance(
                  f.window->proxy()->headerData(sorted, Qt::Horizontal).toString()) +
                  f.window->style()->pixelMetric(QStyle::PM_HeaderMarkSize));
    // The record up to its p-value is in sight without scrolling.
    EXPECT_LE(header->sectionPosition(Column::kPValue) + header->sectionSize(Column::kPValue),
              f.window->view()->viewport()->width());
  }
}

// Beside a window at 200 % on a screen 1920 wide there are 319 pixels on each side: the window
// can be narrowed that far (its selector and numbers drawn give way), as the tool windows' fit
// asks, instead of its first row holding it wide over the program's window.
TEST(MyNumbersWindow, CanBeNarrowedToTheRoomBesideAZoomedWindow) {
  Fixture f;
  f.window->SetZoom(2.0);
  f.window->show();
  QCoreApplication::processEvents();
  EXPECT_LE(f.window->minimumSizeHint().width(), 240);
  f.window->resize(317, f.window->height());
  QCoreApplication::processEvents();
  EXPECT_EQ(f.window->width(), 317);
}

}  // namespace
}  // namespace varnel::qt
