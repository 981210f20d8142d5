/*
 * Feeds the key events of a read-only line edit to a THotKeyCapture and shows the text it
 * produces. event() takes presses and releases before QLineEdit can act on them, and ShowCapture
 * then copies the text and compares the key with FShownKey to decide whether to signal. Losing the
 * focus and SetHotKey go through the same ShowCapture.
 */
#include "core/ui/HotKey.h"

#include <QKeyEvent>

#include "platform/ui/KeyEvents.h"

namespace {

// The modifier flag a modifier key sets itself, 0 for other keys.
uint8_t OwnFlag(uint8_t virtualKey) {
  switch (virtualKey) {
    case 16: return 1;
    case 17: return 4;
    case 18: return 2;
    default: return 0;
  }
}

}  // namespace

THotKey::THotKey(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  ShowCapture();
}

void THotKey::SetHotKey(uint32_t value) {
  FCapture.SetHotKey(value);
  ShowCapture();
}

void THotKey::ShowCapture() {
  const uint32_t before = FShownKey;
  FShownKey = FCapture.HotKey();
  const AnsiString& text = FCapture.Text();
  setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  if (parentWidget()) {
    deselect();
    end(false);
  }
  // Emitted last, so a handler sees the new text as well as the new key.
  if (FShownKey != before) emit HotKeyChanged();
}

bool THotKey::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Every key is ours while we have the focus: no shortcut or accelerator takes it.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      auto& key = static_cast<QKeyEvent&>(*event);
      TrackKeyEvent(key);
      const TKeyStroke stroke = KeyStrokeOfEvent(key);
      // A held modifier repeats without changing the combination, so its repeats are dropped;
      // other keys may repeat.
      if (stroke.VirtualKey != 0 && !(key.isAutoRepeat() && OwnFlag(stroke.VirtualKey))) {
        const QString text = key.text();
        const char32_t typed = text.size() == 1 ? text.at(0).unicode() : 0;
        // A modifier's own flag is added on its press and removed on its release, whatever the
        // event reports: pressing key 17 passes flag 4, releasing it does not.
        FCapture.KeyDown(stroke.VirtualKey, stroke.Shift | OwnFlag(stroke.VirtualKey), typed);
        ShowCapture();
      }
      event->accept();
      return true;
    }
    case QEvent::KeyRelease: {
      auto& key = static_cast<QKeyEvent&>(*event);
      if (!key.isAutoRepeat()) {
        TrackKeyEvent(key);
        const TKeyStroke stroke = KeyStrokeOfEvent(key);
        FCapture.KeyUp(stroke.VirtualKey, stroke.Shift & ~OwnFlag(stroke.VirtualKey));
        ShowCapture();
      }
      event->accept();
      return true;
    }
    default:
      return QLineEdit::event(event);
  }
}

void THotKey::focusOutEvent(QFocusEvent* event) {
  FCapture.FocusLost();
  ShowCapture();
  QLineEdit::focusOutEvent(event);
}
