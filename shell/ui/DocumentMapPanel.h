#pragma once
// The side panel's document map: the active document's headings indented by level, with the
// expand boxes of their branches, the caret's heading highlighted; a click on a heading moves
// the caret to it, a click on its box or a double click folds or unfolds its branch. The panel
// compares its entries with the document at every refresh and repaints only on a difference.
#include <QWidget>

#include <cstdint>

#include "window/DocMapItems.h"

class TDoc;

class TDocumentMapPanel final : public QWidget {
public:
  explicit TDocumentMapPanel(QWidget* parent);

  // Follows the document (nullptr: none): its headings and the caret's heading.
  void Refresh(TDoc* doc);
  // The level filter or the text size changed: the entries are read again.
  void OptionsChanged();
  // 6550 expand all, 6551 collapse all (deselecting); on the selected headings: 6570 delete
  // (6571 with body text), 6575 make body text, 6580 select (6581 with body text), 6582 promote,
  // 6583 demote; 6585 copy the map as text.
  void RunCommand(int32_t command);
  // Whether promoting (-1) or demoting (+1) keeps every acted-on heading within the filter.
  bool CanShiftLevels(int32_t delta);
  bool HasEntries() const { return FDoc && !FItems.Items.empty(); }
  const TDocMapItems& Items() const { return FItems; }
  // The top of a visible line's row, for the tests and the clicks.
  int LineTop(int line) const;
  // The x where an entry's text starts.
  int TextStart(int32_t entry) const;
  // A wheel turn with the pointer at the screen point: over the shown map it scrolls the map's
  // lines (while they do not all fit) and the map takes it (true).
  bool TakeWheel(QPoint screenPoint, int delta, bool shift);

protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void ClickAt(QPoint point, Qt::KeyboardModifiers modifiers, bool isDouble);
  void Recalc(int32_t entry, bool followCaret);
  int RowHeight() const;
  int RowsPerPage() const;
  // Turns of 120 scroll by the system's wheel lines, or by a page with Shift or when the lines
  // fill one; smaller parts of a turn add up.
  void Wheel(int delta, bool shift);

  TDocMapItems FItems;
  TDoc* FDoc = nullptr;
  int FWheelRest = 0;
};
