#pragma once
// The command manager's executor for tests of what asks it: the commands enabled are those
// listed (or every one), and the commands run, with a text or a number too, are recorded in
// order; OnRun sees each as it runs.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "shell/CommandManager.h"

namespace testsupport {

class TRecordingExecutor final : public ICommandExecutor {
public:
  bool AllEnabled = false;
  std::set<int32_t> Enabled;
  std::vector<int32_t> Ran;
  std::function<void(int32_t)> OnRun;

  void ExecuteCommand(int32_t command) override { Record(command); }
  void ExecuteCommandWithText(int32_t command, const AnsiString&) override { Record(command); }
  void ExecuteCommandWithNumber(int32_t command, int32_t) override { Record(command); }
  bool IsCommandEnabled(int32_t command) override { return AllEnabled || Enabled.count(command) > 0; }

private:
  void Record(int32_t command) {
    Ran.push_back(command);
    if (OnRun) OnRun(command);
  }
};

}  // namespace testsupport
