#pragma once
// Typing and stream insertion: typed keys, inserted text and content streams go into a
// document as one insertion record each, with the typing attributes, overwrite mode, the next
// style after Enter, the end of a list on an empty item, hyperlinks that follow their text,
// the order of notes and smart spacing around the insertion.
//
// These run inside an operation (the edit dispatcher's, or one a caller opened).
#include <cstdint>
#include <vector>

#include "core/Memory.h"
#include "core/Types.h"
#include "document/Positions.h"
#include "editing/TextToStream.h"

class TDoc;
class TField;

// Edit action 13: typed or inserted text at the selection.
void TypeText(TDoc& doc, const TEditText& text, uint16_t flags);
// Edit action 12: a content stream (stored content) with its paragraph breaks at the selection.
void InsertStreamAtSelection(TDoc& doc, const TMemory& stream, int32_t breaks, uint16_t flags);
// Converts the text (BuildTextStream) and inserts it at the position.
void InsertText(TDoc& doc, const TEditText& text, const TDocPos& pos, uint16_t flags);
// Inserts stored content holding breaks paragraph breaks at the position of the story.
// Content that is damaged or names objects of another document is refused whole.
void InsertStream(TDoc& doc, const uint8_t* stream, int32_t size, const TDocPos& pos, int32_t breaks,
                  int32_t story, uint16_t flags);
// Edit action 17 (UTF-16 text with idWide) and typing over a selection.
void ReplaceText(TDoc& doc, const TDocPos& start, const TDocPos& end, const TEditText& text, uint16_t flags);
void ReplaceRangeByStream(TDoc& doc, const TDocPos& start, const TDocPos& end, uint16_t flags, int32_t breaks,
                          const TMemory& stream);

// A selection of several ranges, or one holding a note's last character, becomes a caret at
// the end of its first range; a selection of exactly one table cell loses the cell's end mark.
void PrepareSelectionForTyping(TDoc& doc);
// The language and font charset of the typing attributes for text about to be inserted.
void ChooseTypingLanguage(TDoc& doc);
int32_t GetCaretLanguage(TDoc& doc);

// Smart spacing at a position: one space between two words, none next to opening and closing
// characters. Reports what it did.
struct TSpacingResult {
  int32_t RemovedBefore = 0;
  int32_t RemovedAfter = 0;
  bool Added = false;
};
TSpacingResult FixSpacingAt(TDoc& doc, const TDocPos& pos);

// The hyperlinks touching the range whose displayed text is their address; after an edit,
// RetargetAddressLinks gives those (now in the paragraph) whose text changed their text as the
// new address.
std::vector<TField*> AddressLinksTouching(TDoc& doc, const TDocPos& start, const TDocPos& end);
void RetargetAddressLinks(TDoc& doc, const std::vector<TField*>& links, int32_t par);

// Puts the note texts of each note story in the order of their reference marks.
void SortNotesByAnchor(TDoc& doc);

// Edit action 44: a symbol of a font at the selection (through the paste service).
void InsertSymbol(TDoc& doc, const AnsiString& fontName, const WideString& text, int32_t flag);
