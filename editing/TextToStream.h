#pragma once
// Text into content: typed keys, inserted and replacing text become a content stream in the
// stored-content form, with the typing attributes, the fonts that can show the characters and
// the special characters the control bytes stand for.
//
// The text comes from outside (keys, the find window, the clipboard): bytes below 32 that map
// to no special character are dropped and lone UTF-16 surrogates become U+FFFD, so no text can
// forge a stream record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/Positions.h"

class TDoc;
class TSection;

// Insertion and deletion flags (16-bit).
enum TInsDelFlag : uint16_t {
  idTrailingAttrs = 0x0001,     // the stream already ends with the attributes after it
  idSelectInserted = 0x0002,
  idNotOwner = 0x0004,          // the operation does not own the objects of the content
  idKeepJoinedFormat = 0x0008,  // deletion: the joined paragraph keeps its own format
  idKeepNoteTexts = 0x0010,     // deletion: note and header/footer texts stay
  idSmartSpacing = 0x0020,
  idSmartSpacingAtWords = 0x0040,  // deletion: smart spacing only for ranges on word boundaries
  idLastParMark = 0x0080,       // deletion: the main story's final mark may go
  idExactEnd = 0x0100,          // deletion: no paragraph-mark adjustment of the end
  idRichTextOption = 0x0200,    // move: the saving option 64
  idListParFormat = 0x0400,     // deletion: a list paragraph's format joins as well
  idWide = 0x0800,              // the text is UTF-16
  idKeepSections = 0x1000,      // deletion: headers, footers and section formats stay
  idMove = 0x2000,              // move rather than copy
  idOutsideTable = 0x4000,      // breaks and section escapes stay as they are in a table
};

// Text as the editing primitives take it: bytes in the code page of the typing attributes'
// font, or (with idWide) UTF-16 code units in little-endian byte order.
using TEditText = std::string;
TEditText WideEditText(std::u16string_view text);

// Lone surrogates become U+FFFD; pairs stay.
void SanitizeWideText(std::u16string& text);

// The special-character kind of a control byte of 8-bit text (tab, line, page and column
// breaks, hyphens, the no-break space, dashes), 0 for bytes that stand for none.
uint8_t AnsiControlKind(uint8_t ch);

struct TTextStream {
  TMemory Stream;           // begins with the attribute records, ends with the trailing ones
  int32_t ParBreaks = 0;
  int32_t Chars = 0;        // characters produced
  // The sections the section-break escapes created, in text order.
  std::vector<TSection*> NewSections;
};

// Converts the text for an insertion at the position: steps of the insertion of text up to
// the trailing attribute records (the typing attributes are the document's; the position
// attributes give the trailing records). A section-break escape (12, 0, kind in 8-bit text;
// U+000C, U+0000, kind in UTF-16) creates its section, copied from the section at the position;
// the caller hands the old section's headers and footers to the first of them.
void BuildTextStream(TDoc& doc, std::string_view text, const TDocPos& pos, uint16_t flags, TTextStream& out);
