// The start-up benchmark's baseline: the least a Qt Widgets program does to show a window of the
// program's size with a menu bar and one push button, ending right after its first paint has
// reached the screen, in the same way as the program under VARNEL_EXIT_AFTER_FIRST_PAINT.

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

namespace {

class Client : public QWidget {
 public:
  Client() { setFixedSize(640, 440); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    if (!painted_) {
      painted_ = true;
      QTimer::singleShot(0, [] { std::_Exit(0); });  // as the program does
    }
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(&window);
  bar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));
  layout->setMenuBar(bar);
  auto* client = new Client;
  layout->addWidget(client);
  new QPushButton(QStringLiteral("Exit"), client);
  window.setWindowTitle(QStringLiteral("Baseline"));
  window.show();
  return app.exec();
}
