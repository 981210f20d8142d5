#pragma once
// The factory settings host recorded: the other instances it answers with (and which of them run
// without settings), the instances brought to the front and the programs started.
#include <set>
#include <string>
#include <vector>

#include "shell/settings/FactSettingsModel.h"

namespace testsupport {

class TRecordingFactSettingsHost final : public IFactSettingsHost {
public:
  std::vector<std::string> Others;
  std::set<std::string> WithoutSettings;
  bool StartSucceeds = true;
  std::vector<std::string> Fronted;
  std::vector<std::vector<std::string>> Started;

  std::vector<std::string> OtherInstances() override { return Others; }
  bool RunsWithoutSettings(const std::string& instance) override { return WithoutSettings.count(instance) > 0; }
  void BringToFront(const std::string& instance) override { Fronted.push_back(instance); }
  bool StartProgram(const std::vector<std::string>& args) override {
    Started.push_back(args);
    return StartSucceeds;
  }
};

}  // namespace testsupport
