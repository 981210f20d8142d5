#pragma once
// A document's answers to line painting as a test sets them: whether paragraphs are inactive,
// the selected, shaded-field and misspelt characters, whether notes are numbered with symbols and
// the first style's font. Pictures and objects are not drawn: their rectangles and flags are
// recorded.
#include <cstdint>
#include <vector>

#include "document/paint/PaintContext.h"

namespace testsupport {

class TScriptedLinePaintHost final : public TLinePaintHost {
public:
  bool Inactive = false;
  std::vector<TCharSpan> Selection, Fields;
  std::vector<TSpellMark> Misspelt;
  bool Symbols = false;
  int32_t Font = -1;
  std::vector<TRect> Rects;
  std::vector<int> Flags;

  bool IsParInactive(const TPar&) const override { return Inactive; }
  void SelectionSpans(const TLine&, std::vector<TCharSpan>& spans) const override {
    spans.insert(spans.end(), Selection.begin(), Selection.end());
  }
  void FieldSpans(const TPar&, std::vector<TCharSpan>& spans) const override {
    spans.insert(spans.end(), Fields.begin(), Fields.end());
  }
  void SpellingMarks(const TLine&, std::vector<TSpellMark>& marks) const override {
    marks.insert(marks.end(), Misspelt.begin(), Misspelt.end());
  }
  bool NoteUsesSymbols(uint32_t) const override { return Symbols; }
  void PaintObject(TCanvas&, uint8_t, uint32_t, const TRect& rect, int flags) override {
    Rects.push_back(rect);
    Flags.push_back(flags);
  }
  int32_t FirstStyleFont() const override { return Font; }
};

}  // namespace testsupport
