#pragma once
// The AutoCorrect pop-up of a whole-document run: every description shown is recorded; the
// answers come from Answers in order, Cancel when they run out.
#include <cstdint>
#include <vector>

#include "language/AutocorrectDocument.h"

namespace testsupport {

class TScriptedAutocorrectPopup final : public TAutocorrectPopup {
public:
  std::vector<int> Answers;
  std::vector<WideString> Asked;

  int Ask(const WideString& description, const AnsiString&, int32_t, const std::function<void(bool)>&) override {
    Asked.push_back(description);
    if (Answers.empty()) return aaCancel;
    const int answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
  }
  void BeginRun() override { ++Runs; }
  void EndRun() override { ++EndedRuns; }
  // The answers of the polls between paragraphs, in order; none when they run out.
  std::vector<int> PollAnswers;
  int Poll() override {
    ++Polls;
    if (PollAnswers.empty()) return aaNone;
    const int answer = PollAnswers.front();
    PollAnswers.erase(PollAnswers.begin());
    return answer;
  }
  int Runs = 0, EndedRuns = 0, Polls = 0;
};

}  // namespace testsupport
