// Taking a screen's picture out of the program: to the clipboard, or into a PNG file.

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include "qt/qt_platform.h"

namespace varnel::qt {

// Keys only, on the top-level window: the menus stay exactly as the program has always had them.
void QtPlatform::AddPictureKeys() {
  QWidget* top = topLevel();
  auto* copy = new QAction(top);
  copy->setObjectName(QStringLiteral("copyPicture"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QObject::connect(copy, &QAction::triggered, top, [this] {
    PaintDue();  // the picture as a fresh paint leaves it
    if (const QImage* image = activeImage())
      QGuiApplication::clipboard()->setImage(*image);
  });
  auto* save = new QAction(top);
  save->setObjectName(QStringLiteral("savePicture"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QObject::connect(save, &QAction::triggered, top, [this] { SavePicture(); });
  top->addActions({copy, save});
}

void QtPlatform::SavePicture() {
  QWidget* top = topLevel();
  PaintDue();
  const QImage* shown = activeImage();
  if (shown == nullptr)
    return;
  const QImage picture = *shown;
  const QString title = top->windowTitle();
  QFileDialog dialog(top, QStringLiteral("Save Picture"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("PNG pictures (*.png)"));
  // The suffix is added before the dialog asks whether to replace an existing file, so no file
  // is written over without that question.
  dialog.setDefaultSuffix(QStringLiteral("png"));
  QString name = title.toLower();
  name.replace(QLatin1Char('\''), QString()).replace(QLatin1Char(' '), QLatin1Char('_'));
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (QFileInfo(pictures).isDir())
    dialog.setDirectory(pictures);
  dialog.selectFile(name + QStringLiteral(".png"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
    Tell("Save Picture", "The picture of \"" + title.toStdString() + "\" could not be saved as " +
                             path.toStdString() + " (" + file.errorString().toStdString() + ").");
  }
}

}  // namespace varnel::qt
