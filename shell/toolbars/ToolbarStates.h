#pragma once
// How toolbar controls follow the commands: pressed and mixed looks, the colour bar under the
// highlight and font colour buttons, the frames and box colours of Format Brush mode, and which
// toolbar holds a command that is to be opened from the keyboard.
#include <array>
#include <cstdint>

#include "platform/Geometry.h"
#include "shell/toolbars/ToolbarSettings.h"

// Command states of the command manager.
inline constexpr int kCommandChecked = 0, kCommandUnchecked = 1, kCommandMixed = 2;

struct TToolbarButtonLook {
  bool Pressed = false;
  bool Mixed = false;
  bool Enabled = false;
};
// While the toolbars are being customised every control is enabled and none pressed or mixed.
TToolbarButtonLook ToolbarButtonLook(int commandState, bool commandEnabled, bool customizing);

// The commands that show and change the Format Brush's stored format while the brush is on.
bool IsBrushCommand(int32_t command);

// The bar under the picture of the highlight (704) and font colour (705) buttons. Nothing for
// other commands or an undefined colour; the automatic colour is the scheme's page colour for the
// highlight and its text colour for the font.
struct TColorBar {
  bool Shown = false;
  TRect Rect;
  uint32_t Color = 0;
};
TColorBar ToolbarColorBar(int32_t command, const TRect& button, uint32_t color, uint32_t schemePageColor,
                          uint32_t schemeTextColor);
// The screen colour scheme's page colour and automatic text colour (0x00BBGGRR): what the
// automatic highlight and font colours look like; white and black before the colour manager exists.
uint32_t SchemePageColor();
uint32_t SchemeTextColor();

// Colours as the platform stores them (0x00BBGGRR).
inline constexpr uint32_t kBrushAqua = 0xFFFF00, kBrushRed = 0x0000FF, kBrushBlue = 0xFF0000;
// The frame a button gets in Format Brush mode. brushColor: the brush's highlight (704) or font
// colour (705); brushUnderline: its underline (12160); both kUndefined when the brush leaves them.
uint32_t BrushFrameColor(int32_t command, bool pressed, bool mixed, int32_t brushColor, int32_t brushUnderline);

enum class TBrushBoxLook { Normal, Set, Empty };
// A box of a brush command: red with white text when it shows a value in Format Brush mode, aqua
// when it is empty, else the window's colours.
TBrushBoxLook BrushBoxLook(bool formatBrushMode, bool textEmpty);

// The shown toolbar, searched from the last to the first, whose active (or, for the second try,
// inactive) list holds the command; -1 when none does.
int ToolbarHoldingCommand(const TToolbarSettings& settings, const std::array<bool, kToolbarCount>& shown,
                          bool alternativeShown, bool inactiveSet, int32_t command);
