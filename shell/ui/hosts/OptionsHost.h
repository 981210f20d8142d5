#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/Colors.h"
#include "core/OptionsHost.h"
#include "core/OverusedWordsData.h"

class TDocDispatcher;
class TMainForm;
class TToolbarManager;

// The option store's host: it places the main window and saves the hot-key tables with the
// options.
class TShellOptionsHost final : public IOptionsHost {
public:
  // The screen the computed defaults follow (the first start's window size among them) is the
  // real one.
  TOptionsEnvironment Environment() const override;
  // What the settings store of the languages' word-usage data once it was parsed.
  std::optional<std::vector<uint8_t>> LangCustomData() const override;
  // Made once the options are loaded; lives as long as the options.
  std::unique_ptr<TOverusedWordsStore> WordUsage;
  void PlaceMainWindow(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t state) override;
  std::optional<std::array<int32_t, 5>> MainWindowPlacement() const override;
  // The Symbols & Characters window's favourites and character, when it was opened.
  std::optional<AnsiString> FavouriteSymbols() const override;
  std::optional<int32_t> SymbolDialogSymbol() const override;
  void SaveOwnSections(TSettingsStorage& storage, TOptionsSaveStage stage) override;
  // The option store's colour scheme is the one the colour manager paints with.
  void ApplyColorScheme(const TColorOptions& colors) override;
  // What the next run reopens: the open project, else the saved documents.
  TReloadDocuments OpenDocuments() const override;
  TMainForm* Form = nullptr;
  const TDocDispatcher* Documents = nullptr;
  TToolbarManager* Toolbars = nullptr;
  TColorScheme Scheme;
};
