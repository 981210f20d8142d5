#include "core/HintLayout.h"

namespace {

bool IsBreak(char16_t ch) { return ch == u' ' || ch == u'\n' || ch == u'\r' || ch == u'\t'; }

// Puts a blank before the character that makes a run too wide. A run restarts after each
// blank; a run of one character is never broken before itself (it could not get narrower).
void BreakLongWords(int32_t maxWidth, WideString& text, IHintMeasurer& measurer) {
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsBreak(text[i])) {
      runStart = i + 1;
      continue;
    }
    const size_t length = i + 1 - runStart;
    if (length >= 2 && measurer.RunWidth(text, runStart, length) > maxWidth) {
      text.insert(i, 1, u' ');
      ++i;  // the character that did not fit starts the next run
      runStart = i;
    }
  }
}

}  // namespace

TEdges CalcHintRect(int32_t maxWidth, WideString& text, IHintMeasurer& measurer) {
  int32_t width = 0, height = 0;
  measurer.WrappedSize(text, maxWidth, width, height);
  if (width > maxWidth) {
    BreakLongWords(maxWidth, text, measurer);
    measurer.WrappedSize(text, maxWidth, width, height);
  }
  return {0, 0, width + 6, height + 2};
}

int32_t HintTop(int32_t cursorY, int32_t cursorHeight) { return cursorY + cursorHeight * 3 / 5; }

TEdges PlaceHintRect(const THintInfo& info, const TEdges& measured, int32_t clientTop) {
  if (info.KeepHintRect) return info.HintRect;
  const int32_t width = measured.Right - measured.Left, height = measured.Bottom - measured.Top;
  if (info.ShowAbove) {
    const int32_t top = clientTop - 5 - height;
    return {info.HintX, top, info.HintX + width, top + height};
  }
  return {info.HintX, info.HintY, info.HintX + width, info.HintY + height};
}
