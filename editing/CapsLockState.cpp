#include "editing/CapsLockState.h"

#include <unicode/uchar.h>

namespace {

uint8_t gKey = 0;
bool gShift = false;
bool gCapsLock = false;

}  // namespace

void NoteKeyDown(uint8_t key, bool shift) {
  gKey = key;
  gShift = shift;
}

void NoteTypedCharacter(char16_t character) {
  // Only a letter key (virtual keys 'A'..'Z') typing a cased letter tells.
  if (gKey < 'A' || gKey > 'Z' || !u_isalpha(character) || u_isupper(character) == u_islower(character)) return;
  gCapsLock = (u_isupper(character) != 0) != gShift;
}

bool CapsLockSeenOn() { return gCapsLock; }

void ResetCapsLockState() {
  gKey = 0;
  gShift = false;
  gCapsLock = false;
}
