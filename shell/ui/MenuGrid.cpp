/*
 * Turns a drop-down menu into one widget of cells in columns. ArrangeMenuInColumns moves the
 * visible actions out of the menu into a grid held by a single widget action, and the grid's
 * constructor measures the cells and fixes the layout once. From then on mouse and keys both go
 * through SetHot and Run, sharing FHot as the chosen cell, -1 for none. BalanceMenuColumns sets
 * the ColumnBreak marks, so it has to run before the menu is arranged: the grid reads them at
 * construction and not again.
 */
#include "shell/ui/MenuGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWidgetAction>

#include <algorithm>

#include "core/MeasureUnits.h"
#include "core/SystemRoutines.h"

namespace {

constexpr int kBarWidth = 5;          // the bar between two columns
constexpr int kSeparatorHeight = 7;
constexpr int kColumnMargin = 6;      // kept free above or below the menu when it is balanced

QRect GridRect(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }

}  // namespace

// Ampersands mark mnemonics and take no room, so they go before the caption is measured. A caption
// 100 pixels wide gives a cell of 100 + 24 + 24 = 148; the left 24 hold the check or icon.
QSize MenuItemCellSize(QAction& item) {
  if (item.isSeparator()) return QSize(0, kSeparatorHeight);
  QString caption = item.text();
  caption.remove(QLatin1Char('&'));
  const QFontMetrics metrics(item.font());
  return QSize(metrics.horizontalAdvance(caption) + 24 + 24, std::max(ScaleToScreenDpi(20), metrics.height() + 6));
}

void PaintMenuItemCell(QPainter& painter, const QRect& cell, QAction& item, bool hot) {
  const QPalette palette = QPalette();
  if (item.isSeparator()) {
    const int middle = cell.center().y();
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(cell.left() + 2, middle, cell.right() - 2, middle);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(cell.left() + 2, middle + 1, cell.right() - 2, middle + 1);
    return;
  }
  const bool enabled = item.isEnabled();
  if (hot && enabled) painter.fillRect(cell, palette.color(QPalette::Highlight));
  // The square for check and icon is centred in the height: in a cell 22 high it starts (22 - 18)
  // / 2 = 2 below the top.
  const QRect mark(cell.left() + 2, cell.top() + (cell.height() - 18) / 2, 18, 18);
  if (item.isChecked()) {
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(mark.adjusted(0, 0, -1, -1));
  }
  // An icon takes the place of the tick, so a checked item with an icon shows its state by the
  // frame alone.
  if (!item.icon().isNull())
    item.icon().paint(&painter, mark.adjusted(1, 1, -1, -1), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
  else if (item.isChecked())
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("\u2713"));
  painter.setFont(item.font());
  painter.setPen(palette.color(!enabled ? QPalette::Disabled : QPalette::Active,
                               hot && enabled ? QPalette::HighlightedText : QPalette::WindowText));
  painter.drawText(cell.adjusted(24, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, item.text());
}

TMenuGrid::TMenuGrid(QMenu& menu, std::vector<QAction*> items, const TCellSize& size, TCellPainter painter)
    : QWidget(nullptr), FMenu(menu), FItems(std::move(items)), FPainter(std::move(painter)) {
  setObjectName(QStringLiteral("MenuGrid"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the background of such a widget, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  std::vector<TMenuItemSize> sizes;
  std::vector<bool> breaks;
  for (QAction* item : FItems) {
    // Separators keep the common size even when the menu brings its own measure, matching
    // paintEvent, which does not hand them to the menu's painter either.
    const QSize cell = size && !item->isSeparator() ? size(*item) : MenuItemCellSize(*item);
    sizes.push_back({cell.width(), cell.height()});
    breaks.push_back(item->property("ColumnBreak").toBool());
  }
  FLayout = LayoutMenuGrid(sizes, breaks, kBarWidth);
  setFixedSize(sizeHint());
}

QRect TMenuGrid::CellRect(int index) const { return GridRect(FLayout.Cells[static_cast<size_t>(index)]); }

QSize TMenuGrid::sizeHint() const { return QSize(std::max(FLayout.Width, 1), std::max(FLayout.Height, 1)); }

// Accepts an index outside the list, so the -1 of ItemAt and of an empty FHot can be passed in
// unchecked.
bool TMenuGrid::Usable(int index) const {
  return index >= 0 && index < ItemCount() && !FItems[static_cast<size_t>(index)]->isSeparator() &&
         FItems[static_cast<size_t>(index)]->isEnabled();
}

int TMenuGrid::ItemAt(const QPoint& point) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (CellRect(i).contains(point)) return i;
  return -1;
}

// A disabled cell or a separator under the mouse does become FHot, but it sends no hover signal,
// and paintEvent asks Usable again before drawing it hot.
void TMenuGrid::SetHot(int index) {
  if (index == FHot) return;
  FHot = index;
  if (Usable(index)) FItems[static_cast<size_t>(index)]->hover();
  update();
}

void TMenuGrid::Run(int index) {
  if (!Usable(index)) return;
  QAction* item = FItems[static_cast<size_t>(index)];
  // The menu (and a menu it drops from) closes before the item runs.
  for (QWidget* up = &FMenu; up; up = up->parentWidget())
    if (auto* menu = qobject_cast<QMenu*>(up)) menu->close();
  item->trigger();
}

void TMenuGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  for (int i = 0; i < ItemCount(); ++i) {
    painter.save();
    const QRect cell = CellRect(i);
    // The clip keeps a painter inside its cell, and save and restore keep its pen and font from
    // reaching the next one.
    painter.setClipRect(cell);
    QAction& item = *FItems[static_cast<size_t>(i)];
    const bool hot = i == FHot && Usable(i);
    if (FPainter && !item.isSeparator())
      FPainter(painter, cell, item, hot);
    else
      PaintMenuItemCell(painter, cell, item, hot);
    painter.restore();
  }
  // An etched bar between two columns.
  for (const TRect& bar : FLayout.Bars) {
    // Two lines side by side make the etching: a bar 5 wide starting at 100 gets the dark one at
    // 102 and the light one at 103.
    const int x = bar.Left + bar.Width() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(x, bar.Top, x, bar.Bottom - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(x + 1, bar.Top, x + 1, bar.Bottom - 1);
  }
}

void TMenuGrid::mouseMoveEvent(QMouseEvent* event) { SetHot(ItemAt(event->position().toPoint())); }

void TMenuGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Run(ItemAt(event->position().toPoint()));
}

void TMenuGrid::leaveEvent(QEvent*) { SetHot(-1); }

void TMenuGrid::keyPressEvent(QKeyEvent* event) {
  // Asked anew at each key press, so an item enabled or disabled since the grid was built is
  // stepped over correctly.
  std::vector<bool> enabled;
  for (int i = 0; i < ItemCount(); ++i) enabled.push_back(Usable(i));
  switch (event->key()) {
    case Qt::Key_Up: SetHot(MenuGridStep(FLayout, enabled, FHot, TMenuGridKey::Up)); return;
    case Qt::Key_Down: SetHot(MenuGridStep(FLayout, enabled, FHot, TMenuGridKey::Down)); return;
    case Qt::Key_Left: SetHot(MenuGridStep(FLayout, enabled, FHot, TMenuGridKey::Left)); return;
    case Qt::Key_Right: SetHot(MenuGridStep(FLayout, enabled, FHot, TMenuGridKey::Right)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Run(FHot); return;
    default: event->ignore();  // Esc and the rest are the menu's
  }
}

void TMenuGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without the focus the arrow keys and Enter would not reach keyPressEvent.
  setFocus(Qt::PopupFocusReason);
}

TMenuGrid* ArrangeMenuInColumns(QMenu& menu, const TMenuGrid::TCellSize& size, const TMenuGrid::TCellPainter& painter) {
  std::vector<QAction*> items;
  bool broken = false;
  for (QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    items.push_back(action);
    // A mark on the first visible item does not count, since no column stands before it.
    broken = broken || (items.size() > 1 && action->property("ColumnBreak").toBool());
  }
  if (items.empty() || (!broken && !painter)) return nullptr;
  // The items leave the menu's list (a hidden action is a disabled one) and go with the grid's
  // entry, which the menu frees when it is cleared.
  auto* holder = new QWidgetAction(&menu);
  holder->setObjectName(QStringLiteral("MenuGridAction"));
  for (QAction* item : items) {
    menu.removeAction(item);
    // Only actions the menu owns change hands; one shared with another owner stays with that
    // owner.
    if (item->parent() == &menu) item->setParent(holder);
  }
  auto* grid = new TMenuGrid(menu, items, size, painter);
  holder->setDefaultWidget(grid);
  menu.addAction(holder);
  return grid;
}

TMenuGrid* MenuGridOf(const QMenu& menu) {
  for (QAction* action : menu.actions())
    if (auto* holder = qobject_cast<QWidgetAction*>(action); holder && holder->objectName() == QStringLiteral("MenuGridAction"))
      return qobject_cast<TMenuGrid*>(holder->defaultWidget());
  return nullptr;
}

void BalanceMenuColumns(const std::vector<QAction*>& items, const QWidget* control, int itemHeight) {
  TScreenRect work{0, 0, 0, 0};
  if (!GetWorkArea(work)) work = {0, 0, 1 << 14, 1 << 14};
  int spaceBelow = work.Height, spaceAbove = work.Height;
  if (control) {
    const QPoint top = control->mapToGlobal(QPoint(0, 0));
    // With a work area from 0 to 1040 and a control 24 high at 100, 916 pixels are left below and
    // 100 above. Without a control both stay the full height.
    spaceBelow = work.Top + work.Height - (top.y() + control->height());
    spaceAbove = top.y() - work.Top;
  }
  // Old marks go first; otherwise breaks from an earlier call, for another position or item count,
  // would add to the new ones.
  for (QAction* item : items) item->setProperty("ColumnBreak", QVariant());
  for (const int32_t index :
       BalanceColumns(static_cast<int32_t>(items.size()), spaceBelow, spaceAbove, ScaleToScreenDpi(kColumnMargin),
                      ScaleToScreenDpi(itemHeight)))
    items[static_cast<size_t>(index)]->setProperty("ColumnBreak", true);
}
