// The right mouse button and the context menu of a document window: the menu is composed from
// parts for what lies under the click (the clipboard, text formatting, objects, fields,
// hyperlinks, tables of contents, notes, lists and tables), and the Menu key and Shift+F10
// open it at the caret.
#include <algorithm>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

// The parts of the context menu by mask bit.
const char* const kContextMenuParts[] = {"CLIPBRD", "TXTFMT", "OBJ", "FIELD", "HLINK", "TOC", "NOTEREF", "NOTE", "LIST", "TABLE"};
enum : uint32_t {
  cmClipboard = 1, cmTextFormat = 2, cmObject = 4, cmField = 8, cmHyperlink = 16, cmToc = 32, cmNoteRef = 64,
  cmNote = 128, cmList = 256, cmTable = 512,
};

}  // namespace

std::vector<std::string> ComposeContextMenu(uint32_t mask) {
  std::vector<std::string> parts;
  for (uint32_t bit = 0; bit < 10; ++bit) {
    if (!(mask & (1u << bit))) continue;
    // The field, hyperlink and table-of-contents parts run on without separators between them.
    const bool joined = (bit == 4 && (mask & cmField)) || (bit == 5 && (mask & (cmField | cmHyperlink)));
    if (!parts.empty() && !joined) parts.emplace_back("-");
    parts.emplace_back(kContextMenuParts[bit]);
  }
  return parts;
}

bool TDocForm::CheckSpellingAtCaret() {
  TDoc& doc = *FDoc;
  const TCompoundFragment& selection = doc.Edit.Selection;
  if (selection.Count() != 1 || doc.Edit.HasSelection()) return false;
  return TypingHelpers().MisspelledAtCaret(doc);
}

void TDocForm::RButtonDown(const TMouseMessage& message) {
  if (!IsLive()) return;
  TDoc& doc = *FDoc;
  TypingHelpers().ClosePopups(doc);
  doc.Edit.ResetSearchStart();
  const int32_t mode = WindowShell().MouseMode();
  if (mode == 6) {
    WindowShell().ExecuteCommand(700);
    return;
  }
  CancelMode();
  if (mode == 1) WindowShell().ExecuteCommand(700);
  // A press whose caret move lands where it asked is handled again once.
  for (int pass = 0; pass < 2; ++pass) {
    TDocHitInfo hit;
    HitTest(message.Point.X, message.Point.Y, hit);
    if (!hit.HasPosition() || doc.IsParInactive(hit.Position.Par)) return;
    uint32_t mask = cmClipboard;
    bool again = false;
    const TDocPos at = FMouse.ContextMenuFromKeyboard ? doc.Edit.Caret : hit.CharPosition;
    if (TField* field = FindFieldAt(doc, at, nullptr, nullptr, kAnyFieldKind, rtField);
        field && field->Kind != fkSymbol && field->Kind != fkHyperlink && field->Kind != fkToc) {
      if (doc.Edit.HasSelection() && !IsInSelection(doc, at)) {
        SetCaretPos(doc, at, cmDeselect);
        again = true;
      } else {
        mask |= cmField;
      }
    }
    if (again && pass == 0) continue;
    if (FindFieldAt(doc, at, nullptr, nullptr, fkHyperlink, rtField)) mask |= cmHyperlink;
    if (FindFieldAt(doc, at, nullptr, nullptr, fkToc, rtField)) mask |= cmToc;
    if (FindFieldAt(doc, at, nullptr, nullptr, kAnyFieldKind, rtNoteRef)) mask |= cmNoteRef;
    if (FindFieldAt(doc, at, nullptr, nullptr, kAnyFieldKind, rtNoteText)) mask |= cmNote;
    if (hit.OverSelection) {
      if (hit.OverObject && GetSelectedObjects(doc, nullptr)) {
        mask |= cmObject;
      } else if (CheckSpellingAtCaret()) {
        return;
      } else {
        mask |= cmTextFormat;
      }
    } else if (hit.OverObject) {
      if (IsSingleObjectSelected(doc)) {
        mask |= cmObject;
      } else if (pass == 0) {
        SetSelection(doc, hit.CharPosition.Par, hit.CharPosition.Char, 0, hit.CharPosition.Char + 1,
                     hit.CharPosition.Par);
        continue;
      }
    } else {
      if (pass == 0 && (doc.Edit.HasSelection() || !SamePosition(doc.Edit.Caret, hit.Position))) {
        SetCaretPos(doc, hit.Position, cmDeselect);
        continue;
      }
      mask |= cmTextFormat;
    }
    const TPar* caretPar = doc.ParAt(doc.Edit.Caret.Par);
    if (caretPar && caretPar->Format[psList] != 0) mask |= cmList;
    // (With nothing selected the caret must stand in the table itself.)
    if (SelectionWithinOneTable(doc) && (doc.Edit.HasSelection() || doc.IsTablePar(doc.Edit.Caret.Par)))
      mask |= cmTable;
    DocHost().InvalidateCommandStates();
    ShowContextMenu(mask, message.Point);
    return;
  }
}

void TDocForm::ShowContextMenu(uint32_t mask, TPoint point) {
  if (FHost) FHost->ShowCommandPopup(ComposeContextMenu(mask), point, FMouse.ContextMenuExclusion);
}

void TDocForm::ContextMenuKey() {
  if (!IsLive()) return;
  TDoc& doc = *FDoc;
  // The menu opens at the last selected character when the caret stands outside the selection.
  if (doc.Edit.HasSelection() && !IsInSelection(doc, doc.Edit.Caret)) {
    const TDocRange last = *doc.Edit.Selection.LastRange();
    TDocPos pos = last.End;
    if (pos.Char > 0) --pos.Char;
    doc.LocatePosition(pos, false);
    doc.Edit.Caret = pos;
  }
  TDocView& view = *FView;
  view.UpdateCaretShape();
  view.CalcCaretPoint();
  const TPoint caret = DocToWindowPoint({view.CaretX, view.CaretY});
  FMouse.ContextMenuExclusion = {0, caret.Y, ClientWidth(), caret.Y + view.CaretShape.Height};
  FMouse.ContextMenuFromKeyboard = true;
  RButtonDown({{caret.X + view.CaretShape.XOffset + 1, caret.Y + std::max(1, view.CaretShape.Height / 2)},
               mkRButton, false, 0});
  FMouse.ContextMenuFromKeyboard = false;
  FMouse.ContextMenuExclusion = {};
}
