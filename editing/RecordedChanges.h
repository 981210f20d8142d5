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
// Moves count paragraphs from first so that they start at target (field marks follow them).
void MoveParagraphs(TDoc& doc, int32_t first, int32_t count, int32_t target, int32_t fromStory, int32_t toStory);
// The paragraph-ending mark at the index becomes code (ccParMark or ccCellEnd); nothing is
// recorded when it already is.
void SetEndMark(TDoc& doc, int32_t par, int32_t charIndex, uint8_t code);
// Header/footer containers of from go to to: every one (all) or only into the slots where to
// has none; the slots they leave in from become empty.
void MoveSectionHeaders(TDoc& doc, TSection& from, TSection& to, bool all);
