/*
 * Checks the rules that turn a command's state into what a toolbar shows: the look of a button,
 * the colour bar on colour buttons and the frames and boxes of the format brush. These are free
 * functions that take the state as arguments and return the look, so tables of cases cover them
 * without a window. The last test searches the toolbar settings for the toolbar that holds a
 * command.
 */
#include "shell/toolbars/ToolbarStates.h"

#include <gtest/gtest.h>

#include "core/Types.h"

namespace {

TEST(ToolbarStates, ButtonLooks) {
  // Customizing overrides everything else: a checked or mixed command that is disabled then
  // appears raised and enabled. Otherwise a disabled command keeps its pressed look and is merely
  // shown disabled.
  const struct {
    int state;
    bool enabled, customizing, pressed, mixed, shownEnabled;
  } cases[] = {
      {kCommandChecked, true, false, true, false, true},     {kCommandUnchecked, true, false, false, false, true},
      {kCommandMixed, true, false, false, true, true},       {kCommandChecked, false, false, true, false, false},
      {kCommandChecked, false, true, false, false, true},    {kCommandMixed, false, true, false, false, true},
  };
  for (const auto& c : cases) {
    const TToolbarButtonLook look = ToolbarButtonLook(c.state, c.enabled, c.customizing);
    EXPECT_EQ(look.Pressed, c.pressed) << c.state << c.enabled << c.customizing;
    EXPECT_EQ(look.Mixed, c.mixed) << c.state << c.enabled << c.customizing;
    EXPECT_EQ(look.Enabled, c.shownEnabled) << c.state << c.enabled << c.customizing;
  }
}

TEST(ToolbarStates, ColorBar) {
  const TRect button{0, 0, 23, 22};
  const uint32_t page = 0xFFFFFF, text = 0x000000;
  // An undefined highlight draws nothing; neither does a command without a colour.
  EXPECT_FALSE(ToolbarColorBar(704, button, static_cast<uint32_t>(kUndefined), page, text).Shown);
  EXPECT_FALSE(ToolbarColorBar(12120, button, 0x0000FF, page, text).Shown);
  // The automatic colour resolves by command: the font colour bar takes the text colour, the
  // highlight bar the page colour.
  const TColorBar font = ToolbarColorBar(705, button, kAutoColor, page, text);
  ASSERT_TRUE(font.Shown);
  EXPECT_EQ(font.Color, text);
  // The right edge comes from the height, not from the 23 pixel width: 22 - 22/7 = 19. The top is
  // 2*22/3 = 14 and the bottom 14 + 22/5 = 18, all in integer division.
  EXPECT_EQ(font.Rect, (TRect{3, 14, 19, 18}));  // h = 22: 22/7, 2*22/3, 22 - 3, + 22/5
  EXPECT_EQ(ToolbarColorBar(704, button, kAutoColor, page, text).Color, page);
  // The same size moved by one pixel each way: the bar must follow the button's origin, so each
  // edge grows by one.
  const TColorBar shifted = ToolbarColorBar(704, TRect{1, 1, 24, 23}, 0x00FFFF, page, text);
  EXPECT_EQ(shifted.Color, 0x00FFFFu);
  EXPECT_EQ(shifted.Rect, (TRect{4, 15, 20, 19}));
}

TEST(ToolbarStates, FormatBrushFramesAndBoxes) {
  // What decides the frame depends on the command. For 704 and 705 it is the colour, for 12160 the
  // underline value even when the button is pressed, and for 12120 the pressed and mixed flags. An
  // undefined value or a mixed state gives aqua.
  const struct {
    int32_t command;
    bool pressed, mixed;
    int32_t color, underline;
    uint32_t frame;
  } cases[] = {
      {702, true, false, kUndefined, kUndefined, kBrushAqua},   {704, false, false, kUndefined, 0, kBrushAqua},
      {705, false, false, 0x0000FF, 0, kBrushRed},              {12160, true, false, 0, kUndefined, kBrushAqua},
      {12160, false, false, 0, 1, kBrushRed},                   {12160, false, false, 0, 0, kBrushBlue},
      {12120, true, false, 0, 0, kBrushRed},                    {12120, false, false, 0, 0, kBrushBlue},
      {12120, false, true, 0, 0, kBrushAqua},                   {9000, true, false, 0, 0, kBrushAqua},
      {12000, false, false, 0, 0, kBrushAqua},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BrushFrameColor(c.command, c.pressed, c.mixed, c.color, c.underline), c.frame) << c.command;

  // With the first flag off the box is Normal even if the second is on; with the first on, the
  // second turns Set into Empty.
  EXPECT_EQ(BrushBoxLook(false, true), TBrushBoxLook::Normal);
  EXPECT_EQ(BrushBoxLook(true, false), TBrushBoxLook::Set);
  EXPECT_EQ(BrushBoxLook(true, true), TBrushBoxLook::Empty);
  for (const int32_t command : {702, 212400, 12285, 9273}) EXPECT_TRUE(IsBrushCommand(command)) << command;
  for (const int32_t command : {100, 206100, 12150}) EXPECT_FALSE(IsBrushCommand(command)) << command;
}

TEST(ToolbarStates, ToolbarHoldingCommand) {
  TToolbarSettings settings;
  settings.SetDefaults();
  const std::array<bool, kToolbarCount> editing = {true, true, true, false, false};
  // The zoom box: on the Standard toolbar's main set and on the preview toolbar.
  EXPECT_EQ(ToolbarHoldingCommand(settings, editing, false, false, 206100), 0);
  // Toolbar 0 holds the zoom box too and is also flagged as shown here, yet the preview toolbar is
  // returned.
  EXPECT_EQ(ToolbarHoldingCommand(settings, {true, true, true, true, false}, false, false, 206100), 3);
  // Shown on the alternative sets: not in the active lists, found in the inactive ones.
  EXPECT_EQ(ToolbarHoldingCommand(settings, editing, true, false, 206100), -1);
  EXPECT_EQ(ToolbarHoldingCommand(settings, editing, true, true, 206100), 0);
  // A command on an inactive set only.
  EXPECT_EQ(ToolbarHoldingCommand(settings, editing, false, false, 12150), -1);
  EXPECT_EQ(ToolbarHoldingCommand(settings, editing, false, true, 12150), 1);
  // Hidden toolbars are not searched.
  EXPECT_EQ(ToolbarHoldingCommand(settings, {false, true, true, false, false}, false, false, 206100), -1);
}

}  // namespace
