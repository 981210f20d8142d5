#pragma once
// What editing asks of the program, answered by the main window's progress and its
// insert/overwrite switch, the document dispatcher, the command states and the sound scheme.
#include "editing/EditingHost.h"

class ICommandEnvironment;
class TDocDispatcher;
class TLoadUi;

class TShellEditingHost final : public TEditingHost {
public:
  TShellEditingHost(TDocDispatcher& documents, TLoadUi& progress, ICommandEnvironment& environment)
      : FDocuments(documents), FProgress(progress), FEnvironment(environment) {}

  bool ShowingProgress() const override;
  void ShowProgress(const AnsiString& text, int32_t steps) override;
  void StepProgress(int32_t step) override;
  void EndProgress() override;
  void ActivateDocument(TDoc& doc) override;
  void UpdateMainWindow() override;
  void PlayEventSound(int32_t event) override;
  bool OverwriteMode() const override;

private:
  TDocDispatcher& FDocuments;
  TLoadUi& FProgress;
  ICommandEnvironment& FEnvironment;
  bool FShowing = false;
};
