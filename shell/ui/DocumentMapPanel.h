#pragma once
// The side panel's document map (page 0): the widget over TDocMap. It measures in DejaVu Sans at
// the chosen size, hands the map its mouse records, draws the rows, the expand boxes, the drop
// line of a move drag and the frame, and keeps the two scroll bars, the auto-scroll timer, the
// cursors, the "Level %d" hint and the in-place tooltip of a heading it cuts off. The right
// button opens the DOCMAP menu.
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "window/DocMap.h"

class QLabel;
class QMenu;
class TDoc;
class TScrollBar95;

// The in-place tooltip: the heading's whole text over its row.
class TDocMapHintWindow final : public QWidget {
public:
  explicit TDocMapHintWindow(QWidget* parent);
  void ShowText(const QString& text, const QRect& screenRect, const QFont& font);
  const QString& Text() const { return FText; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString FText;
};

class TDocumentMapPanel final : public QWidget, private IDocMapHost {
public:
  explicit TDocumentMapPanel(QWidget* parent);
  ~TDocumentMapPanel() override;

  // Follows the document (nullptr: none): its headings and the caret's heading.
  void Refresh(TDoc* doc);
  // The level filter or the text size changed: the entries are read again.
  void OptionsChanged();
  // 6550 .. 6585: the map's commands.
  void RunCommand(int32_t command);
  bool CanShiftLevels(int32_t delta);
  bool HasEntries() const { return FMap.Doc() && FMap.Items() && !FMap.Items()->Items.empty(); }
  const TDocMapItems& Items() const;
  TDocMap& Map() { return FMap; }
  // The top of a visible line's row and the x where an entry's text starts (client pixels).
  int LineTop(int line) const;
  int TextStart(int32_t entry) const;
  // A wheel turn with the pointer at the screen point: over the shown map it scrolls the map's
  // lines (while they do not all fit) and the map takes it (true).
  bool TakeWheel(QPoint screenPoint, int delta, bool shift);
  TScrollBar95* HorizontalScrollBar() const { return FHBar; }
  TScrollBar95* VerticalScrollBar() const { return FVBar; }
  TDocMapHintWindow* HintWindow() const { return FHint; }
  // The DOCMAP menu the right button shows (the main window's).
  std::function<QMenu*()> PopupMenu;
  // Header and footer editing ends (command 7200).
  std::function<void(TDoc& doc)> LeaveHeaderFooterEditing;

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // IDocMapHost
  int32_t TextWidth(const WideString& text) override;
  int32_t TextHeight() override;
  int32_t BarSize() override;
  void Repaint() override;
  void SetCursor(TMapCursor cursor) override;
  void CaptureMouse(bool on) override;
  void SetAutoScroll(bool on) override;
  void ShowValueHint(const WideString& text, int32_t x, int32_t y) override;
  void HideValueHint() override;
  void CommandStatesChanged() override;
  void LeaveHeaderFooter(TDoc& doc) override;
  int32_t WheelLines() override;

  void ApplyFontSize();
  void PlaceBars();
  TMapMouse Record(const QMouseEvent& event) const;
  void ShowTooltip(QPoint at);

  TDocMap FMap;
  TScrollBar95* FHBar = nullptr;
  TScrollBar95* FVBar = nullptr;
  QTimer FAutoScroll;
  QLabel* FValueHint = nullptr;
  TDocMapHintWindow* FHint = nullptr;
  bool FPlacingBars = false;
};
