#pragma once
// The three floating toolbars of the main window (bullets and numbering, side by side, the
// browse-object picker): their captions and command rows, where each button goes and how large
// the window is, and where the side-by-side bar stands.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"
#include "platform/Geometry.h"

enum TFloatingToolbarKind : int { ftkBullets = 0, ftkSideBySide = 1, ftkBrowseObject = 2 };
inline constexpr int kFloatingToolbarKinds = 3;
// A separator entry of a layout.
inline constexpr int32_t kFloatingSeparator = 0x7FFFFFFF;
// Buttons with a picture are 23 x 22 pixels.
inline constexpr int kFloatingButtonWidth = 23, kFloatingButtonHeight = 22;

struct TFloatingToolbarLayout {
  AnsiString Caption;
  std::vector<std::vector<int32_t>> Rows;
};
const TFloatingToolbarLayout& FloatingToolbarLayout(int kind);

// One control of a built bar: a picture button, a separator or a text button (no picture).
struct TFloatingButtonPlace {
  int32_t Command = 0;
  int Row = 0;
  int Left = 0;
  int Width = 0;
  bool Text = false;
  bool Separator = false;
};
struct TFloatingToolbarMeasure {
  std::vector<TFloatingButtonPlace> Buttons;
  int ClientWidth = 0;   // the widest row + 6
  int ClientHeight = 0;  // rows x 22 + 6
};
// hasImage: the command has a toolbar picture; captionWidth: the width of its text button's
// caption in the main window's font (a text button is that + 10 wide).
TFloatingToolbarMeasure MeasureFloatingToolbar(int kind, const std::function<bool(int32_t)>& hasImage,
                                               const std::function<int(int32_t)>& captionWidth);
// The caption of a command's text button: its menu caption, "Close Side by Side" for 90400.
AnsiString FloatingButtonCaption(int32_t command, const AnsiString& menuCaption);

// Where the side-by-side bar goes: centred on the main window at six sevenths of its height,
// kept inside the monitor that holds the main window's centre.
TPoint SideBySideBarPosition(const TRect& mainWindow, const TRect& monitor, int width, int height);
