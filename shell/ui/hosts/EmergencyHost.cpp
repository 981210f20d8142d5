#include "shell/ui/hosts/EmergencyHost.h"

#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"

void TShellEmergencyHost::MinimizeMainWindow() {
  if (!FForm) return;
  FSavedState = FForm->windowState();
  FForm->showMinimized();
}

void TShellEmergencyHost::RestoreMainWindow() {
  if (FForm) FForm->setWindowState(FSavedState);
}

bool TShellEmergencyHost::SaveDocumentAs(TDoc& doc, const std::filesystem::path& name) {
  TOpenDoc* entry = Documents ? Documents->Entry(doc) : nullptr;
  if (!entry || !FileCommands) return false;
  TSaveCommands commands = FileCommands->SaveCommands();
  return ::SaveDocumentAs(doc, entry->Save, commands, name, false) == srSaved;
}

bool TShellEmergencyHost::IsVavuroRuze(const TDoc& doc) { return Clipboard && Clipboard->IsVavuroRuze(doc); }

void TShellEmergencyHost::VavuroRuzeClosed() {
  if (Clipboard) Clipboard->DiscardVavuroRuze();
}

void TShellEmergencyHost::ResetStatusNesting() {
  if (FForm && FForm->StatusMode() != 0) FForm->EndProgress(false);
}
