/*
 * Hands paste code the one registered clipboard manager, and throws while there is none.
 */
#include "editing/PasteClipboard.h"

#include <stdexcept>

namespace {
// Not owned: never deleted here, and registering again replaces it, with null clearing it.
TPasteClipboard* gPasteClipboard = nullptr;
}  // namespace

TPasteClipboard::~TPasteClipboard() = default;

void RegisterPasteClipboard(TPasteClipboard* clipboard) { gPasteClipboard = clipboard; }

TPasteClipboard& PasteClipboard() {
  if (!gPasteClipboard) throw std::logic_error("pasting from the clipboard needs the clipboard manager, and none is registered");
  return *gPasteClipboard;
}
