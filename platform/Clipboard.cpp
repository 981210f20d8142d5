/*
 * Names the registered clipboard formats and keeps an in-memory clipboard whose content is
 * replaced as one list, each replacement advancing the sequence number and setting whether the
 * program owns it.
 */
#include "platform/Clipboard.h"

const char* ClipFormatName(int32_t format) {
  switch (format) {
    case cfRichText: return "Rich Text Format";
    case cfHtml: return "HTML Format";
    case cfColumnBlock: return "Column Block";
    case cfNonWholeWords: return "Non-whole Words";
    case cfTableSelectionType: return "Table Selection Type";
    case cfClipLibrary: return "QULCLIPLIB";
    case cfFileGroupDescriptor: return "FileGroupDescriptor";
    case cfFileContents: return "FileContents";
    default: return "";
  }
}

TClipboard::~TClipboard() = default;

bool TMemoryClipboard::Acquire() {
  if (FHeld) return false;
  // A refusal here uses up one count, so BusyCount = 2 makes two calls fail and the third succeed;
  // a refusal because the clipboard is already held leaves the count alone.
  if (BusyCount > 0) {
    --BusyCount;
    return false;
  }
  FHeld = true;
  return true;
}

void TMemoryClipboard::Release() { FHeld = false; }

std::vector<int32_t> TMemoryClipboard::OfferedFormats() {
  std::vector<int32_t> formats;
  for (const TClipItem& item : FItems) formats.push_back(item.first);
  return formats;
}

bool TMemoryClipboard::ReadFormat(int32_t format, std::string& bytes) {
  // The first entry of a format wins should the list hold it twice; bytes stays untouched when
  // none matches.
  for (const TClipItem& item : FItems)
    if (item.first == format) {
      bytes = item.second;
      return true;
    }
  return false;
}

void TMemoryClipboard::Publish(const std::vector<TClipItem>& items) {
  FItems = items;
  ++FSequence;
  FOwned = true;
}

void TMemoryClipboard::SetForeignContent(const std::vector<TClipItem>& items) {
  FItems = items;
  ++FSequence;
  FOwned = false;
}
