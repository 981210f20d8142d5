#pragma once
// What the menus' update rules read, as a test sets it: no undo, no table, insert mode, one
// window per document, installed, no picture history, no bookmarks, nothing under a context
// menu unless told.
#include "shell/MenuUpdate.h"

namespace testsupport {

class TScriptedMenuStates final : public IMenuStateSource {
public:
  AnsiString Undo, Redo, OtherDocument;
  int32_t TableKind = -1;
  bool Insert = true, Paired = false, Portable = false, NoPictureHistory = true, Bookmarks = false;
  int32_t DefaultFormat = 0;
  TMenuObjects Objects;
  int32_t PictureCount = 0, ListKind = -1, ListLevel = -1, SectionBreakKind = -1;
  int32_t CellVertical = -1, CellHorizontal = -1;  // -1: the cells differ

  AnsiString UndoName() override { return Undo; }
  AnsiString RedoName() override { return Redo; }
  int32_t TableSelectionType() override { return TableKind; }
  bool InsertMode() override { return Insert; }
  bool SideBySide() override { return Paired; }
  AnsiString OtherDocumentName() override { return OtherDocument; }
  bool PortableMode() override { return Portable; }
  int32_t DefaultDocFormat() override { return DefaultFormat; }
  bool PictureHistoryEmpty() override { return NoPictureHistory; }
  bool HasBookmarks() override { return Bookmarks; }
  TMenuObjects MenuObjects() override { return Objects; }
  int32_t SelectedObjectCount() override { return PictureCount; }
  int32_t SelectionListKind() override { return ListKind; }
  int32_t SelectionListLevel() override { return ListLevel; }
  int32_t CaretSectionBreakKind() override { return SectionBreakKind; }
  bool CommonCellAlignment(int32_t& vertical, int32_t& horizontal) override {
    vertical = CellVertical;
    horizontal = CellHorizontal;
    return vertical >= 0 && horizontal >= 0;
  }
};

}  // namespace testsupport
