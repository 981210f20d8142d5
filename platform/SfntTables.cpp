/*
 * Decodes kerning pairs and character segments from raw big-endian font tables. Values are fetched
 * through ReadU16 and ReadU32, which refuse to read past the end, and that refusal stops the loops
 * whose counts come from the file. The kern reader gathers pairs from either layout in a map and
 * turns it into a sorted list; damage part way keeps the pairs read so far. The cmap reader gives
 * the segments of one subtable whole, or none at all.
 */
#include "platform/SfntTables.h"

#include <algorithm>
#include <map>

#include "platform/ByteOrder.h"

bool ReadU16(std::string_view data, size_t offset, uint16_t& value) {
  // Subtracting after the first test cannot go below zero, whereas offset + 2 could wrap around
  // for a huge offset.
  if (offset > data.size() || data.size() - offset < 2) return false;
  value = ReadBE16(reinterpret_cast<const uint8_t*>(data.data()) + offset);
  return true;
}

bool ReadU32(std::string_view data, size_t offset, uint32_t& value) {
  if (offset > data.size() || data.size() - offset < 4) return false;
  value = ReadBE32(reinterpret_cast<const uint8_t*>(data.data()) + offset);
  return true;
}

namespace {

// Reads the format 0 body that starts at offset (nPairs, searchRange, entrySelector,
// rangeShift, then 6-byte pairs), never beyond end.
void ReadFormat0(std::string_view table, size_t offset, size_t end, bool overrides,
                 std::map<uint32_t, int32_t>& pairs) {
  uint16_t count;
  if (!ReadU16(table, offset, count)) return;
  // The pairs follow four 16-bit header fields, 8 bytes in all.
  size_t at = offset + 8;
  for (uint16_t i = 0; i < count && at + 6 <= end; ++i, at += 6) {
    uint16_t left = 0, right = 0, value = 0;
    // end may lie beyond a short table: a pair that is not all there ends the list.
    if (!ReadU16(table, at, left) || !ReadU16(table, at + 2, right) || !ReadU16(table, at + 4, value)) break;
    // With the left glyph in the high half, the map sorts by left and then right glyph: left 3 and
    // right 5 give 0x00030005.
    const uint32_t key = (static_cast<uint32_t>(left) << 16) | right;
    // Kerning is signed: 0xFFCE becomes -50. Sums are kept in 32 bits and clamped to 16 only when
    // the result is built.
    const int32_t amount = static_cast<int16_t>(value);
    if (overrides)
      pairs[key] = amount;
    else
      pairs[key] += amount;
  }
}

}  // namespace

std::vector<TGlyphKernPair> ReadKernTable(std::string_view table) {
  std::map<uint32_t, int32_t> pairs;
  uint16_t version;
  if (!ReadU16(table, 0, version)) return {};
  if (version == 0) {
    uint16_t count;
    if (!ReadU16(table, 2, count)) return {};
    size_t at = 4;
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t length, coverage;
      if (!ReadU16(table, at + 2, length) || !ReadU16(table, at + 4, coverage)) break;
      // The 16-bit length overflows for large subtables; a last subtable may run to the end.
      const size_t end = (i + 1 == count || length < 6) ? table.size()
                                                        : std::min(table.size(), at + length);
      const bool horizontal = coverage & 1, minimum = coverage & 2, cross = coverage & 4;
      // The high byte of coverage is the format. The bit of value 8 makes a subtable's values
      // replace earlier ones instead of adding to them.
      if ((coverage >> 8) == 0 && horizontal && !minimum && !cross)
        ReadFormat0(table, at + 6, end, coverage & 8, pairs);
      // A length below the 6-byte header cannot lead to a next subtable, so the walk ends here.
      if (length < 6) break;
      at += length;
    }
  } else if (version == 1) {
    // Only the high half of the 32-bit version was read, so 1.0 arrived as 1 and the count follows
    // at offset 4.
    uint32_t count;
    if (!ReadU32(table, 4, count)) return {};
    size_t at = 8;
    for (uint32_t i = 0; i < count && i < 0x10000; ++i) {
      uint32_t length;
      uint16_t coverage;
      if (!ReadU32(table, at, length) || !ReadU16(table, at + 4, coverage) || length < 8) break;
      const size_t end = std::min<size_t>(table.size(), at + length);
      // Apple bits: 0x8000 vertical, 0x4000 cross-stream, 0x2000 variation; format in the low byte.
      if ((coverage & 0xFF) == 0 && !(coverage & 0xE000)) ReadFormat0(table, at + 8, end, false, pairs);
      // The reads above succeeded, so at lies within the table and the subtraction cannot wrap;
      // this test keeps it so for the next round.
      if (length > table.size() - at) break;
      at += length;
    }
  }
  std::vector<TGlyphKernPair> result;
  result.reserve(pairs.size());
  for (const auto& [key, amount] : pairs) {
    // Pairs whose amounts cancel out, or were replaced by zero, move nothing and are left out.
    if (amount == 0) continue;
    result.push_back({static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF),
                      static_cast<int16_t>(std::clamp(amount, -32768, 32767))});
  }
  return result;
}

std::vector<TCmapSegment> ReadCmapFormat4Segments(std::string_view table, bool& found) {
  found = false;
  uint16_t count;
  if (!ReadU16(table, 2, count)) return {};
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t platform, encoding;
    uint32_t offset;
    if (!ReadU16(table, 4 + i * 8, platform) || !ReadU16(table, 6 + i * 8, encoding) ||
        !ReadU32(table, 8 + i * 8, offset))
      return {};
    if (platform != 3 || (encoding != 0 && encoding != 1)) continue;
    uint16_t format, segCountX2;
    if (!ReadU16(table, offset, format) || format != 4 || !ReadU16(table, offset + 6, segCountX2))
      return {};
    const size_t segments = segCountX2 / 2;
    // segCountX2 is also the byte length of each array. The end codes start after a 14-byte
    // header, the start codes after them and 2 bytes of padding: 3 segments give 14 and 14 + 6 + 2
    // = 22.
    const size_t ends = offset + 14, starts = offset + segCountX2 + 16;
    std::vector<TCmapSegment> result;
    for (size_t s = 0; s < segments; ++s) {
      TCmapSegment seg;
      if (!ReadU16(table, ends + s * 2, seg.End) || !ReadU16(table, starts + s * 2, seg.Start))
        return {};
      result.push_back(seg);
    }
    found = true;
    return result;
  }
  return {};
}
