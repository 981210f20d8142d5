#pragma once
// The question about a word's case: every set of forms shown is recorded; it answers Answer
// (1 to 3), or cancels when Answer is 0.
#include <cstdint>
#include <vector>

#include "language/WordCase.h"

namespace testsupport {

class TScriptedWordCaseQuestion final : public TWordCaseQuestion {
public:
  int Answer = 0;
  std::vector<TWordCaseForms> Shown;

  bool Ask(const TWordCaseForms& forms, int32_t, int& choice) override {
    Shown.push_back(forms);
    if (Answer == 0) return false;
    choice = Answer;
    return true;
  }
};

}  // namespace testsupport
