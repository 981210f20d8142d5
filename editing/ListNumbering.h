#pragma once
// List numbering: the number of every list paragraph, computed in document order, and the label
// each list paragraph owns (its number or bullet with formatting, follow character and
// alignment) that layout and painting show before the paragraph's first line. The same number
// formatting serves the previews of the list dialogs and the conversion of numbers to text.
//
// Start values come from files: numbers are counted in 64 bits and kept within 32 bits, so a
// start value at the 32-bit limit numbers on at the limit instead of wrapping.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Types.h"

class TDoc;
class TAutoList;
class TPar;

// The number in a list number format: 0 decimal, 1 and 2 upper- and lower-case Roman, 3 and 4
// upper- and lower-case letters, 5 ordinal with suffix, 6 cardinal and 7 ordinal in words (in
// the primary language of language), 22 decimal with a leading zero up to 9; any other code
// (bullets, none) gives an empty text. The word formats take the magnitude of the number.
WideString FormatListNumber(int32_t number, int32_t format, int32_t language);

// The level text of a list level with every placeholder replaced by its level's start number
// in its format, as the list dialogs preview it; each replacement is also added to parts with
// its placeholder code. The language of the word formats is that of the caret's paragraph.
WideString FormatListLevelText(TDoc& doc, const TAutoList& list, int32_t level,
                               std::vector<std::pair<int32_t, WideString>>* parts = nullptr);

// Numbers every list paragraph of the document (all stories, in paragraph order) and renews the
// labels whose content, indents, tabs or alignment changed; the paragraphs whose label changed
// are reformatted and marked for repagination. A paragraph that left its list loses its label.
void RenumberLists(TDoc& doc);
// After a change within one list paragraph (its text, not its list or level, nor the paragraph
// list): renews that paragraph's label with the number the last pass gave it. The other
// paragraphs' numbers cannot have changed; a paragraph the last pass did not number leads to a
// whole pass.
void RenumberListParagraph(TDoc& doc, int32_t par);
