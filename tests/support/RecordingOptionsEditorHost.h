#pragma once
// The Options dialog's host recorded: what it was asked, in order, and the answers a test sets.
#include <string>
#include <vector>

#include "core/Options.h"
#include "shell/settings/OptionsEditorModel.h"

namespace testsupport {

class TRecordingOptionsEditorHost final : public IOptionsEditorHost {
public:
  std::vector<AnsiString> Fonts{"Arial", "Times New Roman", "Verdana"};
  bool InFullScreen = false;
  int SaveError = 0;
  // Each call by name ("colors smart", "toolbars rebuilt", "command 7000" ...).
  std::vector<std::string> Calls;
  // The "Colors2" text the live options held at each colour application.
  std::vector<AnsiString> AppliedColors;
  const TOptions* Live = nullptr;
  TOptions SavedToFile;
  std::string SavedFileName;

  std::vector<AnsiString> FavoriteFonts() override { return Fonts; }
  void SetFavoriteFonts(const std::vector<AnsiString>& fonts) override {
    Fonts = fonts;
    Calls.push_back("favourite fonts");
  }
  void ApplyColorScheme(bool smartColors) override {
    Calls.push_back(smartColors ? "colors smart" : "colors plain");
    if (Live) AppliedColors.push_back(Live->Colors.Colors2);
  }
  void ApplyOptions() override { Calls.push_back("apply options"); }
  void RefreshToolbars(bool rebuild) override { Calls.push_back(rebuild ? "toolbars rebuilt" : "toolbars refreshed"); }
  bool FullScreen() override { return InFullScreen; }
  void RunCommand(int32_t command) override { Calls.push_back("command " + std::to_string(command)); }
  void SetFileDropTarget(bool accept) override { Calls.push_back(accept ? "drops accepted" : "drops refused"); }
  int SaveToIniFile(const TOptions& options, const std::string& fileName) override {
    Calls.push_back("saved to file");
    SavedToFile = options;
    SavedFileName = fileName;
    return SaveError;
  }
};

}  // namespace testsupport
