#pragma once
// Command environments without the program, for tests and benchmarks of single command families.
// TNoMainWindowAnswers gives the main window's, panels' and clipboard's part: nothing shown,
// nothing chosen or highlighted, no spellchecker, nothing to paste, the main window enabled.
// TNoProgramEnvironment adds no document: nothing selected, at 100 %, in page layout view.
// A test sets other answers through the members below; with FromEditing the document's state
// (undo, the selection, row ends, notes, lists, statistics, the copied formats) is read from the
// editing queries as the program's main window reads it.
#include <filesystem>
#include <vector>

#include "core/FormatSlots.h"
#include "document/Doc.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/commands/FontCommandExecutor.h"

namespace testsupport {

template <class TBase>
class TNoMainWindowAnswers : public TBase {
public:
  bool FromEditing = false;
  bool Undo = false;  // without FromEditing: whether there is something to undo
  bool VavuroRuze = false, Overwrite = false, Pastable = false, AnyStatistics = false, ListPage = false;
  TAutoList* Highlighted = nullptr;
  int32_t HighlightedStyleIndex = -1;
  int32_t HighlightedSectionIndex = -1;
  std::filesystem::path Favorites;
  std::vector<AnsiString> Followed;  // the hyperlink targets followed

  bool SelectionOnRowEndsOnly(TDoc& doc) override { return FromEditing && ::SelectionOnRowEndsOnly(doc); }
  bool AtRowEndMark(TDoc& doc) override { return FromEditing && ::AtRowEndMark(doc); }
  bool InNoteStory(TDoc& doc) override { return FromEditing && ::InNoteStory(doc); }
  bool CanUndo(TDoc& doc) override { return FromEditing ? ::CanUndo(doc) : Undo; }
  bool CanRedo(TDoc& doc) override { return FromEditing && ::CanRedo(doc); }
  bool HasWritingStatistics(TDoc& doc) override { return FromEditing && ::HasWritingStatistics(doc); }
  bool IsVavuroRuzeDoc(TDoc&) override { return VavuroRuze; }
  bool SelectionLanguageMixed(TDoc&) override { return false; }
  void SetPreviewZoom(int32_t, int32_t) override {}
  bool OverwriteMode() override { return Overwrite; }
  void ToggleOverwriteMode() override { Overwrite = !Overwrite; }
  bool AnyWritingStatistics() override { return AnyStatistics; }
  bool MainWindowEnabled() override { return true; }
  bool ThesaurusAvailable(TDoc&) override { return false; }
  bool CopiedParagraphFormat() override { return FromEditing && CopiedParaFormat.Present; }
  bool CopiedCharFormat() override { return FromEditing && ::CopiedCharFormat().Present; }
  bool VavuroRuzeHasClips() override { return false; }
  bool CanPaste() override { return Pastable; }
  bool UpdateCheckAvailable() override { return false; }
  int32_t FullScreenGui() override { return 0; }
  TMenuObjects MenuObjects(TDoc&) override { return {}; }
  bool HasLists(TDoc& doc) override { return FromEditing && doc.ListCount() > 0; }
  bool ListPageShown() override { return ListPage; }
  TAutoList* HighlightedList(TDoc&) override { return Highlighted; }
  int32_t HighlightedStyle(TDoc&) override { return HighlightedStyleIndex; }
  int32_t HighlightedSection(TDoc&) override { return HighlightedSectionIndex; }
  bool MisspelledAtCaret(TDoc&) override { return false; }
  bool HasIgnoredWords() override { return false; }
  bool ChosenClip() override { return false; }
  bool DocumentMapHasEntries() override { return false; }
  bool DocumentMapCanShiftLevels(int32_t) override { return false; }
  void CloseCaretPopups() override {}
  void RefreshToolbarStates() override {}
  void InvalidateCommandStates() override {}
  void UpdateCommandStates() override {}
  void FollowHyperlink(const AnsiString& target) override { Followed.push_back(target); }
  void ShowGoTo(int32_t) override {}
  void InsertPicturesFrom(TDoc&, const AnsiString&) override {}
  void EditTabs(TDoc&, int32_t) override {}
  std::filesystem::path FavoritesFolder() override { return Favorites; }
  void ConvertKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion) override {
    ConvertSelectionKeyboardLayout(doc, conversion);
  }
};

}  // namespace testsupport

class TNoProgramEnvironment : public testsupport::TNoMainWindowAnswers<ICommandEnvironment> {
public:
  bool EmbeddedObjects = false, Project = false;
  int32_t OpenDocs = 0;
  std::vector<AnsiString> StylesApplied;  // the style names applied by name

  bool InPrintPreview(TDoc&) override { return false; }
  int32_t ViewMode(TDoc&) override { return 0; }
  bool EditingHeaderFooter(TDoc&) override { return false; }
  bool HasSelection(TDoc& doc) override { return FromEditing && doc.Edit.HasSelection(); }
  bool SelectionWithinOneTable(TDoc& doc) override { return FromEditing && ::SelectionWithinOneTable(doc); }
  bool NeedsSaving(TDoc&) override { return false; }
  bool HasEmbeddedObjects(TDoc&) override { return EmbeddedObjects; }
  bool SelectionOutOfView(TDoc&) override { return false; }
  int32_t ZoomPercent(TDoc&) override { return 100; }
  int32_t ZoomMode(TDoc&) override { return 0; }
  void SetZoomMode(TDoc&, int32_t) override {}
  void ChangeZoom(TDoc&, int32_t) override {}
  void SetZoomAround(TDoc&, int32_t, int32_t, int32_t) override {}
  void ApplyStyleByName(TDoc&, const AnsiString& name) override { StylesApplied.push_back(name); }
  void SetOutlineLevel(TDoc&, int32_t) override {}
  void ApplyFontSlot(TDoc&, int32_t, int32_t, const AnsiString&) override {}
  bool AnyDocNeedsSaving() override { return false; }
  int32_t BrowseObjectKind() override { return 0; }
  int32_t OpenDocCount() override { return OpenDocs; }
  bool WindowsMinimizedByCommand() override { return false; }
  bool DocumentProjectOpen() override { return Project; }
  bool SpellAsYouType() override { return false; }
  bool HasBookmarks(TDoc&) override { return false; }
  TDoc* SideBySidePartner(TDoc&) override { return nullptr; }
};
