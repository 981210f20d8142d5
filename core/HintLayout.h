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

// What the control under the pointer is told before its hint shows, filled by the application;
// the control may change the text, the place, the flags and the data (positions are desktop
// coordinates unless said otherwise).
struct THintInfo {
  bool ShowAbove = false;     // the hint's bottom 5 pixels above the control's client area
  bool KeepHintRect = false;  // HintRect is used as the control left it
  int32_t HintX = 0, HintY = 0;  // the hint's top left: below the cursor
  int32_t MaxWidth = 0;          // half the width of the screen that holds the main window
  int32_t CursorX = 0, CursorY = 0;  // the pointer in the control's coordinates
  int32_t ReshowTimeout = 0;  // milliseconds; when positive the control is asked again after it
  int32_t HideTimeout = 0;    // milliseconds the hint stays up otherwise
  WideString Text;
  TEdges HintRect;     // with KeepHintRect
  uintptr_t Data = 0;  // a non-zero value equal to the shown hint's keeps that hint as it is
};

// Where the hint of a measured size (from CalcHintRect) goes: as the control left it with
// KeepHintRect; with ShowAbove at HintX with its bottom 5 pixels above clientTop (desktop);
// otherwise at the hint position.
TEdges PlaceHintRect(const THintInfo& info, const TEdges& measured, int32_t clientTop);
