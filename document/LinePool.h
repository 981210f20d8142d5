#pragma once
// TLinePool: where the lines of every document live (document/Line.h allocates from it).
//
// A long document holds hundreds of thousands of lines of one size. Each from the general heap
// costs its allocation header and the size rounded up; here they sit side by side in slabs of
// many slots, a freed slot is reused by the next line, and a slab whose slots are all free goes
// back to the heap (one stays for the next line). Addresses are stable while a line lives.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class TLinePool {
public:
  explicit TLinePool(size_t slotBytes, size_t slabBytes = 32 * 1024);
  ~TLinePool();
  TLinePool(const TLinePool&) = delete;
  TLinePool& operator=(const TLinePool&) = delete;

  void* Allocate();
  // Takes a slot that Allocate returned.
  void Free(void* slot) noexcept;

  // The slabs held and the slots in use.
  size_t SlabCount() const;
  size_t LiveCount() const;

  // The pool the lines of every document come from.
  static TLinePool& Lines();

private:
  struct TSlab;
  TSlab* SlabOf(const void* slot) const;
  void ReleaseSlab(TSlab* slab) noexcept;
  void LinkAvailable(TSlab* slab);
  void UnlinkAvailable(TSlab* slab);

  const size_t FSlotBytes;
  const size_t FSlabBytes;
  const size_t FSlotsPerSlab;
  mutable std::mutex FLock;
  std::vector<TSlab*> FSlabs;      // by address, to find a slot's slab
  TSlab* FAvailable = nullptr;     // the slabs with a free slot, linked through the slabs
  size_t FLive = 0;
};
