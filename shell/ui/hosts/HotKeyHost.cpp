/*
 * Carries out what key bindings ask for by passing it on to the document's styles, the editing
 * commands, the format palette, the symbol host, the toolbars or the key filter. It holds nothing
 * but references, so the objects behind them must outlive it. StyleIndexOfKey gives the index that
 * ApplyStyle puts into the editing command.
 */
#include "shell/ui/hosts/HotKeyHost.h"

#include <stdexcept>

#include "document/Doc.h"
#include "document/StyleList.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "platform/ui/KeyEvents.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/DocArea.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/ToolbarManager.h"
#include "window/DocForm.h"

bool TShellHotKeyHost::IsDocWindowLive(TDoc& doc) {
  // The cast gives null both for no window and for a window of another type; the document area
  // answers for these.
  if (const auto* form = dynamic_cast<const TDocForm*>(doc.Window())) return form->IsLive();
  return FArea.IsLive(doc);
}

int32_t TShellHotKeyHost::StyleIndexOfKey(TDoc& doc, uint32_t key) { return doc.Styles().IndexOfHotKey(key); }

void TShellHotKeyHost::ApplyStyle(TDoc& doc, int32_t styleIndex) {
  TApplyStyleArgs args;
  args.Style = styleIndex;
  args.Reset = 1;
  ::ExecuteCommand(doc, args);
}

void TShellHotKeyHost::InsertSymbol(TDoc& doc, int32_t code, const AnsiString& font) {
  FSymbols.InsertSymbolInto(doc, static_cast<char16_t>(code), font);
}

bool TShellHotKeyHost::ApplyFormatPaletteKey(uint32_t key) {
  // An unbound key gives -1 and the result false, with nothing applied. Index 0 is a real format,
  // so the test is for below zero.
  const int32_t format = FormatPaletteUsesKey(key) ? FormatPalette().IndexOfHotKey(key) : -1;
  if (format < 0) return false;
  ::ApplyFormatPaletteItem(FormatPalette(), format, FPaletteHost);
  return true;
}

bool TShellHotKeyHost::FormatPaletteUsesKey(uint32_t key) { return FormatPalette().IndexOfHotKey(key) >= 0; }

void TShellHotKeyHost::InsertCharByCode(TDoc& doc, const AnsiString& code) {
  if (auto* form = dynamic_cast<TDocForm*>(doc.Window())) form->InsertCharByCode(code);
}

void TShellHotKeyHost::SetToolColor(bool, int32_t) {
  // The colour is the option the buttons read already.
  FToolbars.RefreshToolbars();
}

void TShellHotKeyHost::ToolbarKeyDown(uint8_t key, uint8_t shift) {
  FToolbars.KeyDown(key, shift);
}

void TShellHotKeyHost::ToolbarKeyUp(uint8_t key, uint8_t shift) {
  FToolbars.KeyUp(key, shift);
}

void TShellHotKeyHost::RegisterGlobalKey(int32_t id, uint32_t key) { FFilter.RegisterGlobalKey(id, key); }

void TShellHotKeyHost::UnregisterGlobalKey(int32_t id) { FFilter.UnregisterGlobalKey(id); }

// The leading :: picks the platform's function; without it the method would call itself without
// end.
bool TShellHotKeyHost::IsAltGrDown() { return ::IsAltGrDown(); }
