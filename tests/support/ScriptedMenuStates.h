#pragma once
// What the menus' update rules read, as a test sets it: no undo, no table, insert mode, one
// window per document, installed, no picture history, no bookmarks unless told.
#include "shell/MenuUpdate.h"

namespace testsupport {

class TScriptedMenuStates final : public IMenuStateSource {
public:
  AnsiString Undo, Redo, OtherDocument;
  int32_t TableKind = -1;
  bool Insert = true, Paired = false, Portable = false, NoPictureHistory = true, Bookmarks = false;
  int32_t DefaultFormat = 0;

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
};

}  // namespace testsupport
