#pragma once
// The format and style commands: page settings of sections, paragraph formats, character
// attributes (absolute, relative and by example), tabs, styles and the style list, and the
// shrinking of the page count. Each records exactly the values that change, so a format equal
// to the current one records nothing.
//
// Fragments are the ranges to format; a given range (not null) is used instead of them.
#include <cstdint>
#include <memory>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "document/Positions.h"

class TDoc;
struct TFormatStyleListInfo;
class TStyleList;
struct TPageParams;

// Edit action 0: the set fields of the page record (kUndefined = unchanged) for the sections
// of the range.
void ChangePageParams(TDoc& doc, const TPageParams& request, const TDocRange& sections);
// Edit action 1.
void FormatParagraphs(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, const TParFormat& format);
// One slot of the format of paragraphs first..last, recorded as edit action 1 records it.
void SetParagraphSlot(TDoc& doc, int32_t first, int32_t last, int32_t slot, int32_t value);
// Edit action 2. Flag bit 0: no selection is left afterwards.
void FormatFont(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, uint8_t flags,
                const TCharFormat& attrs);
// Edit action 3: one attribute changed relative to its value over the selection or the caret.
void ChangeCharAttrBy(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int32_t step, int slot);
// Edit action 4: a copied format; with the name of a style of the document, that style.
void ApplyFormatBrush(TDoc& doc, const TCharFormat& attrs, const TParFormat& format, const AnsiString* styleName);
// Edit action 5.
void ShrinkPageCount(TDoc& doc);
// Edit action 6: the default tab interval and a tab table (kUndefined: none) for the
// selection's paragraphs or the caret's.
void FormatTabs(TDoc& doc, int32_t defaultInterval, int32_t tabTable);
// Edit action 7: flag 1 resets the character formatting, 0 the paragraph format, to the style.
void ResetToStyle(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int flag);
// Edit action 8: modes 0 to 5 (indents and spacing); modes 6 and 7 change list levels
// (ChangeListLevel of the list commands).
void ChangeParagraphBy(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int32_t step, int mode);
// Edit action 9 and the style commands: the style for the fragment's paragraphs; with reset
// its character formatting as well, keeping what hyperlinks, note references and mixed runs
// keep.
void ApplyStyle(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, const TParFormat* parOverride,
                const TCharFormat* charOverride, bool reset, int32_t style);
// Edit action 10: records the style list of the info (when it has one), applies its style.
void FormatStyleList(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range,
                     std::unique_ptr<TFormatStyleListInfo> info);
// The styles of every paragraph after the style list changed (the document holds the new list,
// old the list before): deleted styles go to their namesakes or bases, retained styles are
// applied again with the slots their definitions changed. Records into the open operation.
void ReapplyStyles(TDoc& doc, const TStyleList& old, const TFormatStyleListInfo& info);
// Edit action 11: redefines a style (-1: the selection's) from the selection.
void UpdateStyleFromSelection(TDoc& doc, int32_t style);

// After the whole story was deleted: the caret's paragraph gets the default style (or, outside
// the main story or already in it, its paragraph formatting is reset to its style).
void ResetParagraphAfterDelete(TDoc& doc, int32_t par);

// Records the set values over the range where they differ from what stands there.
void RecordFontFormat(TDoc& doc, const TDocRange& range, const TCharFormat& values);
