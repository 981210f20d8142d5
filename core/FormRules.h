#pragma once
// The rules that every form of the program shares, apart from any widget: which help topic F1
// opens, when closing a dialog runs its Cancel button, and where windows are placed on the
// screen that holds the main window.
#include <cstdint>

#include "core/SystemRoutines.h"

// F1 opens helpTopic plus the index of the active page of the form's first page control
// (0 without one); 0 (no topic) means F1 does nothing.
int32_t FormHelpTopic(int32_t helpTopic, int32_t activePageIndex);

// A dialog closed with mrCancel (close box, Escape) runs its Cancel button's click first, unless
// that button's own click is what closed it.
bool CloseQueryClicksCancel(int modalResult, uint8_t lastClickedKind);

struct TWindowOrigin {
  int32_t Left = 0;
  int32_t Top = 0;
};

// A window of the given size centred on the screen (divisions truncate toward zero).
TWindowOrigin CenteredOnScreen(const TScreenRect& screen, int32_t width, int32_t height);
// A floating tool window's first place from its stored position, pulled onto the screen: never
// left of or above the screen's origin, never beyond its right or bottom edge.
TWindowOrigin FloatingWindowOrigin(const TScreenRect& screen, int32_t savedLeft, int32_t savedTop, int32_t width,
                                   int32_t height);
// A window's outer rectangle (its frame included) moved as little as it takes to lie whole in the
// work area; a window wider or taller than the area is cut to the area's width or height.
TScreenRect KeptInsideWorkArea(const TScreenRect& workArea, TScreenRect frame);
// The left edge of a combo box's preview hint: right of the dropped list, or left of the combo
// box when the hint would leave the screen and the combo box lies in the screen's right half.
int32_t ComboHintLeft(const TScreenRect& screen, int32_t comboLeft, int32_t comboWidth, int32_t droppedWidth,
                      int32_t hintWidth);

// Where a pop-up menu of the given size opens for the point (x, y): never beyond the right edge
// of the work area; below a control (componentTop, its top on the screen) it opens upward,
// ending at the control, when it would reach below the screen or the work area and there is
// room for it above the control. Screen and work area are in desktop coordinates.
TWindowOrigin PopupMenuOrigin(const TScreenRect& screen, const TScreenRect& workArea, int32_t x, int32_t y,
                              int32_t width, int32_t height, const int32_t* componentTop);

struct TEdges {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// A hint rectangle kept on the screen: 4 pixels taller, moved up off the bottom edge, left to
// end 2 pixels before the right edge, never left of the screen.
TEdges HintRectOnScreen(const TScreenRect& screen, TEdges rect);
