#pragma once
// The value rules of the format commands: which page field a request changes and how far it
// may go, how indent requests combine with a paragraph's indents, which character attributes
// exclude each other, and the relative steps of character attributes and paragraph values.
#include <cstdint>
#include <vector>

#include "document/CharFormat.h"
#include "document/ParFormat.h"

struct TPageParams;

// What a page request (kUndefined = unchanged) changes.
enum TPageChange : int32_t {
  pcLeft = 0,
  pcRight = 1,
  pcTop = 2,
  pcBottom = 3,
  pcHeaderDistance = 4,
  pcFooterDistance = 5,
  pcOrientation = 6,
  pcWhole = 7,
};
TPageChange PageChangeOf(const TPageParams& request);
// The requested value of the field clamped against a section's page: 180 twips of text stay
// between the margins, the header and footer distances are at most 40 % of the height.
int32_t ClampPageValue(TPageChange change, const TPageParams& request, const TPageParams& page);

// The first-line and left indents a request gives a paragraph: a left indent alone keeps a
// hanging first line where the request puts the left edge; a first-line indent alone keeps the
// paragraph's leftmost position.
void RequestedIndents(const TParFormat& request, const TParFormat& current, int32_t& first, int32_t& left);

// Strike-through and double strike-through, small and all capitals exclude each other (the
// higher slot wins); shadow or outline switch off emboss and engrave, emboss and engrave switch
// off the rest of the four.
void ApplyExclusiveAttrs(TCharFormat& request);

// The new value of a character attribute changed by a step: the font size by the size list
// (steps of -2000 and 2000), by half-points or by a percentage (2000 + percent); the spacing
// from its value rounded to whole points; the others by adding. Kept within the slot's limits.
int32_t StepCharAttr(int slot, int32_t current, int32_t step, const std::vector<int32_t>& fontSizes);

// The paragraph values of the relative paragraph commands (modes 0 to 5: left indent, left
// indent keeping the first line, space before twice, space after twice) for one run.
// textWidth and pageHeight limit the results; mode 1 also changes the first-line indent.
void StepParagraph(int mode, int32_t step, int32_t textWidth, int32_t pageHeight, TParFormat& format);
