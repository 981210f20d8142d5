#pragma once
// What the hot-key capture edit shows while the user presses a key combination to give a command:
// "Ctrl+Shift+" while modifiers are held, the hot key's text once a key completes it, the first
// stroke followed by ", " while a two-stroke key waits for its second stroke, and "(None)" when
// there is no hot key. The widget feeds it key strokes as virtual keys and modifier flags
// (1 Shift, 2 Alt, 4 Ctrl) and shows Text().
#include <cstdint>

#include "core/Types.h"

// "Ctrl+" when 4 is set, then "Shift+" for 1, then "Alt+" for 2.
AnsiString ModifierPrefix(uint8_t flags);

class THotKeyCapture {
public:
  THotKeyCapture();

  // Shows a hot-key value; Caps Lock, Escape, Num Lock and Scroll Lock give no hot key.
  void SetHotKey(uint32_t value);
  uint32_t HotKey() const { return FHotKey; }
  const AnsiString& Text() const { return FText; }
  bool WaitingSecondStroke() const { return FWaitingSecondStroke; }

  bool SupportsComplexHotKeys = true;
  AnsiString NoneText = "(None)";

  // flags are the modifiers held with the key, the key's own included for a modifier key.
  // typed is the character the key types without Ctrl and Alt, 0 when it types none.
  void KeyDown(uint8_t virtualKey, uint8_t flags, char32_t typed);
  // flags are the modifiers still held after the release.
  void KeyUp(uint8_t virtualKey, uint8_t flags);
  // Leaving the control drops a half-entered two-stroke key.
  void FocusLost();

private:
  uint32_t FHotKey = 0;
  AnsiString FText;
  bool FWaitingSecondStroke = false;
};
