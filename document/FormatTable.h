#pragma once
// A document's table of distinct attribute states, so that a line stores one integer for the
// state at its first character. Records are kept as line formatting uses them: size (slot 1)
// and kerning threshold (slot 21) in layout units. The table only grows.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/CharFormat.h"

class TFormatTable {
public:
  // The index of an equal record (byte for byte), appending it when there is none.
  int32_t InternFormat(const TCharFormat& format);
  // Record index with its size and a positive kerning threshold converted back from layout
  // units (rounded half up); false (and format untouched) for an index the table does not hold.
  bool GetInternedFormat(int32_t index, TCharFormat& format) const;
  // The record as stored; nullptr outside the table.
  const TCharFormat* Stored(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }

private:
  std::vector<TCharFormat> FRecords;
  std::unordered_map<std::string, int32_t> FIndex;
};
