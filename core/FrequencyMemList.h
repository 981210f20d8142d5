#pragma once
// TFrequencyMemList: counts equal fixed-size records and keeps the most frequent one
// (the first to reach the highest count wins a tie).
#include <cstdint>
#include <vector>

class TFrequencyMemList {
public:
  explicit TFrequencyMemList(int itemSize) : FItemSize(itemSize) {}

  // Adds itemSize bytes of data with a weight.
  void Add(const void* data, int count);
  // The index of the item equal to data, searching from the last item; -1 when none.
  int IndexOf(const void* data) const;

  int Count() const { return static_cast<int>(FCounts.size()); }
  const void* Item(int index) const { return FItems[index].data(); }
  int ItemCount(int index) const { return FCounts[index]; }
  int ItemSize() const { return FItemSize; }
  int MaxCount() const { return FMaxCount; }
  int MaxIndex() const { return FMaxIndex; }

private:
  std::vector<std::vector<uint8_t>> FItems;  // private copies, in order of first appearance
  std::vector<int32_t> FCounts;
  int FItemSize;
  int FMaxCount = 0;
  int FMaxIndex = 0;
};
