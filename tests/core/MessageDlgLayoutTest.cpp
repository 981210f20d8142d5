/*
 * Checks the arithmetic that places the icon, text, buttons and optional check box of a message
 * dialog, and the text that explains its buttons. The layout is computed from plain measures, so
 * no window is needed. Question supplies a common set of measures that a test can alter before the
 * call.
 */
#include "core/MessageDlgLayout.h"

#include <gtest/gtest.h>

namespace {

TMessageDlgMeasures Question() {
  TMessageDlgMeasures m;
  m.AverageCharWidth = 6;
  m.CharHeight = 16;
  m.TextWidth = 200;
  m.TextHeight = 16;
  m.IconSize = 32;
  m.ButtonCount = 3;
  // Left, top, width and height; the left edge of 1920 stands for a second screen to the right of
  // the first.
  m.Screen = {1920, 0, 1600, 1200};
  return m;
}

TEST(MessageDlgLayout, UnitsFromTheFontAndARowOfButtons) {
  const TMessageDlgLayout l = LayoutMessageDlg(Question());
  EXPECT_EQ(l.HorizontalMargin, 15);  // 10 * 6 / 4
  EXPECT_EQ(l.VerticalMargin, 16);
  EXPECT_EQ(l.ButtonWidth, 83);  // 55 * 6 / 4 = 82.5, rounded
  EXPECT_EQ(l.ButtonHeight, 28);
  EXPECT_EQ(l.ButtonSpacing, 6);
  EXPECT_EQ(l.Icon, (TDlgRect{15, 16, 32, 32}));
  EXPECT_EQ(l.Text, (TDlgRect{15 + 32 + 15, 16, 200, 16}));
  // The row of buttons (261) is wider than the text block (icon, margin, text: 247).
  EXPECT_EQ(l.ClientWidth, 261 + 30);
  // The icon's 32 is taller than the text's 16 and sets the block's height, followed by the
  // button's 28 and three vertical margins of 16.
  EXPECT_EQ(l.ClientHeight, 32 + 28 + 48);
  ASSERT_EQ(l.Buttons.size(), 3u);
  const int32_t group = 3 * 83 + 2 * 6;
  EXPECT_EQ(l.Buttons[0], (TDlgRect{(291 - group) / 2, 32 + 32, 83, 28}));
  EXPECT_EQ(l.Buttons[2].Left, l.Buttons[0].Left + 2 * (83 + 6));
  // Centred on its screen, which need not start at the origin.
  EXPECT_EQ(l.FormLeft, 1920 + 800 - 291 / 2);
  EXPECT_EQ(l.FormTop, 600 - 108 / 2);
  EXPECT_EQ(MessageDlgMaxTextWidth(1600), 450);
  EXPECT_EQ(MessageDlgMaxTextWidth(800), 400);
}

TEST(MessageDlgLayout, CheckBoxStandsLeftOfTheButtonsAtTheirBottom) {
  TMessageDlgMeasures m = Question();
  m.CheckBoxWidth = 110;
  m.CheckBoxHeight = 20;
  const TMessageDlgLayout l = LayoutMessageDlg(m);
  const int32_t group = 3 * 83 + 2 * 6;
  // The check box of 110 with two margins, the buttons' 261 and two more margins make 431.
  EXPECT_EQ(l.ClientWidth, 110 + 30 + group + 30);
  EXPECT_EQ(l.CheckBox, (TDlgRect{7, 32 + 32 + 28 - 20, 110, 20}));
  EXPECT_EQ(l.CheckBox.Top + l.CheckBox.Height, l.Buttons[0].Top + l.Buttons[0].Height);
  // 431 - 140 - 261 leaves 30 spare; a quarter of it, 7 in whole numbers, goes before the buttons,
  // so they start at 147.
  EXPECT_EQ(l.Buttons[0].Left, (l.ClientWidth - 140 - group) / 4 + 140);
}

TEST(MessageDlgLayout, ExplanationNamesTheAnswers) {
  const std::string two = MessageDlgExplanation({"Yes", "No"});
  EXPECT_NE(two.find("above (^bYes^d or ^bNo^d) and"), std::string::npos);
  EXPECT_NE(two.find("before pressing ^bYes^d or ^bNo^d in this dialog"), std::string::npos);
  EXPECT_NE(MessageDlgExplanation({"Yes", "No", "All"}).find("(^bYes^d, ^bNo^d, or ^bAll^d)"), std::string::npos);
  EXPECT_NE(MessageDlgExplanation({"OK"}).find("(^bOK^d)"), std::string::npos);
  // At most five names.
  const std::string many = MessageDlgExplanation({"a", "b", "c", "d", "e", "f"});
  EXPECT_NE(many.find("(^ba^d, ^bb^d, ^bc^d, ^bd^d, or ^be^d)"), std::string::npos);
  EXPECT_EQ(many.find("^bf^d"), std::string::npos);
}

}  // namespace
