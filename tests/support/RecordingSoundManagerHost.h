#pragma once
// The sound manager's host for tests: records the system beeps asked for and carries the
// shut-down switch.
#include <vector>

#include "shell/sounds/SoundManager.h"

namespace testsupport {

class TRecordingSoundManagerHost final : public ISoundManagerHost {
public:
  std::vector<int> Beeps;  // icon types
  bool ShutDown = false;

  void MessageBeep(int iconType) override { Beeps.push_back(iconType); }
  bool ShutDownSwitch() override { return ShutDown; }
};

}  // namespace testsupport
