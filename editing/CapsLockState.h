#pragma once
// The Caps Lock state as typing shows it: a letter key gives a small letter with Shift held, or a
// capital without it, only while Caps Lock is on. The document windows note each key and the
// character it typed; AutoCorrect as you type asks the state (no key is ever pressed for it).
#include <cstdint>

// A key went down (its virtual-key code) with or without Shift.
void NoteKeyDown(uint8_t key, bool shift);
// The character the last key typed.
void NoteTypedCharacter(char16_t character);
// Caps Lock was on for the last letter typed.
bool CapsLockSeenOn();
// Forgets the state (a new run of the program or a test).
void ResetCapsLockState();
