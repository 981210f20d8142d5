#pragma once
// Which character attributes are in force at a character, which attributes and paragraph format
// a selection has in common, which attributes typed text takes, how high a line is under its
// paragraph's line spacing, and the ranges each story covers. Everything is read from the
// content streams; nothing here changes the text.
//
// The attributes at a position (paragraph P, character L) are those of character max(0, L - 1):
// the character before the position, or the first character at a paragraph's start.
#include <cstdint>

#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "document/Positions.h"

class TDoc;
class TField;
class TPar;

// The innermost range object of any type whose range holds the position (start inclusive, end
// exclusive); nullptr when none.
TField* InnermostRangeObjectAt(TDoc& doc, const TDocPos& pos);

// The attributes at (the paragraph, L). Just behind the end of a note reference, a SYMBOL field
// or a hyperlink the attributes that the range object set for itself (raised, symbol font, link
// colour and underline) give way to those of the nearest character outside it; while scoped
// flag 84 is set the stored attributes are answered unchanged.
void GetParCharAttrs(TDoc& doc, TPar& par, int32_t index, TCharFormat& attrs);
void GetCharAttrsAt(TDoc& doc, const TDocPos& pos, TCharFormat& attrs);
int32_t GetLanguageAt(TDoc& doc, int32_t par, int32_t index);

// Attributes common to every character of the ranges (row-end paragraphs and empty paragraphs
// left out); kUndefined in the slots that differ. Two fonts of one face count as the same font.
void GetCommonCharAttrs(TDoc& doc, const TCompoundFragment& fragment, TCharFormat& attrs);
void GetCommonCharAttrs(TDoc& doc, const TDocRange& range, TCharFormat& attrs);
// The paragraph format common to every paragraph of the ranges (row-end paragraphs left out);
// the table-cell format when no paragraph qualifies.
void GetCommonParFormat(TDoc& doc, const TCompoundFragment& fragment, TParFormat& format);
void GetCommonParFormat(TDoc& doc, const TDocRange& range, TParFormat& format);

// Fills the edit state's position attributes (those of the text at the insertion point) and
// typing attributes (those typed text takes). A highlight does not continue past the end of
// the highlighted text; the main window's pointer tools (format brush, highlighter, font
// colour) override what they apply.
void UpdateTypingAttrs(TDoc& doc, TDocPos pos, bool force);
// The attributes of the first character of a range about to be deleted and of the character
// just behind it, into the edit state's deletion attributes.
void SaveRangeEdgeAttrs(TDoc& doc, const TDocRange& range);

// The line height (device units) under the paragraph's line spacing, from the line's natural
// height and its text height.
int32_t LineHeightForSpacing(const TDoc& doc, int32_t naturalHeight, int32_t textHeight, const TParFormat& format);

// A copy of the selection; without a selection one empty range at the start of the caret's
// paragraph.
void SelectionFragment(const TDoc& doc, TCompoundFragment& fragment);

// The ranges of the stories, each from its first paragraph's start to its last paragraph's end.
void GetWholeRange(const TDoc& doc, TDocRange& range);
void GetMainTextRange(const TDoc& doc, TDocRange& range);
// The header or footer container being edited; an empty range at the caret when none is.
void GetEditedHeaderFooterRange(const TDoc& doc, TDocRange& range);
void GetCaretStoryRange(const TDoc& doc, TDocRange& range);
// Main text, footnotes and endnotes (all but headers and footers), or the header or footer
// being edited.
void GetTextStoriesRange(const TDoc& doc, TDocRange& range);
