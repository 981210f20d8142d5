#include "shell/ui/hosts/FileCommandDesktop.h"

#include <QUrl>

#include "core/ui/DesktopServices.h"
#include "platform/ui/KeyEvents.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"

bool TShellFileCommandDesktop::OpenLocalUrl(const std::string& url) {
  // A folder or file of this machine, opened by the desktop's file manager; web addresses are
  // not taken here.
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.isLocalFile()) return false;
  return OpenFileOnDesktop(parsed.toLocalFile().toStdString());
}

bool TShellFileCommandDesktop::CtrlHeld() { return IsKeyDown(17); }

bool TShellFileCommandDesktop::FromHotKey() { return HotKeyManager().RunningBinding(); }

void TShellFileCommandDesktop::CloseMainWindow() {
  FForm.close();
}

void TShellFileCommandDesktop::ClearClipboardHistory() {
  FClipboard.ClearHistory();
}
