#pragma once
// The option store's surroundings as a test sets them: a screen of the size given (its work area
// 40 pixels shorter), day 735000, user "tester"; the main window's placement, the errors and the
// applied options are kept, the documents to reopen are the test's, and the trailing stage writes
// a "Sounds" section. Everything else answers as where no program runs.
#include <array>
#include <cstdint>
#include <vector>

#include "core/OptionsHost.h"
#include "core/SettingsStorage.h"

namespace testsupport {

class TScriptedOptionsHost final : public TPlainOptionsHost {
public:
  TOptionsEnvironment Environment() const override {
    TOptionsEnvironment env;
    env.ScreenWidth = Width;
    env.ScreenHeight = Height;
    env.WorkArea = {0, 0, Width, Height - 40};
    env.Today = 735000;
    env.UserName = "tester";
    return env;
  }
  void PlaceMainWindow(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t state) override {
    Placed = {x, y, cx, cy, state};
  }
  void ReportError(const AnsiString& message) override { Errors.push_back(message); }
  void ApplyOptions(const TOptions& options) override { Applied.push_back(options.General.DocsToKeep); }
  TReloadDocuments OpenDocuments() const override { return Open; }
  void SaveOwnSections(TSettingsStorage& storage, TOptionsSaveStage stage) override {
    if (stage != TOptionsSaveStage::Trailing) return;
    storage.OpenKey("Sounds");
    storage.WriteBool("Mute", true);
  }

  int32_t Width = 1024, Height = 768;
  std::array<int32_t, 5> Placed{};
  std::vector<AnsiString> Errors;
  std::vector<int32_t> Applied;
  TReloadDocuments Open;
};

}  // namespace testsupport
