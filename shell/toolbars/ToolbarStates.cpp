/*
 * Works out how toolbar buttons and boxes should look from command states, colours and the format
 * brush, and finds which toolbar holds a command. Nothing is drawn or stored here; the functions
 * return plain values. SchemePageColor and SchemeTextColor read the shared ColorManager and can
 * supply the scheme colours that ToolbarColorBar takes.
 */
#include "shell/toolbars/ToolbarStates.h"

#include <algorithm>
#include <iterator>

#include "core/Colors.h"
#include "core/Types.h"

namespace {

constexpr int32_t kBrushCommands[] = {702,   209050, 9000,  9080,  9081,  9082,  9083,   9180,   9200,   9220,
                                      9270,  9271,   9272,  9273,  209150, 12000, 704,   705,    12120,  12140,
                                      12160, 12161,  12162, 12163, 12164, 12165, 12166, 12167,  12168,  12170,
                                      12171, 12180,  12200, 12210, 12215, 12520, 212100, 212200, 212400, 12285};

}  // namespace

TToolbarButtonLook ToolbarButtonLook(int commandState, bool commandEnabled, bool customizing) {
  // While customizing, the command's state is ignored: the button is neither pressed nor mixed,
  // and enabled.
  if (customizing) return {false, false, true};
  const bool pressed = commandState == kCommandChecked;
  return {pressed, !pressed && commandState == kCommandMixed, commandEnabled};
}

bool IsBrushCommand(int32_t command) {
  return std::find(std::begin(kBrushCommands), std::end(kBrushCommands), command) != std::end(kBrushCommands);
}

TColorBar ToolbarColorBar(int32_t command, const TRect& button, uint32_t color, uint32_t schemePageColor,
                          uint32_t schemeTextColor) {
  TColorBar bar;
  if ((command != 704 && command != 705) || color == static_cast<uint32_t>(kUndefined)) return bar;
  bar.Shown = true;
  // The automatic colour stands for the page colour on 704 and for the text colour on 705.
  bar.Color = color == kAutoColor ? (command == 704 ? schemePageColor : schemeTextColor) : color;
  const int32_t h = button.Height();
  // All measures come from the height, so a button widened for a drop-down arrow keeps the same
  // bar. A height of 23 gives a bar from 3 to 20 across and from 15 to 19 down.
  bar.Rect = {button.Left + h / 7, button.Top + 2 * h / 3, button.Left + h - h / 7, button.Top + 2 * h / 3 + h / 5};
  return bar;
}

uint32_t SchemePageColor() {
  // The mask keeps the low 24 bits. Without a manager the page is white, and the text colour below
  // is black.
  return ColorManager ? static_cast<uint32_t>(ColorManager->SchemePalette()[cePageBackground]) & 0xFFFFFFu : 0xFFFFFFu;
}

uint32_t SchemeTextColor() {
  return ColorManager ? static_cast<uint32_t>(ColorManager->SchemePalette()[ceAutoText]) & 0xFFFFFFu : 0u;
}

uint32_t BrushFrameColor(int32_t command, bool pressed, bool mixed, int32_t brushColor, int32_t brushUnderline) {
  switch (command) {
    case 702:
      return kBrushAqua;
    case 704:
    case 705:
      // For the two colours a defined value decides, not the pressed state.
      return brushColor == kUndefined ? kBrushAqua : kBrushRed;
    case 12160:
      if (brushUnderline == kUndefined) return kBrushAqua;
      // An underline value of 0 is defined but means none, hence blue and not aqua.
      return brushUnderline != 0 ? kBrushRed : kBrushBlue;
    default:
      if (mixed || command == 9000 || command == 12000) return kBrushAqua;
      return pressed ? kBrushRed : kBrushBlue;
  }
}

TBrushBoxLook BrushBoxLook(bool formatBrushMode, bool textEmpty) {
  if (!formatBrushMode) return TBrushBoxLook::Normal;
  return textEmpty ? TBrushBoxLook::Empty : TBrushBoxLook::Set;
}

int ToolbarHoldingCommand(const TToolbarSettings& settings, const std::array<bool, kToolbarCount>& shown,
                          bool alternativeShown, bool inactiveSet, int32_t command) {
  // The highest shown index wins: command 3630 is in the built-in lists of toolbars 2 and 4, and 4
  // is returned when both are shown.
  for (int i = kToolbarCount - 1; i >= 0; --i) {
    if (!shown[i]) continue;
    // The comparison acts as an exclusive or: inactiveSet picks whichever set is not on display.
    const std::vector<int32_t>& list = settings.Toolbars[i].ActiveCommands(alternativeShown != inactiveSet);
    if (std::find(list.begin(), list.end(), command) != list.end()) return i;
  }
  return -1;
}
