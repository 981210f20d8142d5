#pragma once
// The field-mark bracket around every insertion, deletion, replacement and move of content:
// before the change the start and end marks of the range objects in the range are taken out
// (a field wholly inside a deleted range goes with it), afterwards the marks that must stay are
// put back at the edge of the change. Each mark taken out or put back is one recorded field
// operation, so undo brings every mark back where it stood.
#include <cstdint>
#include <vector>

#include "document/Positions.h"

class TDoc;
class TField;

enum TFieldMarkMode : int { fmDeletion = 0, fmInsertion = 1 };

// Placement of a mark among the other records at its character position.
inline constexpr int32_t kMarkFirst = 0;
inline constexpr int32_t kMarkLast = 0x7FFFFFFF;

// One mark taken out by SaveFieldMarks.
struct TSavedFieldMark {
  TField* Field = nullptr;
  bool EndMark = false;
  TDocPos Pos;
};
// The marks of one bracket; brackets nest.
struct TFieldMarkCollection {
  std::vector<TSavedFieldMark> Marks;
};

void SaveFieldMarks(TDoc& doc, const TDocPos& start, const TDocPos& end, TFieldMarkMode mode);
// A mark recorded at kept returns there, every other one at other.
void RestoreFieldMarks(TDoc& doc, const TDocPos& kept, const TDocPos& other);
// True while a bracket is open.
bool FieldMarksOpen(TDoc& doc);

// Records and applies the insertion or deletion of one mark of a field.
void InsDelFieldMark(TDoc& doc, TField* field, const TDocPos& pos, int32_t placement, bool insert, bool endMark);
// Records and applies both marks of a field: by default the start mark after the records at
// start, the end mark before those at end.
void InsertFieldMarks(TDoc& doc, TField* field, const TDocPos& start, const TDocPos& end,
                      int32_t startPlacement = kMarkLast, int32_t endPlacement = kMarkFirst);

// The marks of range objects that stand between two positions (both included), in text order.
std::vector<TSavedFieldMark> RangeMarksIn(TDoc& doc, const TDocPos& start, const TDocPos& end);

// Brings the positions of the range objects up to date after content changed.
void RefreshFieldPositions(TDoc& doc);
