/*
 * Puts the document map on screen and feeds it. Mouse, wheel, timer and size events go to FMap,
 * which calls back through the host methods for text measures, cursors, mouse capture, the
 * auto-scroll timer, hints and repaints. The map holds the scroll positions, and PlaceBars copies
 * them to the two scroll bars after calls that may have changed them. Painting reads the map's
 * items and places them with LineTop and TextStart.
 */
#include "shell/ui/DocumentMapPanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <array>

#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ui/ScrollBar95.h"
#include "document/Doc.h"
#include "document/view/DocView.h"
#include "window/ui/DocFormCursorImages.h"

namespace {

// Point sizes in falling order: option 0 gives 16 points, option 4 gives 8.
constexpr std::array<int, 5> kFontSizes = {16, 14, 11, 9, 8};  // by "DocMap_FntSize"
constexpr int kCursorDragText = 8;
constexpr int kCursorFinger = 20;
constexpr int kCursorShiftHor = 41;
constexpr int kAutoScrollMs = 200;

QString ToQString(const WideString& text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// Right and Bottom lie just outside a TRect, while QRect counts them in: Left 10 and Right 26 give
// a width of 16 and a QRect::right() of 25.
QRect MapBarRect(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top); }

// Read from the options at each call, so a changed filter counts from the next paint on.
int LevelFilter() { return Options().View.DocMap_Lvls; }

}  // namespace

// ---------------------------------------------------------------------------- TDocMapHintWindow

TDocMapHintWindow::TDocMapHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // The hint must not take the focus from the window the user is working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("DocMapHintWindow"));
}

void TDocMapHintWindow::ShowText(const QString& text, const QRect& screenRect, const QFont& font) {
  FText = text;
  setFont(font);
  setGeometry(screenRect);
  show();
  // A hint that is already visible at the same place gets no paint event from show(), so a new
  // text needs its own update.
  update();
}

void TDocMapHintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  painter.setPen(palette().color(QPalette::ToolTipText));
  // The two pixels on the left match the inset of the row text in paintEvent, so the hint's text
  // lines up with the heading beneath it.
  painter.drawText(QRect(2, 0, width() - 2, height()), Qt::AlignVCenter, FText);
}

// ---------------------------------------------------------------------------- TDocumentMapPanel

TDocumentMapPanel::TDocumentMapPanel(QWidget* parent) : QWidget(parent), FMap(*this) {
  setObjectName(QStringLiteral("DocumentMap"));
  setMinimumWidth(172);
  // Without tracking, Qt reports moves only while a button is down, and the map would not see the
  // pointer pass over its rows.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Base));
  setPalette(colours);
  ApplyFontSize();
  FHBar = new TScrollBar95(Qt::Horizontal, this);
  FVBar = new TScrollBar95(Qt::Vertical, this);
  FHBar->hide();
  FVBar->hide();
  connect(FHBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (!FPlacingBars) FMap.ScrollBarChange(false, value);
  });
  // Only changes made by the user go to the map; values written by PlaceBars are stopped by the
  // flag.
  connect(FVBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (!FPlacingBars) FMap.ScrollBarChange(true, value);
  });
  FAutoScroll.setInterval(kAutoScrollMs);
  // The timer step can scroll the map, so the bars are brought up to date after it.
  connect(&FAutoScroll, &QTimer::timeout, this, [this] {
    FMap.Timer();
    PlaceBars();
  });
}

TDocumentMapPanel::~TDocumentMapPanel() = default;

void TDocumentMapPanel::ApplyFontSize() {
  // DejaVu Sans covers the scripts headings are written in.
  QFont mapFont(QStringLiteral("DejaVu Sans"));
  // The clamp keeps a stored option outside 0..4 from indexing past the table: 7 is taken as 4 and
  // gives 8 points.
  mapFont.setPointSize(kFontSizes[static_cast<size_t>(std::clamp(Options().View.DocMap_FntSize, 0, 4))]);
  setFont(mapFont);
}

const TDocMapItems& TDocumentMapPanel::Items() const {
  // Shared empty list, static so that the returned reference stays valid when the map has no
  // items.
  static const TDocMapItems kNone;
  return FMap.Items() ? *FMap.Items() : kNone;
}

int TDocumentMapPanel::LineTop(int line) const { return TDocMap::kTopMargin + (line - FMap.TopLine()) * FMap.RowHeight(); }

int TDocumentMapPanel::TextStart(int32_t entry) const {
  return TDocMap::kIndent * FMap.DrawnLevel(entry) + TDocMap::kTextLeft - FMap.HorizontalScroll();
}

void TDocumentMapPanel::Refresh(TDoc* doc) {
  // The map gets the current size first, so that the refresh works with the room there really is.
  FMap.SetSize(width(), height());
  FMap.Refresh(doc);
  PlaceBars();
}

void TDocumentMapPanel::OptionsChanged() {
  ApplyFontSize();
  // The filter changed: no entry of any document stays selected, and the list is taken again.
  if (FMap.Items())
    for (TDocMapItem& item : FMap.Items()->Items) item.Selected = false;
  // Fetched before Forget, because the same document is handed to Refresh afterwards.
  TDoc* doc = FMap.Doc();
  FMap.Forget();
  Refresh(doc);
}

void TDocumentMapPanel::RunCommand(int32_t command) {
  FMap.RunCommand(command);
  PlaceBars();
  update();
}

bool TDocumentMapPanel::CanShiftLevels(int32_t delta) { return FMap.CanShiftLevels(delta); }

bool TDocumentMapPanel::TakeWheel(QPoint screenPoint, int delta, bool shift) {
  // The point is in screen coordinates. False leaves the wheel turn to the caller; true means it
  // was handed to the map, whether or not the map could scroll further.
  if (!isVisible() || !rect().contains(mapFromGlobal(screenPoint))) return false;
  FMap.Wheel(delta, shift);
  PlaceBars();
  return true;
}

void TDocumentMapPanel::PlaceBars() {
  // setRange and setValue can both emit valueChanged. The flag keeps the constructor's handlers
  // from passing these values back to the map as scrolling by the user.
  FPlacingBars = true;
  const TMapBar& h = FMap.HorizontalBar();
  const TMapBar& v = FMap.VerticalBar();
  FHBar->setVisible(h.Visible);
  if (h.Visible) {
    FHBar->setGeometry(MapBarRect(h.Bounds));
    // The range ends where the last page begins: Max 100 and Page 30 give 0..70. A page larger
    // than the content gives 0 and not a negative end.
    FHBar->setRange(0, std::max(0, h.Max - h.Page));
    FHBar->SetPageSize(h.Page);
    FHBar->setSingleStep(h.SmallStep);
    // Comes after setRange, since Qt clamps a value to the range in force at that moment.
    FHBar->setValue(FMap.HorizontalScroll());
  }
  FVBar->setVisible(v.Visible);
  if (v.Visible) {
    FVBar->setGeometry(MapBarRect(v.Bounds));
    FVBar->setRange(0, std::max(0, v.Max - v.Page));
    FVBar->SetPageSize(v.Page);
    FVBar->setSingleStep(v.SmallStep);
    FVBar->setValue(FMap.TopLine());
  }
  FPlacingBars = false;
}

// ---- IDocMapHost

int32_t TDocumentMapPanel::TextWidth(const WideString& text) { return QFontMetrics(font()).horizontalAdvance(ToQString(text)); }

int32_t TDocumentMapPanel::TextHeight() { return QFontMetrics(font()).height(); }

int32_t TDocumentMapPanel::BarSize() { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void TDocumentMapPanel::Repaint() {
  PlaceBars();
  update();
}

void TDocumentMapPanel::SetCursor(TMapCursor cursor) {
  switch (cursor) {
    case TMapCursor::Finger: setCursor(DocCursor(kCursorFinger)); break;
    case TMapCursor::ShiftHor: setCursor(DocCursor(kCursorShiftHor)); break;
    case TMapCursor::DragText: setCursor(DocCursor(kCursorDragText)); break;
    // Unsetting lets the cursor of the parent widget show through again.
    case TMapCursor::Arrow: unsetCursor(); break;
  }
}

// The grab is released only if this panel holds it, so a late call does not take the mouse from
// another widget.
void TDocumentMapPanel::CaptureMouse(bool on) {
  if (on)
    grabMouse();
  else if (QWidget::mouseGrabber() == this)
    releaseMouse();
}

// Starting a QTimer that is already running restarts its interval, so a repeated call with true
// puts off the next step.
void TDocumentMapPanel::SetAutoScroll(bool on) {
  if (on)
    FAutoScroll.start();
  else
    FAutoScroll.stop();
}

void TDocumentMapPanel::ShowValueHint(const WideString& text, int32_t x, int32_t y) {
  // Made at first use and then reused; as a child of the panel it is deleted with it.
  if (!FValueHint) {
    FValueHint = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    FValueHint->setAttribute(Qt::WA_ShowWithoutActivating);
    FValueHint->setObjectName(QStringLiteral("DocMapLevelHint"));
  }
  FValueHint->setText(ToQString(text));
  FValueHint->adjustSize();
  // x and y are client coordinates, but the label is a window of its own and is placed on the
  // screen.
  FValueHint->move(mapToGlobal(QPoint(x, y)));
  FValueHint->show();
}

void TDocumentMapPanel::HideValueHint() {
  if (FValueHint) FValueHint->hide();
}

void TDocumentMapPanel::CommandStatesChanged() { MessageShell().InvalidateCommandStates(); }

void TDocumentMapPanel::LeaveHeaderFooter(TDoc& doc) {
  if (LeaveHeaderFooterEditing) LeaveHeaderFooterEditing(doc);
}

int32_t TDocumentMapPanel::WheelLines() { return QApplication::styleHints()->wheelScrollLines(); }

// ---- events

bool TDocumentMapPanel::event(QEvent* event) {
  // Returning true marks the event as handled even when no hint is shown, so Qt's own tooltip
  // handling stays out.
  if (event->type() == QEvent::ToolTip) {
    ShowTooltip(static_cast<QHelpEvent*>(event)->pos());
    return true;
  }
  return QWidget::event(event);
}

void TDocumentMapPanel::ShowTooltip(QPoint at) {
  WideString text;
  TRect rect;
  // True when the panel's left edge lies more than 10 pixels right of the screen origin; the map
  // takes it into account when it works out the hint.
  const bool farFromEdge = mapToGlobal(QPoint(0, 0)).x() > 10;
  // On success the map fills in the text and its client rectangle; otherwise a hint left from
  // another row is hidden.
  if (!FMap.TooltipAt(at.x(), at.y(), farFromEdge, text, rect)) {
    if (FHint) FHint->hide();
    return;
  }
  if (!FHint) FHint = new TDocMapHintWindow(this);
  FHint->ShowText(ToQString(text), QRect(mapToGlobal(QPoint(rect.Left, rect.Top)), QSize(rect.Right - rect.Left, rect.Bottom - rect.Top)),
                  font());
}

void TDocumentMapPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FMap.SetSize(width(), height());
  PlaceBars();
}

TMapMouse TDocumentMapPanel::Record(const QMouseEvent& event) const {
  TMapMouse mouse;
  const QPoint at = event.position().toPoint();
  mouse.X = at.x();
  mouse.Y = at.y();
  if (event.modifiers() & Qt::ShiftModifier) mouse.Shift |= mssShift;
  if (event.modifiers() & Qt::ControlModifier) mouse.Shift |= mssCtrl;
  // buttons() holds the buttons still down after the event, so the record of a left release has no
  // mssLeft.
  if (event.buttons() & Qt::LeftButton) mouse.Shift |= mssLeft;
  return mouse;
}

void TDocumentMapPanel::mousePressEvent(QMouseEvent* event) {
  if (FHint) FHint->hide();
  // PopupMenu may be unset or give no menu; CancelMode runs in either case. exec returns only when
  // the menu has closed.
  if (event->button() == Qt::RightButton) {
    // The menu first, then whatever drag was under way ends.
    if (QMenu* menu = PopupMenu ? PopupMenu() : nullptr) menu->exec(event->globalPosition().toPoint());
    FMap.CancelMode();
    return;
  }
  if (event->button() == Qt::LeftButton) FMap.MouseDown(Record(*event));
}

void TDocumentMapPanel::mouseMoveEvent(QMouseEvent* event) {
  FMap.MouseMove(Record(*event));
  if (FMap.Dragging()) PlaceBars();
}

void TDocumentMapPanel::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button must not end a drag made with the left one.
  if (event->button() != Qt::LeftButton) return;
  FMap.MouseUp(Record(*event));
  PlaceBars();
}

void TDocumentMapPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FMap.DoubleClick(Record(*event));
  PlaceBars();
}

void TDocumentMapPanel::leaveEvent(QEvent* event) {
  if (FHint) FHint->hide();
  QWidget::leaveEvent(event);
}

void TDocumentMapPanel::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // A purely horizontal turn has y = 0, and its x value is used instead: (120, 0) scrolls by 120.
  FMap.Wheel(angle.y() != 0 ? angle.y() : angle.x(), (event->modifiers() & Qt::ShiftModifier) != 0);
  PlaceBars();
  // Accepting keeps the turn from being passed on to the parent widget.
  event->accept();
}

void TDocumentMapPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect whole = rect();
  // The list area: inside the frame, less the shown bars.
  QRect area = whole.adjusted(2, 2, -2, -2);
  // QRect::right() is inclusive: a bar starting at x = 150 leaves the area ending at 149.
  if (FVBar->isVisible()) area.setRight(FVBar->geometry().left() - 1);
  if (FHBar->isVisible()) area.setBottom(FHBar->geometry().top() - 1);
  painter.fillRect(area, palette().color(QPalette::Base));
  painter.save();
  painter.setClipRect(area);
  const QFontMetrics metrics(font());
  const int rowHeight = FMap.RowHeight();
  const TDocMapItems* items = FMap.Items();
  // The list can also be empty because the level filter hides every heading; the same text is
  // shown then.
  if (!items || items->Visible.empty()) {
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(QRect(7 - FMap.HorizontalScroll(), TDocMap::kTopMargin, width(), rowHeight), Qt::AlignVCenter,
                     ToQString(kNoHeadingText));
  } else {
    // While no entry is selected, the current heading takes the highlight in place of a selection.
    const bool noneSelected =
        std::none_of(items->Items.begin(), items->Items.end(), [](const TDocMapItem& item) { return item.Selected; });
    for (int line = items->TopLine; line < static_cast<int>(items->Visible.size()); ++line) {
      const int y = LineTop(line);
      // Rows only go further down from here, so the first one below the area ends the loop.
      if (y > area.bottom()) break;
      // Visible maps a shown line to an index in Items; Selected, Collapsed and Current go by that
      // index, not by the line.
      const int32_t entry = items->Visible[static_cast<size_t>(line)];
      const TDocMapItem& item = items->Items[static_cast<size_t>(entry)];
      const int x = TextStart(entry);
      if (items->HasShownChildren(entry, LevelFilter())) {
        // drawRect paints one pixel more than the rectangle's size, so 8 by 8 becomes a 9 pixel
        // box. In a row of 17 it starts at (17 - 9) / 2 = 4 and leaves 4 pixels below.
        const QRect box(x - 11, y + (rowHeight - 9) / 2, 8, 8);
        painter.fillRect(box, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawRect(box);
        const int middleY = box.top() + 4;
        painter.drawLine(box.left() + 2, middleY, box.left() + 6, middleY);
        // The upright stroke turns the minus into a plus while the children are folded away.
        if (item.Collapsed) painter.drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.top() + 6);
      }
      const QString text = ToQString(item.Text);
      const QRect textRect(x, y, metrics.horizontalAdvance(text) + 4, rowHeight);
      const bool highlighted = item.Selected || (noneSelected && entry == items->Current);
      painter.fillRect(textRect, palette().color(highlighted ? QPalette::Highlight : QPalette::Base));
      painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::ButtonText));
      painter.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter, text);
      if (entry == items->Current) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        // One pixel less in width and height, as drawRect would otherwise draw its right and
        // bottom edges outside the filled rectangle.
        painter.drawRect(textRect.adjusted(0, 0, -1, -1));
      }
    }
    // The drop line of a move drag, two pixels inverted across the area.
    if (FMap.Dragging() && FMap.DragKind() == TDocMap::kDragKindMove && FMap.DropLine() >= 0) {
      const int y = (FMap.DropLine() - items->TopLine) * rowHeight + 4;
      // XOR with white inverts what is already painted, so the line shows on plain and highlighted
      // rows alike. The normal mode has to come back before anything else is drawn.
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter.fillRect(QRect(area.left(), y, area.width(), 2), Qt::white);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  // Ends the clipping to the list area; the corner and the frame lie outside it.
  painter.restore();
  // The corner between two bars, and a double sunken frame.
  if (FHBar->isVisible() && FVBar->isVisible())
    painter.fillRect(QRect(FVBar->geometry().left(), FHBar->geometry().top(), FVBar->width(), FHBar->height()),
                     palette().color(QPalette::Button));
  // Grey above and on the left, white below and on the right make the edge look sunken. The white
  // lines come later and so take the two corners they share with the grey ones.
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(whole.topLeft(), whole.topRight());
  painter.drawLine(whole.topLeft(), whole.bottomLeft());
  painter.setPen(Qt::white);
  painter.drawLine(whole.bottomLeft(), whole.bottomRight());
  painter.drawLine(whole.topRight(), whole.bottomRight());
  // The second ring lies one pixel further in and fills the rest of the two-pixel margin around
  // the area.
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawLine(whole.left() + 1, whole.top() + 1, whole.right() - 1, whole.top() + 1);
  painter.drawLine(whole.left() + 1, whole.top() + 1, whole.left() + 1, whole.bottom() - 1);
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawLine(whole.left() + 1, whole.bottom() - 1, whole.right() - 1, whole.bottom() - 1);
  painter.drawLine(whole.right() - 1, whole.top() + 1, whole.right() - 1, whole.bottom() - 1);
}
