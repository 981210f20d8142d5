#pragma once
// The command environment of the tests of single command families: the documents answer for
// themselves through the document dispatcher (TDocCommandEnvironment); the main window, the
// panels and the clipboard answer "none", as before the program gives its own.
#include "shell/documents/DocCommandEnvironment.h"

namespace testsupport {

class TDocumentsOnlyEnvironment : public TDocCommandEnvironment {
public:
  bool SelectionOnRowEndsOnly(TDoc&) override { return false; }
  bool AtRowEndMark(TDoc&) override { return false; }
  bool InNoteStory(TDoc&) override { return false; }
  bool CanUndo(TDoc&) override { return false; }
  bool CanRedo(TDoc&) override { return false; }
  bool HasWritingStatistics(TDoc&) override { return false; }
  bool IsVavuroRuzeDoc(TDoc&) override { return false; }
  bool SelectionLanguageMixed(TDoc&) override { return false; }
  void SetPreviewZoom(int32_t, int32_t) override {}
  bool OverwriteMode() override { return false; }
  void ToggleOverwriteMode() override {}
  bool AnyWritingStatistics() override { return false; }
  bool MainWindowEnabled() override { return true; }
  bool ThesaurusAvailable(TDoc&) override { return false; }
  bool CopiedParagraphFormat() override { return false; }
  bool CopiedCharFormat() override { return false; }
  bool VavuroRuzeHasClips() override { return false; }
  bool CanPaste() override { return false; }
  bool UpdateCheckAvailable() override { return false; }
  int32_t FullScreenGui() override { return 0; }
  TMenuObjects MenuObjects(TDoc&) override { return {}; }
  bool HasLists(TDoc&) override { return false; }
  bool ListPageShown() override { return false; }
  TAutoList* HighlightedList(TDoc&) override { return nullptr; }
  int32_t HighlightedStyle(TDoc&) override { return -1; }
  bool MisspelledAtCaret(TDoc&) override { return false; }
  bool ChosenClip() override { return false; }
  bool DocumentMapHasEntries() override { return false; }
  bool DocumentMapCanShiftLevels(int32_t) override { return false; }
  void CloseCaretPopups() override {}
  void RefreshToolbarStates() override {}
  void InvalidateCommandStates() override {}
  void UpdateCommandStates() override {}
  void FollowHyperlink(const AnsiString&) override {}
  void ShowGoTo(int32_t) override {}
  void InsertPicturesFrom(TDoc&, const AnsiString&) override {}
  void EditTabs(TDoc&, int32_t) override {}
  std::filesystem::path FavoritesFolder() override { return {}; }
  void ConvertKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion) override {
    ConvertSelectionKeyboardLayout(doc, conversion);
  }
};

}  // namespace testsupport
