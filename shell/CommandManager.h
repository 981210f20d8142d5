#pragma once
// The command manager: texts, categories and checked states of the numbered commands, the paste
// command that applies, the document commands act on, and separator tidying in menus.
//
// Running commands and their enabled test belong to the executors; the manager reaches them
// through ICommandExecutor. What the checked states read of the command document and the main
// window comes through ICommandStateSource. The shell registers both; asking before it has is an
// error.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Resources.h"
#include "core/Types.h"

class TDoc;

// Numbers with a meaning of their own.
inline constexpr int32_t kCommandMoreButtons = 2000000000;
inline constexpr int32_t kCommandEmptyListPlaceholder = 1000002000;

class ICommandExecutor {
public:
  virtual ~ICommandExecutor() = default;
  virtual void ExecuteCommand(int32_t command) = 0;
  // Parameterised commands: a font name for 212100, a size in half-points for 212200.
  virtual void ExecuteCommandWithText(int32_t command, const AnsiString& text) = 0;
  virtual void ExecuteCommandWithNumber(int32_t command, int32_t value) = 0;
  virtual bool IsCommandEnabled(int32_t command) = 0;
};

// What the checked states need of the command document and of the main window. The program's
// start-up provides every answer.
class ICommandStateSource {
public:
  virtual ~ICommandStateSource() = default;

  // The active document, or none.
  virtual TDoc* ActiveDoc() = 0;

  // ---- the command document
  virtual bool InPrintPreview(TDoc&) = 0;
  virtual bool AutoHyphenation(TDoc&) = 0;
  virtual int32_t ZoomMode(TDoc&) = 0;
  virtual int32_t ZoomPercent(TDoc&) = 0;
  virtual int32_t ViewMode(TDoc&) = 0;
  virtual bool EditingHeaderFooter(TDoc&) = 0;
  // The edited header or footer belongs to an earlier section than the edited page's.
  virtual bool EditingInheritedHeaderFooter(TDoc&) = 0;
  virtual bool HidesDocumentText(TDoc&) = 0;
  virtual bool HasSelection(TDoc&) = 0;
  // The caret paragraph is a table row-end mark alone.
  virtual bool CaretOnRowEndAlone(TDoc&) = 0;
  // The current attributes of the selection: 23 character and 20 paragraph slots, undefined
  // where they differ across it.
  virtual void ReadAttributes(TDoc&, int32_t* charSlots, int32_t* parSlots) = 0;
  // list: what paragraph slot 17 holds.
  virtual bool IsBulletLevel(TDoc&, int32_t list, int32_t level) = 0;
  virtual bool IsMultiLevelList(TDoc&, int32_t list) = 0;

  // ---- the main window
  virtual int32_t MouseMode() = 0;
  virtual bool FullScreen() = 0;
  // In Format Brush mode: the brush's loaded formats for the toolbar's format commands.
  virtual bool ReadFormatBrush(int32_t command, int32_t* charSlots, int32_t* parSlots) = 0;
  virtual bool VavuroRuzeCollects() = 0;
  virtual bool VavuroRuzeShown() = 0;
  // Toolbar 0 Standard, 1 Formatting, 2 Extended.
  virtual bool ToolbarVisible(int32_t toolbar) = 0;
  // The toolbar options "LargeButtons", "DropDownMenus", "ComboBoxHints", "DblCtrl".
  virtual bool ToolbarOption(const char* name) = 0;
  // The program runs from a removable drive, keeping its data beside it.
  virtual bool PortableMode() = 0;
};

// One item of a menu level as separator tidying sees it.
struct TMenuEntry {
  AnsiString Caption;
  int32_t Tag = 0;
  bool Visible = true;
};

class TCommandManager {
public:
  TCommandManager();
  ~TCommandManager();
  TCommandManager(const TCommandManager&) = delete;
  TCommandManager& operator=(const TCommandManager&) = delete;

  void SetExecutor(ICommandExecutor* executor) { FExecutor = executor; }
  void SetStateSource(ICommandStateSource* source) { FStateSource = source; }
  ICommandExecutor& Executor();
  ICommandStateSource& StateSource();

  // The key text of a command's first hot key, for hints ("" when it has none). The hot-key
  // manager registers itself here.
  using THotKeyTextOfCommand = AnsiString (*)(int32_t command);
  void SetHotKeyTextOfCommand(THotKeyTextOfCommand function) { FHotKeyTextOfCommand = function; }

  AnsiString GetCommandHint(int32_t command, bool withHotKey, bool emptyIfNone, bool withCategory);
  AnsiString GetMenuCaption(int32_t command, bool keepAccelerators);
  // Kind 0 font (param = name), 1 size (half-points), 2 font colour, 3 highlight colour.
  AnsiString GetParamCommandCaption(int32_t kind, const AnsiString& fontName, int32_t param);

  // Appends (hint, command) for each command of the category rows whose bit is set in
  // categories and that the list does not hold yet.
  void AddCategoryCommands(std::vector<std::pair<AnsiString, int32_t>>& list, uint16_t categories);
  static int CategoryCount();
  AnsiString CategoryName(int row);

  // 0 checked, 1 not checked, 2 mixed.
  int GetCommandState(int32_t command);
  bool IsCommandChecked(int32_t command) { return GetCommandState(command) == 0; }
  int32_t GetPasteCommand();

  // The document commands act on: the last pushed one, else the active document.
  TDoc* CommandDoc();
  void PushCommandDoc(TDoc* doc);
  void PopCommandDoc();

  // Set by the paste enable test: the clipboard holds data / the first byte of its table
  // selection kind (255 when none).
  bool ClipboardHasData = false;
  uint8_t TableSelectionKind = 255;
  // Bit 0 clipboard state stale, bit 5 favourites stale, bit 6 recent documents stale, bit 7
  // window list stale; the executors use further bits (below).
  uint32_t Flags = 225;

  // Commands new since the version that ran last: none is.
  std::vector<int32_t> CheckNewCommands(int32_t lastRunVersion) const;

private:
  void LoadCommandTexts();
  AnsiString BaseText(const TResourceData& table, int32_t command);
  void LoadCategories();

  ICommandExecutor* FExecutor = nullptr;
  ICommandStateSource* FStateSource = nullptr;
  THotKeyTextOfCommand FHotKeyTextOfCommand = nullptr;
  bool FTextsLoaded = false;
  TResourceData FHints{nullptr, 0}, FCaptions{nullptr, 0};
  std::vector<std::pair<AnsiString, std::vector<int32_t>>> FCategories;
  std::vector<TDoc*> FCommandDocStack;
};

// The process-wide manager.
TCommandManager& CommandManager();

// Makes the commands run while it stands act on one document: pushed on the manager's stack of
// command documents when made, popped when it goes, whatever the commands throw.
class TCommandDocScope {
public:
  explicit TCommandDocScope(TDoc& doc) { CommandManager().PushCommandDoc(&doc); }
  ~TCommandDocScope() { CommandManager().PopCommandDoc(); }
  TCommandDocScope(const TCommandDocScope&) = delete;
  TCommandDocScope& operator=(const TCommandDocScope&) = delete;
};

// Flags bit set while the format brush applies its format (the click then keeps the selection).
inline constexpr uint32_t cmfBrushApplying = 0x800;
// Flags bits set while the selection is copied to the clipboard, copied as HTML, or saved as a
// file or a clip of its own.
inline constexpr uint32_t cmfCopying = 0x10000, cmfCopyingHtml = 0x20000, cmfSavingFragment = 0x40000;
// Flags bits the sections page sets while it opens the page dialog for one section: that section
// only, and no question about continuous sequences.
inline constexpr uint32_t cmfSingleSection = 0x1000, cmfNoContinuousCheck = 0x2000;

// Sets transfer bits and the table-selection kind (255: not a cell selection) while a selection
// leaves the document, and clears both afterwards, whatever happens in between.
class TSelectionTransfer {
public:
  TSelectionTransfer(uint32_t flags, uint8_t tableSelectionKind);
  ~TSelectionTransfer();
  TSelectionTransfer(const TSelectionTransfer&) = delete;
  TSelectionTransfer& operator=(const TSelectionTransfer&) = delete;

private:
  uint32_t FFlags;
};

// False for the six hidden placeholders of dynamic lists (favourites, recent documents, windows).
bool IsOrdinaryMenuTag(int32_t tag);
// Commands that stand for a list or a dynamic text rather than one action.
bool IsListCommand(int32_t command);
// The underline style an underline command applies (43 for any other number).
int32_t UnderlineStyleOfCommand(int32_t command);
// Removes the needless separators ("-") of one menu level.
void RemoveRedundantSeparators(std::vector<TMenuEntry>& items);
