#include "document/ParFormat.h"

#include "core/Memory.h"
#include "platform/ByteOrder.h"

void ClearParaFormat(TParFormat& format) {
  for (int32_t& slot : format.Slots) slot = kUndefined;
}

void MergeParAttrs(TParFormat& target, const TParFormat& other) {
  for (int i = 0; i < kParSlotCount; ++i)
    if (target[i] != other[i]) target[i] = kUndefined;
}

void FillUndefinedParSlots(TParFormat& target, const TParFormat& source) {
  for (int i = 0; i < kParSlotCount; ++i)
    if (target[i] == kUndefined) target[i] = source[i];
}

void ClearUnchangedParFormat(TParFormat& changes, const TParFormat& reference) {
  // The first-line indent is relative to the left indent, so a changed left indent keeps a
  // changed first-line indent with it unless both first-line indents are 0.
  if (changes[psFirstIndent] == reference[psFirstIndent] &&
      changes[psLeftIndent] == reference[psLeftIndent]) {
    changes[psFirstIndent] = kUndefined;
    changes[psLeftIndent] = kUndefined;
  } else if (changes[psFirstIndent] == 0 && reference[psFirstIndent] == 0) {
    changes[psFirstIndent] = kUndefined;
  }
  // The spacing value means nothing without its kind.
  if (changes[psLineSpacing] == reference[psLineSpacing] &&
      changes[psLineMultiple] == reference[psLineMultiple]) {
    changes[psLineSpacing] = kUndefined;
    changes[psLineMultiple] = kUndefined;
  }
  for (int i = psRightIndent; i < kParSlotCount; ++i)
    if (changes[i] == reference[i]) changes[i] = kUndefined;
}

void AppendParFormat(TMemory& target, const TParFormat& format) {
  for (int32_t slot : format.Slots) target.AppendInt(static_cast<uint32_t>(slot));
}

void ReadParFormat(const uint8_t* bytes, TParFormat& format) {
  for (int i = 0; i < kParSlotCount; ++i) {
    format[i] = static_cast<int32_t>(ReadLE32(bytes + 4 * i));
  }
}
