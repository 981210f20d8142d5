#pragma once
// Operations and sub-operations: every change of a document is one TOperation, a named user
// operation that owns the TSubOperation objects which did the work, with the selection and
// caret before and after it.
//
// A sub-operation holds the state it replaced; applying it exchanges that state with the
// document's. Applying it once undoes the change, applying it again redoes it, so most
// sub-operations have one apply routine (Undo) and the base Redo calls it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "document/CompoundFragment.h"
#include "document/Positions.h"

class TDoc;
class TField;

class TSubOperation {
public:
  explicit TSubOperation(TDoc& doc) : Doc(doc) {}
  virtual ~TSubOperation();
  TSubOperation(const TSubOperation&) = delete;
  TSubOperation& operator=(const TSubOperation&) = delete;

  virtual void Undo() = 0;
  virtual void Redo() { Undo(); }
  // The bytes of document state the record keeps (stored content, saved records).
  virtual int64_t StoredBytes() const { return 0; }

  TDoc& Doc;
  // Set on every sub-operation of a document that is being freed: destructors then leave the
  // document's objects alone, since the document frees them itself.
  bool DocumentGoing = false;
};

// The operation kinds: indexes of the operation-name table.
inline constexpr int kOperationKindCount = 63;
enum TOperationKind : uint8_t {
  okOperation = 0,
  okChangePageSettings = 1,
  okShrinkPageCount = 4,
  okFormatParagraph = 5,
  okFormatTabs = 6,
  okApplyStyle = 7,
  okFormatStyleList = 8,
  okFontFormat = 9,
  okPaste = 13,
  okTextInput = 15,
  okInsertSymbol = 16,
  okDeleteText = 20,
  okDragDrop = 21,
  okSortParagraphs = 26,
  okSpellcheck = 38,
  okFormatBookmarks = 43,
  okFormatHyperlinks = 44,
  okInsertField = 47,
  okUpdateFields = 49,
  okLists = 58,
  okMoveParagraphs = 59,
  okThesaurus = 61,
  okFormatTable = 62,
};
inline constexpr uint8_t kNoKindOverride = 255;

// The name of an operation kind as the undo and redo menu items show it; "operation" for a kind
// outside the table.
const char* OperationName(int kind);

// (result text, field) pairs of the computed fields of a header or footer.
using TFieldResults = std::vector<std::pair<WideString, TField*>>;

class TOperation {
public:
  // Takes the next serial number and copies the document's selection and caret as the state
  // before; while a header or footer is edited, remembers its container and its field results.
  TOperation(TDoc& doc, uint8_t kind);
  // Clears the back reference of a linked operation and frees the sub-operations.
  ~TOperation();
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

  std::unique_ptr<TFieldResults> InitialFieldResults;
  std::unique_ptr<TFieldResults> FinalFieldResults;
  TField* StartContainer = nullptr;
  TField* EndContainer = nullptr;
  uint32_t Serial = 0;
  uint8_t TypedChar = 0;         // the operation typed one non-space character
  uint8_t TypedSpace = 0;        // the operation typed one space
  uint8_t LinkedToPrevious = 0;  // undone and redone with the operation before it
  std::vector<std::unique_ptr<TSubOperation>> SubOperations;
  TDoc& Doc;
  uint8_t Kind = okOperation;
  TCompoundFragment SelectionBefore;
  TCompoundFragment SelectionAfter;
  TDocPos CaretBefore;
  TDocPos CaretAfter;
  uint8_t ScrollOnReplay = 1;    // 0: undo and redo restore the caret without scrolling to it
  // An operation of another document undone and redone with this one (a move by drag and drop
  // between two documents), and the documents to activate afterwards.
  TOperation* Linked = nullptr;
  TDoc* ActivateAfterUndo = nullptr;
  TDoc* ActivateAfterRedo = nullptr;

  bool IsEmpty() const { return SubOperations.empty(); }
  // Long operations show a progress while they are undone or redone.
  bool IsLong() const { return SubOperations.size() > 49; }
  const char* Name() const { return OperationName(Kind); }
  void Add(std::unique_ptr<TSubOperation> sub) { SubOperations.push_back(std::move(sub)); }
  // Ties two operations of different documents together (both directions).
  void LinkWith(TOperation& other);
  // When a header or footer is edited: its container and field results at the end.
  void SaveFinalFieldResults();
  // Applies the sub-operations last to first (Undo) or first to last (Redo) and leaves the
  // selection and caret of before (after) in the post actions; a linked operation follows.
  void Undo();
  void Redo();
  // Marks every sub-operation as belonging to a document that is being freed.
  void DocumentGoing();
  // The number of bytes the operation's records hold (undo memory).
  int64_t MemoryUsed() const;

private:
  void Replay(bool undo);
};

// The serial number the next operation takes; the first operation of a process has serial 1.
uint32_t NextOperationSerial();
