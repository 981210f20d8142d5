#pragma once
// TDoc: one document in memory. It owns the paragraphs of its four stories (kept one after
// another in one list), its sections, table rows, pictures and objects, range objects (fields,
// bookmarks, notes, header/footer containers), list definitions and style sheet, and holds its
// numbered state flags. The editing state (EditState.h) stands beside the model; what a view
// shows and how (document/view/DocView.h) belongs to the view.
//
// A document either has a window, which its opener makes after the document and the view the
// window is handed to show, or is windowless: the clipboard, templates, previews and conversions
// build windowless documents with the same model. More views (a preview beside the page view,
// printing at another device) attach to a document of either kind. Objects that content streams
// and paragraph formats refer to are registered in the process-wide handle table with this
// document as their owner, and released when the document frees them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/DeviceUnits.h"
#include "document/DocViewLink.h"
#include "document/DocFlags.h"
#include "document/EditState.h"
#include "document/PaginateOptions.h"
#include "document/ParFormat.h"
#include "document/ParOwner.h"
#include "document/Positions.h"

class TAutoList;
class TDoc;
class TDocLayout;
class TFormatTable;
class TLayoutHost;
class TDocObject;
class TDocWindow;
class TDocPicture;
class TField;
class TLine;
class TOpenFile;
class TPage;
class TPar;
class TSection;
class TStyleList;
class TTableBox;
class TTableRow;
struct TPageParams;
struct TSectFormat;
struct TColumnBoundary;

// The four stories, in the order they stand in the paragraph list.
enum TStory : int32_t { stMain = 0, stFootnotes = 1, stEndnotes = 2, stHeadersFooters = 3 };
inline constexpr int kStoryCount = 4;

// The information fields of a document, in UTF-16 so that any script survives whatever the
// user's code page is.
struct TDocProperties {
  WideString Title, Subject, Author, LastSavedBy, Keywords, Comments;
  TDateTime Created = 0;
  TDateTime Revised = 0;
  TDateTime Printed = 0;
};

// The widest and tallest page of the document and its widest text area, in twips.
struct TPageExtent {
  int32_t PageWidth = 0;
  int32_t PageHeight = 0;
  int32_t TextWidth = 0;
};

// The view a file records: the scale (percent, 10 to 500) and the fit kind (the fit modes of
// the view), which a new view of the document starts from and saving writes back.
struct TSavedView {
  int32_t Scale = 100;
  int32_t Fit = 0;
};

// The choices of "Apply to" in the page, column and note dialogs.
enum TApplyTo : int32_t {
  atWholeDocument = 0,
  atThisPointForward = 1,
  atSelectedText = 2,
  atThisSection = 3,
  atSelectedSections = 4,
};
using TApplyToChoices = std::vector<std::pair<AnsiString, int32_t>>;

// One entry of the table index: a table's paragraph span and its rows in order.
struct TTableIndexEntry {
  TDocRange Range;
  std::vector<TTableRow*> Rows;
};

// Control characters (and, unless kept, the characters Windows forbids in file names, "/"
// among them) become blanks; then leading and trailing blanks are trimmed.
WideString SanitizeNameText(const WideString& text, bool keepFileChars);

// The answers a document gives line formatting (DocLayoutHost.cpp).
std::unique_ptr<TLayoutHost> MakeDocLayoutHost(TDoc& doc);

// The state of the manual hyphenation command while it examines a line: set by the command,
// read by line formatting, which records the word that overflows the line.
struct TManualHyphenationState {
  bool Running = false;
  int32_t Par = -1;
  int32_t Line = -1;
  int32_t WordStart = 0;
  int32_t WordLength = 0;
  int32_t BreakOffset = 0;
};

// The number of documents that exist.
int32_t LiveDocumentCount();
// Puts the font manager's serif font in the font slot of the default character attributes (and
// of the bold defaults), which every paragraph's attribute state starts from and every new
// document copies. Only before any document exists: false (and nothing changed) otherwise.
bool SetDocumentDefaultFont(int32_t font);

class TDoc final : public TParOwner {
public:
  explicit TDoc(bool windowless);
  ~TDoc() override;
  TDoc(const TDoc&) = delete;
  TDoc& operator=(const TDoc&) = delete;

  // ---- lifecycle

  // Prepares a new empty document for the user: properties, one empty paragraph of ten-point
  // text, layout, the default style sheet, the editing position at the start.
  void InitNew();
  bool IsTemplateFile() const;
  // (Modified, new or a template file) and not excluded from saving (dfNotSaved).
  bool NeedsSaving() const;
  void BeginSensitiveOperation();
  void EndSensitiveOperation();
  // Closes the document's open file, when there is one.
  void CloseFile();
  void SetModified(uint8_t flag);

  int32_t SerialNumber() const { return FSerialNumber; }
  bool IsWindowless() const { return Flag(dfWindowless); }
  // The window made for the document after it and its view (it shows that view).
  TDocWindow* Window() const { return FWindow.get(); }
  // Takes the window made for this document (document/view/DocWindowFactory.h); the document
  // frees it or lets it close on its own when the document goes.
  void AdoptWindow(std::unique_ptr<TDocWindow> window);
  TDocLayout& Layout() const { return *FLayout; }

  uint8_t Modified = 0;
  TDocProperties Properties;
  std::filesystem::path FileName;
  std::unique_ptr<TOpenFile> File;  // open from opening to closing
  int32_t FormatId = 0;
  int64_t FileSize = 0;
  std::filesystem::path TempCopyName;  // a temporary copy worked on while the file is in use
  std::unique_ptr<TOpenFile> TempCopyFile;

  // ---- scoped flags

  bool Flag(int code) const { return code >= 0 && code < kDocFlagCount && FFlags[code]; }
  void SetFlag(int code, bool on);
  // Pushes (code, old value) and sets / clears the flag.
  void PushFlagOn(int code);
  void PushFlagOff(int code);
  void PopFlag() noexcept { PopFlags(1); }
  // Restores the newest count entries, newest first. Cannot fail.
  void PopFlags(int count) noexcept;
  int32_t FlagStackDepth() const { return static_cast<int32_t>(FFlagStack.size()); }
  // Restores entries until the stack is back at depth: a run that was left through an error
  // may have pushed more than it popped.
  void PopFlagsTo(int32_t depth) noexcept { PopFlags(FlagStackDepth() - depth); }

  // ---- paragraphs and stories

  int32_t ParCount() const { return static_cast<int32_t>(FPars.size()); }
  TPar* ParAt(int32_t index) const override;
  int32_t StoryCount(int32_t story) const { return FStoryCounts[story]; }
  // The story of a paragraph; indexes past the end count as story 3.
  int32_t StoryOfPar(int32_t index) const;
  int32_t StoryStart(int32_t story) const;
  int32_t StoryEnd(int32_t story) const;
  // Inserts a new paragraph with the format at index, which must lie within the story or just
  // behind its end; nullptr otherwise. Sections, fields and tables are marked stale.
  TPar* InsertPar(int32_t index, int32_t story, const TParFormat& format);
  TPar* AppendPar(int32_t story, const TParFormat& format);
  // Removes count paragraphs from index on (clamped to the list); false when nothing is removed
  // or the main text would lose its last paragraph.
  bool DeletePars(int32_t index, int32_t count);
  // Exchanges two paragraphs of the list (their indexes follow their places).
  void ExchangePars(int32_t a, int32_t b);
  // Moves count paragraphs from index from so that the first of them stands at index to of the
  // list without them; with a story change the count moves from one story's count to the
  // other's. False (nothing moved) for indexes outside the list.
  bool MovePars(int32_t from, int32_t count, int32_t to, int32_t fromStory, int32_t toStory);
  // True when the paragraph lies outside the story being edited (headers and footers while one
  // is edited, the other stories otherwise); never while rendering for another device.
  bool IsParInactive(int32_t index) const;

  // ---- sections

  int32_t SectionCount() const { return static_cast<int32_t>(FSections.size()); }
  TSection* SectionAt(int32_t index) const;
  // A new section with default values (or those of copyFrom) inserted at index (appended for
  // -1); its handle is registered. Bounds are recomputed lazily.
  TSection* AddSection(int32_t index = -1, const TSection* copyFrom = nullptr);
  // Frees a section that no longer stands in the text; the last section stays.
  bool DeleteSection(TSection* section);
  // A section whose break leaves the text goes out of the list with its handle still
  // registered, so that content kept for undo can bring it back with AttachSection; nullptr
  // for the last section or one not in the list.
  std::unique_ptr<TSection> DetachSection(TSection* section);
  // Puts a detached section whose break stands in the text again back into the list, in the
  // order of the breaks.
  void AttachSection(std::unique_ptr<TSection> section);
  // Recomputes section numbers and bounds from the section breaks when they are stale.
  void UpdateSectionBounds();
  TSection* SectionOfPar(int32_t index) const override;
  // The section whose page parameters apply to a paragraph: its own, or the earliest before it
  // reached over continuous breaks.
  TSection* PageSectionOfPar(int32_t index) const;
  TSection* SectionOfPage(int32_t page) const;
  std::vector<TSection*> SectionsInRange(const TDocRange& range) const;
  std::vector<TSection*> SectionsInFragment(const TCompoundFragment& fragment) const;
  // The format of the editing position's section, or of the chosen sections with the values
  // that differ undefined.
  void GetSelSectFormat(TSectFormat& format) const;
  void ExtendRangeToSections(const TDocRange& range, TDocRange& out) const;
  // The page parameters of the section that holds a paragraph.
  void GetPageParamsOfPar(int32_t par, TPageParams& page) const;
  // The widest and tallest page and the widest text area of all sections.
  TPageExtent GetPageExtent();
  // Fills the applicable "Apply to" choices for a dialog mode (0 page, 1 columns, 2 notes) and
  // adjusts the default choice (255 = none chosen yet).
  void GetApplyToChoices(int32_t mode, TApplyToChoices& choices, int32_t& defaultChoice) const;

  // Header/footer editing state.
  TField* EditedHeaderFooter = nullptr;
  int32_t EditedHeaderFooterPage = -1;
  bool IsEditingHeaderFooter() const { return EditedHeaderFooter != nullptr; }

  // ---- tables

  // A table box of the layout goes away: the views forget it.
  void TableBoxFreed(const TTableBox* box);
  TTableRow* NewTableRow();
  void DeleteTableRow(TTableRow* row);
  int32_t TableRowCount() const { return static_cast<int32_t>(FTableRows.size()); }
  void ClearTableIndex() { FTableIndex.clear(); }
  int32_t TableIndexSize() const { return static_cast<int32_t>(FTableIndex.size()); }
  bool IsTablePar(int32_t index) const;
  bool IsRowEndPar(int32_t index) const;
  // The cell of a paragraph counted within its row; a row-end paragraph gets the cell count.
  int32_t GetCellIndex(int32_t index) const;
  void GetCellExtent(int32_t index, int32_t& left, int32_t& right) const;
  TDocRange GetCellRange(int32_t index) const;
  TDocRange GetCellRangeAfter(int32_t index, int32_t n) const;
  TTableRow* GetTableRow(int32_t index) const;
  TDocRange GetRowRange(int32_t index) const;
  TDocRange GetTableRange(int32_t index);
  TDocRange GetTableRows(int32_t index, std::vector<TTableRow*>& rows);
  TDocRange GetSelectedTableRows(std::vector<TTableRow*>& rows);
  // The table's column boundaries with their counts, ascending (see CollectColumnBoundaries);
  // rows given by the caller or, when null, those of the table holding the paragraph.
  std::vector<TColumnBoundary> GetColumnBoundaries(int32_t index, const std::vector<TTableRow*>* rows,
                                                   bool merge);

  // ---- pictures and objects

  // Appends the object to the object list and makes this document its owner; a loaded picture
  // counts against the budget and is unloaded when the budget is exceeded.
  TDocObject* AddObject(std::unique_ptr<TDocObject> object);
  // A new picture (not yet holding data), registered in this document.
  TDocPicture* NewPicture();
  // A copy of an object of any document with its own backing file, registered in this one.
  TDocObject* CloneDocObject(TDocObject& source);
  void DeleteObject(TDocObject* object);
  int32_t ObjectCount() const { return static_cast<int32_t>(FObjects.size()); }
  TDocObject* ObjectAt(int32_t index) const;

  // ---- range objects

  // A new range object of the type, owned by the document and registered.
  TField* NewField(uint8_t type);
  // Frees a range object that is in no content stream any more.
  void DeleteField(TField* field);
  int32_t FieldCount() const { return static_cast<int32_t>(FFields.size()); }
  TField* FieldAt(int32_t index) const;
  // Moves a range object out of the text list into the list kept alive for undo, and back.
  void KeepFieldForUndo(TField* field);
  void RestoreFieldFromUndo(TField* field);
  // The bookmark of that name (compared without case); nullptr when none.
  TField* FindBookmark(const AnsiString& name) const;
  // The innermost note range object (types 2 to 4, or only the type given) whose range holds
  // the position.
  TField* FindNoteRangeAt(const TDocPos& pos, int type = 255) const;
  bool SetNoteNumber(TField& reference, TSection* section, int32_t number) override;

  // ---- style sheet

  // Empty while the document is made; InitNew fills it from the default style sheet and
  // readers build their own.
  TStyleList& Styles() const { return *FStyles; }

  // ---- list definitions

  TAutoList* NewList();
  void DeleteList(TAutoList* list);
  int32_t ListCount() const { return static_cast<int32_t>(FLists.size()); }
  TAutoList* ListAt(int32_t index) const;
  // The list of a paragraph-slot value when it belongs to this document.
  TAutoList* ListOfHandle(uint32_t handle) const;
  bool IsNumberedListLevel(uint32_t list, int32_t level) const override;
  int32_t ListLevelFollow(uint32_t list, int32_t level) const override;
  // What line formatting asks of the document (answered from this document's state).
  TLayoutHost* LayoutHost() override { return FLayoutHost.get(); }
  TFormatTable& FormatTable() { return *FFormatTable; }
  std::vector<uint32_t> PastedListRefs;   // list references met while pasting
  std::vector<int32_t> RenumberPars;      // paragraphs whose list numbers must be renewed

  // ---- the layout device and the views

  // The view mode the document is laid out for (page layout or a draft view).
  int32_t ViewMode() const override { return FViewMode; }
  // Sets the view mode the layout follows; the views lay the document out again.
  void StoreViewMode(int32_t mode) { FViewMode = mode; }
  int32_t TwipsToLayoutUnits(int32_t twips) const override { return Metrics.TwipsToLayoutUnits(twips); }
  uint8_t PrintPreview = 0;
  // The device the document is laid out for, at its own resolution and never scaled: line
  // heights and measured widths are in its units. Views keep scaled metrics of their own.
  TDeviceMetrics Metrics;
  int32_t TwipsToDev(int32_t twips) const { return Metrics.TwipsToDev(twips); }
  int32_t DevToTwips(int32_t units) const { return Metrics.DevToTwips(units); }
  int32_t FontHeight(int32_t halfPoints) const { return Metrics.FontHeight(halfPoints); }
  // The view settings the file records and a new view starts from.
  TSavedView SavedView;

  // The views that show the document, in the order they attached (DocViewLink.h).
  void AttachView(TDocViewLink& view);
  void DetachView(TDocViewLink& view);
  const std::vector<TDocViewLink*>& Views() const { return FViews; }
  // The furthest page any view shows; 0 without views.
  int32_t LastShownPage() const;
  void RepaintViews();

  // ---- pages (layout/Pagination.cpp)

  // The pages built so far, in order; page i has index i. They belong to the document's layout.
  int32_t PageCount() const;
  TPage* PageAt(int32_t index) const;
  // Frees the pages from index on and clears pagination complete.
  void FreePagesFrom(int32_t index);
  // The draft views' left offset and line width in twips (cached until the view changes).
  void GetDraftLineArea(int32_t& offset, int32_t& width);
  int32_t DraftOffset = 0;
  int32_t DraftWidth = 0;
  // Paginates until the position's paragraph is laid out and fills in its line and page. The
  // caret is placed by whoever asked, so the views do not move theirs meanwhile.
  void LocatePosition(TDocPos& pos, bool preferPrevious, const TViewFollow& follow = TViewFollow{});
  // Drops the pages from index from (clamped to the page count) and creates pages until the
  // document is complete or the page count exceeds to; then the views arrange the pages. A
  // sensitive operation: an error while it runs goes to the dispatcher's emergency path.
  void Paginate(int32_t from, int32_t to, const TPaginateOptions& options = TPaginateOptions{});
  static constexpr int32_t kPaginateAll = 2147483647;
  // Paginates to the end unless pagination is complete.
  void PaginateRest(const TViewFollow& follow = TViewFollow{});
  // Paginates until the paragraph's last line is placed (or the document is complete).
  void EnsureParagraphLaidOut(int32_t par);
  // Recomputes the page dimensions, frees every page.
  void InvalidatePages();
  // The text width of every section's page from its width and margins.
  void UpdatePageTextWidths();
  // Marks every paragraph's lines invalid.
  void ReformatAllParagraphs();
  // Marks every paragraph's lines invalid and frees every page, each step on its own so that a
  // failure on one paragraph does not stop the rest; brings the layout back after an error.
  void ReformatAllPars();
  // The reformatting of a paragraph after an edit: answers the page to repaginate from, or -1
  // when the paragraph's lines kept their geometry and took their old places (no repagination).
  int32_t RelayoutParagraph(int32_t par);
  // Repaginates from a page as far as the pages the views show and five more need.
  void RepaginateFrom(int32_t page, const TViewFollow& follow = TViewFollow{});
  // The left and right margin of a page (twips), exchanged on odd pages with mirror margins.
  void GetPageMargins(const TPageParams& page, int32_t index, int32_t& left, int32_t& right) const;
  int32_t CompletedPageCount = 0;

  // ---- language tools

  // Background spell checking, kept by the language tools: 1 not started or suspended, 2
  // finished without findings, 3 finished with text in a language without a spellchecker, 4
  // finished with misspellings, 5 running. No misspellings are drawn while it is 1.
  uint8_t BackgroundSpelling = 1;
  // The rest of the spelling state, kept by the language tools.
  bool SpellHasMisspellings = false;
  bool SpellHasUncheckedLanguage = false;
  int32_t BackgroundSpellPar = 0;   // where the background pass goes on
  int32_t BackgroundSpellChar = 0;
  bool HasPendingTypedWord = false;
  int32_t PendingTypedWordPar = 0;  // the word being typed: paragraph, start, length
  int32_t PendingTypedWordStart = 0;
  int32_t PendingTypedWordLength = 0;
  uint32_t PendingTypedWordTime = 0;  // milliseconds of the system tick count
  bool CheckingTypedWord = false;
  bool TypingWordUnmarked = false;  // the word being typed is never marked
  bool SpellMarksRepaintPending = false;
  bool SpellRunActive = false;
  bool NoAutoSpell = false;        // documents opened only for conversion

  // ---- naming and editing time

  // "Doc" + two counter digits (or the try number) + "." + the format's extension, in the
  // documents folder, unused by any open document.
  std::string MakeNewDocName();
  // A name (UTF-8) from the first sentence of the main text; the default when there is none. As
  // a file name it is at most 255 bytes, holds no "/", control characters or characters Windows
  // forbids, is never "." or "..", and takes the default's extension.
  std::string SuggestName(const std::string& defaultName, bool asTitle);
  void CountEditingTime();
  void StoreEditingTime();
  int64_t EditingTimeMs = 0;
  uint32_t LastEditTick = 0;
  int32_t TypedChars = 0;


  // ---- editing

  // The editing state kept beside the model (EditState.h).
  TEditState Edit;

  // ---- document options

  uint8_t WidowControl = 0;
  TCharFormat DefaultAttrs{};       // the process-wide default character attributes at creation
  // The language identifier the document's text was coded in when it came without language
  // marks (a plain-text template gives it); 0 when none. Kept through the program's RTF.
  int32_t LanguageCoding = 0;
  uint8_t AutoHyphenation = 0;
  uint8_t HyphenateCaps = 1;
  int32_t HyphenationZone = 360;
  int32_t ConsecutiveHyphens = 0;  // most hyphenated lines in a row; 0 = no limit
  TManualHyphenationState ManualHyphenation;
  int32_t DefaultTabWidth = 720;
  // Note mark formats of footnotes [0] and endnotes [1].
  TCharFormat NoteRefFormats[2]{};
  int32_t NoteRefOptions[2] = {1, 1};
  int32_t FieldStatistics[3] = {1, 1, 1};


private:
  void FreeContent();
  void FitAllColumnWidths();

  int32_t FSerialNumber = 0;
  uint8_t FFlags[kDocFlagCount] = {};
  std::vector<uint32_t> FFlagStack;
  int32_t FViewMode = vmPageLayout;

  std::vector<std::unique_ptr<TPar>> FPars;
  int32_t FStoryCounts[kStoryCount] = {};
  std::vector<std::unique_ptr<TSection>> FSections;
  std::vector<TSection*> FSortedSections;
  std::vector<std::unique_ptr<TTableRow>> FTableRows;
  std::vector<TTableIndexEntry> FTableIndex;
  std::vector<std::unique_ptr<TDocObject>> FObjects;
  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<std::unique_ptr<TField>> FUndoFields;
  std::vector<std::unique_ptr<TAutoList>> FLists;
  std::unique_ptr<TStyleList> FStyles;

  std::vector<TDocViewLink*> FViews;
  std::unique_ptr<TDocWindow> FWindow;
  std::unique_ptr<TDocLayout> FLayout;
  std::unique_ptr<TFormatTable> FFormatTable;
  std::unique_ptr<TLayoutHost> FLayoutHost;
};

// One scoped flag pushed for the life of the object; the flag stack is back at its depth of
// before however the scope is left, an error included.
class TScopedFlag {
public:
  TScopedFlag(TDoc& doc, int code, bool on = true) : FDoc(doc), FDepth(doc.FlagStackDepth()) {
    if (on)
      doc.PushFlagOn(code);
    else
      doc.PushFlagOff(code);
  }
  ~TScopedFlag() { FDoc.PopFlagsTo(FDepth); }
  TScopedFlag(const TScopedFlag&) = delete;
  TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
  TDoc& FDoc;
  int32_t FDepth;
};
