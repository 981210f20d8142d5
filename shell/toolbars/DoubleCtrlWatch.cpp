/*
 * Follows Ctrl presses and releases through four states and reports a second release that comes
 * soon enough after the first.
 */
#include "shell/toolbars/DoubleCtrlWatch.h"

#include "core/SystemRoutines.h"
#include "shell/HotKeyManager.h"

void TDoubleCtrlWatch::KeyDown(int virtualKey, uint8_t shiftState, bool enabled, bool ignored) {
  if (ignored) return;
  if (enabled && virtualKey == kVkControl && shiftState == kShiftStateCtrl) {
    if (State == 0) State = 1;
    else if (State == 2) State = 3;
  } else {
    State = 0;
  }
}

bool TDoubleCtrlWatch::KeyUp(int virtualKey, uint8_t shiftState, uint32_t tickMs, uint32_t doubleClickTimeMs) {
  if (virtualKey != kVkControl || shiftState != 0) {
    State = 0;
    return false;
  }
  if (State == 1) {
    State = 2;
    Tick = tickMs;
  } else if (State == 3) {
    // Unsigned subtraction survives a wrap of the tick counter; a late release starts a new pair
    // as its first.
    if (tickMs - Tick > doubleClickTimeMs) {
      Tick = tickMs;
      State = 2;
    } else {
      return true;
    }
  }
  return false;
}
