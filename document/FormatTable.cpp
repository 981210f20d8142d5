/*
 * Interns character formats: each distinct record is stored once and its raw bytes key a hash
 * index to its position, while reads give either the stored record or a copy converted from layout
 * units.
 */
#include "document/FormatTable.h"

namespace {

std::string KeyOf(const TCharFormat& format) {
  return std::string(reinterpret_cast<const char*>(format.Slots), sizeof(format.Slots));
}

// Halves go up for both signs: 12 gives 2 and -12 gives -1.
int32_t FromEighths(int32_t value) {
  const int64_t v = value;
  return static_cast<int32_t>(v >= 0 ? (v + 4) / 8 : -((-v + 3) / 8));
}

}  // namespace

int32_t TFormatTable::InternFormat(const TCharFormat& format) {
  std::string key = KeyOf(format);
  auto it = FIndex.find(key);
  if (it != FIndex.end()) return it->second;
  // The count before the append is the new record's index.
  const int32_t index = Count();
  FRecords.push_back(format);
  FIndex.emplace(std::move(key), index);
  return index;
}

bool TFormatTable::GetInternedFormat(int32_t index, TCharFormat& format) const {
  const TCharFormat* stored = Stored(index);
  if (!stored) return false;
  format = *stored;
  format[csSize] = FromEighths(format[csSize]);
  if (format[csKerning] > 0) format[csKerning] = FromEighths(format[csKerning]);
  return true;
}

const TCharFormat* TFormatTable::Stored(int32_t index) const {
  return index >= 0 && index < Count() ? &FRecords[static_cast<size_t>(index)] : nullptr;
}
