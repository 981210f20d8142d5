#pragma once
// The Sections page of the side panel: the list of the active document's sections and, below
// it, the "Section properties:" box, which shows the marked-up summary of the highlighted
// section (TSectPropLines breaks and hit-tests it) with links, check boxes and groups that fold.
// What a click does belongs to the program: the panel hands the link's code on.
#include <QCursor>
#include <QListWidget>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "dialogs/SectPropLines.h"

class QLabel;
class QScrollBar;

class TSectPropBox : public QWidget {
  Q_OBJECT
public:
  explicit TSectPropBox(QWidget* parent = nullptr);

  // A new text (code page 1252 with the summary's markup): laid out and painted when it differs.
  void SetText(const AnsiString& text);
  const AnsiString& Text() const { return FLines.Text; }
  // Lines broken for the box's width, with the scroll bar when they do not all show.
  void LayoutLines();
  void SetVisibleLines(int32_t lines) { FLines.VisibleLines = std::max(1, lines); }
  int32_t LineHeight() const { return FLines.LineHeight; }
  const TSectPropLines& Lines() const { return FLines; }
  // The link under a point of the box (nullptr: none).
  const TSectPropHLink* LinkAt(const QPoint& point) const { return FLines.LinkAt(point.x(), point.y()); }
  // Where a link's text starts in the box (the point a test clicks); (-1, -1) when not shown.
  QPoint LinkPoint(int32_t code) const;

  QScrollBar* ScrollBar;
  // The program's pointing hand, shown over links that change something.
  QCursor FingerCursor{Qt::PointingHandCursor};
  // Button up over a single-click link, and a double click on a double-click link of a group
  // (codes 0 to 5): the link's code and the point in global coordinates.
  std::function<void(int32_t code, QPoint global)> OnLinkClick;
  std::function<void(int32_t code)> OnGroupDoubleClick;

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TSectPropMeasure Measure() const;
  void DrawLine(QPainter& painter, const TSectPropLine& line, int y) const;

  TSectPropLines FLines;
  QFont FFont;
  QFont FBold;
  bool FScrolling = false;
};

class TSectionPanel : public QWidget {
  Q_OBJECT
public:
  explicit TSectionPanel(QWidget* parent = nullptr);

  static constexpr int kItemHeight = 18;
  // "Section 1" ... for count sections, the highlighted one (-1: none) selected and the top row
  // set; the rows are made anew only when their number changes.
  void SetSections(int32_t count, int32_t highlighted, int32_t top);
  // The row the user highlighted, -1 when none.
  int32_t Highlighted() const;
  int32_t TopIndex() const;
  // Places the children for the panel's size: the list at most 100 pixels (40% of the height)
  // high, the box filling whole lines below "Section properties:".
  void Arrange();

  QLabel* SectionsLbl;
  QListWidget* SectionList;
  QLabel* PropertiesLbl;
  TSectPropBox* PropBox;

  // A row clicked (highlighted by the user) and double-clicked (command 15675 follows).
  std::function<void(int32_t section)> OnHighlight;
  std::function<void(int32_t section)> OnDoubleClick;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  bool FFilling = false;
};
