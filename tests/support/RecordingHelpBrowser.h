#pragma once
// The desktop's browser as the help manager sees it: the addresses it is handed are kept, the
// clock is the test's to set, and it can refuse as a missing browser does.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/HelpManager.h"

namespace testsupport {

class TRecordingHelpBrowser final : public IHelpBrowser {
public:
  bool OpenAddress(const AnsiString& address) override {
    Opened.push_back(address);
    return Works;
  }
  void CopyAddress(const AnsiString& address) override { Copied.push_back(address); }
  uint64_t TickCount() override { return Now; }

  bool Works = true;
  uint64_t Now = 0;
  std::vector<std::string> Opened, Copied;
};

}  // namespace testsupport
