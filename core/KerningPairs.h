#pragma once
// Kerning pairs of the fonts text is measured and painted with, indexed by the first character
// so that the amount for a pair of byte codes is found without a search of the whole table.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FontManager.h"
#include "core/Memory.h"

// The pairs of one font: the buffer holds them as 8-byte KERNINGPAIR records (first and second
// character 16 bits each, amount 32 bits signed, in pixels) in the order the font gives them,
// which is ascending by first and then second character.
class TKerningPairs : public TMemory {
public:
  TKerningPairs(const TFontFormat& format, int32_t height, const std::vector<TKernPair>& pairs);

  // The amount for a pair of byte codes, 0 when the font has no such pair.
  int32_t GetKernAmount(uint8_t first, uint8_t second) const;

  const TFontFormat& Format() const { return FFormat; }
  int32_t Height() const { return FHeight; }
  int32_t PairCount() const { return Size() / 8; }
  TKernPair Pair(int32_t index) const;
  // Same font key (and height) as a request.
  bool Matches(const TFontFormat& format, int32_t height) const;

private:
  struct TIndexEntry {
    int32_t First = 0;  // index of the first pair with this first character
    int32_t Count = 0;
  };
  TIndexEntry FIndex[256];
  TFontFormat FFormat;
  int32_t FHeight = 0;
};

class TKerningManager {
public:
  // Makes the pairs of the font of this format at this height current (font is that font).
  TKerningPairs& SelectKerningPairs(const TFontFormat& format, int32_t height, const TPlatformFont& font);
  TKerningPairs* Current() const { return FCurrent; }
  int32_t CacheSize() const { return static_cast<int32_t>(FCache.size()); }
  // Forgets every font's pairs (the installed fonts changed).
  void Clear();

private:
  std::vector<std::unique_ptr<TKerningPairs>> FCache;
  TKerningPairs* FCurrent = nullptr;
};

// The process-wide kerning manager: made and freed with the other global objects; nullptr
// outside that time.
extern TKerningManager* KerningManager;
