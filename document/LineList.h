#pragma once
// The lists of lines a long document holds by the ten thousand: a paragraph's lines (TLineList,
// which owns them) and a flow box's (TLinePointers, which refers to them).
//
// A list is one word: it holds a single line there, and more in one heap block sized by its
// lines (a count, a capacity and the pointers). Most paragraphs of a document (headings, table
// cells) and most flow boxes (those of table cells) have one line, and a list of one then costs
// no allocation at all.
#include <cstddef>
#include <cstdint>
#include <memory>

class TLine;

class TLinePointers {
public:
  TLinePointers() = default;
  TLinePointers(TLinePointers&& other) noexcept : FFirst(other.FFirst) { other.FFirst = nullptr; }
  TLinePointers& operator=(TLinePointers&& other) noexcept;
  TLinePointers(const TLinePointers&) = delete;
  TLinePointers& operator=(const TLinePointers&) = delete;
  ~TLinePointers() { FreeBlock(); }

  size_t size() const { return HasBlock() ? Block()->Size : (FFirst ? 1 : 0); }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return HasBlock() ? Block()->Capacity : 1; }
  // The bytes of the heap block (none for a list of one line or none).
  size_t HeapBytes() const;
  TLine* operator[](size_t i) const { return begin()[i]; }
  TLine* front() const { return begin()[0]; }
  TLine* back() const { return begin()[size() - 1]; }
  TLine* const* begin() const { return HasBlock() ? Items(Block()) : &FFirst; }
  TLine* const* end() const { return begin() + size(); }

  // A slot may hold nullptr (a line taken out of a box keeps its slot).
  void Set(size_t i, TLine* line);
  void push_back(TLine* line);
  void pop_back() { resize(size() - 1); }
  // New slots hold nullptr.
  void resize(size_t count);
  void clear() { resize(0); }
  void reserve(size_t count);
  // Drops the room beyond the lines (a single line goes back into the word).
  void shrink_to_fit();

private:
  // A block: this header, then Capacity slots.
  struct TBlock {
    uint32_t Size;
    uint32_t Capacity;
  };
  static TLine** Items(TBlock* block) { return reinterpret_cast<TLine**>(block + 1); }
  // The word holds nullptr (no slot), the one line of a list of one, or the block's address
  // with its lowest bit set (lines and blocks are aligned). A list whose one slot is null keeps
  // a block.
  bool HasBlock() const { return (reinterpret_cast<uintptr_t>(FFirst) & 1) != 0; }
  TBlock* Block() const { return reinterpret_cast<TBlock*>(reinterpret_cast<uintptr_t>(FFirst) & ~uintptr_t{1}); }
  void SetBlock(TBlock* block) { FFirst = reinterpret_cast<TLine*>(reinterpret_cast<uintptr_t>(block) | 1); }
  static TBlock* NewBlock(size_t capacity);
  void Reallocate(size_t capacity);
  void FreeBlock();

  TLine* FFirst = nullptr;  // the one line, or the block
};

// A paragraph's lines, owned: removing a line from the list frees it.
class TLineList {
public:
  TLineList() = default;
  TLineList(TLineList&&) noexcept = default;
  TLineList& operator=(TLineList&& other) noexcept;
  ~TLineList() { clear(); }

  size_t size() const { return FLines.size(); }
  bool empty() const { return FLines.empty(); }
  size_t capacity() const { return FLines.capacity(); }
  size_t HeapBytes() const { return FLines.HeapBytes(); }
  TLine* operator[](size_t i) const { return FLines[i]; }
  TLine* front() const { return FLines.front(); }
  TLine* back() const { return FLines.back(); }
  TLine* const* begin() const { return FLines.begin(); }
  TLine* const* end() const { return FLines.end(); }

  void push_back(std::unique_ptr<TLine> line);
  void pop_back() { resize(size() - 1); }
  // Frees the lines from count on (a list only shrinks).
  void resize(size_t count);
  void clear() { resize(0); }
  void reserve(size_t count) { FLines.reserve(count); }
  void shrink_to_fit() { FLines.shrink_to_fit(); }
  // Takes line i out of the list's ownership; its slot holds nullptr until the list shrinks
  // past it.
  std::unique_ptr<TLine> Release(size_t i);

private:
  TLinePointers FLines;
};
