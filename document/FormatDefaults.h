#pragma once
// The process-wide default format records.
//
// The records hold their documented values from the start; InitDocumentModel puts in the
// user's default language and the font manager's serif font; DoneDocumentModel puts them back
// to their documented values.
#include <cstdint>

#include "document/CharFormat.h"
#include "document/ParFormat.h"

// The attribute state at the start of every paragraph; readers, writers and typing start here.
extern TCharFormat DefaultCharAttrs;
// The defaults with font and size undefined and language 0: what style sheets are written
// against.
extern TCharFormat StyleCharBase;
// The defaults with bold on: captions of picture placeholders.
extern TCharFormat BoldCharAttrs;
// New paragraphs, readers, notes, headers and footers.
extern TParFormat DefaultParFormat;
// What DefaultParFormat holds: single line spacing, body-text outline level, no tab stops. The
// RTF writer writes paragraph formats against it.
constexpr TParFormat MakeDefaultParFormat() {
  TParFormat f{};
  f[psLineSpacing] = 240;
  f[psLineMultiple] = 1;
  f[psOutlineLevel] = 9;
  f[psTabs] = -1;
  return f;
}
// What style sheets are written against: the rich-text writer takes the first, the Word binary
// writer the second (widow control on).
extern TParFormat StyleParBase;
extern TParFormat StyleParBaseWidow;
// Paragraphs created inside table cells.
extern TParFormat TableCellParFormat;

// Fills the records (the default language is the low 16 bits of the user's default locale; the
// font is the font manager's serif font when the manager exists); calling it again refills them.
void InitDocumentModel(int32_t userLanguage);
void DoneDocumentModel();
