/*
 * Carries out the emergency close's requests through the main window, the document entries, the
 * save commands and the clipboard manager. FSavedState links two calls: minimizing stores the
 * window state that restoring sets again, so minimizing has to come first.
 */
#include "shell/ui/hosts/EmergencyHost.h"

#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"

void TShellEmergencyHost::MinimizeMainWindow() {
  FSavedState = FForm.windowState();
  FForm.showMinimized();
}

void TShellEmergencyHost::RestoreMainWindow() {
  FForm.setWindowState(FSavedState);
}

bool TShellEmergencyHost::SaveDocumentAs(TDoc& doc, const std::filesystem::path& name) {
  TOpenDoc* entry = FDocuments.Entry(doc);
  // A document without an entry has no save data to pass on, so it counts as not saved.
  if (!entry) return false;
  TSaveCommands commands = FFileCommands.SaveCommands();
  return ::SaveDocumentAs(doc, entry->Save, commands, name, false) == srSaved;
}

bool TShellEmergencyHost::IsVavuroRuze(const TDoc& doc) { return FClipboard.IsVavuroRuze(doc); }

void TShellEmergencyHost::VavuroRuzeClosed() {
  FClipboard.DiscardVavuroRuze();
}

void TShellEmergencyHost::ResetStatusNesting() {
  if (FForm.StatusMode() != 0) FForm.EndProgress(false);
}
