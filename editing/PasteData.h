#pragma once
// The record every paste fills: where the content comes from and how it goes in.
#include <cstdint>
#include <filesystem>

#include "core/Types.h"

class TMemory;

enum TPasteSource : uint8_t {
  psClipboard = 0,
  psClipboardHistory = 1,
  psFile = 2,
  psRichTextBuffer = 3,
  psCharacter = 4,
};

struct TPasteData {
  uint8_t SourceKind = psClipboard;
  int32_t PasteMode = 3360;      // the command number of the paste variant
  uint8_t PasteOptions = 0;      // bit 0: at the caret, the selection stays; bit 1: not whole words
  int32_t RequestedFormat = 0;
  std::filesystem::path FileName;  // psFile
  int32_t FormatId = 7;            // psFile: the document format, 7 = detect
  const TMemory* Buffer = nullptr; // psRichTextBuffer, owned by the caller
  int32_t CharCode = 0;            // psCharacter
  AnsiString FontName;             // psCharacter
  uint8_t UseKeyboardCodePage = 0;
};
