#pragma once
// The help windows as the help commands see them: what was asked is kept, nothing shows.
#include <cstdint>
#include <vector>

#include "shell/commands/HelpCommands.h"

namespace testsupport {

class TRecordingHelpCommandHost final : public IHelpCommandHost {
public:
  void ShowHelp(int32_t topic) override { Topics.push_back(topic); }
  void ShowTips() override { ++Tips; }
  void CheckForUpdates() override { ++UpdateChecks; }
  void ShowAbout() override { ++Abouts; }
  std::vector<int32_t> Topics;
  int Tips = 0, UpdateChecks = 0, Abouts = 0;
};

}  // namespace testsupport
