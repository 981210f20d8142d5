/*
 * Maps 32-bit handles to objects through a table of slots. Register takes the oldest released slot
 * or appends one, and packs slot and generation into the handle. Every lookup goes through Find,
 * which compares that generation with the entry's, so Release only has to bump it to make old
 * handles stale. The typed functions at the end resolve against the one shared table.
 */
#include "document/Handles.h"

#include "core/Memory.h"

namespace {

constexpr uint32_t kSlotMask = THandleTable::kMaxSlots - 1;

uint32_t SlotOf(uint32_t handle) { return handle & kSlotMask; }
uint8_t GenerationOf(uint32_t handle) {
  return static_cast<uint8_t>((handle >> THandleTable::kSlotBits) & 0xFF);
}
// Slot 5 in generation 1 gives 0x00800005.
uint32_t MakeHandle(uint32_t slot, uint8_t generation) {
  return slot | static_cast<uint32_t>(generation) << THandleTable::kSlotBits;
}

}  // namespace

uint32_t THandleTable::Register(THandleKind kind, void* object, const void* owner) {
  if (kind == THandleKind::None) return kNoHandle;
  uint32_t slot;
  if (FFreeHead != 0) {
    slot = FFreeHead;
    FFreeHead = FEntries[slot].NextFree;
    // When the last free slot is taken the tail must be cleared too, or the next Release would
    // link its slot behind a live entry and the free list would lose it.
    if (FFreeHead == 0) FFreeTail = 0;
  } else {
    if (FEntries.size() >= kMaxSlots) throw EOutOfMemory();
    slot = static_cast<uint32_t>(FEntries.size());
    FEntries.emplace_back();
  }
  TEntry& e = FEntries[slot];
  e.Object = object;
  e.Owner = owner;
  e.Kind = kind;
  e.NextFree = 0;
  ++FLive;
  return MakeHandle(slot, e.Generation);
}

const THandleTable::TEntry* THandleTable::Find(uint32_t handle) const {
  if (handle & 0x80000000u) return nullptr;
  const uint32_t slot = SlotOf(handle);
  if (slot == 0 || slot >= FEntries.size()) return nullptr;
  const TEntry& e = FEntries[slot];
  if (e.Kind == THandleKind::None || e.Generation != GenerationOf(handle)) return nullptr;
  return &e;
}

void THandleTable::Release(uint32_t handle) {
  if (!Find(handle)) return;
  const uint32_t slot = SlotOf(handle);
  TEntry& e = FEntries[slot];
  // Everything but the generation is reset; it steps on by one and wraps from 255 to 0.
  e = TEntry{nullptr, nullptr, THandleKind::None, static_cast<uint8_t>(e.Generation + 1), 0};
  if (FFreeTail != 0)
    FEntries[FFreeTail].NextFree = slot;
  else
    FFreeHead = slot;
  FFreeTail = slot;
  --FLive;
}

void* THandleTable::Resolve(uint32_t handle, THandleKind kind) const {
  const TEntry* e = Find(handle);
  return e && e->Kind == kind ? e->Object : nullptr;
}

void* THandleTable::Resolve(uint32_t handle, THandleKind kind, const void* owner) const {
  const TEntry* e = Find(handle);
  return e && e->Kind == kind && e->Owner == owner ? e->Object : nullptr;
}

THandleKind THandleTable::KindOf(uint32_t handle) const {
  const TEntry* e = Find(handle);
  return e ? e->Kind : THandleKind::None;
}

// Kind, owner and generation stay as they are, so existing handles now reach the new object; the
// caller must pass one of the registered kind.
bool THandleTable::Rebind(uint32_t handle, void* object) {
  if (!Find(handle)) return false;
  FEntries[SlotOf(handle)].Object = object;
  return true;
}

THandleTable& ObjectHandles() {
  static THandleTable table;
  return table;
}

// The pointer passes through void*, so objects must be registered as exactly the type cast to here
// and in the lookups below.
TSection* SectionFromHandle(uint32_t handle) {
  return static_cast<TSection*>(ObjectHandles().Resolve(handle, THandleKind::Section));
}
TTableRow* TableRowFromHandle(uint32_t handle) {
  return static_cast<TTableRow*>(ObjectHandles().Resolve(handle, THandleKind::TableRow));
}
TDocPicture* PictureFromHandle(uint32_t handle) {
  return static_cast<TDocPicture*>(ObjectHandles().Resolve(handle, THandleKind::Picture));
}
TDocOLEObject* OleObjectFromHandle(uint32_t handle) {
  return static_cast<TDocOLEObject*>(ObjectHandles().Resolve(handle, THandleKind::OleObject));
}
TField* FieldFromHandle(uint32_t handle) {
  return static_cast<TField*>(ObjectHandles().Resolve(handle, THandleKind::Field));
}
TAutoList* ListFromHandle(uint32_t handle) {
  return static_cast<TAutoList*>(ObjectHandles().Resolve(handle, THandleKind::List));
}
