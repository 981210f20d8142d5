#pragma once
// The print command's dialogs, scripted by a test: the print dialog answers with Settings (or is
// cancelled) and lends the recording device unless told not to; the turn-the-stack prompt is
// answered OK; the printing flags and the attached envelopes asked for are recorded.
#include <memory>
#include <vector>

#include "platform/RecordingPrintDevice.h"
#include "printing/PrintJob.h"
#include "LentPrintDevice.h"

namespace testsupport {

class TScriptedPrintUi final : public IPrintUi {
public:
  explicit TScriptedPrintUi(TRecordingPrintDevice& device) : FDevice(device) {}
  bool RunPrintDialog(TDoc&, TPrintJobSettings& settings, std::unique_ptr<IPrintDevice>& device) override {
    ++Dialogs;
    settings = Settings;
    if (!Accept) return false;
    if (GiveDevice) device = std::make_unique<TLentPrintDevice>(FDevice);
    return true;
  }
  bool ShowTurnStackPrompt(const std::string&, int32_t, int32_t, const TTwoSidedProfile&) override { return true; }
  void StartProgress(int64_t, const std::string&) override {}
  void SetProgress(int64_t) override {}
  void EndProgress() override {}
  void SetPrinting(TDoc&, bool on) override { Printing.push_back(on); }
  void PrintAttachedEnvelopes(TDoc&) override { ++Envelopes; }

  TPrintJobSettings Settings;
  bool Accept = true;
  bool GiveDevice = true;
  int Dialogs = 0, Envelopes = 0;
  std::vector<bool> Printing;

private:
  TRecordingPrintDevice& FDevice;
};

}  // namespace testsupport
