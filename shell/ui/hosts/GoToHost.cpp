/*
 * Creates the Go To window on demand and hides or refreshes it as documents change. Notifications
 * do nothing until ShowGoTo has made FForm; the window in turn calls back through this host for
 * the active document, commands and warnings.
 */
#include "shell/ui/hosts/GoToHost.h"

#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"

TShellGoToHost::TShellGoToHost(TDocDispatcher& documents, TCommandDispatcher& commands, QWidget& mainForm)
    : FDocuments(documents), FCommands(commands), FMainForm(mainForm) {}

TShellGoToHost::~TShellGoToHost() = default;

void TShellGoToHost::ShowGoTo(int32_t kind) {
  if (!ActiveDocument()) return;
  if (!FForm) FForm = std::make_unique<TGoToForm>(&FMainForm, *this);
  FForm->ShowGoToForm();
  if (kind >= 0) FForm->SelectTarget(kind);
}

void TShellGoToHost::DocumentsChanged() {
  if (!FForm || !FForm->isVisible()) return;
  TDoc* doc = ActiveDocument();
  if (!doc || doc->IsEditingHeaderFooter()) FForm->hide();
}

void TShellGoToHost::HideWindow() {
  if (FForm) FForm->hide();
}

void TShellGoToHost::BookmarksChanged() {
  // The bookmark list matters only while it is on view, so a hidden window or another kind of
  // target is skipped.
  if (FForm && FForm->isVisible() && FForm->Model().Kind() == gkBookmark) FForm->UpdateControls();
}

TDoc* TShellGoToHost::ActiveDocument() { return FDocuments.ActiveDoc(); }

void TShellGoToHost::LeaveHeaderFooter(TDoc& doc) {
  // The scope object lives until the method returns, so it covers the whole command.
  TCommandDocScope commandDoc(doc);
  FCommands.ExecuteCommand(7200);
}

// A sort value of 1 runs 4535; any other value runs 4534.
void TShellGoToHost::BookmarkSortChanged() { FCommands.ExecuteCommand(Options().Internal.BkmkSort == 1 ? 4535 : 4534); }

void TShellGoToHost::ShowRangeMessage(const std::string& text) { ShowWarningMsg(text); }
