#include "document/ParFormat.h"

#include <mutex>
#include <unordered_set>

#include "core/Memory.h"
#include "platform/ByteOrder.h"

namespace {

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
  return &*store->Formats.insert(format).first;
}

const TParFormat* ZeroParFormat() {
  static const TParFormat* const zero = StoredParFormat(TParFormat{});
  return zero;
}

}  // namespace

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
