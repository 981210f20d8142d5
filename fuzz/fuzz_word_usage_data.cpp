// The word-usage data read from outside: the families cache file in the user's cache folder (a
// zlib stream of counted lines and index entries) and the "LangCustomData" settings value (a
// zlib stream of per-language records). Whatever they hold, reading gives whole data or none.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/OptionBlocks.h"
#include "core/OverusedWordsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  // The inflated table as the cache holds it, and the same bytes as a compressed file.
  std::vector<AnsiString> lines;
  TWordGroupIndex index;
  if (DecodeFamilyCache(std::string_view(reinterpret_cast<const char*>(data), size), lines, index))
    for (const TWordIndexEntry& entry : index)
      if (entry.Line < 0 || static_cast<size_t>(entry.Line) >= lines.size()) __builtin_trap();
  std::vector<uint8_t> inflated;
  if (ZlibDecompress(bytes, inflated, 1u << 20))
    DecodeFamilyCache(std::string_view(reinterpret_cast<const char*>(inflated.data()), inflated.size()), lines, index);
  for (const TLangCustomData& language : DecodeLangCustomData(bytes))
    for (const AnsiString& list : language.Lists) (void)list.size();
  std::vector<AnsiString> comma{AnsiString(reinterpret_cast<const char*>(data), size)};
  DecodeFrontCodedCommaLists(comma);
  return 0;
}
