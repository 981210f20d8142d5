// Where the bars of a document window stand and what is left for the text.
#include <gtest/gtest.h>

#include "window/DocFormBars.h"

namespace {

constexpr int32_t kBar = 16;
constexpr TRect kClient{0, 0, 600, 400};

TBarInput Input(int32_t scrollBars, int32_t viewMode, int32_t fsGui, bool fullScreen, int32_t zoomMode,
                int32_t contentWidth) {
  TBarInput in;
  in.Client = kClient;
  in.Options.ScrollBars = scrollBars;
  in.Options.FullScreen = fullScreen;
  in.Options.FullScreenGui = fsGui;
  in.ViewMode = viewMode;
  in.ZoomMode = zoomMode;
  in.ContentWidth = contentWidth;
  in.ScrollBarExtent = kBar;
  return in;
}

struct BarCase {
  const char* Name;
  int32_t ScrollBars, ViewMode, FsGui;
  bool FullScreen;
  int32_t ZoomMode, ContentWidth;
  bool Ruler, VerRuler, Hor, Ver, ViewPanel, NavPanel;
  TRect TextArea;
};

TEST(DocFormBars, BarsFollowTheOptionsViewModeFullScreenAndZoom) {
  const BarCase cases[] = {
      // Page layout, both bars, content narrower than the text area: no horizontal bar.
      {"narrow page", 3, 0, 0, false, 0, 500, true, true, false, true, true, true, {24, 24, 584, 400}},
      // Content wider than the text area (560 wide) shows the horizontal bar.
      {"wide page", 3, 0, 0, false, 0, 561, true, true, true, true, true, true, {24, 24, 584, 384}},
      {"exactly fits", 3, 0, 0, false, 0, 560, true, true, false, true, true, true, {24, 24, 584, 400}},
      // ScrollBars 1: no vertical bar and no buttons; the horizontal one only when needed.
      {"horizontal only, narrow", 1, 0, 0, false, 0, 500, true, true, false, false, false, false, {24, 24, 600, 400}},
      {"horizontal only, wide", 1, 0, 0, false, 0, 700, true, true, true, false, false, false, {24, 24, 600, 384}},
      {"vertical only", 2, 0, 0, false, 0, 900, true, true, false, true, true, true, {24, 24, 584, 400}},
      {"no bars", 0, 0, 0, false, 0, 900, true, true, false, false, false, false, {24, 24, 600, 400}},
      // A fitted zoom in page layout never shows the horizontal bar.
      {"page width", 3, 0, 0, false, 1, 900, true, true, false, true, true, true, {24, 24, 584, 400}},
      {"two pages", 3, 0, 0, false, 4, 900, true, true, false, true, true, true, {24, 24, 584, 400}},
      // ... but a fitted zoom mode in a draft view does not stop it.
      {"draft, page width", 3, 1, 0, false, 1, 900, true, false, true, true, true, true, {0, 24, 584, 384}},
      // Draft wrapped to the window: no ruler at all.
      {"draft wrapped", 3, 2, 0, false, 0, 100, false, false, false, true, true, true, {0, 0, 584, 400}},
      // Full screen: FS_GUI bit 4 keeps the rulers, bit 8 the bars.
      {"full screen, nothing kept", 3, 0, 0, true, 0, 900, false, false, false, false, false, false, {0, 0, 600, 400}},
      {"full screen, rulers kept", 3, 0, 4, true, 0, 900, true, true, false, false, false, false, {24, 24, 600, 400}},
      {"full screen, bars kept", 3, 0, 8, true, 0, 900, false, false, true, true, true, true, {0, 0, 584, 384}},
      {"full screen, both kept", 3, 0, 12, true, 0, 900, true, true, true, true, true, true, {24, 24, 584, 384}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBarLayout out =
        ComputeBarLayout(Input(c.ScrollBars, c.ViewMode, c.FsGui, c.FullScreen, c.ZoomMode, c.ContentWidth));
    EXPECT_EQ(out.RulerVisible, c.Ruler);
    EXPECT_EQ(out.VerRulerVisible, c.VerRuler);
    EXPECT_EQ(out.HorBarVisible, c.Hor);
    EXPECT_EQ(out.VerBarVisible, c.Ver);
    EXPECT_EQ(out.ViewPanelVisible, c.ViewPanel);
    EXPECT_EQ(out.NavPanelVisible, c.NavPanel);
    EXPECT_EQ(out.TextArea, c.TextArea);
  }
}

TEST(DocFormBars, PanelsAndBarsTileTheRightEdge) {
  const TBarLayout out = ComputeBarLayout(Input(3, 0, 0, false, 0, 900));
  ASSERT_TRUE(out.HorBarVisible);
  // View-mode buttons at the top, three squares; browse buttons at the bottom above nothing
  // (the panel reaches down over the corner the horizontal bar leaves).
  EXPECT_EQ(out.ViewPanel, (TRect{584, 0, 600, 48}));
  EXPECT_EQ(out.NavPanel, (TRect{584, 400 - 16 - 48, 600, 400}));
  EXPECT_EQ(out.VerBar, (TRect{584, 48, 600, 400 - 16 - 48}));
  EXPECT_EQ(out.HorBar, (TRect{0, 384, 584, 400}));
  EXPECT_EQ(out.Ruler, (TRect{0, 0, 584, 24}));
  EXPECT_EQ(out.VerRuler, (TRect{0, 24, 24, 384}));
}

TEST(DocFormBars, DownButtonFollowsTheViewMode) {
  EXPECT_EQ(ComputeBarLayout(Input(3, 0, 0, false, 0, 0)).DownButton, 0);
  EXPECT_EQ(ComputeBarLayout(Input(3, 1, 0, false, 0, 0)).DownButton, 1);
  EXPECT_EQ(ComputeBarLayout(Input(3, 2, 0, false, 0, 0)).DownButton, 2);
}

TEST(DocFormBars, PrintPreviewHidesTheViewButtonsOnly) {
  TBarInput in = Input(3, 0, 0, false, 0, 0);
  in.PrintPreview = true;
  const TBarLayout out = ComputeBarLayout(in);
  EXPECT_FALSE(out.ViewPanelVisible);
  EXPECT_TRUE(out.NavPanelVisible);
  EXPECT_TRUE(out.VerBarVisible);
  // Without the view panel the vertical bar starts at the top.
  EXPECT_EQ(out.VerBar.Top, 0);
}

TEST(DocFormBars, BareWindowGivesTheWholeClientToTheText) {
  TBarInput in = Input(3, 0, 0, false, 0, 900);
  in.Bare = true;
  const TBarLayout out = ComputeBarLayout(in);
  EXPECT_TRUE(out.VerBarVisible);
  EXPECT_TRUE(out.HorBarVisible);
  EXPECT_EQ(out.TextArea, kClient);
}

}  // namespace
