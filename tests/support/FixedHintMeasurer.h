#pragma once
// Text measured without fonts for the hint layout: characters 7 pixels wide, "W" 500; lines 16
// pixels high; wrapping at blanks like word wrapping. The runs measured and the lines of the last
// wrap are recorded.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/HintLayout.h"

namespace testsupport {

class TFixedHintMeasurer final : public IHintMeasurer {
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

}  // namespace testsupport
