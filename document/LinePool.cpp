#include "document/LinePool.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include "document/Line.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILLORA_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLORA_POOL_ASAN 1
#endif
#endif

#ifdef QUILLORA_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A free slot is poisoned, so that the address checker still reports a line used after it was
// freed; the pool itself reads a free slot's link only after unpoisoning it.
#define POOL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define POOL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define POOL_POISON(address, size) ((void)(address), (void)(size))
#define POOL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

struct TLinePool::TSlab {
  char* Begin = nullptr;
  void* Free = nullptr;     // the first free slot once used; each holds the next
  size_t Carved = 0;        // slots handed out at least once (the rest were never touched)
  size_t Live = 0;
  TSlab* Previous = nullptr;  // in the list of slabs with a free slot
  TSlab* Next = nullptr;
  bool Available = false;
};

namespace {

size_t SlotSize(size_t bytes) {
  constexpr size_t align = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
  const size_t size = std::max(bytes, sizeof(void*));
  return (size + align - 1) / align * align;
}

}  // namespace

TLinePool::TLinePool(size_t slotBytes, size_t slabBytes)
    : FSlotBytes(SlotSize(slotBytes)), FSlabBytes(slabBytes), FSlotsPerSlab(slabBytes / SlotSize(slotBytes)) {
  if (FSlotsPerSlab == 0) throw std::invalid_argument("a pool's slab must hold a slot");
}

TLinePool::~TLinePool() {
  for (TSlab* slab : FSlabs) {
    POOL_UNPOISON(slab->Begin, FSlabBytes);
    ::operator delete(slab->Begin);
    delete slab;
  }
}

TLinePool& TLinePool::Lines() {
  // Never destroyed: a line may outlive every other static object.
  static TLinePool* pool = new TLinePool(sizeof(TLine));
  return *pool;
}

void TLinePool::LinkAvailable(TSlab* slab) {
  if (slab->Available) return;
  slab->Previous = nullptr;
  slab->Next = FAvailable;
  if (FAvailable) FAvailable->Previous = slab;
  FAvailable = slab;
  slab->Available = true;
}

void TLinePool::UnlinkAvailable(TSlab* slab) {
  if (!slab->Available) return;
  if (slab->Previous) slab->Previous->Next = slab->Next;
  else FAvailable = slab->Next;
  if (slab->Next) slab->Next->Previous = slab->Previous;
  slab->Previous = slab->Next = nullptr;
  slab->Available = false;
}

void* TLinePool::Allocate() {
  std::lock_guard<std::mutex> lock(FLock);
  TSlab* slab = FAvailable;
  if (!slab) {
    auto made = std::make_unique<TSlab>();
    made->Begin = static_cast<char*>(::operator new(FSlabBytes));
    const auto at = std::upper_bound(FSlabs.begin(), FSlabs.end(), made->Begin,
                                     [](const char* begin, const TSlab* other) { return begin < other->Begin; });
    try {
      FSlabs.insert(at, made.get());
    } catch (...) {
      ::operator delete(made->Begin);
      throw;
    }
    POOL_POISON(made->Begin, FSlabBytes);
    slab = made.release();
    LinkAvailable(slab);
  }
  void* slot;
  if (slab->Free) {
    slot = slab->Free;
    POOL_UNPOISON(slot, FSlotBytes);
    slab->Free = *static_cast<void**>(slot);
  } else {
    slot = slab->Begin + slab->Carved * FSlotBytes;
    POOL_UNPOISON(slot, FSlotBytes);
    ++slab->Carved;
  }
  ++slab->Live;
  ++FLive;
  if (!slab->Free && slab->Carved == FSlotsPerSlab) UnlinkAvailable(slab);
  return slot;
}

TLinePool::TSlab* TLinePool::SlabOf(const void* slot) const {
  const char* address = static_cast<const char*>(slot);
  auto at = std::upper_bound(FSlabs.begin(), FSlabs.end(), address,
                             [](const char* a, const TSlab* slab) { return a < slab->Begin; });
  if (at == FSlabs.begin()) return nullptr;
  TSlab* slab = *(at - 1);
  const size_t offset = static_cast<size_t>(address - slab->Begin);
  if (offset >= slab->Carved * FSlotBytes || offset % FSlotBytes != 0) return nullptr;
  return slab;
}

void TLinePool::Free(void* slot) noexcept {
  if (!slot) return;
  std::lock_guard<std::mutex> lock(FLock);
  TSlab* slab = SlabOf(slot);
  if (!slab) std::terminate();  // not a slot of this pool: the heap is already damaged
  *static_cast<void**>(slot) = slab->Free;
  slab->Free = slot;
  POOL_POISON(slot, FSlotBytes);
  --slab->Live;
  --FLive;
  // The slab freed in last is the first to fill again: its slots are warm.
  UnlinkAvailable(slab);
  LinkAvailable(slab);
  // An empty slab goes back to the heap unless it is the only one with room.
  if (slab->Live == 0 && (slab->Previous || slab->Next)) ReleaseSlab(slab);
}

void TLinePool::ReleaseSlab(TSlab* slab) noexcept {
  UnlinkAvailable(slab);
  const auto at = std::lower_bound(FSlabs.begin(), FSlabs.end(), slab->Begin,
                                   [](const TSlab* other, const char* begin) { return other->Begin < begin; });
  if (at != FSlabs.end() && *at == slab) FSlabs.erase(at);
  POOL_UNPOISON(slab->Begin, FSlabBytes);
  ::operator delete(slab->Begin);
  delete slab;
}

size_t TLinePool::SlabCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FSlabs.size();
}

size_t TLinePool::LiveCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FLive;
}
