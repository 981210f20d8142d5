#pragma once
// The dialogs the command families show in the program: the document properties (for the
// Document Properties command and the editing subsystem), Font Format, Paragraph Format,
// Proportional Font Scaling, Date & Time and Paste Special. A dialog not built yet answers
// Cancel, and says so beside its method: its commands are in the table of commands not built.
#include <functional>

#include <QPointer>

#include "core/ui/LangItems.h"
#include "dialogs/ImportStylesModel.h"
#include "dialogs/InsertSymbolModel.h"
#include "dialogs/ui/EditStyleForm.h"
#include "document/Doc.h"
#include "editing/EditingServices.h"
#include "files/ui/BackupForms.h"
#include "shell/commands/EditCommandExecutor.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/NavigationCommands.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/commands/ParagraphCommandExecutor.h"
#include "shell/commands/SendDocuments.h"
#include "shell/ui/EbookDialogs.h"
#include "shell/ui/WebPageDialogs.h"

class IPrintUi;

class TBatConvForm;
class TBookmarkPanel;
class TDocDispatcher;
class TFileCommandExecutor;
class TMainForm;
class TOverusedWordsLink;
class TShellGoToHost;
class TToolbarManager;
class IStyleHotKeyOwners;
class TStyleSheetEdit;

// What the language lists draw: the spellcheck manager's spellcheckers and the toolbar's picture
// of a command.
class TShellLangItemSources final : public ILangItemSources {
public:
  // The command pictures are the toolbars' buttons.
  explicit TShellLangItemSources(TToolbarManager& toolbars) : FToolbars(toolbars) {}
  bool HasSpellchecker(uint32_t lcid) override;
  QImage CommandImage(int32_t command) override;

private:
  TToolbarManager& FToolbars;
};

// The editing subsystem's dialogs: the document properties and the list format of a style.
class TShellEditingDialogs final : public TEditingDialogs {
public:
  bool EditDocProperties(TDoc& doc) override;
  // The Bullets and Numbering dialog on the style's list; on OK its result joins the request's
  // copies and becomes the chosen list.
  bool EditListFormat(TDoc& doc, TListFormatRequest& request) override;
};

// What the Backup Files dialog needs of the program: the command that opens the backup folder
// and the main window's status bar for deleting backups. (FileCommandDialogs.cpp.)
TBackupFormHost ProgramBackupFormHost();

class THyperlinkServices;
class TFileList;

class TShellFileCommandDialogs final : public IFileCommandDialogs {
public:
  // Batch conversion reads through the dispatcher, saves through the save commands and shows its
  // progress in the main window; Print runs through the print host; the web page and the eBook
  // open through the hyperlink services and offer the folders documents were saved to.
  TShellFileCommandDialogs(TDocDispatcher& documents, TFileCommandExecutor& saving, TMainForm& form, IPrintUi& printing,
                           THyperlinkServices& hyperlinks, TFileList& savedFolders)
      : WebPage(hyperlinks, savedFolders),
        Ebook(hyperlinks, savedFolders),
        FDocuments(documents),
        FSaving(saving),
        FForm(form),
        FPrinting(printing) {}
  // "Open Document" with its folder history and "Open as read-only": several files, the
  // filter's format (index minus one) and the box's state. The filter chosen last is offered
  // again. (FileCommandDialogs.cpp.)
  bool ChooseDocumentsToOpen(std::vector<std::filesystem::path>& files, int32_t& formatId, bool& readOnly) override;
  // A file of the templates folder, chosen in a dialog with the caption.
  bool ChooseTemplate(const AnsiString& caption, AnsiString& name) override;
  // "Backup Files" on the option store's settings.
  void EditBackupOptions() override;
  // "Save Document Project As..." (proposing a name) and "Open Document Project".
  bool ChooseProjectToSave(const std::string& proposed, std::string& chosen) override;
  bool ChooseProjectToOpen(std::string& chosen) override;
  // Page Settings; opened from one section (the command manager's flag) it offers only that
  // section. Its Default button changes the default template's pages after asking.
  bool EditPageSettings(TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range) override;
  // Add to Favorites: the favourites folder's subfolders, the last one chosen first.
  bool ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) override;
  // Print: the whole print run through the print host.
  void Print(TDoc& doc) override;
  // Save As Web Page: the web save dialog, the dialog and the page with its pictures.
  void SaveAsWebPage(TDoc& doc) override;
  // Save As eBook: the eBook save dialog, the dialog and the book.
  void SaveAsEbook(TDoc& doc) override;
  // Batch Conversion: the dialog (made on first use, kept) and, on OK, the run with its progress
  // in the status bar. (FileCommandDialogs.cpp.)
  void BatchConversion() override;
  // "Organize Favorites" (shell/ui/OrgFavForm).
  void OrganizeFavorites() override;

  // The Batch Conversion dialog once made; the main window owns it.
  QPointer<TBatConvForm> BatConv;
  TShellWebPageDialogs WebPage;
  TShellEbookDialogs Ebook;

private:
  TDocDispatcher& FDocuments;
  // The save commands a batch conversion saves through, and the window whose status bar shows it.
  TFileCommandExecutor& FSaving;
  TMainForm& FForm;
  IPrintUi& FPrinting;
  int32_t FOpenFilterIndex = 8;  // "All Document Types"
};

// The Zip commands' "Save Document(s) As Zip..." dialog with the saved documents' folder history.
// (FileCommandDialogs.cpp.)
class TShellSendCommandDialogs final : public ISendCommandHost {
public:
  std::filesystem::path AskZipFileName(const std::string& proposed) override;
};

// Insert Picture: the "Open Picture" dialog starts in the folder (none: where its last file was,
// at first the pictures folder); every file chosen goes in at the selection, one undo step each.
// (FileCommandDialogs.cpp.)
void InsertPicturesFromDialog(TDoc& doc, const AnsiString& folder);

class TFindReplaceHost;

class TShellFontCommandDialogs final : public IFontCommandDialogs {
public:
  // The Default buttons change the dispatcher's default template; the toolbars' boxes and the
  // Find / Replace window's patterns are the ones these dialogs open.
  TShellFontCommandDialogs(TDocDispatcher& documents, TToolbarManager& toolbars, TFindReplaceHost& findReplace)
      : FDocuments(documents), FToolbars(toolbars), FFindReplace(findReplace) {}
  // Font Format on the record (patterns allowed while the Format Brush is the mouse tool); its
  // preview shows the command document's selected text, its Default button changes the default
  // template after asking.
  bool EditFontFormat(TCharFormat& attrs, bool brush) override;
  // Proportional Font Scaling.
  bool AskFontScale(int32_t& percent) override;
  // The language chooser for the document's text (pattern -1); the Find/Replace window's
  // patterns have no chooser yet.
  bool ChooseLanguage(int32_t pattern, int32_t& language) override;
  // Default Language: the choice goes to the document (and, through "&Default...", to the
  // default template) as its default language, one undoable step.
  void EditDefaultLanguage(TDoc& doc) override;
  // Font Format on the Find/Replace window's pattern, as its Font button does.
  bool EditPatternFont(int32_t pattern) override;
  // The toolbars' font and size boxes open their lists (the toolbars take the commands themselves
  // while they are registered).
  void DropDownToolbarBox(int32_t command) override;
  // The language manager's recent languages.
  void ClearLanguageHistory() override;

private:
  TDocDispatcher& FDocuments;
  TToolbarManager& FToolbars;
  TFindReplaceHost& FFindReplace;
};

class TClipboardManager;
class TSavingEditDialogs;
class TShellClipLibraryHost;

class TShellEditCommandDialogs final : public IEditCommandDialogs {
public:
  // Paste Special asks the clipboard; pictures are saved through the saving dialogs; Insert
  // Symbol and Find / Replace open their windows.
  TShellEditCommandDialogs(TClipboardManager& clipboard, TSavingEditDialogs& saving, IInsertSymbolHost& symbols,
                           TFindReplaceHost& findReplace)
      : FClipboard(clipboard), FSaving(saving), FSymbols(symbols), FFindReplace(findReplace) {}
  // Paste Special over the forms the clipboard holds.
  bool ChoosePasteFormat(int32_t& format) override;
  // Date & Time for the caret's language: on OK the option store holds the choices and the
  // chosen picture is the language's last used one.
  bool ChooseDateTimeFormat(TDoc&, int32_t& language, int32_t& pictureIndex) override;
  // Insert File: the Open Document dialog (several files) with the inserted files' history;
  // the filter's format. (FileCommandDialogs.cpp.)
  bool ChooseFilesToInsert(std::vector<std::filesystem::path>& files, int32_t& formatId) override;
  // The open documents' dispatcher forgets the password a preview of the chooser asked for.
  void ForgetPreviewedPassword() override;
  // Save Picture As and the clip library go to the saving dialogs.
  void SavePictures(TDoc& doc) override;
  void AddToClipLibrary(TDoc& doc) override;

  // The Field dialog for a new field at the caret (dates in the caret's language).
  bool EditField(TDoc& doc, uint8_t& kind, AnsiString& instruction) override;
  // No dialog chooses the layouts: the conversion's preset pair is taken.
  bool ChooseKeyboardLayouts(int32_t& source, int32_t& target) override;
  // Deleting cells that are neither whole rows nor whole columns asks as Delete Cells does,
  // remembering the choice.
  bool ChooseCellDeletion(int32_t& kind) override;

  // Insert Symbol: the Symbols & Characters window.
  void ShowSymbols(TDoc& doc) override;
  // The Find / Replace window (hosts/FindReplaceHost.cpp).
  void ShowFindReplace(TDoc& doc, int32_t page, int32_t command) override;

private:
  TClipboardManager& FClipboard;
  TSavingEditDialogs& FSaving;
  IInsertSymbolHost& FSymbols;
  TFindReplaceHost& FFindReplace;
};

// Reads a template (or a document) for a dialog: an open document is borrowed, any other file
// read windowless and freed with the result.
TImportStylesModel::TLoader TemplateLoader(TDocDispatcher& documents);

// The import step of the style dialogs for the document: the templates and open documents
// offered, a template read windowless and freed afterwards, an open document borrowed.
bool ImportStylesInto(TDocDispatcher& documents, TStyleSheetEdit& sheet, int32_t& highlighted);

// What the style dialogs need of the program in a document: the hot-key holders, the copied
// character format, the page at the caret, and the symbol picker of the list dialog.
TEditStyleEnvironment StyleDialogEnvironment(TDoc& doc, IStyleHotKeyOwners* keys, IInsertSymbolHost* symbols);

// What the side panel gives the paragraph dialogs: the style dialogs' other hot-key holders, the
// Styles page's commands, and the Lists page's command (9330, the highlighted list's paragraphs
// selected) and the highlight it keeps per document.
struct TParagraphSidePanel {
  IStyleHotKeyOwners* StyleKeys = nullptr;
  std::function<void(TDoc& doc, int32_t command)> StylePageCommand;
  std::function<void(TDoc& doc, int32_t command)> ListPageCommand;
  std::function<void(TDoc& doc)> ListHighlightCleared;
};

class TShellParagraphCommandDialogs final : public IParagraphCommandDialogs {
public:
  // The Style dialog and Paragraph Format's default work on the dispatcher's documents; the style
  // box drops down from the toolbars; the Find/Replace window's patterns open from its host;
  // bullet symbols come from the symbol picker.
  TShellParagraphCommandDialogs(TDocDispatcher& documents, TToolbarManager& toolbars, TFindReplaceHost& findReplace,
                                IInsertSymbolHost& symbols)
      : FDocuments(documents), FToolbars(toolbars), FFindReplace(findReplace), FSymbols(symbols) {}
  // Paragraph Format on the record, bounded by the caret section's page; kind 0 plain, 2 every
  // paragraph a heading (the outline level stays), 3 the Format Brush (patterns too).
  bool EditParaFormat(TDoc& doc, TParFormat& format, int32_t kind) override;
  // The list gallery's list of the kind that its default index names.
  const TAutoList* GalleryList(int32_t kind) override;
  // Paragraph Format on the Find/Replace window's pattern, as its Paragraph button does.
  bool EditPatternParaFormat(int32_t pattern) override;
  // The toolbars' style box opens its list (the toolbars take the command themselves while they
  // are registered).
  void DropDownToolbarBox(int32_t command) override;
  // The active document window takes the keyboard focus (else the main window).
  void FocusDocument() override;
  // The style name dialog on the Find (0) or Replace (1) pattern of the Find/Replace window.
  bool ChoosePatternStyle(int32_t pattern) override;
  // The Style dialog on a working copy of the document's sheet.
  bool EditStyleList(TDoc& doc, int32_t preselected, TFormatStyleListInfo& changes) override;
  // The Bullets and Numbering dialog on the selection's list, with the List Gallery.
  bool EditListFormat(TDoc& doc, TListDialogRequest& request) override;
  // A bullet symbol from the symbol picker, or a bullet picture from the Open Picture dialog.
  bool ChooseBullet(TDoc& doc, TAutoList& list, int32_t level, bool picture) override;
  // The Lists page forgets the list the user highlighted in the document.
  void ClearListHighlight(TDoc& doc) override;
  void RunPanelCommand(TDoc& doc, int32_t command) override;

  // The side panel, made after the paragraph commands, provides its part while it stands (an
  // empty one withdraws it). Without it the style dialogs and the Lists page's commands fail,
  // naming what is missing; the Styles page's commands do nothing.
  void ProvideSidePanel(TParagraphSidePanel panel) { FSidePanel = std::move(panel); }

private:
  TParagraphSidePanel FSidePanel;
  TDocDispatcher& FDocuments;
  TToolbarManager& FToolbars;
  TFindReplaceHost& FFindReplace;
  IInsertSymbolHost& FSymbols;
};

// What the Symbols & Characters window does in the program: symbols go into the active document
// (edit action 44), special characters run their commands, keys come from the hot-key manager,
// the font search is the editing subsystem's and a clip goes to the clipboard.
class TShellSymbolHost final : public IInsertSymbolHost {
public:
  // Symbols go into the dispatcher's active document; an exported symbol lands in the clip
  // library as its chosen clip, with the page rescanned.
  TShellSymbolHost(TDocDispatcher& documents, TShellClipLibraryHost& clipLibrary)
      : FDocuments(documents), FClipLibrary(clipLibrary) {}
  bool InsertSymbol(char16_t code, const AnsiString& font) override;
  // The symbol in that document (a symbol's hot key), as one step to undo.
  void InsertSymbolInto(TDoc& doc, char16_t code, const AnsiString& font);
  void RunCommand(int32_t command) override;
  AnsiString SymbolHotKeyText(const AnsiString& font, char16_t code) override;
  bool ChangeSymbolHotKey(const AnsiString& font, char16_t code) override;
  AnsiString CommandHotKeyText(int32_t command) override;
  AnsiString FindFontForChar(char16_t code) override;
  void ExportSymbol(char16_t code, const AnsiString& font, int32_t specialCommand, const std::string& fileName,
                    bool toClipLibrary) override;

private:
  TDocDispatcher& FDocuments;
  TShellClipLibraryHost& FClipLibrary;
};

class TMainFormToolbarHost;
class TSectionsBoardPage;

// The object family's dialogs: Columns, and the table commands' "Insert Table" and "Split Cells"
// (its column check on the command document's selected cells), "Insert Cells" and "Delete Cells".
class TShellObjectCommandDialogs : public IObjectCommandHost {
public:
  // The section commands act on the section the Sections page highlights; the focus goes back to
  // the document window through the toolbars' host.
  TShellObjectCommandDialogs(TDocDispatcher& documents, const TSectionsBoardPage& sections, TMainFormToolbarHost& focus)
      : FDocuments(documents), FSections(sections), FFocus(focus) {}
  // Columns on the caret page's text width; "Apply to" offers only "This section" while the
  // command manager is in single-section mode.
  bool EditColumns(TDoc& doc, TSectFormat& format, int32_t& applyTo) override;
  bool AskTableSize(int32_t command, int32_t& columns, int32_t& rows) override;
  bool AskDeleteCells(bool& shiftLeft) override;
  bool AskInsertCells(bool& down) override;
  // The "Picture" dialog.
  bool EditPictureFormat(std::vector<TPictureFormatRecord>& records, const TPictureInfo& info) override;
  // "Table Properties" with the program's colour palette on its Shading page.
  bool EditTableProperties(TTablePropsModel& model) override;
  // The section the side panel's Sections page highlights (-1: none).
  int32_t HighlightedSection() override;
  void FocusDocument() override;
  // "Apply Document Template" (15500) on the command's document. The Format Palette page's
  // commands (15800 .. 15830) go to the page; without a page 15800 still adds a format to the
  // palette; the Sections page's commands run in the executor itself.
  void ShowDialog(int32_t command) override;
  // Gridlines switched: every document window is laid out and painted again.
  void UpdateDocWindows() override;

private:
  TDocDispatcher& FDocuments;
  const TSectionsBoardPage& FSections;
  TMainFormToolbarHost& FFocus;
};

// The navigation family's dialogs: "Footnote & Endnote" with its "Convert Notes".
class TShellNavigationCommandDialogs : public INavigationHost {
public:
  // Browsing goes through the Find / Replace, Overused Words and Go To windows; the custom note
  // mark comes from the symbol picker.
  TShellNavigationCommandDialogs(TShellSymbolHost& symbols, TOverusedWordsLink& overusedWords,
                                 TFindReplaceHost& findReplace, TShellGoToHost& goTo, TBookmarkPanel& bookmarks)
      : FSymbols(symbols), FOverusedWords(overusedWords), FFindReplace(findReplace), FGoTo(goTo),
        FBookmarks(bookmarks) {}
  // The options of the notes, the kind and custom mark of a note to insert, the marks' formats
  // (through the font dialog) and the "Apply changes to" choice, which is remembered.
  int EditFootnoteOptions(TDoc& doc, TNoteOptionsRecord& note, TSectionChange& options, int32_t& applyTo) override;
  // The same dialog for one section's notes (the Sections page): only the options of the kind
  // (1 footnotes, 2 endnotes) and the marks' formats change; 2 when they were applied.
  int EditSectionNoteOptions(TDoc& doc, TSectionChange& options, int32_t kind);
  bool ShiftHeld() override;
  // The address books (5100, 5105): the offer to make one when there is none, the chooser of
  // several addresses (each address's lines as paragraphs) and the manager.
  bool EnsureAddressBooks() override;
  bool ChooseAddresses(std::vector<WideString>& addresses) override;
  void ManageAddressBooks() override;
  // Browsing by find (hosts/FindReplaceHost.cpp).
  void BrowseFind(bool forward) override;
  // The one-line string dialog (New Bookmark's name).
  bool AskString(const char* caption, AnsiString& text, int maxLength,
                 const std::function<bool(const AnsiString&)>& validate) override;
  // Browsing by repetition or overlong sentence: the Overused Words window's searches, quiet when
  // nothing is found.
  void BrowseOverusedWords(bool repetitions, bool forward) override;
  // The Go To window's bookmark list follows; the command states are refreshed by the commands
  // themselves.
  void BookmarksChanged() override;
  // The side panel's bookmark list highlights that bookmark.
  void ShowBookmark(TDoc& doc, uint32_t bookmark) override;

private:
  // The symbol picker behind the custom mark's "&Symbol...".
  TShellSymbolHost& FSymbols;
  TOverusedWordsLink& FOverusedWords;
  TFindReplaceHost& FFindReplace;
  TShellGoToHost& FGoTo;
  TBookmarkPanel& FBookmarks;
  int RunFootnoteForm(TDoc& doc, TNoteOptionsRecord& note, TSectionChange& options, int32_t* applyTo);

  int32_t FLastApplyTo = atWholeDocument;
};
