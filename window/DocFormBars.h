#pragma once
// Where the bars of a document window stand: the two rulers, the two scroll bars, the panel of
// view-mode buttons above the vertical bar and the panel of browse buttons below it, and the
// text area that is left for the document. Computed from the client rectangle, the document's
// view options (passed in, never taken from a global set) and what the document shows.
#include <cstdint>

#include "platform/Geometry.h"

// The view options that govern the bars.
struct TBarOptions {
  bool Ruler = true;
  bool VerRuler = true;
  int32_t ScrollBars = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
  bool FullScreen = false;
  int32_t FullScreenGui = 0;  // bit 4 keeps the rulers in full screen, bit 8 the scroll bars
};

struct TBarInput {
  TRect Client;
  TBarOptions Options;
  int32_t ViewMode = 0;   // 0 page layout, 1 draft, 2 draft wrapped to the window
  int32_t ZoomMode = 0;
  bool PrintPreview = false;
  bool Bare = false;      // a document rendered into a bitmap: no bar takes room
  // How wide the content is in device pixels: in page layout the zoomed width of the widest
  // page + 20, in the draft views the device width of the draft line area.
  int32_t ContentWidth = 0;
  int32_t ScrollBarExtent = 16;  // SM_CXVSCROLL = SM_CYHSCROLL
  int32_t RulerSize = 24;        // the horizontal ruler's height, the vertical ruler's width
};

struct TBarLayout {
  bool RulerVisible = false, VerRulerVisible = false;
  bool HorBarVisible = false, VerBarVisible = false;
  bool ViewPanelVisible = false, NavPanelVisible = false;
  TRect Ruler, VerRuler, HorBar, VerBar, ViewPanel, NavPanel;
  // The view-mode button shown down: 0 page layout, 1 draft, 2 draft wrapped.
  int32_t DownButton = 0;
  TRect TextArea;
};

TBarLayout ComputeBarLayout(const TBarInput& input);
