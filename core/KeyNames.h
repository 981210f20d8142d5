#pragma once
// Display names of keys as menus, hints and the hot-key dialogs show them.
//
// A shortcut value is 16 bits: the virtual-key code in the low byte, +0x2000 Shift, +0x4000 Ctrl,
// +0x8000 Alt.
#include <cstdint>

#include "core/Types.h"

inline constexpr uint16_t kShortcutShift = 0x2000;
inline constexpr uint16_t kShortcutCtrl = 0x4000;
inline constexpr uint16_t kShortcutAlt = 0x8000;

// 0 when the key is above 255; shift holds bit 0 Shift, bit 1 Alt, bit 2 Ctrl.
uint16_t MakeShortCut(uint32_t key, uint8_t shift);

// "Ctrl+Shift+F5", "Alt+7 (NumPad)", "* (NumPad)". The punctuation keys (codes of positions on
// the US layout) are named by what the active keyboard layout puts on them ("Ctrl+\xDC" for the
// key right of P on a German keyboard), by the US character when the layout gives none that
// menus can show or there is no keyboard-layout manager.
AnsiString KeyCodeToText(uint16_t shortcut);
// The XKB key code of the key the US layout gives this punctuation character on, unshifted
// ("[" is the key right of P); 0 for other characters.
uint8_t UsLayoutKeyCode(char usCharacter);
