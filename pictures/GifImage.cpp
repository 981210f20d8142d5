/*
 * Reads the first frame of a GIF into a 24-bit bitmap of the full screen size and writes a bitmap
 * as a single-frame GIF, both through giflib with callbacks on memory. Reading walks the records
 * until an image descriptor turns up, remembering the transparent index on the way, then paints
 * the frame over white. Writing first brings the pixels down to a palette. On both sides giflib
 * keeps a pointer to a local source or buffer, which has to outlive the file handle.
 */
#include "pictures/GifImage.h"

#include <gif_lib.h>

#include "pictures/ColorReduction.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TGifSource {
  std::span<const uint8_t> Data;
  size_t Position = 0;
};

int ReadGifBytes(GifFileType* file, GifByteType* buffer, int count) {
  auto* source = static_cast<TGifSource*>(file->UserData);
  // A negative count is raised to 0 before the conversion to an unsigned type. Near the end fewer
  // bytes than asked for are delivered, and the returned count tells giflib so.
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), source->Data.size() - source->Position);
  std::memcpy(buffer, source->Data.data() + source->Position, n);
  source->Position += n;
  return static_cast<int>(n);
}

struct TGifCloser {
  void operator()(GifFileType* file) const {
    int error = 0;
    DGifCloseFile(file, &error);
  }
};
using TGifFile = std::unique_ptr<GifFileType, TGifCloser>;

// The handle keeps a pointer to source, so the caller declares source first and thereby has it
// destroyed last.
TGifFile Open(TGifSource& source) {
  int error = 0;
  TGifFile file(DGifOpen(&source, ReadGifBytes, &error));
  if (!file) AbortPicture(std::string("GIF: ") + (GifErrorString(error) ? GifErrorString(error) : "cannot be read"));
  return file;
}

[[noreturn]] void Fail(GifFileType* file) {
  const char* text = GifErrorString(file->Error);
  AbortPicture(std::string("GIF: ") + (text ? text : "damaged data"));
}

}  // namespace

void TGifImage::LoadFromStream(std::span<const uint8_t> stream) {
  TGifSource source{stream};
  TGifFile file = Open(source);
  const int32_t screenWidth = file->SWidth, screenHeight = file->SHeight;
  // Checked before the bitmap is allocated, as the screen size comes straight from the file.
  CheckPictureSize(screenWidth, screenHeight);
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(file.get(), &type) == GIF_ERROR) Fail(file.get());
    if (type == TERMINATE_RECORD_TYPE) AbortPicture("GIF: the file holds no frame");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(file.get(), &code, &block) == GIF_ERROR) Fail(file.get());
      // block[0] is the length of the block. Bit 0 of block[1] says whether block[4] holds a
      // transparent index; a later control block without that bit cancels an earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent = (block[1] & 1) ? block[4] : -1;
      // The remaining sub-blocks have to be consumed before the next record type can be read.
      while (block) {
        if (DGifGetExtensionNext(file.get(), &block) == GIF_ERROR) Fail(file.get());
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(file.get()) == GIF_ERROR) Fail(file.get());
    const GifImageDesc& frame = file->Image;
    // A frame's own colour map takes precedence over the one for the whole screen.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : file->SColorMap;
    if (!map) AbortPicture("GIF: the frame has no colour map");
    if (frame.Width <= 0 || frame.Height <= 0) AbortPicture("GIF: the frame has no pixels");
    // Every row of an interlaced frame may have to be read to reach the visible ones.
    if (static_cast<int64_t>(frame.Width) * frame.Height > kMaxPicturePixels) AbortPicture("GIF: the frame is too large");
    TBitmap bitmap;
    bitmap.SetFormat(screenWidth, screenHeight, 24);
    // White shows wherever the frame does not reach or has transparent pixels.
    for (int32_t y = 0; y < screenHeight; ++y) std::memset(bitmap.Row(y), 0xFF, static_cast<size_t>(screenWidth) * 3);
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    // The order in which an interlaced frame stores its rows.
    std::vector<int32_t> rows;
    if (frame.Interlace) {
      // Four passes: a frame of 10 rows stores them in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int32_t r = kStart[pass]; r < frame.Height; r += kStep[pass]) rows.push_back(r);
    }
    // Rows below the screen are never shown: a plain frame stops reading there.
    const int32_t lastRow = frame.Interlace ? frame.Height : std::min(frame.Height, std::max(0, screenHeight - frame.Top));
    for (int32_t k = 0; k < lastRow; ++k) {
      if (DGifGetLine(file.get(), line.data(), frame.Width) == GIF_ERROR) Fail(file.get());
      const int32_t y = frame.Top + (frame.Interlace ? rows[static_cast<size_t>(k)] : k);
      // The line has already been decoded at this point, so skipping it keeps the stream in step
      // with the row counter.
      if (y < 0 || y >= screenHeight) continue;
      uint8_t* out = bitmap.Row(y);
      for (int32_t x = 0; x < frame.Width; ++x) {
        const int32_t sx = frame.Left + x;
        if (sx >= screenWidth) break;
        const int index = line[static_cast<size_t>(x)];
        if (index == transparent) continue;
        GifColorType c{0, 0, 0};
        // An index beyond the colour map is painted black instead of reading past the table.
        if (index < map->ColorCount) c = map->Colors[index];
        out[sx * 3] = c.Blue;
        out[sx * 3 + 1] = c.Green;
        out[sx * 3 + 2] = c.Red;
      }
    }
    // Only the bitmap part is replaced, and only once the needed rows are decoded, so an abort
    // leaves the previous picture intact. Transparency is reset to off, since the new bitmap never
    // sets it.
    TBitmap::operator=(std::move(bitmap));
    return;
  }
}

// Looks only at the header: width in bytes 6 and 7, height in 8 and 9, low byte first, so 0x40
// 0x01 is 320. The outputs stay untouched when the signature or length fails, but are set even
// when a zero side makes the result false.
bool ReadGifDeclaredSize(std::span<const uint8_t> stream, int32_t& width, int32_t& height) {
  if (stream.size() < 10 || std::memcmp(stream.data(), "GIF", 3) != 0) return false;
  width = stream[6] | stream[7] << 8;
  height = stream[8] | stream[9] << 8;
  return width > 0 && height > 0;
}

namespace {

int WriteGifBytes(GifFileType* file, const GifByteType* buffer, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
  // The output vector grows with each call; giflib compares the returned count with the one it
  // asked to write.
  out->insert(out->end(), buffer, buffer + std::max(count, 0));
  return count;
}

struct TGifWriterCloser {
  void operator()(GifFileType* file) const {
    int error = 0;
    EGifCloseFile(file, &error);
  }
};

[[noreturn]] void FailWrite(int error) {
  const char* text = GifErrorString(error);
  AbortPicture(std::string("GIF: ") + (text ? text : "cannot be written"));
}

}  // namespace

void TGifImage::SaveToStream(std::vector<uint8_t>& stream) {
  if (Empty()) AbortPicture("GIF: no picture to write");
  // The reductions change their argument, so they work on a copy and this picture keeps its
  // pixels.
  TBitmap indexed = *this;
  if (indexed.PixelBits() == 24) {
    ReduceBitmapToPalette(indexed);
    // Depth 7 allows 256 colours and is needed only when the exact palette was not possible.
    if (indexed.PixelBits() == 24) indexed = ReduceBitmapColors(indexed, 7);
  }
  // The colour table holds a power of two entries.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(indexed.Palette.size())) ++bits;
  // A palette of 5 entries gives bits = 3 and 8 colours, the last three black.
  std::vector<GifColorType> colors(static_cast<size_t>(1) << bits);
  for (size_t i = 0; i < indexed.Palette.size() && i < colors.size(); ++i)
    colors[i] = GifColorType{indexed.Palette[i].Red, indexed.Palette[i].Green, indexed.Palette[i].Blue};
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
      GifMakeMapObject(static_cast<int>(colors.size()), colors.data()), GifFreeMapObject);
  if (!map) AbortPicture("GIF: no colour table");
  std::vector<uint8_t> out;
  int error = 0;
  {
    // The inner block closes the file before out is handed over, because closing still writes the
    // end of the GIF through the callback.
    std::unique_ptr<GifFileType, TGifWriterCloser> file(EGifOpen(&out, WriteGifBytes, &error));
    if (!file) FailWrite(error);
    if (EGifPutScreenDesc(file.get(), indexed.Width(), indexed.Height(), bits, 0, map.get()) == GIF_ERROR ||
        EGifPutImageDesc(file.get(), 0, 0, indexed.Width(), indexed.Height(), false, nullptr) == GIF_ERROR)
      FailWrite(file->Error);
    std::vector<GifPixelType> line(static_cast<size_t>(indexed.Width()));
    for (int32_t y = 0; y < indexed.Height(); ++y) {
      // Pixel gives the palette index here, as the bitmap is no longer 24-bit.
      for (int32_t x = 0; x < indexed.Width(); ++x) line[static_cast<size_t>(x)] = static_cast<GifPixelType>(indexed.Pixel(x, y));
      if (EGifPutLine(file.get(), line.data(), indexed.Width()) == GIF_ERROR) FailWrite(file->Error);
    }
  }
  // The caller's stream is replaced, not appended to, and stays as it was if writing aborts.
  stream = std::move(out);
}
