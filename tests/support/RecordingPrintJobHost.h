#pragma once
// The person at the printer during a print job: turns the stack over when asked (or cancels at a
// chosen pass) and watches the progress.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/PrintJob.h"

namespace testsupport {

class TRecordingPrintJobHost final : public IPrintJobHost {
public:
  struct TPrompt {
    std::string Printer;
    int32_t Sheets;
    int32_t Pass;
    bool operator==(const TPrompt&) const = default;
  };
  std::vector<TPrompt> Prompts;
  int32_t CancelAtPass = -1;  // the pass whose prompt is cancelled; -1 none
  int64_t ProgressTotal = 0, ProgressDone = 0;
  int32_t ProgressEnded = 0;

  bool ShowTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass,
                           const TTwoSidedProfile&) override {
    Prompts.push_back({printer, sheets, pass});
    return CancelAtPass < 0 || pass < CancelAtPass;
  }
  void StartProgress(int64_t total, const std::string&) override { ProgressTotal = total; }
  void SetProgress(int64_t done) override { ProgressDone = done; }
  void EndProgress() override { ++ProgressEnded; }
};

}  // namespace testsupport
