/*
 * Looks up data built into the program by type and name, and picks single texts out of packed
 * string tables. FindResourceData hands out a pointer to the entry's own bytes without copying
 * them, while GetPackedString checks the table's bounds and returns a copy of the text.
 */
#include "core/Resources.h"

#include <cstring>
#include <strings.h>

namespace quillora_resources {
struct Entry {
  const char* type;
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const Entry kEntries[];
extern const std::size_t kEntryCount;
}  // namespace quillora_resources

namespace {

uint32_t ReadLittleEndian32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Comparing the lengths first keeps a mere prefix from matching, and b needs no terminating zero.
bool SameName(const char* a, std::string_view b) {
  return std::strlen(a) == b.size() && ::strncasecmp(a, b.data(), b.size()) == 0;
}

}  // namespace

std::optional<TResourceData> FindResourceData(std::string_view type, std::string_view name) {
  using namespace quillora_resources;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    if (SameName(kEntries[i].type, type) && SameName(kEntries[i].name, name))
      return TResourceData{kEntries[i].data, kEntries[i].size};
  }
  return std::nullopt;
}

std::string GetPackedString(const TResourceData& table, int32_t key) {
  if (table.Data == nullptr || table.Size < 4) return {};
  const int32_t count = static_cast<int32_t>(ReadLittleEndian32(table.Data));
  // The count and both arrays take 4 + 8 * count bytes, worked out in 64 bits because a large
  // count would overflow 32.
  if (count <= 0 || 4 + 8 * static_cast<uint64_t>(count) > table.Size) return {};
  int32_t low = 0, high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const auto found = static_cast<int32_t>(ReadLittleEndian32(table.Data + 4 + 4 * size_t(middle)));
    if (found < key) {
      low = middle + 1;
    } else if (found > key) {
      high = middle - 1;
    } else {
      // The low byte is the length and the upper 24 bits the offset from the table's start:
      // 0x00001405 means 5 bytes at 20.
      const uint32_t entry = ReadLittleEndian32(table.Data + 4 + 4 * size_t(count) + 4 * size_t(middle));
      const size_t length = entry & 0xFF, offset = entry >> 8;
      if (offset + length > table.Size) return {};
      return std::string(reinterpret_cast<const char*>(table.Data) + offset, length);
    }
  }
  return {};
}
