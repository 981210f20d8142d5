#pragma once
// The desktop and the main window as the file commands see them: the keys held are the test's,
// the folders opened in the file manager and the other requests are recorded.
#include <string>
#include <vector>

#include "shell/commands/FileFamilyExecutor.h"

namespace testsupport {

class TScriptedFileCommandDesktop final : public IFileCommandDesktop {
public:
  bool Ctrl = false, HotKey = false;
  std::vector<std::string> Urls;
  int MainWindowCloses = 0, ClipboardHistoryClears = 0;

  bool OpenLocalUrl(const std::string& url) override {
    Urls.push_back(url);
    return true;
  }
  bool CtrlHeld() override { return Ctrl; }
  bool FromHotKey() override { return HotKey; }
  void CloseMainWindow() override { ++MainWindowCloses; }
  void ClearClipboardHistory() override { ++ClipboardHistoryClears; }
};

}  // namespace testsupport
