// Feeds arbitrary bytes to the hyphenation module reader: as a whole module file (directory,
// offsets, compressed blocks) and as an inflated language block; every language the module
// names is loaded and asked to break a few words.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "language/HyphManager.h"
#include "language/LangHyphData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  std::vector<int32_t> positions;
  if (data[0] & 1) {
    TLangHyphData language(1033);
    if (language.LoadBlock(data + 1, size - 1))
      for (const char* word : {"hyphenation", "combination", "a", "supercalifragilisticexpialidocious"})
        HyphenateWordPositions(language, word, positions);
    language.LoadUserWords(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    HyphenateWordPositions(language, "combination", positions);
    return 0;
  }
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fuzz-hyphenation-" + std::to_string(getpid()) + ".dat");
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);
  }
  THyphManager manager(file, nullptr);
  for (const THyphManager::TDirectoryEntry& entry : manager.Directory) {
    TLangHyphData& language = manager.GetLangHyphData(entry.Language);
    HyphenateWordPositions(language, "hyphenation", positions);
  }
  return 0;
}
