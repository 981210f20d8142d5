/*
 * Decodes PNG files into bitmaps, reads a PNG's size from its header alone and writes bitmaps back
 * as PNG. A load gathers the wanted chunks, checks the header, then lets TPngDecoder set up format
 * and palette, inflate the image data row by row, undo each row's filter and store the pixels. The
 * decoder fills a separate bitmap that is moved into the picture at the end, so a load that aborts
 * leaves the old picture in place. A save runs the other way: each row is filtered, deflated and
 * collected into one IDAT chunk.
 */
#include "pictures/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "pictures/ByteReader.h"

namespace {

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// A chunk of a PNG file: its type and data bytes.
struct TChunk {
  // Four type letters and a closing NUL; Is compares just the four letters.
  char ChunkType[5] = {};
  std::vector<uint8_t> Data;
  bool Is(const char* type) const { return std::memcmp(ChunkType, type, 4) == 0; }
};

// The chunk types the reader acts on; every other chunk is skipped.
bool IsRegisteredChunk(const uint8_t* type) {
  for (const char* known : {"IEND", "IHDR", "gAMA", "IDAT", "PLTE", "tRNS"})
    if (std::memcmp(type, known, 4) == 0) return true;
  return false;
}

// The chunks of a file in file order; all IDAT data gathered into the first IDAT chunk.
struct TChunkList {
  std::vector<TChunk> Chunks;
  // Answers the first chunk of the type, so a repeated PLTE, gAMA or tRNS has no effect; null when
  // there is none.
  const TChunk* Find(const char* type) const {
    for (const TChunk& chunk : Chunks)
      if (chunk.Is(type)) return &chunk;
    return nullptr;
  }
};

struct THeader {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t Compression = 0;
  uint8_t Filter = 0;
  uint8_t Interlace = 0;
};

// Splits the 13 bytes into fields without judging them; LoadFromStream checks the values before
// anything is decoded.
THeader ReadHeader(const TChunk& chunk) {
  if (chunk.Data.size() != 13) AbortPicture("the PNG header is not 13 bytes long");
  THeader h;
  h.Width = ReadU32BE(chunk.Data.data());
  h.Height = ReadU32BE(chunk.Data.data() + 4);
  h.BitDepth = chunk.Data[8];
  h.ColorType = chunk.Data[9];
  h.Compression = chunk.Data[10];
  h.Filter = chunk.Data[11];
  h.Interlace = chunk.Data[12];
  return h;
}

// Samples per pixel. A pixel of type 3 counts as one sample, its palette index. An unknown type
// aborts, and LoadFromStream relies on that as its colour type check.
int32_t Channels(uint8_t colorType) {
  switch (colorType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: AbortPicture("unsupported PNG colour type");
  }
}

// The bit depths the standard allows for each colour type.
bool AllowedDepth(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

// Bytes of one row without its filter byte. One-sample rows can have depths below 8 and round up:
// 10 pixels of 1 bit take 2 bytes. The other types have whole-byte samples, so 3 RGB pixels of 16
// bits take exactly 18. The 64-bit sum keeps large widths from overflowing.
uint64_t RowBytes(const THeader& h, uint64_t width) {
  if (h.ColorType == 0 || h.ColorType == 3) return (width * h.BitDepth + 7) / 8;
  return width * h.BitDepth * static_cast<uint64_t>(Channels(h.ColorType)) / 8;
}

// Reads the image data as one zlib stream, exactly as many bytes as asked each time.
class TInflater {
public:
  // Keeps a pointer into data, not a copy, so the vector must outlive the inflater. The 15 window
  // bits accept the largest window a zlib stream may use.
  explicit TInflater(const std::vector<uint8_t>& data) {
    FStream.next_in = const_cast<Bytef*>(data.data());
    FStream.avail_in = static_cast<uInt>(data.size());
    if (inflateInit2(&FStream, 15) != Z_OK) AbortPicture("zlib cannot start");
  }
  ~TInflater() { inflateEnd(&FStream); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // Fills all of out or aborts. The zlib state stays between calls, so each call continues where
  // the last one stopped, even inside a deflate block.
  void Read(uint8_t* out, size_t count) {
    FStream.next_out = out;
    FStream.avail_out = static_cast<uInt>(count);
    while (FStream.avail_out > 0) {
      const int result = inflate(&FStream, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        // The stream may end exactly with the last byte asked for; an end before that means rows
        // are missing.
        if (FStream.avail_out > 0) AbortPicture("the PNG image data ends early");
        break;
      }
      // All input was handed over in the constructor, so no further progress with room still in
      // out means the input has run out.
      if (result == Z_BUF_ERROR) AbortPicture("the PNG image data is cut short");
      if (result != Z_OK)
        AbortPicture(std::string("the PNG image data is damaged: ") + (FStream.msg ? FStream.msg : "zlib error"));
    }
  }

private:
  z_stream FStream{};
};

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c, with ties
// going to a, then b. For a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6,
// and the answer is 20. Reader and writer must break ties alike, or the rows would not come back.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Restores a filtered row in place, from left to right, so that row[i - bpp] already holds its
// final value when it is used. prev is the restored row above, zeros for the first row of a pass.
// Sums wrap modulo 256.
void Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prev, size_t count, size_t bpp) {
  switch (filter) {
    case 0: return;
    case 1:
      for (size_t i = bpp; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return;
    case 2:
      for (size_t i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
      return;
    case 3:
      for (size_t i = 0; i < count; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0;
        // The sum is formed as int and halved before it is narrowed: left 200 and above 101
        // predict 150, not the half of a wrapped sum.
        row[i] = static_cast<uint8_t>(row[i] + (left + prev[i]) / 2);
      }
      return;
    case 4:
      for (size_t i = 0; i < count; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0;
        const int upLeft = i >= bpp ? prev[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + Paeth(left, prev[i], upLeft));
      }
      return;
    default: AbortPicture("unknown PNG filter type");
  }
}

// Blends a sample over a white background: alpha 255 keeps c, alpha 0 gives 255, and c = 100 with
// alpha 128 gives 45185 / 255 = 177.
uint8_t OverWhite(uint8_t c, uint8_t a) { return static_cast<uint8_t>((a * c + 255 * (255 - a)) / 255); }

// Decodes the image data of a checked header into the bitmap.
class TPngDecoder {
public:
  // Holds references to the header, the chunk list and the bitmap, so all three must outlive the
  // decoder. Skipping a gamma of 0 also keeps GammaTable from dividing by zero.
  TPngDecoder(const THeader& h, const TChunkList& list, TBitmap& bitmap) : H(h), List(list), Bitmap(bitmap) {
    if (const TChunk* gama = list.Find("gAMA"); gama && gama->Data.size() >= 4) {
      const uint32_t g = ReadU32BE(gama->Data.data());
      if (g != 0) Gamma = GammaTable(g);  // a gamma of 0 means nothing
    }
  }

  // The bitmap must have its format and palette before the first StorePixel. A plain image is
  // handled as one pass with steps of 1, so both layouts share the row loop.
  void Decode(const TChunk& idat) {
    SetUpBitmap();
    TInflater inflater(idat.Data);
    const int32_t channels = Channels(H.ColorType);
    // Distance in bytes to the matching byte of the pixel to the left, as the filters count it: 6
    // for 16-bit RGB, and 1 where several pixels share a byte.
    Bpp = std::max<size_t>(1, static_cast<size_t>(H.BitDepth) * static_cast<size_t>(channels) / 8);
    struct TPass { uint32_t Row, Col, RowStep, ColStep; };
    static const TPass kAdam7[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                    {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
    static const TPass kWhole = {0, 0, 1, 1};
    const int passes = H.Interlace ? 7 : 1;
    for (int p = 0; p < passes; ++p) {
      const TPass& pass = H.Interlace ? kAdam7[p] : kWhole;
      // A pass without pixels has no bytes in the stream, not even filter bytes, so nothing may be
      // read for it. The test also keeps the unsigned subtractions below from wrapping.
      if (H.Width <= pass.Col || H.Height <= pass.Row) continue;
      // Rounds up to count a partly filled last step: at width 5 the second pass, starting at
      // column 4 with step 8, has (5 - 4 + 7) / 8 = 1 pixel per row.
      const uint32_t passWidth = (H.Width - pass.Col + pass.ColStep - 1) / pass.ColStep;
      const uint32_t passHeight = (H.Height - pass.Row + pass.RowStep - 1) / pass.RowStep;
      const size_t rowBytes = static_cast<size_t>(RowBytes(H, passWidth));
      // Made anew for each pass, because filtering starts each pass with a row of zeros above. The
      // extra byte in front holds the row's filter type.
      std::vector<uint8_t> current(rowBytes + 1), previous(rowBytes + 1, 0);
      for (uint32_t r = 0; r < passHeight; ++r) {
        inflater.Read(current.data(), rowBytes + 1);
        if (current[0] > 4) AbortPicture("unknown PNG filter type");
        Unfilter(current[0], current.data() + 1, previous.data() + 1, rowBytes, Bpp);
        const int32_t y = static_cast<int32_t>(pass.Row + r * pass.RowStep);
        for (uint32_t i = 0; i < passWidth; ++i)
          StorePixel(current.data() + 1, i, static_cast<int32_t>(pass.Col + i * pass.ColStep), y);
        // The restored row becomes the row above for the next one; the old buffer is overwritten
        // whole by the next Read.
        std::swap(current, previous);
      }
    }
  }

private:
  // Leaves the sample as it is when the file gave no usable gamma.
  uint8_t G(uint8_t v) const { return Gamma ? (*Gamma)[v] : v; }

  void SetUpBitmap() {
    const int32_t w = static_cast<int32_t>(H.Width), h = static_cast<int32_t>(H.Height);
    switch (H.ColorType) {
      case 0:
      case 3: {
        // The bitmap gets 4 bits per pixel for depth 2, and 8 for depth 16, of which StorePixel
        // keeps the high byte.
        const int32_t bits = H.BitDepth == 2 ? 4 : H.BitDepth == 16 ? 8 : H.BitDepth;
        Bitmap.SetFormat(w, h, bits);
        std::vector<TPaletteEntry> palette =
            H.ColorType == 0 ? GreyPalette(H.BitDepth == 16 ? 256 : 1 << H.BitDepth) : ReadPalette();
        // Gamma comes before transparency, so the blend with white works on corrected colours.
        // StorePixel keeps the same order for RGBA pixels.
        for (TPaletteEntry& e : palette) e = {G(e.Red), G(e.Green), G(e.Blue)};
        if (H.ColorType == 3) ApplyTransparency(palette);
        // A file may carry more palette entries than its depth can address; the surplus is dropped
        // so that the copy stays inside the bitmap's palette.
        if (palette.size() > Bitmap.Palette.size()) palette.resize(Bitmap.Palette.size());
        std::copy(palette.begin(), palette.end(), Bitmap.Palette.begin());
        // StorePixel multiplies a 2-bit value by 5, and 5, 10 and 15 modulo 4 are 1, 2 and 3, so
        // repeating the four colours gives the right one at each of these places.
        if (H.BitDepth == 2)  // the values 0, 5, 10, 15 select the four colours
          for (size_t k = 4; k < 16; ++k) Bitmap.Palette[k] = Bitmap.Palette[k % 4];
        break;
      }
      case 4: {
        Bitmap.SetFormat(w, h, 8);
        std::vector<TPaletteEntry> palette = GreyPalette(256);
        for (size_t k = 0; k < 256; ++k) Bitmap.Palette[k] = {G(palette[k].Red), G(palette[k].Green), G(palette[k].Blue)};
        break;
      }
      default: Bitmap.SetFormat(w, h, 24);
    }
  }

  std::vector<TPaletteEntry> ReadPalette() const {
    const TChunk* plte = List.Find("PLTE");
    if (!plte) AbortPicture("an indexed PNG without a palette");
    if (plte->Data.size() % 3 != 0) AbortPicture("the PNG palette length is no multiple of 3");
    if (plte->Data.size() > 256 * 3) AbortPicture("the PNG palette has more than 256 entries");
    std::vector<TPaletteEntry> palette(plte->Data.size() / 3);
    for (size_t k = 0; k < palette.size(); ++k)
      palette[k] = {plte->Data[k * 3], plte->Data[k * 3 + 1], plte->Data[k * 3 + 2]};
    return palette;
  }

  // tRNS holds one alpha per palette entry and may be shorter than the palette; entries past its
  // end stay opaque. The bitmap has no alpha, so the blend is done in the colours themselves.
  void ApplyTransparency(std::vector<TPaletteEntry>& palette) const {
    const TChunk* trns = List.Find("tRNS");
    if (!trns) return;
    for (size_t k = 0; k < palette.size() && k < trns->Data.size(); ++k) {
      const uint8_t a = trns->Data[k];
      palette[k] = {OverWhite(palette[k].Red, a), OverWhite(palette[k].Green, a), OverWhite(palette[k].Blue, a)};
    }
  }

  // i counts pixels within the row of the current pass, while x and y are the place in the whole
  // picture; they differ for interlaced files.
  void StorePixel(const uint8_t* row, uint32_t i, int32_t x, int32_t y) {
    const uint32_t depth = H.BitDepth;
    switch (H.ColorType) {
      case 0:
      case 3: {
        uint32_t value;
        if (depth < 8) {
          const uint64_t bit = static_cast<uint64_t>(i) * depth;
          // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 starts at bit 10, so
          // byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
          value = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
          if (depth == 2) value *= 5;
        } else {
          value = row[static_cast<size_t>(i) * (depth / 8)];
        }
        Bitmap.SetPixel(x, y, value);
        return;
      }
      case 4: Bitmap.SetPixel(x, y, row[static_cast<size_t>(i) * 2 * (depth / 8)]); return;
      default: {
        // With 16-bit samples the step is 2, so each index below lands on the high byte of its
        // sample and the low byte is passed over.
        const size_t step = depth / 8;
        const uint8_t* p = row + static_cast<size_t>(i) * step * (H.ColorType == 6 ? 4 : 3);
        uint8_t r = G(p[0]), g = G(p[step]), b = G(p[2 * step]);
        if (H.ColorType == 6) {
          const uint8_t a = p[3 * step];
          r = OverWhite(r, a);
          g = OverWhite(g, a);
          b = OverWhite(b, a);
        }
        Bitmap.SetPixel(x, y, static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b);
      }
    }
  }

  const THeader& H;
  const TChunkList& List;
  TBitmap& Bitmap;
  std::optional<std::array<uint8_t, 256>> Gamma;
  size_t Bpp = 1;
};

// Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The loop stops after
// IEND, or when fewer than 8 bytes are left, so a missing IEND is accepted.
TChunkList ReadChunks(std::span<const uint8_t> stream) {
  TByteReader in(stream, true);
  if (stream.size() < 8 || std::memcmp(stream.data(), kSignature, 8) != 0) AbortPicture("no PNG signature");
  in.Skip(8, "the PNG signature");
  TChunkList list;
  size_t idat = SIZE_MAX;  // an index: the list grows while it is read
  while (in.Remaining() >= 8) {
    const uint32_t length = in.U32("a PNG chunk");
    const uint8_t* type = in.Take(4, "a PNG chunk");
    if (length > 0x7FFFFFFFu) AbortPicture("a PNG chunk is too long");
    if (!IsRegisteredChunk(type)) {
      in.Skip(length, "a PNG chunk");
    } else {
      const uint8_t* data = in.Take(length, "a PNG chunk");
      if (std::memcmp(type, "IDAT", 4) == 0 && idat != SIZE_MAX) {
        // The image data is one zlib stream that may be cut at any byte between IDAT chunks, so
        // the parts are joined before inflating.
        list.Chunks[idat].Data.insert(list.Chunks[idat].Data.end(), data, data + length);
      } else {
        TChunk& chunk = list.Chunks.emplace_back();
        std::memcpy(chunk.ChunkType, type, 4);
        chunk.Data.assign(data, data + length);
        if (chunk.Is("IDAT")) idat = list.Chunks.size() - 1;
      }
    }
    // Skips no more than is left, so a file that ends inside its last CRC still loads.
    in.Skip(std::min<size_t>(4, in.Remaining()), "a PNG chunk");  // the CRC is not compared
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  return list;
}

// ---- writing

uint32_t ScoreRow(const std::vector<uint8_t>& row) {
  // Counts the bytes that equal all four bytes before them, a cheap measure of how well a filtered
  // row will pack. Six equal bytes in a row score 2.
  uint32_t score = 0;
  for (size_t i = 4; i < row.size(); ++i)
    if (row[i] == row[i - 1] && row[i] == row[i - 2] && row[i] == row[i - 3] && row[i] == row[i - 4]) ++score;
  return score;
}

void FilterRow(uint8_t filter, const std::vector<uint8_t>& raw, const std::vector<uint8_t>& prev, size_t bpp,
               std::vector<uint8_t>& out) {
  // Inverse of Unfilter for the types 1, 3 and 4. The predictor uses raw bytes, which are what the
  // reader will have restored by then. Type 2 has no branch here and would give unfiltered bytes,
  // so it must not be passed.
  out.resize(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const int left = i >= bpp ? raw[i - bpp] : 0;
    const int upLeft = i >= bpp ? prev[i - bpp] : 0;
    int predictor = 0;
    if (filter == 1) predictor = left;
    else if (filter == 3) predictor = (left + prev[i]) / 2;
    else if (filter == 4) predictor = Paeth(left, prev[i], upLeft);
    out[i] = static_cast<uint8_t>(raw[i] - predictor);
  }
}

void WriteChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  const uint32_t length = static_cast<uint32_t>(data.size());
  out.insert(out.end(), {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                         static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  // The CRC covers type and data but not the length, so its range starts here.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  out.insert(out.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                         static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
}

}  // namespace

// gamma must not be 0. A value of 100000 gives the exponent 1 / 2.2 and lifts sample 128 to 186;
// 45455 gives an exponent of almost 1 and leaves the samples as they are.
std::array<uint8_t, 256> GammaTable(uint32_t gamma) {
  std::array<uint8_t, 256> table{};
  const double exponent = 1.0 / (gamma * 0.00001 * 2.2);
  for (int i = 0; i < 256; ++i) {
    const double v = std::round(255.0 * std::pow(i / 255.0, exponent));
    table[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
  }
  return table;
}

// Needs 24 bytes: 8 of signature, 4 of chunk length, 4 of type, then width and height. Both must
// be above 0 and fit an int32_t; on failure width and height are left untouched.
bool ReadPngDeclaredSize(std::span<const uint8_t> stream, int32_t& width, int32_t& height) {
  if (stream.size() < 24 || std::memcmp(stream.data(), kSignature, 8) != 0 ||
      std::memcmp(stream.data() + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = ReadU32BE(stream.data() + 16), h = ReadU32BE(stream.data() + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

void TPNGImage::LoadFromStream(std::span<const uint8_t> stream) {
  const TChunkList list = ReadChunks(stream);
  if (list.Chunks.empty() || !list.Chunks.front().Is("IHDR")) AbortPicture("the PNG does not start with its header");
  const TChunk* idat = list.Find("IDAT");
  if (!idat) AbortPicture("the PNG has no image data");
  const THeader header = ReadHeader(list.Chunks.front());
  // Called for its abort on an unknown colour type, so that such a file is not reported as having
  // a wrong bit depth.
  Channels(header.ColorType);
  if (!AllowedDepth(header.ColorType, header.BitDepth)) AbortPicture("a bit depth the PNG colour type forbids");
  if (header.Interlace > 1) AbortPicture("unknown PNG interlace method");
  if (header.Compression != 0) AbortPicture("unknown PNG compression method");
  if (header.Filter != 0) AbortPicture("unknown PNG filter method");
  // Must stay ahead of the decoder, which allocates the bitmap from these numbers.
  CheckPictureSize(header.Width, header.Height);
  TBitmap bitmap;
  TPngDecoder(header, list, bitmap).Decode(*idat);
  TBitmap::operator=(std::move(bitmap));
}

// Appends to stream without clearing it. 24-bit bitmaps are written as colour type 2 with 8-bit
// samples, the others as type 3 with their own pixel depth.
void TPNGImage::SaveToStream(std::vector<uint8_t>& stream) {
  if (Empty()) AbortPicture("an empty bitmap");
  const bool indexed = PixelBits() != 24;
  stream.insert(stream.end(), kSignature, kSignature + 8);
  std::vector<uint8_t> ihdr(13, 0);
  for (int k = 0; k < 4; ++k) {
    ihdr[k] = static_cast<uint8_t>(static_cast<uint32_t>(Width()) >> (24 - 8 * k));
    ihdr[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(Height()) >> (24 - 8 * k));
  }
  ihdr[8] = static_cast<uint8_t>(indexed ? PixelBits() : 8);
  ihdr[9] = indexed ? 3 : 2;
  WriteChunk(stream, "IHDR", ihdr);
  if (indexed && !Palette.empty()) {
    std::vector<uint8_t> plte;
    for (const TPaletteEntry& e : Palette) plte.insert(plte.end(), {e.Red, e.Green, e.Blue});
    WriteChunk(stream, "PLTE", plte);
  }
  const size_t rowBytes = indexed ? (static_cast<size_t>(Width()) * PixelBits() + 7) / 8 : static_cast<size_t>(Width()) * 3;
  const size_t bpp = indexed ? 1 : 3;
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    AbortPicture("zlib cannot start");
  std::vector<uint8_t> idat, raw(rowBytes), prev(rowBytes, 0), best, candidate, chunk(65536);
  // Passes bytes to deflate and moves its output into idat through the 64 KB buffer. Without
  // Z_FINISH a full buffer means more output may be waiting, so the loop goes on; with Z_FINISH it
  // goes on until deflate reports the end of the stream or an error.
  auto feed = [&](const uint8_t* data, size_t size, int flush) {
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int result;
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      result = deflate(&z, flush);
      idat.insert(idat.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    } while (flush == Z_FINISH ? result == Z_OK || result == Z_BUF_ERROR : z.avail_out == 0);
  };
  for (int32_t y = 0; y < Height(); ++y) {
    const uint8_t* row = Row(y);
    if (indexed) {
      std::memcpy(raw.data(), row, rowBytes);
    } else {
      for (int32_t x = 0; x < Width(); ++x) {
        // The bitmap stores blue first, PNG wants red first.
        raw[x * 3] = row[x * 3 + 2];
        raw[x * 3 + 1] = row[x * 3 + 1];
        raw[x * 3 + 2] = row[x * 3];
      }
    }
    uint8_t bestFilter = 0;
    uint32_t bestScore = 0;
    for (uint8_t filter : {0, 1, 3, 4}) {
      FilterRow(filter, raw, prev, bpp, candidate);
      const uint32_t score = ScoreRow(candidate);
      // Type 0 is tried first and taken whatever its score, so best is filled for each row; a
      // later filter must beat the score, not just equal it.
      if (filter == 0 || score > bestScore) {
        bestScore = score;
        bestFilter = filter;
        best = candidate;
      }
    }
    feed(&bestFilter, 1, Z_NO_FLUSH);
    feed(best.data(), best.size(), Z_NO_FLUSH);
    // The next row is predicted from this row's raw bytes, not its filtered ones. The swapped
    // buffer needs no clearing, as the next row overwrites it whole.
    std::swap(raw, prev);
  }
  // deflate holds back data until it is told to finish; without this call the end of the image
  // would be missing from idat.
  feed(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  WriteChunk(stream, "IDAT", idat);
  WriteChunk(stream, "IEND", {});
}
