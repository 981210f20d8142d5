/*
 * Builds small GIFs in memory with giflib's encoder and checks what the picture loader makes of
 * them. MakeGif turns a list of frames into bytes, which giflib hands piece by piece to a write
 * callback that appends them to one buffer. The tests load those bytes and compare pixels, the
 * declared size, or the message of the EPictureAbort that a damaged file must raise.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include "pictures/GifImage.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

// UserData is the buffer given to EGifOpen. giflib takes any return other than count as a failed
// write.
int WriteBytes(GifFileType* file, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(file->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

struct Frame {
  int Left, Top, Width, Height;
  bool Interlace;
  std::vector<uint8_t> Pixels;  // row by row, in picture order
  int Transparent = -1;
};

// A GIF with a four-colour global map (black, red, green, blue) and the given frames.
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<Frame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* file = EGifOpen(&out, WriteBytes, &error);
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // Must come before the screen descriptor, because the version is part of the header written with
  // it; graphics control extensions belong to GIF89a.
  EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, screenWidth, screenHeight, 2, 0, map);
  for (const Frame& f : frames) {
    if (f.Transparent >= 0) {
      // The 1 sets the flag that makes the last byte count as the transparent index. The block
      // applies to the image that follows it.
      const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(f.Transparent)};
      EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(file, f.Left, f.Top, f.Width, f.Height, f.Interlace, nullptr);
    std::vector<int> order;
    if (f.Interlace) {
      // Interlaced files store rows in four passes: for a height of 10 the order is 0, 8, then 4,
      // then 2, 6, then 1, 3, 5, 7, 9.
      for (int start : {0, 4, 2, 1})
        for (int r = start; r < f.Height; r += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2) order.push_back(r);
    } else {
      for (int r = 0; r < f.Height; ++r) order.push_back(r);
    }
    for (int r : order) {
      std::vector<GifPixelType> line(f.Pixels.begin() + r * f.Width, f.Pixels.begin() + (r + 1) * f.Width);
      EGifPutLine(file, line.data(), f.Width);
    }
  }
  // Closing writes the trailer byte, so it has to precede the return of out.
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace

TEST(GifImage, FirstFrameOnAWhiteScreenClippedToIt) {
  // A 3 x 3 frame at (2, 1) on a 4 x 3 screen: its right column and bottom row fall off; index 0
  // is transparent and stays white; a second frame is never read.
  Frame first{2, 1, 3, 3, false, {0, 1, 1, 2, 3, 1, 1, 1, 1}, 0};
  // All blue, so reading it would overwrite every expected pixel.
  Frame second{0, 0, 4, 3, false, std::vector<uint8_t>(12, 3)};
  TGifImage image;
  image.LoadFromStream(Span(MakeGif(4, 3, {first, second})));
  ASSERT_EQ(image.Width(), 4);
  ASSERT_EQ(image.Height(), 3);
  const uint32_t expected[3][4] = {{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
                                   {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000},
                                   {0xFFFFFF, 0xFFFFFF, 0x00FF00, 0x0000FF}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.PixelColor(x, y), expected[y][x]) << x << "," << y;
}

TEST(GifImage, InterlacedRowsFindTheirPlaces) {
  Frame frame{0, 0, 1, 10, true, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}};
  TGifImage image;
  image.LoadFromStream(Span(MakeGif(1, 10, {frame})));
  const uint32_t colours[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(image.PixelColor(0, y), colours[frame.Pixels[y]]) << y;
  int32_t width = 0, height = 0;
  const Bytes gif = MakeGif(7, 5, {Frame{0, 0, 1, 1, false, {1}}});
  // The declared size is the 7 x 5 screen, not the 1 x 1 frame.
  EXPECT_TRUE(ReadGifDeclaredSize(Span(gif), width, height));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
}

TEST(GifImage, DamagedFilesAreRefused) {
  Bytes gif = MakeGif(4, 4, {Frame{0, 0, 4, 4, false, std::vector<uint8_t>(16, 1)}});
  // Header, screen descriptor and colour map take 6 + 7 + 12 = 25 bytes, so the cut falls inside
  // the image descriptor.
  Bytes cut(gif.begin(), gif.begin() + 30);
  Bytes noFrame = MakeGif(4, 4, {});
  Bytes hugeScreen = gif;
  // Bytes 6 to 9 hold the screen's width and height, making both 65535.
  hugeScreen[6] = 0xFF;
  hugeScreen[7] = 0xFF;
  hugeScreen[8] = 0xFF;
  hugeScreen[9] = 0xFF;
  for (const auto& [file, reason] : std::vector<std::pair<Bytes, std::string>>{
           {cut, "GIF: "}, {noFrame, "GIF: the file holds no frame"}, {hugeScreen, "a side of the picture is too long"}}) {
    try {
      TGifImage image;
      image.LoadFromStream(Span(file));
      ADD_FAILURE() << reason;
    } catch (const EPictureAbort& abort) {
      // rfind from position 0 gives 0 only when the message starts with reason.
      EXPECT_EQ(std::string(abort.what()).rfind(reason, 0), 0u) << abort.what();
    }
  }
}
