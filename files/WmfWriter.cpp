/*
 * Wraps a decoded picture as one uncompressed 24-bit DIB inside a Windows metafile or an enhanced
 * metafile, built in a byte vector with every number low byte first. Both converters let DibRows
 * check the picture and work out the sizes before the first byte goes out, because the headers
 * state the total ahead of the data. The placeable header is built apart, from the pixel size
 * alone.
 */
#include "files/WmfWriter.h"

#include <algorithm>

#include "document/PictureServices.h"

namespace {

void Word16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The low word goes first, so 0x9AC6CDD7 is stored as D7 CD C6 9A.
void Word32(std::vector<uint8_t>& out, uint32_t value) {
  Word16(out, value & 0xFFFF);
  Word16(out, value >> 16);
}

constexpr uint16_t kMetaSetMapMode = 0x0103;
constexpr uint16_t kMetaSetWindowOrg = 0x020B;
constexpr uint16_t kMetaSetWindowExt = 0x020C;
constexpr uint16_t kMetaStretchDib = 0x0F43;
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint16_t kMmAnisotropic = 8;

// The row stride and image size of the picture as a 24-bit DIB; false for a size a metafile
// cannot hold or pixels missing.
bool DibRows(const TDecodedPicture& picture, uint32_t& stride, uint64_t& imageSize) {
  const int32_t width = picture.Width;
  const int32_t height = picture.Height;
  // Metafile coordinates are signed 16-bit numbers, hence the limit of 32767 on each side.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if (picture.Pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  // DIB rows end on a multiple of 4 bytes. A width of 5 gives 15 bytes of pixels and a stride of
  // 16; with a height of 2 the image size is 32.
  stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  imageSize = static_cast<uint64_t>(stride) * static_cast<uint32_t>(height);
  return true;
}

// A BITMAPINFOHEADER (bottom-up, 24 bits, uncompressed, the resolution in pixels a metre) and
// the picture's rows from the last, each padded to the stride.
void AppendBottomUpDib(std::vector<uint8_t>& out, const TDecodedPicture& picture, uint32_t stride, uint64_t imageSize,
                       uint32_t pixelsPerMetre) {
  const int32_t width = picture.Width;
  const int32_t height = picture.Height;
  Word32(out, 40);
  Word32(out, static_cast<uint32_t>(width));
  Word32(out, static_cast<uint32_t>(height));
  Word16(out, 1);
  Word16(out, 24);
  Word32(out, 0);
  Word32(out, static_cast<uint32_t>(imageSize));
  Word32(out, pixelsPerMetre);
  Word32(out, pixelsPerMetre);
  Word32(out, 0);
  Word32(out, 0);
  // A positive height in the header means the bottom row is stored first, so the rows are walked
  // backwards.
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = picture.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
      // A source pixel takes four bytes and the fourth is dropped. The other three keep their
      // order, which a 24-bit DIB reads as blue, green, red.
      out.push_back(row[x * 4]);
      out.push_back(row[x * 4 + 1]);
      out.push_back(row[x * 4 + 2]);
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad) out.push_back(0);
  }
}

}  // namespace

bool BitmapToWindowsMetafile(const TDecodedPicture& picture, std::vector<uint8_t>& wmf) {
  // Cleared before the checks, so a refused picture leaves the output empty.
  wmf.clear();
  const int32_t width = picture.Width;
  const int32_t height = picture.Height;
  uint32_t stride = 0;
  uint64_t imageSize = 0;
  if (!DibRows(picture, stride, imageSize)) return false;
  const uint64_t dibSize = 40 + imageSize;
  // Metafile sizes count 16-bit words. The 14 are the record's size (2), function (1), raster
  // operation (2), colour usage (1) and eight coordinates. For the 5 by 2 picture the DIB has 72
  // bytes and the record 50 words.
  const uint64_t dibRecordWords = 14 + dibSize / 2;
  if (dibRecordWords > 0x7FFFFFFF / 2) return false;
  // File header, map mode, window origin, window extent, bitmap and end record; the sum must match
  // what is written below. The 5 by 2 picture gives 76 words, 152 bytes.
  const uint32_t totalWords = 9 + 4 + 5 + 5 + static_cast<uint32_t>(dibRecordWords) + 3;
  wmf.reserve(static_cast<size_t>(totalWords) * 2);

  // Header: memory metafile, header of 9 words, version 3.
  Word16(wmf, 1);
  Word16(wmf, 9);
  Word16(wmf, 0x0300);
  Word32(wmf, totalWords);
  Word16(wmf, 0);
  // The header also names its largest record, which is always the bitmap: the others have at most
  // 5 words.
  Word32(wmf, static_cast<uint32_t>(dibRecordWords));
  Word16(wmf, 0);

  Word32(wmf, 4);
  Word16(wmf, kMetaSetMapMode);
  Word16(wmf, kMmAnisotropic);
  Word32(wmf, 5);
  Word16(wmf, kMetaSetWindowOrg);
  Word16(wmf, 0);
  Word16(wmf, 0);
  Word32(wmf, 5);
  Word16(wmf, kMetaSetWindowExt);
  // Metafile records hold their parameters in reverse order, so height comes before width and y
  // before x.
  Word16(wmf, static_cast<uint32_t>(height));
  Word16(wmf, static_cast<uint32_t>(width));

  Word32(wmf, static_cast<uint32_t>(dibRecordWords));
  Word16(wmf, kMetaStretchDib);
  Word32(wmf, kSrcCopy);
  Word16(wmf, 0);  // DIB_RGB_COLORS
  Word16(wmf, static_cast<uint32_t>(height));  // source height, width, y, x
  Word16(wmf, static_cast<uint32_t>(width));
  Word16(wmf, 0);
  Word16(wmf, 0);
  Word16(wmf, static_cast<uint32_t>(height));  // destination height, width, y, x
  Word16(wmf, static_cast<uint32_t>(width));
  Word16(wmf, 0);
  Word16(wmf, 0);
  // 2835 pixels a metre is about 72 an inch.
  AppendBottomUpDib(wmf, picture, stride, imageSize, 2835);

  // The end record: a size of 3 words and function 0.
  Word32(wmf, 3);
  Word16(wmf, 0);
  return true;
}

std::vector<uint8_t> PlaceableMetafileHeader(int32_t width, int32_t height) {
  std::vector<uint8_t> header;
  Word32(header, 0x9AC6CDD7u);
  Word16(header, 0);  // no handle
  // The bounds are in units of 1/1440 inch, the value written after them, so a pixel at 96 an inch
  // counts 15. A width of 2184 gives 32760; from 2185 on the result is held at 32767, and negative
  // sizes become 0.
  const uint32_t right = static_cast<uint32_t>(std::clamp(width * 15, 0, 32767));
  const uint32_t bottom = static_cast<uint32_t>(std::clamp(height * 15, 0, 32767));
  for (const uint32_t value : {0u, 0u, right, bottom}) Word16(header, value);
  Word16(header, 1440);
  Word32(header, 0);
  uint16_t checksum = 0;
  // The checksum is the XOR of the ten words before it, so it has to be computed after all other
  // fields are in place. With it the header has 22 bytes.
  for (size_t i = 0; i + 1 < header.size(); i += 2) checksum ^= static_cast<uint16_t>(header[i] | header[i + 1] << 8);
  Word16(header, checksum);
  return header;
}

namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrStretchDiBits = 81;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// The fixed byte sizes of the header, the bitmap record without its DIB, and the end record. They
// must agree with the fields written below, since offsets and totals are computed from them.
constexpr uint32_t kEmfHeaderSize = 88;
constexpr uint32_t kStretchDiBitsSize = 80;
constexpr uint32_t kEofSize = 20;

}  // namespace

bool BitmapToEnhancedMetafile(const TDecodedPicture& picture, std::vector<uint8_t>& emf) {
  emf.clear();
  const int32_t width = picture.Width;
  const int32_t height = picture.Height;
  uint32_t stride = 0;
  uint64_t imageSize = 0;
  if (!DibRows(picture, stride, imageSize)) return false;
  // Sizes here are in bytes. The 5 by 2 picture gives a record of 80 + 40 + 32 = 152 and a file of
  // 88 + 152 + 20 = 260. The padded stride keeps the record a multiple of 4, as the format
  // requires.
  const uint64_t recordSize = kStretchDiBitsSize + 40 + imageSize;
  const uint64_t total = kEmfHeaderSize + recordSize + kEofSize;
  if (total > 0x7FFFFFFF) return false;
  emf.reserve(static_cast<size_t>(total));
  const auto rect = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (const int32_t value : {left, top, right, bottom}) Word32(emf, static_cast<uint32_t>(value));
  };
  // Header: bounds in pixels, frame in hundredths of a millimetre at 96 pixels an inch, a
  // reference device of 96 pixels an inch.
  Word32(emf, kEmrHeader);
  Word32(emf, kEmfHeaderSize);
  // Bounds include their last pixel, hence the minus one.
  rect(0, 0, width - 1, height - 1);
  // 96 pixels give 2540, which is 25.4 mm. The product is taken in 64 bits before the division.
  rect(0, 0, static_cast<int32_t>(int64_t{width} * 2540 / 96), static_cast<int32_t>(int64_t{height} * 2540 / 96));
  Word32(emf, kEmfSignature);
  Word32(emf, 0x10000);
  Word32(emf, static_cast<uint32_t>(total));
  Word32(emf, 3);  // records
  Word16(emf, 1);  // handles
  Word16(emf, 0);
  Word32(emf, 0);  // no description
  Word32(emf, 0);
  Word32(emf, 0);  // no palette
  // The device size in pixels, then in millimetres: 1920 over 508 mm (20 inches) is 96 an inch.
  Word32(emf, 1920);
  Word32(emf, 1080);
  Word32(emf, 508);
  Word32(emf, 286);
  // The bitmap, stretched over its own size.
  Word32(emf, kEmrStretchDiBits);
  Word32(emf, static_cast<uint32_t>(recordSize));
  rect(0, 0, width - 1, height - 1);
  // Destination x and y, source x and y, then source width and height; the destination size comes
  // last in the fixed part, after the raster operation.
  for (const int32_t value : {0, 0, 0, 0, width, height}) Word32(emf, static_cast<uint32_t>(value));
  Word32(emf, kStretchDiBitsSize);       // the header at the record's end
  Word32(emf, 40);
  Word32(emf, kStretchDiBitsSize + 40);  // the bits after it
  Word32(emf, static_cast<uint32_t>(imageSize));
  Word32(emf, 0);  // DIB_RGB_COLORS
  Word32(emf, kSrcCopy);
  Word32(emf, static_cast<uint32_t>(width));
  Word32(emf, static_cast<uint32_t>(height));
  AppendBottomUpDib(emf, picture, stride, imageSize, 3780);
  Word32(emf, kEmrEof);
  Word32(emf, kEofSize);
  Word32(emf, 0);
  // The palette is empty, yet its offset is still given; the record closes by repeating its size.
  Word32(emf, 16);
  Word32(emf, kEofSize);
  return true;
}
