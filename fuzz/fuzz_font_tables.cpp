// Font files of any origin: the installed ones, and those that travel with a portable copy. The
// tables the program reads itself (kerning pairs, the character map, the family names and
// styles of the e-book font list) must neither crash nor loop on a damaged file, and the font
// list keeps its rules: each family names a file entry, and every family has all four styles.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/FontFileList.h"
#include "core/FontSubstitutes.h"
#include "core/StringList.h"
#include "platform/SfntTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  for (const TGlyphKernPair& pair : ReadKernTable(bytes)) (void)pair.Value;
  bool found = false;
  const std::vector<TCmapSegment> segments = ReadCmapFormat4Segments(bytes, found);
  if (!found && !segments.empty()) __builtin_trap();

  // One file for the run, removed when the run ends.
  static const struct TScratchFile {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("fuzz_font_tables-" + std::to_string(getpid()) + ".ttf");
    ~TScratchFile() {
      std::error_code error;
      std::filesystem::remove(Path, error);
    }
  } scratch;
  const std::filesystem::path& file = scratch.Path;
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  TStringList families, files;
  BuildFontFileList({file}, families, files);
  std::map<std::string, int> styles;  // the bits of the styles each family has
  for (int i = 0; i < families.Count(); ++i) {
    const auto entry = reinterpret_cast<intptr_t>(families.Object(i));
    if (entry < 0 || entry >= files.Count()) __builtin_trap();
    const auto style = reinterpret_cast<intptr_t>(files.Object(static_cast<int>(entry)));
    if (style < 0 || style > 3) __builtin_trap();
    styles[families[i]] |= 1 << style;
  }
  for (const auto& [family, bits] : styles)
    if (bits != 15) __builtin_trap();
  return 0;
}
