/*
 * Stores line pointers in a single tagged word and moves them to a heap block once a second slot,
 * a null slot or reserved room is needed. Growth runs through Reallocate, which replaces the
 * block, so pointers from begin() do not survive it. TLineList adds ownership on top: it deletes
 * the lines it drops, while TLinePointers only forgets them.
 */
#include "document/LineList.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "document/Line.h"

// --- TLinePointers --------------------------------------------------------------------------

TLinePointers& TLinePointers::operator=(TLinePointers&& other) noexcept {
  if (this != &other) {
    FreeBlock();
    FFirst = other.FFirst;
    other.FFirst = nullptr;
  }
  return *this;
}

TLinePointers::TBlock* TLinePointers::NewBlock(size_t capacity) {
  // Size and Capacity are 32-bit fields, so a larger request is refused before the casts.
  if (capacity > UINT32_MAX / 2) throw std::length_error("a line list cannot hold that many lines");
  const size_t bytes = sizeof(TBlock) + std::max<size_t>(capacity, 1) * sizeof(TLine*);
  auto* block = static_cast<TBlock*>(::operator new(bytes));
  block->Size = 0;
  block->Capacity = static_cast<uint32_t>(capacity);
  return block;
}

size_t TLinePointers::HeapBytes() const {
  return HasBlock() ? sizeof(TBlock) + std::max<size_t>(Block()->Capacity, 1) * sizeof(TLine*) : 0;
}

void TLinePointers::FreeBlock() {
  if (HasBlock()) ::operator delete(Block());
  FFirst = nullptr;
}

// Moves the slots into a block of the capacity asked for (at least the size).
void TLinePointers::Reallocate(size_t capacity) {
  const size_t count = size();
  TBlock* block = NewBlock(std::max(capacity, count));
  // Copied before FreeBlock, which clears the word: without a block, begin() points at FFirst
  // itself.
  std::copy(begin(), end(), Items(block));
  block->Size = static_cast<uint32_t>(count);
  FreeBlock();
  SetBlock(block);
}

void TLinePointers::Set(size_t i, TLine* line) {
  if (!HasBlock()) {
    if (line) {
      FFirst = line;
      return;
    }
    // In the bare word a null would read as an empty list, and size() would fall from 1 to 0.
    Reallocate(1);  // a null slot keeps a block
  }
  Items(Block())[i] = line;
}

void TLinePointers::push_back(TLine* line) {
  const size_t count = size();
  if (count == 0 && line && !HasBlock()) {
    FFirst = line;
    return;
  }
  // The second line brings a block of 4 slots, the fifth one of 8.
  if (!HasBlock() || count == Block()->Capacity) Reallocate(count < 4 ? 4 : count * 2);
  Items(Block())[count] = line;
  ++Block()->Size;
}

void TLinePointers::resize(size_t count) {
  const size_t old = size();
  if (count == old) return;
  if (count < old) {
    if (!HasBlock()) FFirst = nullptr;
    else Block()->Size = static_cast<uint32_t>(count);
    return;
  }
  if (!HasBlock() || count > Block()->Capacity) Reallocate(count);
  std::fill(Items(Block()) + old, Items(Block()) + count, nullptr);
  Block()->Size = static_cast<uint32_t>(count);
}

void TLinePointers::reserve(size_t count) {
  if (count > capacity()) Reallocate(count);
}

void TLinePointers::shrink_to_fit() {
  if (!HasBlock()) return;
  const size_t count = Block()->Size;
  if (count == 0 || (count == 1 && Items(Block())[0])) {
    // Read out before the block that holds it is freed.
    TLine* const line = count ? Items(Block())[0] : nullptr;
    FreeBlock();
    FFirst = line;
  } else if (Block()->Capacity > count) {
    Reallocate(count);
  }
}

// --- TLineList ------------------------------------------------------------------------------

TLineList& TLineList::operator=(TLineList&& other) noexcept {
  if (this != &other) {
    // Moving FLines alone would drop the old pointers without freeing their lines.
    clear();
    FLines = std::move(other.FLines);
  }
  return *this;
}

void TLineList::push_back(std::unique_ptr<TLine> line) {
  // Released only after the push, so the line is still owned if growing the list throws.
  FLines.push_back(line.get());
  line.release();
}

void TLineList::resize(size_t count) {
  // Freed from the end; a line's destructor may ask the layout about its neighbours.
  while (FLines.size() > count) {
    TLine* const line = FLines.back();
    // The slot goes before the line does, so a destructor that leads back to this list no longer
    // finds it there.
    FLines.resize(FLines.size() - 1);
    delete line;
  }
}

std::unique_ptr<TLine> TLineList::Release(size_t i) {
  std::unique_ptr<TLine> line(FLines[i]);
  // The slot stays so that the later lines keep their indices.
  FLines.Set(i, nullptr);
  return line;
}
