/*
 * Keeps an uncompressed bitmap of 1, 4, 8 or 24 bits per pixel and converts it to and from BMP
 * streams and four-byte decoded pictures. SetFormat fixes the layout and checks size and depth
 * before it allocates, and the loading and converting methods go through it. Row 0 is the top row
 * whatever the order in the file, and 24-bit pixels are stored blue first. Failures leave as an
 * exception; loading builds a separate bitmap and moves it in at the end, so a bad stream leaves
 * the old picture in place.
 */
#include "pictures/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "document/DocObject.h"
#include "document/PictureServices.h"
#include "pictures/ByteReader.h"

// Never returns, and callers rely on that: the code after a failed check assumes the check held.
void AbortPicture(const std::string& reason) { throw EPictureAbort(reason); }

// The sides are tested before they are multiplied, which keeps the products small. Memory is
// counted at three bytes a pixel whatever the depth, so a 100 by 100 picture of 1 bit counts as
// 30000 bytes.
void CheckPictureSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) AbortPicture("the picture has no pixels");
  if (width > kMaxPictureSide || height > kMaxPictureSide) AbortPicture("a side of the picture is too long");
  if (width * height > kMaxPicturePixels) AbortPicture("the picture has too many pixels");
  if (width * height * 3 > PictureMemory().Limit) AbortPicture("the picture does not fit the picture memory");
}

TBitmap::~TBitmap() = default;

void TBitmap::SetFormat(int32_t width, int32_t height, int32_t bits) {
  CheckPictureSize(width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) AbortPicture("unsupported bitmap depth");
  FWidth = width;
  FHeight = height;
  FBits = bits;
  // Rows are padded to a multiple of four bytes, as BMP files store them: 10 pixels of 24 bits are
  // 240 bits, (240 + 31) / 32 = 8 words, so 32 bytes of which 30 are used.
  FStride = ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
  // Earlier pixels and palette entries are dropped. The palette gets 2, 16 or 256 entries by
  // depth, and none at 24 bits.
  FPixels.assign(FStride * static_cast<size_t>(height), 0);
  Palette.assign(bits == 24 ? 0 : size_t{1} << bits, TPaletteEntry{});
}

// Returns a palette index, or red, green and blue from the high byte down at 24 bits. The leftmost
// pixel sits in the highest bits: at 1 bit, x = 10 is byte 1 shifted right by 5; at 4 bits an even
// x is the upper half. The column isn't checked, so it must lie inside the picture.
uint32_t TBitmap::Pixel(int32_t x, int32_t y) const {
  const uint8_t* row = Row(y);
  switch (FBits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    case 8: return row[x];
    default: {
      const uint8_t* p = row + static_cast<size_t>(x) * 3;
      return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
}

// Neighbours sharing the byte keep their bits. A value too large for the depth is cut to its low
// bits, so 17 at 4 bits is stored as 1.
void TBitmap::SetPixel(int32_t x, int32_t y, uint32_t value) {
  uint8_t* row = Row(y);
  switch (FBits) {
    case 1: {
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((value & 1) ? row[x >> 3] | mask : row[x >> 3] & ~mask);
      break;
    }
    case 4: {
      uint8_t& byte = row[x >> 1];
      byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F))
                     : static_cast<uint8_t>((byte & 0x0F) | (value & 0x0F) << 4);
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(value); break;
    default: {
      uint8_t* p = row + static_cast<size_t>(x) * 3;
      p[0] = static_cast<uint8_t>(value);
      p[1] = static_cast<uint8_t>(value >> 8);
      p[2] = static_cast<uint8_t>(value >> 16);
    }
  }
}

uint32_t TBitmap::PixelColor(int32_t x, int32_t y) const {
  const uint32_t value = Pixel(x, y);
  if (FBits == 24) return value;
  // An index beyond the palette reads as black.
  if (value >= Palette.size()) return 0;
  const TPaletteEntry& e = Palette[value];
  return static_cast<uint32_t>(e.Red) << 16 | static_cast<uint32_t>(e.Green) << 8 | e.Blue;
}

void TBitmap::ConvertTo24Bits() {
  if (FBits == 24) return;
  TBitmap result;
  // The old pixels are still being read while the new ones are written in another layout, hence
  // the second bitmap.
  result.SetFormat(FWidth, FHeight, 24);
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x) result.SetPixel(x, y, PixelColor(x, y));
  *this = std::move(result);
}

void TBitmap::ToDecoded(TDecodedPicture& picture) const {
  picture = TDecodedPicture(FWidth, FHeight);
  for (int32_t y = 0; y < FHeight; ++y) {
    uint8_t* out = picture.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth) * 4;
    for (int32_t x = 0; x < FWidth; ++x, out += 4) {
      const uint32_t color = PixelColor(x, y);
      out[0] = static_cast<uint8_t>(color);
      out[1] = static_cast<uint8_t>(color >> 8);
      out[2] = static_cast<uint8_t>(color >> 16);
      // A bitmap here has no transparency, so each pixel is written as fully opaque.
      out[3] = 0xFF;
    }
  }
}

// The fourth byte of each pixel is dropped, not blended. The source must hold width × height × 4
// bytes.
void TBitmap::AssignDecoded(const TDecodedPicture& picture) {
  SetFormat(picture.Width, picture.Height, 24);
  for (int32_t y = 0; y < FHeight; ++y) {
    const uint8_t* in = picture.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth) * 4;
    uint8_t* out = Row(y);
    for (int32_t x = 0; x < FWidth; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
  }
}

void TBitmap::LoadFromStream(std::span<const uint8_t> stream) {
  TByteReader in(stream);
  const uint8_t* fileHeader = in.Take(14, "the BMP file header");
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') AbortPicture("no BMP signature");
  // Bytes 10 to 13 tell where the pixels start, counted from the beginning of the file.
  const uint32_t bitsOffset = ReadU32LE(fileHeader + 10);
  const uint32_t headerSize = in.U32("the BMP information header");
  int64_t width, height;
  uint32_t bits, compression = 0, colorsUsed = 0;
  size_t entrySize = 4;
  if (headerSize == 12) {
    width = in.U16("the BMP information header");
    height = static_cast<int16_t>(in.U16("the BMP information header"));
    in.U16("the BMP information header");
    bits = in.U16("the BMP information header");
    entrySize = 3;
  } else if (headerSize >= 40) {
    // The header size includes its own four bytes, already read, so offsets here are four less
    // than in the header. The smallest size, 40, leaves 36 bytes, enough for the last field read
    // at 28.
    const uint8_t* info = in.Take(headerSize - 4, "the BMP information header");
    width = static_cast<int32_t>(ReadU32LE(info));
    height = static_cast<int32_t>(ReadU32LE(info + 4));
    bits = ReadU16LE(info + 10);
    compression = ReadU32LE(info + 12);
    colorsUsed = ReadU32LE(info + 28);
  } else {
    AbortPicture("unknown BMP information header");
  }
  if (compression != 0) AbortPicture("compressed BMP data");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) AbortPicture("unsupported BMP depth");
  // A negative height means the file stores the top row first. In 64 bits even the lowest 32-bit
  // value can be negated without overflow.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  CheckPictureSize(width, height);
  const size_t paletteSize = bits == 24 ? 0 : size_t{1} << bits;
  if (colorsUsed > paletteSize) AbortPicture("the BMP palette is too long");
  // A count of zero stands for the full palette, 256 entries at 8 bits. With a smaller count the
  // remaining entries stay as SetFormat made them.
  const size_t entries = bits == 24 ? 0 : colorsUsed ? colorsUsed : paletteSize;
  const uint8_t* palette = in.Take(entries * entrySize, "the BMP palette");
  TBitmap result;
  result.SetFormat(static_cast<int32_t>(width), static_cast<int32_t>(height), static_cast<int32_t>(bits));
  // The file stores blue, green, red; the entry takes red first. A fourth byte, where present, is
  // skipped.
  for (size_t k = 0; k < entries; ++k)
    result.Palette[k] = {palette[k * entrySize + 2], palette[k * entrySize + 1], palette[k * entrySize]};
  // The header's offset decides, as there may be a gap between palette and pixels.
  in.Seek(bitsOffset, "the BMP pixels");
  // Only the bytes holding pixels are copied; the file's padding is read past and the padding in
  // memory stays zero.
  const size_t rowBytes = (static_cast<size_t>(width) * bits + 7) / 8;
  for (int64_t k = 0; k < height; ++k) {
    const uint8_t* row = in.Take(result.FStride, "the BMP pixels");
    // In the usual bottom-up order with a height of 3, the first row read goes to y = 2.
    const int32_t y = static_cast<int32_t>(topDown ? k : height - 1 - k);
    std::memcpy(result.Row(y), row, rowBytes);
  }
  *this = std::move(result);
}

namespace {

// Writes the low byte first whatever the machine's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

// Appends to the stream without clearing it. The headers take 14 + 40 = 54 bytes; a 10 by 2
// picture of 24 bits has 64 bytes of pixels and a recorded file size of 118.
void TBitmap::SaveToStream(std::vector<uint8_t>& stream) {
  const uint32_t paletteBytes = FBits == 24 ? 0 : (uint32_t{1} << FBits) * 4;
  const uint32_t imageBytes = static_cast<uint32_t>(FStride * static_cast<size_t>(FHeight));
  stream.push_back('B');
  stream.push_back('M');
  Put32(stream, 54 + paletteBytes + imageBytes);
  Put32(stream, 0);
  Put32(stream, 54 + paletteBytes);
  Put32(stream, 40);
  Put32(stream, static_cast<uint32_t>(FWidth));
  Put32(stream, static_cast<uint32_t>(FHeight));
  Put16(stream, 1);
  Put16(stream, static_cast<uint32_t>(FBits));
  Put32(stream, 0);
  Put32(stream, imageBytes);
  for (int k = 0; k < 4; ++k) Put32(stream, 0);
  if (FBits != 24) {
    for (size_t k = 0; k < (size_t{1} << FBits); ++k) {
      // The header above gives the colour count as zero, meaning a full palette, so a short one is
      // filled up; otherwise the pixels would not begin at the recorded offset.
      const TPaletteEntry e = k < Palette.size() ? Palette[k] : TPaletteEntry{};
      stream.insert(stream.end(), {e.Blue, e.Green, e.Red, 0});
    }
  }
  // The height was written as positive, so the bottom row must come first. Rows go out with their
  // padding.
  for (int32_t y = FHeight - 1; y >= 0; --y) stream.insert(stream.end(), Row(y), Row(y) + FStride);
}

std::vector<TPaletteEntry> GreyPalette(int32_t count) {
  std::vector<TPaletteEntry> palette(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Spreads the levels evenly from 0 to 255: a count of 4 gives 0, 85, 170 and 255. A single
    // entry is black, which also avoids dividing by zero.
    const uint8_t v = static_cast<uint8_t>(count > 1 ? i * 255 / (count - 1) : 0);
    palette[static_cast<size_t>(i)] = {v, v, v};
  }
  return palette;
}
