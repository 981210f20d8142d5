#pragma once
// The toolbars as the "Toolbars" dialog sees them: settings of their own (the built-in ones at
// first), the shown set, and every apply and switch kept in order.
#include <string>
#include <vector>

#include "shell/toolbars/CustomizeToolbarModel.h"

namespace testsupport {

class TRecordingToolbarCustomizeHost final : public IToolbarCustomizeHost {
public:
  TRecordingToolbarCustomizeHost() { Settings.SetDefaults(); }
  const TToolbarSettings& CurrentSettings() override { return Settings; }
  bool AlternativeShown() override { return Alternative; }
  void ApplySettings(const TToolbarSettings& settings) override {
    Settings.Assign(settings);
    Calls.push_back("apply");
  }
  void SwitchToolbars() override {
    Alternative = !Alternative;
    Calls.push_back("switch");
  }

  TToolbarSettings Settings;
  bool Alternative = false;
  std::vector<std::string> Calls;
};

}  // namespace testsupport
