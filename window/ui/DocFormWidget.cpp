/*
 * Connects a document's form with Qt: a subwindow holds a surface widget that turns events into
 * calls on the form, and the form's picture is kept in FSurface, an image behind the screen.
 * FDirty collects the areas the form still has to paint; a paint event has them painted first,
 * copies the image to the screen and inverts the caret on top. FForm becomes null when the form
 * goes while the widget lives on for a moment, so callbacks test it at the time they run. Rulers,
 * bars and buttons are children of the surface and sit where PlaceBars puts them.
 */
#include "window/ui/DocFormWidget.h"
#include "window/ui/PrintSnapshot.h"

#include "window/DocFormSpellingMenu.h"
#include "window/ui/DocFormCursorImages.h"

#include "window/DocFormServices.h"
#include "window/ui/DocFormDragDrop.h"
#include "window/ui/DocFormHints.h"
#include "core/ui/HintWindow.h"
#include "window/ui/RulerWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <exception>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/ui/ScrollBar95.h"
#include "document/Doc.h"
#include "platform/CodePage.h"
#include "platform/ServiceBitmap.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/ServiceBitmapCanvas.h"

namespace {

// These four are shared by all document windows and set through the widget's static functions. A
// change of gCaretBlinking takes effect at the next ShowCaret; the two sources are empty until
// they are registered, so their users test them.
bool gCaretBlinking = true;
bool gPopupsModal = true;
std::function<QMenu*(const char*)> gPopupMenus;
std::function<QString(int32_t)> gButtonHints;

// A control whose context menu is one of the main window's pop-up menus.
void UsePopupMenu(QWidget& control, const char* name) {
  control.setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu source is asked at each request, so one registered after the window was built still
  // works. The name is captured as a bare pointer and has to outlive the control; the callers pass
  // literals.
  QObject::connect(&control, &QWidget::customContextMenuRequested, &control, [&control, name](const QPoint& point) {
    if (QMenu* menu = gPopupMenus ? gPopupMenus(name) : nullptr) menu->popup(control.mapToGlobal(point));
  });
}
constexpr int32_t kAutoScrollTimer = 3;
// The code page typed characters are taken in; characters it lacks go in by their code.
constexpr int kWindowCodePage = 1252;

// The device pixel ratio as a whole number (rounded), at least 1.
int32_t WholeRatio(qreal ratio) { return std::max(1, static_cast<int32_t>(std::lround(ratio))); }

// Built from width and height because QRect's right() and bottom() are inclusive: a span from 0 to
// 10 has right() 9. FlushPaint adds the 1 again on the way back.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The small glyphs of the view-mode and browse buttons (10 x 10, drawn at the screen's ratio).
QIcon ButtonGlyph(int index, qreal ratio) {
  // At ratio 2 the pixmap has 20 by 20 pixels, yet the drawing below stays in units of 0 to 10,
  // since the painter follows the pixmap's device pixel ratio.
  QPixmap pixmap(QSize(10, 10) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(Qt::NoBrush);
  switch (index) {
    case 0:  // draft: lines of text
      for (int y = 1; y < 10; y += 2) p.drawLine(1, y, 8, y);
      break;
    case 1:  // draft wrapped to the window: lines with a return arrow
      for (int y = 1; y < 8; y += 2) p.drawLine(1, y, 6, y);
      p.drawLine(8, 1, 8, 7);
      p.drawLine(5, 7, 8, 7);
      p.drawLine(5, 7, 6, 6);
      break;
    case 2:  // page layout: a page with lines
      p.drawRect(1, 0, 7, 9);
      for (int y = 2; y < 8; y += 2) p.drawLine(3, y, 6, y);
      break;
    case 3:  // previous: an arrow up
    case 5: {  // next: an arrow down
      const bool up = index == 3;
      p.setBrush(QColor(40, 40, 40));
      const QPoint a[3] = {QPoint(1, up ? 7 : 2), QPoint(8, up ? 7 : 2), QPoint(4, up ? 2 : 7)};
      p.drawPolygon(a, 3);
      break;
    }
    case 4:  // select browse object: a round mark
      p.setBrush(QColor(40, 40, 40));
      p.drawEllipse(2, 2, 5, 5);
      break;
  }
  return QIcon(pixmap);
}

// Runs a step of the window's controller from an event handler: an error (a missing provider,
// a failing operation) is reported to the user instead of leaving through the event loop.
template <class TStep>
void GuardedStep(TStep step) {
  try {
    step();
  } catch (const std::exception& error) {
    ShowErrorMsg(RichLiteral(error.what()));  // it may name a file
  }
}

}  // namespace

// The client of the window: it blits the surface and passes keys, focus and size on.
class TDocSurface : public QWidget, public IKeyFirstLook, public IHintShow {
public:
  explicit TDocSurface(TDocFormWidget& owner) : QWidget(nullptr), FOwner(owner) {
    setFocusPolicy(Qt::StrongFocus);
    // Paint events fill their whole rectangle from the stored picture, so Qt need not clear the
    // background first, which could flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Each key press must arrive as an event of its own; with compression Qt may merge several
    // into one event with a longer text, and KeyDown would miss some of them.
    setAttribute(Qt::WA_KeyCompression, false);
    // Hot keys are looked up before the window's own keys.
    setProperty("RoutesHotKeys", true);
    setMinimumSize(40, 40);
    // The form needs mouse moves with no button held as well.
    setMouseTracking(true);
    setAcceptDrops(true);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // While a print job has the document, the window shows the picture taken before it.
    if (PaintFromPrintSnapshot(painter, *this, event->rect())) return;
    FOwner.PaintSurface(painter, event->rect());
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    FOwner.SurfaceResized();
  }
  // Tab reaches the document.
  bool focusNextPrevChild(bool) override { return false; }
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    if (TDocForm* form = FOwner.FForm) form->FocusIn();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    if (TDocForm* form = FOwner.FForm) form->FocusOut();
  }
  void KeyDownAhead(const TKeyStroke& stroke) override {
    if (TDocForm* form = FOwner.FForm; form && stroke.VirtualKey) form->KeyDownAhead(stroke.VirtualKey);
  }
  bool TakesKeyFirst(const TKeyStroke& stroke) override {
    TDocForm* form = FOwner.FForm;
    return form && stroke.VirtualKey && form->TakesKeyFirst(stroke.VirtualKey, stroke.Shift);
  }
  void keyPressEvent(QKeyEvent* event) override {
    TDocForm* form = FOwner.FForm;
    if (!form) return;
    TrackKeyEvent(*event);
    const TKeyStroke stroke = KeyStrokeOfEvent(*event);
    GuardedStep([&] {
      if (stroke.VirtualKey) form->KeyDown({stroke.VirtualKey, stroke.Shift, event->isAutoRepeat()});
      // Characters: Ctrl and Alt (but AltGr) make none.
      const bool command = (stroke.Shift & (ksCtrl | ksAlt)) && !IsAltGrDown();
      // KeyDown may have run something that closed the document. The local form pointer would then
      // be stale, so the member is tested again before the text is typed.
      if (command || !FOwner.FForm) return;
      TypeText(*form, event->text());
    });
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    // A held key repeats as press and release: only the last release counts.
    if (event->isAutoRepeat()) return;
    TrackKeyEvent(*event);
    const TKeyStroke stroke = KeyStrokeOfEvent(*event);
    if (TDocForm* form = FOwner.FForm) form->KeyUp({stroke.VirtualKey, stroke.Shift, false});
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    // The input method's result is typed character by character, whatever its script.
    GuardedStep([&] {
      // The form is looked up again for each unit, as a typed character may end it. A character
      // beyond U+FFFF comes as two calls, one for each surrogate.
      for (const QChar unit : event->commitString())
        if (TDocForm* form = FOwner.FForm) form->InputMethodChar(unit.unicode());
    });
    event->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    // The input method uses this rectangle to place its own window near the caret; PlaceCaret
    // tells it when the answer has changed.
    if (query == Qt::ImCursorRectangle) return FOwner.CaretRect();
    return QWidget::inputMethodQuery(query);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // While list paragraphs are being picked the window neither takes the focus nor activates.
    if (!FOwner.FForm || !FOwner.FForm->BulletPicking()) setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() == Qt::LeftButton) SendMouse(event, &TDocForm::LButtonDown);
    if (event->button() == Qt::RightButton) SendMouse(event, &TDocForm::RButtonDown);
    if (event->button() == Qt::MiddleButton) SendMouse(event, &TDocForm::MButtonDown);
  }
  // The right press opened the menu already; the Menu key and Shift+F10 open it at the caret.
  void contextMenuEvent(QContextMenuEvent* event) override {
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) return;
    if (TDocForm* form = FOwner.FForm) GuardedStep([form] { form->ContextMenuKey(); });
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() == Qt::LeftButton) SendMouse(event, &TDocForm::LButtonDblClk);
    if (event->button() == Qt::RightButton) SendMouse(event, &TDocForm::RButtonDblClk);
  }
  void mouseMoveEvent(QMouseEvent* event) override { SendMouse(event, &TDocForm::MouseMove); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) SendMouse(event, &TDocForm::LButtonUp);
    if (event->button() == Qt::RightButton) SendMouse(event, &TDocForm::RButtonUp);
    if (event->button() == Qt::MiddleButton) SendMouse(event, &TDocForm::MButtonUp);
    // Cleared after the handlers, so a capture the form set earlier still shows in HasCapture()
    // while it deals with the release.
    FOwner.FCaptured = false;
  }
  bool event(QEvent* event) override {
    // The mouse taken away from the window ends its mouse modes.
    if (event->type() == QEvent::UngrabMouse)
      if (TDocForm* form = FOwner.FForm) form->CancelMode();
    return QWidget::event(event);
  }
  bool HintShow(THintInfo& info) override {
    TDocForm* form = FOwner.FForm;
    if (!form) return true;
    // Stays true when the form throws, so a failed query shows no hint.
    bool none = true;
    GuardedStep([&] { none = DocFormHintShow(*form, info); });
    return none;
  }
  void dragEnterEvent(QDragEnterEvent* event) override { FDrops.DragEnter(FOwner.FForm, *event); }
  void dragMoveEvent(QDragMoveEvent* event) override { FDrops.DragMove(FOwner.FForm, *event); }
  void dragLeaveEvent(QDragLeaveEvent*) override { FDrops.DragLeave(FOwner.FForm); }
  void dropEvent(QDropEvent* event) override { FDrops.Drop(FOwner.FForm, *event); }
  void wheelEvent(QWheelEvent* event) override {
    TDocForm* form = FOwner.FForm;
    if (!form) return;
    TWheelMessage message;
    const QPoint at = event->position().toPoint();
    message.Point = {at.x(), at.y()};
    const QPoint angle = event->angleDelta();
    // The vertical turn wins, and the horizontal one counts only when there is none. Some
    // platforms swap the axes while Alt is held, so an ordinary turn of the wheel can arrive in x.
    // One usual notch is 120.
    message.Delta = angle.y() != 0 ? angle.y() : angle.x();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    message.KeyState = static_cast<uint16_t>(((modifiers & Qt::ShiftModifier) ? mkShift : 0) |
                                             ((modifiers & Qt::ControlModifier) ? mkControl : 0));
    message.AltDown = (modifiers & Qt::AltModifier) != 0;
    event->accept();
    GuardedStep([&] { form->MouseWheel(message); });
  }

private:
  // The handler gets a function instead of a pointer because a drop of another program's data runs
  // after the event has returned, when the surface may no longer show the same form.
  TDocFormDropHandler FDrops{*this, [this] { return FOwner.FForm; }};
  // A mouse event as the form's message: the buttons and keys as MK_ flags, Alt apart.
  void SendMouse(QMouseEvent* event, void (TDocForm::*handler)(const TMouseMessage&)) {
    TDocForm* form = FOwner.FForm;
    if (!form) return;
    TMouseMessage message;
    const QPoint at = event->position().toPoint();
    message.Point = {at.x(), at.y()};
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    message.KeyState = static_cast<uint16_t>(((buttons & Qt::LeftButton) ? mkLButton : 0) |
                                             ((buttons & Qt::RightButton) ? mkRButton : 0) |
                                             ((buttons & Qt::MiddleButton) ? mkMButton : 0) |
                                             ((modifiers & Qt::ShiftModifier) ? mkShift : 0) |
                                             ((modifiers & Qt::ControlModifier) ? mkControl : 0));
    message.AltDown = (modifiers & Qt::AltModifier) != 0;
    // Milliseconds cut to 32 bits, which start again from 0 after about 49.7 days; an unsigned
    // difference between two times stays right across that point.
    message.Time = static_cast<uint32_t>(event->timestamp());
    GuardedStep([&] { (form->*handler)(message); });
  }

  void TypeText(TDocForm& form, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t unit = text[i].unicode();
      // Enter, Tab, Backspace and Escape carry control characters as their text, and 127 is
      // Delete. KeyDown has already had them as keys, so typing them here would enter them a
      // second time.
      if (unit < 32 || unit == 127) continue;
      // The replacement of 0 marks a character the code page lacks. U+00E9 becomes the byte E9 and
      // goes to Char; the Cyrillic U+0416 has no byte there and goes to InputMethodChar as its
      // 16-bit code.
      const std::string bytes = WideToCodePage(kWindowCodePage, std::u16string_view(&unit, 1), '\0');
      if (bytes.size() == 1 && bytes[0] != '\0')
        form.Char(static_cast<uint8_t>(bytes[0]));
      else
        form.InputMethodChar(unit);
      if (!FOwner.FForm) return;
    }
  }

  TDocFormWidget& FOwner;
};

TDocFormWidget::TDocFormWidget(QWidget* parent) : QMdiSubWindow(parent) {
  // A close must not free the widget, since closeEvent leaves the decision to the document;
  // FormDestroyed frees it later.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMinimumSize(100, 100);
  FSurfaceWidget = new TDocSurface(*this);
  setWidget(FSurfaceWidget);
  QWidget* s = FSurfaceWidget;
  // The bars are children of the surface, so PlaceBars can use surface coordinates for them. The
  // rulers fetch the form when they need it, because SetForm comes only after this constructor.
  FRuler = new TRulerWidget(false, [this] { return FForm; }, s);
  FVerRuler = new TRulerWidget(true, [this] { return FForm; }, s);
  FHorBar = new TScrollBar95(Qt::Horizontal, s);
  FVerBar = new TScrollBar95(Qt::Vertical, s);
  for (TScrollBar95* bar : {FHorBar, FVerBar}) {
    // A click on a bar must leave the keyboard focus with the document.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(16);
  }
  // SetScrollRanges and SetScrollPositions block this signal, so a position set through them does
  // not come back to the form as a scroll by the user.
  connect(FHorBar, &QScrollBar::valueChanged, this, [this](int value) {
    GuardedStep([&] {
      if (FForm) FForm->HorizontalBarChanged(value);
    });
  });
  connect(FVerBar, &QScrollBar::valueChanged, this, [this](int value) {
    GuardedStep([&] {
      if (FForm) FForm->VerticalBarChanged(value);
    });
  });
  FVerBar->OnTrackBarDragEvent = [this](TScrollBar95*, int32_t position) {
    if (FForm) FForm->ThumbTracked(position);
  };
  FVerBar->OnCancelMode = [this](TScrollBar95*) {
    if (FForm) FForm->ThumbReleased();
  };
  FViewPanel = new QWidget(s);
  FNavPanel = new QWidget(s);
  const qreal ratio = devicePixelRatioF();
  // Both tables follow the order of the glyphs, not of the command numbers: button 1, draft
  // wrapped to the window, runs 8102, and button 2, page layout, runs 8101. In the same way the
  // middle browse button runs 4227 and the lower one 4226.
  static const int32_t kViewCommands[3] = {8100, 8102, 8101};
  static const int32_t kNavCommands[3] = {4225, 4227, 4226};
  for (int i = 0; i < 3; ++i) {
    FViewButtons[i] = new QToolButton(FViewPanel);
    FViewButtons[i]->setCheckable(true);
    FViewButtons[i]->setIcon(ButtonGlyph(i, ratio));
    FViewButtons[i]->setProperty("Command", kViewCommands[i]);
    FNavButtons[i] = new QToolButton(FNavPanel);
    FNavButtons[i]->setIcon(ButtonGlyph(3 + i, ratio));
    FNavButtons[i]->setProperty("Command", kNavCommands[i]);
    for (QToolButton* button : {FViewButtons[i], FNavButtons[i]}) {
      button->setFocusPolicy(Qt::NoFocus);
      button->setAutoRaise(true);
      button->setIconSize(QSize(10, 10));
    }
  }
  // The middle browse button gets its hint once, here; UpdateButtonHints passes over it, so later
  // calls leave this text alone.
  if (gButtonHints) FNavButtons[1]->setToolTip(gButtonHints(kNavCommands[1]));
  UpdateButtonHints();
  UsePopupMenu(*FRuler, "RULER");
  UsePopupMenu(*FVerRuler, "VERRULER");
  UsePopupMenu(*FHorBar, "HSCRLBAR");
  UsePopupMenu(*FVerBar, "VSCRLBAR");
  // The buttons run their commands through the command manager.
  for (QToolButton* button : {FViewButtons[0], FViewButtons[1], FViewButtons[2], FNavButtons[0], FNavButtons[1], FNavButtons[2]})
    connect(button, &QToolButton::clicked, this, [button] {
      GuardedStep([button] { WindowShell().ExecuteCommand(button->property("Command").toInt()); });
    });
  // Activation inside the document area makes the document the active one.
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    // Goes on only when the window turns from inactive to active. The signal also comes when an
    // active window is maximised or restored, and that must not count as a new activation.
    if (!(now & Qt::WindowActive) || (before & Qt::WindowActive) || !FForm) return;
    GuardedStep([this] {
      if (FForm) FForm->MdiActivated();
    });
    FSurfaceWidget->setFocus(Qt::ActiveWindowFocusReason);
  });
  FAutoScrollTimer = new QTimer(this);
  connect(FAutoScrollTimer, &QTimer::timeout, this, [this] {
    GuardedStep([this] {
      if (FForm) FForm->Timer(kAutoScrollTimer);
    });
  });
  FBlinkTimer = new QTimer(this);
  connect(FBlinkTimer, &QTimer::timeout, this, [this] { BlinkCaret(); });
}

TDocFormWidget::~TDocFormWidget() {
  // Covers the case where the widget goes first, for example together with the area that holds it:
  // the form learns that its host is gone. After FormDestroyed the pointer is null and this is
  // skipped.
  if (FForm) FForm->HostGone();
  // The page hint is a window without a parent, so Qt does not delete it along with this widget.
  delete FPageHint;
}

QWidget& TDocFormWidget::Surface() { return *FSurfaceWidget; }

void TDocFormWidget::SetCaretBlinking(bool on) { gCaretBlinking = on; }

void TDocFormWidget::SetPopupMenuSource(std::function<QMenu*(const char*)> source) { gPopupMenus = std::move(source); }

void TDocFormWidget::SetButtonHintSource(std::function<QString(int32_t)> source) { gButtonHints = std::move(source); }

void TDocFormWidget::UpdateButtonHints() {
  if (!gButtonHints) return;
  for (QToolButton* button : {FViewButtons[0], FViewButtons[1], FViewButtons[2], FNavButtons[0], FNavButtons[2]})
    button->setToolTip(gButtonHints(button->property("Command").toInt()));
}

// ---- geometry -----------------------------------------------------------------------------------

TRect TDocFormWidget::ClientRect() const {
  return {0, 0, FSurfaceWidget->width(), FSurfaceWidget->height()};
}

int32_t TDocFormWidget::ScreenResolution() const { return kResolution; }

// A ratio of 1.25 counts as 1 and one of 1.5 as 2. The picture is kept at this whole ratio, and Qt
// scales the difference when PaintSurface draws it.
int32_t TDocFormWidget::PixelRatio() const { return WholeRatio(FSurfaceWidget->devicePixelRatioF()); }

bool TDocFormWidget::HasFocus() const { return FSurfaceWidget->hasFocus(); }

void TDocFormWidget::PlaceBars(const TBarLayout& layout) {
  FRuler->setVisible(layout.RulerVisible);
  FRuler->setGeometry(ToQRect(layout.Ruler));
  FVerRuler->setVisible(layout.VerRulerVisible);
  FVerRuler->setGeometry(ToQRect(layout.VerRuler));
  FHorBar->setVisible(layout.HorBarVisible);
  FHorBar->setGeometry(ToQRect(layout.HorBar));
  FVerBar->setVisible(layout.VerBarVisible);
  FVerBar->setGeometry(ToQRect(layout.VerBar));
  FViewPanel->setVisible(layout.ViewPanelVisible);
  FViewPanel->setGeometry(ToQRect(layout.ViewPanel));
  FNavPanel->setVisible(layout.NavPanelVisible);
  FNavPanel->setGeometry(ToQRect(layout.NavPanel));
  const int side = layout.ViewPanel.Width();
  static const int kDownIndex[3] = {2, 0, 1};  // page layout, draft, draft wrapped
  // The buttons are squares as wide as the view panel, stacked downwards: at a width of 16, button
  // 2 starts at y 32. A checkable button toggles by itself when clicked, so setting the state at
  // each layout brings it back in line with the view.
  for (int i = 0; i < 3; ++i) {
    FViewButtons[i]->setGeometry(0, i * side, side, side);
    FViewButtons[i]->setChecked(i == kDownIndex[std::clamp(layout.DownButton, 0, 2)]);
    FNavButtons[i]->setGeometry(0, i * side, side, side);
  }
}

void TDocFormWidget::SetScrollRanges(int32_t maxX, int32_t maxY, int32_t pageX, int32_t pageY, int32_t largeX,
                                     int32_t largeY) {
  // setRange pulls a value beyond the new maximum down to it; unblocked, that would reach the form
  // as a scroll.
  const QSignalBlocker blockH(FHorBar), blockV(FVerBar);
  FHorBar->setRange(0, maxX);
  FHorBar->SetPageSize(pageX);
  FHorBar->SetLargeChange(largeX);
  FVerBar->setRange(0, maxY);
  FVerBar->SetPageSize(pageY);
  FVerBar->SetLargeChange(largeY);
}

void TDocFormWidget::SetScrollPositions(int32_t x, int32_t y) {
  const QSignalBlocker blockH(FHorBar), blockV(FVerBar);
  // The range grows instead of the position being cut: with a maximum of 500, a y of 620 raises
  // the maximum to 620, so the bar stands where the document does. The next SetScrollRanges sets
  // the range anew.
  if (x > FHorBar->maximum()) FHorBar->setMaximum(x);
  if (y > FVerBar->maximum()) FVerBar->setMaximum(y);
  FHorBar->setValue(x);
  FVerBar->setValue(y);
}

void TDocFormWidget::CancelRulerDrags() {
  // The cast holds because the constructor creates both members as TRulerWidget.
  static_cast<TRulerWidget*>(FRuler)->CancelDrag();
  static_cast<TRulerWidget*>(FVerRuler)->CancelDrag();
}

void TDocFormWidget::RefreshRulers() {
  static_cast<TRulerWidget*>(FRuler)->Refresh();
  static_cast<TRulerWidget*>(FVerRuler)->Refresh();
}

// ---- the surface --------------------------------------------------------------------------------

void TDocFormWidget::SurfaceResized() {
  const int32_t ratio = PixelRatio();
  const QSize size = FSurfaceWidget->size() * ratio;
  // The picture is made anew only when its pixel size or ratio differs: 800 by 600 units at ratio
  // 2 take 1600 by 1200 pixels. Its old content is dropped, so the whole surface is marked dirty
  // below in either case.
  if (FSurface.size() != size || static_cast<int32_t>(FSurface.devicePixelRatio()) != ratio) {
    // At least one pixel each way, because an empty size would give a null image that no painter
    // can open.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(128, 128, 128));
    FSurface = std::move(image);
  }
  // Assigned, not added, since older marks may lie outside the new size. Picture and region are
  // both ready before the form hears of the new size and may draw.
  FDirty = QRegion(FSurfaceWidget->rect());
  if (FForm) FForm->Resized();
}

void TDocFormWidget::CopyToSurface(const TServiceBitmap& bitmap, const TRect& rect) {
  const int32_t scale = bitmap.Scale();
  const int32_t ratio = static_cast<int32_t>(FSurface.devicePixelRatio());
  // The rectangle is in units, so the picture's pixel size is divided by its ratio before both are
  // compared; the result lies inside both images, which the raw copy below relies on.
  const TRect r = IntersectRects(rect, {0, 0, std::min(bitmap.Width(), FSurface.width() / ratio),
                                        std::min(bitmap.Height(), FSurface.height() / ratio)});
  if (r.IsEmpty()) return;
  if (scale == ratio) {
    // Pixel for pixel: both hold 32-bit pixels in the same order.
    const size_t bytes = static_cast<size_t>(r.Width()) * scale * 4;
    // At scale 2 a rectangle from left 10 to right 20 copies 80 bytes in each row, starting at
    // byte 80 of the row: 10 units by 2 pixels by 4 bytes.
    for (int32_t y = r.Top * scale; y < r.Bottom * scale; ++y)
      std::memcpy(FSurface.scanLine(y) + static_cast<size_t>(r.Left) * scale * 4,
                  bitmap.Pixels() + static_cast<size_t>(y) * bitmap.Stride() + static_cast<size_t>(r.Left) * scale * 4,
                  bytes);
  } else {
    // Wraps the bitmap's memory without a copy. The target is in units and the source in bitmap
    // pixels, so with scale 1 on a ratio of 2 a piece of 100 by 50 pixels fills 200 by 100.
    QImage source(bitmap.Pixels(), bitmap.PixelWidth(), bitmap.PixelHeight(), bitmap.Stride(), QImage::Format_RGB32);
    QPainter painter(&FSurface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(ToQRect(r)), source,
                      QRectF(r.Left * scale, r.Top * scale, r.Width() * scale, r.Height() * scale));
  }
  FSurfaceWidget->update(ToQRect(r));
}

void TDocFormWidget::ScrollSurface(const TRect& area, int32_t dx, int32_t dy) {
  const int32_t ratio = static_cast<int32_t>(FSurface.devicePixelRatio());
  const QRect a = ToQRect(area).intersected(FSurfaceWidget->rect());
  if (a.isEmpty()) return;
  // A shift as large as the area leaves nothing to keep, so all of it is painted anew.
  if (std::abs(dx) >= a.width() || std::abs(dy) >= a.height()) {
    Invalidate(area);
    return;
  }
  // The part that stays visible moves; the strip it uncovers is painted anew.
  const QRect kept = a.translated(dx, dy).intersected(a);
  // For an area 200 high and dy -20, kept is rows 0 to 179 and from is rows 20 to 199; rows 180 to
  // 199 are then left for the form to paint.
  const QRect from = kept.translated(-dx, -dy);
  // The source overlaps its target, so the pixels are taken out before they are drawn back. The
  // copy keeps the device pixel ratio, which lets the drawing below work in units.
  const QImage moved = FSurface.copy(QRect(from.topLeft() * ratio, from.size() * ratio));
  {
    QPainter painter(&FSurface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(kept.topLeft(), moved);
  }
  // Areas not yet painted have moved with the pixels, so their marks move too. This comes before
  // the strip is added, as the strip is already in its final place.
  FDirty.translate(dx, dy);
  FDirty += QRegion(a).subtracted(QRegion(kept));
  FSurfaceWidget->update(a);
}

void TDocFormWidget::Invalidate(const TRect& rect) {
  FDirty += ToQRect(rect);
  FSurfaceWidget->update(ToQRect(rect));
}

void TDocFormWidget::FlushPaint() {
  if (!FForm || FDirty.isEmpty()) return;
  // The region is taken and cleared before the form paints: whatever Paint invalidates is kept for
  // the next flush, and a nested call finds nothing to do.
  const QRegion dirty = FDirty;
  FDirty = QRegion();
  const QRect bounds = dirty.boundingRect();
  // The form gets one rectangle around all dirty parts, so two small marks in opposite corners
  // repaint everything between them. The added 1 turns QRect's inclusive edges into exclusive
  // ones.
  FForm->Paint({bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1});
}

void TDocFormWidget::UpdateNow() {
  // Flushed even when the surface is hidden and no paint follows, so the stored picture is
  // current. repaint() then draws before it returns, where update() would wait for the event loop.
  FlushPaint();
  if (FSurfaceWidget->isVisible()) FSurfaceWidget->repaint();
}

void TDocFormWidget::InvertSurface(const TRect& rect) {
  QPainter painter(&FSurface);
  // XOR with white inverts the colours, so a second call with the same rectangle restores them,
  // provided the area was not painted in between.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(ToQRect(rect), Qt::white);
  FSurfaceWidget->update(ToQRect(rect));
}

void TDocFormWidget::PaintSurface(QPainter& painter, const QRect& rect) {
  FlushPaint();
  // The target is in units and the source in pixels: at ratio 2 a rectangle at (10, 10) of 50 by
  // 20 reads 100 by 40 pixels from (20, 20).
  painter.drawImage(rect, FSurface, QRectF(QPointF(rect.topLeft()) * FSurface.devicePixelRatio(),
                                           QSizeF(rect.size()) * FSurface.devicePixelRatio()));
  // The caret goes onto the screen only, not into the stored picture. Hiding or moving it
  // therefore needs just an update of its area, with no painting by the form.
  if (!CaretVisibleNow()) return;
  // The caret inverts what lies under it: a bar, or the slanted caret's bitmap.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (FCaretShape.Slanted && !FCaretShape.Bits.empty()) {
    // Bits has one entry for each unit, row by row: in a caret 8 wide, x 3 of row 2 is entry 19.
    // It must hold Width times Height entries.
    for (int32_t y = 0; y < FCaretShape.Height; ++y)
      for (int32_t x = 0; x < FCaretShape.Width; ++x)
        if (FCaretShape.Bits[static_cast<size_t>(y * FCaretShape.Width + x)])
          painter.fillRect(FCaretPos.x() + x, FCaretPos.y() + y, 1, 1, Qt::white);
  } else {
    painter.fillRect(CaretRect(), Qt::white);
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- the caret ----------------------------------------------------------------------------------

QRect TDocFormWidget::CaretRect() const {
  // A shape with no width or height still gets one unit, so there is something to draw and to
  // update.
  return QRect(FCaretPos, QSize(std::max(FCaretShape.Width, 1), std::max(FCaretShape.Height, 1)));
}

bool TDocFormWidget::CaretVisibleNow() const { return FCaretExists && FCaretVisible && FCaretBlinkOn; }

void TDocFormWidget::UpdateCaretArea() { FSurfaceWidget->update(CaretRect()); }

void TDocFormWidget::BlinkCaret() {
  FCaretBlinkOn = !FCaretBlinkOn;
  UpdateCaretArea();
}

void TDocFormWidget::CreateCaret(const TCaretShape& shape) {
  // The old caret's area is marked before the shape changes, or a larger old caret would leave
  // traces. The new one stays hidden until ShowCaret.
  UpdateCaretArea();
  FCaretShape = shape;
  FCaretExists = true;
  FCaretVisible = false;
}

void TDocFormWidget::DestroyCaret() {
  UpdateCaretArea();
  FCaretExists = false;
  FCaretVisible = false;
  FBlinkTimer->stop();
}

void TDocFormWidget::PlaceCaret(int32_t x, int32_t y) {
  // Marks the old place while FCaretPos still holds it; the second call below marks the new one.
  UpdateCaretArea();
  FCaretPos = QPoint(x, y);
  // A caret that moves in the dark half of its blink shows at once, so it can be followed while
  // typing.
  FCaretBlinkOn = true;
  UpdateCaretArea();
  if (FCaretVisible && FCaretExists && FSurfaceWidget->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TDocFormWidget::ShowCaret(bool visible) {
  FCaretVisible = visible;
  FCaretBlinkOn = true;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  // The flash time is a whole period, on and off, so the timer runs at half of it: 1000 ms toggles
  // the caret every 500. With a time of 0 or less the caret stays on.
  if (visible && gCaretBlinking && flash > 0)
    FBlinkTimer->start(flash / 2);
  else
    FBlinkTimer->stop();
  UpdateCaretArea();
}

void TDocFormWidget::QueueShowCaret() {
  // The call runs once control is back in the event loop. The form may have gone by then, so it is
  // tested inside the call and not here.
  QPointer<TDocFormWidget> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self && self->FForm) self->FForm->ShowCaretNow();
      },
      Qt::QueuedConnection);
}

// ---- timers, capture and the page hint ----------------------------------------------------------

void TDocFormWidget::StartTimer(int32_t id, int32_t milliseconds) {
  // The only timer id served here; others are ignored. Starting it while it runs begins the
  // interval again.
  if (id == kAutoScrollTimer) FAutoScrollTimer->start(milliseconds);
}

void TDocFormWidget::StopTimer(int32_t id) {
  if (id == kAutoScrollTimer) FAutoScrollTimer->stop();
}

// The mouse stays with the surface while a button is held (Qt's implicit grab); the capture is
// the window's own record of it.
bool TDocFormWidget::HasCapture() const { return FCaptured || QWidget::mouseGrabber() == FSurfaceWidget; }

void TDocFormWidget::SetCapture() { FCaptured = true; }

void TDocFormWidget::ReleaseCapture() {
  FCaptured = false;
  // Qt's grab is released only when the surface holds it, so that of another widget is left alone.
  if (QWidget::mouseGrabber() == FSurfaceWidget) FSurfaceWidget->releaseMouse();
}

// The system's cursors by number, the program's own from their images.
void TDocFormWidget::SetCursor(int32_t cursor) { FSurfaceWidget->setCursor(DocCursor(cursor)); }

void TDocFormWidget::DrawCursorImage(int32_t cursor, TPoint topLeft) {
  // Numbers of system cursors have no image here, so nothing is drawn for them. The image goes
  // into the stored picture and stays there until that area is painted again.
  const QImage image = DocCursorImage(cursor);
  if (image.isNull()) return;
  {
    QPainter painter(&FSurface);
    painter.drawImage(QPointF(topLeft.X, topLeft.Y), image);
  }
  FSurfaceWidget->update(QRect(topLeft.X, topLeft.Y, image.width(), image.height()));
}

void TDocFormWidget::SetPopupsModal(bool modal) { gPopupsModal = modal; }

void TDocFormWidget::ShowCommandPopup(const std::vector<std::string>& parts, TPoint point, const TRect& exclusion) {
  // The last menu is kept until the next one is asked for, since popup() returns while its menu is
  // still open.
  delete FLastPopup;
  FLastPopup = new QMenu(this);
  AppendMenuParts(*FLastPopup, parts);
  PopupMenuAt(*FLastPopup, point, exclusion);
}

void TDocFormWidget::AppendMenuParts(QMenu& menu, const std::vector<std::string>& parts) {
  if (!gPopupMenus && !parts.empty())
    throw std::logic_error("the main window's menu store is not registered for context menus");
  for (const std::string& part : parts) {
    if (part == "-") {
      menu.addSeparator();
      continue;
    }
    QMenu* source = gPopupMenus(part.c_str());
    if (!source) continue;
    // The source menu itself is not opened, so its signal is raised by hand to let its listeners
    // bring the actions up to date. The actions are read only after that, as a listener may change
    // them.
    emit source->aboutToShow();
    // The actions are shared and still belong to the source menu; deleting the pop-up leaves them
    // alone.
    menu.addActions(source->actions());
  }
}

void TDocFormWidget::AppendSpellingItems(QMenu& menu, const std::vector<TSpellingMenuItem>& items) {
  for (const TSpellingMenuItem& item : items) {
    if (item.Separator) {
      menu.addSeparator()->setData(item.Tag);
      continue;
    }
    const QString caption = QString::fromStdU16String(item.Caption);
    if (!item.Items.empty()) {
      QMenu* sub = menu.addMenu(caption);
      sub->menuAction()->setData(item.Tag);
      // Submenus nest to any depth. An item with children only opens its submenu; its own Choice
      // is not connected.
      AppendSpellingItems(*sub, item.Items);
      continue;
    }
    QAction* action = menu.addAction(caption);
    action->setData(item.Tag);
    if (item.Checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // Copied into the connection, because the item belongs to the caller's list and may be gone
    // when the user chooses.
    const TSpellingChoice choice = item.Choice;
    QObject::connect(action, &QAction::triggered, this, [this, choice] {
      if (FForm) FForm->SpellingMenuChosen(choice);
    });
  }
}

void TDocFormWidget::ShowSpellingPopup(const TSpellingMenu& spelling, TPoint point, const TRect& exclusion) {
  delete FLastPopup;
  FLastPopup = new QMenu(this);
  AppendSpellingItems(*FLastPopup, spelling.Items);
  AppendMenuParts(*FLastPopup, spelling.Parts);
  PopupMenuAt(*FLastPopup, point, exclusion);
}

void TDocFormWidget::PopupMenuAt(QMenu& menu, TPoint point, const TRect& exclusion) {
  // Within the screen, clear of the excluded band (the caret's line) when there is one.
  QPoint at = FSurfaceWidget->mapToGlobal(QPoint(point.X, point.Y));
  const QSize size = menu.sizeHint();
  if (const QScreen* screen = FSurfaceWidget->screen()) {
    const QRect available = screen->availableGeometry();
    if (!exclusion.IsEmpty()) {
      const QRect band(FSurfaceWidget->mapToGlobal(QPoint(exclusion.Left, exclusion.Top)),
                       QSize(exclusion.Width(), exclusion.Height()));
      // The menu goes below the band if it fits there, otherwise above it. With the band from 880
      // to 900, a menu 300 high and the screen ending at 1079, 901 + 300 is too far down, so the
      // menu starts at 580.
      at.setY(band.bottom() + 1 + size.height() <= available.bottom() ? band.bottom() + 1 : band.top() - size.height());
    }
    // The inner maximum keeps the upper bound from falling below the lower one when the menu is
    // larger than the screen; std::clamp requires that. Such a menu starts at the left or top
    // edge.
    at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - size.width())));
    at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() - size.height())));
  }
  // exec() returns only when the menu has closed, popup() at once.
  if (gPopupsModal)
    menu.exec(at);
  else
    menu.popup(at);
}

int32_t TDocFormWidget::DoubleClickTime() const { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

int32_t TDocFormWidget::WheelScrollLines() const { return QGuiApplication::styleHints()->wheelScrollLines(); }

void TDocFormWidget::ShowPageHint(const WideString& text, const TRect& textArea) {
  if (text.empty()) {
    if (FPageHint) FPageHint->hide();
    return;
  }
  // Created at the first text and then reused; an empty text only hides it.
  if (!FPageHint) {
    FPageHint = new QLabel(nullptr, Qt::ToolTip);
    FPageHint->setAttribute(Qt::WA_ShowWithoutActivating);
    QFont font = FPageHint->font();
    font.setBold(true);
    FPageHint->setFont(font);
    FPageHint->setStyleSheet(QStringLiteral("QLabel { background: palette(tooltip-base); color: palette(tooltip-text); "
                                            "border: 1px solid palette(dark); padding: 2px; }"));
  }
  QString shown = QString::fromStdU16String(text);
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  FPageHint->setText(shown);
  FPageHint->adjustSize();
  const QPoint topRight = FSurfaceWidget->mapToGlobal(QPoint(textArea.Right, textArea.Top));
  // The hint's right edge meets the right edge of the text area: with that at 700 and a hint 120
  // wide, it starts at 580. It does not go left of 0.
  FPageHint->move(std::max(0, topRight.x() - FPageHint->width()), topRight.y());
  FPageHint->show();
}

int32_t TDocFormWidget::HintTextWidth(const WideString& text) const {
  QFont font = FSurfaceWidget->font();
  // Bold, as ShowPageHint shows its text; the hint's padding and border are not counted.
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(QString::fromStdU16String(text));
}

int32_t TDocFormWidget::ScreenWidth() const {
  const QScreen* screen = FSurfaceWidget->screen();
  // A fixed width stands in while Qt names no screen for the surface.
  return screen ? screen->geometry().width() : 1920;
}

void TDocFormWidget::Activate() {
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
  FSurfaceWidget->setFocus(Qt::OtherFocusReason);
}

void TDocFormWidget::FormDestroyed() {
  // Cleared first, so that events arriving before the deletion find no form and the destructor
  // does not call HostGone on it. The timers stop for the same reason.
  FForm = nullptr;
  FAutoScrollTimer->stop();
  FBlinkTimer->stop();
  if (FPageHint) FPageHint->hide();
  // Deferred, because this call may come from inside one of the widget's own event handlers, which
  // still has to return.
  deleteLater();
}

// ---- window events ------------------------------------------------------------------------------

void TDocFormWidget::closeEvent(QCloseEvent* event) {
  // Closing goes through the document (its close question and the dispatcher), which frees the
  // window; without a document there is nothing to ask.
  event->ignore();
  if (!FForm) {
    deleteLater();
    return;
  }
  // With no callback set the window stays open, since the event has already been refused.
  if (OnCloseRequested) OnCloseRequested(*FForm);
}

void TDocFormWidget::changeEvent(QEvent* event) {
  QMdiSubWindow::changeEvent(event);
  // When the user switches to another window, a drag or other mouse mode must not go on without
  // the mouse.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && FForm) FForm->CancelMode();
}
