/*
 * Forwards screen and keyboard queries to the one registered desktop object, and answers with "no"
 * or zero while none is registered. The pointer is borrowed and not freed here.
 */
#include "core/SystemRoutines.h"

namespace {

TDesktopState* gDesktop = nullptr;
bool gSavedAnimation = false;

}  // namespace

void SetDesktopState(TDesktopState* state) { gDesktop = state; }

bool GetWorkArea(TScreenRect& rect) {
  rect = TScreenRect{};
  return gDesktop && gDesktop->WorkArea(rect);
}

bool IsKeyDown(int virtualKey) { return gDesktop && gDesktop->IsKeyDown(virtualKey); }

uint8_t CurrentShiftState() {
  // Clears the Alt bit and keeps the others: Shift, Alt and Ctrl together (7) come back as 5.
  return gDesktop ? static_cast<uint8_t>(gDesktop->ShiftState() & ~kShiftStateAlt) : 0;
}

void AdjustForAutoHideTaskbar(int32_t&, int32_t&, int32_t&, int32_t&) {}
int32_t GetPaddedBorderWidth() { return 0; }
void SetWindowAnimation(bool) {}
void DisableWindowAnimation() { gSavedAnimation = false; }
void RestoreWindowAnimation() { SetWindowAnimation(gSavedAnimation); }
bool SavedWindowAnimation() { return gSavedAnimation; }
bool GetSnapToDefButton() { return false; }
