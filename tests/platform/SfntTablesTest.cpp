/*
 * Checks the kern and cmap readers against tables built in memory byte by byte. A small writer
 * appends big-endian values, the tests compose whole or damaged tables with it, and the readers'
 * returned lists are compared with known pairs and segments. Damaged input is expected to give the
 * entries that are whole, or an empty list.
 */
#include <gtest/gtest.h>

#include "platform/SfntTables.h"

namespace {

class TTableWriter {
public:
  // High byte first, the order of sfnt tables whatever the host's order. Returning the writer lets
  // a table be written as one chain, with its fields in file order.
  TTableWriter& U16(uint16_t v) {
    FData += static_cast<char>(v >> 8);
    FData += static_cast<char>(v & 0xFF);
    return *this;
  }
  TTableWriter& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  const std::string& Data() const { return FData; }

private:
  std::string FData;
};

// A Windows 'kern' table with one format 0 subtable of the given pairs; nPairs may claim more.
std::string WindowsKern(const std::vector<TGlyphKernPair>& pairs, uint16_t coverage = 1, int claimed = -1) {
  // The table header takes 4 bytes. The subtable's own 14 bytes of header come before its pairs of
  // 6 bytes each, so two pairs give a stated length of 26.
  TTableWriter w;
  w.U16(0).U16(1);
  w.U16(0).U16(static_cast<uint16_t>(14 + 6 * pairs.size())).U16(coverage);
  // A claim of 0 or more replaces the true count, while the stated length still follows the real
  // pairs.
  w.U16(static_cast<uint16_t>(claimed < 0 ? pairs.size() : claimed)).U16(0).U16(0).U16(0);
  for (const auto& p : pairs) w.U16(p.Left).U16(p.Right).U16(static_cast<uint16_t>(p.Value));
  return w.Data();
}

}  // namespace

TEST(SfntTablesTest, KernTablesOfBothLayouts) {
  const std::vector<TGlyphKernPair> pairs = {{36, 57, -152}, {36, 55, -74}, {57, 36, 20}};
  const auto read = ReadKernTable(WindowsKern(pairs));
  ASSERT_EQ(read.size(), 3u);
  // Sorted by glyph pair.
  EXPECT_EQ(read[0].Left, 36);
  EXPECT_EQ(read[0].Right, 55);
  EXPECT_EQ(read[0].Value, -74);
  EXPECT_EQ(read[2].Value, 20);

  // The other layout has a 32-bit version and count, and a subtable header of 8 bytes with a
  // 32-bit length: 8 + 8 + 6 = 22 for one pair.
  TTableWriter apple;
  apple.U32(0x00010000).U32(1);
  apple.U32(8 + 8 + 6).U16(0).U16(0);
  apple.U16(1).U16(0).U16(0).U16(0).U16(3).U16(4).U16(static_cast<uint16_t>(-9));
  const auto fromApple = ReadKernTable(apple.Data());
  ASSERT_EQ(fromApple.size(), 1u);
  EXPECT_EQ(fromApple[0].Left, 3);
  EXPECT_EQ(fromApple[0].Value, -9);
}

TEST(SfntTablesTest, DamagedOrUnusedKernTablesGiveWhatIsThere) {
  const std::vector<TGlyphKernPair> pairs = {{1, 2, -5}, {3, 4, -6}};
  struct TCase {
    const char* Name;
    std::string Table;
    size_t Expected;
  } cases[] = {
      {"empty", "", 0},
      {"header only", std::string("\0\0", 2), 0},
      {"count beyond the data", WindowsKern(pairs, 1, 5000), 2},
      {"cut in the middle of a pair", WindowsKern(pairs).substr(0, 14 + 4 + 6 + 3), 1},
      {"vertical subtable", WindowsKern(pairs, 0), 0},
      {"cross-stream subtable", WindowsKern(pairs, 1 | 4), 0},
      {"format 2 subtable", WindowsKern(pairs, 1 | 0x200), 0},
      {"unknown version", std::string("\0\7\0\1", 4), 0},
  };
  // The cut case keeps 27 bytes: 4 + 14 of headers, one pair of 6 and half of the next, hence one
  // pair.
  for (const auto& c : cases) EXPECT_EQ(ReadKernTable(c.Table).size(), c.Expected) << c.Name;
}

TEST(SfntTablesTest, CmapSegmentsAndDamagedCmaps) {
  // Header, one (3, 1) record, a format 4 subtable of two segments.
  TTableWriter w;
  // The record's offset 12 is the 4-byte header plus this one 8-byte record.
  w.U16(0).U16(1).U16(3).U16(1).U32(12);
  w.U16(4).U16(32).U16(0).U16(4).U16(0).U16(0).U16(0);
  // End codes come first, then a padding word, then the start codes; the segments are 0x20 to 0x7E
  // and the closing 0xFFFF.
  w.U16(0x7E).U16(0xFFFF).U16(0).U16(0x20).U16(0xFFFF);
  bool found = false;
  const auto segments = ReadCmapFormat4Segments(w.Data(), found);
  ASSERT_TRUE(found);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].Start, 0x20);
  EXPECT_EQ(segments[0].End, 0x7E);
  EXPECT_EQ(segments[1].End, 0xFFFF);

  // Thirty bytes end just before the start codes and six end inside the record. The flag is still
  // true from the good table, so the reader has to clear it itself.
  for (const std::string& damaged : {w.Data().substr(0, 30), w.Data().substr(0, 6), std::string()}) {
    EXPECT_TRUE(ReadCmapFormat4Segments(damaged, found).empty());
    EXPECT_FALSE(found);
  }
  // A record pointing far beyond the table.
  TTableWriter far;
  // An offset this near the top of 32 bits would wrap to a small one if a length were added to it
  // in 32 bits.
  far.U16(0).U16(1).U16(3).U16(1).U32(0xFFFFFFF0u);
  EXPECT_TRUE(ReadCmapFormat4Segments(far.Data(), found).empty());
  EXPECT_FALSE(found);
}
