#include "editing/PasteClipboard.h"

#include <stdexcept>

namespace {
TPasteClipboard* gClipboard = nullptr;
}  // namespace

TPasteClipboard::~TPasteClipboard() = default;

void RegisterPasteClipboard(TPasteClipboard* clipboard) { gClipboard = clipboard; }

TPasteClipboard& PasteClipboard() {
  if (!gClipboard) throw std::logic_error("pasting from the clipboard needs the clipboard manager, and none is registered");
  return *gClipboard;
}
