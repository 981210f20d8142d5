#include "window/DocFormEditing.h"

#include <stdexcept>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "editing/CaretMoves.h"
#include "editing/FontForChar.h"
#include "editing/TextQueries.h"

void TDocFormEditing::TypeCharacter(TDoc&, uint8_t) {
  throw std::logic_error("typing needs the edit dispatcher's action 13 (type text), which is not there");
}

void TDocFormEditing::InsertSymbol(TDoc&, int32_t, const AnsiString&, uint8_t) {
  throw std::logic_error("a character by its code needs the edit dispatcher's action 44 (insert symbol), which is not there");
}

bool TDocFormEditing::FindFontForChar(TDoc& doc, int32_t code, AnsiString& fontName) {
  // A character beyond the first plane is looked up by its first surrogate's block: the typing
  // font answers for it.
  if (code > 0xFFFF) {
    fontName = TypingFontName(doc);
    return !fontName.empty();
  }
  fontName = ::FindFontForChar(doc, static_cast<char16_t>(code), doc.Edit.TypingAttrs);
  return !fontName.empty();
}

AnsiString TDocFormEditing::TypingFontName(TDoc& doc) {
  if (!FontManager) return {};
  int32_t font = doc.Edit.TypingAttrs[csFont];
  if (font < 0 || font >= FontManager->FontCount()) font = FontManager->DefaultFont();
  return FontManager->FontName(font);
}

void TDocFormEditing::MoveCaretByKey(TDoc& doc, const TDocPos& pos, int32_t mode, uint8_t key) {
  ::MoveCaretByKey(doc, pos, mode, key);
}

TDocPos TDocFormEditing::PrevWordStart(TDoc& doc, const TDocPos& pos) {
  TDocPos result = pos;
  ::PrevWordStart(doc, pos, result);
  return result;
}

TDocPos TDocFormEditing::NextWordStart(TDoc& doc, const TDocPos& pos) {
  TDocPos result = pos;
  ::NextWordStart(doc, pos, result);
  return result;
}

void TDocFormEditing::SetCaretPos(TDoc& doc, const TDocPos& pos) { ::SetCaretPos(doc, pos, 0); }
