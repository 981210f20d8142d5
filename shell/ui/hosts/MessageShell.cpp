/*
 * Lets the message facility reach the main window, Qt's application state, the sound manager and
 * the optional-message table without knowing them. Status text and command-state changes go
 * straight to the main form, which must outlive this object.
 */
#include "shell/ui/hosts/MessageShell.h"

#include <QApplication>

#include "core/OptionalMessageTable.h"
#include "shell/sounds/SoundManager.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/hosts/SoundManagerHost.h"

// This turns true only when the application object is being destroyed; closing the main window is
// not enough.
bool TShellMessageShell::Terminating() { return QApplication::closingDown(); }

std::string TShellMessageShell::ApplicationTitle() { return "Quillora Word Processor"; }

void TShellMessageShell::BringLastPopupToFront() {
  // With no modal dialog open there is nothing to raise.
  if (QWidget* popup = QApplication::activeModalWidget()) popup->raise();
}

// Qt counts a minimized or covered window as visible too.
bool TShellMessageShell::OwnerWindowVisible() { return FForm.isVisible(); }

void TShellMessageShell::HideOwnerWindow() {}

void TShellMessageShell::PlayEventSound(int eventId) { ::PlayEventSound(eventId, ActiveDocKeyDowns()); }

bool TShellMessageShell::MainFormExists() { return true; }

void TShellMessageShell::SetStatusPanelText(int item, const std::string& text) {
  FForm.SetStatusPanelText(item, QString::fromStdString(text));
}

void TShellMessageShell::InvalidateCommandStates() { FForm.InvalidateCommandStates(); }

void TShellMessageShell::NoteMessageShownDuringEdit() {}

uint16_t TShellMessageShell::OptionalMessageButtons(uint8_t index) { return OptionalMessageButtonSet(index); }
