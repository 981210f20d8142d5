/*
 * Resolves what a range object shows or refers to from its own data, asking the document only to
 * find bookmarks and notes.
 */
#include "document/Field.h"

#include "core/InsertableFields.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/FieldSyntax.h"
#include "document/Section.h"

AnsiString TField::GetDisplayName() const {
  if (Kind < FieldDisplayNames.size() && !FieldDisplayNames[Kind].empty())
    return AnsiString(FieldDisplayNames[Kind]);
  const AnsiString word = Text.substr(0, Text.find(' '));
  return word.empty() ? Text : word;
}

bool TField::HasHyperlinkSwitch() const {
  if (Type != rtField || (Kind != fkPageRef && Kind != fkNoteRef)) return false;
  bool hyperlink = false, other = false;
  AnsiString bookmark;
  // The PAGEREF parser serves NOTEREF too, since both read "\h" alike and the second switch is
  // ignored here.
  ParsePageRefInstruction(Text, hyperlink, other, bookmark);
  return hyperlink;
}

TField* TField::FindRefTarget(TDoc& doc) const {
  const std::vector<AnsiString> tokens = SplitFieldInstruction(Text);
  AnsiString name;
  for (const AnsiString& t : tokens)
    if (t[0] != '\\') {
      name = t;
      break;
    }
  const TField* bookmark = doc.FindBookmark(name);
  if (!bookmark) return nullptr;
  if (TField* note = doc.FindNoteRangeAt(bookmark->Start)) return note;
  // An empty bookmark encloses no character to step back to, and at Char 0 the step below would
  // give -1.
  if (SamePosition(bookmark->Start, bookmark->End) || bookmark->End.Char == 0) return nullptr;
  TDocPos before = bookmark->End;
  --before.Char;
  return doc.FindNoteRangeAt(before);
}

bool SetNoteNumber(TField& reference, const TSection* section, int32_t number) {
  reference.Number = number;
  int32_t format = 0;
  if (section) {
    const bool endnote = reference.NoteText && reference.NoteText->Endnote;
    format = endnote ? section->Endnotes.NumberFormat : section->Footnotes.NumberFormat;
  }
  const AnsiString mark = FormatNoteNumber(number, format);
  // The number is already stored by now, so false means only that the visible text stayed the
  // same.
  if (mark == reference.Mark) return false;
  reference.Mark = mark;
  return true;
}
