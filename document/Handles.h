#pragma once
// Object handles: how 32-bit content-stream records and format slots refer to objects.
//
// Records of sections (code 25), table rows (27), pictures (28), OLE objects (29) and range
// objects (30, 31), and the list slot of the paragraph format, hold a handle, never a pointer.
// Handles come from one process-wide table, so that a handle means the same object in every
// document, in stored content kept by the undo history and in scratch paragraphs. Each entry
// carries the kind of object and the document that owns it, and a generation that changes
// when the entry is released, so a stale handle or one of the wrong kind resolves to nothing.
// Handles that arrive from a file, the clipboard or another process are never trusted: readers
// create objects and register them, and anything else is checked with Resolve first.
//
// Layout: bits 0-22 the slot (slot 0 is never used, so 0 means "no object"), bits 23-30 the
// generation; bit 31 is always clear, so no handle equals kUndefined.
#include <cstdint>
#include <vector>

enum class THandleKind : uint8_t {
  None = 0,
  Section = 1,
  TableRow = 2,
  Picture = 3,
  OleObject = 4,
  Field = 5,  // every range object: fields, bookmarks, notes, header/footer containers
  List = 6,
};

inline constexpr uint32_t kNoHandle = 0;

class THandleTable {
public:
  static constexpr uint32_t kSlotBits = 23;
  static constexpr uint32_t kMaxSlots = 1u << kSlotBits;

  // A new handle for the object; owner is the document the object belongs to (or nullptr).
  // Raises EOutOfMemory when every slot is in use; kind None gives kNoHandle.
  uint32_t Register(THandleKind kind, void* object, const void* owner = nullptr);
  // Ends the handle; later lookups of it answer nullptr. Unknown handles are ignored.
  void Release(uint32_t handle);
  // The object when the handle is live and of that kind, else nullptr.
  void* Resolve(uint32_t handle, THandleKind kind) const;
  // As Resolve, and the object must belong to owner.
  void* Resolve(uint32_t handle, THandleKind kind, const void* owner) const;
  // The kind of a live handle, THandleKind::None for anything else.
  THandleKind KindOf(uint32_t handle) const;
  // Points a live handle at another object of the same kind (an object replaced in place).
  bool Rebind(uint32_t handle, void* object);
  int32_t LiveCount() const { return FLive; }

private:
  struct TEntry {
    void* Object = nullptr;
    const void* Owner = nullptr;
    THandleKind Kind = THandleKind::None;
    uint8_t Generation = 0;
    uint32_t NextFree = 0;
  };
  const TEntry* Find(uint32_t handle) const;

  std::vector<TEntry> FEntries = std::vector<TEntry>(1);  // slot 0 unused
  // Released slots are reused oldest first, so a generation comes round again as late as
  // possible.
  uint32_t FFreeHead = 0;
  uint32_t FFreeTail = 0;
  int32_t FLive = 0;
};

// The process-wide table.
THandleTable& ObjectHandles();

// Typed lookups in the process-wide table; nullptr for a stale, foreign or wrong-kind handle.
class TSection;
class TTableRow;
class TDocPicture;
class TDocOLEObject;
class TField;
class TAutoList;
TSection* SectionFromHandle(uint32_t handle);
TTableRow* TableRowFromHandle(uint32_t handle);
TDocPicture* PictureFromHandle(uint32_t handle);
TDocOLEObject* OleObjectFromHandle(uint32_t handle);
TField* FieldFromHandle(uint32_t handle);
TAutoList* ListFromHandle(uint32_t handle);
