#include "files/WmfWriter.h"

#include <algorithm>

#include "document/PictureServices.h"

namespace {

void Word16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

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

}  // namespace

bool BitmapToWindowsMetafile(const TDecodedPicture& picture, std::vector<uint8_t>& wmf) {
  wmf.clear();
  const int32_t width = picture.Width;
  const int32_t height = picture.Height;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if (picture.Pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint64_t imageSize = static_cast<uint64_t>(stride) * static_cast<uint32_t>(height);
  const uint64_t dibSize = 40 + imageSize;
  const uint64_t dibRecordWords = 14 + dibSize / 2;
  if (dibRecordWords > 0x7FFFFFFF / 2) return false;
  const uint32_t totalWords = 9 + 4 + 5 + 5 + static_cast<uint32_t>(dibRecordWords) + 3;
  wmf.reserve(static_cast<size_t>(totalWords) * 2);

  // Header: memory metafile, header of 9 words, version 3.
  Word16(wmf, 1);
  Word16(wmf, 9);
  Word16(wmf, 0x0300);
  Word32(wmf, totalWords);
  Word16(wmf, 0);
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
  // BITMAPINFOHEADER: bottom-up, 24 bits, uncompressed.
  Word32(wmf, 40);
  Word32(wmf, static_cast<uint32_t>(width));
  Word32(wmf, static_cast<uint32_t>(height));
  Word16(wmf, 1);
  Word16(wmf, 24);
  Word32(wmf, 0);
  Word32(wmf, static_cast<uint32_t>(imageSize));
  Word32(wmf, 2835);
  Word32(wmf, 2835);
  Word32(wmf, 0);
  Word32(wmf, 0);
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = picture.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
      wmf.push_back(row[x * 4]);
      wmf.push_back(row[x * 4 + 1]);
      wmf.push_back(row[x * 4 + 2]);
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad) wmf.push_back(0);
  }

  Word32(wmf, 3);
  Word16(wmf, 0);
  return true;
}
