#pragma once
// TInsDelOperation: the record of one insertion or deletion of content in one story. It holds a
// range and, while the range is not in the document, the content that belongs there (stored
// content, see ContentStream.h): applying it removes the content into the record or puts it
// back, so the same record undoes and redoes the change.
//
// Stored content is only ever read item by item (a zero byte starts an 8-byte record, the byte
// 30 after a piece end is followed by a stored paragraph format), never by searching for the
// byte 29. Content handed in for insertion is checked whole before anything is applied.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Memory.h"
#include "document/Positions.h"
#include "editing/Operation.h"

class TSection;

class TInsDelOperation final : public TSubOperation {
public:
  enum TState : uint8_t { isStored = 0, isInDocument = 1 };

  // A record of the content of range, which is in the document (applying deletes it). The
  // first retainedMarkers range markers before the range stay in the paragraph (kUndefined:
  // none stays).
  static std::unique_ptr<TInsDelOperation> ForDeletion(TDoc& doc, const TDocRange& range,
                                                       int32_t retainedMarkers = kUndefined);
  // A record of content to insert at a position (applying inserts it). nullptr, and nothing
  // kept, when the content is damaged or refers to objects that are not this document's.
  static std::unique_ptr<TInsDelOperation> ForInsertion(TDoc& doc, const TDocPos& at, const uint8_t* content,
                                                        int32_t size);
  ~TInsDelOperation() override;

  // Deletes or inserts, then flips the state. Raises std::runtime_error, changing nothing,
  // when the record does not fit the document (a range outside its story).
  void Undo() override;
  int64_t StoredBytes() const override { return Content.Size(); }

  int32_t RetainedMarkers = kUndefined;
  uint8_t Story = 0;
  uint8_t State = isStored;
  TDocPos Start;
  TDocPos End;
  int32_t Length = 0;   // characters of the content
  int32_t Breaks = 0;   // paragraph breaks in the content
  uint8_t OwnsObjects = 1;
  TMemory Content;      // empty while the content is in the document

private:
  explicit TInsDelOperation(TDoc& doc) : TSubOperation(doc) {}
  void Delete();
  void Insert();
  void KeepStoredContent(const uint8_t* data, int32_t size);
  void AfterChange(int32_t firstPar, int32_t lastPar, bool multi, int32_t sectionsBefore, bool breaksRemoved);
  // Sections whose breaks are in the stored content, out of the document's list meanwhile.
  std::vector<std::unique_ptr<TSection>> FSections;
};

// True when stored content is whole: every piece a sound content stream whose object records
// hold live handles of the document's own objects, every format record complete.
bool CheckStoredContent(const TDoc& doc, const uint8_t* content, int32_t size);
