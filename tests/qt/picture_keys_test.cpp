// Ctrl+C and Ctrl+Shift+S: the active screen's picture to the clipboard and into a PNG file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "app/program_screens.h"
#include "qt/qt_platform.h"
#include "qt_test_app.h"
#include "shell/application.h"

namespace varnel::qt {
namespace {

// The window's action `name`, which must answer the keys `keys`.
QAction* Key(QtPlatform& platform, const char* name, const char* keys) {
  auto* action = platform.topLevel()->findChild<QAction*>(QString::fromLatin1(name));
  EXPECT_NE(action, nullptr) << name;
  if (action != nullptr) {
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;
  }
  return action;
}

// Runs `answer` on the modal widget of type T once it is up.
template <typename T, typename Answer>
void WhenShown(Answer answer) {
  QTimer::singleShot(0, [answer] {
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(widget, nullptr);
    answer(*widget);
  });
}

struct Running {
  QtPlatform platform;
  Application app{platform, DrawHistory::Supplied(), ProgramScreens()};
  std::vector<std::string> told;

  Running() {
    platform.SetMessageHandler(
        [this](std::string_view, std::string_view text) { told.emplace_back(text); });
    platform.Attach(app);
    app.Start();
    app.Command(app.activeWindow(), commands::kFrequencyAnalyses);  // the Frequency Analyzer
    app.Command(app.activeWindow(), commands::kDraws15);            // over the last 15 draws
  }
};

TEST(PictureKeys, CtrlCCopiesTheActiveScreensPicture) {
  testing::TestApp();
  Running run;
  QAction* copy = Key(run.platform, "copyPicture", "Ctrl+C");
  ASSERT_NE(copy, nullptr);
  QGuiApplication::clipboard()->clear();
  copy->trigger();
  // The period change is due for a paint: the copy is the picture after it.
  run.platform.PaintDue();
  const QImage shown = run.platform.activeImage()->convertToFormat(QImage::Format_RGB32);
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(copied.size(), QSize(640, 440));
  EXPECT_TRUE(copied == shown);
}

TEST(PictureKeys, CtrlShiftSSavesAPngAndAsksBeforeReplacingAFile) {
  testing::TestApp();
  Running run;
  QAction* save = Key(run.platform, "savePicture", "Ctrl+Shift+S");
  ASSERT_NE(save, nullptr);
  QTemporaryDir dir;
  const QString chosen = dir.filePath(QStringLiteral("freq15"));  // the suffix is added

  QString proposed;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    proposed = dialog.selectedFiles().value(0);
    dialog.selectFile(chosen);
    static_cast<QDialog&>(dialog).accept();  // as the Save button does
  });
  save->trigger();
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("/frequency_analyzer.png")))
      << proposed.toStdString();
  const QImage written(chosen + QStringLiteral(".png"));
  ASSERT_FALSE(written.isNull());
  EXPECT_TRUE(written.convertToFormat(QImage::Format_RGB32) ==
              run.platform.activeImage()->convertToFormat(QImage::Format_RGB32));

  // An existing file: the dialog asks, and "No" leaves it as it was.
  const QString existing = dir.filePath(QStringLiteral("mine.png"));
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  bool asked = false;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      asked = true;
      box.button(QMessageBox::No)->click();
      WhenShown<QFileDialog>([](QFileDialog& again) { again.reject(); });
    });
    dialog.selectFile(existing);
    static_cast<QDialog&>(dialog).accept();  // as the Save button does
  });
  save->trigger();
  EXPECT_TRUE(asked);
  QFile kept(existing);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
  EXPECT_TRUE(run.told.empty());
}

}  // namespace
}  // namespace varnel::qt
