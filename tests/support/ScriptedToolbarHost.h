/*
 * Answers the toolbar code's questions from public fields or constants and turns many of its
 * actions into counts and list entries, so a test can run toolbars without opening, pasting or
 * applying anything. A test sets the fields before the call that reads them, then checks the
 * records. The two sides are not linked: applying a language, for instance, leaves Layouts and
 * ActiveLayout as they were. No method clears a record, so a test with several steps compares
 * against earlier counts or clears them itself.
 */
#pragma once
// The toolbars' surroundings as a test sets them: a clock the test moves, the keyboard layouts,
// recent documents and clipboard history it lists, no list galleries, a format palette of format
// 0 alone and the six layouts of equal columns; what the toolbars ask for is recorded.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/ui/ToolbarManager.h"

namespace testsupport {

class TScriptedToolbarHost final : public IToolbarHost {
public:
  // Time stands still until a test writes here: going from 1000 to 1501 puts 501 between two
  // TickCount readings, just over the 500 that DoubleClickTime answers.
  uint32_t Now = 1000;
  std::vector<TLayoutName> Layouts{"English (United States)", "German (Germany)", "Russian (Russia)"};
  int ActiveLayout = 0;
  std::vector<std::string> Recent;  // the recent documents (120)
  std::vector<WideString> History;
  // Recorded.
  int StateRefreshes = 0, FocusReturns = 0;
  std::vector<std::pair<int32_t, int>> Opened;
  std::vector<int> Pasted;
  std::vector<std::filesystem::path> FavoritesOpened;
  std::vector<std::pair<int32_t, uint32_t>> LanguagesApplied;
  std::vector<int32_t> PaletteItemsApplied;

  void FocusDocument() override { ++FocusReturns; }
  void UpdateCommandStates() override { ++StateRefreshes; }
  AnsiString MenuCaption(int32_t) override { return {}; }
  QMenu* ContextMenu() override { return nullptr; }
  // The items keep the states the toolbar manager gave them.
  void UpdateMenuStates(QMenu&) override {}
  uint32_t TickCount() override { return Now; }
  uint32_t DoubleClickTime() override { return 500; }
  bool StyleListChanged() override { return false; }
  void ClearStyleListChanged() override {}
  // The index goes out through active and is not checked against Layouts, so a test that shortens
  // the list must keep ActiveLayout within it.
  std::vector<TLayoutName> KeyboardLayoutNames(int& active) override {
    active = ActiveLayout;
    return Layouts;
  }
  std::vector<uint32_t> RecentLanguages() override { return {}; }
  void ApplyLanguage(int32_t command, uint32_t language) override { LanguagesApplied.emplace_back(command, language); }
  bool HasSpellchecker(uint32_t) override { return false; }
  std::vector<TColumnPreset> ColumnPresets() override { return toolbarhost::EqualColumnPresets(); }
  void ColumnPreviewPage(TPageParams& page, TSectFormat& section) override { toolbarhost::ColumnPreviewPage(page, section); }
  // The chosen columns are dropped without a record.
  void ApplyColumns(const TColumnPreset&) override {}
  int32_t ListGalleryCount(int) override { return 0; }
  WideString ListGalleryName(int, int32_t) override { return {}; }
  void DrawListGalleryTile(int, int32_t, TCanvas&, const TRect&) override {}
  int32_t GalleryListAtCaret(int) override { return kUndefined; }
  int32_t CurrentGalleryList(int) override { return 0; }
  void SetCurrentGalleryList(int, int32_t) override {}
  int32_t FormatPaletteCount() override { return 1; }
  AnsiString FormatPaletteName(int32_t) override { return {}; }
  // Nothing is drawn and the canvas pointer is never touched, so null is acceptable here.
  int32_t DrawFormatPaletteEntry(int32_t, TCanvas*, bool, bool, bool, const TRect&) override { return 0; }
  bool FormatPaletteItemMatches(int32_t) override { return false; }
  AnsiString MatchingPaletteFormat() override { return {}; }
  void ApplyFormatPaletteItem(int32_t format) override { PaletteItemsApplied.push_back(format); }
  void SetBrushSlot(int, int32_t) override {}
  AnsiString BrushStyleName() override { return {}; }
  std::vector<TFavoriteLink> Favorites() override { return {}; }
  void OpenFavorite(const std::filesystem::path& target) override { FavoritesOpened.push_back(target); }
  std::vector<WideString> ClipboardHistory() override { return History; }
  void PasteHistoryItem(int index) override { Pasted.push_back(index); }
  // With two names in Recent, command 120 gets both and any other command an empty list.
  std::vector<std::string> RecentFiles(int32_t command) override { return command == 120 ? Recent : std::vector<std::string>(); }
  // Keeps the command beside the index, without checking either against Recent.
  void OpenRecentFile(int32_t command, int index) override { Opened.emplace_back(command, index); }
};

}  // namespace testsupport
