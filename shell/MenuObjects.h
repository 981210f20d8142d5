#pragma once
// What the document window's context menu was opened over, as its items' states and captions
// read it: the fields, hyperlinks, note references and notes under the click (all of them in the
// selection when the click was in it).
#include <cstdint>

#include "core/Types.h"

struct TMenuObjects {
  int32_t Fields = 0;
  int32_t FieldKind = -1;  // the first field's; -1 without fields
  AnsiString FieldName;    // the first field's display name
  // Of a first field that is a STYLEREF or PAGEREF: the style or bookmark it names.
  AnsiString FieldTarget;
  int32_t Hyperlinks = 0;
  int32_t FootnoteRefs = 0, EndnoteRefs = 0;
  int32_t Footnotes = 0, Endnotes = 0;
};

// The field kinds whose result the program works out itself: the field menu's Update (4900)
// offers itself for them.
bool IsUpdatableFieldKind(int32_t kind);
// The field kinds whose result needs the pages laid out first.
bool IsPaginatedFieldKind(int32_t kind);

// Whether an item of the note-reference and note menus (5055-5062) applies: Go to Footnote or
// Endnote over exactly one reference of that kind; the conversions over the references (or,
// without any, the notes) all of the other kind (5057, 5058) or of both kinds (5059); Go to the
// reference over exactly one note of that kind; Delete over notes.
bool NoteMenuCommandApplies(int32_t command, const TMenuObjects& objects);

// The computed captions of the context menus' submenu labels: 150220 fields, 150222
// hyperlinks, 150224 note references, 150225 notes.
AnsiString FieldMenuCaption(const TMenuObjects& objects);
AnsiString HyperlinkMenuCaption(const TMenuObjects& objects);
AnsiString NoteReferenceMenuCaption(const TMenuObjects& objects);
AnsiString NoteMenuCaption(const TMenuObjects& objects);
