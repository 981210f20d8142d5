#pragma once
// The size of a hint and how its text breaks. A hint is at most half the screen wide; a word
// wider than that (a long path) is broken by blanks put into the text, so that word wrapping
// keeps every line within the width.
#include <cstdint>

#include "core/FormRules.h"
#include "core/Types.h"

// Measures text in the hint's font.
class IHintMeasurer {
public:
  virtual ~IHintMeasurer() = default;
  // The size of the text wrapped at blanks within maxWidth; wider than maxWidth when a word is.
  virtual void WrappedSize(const WideString& text, int32_t maxWidth, int32_t& width, int32_t& height) = 0;
  // The width of a run of characters on one line.
  virtual int32_t RunWidth(const WideString& text, size_t start, size_t length) = 0;
};

// The rectangle (0, 0, width, height) the hint needs for text within maxWidth, with 6 pixels of
// room across and 2 down. Breaks the text (changing it) when a word is wider than maxWidth; a
// single character wider than maxWidth stands on its own line.
TEdges CalcHintRect(int32_t maxWidth, WideString& text, IHintMeasurer& measurer);

// The top of a hint for the cursor at cursorY: lower by 3/5 of the cursor's height.
int32_t HintTop(int32_t cursorY, int32_t cursorHeight);
