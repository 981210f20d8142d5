#include "shell/ui/PrintHost.h"

#include <QApplication>
#include <QMdiArea>

#include <algorithm>

#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/Selection.h"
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
  FForm.StartProgress(total, text);
}

void TShellPrintHost::SetProgress(int64_t done) {
  FForm.SetProgress(done);
}

void TShellPrintHost::EndProgress() {
  FForm.EndProgress(false);
}

void TShellPrintHost::SetPrinting(TDoc& doc, bool on) {
  // The job lays the pages out and paints them at the printer's resolution: meanwhile the
  // document windows show the picture of the document area taken before it; afterwards they lay
  // the pages out for themselves again.
  if (on) {
    BeginPrintSnapshot(FForm.MdiArea());
  } else {
    EndPrintSnapshot();
    doc.RepaintViews();
    for (QWidget* widget : FForm.MdiArea().findChildren<QWidget*>()) widget->update();
  }
  FForm.UpdateCommandStates();
}

void TShellPrintHost::PrintAttachedEnvelopes(TDoc& doc) {
  // Every attached envelope is selected, so that the dialog opens on printing them all.
  SelectAttachedEnvelopes(doc);
  doc.RepaintViews();
  CommandManager().Executor().ExecuteCommand(1200);
  // The envelopes stay in the document unselected, with the caret after them: a key pressed next
  // must not replace them.
  TDocRange main;
  GetMainTextRange(doc, main);
  const TPar* last = doc.ParAt(main.End.Par);
  const int32_t end = last ? std::max(last->CharCount() - 1, 0) : 0;
  SetSelection(doc, main.End.Par, end, 0, end, main.End.Par);
  doc.RepaintViews();
}
