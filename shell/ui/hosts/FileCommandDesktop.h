#pragma once
#include "shell/commands/FileFamilyExecutor.h"

class TClipboardManager;
class TMainForm;

// What the file commands hand to the desktop and the main window.
class TShellFileCommandDesktop final : public IFileCommandDesktop {
public:
  TShellFileCommandDesktop(TMainForm& form, TClipboardManager& clipboard) : FForm(form), FClipboard(clipboard) {}
  bool OpenLocalUrl(const std::string& url) override;
  bool CtrlHeld() override;
  bool FromHotKey() override;
  void CloseMainWindow() override;
  void ClearClipboardHistory() override;

private:
  TMainForm& FForm;
  TClipboardManager& FClipboard;
};
