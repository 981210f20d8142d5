#pragma once
// The desktop's helper programs (xdg-mime, update-desktop-database …) recorded instead of run.
#include <string>
#include <vector>

#include "shell/desktop/FileAssociations.h"

namespace testsupport {

class TRecordingHelperRunner final : public IHelperRunner {
public:
  // Each run as its program followed by its arguments.
  std::vector<std::vector<std::string>> Runs;
  int ExitCode = 0;
  std::string Output;

  int Run(const std::string& program, const std::vector<std::string>& args, std::string* output) override {
    Runs.push_back({program});
    Runs.back().insert(Runs.back().end(), args.begin(), args.end());
    if (output) *output = Output;
    return ExitCode;
  }
};

}  // namespace testsupport
