#pragma once
// Where the parts of the message dialog stand, from the measures of its font, its text and its
// screen: icon and text at the top, the answer buttons in a row below, the "Do not ask again"
// box at the row's left, and the explanation that the box reveals under everything.
#include <cstdint>
#include <string>
#include <vector>

struct TDlgRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TDlgRect&) const = default;
};

struct TMessageDlgMeasures {
  int32_t AverageCharWidth = 0;  // width of the characters 32 to 255, divided by 224
  int32_t CharHeight = 0;
  int32_t TextWidth = 0, TextHeight = 0;  // the text wrapped at MaxTextWidth
  int32_t IconSize = 0;                   // 0: the kind has no icon
  int ButtonCount = 0;
  int32_t CheckBoxWidth = 0, CheckBoxHeight = 0;  // 0 wide: no check box
  TDlgRect Screen;
};

struct TMessageDlgLayout {
  int32_t HorizontalMargin = 0, VerticalMargin = 0;
  int32_t ButtonWidth = 0, ButtonHeight = 0, ButtonSpacing = 0;
  TDlgRect Icon, Text, CheckBox;
  std::vector<TDlgRect> Buttons;
  int32_t ClientWidth = 0, ClientHeight = 0;
  int32_t FormLeft = 0, FormTop = 0;  // the client area centred on the screen
};

// The width the text is wrapped at on a screen that wide.
int32_t MessageDlgMaxTextWidth(int32_t screenWidth);
TMessageDlgLayout LayoutMessageDlg(const TMessageDlgMeasures& measures);

// The explanation shown under a ticked "Do not ask again" box, in rich-message markup, naming the
// answer buttons (captions without "&"; at most five are named).
std::string MessageDlgExplanation(const std::vector<std::string>& answerNames);
