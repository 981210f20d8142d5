// The values of the settings that are not plain numbers or texts: the optional-message answers,
// the font sizes, the colour palette and custom colours, the colour scheme, and the compressed
// writing-time and e-book records. They come from a settings file or an ini file named on the
// command line, which anything may have written. Reading must neither crash nor loop, what was
// read must keep its rules (sorted sizes in range, whole palettes), and what is written back
// must read again as written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Colors.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"

namespace {

bool SameWriting(const std::vector<TWritingRecord>& a, const std::vector<TWritingRecord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TWritingRecord& x, const TWritingRecord& y) {
    return x.FileName == y.FileName && x.Seconds == y.Seconds && x.Counter == y.Counter && x.Day == y.Day;
  });
}

bool SameMeta(const std::vector<TEbookMetaRecord>& a, const std::vector<TEbookMetaRecord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TEbookMetaRecord& x, const TEbookMetaRecord& y) {
    return x.FileName == y.FileName && x.Meta == y.Meta;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  const std::vector<uint8_t> bytes(data, data + size);

  if (DecodeOptMsgs(text).size() < 51) __builtin_trap();
  const std::vector<int32_t> sizes = DecodeFontSizes(text);
  if (sizes.empty() || !std::is_sorted(sizes.begin(), sizes.end()) ||
      std::adjacent_find(sizes.begin(), sizes.end()) != sizes.end() || sizes.front() < 2 ||
      sizes.back() > kMaxStoredFontSize)
    __builtin_trap();
  if (DecodeFontSizes(EncodeFontSizes(sizes)) != sizes) __builtin_trap();
  const std::vector<uint32_t> palette = DecodeColorPalette(text);
  if (palette.empty() || DecodeColorPalette(EncodeColorPalette(palette)) != palette) __builtin_trap();
  const std::array<uint32_t, 16> custom = DecodeCustomColors(text);
  if (DecodeCustomColors(EncodeCustomColors(custom)) != custom) __builtin_trap();

  TColorScheme scheme;
  scheme.LoadFromText(text);
  TColorScheme again;
  again.LoadFromText(scheme.SaveToText());
  if (again.Colors != scheme.Colors) __builtin_trap();

  // The compressed records: the input as the stored block, and compressed, so that the records
  // themselves are reached.
  for (const std::vector<uint8_t>& block : {bytes, ZlibCompress(bytes)}) {
    const std::vector<TWritingRecord> writing = DecodeWritingData(block);
    const std::vector<TWritingRecord> kept = DecodeWritingData(EncodeWritingData(writing));
    if (!SameWriting(DecodeWritingData(EncodeWritingData(kept)), kept)) __builtin_trap();
    const std::vector<TEbookMetaRecord> meta = DecodeEbookMeta(block);
    const std::vector<TEbookMetaRecord> keptMeta = DecodeEbookMeta(EncodeEbookMeta(meta));
    if (!SameMeta(DecodeEbookMeta(EncodeEbookMeta(keptMeta)), keptMeta)) __builtin_trap();
  }
  return 0;
}
