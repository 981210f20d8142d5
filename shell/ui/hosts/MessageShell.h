#pragma once
#include "core/MessageServices.h"

class TMainForm;

// The main window as the message facility sees it.
class TShellMessageShell final : public IMessageShell {
public:
  explicit TShellMessageShell(TMainForm& form) : FForm(form) {}
  bool Terminating() override;
  std::string ApplicationTitle() override;
  void BringLastPopupToFront() override;
  bool OwnerWindowVisible() override;
  void HideOwnerWindow() override;
  // Through the sound manager, with the active document window's held keys.
  void PlayEventSound(int eventId) override;
  bool MainFormExists() override;
  void SetStatusPanelText(int item, const std::string& text) override;
  void InvalidateCommandStates() override;
  void NoteMessageShownDuringEdit() override;
  // From the optional-message table (core/OptionalMessageTable.h).
  uint16_t OptionalMessageButtons(uint8_t index) override;

private:
  TMainForm& FForm;
};
