#pragma once
#include "shell/settings/OptionsEditorModel.h"

class TCommandDispatcher;
class TDocDispatcher;
class TFullScreen;
class TMainForm;
class TShellOptionsHost;
class TToolbarManager;

// What the Options dialog asks of the running program: the font manager's favourites, the
// option store, the palette and what paints with it, the toolbars and full screen.
class TShellOptionsEditorHost final : public IOptionsEditorHost {
public:
  TShellOptionsEditorHost(TMainForm& form, TToolbarManager& toolbars, TShellOptionsHost& optionStoreHost,
                          TCommandDispatcher& dispatcher, const TFullScreen& screen, TDocDispatcher& documents)
      : FForm(form), FToolbars(toolbars), FOptionStoreHost(optionStoreHost), FDispatcher(dispatcher), FScreen(screen),
        FDocuments(documents) {}
  std::vector<AnsiString> FavoriteFonts() override;
  void SetFavoriteFonts(const std::vector<AnsiString>& fonts) override;
  // The main window's widgets repaint at once, while the dialog's smart-colour value holds.
  void ApplyColorScheme(bool smartColors) override;
  // The option store applies them; every document window is laid out and painted again (rulers
  // in the new unit, special symbols, field shading).
  void ApplyOptions() override;
  void RefreshToolbars(bool rebuild) override;
  bool FullScreen() override;
  void RunCommand(int32_t command) override;
  void SetFileDropTarget(bool accept) override;
  int SaveToIniFile(const TOptions& options, const std::string& fileName) override;


private:
  TMainForm& FForm;
  TToolbarManager& FToolbars;
  TShellOptionsHost& FOptionStoreHost;
  TCommandDispatcher& FDispatcher;
  const TFullScreen& FScreen;
  TDocDispatcher& FDocuments;
};
