#pragma once
// TField: every range object of the text (fields, bookmarks, the two halves of notes, note
// labels and header/footer containers). Its start and end stand in the content streams as the
// marker records 30 and 31, whose value is the field's object handle (Handles.h).
//
// This is the object's data as paragraphs read it; the registry, the instruction syntax and
// result formatting build on it.
#include <cstdint>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;
class TSection;

enum TRangeType : uint8_t {
  rtField = 0,
  rtBookmark = 1,
  rtNoteText = 2,
  rtNoteRef = 3,
  rtNoteLabel = 4,
  rtHeaderFooter = 5,
};

// Note texts, note references and note labels.
inline bool IsNoteRangeType(int type) { return type >= rtNoteText && type <= rtNoteLabel; }

// Field kinds are the field type numbers of the Word binary format.
enum TFieldKind : uint8_t {
  fkRef = 3,
  fkStyleRef = 10,
  fkToc = 13,
  fkCreateDate = 21,
  fkSaveDate = 22,
  fkPrintDate = 23,
  fkDate = 31,
  fkTime = 32,
  fkPage = 33,
  fkPageRef = 37,
  fkSymbol = 57,
  fkNoteRef = 72,
  fkHyperlink = 88,
};

class TField {
public:
  uint8_t Type = rtField;
  TDocPos Start;              // where the start marker stands
  TDocPos End;                // where the end marker stands
  uint8_t StartsNested = 0;   // the start marker lies inside another range object
  uint8_t EndsNested = 0;
  uint8_t Kind = 0;           // rtField: the field kind
  AnsiString Text;            // rtField: the instruction without braces; rtBookmark: the name
  uint8_t Endnote = 0;        // rtNoteText: 1 for an endnote
  TField* Reference = nullptr;  // rtNoteText: its note reference
  int32_t Number = 0;         // rtNoteRef: the note's number
  TField* NoteText = nullptr;   // rtNoteRef: its note text
  uint8_t Automatic = 0;      // rtNoteRef: the mark is numbered automatically (kind 17)
  AnsiString Mark;            // rtNoteRef: the mark text; rtNoteLabel: the copy in the note
  uint32_t Handle = 0;        // the object handle its markers carry

  // The kind's display name, else the instruction's first word, else the whole instruction.
  AnsiString GetDisplayName() const;
  // "\h" is given in a PAGEREF or NOTEREF instruction.
  bool HasHyperlinkSwitch() const;
  // The note that a PAGEREF or NOTEREF field refers to: the innermost note range object at the
  // start of the bookmark its instruction names (or at the character before the bookmark's end);
  // nullptr when there is no such bookmark or note.
  TField* FindRefTarget(TDoc& doc) const;
};

// Stores a note reference's number and formats its mark by the section's footnote or endnote
// number format; true when the mark text changed.
bool SetNoteNumber(TField& reference, const TSection* section, int32_t number);
