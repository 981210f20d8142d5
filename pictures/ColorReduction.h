#pragma once
// Colour reduction: a picture of at most 256 colours made an exact palette bitmap; any picture
// reduced to 2 to 256 colours by frequency or by octree quantisation; pixels mapped to a palette
// through a colour cache, with Sierra error diffusion for the larger palettes. Colour values
// are 0xRRGGBB (blue in the low byte, the byte order of a 24-bit pixel).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pictures/Bitmap.h"

// Set by the e-book export around its calls of ReduceBitmapToPalette: 3 to 16 colours then get
// 8 bits a pixel.
extern bool EbookPaletteFlag;

// Adds every distinct colour of a 24-bit bitmap to list, rows from the last to the first and
// each from right to left, stopping after a row once the list holds more than 256; a transparent
// bitmap also gets white.
void CollectBitmapColors(const TBitmap& bitmap, std::vector<uint32_t>& list);
// Makes bitmap an exact palette bitmap (1, 4 or 8 bits, palette in ascending colour order) when
// it has at most 256 colours; otherwise it stays 24-bit.
void ReduceBitmapToPalette(TBitmap& bitmap);
// Told the number of rows done after each row of a reduction; the caller shows the progress
// (the frequency path counts every row twice: once counting, once mapping).
using TRowProgress = std::function<void(int32_t rowsDone)>;

// A new 8-bit bitmap with 2^(depth + 1) palette entries (depth 0..7): the most frequent colours,
// or the octree's when there are too many; bitmap is made 24-bit first.
TBitmap ReduceBitmapColors(TBitmap& bitmap, int32_t depth, const TRowProgress& progress = {});
// The octree and dithering path of ReduceBitmapColors.
TBitmap QuantizeBitmap(TBitmap& bitmap, int32_t depth, const TRowProgress& progress = {});

// A palette and a cache of 32768 cells, one per 5-5-5 colour cell, each a palette index or -1.
class TColorLookup {
public:
  explicit TColorLookup(const std::vector<TPaletteEntry>& palette);
  // The palette index for a colour and that entry's colour.
  int32_t Lookup(int32_t red, int32_t green, int32_t blue, int32_t& r, int32_t& g, int32_t& b);

private:
  std::vector<TPaletteEntry> FPalette;
  std::vector<int16_t> FCache;
};

// Maps the pixels of one row after another to palette indexes, spreading the error of each with
// the Sierra filter when dithering; rows alternate direction.
class TDitherer {
public:
  TDitherer(int32_t width, bool noDither, TColorLookup& lookup);
  // The palette index for the pixel at the current column; moves to the next column.
  int32_t Dither(int32_t red, int32_t green, int32_t blue);
  void NextLine();
  int32_t Column() const { return FColumn; }
  int32_t Direction() const { return FDirection; }

private:
  int32_t* Error(int32_t line, int32_t channel) { return FErrors[static_cast<size_t>(line * 3 + channel)].data() + 2; }
  int32_t FWidth;
  int32_t FDirection = 1;
  int32_t FColumn = 0;
  bool FNoDither;
  TColorLookup& FLookup;
  std::array<std::vector<int32_t>, 9> FErrors;  // three lines by three channels, two margin columns each side
};

struct TOctreeNode {
  bool IsLeaf = false;
  uint32_t PixelCount = 0;
  uint64_t RedSum = 0, GreenSum = 0, BlueSum = 0;  // 64-bit: a large picture overflows 32
  TOctreeNode* Next = nullptr;  // in the reducible list of its level
  std::array<std::unique_ptr<TOctreeNode>, 8> Children;
};

class TColorQuantizer {
public:
  explicit TColorQuantizer(int32_t maxColors) : FMaxColors(maxColors) {}
  void AddBitmap(const TBitmap& bitmap);
  void GetColorTable(std::vector<TPaletteEntry>& entries) const;
  int32_t LeafCount() const { return FLeafCount; }

private:
  void AddColor(std::unique_ptr<TOctreeNode>& node, uint8_t r, uint8_t g, uint8_t b, int32_t level);
  void Reduce();

  std::unique_ptr<TOctreeNode> FRoot;
  int32_t FLeafCount = 0;
  std::array<TOctreeNode*, 8> FReducible{};
  int32_t FMaxColors;
};
