/*
 * Unpacks run-length coded PCX rows into a bitmap. The header is validated first, then the palette
 * is filled, and each row is expanded into a line buffer holding its planes one after another,
 * from which the pixels are put together. The checks on format and line length keep the later
 * plane reads inside that buffer. The result is built aside and moved in last, so an aborted load
 * leaves the existing picture alone.
 */
#include "pictures/PcxImage.h"

#include <vector>

#include "pictures/ByteReader.h"

void TPCXImage::LoadFromStream(std::span<const uint8_t> stream) {
  TByteReader in(stream);
  const uint8_t* header = in.Take(128, "the PCX header");
  if (header[0] != 10) AbortPicture("no PCX manufacturer byte");
  if (header[1] != 0 && header[1] != 2 && header[1] != 5) AbortPicture("unsupported PCX version");
  const int32_t bits = header[3];
  const int32_t planes = header[65];
  if (planes != 1 && planes != 3 && planes != 4) AbortPicture("unsupported PCX plane count");
  const int32_t total = planes * bits;
  if (!((planes == 1 && (bits == 1 || bits == 4 || bits == 8)) || (planes == 4 && bits == 1) ||
        (planes == 3 && bits == 8)))
    AbortPicture("unsupported PCX plane and bit combination");
  // Both corners are inclusive: 0 to 639 is 640 wide. Signed 64-bit arithmetic keeps a reversed
  // box zero or negative instead of wrapping.
  const int64_t width = static_cast<int64_t>(ReadU16LE(header + 8)) - ReadU16LE(header + 4) + 1;
  const int64_t height = static_cast<int64_t>(ReadU16LE(header + 10)) - ReadU16LE(header + 6) + 1;
  CheckPictureSize(width, height);
  const size_t bytesPerLine = ReadU16LE(header + 66);
  if (bytesPerLine * 8 < static_cast<size_t>(width) * static_cast<size_t>(bits))
    AbortPicture("the PCX lines are shorter than the picture is wide");
  const size_t lineBytes = bytesPerLine * static_cast<size_t>(planes);
  const uint64_t imageBytes = static_cast<uint64_t>(lineBytes) * static_cast<uint64_t>(height);
  // Every byte of the image takes at least one byte of the file... or a run of up to 63.
  if (imageBytes > static_cast<uint64_t>(in.Remaining()) * 63) AbortPicture("the PCX data ends before the last row");

  TBitmap bitmap;
  // One-bit pictures also go into the 4-bit format, using palette entries 0 and 1.
  bitmap.SetFormat(static_cast<int32_t>(width), static_cast<int32_t>(height), total == 8 ? 8 : total == 24 ? 24 : 4);
  if (total == 8) {
    if (stream.size() < 128 + 768) AbortPicture("the PCX has no 256-colour palette");
    const uint8_t* palette = stream.data() + stream.size() - 768;
    for (size_t k = 0; k < 256; ++k) bitmap.Palette[k] = {palette[k * 3], palette[k * 3 + 1], palette[k * 3 + 2]};
  } else if (total != 24) {
    for (size_t k = 0; k < 16; ++k) bitmap.Palette[k] = {header[16 + k * 3], header[17 + k * 3], header[18 + k * 3]};
  }
  std::vector<uint8_t> line(lineBytes);
  // Kept outside the row loop, so a run may carry on into the next plane or row.
  size_t pending = 0;  // bytes of a run still to give
  uint8_t runByte = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (size_t k = 0; k < lineBytes; ++k) {
      if (pending == 0) {
        if (in.Remaining() == 0) AbortPicture("the PCX data ends before the last row");
        const uint8_t b = in.U8("the PCX data");
        // The top two bits mark a run, the low six give its length: 0xC5 0x20 is five bytes of
        // 0x20. A literal of 192 or more therefore needs a run of one.
        if (b >= 192) {
          if (in.Remaining() == 0) AbortPicture("the PCX data ends before the last row");
          pending = b & 0x3F;
          runByte = in.U8("the PCX data");
        } else {
          pending = 1;
          runByte = b;
        }
        if (pending == 0) {
          // Cancels the loop's increment; at k = 0 the unsigned value wraps and comes back to 0.
          --k;  // a run of nothing
          continue;
        }
      }
      line[k] = runByte;
      --pending;
    }
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      uint32_t value = 0;
      if (total == 24) {
        value = static_cast<uint32_t>(line[x]) << 16 | static_cast<uint32_t>(line[bytesPerLine + x]) << 8 |
                line[2 * bytesPerLine + x];
      } else {
        for (int32_t j = 0; j < planes; ++j) {
          const uint8_t* plane = line.data() + static_cast<size_t>(j) * bytesPerLine;
          uint32_t part;
          if (bits == 8) part = plane[x];
          else if (bits == 4) part = (plane[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
          else part = (plane[x / 8] >> (7 - x % 8)) & 1;
          // Plane 0 gives the lowest bit: bits 1, 0, 1, 0 from planes 0 to 3 make index 5.
          value |= part << (j * bits);
        }
      }
      bitmap.SetPixel(x, y, value);
    }
  }
  TBitmap::operator=(std::move(bitmap));
}
