/*
 * Answers a toolbar's questions and carries out its picks by forwarding them to the main window,
 * the active document, the clipboard history, the format palette, the list gallery and the
 * toolbarhost functions. Little is kept here: StyleListChanged and ClearStyleListChanged share a
 * remembered document and its style names, and the rest is looked up at each call. FDocuments and
 * FBrush may be null, so both are tested before use. SetBrushSlot and the insertion of a recent
 * file leave the refresh of the command states to the next idle pass, while AfterApply refreshes
 * them at once.
 */
#include "shell/ui/MainFormToolbarHost.h"

#include <QPalette>

#include "platform/Geometry.h"

#include <QAction>

#include "core/Messages.h"
#include "language/SpellcheckManager.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/InsertFile.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/FormatCommandRuns.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ListPreview.h"
#include "shell/commands/ToolCommands.h"
#include "window/ClipHistory.h"
#include "window/ClipboardManager.h"
#include "shell/ui/MainForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

// Focus goes to the editing surface of the active document's widget. Without documents, an active
// document or a widget for it, the main window takes the focus instead.
void TMainFormToolbarHost::FocusDocument() {
  TDoc* doc = FDocuments ? FDocuments->ActiveDoc() : nullptr;
  if (TDocFormWidget* widget = doc ? DocFormWidgetOf(*doc) : nullptr) {
    widget->Surface().setFocus();
    return;
  }
  FForm.setFocus();
}

std::vector<AnsiString> TMainFormToolbarHost::ActiveStyleNames() {
  std::vector<AnsiString> names;
  if (const TDoc* doc = ActiveDoc())
    for (int32_t i = 0; i < doc->Styles().Count(); ++i) names.push_back(doc->Styles()[i]->DisplayName);
  return names;
}

// Compares the document as well as the names, so switching between two documents with identical
// styles still counts as a change. The names are compared in order, so a renamed, added, removed
// or moved style counts too. The answer stays true until ClearStyleListChanged takes the new
// state.
bool TMainFormToolbarHost::StyleListChanged() { return ActiveDoc() != FStyleDoc || ActiveStyleNames() != FStyleNames; }

void TMainFormToolbarHost::ClearStyleListChanged() {
  FStyleDoc = ActiveDoc();
  FStyleNames = ActiveStyleNames();
}

void TMainFormToolbarHost::UpdateCommandStates() { FForm.UpdateCommandStates(); }

// A command without a menu item gives an empty caption. For an item reading "Open", a tab and
// "Ctrl+O", the result is "Open"; an ampersand marking the access key stays in.
AnsiString TMainFormToolbarHost::MenuCaption(int32_t command) {
  const QAction* action = FForm.FindMenuAction(command);
  if (!action) return {};
  // The key text after the tab is not part of the caption.
  return action->text().section(QLatin1Char('\t'), 0, 0).toLatin1().toStdString();
}

QMenu* TMainFormToolbarHost::ContextMenu() { return FForm.GetPopupMenu("TLBAR"); }

void TMainFormToolbarHost::UpdateMenuStates(QMenu& menu) { FForm.UpdateMenu(menu, false); }

void TMainFormToolbarHost::OpenRecentFile(int32_t command, int index) {
  if (command == 120) {
    FForm.OpenRecent(index);
    return;
  }
  // A recent picture or inserted file goes in at the active document's selection and moves to
  // the top of its list.
  if (command == 3600 || command == 3620) {
    const std::vector<std::string> files = RecentFiles(command);
    TDoc* doc = FDocuments ? FDocuments->ActiveDoc() : nullptr;
    if (!doc || index < 0 || static_cast<size_t>(index) >= files.size()) return;
    const std::string file = files[static_cast<size_t>(index)];
    // Only a successful insertion changes the recent list; the command states are invalidated
    // either way.
    if (::InsertFile(*doc, file, kFormatDetect)) RememberInsertedFile(file);
    FForm.InvalidateCommandStates();
  }
}

std::vector<std::string> TMainFormToolbarHost::RecentFiles(int32_t command) { return toolbarhost::RecentFiles(command); }

uint32_t TMainFormToolbarHost::TickCount() { return toolbarhost::TickCount(); }

uint32_t TMainFormToolbarHost::DoubleClickTime() { return toolbarhost::DoubleClickTime(); }

std::vector<IToolbarHost::TLayoutName> TMainFormToolbarHost::KeyboardLayoutNames(int& active) {
  return toolbarhost::KeyboardLayoutNames(active);
}

std::vector<uint32_t> TMainFormToolbarHost::RecentLanguages() { return toolbarhost::RecentLanguages(); }

void TMainFormToolbarHost::ApplyLanguage(int32_t command, uint32_t language) {
  toolbarhost::ApplyLanguage(*this, command, language);
}

void TMainFormToolbarHost::ColumnPreviewPage(TPageParams& page, TSectFormat& section) {
  toolbarhost::ColumnPreviewPage(page, section);
}

void TMainFormToolbarHost::ApplyColumns(const TColumnPreset& preset) { toolbarhost::ApplyColumns(*this, preset); }

std::vector<WideString> TMainFormToolbarHost::ClipboardHistory() {
  std::vector<WideString> texts;
  for (const std::unique_ptr<TClipHistoryItem>& item : FClipboard.History()) texts.push_back(item->DisplayText());
  return texts;
}

void TMainFormToolbarHost::PasteHistoryItem(int index) {
  TDoc* doc = FDocuments ? FDocuments->ActiveDoc() : nullptr;
  if (!doc) return;
  FClipboard.PasteHistoryItem(*doc, index);
}

// The folder is searched anew at each call, so links added or removed since the last one are seen.
// An empty folder path gives an empty list without a search.
std::vector<TFavoriteLink> TMainFormToolbarHost::Favorites() {
  const std::filesystem::path folder = FForm.FavoritesFolder();
  if (folder.empty()) return {};
  return FindFavoriteLinks(folder);
}

void TMainFormToolbarHost::OpenFavorite(const std::filesystem::path& target) {
  FForm.OpenPath(target.string());
}

void TMainFormToolbarHost::SetBrushSlot(int slot, int32_t value) {
  TCopiedCharFormat& brush = CopiedCharFormat();
  brush.Attrs[slot] = value;
  brush.Present = true;
  if (FBrush) FBrush->CheckStyleName();
  FForm.InvalidateCommandStates();
}

AnsiString TMainFormToolbarHost::BrushStyleName() { return FBrush ? FBrush->StyleName : AnsiString(); }

bool TMainFormToolbarHost::HasSpellchecker(uint32_t language) {
  return SpellcheckManager().HasSpellchecker(static_cast<int32_t>(language));
}

// Works from the command manager's document, not from ActiveDoc. The text width of the caret's
// page sizes the presets, with 8640 standing in when there is no document.
std::vector<TColumnPreset> TMainFormToolbarHost::ColumnPresets() {
  TDoc* doc = CommandManager().CommandDoc();
  return ::ColumnPresets(doc ? CaretPageTextWidth(*doc) : 8640);
}

int32_t TMainFormToolbarHost::FormatPaletteCount() { return FormatPalette().Count(); }

AnsiString TMainFormToolbarHost::FormatPaletteName(int32_t format) { return FormatPalette().Name(format); }

int32_t TMainFormToolbarHost::DrawFormatPaletteEntry(int32_t format, TCanvas* canvas, bool matching, bool hot,
                                                     bool showHotKey, const TRect& rect) {
  // A default palette takes the application's current colours, so each drawing follows a change of
  // colour scheme.
  const QPalette colors;
  // Red goes in the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 0x0080FF.
  const auto colorRef = [](const QColor& color) {
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
  };
  TFormatPalette::TDrawing how;
  how.Matching = matching;
  how.ShowHotKey = showHotKey;
  how.Background = colorRef(colors.color(hot ? QPalette::Highlight : QPalette::Base));
  how.Frame = colorRef(colors.color(QPalette::Mid));
  return FormatPalette().DrawFormat(format, canvas, how, rect);
}

bool TMainFormToolbarHost::FormatPaletteItemMatches(int32_t format) {
  return FormatPalette().ItemMatchesCopiedFormats(format);
}

// The existence test comes first, so asking for the name never calls FormatPalette() while there
// is no palette.
AnsiString TMainFormToolbarHost::MatchingPaletteFormat() {
  return FormatPaletteExists() ? FormatPalette().GetMatchingFormatName() : AnsiString();
}

void TMainFormToolbarHost::ApplyFormatPaletteItem(int32_t format) { ::ApplyFormatPaletteItem(FormatPalette(), format, *this); }

TDoc* TMainFormToolbarHost::ActiveDoc() { return FDocuments ? FDocuments->ActiveDoc() : nullptr; }

bool TMainFormToolbarHost::FormatBrushOn() { return ::FormatBrushOn(); }

void TMainFormToolbarHost::ExecuteCommand(int32_t command) { CommandManager().Executor().ExecuteCommand(command); }

// The brush's style name is checked before the refresh so that the refreshed states can show it.
// Focus moves last, back to the document.
void TMainFormToolbarHost::AfterApply() {
  if (FBrush) FBrush->CheckStyleName();
  FForm.UpdateCommandStates();
  FocusDocument();
}

int32_t TMainFormToolbarHost::ListGalleryCount(int group) { return ListGallery().Count(group); }

WideString TMainFormToolbarHost::ListGalleryName(int group, int32_t index) { return ListGallery().Preview(group, index); }

void TMainFormToolbarHost::DrawListGalleryTile(int group, int32_t index, TCanvas& canvas, const TRect& rect) {
  TListGallery& gallery = ListGallery();
  // A negative index stands for no list, and the preview is then generated from a null list.
  const TAutoList* list = index < 0 ? nullptr : gallery.List(group, index);
  // Previewed in the active document (its text's formats), the outline group at the caret's
  // level while the caret is in a list.
  TDoc* doc = ActiveDoc();
  // The level stays undefined unless the group is 2 and the caret's paragraph has a list; a handle
  // of 0 or kUndefined means it has none.
  int32_t level = kUndefined;
  if (doc && group == 2)
    if (const TPar* par = doc->ParAt(doc->Edit.Caret.Par))
      if (par->Format[psList] != 0 && par->Format[psList] != kUndefined) level = par->Format[psListLevel];
  // Without an active document the gallery's own document supplies the formats.
  GenerateListPreview(list, level, doc ? *doc : gallery.Doc(), nullptr, nullptr, 0, kUndefined, rect, canvas);
}

// Returns -1 when the caret's paragraph has no list, the index of the gallery entry that equals
// its list, or kUndefined when there is no paragraph or no entry fits.
int32_t TMainFormToolbarHost::GalleryListAtCaret(int group) {
  TDoc* doc = ActiveDoc();
  const TPar* par = doc ? doc->ParAt(doc->Edit.Caret.Par) : nullptr;
  if (!par) return kUndefined;
  const int32_t handle = par->Format[psList];
  const TAutoList* list = handle == kUndefined || handle == 0 ? nullptr : doc->ListOfHandle(static_cast<uint32_t>(handle));
  if (!list) return -1;
  // For bullets only while the caret's level is a bullet level.
  if (group == 0 && !list->IsBulletLevel(par->Format[psListLevel])) return kUndefined;
  // The search runs from index 0, so the first of several equal entries wins.
  for (int32_t index = 0; index < ListGallery().Count(group); ++index)
    if (ListGallery().List(group, index)->SameAs(*list, true)) return index;
  return kUndefined;
}

int32_t TMainFormToolbarHost::CurrentGalleryList(int group) { return ListGalleryDefault(group); }

// Assigns through the reference ListGalleryDefault returns, the same value CurrentGalleryList
// reads.
void TMainFormToolbarHost::SetCurrentGalleryList(int group, int32_t index) { ListGalleryDefault(group) = index; }
