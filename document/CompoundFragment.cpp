/*
 * Keeps a selection as a list of document ranges, stored as raw records end to end in the byte
 * buffer inherited from TMemory. Normalize brings the list into order, without overlaps or
 * needless empty ranges, and Subtract and AdjustForCharChange finish with it. Insert, AppendRanges
 * and AdjustForEdit do not, so their callers get the ranges as they fall. Growing the buffer may
 * move it, so pointers from GetRange must not be kept across such a call.
 */
#include "document/CompoundFragment.h"

#include <climits>
#include <cstring>
#include <utility>

#include "core/Sorting.h"

namespace {

constexpr int32_t kRangeBytes = static_cast<int32_t>(sizeof(TDocRange));

int CompareRanges(const TDocRange& a, const TDocRange& b) {
  const int starts = ComparePositions(a.Start, b.Start);
  return starts != 0 ? starts : ComparePositions(a.End, b.End);
}

}  // namespace

TCompoundFragment::TCompoundFragment() { SetCount(1); }

// Shrinking keeps the leading ranges, and growing zeroes the added bytes so that new ranges start
// out as all zeros. A negative count is taken as 0, and one whose byte size would overflow throws
// before anything changes.
void TCompoundFragment::SetCount(int32_t n) {
  if (n < 0) n = 0;
  if (n > INT32_MAX / kRangeBytes) throw EOutOfMemory();
  const int32_t old = FSize;
  SetSize(n * kRangeBytes);
  if (FSize > old) std::memset(FData + old, 0, FSize - old);
}

TDocRange* TCompoundFragment::GetRange(int32_t index) {
  if (index < 0 || index >= Count()) return nullptr;
  return reinterpret_cast<TDocRange*>(FData) + index;
}

const TDocRange* TCompoundFragment::GetRange(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return reinterpret_cast<const TDocRange*>(FData) + index;
}

// Needs exactly one range, and that an empty one; a fragment with no range at all gives false.
bool TCompoundFragment::IsEmpty() const { return Count() == 1 && IsEmptyRange(*GetRange(0)); }

void TCompoundFragment::Clear() {
  // Going through 0 makes SetCount zero the range again; a direct SetCount(1) would keep the old
  // first range.
  SetCount(0);
  SetCount(1);
  ColumnBlock = 0;
}

void TCompoundFragment::SetRange(int32_t startPar, int32_t startChar, int32_t endPar,
                                 int32_t endChar) {
  Clear();
  MakeDocRange(startPar, startChar, endPar, endChar, *GetRange(0));
}

// Reads only the first start and the last end, so the result is the full extent only while the
// ranges are in order, as after Normalize.
void TCompoundFragment::GetBounds(TDocRange& bounds) const {
  if (Count() == 0) {
    bounds = TDocRange{};
    return;
  }
  const TDocPos start = GetRange(0)->Start;  // copies: bounds may be one of the ranges
  const TDocPos end = GetRange(Count() - 1)->End;
  bounds.Start = start;
  bounds.End = end;
}

// A single range must hold the whole of the argument; two ranges that cover it only together do
// not count. With several matches the highest index is returned.
int32_t TCompoundFragment::IndexOfContaining(const TDocRange& range) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TDocRange& r = *GetRange(i);
    if (ComparePositions(r.Start, range.Start) <= 0 && ComparePositions(r.End, range.End) >= 0)
      return i;
  }
  return -1;
}

bool TCompoundFragment::ContainsAll(const TCompoundFragment& other) const {
  for (int32_t i = 0; i < other.Count(); ++i)
    if (IndexOfContaining(*other.GetRange(i)) < 0) return false;
  return true;
}

// Compares position by position in the list, so the same ranges in another order differ.
// ColumnBlock is not compared.
bool TCompoundFragment::SameAs(const TCompoundFragment& other) const {
  if (Count() != other.Count()) return false;
  for (int32_t i = 0; i < Count(); ++i)
    if (!SameRange(*GetRange(i), *other.GetRange(i))) return false;
  return true;
}

void TCompoundFragment::AppendRanges(const TCompoundFragment& other) {
  // Growing the buffer may move it, which would leave a source pointer into the same buffer stale,
  // so the size is doubled first and the copy made from the new place.
  if (&other == this) {
    const int32_t n = FSize;
    SetSize(FSize * 2);
    std::memcpy(FData + n, FData, n);
    return;
  }
  Append(other.Data(), other.Size());
}

void TCompoundFragment::Assign(const TMemory& other) {
  if (&other == this) return;
  TMemory::Assign(other);
  // ColumnBlock lies outside the byte buffer, so the base class copy does not bring it along.
  if (const auto* fragment = dynamic_cast<const TCompoundFragment*>(&other)) {
    ColumnBlock = fragment->ColumnBlock;
    return;
  }
  // Plain bytes: whole ranges only, and never no range at all.
  ColumnBlock = 0;
  SetSize(FSize - FSize % kRangeBytes);
  if (FSize == 0) SetCount(1);
}

// An index equal to Count() appends; anything further out is ignored.
void TCompoundFragment::Insert(int32_t index, const TDocRange& range) {
  if (index < 0 || index > Count()) return;
  const TDocRange copy = range;  // range may live in this buffer
  TMemory::Insert(&copy, index * kRangeBytes, kRangeBytes);
}

void TCompoundFragment::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  TMemory::Delete(index * kRangeBytes, kRangeBytes);
}

// Sorts, merges what overlaps or touches, then drops empty ranges. Within one paragraph, 8-12, 1-5
// and 5-7 sort to 1-5, 5-7, 8-12 and end as 1-7 and 8-12.
void TCompoundFragment::Normalize() {
  auto* ranges = reinterpret_cast<TDocRange*>(FData);
  SortIndexRange(
      0, Count() - 1, [ranges](int i, int j) { return CompareRanges(ranges[i], ranges[j]); },
      [ranges](int i, int j) { std::swap(ranges[i], ranges[j]); });

  for (int32_t i = 0; i < Count(); ++i) {
    TDocRange& r = *GetRange(i);
    // Repeats because the range grown by one merge may now reach the next one as well.
    while (i + 1 < Count() && ComparePositions(GetRange(i + 1)->Start, r.End) <= 0) {
      if (ComparePositions(GetRange(i + 1)->End, r.End) > 0) r.End = GetRange(i + 1)->End;
      Delete(i + 1);
    }
  }

  // The count test leaves one range standing even if all are empty.
  for (int32_t i = Count() - 1; i >= 0 && Count() > 1; --i)
    if (IsEmptyRange(*GetRange(i))) Delete(i);
}

void TCompoundFragment::Subtract(const TCompoundFragment& other) {
  const TCompoundFragment* source = &other;
  TCompoundFragment copy;
  if (&other == this) {
    copy.Assign(other);
    source = &copy;
  }
  for (int32_t o = source->Count() - 1; o >= 0; --o) {
    const TDocRange cut = *source->GetRange(o);
    // Running backwards keeps tails appended for this cut out of the loop; they begin where the
    // cut ends and need no second look.
    for (int32_t i = Count() - 1; i >= 0; --i) {
      TDocRange& r = *GetRange(i);
      TDocRange common;
      if (!IntersectRanges(&common, cut, r)) continue;
      // A cut at the start moves the start, and one covering the whole range leaves it empty for
      // Normalize to drop. A cut inside splits it: 3-5 out of 1-9 leaves 1-3 and appends 5-9.
      if (SamePosition(common.Start, r.Start)) {
        r.Start = common.End;
      } else if (SamePosition(common.End, r.End)) {
        r.End = common.Start;
      } else {
        const TDocRange tail{common.End, r.End};
        r.End = common.Start;
        Append(&tail, kRangeBytes);  // r is not used after this: the buffer may move
      }
    }
  }
  Normalize();
}

void TCompoundFragment::AdjustForCharChange(const TDocPos& pos, int32_t oldCount,
                                            int32_t newCount) {
  if (oldCount == newCount) return;
  const TDocPos p = pos;  // pos may be a position of this fragment
  const int32_t replacedEnd = p.Char + oldCount;
  // The last position inside the new text, or the change position itself when nothing replaces the
  // old text. Replacing 5 characters at 10 by 3 gives 12, so 14 becomes 12, 11 stays and 20
  // becomes 18.
  const int32_t lastNew = p.Char + (newCount - 1 > 0 ? newCount - 1 : 0);
  auto adjust = [&](TDocPos& x) {
    if (x.Par != p.Par || x.Char <= p.Char) return;
    if (x.Char < replacedEnd)
      x.Char = x.Char < lastNew ? x.Char : lastNew;
    else
      x.Char += newCount - oldCount;
  };
  for (int32_t i = 0; i < Count(); ++i) {
    adjust(GetRange(i)->Start);
    adjust(GetRange(i)->End);
  }
  // Positions pulled together can leave ranges empty or touching.
  Normalize();
}

// Moves each position first over the deletion and then over the insertion, whose coordinates
// therefore refer to the text after the deletion. The number of ranges does not change, even when
// a deletion empties one.
void TCompoundFragment::AdjustForEdit(const TDocRange& deleted, const TDocRange& inserted) {
  if (SameRange(deleted, inserted)) return;
  const TDocRange d = deleted;  // copies: the arguments may be ranges of this fragment
  const TDocRange ins = inserted;
  auto afterDeletion = [&d](TDocPos& x) {
    if (ComparePositions(d.Start, x) <= 0 && ComparePositions(x, d.End) < 0) {
      x = d.Start;
    } else if (ComparePositions(x, d.End) >= 0) {
      // Must come before the paragraph is changed, since the test needs the old one. Deleting from
      // paragraph 2, character 4 to paragraph 3, character 6 takes paragraph 3, character 10 to
      // paragraph 2, character 8.
      if (x.Par == d.End.Par) x.Char += d.Start.Char - d.End.Char;
      x.Par += d.Start.Par - d.End.Par;
    }
  };
  auto afterInsertion = [&ins](TDocPos& x, bool isStart) {
    const int order = ComparePositions(x, ins.Start);
    // At the exact insertion point a start stays and an end moves, so text inserted at either edge
    // of a range becomes part of it.
    if (isStart ? order <= 0 : order < 0) return;
    if (x.Par == ins.Start.Par) {
      x.Par = ins.End.Par;
      x.Char += ins.End.Char - ins.Start.Char;
    } else {
      x.Par += ins.End.Par - ins.Start.Par;
    }
  };
  for (int32_t i = 0; i < Count(); ++i) {
    TDocRange& r = *GetRange(i);
    afterDeletion(r.Start);
    afterDeletion(r.End);
    afterInsertion(r.Start, true);
    afterInsertion(r.End, false);
  }
}
