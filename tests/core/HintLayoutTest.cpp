#include "core/HintLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Characters 7 pixels wide, "W" 500; lines 16 pixels high; wraps at blanks like word wrapping.
class TFixedMeasurer : public IHintMeasurer {
public:
  static int32_t CharWidth(char16_t ch) { return ch == u'W' ? 500 : 7; }
  int32_t RunWidth(const WideString& text, size_t start, size_t length) override {
    ++Runs;
    int32_t width = 0;
    for (size_t i = start; i < start + length; ++i) width += CharWidth(text[i]);
    return width;
  }
  // Word by word: a word that does not fit goes to the next line; one wider than the line
  // stands alone and makes the text wider.
  void WrappedSize(const WideString& text, int32_t maxWidth, int32_t& width, int32_t& height) override {
    Lines.clear();
    int32_t line = 0;
    size_t i = 0;
    while (i < text.size()) {
      size_t end = text.find(u' ', i);
      if (end == WideString::npos) end = text.size();
      const int32_t word = RunWidth(text, i, end - i);
      const int32_t blank = line > 0 ? CharWidth(u' ') : 0;
      if (line > 0 && line + blank + word > maxWidth) {
        Lines.push_back(line);
        line = word;
      } else {
        line += blank + word;
      }
      i = end + 1;
    }
    Lines.push_back(line);
    width = *std::max_element(Lines.begin(), Lines.end());
    height = 16 * static_cast<int32_t>(Lines.size());
  }
  std::vector<int32_t> Lines;
  int Runs = 0;
};

TEST(HintLayout, ShortTextKeepsItsSizeWithRoom) {
  TFixedMeasurer measurer;
  WideString text = u"Save the document";
  const TEdges rect = CalcHintRect(600, text, measurer);
  EXPECT_EQ(text, u"Save the document");
  EXPECT_EQ(rect.Right, 17 * 7 + 6);
  EXPECT_EQ(rect.Bottom, 16 + 2);
}

TEST(HintLayout, ALongPathBreaksIntoLinesWithinTheWidth) {
  TFixedMeasurer measurer;
  WideString path = u"/home/user/";
  while (path.size() < 300) path += u"folder/";
  path.resize(300);
  WideString text = u"Open " + path;
  const int32_t maxWidth = 350;
  const TEdges rect = CalcHintRect(maxWidth, text, measurer);
  EXPECT_GT(text.size(), 5 + path.size());
  for (int32_t line : measurer.Lines) EXPECT_LE(line, maxWidth);
  EXPECT_LE(rect.Right, maxWidth + 6);
  EXPECT_GE(measurer.Lines.size(), 300u * 7 / 350);
  // Only blanks were put in.
  WideString without;
  for (char16_t ch : text)
    if (ch != u' ') without += ch;
  EXPECT_EQ(without, u"Open" + path);
}

TEST(HintLayout, AGlyphWiderThanTheWidthStandsAloneAndTheBreakingEnds) {
  TFixedMeasurer measurer;
  WideString text = u"abcWdefW";
  const TEdges rect = CalcHintRect(100, text, measurer);
  EXPECT_EQ(text, u"abc W def W");
  EXPECT_EQ(rect.Right, 500 + 6);
  EXPECT_LT(measurer.Runs, 100);
  WideString alone = u"W";
  CalcHintRect(100, alone, measurer);
  EXPECT_EQ(alone, u"W");
}

TEST(HintLayout, TheHintStandsBelowTheCursor) { EXPECT_EQ(HintTop(400, 32), 419); }

}  // namespace
