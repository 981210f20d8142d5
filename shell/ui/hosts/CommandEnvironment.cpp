/*
 * Answers what commands and menus ask about the program, and carries out the few actions that need
 * a window or dialog. The answers are not cached: they are read at the time of the call from the
 * provided parts, the options or a document. Where a missing part is an ordinary state, the answer
 * is neutral (false, -1, 0 or empty); the side panel's answers, the clip choice, the Go To window
 * and the tab manager must be there, or std::logic_error is thrown. Some questions go to the
 * active document of Documents, others to the command document of CommandManager().
 */
#include "shell/ui/hosts/CommandEnvironment.h"

#include <QApplication>

#include <stdexcept>
#include <string>

#include "core/DataLocations.h"
#include "core/FormatSlots.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/TabTables.h"
#include "dialogs/ui/EditTabsForm.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/AutoList.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Hyperlinks.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/UndoHistory.h"
#include "language/AutoSpell.h"
#include "language/SpellcheckManager.h"
#include "language/ThesaurusCommand.h"
#include "platform/HttpDownload.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/ui/ClipboardPasteState.h"
#include "shell/ui/hosts/GoToHost.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"
#include "window/VavuroRuze.h"
#include "window/VavuroRuzeCommands.h"

namespace {

// The side panel's answer to a command; asked before the view wired the page, an error naming it.
template <class TAnswer, class... TArgs>
auto SidePanelAnswer(const TAnswer& answer, const char* page, TArgs&... args) {
  // An empty std::function tests as false. Calling it would throw std::bad_function_call, which
  // doesn't tell which page lacks its answer.
  if (!answer) throw std::logic_error(std::string("the side panel's ") + page + " is not wired");
  return answer(args...);
}

}  // namespace

// The main window and the Go To window are provided separately, so each is tested on its own and
// one is still told when the other is absent.
void TShellCommandEnvironment::InvalidateCommandStates() {
  if (FForm) FForm->InvalidateCommandStates();
  if (FGoTo) FGoTo->DocumentsChanged();
}

void TShellCommandEnvironment::UpdateCommandStates() {
  if (FForm) FForm->UpdateCommandStates();
}

std::filesystem::path TShellCommandEnvironment::FavoritesFolder() { return GetDataFolder(4) + "Favorites"; }

void TShellCommandEnvironment::FollowHyperlink(const AnsiString& target) { ::FollowHyperlink(target, FHyperlinks); }

bool TShellCommandEnvironment::DocumentMapHasEntries() {
  return SidePanelAnswer(FSidePanel.MapHasEntries, "document map");
}

bool TShellCommandEnvironment::DocumentMapCanShiftLevels(int32_t delta) {
  return SidePanelAnswer(FSidePanel.MapCanShift, "document map", delta);
}

void TShellCommandEnvironment::SetPreviewZoom(int32_t percent, int32_t mode) {
  DocPreferences().SetPrintPreviewZoom(percent, mode);
}

bool TShellCommandEnvironment::OverwriteMode() { return FForm && FForm->OverwriteMode(); }

void TShellCommandEnvironment::ToggleOverwriteMode() {
  if (FForm) FForm->ToggleOverwriteMode();
}

// Without a main window this gives true, because OverwriteMode() is false then.
bool TShellCommandEnvironment::InsertMode() { return !OverwriteMode(); }

int32_t TShellCommandEnvironment::TableSelectionType() {
  TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
  // -1 stands for no active document and keeps that case apart from the converted selection types.
  return doc ? static_cast<int32_t>(GetTableSelType(*doc)) : -1;
}

bool TShellCommandEnvironment::PortableMode() { return ProgramLocation().PortableMode; }

int32_t TShellCommandEnvironment::DefaultDocFormat() { return Options().General.Templates.DefDocFmt; }

bool TShellCommandEnvironment::PictureHistoryEmpty() { return OptionsHolder().InsertPicture_Files.Count() == 0; }

bool TShellCommandEnvironment::HasBookmarks() {
  TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
  // Unqualified on purpose: this calls the overload taking a TDoc, which the using-declaration in
  // the class brings in from TDocCommandEnvironment. Without that declaration the parameterless
  // override would hide it.
  return doc && HasBookmarks(*doc);
}

bool TShellCommandEnvironment::SideBySide() { return Documents && (Documents->Flags & dfSideBySide); }

AnsiString TShellCommandEnvironment::OtherDocumentName() {
  // "The other document" is clear only with exactly two open; with one or three the name stays
  // empty.
  if (!Documents || Documents->DocCount() != 2) return {};
  const TDoc* active = Documents->ActiveDoc();
  for (const auto& entry : Documents->Docs())
    if (entry->Doc.get() != active) return entry->Doc->FileName.filename().string();
  return {};
}

// The :: is needed here and in the forwarding methods like it: the member has the same name and
// parameter, so an unqualified call would call itself without end.
bool TShellCommandEnvironment::SelectionOnRowEndsOnly(TDoc& doc) { return ::SelectionOnRowEndsOnly(doc); }

bool TShellCommandEnvironment::AtRowEndMark(TDoc& doc) { return ::AtRowEndMark(doc); }

bool TShellCommandEnvironment::InNoteStory(TDoc& doc) { return ::InNoteStory(doc); }

bool TShellCommandEnvironment::HasLists(TDoc& doc) { return doc.ListCount() > 0; }

TMenuObjects TShellCommandEnvironment::MenuObjects(TDoc& doc) {
  TMenuObjects menu;
  // The cast gives nullptr for a document without a window as well as for a window of another
  // class; the menu then gets the default TMenuObjects.
  const auto* form = dynamic_cast<const TDocForm*>(doc.Window());
  if (!form) return menu;
  const TDocFormObjects& objects = form->Objects();
  menu.Fields = static_cast<int32_t>(objects.Fields.size());
  // Only the first field supplies the kind, name and target, even when Fields counts several.
  if (!objects.Fields.empty()) {
    const TField& first = *objects.Fields.front();
    menu.FieldKind = first.Kind;
    menu.FieldName = first.GetDisplayName();
    // Of the field kinds, only these two get a target: the first token of the field's instruction.
    // An instruction without tokens leaves FieldTarget as it was.
    if (first.Kind == fkStyleRef || first.Kind == fkPageRef) {
      const std::vector<AnsiString> tokens = SplitFieldInstruction(first.Text);
      if (!tokens.empty()) menu.FieldTarget = tokens.front();
    }
  }
  menu.Hyperlinks = static_cast<int32_t>(objects.Hyperlinks.size());
  // The conditional yields the counter itself, so ++ raises the chosen one: a reference whose note
  // is an endnote adds to EndnoteRefs, another to FootnoteRefs. References without a NoteText are
  // left out of both.
  for (const TField* reference : objects.NoteRefs)
    if (reference->NoteText) ++(reference->NoteText->Endnote ? menu.EndnoteRefs : menu.FootnoteRefs);
  for (const TField* note : objects.Notes) ++(note->Endnote ? menu.Endnotes : menu.Footnotes);
  return menu;
}

TMenuObjects TShellCommandEnvironment::MenuObjects() {
  TDoc* doc = CommandManager().CommandDoc();
  return doc ? MenuObjects(*doc) : TMenuObjects{};
}

int32_t TShellCommandEnvironment::SelectedObjectCount() {
  TDoc* doc = CommandManager().CommandDoc();
  std::vector<TSelectedObject> objects;
  // Without a command document the vector stays empty and the count is 0.
  if (doc) GetSelectedObjects(*doc, &objects);
  return static_cast<int32_t>(objects.size());
}

// Looks at the caret's paragraph alone, even when a selection spans several. The result is -1 when
// there is no command document, no such paragraph, no list in its format, or no list found for the
// handle.
int32_t TShellCommandEnvironment::SelectionListKind() {
  TDoc* doc = CommandManager().CommandDoc();
  const TPar* par = doc ? doc->ParAt(doc->Edit.Caret.Par) : nullptr;
  const int32_t handle = par ? par->Format[psList] : 0;
  // Both 0 and kUndefined mean no list and must be sorted out before the cast, which would turn
  // kUndefined into an ordinary-looking handle.
  const TAutoList* list = handle == kUndefined || handle == 0 ? nullptr : doc->ListOfHandle(static_cast<uint32_t>(handle));
  return list ? list->ListKind() : -1;
}

// Works from the format slots alone and doesn't look the list up, unlike SelectionListKind(). A
// paragraph with list handle 7 and an undefined level gives 0, the first level; with list handle 0
// it gives -1 whatever its level slot holds.
int32_t TShellCommandEnvironment::SelectionListLevel() {
  TDoc* doc = CommandManager().CommandDoc();
  const TPar* par = doc ? doc->ParAt(doc->Edit.Caret.Par) : nullptr;
  if (!par || !IsDefined(par->Format[psList]) || par->Format[psList] == 0) return -1;
  return IsDefined(par->Format[psListLevel]) ? par->Format[psListLevel] : 0;
}

int32_t TShellCommandEnvironment::CaretSectionBreakKind() {
  TDoc* doc = CommandManager().CommandDoc();
  return doc ? ::CaretSectionBreakKind(*doc) : -1;
}

bool TShellCommandEnvironment::CommonCellAlignment(int32_t& vertical, int32_t& horizontal) {
  TDoc* doc = CommandManager().CommandDoc();
  // Set before the document is tested, so the caller gets defined values even when the result is
  // false for want of a document.
  vertical = horizontal = -1;
  return doc && ::CommonCellAlignment(*doc, vertical, horizontal);
}

bool TShellCommandEnvironment::HasIgnoredWords() { return SpellcheckManager().HasIgnoredWords(); }

// The spellchecker keeps one last-found word, and its paragraph and character numbers mean
// something only in the document being spellchecked, hence the test of ActiveSpellingDocument().
// For a doubled word the range starts PairText's length before its end: with RangeEndChar 20 and a
// PairText of 3 characters, carets 17 to 20 match and 16 doesn't. Other words start at
// RangeStartChar. Both ends count as inside.
bool TShellCommandEnvironment::MisspelledAtCaret(TDoc& doc) {
  const TMisspeltWordAtCaretPos& word = SpellcheckManager().MisspeltWordAtCaret;
  const TDocPos& caret = doc.Edit.Caret;
  return word.Misspelt && ActiveSpellingDocument() == &doc && caret.Par == word.RangeStartPar &&
         caret.Char >= (word.Doubled ? word.RangeEndChar - static_cast<int32_t>(word.PairText.size()) : word.RangeStartChar) &&
         caret.Char <= word.RangeEndChar;
}

bool TShellCommandEnvironment::ThesaurusAvailable(TDoc& doc) { return ThesaurusCommandEnabled(doc); }

bool TShellCommandEnvironment::HasWritingStatistics(TDoc& doc) { return ::HasWritingStatistics(doc); }

// Stored writing data settles the question without looking at a document, so it can be true with
// none open. After that the open documents are asked, and the shown Vavuro Ruze separately.
bool TShellCommandEnvironment::AnyWritingStatistics() {
  if (!Options().WritingData.empty()) return true;
  if (!Documents) return false;
  for (const auto& entry : Documents->Docs())
    if (::HasWritingStatistics(*entry->Doc)) return true;
  const TDoc* vavuroRuze = Documents->ShownVavuroRuze();
  return vavuroRuze != nullptr && ::HasWritingStatistics(*vavuroRuze);
}

bool TShellCommandEnvironment::VavuroRuzeHasClips() {
  // The loaded test comes first, so the clips are asked about only once the Vavuro Ruze is loaded.
  return FClipboard.VavuroRuzeLoaded() && ::VavuroRuzeHasClips();
}

bool TShellCommandEnvironment::CanPaste() { return FPasteState.CanPaste(); }

void TShellCommandEnvironment::InsertPicturesFrom(TDoc& doc, const AnsiString& folder) {
  InsertPicturesFromDialog(doc, folder);
}

bool TShellCommandEnvironment::IsVavuroRuzeDoc(TDoc& doc) { return FClipboard.IsVavuroRuze(doc); }

bool TShellCommandEnvironment::CopiedParagraphFormat() { return CopiedParaFormat.Present; }

bool TShellCommandEnvironment::CopiedCharFormat() { return ::CopiedCharFormat().Present; }

bool TShellCommandEnvironment::CanUndo(TDoc& doc) { return ::CanUndo(doc); }

AnsiString TShellCommandEnvironment::UndoName() { return OperationNameAt(0); }

AnsiString TShellCommandEnvironment::RedoName() { return OperationNameAt(1); }

// LastDoneIndex is the operation Undo takes back, and the one after it is what Redo does again.
// With 4 operations and LastDoneIndex 2, offset 0 names operation 2 and offset 1 names operation
// 3. At LastDoneIndex -1 there is nothing to undo, and at 3 nothing to redo; the range check turns
// both into an empty name.
AnsiString TShellCommandEnvironment::OperationNameAt(int32_t offset) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return {};
  const auto& operations = UndoHistory(*doc).Operations;
  const int32_t index = doc->Edit.LastDoneIndex + offset;
  return index >= 0 && index < static_cast<int32_t>(operations.size()) ? AnsiString(operations[index]->Name())
                                                                         : AnsiString();
}

bool TShellCommandEnvironment::CanRedo(TDoc& doc) { return ::CanRedo(doc); }

void TShellCommandEnvironment::CloseCaretPopups() {
  if (TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr) TypingHelpers().ClosePopups(*doc);
}

void TShellCommandEnvironment::RefreshToolbarStates() {
  if (FToolbars) FToolbars->CloseCommandPopups();
  // Goes straight to the main window and not through this class's InvalidateCommandStates(), so
  // the Go To window isn't told from here.
  if (FForm) FForm->InvalidateCommandStates();
}

bool TShellCommandEnvironment::SelectionLanguageMixed(TDoc& doc) {
  // An undefined slot in the current attributes stands for characters that differ in that
  // attribute.
  return doc.Edit.CurrentCharAttrs.Slots[csLanguage] == kUndefined;
}

bool TShellCommandEnvironment::MainWindowEnabled() {
  // The modal widget needs its own test: Qt blocks input to a window under a modal dialog without
  // disabling it, so isEnabled() stays true. Without a main window the answer is true.
  return !FForm || (FForm->isEnabled() && QApplication::activeModalWidget() == nullptr);
}

// Without the transfer library nothing can be fetched.
bool TShellCommandEnvironment::UpdateCheckAvailable() { return HttpTransfersAvailable(); }

int32_t TShellCommandEnvironment::FullScreenGui() { return Options().View.FS_GUI; }

bool TShellCommandEnvironment::ListPageShown() {
  return SidePanelAnswer(FSidePanel.ListPageShowing, "Lists page");
}

TAutoList* TShellCommandEnvironment::HighlightedList(TDoc& doc) {
  return SidePanelAnswer(FSidePanel.ListPageHighlight, "Lists page", doc);
}

int32_t TShellCommandEnvironment::HighlightedStyle(TDoc& doc) {
  return SidePanelAnswer(FSidePanel.StylePageHighlight, "Styles page", doc);
}

int32_t TShellCommandEnvironment::HighlightedSection(TDoc& doc) {
  return SidePanelAnswer(FSidePanel.SectionPageHighlight, "Sections page", doc);
}

bool TShellCommandEnvironment::ChosenClip() {
  // A missing callback is an error, not "no clip chosen", so that a program that never provided
  // the choice doesn't pass for an empty one.
  if (!FClipChosen) throw std::logic_error("the clip commands need the clip library's current clip");
  return FClipChosen();
}

void TShellCommandEnvironment::ShowGoTo(int32_t targetKind) {
  if (!FGoTo) throw std::logic_error("Go To needs the program's Go To window");
  FGoTo->ShowGoTo(targetKind);
}

void TShellCommandEnvironment::EditTabs(TDoc& doc, int32_t tabPosition) {
  if (!TabManager) throw std::logic_error("the Tabs dialog has no tab manager");
  // The dialog works on this copy, so cancelling it leaves the document untouched. The default
  // width comes from the document, the tab table from the current paragraph format.
  TTabsRecord tabs;
  tabs.DefaultTabWidth = doc.DefaultTabWidth;
  tabs.TabTable = doc.Edit.CurrentParFormat[psTabs];
  if (!::EditTabs(tabs, *TabManager, tabPosition, false)) return;
  TFormatTabsArgs args;
  args.DefaultInterval = tabs.DefaultTabWidth;
  args.TabTable = tabs.TabTable;
  // The result goes through the edit dispatcher as one command carrying both the default interval
  // and the table, instead of being written into the document here.
  ExecuteCommand(doc, args);
}

void TShellCommandEnvironment::ConvertKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion) {
  ConvertSelectionKeyboardLayout(doc, conversion);
}
