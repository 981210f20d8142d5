#pragma once
// Small recorded changes the typing, deleting and formatting primitives share: each builds one
// sub-operation, applies it and hands it to the operation being recorded; nothing is recorded
// when nothing would change.
#include <cstdint>

#include "core/Types.h"
#include "document/ParFormat.h"

class TDoc;
class TField;
class TSection;

// The set slots of the format that differ from the paragraph's.
void RecordParFormat(TDoc& doc, int32_t par, const TParFormat& format);
// A field's kind and instruction text.
void ChangeFieldProperties(TDoc& doc, TField& field, uint8_t kind, const AnsiString& text);
// Moves the paragraphs first..last of one story in front of the paragraph that has the index
// target before the move (the story's end index puts them last); the field index follows the
// block when fieldIndexFollows. A target inside the block or just behind it moves nothing.
void MoveParagraphBlock(TDoc& doc, int32_t first, int32_t last, bool fieldIndexFollows, int32_t target);
// The paragraph-ending mark at the index becomes code (ccParMark or ccCellEnd); nothing is
// recorded when it already is.
void SetEndMark(TDoc& doc, int32_t par, int32_t charIndex, uint8_t code);
// Header/footer containers of from go to to: every one (all) or only into the slots where to
// has none; the slots they leave in from become empty.
void MoveSectionHeaders(TDoc& doc, TSection& from, TSection& to, bool all);
