#pragma once
// The field commands of the edit dispatcher: a field taken out of the text (its result stays),
// a table of contents taken out with the hyperlinks and page references inside it, a field's
// instruction changed, and a new field put in at the caret.
//
// These run inside an operation and record what they change.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TDoc;
class TField;

// Takes out both marks of the field; the text between them stays.
void DeleteField(TDoc& doc, TField& field);
// DeleteField, then every HYPERLINK and PAGEREF field that started inside it.
void RemoveFieldWithLinks(TDoc& doc, TField& field);
// A field's instruction text, or a bookmark's name.
void EditField(TDoc& doc, TField& field, const AnsiString& text);
// A placeholder ("a" for a word count, "?" else) typed at the caret inside a new field of the
// kind whose instruction is the kind's keyword and the argument; the caret goes after it.
TField* InsertNewField(TDoc& doc, uint8_t kind, const AnsiString& argument);

// What edit action 48 changes: each field gets the kind and an instruction of the kind's
// keyword and its own argument text.
struct TFieldPropertiesChange {
  std::vector<TField*> Fields;
  uint8_t Kind = 0;
  std::vector<AnsiString> Arguments;  // one per field; a missing one is empty
};
// Edit action 48: the fields (last first) take the kind and instruction, and each is updated
// with that kind alone.
void ChangeFieldProperties(TDoc& doc, const TFieldPropertiesChange& change);

// The fields the document window lists for the selection (EditingHost().ListedFields).
std::vector<TField*> ListedFields(TDoc& doc);

// The bookmarks that belong to a table of contents: those named by its hyperlinks without a
// file target and those starting where it starts, each once.
std::vector<AnsiString> TocBookmarkNames(TDoc& doc, TField& toc);

// Registers edit actions 31, 37, 38, 40 and 48.
void RegisterFieldCommands();
