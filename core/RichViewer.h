#pragma once
// The rich message viewer's layout: a marked-up text (core/RichMessage.h) broken into lines of
// a given width, measured by its owner in the fonts it paints with. Words go whole onto the next
// line; a word wider than the whole line stands alone and is clipped where it is drawn; a lone
// word delimiter (a closing parenthesis, a full stop) after a change of emphasis stays with the
// word before it even when it overflows; "^p" ends a line; "^^" is one caret of the text. A "^"
// before any other character is dropped with it, and so is a "^" that ends the text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RichMessage.h"

// Where a viewer draws: a strip at the top painted by its owner, the margin around the text, the
// background (0x00BBGGRR) and the font size in points. The message dialog uses header 0, margin
// 4, size 8 on the tooltip background; the tips window header 50, margin 5, size 9 on the window
// colour.
struct TRichViewerLayout {
  int32_t HeaderHeight = 0;
  int32_t Margin = 4;
  uint32_t Background = 0xFFFFFF;
  int32_t FontSize = 8;
};

// One laid-out line: the attributes at its start, its first character in the text and how many
// characters of the text it covers (markup included).
struct TMessageLine {
  TRichAttributes Start;
  size_t Offset = 0;
  size_t Length = 0;
};

// A run of text to draw on a line, in one state.
struct TRichPiece {
  std::string Text;
  TRichAttributes Attributes;
};

class TRichViewer {
public:
  // The width in pixels of a run of text (UTF-8) drawn in the font of the attributes.
  using TMeasure = std::function<int32_t(std::string_view text, const TRichAttributes& attributes)>;

  explicit TRichViewer(TMeasure measure) : FMeasure(std::move(measure)) {}

  TRichViewerLayout Layout;

  // The text, laid out for the viewer's width (the lines run Layout.Margin in from each side).
  void SetText(std::string text, int32_t viewerWidth);
  // Lays the text out again for a new width; nothing when the width did not change.
  void SetWidth(int32_t viewerWidth);

  const std::string& Text() const { return FText; }
  const std::vector<TMessageLine>& Lines() const { return FLines; }
  int32_t Width() const { return FWidth; }
  // The runs of text line i shows, from its left edge ("^p" and the other codes draw nothing).
  std::vector<TRichPiece> LinePieces(size_t i) const;
  // Line i ends in a "^p" code (a literal caret followed by a "p" is no code).
  bool EndsInLineBreak(size_t i) const;
  // Where line i's top stands: below the header strip and the margin.
  int32_t LineTop(size_t i, int32_t lineHeight) const;

private:
  void BuildLines();
  TMessageLine LayOutLine(size_t offset, TRichAttributes& state) const;

  TMeasure FMeasure;
  std::string FText;
  int32_t FWidth = 0;
  std::vector<TMessageLine> FLines;
};

// Applies the code letter of "^" + code to the attributes (unknown codes change nothing).
void ApplyRichCode(char code, TRichAttributes& attributes);
