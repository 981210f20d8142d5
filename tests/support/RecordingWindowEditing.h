#pragma once
// The editing operations as a document window asks for them, for tests without the editing
// subsystem: typed characters, symbols, removed keys, table and list steps are recorded; key
// moves and caret placements are recorded and carried out on the editing state.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/Selection.h"
#include "window/DocFormServices.h"

namespace testsupport {

// The editing operations: key moves and caret placements are recorded and carried out on the
// editing state (the caret moves; extending keeps the anchor and selects up to the caret).
class TRecordingWindowEditing final : public TWindowEditing {
public:
  struct Move {
    TDocPos Pos;
    int32_t Mode;
    uint8_t Key;
  };
  // Typed keeps the characters of the first 256 codes as bytes, TypedText every character and
  // Characters each one as it was typed.
  void TypeCharacter(TDoc&, const WideString& character) override {
    if (character.size() == 1 && character[0] < 0x100) Typed += static_cast<char>(character[0]);
    TypedText += character;
    Characters.push_back(character);
  }
  std::vector<WideString> Characters;
  WideString TypedText;
  void RemoveTypedKey(TDoc&, const TDocRange& key) override { RemovedKeys.push_back(key); }
  std::vector<TDocRange> RemovedKeys;
  void InsertSymbol(TDoc&, int32_t code, const AnsiString& font, uint8_t kind) override {
    Symbols.push_back({code, kind});
    SymbolFonts.push_back(font);
  }
  bool FindFontForChar(TDoc&, int32_t code, AnsiString& font) override {
    if (code == NoFontFor) return false;
    font = "Fixed";
    return true;
  }
  AnsiString TypingFontName(TDoc&) override { return "Typing"; }
  void MoveCaretByKey(TDoc& doc, const TDocPos& pos, int32_t mode, uint8_t key, const TViewFollow& follow) override {
    Moves.push_back({pos, mode, key});
    Follows.push_back(follow);
    if (mode == 0 && !Extending) {
      Anchor = doc.Edit.Caret;
      Extending = true;
    } else if (mode == 1) {
      Extending = false;
    }
    doc.Edit.Caret = pos;
    doc.Edit.Caret.Page = 0;
    // The caret's place follows, as the editing side's move computes it.
    doc.LocatePosition(doc.Edit.Caret, false);
    if (TDocView* view = FirstView(doc)) view->CalcCaretPoint();
    if (mode == 2) return;  // a block of cells keeps its selection
    if (mode == 0) {
      const bool forward = Anchor.Par < pos.Par || (Anchor.Par == pos.Par && Anchor.Char <= pos.Char);
      const TDocPos& a = forward ? Anchor : pos;
      const TDocPos& b = forward ? pos : Anchor;
      doc.Edit.Selection.SetRange(a.Par, a.Char, b.Par, b.Char);
    } else {
      doc.Edit.Selection.SetRange(pos.Par, pos.Char, pos.Par, pos.Char);
    }
  }
  void SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) override {
    doc.Edit.Caret = pos;
    ++CaretPlacements;
    Follows.push_back(follow);
  }
  TDocPos PrevWordStart(TDoc&, const TDocPos& pos) override { return {pos.Par, std::max(0, pos.Char - 5), 0, 0}; }
  TDocPos NextWordStart(TDoc&, const TDocPos& pos) override { return {pos.Par, pos.Char + 5, 0, 0}; }
  TDocPos SelectionAnchor(TDoc&) override { return Anchor; }
  bool IsCellSelection(TDoc& doc) override { return ::IsCellSelection(doc, doc.Edit.Selection); }
  void SelectCells(TDoc& doc, const TCompoundFragment& cells) override { doc.Edit.Selection.Assign(cells); }
  void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page) override {
    Entered.push_back({container, page});
    doc.EditedHeaderFooter = container;
    doc.EditedHeaderFooterPage = page;
    doc.Edit.Caret = container->Start;
  }
  bool SelectionWithinOneTable(TDoc& doc) override { return doc.IsTablePar(doc.Edit.Caret.Par); }
  void NextCell(TDoc&, bool backward) override { Cells.push_back(backward); }
  void InsertRowBelow(TDoc&, int32_t par) override { RowsBelow.push_back(par); }
  void InsertAtMarker(TDoc&, const TInsertionHandle& marker) override { Markers.push_back(marker); }
  std::vector<TInsertionHandle> Markers;
  void RemoveListFormat(TDoc&) override { ++ListsRemoved; }

  std::string Typed;
  std::vector<std::pair<int32_t, uint8_t>> Symbols;
  std::vector<AnsiString> SymbolFonts;
  int32_t NoFontFor = -1;
  std::vector<Move> Moves;
  std::vector<uint8_t> MovedKeys() const {
    std::vector<uint8_t> keys;
    for (const Move& move : Moves) keys.push_back(move.Key);
    return keys;
  }
  // How far each move let the view follow it.
  std::vector<TViewFollow> Follows;
  TDocPos Anchor;
  bool Extending = false;
  int CaretPlacements = 0;
  std::vector<bool> Cells;  // true: backward
  std::vector<int32_t> RowsBelow;
  int ListsRemoved = 0;
  std::vector<std::pair<TField*, int32_t>> Entered;
};

}  // namespace testsupport
