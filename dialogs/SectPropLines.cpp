/*
 * Turns text with embedded control codes into measured lines and link spans, then maps a point
 * back to a link. LayoutLines drives the work: it breaks the text, breaks it again narrower when a
 * scroll bar is needed, corrects the scroll position and collects the links. Lines and links both
 * hold offsets into Text, which is how LinkAt gets from a pixel to a character and on to a link; a
 * change of Text therefore calls for a new layout. The free functions at the end choose cursor and
 * hint by the link's code.
 */
#include "dialogs/SectPropLines.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned char kLinkToggle = 1, kIdStart = 2, kIdEnd = 3, kRegion = 4, kExpanded = 5, kCollapsed = 6,
                        kUnchecked = 7, kChecked = 8, kBold = 9, kGrey = 11, kLineEnd = 13, kBlank = 32,
                        kHardBlank = 160;

struct TStyles {
  bool Bold = false;
  bool Link = false;
  bool Grey = false;
  bool InId = false;  // between the codes 2 and 3: not drawn
};

// The width of a character and the style change it makes.
int32_t Measure(unsigned char ch, TStyles& styles, const TSectPropMeasure& measure) {
  // Nothing inside an id takes up room or changes a style until the closing code ends it.
  if (styles.InId) {
    if (ch == kIdEnd) styles.InId = false;
    return 0;
  }
  switch (ch) {
    case kLinkToggle: styles.Link = !styles.Link; return 0;
    case kIdStart: styles.InId = true; return 0;
    case kIdEnd: case kRegion: case kLineEnd: return 0;
    case kExpanded: case kCollapsed: return TSectPropLines::kBoxGlyph;
    case kUnchecked: case kChecked: return TSectPropLines::kCheckGlyph;
    case kBold: styles.Bold = !styles.Bold; return 0;
    case kGrey: styles.Grey = !styles.Grey; return 0;
    // As wide as a plain blank, but BreakLines compares the raw byte with 32 and so never breaks
    // after this one.
    case kHardBlank: return measure(kBlank, styles.Bold);
    default: return ch < 32 ? 0 : measure(ch, styles.Bold);
  }
}

}  // namespace

void TSectPropLines::BreakLines(int32_t width, const TSectPropMeasure& measure) {
  Lines.clear();
  const int32_t size = static_cast<int32_t>(Text.size());
  TStyles styles;
  int32_t offset = 0;
  while (offset < size) {
    TSectPropLine line;
    line.Start = offset;
    line.Bold = styles.Bold;
    line.Link = styles.Link;
    line.Grey = styles.Grey;
    int32_t used = 0;
    int32_t breakAt = -1;  // offset after the last blank of the line
    TStyles breakStyles;
    size_t breakWidths = 0;
    int32_t at = offset;
    while (at < size) {
      const unsigned char ch = static_cast<unsigned char>(Text[static_cast<size_t>(at)]);
      // Measured on a copy of the styles: a character that does not fit is met again on the next
      // line, and its toggle must not count twice.
      TStyles after = styles;
      const int32_t w = Measure(ch, after, measure);
      // The character does not fit: the line ends after its last blank, else before it (a
      // line's first character always stays on it).
      if (used + w > width && at > offset) {
        // Styles and widths go back to the blank together with the offset, so the next line starts
        // in the right style and Widths keeps one entry per character. With characters 10 wide and
        // a width of 30, "a bc d" breaks into "a ", "bc " and "d".
        if (breakAt > offset) {
          at = breakAt;
          styles = breakStyles;
          line.Widths.resize(breakWidths);
        }
        break;
      }
      styles = after;
      used += w;
      line.Widths.push_back(w);
      ++at;
      if (ch == kLineEnd) break;
      if (ch == kBlank) {
        breakAt = at;
        breakStyles = styles;
        breakWidths = line.Widths.size();
      }
    }
    line.Length = at - offset;
    Lines.push_back(std::move(line));
    offset = at;
  }
}

int32_t TSectPropLines::MaxFirstVisible() const {
  // Ten lines with four visible give 6. The outer maximum keeps the result from going negative
  // when everything fits, which std::clamp in ScrollTo relies on.
  return std::max(0, static_cast<int32_t>(Lines.size()) - std::max(1, VisibleLines));
}

void TSectPropLines::ScrollTo(int32_t line) { FirstVisible = std::clamp(line, 0, MaxFirstVisible()); }

void TSectPropLines::LayoutLines(int32_t boxWidth, int32_t scrollBarWidth, const TSectPropMeasure& measure) {
  // The need for a scroll bar is known only after a first break at the full width. A box of 200
  // with a bar of 16 breaks at 195, then at 174 if the lines do not fit.
  BreakLines(boxWidth - 5, measure);
  ScrollBarShown = static_cast<int32_t>(Lines.size()) > VisibleLines;
  if (ScrollBarShown) BreakLines(boxWidth - scrollBarWidth - 10, measure);
  // Comes after the last break, because the number of lines may have changed.
  ScrollTo(FirstVisible);
  FindLinks();
}

void TSectPropLines::FindLinks() {
  Links.clear();
  bool open = false;
  const int32_t size = static_cast<int32_t>(Text.size());
  for (int32_t at = 0; at < size; ++at) {
    const unsigned char ch = static_cast<unsigned char>(Text[static_cast<size_t>(at)]);
    if (ch != kLinkToggle && ch != kRegion) continue;
    // Either code closes an open link, whichever kind opened it, so links do not nest.
    if (open) {
      Links.back().End = at;
      open = false;
      continue;
    }
    TSectPropHLink link;
    link.Kind = ch == kLinkToggle ? slkClick : slkDoubleClick;
    // Until a closing code is found End equals Start, so an unclosed link can never be hit in
    // LinkAt.
    link.Start = link.End = at;
    // The id between the codes 2 and 3 right after the opening code.
    if (at + 1 < size && Text[static_cast<size_t>(at) + 1] == kIdStart) {
      int32_t digit = at + 2;
      int32_t code = 0;
      // Capping at every step keeps a long run of digits from overflowing: the largest value
      // before the cap is 10000009.
      for (; digit < size && Text[static_cast<size_t>(digit)] >= '0' && Text[static_cast<size_t>(digit)] <= '9'; ++digit)
        code = std::min(code * 10 + (Text[static_cast<size_t>(digit)] - '0'), 1000000);
      link.Code = code;
    }
    Links.push_back(link);
    open = true;
  }
}

const TSectPropHLink* TSectPropLines::LinkAt(int32_t x, int32_t y) const {
  // Guards the division below against zero, and a point just above the text against rounding to
  // row 0.
  if (y < kTextTop || LineHeight <= 0) return nullptr;
  const int32_t row = (y - kTextTop) / LineHeight;
  if (row >= VisibleLines) return nullptr;
  const int32_t index = row + FirstVisible;
  if (index < 0 || index >= static_cast<int32_t>(Lines.size())) return nullptr;
  const TSectPropLine& line = Lines[static_cast<size_t>(index)];
  int32_t left = kTextLeft;
  if (x < left) return nullptr;
  int32_t position = -1;
  // Codes of zero width are passed over, so a hit falls on a drawn character. With widths 0, 10,
  // 10 and x at 20, left runs 5, 5, 15 and the hit is k = 2.
  for (size_t k = 0; k < line.Widths.size(); ++k) {
    if (line.Widths[k] > 0 && x < left + line.Widths[k]) {
      position = line.Start + static_cast<int32_t>(k);
      break;
    }
    left += line.Widths[k];
  }
  if (position < 0) return nullptr;
  for (const TSectPropHLink& link : Links)
    if (link.Start < position && position < link.End) return &link;
  return nullptr;
}

bool SectPropShowsFinger(const TSectPropHLink& link) {
  if (link.Kind != slkClick) return false;
  const int32_t code = link.Code;
  // These are the same codes for which SectPropHint returns nothing, so both conditions have to
  // change together.
  return !(code <= 5 || code == 11 || code == 12 || code == 38 || code == 39);
}

AnsiString SectPropHint(int32_t code) {
  if (code <= 5 || code == 11 || code == 12 || code == 38 || code == 39) return {};
  if (code == 6 || code == 7) return "Click to change break type";
  if (code == 8) return "Click to change column settings of highlighted section";
  if (code == 9) return "Click to change paper format of highlighted section";
  if (code == 10) return "Click to change page margins of highlighted section";
  if (code == 13) return "Click to change page numbering options of highlighted section";
  if (code >= 14 && code <= 37) {
    // Codes 14 to 37 are six groups of four: the group picks header or footer, the remainder the
    // action. Code 23 is group 2, remainder 1: "Click to view footer".
    const int32_t slot = (code - 14) / 4;
    const AnsiString kind = slot == 0 || slot == 1 || slot == 4 ? "header" : "footer";
    switch ((code - 14) % 4) {
      case 0: return "Click to create " + kind + " for highlighted section";
      case 1: return "Click to view " + kind;
      case 2: return "Click to create own " + kind + " for highlighted section";
      default: return "Click to delete " + kind;
    }
  }
  if (code == 40 || code == 41) return "Click to change the footnote/endnote options";
  // Only codes from 42 up get here, so 42 names Section 1.
  return "Click to highlight Section " + std::to_string(code - 41);
}
