/*
 * Turns key strokes into a hot-key value and the text to show for it. KeyDown either shows the
 * held modifiers or completes a stroke; completed values go through SetHotKey, which sets the text
 * and ends any wait for a second stroke. KeyUp and FocusLost bring the text up to date while no
 * hot key is set.
 */
#include "core/HotKeyCapture.h"

#include "core/HotKeyServices.h"

namespace {

enum : uint8_t {
  kVkClear = 12,
  kVkShift = 16,
  kVkMenu = 18,
  kVkCapital = 20,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkNumPad5 = 101,
  kVkNumLock = 144,
  kVkScroll = 145,
};
enum : uint8_t { kFlagShift = 1, kFlagAlt = 2, kFlagCtrl = 4 };

bool IsModifierKey(uint8_t key) { return key >= kVkShift && key <= kVkMenu; }

// A key counts as a hot key unless it types a plain character (with or without Shift): with Ctrl
// a key types a control character or nothing, except Space with Ctrl alone, which is a hot key.
bool IsHotKeyStroke(uint8_t key, uint8_t flags, char32_t typed) {
  if (flags & kFlagAlt) return true;
  if (flags & kFlagCtrl) return key != kVkSpace || flags == kFlagCtrl;
  return typed < 32;
}

}  // namespace

AnsiString ModifierPrefix(uint8_t flags) {
  AnsiString text;
  if (flags & kFlagCtrl) text += "Ctrl+";
  if (flags & kFlagShift) text += "Shift+";
  if (flags & kFlagAlt) text += "Alt+";
  return text;
}

THotKeyCapture::THotKeyCapture() { SetHotKey(0); }

void THotKeyCapture::SetHotKey(uint32_t value) {
  FHotKey = value;
  const uint8_t key = (value >> 8) & 0xFF;
  if (key == kVkCapital || key == kVkEscape || key == kVkNumLock || key == kVkScroll) FHotKey = 0;
  FText = FHotKey ? HotKeyServices().HotKeyToText(FHotKey) : NoneText;
  FWaitingSecondStroke = false;
}

void THotKeyCapture::KeyDown(uint8_t virtualKey, uint8_t flags, char32_t typed) {
  flags &= kFlagShift | kFlagAlt | kFlagCtrl;
  // Keypad 5 arrives as Clear while Num Lock is off; except with Alt alone, it is stored as keypad
  // 5.
  if (virtualKey == kVkClear && flags != kFlagAlt) virtualKey = kVkNumPad5;
  if (FWaitingSecondStroke) {
    // With 0x4B04 (Ctrl+K) waiting, B (0x42) gives 0x424B04; modifiers held during the second
    // stroke are not stored.
    if (!IsModifierKey(virtualKey)) SetHotKey(FHotKey | uint32_t(virtualKey) << 16);
    return;
  }
  if (IsModifierKey(virtualKey)) {
    FHotKey = 0;
    FText = ModifierPrefix(flags);
    return;
  }
  if (!IsHotKeyStroke(virtualKey, flags, typed)) return;
  const uint32_t value = flags | uint32_t(virtualKey) << 8;
  if (!HotKeyServices().IsSpecialTable(value)) {
    SetHotKey(value);
  } else if (SupportsComplexHotKeys) {
    SetHotKey(value);
    // SetHotKey resets both the text and the waiting flag, so these two changes have to come after
    // it.
    FText += ", ";
    FWaitingSecondStroke = true;
  } else {
    SetHotKey(0);
  }
}

void THotKeyCapture::KeyUp(uint8_t virtualKey, uint8_t flags) {
  // Releasing Ctrl after Ctrl+K must not wipe the completed text, hence the test for a non-zero
  // hot key.
  if (FWaitingSecondStroke || !IsModifierKey(virtualKey) || FHotKey != 0) return;
  flags &= kFlagShift | kFlagAlt | kFlagCtrl;
  FText = flags ? ModifierPrefix(flags) : NoneText;
}

void THotKeyCapture::FocusLost() {
  if (FWaitingSecondStroke) {
    FWaitingSecondStroke = false;
    FHotKey = 0;
  }
  if (FHotKey == 0) FText = NoneText;
}
