#pragma once
// The installation's system: the mount table of /proc/self/mountinfo with the removable media
// /sys reports, programs started detached from an argument list, folders shown by the desktop.
#include "shell/desktop/InstallToModel.h"

class TSystemInstallHost final : public IInstallHost {
public:
  std::vector<TInstallDrive> Drives() override;
  int64_t StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool ProgramRunning(int64_t pid) override;
  void OpenFolder(const std::string& folder) override;
};
