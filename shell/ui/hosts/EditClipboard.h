#pragma once
#include "shell/commands/EditCommandExecutor.h"

// The edit commands' copy and paste through the clipboard manager. (Copy as web page offers
// what a plain copy offers: the web page among the formats once a writer renders one.)
class TShellEditClipboard final : public IEditClipboard {
public:
  bool CopySelection(TDoc& doc, bool) override;
  void Paste(TDoc& doc, int32_t pasteState, int32_t format) override;
  bool AppendToVavuroRuze(TDoc& doc) override;
  bool EmptyVavuroRuze() override;
  void ToggleVavuroRuzeCollecting() override;
};
