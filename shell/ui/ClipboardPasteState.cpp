#include "shell/ui/ClipboardPasteState.h"

#include <QApplication>
#include <QClipboard>
#include <QObject>

#include <string>

#include "platform/Clipboard.h"
#include "shell/CommandManager.h"
#include "window/ClipboardManager.h"

namespace {

// Bit 0 of the command manager's flags: the clipboard changed since its state was read.
constexpr uint32_t kClipboardStale = 0x1;
// How long the paste test waits for another program holding the clipboard.
constexpr int32_t kOpenTimeoutMs = 50;

}  // namespace

TClipboardPasteState::TClipboardPasteState(TClipboardManager& clipboard)
    : FClipboard(clipboard), FWatch(std::make_unique<QObject>()) {
  CommandManager().Flags |= kClipboardStale;
  if (QClipboard* system = QApplication::clipboard())
    QObject::connect(system, &QClipboard::dataChanged, FWatch.get(), [] { CommandManager().Flags |= kClipboardStale; });
}

TClipboardPasteState::~TClipboardPasteState() = default;

bool TClipboardPasteState::CanPaste() {
  TCommandManager& manager = CommandManager();
  if (!(manager.Flags & kClipboardStale)) return manager.ClipboardHasData;
  // Held open by a command under way: what it offers is read without reopening.
  const bool wasOpen = FClipboard.IsOpen();
  if (!wasOpen && !FClipboard.Open(kOpenTimeoutMs)) return manager.ClipboardHasData;
  manager.ClipboardHasData = FClipboard.HasPasteableData();
  manager.TableSelectionKind = 255;
  std::string kind;
  if (FClipboard.GetData(cfTableSelectionType, kind) && !kind.empty()) manager.TableSelectionKind = static_cast<uint8_t>(kind[0]);
  if (!wasOpen) FClipboard.Close();
  manager.Flags &= ~kClipboardStale;
  return manager.ClipboardHasData;
}
