#pragma once
// The toolbars of the main window: the process-wide owner of the toolbar settings, the button
// pictures, the rows on the main window and the pop-ups of the commands that do not fit, the
// drop-down menus, the colour palette and the boxes. It builds the rows from the settings, keeps
// every control in step with the command states, turns clicks into commands, switches between the
// two command sets (also on Ctrl pressed twice) and opens a box or drop-down for a command.
#include <QFont>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "document/CharFormat.h"
#include "shell/CommandDispatcher.h"
#include "shell/toolbars/DoubleCtrlWatch.h"
#include "shell/MenuUpdate.h"
#include "shell/toolbars/ToolbarMenus.h"
#include "shell/toolbars/ToolbarRows.h"
#include "shell/toolbars/ToolbarSettings.h"

class QMenu;
class QPainter;
class QRect;
class QToolButton;
class QWidget;
class TAdditionalCommandsForm;
class TAdvComboBox;
class TCanvas;
class TColorPalForm;
class TComboBoxHint;
class TSettingsStorage;
class TStyle;
class TToolbarBoxPanel;
class TToolbarButton;
class TToolbarButtonImages;
class TToolbarRowWidget;
struct TPageParams;
struct TRect;
struct TSectFormat;

// Sound events of the toolbars.
inline constexpr int kSwitchToolbarsSound = 300, kDropDownSound = 400;

// The width the toolbar rows' area has when it first paints: its own, or, in a main window asked
// to show maximised that has not yet been exposed nor given the work area (the window system does
// so right after the window shows, before its first paint), the width it will have then, so that
// the rows are filled once rather than for the normal size and again for the maximised one.
int ShownAreaWidth(const QWidget& area);


// What the toolbars ask of their surroundings that the command manager does not answer.
class IToolbarHost {
public:
  virtual ~IToolbarHost() = default;
  // Gives the keyboard focus back to the active document window (the main window without one).
  virtual void FocusDocument() = 0;
  // The main window's command-state refresh.
  virtual void UpdateCommandStates() = 0;
  // The caption of the main menu's item of the command ("" when none), for the undo and redo hints.
  virtual AnsiString MenuCaption(int32_t command) = 0;
  // The context menu of the rows ("TLBAR"); none when nullptr.
  virtual QMenu* ContextMenu() = 0;
  // Brings the items of a drop-down menu built from a layout up to date as a context menu's:
  // enabled, checked, shown and captioned by their commands.
  virtual void UpdateMenuStates(QMenu& menu) = 0;
  // Milliseconds of a monotonic clock, for the double-Ctrl watch.
  virtual uint32_t TickCount() = 0;
  virtual uint32_t DoubleClickTime() = 0;
  // The style list of the active document changed since the style box was filled.
  virtual bool StyleListChanged() = 0;
  virtual void ClearStyleListChanged() = 0;

  // ---- drop-down menus
  using TLayoutName = AnsiString;
  // The keyboard layouts, refreshed, and the active one's index.
  virtual std::vector<TLayoutName> KeyboardLayoutNames(int& active) = 0;
  virtual std::vector<uint32_t> RecentLanguages() = 0;
  // 12440: the language for the selection; 12445: the document's default language.
  virtual void ApplyLanguage(int32_t command, uint32_t language) = 0;
  virtual bool HasSpellchecker(uint32_t language) = 0;
  virtual std::vector<TColumnPreset> ColumnPresets() = 0;
  // The page and section format the column layouts are drawn on in their menu: the caret's in
  // the active document, the default page and one column without one.
  virtual void ColumnPreviewPage(TPageParams& page, TSectFormat& section) = 0;
  virtual void ApplyColumns(const TColumnPreset& preset) = 0;
  // Lists of a gallery group (0 bullets, 1 numbering, 2 outline).
  virtual int32_t ListGalleryCount(int group) = 0;
  // A line of text that stands for the list (its bullets or first numbers).
  virtual WideString ListGalleryName(int group, int32_t index) = 0;
  // Draws the preview of the group's gallery list at index (-1: no list) into rect.
  virtual void DrawListGalleryTile(int group, int32_t index, TCanvas& canvas, const TRect& rect) = 0;
  // The group's gallery list that the caret's paragraph has, -1 when it is in no list, kUndefined
  // when its list is none of the group's.
  virtual int32_t GalleryListAtCaret(int group) = 0;
  // The gallery list the group's command applies (-1: no list).
  virtual int32_t CurrentGalleryList(int group) = 0;
  virtual void SetCurrentGalleryList(int group, int32_t index) = 0;
  virtual int32_t FormatPaletteCount() = 0;
  virtual AnsiString FormatPaletteName(int32_t format) = 0;
  // Draws the format's entry as the document engine lays it out (its name in its own look; the
  // red frames of the format the copied formats hold; the hot entry on the highlight colour) into
  // the canvas; without a canvas it only measures. Answers the width the entry needs.
  virtual int32_t DrawFormatPaletteEntry(int32_t format, TCanvas* canvas, bool matching, bool hot, bool showHotKey,
                                         const TRect& rect) = 0;
  // The format is the one the copied formats hold (marked in the menu).
  virtual bool FormatPaletteItemMatches(int32_t format) = 0;
  // The name of the palette's format that the copied formats hold, "" when none or while the
  // palette does not exist (for the Format Brush's hint).
  virtual AnsiString MatchingPaletteFormat() = 0;
  virtual void ApplyFormatPaletteItem(int32_t format) = 0;
  // A slot of the Format Brush's stored character format.
  virtual void SetBrushSlot(int slot, int32_t value) = 0;
  // The style name the Format Brush carries ("" when none).
  virtual AnsiString BrushStyleName() = 0;
  // The favourite documents' links (the Favorites folder's); none without the folder.
  virtual std::vector<TFavoriteLink> Favorites() = 0;
  // Opens what the link points at.
  virtual void OpenFavorite(const std::filesystem::path& target) = 0;
  // The clipboard history's texts, newest first; none while no history is kept.
  virtual std::vector<WideString> ClipboardHistory() = 0;
  // Pastes the history's item into the active document (one undo step).
  virtual void PasteHistoryItem(int index) = 0;
  // The recent documents (120), pictures (3600) and inserted files (3620), most recent first.
  virtual std::vector<std::string> RecentFiles(int32_t command) = 0;
  // Opens or inserts the entry of the list.
  virtual void OpenRecentFile(int32_t command, int index) = 0;
};

// The answers the main window's toolbar host gives from the program's own state, for hosts that
// answer the same.
namespace toolbarhost {
// Milliseconds of a monotonic clock, and the desktop's double-click time.
uint32_t TickCount();
uint32_t DoubleClickTime();
// The installed keyboard layouts, refreshed, and the active one's index.
std::vector<AnsiString> KeyboardLayoutNames(int& active);
// The languages chosen last, most recent first.
std::vector<uint32_t> RecentLanguages();
// The option lists of recent documents (120), pictures (3600) and inserted files (3620).
std::vector<std::string> RecentFiles(int32_t command);
// 12440 and 12445 on the command document; the command states follow.
void ApplyLanguage(IToolbarHost& host, int32_t command, uint32_t language);
// The six layouts of equal columns.
std::vector<TColumnPreset> EqualColumnPresets();
// The caret's page and section in the command document; the default page and one column
// without one.
void ColumnPreviewPage(TPageParams& page, TSectFormat& section);
// The layout over the command document's selection (in page layout view); the states follow.
void ApplyColumns(IToolbarHost& host, const TColumnPreset& preset);
}  // namespace toolbarhost

class TToolbarManager : public QObject, public ICommandRangeExecutor {
  Q_OBJECT
public:
  // The rows go into toolbarArea, which the main window keeps above its document area.
  TToolbarManager(TCommandDispatcher& dispatcher, QWidget& toolbarArea, IToolbarHost& host);
  ~TToolbarManager() override;

  // The stored settings (the storage's key path is set and restored here), or the built-in
  // toolbars when they were never stored; storage nullptr: the built-in toolbars.
  void LoadSettings(TSettingsStorage* storage);
  // Runs the switch-toolbars command, the commands that open the zoom, style, font and size boxes,
  // and those of the toolbars' context menu (showing a toolbar, the toolbar options).
  void RegisterCommands(TCommandDispatcher& dispatcher);
  void ExecuteCommand(int32_t command) override;

  TToolbarSettings Settings;
  // The options "LargeButtons", "DropDownMenus", "ComboBoxHints", "ShowHotKeys", "DblCtrl".
  bool Option(const char* name) const;
  TToolbarButtonImages& GetButtonImages();

  // ---- building
  void BuildToolbars();
  bool IsToolbarShown(int toolbar);
  // Height of the rows on the main window.
  int ToolbarsHeight() const;
  bool HasDropDown(int32_t command) const { return ::HasDropDown(command, Settings.DropDownMenus); }
  void ShowAdditionalCommands(int toolbar, QToolButton& moreButton);

  // ---- states, clicks and keys
  void UpdateStates();
  void UpdateToolbarStates(int toolbar);
  void RefreshToolbars();
  void CloseCommandPopups();
  void ButtonClick(TToolbarButton& button);
  void SwitchToolbars();
  void KeyDown(int virtualKey, uint8_t shiftState);
  void KeyUp(int virtualKey, uint8_t shiftState);
  bool OpenCommandControl(int32_t command);

  // ---- boxes
  void BoxClick(TToolbarBoxPanel& panel);
  // What the preview beside a box's open list shows for an item (the text in its font, from
  // Left pixels or centred); not Shown without an item or while the style list changes.
  struct TBoxPreview {
    bool Shown = false;
    QString Text;
    QFont Font;
    int Left = 0;
    // The style box's style: its preview is the text laid out in the style's format.
    const TStyle* Style = nullptr;
  };
  TBoxPreview BoxPreview(int32_t command, const TAdvComboBox& box, int itemIndex, const QFont& baseFont);

  // ---- drop-downs and the colour palette
  void DropDownPopup(QMenu& menu, int32_t command, QWidget* opener);
  void OpenColorPalette(TToolbarButton& button);
  void PaletteColorChosen();
  TColorPalForm* ColorPaletteForm() const { return FPaletteForm; }
  // The last highlight and font colours chosen (platform colour values), kept by the option store.
  static uint32_t LastHighlightColor();
  static uint32_t LastFontColor();
  // The colour bar under the picture of the highlight (704) and font colour (705) commands, in
  // the rectangle of a button or of a command list's picture box: the Format Brush's colour while
  // the brush is on, else the last colour chosen; nothing for other commands.
  static void DrawColorBar(QPainter& painter, const QRect& rect, int32_t command);

  bool Customizing = false;
  // The toolbar the customisation dialog selects when it opens (set by an overflow pop-up's
  // customise button, kept from the dialog's last OK).
  int CustomizeToolbarIndex = 0;
  bool AlternativeShown = false;
  bool Ready = true;
  bool PopupOpening = false;
  bool HistoryButtonsShown = false;

  // ---- what the rows hold (for the main window and for tests)
  int RowCount(int toolbar) const { return static_cast<int>(FRows[toolbar].size()); }
  TToolbarRowWidget* Row(int toolbar, int index) const;
  TAdditionalCommandsForm* Popup(int toolbar) const { return FPopups[toolbar]; }
  // The control of the command on the shown toolbars, nullptr when none.
  QWidget* FindControl(int32_t command) const;
  // The keyboard focus goes back to the document window, as after a box's list closes.
  void FocusDocument() { FHost.FocusDocument(); }
  const std::set<int>& ShownToolbars() const { return FShownToolbars; }
  const TDoubleCtrlWatch& DoubleCtrl() const { return FDoubleCtrl; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TRowControls;
  int RowHeight() const;
  int ButtonHeight() const;
  TToolbarRowWidget* MakeRow(int toolbar, const TToolbarRow& row, int width, QWidget& parent);
  QWidget* MakeControl(TToolbarRowWidget& row, const TToolbarControl& control);
  TAdditionalCommandsForm& PopupOf(int toolbar);
  void FreeRows(int toolbar);
  QString HintOf(int32_t command) const;
  void PaintButton(TToolbarButton& button, QPainter& painter);
  void RunBoxCommand(int32_t command, const TCommandData& data);

  // Boxes.
  TToolbarBoxPanel* MakeBox(TToolbarRowWidget& row, const TToolbarControl& control);
  // The screen width of a box: its kind's scaled width, or what its widest text needs in this
  // style's combo box (the zoom box's "500%" with the caret after it).
  static int32_t ToolbarBoxWidth(int32_t command, int32_t width);
  void FillBoxItems(TToolbarBoxPanel& panel);
  void RefreshBox(TToolbarBoxPanel& panel);
  void PaintBoxPreview(int32_t command, QPainter& painter, TComboBoxHint& hint, int itemIndex);
  QSize BoxPreviewSize(int32_t command, const TAdvComboBox& box, int itemIndex, const QFont& baseFont);

  // Drop-down menus.
  QMenu* MenuOf(int32_t command);
  void BuildGeneralMenu(QMenu& menu, int32_t command);
  void BuildDateTimeMenu(QMenu& menu, int32_t command);
  void AppendFavorites(QMenu& menu);
  void BuildUnderlineMenu(QMenu& menu);
  void BuildLanguageMenu(QMenu& menu, int32_t command);
  void BuildColumnsMenu(QMenu& menu);
  void BuildListGalleryMenu(QMenu& menu, int32_t command, QWidget* control);
  void BuildFormatPaletteMenu(QMenu& menu, QWidget* control);

  TCommandDispatcher& FDispatcher;
  QWidget& FArea;
  IToolbarHost& FHost;
  std::unique_ptr<TToolbarButtonImages> FImages;
  std::unique_ptr<TToolbarRowFill> FFill;
  std::array<std::vector<QPointer<TToolbarRowWidget>>, kToolbarCount> FRows;
  // Rows of an earlier build waiting for their deletion.
  std::vector<QPointer<TToolbarRowWidget>> FRetiredRows;
  std::array<TAdditionalCommandsForm*, kToolbarCount> FPopups{};
  std::set<int> FShownToolbars;
  TDoubleCtrlWatch FDoubleCtrl;
  bool FBuilding = false;
  int FBuiltWidth = -1;
  bool FBuildWhenShown = false;  // asked for while the main window was hidden
  // The five drop-down menus.
  QMenu* FGeneralMenu = nullptr;
  QMenu* FFormatPaletteMenu = nullptr;
  QMenu* FColumnsMenu = nullptr;
  QMenu* FLanguageMenu = nullptr;
  QMenu* FUnderlineMenu = nullptr;
  int32_t FDropDownCommand = 0;
  // The button whose menu opens next.
  QPointer<TToolbarButton> FMenuOpener;
  TColorPalForm* FPaletteForm = nullptr;
  int32_t FPaletteCommand = 0;
};
