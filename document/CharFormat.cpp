/*
 * Compares, merges and reduces character formats slot by slot, with the font slot treated apart
 * because different font indexes can stand for the same face.
 */
#include "document/CharFormat.h"

#include "document/Services.h"

namespace {

// Undefined slots are ruled out first, so kUndefined is not passed to the font table as an index.
bool SameDefinedFace(int32_t a, int32_t b) {
  return a != kUndefined && b != kUndefined && (a == b || FontFaces().SameFace(a, b));
}

}  // namespace

int32_t ClearCharFormat(TCharFormat& format) {
  for (int32_t& slot : format.Slots) slot = kUndefined;
  return kUndefined;
}

bool SameCharAttrs(const TCharFormat& a, const TCharFormat& b) {
  if (a[csFont] != b[csFont] && !SameDefinedFace(a[csFont], b[csFont])) return false;
  // Starts at 1 because slot 0, the font, has been settled by face above.
  for (int i = 1; i < kCharSlotCount; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void MergeCharAttrs(TCharFormat& target, const TCharFormat& other) {
  if (target[csFont] != other[csFont] && !SameDefinedFace(target[csFont], other[csFont]))
    target[csFont] = kUndefined;
  for (int i = 1; i < kCharSlotCount; ++i)
    if (target[i] != other[i]) target[i] = kUndefined;
}

void FillUndefinedCharSlots(TCharFormat& target, const TCharFormat& source) {
  for (int i = 0; i < kCharSlotCount; ++i)
    if (target[i] == kUndefined) target[i] = source[i];
}

void ClearUnchangedCharAttrs(TCharFormat& changes, const TCharFormat& reference) {
  // Two undefined fonts fail this test, but the slot is then undefined already.
  if (SameDefinedFace(changes[csFont], reference[csFont])) changes[csFont] = kUndefined;
  for (int i = 1; i < kCharSlotCount; ++i)
    if (changes[i] == reference[i]) changes[i] = kUndefined;
}
