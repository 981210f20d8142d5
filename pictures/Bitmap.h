#pragma once
// The bitmap every picture reader produces and every picture writer takes: 1, 4, 8 or 24 bits
// a pixel, rows top-down, each row padded to a multiple of 4 bytes (the DIB layout), 24-bit
// pixels in blue, green, red order, packed pixels most significant bits first. A palette bitmap
// has 2, 16 or 256 palette entries. A bitmap reads and writes uncompressed BMP itself; the other
// formats are bitmap classes of their own that override the stream operations.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct TDecodedPicture;

// The silent abort of a picture load or save. Users only see that the picture could not be
// opened; the reason is kept for tests and for the developer.
class EPictureAbort : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
[[noreturn]] void AbortPicture(const std::string& reason);

struct TPaletteEntry {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// The largest side a picture may have, and the largest pixel count, whatever else allows.
constexpr int32_t kMaxPictureSide = 32767;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 27;
// Refuses (EPictureAbort) a size with a side outside 1..kMaxPictureSide, more than
// kMaxPicturePixels pixels, or a decoded form (3 bytes a pixel) beyond the picture-memory limit.
// Every reader checks a size it read from a file here before it allocates anything for it.
void CheckPictureSize(int64_t width, int64_t height);

class TBitmap {
public:
  TBitmap() = default;
  virtual ~TBitmap();
  TBitmap(const TBitmap&) = default;
  TBitmap& operator=(const TBitmap&) = default;
  TBitmap(TBitmap&&) = default;
  TBitmap& operator=(TBitmap&&) = default;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t PixelBits() const { return FBits; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  // Bytes per row, padded to 4.
  size_t Stride() const { return FStride; }
  // Gives the bitmap a size and format (bits 1, 4, 8 or 24): every pixel zero, the palette of a
  // palette format 2^bits black entries. The size is checked first (CheckPictureSize).
  void SetFormat(int32_t width, int32_t height, int32_t bits);
  uint8_t* Row(int32_t y) { return FPixels.data() + static_cast<size_t>(y) * FStride; }
  const uint8_t* Row(int32_t y) const { return FPixels.data() + static_cast<size_t>(y) * FStride; }
  // A palette format's pixel value at (x, y), for 24 bits the colour 0xRRGGBB.
  uint32_t Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t value);
  // The colour at (x, y) as 0xRRGGBB, through the palette for palette formats.
  uint32_t PixelColor(int32_t x, int32_t y) const;

  std::vector<TPaletteEntry> Palette;
  // A transparent bitmap shows its pixels of TransparentColor (0xRRGGBB) as the background.
  bool Transparent = false;
  uint32_t TransparentColor = 0;

  // Turns a palette bitmap into 24 bits through its palette; nothing for a 24-bit one.
  void ConvertTo24Bits();
  // The pixels as a decoded picture (32 bits, blue first, the fourth byte 255).
  void ToDecoded(TDecodedPicture& picture) const;
  // A 24-bit bitmap of a decoded picture's pixels.
  void AssignDecoded(const TDecodedPicture& picture);

  // Reads an uncompressed BMP (bits 1, 4, 8 or 24; bottom-up or top-down) or writes one.
  virtual void LoadFromStream(std::span<const uint8_t> stream);
  virtual void SaveToStream(std::vector<uint8_t>& stream);

private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FBits = 24;
  size_t FStride = 0;
  std::vector<uint8_t> FPixels;
};

// The grey ramp of a palette of count entries: entry i = i x 255 / (count - 1).
std::vector<TPaletteEntry> GreyPalette(int32_t count);
