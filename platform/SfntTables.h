#pragma once
// Readers of the font-file tables that FreeType leaves to its users. Tables come from font
// files of any origin: every offset and count is checked against the table's length, and a
// damaged table reads as an empty one.
#include <cstdint>
#include <string_view>
#include <vector>

// One horizontal kerning pair by glyph index, in font units.
struct TGlyphKernPair {
  uint16_t Left = 0;
  uint16_t Right = 0;
  int16_t Value = 0;
};

// The pairs of every horizontal, non-minimum, non-cross-stream format 0 subtable of a 'kern'
// table, in either the Windows (version 0) or the Apple (version 1.0) layout. A pair that
// appears again in a later subtable adds to it, as the subtables accumulate unless one says
// it overrides.
std::vector<TGlyphKernPair> ReadKernTable(std::string_view table);

// The segments of the first format 4 subtable of a 'cmap' table for platform 3 (encoding 0 or
// 1): pairs of start and end codes; found is false when there is no such subtable.
struct TCmapSegment {
  uint16_t Start = 0;
  uint16_t End = 0;
};
std::vector<TCmapSegment> ReadCmapFormat4Segments(std::string_view table, bool& found);

// Big-endian reads within a byte range: out-of-range reads give false and leave value as is.
bool ReadU16(std::string_view data, size_t offset, uint16_t& value);
bool ReadU32(std::string_view data, size_t offset, uint32_t& value);
