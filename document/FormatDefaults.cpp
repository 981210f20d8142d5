/*
 * Builds the shared default records from a few small makers, each starting from the plain defaults
 * and changing only the slots that set its record apart. The globals are filled with language 0 at
 * start. InitDocumentModel refills them with the user's language and the serif font and installs
 * the document number formats; DoneDocumentModel detaches those formats and undoes the refill.
 */
#include "document/FormatDefaults.h"

#include "core/FontManager.h"
#include "core/NumberFormats.h"
#include "document/AutoList.h"

namespace {

// Size is held in half points, so 24 means 12 pt.
constexpr TCharFormat MakeDefaultCharAttrs(int32_t language) {
  TCharFormat f{};
  f[csSize] = 24;
  f[csUnderlineColor] = static_cast<int32_t>(kAutoColor);
  f[csCharStyle] = -1;
  f[csColor] = static_cast<int32_t>(kAutoColor);
  f[csHighlight] = static_cast<int32_t>(kAutoColor);
  f[csScale] = 100;
  f[csLanguage] = language;
  return f;
}

// Built from language 0 rather than the user's, so InitDocumentModel gives this record the same
// content whatever the locale.
constexpr TCharFormat MakeStyleCharBase() {
  TCharFormat f = MakeDefaultCharAttrs(0);
  f[csFont] = kUndefined;
  f[csSize] = kUndefined;
  return f;
}

constexpr TCharFormat MakeBoldCharAttrs(int32_t language) {
  TCharFormat f = MakeDefaultCharAttrs(language);
  f[csBold] = 1;
  return f;
}

constexpr TParFormat MakeStyleParBase(int32_t widowControl) {
  TParFormat f = MakeDefaultParFormat();
  f[psFirstIndent] = kUndefined;
  f[psLeftIndent] = kUndefined;
  f[psRightIndent] = kUndefined;
  f[psAlignment] = kUndefined;
  f[psWidowControl] = widowControl;
  return f;
}

constexpr TParFormat MakeTableCellParFormat() {
  TParFormat f = MakeDefaultParFormat();
  f[psInTable] = 1;
  return f;
}

}  // namespace

TCharFormat DefaultCharAttrs = MakeDefaultCharAttrs(0);
TCharFormat StyleCharBase = MakeStyleCharBase();
TCharFormat BoldCharAttrs = MakeBoldCharAttrs(0);
TParFormat DefaultParFormat = MakeDefaultParFormat();
TParFormat StyleParBase = MakeStyleParBase(0);
TParFormat StyleParBaseWidow = MakeStyleParBase(1);
TParFormat TableCellParFormat = MakeTableCellParFormat();

void InitDocumentModel(int32_t userLanguage) {
  // A locale of 0x00010407 leaves language 0x0407.
  const int32_t language = userLanguage & 0xFFFF;
  // Whole records are replaced, so a font set by an earlier call does not survive when there is no
  // font manager now.
  DefaultCharAttrs = MakeDefaultCharAttrs(language);
  StyleCharBase = MakeStyleCharBase();
  BoldCharAttrs = MakeBoldCharAttrs(language);
  DefaultParFormat = MakeDefaultParFormat();
  StyleParBase = MakeStyleParBase(0);
  StyleParBaseWidow = MakeStyleParBase(1);
  TableCellParFormat = MakeTableCellParFormat();
  SetNumberFormats(&DocumentNumberFormats());
  // The font manager is made before the document unit starts: paragraphs start in its serif
  // font ("Times New Roman"), not in whatever face happens to be font 0.
  if (FontManager && FontManager->SerifFont() >= 0) {
    // Must follow the refill above, which would overwrite the font. StyleCharBase is left alone
    // because its font has to stay undefined.
    DefaultCharAttrs[csFont] = FontManager->SerifFont();
    BoldCharAttrs[csFont] = FontManager->SerifFont();
  }
}

void DoneDocumentModel() {
  SetNumberFormats(nullptr);
  // The records go back to their built-in values, so a later start begins as the first did.
  DefaultCharAttrs = MakeDefaultCharAttrs(0);
  StyleCharBase = MakeStyleCharBase();
  BoldCharAttrs = MakeBoldCharAttrs(0);
  DefaultParFormat = MakeDefaultParFormat();
  StyleParBase = MakeStyleParBase(0);
  StyleParBaseWidow = MakeStyleParBase(1);
  TableCellParFormat = MakeTableCellParFormat();
}
