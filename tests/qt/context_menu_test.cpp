// The screens' context menu: its entries, what each does, and the printed page.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <vector>

#include "app/program_screens.h"
#include "qt/print_page.h"
#include "qt/qt_platform.h"
#include "qt_process.h"
#include "qt_test_app.h"
#include "shell/application.h"
#include "shell/command_ids.h"

namespace varnel::qt {
namespace {

// Brings the program up on a chosen screen. The platform is attached before Start, and the
// commands then go in one by one as the menus would send them: the first opens a screen, later
// ones make selections on it.
struct Running {
  QtPlatform platform;
  // Must stay below platform: app is built with a reference to it, and members are destroyed in
  // reverse order, so the platform outlives the application.
  Application app{platform, DrawHistory::Supplied(), ProgramScreens()};

  explicit Running(std::vector<int> commands) {
    platform.Attach(app);
    app.Start();
    // The active window is asked for anew at each command, because a command may open a screen
    // that the next one is meant for.
    for (int id : commands)
      app.Command(app.activeWindow(), id);
    // Painting that is due is done here, so the tests can read the picture at once without running
    // an event loop.
    platform.PaintDue();
  }
};

struct Entry {
  QString text;
  QKeySequence keys;
};

// Separators are left out, so the indices and counts in the tests are those of the entries a user
// can choose.
std::vector<Entry> Entries(QMenu& menu) {
  std::vector<Entry> entries;
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator())
      entries.push_back({action->text(), action->shortcut()});
  }
  return entries;
}

// The first entry with exactly this text. When there is none it records a failure and returns
// null; that alone does not end the test, so callers assert on the pointer before they trigger it.
QAction* Named(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text)
      return action;
  }
  ADD_FAILURE() << "no entry " << text.toStdString();
  return nullptr;
}

TEST(ContextMenu, NamesItsEntriesAndTheirKeysAndOffersFiguresOnlyWhereAScreenHasThem) {
  testing::TestApp();
  {
    Running run({commands::kFrequencyAnalyses});
    std::unique_ptr<QMenu> menu = run.platform.ContextMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<Entry> entries = Entries(*menu);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].text, QStringLiteral("Copy picture"));
    EXPECT_EQ(entries[0].keys, QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(entries[1].text, QString::fromUtf8("Save picture\u2026"));
    EXPECT_EQ(entries[1].keys, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(entries[2].text, QString::fromUtf8("Print\u2026"));
    EXPECT_EQ(entries[3].text, QStringLiteral("Copy figures"));
    EXPECT_EQ(entries[4].text, QStringLiteral("What chance gives"));
    EXPECT_EQ(entries[4].keys, QKeySequence(QStringLiteral("F9")));
    EXPECT_EQ(entries[5].text, QStringLiteral("My numbers"));
    EXPECT_EQ(entries[5].keys, QKeySequence(QStringLiteral("Ctrl+M")));
    // Print... asks Qt's print dialog first (handed over here instead of opened).
    std::vector<std::string> asked;
    run.platform.SetDialogHandler([&](std::string_view name, QDialog& dialog) {
      asked.emplace_back(name);
      EXPECT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
    });
    QAction* print = Named(*menu, QString::fromUtf8("Print\u2026"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    // The handler notes each dialog by name, so this holds only if one trigger asked for exactly
    // one dialog.
    EXPECT_EQ(asked, std::vector<std::string>{"Print"});
  }
  // 0 stands for no command at all, which leaves the window the program starts with. None of these
  // three has figures, so 'Copy figures' must be missing.
  for (int launcher : {0, commands::kPatterns, commands::kRandomGenerator}) {
    Running run(launcher == 0 ? std::vector<int>{} : std::vector<int>{launcher});
    std::unique_ptr<QMenu> menu = run.platform.ContextMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<Entry> entries = Entries(*menu);
    // The generator's set can be kept from its screen.
    const bool generator = launcher == commands::kRandomGenerator;
    ASSERT_EQ(entries.size(), generator ? 6u : 5u) << launcher;
    EXPECT_EQ(entries[2].text, QString::fromUtf8("Print\u2026"));
    if (generator) {
      EXPECT_EQ(entries[3].text, QStringLiteral("Keep as my numbers"));
      EXPECT_EQ(entries[3].keys, QKeySequence(QStringLiteral("Ctrl+K")));
    }
    // The last two entries are counted from the end, since the generator's extra entry shifts
    // them: 'What chance gives' is at 6 - 2 = 4 there and at 5 - 2 = 3 on the others.
    EXPECT_EQ(entries[entries.size() - 2].text, QStringLiteral("What chance gives"));
    EXPECT_EQ(entries.back().text, QStringLiteral("My numbers"));
    EXPECT_EQ(entries.back().keys, QKeySequence(QStringLiteral("Ctrl+M")));
  }
}

TEST(ContextMenu, OpensOnARightClickOnTheClientAreaAndFromTheKeyboard) {
  testing::TestApp();
  Running run({commands::kOverdueChart});
  int opened = 0;
  run.platform.SetMenuHandler([&](QMenu& menu) {
    ++opened;
    EXPECT_EQ(Entries(menu).size(), 6u);
  });
  QWidget* client = run.platform.activeClient();
  const QPoint inside(100, 100);
  QContextMenuEvent click(QContextMenuEvent::Mouse, inside, client->mapToGlobal(inside));
  // sendEvent delivers the event before it returns, so the count can be checked on the next line.
  QApplication::sendEvent(client, &click);
  EXPECT_EQ(opened, 1);
  // The action is found by its object name, so renaming it in the window breaks this lookup.
  auto* keys = run.platform.topLevel()->findChild<QAction*>(QStringLiteral("openContextMenu"));
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(keys->shortcuts().contains(QKeySequence(QStringLiteral("Shift+F10"))));
  EXPECT_TRUE(keys->shortcuts().contains(QKeySequence(Qt::Key_Menu)));
  keys->trigger();
  EXPECT_EQ(opened, 2);
  // A right click on the window's own frame, off the client area, opens nothing.
  QWidget* top = run.platform.topLevel();
  // A point 5 pixels below the client area's bottom edge, carried over screen coordinates into
  // those of the top-level window, which gets the event directly.
  const QPoint outside = top->mapFromGlobal(client->mapToGlobal(QPoint(0, client->height() + 5)));
  QContextMenuEvent below(QContextMenuEvent::Mouse, outside, top->mapToGlobal(outside));
  QApplication::sendEvent(top, &below);
  EXPECT_EQ(opened, 2);
}

TEST(ContextMenu, CopyPictureCopiesTheScreensPicture) {
  testing::TestApp();
  Running run({commands::kFrequencyAnalyses, commands::kDraws30});
  std::unique_ptr<QMenu> menu = run.platform.ContextMenu();
  // Emptied first, so that a picture left by an earlier test cannot pass for this one.
  QGuiApplication::clipboard()->clear();
  QAction* copy = Named(*menu, QStringLiteral("Copy picture"));
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  // QImage's comparison also looks at the format, and a clipboard may hand back another one than
  // was put in. Both sides are therefore brought to RGB32.
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(copied.size(), QSize(640, 440));
  EXPECT_TRUE(copied == run.platform.activeImage()->convertToFormat(QImage::Format_RGB32));
}

// Each screen's figures, copied from the menu, against what varnel-history prints for the same
// selections, given on its command line.
TEST(ContextMenu, CopyFiguresCopiesWhatTheCompanionPrints) {
  testing::TestApp();
  struct Case {
    std::vector<int> commands;
    QStringList args;
  };
  // Commands and arguments of a row must name the same selection. Numbers are offsets from
  // kNumberToTest1, so + 22 is number 23. Draws are indices into the archive: eight back from 526
  // is 518, one ahead of 0 is 1.
  const std::vector<Case> cases = {
      {{commands::kFrequencyAnalyses}, {"frequency-analyzer"}},
      {{commands::kFrequencyAnalyses, commands::kDraws15}, {"frequency-analyzer", "--period", "5"}},
      {{commands::kRegressionAnalyses, commands::kNumberToTest1 + 22},
       {"regression-analyzer", "--number", "23"}},
      {{commands::kConjunctionAnalyses, commands::kDraws30, commands::kNumberToTest1 + 6},
       {"conjunction-analyzer", "--period", "4", "--number", "7"}},
      {{commands::kOverdueChart}, {"overdue-chart"}},
      {{commands::kSkippingHabitTable, commands::kSinceJanuary17, commands::kNumberToTest1 + 11},
       {"skipping-habit", "--period", "6", "--number", "12"}},
      // The date selectors start at the newest of the 527 draws (index 526) for the chart and
      // at the first for the graph.
      {{commands::kFrequencyChart, commands::kEightDrawsBack, commands::kOpenView},
       {"frequency-chart", "--draw", "518"}},
      {{commands::kArchivesAndTrendAnalyses, commands::kOneDrawAhead, commands::kOpenView},
       {"trend-graph", "--draw", "1", "--number", "1"}},
  };
  QTemporaryDir data;  // an empty data folder: the built-in history, as the window has
  ASSERT_TRUE(data.isValid());
  QTemporaryDir runtime;
  for (const Case& c : cases) {
    Running run(c.commands);
    std::unique_ptr<QMenu> menu = run.platform.ContextMenu();
    QAction* figures = Named(*menu, QStringLiteral("Copy figures"));
    ASSERT_NE(figures, nullptr) << c.args.join(' ').toStdString();
    QGuiApplication::clipboard()->clear();
    figures->trigger();
    const testing::Finished printed = testing::RunToEnd(
        QStringLiteral(VARNEL_HISTORY_EXE),
        QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("figures")} + c.args,
        testing::HeadlessEnvironment(runtime.path()));
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // Without this, two empty texts would be equal and pass the comparison below.
    EXPECT_GE(printed.out.count(QLatin1Char('\n')), 6);  // a header and rows
    EXPECT_EQ(QGuiApplication::clipboard()->text(), printed.out) << c.args.join(' ').toStdString();
  }
}

TEST(ContextMenu, ThePrintedPageCarriesTheTitleTheSelectionAndTheDate) {
  testing::TestApp();
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  struct Case {
    std::vector<int> commands;
    const char* title;
    const char* selection;
  };
  // A screen with a number to test shows number 1 until one is chosen, as the third row expects,
  // and the chart without selections gives an empty text.
  const std::vector<Case> cases = {
      {{commands::kFrequencyAnalyses, commands::kDraws15},
       "Frequency Analyzer",
       "the last 15 draws"},
      {{commands::kConjunctionAnalyses, commands::kDraws65, commands::kNumberToTest1 + 6},
       "Conjunction Analyzer",
       "the last 65 draws, number 7"},
      {{commands::kSkippingHabitTable, commands::kSinceJanuary17},
       "Skipping Habit Table",
       "all 527 draws, number 1"},
      {{commands::kOverdueChart}, "'OVERDUE' Chart", ""},
  };
  for (const Case& c : cases) {
    Running run(c.commands);
    const PrintPage page = run.platform.ActivePrintPage();
    EXPECT_EQ(page.title, QString::fromLatin1(c.title));
    EXPECT_EQ(page.selection, QString::fromLatin1(c.selection));
    EXPECT_EQ(page.printed.toString(Qt::ISODate), today);
    EXPECT_TRUE(page.picture.convertToFormat(QImage::Format_RGB32) ==
                run.platform.activeImage()->convertToFormat(QImage::Format_RGB32));
  }
  // A page with no selection has the date alone as its caption; the dot appears only when there is
  // something to put before it.
  PrintPage page;
  page.printed = QDate(2027, 1, 4);
  EXPECT_EQ(PrintPageCaption(page), QStringLiteral("printed 2027-01-04"));
  page.selection = QStringLiteral("the last 15 draws");
  EXPECT_EQ(PrintPageCaption(page),
            QString::fromUtf8("the last 15 draws \u00b7 printed 2027-01-04"));
}

TEST(ContextMenu, ThePageHoldsThePictureWholeBelowItsTextAndPrintsToPdf) {
  testing::TestApp();
  Running run({commands::kFrequencyAnalyses});
  const PrintPage page = run.platform.ActivePrintPage();
  // The 640 by 440 picture doubled is 1280 by 880, which leaves 1000 - 880 = 120 rows of the sheet
  // for the text.
  QImage sheet(1280, 1000, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    // The painter has a block of its own so that it has finished with the sheet before the pixels
    // are read.
    QPainter painter(&sheet);
    PaintPrintPage(painter, sheet.rect(), page);
  }
  // Twice the picture's size fills the width; somewhere below the text it is there, pixel for
  // pixel doubled, and above it the text has left ink.
  const QImage doubled = page.picture.convertToFormat(QImage::Format_RGB32)
                             .scaled(1280, 880, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  int found = -1;
  // Tries each row from 0 to 120 at which the doubled picture still fits and stops at the first
  // exact match. If there is none, found stays -1 and the assertion after the loop fails.
  for (int y = 0; y + 880 <= sheet.height() && found < 0; ++y) {
    if (sheet.copy(0, y, 1280, 880) == doubled)
      found = y;
  }
  ASSERT_GT(found, 20);
  bool ink = false;
  for (int y = 0; y < found && !ink; ++y) {
    // One pixel darker than mid grey in the left 400 columns above the picture is enough; the
    // sheet was filled white, so it can only come from the page's painting.
    for (int x = 0; x < 400 && !ink; ++x)
      ink = qGray(sheet.pixel(x, y)) < 128;
  }
  EXPECT_TRUE(ink);

  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  // With PDF output and a file name the test needs no printer, and the result can be read back.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(PrintOnePage(printer, page));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // Counts the page objects. The character after '/Page' is part of each pattern because the page
  // tree is marked '/Type /Pages', which would otherwise be counted too.
  EXPECT_EQ(
      bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

}  // namespace
}  // namespace varnel::qt
