/*
 * Keeps the strings and their objects in a vector as long as the capacity, while the count says
 * how many leading slots are in use. Adding and inserting grow the vector when it is full;
 * inserting and deleting shift the later items by one slot. Moving an item is a deletion followed
 * by an insertion.
 */
#include "core/WideStringList.h"

#include <utility>

#include "platform/Collation.h"

void TWideStringList::SetCapacity(int newCapacity) {
  FItems.resize(newCapacity);
  FItems.shrink_to_fit();
  FCapacity = newCapacity;
  if (FCount > newCapacity) FCount = newCapacity;
}

// From empty the capacity runs 4, 8, 12, 28, 44, 60, 76, then rises by a quarter, to 95.
void TWideStringList::Grow() {
  int delta = 4;
  if (FCapacity > 64)
    delta = FCapacity / 4;
  else if (FCapacity > 8)
    delta = 16;
  SetCapacity(FCapacity + delta);
}

int TWideStringList::Add(const WideString& s) {
  if (FCount == FCapacity) Grow();
  FItems[FCount] = TWideStringItem{s, nullptr};
  return ++FCount;
}

int TWideStringList::AddObject(const WideString& s, void* data) {
  const int count = Add(s);
  FItems[count - 1].Data = data;
  return count;
}

void TWideStringList::Insert(int index, const WideString& s) {
  if (FCount == FCapacity) Grow();
  for (int k = FCount; k > index; --k) FItems[k] = std::move(FItems[k - 1]);
  FItems[index] = TWideStringItem{s, nullptr};
  ++FCount;
}

// newIndex counts positions after the removal: moving 0 to 2 in A B C D gives B C A D. Insert
// leaves the object null, so it is set again last.
void TWideStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  TWideStringItem item = std::move(FItems[curIndex]);
  Delete(curIndex);
  Insert(newIndex, item.Text);
  FItems[newIndex].Data = item.Data;
}

void TWideStringList::Delete(int index) {
  --FCount;
  for (int k = index; k < FCount; ++k) FItems[k] = std::move(FItems[k + 1]);
  // Drops the text and object pointer still held by the slot that is no longer in use.
  FItems[FCount] = TWideStringItem{};
}

void TWideStringList::Clear() {
  if (FCount == 0) return;
  FCount = 0;
  SetCapacity(0);
}

int TWideStringList::IndexOf(const WideString& s) const {
  const unsigned flags = kCompareStringSort | (CaseSensitive ? 0u : kCompareIgnoreCase);
  for (int k = 0; k < FCount; ++k)
    if (CompareStringLocale(Locale, FItems[k].Text, s, flags) == 0) return k;
  return -1;
}
