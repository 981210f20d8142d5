#pragma once
// How the font manager talks to the user, recorded: each information text, and each optional
// question as "<index>:<text>", answered with the test's Answer (Yes unless set otherwise).
#include <string>
#include <vector>

#include "core/FontManager.h"

namespace testsupport {

class TRecordingFontMessages final : public TFontMessages {
public:
  std::vector<std::string> Shown, Asked;
  bool Answer = true;

  void ShowInformation(const std::string& text) override { Shown.push_back(text); }
  bool AskOptional(int index, const std::string& text) override {
    Asked.push_back(std::to_string(index) + ":" + text);
    return Answer;
  }
};

}  // namespace testsupport
