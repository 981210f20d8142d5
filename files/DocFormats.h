#pragma once
// Document format ids, the names they go by in messages and in Safe Copies.
#include <cstdint>
#include <string_view>

enum TDocFormat : int32_t {
  kFormatRtf = 0,
  kFormatWordBinary = 1,
  kFormatDocx = 2,
  kFormatOdt = 3,
  kFormatEncrypted = 4,
  kFormatWrite = 5,
  kFormatPlainText = 6,
  kFormatDetect = 7,
  kFormatRefused = -1,  // the open was cancelled or the file refused
};

// "Rich Text Format", "MS Word DOC", ... for ids 0..6; plain-text ids above 6 read "Plain Text".
std::string_view DocFormatDisplayName(int32_t format);
// "RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT" for ids 0..6, empty otherwise.
std::string_view DocFormatShortName(int32_t format);
// The id of a short name (exact bytes), 0x80000000 when unknown.
int32_t DocFormatFromName(std::string_view name);
