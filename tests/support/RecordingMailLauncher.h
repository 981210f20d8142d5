#pragma once
// The desktop's mail program: installed or not, starting or not, and what it was handed.
#include <string>
#include <vector>

#include "shell/commands/SendDocuments.h"

namespace testsupport {

class TRecordingMailLauncher final : public IMailLauncher {
public:
  bool Installed = true, Starts = true;
  std::vector<std::vector<std::string>> Calls;

  bool Available() override { return Installed; }
  bool Launch(const std::vector<std::string>& args) override {
    Calls.push_back(args);
    return Starts;
  }
};

}  // namespace testsupport
