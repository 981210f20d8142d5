/*
 * Gives dialogs a modal result that decides when they close, and floating windows their own
 * handling of Alt letters. A result set through SetModalResult is looked at once the current event
 * is done; accept and reject store theirs and go on at once. Both ways meet in CloseModal, which
 * asks FormCloseQuery and either ends the dialog or sets the result back to mrNone. TStdDlgForm
 * adds a button row to this. TFloatingNonModalForm claims an accelerator in event, takes the key
 * press in eventFilter and runs the control that AcceleratorTarget finds.
 */
#include "core/ui/Forms.h"

#include "core/ui/LabelAccelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>

#include "core/MenuChars.h"
#include "core/Messages.h"
#include "core/UiKitServices.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/LabelAccelerators.h"
#include "core/ui/WindowPlacement.h"

namespace {

// Becomes null by itself when the main form is destroyed; ActiveScreenRect then falls back to the
// primary screen.
QPointer<QWidget> gMainForm;

}  // namespace

void SetMainFormWidget(QWidget* mainForm) { gMainForm = mainForm; }
QWidget* MainFormWidget() { return gMainForm; }

TScreenRect ActiveScreenRect() {
  QScreen* screen = gMainForm ? gMainForm->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

// ---- TFormEx ----

TFormEx::TFormEx(QWidget* parent) : QDialog(parent) {}

void TFormEx::SetModalResult(int result) {
  FModalResult = result;
  // During a close query the running CloseModal reads the result itself, and one queued check is
  // enough for several calls, as it looks at the latest value.
  if (result == mrNone || FInCloseQuery || FCheckQueued) return;
  // As a modal loop would: the result is looked at when the current event has been handled.
  FCheckQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FCheckQueued = false;
        // Tested again because a handler may have put mrNone back since, or the form may be hidden
        // already.
        if (FModalResult != mrNone && isVisible()) CloseModal();
      },
      Qt::QueuedConnection);
}

int TFormEx::ShowModal() {
  FModalResult = mrNone;
  exec();
  return FModalResult;
}

void TFormEx::Release() { deleteLater(); }

void TFormEx::setVisible(bool visible) {
  if (visible && !isVisible()) {
    if (Position == TFormPosition::poScreenCenter) {
      const TWindowOrigin origin = CenteredOnScreen(ActiveScreenRect(), width(), height());
      move(origin.Left, origin.Top);
    }
    // Centring is for one showing: later ones keep the place the form was left at.
    Position = TFormPosition::poDesigned;
    // Done while the window is still hidden, because changing the window flags hides a visible
    // widget.
    if (ShowNoActivate) {
      setAttribute(Qt::WA_ShowWithoutActivating);
      setWindowFlag(Qt::WindowStaysOnTopHint);
    }
  }
  QDialog::setVisible(visible);
}

void TFormEx::accept() {
  FModalResult = mrOk;
  CloseModal();
}

void TFormEx::reject() {
  FModalResult = mrCancel;
  CloseModal();
}

void TFormEx::CloseModal() {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    FModalResult = mrNone;
    return;
  }
  QDialog::done(FModalResult);
}

void TFormEx::FormCloseQuery(bool& canClose) {
  TDlgButton* cancel = FModalResult == mrCancel ? CancelButton() : nullptr;
  if (!cancel || !CloseQueryClicksCancel(FModalResult, cancel->Row()->LastClickedKind)) return;
  // The flag keeps the click's SetModalResult from queuing a second close while this one is
  // running; a handler that sets mrNone refuses the close.
  FInCloseQuery = true;
  cancel->Click();
  FInCloseQuery = false;
  if (FModalResult == mrNone) canClose = false;
}

TDlgButton* TFormEx::CancelButton() const {
  const QList<TDlgButtons*> rows = findChildren<TDlgButtons*>(Qt::FindDirectChildrenOnly);
  // From the last row to the first, passing over rows without a Cancel button.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if ((*row)->Buttons[dbkCancel]) return (*row)->Buttons[dbkCancel];
  return nullptr;
}

void TFormEx::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F1) {
    ShowHelp();
    return;
  }
  // Escape is the Cancel button's key: it clicks Cancel, whose handler may keep the form open.
  TDlgButton* cancel = event->key() == Qt::Key_Escape ? CancelButton() : nullptr;
  // With no enabled Cancel button the key goes on to QDialog, which answers Escape with reject().
  if (cancel && event->modifiers() == Qt::NoModifier && cancel->isEnabled()) {
    cancel->Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormEx::ShowHelp() {
  const QList<QTabWidget*> pages = findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly);
  const int32_t topic = FormHelpTopic(FHelpTopic, pages.isEmpty() ? 0 : pages.first()->currentIndex());
  if (topic != 0) UiKitServices().ShowHelp(topic);
}

// ---- TStdDlgForm ----

TStdDlgForm::TStdDlgForm(QWidget* parent, int clientWidth, int clientHeight)
    : TFormEx(parent), FDlgButtons(new TDlgButtons(this)) {
  // The size must stand before ScaleAndCreate, which lays the buttons out by the form's width and
  // height.
  resize(clientWidth, clientHeight);
  FDlgButtons->OnClick = [this](QObject* sender) { DlgButtonsClick(sender); };
  FDlgButtons->ScaleAndCreate(logicalDpiY());
}

void TStdDlgForm::DlgButtonsClick(QObject* sender) {
  // A TDlgButton has set its own result in Click before this runs, so mrOk is only for other
  // senders.
  if (!qobject_cast<TDlgButton*>(sender)) SetModalResult(mrOk);
}

char16_t AcceleratorKeyLetter(const QKeyEvent& event, bool altRequired) {
  // Shift and the keypad do not count: Alt+Shift+F gives 'f', while Ctrl+Alt+F gives 0.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (modifiers != Qt::AltModifier && (altRequired || modifiers != Qt::NoModifier)) return 0;
  // With Alt held the event may carry no text: the key names the letter or digit.
  QString typed = event.text();
  // For example, Key_C lies 2 after Key_A and becomes 'c'.
  if (typed.isEmpty() && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
    typed = QChar(u'a' + (event.key() - Qt::Key_A));
  if (typed.isEmpty() && event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
    typed = QChar(u'0' + (event.key() - Qt::Key_0));
  if (typed.size() != 1 || !typed.at(0).isPrint()) return 0;
  return typed.at(0).toLower().unicode();
}

// ---- TFloatingNonModalForm ----

TFloatingNonModalForm::TFloatingNonModalForm(QWidget* parent) : TFormEx(parent) {
  setWindowFlag(Qt::Tool);
  setModal(false);
}

QWidget* TFloatingNonModalForm::AcceleratorTarget(const QKeyEvent& event) const {
  const char16_t letter = AcceleratorKeyLetter(event, true);
  if (letter == 0) return nullptr;
  auto matches = [&](const QString& caption) {
    const char16_t accelerator = AcceleratorOf(caption.toStdU16String());
    return accelerator != 0 && QChar(accelerator).toLower().unicode() == letter;
  };
  auto usable = [this](const QWidget* widget) {
    return widget->window() == this && widget->isVisibleTo(this) && widget->isEnabled();
  };
  // Buttons are searched before labels, so a button wins when both carry the letter.
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (usable(button) && matches(button->text())) return button;
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() && usable(label) && usable(label->buddy()) && matches(label->text())) return label;
  return nullptr;
}

// The stroke is claimed when the shortcuts are consulted; the key press that follows goes to the
// focused control first, which would type the letter: it is taken from there and runs the control.
bool TFloatingNonModalForm::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (AcceleratorTarget(*key)) {
      event->accept();
      // A filter left from an earlier claimed stroke comes off first, so one widget at most is
      // watched.
      if (FKeyTaker) FKeyTaker->removeEventFilter(this);
      FKeyTaker = QApplication::focusWidget();
      if (FKeyTaker && FKeyTaker->window() == this)
        FKeyTaker->installEventFilter(this);
      else
        FKeyTaker = nullptr;
      return true;
    }
  }
  return TFormEx::event(event);
}

bool TFloatingNonModalForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FKeyTaker && event->type() == QEvent::KeyPress) {
    // The claim covers one key press, whatever comes of it; the target is looked up again, since
    // it may have been disabled or hidden in between.
    FKeyTaker->removeEventFilter(this);
    FKeyTaker = nullptr;
    if (QWidget* target = AcceleratorTarget(*static_cast<QKeyEvent*>(event))) {
      ActivateAccelerator(target);
      return true;
    }
  }
  return TFormEx::eventFilter(watched, event);
}

void TFloatingNonModalForm::ActivateAccelerator(QWidget* target) {
  if (auto* label = qobject_cast<QLabel*>(target)) {
    if (label->buddy()) {
      label->buddy()->setFocus(Qt::ShortcutFocusReason);
      DropListOfAcceleratorBuddy(label->buddy());
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->setFocus(Qt::ShortcutFocusReason);
    button->click();
  }
}

void TFloatingNonModalForm::keyPressEvent(QKeyEvent* event) {
  // Pressed with the focus on the window itself.
  if (QWidget* target = AcceleratorTarget(*event)) {
    ActivateAccelerator(target);
    return;
  }
  TFormEx::keyPressEvent(event);
}

void TFloatingNonModalForm::ShowFloating() {
  if (isVisible()) return;
  // Placed before the first showing only: at the saved position if there is one, else where
  // PlaceAtBottom puts it, else centred. Later showings leave the window where it is.
  if (ShowCount == 0) {
    TWindowOrigin origin;
    if (SavedLeft != kUndefined) {
      origin = FloatingWindowOrigin(ActiveScreenRect(), SavedLeft, SavedTop, width(), height());
    } else if (const QSize outer = OuterSize(*this);
               !UiKitServices().PlaceAtBottom(outer.width(), outer.height(), AboveStatusBar, origin)) {
      origin = CenteredOnScreen(ActiveScreenRect(), width(), height());
    }
    move(origin.Left, origin.Top);
  }
  show();
  raise();
  activateWindow();
  ++ShowCount;
}
