/*
 * Passes the edit commands on to the global clipboard functions; the only state changed directly
 * is the clipboard manager's collecting switch, inverted on each toggle.
 */
#include "shell/ui/hosts/EditClipboard.h"

#include "window/ClipboardManager.h"
#include "window/VavuroRuzeCommands.h"

bool TShellEditClipboard::CopySelection(TDoc& doc, bool) { return CopyToClipboard(doc); }

void TShellEditClipboard::Paste(TDoc& doc, int32_t pasteState, int32_t format) {
  PasteFromClipboard(doc, pasteState, format);
}

// The :: picks the global function; without it the method would call itself.
bool TShellEditClipboard::AppendToVavuroRuze(TDoc& doc) { return ::AppendToVavuroRuze(doc); }

bool TShellEditClipboard::EmptyVavuroRuze() { return ::EmptyVavuroRuze(); }

void TShellEditClipboard::ToggleVavuroRuzeCollecting() {
  ClipboardManager().VavuroRuzeCollecting = !ClipboardManager().VavuroRuzeCollecting;
}
