/*
 * Tallies weights per distinct record and updates the running maximum inside Add, so reading it
 * needs no scan.
 */
#include "core/FrequencyMemList.h"

#include <cstring>

int TFrequencyMemList::IndexOf(const void* data) const {
  for (int k = Count() - 1; k >= 0; --k)
    if (std::memcmp(FItems[k].data(), data, FItemSize) == 0) return k;
  return -1;
}

void TFrequencyMemList::Add(const void* data, int count) {
  const int k = IndexOf(data);
  if (k >= 0) {
    FCounts[k] += count;
    if (FCounts[k] > FMaxCount) {
      FMaxCount = FCounts[k];
      FMaxIndex = k;
    }
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  FItems.emplace_back(bytes, bytes + FItemSize);
  FCounts.push_back(count);
  // The first record becomes the maximum even with a count of zero or less, which would not exceed
  // the initial 0.
  if (FItems.size() == 1 || count > FMaxCount) {
    FMaxCount = count;
    FMaxIndex = Count() - 1;
  }
}
