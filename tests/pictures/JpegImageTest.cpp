#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "pictures/JpegImage.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

// Encodes a picture of one colour-space; configure sets up the scans before compressing.
Bytes EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                 const std::function<void(jpeg_compress_struct&)>& configure) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width * components));
  for (int y = 0; y < height; ++y) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>(x * 16 ^ y * 9);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// A progressive 16 x 16 grey JPEG: one DC scan, then each AC coefficient alone, first with its
// low `refinements` bits left out and then refined bit by bit (1 + 63 x (1 + refinements) scans).
Bytes ProgressiveJpeg(int refinements) {
  std::vector<jpeg_scan_info> scans;
  scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
  for (int k = 1; k < 64; ++k) {
    scans.push_back({1, {0, 0, 0, 0}, k, k, 0, refinements});
    for (int al = refinements; al > 0; --al) scans.push_back({1, {0, 0, 0, 0}, k, k, al, al - 1});
  }
  return EncodeJpeg(16, 16, 1, JCS_GRAYSCALE, [&](jpeg_compress_struct& info) {
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  });
}

}  // namespace

TEST(JpegImage, ProgressiveScansAreCapped) {
  const TJpegImage fine = LoadPicture<TJpegImage>(ProgressiveJpeg(2));  // 190 scans
  EXPECT_EQ(fine.Width(), 16);
  EXPECT_EQ(fine.PixelBits(), 8);
  EXPECT_EQ(RefusalOf<TJpegImage>(ProgressiveJpeg(8)), "JPEG: too many progressive scans");  // 568 scans
}

TEST(JpegImage, DeclaredSizeWithoutDecodingAndDamageRefused) {
  Bytes jpeg = ProgressiveJpeg(0);
  int32_t width = 0, height = 0;
  ASSERT_TRUE(ReadJpegDeclaredSize(Span(jpeg), width, height));
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  // Cut after the header: the size is still read, the picture is refused with libjpeg's warning.
  Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  EXPECT_TRUE(ReadJpegDeclaredSize(Span(cut), width, height));
  EXPECT_EQ(RefusalOf<TJpegImage>(cut).rfind("JPEG: ", 0), 0u);
  EXPECT_FALSE(ReadJpegDeclaredSize(Span(Bytes{0xFF, 0xD8, 0xFF}), width, height));
}

TEST(JpegImage, LibraryMemoryIsCapped) {
  // A progressive CMYK JPEG whose frame header says 9400 x 9400: within the picture limits,
  // but its four coefficient buffers would take more than libjpeg may use; refused before any
  // data is read.
  Bytes jpeg = EncodeJpeg(8, 8, 4, JCS_CMYK, [](jpeg_compress_struct& info) {
    for (int c = 0; c < 4; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_simple_progression(&info);
  });
  for (size_t k = 0; k + 8 < jpeg.size(); ++k) {
    if (jpeg[k] == 0xFF && jpeg[k + 1] == 0xC2) {  // SOF2: length, precision, height, width
      jpeg[k + 5] = 9400 >> 8;
      jpeg[k + 6] = 9400 & 0xFF;
      jpeg[k + 7] = 9400 >> 8;
      jpeg[k + 8] = 9400 & 0xFF;
      break;
    }
  }
  int32_t width = 0, height = 0;
  ASSERT_TRUE(ReadJpegDeclaredSize(Span(jpeg), width, height));
  ASSERT_EQ(width, 9400);
  EXPECT_EQ(RefusalOf<TJpegImage>(jpeg), "JPEG: Backing store not supported");
}
