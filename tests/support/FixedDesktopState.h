#pragma once
// The desktop as a test sets it: one work area (or none), the keys held down by their
// virtual-key codes and the shift bits the desktop reports (Alt included, as the desktop gives it).
#include <cstdint>
#include <set>

#include "core/SystemRoutines.h"

namespace testsupport {

class TFixedDesktopState final : public TDesktopState {
public:
  bool HasWorkArea = true;
  TScreenRect Area{0, 0, 0, 0};
  std::set<int> KeysDown;
  uint8_t Shift = 0;

  bool WorkArea(TScreenRect& rect) override {
    if (!HasWorkArea) return false;
    rect = Area;
    return true;
  }
  bool IsKeyDown(int virtualKey) override { return KeysDown.count(virtualKey) > 0; }
  uint8_t ShiftState() override { return Shift; }
};

}  // namespace testsupport
