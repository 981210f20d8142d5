#pragma once
// The save dialog answered by a script: each question takes the next answer (an empty name
// cancels), then the standing answer if there is one, else it is cancelled; what each question
// offered is recorded.
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "files/DocFormats.h"
#include "files/SaveCommands.h"

namespace testsupport {

class TScriptedSaveDialog final : public ISaveDocDialog {
public:
  struct TAnswer {
    std::filesystem::path FileName;  // empty: cancel
    int32_t Format = kFormatRtf;
  };
  std::deque<TAnswer> Answers;
  std::optional<TAnswer> Otherwise;
  std::vector<TSaveDialogRequest> Offered;

  bool Run(TSaveDialogRequest& request) override {
    Offered.push_back(request);
    std::optional<TAnswer> answer = Otherwise;
    if (!Answers.empty()) {
      answer = Answers.front();
      Answers.pop_front();
    }
    if (!answer || answer->FileName.empty()) return false;
    request.FileName = answer->FileName;
    request.Format = answer->Format;
    return true;
  }
};

}  // namespace testsupport
