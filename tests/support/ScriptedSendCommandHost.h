#pragma once
// The Zip commands' file name dialog as a test scripts it: the names proposed are kept, the answer
// given back (empty: cancelled).
#include <filesystem>
#include <string>
#include <vector>

#include "shell/commands/SendDocuments.h"

namespace testsupport {

class TScriptedSendCommandHost final : public ISendCommandHost {
public:
  std::filesystem::path AskZipFileName(const std::string& proposed) override {
    Proposed.push_back(proposed);
    return Answer;
  }
  std::vector<std::string> Proposed;
  std::filesystem::path Answer;
};

}  // namespace testsupport
