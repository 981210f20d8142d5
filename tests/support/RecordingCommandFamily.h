#pragma once
// A family of commands that records the numbers it was asked to run.
#include <cstdint>
#include <vector>

#include "shell/CommandDispatcher.h"

namespace testsupport {

class TRecordingCommandFamily : public ICommandRangeExecutor {
public:
  std::vector<int32_t> Ran;
  void ExecuteCommand(int32_t command) override { Ran.push_back(command); }
};

}  // namespace testsupport
