#pragma once
#include <filesystem>
#include <functional>

#include "shell/documents/DocCommandEnvironment.h"
#include "shell/MenuUpdate.h"
#include "shell/ui/HyperlinkServices.h"

class TClipboardManager;
class TClipboardPasteState;
class TMainForm;
class TShellGoToHost;
class TToolbarManager;

// What the side panel's pages answer for the commands: whether the document map shows entries and
// can shift levels, whether the Lists page is shown, and the list, style and section the Lists,
// Styles and Sections pages highlight in a document.
struct TSidePanelAnswers {
  std::function<bool()> MapHasEntries;
  std::function<bool(int32_t delta)> MapCanShift;
  std::function<bool()> ListPageShowing;
  std::function<TAutoList*(TDoc&)> ListPageHighlight;
  std::function<int32_t(TDoc&)> StylePageHighlight;
  std::function<int32_t(TDoc&)> SectionPageHighlight;
};

// The command environment and menu states of a program without documents yet: every answer is
// the built-in "none"; the document dispatcher answers for documents when it comes. What is made
// after the environment (the main window, the toolbars, the documents, the window commands, the
// tools, the side panel, the clip library, the Go To window) provides itself while it stands and
// withdraws (nullptr, or an empty answer) before it goes.
class TShellCommandEnvironment final : public TDocCommandEnvironment, public IMenuStateSource {
public:
  // Pasting and the Vavuro Ruze's answers come from the program's one clipboard.
  TShellCommandEnvironment(const TClipboardManager& clipboard, TClipboardPasteState& pasteState)
      : FClipboard(clipboard), FPasteState(pasteState) {}
  TShellCommandEnvironment(const TShellCommandEnvironment&) = delete;
  TShellCommandEnvironment& operator=(const TShellCommandEnvironment&) = delete;

  void ProvideMainWindow(TMainForm* form) { FForm = form; }
  void ProvideToolbars(TToolbarManager* toolbars) { FToolbars = toolbars; }
  void ProvideDocuments(const TDocDispatcher* documents) { Documents = documents; }
  void ProvideWindowCommands(const TWindowCommandExecutor* windows) { WindowCommands = windows; }
  void ProvideFormatBrush(TFormatBrush* brush) { Brush = brush; }
  void ProvideSidePanel(TSidePanelAnswers answers) { FSidePanel = std::move(answers); }
  // A clip of the clip library is chosen (the clip page's highlighted clip, the current clip).
  void ProvideClipChoice(std::function<bool()> chosen) { FClipChosen = std::move(chosen); }
  // The Go To window, which 4500 and 203600 open and which is told after every command (it hides
  // when it has nothing to work on).
  void ProvideGoTo(TShellGoToHost* goTo) { FGoTo = goTo; }

  void InvalidateCommandStates() override;
  void UpdateCommandStates() override;
  std::filesystem::path FavoritesFolder() override;
  void FollowHyperlink(const AnsiString& target) override;
  // The side panel's document map shows entries.
  bool DocumentMapHasEntries() override;
  bool DocumentMapCanShiftLevels(int32_t delta) override;
  void SetPreviewZoom(int32_t percent, int32_t mode) override;
  bool OverwriteMode() override;
  void ToggleOverwriteMode() override;
  bool InsertMode() override;
  bool SideBySide() override;
  AnsiString OtherDocumentName() override;
  // The menus' view of the active document and of the program.
  int32_t TableSelectionType() override;
  bool PortableMode() override;
  int32_t DefaultDocFormat() override;
  bool PictureHistoryEmpty() override;
  bool HasBookmarks() override;
  using TDocCommandEnvironment::HasBookmarks;
  bool SelectionOnRowEndsOnly(TDoc& doc) override;
  bool AtRowEndMark(TDoc& doc) override;
  bool InNoteStory(TDoc& doc) override;
  bool HasLists(TDoc& doc) override;
  // The lists of the document window's context menu; for the menus, of the command document.
  TMenuObjects MenuObjects(TDoc& doc) override;
  TMenuObjects MenuObjects() override;
  int32_t SelectedObjectCount() override;
  int32_t SelectionListKind() override;
  int32_t SelectionListLevel() override;
  int32_t CaretSectionBreakKind() override;
  bool CommonCellAlignment(int32_t& vertical, int32_t& horizontal) override;
  // The spellchecker's last look at a caret found a misspelt or doubled word that holds this
  // document's caret.
  bool MisspelledAtCaret(TDoc& doc) override;
  bool HasIgnoredWords() override;
  bool ThesaurusAvailable(TDoc& doc) override;
  bool HasWritingStatistics(TDoc& doc) override;
  bool AnyWritingStatistics() override;
  bool VavuroRuzeHasClips() override;
  bool CanPaste() override;
  void InsertPicturesFrom(TDoc& doc, const AnsiString& folder) override;
  bool IsVavuroRuzeDoc(TDoc& doc) override;
  bool CopiedParagraphFormat() override;
  bool CopiedCharFormat() override;
  bool CanUndo(TDoc& doc) override;
  // The Undo and Redo items name the operation they take back or do again.
  AnsiString UndoName() override;
  AnsiString RedoName() override;
  static AnsiString OperationNameAt(int32_t offset);
  bool CanRedo(TDoc& doc) override;
  // Before every command: the caret pop-ups of the active document (the clip chooser and the
  // completion list) close.
  void CloseCaretPopups() override;
  // After every command: the overflow pop-ups close; the toolbars follow at the main window's
  // next refresh of the command states.
  void RefreshToolbarStates() override;
  // The selection's characters are of more than one language.
  bool SelectionLanguageMixed(TDoc& doc) override;
  // Enabled and without a modal dialog over it.
  bool MainWindowEnabled() override;
  // The program looks for no updates over the network: the update check stays disabled.
  bool UpdateCheckAvailable() override;
  // "FS_GUI": what full screen keeps.
  int32_t FullScreenGui() override;
  // The side panel's Lists page is shown, and the list it highlights in the document (nullptr:
  // none, or the page is not shown).
  bool ListPageShown() override;
  TAutoList* HighlightedList(TDoc& doc) override;
  // The style the side panel's Styles page highlights in the document (-1 without the page).
  int32_t HighlightedStyle(TDoc& doc) override;
  // The section the Sections page highlights in the document (-1 without the page).
  int32_t HighlightedSection(TDoc& doc) override;
  bool ChosenClip() override;
  // The Go To window (a kind of -1 keeps the kind chosen last).
  void ShowGoTo(int32_t targetKind) override;
  // The "Tabs" dialog on the selection's tab table (tabPosition: the stop selected first, or
  // undefined); OK applies it as edit action 6.
  void EditTabs(TDoc& doc, int32_t tabPosition) override;
  void ConvertKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion) override;
  // What following a link asks of the program; the documents register with it.
  TShellHyperlinkServices& Hyperlinks() { return FHyperlinks; }

private:
  TShellHyperlinkServices FHyperlinks;
  const TClipboardManager& FClipboard;
  TClipboardPasteState& FPasteState;
  TMainForm* FForm = nullptr;
  TToolbarManager* FToolbars = nullptr;
  TSidePanelAnswers FSidePanel;
  std::function<bool()> FClipChosen;
  TShellGoToHost* FGoTo = nullptr;
};
