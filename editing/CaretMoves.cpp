#include "editing/CaretMoves.h"

#include "document/Doc.h"
#include "document/Par.h"

bool StepBackPosition(const TDoc& doc, TDocPos& pos) {
  if (pos.Char > 0) {
    --pos.Char;
    return true;
  }
  if (pos.Par <= 0) return false;
  const TPar* previous = doc.ParAt(pos.Par - 1);
  if (!previous) return false;
  --pos.Par;
  pos.Char = previous->CharCount() > 0 ? previous->CharCount() - 1 : 0;
  return true;
}
