/*
 * Tests the TIFF decompressors on hand-coded bit streams, the reader on small files built in
 * memory, and the writer byte for byte and by reading back. BitWriter produces the packed codes,
 * and TiffBuilder wraps strip data and a tag map into a complete file in either byte order. Basic
 * supplies the tags for an ordinary one-strip picture; a test then changes or removes the tag it
 * is about before calling Build. DecodeRows bypasses the file layer and runs one decoder state
 * over consecutive rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "pictures/TiffDecompression.h"
#include "pictures/TiffImage.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

// Writes codes most significant bit first.
struct BitWriter {
  Bytes Out;
  // Holds the codes written so far; bits already sent out drift upwards and are cut off by the
  // byte cast in Put.
  uint64_t Bits = 0;
  // Number of low bits of Bits not yet sent out; below 8 whenever Put returns.
  int Count = 0;
  // The code must fit in width bits, or it would disturb the bits before it. Put(256, 9) sends out
  // 0x80 and keeps one zero bit waiting.
  void Put(uint32_t code, int width) {
    Bits = Bits << width | code;
    Count += width;
    while (Count >= 8) {
      Out.push_back(static_cast<uint8_t>(Bits >> (Count - 8)));
      Count -= 8;
    }
  }
  // Takes a code as it is printed in fax tables; an empty string writes nothing, which lets rows
  // with fewer runs share one table.
  void Put(const char* bits) {
    for (; *bits; ++bits) Put(*bits == '1', 1);
  }
  // Pads with zero bits up to the next byte, and adds nothing when already on a boundary.
  void Align() {
    if (Count) Put(0, 8 - Count);
  }
  Bytes Done() {
    Align();
    return Out;
  }
};

// A TIFF of one IFD: tags as (tag, type, values), the strip bytes placed after the header.
struct TiffBuilder {
  bool BigEndian = false;
  // A map keeps the tags in ascending order, as TIFF demands of a directory, in whatever order a
  // test sets them.
  std::map<uint16_t, std::pair<uint16_t, std::vector<uint32_t>>> Tags;
  Bytes Strip;

  void U16(Bytes& b, uint32_t v) const {
    if (BigEndian) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
    else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
  }
  void U32(Bytes& b, uint32_t v) const {
    if (BigEndian) b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  // Layout: 8 byte header, strip, then one directory per page with its long values right behind
  // it. The pages share the same tags and strip. Not const, because it fills in tags 273 and 279.
  Bytes Build(int pages = 1) {
    Bytes file = BigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    U16(file, 42);
    U32(file, 8 + static_cast<uint32_t>(Strip.size()));
    file.insert(file.end(), Strip.begin(), Strip.end());
    // The strip always follows the header, so its offset is 8 whatever the test has set.
    Tags[273] = {4, {8}};
    // A byte count set by the test is kept; so is the one from an earlier Build on the same
    // object.
    if (!Tags.count(279)) Tags[279] = {4, {static_cast<uint32_t>(Strip.size())}};
    for (int page = 0; page < pages; ++page) {
      const size_t ifdStart = file.size();
      // A directory is a 2 byte count, 12 bytes per tag and a 4 byte link; values that do not fit
      // in an entry start after that.
      const size_t extraStart = ifdStart + 2 + Tags.size() * 12 + 4;
      Bytes extra;
      U16(file, static_cast<uint32_t>(Tags.size()));
      for (const auto& [tag, typed] : Tags) {
        const auto& [type, values] = typed;
        U16(file, tag);
        U16(file, type);
        U32(file, static_cast<uint32_t>(values.size()));
        // Type 3 is a 16-bit SHORT; the other types used with this builder are written as 32-bit
        // values.
        const size_t size = type == 3 ? 2 : 4;
        Bytes data;
        for (uint32_t v : values) size == 2 ? U16(data, v) : U32(data, v);
        // Up to 4 bytes sit in the entry itself, left-justified and padded with zeros. Three
        // SHORTs take 6 bytes and therefore go to the extra area, with their offset in the entry.
        if (data.size() <= 4) {
          data.resize(4, 0);
          file.insert(file.end(), data.begin(), data.end());
        } else {
          U32(file, static_cast<uint32_t>(extraStart + extra.size()));
          extra.insert(extra.end(), data.begin(), data.end());
        }
      }
      const bool last = page == pages - 1;
      // The next directory begins where this one's extra values end; 0 closes the chain.
      U32(file, last ? 0 : static_cast<uint32_t>(extraStart + extra.size()));
      file.insert(file.end(), extra.begin(), extra.end());
    }
    return file;
  }
};

TiffBuilder Basic(uint32_t width, uint32_t height, uint32_t photometric, uint32_t samples, uint32_t bits,
                  const Bytes& strip, uint32_t compression = 1) {
  TiffBuilder b;
  b.Tags[256] = {3, {width}};
  b.Tags[257] = {3, {height}};
  // BitsPerSample needs one value for each sample, so RGB at 8 bits becomes 8, 8, 8.
  b.Tags[258] = {3, std::vector<uint32_t>(samples, bits)};
  b.Tags[259] = {3, {compression}};
  b.Tags[262] = {3, {photometric}};
  b.Tags[277] = {3, {samples}};
  b.Strip = strip;
  return b;
}

TTiffImage LoadTiff(const Bytes& file) { return LoadPicture<TTiffImage>(file); }
std::string TiffRefusal(const Bytes& file) { return RefusalOf<TTiffImage>(file); }

Bytes DecodeRows(uint32_t compression, const Bytes& data, int rows, size_t rowBytes, int32_t width,
                 uint32_t t4Options = 0) {
  // One state for all the rows: the read position and any table or reference row must carry over
  // from one DecodeRow call to the next.
  TTiffRowState state(data.data(), data.size(), 1, t4Options);
  Bytes out(rows * rowBytes);
  for (int r = 0; r < rows; ++r) DecodeRow(compression, state, out.data() + r * rowBytes, rowBytes, width);
  return out;
}

}  // namespace

TEST(TiffDecompression, PackBitsRunsAndLiterals) {
  // 0xFE is -2 and repeats the next byte 1 + 2 = 3 times; 0x02 copies the following 3 bytes.
  EXPECT_EQ(DecodeRows(32773, {0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A}, 1, 6, 6),
            (Bytes{0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A}));
  // -128 is skipped; a literal run longer than the row is cut at the row's end.
  EXPECT_EQ(DecodeRows(32773, {0x80, 0x03, 1, 2, 3, 4}, 1, 3, 3), (Bytes{1, 2, 3}));
  // 0x05 announces six literal bytes, but only two are left.
  EXPECT_THROW(DecodeRows(32773, {0x05, 1, 2}, 1, 6, 6), EPictureAbort);
}

TEST(TiffDecompression, LzwTableReachingTheLimitFails) {
  // Code 0 again and again: every code after the first adds an entry, until code 4095 would be
  // assigned with no Clear before it.
  BitWriter w;
  w.Put(256, 9);
  // 256 is Clear and 257 ends the data, so 258 is the first free entry. Codes start at 9 bits.
  int next = 258, width = 9;
  w.Put(0, width);
  for (int k = 0; k < 3900; ++k) {
    w.Put(0, width);
    ++next;
    // The width grows one code early, as TIFF does it: 10 bits from 511 on, not 512. A writer that
    // waited would lose step with the reader.
    if (next == 511) width = 10;
    else if (next == 1023) width = 11;
    else if (next == 2047) width = 12;
  }
  const Bytes data = w.Done();
  try {
    // One byte per code makes 3901 bytes, so the row is not full before the table is: 258 + 3900
    // lies well past 4095.
    DecodeRows(5, data, 1, 3901, 3901);
    ADD_FAILURE() << "accepted";
  } catch (const EPictureAbort& abort) {
    EXPECT_STREQ(abort.what(), "the LZW table is full");
  }
  // A code beyond the table fails too.
  BitWriter bad;
  bad.Put(256, 9);
  bad.Put(65, 9);
  // After Clear and one literal the next entry would be 258, so 300 can refer to nothing.
  bad.Put(300, 9);
  EXPECT_THROW(DecodeRows(5, bad.Done(), 1, 4, 4), EPictureAbort);
}

TEST(TiffDecompression, T4RowsDecodeTheSameWithAndWithoutEndOfLines) {
  // Width 8: white 3, black 2, white 3; then all white; then all black (white 0, black 8).
  const char* rows[3][3] = {{"1000", "11", "1000"}, {"10011", "", ""}, {"00110101", "000101", ""}};
  // The same three rows in three framings: codes back to back, an end-of-line code before each
  // row, and each row padded to a whole byte.
  BitWriter plain, withEol, aligned;
  for (auto& row : rows) {
    withEol.Put("000000000001");
    for (const char* code : row) {
      plain.Put(code);
      withEol.Put(code);
      aligned.Put(code);
    }
    aligned.Align();
  }
  // White is 1 and black 0: three white, two black, three white give 11100111. A row starts with a
  // white run, so the black row needs a white run of length 0 first.
  const Bytes expected = {0b11100111, 0xFF, 0x00};
  EXPECT_EQ(DecodeRows(3, plain.Done(), 3, 1, 8), expected);
  EXPECT_EQ(DecodeRows(3, withEol.Done(), 3, 1, 8), expected);
  // Compression 2 starts each row on a byte boundary, hence the aligned stream; compression 3
  // takes the other two.
  EXPECT_EQ(DecodeRows(2, aligned.Done(), 3, 1, 8), expected);
}

TEST(TiffDecompression, GroupFourAllWhitePageIsOneV0PerRow) {
  BitWriter w;
  for (int row = 0; row < 8; ++row) w.Put("1");
  // The row above the first one counts as white, so a single V0 carries the white on to the end of
  // the row. Eight one-bit codes fill just one byte.
  EXPECT_EQ(DecodeRows(4, w.Done(), 8, 2, 16), Bytes(16, 0xFF));
  // A black bar under a white row: horizontal mode (white 4, black 4), then V0 V0 twice below.
  BitWriter bar;
  // Horizontal mode spells out a white and a black run instead of referring to the row above; 4
  // and 4 give the byte 0xF0.
  bar.Put("001");
  bar.Put("1011");  // white 4
  bar.Put("011");   // black 4
  bar.Put("1");     // V0 to the end
  bar.Put("1");
  bar.Put("1");
  EXPECT_EQ(DecodeRows(4, bar.Done(), 2, 2, 16), (Bytes{0xF0, 0xFF, 0xF0, 0xFF}));
}

TEST(TiffDecompression, SmallSamplesUnpackAndPredictorUndoes) {
  Bytes samples(3);
  // The second sample crosses the byte boundary: 000 from the first byte and 01 from the second
  // make 00001. Only two samples are written, so the third is not checked.
  UnpackSamples(Bytes{0b11111000, 0b01000000}.data(), samples.data(), 2, 5);
  EXPECT_EQ(samples[0], 31);
  EXPECT_EQ(samples[1], 1);
  UnpackSamples(Bytes{0xA5, 0x30}.data(), samples.data(), 3, 4);
  EXPECT_EQ(samples, (Bytes{0x0A, 0x05, 0x03}));
  Bytes row = {10, 20, 30, 1, 2, 3, 255, 1, 1};
  // A sample adds to the same channel of the pixel before it, modulo 256: the last red is 255 + 11
  // = 266, which becomes 10.
  UndoPredictor(row.data(), 3, 3, 8, false);
  EXPECT_EQ(row, (Bytes{10, 20, 30, 11, 22, 33, 10, 23, 34}));
  Bytes wide = {0x00, 0x01, 0, 0, 0, 0, 0x00, 0x02, 0, 0, 0, 0};  // big-endian 16-bit RGB
  // The addition works on whole 16-bit samples in the file's byte order: 0x0002 + 0x0001 = 0x0003,
  // with the low byte second.
  UndoPredictor(wide.data(), 2, 3, 16, true);
  EXPECT_EQ(wide[6], 0x00);
  EXPECT_EQ(wide[7], 0x03);
}

TEST(TiffImage, ByteOrderAndPagesAndDirectoryChecks) {
  const Bytes pixels = {1, 2, 3, 4, 5, 6};
  TiffBuilder little = Basic(3, 2, 1, 1, 8, pixels);
  TiffBuilder big = little;
  big.BigEndian = true;
  // Both builders hold the same tags and pixels; only the order of bytes in the numbers differs.
  const TTiffImage a = LoadTiff(little.Build()), b = LoadTiff(big.Build());
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(a.PixelColor(x, y), b.PixelColor(x, y));
  // Three pages with the same strip: the last one is shown; a loop is refused.
  TiffBuilder pages = Basic(3, 2, 1, 1, 8, pixels);
  EXPECT_EQ(LoadTiff(pages.Build(3)).PixelColor(2, 1), 0x060606u);
  Bytes looped = pages.Build(2);
  // The second IFD's next offset points back at the first.
  const uint32_t first = looped[4] | looped[5] << 8;
  // Follows the link at the end of the first directory. With 8 tags and 6 strip bytes the first
  // starts at 14 and the second at 14 + 2 + 96 + 4 = 116.
  const size_t second = looped[first + 2 + looped[first] * 12] | looped[first + 3 + looped[first] * 12] << 8;
  const size_t nextAt = second + 2 + looped[second] * 12;
  // Two bytes are enough: the link was 0 as the last of the chain, so its upper bytes are already
  // 0.
  looped[nextAt] = static_cast<uint8_t>(first);
  looped[nextAt + 1] = static_cast<uint8_t>(first >> 8);
  EXPECT_EQ(TiffRefusal(looped), "the TIFF directory chain loops");
}

TEST(TiffImage, ColourConversionsFollowTheTable) {
  struct Case {
    const char* Name;
    TiffBuilder File;
    uint32_t Expected;
  };
  TiffBuilder palette4 = Basic(2, 1, 3, 1, 4, {0x01});
  // A colour map lists 16 reds, then 16 greens, then 16 blues, in 16-bit values of which the high
  // byte counts.
  palette4.Tags[320] = {3, std::vector<uint32_t>(48, 0)};
  palette4.Tags[320].second[1] = 0xFF00;        // red of entry 1
  palette4.Tags[320].second[16 + 1] = 0x8000;   // green
  // 0x40 is 01 in its first two bits: pixel 0 uses entry 0 and pixel 1 entry 1. With two entries,
  // entry 0 takes values 0, 2 and 4 of the map, giving 0x102030.
  TiffBuilder bilevelMap = Basic(2, 1, 3, 1, 1, {0x40});
  bilevelMap.Tags[320] = {3, {0x1000, 0xFF00, 0x2000, 0xEE00, 0x3000, 0xDD00}};
  // Only pixel (0, 0) is compared. White-is-zero turns 200 into 255 - 200 = 55 = 0x37, and full
  // cyan takes away the whole of red.
  const Case cases[] = {
      {"RGB", Basic(1, 1, 2, 3, 8, {1, 2, 3}), 0x010203},
      {"RGBA skips alpha", Basic(1, 1, 2, 4, 8, {1, 2, 3, 9}), 0x010203},
      {"16-bit RGB high bytes", Basic(1, 1, 2, 3, 16, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}), 0x12569A},
      {"5-5-5", Basic(1, 1, 2, 1, 16, {0x00, 0x7C}), 0xF80000},
      {"grey, black is zero", Basic(1, 1, 1, 1, 8, {200}), 0xC8C8C8},
      {"grey, white is zero", Basic(1, 1, 0, 1, 8, {200}), 0x373737},
      {"4-bit grey x 16", Basic(2, 1, 1, 1, 4, {0xF1}), 0xF0F0F0},
      {"16-bit grey", Basic(1, 1, 1, 1, 16, {0xCD, 0xAB}), 0xABABAB},
      {"CMYK black", Basic(1, 1, 5, 4, 8, {0, 0, 0, 255}), 0x000000},
      {"CMYK cyan", Basic(1, 1, 5, 4, 8, {255, 0, 0, 0}), 0x00FFFF},
      {"palette", palette4, 0x000000},
      {"1-bit with a colour map reads through the map", bilevelMap, 0x102030},
  };
  for (const Case& c : cases) {
    // Build changes its object and the cases are const, so a copy is built.
    TiffBuilder file = c.File;
    EXPECT_EQ(LoadTiff(file.Build()).PixelColor(0, 0), c.Expected) << c.Name;
  }
  TiffBuilder p = palette4;
  EXPECT_EQ(LoadTiff(p.Build()).PixelColor(1, 0), 0xFF8000u);
  TiffBuilder m = bilevelMap;
  EXPECT_EQ(LoadTiff(m.Build()).PixelColor(1, 0), 0xFFEEDDu);
  // CIELab L = 255, a = b = 0 is near white.
  TiffBuilder lab = Basic(1, 1, 8, 3, 8, {255, 0, 0});
  const uint32_t white = LoadTiff(lab.Build()).PixelColor(0, 0);
  // The Lab conversion rounds, so each channel only has to come close to 255.
  for (int shift : {0, 8, 16}) EXPECT_GE((white >> shift) & 0xFF, 240u);
}

TEST(TiffImage, BilevelFaxWithoutPhotometricIsWhiteIsZero) {
  BitWriter w;
  w.Put("1000");
  w.Put("11");
  w.Put("1000");
  TiffBuilder fax = Basic(8, 1, 0, 1, 1, w.Done(), 3);
  // Basic has set the photometric tag, so it is taken out again to leave the reader without one.
  fax.Tags.erase(262);
  const TTiffImage image = LoadTiff(fax.Build());
  ASSERT_EQ(image.PixelBits(), 1);
  // The codes give three white, two black and three white pixels, so pixel 0 is white and pixel 3
  // is the first black one.
  EXPECT_EQ(image.PixelColor(0, 0), 0xFFFFFFu);
  EXPECT_EQ(image.PixelColor(3, 0), 0x000000u);
  // Uncompressed white-is-zero rows are inverted; black-is-zero rows are not.
  TiffBuilder plain = Basic(8, 1, 0, 1, 1, {0x0F});
  EXPECT_EQ(LoadTiff(plain.Build()).PixelColor(0, 0), 0xFFFFFFu);
  TiffBuilder minBlack = Basic(8, 1, 1, 1, 1, {0x0F});
  EXPECT_EQ(LoadTiff(minBlack.Build()).PixelColor(0, 0), 0x000000u);
}

TEST(TiffImage, TilesArePlacedLeftToRightThenDown) {
  // 20 x 20 in 16 x 16 tiles: four tiles; the third starts the second tile row.
  TiffBuilder b = Basic(20, 20, 1, 1, 8, {});
  Bytes strip;
  std::vector<uint32_t> offsets, counts;
  for (int tile = 0; tile < 4; ++tile) {
    // Build puts the strip bytes behind the 8 byte header, so tile offsets count from there.
    offsets.push_back(8 + static_cast<uint32_t>(strip.size()));
    // Tiles are stored in full, 16 * 16 = 256 bytes, although those on the right and at the bottom
    // show only 4 columns or rows.
    counts.push_back(256);
    strip.insert(strip.end(), 256, static_cast<uint8_t>(10 * (tile + 1)));
  }
  b.Strip = strip;
  b.Tags[322] = {3, {16}};
  b.Tags[323] = {3, {16}};
  b.Tags[324] = {4, offsets};
  b.Tags[325] = {4, counts};
  // Stops Build from entering the real length. The strip tags stay in the file beside the tile
  // tags, so the picture is right only if the reader goes by the tiles.
  b.Tags[279] = {4, {1}};
  const TTiffImage image = LoadTiff(b.Build());
  EXPECT_EQ(image.PixelColor(0, 0), 0x0A0A0Au);
  // Column 19 lies in the second tile, filled with 20 = 0x14; row 19 at column 0 lies in the
  // third, filled with 30 = 0x1E.
  EXPECT_EQ(image.PixelColor(19, 0), 0x141414u);
  EXPECT_EQ(image.PixelColor(0, 19), 0x1E1E1Eu);
  EXPECT_EQ(image.PixelColor(19, 19), 0x282828u);
}

TEST(TiffImage, FilesOutsideTheReaderAreRefused) {
  const Bytes pixel = {1, 2, 3};
  TiffBuilder jpeg = Basic(1, 1, 2, 3, 8, pixel, 7);
  TiffBuilder deflate = Basic(1, 1, 2, 3, 8, pixel, 8);
  TiffBuilder floats = Basic(1, 1, 1, 1, 32, {0, 0, 0, 0});
  // Tag 339 is SampleFormat, and 3 means floating point; the 16-bit case shows that the refusal
  // does not depend on the sample width.
  floats.Tags[339] = {3, {3}};
  TiffBuilder halfFloats = Basic(1, 1, 1, 1, 16, {0, 0});
  halfFloats.Tags[339] = {3, {3}};
  TiffBuilder greyAlpha = Basic(1, 1, 1, 2, 8, {1, 2});
  TiffBuilder mixedBits = Basic(1, 1, 2, 3, 8, pixel);
  mixedBits.Tags[258] = {3, {8, 8, 16}};
  TiffBuilder zeroWidth = Basic(0, 1, 2, 3, 8, pixel);
  TiffBuilder noStrips = Basic(1, 1, 2, 3, 8, pixel);
  Bytes noStripsFile = noStrips.Build();
  // 4 x 4 RGB pixels need 48 bytes, and the strip has 3.
  TiffBuilder shortStrip = Basic(4, 4, 2, 3, 8, pixel);
  // Version 43 marks a BigTIFF where a classic file has 42.
  Bytes bigTiff = {'I', 'I', 43, 0, 8, 0, 0, 0};
  Bytes noMark = {'X', 'X', 42, 0, 8, 0, 0, 0};
  const std::pair<Bytes, const char*> cases[] = {
      {jpeg.Build(), "unsupported TIFF compression 7"},
      {deflate.Build(), "unsupported TIFF compression 8"},
      {floats.Build(), "floating-point TIFF samples"},
      {halfFloats.Build(), "floating-point TIFF samples"},
      {greyAlpha.Build(), "a TIFF sample layout this reader does not know"},
      {mixedBits.Build(), "the TIFF BitsPerSample values differ"},
      {zeroWidth.Build(), "the TIFF image has no pixels"},
      {shortStrip.Build(), "a TIFF strip is cut short"},
      {bigTiff, "not a classic TIFF (BigTIFF or unknown version)"},
      {noMark, "no TIFF byte-order mark"},
  };
  for (const auto& [file, reason] : cases) EXPECT_EQ(TiffRefusal(file), reason);
}

TEST(TiffWriter, OneWhitePixelIsWrittenByteForByte) {
  TTiffImage image;
  image.SetFormat(1, 1, 24);
  image.SetPixel(0, 0, 0xFFFFFF);
  Bytes file = {0xEE};  // something already in the stream: offsets count from the file's start
  image.SaveToStream(file);
  // The header points to the directory at 52; the three BitsPerSample values follow at offset 8,
  // so the strip starts at 14.
  Bytes expected = {'I', 'I', 42, 0, 52, 0, 0, 0, 8, 0, 8, 0, 8, 0};
  // Clear 256, 255, 258, end of information 257, nine bits each.
  BitWriter codes;
  // The pixel is 255 three times: the first goes out as itself, and the other two as entry 258,
  // which was just made from them. 4 * 9 = 36 bits fill 5 bytes.
  for (uint32_t code : {256u, 255u, 258u, 257u}) codes.Put(code, 9);
  const Bytes strip = codes.Done();
  ASSERT_EQ(strip.size(), 5u);
  expected.insert(expected.end(), strip.begin(), strip.end());
  // Four fractions of 8 bytes each at 19, 27, 35 and 43: 96/1 twice and 0/10000 twice. They end at
  // 51, one byte short of an even offset.
  for (uint32_t v : {96u, 1u, 96u, 1u, 0u, 10000u, 0u, 10000u})
    expected.insert(expected.end(), {uint8_t(v), uint8_t(v >> 8), 0, 0});
  expected.push_back(0);  // the IFD starts on an even offset
  ASSERT_EQ(expected.size(), 52u);
  // Tag, type, count, and then the value or its offset: 14 is the strip, 8 the BitsPerSample list,
  // and 19 to 43 the fractions.
  const uint32_t entries[15][4] = {{256, 4, 1, 1}, {257, 4, 1, 1}, {258, 3, 3, 8}, {259, 3, 1, 5}, {262, 3, 1, 2},
                                   {273, 4, 1, 14}, {277, 3, 1, 3}, {278, 4, 1, 1}, {279, 4, 1, 5}, {282, 5, 1, 19},
                                   {283, 5, 1, 27}, {286, 5, 1, 35}, {287, 5, 1, 43}, {296, 3, 1, 2}, {317, 3, 1, 2}};
  expected.insert(expected.end(), {15, 0});
  for (const auto& e : entries)
    for (int k = 0; k < 4; ++k) {
      // Tag and type take 2 bytes, count and value 4. Little-endian order lets a SHORT be written
      // as a 4 byte value with zeros behind it.
      const int size = k < 2 ? 2 : 4;
      for (int b = 0; b < size; ++b) expected.push_back(static_cast<uint8_t>(e[k] >> (8 * b)));
    }
  expected.insert(expected.end(), {0, 0, 0, 0});
  // The byte that was there before is skipped; the writer appends to the stream.
  EXPECT_EQ(Bytes(file.begin() + 1, file.end()), expected);
}

TEST(TiffWriter, BitmapsComeBackPixelForPixel) {
  for (const auto& [width, height, bits] : std::vector<std::tuple<int, int, int>>{
           {1, 1, 24}, {17, 5, 24}, {64, 64, 8}, {33, 7, 1}, {5, 40, 4}}) {
    // Widths such as 33 at 1 bit and 5 at 4 bits end inside a byte, so row padding is exercised
    // too.
    const TBitmap source = RandomBitmap(width, height, bits, static_cast<uint32_t>(width * 7 + bits));
    EXPECT_EQ(FirstDifference(LoadTiff(SavePicture<TTiffImage>(source)), source), "") << width << "x" << height;
  }
  // A solid picture large enough to fill the string table: the writer clears it after code 4093
  // and the reader, which refuses a full table, reads it back.
  TTiffImage solid;
  solid.SetFormat(1000, 1000, 24);
  // The largest value is 20 * 999 = 19980, so the mask changes nothing; neighbours differ by 7
  // along a row.
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) solid.SetPixel(x, y, (x * 7 + y * 13) & 0xFFFFFF);
  Bytes file;
  solid.SaveToStream(file);
  // The last pixel is built up from the differences before it in its row, so an error there would
  // carry through to it.
  EXPECT_EQ(LoadTiff(file).PixelColor(999, 999), static_cast<uint32_t>((999 * 7 + 999 * 13) & 0xFFFFFF));
}
