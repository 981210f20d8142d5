#pragma once
// Runs commands by number: each family of numbers has its executor, registered by the
// subsystem that owns it; the enabled test of every family lives here, over what the document,
// the main window and the panels answer (ICommandEnvironment). Commands from 200000 up carry
// data and run through ExecuteCommandWithData.
//
// Every execution, run or refused, stamps the time of the last user action; the idle work
// measures from it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/Types.h"
#include "editing/TextConversion.h"
#include "shell/CommandManager.h"
#include "shell/MenuObjects.h"

class TAutoList;
class TDoc;

// The zoom record of 206100: percent, then a zoom mode (non-zero applies that mode).
struct TZoomRecord {
  int16_t Percent = 100;
  uint8_t Mode = 0;
};
// The zoom step of 206200: non-zero direction enlarges; the anchor stays in place.
struct TZoomStepRecord {
  uint8_t Direction = 0;
  int32_t AnchorX = 0, AnchorY = 0;
  int32_t Step = 10;
};
struct TAddToFavoritesOptions {
  std::filesystem::path DocumentPath;
  AnsiString SubFolder;
};
// 204000: kind 2, source and target keyboard layout.
using TCommandData = std::variant<std::monostate, AnsiString, int32_t, TZoomRecord, TZoomStepRecord,
                                  TAddToFavoritesOptions, TLayoutConversion>;

// The executor of one family of numbers.
class ICommandRangeExecutor {
public:
  virtual ~ICommandRangeExecutor() = default;
  virtual void ExecuteCommand(int32_t command) = 0;
};

// What the enabled tests and the parameterised commands ask of the documents, the main window
// and the panels; the program's start-up answers every one.
class ICommandEnvironment {
public:
  virtual ~ICommandEnvironment() = default;

  // ---- the command document
  virtual bool InPrintPreview(TDoc&) = 0;
  virtual int32_t ViewMode(TDoc&) = 0;  // 0 page layout, 1 draft, 2 draft wrapped
  virtual bool EditingHeaderFooter(TDoc&) = 0;
  virtual bool HasSelection(TDoc&) = 0;
  virtual bool SelectionOnRowEndsOnly(TDoc&) = 0;
  virtual bool AtRowEndMark(TDoc&) = 0;
  virtual bool SelectionWithinOneTable(TDoc&) = 0;
  virtual bool InNoteStory(TDoc&) = 0;
  virtual bool NeedsSaving(TDoc&) = 0;
  virtual bool CanUndo(TDoc&) = 0;
  virtual bool CanRedo(TDoc&) = 0;
  virtual bool HasEmbeddedObjects(TDoc&) = 0;
  // The selection's first or last range lies outside the visible pages.
  virtual bool SelectionOutOfView(TDoc&) = 0;
  virtual int32_t ZoomPercent(TDoc&) = 0;
  virtual int32_t ZoomMode(TDoc&) = 0;
  virtual bool HasWritingStatistics(TDoc&) = 0;
  virtual bool IsVavuroRuzeDoc(TDoc&) = 0;
  virtual bool SelectionLanguageMixed(TDoc&) = 0;

  // ---- applied to the command document (the seams of the zoom and font commands)
  virtual void SetZoomMode(TDoc&, int32_t /*mode*/) = 0;
  virtual void ChangeZoom(TDoc&, int32_t /*percent*/) = 0;
  virtual void SetZoomAround(TDoc&, int32_t /*percent*/, int32_t /*x*/, int32_t /*y*/) = 0;
  // The options' print-preview zoom, which print preview keeps.
  virtual void SetPreviewZoom(int32_t /*percent*/, int32_t /*mode*/) = 0;
  virtual void ApplyStyleByName(TDoc&, const AnsiString& /*name*/) = 0;
  virtual void SetOutlineLevel(TDoc&, int32_t /*level*/) = 0;
  // 212100-212500: the slot (0 font, 1 size, 15 colour, 6 underline, 7 underline colour) and
  // its value; the font name for slot 0.
  virtual void ApplyFontSlot(TDoc&, int32_t /*slot*/, int32_t /*value*/, const AnsiString& /*fontName*/) = 0;

  // ---- the program
  // The main window's insert/overwrite switch (typing replaces the character after the caret).
  virtual bool OverwriteMode() = 0;
  virtual void ToggleOverwriteMode() = 0;
  virtual bool AnyDocNeedsSaving() = 0;
  // The dispatcher keeps writing statistics, or an open document (the Vavuro Ruze's included)
  // has some.
  virtual bool AnyWritingStatistics() = 0;
  // The browse object of the document windows' browse buttons (4 = page).
  virtual int32_t BrowseObjectKind() = 0;
  virtual int32_t OpenDocCount() = 0;
  // Some window that "Minimize all" minimised can get its state back.
  virtual bool WindowsMinimizedByCommand() = 0;
  virtual bool MainWindowEnabled() = 0;
  virtual bool DocumentProjectOpen() = 0;
  virtual bool SpellAsYouType() = 0;
  virtual bool ThesaurusAvailable(TDoc&) = 0;
  virtual bool CopiedParagraphFormat() = 0;
  virtual bool CopiedCharFormat() = 0;
  virtual bool VavuroRuzeHasClips() = 0;
  virtual bool CanPaste() = 0;
  virtual bool UpdateCheckAvailable() = 0;
  // "FS_GUI" bits allowed in full screen: 1 toolbars, 2 rulers, 3 scroll bars, 4 side panel,
  // 5 document bar, 6 status bar.
  virtual int32_t FullScreenGui() = 0;

  // ---- later subsystems: bookmarks, lists, panels, spelling, clips
  virtual bool HasBookmarks(TDoc&) = 0;
  // What the document window's context menu was opened over (the lists its field, hyperlink and
  // note menus act on).
  virtual TMenuObjects MenuObjects(TDoc&) = 0;
  virtual bool HasLists(TDoc&) = 0;
  // The Diruvid Ozovi's list page is shown; the list it highlights and the style its style page
  // highlights (nullptr, -1: none, or the page is not there).
  virtual bool ListPageShown() = 0;
  virtual TAutoList* HighlightedList(TDoc&) = 0;
  virtual int32_t HighlightedStyle(TDoc&) = 0;
  // The section (index) the Sections page highlights in the document, -1 when none or the page
  // is not there.
  virtual int32_t HighlightedSection(TDoc&) = 0;
  virtual bool MisspelledAtCaret(TDoc&) = 0;
  // Words were ignored in this run ("Ignore All").
  virtual bool HasIgnoredWords() = 0;
  virtual bool ChosenClip() = 0;
  virtual bool DocumentMapHasEntries() = 0;
  // The document map's acted-on headings all stay within 0 .. the level filter when moved by delta.
  virtual bool DocumentMapCanShiftLevels(int32_t /*delta*/) = 0;
  // The other document shown side by side with this one; nullptr when it is not.
  virtual TDoc* SideBySidePartner(TDoc&) = 0;

  // ---- the seams of the commands that open windows and insert files
  virtual void CloseCaretPopups() = 0;
  virtual void RefreshToolbarStates() = 0;
  virtual void InvalidateCommandStates() = 0;
  virtual void UpdateCommandStates() = 0;
  virtual void FollowHyperlink(const AnsiString& /*target*/) = 0;
  virtual void ShowGoTo(int32_t /*targetKind*/) = 0;
  // The selection converted between the keyboard layouts (edit action 24).
  virtual void ConvertKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion) = 0;
  virtual void InsertPicturesFrom(TDoc&, const AnsiString& /*folder*/) = 0;
  virtual void EditTabs(TDoc&, int32_t /*tabPosition*/) = 0;
  // The Favorites folder; empty when there is none.
  virtual std::filesystem::path FavoritesFolder() = 0;
};

// The selection converted between the keyboard layouts (edit action 24).
void ConvertSelectionKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion);

// Milliseconds of a monotonic clock.
using TTickClock = std::function<uint32_t()>;

class TCommandDispatcher : public ICommandExecutor {
public:
  TCommandDispatcher();
  ~TCommandDispatcher() override;
  TCommandDispatcher(const TCommandDispatcher&) = delete;
  TCommandDispatcher& operator=(const TCommandDispatcher&) = delete;

  void SetEnvironment(ICommandEnvironment* environment) { FEnvironment = environment; }
  ICommandEnvironment& Environment();
  void SetClock(TTickClock clock) { FClock = std::move(clock); }
  // An error that escapes a command's executor. Built-in: "Exception:" and its message are
  // shown as an error.
  std::function<void(const std::string& message)> OnException;

  // first..last run through executor; a later registration of the same range replaces it. Of
  // ranges that overlap, the narrowest holding a number runs it.
  void RegisterExecutor(int32_t first, int32_t last, ICommandRangeExecutor* executor);
  void UnregisterExecutor(ICommandRangeExecutor* executor);

  void ExecuteCommand(int32_t command) override;
  void ExecuteCommandWithData(int32_t command, const TCommandData& data);
  void ExecuteCommandWithText(int32_t command, const AnsiString& text) override;
  void ExecuteCommandWithNumber(int32_t command, int32_t value) override;
  bool IsCommandEnabled(int32_t command) override;

  void MarkUserAction();
  bool UserIdleFor(uint32_t milliseconds) const;
  // The clock's milliseconds now.
  uint32_t Ticks() const { return FClock(); }

private:
  struct TRange {
    int32_t First, Last;
    ICommandRangeExecutor* Executor;
  };
  void RunParameterised(int32_t command, const TCommandData& data);
  void ReportException(const std::string& message);
  void AddToFavorites(const TAddToFavoritesOptions& options);
  bool FileTest(int32_t command, TDoc* doc);
  bool EditTest(int32_t command, TDoc* doc);
  bool ViewTest(int32_t command, TDoc* doc);
  bool ParagraphTest(int32_t command, TDoc* doc);
  bool FontTest(int32_t command, TDoc* doc);
  bool TableTest(int32_t command, TDoc* doc);
  bool WindowTest(int32_t command, TDoc* doc);
  bool ParameterisedTest(int32_t command, TDoc* doc);
  bool FullScreenWithout(int bit);

  ICommandEnvironment* FEnvironment = nullptr;
  TTickClock FClock;
  uint32_t FLastUserAction = 0;
  std::vector<TRange> FRanges;
  bool FZoomingPartner = false;
};

// The lowest and highest zoom percent.
inline constexpr int32_t kMinZoom = 10, kMaxZoom = 500;
// The Favorites subfolder name is one plain name (or empty): no "/", no "..".
bool IsSafeFavoritesSubFolder(const AnsiString& name);
