#pragma once
// Sub-operations that exchange formats: paragraph slots, character attributes over a range,
// tab settings, list definitions and levels, the style list, the default language, the
// hyphenation options and the format and image of pictures. Each apply exchanges the stored
// state with the document's.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "document/Positions.h"
#include "editing/Operation.h"

class TAutoList;
class TDocObject;
class TDocObjectImage;
class TStyleList;

// Paragraph slots: per paragraph the (slot, value) pairs that differ.
class TFormatParsOperation final : public TSubOperation {
public:
  struct TEntry {
    int32_t Par = 0;
    std::vector<std::pair<int32_t, int32_t>> Slots;
  };
  using TSubOperation::TSubOperation;
  // Records a slot of a paragraph with the value to exchange (the document's slot takes it at
  // the next apply).
  void AddSlot(int32_t par, int32_t slot, int32_t value);
  bool IsEmpty() const { return Entries.empty(); }
  void Undo() override;
  int64_t StoredBytes() const override;

  std::vector<TEntry> Entries;
};

// The 23 character attributes of a list level's number.
class TFormatListLevelOperation final : public TSubOperation {
public:
  TFormatListLevelOperation(TDoc& doc, TAutoList& list, int32_t level, const TCharFormat& attrs)
      : TSubOperation(doc), List(list), Level(level), Attrs(attrs) {}
  void Undo() override;

  TAutoList& List;
  int32_t Level;
  TCharFormat Attrs;
};

// A whole list definition against a saved copy.
class TFormatAutoListOperation final : public TSubOperation {
public:
  TFormatAutoListOperation(TDoc& doc, TAutoList& list, std::unique_ptr<TAutoList> saved);
  ~TFormatAutoListOperation() override;
  void Undo() override;

  TAutoList& List;
  std::unique_ptr<TAutoList> Saved;
};

// What replacing the document's style list needs: the other list, the styles deleted and
// retained, a style to apply, and the re-application of styles to the paragraphs, which the
// style commands supply (it records into the nested operation that is open while it runs).
struct TFormatStyleListInfo {
  TFormatStyleListInfo();
  ~TFormatStyleListInfo();
  std::unique_ptr<TStyleList> Styles;
  std::vector<std::unique_ptr<TAutoList>> Lists;
  std::vector<int32_t> DeletedStyles;
  std::vector<int32_t> RetainedStyles;
  int32_t StyleToApply = -1;
  bool UpdateStyle = false;          // redefine StyleToApply from the selection
  bool KeepDirectFormatting = false;
  std::function<void(TDoc&, TFormatStyleListInfo&)> Reapply;
};

class TFormatStyleListOperation final : public TSubOperation {
public:
  TFormatStyleListOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info);
  ~TFormatStyleListOperation() override;
  // First time: swaps the lists and records the re-application into the nested operation;
  // later: swaps and redoes the nested operation.
  void Redo() override;
  // Undoes the nested operation and swaps the lists back.
  void Undo() override;

  std::unique_ptr<TFormatStyleListInfo> Info;
  std::unique_ptr<TOperation> Nested;
  bool Filled = false;
};

// Character attributes over a range: the new slot values (kUndefined = slot unchanged), the
// values in force at the range's end, and the records of the changed slots that stood in the
// range.
class TFormatFontOperation final : public TSubOperation {
public:
  struct TSavedRecord {
    int32_t Par = 0;
    int32_t Char = 0;  // the record stood before this character
    uint8_t Slot = 0;
    int32_t Value = 0;
  };
  TFormatFontOperation(TDoc& doc, const TDocRange& range, const TCharFormat& values);
  // Removes the changed slots' records from the range, puts the new values at the range's
  // start and at every later paragraph's start, and the old values at its end.
  void Redo() override;
  // Removes what Redo put and re-inserts the saved records.
  void Undo() override;
  int64_t StoredBytes() const override {
    return static_cast<int64_t>(Saved.size() * sizeof(TSavedRecord));
  }

  TDocRange Range;
  TCharFormat Values;
  TCharFormat EndValues;
  std::vector<TSavedRecord> Saved;

private:
  void Touch();
  void RenumberWhenLabelsChange();
  // Removes the records of the changed slots within each paragraph's part of the range;
  // with save they are kept in Saved.
  void RemoveChangedRecords(bool save);
};

// The default tab interval and, through a nested operation, a tab table over a fragment.
class TFormatTabsOperation final : public TSubOperation {
public:
  TFormatTabsOperation(TDoc& doc, int32_t defaultInterval, int32_t tabTable, const TCompoundFragment& fragment);
  ~TFormatTabsOperation() override;
  void Undo() override;

  int32_t DefaultInterval;
  int32_t TabTable;  // kUndefined: none
  TCompoundFragment Fragment;
  std::unique_ptr<TOperation> Nested;
  bool Filled = false;
};

// The document's default language (the language slot of its default attributes).
class TChangeDefLangOperation final : public TSubOperation {
public:
  TChangeDefLangOperation(TDoc& doc, int32_t language) : TSubOperation(doc), Language(language) {}
  void Undo() override;
  int32_t Language;
};

// Automatic hyphenation, the hyphenation zone and the limit of consecutive hyphens.
class TChangeHyphOptionsOperation final : public TSubOperation {
public:
  TChangeHyphOptionsOperation(TDoc& doc, int32_t automatic, int32_t zone, int32_t consecutive)
      : TSubOperation(doc), Values{automatic, zone, consecutive} {}
  void Undo() override;
  int32_t Values[3];
};

// The format fields of a picture or object: size, scales, fitting to the page and the lock of
// its aspect ratio (the object's Inline flag: a picture without picture properties keeps its
// aspect).
struct TObjectFormat {
  int32_t Width = 0, Height = 0, HScale = 100, VScale = 100, FitToPage = 0, FitScale = 0, LockAspect = 1;
};
void GetObjectFormat(const TDocObject& object, TObjectFormat& format);

class TFormatObjOperation final : public TSubOperation {
public:
  TFormatObjOperation(TDoc& doc, TDocObject& object, int32_t par, const TObjectFormat& format)
      : TSubOperation(doc), Object(object), Par(par), Format(format) {}
  void Undo() override;
  TDocObject& Object;
  int32_t Par;
  TObjectFormat Format;
};

class TChangeObjImageOperation final : public TSubOperation {
public:
  TChangeObjImageOperation(TDoc& doc, TDocObject& object, int32_t par, std::unique_ptr<TDocObjectImage> image);
  ~TChangeObjImageOperation() override;
  void Undo() override;
  TDocObject& Object;
  int32_t Par;
  std::unique_ptr<TDocObjectImage> Image;
};

// Lays a paragraph out again after its content or format changed, noting where repagination
// starts.
void RelayoutChangedPar(TDoc& doc, int32_t par);
