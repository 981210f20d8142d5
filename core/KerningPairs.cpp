/*
 * Stores each font's kerning pairs as packed records and answers lookups for byte codes through an
 * index by first character. TKerningManager builds a table on the first request for a format and
 * height, then reuses it until Clear.
 */
#include "core/KerningPairs.h"

#include "platform/ByteOrder.h"

TKerningManager* KerningManager = nullptr;

TKerningPairs::TKerningPairs(const TFontFormat& format, int32_t height, const std::vector<TKernPair>& pairs)
    : FFormat(format), FHeight(height) {
  // Matches puts the requested height into its key the same way, so both sides compare alike.
  FFormat.Height = height;
  if (pairs.empty()) return;
  SetSize(static_cast<int32_t>(pairs.size() * sizeof(TKernPair)));
  for (size_t i = 0; i < pairs.size(); ++i) {
    const TKernPair& p = pairs[i];
    uint8_t* record = Data() + i * 8;
    record[0] = p.First & 0xFF;
    record[1] = p.First >> 8;
    record[2] = p.Second & 0xFF;
    record[3] = p.Second >> 8;
    const uint32_t amount = static_cast<uint32_t>(p.Amount);
    for (int b = 0; b < 4; ++b) record[4 + b] = static_cast<uint8_t>(amount >> (8 * b));
    // Only byte codes are indexed. Seconds ascend within one first character, so those below 256
    // form one unbroken run, as First and Count require.
    if (p.First < 256 && p.Second < 256) {
      TIndexEntry& entry = FIndex[p.First];
      if (entry.Count == 0) entry.First = static_cast<int32_t>(i);
      ++entry.Count;
    }
  }
}

TKernPair TKerningPairs::Pair(int32_t index) const {
  const uint8_t* r = Data() + static_cast<size_t>(index) * 8;
  TKernPair p;
  p.First = ReadLE16(r);
  p.Second = ReadLE16(r + 2);
  p.Amount = static_cast<int32_t>(ReadLE32(r + 4));
  return p;
}

// With seconds 65, 74 and 86, a search for 80 passes 86, meets 74 and returns 0.
int32_t TKerningPairs::GetKernAmount(uint8_t first, uint8_t second) const {
  const TIndexEntry& entry = FIndex[first];
  // The pairs of one first character are in ascending order of the second: from the last one
  // down, a smaller second character means there is no such pair.
  for (int32_t i = entry.First + entry.Count - 1; i >= entry.First && entry.Count > 0; --i) {
    const TKernPair p = Pair(i);
    const uint8_t low = p.Second & 0xFF;
    if (low < second) return 0;
    if (low == second) return p.Amount;
  }
  return 0;
}

bool TKerningPairs::Matches(const TFontFormat& format, int32_t height) const {
  TFontFormat key = format;
  key.Height = height;
  return FFormat.SameFont(key);
}

TKerningPairs& TKerningManager::SelectKerningPairs(const TFontFormat& format, int32_t height,
                                                   const TPlatformFont& font) {
  if (FCurrent && FCurrent->Matches(format, height)) return *FCurrent;
  // Newest tables are tried first.
  for (auto it = FCache.rbegin(); it != FCache.rend(); ++it)
    if ((*it)->Matches(format, height)) return *(FCurrent = it->get());
  // Tables are held by pointer, so references handed out earlier survive growth of the cache, but
  // not Clear.
  FCache.push_back(std::make_unique<TKerningPairs>(format, height, font.KerningPairs()));
  FCurrent = FCache.back().get();
  return *FCurrent;
}

void TKerningManager::Clear() {
  FCurrent = nullptr;
  FCache.clear();
}
