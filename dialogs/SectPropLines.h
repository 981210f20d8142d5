#pragma once
// The lines of the section-properties box on the Sections page: the marked-up summary of a
// section (window/SectionSummary.h) broken into lines for a width, the links found in it, the
// lines shown when they do not all fit, and which link lies under a point. Widths come from the
// box's font through a measuring function, so the breaking is tested without a display.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"

// The width of one character of the text (code page 1252 byte) in the box's font, plain or bold.
using TSectPropMeasure = std::function<int32_t(unsigned char ch, bool bold)>;

struct TSectPropLine {
  int32_t Start = 0;   // offset of the first character in the text
  int32_t Length = 0;  // characters, a closing line end included
  std::vector<int32_t> Widths;  // of every character of the line
  // The style states at the line's start.
  bool Bold = false;
  bool Link = false;
  bool Grey = false;
};

enum TSectPropLinkKind : int32_t { slkClick = 0, slkDoubleClick = 1 };

struct TSectPropHLink {
  int32_t Kind = slkClick;
  int32_t Start = 0;  // offsets of the opening and the closing code
  int32_t End = 0;
  int32_t Code = 0;
};

class TSectPropLines {
public:
  static constexpr int32_t kTextLeft = 5;  // where lines start inside the box
  static constexpr int32_t kTextTop = 4;
  static constexpr int32_t kBoxGlyph = 12;   // the expand and collapse boxes
  static constexpr int32_t kCheckGlyph = 16;

  AnsiString Text;
  std::vector<TSectPropLine> Lines;
  std::vector<TSectPropHLink> Links;
  int32_t LineHeight = 14;
  int32_t VisibleLines = 1;
  int32_t FirstVisible = 0;
  bool ScrollBarShown = false;

  // Breaks the text into lines no wider than width: at a line end, after the last blank that
  // fits, or before the first character that does not fit. Every line takes at least one
  // character, so that even a box narrower than one character ends its breaking.
  void BreakLines(int32_t width, const TSectPropMeasure& measure);
  // Breaks for the box width; when the lines do not all show, again for the room left of the
  // scroll bar, which is then shown. The first visible line is kept within range and the links
  // are found again.
  void LayoutLines(int32_t boxWidth, int32_t scrollBarWidth, const TSectPropMeasure& measure);
  // The first line shown (by the scroll bar), kept within 0 .. lines - visible.
  void ScrollTo(int32_t line);
  int32_t MaxFirstVisible() const;
  // The link under a point of the box (nullptr: none).
  const TSectPropHLink* LinkAt(int32_t x, int32_t y) const;

private:
  void FindLinks();
};

// A click on the link changes something: the pointing-hand cursor shows over it.
bool SectPropShowsFinger(const TSectPropHLink& link);
// The hint of a single-click link ("": none).
AnsiString SectPropHint(int32_t code);
