#pragma once
// What a print run needs of the program: the print dialog with the system's printers, the prompt
// between two-sided passes, the status bar's progress, the document windows while the job runs
// and the envelope dialog for envelopes attached to the document.
#include "printing/PrintJob.h"

class TMainForm;
class TDocDispatcher;

class TShellPrintHost final : public IPrintUi {
public:
  // The progress goes to the main window's status bar; its document area is held as a picture
  // while the job runs.
  explicit TShellPrintHost(TMainForm& form) : FForm(form) {}
  bool RunPrintDialog(TDoc& doc, TPrintJobSettings& settings, std::unique_ptr<IPrintDevice>& device) override;
  bool ShowTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass,
                           const TTwoSidedProfile& profile) override;
  void StartProgress(int64_t total, const std::string& text) override;
  void SetProgress(int64_t done) override;
  void EndProgress() override;
  void SetPrinting(TDoc& doc, bool on) override;
  void PrintAttachedEnvelopes(TDoc& doc) override;

private:
  TMainForm& FForm;
};
