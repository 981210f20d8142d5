#include "shell/ui/hosts/FileCommandDesktop.h"

#include "core/ui/DesktopServices.h"
#include "platform/ui/KeyEvents.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"

bool TShellFileCommandDesktop::OpenLocalUrl(const std::string& url) { return OpenUrlOnDesktop(url); }

bool TShellFileCommandDesktop::CtrlHeld() { return IsKeyDown(17); }

bool TShellFileCommandDesktop::FromHotKey() { return HotKeyManager().RunningBinding(); }

void TShellFileCommandDesktop::CloseMainWindow() {
  if (Form) Form->close();
}

void TShellFileCommandDesktop::ClearClipboardHistory() {
  if (Clipboard) Clipboard->ClearHistory();
}
