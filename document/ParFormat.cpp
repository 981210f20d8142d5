/*
 * Keeps one unchanging copy of each distinct paragraph format in a process-wide set, and
 * TSharedParFormat handles point into it, so equal formats mean equal pointers. A change edits a
 * local copy and stores the result, which leaves other paragraphs sharing the old format
 * untouched. The remaining functions work on plain records: they combine them through kUndefined,
 * convert them to and from bytes, and pack shading and border into slots.
 */
#include "document/ParFormat.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "core/FormatSlots.h"
#include "core/Memory.h"
#include "platform/ByteOrder.h"

namespace {

// FNV-1a, taking a whole 32-bit slot per step instead of a byte.
struct TParFormatHash {
  size_t operator()(const TParFormat& format) const {
    uint64_t hash = 14695981039346656037ull;
    for (const int32_t slot : format.Slots) hash = (hash ^ static_cast<uint32_t>(slot)) * 1099511628211ull;
    return static_cast<size_t>(hash);
  }
};

// Every distinct paragraph format met in the process, each stored once at a fixed address.
struct TParFormatStore {
  std::mutex Lock;
  std::unordered_set<TParFormat, TParFormatHash> Formats;
};

const TParFormat* StoredParFormat(const TParFormat& format) {
  // Never destroyed: paragraphs of documents that outlive the statics still point into it.
  static TParFormatStore* const store = new TParFormatStore;
  const std::lock_guard<std::mutex> hold(store->Lock);
  // insert returns the element already there when an equal format is stored. Elements of an
  // unordered_set keep their address through rehashing and none is erased here, so the pointer
  // stays good after the lock is released.
  return &*store->Formats.insert(format).first;
}

const TParFormat* ZeroParFormat() {
  // Looked up once, so creating further default handles neither hashes nor takes the store's lock.
  static const TParFormat* const zero = StoredParFormat(TParFormat{});
  return zero;
}

}  // namespace

static_assert(kParaFormatSlotCount == kParSlotCount, "the copied paragraph format holds every slot");

TSharedParFormat::TSharedParFormat() : FFormat(ZeroParFormat()) {}

TSharedParFormat::TSharedParFormat(const TParFormat& format) : FFormat(StoredParFormat(format)) {}

TSharedParFormat& TSharedParFormat::operator=(const TParFormat& format) {
  // Readers assign the same format again and again: comparing is cheaper than storing.
  if (!(*FFormat == format)) FFormat = StoredParFormat(format);
  return *this;
}

void TSharedParFormat::Set(int slot, int32_t value) {
  if (FFormat->Slots[slot] == value) return;
  TParFormat changed = *FFormat;
  changed[slot] = value;
  FFormat = StoredParFormat(changed);
}

void ClearParaFormat(TParFormat& format) {
  for (int32_t& slot : format.Slots) slot = kUndefined;
}

// Undefined is final: folding alignments 0, 2, 2 into one target gives kUndefined at the 2, and no
// later paragraph defines it again.
void MergeParAttrs(TParFormat& target, const TParFormat& other) {
  for (int i = 0; i < kParSlotCount; ++i)
    if (target[i] != other[i]) target[i] = kUndefined;
}

// A slot of 0 counts as defined and is kept.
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
    // With first-line indent 0 on both sides and left indent 720 against 360, only the left indent
    // stays. With -360 on both sides, both stay.
    changes[psFirstIndent] = kUndefined;
  }
  // The spacing value means nothing without its kind.
  if (changes[psLineSpacing] == reference[psLineSpacing] &&
      changes[psLineMultiple] == reference[psLineMultiple]) {
    changes[psLineSpacing] = kUndefined;
    changes[psLineMultiple] = kUndefined;
  }
  // A border's colour means nothing without its lines, nor its lines without their colour.
  const bool borderChanged = changes[psBorder] != reference[psBorder] || changes[psBorderColor] != reference[psBorderColor];
  // Starts behind the four slots handled as pairs above. A border that changes only its colour
  // keeps psBorder defined as well.
  for (int i = psRightIndent; i < kParSlotCount; ++i)
    if (changes[i] == reference[i] && !(borderChanged && (i == psBorder || i == psBorderColor))) changes[i] = kUndefined;
}

void AppendParFormat(TMemory& target, const TParFormat& format) {
  for (int32_t slot : format.Slots) target.AppendInt(static_cast<uint32_t>(slot));
}

// Needs 92 readable bytes; slot 14, for instance, starts at byte 56.
void ReadParFormat(const uint8_t* bytes, TParFormat& format) {
  for (int i = 0; i < kParSlotCount; ++i) {
    format[i] = static_cast<int32_t>(ReadLE32(bytes + 4 * i));
  }
}

TParDecoration ParDecoration(const TParFormat& format) {
  TParDecoration result;
  const int32_t shading = format[psShading];
  // Black shading is stored as 0x01000000, so the mark bit decides and not the colour.
  if (shading != kUndefined && (shading & kParShaded) != 0) {
    result.Shaded = true;
    result.Shading = static_cast<uint32_t>(shading) & 0xFFFFFFu;
  }
  const int32_t border = format[psBorder];
  // Sides 15, style 1 and width 20 are stored as 0x0014010F and unpacked here byte by byte.
  if (border != kUndefined && border > 0) {
    const uint32_t bits = static_cast<uint32_t>(border);
    result.Sides = bits & pbAllSides;
    result.Style = static_cast<int32_t>((bits >> 8) & 0xFFu);
    result.Width = static_cast<int32_t>((bits >> 16) & 0xFFFu);
    // Without sides or style the width is dropped too, while the shading already read is kept.
    if (result.Sides == 0 || result.Style == 0) result = TParDecoration{result.Shaded, result.Shading};
    else if (format[psBorderColor] != kUndefined) result.Color = static_cast<uint32_t>(format[psBorderColor]) & 0xFFFFFFu;
  }
  return result;
}

void SetParShading(TParFormat& format, bool shaded, uint32_t rgb) {
  format[psShading] = shaded ? kParShaded | static_cast<int32_t>(rgb & 0xFFFFFFu) : 0;
}

void SetParBorder(TParFormat& format, uint32_t sides, int32_t style, int32_t width, uint32_t rgb) {
  sides &= pbAllSides;
  if (sides == 0 || style <= 0 || style >= 255) {
    format[psBorder] = 0;
    format[psBorderColor] = 0;
    return;
  }
  // Twelve bits of width keep the packed value positive, which ParDecoration requires of a border.
  const uint32_t w = static_cast<uint32_t>(std::clamp(width, 0, 4095));
  format[psBorder] = static_cast<int32_t>(sides | static_cast<uint32_t>(style) << 8 | w << 16);
  format[psBorderColor] = static_cast<int32_t>(rgb & 0xFFFFFFu);
}
