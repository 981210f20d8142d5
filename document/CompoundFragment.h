#pragma once
// TCompoundFragment: an ordered list of document ranges in one byte buffer (32 bytes a range).
// Selections, find results, column blocks and the ranges an operation touches are fragments.
// A fragment is created with one zeroed range; a caret alone is one empty range.
#include <cstdint>

#include "core/Memory.h"
#include "document/Positions.h"

class TCompoundFragment : public TMemory {
public:
  TCompoundFragment();

  // 1 when the fragment is a column block (one range per line, from Alt+drag).
  int32_t ColumnBlock = 0;

  int32_t Count() const { return FSize / static_cast<int32_t>(sizeof(TDocRange)); }
  // Resizes to n ranges; new ranges are zeroed.
  void SetCount(int32_t n);
  // The range at index, nullptr outside 0 .. Count() - 1.
  TDocRange* GetRange(int32_t index);
  const TDocRange* GetRange(int32_t index) const;
  TDocRange* FirstRange() { return GetRange(0); }
  TDocRange* LastRange() { return GetRange(Count() - 1); }

  // Exactly one range, and it is empty (a caret).
  bool IsEmpty() const;
  // One zeroed range, not a column block.
  void Clear();
  // Exactly this one range, not a column block.
  void SetRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar);
  // From the first range's start to the last range's end.
  void GetBounds(TDocRange& bounds) const;
  // The last range that contains the whole of range, -1 when none.
  int32_t IndexOfContaining(const TDocRange& range) const;
  // Every range of other lies inside one range of this fragment.
  bool ContainsAll(const TCompoundFragment& other) const;
  bool SameAs(const TCompoundFragment& other) const;
  // Appends other's ranges (not its column-block mark).
  void AppendRanges(const TCompoundFragment& other);
  // Copies the ranges and, from a fragment, the column-block mark.
  void Assign(const TMemory& other) override;
  // Inserts before index (0 to Count()); removes at index. Other indexes are ignored.
  void Insert(int32_t index, const TDocRange& range);
  void Delete(int32_t index);

  // Sorts, merges overlapping and touching ranges, and drops empty ranges while more than one
  // range remains.
  void Normalize();
  // Removes every stretch that other covers, then normalises.
  void Subtract(const TCompoundFragment& other);
  // After oldCount characters at pos became newCount characters (same paragraph); normalises.
  void AdjustForCharChange(const TDocPos& pos, int32_t oldCount, int32_t newCount);
  // After the edit that removed deleted and then put inserted in. A range that ends exactly at
  // the insertion point grows to include the new text; one that starts there does not move.
  void AdjustForEdit(const TDocRange& deleted, const TDocRange& inserted);
};
