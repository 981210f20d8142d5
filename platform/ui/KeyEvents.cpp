/*
 * Turns Qt key events into virtual-key codes and remembers which keys are held. KeyStrokeOfEvent
 * tries its sources in a fixed order: keypad key, function key, the US character of the scan code,
 * and last the Qt key itself. TrackKeyEvent uses the same conversion, so the held keys that
 * IsTrackedKeyDown reports are filed under the same codes as the strokes. This state is shared by
 * the whole process.
 */
#include "platform/ui/KeyEvents.h"

#include <QKeyEvent>

#include <bitset>
#include <memory>

#include "platform/KeyboardLayouts.h"

namespace {

// The virtual key of a character of the US layout, unshifted or shifted; 0 when none.
uint8_t VirtualKeyOfUsCharacter(char32_t ch) {
  // Letters and digits use their uppercase ASCII code as the virtual key, so a and A both give
  // 0x41.
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return static_cast<uint8_t>(ch);
  switch (ch) {
    case ' ': return 0x20;
    case ';': case ':': return 0xBA;
    case '=': case '+': return 0xBB;
    case ',': case '<': return 0xBC;
    case '-': case '_': return 0xBD;
    case '.': case '>': return 0xBE;
    case '/': case '?': return 0xBF;
    case '`': case '~': return 0xC0;
    case '[': case '{': return 0xDB;
    case '\\': case '|': return 0xDC;
    case ']': case '}': return 0xDD;
    case '\'': case '"': return 0xDE;
    // Shifted digits go back to their key: an asterisk gives the code of 8.
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ')': return '0';
    default: return 0;
  }
}

// Keys named by what they do rather than by a character.
uint8_t VirtualKeyOfFunctionKey(int key) {
  // The codes run in step with Qt's: F5 is 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint8_t>(0x70 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 0x08;
    // Qt reports Shift+Tab as Key_Backtab, which is still the Tab key.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Meta: return 0x5B;
    case Qt::Key_Menu: return 0x5D;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    default: return 0;
  }
}

uint8_t VirtualKeyOfKeypadKey(int key) {
  // Keypad digits have their own codes: 7 gives 0x67, not the 0x37 of the main row.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint8_t>(0x60 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    // The decimal key sends a period or a comma depending on the layout; both are one key.
    case Qt::Key_Period: case Qt::Key_Comma: return 0x6E;
    case Qt::Key_Slash: return 0x6F;
    default: return VirtualKeyOfFunctionKey(key);  // navigation keys without NumLock, Enter
  }
}

TKeyboardSystem* UsLayout() {
  // Built on first use and kept; a failed creation is not tried again, and callers then get
  // nullptr.
  static const std::unique_ptr<TKeyboardSystem> layout = CreateXkbKeyboardSystem({{"us", ""}});
  return layout && layout->LayoutCount() > 0 ? layout.get() : nullptr;
}

std::bitset<256> gKeysDown;
bool gAltGrDown = false;
bool gNumLockOn = true;

}  // namespace

TKeyStroke KeyStrokeOfEvent(const QKeyEvent& event) {
  TKeyStroke stroke;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & Qt::ShiftModifier) stroke.Shift |= 1;
  if (modifiers & Qt::AltModifier) stroke.Shift |= 2;
  if (modifiers & Qt::ControlModifier) stroke.Shift |= 4;

  const int key = event.key();
  // Keypad keys come first, since their Qt codes equal those of the main keys and only the
  // modifier tells them apart.
  if (modifiers & Qt::KeypadModifier) {
    stroke.VirtualKey = VirtualKeyOfKeypadKey(key);
    return stroke;
  }
  if (const uint8_t functionKey = VirtualKeyOfFunctionKey(key)) {
    stroke.VirtualKey = functionKey;
    return stroke;
  }
  const quint32 scanCode = event.nativeScanCode();
  // The scan code must fit the uint8_t it is cast to; larger ones fall through to the Qt key.
  if (scanCode != 0 && scanCode < 256) {
    if (TKeyboardSystem* us = UsLayout()) {
      const char32_t ch = us->CharForKey(0, {static_cast<uint8_t>(scanCode), false});
      if (const uint8_t physical = VirtualKeyOfUsCharacter(ch)) {
        stroke.VirtualKey = physical;
        return stroke;
      }
    }
  }
  // No scan code: the Qt key is the character, shifted characters belong to their US key.
  if (key >= 0x20 && key < 0x7F) stroke.VirtualKey = VirtualKeyOfUsCharacter(static_cast<char32_t>(key));
  return stroke;
}

void TrackKeyEvent(const QKeyEvent& event) {
  const bool down = event.type() == QEvent::KeyPress;
  if (event.key() == Qt::Key_AltGr) {
    gAltGrDown = down;
    return;
  }
  const uint8_t key = KeyStrokeOfEvent(event).VirtualKey;
  // Code 0 is shared by the keys that have no code, so it is not recorded.
  if (key != 0) gKeysDown[key] = down;
  if (down && (event.modifiers() & Qt::KeypadModifier)) {
    // Keypad 7 arrives as 0x67 with NumLock on and as Home, 0x24, with it off. Keys that say
    // nothing about NumLock, such as Enter, leave the flag as it is.
    if (key >= 0x60 && key <= 0x69) gNumLockOn = true;
    else if (key == 0x0C || key == 0x2D || (key >= 0x21 && key <= 0x28)) gNumLockOn = false;
  }
}

bool IsTrackedKeyDown(uint8_t virtualKey) { return gKeysDown[virtualKey]; }

bool IsAltGrDown() { return gAltGrDown; }

bool IsNumLockOn() { return gNumLockOn; }
