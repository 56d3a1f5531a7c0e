// The played sets on the desktop: the My numbers window, keeping the generator's set, and the
// note when a new drawing brings a set three or more of its numbers.

#include <QAction>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>

#include "history/draw_calendar.h"
#include "qt/my_numbers_window.h"
#include "qt/qt_platform.h"
#include "shell/application.h"
#include "storage/journal_store.h"
#include "storage/ticket_store.h"

namespace varnel::qt {
namespace {

QString DrawingName(int index) {
  return QStringLiteral("Drawing %1, %2")
      .arg(index)
      .arg(QString::fromStdString(DateText(index)).simplified());
}

QString NumbersText(const std::array<int, 5>& numbers) {
  QStringList texts;
  for (int n : numbers)
    texts << QString::number(n);
  return texts.join(QLatin1Char(' '));
}

QString DrawnText(const Draw& draw) {
  std::array<int, 5> numbers{};
  for (int slot = 1; slot <= kNumbersPerDraw; ++slot)
    numbers[static_cast<std::size_t>(slot - 1)] = draw[slot];
  SortNumbers(numbers);
  return NumbersText(numbers);
}

}  // namespace

MyNumbersWindow* QtPlatform::myNumbersWindow() const {
  return myNumbers_.data();
}

MyNumbersWindow& QtPlatform::MyNumbers() {
  if (myNumbers_)
    return *myNumbers_;
  MyNumbersWindow::Source source;
  source.drawCount = [this] { return app_ != nullptr ? app_->history().drawCount() : 0; };
  source.drawingName = [](int index) { return DrawingName(index); };
  source.drawnNumbers = [this](int index) {
    return app_ != nullptr ? DrawnText(app_->history().Archive(index)) : QString();
  };
  source.rows = [this](int index) {
    return app_ != nullptr ? PlayedSetRows(playedSets_.sets, app_->history(), index, newDrawing_)
                           : std::vector<PlayedSetRow>{};
  };
  source.remove = [this](const std::vector<int>& ids, QString* error) {
    return RemovePlayedSets(ids, error);
  };
  myNumbers_ = new MyNumbersWindow(topLevel(), std::move(source));
  myNumbers_->SetZoom(zoom_);
  myNumbers_->moved = [this](QPoint framePos) { ToolWindowMoved(MyNumbersSide(), framePos); };
  myNumbers_->closed = [this] { SetMyNumbersShown(false); };
  myNumbers_->showAsked = [this] { SetMyNumbersShown(true); };
  // The key works in either window.
  if (auto* toggle = topLevel()->findChild<QAction*>(QStringLiteral("myNumbers")))
    myNumbers_->addAction(toggle);
  return *myNumbers_;
}

void QtPlatform::TogglePlayedSets() {
  RunStartWork();  // the sets read at start, before they are shown
  // Asked for by the user: it takes the keyboard, for its list's Ctrl+C and Delete.
  SetMyNumbersShown(!myNumbersWanted_, true);
}

void QtPlatform::SetPlayedSets(PlayedSets sets) {
  playedSets_ = std::move(sets);
  if (app_ != nullptr)
    checkedDrawCount_ = app_->history().drawCount();
  newDrawing_ = -1;
  if (myNumbers_)
    myNumbers_->Refresh();
}

bool QtPlatform::SavePlayedSets(const PlayedSets& sets, const std::string& action,
                                std::string* error) {
  if (ticketStore_ == nullptr) {
    if (error)
      *error = "no place to keep the played sets was set up";
    return false;
  }
  const bool kept = ticketStore_->Save(sets, error, action);
  if (kept)
    playedSets_ = sets;
  if (const std::string notice = ticketStore_->TakeNotice(); !notice.empty())
    Tell("Varnel Lottery Analyzer", notice);
  return kept;
}

bool QtPlatform::KeepPlayedSet(const PlayedSet& set, std::string* error) {
  RunStartWork();  // the sets read at start, before one is added to them
  PlayedSet kept = set;
  kept.addedAt = storage::JournalTimeNow();
  PlayedSets sets = playedSets_;
  int id = 0;
  if (std::string why = AddPlayedSet(sets, kept, &id); !why.empty()) {
    if (error)
      *error = why;
    return false;
  }
  if (!SavePlayedSets(sets, storage::AddSetAction(id), error))
    return false;
  // Said in the window's line, the window shown without taking the focus from the screen.
  MyNumbersWindow& window = MyNumbers();
  window.Refresh();
  window.SetNotice(QStringLiteral("Set %1 kept: %2, played from drawing %3 on.")
                       .arg(id)
                       .arg(NumbersText(set.numbers))
                       .arg(set.from));
  SetMyNumbersShown(true);
  return true;
}

bool QtPlatform::RemovePlayedSets(const std::vector<int>& ids, QString* error) {
  PlayedSets sets = playedSets_;
  for (int id : ids) {
    if (!RemovePlayedSet(sets, id)) {
      if (error)
        *error = QStringLiteral("there is no set %1").arg(id);
      return false;
    }
  }
  // One journal entry a set, so that undo takes back one removal at a time, as for an add.
  for (int id : ids) {
    PlayedSets step = playedSets_;
    RemovePlayedSet(step, id);
    std::string why;
    if (!SavePlayedSets(step, storage::RemoveSetAction(id), &why)) {
      if (error)
        *error = QString::fromStdString(why);
      if (myNumbers_)
        myNumbers_->Refresh();
      return false;
    }
  }
  return true;
}

void QtPlatform::CheckPlayedSets(const DrawHistory& history) {
  const int count = history.drawCount();
  const bool added = checkedDrawCount_ >= 0 && count > checkedDrawCount_;
  checkedDrawCount_ = count;
  if (added)
    newDrawing_ = count - 1;
  else if (newDrawing_ >= count)
    newDrawing_ = -1;
  if (myNumbers_)
    myNumbers_->Refresh();
  if (!added)
    return;
  QStringList news;
  for (const PlayedSetRow& row :
       PlayedSetRows(playedSets_.sets, history, newDrawing_, newDrawing_)) {
    if (row.note.isEmpty() || !row.matches)  // the rows say which sets have news
      continue;
    QString name = QStringLiteral("Set %1").arg(row.set.id);
    if (!row.set.name.empty())
      name += QStringLiteral(" (") + QString::fromStdString(row.set.name) + QLatin1Char(')');
    news << name + QStringLiteral(" matches %1 of drawing %2").arg(*row.matches).arg(newDrawing_);
  }
  if (!news.isEmpty())
    MyNumbers().Announce(news.join(QStringLiteral("; ")) + QLatin1Char('.'));
}

}  // namespace varnel::qt
