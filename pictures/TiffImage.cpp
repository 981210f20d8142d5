/*
 * Reads a TIFF into a bitmap and writes one back as a single LZW-compressed 24-bit strip. Reading
 * follows the directory chain to its last entry, gathers that directory's tags into TTIFFVars, and
 * hands them to TTiffDecoder, which picks one pixel conversion and then works row by row:
 * DecodeRow decompresses, ConvertRow turns samples into bitmap pixels. Strips, separate colour
 * planes and tiles differ only in how rows are located. Writing runs the other way: rows are
 * differenced, fed to TLzwEncoder, and the header is filled in last, once the directory's offset
 * is known.
 */
#include "pictures/TiffImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "pictures/ByteReader.h"
#include "pictures/TiffDecompression.h"
#include "platform/ByteOrder.h"

namespace {

// The decoded tag values of the image being read.
struct TTIFFVars {
  int64_t ImageWidth = 0;
  int64_t ImageLength = 0;
  int64_t SamplesPerPixel = 1;
  int64_t BitsPerSample = 1;
  // Stays -1 when the tag is absent; zero, negative and 0xFFFFFFFF all mean that one strip holds
  // the whole image.
  int64_t RowsPerStrip = -1;
  // A positive value in either tile field makes the image tiled; DecodeTiles then insists on both.
  int64_t TileWidth = -1;
  int64_t TileLength = -1;
  int64_t PhotometricInterpretation = 2;
  int64_t PlanarConfiguration = 1;
  int64_t Compression = 1;
  int64_t Predictor = 1;
  int64_t T4Options = 0;
  int64_t FillOrder = 1;
  int64_t SampleFormat = 1;
  std::vector<uint32_t> StripOffsets, StripByteCounts, TileOffsets, TileByteCounts;
  // Set when the tag is present even if its list came out empty, so a missing tag and too short a
  // list are reported differently.
  bool HasStripOffsets = false;
  bool HasTileOffsets = false;
  std::vector<TPaletteEntry> ColorMap;
};

// Bytes per value of a TIFF field type; 0 marks an unknown type, which Values turns into an empty
// list.
size_t TypeSize(uint16_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
  }
}

// Reads numbers in the file's byte order and fetches tag values. U16 and U32 check no bounds, so
// callers must know that the bytes exist; Values checks the range of out-of-line data itself.
class TDirectoryReader {
public:
  TDirectoryReader(std::span<const uint8_t> data, bool bigEndian) : Data(data), BigEndian(bigEndian) {}

  uint16_t U16(const uint8_t* p) const { return BigEndian ? ReadU16BE(p) : ReadU16LE(p); }
  uint32_t U32(const uint8_t* p) const { return BigEndian ? ReadU32BE(p) : ReadU32LE(p); }

  // The values of an entry as integers: SHORT and LONG read, other types 0.
  std::vector<uint32_t> Values(const uint8_t* entry) const {
    const uint16_t type = U16(entry + 2);
    const uint32_t count = U32(entry + 4);
    const size_t size = TypeSize(type);
    if (size == 0) return {};
    // Multiplied in 64 bits, since a 32-bit count times 8 could wrap and slip past the range
    // check.
    const uint64_t bytes = static_cast<uint64_t>(count) * size;
    const uint8_t* values = entry + 8;
    // Up to four bytes are stored in the entry itself, more at an offset: two SHORTs sit inline,
    // three take 6 bytes and lie elsewhere.
    if (bytes > 4) {
      const uint32_t offset = U32(entry + 8);
      // The offset is tested first so that the subtraction after it cannot wrap below zero.
      if (offset > Data.size() || bytes > Data.size() - offset) AbortPicture("a TIFF tag's values lie beyond the file");
      values = Data.data() + offset;
    }
    // Allocated only after the range check, so a huge count cannot ask for more elements than the
    // file has bytes.
    std::vector<uint32_t> result(count, 0);
    for (uint32_t k = 0; k < count; ++k) {
      if (type == 3) result[k] = U16(values + k * 2);
      else if (type == 4) result[k] = U32(values + k * 4);
    }
    return result;
  }

  std::span<const uint8_t> Data;
  bool BigEndian;
};

// Reads the tags of the IFD at offset.
TTIFFVars ReadDirectory(const TDirectoryReader& reader, uint32_t offset) {
  // The caller must have checked that the count and all 12-byte entries lie inside the file, as
  // LoadFromStream does while walking the chain; nothing here checks it again. If a tag is
  // repeated, the later entry wins.
  TTIFFVars v;
  const std::span<const uint8_t> data = reader.Data;
  const uint16_t count = reader.U16(data.data() + offset);
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* entry = data.data() + offset + 2 + k * 12;
    const uint16_t tag = reader.U16(entry);
    switch (tag) {
      case 256: case 257: case 277: case 278: case 322: case 323: case 262: case 284:
      case 259: case 317: case 292: case 266: case 339: {
        const std::vector<uint32_t> values = reader.Values(entry);
        // An entry of unknown type or without values gives 0 and overrides the default;
        // LoadFromStream then rejects it for sizes and sample counts.
        const int64_t value = values.empty() ? 0 : values[0];
        if (tag == 256) v.ImageWidth = value;
        else if (tag == 257) v.ImageLength = value;
        else if (tag == 277) v.SamplesPerPixel = value;
        else if (tag == 278) v.RowsPerStrip = value;
        else if (tag == 322) v.TileWidth = value;
        else if (tag == 323) v.TileLength = value;
        else if (tag == 262) v.PhotometricInterpretation = value;
        else if (tag == 284) v.PlanarConfiguration = value;
        else if (tag == 259) v.Compression = value;
        else if (tag == 317) v.Predictor = value;
        else if (tag == 292) v.T4Options = value;
        else if (tag == 266) v.FillOrder = value;
        else if (tag == 339) {
          for (uint32_t format : values)
            if (format != values[0]) AbortPicture("the TIFF sample formats differ");
          v.SampleFormat = value;
        }
        break;
      }
      case 258: {
        const std::vector<uint32_t> values = reader.Values(entry);
        // One bit depth is kept for all samples, so a mixed layout such as 5-6-5 is refused here.
        for (uint32_t bits : values)
          if (bits != values[0]) AbortPicture("the TIFF BitsPerSample values differ");
        if (!values.empty()) v.BitsPerSample = values[0];
        break;
      }
      case 273: v.StripOffsets = reader.Values(entry); v.HasStripOffsets = true; break;
      case 279: v.StripByteCounts = reader.Values(entry); break;
      case 324: v.TileOffsets = reader.Values(entry); v.HasTileOffsets = true; break;
      case 325: v.TileByteCounts = reader.Values(entry); break;
      case 320: {
        const std::vector<uint32_t> map = reader.Values(entry);
        // The map holds all reds, then all greens, then all blues, as 16-bit values of which the
        // high byte is kept. With 48 values a third is 16, so entry 5 takes its colours from
        // map[5], map[21] and map[37].
        const size_t entries = std::min<size_t>(map.size() / 3, 256);
        v.ColorMap.resize(entries);
        const size_t third = map.size() / 3;
        for (size_t i = 0; i < entries; ++i)
          v.ColorMap[i] = {static_cast<uint8_t>(map[i] >> 8), static_cast<uint8_t>(map[third + i] >> 8),
                           static_cast<uint8_t>(map[2 * third + i] >> 8)};
        break;
      }
      default: break;  // kept by the original only for showing, or not known
    }
  }
  return v;
}

// How the samples of a row become pixels.
enum TConversion { cvRgb8, cvRgb16, cvRgb555, cvPalette, cvGrey, cvGrey16, cvBilevel, cvCmyk, cvLab };

// Settles the whole sample layout once, so that ConvertRow can rely on the sample count and bit
// depth that belong to each conversion. A combination not listed aborts. Grey of 16 bits is
// accepted only uncompressed.
TConversion ChooseConversion(const TTIFFVars& v) {
  const int64_t p = v.PhotometricInterpretation, s = v.SamplesPerPixel, b = v.BitsPerSample;
  if (p == 2 && (s == 3 || s == 4) && b == 8) return cvRgb8;
  if (p == 2 && (s == 3 || s == 4) && b == 16) return cvRgb16;
  if (p == 2 && s == 1 && b == 16) return cvRgb555;
  if (p == 3 && s == 1 && b >= 1 && b <= 8) return cvPalette;
  if ((p == 0 || p == 1) && s == 1 && (b == 8 || b == 4)) return cvGrey;
  if ((p == 0 || p == 1) && s == 1 && b == 16 && v.Compression == 1) return cvGrey16;
  if ((p == 0 || p == 1) && s == 1 && b == 1) return cvBilevel;
  if (p == 5 && s == 4 && b == 8) return cvCmyk;
  if (p == 8 && s == 3 && b == 8) return cvLab;
  AbortPicture("a TIFF sample layout this reader does not know");
}

// Brings a linear channel to 0..255 with a square root as the brightness curve: 0.25 becomes 0.5 *
// 256 = 128. Values outside 0..1 are clamped first, which also keeps negative numbers away from
// the root.
uint8_t LabChannel(double value) {
  if (value <= 0) return 0;
  if (value >= 1) return 255;
  return static_cast<uint8_t>(std::min(255.0, std::sqrt(value) * 256));
}

// Converts one 8-bit Lab pixel to RGB by way of XYZ taken relative to white, with red in bits 16
// to 23 of the result.
uint32_t LabToRgb(uint8_t l, uint8_t a8, uint8_t b8) {
  const int a = a8 == 0x80 ? 128 : static_cast<int8_t>(a8);
  const int b = b8 == 0x80 ? 128 : static_cast<int8_t>(b8);
  // Lightness goes from 0..255 to 0..100; the colour axes go from -127..128 to -100..100.
  const double L = l / 255.0 * 100, A = (a + 127) / 255.0 * 200 - 100, B = (b + 127) / 255.0 * 200 - 100;
  const double fy = (L + 16) / 116, fx = fy + A / 500, fz = fy - B / 200;
  double X, Y, Z;
  // The cube law holds above this lightness; darker colours use the straight-line part of the Lab
  // definition.
  if (L >= 7.9996) {
    X = fx * fx * fx, Y = fy * fy * fy, Z = fz * fz * fz;
  } else {
    Y = L / 903.3, X = Y + A / 3893.5, Z = Y - B / 1557.4;
  }
  // Each row of factors sums to 1, so white, with X, Y and Z all 1, gives 1 in every channel and
  // ends as 255.
  const double R = 2.69 * X - 1.276 * Y - 0.414 * Z;
  const double G = -1.022 * X + 1.978 * Y + 0.044 * Z;
  const double Bl = 0.061 * X - 0.224 * Y + 1.163 * Z;
  return static_cast<uint32_t>(LabChannel(R)) << 16 | static_cast<uint32_t>(LabChannel(G)) << 8 | LabChannel(Bl);
}

// Decodes one image into the bitmap it is given. It keeps references to the tag values and the
// bitmap and a view of the file, so all three must outlive it.
class TTiffDecoder {
public:
  // An unknown sample layout aborts here, before the bitmap has been touched.
  TTiffDecoder(const TTIFFVars& v, std::span<const uint8_t> data, bool bigEndian, TBitmap& bitmap)
      : V(v), Data(data), BigEndian(bigEndian), Bitmap(bitmap), Conversion(ChooseConversion(v)) {}

  void Decode() {
    const int32_t width = static_cast<int32_t>(V.ImageWidth), height = static_cast<int32_t>(V.ImageLength);
    // A 1-bit image with a colour map is read through the map into 24 bits.
    Bitmap.SetFormat(width, height, Conversion == cvBilevel ? 1 : 24);
    // Bit 1 is white in the bitmap, so ConvertRow has to bring bilevel rows to that sense.
    if (Conversion == cvBilevel) Bitmap.Palette = {{0, 0, 0}, {255, 255, 255}};
    if (V.TileWidth > 0 || V.TileLength > 0)
      DecodeTiles();
    else if (V.PlanarConfiguration == 2)
      DecodePlanarStrips();
    else
      DecodeStrips();
  }

private:
  // Rounds up to whole bytes, as rows start on byte boundaries: 9 one-bit pixels take 2 bytes. The
  // product is formed in 64 bits.
  uint64_t RowBytes(int64_t width, bool onePlane) const {
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(onePlane ? 1 : V.SamplesPerPixel) *
                static_cast<uint64_t>(V.BitsPerSample) + 7) / 8;
  }

  // The bytes of strip or tile k of a list; the rest of the file when no count says otherwise.
  std::span<const uint8_t> Block(const std::vector<uint32_t>& offsets, const std::vector<uint32_t>& counts,
                                 size_t k) const {
    const uint64_t offset = offsets[k];
    if (offset > Data.size()) AbortPicture("a TIFF strip lies beyond the file");
    // A count of 0 is treated like a missing one.
    uint64_t count = k < counts.size() && counts[k] != 0 ? counts[k] : Data.size() - offset;
    // A count that runs past the end of the file is cut down instead of refused, so rows that are
    // present can still be decoded; DecodeRow raises once the data runs out.
    count = std::min<uint64_t>(count, Data.size() - offset);
    return Data.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
  }

  void DecodeStrips() {
    const int64_t rowsPerStrip = V.RowsPerStrip <= 0 || V.RowsPerStrip == 0xFFFFFFFFll
                                     ? V.ImageLength : std::min(V.RowsPerStrip, V.ImageLength);
    const uint64_t rowBytes = RowBytes(V.ImageWidth, false);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    int32_t y = 0;
    // The inner loop advances y, and rowsPerStrip is at least 1 because the height is positive, so
    // every strip makes progress. With 100 rows at 30 per strip, four strips give 30, 30, 30 and
    // 10 rows.
    for (size_t strip = 0; y < Bitmap.Height(); ++strip) {
      if (strip >= V.StripOffsets.size()) AbortPicture("the TIFF has too few strips");
      const std::span<const uint8_t> block = Block(V.StripOffsets, V.StripByteCounts, strip);
      // Each strip is compressed on its own, so the decoding state starts afresh here and must
      // then last for all rows of the strip.
      TTiffRowState state(block.data(), block.size(), static_cast<int32_t>(V.FillOrder), static_cast<uint32_t>(V.T4Options));
      for (int64_t r = 0; r < rowsPerStrip && y < Bitmap.Height(); ++r, ++y) {
        DecodeRow(static_cast<uint32_t>(V.Compression), state, row.data(), row.size(), Bitmap.Width());
        ConvertRow(row.data(), Bitmap.Width(), y, 0);
      }
    }
  }

  // Three planes of 8-bit red, green and blue: the strips are three equal thirds.
  void DecodePlanarStrips() {
    // The loops below assume 8-bit samples and exactly three planes.
    if (Conversion != cvRgb8 || V.SamplesPerPixel != 3) AbortPicture("a planar TIFF layout this reader does not know");
    const size_t perPlane = V.StripOffsets.size() / 3;
    const int64_t rowsPerStrip = V.RowsPerStrip <= 0 || V.RowsPerStrip == 0xFFFFFFFFll
                                     ? V.ImageLength : std::min(V.RowsPerStrip, V.ImageLength);
    const size_t width = static_cast<size_t>(Bitmap.Width());
    std::vector<uint8_t> planes[3], interleaved(width * 3);
    for (auto& plane : planes) plane.resize(width);
    int32_t y = 0;
    for (size_t strip = 0; y < Bitmap.Height(); ++strip) {
      if (strip >= perPlane) AbortPicture("the TIFF has too few strips");
      // The three planes are decoded side by side, each with its own state, because an output row
      // needs the same row of all three.
      std::unique_ptr<TTiffRowState> states[3];
      for (size_t c = 0; c < 3; ++c) {
        // All strips of one plane come before those of the next. With six offsets perPlane is 2,
        // and the second green strip is number 1 * 2 + 1 = 3.
        const std::span<const uint8_t> block = Block(V.StripOffsets, V.StripByteCounts, c * perPlane + strip);
        states[c] = std::make_unique<TTiffRowState>(block.data(), block.size(), static_cast<int32_t>(V.FillOrder),
                                                    static_cast<uint32_t>(V.T4Options));
      }
      for (int64_t r = 0; r < rowsPerStrip && y < Bitmap.Height(); ++r, ++y) {
        for (size_t c = 0; c < 3; ++c) {
          DecodeRow(static_cast<uint32_t>(V.Compression), *states[c], planes[c].data(), width, Bitmap.Width());
          // Within a plane neighbouring samples belong to neighbouring pixels, hence one sample
          // per pixel here.
          if (V.Compression == 5 && V.Predictor == 2) UndoPredictor(planes[c].data(), Bitmap.Width(), 1, 8, BigEndian);
        }
        uint8_t* out = Bitmap.Row(y);
        for (size_t x = 0; x < width; ++x) {
          // Bitmap rows store blue first, so the planes go in backwards.
          out[x * 3] = planes[2][x];
          out[x * 3 + 1] = planes[1][x];
          out[x * 3 + 2] = planes[0][x];
        }
      }
    }
  }

  void DecodeTiles() {
    if (V.PlanarConfiguration == 2) AbortPicture("a tiled TIFF with separate planes");
    if (!V.HasTileOffsets) AbortPicture("a tiled TIFF without tile offsets");
    if (V.TileWidth <= 0 || V.TileLength <= 0 || V.TileWidth > kMaxPictureSide || V.TileLength > kMaxPictureSide)
      AbortPicture("a TIFF tile size out of range");
    // Rounded up so that partly filled tiles at the right and bottom count: 100 pixels in tiles of
    // 32 need 4.
    const int64_t across = (V.ImageWidth + V.TileWidth - 1) / V.TileWidth;
    const int64_t down = (V.ImageLength + V.TileLength - 1) / V.TileLength;
    // Checked before the loops, so the running tile index always stays inside the offset list.
    if (static_cast<uint64_t>(across * down) > V.TileOffsets.size()) AbortPicture("the TIFF has too few tiles");
    const uint64_t rowBytes = RowBytes(V.TileWidth, false);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    size_t tile = 0;
    for (int64_t ty = 0; ty < down; ++ty) {
      for (int64_t tx = 0; tx < across; ++tx, ++tile) {
        const std::span<const uint8_t> block = Block(V.TileOffsets, V.TileByteCounts, tile);
        TTiffRowState state(block.data(), block.size(), static_cast<int32_t>(V.FillOrder), static_cast<uint32_t>(V.T4Options));
        for (int64_t r = 0; r < V.TileLength; ++r) {
          const int64_t y = ty * V.TileLength + r;
          // Tiles are stored at full size even at the image's edges, so the row is decoded at tile
          // width and ConvertRow cuts it to the bitmap.
          DecodeRow(static_cast<uint32_t>(V.Compression), state, row.data(), row.size(), static_cast<int32_t>(V.TileWidth));
          // Rows below the image are decoded but not stored: with 100 image rows and tiles of 32,
          // the last tile row keeps only its first 4.
          if (y < V.ImageLength)
            ConvertRow(row.data(), static_cast<int32_t>(V.TileWidth), static_cast<int32_t>(y),
                       static_cast<int32_t>(tx * V.TileWidth));
        }
      }
    }
  }

  // Converts one decoded row of width pixels into bitmap row y from column x0 (pixels beyond the
  // bitmap's right edge dropped).
  void ConvertRow(uint8_t* raw, int32_t width, int32_t y, int32_t x0) {
    // The raw row may be changed in place when the predictor is undone, so a caller must decode it
    // anew before converting again.
    const int32_t bits = static_cast<int32_t>(V.BitsPerSample);
    const int32_t spp = static_cast<int32_t>(V.SamplesPerPixel);
    const uint8_t* samples = raw;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(spp);
    // One-bit rows stay packed, and the bilevel and palette cases pick out their bits themselves.
    if (bits > 1 && bits < 8) {
      Unpacked.resize(count);
      UnpackSamples(raw, Unpacked.data(), count, bits);
      // Four-bit greys move to the high nibble, so 9 becomes 144. Palette samples are left alone,
      // because they are indexes.
      if (bits == 4 && spp == 1 && (V.PhotometricInterpretation == 0 || V.PhotometricInterpretation == 1))
        for (uint8_t& s : Unpacked) s = static_cast<uint8_t>(s << 4);
      samples = Unpacked.data();
    } else if (V.Compression == 5 && V.Predictor == 2) {
      // Differencing has to be undone on the stored samples, before any of them is turned into a
      // colour.
      UndoPredictor(raw, width, spp, bits, BigEndian);
    }
    // A tile 32 wide at column 96 of a 100-pixel bitmap keeps min(32, 4) = 4 pixels.
    const int32_t last = std::min(width, Bitmap.Width() - x0);
    if (Conversion == cvBilevel) {
      // The CCITT schemes, 2 to 4, already deliver 1 for white; rows of the other schemes keep the
      // file's sense and must be flipped when zero means white.
      const bool invert = V.PhotometricInterpretation == 0 && (V.Compression == 1 || V.Compression >= 5);
      for (int32_t x = 0; x < last; ++x) {
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 5.
        const uint32_t bit = (samples[x >> 3] >> (7 - (x & 7))) & 1;
        Bitmap.SetPixel(x0 + x, y, invert ? bit ^ 1 : bit);
      }
      return;
    }
    uint8_t* out = Bitmap.Row(y) + static_cast<size_t>(x0) * 3;
    const size_t high = BigEndian ? 0 : 1;  // the most significant byte of a 16-bit sample
    for (int32_t x = 0; x < last; ++x, out += 3) {
      uint32_t rgb = 0;
      switch (Conversion) {
        case cvRgb8: {
          const uint8_t* p = samples + static_cast<size_t>(x) * spp;
          rgb = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
          break;
        }
        case cvRgb16: {
          const uint8_t* p = samples + static_cast<size_t>(x) * spp * 2;
          rgb = static_cast<uint32_t>(p[high]) << 16 | static_cast<uint32_t>(p[2 + high]) << 8 | p[4 + high];
          break;
        }
        case cvRgb555: {
          const uint8_t* p = samples + static_cast<size_t>(x) * 2;
          const uint32_t v = BigEndian ? ReadU16BE(p) : ReadU16LE(p);
          // Five bits are scaled by 8, so the brightest value, 31, becomes 248.
          rgb = ((v >> 10) & 31) * 8 << 16 | ((v >> 5) & 31) * 8 << 8 | (v & 31) * 8;
          break;
        }
        case cvPalette: {
          const uint32_t index = bits == 1 ? (samples[x >> 3] >> (7 - (x & 7))) & 1 : samples[x];
          // An index beyond the colour map leaves the pixel black.
          if (index < V.ColorMap.size()) {
            const TPaletteEntry& e = V.ColorMap[index];
            rgb = static_cast<uint32_t>(e.Red) << 16 | static_cast<uint32_t>(e.Green) << 8 | e.Blue;
          }
          break;
        }
        case cvGrey: {
          uint8_t g = samples[x];
          if (V.PhotometricInterpretation == 0) g = static_cast<uint8_t>(255 - g);
          rgb = g * 0x010101u;
          break;
        }
        case cvGrey16: {
          const uint8_t* p = samples + static_cast<size_t>(x) * 2;
          uint32_t v = BigEndian ? ReadU16BE(p) : ReadU16LE(p);
          if (V.PhotometricInterpretation == 0) v = 65535 - v;
          // The high byte is copied into all three channels.
          rgb = (v >> 8) * 0x010101u;
          break;
        }
        case cvCmyk: {
          const uint8_t* p = samples + static_cast<size_t>(x) * 4;
          // The black share scales the light that each ink lets through: inks 0, 255, 255 with
          // black 0 give pure red, and black 255 gives black whatever the inks.
          const uint32_t k = 255 - p[3];
          rgb = (255 - p[0]) * k / 255 << 16 | (255 - p[1]) * k / 255 << 8 | (255 - p[2]) * k / 255;
          break;
        }
        case cvLab: {
          const uint8_t* p = samples + static_cast<size_t>(x) * 3;
          rgb = LabToRgb(p[0], p[1], p[2]);
          break;
        }
        case cvBilevel: break;
      }
      // Written blue, green, red, the byte order of the bitmap.
      out[0] = static_cast<uint8_t>(rgb);
      out[1] = static_cast<uint8_t>(rgb >> 8);
      out[2] = static_cast<uint8_t>(rgb >> 16);
    }
  }

  const TTIFFVars& V;
  std::span<const uint8_t> Data;
  bool BigEndian;
  TBitmap& Bitmap;
  TConversion Conversion;
  // A member, not a local, so that its memory is reused from row to row.
  std::vector<uint8_t> Unpacked;
};

}  // namespace

// Checks the header, the directory chain and the tags before any pixel is decoded. The image is
// built in a local bitmap and moved in at the end, so an abort on the way leaves the current
// picture as it was.
void TTiffImage::LoadFromStream(std::span<const uint8_t> stream) {
  TByteReader in(stream);
  const uint8_t* header = in.Take(8, "the TIFF header");
  bool bigEndian;
  if (header[0] == 'I' && header[1] == 'I') bigEndian = false;
  else if (header[0] == 'M' && header[1] == 'M') bigEndian = true;
  else AbortPicture("no TIFF byte-order mark");
  const TDirectoryReader reader(stream, bigEndian);
  if (reader.U16(header + 2) != 42) AbortPicture("not a classic TIFF (BigTIFF or unknown version)");
  // The directory chain: the last IFD is the image.
  uint32_t offset = reader.U32(header + 4);
  std::set<uint32_t> visited;
  for (;;) {
    if (static_cast<int32_t>(visited.size()) >= kMaxTiffDirectories) AbortPicture("the TIFF has too many directories");
    // Catches chains that return to an earlier directory; without it such a file would run on to
    // the directory limit.
    if (!visited.insert(offset).second) AbortPicture("the TIFF directory chain loops");
    if (offset > stream.size() || stream.size() - offset < 2) AbortPicture("a TIFF directory lies beyond the file");
    const uint16_t count = reader.U16(stream.data() + offset);
    // The position of the link to the next directory, just behind the entries: at offset 8 with 3
    // entries it is 8 + 2 + 36 = 46. The check after it covers the entries that ReadDirectory
    // reads unchecked.
    const uint64_t end = static_cast<uint64_t>(offset) + 2 + count * 12ull;
    if (end + 4 > stream.size()) AbortPicture("a TIFF directory is cut short");
    const uint32_t next = reader.U32(stream.data() + end);
    // A directory that names itself as its successor ends the chain and is not reported as a loop.
    if (next == 0 || next == offset) break;
    offset = next;
  }
  TTIFFVars v = ReadDirectory(reader, offset);
  if (v.ImageWidth <= 0 || v.ImageLength <= 0) AbortPicture("the TIFF image has no pixels");
  CheckPictureSize(v.ImageWidth, v.ImageLength);
  if (v.Compression != 1 && v.Compression != 2 && v.Compression != 3 && v.Compression != 4 && v.Compression != 5 &&
      v.Compression != 32773)
    AbortPicture("unsupported TIFF compression " + std::to_string(v.Compression));
  if (v.SampleFormat == 3) AbortPicture("floating-point TIFF samples");
  // Bounds both values before they are multiplied into row sizes.
  if (v.SamplesPerPixel < 1 || v.SamplesPerPixel > 16 || v.BitsPerSample < 1 || v.BitsPerSample > 16)
    AbortPicture("a TIFF sample layout this reader does not know");
  const bool tiled = v.TileWidth > 0 || v.TileLength > 0;
  if (!tiled && !v.HasStripOffsets) AbortPicture("a stripped TIFF without strip offsets");
  // A bilevel fax image without a photometric interpretation is white-is-zero.
  if (v.SamplesPerPixel == 1 && v.BitsPerSample == 1 && v.Compression >= 1 && v.Compression <= 4 &&
      v.PhotometricInterpretation == 2)
    v.PhotometricInterpretation = 0;
  TBitmap bitmap;
  TTiffDecoder(v, stream, bigEndian, bitmap).Decode();
  TBitmap::operator=(std::move(bitmap));
}

// ---- writing ----------------------------------------------------------------------------------

namespace {

// TIFF 6.0 LZW with codes most significant bit first, strings found through an open hash table.
class TLzwEncoder {
public:
  // The stream opens with the clear code 256. Code 257 ends it, and strings are numbered from 258.
  explicit TLzwEncoder(std::vector<uint8_t>& out) : Out(out) {
    ClearTable();
    Put(256);
  }

  // Extends the current string while the table knows it, otherwise writes its code and records the
  // longer string. Bytes 65, 66, 65, 66 write 65 and 66, recording 258 for the first pair, and
  // leave 258 pending. The pending string survives between calls, so rows join into one stream.
  void Write(const uint8_t* data, size_t size) {
    for (size_t k = 0; k < size; ++k) {
      const uint8_t c = data[k];
      if (Entry < 0) {
        Entry = c;
        continue;
      }
      const int32_t found = Find(Entry, c);
      if (found >= 0) {
        Entry = found;
        continue;
      }
      Put(static_cast<uint32_t>(Entry));
      if (Next <= 4093) {
        // Uses the empty slot that the Find just above left in Slot, so no other search may come
        // between.
        Slots[Slot] = {Entry, c, Next};
        ++Next;
        // The width grows once a code of the next width can be assigned (the decoder, one
        // code behind, switches one code early).
        if (Next > 511 && Width == 9) Width = 10;
        else if (Next > 1023 && Width == 10) Width = 11;
        else if (Next > 2047 && Width == 11) Width = 12;
      } else {
        // The clear code must go out at the old width, before ClearTable sets it back to 9. The
        // byte at hand is not lost, as it starts the next string.
        Put(256);
        ClearTable();
      }
      Entry = c;
    }
  }

  // Must be called once, after the last Write: it writes the pending string and the end code, then
  // fills the last byte with zero bits on the right.
  void Finish() {
    if (Entry >= 0) Put(static_cast<uint32_t>(Entry));
    Put(257);
    if (BitCount > 0) Out.push_back(static_cast<uint8_t>(Bits << (8 - BitCount)));
    BitCount = 0;
  }

private:
  struct TSlot {
    int32_t Prefix = -1;
    uint8_t Byte = 0;
    int32_t Code = -1;
  };
  // At most 3836 strings, codes 258 to 4093, are held between clears, so there is always an empty
  // slot to stop a failed search. The size is prime, so any step visits every slot.
  static constexpr int32_t kSlots = 5003;

  void ClearTable() {
    std::fill(std::begin(Slots), std::end(Slots), TSlot{});
    Next = 258;
    Width = 9;
  }

  // The code of (prefix, byte), or -1; Slot is left at the match or at the empty slot to use.
  int32_t Find(int32_t prefix, uint8_t byte) {
    // The byte shifted by 4 and a prefix below 4096 give a start of at most 4095, inside the
    // table.
    int32_t slot = (static_cast<int32_t>(byte) << 4) ^ prefix;
    const int32_t displacement = slot == 0 ? 1 : kSlots - slot;
    for (;;) {
      const TSlot& s = Slots[slot];
      if (s.Code < 0) {
        Slot = slot;
        return -1;
      }
      if (s.Prefix == prefix && s.Byte == byte) {
        Slot = slot;
        return s.Code;
      }
      slot -= displacement;
      if (slot < 0) slot += kSlots;
    }
  }

  // Appends a code of Width bits. Fewer than 8 bits wait between calls, so at most 7 + 12 = 19 are
  // held at once. The first code, 256 in 9 bits, writes byte 0x80 and leaves one zero bit.
  void Put(uint32_t code) {
    Bits = Bits << Width | code;
    BitCount += Width;
    while (BitCount >= 8) {
      Out.push_back(static_cast<uint8_t>(Bits >> (BitCount - 8)));
      BitCount -= 8;
    }
    Bits &= (1u << BitCount) - 1;
  }

  std::vector<uint8_t>& Out;
  TSlot Slots[kSlots];
  int32_t Slot = 0;
  int32_t Next = 258;
  int32_t Width = 9;
  int32_t Entry = -1;
  uint32_t Bits = 0;
  int32_t BitCount = 0;
};

// Overwrites four bytes already in the stream, lowest first.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

// Offsets in the file are counted from where writing started, so the file is whole on its own
// wherever in a stream it is written.
void TTiffImage::SaveToStream(std::vector<uint8_t>& stream) {
  if (Empty()) AbortPicture("an empty bitmap");
  // Changes this bitmap itself, so the picture stays in 24 bits after saving.
  ConvertTo24Bits();
  const size_t start = stream.size();
  // Room for the header, filled in once the directory's position is known.
  stream.resize(start + 8, 0);
  // The three bit depths are too long for their entry and so stand at offset 8. They take 6 bytes,
  // which puts the strip at 14; both numbers appear as constants in the entries below.
  for (int k = 0; k < 3; ++k) AppendLE16(stream, 8);
  const size_t stripStart = stream.size();
  {
    TLzwEncoder encoder(stream);
    std::vector<uint8_t> row(static_cast<size_t>(Width()) * 3 + 4);
    for (int32_t y = 0; y < Height(); ++y) {
      const uint8_t* bgr = Row(y);
      for (int32_t x = 0; x < Width(); ++x) {
        for (int c = 0; c < 3; ++c) {
          const uint8_t value = bgr[x * 3 + 2 - c];
          // The difference is taken from the untouched bitmap and wraps at 256: 10 after 250 is
          // stored as 16, and 250 + 16 wraps back to 10. The first pixel is stored whole.
          const uint8_t left = x > 0 ? bgr[(x - 1) * 3 + 2 - c] : 0;
          row[static_cast<size_t>(x) * 3 + c] = static_cast<uint8_t>(value - left);
        }
      }
      encoder.Write(row.data(), static_cast<size_t>(Width()) * 3);
    }
    encoder.Finish();
  }
  // Correct only after Finish, which may still add bytes to the strip.
  const uint32_t stripBytes = static_cast<uint32_t>(stream.size() - stripStart);
  const uint32_t rationals = static_cast<uint32_t>(stream.size() - start);
  // Horizontal and vertical resolution, then horizontal and vertical position, 8 bytes each; the
  // entries refer to them at steps of 8.
  for (const auto& [numerator, denominator] : {std::pair<uint32_t, uint32_t>{96, 1}, {96, 1}, {0, 10000}, {0, 10000}}) {
    AppendLE32(stream, numerator);
    AppendLE32(stream, denominator);
  }
  // TIFF wants a directory to begin at an even offset.
  if ((stream.size() - start) % 2) stream.push_back(0);
  const uint32_t ifd = static_cast<uint32_t>(stream.size() - start);
  stream[start] = 'I';
  stream[start + 1] = 'I';
  stream[start + 2] = 42;
  stream[start + 3] = 0;
  Set32(stream, start + 4, ifd);
  struct TEntry {
    uint16_t Tag, Type;
    uint32_t Count, Value;
  };
  // TIFF requires entries in ascending tag order, so a new one must be put in its place.
  // RowsPerStrip equals the height, since there is a single strip.
  const TEntry entries[] = {
      {256, 4, 1, static_cast<uint32_t>(Width())}, {257, 4, 1, static_cast<uint32_t>(Height())},
      {258, 3, 3, 8}, {259, 3, 1, 5}, {262, 3, 1, 2}, {273, 4, 1, 14}, {277, 3, 1, 3},
      {278, 4, 1, static_cast<uint32_t>(Height())}, {279, 4, 1, stripBytes}, {282, 5, 1, rationals},
      {283, 5, 1, rationals + 8}, {286, 5, 1, rationals + 16}, {287, 5, 1, rationals + 24}, {296, 3, 1, 2},
      {317, 3, 1, 2},
  };
  AppendLE16(stream, static_cast<uint16_t>(std::size(entries)));
  for (const TEntry& e : entries) {
    AppendLE16(stream, e.Tag);
    AppendLE16(stream, e.Type);
    AppendLE32(stream, e.Count);
    AppendLE32(stream, e.Value);  // a SHORT sits in the low half
  }
  // A zero link marks this as the last directory, which LoadFromStream takes as the image.
  AppendLE32(stream, 0);
}
