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
// and the panels. Each built-in answer is "none": no document, nothing selected, no panel, no
// bookmark, list or spellchecker; subsystems that come later answer for themselves.
class ICommandEnvironment {
public:
  virtual ~ICommandEnvironment() = default;

  // ---- the command document
  virtual bool InPrintPreview(TDoc&) { return false; }
  virtual int32_t ViewMode(TDoc&) { return 0; }  // 0 page layout, 1 draft, 2 draft wrapped
  virtual bool EditingHeaderFooter(TDoc&) { return false; }
  virtual bool HasSelection(TDoc&) { return false; }
  virtual bool SelectionOnRowEndsOnly(TDoc&) { return false; }
  virtual bool AtRowEndMark(TDoc&) { return false; }
  virtual bool SelectionWithinOneTable(TDoc&) { return false; }
  virtual bool InNoteStory(TDoc&) { return false; }
  virtual bool NeedsSaving(TDoc&) { return false; }
  virtual bool CanUndo(TDoc&) { return false; }
  virtual bool CanRedo(TDoc&) { return false; }
  virtual bool HasEmbeddedObjects(TDoc&) { return false; }
  // The selection's first or last range lies outside the visible pages.
  virtual bool SelectionOutOfView(TDoc&) { return false; }
  virtual int32_t ZoomPercent(TDoc&) { return 100; }
  virtual int32_t ZoomMode(TDoc&) { return 0; }
  virtual bool HasWritingStatistics(TDoc&) { return false; }
  virtual bool IsVavuroRuzeDoc(TDoc&) { return false; }
  virtual bool SelectionLanguageMixed(TDoc&) { return false; }

  // ---- applied to the command document (the seams of the zoom and font commands)
  virtual void SetZoomMode(TDoc&, int32_t /*mode*/) {}
  virtual void ChangeZoom(TDoc&, int32_t /*percent*/) {}
  virtual void SetZoomAround(TDoc&, int32_t /*percent*/, int32_t /*x*/, int32_t /*y*/) {}
  // The options' print-preview zoom, which print preview keeps.
  virtual void SetPreviewZoom(int32_t /*percent*/, int32_t /*mode*/) {}
  virtual void ApplyStyleByName(TDoc&, const AnsiString& /*name*/) {}
  virtual void SetOutlineLevel(TDoc&, int32_t /*level*/) {}
  // 212100-212500: the slot (0 font, 1 size, 15 colour, 6 underline, 7 underline colour) and
  // its value; the font name for slot 0.
  virtual void ApplyFontSlot(TDoc&, int32_t /*slot*/, int32_t /*value*/, const AnsiString& /*fontName*/) {}

  // ---- the program
  // The main window's insert/overwrite switch (typing replaces the character after the caret).
  virtual bool OverwriteMode() { return false; }
  virtual void ToggleOverwriteMode() {}
  virtual bool AnyDocNeedsSaving() { return false; }
  // The dispatcher keeps writing statistics, or an open document (the Vavuro Ruze's included)
  // has some.
  virtual bool AnyWritingStatistics() { return false; }
  // The browse object of the document windows' browse buttons (4 = page).
  virtual int32_t BrowseObjectKind() { return 0; }
  virtual int32_t OpenDocCount() { return 0; }
  // Some window that "Minimize all" minimised can get its state back.
  virtual bool WindowsMinimizedByCommand() { return false; }
  virtual bool MainWindowEnabled() { return true; }
  virtual bool DocumentProjectOpen() { return false; }
  virtual bool SpellAsYouType() { return false; }
  virtual bool ThesaurusAvailable(TDoc&) { return false; }
  virtual bool CopiedParagraphFormat() { return false; }
  virtual bool CopiedCharFormat() { return false; }
  virtual bool VavuroRuzeHasClips() { return false; }
  virtual bool CanPaste() { return false; }
  virtual bool UpdateCheckAvailable() { return false; }
  // "FS_GUI" bits allowed in full screen: 1 toolbars, 2 rulers, 3 scroll bars, 4 side panel,
  // 5 document bar, 6 status bar.
  virtual int32_t FullScreenGui() { return 0; }

  // ---- later subsystems: bookmarks, lists, panels, spelling, clips
  virtual bool HasBookmarks(TDoc&) { return false; }
  // The hyperlinks the document window's hyperlink menu acts on (its context menu's list).
  virtual int32_t MenuHyperlinkCount(TDoc&) { return 0; }
  virtual bool HasLists(TDoc&) { return false; }
  // The Diruvid Ozovi's list page is shown; the list it highlights and the style its style page
  // highlights (nullptr, -1: none, or the page is not there).
  virtual bool ListPageShown() { return false; }
  virtual TAutoList* HighlightedList(TDoc&) { return nullptr; }
  virtual int32_t HighlightedStyle(TDoc&) { return -1; }
  virtual bool MisspelledAtCaret(TDoc&) { return false; }
  virtual bool ChosenClip() { return false; }
  virtual bool DocumentMapHasEntries() { return false; }
  // The document map's acted-on headings all stay within 0 .. the level filter when moved by delta.
  virtual bool DocumentMapCanShiftLevels(int32_t /*delta*/) { return false; }
  // The other document shown side by side with this one; nullptr when it is not.
  virtual TDoc* SideBySidePartner(TDoc&) { return nullptr; }

  // ---- the seams of the commands that open windows and insert files
  virtual void CloseCaretPopups() {}
  virtual void RefreshToolbarStates() {}
  virtual void InvalidateCommandStates() {}
  virtual void UpdateCommandStates() {}
  virtual void FollowHyperlink(const AnsiString& /*target*/) {}
  virtual void ShowGoTo(int32_t /*targetKind*/) {}
  // The selection converted between the keyboard layouts (edit action 24).
  virtual void ConvertKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion);
  virtual void InsertPicturesFrom(TDoc&, const AnsiString& /*folder*/) {}
  virtual void EditTabs(TDoc&, int32_t /*tabPosition*/) {}
  // The Favorites folder; empty when there is none.
  virtual std::filesystem::path FavoritesFolder() { return {}; }
};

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
