#pragma once
// The list of the side panel's Bookmarks page: the bookmarks TBookmarkPanel mirrors, one row of
// 18 pixels each, the highlighted one selected; typed letters search (the matching beginning of
// a name drawn in red), Delete deletes the highlighted bookmark, a double click goes to it, and a
// name wider than the list shows whole in an in-place tooltip over its row.
#include <QListWidget>

#include <cstdint>

class TBookmarkPanel;
class TDoc;

// The in-place tooltip: the whole name over its row, on the tooltip colours.
class TBookmarkPanelHintWindow final : public QWidget {
public:
  explicit TBookmarkPanelHintWindow(QWidget* parent);
  void ShowName(const QString& name, const QRect& screenRect, const QFont& font);
  const QString& Name() const { return FName; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString FName;
};

class TBookmarkListBox final : public QListWidget {
public:
  static constexpr int kItemHeight = 18;

  TBookmarkListBox(QWidget* parent, TBookmarkPanel& panel);

  // Follows the document (nullptr: none) and shows what the list holds.
  void Refresh(TDoc* doc);
  // The rows the list shows whole.
  int32_t VisibleRows() const;
  TBookmarkPanel& Panel() { return FPanel; }
  // The in-place tooltip, nullptr until one was needed.
  TBookmarkPanelHintWindow* HintWindow() const { return FHint; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void ShowPanel();
  void ShowHint(QPoint at);

  TBookmarkPanel& FPanel;
  TBookmarkPanelHintWindow* FHint = nullptr;
  bool FFilling = false;
  uint32_t FShown = 0;  // the panel's generation the list shows
};
