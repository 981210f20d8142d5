// Feeds arbitrary bytes to the ZIP reader: end records (ZIP64 too), the central directory, and
// every entry extracted within a size limit (stored and deflated data, checksums), whole and piece by
// piece.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/ZipArchive.h"
#include "platform/FakeFileService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  TFakeFileService files;
  files.AddFile("/fuzz.zip", std::string(reinterpret_cast<const char*>(data), size));
  TFileOpenResult opened = files.OpenReadOnly("/fuzz.zip");
  if (!opened.File) return 0;
  TZipArchive zip(*opened.File);
  if (!zip.Open()) return 0;
  zip.Find("[Content_Types].xml");
  std::string content;
  for (int entry = 0; entry < zip.EntryCount(); ++entry) {
    const bool whole = zip.Extract(entry, content, 1u << 22);
    // Piece by piece gives the same bytes and the same verdict.
    std::string pieces;
    const bool streamed = zip.ExtractPieces(entry, 1u << 22, [&](std::string_view piece) {
      pieces.append(piece);
      return true;
    });
    if (streamed != whole || (whole && pieces != content)) __builtin_trap();
  }
  return 0;
}
