#pragma once
#include "shell/HelpManager.h"

// Help pages open in the desktop's browser (file, http and https addresses only); the clock is the
// system's steady clock.
class TShellHelpBrowser final : public IHelpBrowser {
public:
  bool OpenAddress(const AnsiString& address) override;
  void CopyAddress(const AnsiString& address) override;
  uint64_t TickCount() override;
};
