#pragma once
// The clipboard as the Calculate command fills it: every result text, in order; each put succeeds.
#include <vector>

#include "editing/Calculator.h"

namespace testsupport {

class TRecordingCalculationClipboard final : public TCalculationClipboard {
public:
  std::vector<AnsiString> Results;

  bool PutResult(const AnsiString& text) override {
    Results.push_back(text);
    return true;
  }
};

}  // namespace testsupport
