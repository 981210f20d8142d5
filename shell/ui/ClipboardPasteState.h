#pragma once
// What the paste commands' enabled test knows of the clipboard: whether it holds something the
// program can paste and the kind of table selection it came from. Read once after every change
// of the system clipboard (the command manager's stale bit), not at every menu update.
#include <memory>

class QObject;
class TClipboardManager;

class TClipboardPasteState {
public:
  explicit TClipboardPasteState(TClipboardManager& clipboard);
  ~TClipboardPasteState();
  TClipboardPasteState(const TClipboardPasteState&) = delete;
  TClipboardPasteState& operator=(const TClipboardPasteState&) = delete;

  // Something pasteable waits; the command manager's table-selection kind follows the data.
  bool CanPaste();

private:
  TClipboardManager& FClipboard;
  std::unique_ptr<QObject> FWatch;
};
