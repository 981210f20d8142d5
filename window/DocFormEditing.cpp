#include "window/DocFormEditing.h"

#include "editing/TableQueries.h"

#include <stdexcept>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingState.h"
#include "editing/FontForChar.h"
#include "editing/ListCommands.h"
#include "editing/Operation.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/InputScripts.h"
#include "platform/CodePage.h"
#include "window/CharByCode.h"

namespace {

// The window types in its own code page; a character by code comes as a code point, or as a byte
// of that code page.
constexpr int kTypingCodePage = 1252;

WideString Utf16Of(int32_t code) {
  if (code <= 0xFFFF) return WideString(1, static_cast<char16_t>(code));
  const uint32_t value = static_cast<uint32_t>(code) - 0x10000;
  return {static_cast<char16_t>(0xD800 + (value >> 10)), static_cast<char16_t>(0xDC00 + (value & 0x3FF))};
}

}  // namespace

void TDocFormEditing::TypeCharacter(TDoc& doc, const WideString& character) {
  TTypeTextArgs args;
  args.Text = character;
  // A character from an input method may be of a script the keyboard's language does not write.
  const TScopedInputLanguage language(character.size() == 1 ? InputCharLanguage(character[0]) : 0);
  ExecuteCommand(doc, args);
}

void TDocFormEditing::RemoveTypedKey(TDoc& doc, const TDocRange& key) {
  if (key.Start.Par == key.End.Par && key.Start.Char == key.End.Char) return;
  TCompoundFragment range;
  range.SetRange(key.Start.Par, key.Start.Char, key.End.Par, key.End.Char);
  TDeleteRangeArgs remove;
  remove.Fragment = &range;
  ExecuteLinkedCommand(doc, okDeleteText, remove);
}

void TDocFormEditing::InsertSymbol(TDoc& doc, int32_t code, const AnsiString& fontName, uint8_t kind) {
  TInsertSymbolArgs args;
  if (kind == ckCodePage) {
    const char byte = static_cast<char>(code);
    args.Text = CodePageToWide(kTypingCodePage, std::string_view(&byte, 1));
  } else {
    args.Text = Utf16Of(code);
  }
  if (!FontManager) throw std::logic_error("a character by its code needs the font manager, which is not there");
  args.Font = FontManager->GetFontIndex(fontName, kUndefined, false);
  args.Flag = kind;
  // While it is set, overwrite mode lets the character replace the one after the caret.
  doc.PushFlagOn(dfCharCodeEntry);
  try {
    ExecuteCommand(doc, args);
  } catch (...) {
    doc.PopFlag();
    throw;
  }
  doc.PopFlag();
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

void TDocFormEditing::MoveCaretByKey(TDoc& doc, const TDocPos& pos, int32_t mode, uint8_t key,
                                     const TViewFollow& follow) {
  ::MoveCaretByKey(doc, pos, mode, key, follow);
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

void TDocFormEditing::SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) {
  ::SetCaretPos(doc, pos, 0, follow);
}

TDocPos TDocFormEditing::SelectionAnchor(TDoc& doc) { return EditingStateOf(doc).Anchor; }

bool TDocFormEditing::IsCellSelection(TDoc& doc) { return ::IsCellSelection(doc, doc.Edit.Selection); }

void TDocFormEditing::SelectCells(TDoc& doc, const TCompoundFragment& cells) {
  TCompoundFragment old;
  old.Assign(doc.Edit.Selection);
  doc.Edit.Selection.Assign(cells);
  doc.Edit.SelectionBase.Clear();
  ExtendSelectionToCells(doc);
  if (!doc.Flag(dfNoSelectionRepaint)) {
    RepaintFragment(doc, old);
    RepaintFragment(doc, doc.Edit.Selection);
  }
  UpdateCurrentFormat(doc);
  ViewNotifications().InvalidateCommandStates();
}

void TDocFormEditing::EnterHeaderFooter(TDoc& doc, TField* container, int32_t page) {
  ::EnterHeaderFooter(doc, container, page);
}

bool TDocFormEditing::SelectionWithinOneTable(TDoc& doc) { return ::SelectionWithinOneTable(doc); }

void TDocFormEditing::NextCell(TDoc& doc, bool backward) {
  TNextCellArgs args;
  args.Backward = backward ? 1 : 0;
  ExecuteCommand(doc, args);
}

void TDocFormEditing::InsertRowBelow(TDoc& doc, int32_t rowEndPar) {
  // The request: the row of the end mark as template, before the row of the paragraph after it
  // when that one lies in a table.
  TInsertionHandle request;
  request.Kind = ihRow;
  request.TablePar = rowEndPar;
  request.TemplateRow = doc.GetTableRow(rowEndPar);
  request.Row = doc.IsTablePar(rowEndPar + 1) ? doc.GetTableRow(rowEndPar + 1) : nullptr;
  InsertAtMarker(doc, request);
}

void TDocFormEditing::InsertAtMarker(TDoc& doc, const TInsertionHandle& request) {
  TDocView* view = FirstView(doc);
  if (!view) throw std::logic_error("inserting at a table's marker needs the document's view, which is not there");
  if (request.Kind == ihColumn && !CheckColumnLimit(doc, request.TablePar)) return;
  view->SetInsertionHandle(request);
  TInsertAtHandleArgs args;
  try {
    ExecuteCommand(doc, args);
  } catch (...) {
    view->SetInsertionHandle({});
    throw;
  }
  // The handle the mouse showed may name rows that moved: it is found again by the next move.
  view->SetInsertionHandle({});
}

void TDocFormEditing::RemoveListFormat(TDoc& doc) {
  if (!CanFormatListDirectly(doc)) return;
  TRemoveListFormatArgs args;
  ExecuteCommand(doc, args);
}
