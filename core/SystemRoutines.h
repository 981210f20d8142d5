#pragma once
// The screen, keyboard and window-animation queries that windows and the document view make.
// The desktop answers them through TDesktopState, which the user interface registers; without
// one (tests, the command-line converter) there is no screen and no key is down.
//
// The desktop offers no window-animation setting and no auto-hide taskbar to allow for: those
// routines keep their signatures so that callers stay as they are, and change nothing.
#include <cstdint>

struct TScreenRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Shift-state bits of CurrentShiftState; Alt is never reported.
enum : uint8_t {
  kShiftStateShift = 1,
  kShiftStateAlt = 2,
  kShiftStateCtrl = 4,
  kShiftStateLeftButton = 8,
  kShiftStateRightButton = 16,
};

class TDesktopState {
public:
  virtual ~TDesktopState() = default;
  // The work area (the screen less panels and docks) of the screen that holds the main window,
  // else of the primary screen; false when there is no screen.
  virtual bool WorkArea(TScreenRect& rect) = 0;
  // Whether a key, given by its virtual-key code, is down now.
  virtual bool IsKeyDown(int virtualKey) = 0;
  // kShiftState... bits of the keys and mouse buttons down now (Alt included; filtered here).
  virtual uint8_t ShiftState() = 0;
};

// nullptr removes it. The object must outlive its registration.
void SetDesktopState(TDesktopState* state);

bool GetWorkArea(TScreenRect& rect);
bool IsKeyDown(int virtualKey);
uint8_t CurrentShiftState();

void AdjustForAutoHideTaskbar(int32_t& left, int32_t& top, int32_t& width, int32_t& height);
int32_t GetPaddedBorderWidth();
void SetWindowAnimation(bool enable);
void DisableWindowAnimation();
void RestoreWindowAnimation();
// The animation setting as it was before the program last switched it off.
bool SavedWindowAnimation();
// The setting that moves the pointer onto a dialog's default button.
bool GetSnapToDefButton();
