/*
 * Computes the geometry of a message dialog as plain numbers and builds the text of its
 * explanation, without creating a window. Font measures give margins and button sizes, these and
 * the content give the client size, and the client size then places the form and the button row.
 * Later steps read fields filled earlier in the same result, so the order of assignments matters.
 */
#include "core/MessageDlgLayout.h"

#include <algorithm>
#include <stdexcept>

#include "core/Resources.h"

namespace {

// a * b / c rounded half away from zero, as the dialog units of forms are.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  const int64_t product = int64_t(a) * b;
  // The half takes the sign of the quotient, so the truncating division rounds away from zero: 10
  // * 7 / 4 is (70 + 2) / 4 = 18, and -70 gives -18.
  const int64_t half = (product >= 0) == (c > 0) ? c / 2 : -c / 2;
  return static_cast<int32_t>((product + half) / c);
}

std::string Bold(const std::string& name) { return "^b" + name + "^d"; }

}  // namespace

int32_t MessageDlgMaxTextWidth(int32_t screenWidth) { return std::min<int32_t>(450, screenWidth / 2); }

TMessageDlgLayout LayoutMessageDlg(const TMessageDlgMeasures& m) {
  TMessageDlgLayout l;
  l.HorizontalMargin = MulDivRound(10, m.AverageCharWidth, 4);
  l.VerticalMargin = MulDivRound(8, m.CharHeight, 8);
  l.ButtonWidth = MulDivRound(55, m.AverageCharWidth, 4);
  l.ButtonHeight = MulDivRound(14, m.CharHeight, 8);
  l.ButtonSpacing = MulDivRound(4, m.AverageCharWidth, 4);
  // n buttons have n - 1 gaps; without the test, an empty row would come out as minus one spacing.
  const int32_t groupWidth =
      m.ButtonCount > 0 ? (l.ButtonWidth + l.ButtonSpacing) * (m.ButtonCount - 1) + l.ButtonWidth : 0;

  int32_t blockWidth = m.TextWidth, blockHeight = m.TextHeight;
  l.Text = {0, 0, m.TextWidth, m.TextHeight};
  if (m.IconSize > 0) {
    blockWidth += m.IconSize + l.HorizontalMargin;
    l.Text.Left += m.IconSize + l.HorizontalMargin;
    l.Icon = {l.HorizontalMargin, l.VerticalMargin, m.IconSize, m.IconSize};
    blockHeight = std::max(m.TextHeight, m.IconSize);
  }
  l.Text.Left += l.HorizontalMargin;
  l.Text.Top += l.VerticalMargin;
  l.ClientHeight = blockHeight + l.ButtonHeight + 3 * l.VerticalMargin;

  const bool checkBox = m.CheckBoxWidth > 0;
  if (checkBox) {
    // The box's lower edge lines up with that of the buttons.
    l.CheckBox = {l.HorizontalMargin / 2, blockHeight + 2 * l.VerticalMargin + l.ButtonHeight - m.CheckBoxHeight,
                  m.CheckBoxWidth, m.CheckBoxHeight};
  }
  const int32_t boxPart = checkBox ? m.CheckBoxWidth + 2 * l.HorizontalMargin : 0;
  l.ClientWidth = std::max(blockWidth, boxPart + groupWidth) + 2 * l.HorizontalMargin;
  l.FormLeft = m.Screen.Left + m.Screen.Width / 2 - l.ClientWidth / 2;
  l.FormTop = m.Screen.Top + m.Screen.Height / 2 - l.ClientHeight / 2;

  // Beside a check box the row starts after a quarter of the spare width; otherwise it is centred.
  // With a client 330 wide and a group of 172, the first button starts at 79.
  int32_t left = checkBox ? (l.ClientWidth - boxPart - groupWidth) / 4 + boxPart : (l.ClientWidth - groupWidth) / 2;
  const int32_t top = blockHeight + 2 * l.VerticalMargin;
  for (int i = 0; i < m.ButtonCount; ++i) {
    l.Buttons.push_back({left, top, l.ButtonWidth, l.ButtonHeight});
    left += l.ButtonWidth + l.ButtonSpacing;
  }
  return l;
}

std::string MessageDlgExplanation(const std::vector<std::string>& answerNames) {
  std::vector<std::string> names(answerNames.begin(), answerNames.begin() + std::min<size_t>(5, answerNames.size()));
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // Two names give "Yes or No", three give "Yes, No, or Cancel".
    if (i > 0) list += names.size() == 2 ? " or " : (i + 1 == names.size() ? ", or " : ", ");
    list += Bold(names[i]);
  }
  const auto resource = FindResourceData("TXT", "MSGDLGEXPLANATION");
  if (!resource) throw std::logic_error("the message dialog's explanation is missing from the resources");
  std::string text(reinterpret_cast<const char*>(resource->Data), resource->Size);
  size_t from = 0;
  for (int filled = 0; filled < 2; ++filled) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, list);
    // The search resumes behind the inserted list, so a "%s" inside a button name is not taken for
    // the second placeholder.
    from = at + list.size();
  }
  return text;
}
