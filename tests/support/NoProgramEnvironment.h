#pragma once
// Command environments without the program, for tests and benchmarks of single command families.
// TNoMainWindowAnswers gives the main window's, panels' and clipboard's part: nothing shown,
// nothing chosen or highlighted, no spellchecker, nothing to paste, the main window enabled.
// TNoProgramEnvironment adds no document: nothing selected, at 100 %, in page layout view.
#include "shell/CommandDispatcher.h"

namespace testsupport {

template <class TBase>
class TNoMainWindowAnswers : public TBase {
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
  int32_t HighlightedSection(TDoc&) override { return -1; }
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

class TNoProgramEnvironment : public testsupport::TNoMainWindowAnswers<ICommandEnvironment> {
public:
  bool InPrintPreview(TDoc&) override { return false; }
  int32_t ViewMode(TDoc&) override { return 0; }
  bool EditingHeaderFooter(TDoc&) override { return false; }
  bool HasSelection(TDoc&) override { return false; }
  bool SelectionWithinOneTable(TDoc&) override { return false; }
  bool NeedsSaving(TDoc&) override { return false; }
  bool HasEmbeddedObjects(TDoc&) override { return false; }
  bool SelectionOutOfView(TDoc&) override { return false; }
  int32_t ZoomPercent(TDoc&) override { return 100; }
  int32_t ZoomMode(TDoc&) override { return 0; }
  void SetZoomMode(TDoc&, int32_t) override {}
  void ChangeZoom(TDoc&, int32_t) override {}
  void SetZoomAround(TDoc&, int32_t, int32_t, int32_t) override {}
  void ApplyStyleByName(TDoc&, const AnsiString&) override {}
  void SetOutlineLevel(TDoc&, int32_t) override {}
  void ApplyFontSlot(TDoc&, int32_t, int32_t, const AnsiString&) override {}
  bool AnyDocNeedsSaving() override { return false; }
  int32_t BrowseObjectKind() override { return 0; }
  int32_t OpenDocCount() override { return 0; }
  bool WindowsMinimizedByCommand() override { return false; }
  bool DocumentProjectOpen() override { return false; }
  bool SpellAsYouType() override { return false; }
  bool HasBookmarks(TDoc&) override { return false; }
  TDoc* SideBySidePartner(TDoc&) override { return nullptr; }
};
