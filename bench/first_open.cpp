// The first-open benchmark's child: a fresh process that starts as the program does, on the real
// platform layer, and runs its event loop for the given time (the main window's first paint and
// what the program does while the user reaches for a launcher), then opens one screen (the
// command ids given) and paints it twice into a fresh picture. It prints the time of the first
// paint (cold) and of the second (warm), in nanoseconds, and whether the idle work was done.

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "qt/qt_platform.h"
#include "qt_bench_support.h"

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const int idleMs = std::atoi(argv[1]);
  std::vector<int> commands;
  for (int i = 2; i < argc; ++i)
    commands.push_back(std::atoi(argv[i]));
  varnel::bench::BenchApp();
  varnel::qt::QtPlatform platform;
  varnel::Application app(platform, varnel::DrawHistory::Supplied(), varnel::ProgramScreens());
  platform.Attach(app);
  app.Start();
  QEventLoop loop;
  QTimer::singleShot(idleMs, &loop, &QEventLoop::quit);
  loop.exec();
  for (int id : commands)
    app.Command(app.activeWindow(), id);
  QImage image(varnel::kClientWidth, varnel::kClientHeight, QImage::Format_RGB32);
  image.fill(QColor(0xC0, 0xC0, 0xC0));
  auto paint = [&] {
    varnel::qt::QtSurface surface(image);
    app.Paint(app.activeWindow(), surface);
  };
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  paint();
  const auto t1 = Clock::now();
  paint();
  const auto t2 = Clock::now();
  std::printf("%lld %lld %d\n", static_cast<long long>(std::chrono::nanoseconds(t1 - t0).count()),
              static_cast<long long>(std::chrono::nanoseconds(t2 - t1).count()),
              varnel::qt::QtSurface::WarmUpGlyphs(0) ? 0 : 1);
  std::fflush(stdout);
  std::_Exit(0);
}
