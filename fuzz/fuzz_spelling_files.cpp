// Feeds arbitrary bytes to the two binary readers of the spellchecker: the compressed lexicon
// and the Zidad Uvud cache. The first byte chooses the reader; every word the lexicon accepts
// is looked up again, so offsets and ranges are exercised too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "language/SpellcheckLexicon.h"
#include "language/ZidadUvudCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  if (data[0] & 1) {
    TSpellcheckLexicon lexicon(lkCompressed, 1033);
    if (lexicon.LoadCompressed(data + 1, size - 1))
      for (int32_t i = 0; i < lexicon.WordCount; ++i) {
        lexicon.FindEntry(lexicon.Word(i));
        lexicon.Corrections(i);
      }
  } else {
    TWordList words(TWordCompare::Bytes, 0), phrases(TWordCompare::Bytes, 0);
    DecodeZidadUvudCache(std::string(reinterpret_cast<const char*>(data + 1), size - 1), words, phrases);
  }
  return 0;
}
