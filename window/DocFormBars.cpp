/*
 * Works out which bars of a document window show and where each stands. Visibility is settled
 * first, because the room for one bar depends on whether its neighbours show. Apart from VerBar,
 * the rectangles are filled in for hidden bars too, so the flags decide what counts.
 */
#include "window/DocFormBars.h"

TBarLayout ComputeBarLayout(const TBarInput& in) {
  TBarLayout out;
  const TRect& r = in.Client;
  const int32_t sb = in.ScrollBarExtent;
  const bool withoutRulers = in.Options.FullScreen && !(in.Options.FullScreenGui & 4);
  const bool withoutBars = in.Options.FullScreen && !(in.Options.FullScreenGui & 8);
  const bool verticalAllowed = (in.Options.ScrollBars == 2 || in.Options.ScrollBars == 3) && !withoutBars;

  out.RulerVisible = in.Options.Ruler && !withoutRulers && in.ViewMode != 2;
  out.VerRulerVisible = in.Options.VerRuler && in.ViewMode == 0 && !withoutRulers;
  out.VerBarVisible = verticalAllowed;
  out.ViewPanelVisible = verticalAllowed && !in.PrintPreview;
  out.NavPanelVisible = verticalAllowed;

  // The text area the horizontal bar is judged against: the client less the rulers and the
  // vertical bar.
  const bool horizontalWanted = (in.Options.ScrollBars == 1 || in.Options.ScrollBars == 3) && !withoutBars &&
                                !(in.ViewMode == 0 && in.ZoomMode >= 1 && in.ZoomMode <= 4);
  if (horizontalWanted) {
    const int32_t left = out.VerRulerVisible ? in.RulerSize : 0;
    const int32_t width = r.Right - left - (out.VerBarVisible ? sb : 0);
    // The vertical bar is settled before this test, so neither bar waits on the other. In a client
    // 800 wide with a ruler of 24 and a bar of 16 the width is 760: content of 760 gets no bar,
    // 761 does.
    out.HorBarVisible = width < in.ContentWidth;
  }
  const int32_t h = out.HorBarVisible ? 1 : 0;
  const int32_t v = out.VerBarVisible ? 1 : 0;

  out.HorBar = {0, r.Bottom - sb, r.Right - sb * v, r.Bottom};
  out.ViewPanel = {r.Right - sb, 0, r.Right, 3 * sb};
  out.DownButton = in.ViewMode == 1 ? 1 : in.ViewMode == 2 ? 2 : 0;
  // This panel reaches the client's bottom and so fills the corner HorBar leaves free. In an 800
  // by 600 client with both bars at 16 it spans 536 to 600, and VerBar gets 48 to 536.
  out.NavPanel = {r.Right - sb, r.Bottom - h * sb - 3 * sb, r.Right, r.Bottom};
  if (out.VerBarVisible) {
    const int32_t top = out.ViewPanelVisible ? out.ViewPanel.Height() : 0;
    const int32_t bottom = out.NavPanelVisible ? out.NavPanel.Top : r.Bottom - h * sb;
    out.VerBar = {r.Right - sb, top, r.Right, bottom};
  }
  out.Ruler = {0, 0, r.Right - sb * v, in.RulerSize};
  const int32_t verTop = out.RulerVisible ? in.RulerSize : 0;
  out.VerRuler = {0, verTop, in.RulerSize, r.Bottom - h * sb};

  // The text area (a bare window gives the document the whole client).
  const int32_t b = in.Bare ? 0 : 1;
  const int32_t left = b * (out.VerRulerVisible ? in.RulerSize : 0);
  const int32_t top = b * (out.RulerVisible ? in.RulerSize : 0);
  out.TextArea = {left, top, r.Right - b * v * sb, r.Bottom - b * h * sb};
  return out;
}
