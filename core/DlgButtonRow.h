#pragma once
// Where the OK, Cancel and Apply buttons of a dialog go: one row at the dialog's bottom right,
// sized for the screen's resolution. The widgets (core/ui/DlgButtons.h) only follow this layout.
#include <cstdint>
#include <string>
#include <vector>

enum class TDlgButtonAlignment { dbaLeft, dbaCentered, dbaRight };

// Button kinds of the row; ButtonIndexes has one character per kind, in this order.
enum : uint8_t { dbkOK = 0, dbkCancel = 1, dbkApply = 2 };
inline constexpr int kDlgButtonKinds = 3;
// LastClickedKind before any button was clicked.
inline constexpr uint8_t kNoButtonClicked = 255;

// Sizes designed for 96 dots per inch.
struct TDlgButtonMetrics {
  int32_t ButtonWidth = 74;
  int32_t ButtonHeight = 22;
  int32_t HorMargin = 8;   // gap from the form's right edge
  int32_t VerMargin = 8;   // gap from the form's bottom edge
  int32_t Clearance = 6;   // gap between buttons

  // Every size scaled to a screen of dpi dots per inch.
  TDlgButtonMetrics ScaledTo(int32_t dpi) const;
};

struct TDlgButtonPlace {
  uint8_t Kind = dbkOK;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The buttons of a row from left to right (the order they are created and tabbed in).
// buttonIndexes: for OK, Cancel and Apply in turn a blank (no such button) or the digit of the
// button's place counted from "0"; with n non-blank characters only the places "0" to n - 1 are
// filled ("02" gives OK alone). Characters past the third are ignored. Right alignment puts the
// last button HorMargin from the right edge; left alignment puts the first HorMargin from the
// left edge; centred alignment centres the row.
std::vector<TDlgButtonPlace> LayoutDlgButtons(const std::string& buttonIndexes, const TDlgButtonMetrics& metrics,
                                              TDlgButtonAlignment alignment, int32_t clientWidth,
                                              int32_t clientHeight);
