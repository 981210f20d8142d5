#pragma once
// The toolbars' view of the main window: focus goes back to the active document window, the
// command states are the main window's, the undo and redo hints come from its menu.
#include "shell/ui/ToolbarManager.h"

class TDocDispatcher;
class TMainForm;

class TMainFormToolbarHost final : public IToolbarHost {
public:
  explicit TMainFormToolbarHost(TMainForm& form) : FForm(form) {}

  void FocusDocument() override;
  void UpdateCommandStates() override;
  AnsiString MenuCaption(int32_t command) override;
  QMenu* ContextMenu() override;
  void OpenRecentFile(int32_t command, int index) override;
  std::vector<WideString> ClipboardHistory() override;
  void PasteHistoryItem(int index) override;

  const TDocDispatcher* Documents = nullptr;

private:
  TMainForm& FForm;
};
