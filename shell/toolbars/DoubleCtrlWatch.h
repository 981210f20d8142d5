#pragma once
// Pressing Ctrl twice within the double-click time switches the toolbar sets. The watch sees
// every key event of the main and document windows; the caller gives it the time.
#include <cstdint>

class TDoubleCtrlWatch {
public:
  // shiftState: kShiftState... bits of the key event. ignored: full screen without toolbars, or
  // the document window tracks the mouse.
  void KeyDown(int virtualKey, uint8_t shiftState, bool enabled, bool ignored);
  // True when this release completes the second press in time: the caller switches the sets,
  // which resets the watch.
  bool KeyUp(int virtualKey, uint8_t shiftState, uint32_t tickMs, uint32_t doubleClickTimeMs);
  void Reset() { State = 0; }

  // 0 idle, 1 Ctrl down once, 2 released once, 3 down the second time.
  int State = 0;
  uint32_t Tick = 0;
};
