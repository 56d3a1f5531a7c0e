// The played sets on the real platform: keeping the generator's set by its key and by the
// context menu (into tickets.txt, journalled), the My numbers window reached by Ctrl+M and the
// context menu, and the note when a saved drawing brings a set three or more.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "app/program_screens.h"
#include "history/journal.h"
#include "qt/my_numbers_window.h"
#include "qt/qt_platform.h"
#include "qt_test_app.h"
#include "qt_test_files.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "storage/history_store.h"
#include "storage/journal_store.h"
#include "storage/ticket_store.h"

namespace varnel::qt {
namespace {

using storage::TicketStore;

// The program as main() puts it together, on a data folder of its own.
struct Program {
  bool ready = (testing::TestApp(), true);
  QTemporaryDir dir;
  HistoryStore store{dir.path()};
  TicketStore tickets{store};
  QtPlatform platform;
  Application app{platform, DrawHistory::Supplied(), ProgramScreens()};
  std::vector<std::string> told;

  Program() {
    EXPECT_TRUE(store.TakeFolder().empty());
    platform.SetMessageHandler(
        [this](std::string_view, std::string_view text) { told.emplace_back(text); });
    platform.Attach(app);
    platform.SetHistoryStore(&store);
    platform.SetTicketStore(&tickets);
    app.Start();
  }

  std::vector<JournalEntry> Journal() {
    const QByteArray text = testing::ReadAll(storage::JournalPath(dir.path()));
    std::string error;
    std::optional<std::vector<JournalEntry>> entries = ParseJournal(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &error);
    EXPECT_TRUE(entries.has_value()) << error;
    return entries.value_or(std::vector<JournalEntry>{});
  }
  PlayedSets Saved() {
    TicketStore::Loaded loaded = TicketStore(HistoryStore(dir.path())).Load();
    EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
    return loaded.sets;
  }
  QAction* MenuEntry(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
      if (action->text() == text)
        return action;
    }
    return nullptr;
  }
  // Clicks the number n on the data-entry grid: seven numbers a column.
  void ClickNumber(int n) {
    app.LeftButtonDown(app.activeWindow(), 70 + 40 * ((n - 1) / 7), 160 + 39 * ((n - 1) % 7));
  }
};

TEST(MyNumbers, TheGeneratorsSetIsKeptByCtrlKAndByTheContextMenuWithAJournalEntryEach) {
  Program p;
  p.platform.SetClock(ClockReading{12, 34, 56, 78});
  p.app.Command(p.app.activeWindow(), commands::kRandomGenerator);
  p.app.Command(p.app.activeWindow(), commands::kGenerateNewRandomNumbers);  // 21 22 26 27 31
  p.platform.PaintDue();
  const int drawn = p.app.history().drawCount();

  // The key, as the window system delivers it to the screen.
  QTest::keyClick(p.platform.activeClient(), Qt::Key_K, Qt::ControlModifier);
  PlayedSets saved = p.Saved();
  ASSERT_EQ(saved.sets.size(), 1u);
  EXPECT_EQ(saved.sets[0].id, 1);
  EXPECT_EQ(saved.sets[0].numbers, (std::array<int, 5>{21, 22, 26, 27, 31}));
  EXPECT_EQ(saved.sets[0].from, drawn);
  EXPECT_EQ(saved.sets[0].knownBefore, drawn);
  EXPECT_FALSE(saved.sets[0].draws.has_value());
  EXPECT_TRUE(IsJournalTime(saved.sets[0].addedAt)) << saved.sets[0].addedAt;
  std::vector<JournalEntry> journal = p.Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].action, "add set 1");
  EXPECT_EQ(journal[0].file, std::string(kJournalSetsFile));
  // Said in a line of the My numbers window, shown beside; no box to answer.
  MyNumbersWindow* window = p.platform.myNumbersWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->noticeLine()->text(),
            QStringLiteral("Set 1 kept: 21 22 26 27 31, played from drawing %1 on.").arg(drawn));
  EXPECT_EQ(window->proxy()->rowCount(), 1);
  EXPECT_TRUE(p.told.empty());
  // The screen's picture is as it was: the key drew nothing on it.
  EXPECT_EQ(p.app.state().screenState, screens::kRandomGenerator);

  // The context menu names the entry with its key; the entry keeps the next set.
  p.platform.SetClock(ClockReading{0, 0, 0, 0});
  p.app.Command(p.app.activeWindow(), commands::kGenerateNewRandomNumbers);  // 1 2 8 11 34
  std::unique_ptr<QMenu> menu = p.platform.ContextMenu();
  ASSERT_NE(menu, nullptr);
  QAction* keep = p.MenuEntry(*menu, QStringLiteral("Keep as my numbers"));
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
  keep->trigger();
  saved = p.Saved();
  ASSERT_EQ(saved.sets.size(), 2u);
  EXPECT_EQ(saved.sets[1].id, 2);
  EXPECT_EQ(saved.sets[1].numbers, (std::array<int, 5>{1, 2, 8, 11, 34}));
  journal = p.Journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].action, "add set 2");
  EXPECT_EQ(window->noticeLine()->text(),
            QStringLiteral("Set 2 kept: 1 2 8 11 34, played from drawing %1 on.").arg(drawn));
  EXPECT_EQ(window->proxy()->rowCount(), 2);
  // The history file was not touched by either.
  EXPECT_FALSE(QFile::exists(p.store.filePath()));

  // Elsewhere the menu offers no keeping, and Ctrl+K keeps nothing.
  p.app.Command(p.app.activeWindow(), commands::kExit);
  menu = p.platform.ContextMenu();
  EXPECT_EQ(p.MenuEntry(*menu, QStringLiteral("Keep as my numbers")), nullptr);
  QTest::keyClick(p.platform.activeClient(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(p.Saved().sets.size(), 2u);
}

// Delete in the window, once confirmed, takes the set out of the file with an entry of its own.
TEST(MyNumbers, DeleteInTheWindowRemovesTheSetFromTheFileWithAJournalEntry) {
  Program p;
  p.app.Command(p.app.activeWindow(), commands::kRandomGenerator);
  p.app.Command(p.app.activeWindow(), commands::kKeepAsMyNumbers);
  p.platform.SetClock(ClockReading{0, 0, 0, 0});
  p.app.Command(p.app.activeWindow(), commands::kGenerateNewRandomNumbers);
  p.app.Command(p.app.activeWindow(), commands::kKeepAsMyNumbers);
  ASSERT_EQ(p.Saved().sets.size(), 2u);
  MyNumbersWindow* window = p.platform.myNumbersWindow();
  ASSERT_NE(window, nullptr);
  window->SetQuestionHandler([](const QString&) { return true; });
  window->view()->selectRow(0);  // set 1
  window->view()->setFocus();
  QTest::keyClick(window->view(), Qt::Key_Delete);
  const PlayedSets saved = p.Saved();
  ASSERT_EQ(saved.sets.size(), 1u);
  EXPECT_EQ(saved.sets[0].id, 2);
  EXPECT_EQ(saved.nextId, 3);
  const std::vector<JournalEntry> journal = p.Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[2].action, "remove set 1");
  EXPECT_EQ(window->proxy()->rowCount(), 1);
  EXPECT_EQ(window->noticeLine()->text(), QStringLiteral("Set 1 removed."));
  EXPECT_TRUE(p.told.empty());
}

TEST(MyNumbers, ASetThatCannotBeSavedIsToldAndNotKept) {
  Program p;
  // A file of played sets that is a link is never written through.
  ASSERT_TRUE(QFile::link(p.dir.filePath(QStringLiteral("elsewhere")), p.tickets.filePath()));
  p.app.Command(p.app.activeWindow(), commands::kRandomGenerator);
  p.app.Command(p.app.activeWindow(), commands::kKeepAsMyNumbers);
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_NE(p.told[0].find("could not be kept"), std::string::npos) << p.told[0];
  EXPECT_TRUE(p.platform.playedSets().sets.empty());
  EXPECT_FALSE(QFile::exists(p.dir.filePath(QStringLiteral("elsewhere"))));
}

TEST(MyNumbers, CtrlMAndTheContextMenuShowAndHideTheWindowBesideTheProgramsFromEveryScreen) {
  Program p;
  std::unique_ptr<QMenu> menu = p.platform.ContextMenu();
  ASSERT_NE(menu, nullptr);
  QList<QAction*> entries;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator())
      entries << action;
  }
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.back()->text(), QStringLiteral("My numbers"));
  EXPECT_EQ(entries.back()->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
  EXPECT_TRUE(entries.back()->isCheckable());
  EXPECT_FALSE(entries.back()->isChecked());
  entries.back()->trigger();
  MyNumbersWindow* window = p.platform.myNumbersWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(entries.back()->isChecked());
  // Beside the program's window, never over it: the screen here (800 × 800) has whole room on no
  // side of it at (0, 0); below it more of the window shows than on its right.
  const QRect main = p.platform.topLevel()->frameGeometry();
  ASSERT_EQ(p.platform.topLevel()->screen()->availableGeometry(), QRect(0, 0, 800, 800));
  EXPECT_EQ(window->frameGeometry().top(), main.bottom() + 1);
  EXPECT_EQ(window->frameGeometry().left(), main.left());
  // Closed by its close box, it is hidden as by Ctrl+M.
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(p.platform.myNumbersShown());
  EXPECT_FALSE(entries.back()->isChecked());

  // Ctrl+M over a screen, as the window system delivers it.
  p.app.Command(p.app.activeWindow(), commands::kOverdueChart);
  p.platform.topLevel()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(p.platform.topLevel()));
  QTest::keyClick(p.platform.activeClient(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(p.app.state().screenState, screens::kOverdueChart);
  // The program's window keeps its documented size.
  EXPECT_EQ(p.platform.activeClient()->size(), QSize(640, 440));
  // Ctrl+M again, in the window itself, which has the focus: hidden.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window->view(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(p.platform.myNumbersShown());
  EXPECT_EQ(p.app.state().screenState, screens::kOverdueChart);
}

// A new drawing saved on the data-entry screen: a set played in it with three or more of its
// numbers is told once (no tray here: in the window's line) and marked in the list; one with two
// is not, nor one not played in it. A correction of that drawing changes every check at once.
TEST(MyNumbers, ASavedDrawingWithThreeOrMoreMatchesIsToldOnceAndEveryCheckFollowsACorrection) {
  Program p;
  const int next = p.app.history().drawCount();
  PlayedSets sets;
  for (std::array<int, 5> numbers : {std::array<int, 5>{3, 2, 1, 20, 30},   // 3 of 1 2 3 8 9
                                     std::array<int, 5>{1, 2, 10, 20, 30},  // 2
                                     std::array<int, 5>{1, 2, 3, 8, 9}}) {  // from later on
    PlayedSet set;
    set.numbers = numbers;
    set.from = numbers[4] == 9 ? next + 1 : next;
    set.knownBefore = next;
    set.addedAt = "2027-01-04T12:00:00+00:00";
    ASSERT_EQ(AddPlayedSet(sets, set), "");
  }
  p.platform.SetPlayedSets(sets);
  p.platform.SetMyNumbersShown(true);
  MyNumbersWindow* window = p.platform.myNumbersWindow();
  ASSERT_NE(window, nullptr);
  window->hide();

  for (int id : {commands::kEnterNewOrChangeOldData, commands::kOneDrawAhead, commands::kOpenView})
    p.app.Command(p.app.activeWindow(), id);
  ASSERT_EQ(p.app.state().screenState, screens::kDataEntry);
  p.platform.PaintDue();
  for (int n : {1, 2, 3, 8, 9})
    p.ClickNumber(n);
  p.app.Command(p.app.activeWindow(), commands::kSaveNewDataAndExit);
  ASSERT_EQ(p.app.history().drawCount(), next + 1);
  EXPECT_TRUE(p.told.empty());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->noticeLine()->text(),
            QStringLiteral("Set 1 matches 3 of drawing %1.").arg(next));
  EXPECT_EQ(window->chosenDrawing(), next);
  auto cell = [window](int row, int column) {
    return window->proxy()->index(row, column).data().toString();
  };
  EXPECT_EQ(cell(0, PlayedSetsModel::kMatches), QStringLiteral("3"));
  EXPECT_EQ(cell(0, PlayedSetsModel::kNote), QStringLiteral("new: 3"));
  EXPECT_EQ(cell(1, PlayedSetsModel::kMatches), QStringLiteral("2"));
  EXPECT_EQ(cell(1, PlayedSetsModel::kNote), QString());
  EXPECT_EQ(cell(2, PlayedSetsModel::kMatches), QString());  // not played in it
  // Set 1's drawn numbers are the ones marked: 1 2 3 of 1 2 3 20 30.
  for (int place = 0; place < 5; ++place) {
    EXPECT_EQ(window->proxy()
                  ->index(0, PlayedSetsModel::kFirst + place)
                  .data(PlayedSetsModel::kMatchedRole)
                  .toBool(),
              place < 3)
        << place;
  }

  // The same drawing corrected (as the data-entry screen stores and saves it): no new note,
  // and no row left as it was.
  window->SetNotice(QString());
  ASSERT_EQ(p.app.history().StoreDraw(DrawHistory::kRecentRows, {1, 10, 20, 30, 39}),
            StoreResult::kStored);
  std::string error;
  ASSERT_TRUE(p.platform.KeepHistory(p.app.history(), &error)) << error;
  EXPECT_EQ(window->noticeLine()->text(), QString());
  EXPECT_EQ(cell(0, PlayedSetsModel::kMatches), QStringLiteral("3"));  // 1 20 30
  EXPECT_EQ(cell(1, PlayedSetsModel::kMatches), QStringLiteral("4"));  // 1 10 20 30
  EXPECT_EQ(cell(1, PlayedSetsModel::kNote), QStringLiteral("new: 4"));
  EXPECT_EQ(cell(0, PlayedSetsModel::kTotal), QStringLiteral("3"));
  EXPECT_EQ(cell(1, PlayedSetsModel::kTotal), QStringLiteral("4"));
}

}  // namespace
}  // namespace varnel::qt
