#pragma once
// Sub-operations of range objects: their start and end marks put into or taken out of the text,
// their instruction text and their kind.
#include <cstdint>
#include <utility>

#include "core/Types.h"
#include "document/Positions.h"
#include "editing/Operation.h"

class TField;

class TInsDelFieldOperation final : public TSubOperation {
public:
  enum TMarks : uint8_t { fmStart = 1, fmEnd = 2, fmBoth = 3 };
  // A record of marks that stand in the text (present: applying removes them); their places
  // are found in the text.
  static std::unique_ptr<TInsDelFieldOperation> ForRemoval(TDoc& doc, TField& field, uint8_t marks);
  // A record of marks to put at the field's start and end positions, each after the given
  // number of range-object records that stand there.
  static std::unique_ptr<TInsDelFieldOperation> ForInsertion(TDoc& doc, TField& field, uint8_t marks,
                                                             int32_t startBefore = 0, int32_t endBefore = 0);
  ~TInsDelFieldOperation() override;
  void Undo() override;

  TField& Field;
  uint8_t Present = 0;
  uint8_t Marks = fmBoth;
  TDocPos StartPos, EndPos;
  int32_t StartBefore = 0;  // range-object records before the mark at its position
  int32_t EndBefore = 0;

private:
  TInsDelFieldOperation(TDoc& doc, TField& field) : TSubOperation(doc), Field(field) {}
  bool RemoveMark(uint8_t code, TDocPos& pos, int32_t& before);
  bool InsertMark(uint8_t code, TDocPos& pos, int32_t before);
};

// A field's instruction text.
class TEditFieldOperation final : public TSubOperation {
public:
  TEditFieldOperation(TDoc& doc, TField& field, AnsiString text) : TSubOperation(doc), Field(field), Text(std::move(text)) {}
  void Undo() override;
  TField& Field;
  AnsiString Text;
};

// A field's kind and instruction text.
class TChangeFieldPropsOperation final : public TSubOperation {
public:
  TChangeFieldPropsOperation(TDoc& doc, TField& field, uint8_t kind, AnsiString text)
      : TSubOperation(doc), Field(field), Kind(kind), Text(std::move(text)) {}
  void Undo() override;
  TField& Field;
  uint8_t Kind;
  AnsiString Text;
};
