#pragma once
// Which font shows a character: the coverage of a font-table entry, read once from its face's
// character map and kept with the entry, and the search for a font that has a character when
// the current one lacks it.
#include <cstdint>

#include "core/Types.h"
#include "document/CharFormat.h"

class TDoc;

// True when the face of the font-table entry has a glyph for the character. Without a font
// manager, or for an entry outside the table, every character counts as covered.
bool FontCoversChar(int32_t font, char16_t ch);

// The name of a font that has the character, first match wins: the font of the attributes;
// the fonts of the document's font records, from the last paragraph to the first; the
// fallback names (resolved through the font configuration); every installed font and family.
// Empty when none has it. The attributes' font slot gives the charset the candidates are asked
// in when charset is kUndefined.
AnsiString FindFontForChar(TDoc& doc, char16_t ch, const TCharFormat& attrs, int32_t charset = kUndefined);
