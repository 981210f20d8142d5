#pragma once
#include "shell/settings/FactSettingsModel.h"

// The program's answers to the factory settings dialog: the other instances are the sockets of
// the user's private runtime folder (each peer's user id checked), asked with the instance
// requests; a test copy is the program file started from an argument list.
class TShellFactSettingsHost final : public IFactSettingsHost {
public:
  std::vector<std::string> OtherInstances() override;
  bool RunsWithoutSettings(const std::string& instance) override;
  void BringToFront(const std::string& instance) override;
  bool StartProgram(const std::vector<std::string>& args) override;
};
