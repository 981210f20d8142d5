#pragma once
// The picture save dialog answered by a script: each question takes the next answer, then the
// standing answer if there is one, else it is cancelled; an answer without a name takes the
// proposal. The titles and proposals shown are recorded.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/PictureSaving.h"

namespace testsupport {

class TScriptedPictureDialog final : public IPictureSaveDialog {
public:
  struct TAnswer {
    std::filesystem::path FileName;  // empty: the proposal
    int32_t Kind = pskPng;
  };
  std::deque<TAnswer> Answers;
  std::optional<TAnswer> Otherwise;
  std::vector<std::string> Titles;
  std::vector<std::filesystem::path> Offered;

  int Runs() const { return static_cast<int>(Titles.size()); }
  bool Run(const std::string& title, std::filesystem::path& fileName, int32_t& kind) override {
    Titles.push_back(title);
    Offered.push_back(fileName);
    std::optional<TAnswer> answer = Otherwise;
    if (!Answers.empty()) {
      answer = Answers.front();
      Answers.pop_front();
    }
    if (!answer) return false;
    if (!answer->FileName.empty()) fileName = answer->FileName;
    kind = answer->Kind;
    return true;
  }
};

}  // namespace testsupport
