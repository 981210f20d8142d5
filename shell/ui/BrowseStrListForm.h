#pragma once
// The browse list's pop-up window over TBrowseListModel: painted items, scroll-button rows for a
// long list, a painted caret after the typed beginning, the keys and the mouse. It closes itself
// on a choice, on Esc and when it loses the focus to another window (a pop-up), and remembers
// where it stood.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "shell/BrowseList.h"

class TBrowseStrListForm : public QWidget {
  Q_OBJECT
public:
  TBrowseStrListForm(const std::vector<AnsiString>& strings, const QPoint& at, std::function<void(int)> chosen);
  ~TBrowseStrListForm() override;

  TBrowseListModel& Model() { return *FModel; }
  // One tick of the auto-repeat of a held scroll button, with the pointer where it is now.
  void RepeatTick();
  // The repeat timer's period.
  static constexpr int kRepeatMs = 50;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Choose();
  void CloseList();

  std::unique_ptr<TBrowseListModel> FModel;
  std::function<void(int)> FChosen;
  QImage FGlyphs;
  QTimer FRepeat;
  bool FClosing = false;
};

// Opens the list at the screen point; chosen gets the index picked. An empty list opens nothing.
// The window, or nullptr.
TBrowseStrListForm* ShowBrowseList(const std::vector<AnsiString>& strings, const QPoint& at, std::function<void(int)> chosen);
