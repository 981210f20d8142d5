#include "shell/ui/PrintHost.h"

#include <QApplication>
#include <QMdiArea>

#include "document/Doc.h"
#include "editing/Envelopes.h"
#include "printing/ui/PrintDialog.h"
#include "printing/ui/TwoSidedForms.h"
#include "shell/CommandManager.h"
#include "shell/ui/MainForm.h"
#include "window/ui/PrintSnapshot.h"

bool TShellPrintHost::RunPrintDialog(TDoc& doc, TPrintJobSettings& settings, std::unique_ptr<IPrintDevice>& device) {
  TPrintDialogRequest request;
  request.EnvelopePages = CountEnvelopePages(doc);
  return ::RunPrintDialog(doc, request, settings, device);
}

bool TShellPrintHost::ShowTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass,
                                          const TTwoSidedProfile& profile) {
  return ::ShowTurnStackPrompt(printer, sheets, pass, profile);
}

void TShellPrintHost::StartProgress(int64_t total, const std::string& text) {
  if (Form) Form->StartProgress(total, text);
}

void TShellPrintHost::SetProgress(int64_t done) {
  if (Form) Form->SetProgress(done);
}

void TShellPrintHost::EndProgress() {
  if (Form) Form->EndProgress(false);
}

void TShellPrintHost::SetPrinting(TDoc& doc, bool on) {
  // The job lays the pages out and paints them at the printer's resolution: meanwhile the
  // document windows show the picture of the document area taken before it; afterwards they lay
  // the pages out for themselves again.
  if (on) {
    if (Form) BeginPrintSnapshot(Form->MdiArea());
  } else {
    EndPrintSnapshot();
    doc.RepaintViews();
    if (Form)
      for (QWidget* widget : Form->MdiArea().findChildren<QWidget*>()) widget->update();
  }
  if (Form) Form->UpdateCommandStates();
}

void TShellPrintHost::PrintAttachedEnvelopes(TDoc& doc) {
  // Every attached envelope is selected, so that the dialog opens on printing them all.
  SelectAttachedEnvelopes(doc);
  doc.RepaintViews();
  CommandManager().Executor().ExecuteCommand(1200);
}
