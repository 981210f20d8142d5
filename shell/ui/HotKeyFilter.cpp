#include "shell/ui/HotKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QVariant>
#include <QWidget>

#include "platform/ui/KeyEvents.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"

namespace {

const char* const kRoutesHotKeys = "RoutesHotKeys";
constexpr uint8_t kVkReturn = 13, kVkDelete = 46;

bool RoutesHotKeys(const QWidget* widget) {
  // A key that reaches the main window itself found no control with the keyboard (the last
  // document window closed): the program's keys still work there.
  if (widget && widget->isWindow() && qobject_cast<const QMainWindow*>(widget)) return true;
  for (; widget; widget = widget->parentWidget())
    if (widget->property(kRoutesHotKeys).toBool()) return true;
  return false;
}

// The widget, or the nearest ancestor, that looks at keys before the hot keys.
IKeyFirstLook* FirstLookOf(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* look = dynamic_cast<IKeyFirstLook*>(widget)) return look;
  return nullptr;
}

uint32_t KeyCode(const TKeyStroke& stroke) { return stroke.Shift | (uint32_t(stroke.VirtualKey) << 8); }

}  // namespace

THotKeyFilter::THotKeyFilter(THotKeyManager& manager, QObject* parent) : QObject(parent), FManager(manager) {}

void THotKeyFilter::SetRoutesHotKeys(QWidget& widget, bool routes) { widget.setProperty(kRoutesHotKeys, routes); }

void THotKeyFilter::RegisterGlobalKey(int32_t id, uint32_t key) { FGlobalKeys[id] = key; }

void THotKeyFilter::UnregisterGlobalKey(int32_t id) { FGlobalKeys.erase(id); }

bool THotKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;  // the window sees the event before its focus widget
  auto& keyEvent = static_cast<QKeyEvent&>(*event);
  // An event its receiver ignored goes on to the receiver's parents: it was handled already.
  if (event == FLastEvent && FLastReceiver && widget->isAncestorOf(FLastReceiver) && type == FLastType && keyEvent.key() == FLastKey)
    return false;
  FLastEvent = event;
  FLastReceiver = widget;
  FLastType = type;
  FLastKey = keyEvent.key();
  if (type == QEvent::ShortcutOverride) {
    // No shortcut of a widget may take a key that a binding uses here.
    const TKeyStroke stroke = KeyStrokeOfEvent(keyEvent);
    if (RoutesHotKeys(widget) && stroke.VirtualKey && FManager.CommandOfKey(KeyCode(stroke)) > 0) keyEvent.accept();
    return false;
  }
  return type == QEvent::KeyPress ? KeyPress(*widget, keyEvent) : KeyRelease(*widget, keyEvent);
}

bool THotKeyFilter::KeyPress(QWidget& widget, QKeyEvent& event) {
  TrackKeyEvent(event);
  const TKeyStroke stroke = KeyStrokeOfEvent(event);
  FLoneAlt = stroke.VirtualKey == kVkMenu && !event.isAutoRepeat() ? true : (FLoneAlt && event.isAutoRepeat());
  if (stroke.VirtualKey == 0) return false;
  // A held modifier repeats on some desktops; it is one press here.
  if (event.isAutoRepeat() && stroke.VirtualKey >= kVkShift && stroke.VirtualKey <= kVkMenu) return false;

  if (stroke.VirtualKey == kVkEscape && stroke.Shift == 0 && FManager.EscHotKeyRegistered()) {
    FEscPressed = true;
    return true;
  }
  for (const auto& [id, key] : FGlobalKeys) {
    if (key == KeyCode(stroke) && id != 50) {
      CommandManager().Executor().ExecuteCommand(id);
      return true;
    }
  }
  if (!RoutesHotKeys(&widget)) return MenuBarKeyPress(widget, stroke);
  IKeyFirstLook* look = FirstLookOf(&widget);
  if (look) look->KeyDownAhead(stroke);
  if (stroke.Shift & 2) return FManager.SysKeyDown(stroke.Shift, stroke.VirtualKey, IsNumLockOn()) != 0;
  if (look) {
    if (look->TakesKeyFirst(stroke)) return false;
  } else if (stroke.VirtualKey == kVkReturn || stroke.VirtualKey == kVkDelete) {
    // Enter and Delete stay with the control (a list in a panel opens or deletes its item).
    return false;
  }
  return FManager.KeyDown(stroke.Shift, stroke.VirtualKey) != 0;
}

bool THotKeyFilter::MenuBarKeyPress(QWidget& widget, const TKeyStroke& stroke) {
  // A menu closed with Escape leaves the main window's menu bar with the keyboard (its title
  // highlighted): a key with Ctrl still runs its command, once the bar has given the keyboard
  // back to the window that had it. Its own keys (arrows, letters, Enter, Escape) stay with it.
  auto* bar = qobject_cast<QMenuBar*>(&widget);
  auto* main = bar ? qobject_cast<QMainWindow*>(bar->window()) : nullptr;
  if (!main || main->menuBar() != bar || (stroke.Shift & 4) == 0 || (stroke.Shift & 2) != 0) return false;
  if (FManager.CommandOfKey(KeyCode(stroke)) <= 0) return false;
  QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(bar, &leave);
  return FManager.KeyDown(stroke.Shift, stroke.VirtualKey) != 0;
}

bool THotKeyFilter::KeyRelease(QWidget& widget, QKeyEvent& event) {
  if (event.isAutoRepeat()) return false;
  TrackKeyEvent(event);
  const TKeyStroke stroke = KeyStrokeOfEvent(event);
  const bool loneAlt = FLoneAlt && stroke.VirtualKey == kVkMenu;
  FLoneAlt = false;
  if (!RoutesHotKeys(&widget)) return false;
  if (stroke.VirtualKey == kVkMenu || (stroke.Shift & 2)) {
    if (FManager.SysKeyUp(stroke.VirtualKey)) return true;
  } else {
    FManager.KeyUp(stroke.Shift, stroke.VirtualKey);
  }
  // Alt pressed and released alone would take the focus to the menu bar.
  return loneAlt;
}
