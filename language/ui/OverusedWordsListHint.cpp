/*
 * Shows a shortened list entry whole, in a borderless window laid over its row. An event filter on
 * the list's viewport turns mouse moves into a lookup of the item under the pointer, whose text
 * and number are measured. A pair wider than the visible part of its row goes to the window, which
 * keeps copies and paints from them. Measuring and painting share the margins and the bold number
 * font, so the two must change together.
 */
#include "language/ui/OverusedWordsListHint.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Margins of an entry and the room kept free before its number (as the lists draw them).
constexpr int kMargin = 4;
constexpr int kGap = 15;

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// The number is measured in bold because it is painted in bold. With a text of 100 pixels and a
// number of 20, the width is 4 + 100 + 15 + 20 + 4 = 143.
int EntryWidth(const QFont& font, const QString& text, const QString& count) {
  return kMargin + QFontMetrics(font).horizontalAdvance(text) + kGap +
         QFontMetrics(Bold(font)).horizontalAdvance(count) + kMargin;
}

}  // namespace

// The tool tip flag makes this a top-level window although it has a parent, so its geometry is in
// screen coordinates while the parent still deletes it.
TOverusedWordsLstBxHintWindow::TOverusedWordsLstBxHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("OverusedWordsLstBxHintWindow"));
}

void TOverusedWordsLstBxHintWindow::ShowEntry(const QString& text, const QString& count, bool unwanted,
                                              const QRect& screenRect, const QFont& font) {
  FText = text;
  FCount = count;
  FUnwanted = unwanted;
  setFont(font);
  setGeometry(screenRect);
  show();
  raise();
  // A hint already on screen that moves to another entry of the same size would otherwise get no
  // repaint and could keep the old text.
  update();
}

void TOverusedWordsLstBxHintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  painter.setPen(palette().color(QPalette::ToolTipText));
  // The outline is drawn one pixel past the rectangle's size, so it is shrunk by one to keep the
  // right and bottom edges inside the window.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect area = rect().adjusted(kMargin, 0, -kMargin, 0);
  painter.setFont(font());
  painter.setPen(FUnwanted ? QColor(Qt::red) : palette().color(QPalette::ToolTipText));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, FText);
  painter.setFont(Bold(font()));
  painter.setPen(palette().color(QPalette::ToolTipText));
  painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, FCount);
}

TOverusedWordsListHint::TOverusedWordsListHint(QListWidget& list, int countRole, int unwantedRole)
    : QObject(&list), FList(list), FViewport(list.viewport()), FCountRole(countRole), FUnwantedRole(unwantedRole) {
  // Without tracking, the viewport reports mouse moves only while a button is held down.
  list.viewport()->setMouseTracking(true);
  FViewport->installEventFilter(this);
}

bool TOverusedWordsListHint::EntryClipped(const QFont& font, const QString& text, const QString& count, int itemWidth) {
  // An exact fit does not count as clipped: 143 against 143 gives false, against 142 true.
  return EntryWidth(font, text, count) > itemWidth;
}

bool TOverusedWordsListHint::eventFilter(QObject* watched, QEvent* event) {
  // Compared by address alone: the viewport still sends events while the list is destroyed.
  if (watched == FViewport) {
    switch (event->type()) {
      case QEvent::MouseMove: ShowFor(static_cast<QMouseEvent*>(event)->position().toPoint()); break;
      case QEvent::Leave:
      case QEvent::Hide:
      case QEvent::Wheel:
      case QEvent::MouseButtonPress: Hide(); break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TOverusedWordsListHint::ShowFor(const QPoint& at) {
  const QListWidgetItem* item = FList.itemAt(at);
  if (!item) {
    Hide();
    return;
  }
  const QRect row = FList.visualItemRect(item);
  const QString text = item->text();
  const QString count = item->data(FCountRole).toString();
  const QFont font = FList.font();
  // Wider than what the list shows of it (a long item scrolls rather than fits).
  if (!EntryClipped(font, text, count, std::min(row.width(), FList.viewport()->width()))) {
    Hide();
    return;
  }
  // Created at the first clipped entry and reused afterwards; the list owns it, and the guarded
  // pointer turns null when the window is destroyed.
  if (!FHint) FHint = new TOverusedWordsLstBxHintWindow(&FList);
  const QPoint topLeft = FList.viewport()->mapToGlobal(row.topLeft());
  FHint->ShowEntry(text, count, item->data(FUnwantedRole).toBool(),
                   QRect(topLeft, QSize(EntryWidth(font, text, count), row.height())), font);
}

void TOverusedWordsListHint::Hide() {
  if (FHint) FHint->hide();
}
