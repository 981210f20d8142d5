#pragma once
// What the user-interface kit needs of the hot-key manager: the text of a hot key, whether a key
// is the first stroke of two-stroke keys, and the key strokes of controls that route their keys
// to it. The shell registers the manager at start; until then key codes are named by
// KeyCodeToText, no key starts a two-stroke key and no stroke is consumed.
//
// A hot-key value is 32 bits: byte 0 the modifiers (1 Shift, 2 Alt, 4 Ctrl), byte 1 the
// virtual key, byte 2 the key of the second stroke of a two-stroke key (0 none).
#include <cstdint>

#include "core/Types.h"

class THotKeyServices {
public:
  virtual ~THotKeyServices() = default;
  // "Ctrl+K, B"; two strokes are joined by ", ".
  virtual AnsiString HotKeyToText(uint32_t key);
  // The key is the first stroke of two-stroke keys.
  virtual bool IsSpecialTable(uint32_t key);
  // Key strokes of controls that route their keys; each answers non-zero when it consumed the
  // stroke. shift holds the modifiers as above.
  virtual int CNKeyDown(uint8_t shift, uint8_t virtualKey);
  virtual int CNKeyUp(uint8_t shift, uint8_t virtualKey);
  virtual int WMSysKeyDown(uint8_t shift, uint8_t virtualKey, bool numLockOn);
  virtual int WMSysChar(uint8_t shift, uint8_t virtualKey);
};

// nullptr restores the defaults. The object must outlive its registration.
void SetHotKeyServices(THotKeyServices* services);
THotKeyServices& HotKeyServices();

// The text of a hot-key value by the key names alone.
AnsiString HotKeyCodeToText(uint32_t key);
