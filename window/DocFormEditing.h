#pragma once
// The editing subsystem's operations as the document window uses them: caret moves, word
// starts and fonts for characters from the editing library; typing, symbols, the table keys and
// the list key through the edit dispatcher's actions.
#include "window/DocFormServices.h"

class TDocFormEditing final : public TWindowEditing {
public:
  void TypeCharacter(TDoc& doc, const WideString& character) override;
  void RemoveTypedKey(TDoc& doc, const TDocRange& key) override;
  void InsertSymbol(TDoc& doc, int32_t code, const AnsiString& fontName, uint8_t kind) override;
  bool FindFontForChar(TDoc& doc, int32_t code, AnsiString& fontName) override;
  AnsiString TypingFontName(TDoc& doc) override;
  void MoveCaretByKey(TDoc& doc, const TDocPos& pos, int32_t mode, uint8_t key, const TViewFollow& follow) override;
  TDocPos PrevWordStart(TDoc& doc, const TDocPos& pos) override;
  TDocPos NextWordStart(TDoc& doc, const TDocPos& pos) override;
  void SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) override;
  TDocPos SelectionAnchor(TDoc& doc) override;
  bool IsCellSelection(TDoc& doc) override;
  void SelectCells(TDoc& doc, const TCompoundFragment& cells) override;
  void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page) override;
  bool SelectionWithinOneTable(TDoc& doc) override;
  void NextCell(TDoc& doc, bool backward) override;
  void InsertRowBelow(TDoc& doc, int32_t rowEndPar) override;
  void InsertAtMarker(TDoc& doc, const TInsertionHandle& marker) override;
  void RemoveListFormat(TDoc& doc) override;
};
