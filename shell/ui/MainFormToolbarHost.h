#pragma once
// The toolbars' view of the main window: focus goes back to the active document window, the
// command states are the main window's, the undo and redo hints come from its menu.
#include "shell/toolbars/FormatPalette.h"
#include "shell/ui/ToolbarManager.h"

#include <filesystem>
#include <functional>
#include <vector>

class TClipboardManager;
class TDoc;
class TDocDispatcher;
struct TFormatBrush;
class TMainForm;

class TMainFormToolbarHost final : public IToolbarHost, public IFormatPaletteHost {
public:
  TMainFormToolbarHost(TMainForm& form, TClipboardManager& clipboard) : FForm(form), FClipboard(clipboard) {}

  void FocusDocument() override;
  // The active document or its style names differ from those the style box was last filled
  // with.
  bool StyleListChanged() override;
  void ClearStyleListChanged() override;
  void UpdateCommandStates() override;
  AnsiString MenuCaption(int32_t command) override;
  QMenu* ContextMenu() override;
  void UpdateMenuStates(QMenu& menu) override;
  void OpenRecentFile(int32_t command, int index) override;
  std::vector<std::string> RecentFiles(int32_t command) override;
  uint32_t TickCount() override;
  uint32_t DoubleClickTime() override;
  std::vector<TLayoutName> KeyboardLayoutNames(int& active) override;
  std::vector<uint32_t> RecentLanguages() override;
  void ApplyLanguage(int32_t command, uint32_t language) override;
  void ColumnPreviewPage(TPageParams& page, TSectFormat& section) override;
  void ApplyColumns(const TColumnPreset& preset) override;
  std::vector<WideString> ClipboardHistory() override;
  void SetBrushSlot(int slot, int32_t value) override;
  AnsiString BrushStyleName() override;
  std::vector<TFavoriteLink> Favorites() override;
  void OpenFavorite(const std::filesystem::path& target) override;
  void PasteHistoryItem(int index) override;
  // The spelling engine has a spellchecker for the language (its icon in the language menu).
  bool HasSpellchecker(uint32_t language) override;
  // The eight column layouts, the unequal ones fitting the caret's page.
  std::vector<TColumnPreset> ColumnPresets() override;
  // The list gallery (loaded when a gallery menu first asks for it).
  int32_t ListGalleryCount(int group) override;
  WideString ListGalleryName(int group, int32_t index) override;
  void DrawListGalleryTile(int group, int32_t index, TCanvas& canvas, const TRect& rect) override;
  int32_t GalleryListAtCaret(int group) override;
  int32_t CurrentGalleryList(int group) override;
  void SetCurrentGalleryList(int group, int32_t index) override;
  // The format palette (made when the menu first asks for it).
  int32_t FormatPaletteCount() override;
  AnsiString FormatPaletteName(int32_t format) override;
  int32_t DrawFormatPaletteEntry(int32_t format, TCanvas* canvas, bool matching, bool hot, bool showHotKey,
                                 const TRect& rect) override;
  bool FormatPaletteItemMatches(int32_t format) override;
  AnsiString MatchingPaletteFormat() override;
  void ApplyFormatPaletteItem(int32_t format) override;
  // How a palette format is applied.
  TDoc* ActiveDoc() override;
  bool FormatBrushOn() override;
  void ExecuteCommand(int32_t command) override;
  void AfterApply() override;

  // The documents, once their subsystem stands (none before: focus stays with the main window and
  // nothing is active); withdrawn (nullptr) before they go.
  void ProvideDocuments(const TDocDispatcher* documents) { FDocuments = documents; }
  // The Format Brush of the tool commands, whose style name goes once the brush carries formats of
  // its own; withdrawn (nullptr) before the tool commands go.
  void ProvideBrush(TFormatBrush* brush) { FBrush = brush; }

private:
  std::vector<AnsiString> ActiveStyleNames();

  TMainForm& FForm;
  TClipboardManager& FClipboard;
  const TDocDispatcher* FDocuments = nullptr;
  TFormatBrush* FBrush = nullptr;
  const TDoc* FStyleDoc = nullptr;
  std::vector<AnsiString> FStyleNames;
};
