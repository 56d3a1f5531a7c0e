/*
 * Hosts are listed in opening order as plain pointers, while the caller of Show owns them, so each
 * host strikes itself off when destroyed and Top() keeps finding the newest survivor. Invalidated
 * areas collect on a host until a paint clears them.
 */
#include "support/fake_platform.h"

#include <algorithm>

namespace varnel {

FakeHost::~FakeHost() {
  auto& hosts = platform_.hosts_;
  hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

std::unique_ptr<Surface> FakeHost::DrawNow() {
  ++immediateCount;
  return std::make_unique<ForwardingSurface>(drawn);
}

std::unique_ptr<WindowHost> FakePlatform::Show(MainWindow& window) {
  auto host = std::make_unique<FakeHost>(*this, window);
  // A new window starts with its whole client area due, so the first PaintDue paints it.
  host->Invalidate({0, 0, kClientWidth, kClientHeight});
  hosts_.push_back(host.get());
  return host;
}

bool FakePlatform::KeepHistory(const DrawHistory& history, std::string* error) {
  if (!keepError.empty()) {
    if (error)
      *error = keepError;
    return false;
  }
  kept.push_back(history);
  return true;
}

bool FakePlatform::KeepPlayedSet(const PlayedSet& set, std::string* error) {
  if (!keepError.empty()) {
    if (error)
      *error = keepError;
    return false;
  }
  keptSets.push_back(set);
  return true;
}

bool FakePlatform::PaintDue(Application& app) {
  if (hosts_.empty())
    return false;
  FakeHost& top = Top();
  if (top.invalidated.empty())
    return false;
  PaintActive(app);
  return true;
}

void FakePlatform::PaintActive(Application& app) {
  FakeHost& top = Top();
  // Cleared before painting, so that an area invalidated during the paint stays due for the next
  // one.
  top.invalidated.clear();
  top.painted.Clear();
  top.drawn.Clear();
  app.Paint(top.window(), top.painted);
}

}  // namespace varnel
