/*
 * Reads a Targa file into an 8-bit palette bitmap or a 24-bit bitmap. The header, image ID, colour
 * map and pixels are taken from the stream strictly in that order, so each part must be consumed
 * in full even where its content is not used. Rows are collected in a buffer, turned to the
 * bitmap's orientation and stored. The finished bitmap replaces the picture at the end, so a
 * failed load leaves the old one.
 */
#include "pictures/TargaImage.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pictures/ByteReader.h"

namespace {

// One pixel of the file in the bitmap's form: an index for depth 8, else 0xRRGGBB.
uint32_t ReadPixel(TByteReader& in, int32_t depth) {
  // A 16-bit pixel has 5 bits each of red, green and blue from bit 14 down; times 8 they reach
  // 248, so 0x7C00 becomes 0xF80000. Deeper pixels are stored blue first, and at depth 32 the
  // fourth byte is read but left out.
  switch (depth) {
    case 8: return in.U8("the Targa pixels");
    case 16: {
      const uint32_t v = in.U16("the Targa pixels");
      return ((v >> 10) & 31) * 8 << 16 | ((v >> 5) & 31) * 8 << 8 | (v & 31) * 8;
    }
    default: {
      const uint8_t* p = in.Take(depth / 8, "the Targa pixels");
      return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
}

}  // namespace

void TTargaImage::LoadFromStream(std::span<const uint8_t> stream) {
  TByteReader in(stream);
  const uint8_t* header = in.Take(18, "the Targa header");
  const int32_t idLength = header[0], mapType = header[1], imageType = header[2];
  const int32_t firstIndex = ReadU16LE(header + 3), mapLength = ReadU16LE(header + 5), entryBits = header[7];
  const int32_t width = ReadU16LE(header + 12), height = ReadU16LE(header + 14);
  const int32_t depth = header[16], descriptor = header[17];
  if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 9 && imageType != 10 && imageType != 11)
    AbortPicture("unsupported Targa image type");
  if (depth != 8 && depth != 16 && depth != 24 && depth != 32) AbortPicture("unsupported Targa pixel depth");
  CheckPictureSize(width, height);
  in.Skip(idLength, "the Targa image ID");

  // The working palette holds 6-bit components, as the original's did.
  std::array<TPaletteEntry, 256> palette{};
  if (mapType != 0) {
    // Rounds up to whole bytes.
    const size_t entryBytes = (static_cast<size_t>(entryBits) + 7) / 8;
    for (int32_t k = 0; k < mapLength; ++k) {
      const int32_t index = firstIndex + k;
      TPaletteEntry entry;
      if (entryBits == 15 || entryBits == 16) {
        const uint32_t v = in.U16("the Targa colour map");
        // Five bits doubled give at most 62 on the 6-bit scale, and so 248 in the bitmap.
        entry = {static_cast<uint8_t>(((v >> 10) & 31) * 2), static_cast<uint8_t>(((v >> 5) & 31) * 2),
                 static_cast<uint8_t>((v & 31) * 2)};
      } else if (entryBits == 24 || entryBits == 32) {
        const uint8_t* p = in.Take(entryBytes, "the Targa colour map");
        entry = {static_cast<uint8_t>(p[2] >> 2), static_cast<uint8_t>(p[1] >> 2), static_cast<uint8_t>(p[0] >> 2)};
      } else {
        in.Skip(entryBytes, "the Targa colour map");  // an entry size nothing reads
        continue;
      }
      // Entries beyond 255 are dropped after their bytes were read, so the pixels still start at
      // the right place.
      if (index < 256) palette[static_cast<size_t>(index)] = entry;
    }
  } else if (depth == 8) {
    for (int32_t i = 0; i < 256; ++i) {
      // Grey ramp for files without a colour map: 128 becomes 31 here and 124 after the scaling
      // below, 255 becomes 63 and then 252.
      const uint8_t v = static_cast<uint8_t>(i * 63 / 255);
      palette[static_cast<size_t>(i)] = {v, v, v};
    }
  }

  TBitmap bitmap;
  bitmap.SetFormat(width, height, depth == 8 ? 8 : 24);
  if (depth == 8)
    for (size_t k = 0; k < 256; ++k)
      bitmap.Palette[k] = {static_cast<uint8_t>(palette[k].Red * 4), static_cast<uint8_t>(palette[k].Green * 4),
                           static_cast<uint8_t>(palette[k].Blue * 4)};
  const bool topDown = descriptor & 0x20;
  const bool mirrored = descriptor & 0x10;
  const bool packed = imageType >= 9;
  std::vector<uint32_t> row(static_cast<size_t>(width));
  for (int32_t k = 0; k < height; ++k) {
    if (!packed) {
      for (int32_t x = 0; x < width; ++x) row[static_cast<size_t>(x)] = ReadPixel(in, depth);
    } else {
      int32_t x = 0;
      while (x < width) {
        const uint8_t packet = in.U8("the Targa pixels");
        // The low 7 bits hold the count less one: 0x83 repeats one pixel 4 times, 0x02 is followed
        // by 3 separate pixels.
        const int32_t count = (packet & 0x7F) + 1;
        if (packet & 0x80) {
          const uint32_t value = ReadPixel(in, depth);
          // A packet that runs past the row is consumed whole and its surplus pixels are dropped;
          // the next row starts with a new packet.
          for (int32_t n = 0; n < count; ++n, ++x)
            if (x < width) row[static_cast<size_t>(x)] = value;
        } else {
          for (int32_t n = 0; n < count; ++n, ++x) {
            const uint32_t value = ReadPixel(in, depth);
            if (x < width) row[static_cast<size_t>(x)] = value;
          }
        }
      }
    }
    if (mirrored) std::reverse(row.begin(), row.end());
    // Without the top-down bit the first row of the file is the lowest: in a picture 10 rows high,
    // row 0 goes to y = 9.
    const int32_t y = topDown ? k : height - 1 - k;
    for (int32_t x = 0; x < width; ++x) bitmap.SetPixel(x, y, row[static_cast<size_t>(x)]);
  }
  TBitmap::operator=(std::move(bitmap));
}
