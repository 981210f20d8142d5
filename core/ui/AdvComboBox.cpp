/*
 * Runs a combo box whose dropped list reports whether it closed with a choice, and a preview
 * window that follows the list's highlight. Opening the list works out its width, clears the
 * record of a choice and calls the drop-down callback; closing it calls the close-up callback and
 * checks for a choice later, from the event loop. The preview window hooks into both callbacks to
 * show and hide itself, and repaints when the highlight moves.
 */
#include "core/ui/AdvComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

#include "core/Colors.h"
#include "core/FormRules.h"
#include "core/MessageServices.h"
#include "core/UiKitServices.h"
#include "core/ui/Forms.h"

namespace {

// "TOOLBAR_COMBOBOX_LISTDROP"
constexpr int kListDropSound = 410;

// A QToolBar, or a widget that says it is a toolbar row (property "Toolbar").
QWidget* ToolbarOf(const QWidget* widget) {
  // The search starts at the parent and the nearest match wins. A widget without the property
  // yields false and is passed over.
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
    if (qobject_cast<QToolBar*>(parent) || parent->property("Toolbar").toBool()) return parent;
  return nullptr;
}

}  // namespace

// ---- TAdvComboBox ----

TAdvComboBox::TAdvComboBox(QWidget* parent) : TComboBoxW(parent) {
  setMaxVisibleItems(8);
  connect(this, &QComboBox::activated, this, [this] { FChosen = true; });
}

bool TAdvComboBox::OnToolbar() const { return ToolbarOf(this) != nullptr; }

bool TAdvComboBox::OnSecondaryToolbar() const {
  const QWidget* toolbar = ToolbarOf(this);
  return toolbar && toolbar->window() != MainFormWidget();
}

void TAdvComboBox::showPopup() {
  MessageShell().PlayEventSound(kListDropSound);
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
  // With a widest item of 120 and the default margin of 10 the list gets 130, plus the scroll bar
  // if there is one; a combo box 200 wide raises that to 200.
  FDroppedWidth = widest + DropWidthMargin;
  if (count() > maxVisibleItems()) FDroppedWidth += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  FDroppedWidth = std::max(FDroppedWidth, width());
  view()->setMinimumWidth(FDroppedWidth);
  IgnoreNextSelChange = false;
  FChosen = false;
  // Called once FDroppedWidth is set, because TComboBoxHint places itself by that width.
  if (OnDropDown) OnDropDown(this);
  QComboBox::showPopup();
}

void TAdvComboBox::hidePopup() {
  // Read before the base call, which hides the view; a call while the list is already closed must
  // not report a close.
  const bool wasShown = view()->isVisible();
  QComboBox::hidePopup();
  if (!wasShown) return;
  if (OnCloseUp) OnCloseUp(this);
  // A choice is reported just after the list closes; see then whether one was made.
  QMetaObject::invokeMethod(
      this, [this] { if (!FChosen) ListClosedWithoutChoice(); }, Qt::QueuedConnection);
}

void TAdvComboBox::ListClosedWithoutChoice() {
  // Stays set until the list is next opened, unless other code clears it.
  IgnoreNextSelChange = true;
  if (OnSecondaryToolbar()) UiKitServices().NoteToolbarListCancelled();
}

void TAdvComboBox::keyPressEvent(QKeyEvent* event) {
  const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  // With Alt held, or with the list open, the arrow keys go to the base class.
  if (arrow && !(event->modifiers() & Qt::AltModifier) && !view()->isVisible()) {
    showPopup();
    return;
  }
  TComboBoxW::keyPressEvent(event);
}

// ---- TComboBoxHint ----

TComboBoxHint::TComboBoxHint(TAdvComboBox* combo, int width, int height, TPaintHint paintHint)
    : QWidget(combo, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      OnPaintHint(std::move(paintHint)),
      HintWidth(width),
      HintHeight(height),
      Combo(combo) {
  // Showing the preview must not take activation away from the dropped list.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Both callbacks keep a plain pointer to this window, so it must exist whenever the list opens
  // or closes.
  combo->OnDropDown = [this](TAdvComboBox*) { Show(); };
  combo->OnCloseUp = [this](TAdvComboBox*) { Hide(); };
  connect(combo, &QComboBox::highlighted, this, [this](int index) {
    if (index == LastIndex) return;
    LastIndex = index;
    // Without OnMeasureHint the size does not depend on the item, so a repaint is enough.
    if (isVisible() && OnMeasureHint) Place();
    update();
  });
}

void TComboBoxHint::Show() {
  if (Combo->OnToolbar() && !UiKitServices().ToolbarListHintsEnabled()) return;
  // No item has been highlighted yet, so the preview starts with the current one.
  LastIndex = Combo->currentIndex();
  Place();
  show();
  raise();
}

void TComboBoxHint::Place() {
  const QSize wanted = OnMeasureHint ? OnMeasureHint(LastIndex) : QSize();
  int width = std::max(HintWidth, wanted.width());
  const int height = std::max(HintHeight, wanted.height());
  const TScreenRect screen = ActiveScreenRect();
  const QPoint origin = Combo->mapToGlobal(QPoint(0, 0));
  // A preview too wide for the room left of the box starts at the screen's left edge.
  const int left = std::max(ComboHintLeft(screen, origin.x(), Combo->width(), Combo->DroppedWidth(), width), screen.Left);
  // With HintWidth 200, a wanted width of 500 and 300 left up to the screen's edge, the window is
  // 300 wide; HintWidth remains the lower limit.
  width = std::max(HintWidth, std::min(width, screen.Left + screen.Width - left));
  setGeometry(left, origin.y() + Combo->height(), width, height);
}

void TComboBoxHint::Hide() {
  if (Combo->OnToolbar() && !UiKitServices().ToolbarListHintsEnabled()) return;
  hide();
}

void TComboBoxHint::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor background = palette().color(QPalette::Base);
  if (ColorManager) {
    const int32_t color = ColorManager->ActivePalette()[cePageBackground];
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    background = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  }
  painter.fillRect(rect(), background);
  painter.setPen(palette().color(QPalette::Dark));
  // drawRect outlines one pixel beyond the given width and height, so the rectangle is reduced to
  // keep the border inside the window.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (OnPaintHint) OnPaintHint(painter, this, LastIndex);
}
