#pragma once
// The installation's system surroundings as a test sets them: a mount table of the test's own
// (a folder it made can be presented as removable media), the programs it would start recorded
// instead of run (each ends at once), the folders shown in the file manager recorded.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/desktop/InstallToModel.h"

namespace testsupport {

class TFixedInstallHost final : public IInstallHost {
public:
  std::vector<TInstallDrive> Table;
  // Each start as its program followed by its arguments.
  std::vector<std::vector<std::string>> Started;
  // Runs at each start, while the started program would be reading its arguments.
  std::function<void(const std::vector<std::string>& args)> OnStart;
  bool StartFails = false;
  std::vector<std::string> Opened;

  std::vector<TInstallDrive> Drives() override { return Table; }
  int64_t StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    Started.push_back({program});
    Started.back().insert(Started.back().end(), args.begin(), args.end());
    if (StartFails) return 0;
    if (OnStart) OnStart(args);
    return 4242;
  }
  bool ProgramRunning(int64_t) override { return false; }
  void OpenFolder(const std::string& folder) override { Opened.push_back(folder); }
};

}  // namespace testsupport
