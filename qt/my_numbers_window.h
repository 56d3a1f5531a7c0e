#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "qt/my_numbers_model.h"

class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QSystemTrayIcon;
class QTableView;

namespace varnel::qt {

// "My numbers": a tool window beside the program's window, listing the played sets and how each
// did in the drawing chosen in it. It shows what its source gives; it computes nothing about the
// sets. The platform stands it beside the program's window (tool_place.h).
class MyNumbersWindow : public QWidget {
 public:
  struct Source {
    std::function<int()> drawCount;                  // drawings in the history
    std::function<QString(int index)> drawingName;   // "Drawing 529, Fri 2027-01-01"
    std::function<QString(int index)> drawnNumbers;  // "3 12 17 25 33"
    // Every set, checked against drawing `index` (-1 when the history holds none).
    std::function<std::vector<PlayedSetRow>(int index)> rows;
    // Removes the sets of these ids; false, with the reason, when they could not be removed.
    std::function<bool(const std::vector<int>& ids, QString* error)> remove;
  };

  MyNumbersWindow(QWidget* mainWindow, Source source);
  ~MyNumbersWindow() override;

  // Everything again from the source: the drawings offered and every row. The chosen drawing is
  // kept when the history still holds it; a drawing added since makes the newest the chosen one
  // when the newest was.
  void Refresh();
  // Chooses drawing `index` (an archive index) in the selector.
  void ChooseDrawing(int index);
  int chosenDrawing() const;
  // A line at the foot of the window, in place of the one before.
  void SetNotice(const QString& text);
  // Says `text` once without stopping anyone: a tray message where the desktop has a tray,
  // else the window's line, the window shown (showAsked) if it was not.
  void Announce(const QString& text);
  // The text, font and sizes for the zoom (1 = 100 %).
  void SetZoom(double zoom);
  // The size SetZoom gives it, and no larger than `most` from now on (where the screen has less
  // room beside the program's window): its table scrolls.
  QSize naturalSize() const;
  void FitInto(QSize most);
  // Told the frame's new corner whenever the window moves, by the user or the program.
  std::function<void(QPoint framePos)> moved;
  // Told when the window manager's close button closes it.
  std::function<void()> closed;
  // Asked to show the window without taking the focus; empty: it shows itself so.
  std::function<void()> showAsked;

  // The selected rows, in the order shown, as CSV with a header line (what Ctrl+C copies).
  QString SelectedCsv() const;
  void CopySelection() const;
  // Asks, then removes the selected sets (Delete).
  void RemoveSelection();

  QTableView* view() const { return view_; }
  QComboBox* drawingSelector() const { return selector_; }
  PlayedSetsModel* model() const { return model_; }
  QSortFilterProxyModel* proxy() const { return proxy_; }
  QLabel* noticeLine() const { return notice_; }
  QLabel* drawnLine() const { return drawn_; }

  // How a question is answered instead of a modal box (tests); empty: the box.
  using QuestionHandler = std::function<bool(const QString& text)>;
  void SetQuestionHandler(QuestionHandler handler) { question_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillSelector();
  void ShowRows();
  // Every column as wide as its widest text, at the zoom.
  void FitColumns();

  Source source_;
  QComboBox* selector_ = nullptr;
  QLabel* drawn_ = nullptr;
  QTableView* view_ = nullptr;
  PlayedSetsModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  QLabel* notice_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  QuestionHandler question_;
  double zoom_ = 1.0;
  QSize most_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  int offered_ = -1;  // the drawings the selector offers
};

}  // namespace varnel::qt
