/*
 * Turns bitmaps into palette bitmaps. An exact palette is built when the collected colours number
 * at most 256; otherwise a reduction picks the palette by frequency or from an octree of averaged
 * colours and maps each pixel to an entry. The octree route runs in a fixed order: fill the
 * quantizer, take its colour table, build the lookup on the final palette, then feed the ditherer
 * row by row. The ditherer owns the current column and direction, so the pixel loop must ask it
 * which column comes next. Each route first converts the caller's bitmap to 24 bits in place.
 */
#include "pictures/ColorReduction.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_set>

#include "platform/ByteOrder.h"

bool EbookPaletteFlag = false;

namespace {

// The sum of the three channel differences, from 0 to 765. Colour 0x102030 against an entry of 16,
// 16, 16 gives 0 + 16 + 32 = 48.
int32_t Distance(uint32_t a, const TPaletteEntry& e) {
  return std::abs(static_cast<int32_t>((a >> 16) & 0xFF) - e.Red) +
         std::abs(static_cast<int32_t>((a >> 8) & 0xFF) - e.Green) + std::abs(static_cast<int32_t>(a & 0xFF) - e.Blue);
}

TPaletteEntry EntryOf(uint32_t color) {
  return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color)};
}

}  // namespace

void CollectBitmapColors(const TBitmap& bitmap, std::vector<uint32_t>& list) {
  // Seeding the set from the list lets calls for several bitmaps share one list without repeating
  // a colour.
  std::unordered_set<uint32_t> seen(list.begin(), list.end());
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    for (int32_t x = bitmap.Width() - 1; x >= 0; --x) {
      const uint32_t color = bitmap.PixelColor(x, y);
      if (seen.insert(color).second) list.push_back(color);
    }
    if (list.size() > 256) break;
  }
  // White is added after the scan, so a transparent bitmap with 256 colours and no white reaches
  // 257 and is too large for an exact palette.
  if (bitmap.Transparent && seen.insert(0xFFFFFF).second) list.push_back(0xFFFFFF);
}

void ReduceBitmapToPalette(TBitmap& bitmap) {
  bitmap.ConvertTo24Bits();
  std::vector<uint32_t> colors;
  CollectBitmapColors(bitmap, colors);
  if (colors.size() > 256) return;
  // Padding to 17 colours with the lowest values not yet present pushes the choice of depth below
  // past 4 bits, to 8. With fewer than 3 colours the bitmap still becomes 1 bit a pixel.
  if (EbookPaletteFlag && colors.size() >= 3 && colors.size() <= 16) {
    for (uint32_t v = 0; colors.size() < 17; ++v)
      if (std::find(colors.begin(), colors.end(), v) == colors.end()) colors.push_back(v);
  }
  std::sort(colors.begin(), colors.end());
  const uint32_t bits = colors.size() <= 2 ? 1 : colors.size() <= 16 ? 4 : 8;
  const uint32_t entries = 1u << bits;
  // Rows are rounded up to whole 32-bit words: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2
  // words, so 8 bytes.
  const uint32_t stride = ((static_cast<uint32_t>(bitmap.Width()) * bits + 31) / 32) * 4;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(bitmap.Height());
  // An in-memory BMP file, loaded back as the bitmap.
  std::vector<uint8_t> bmp = {'B', 'M'};
  // 54 is the 14-byte file header plus the 40-byte info header; the palette of 4 bytes an entry
  // follows, then the pixels. The fields must be appended in exactly this order.
  AppendLE32(bmp, 54 + entries * 4 + imageBytes);
  AppendLE32(bmp, 0);
  AppendLE32(bmp, 54 + entries * 4);
  AppendLE32(bmp, 40);
  AppendLE32(bmp, static_cast<uint32_t>(bitmap.Width()));
  AppendLE32(bmp, static_cast<uint32_t>(bitmap.Height()));
  AppendLE16(bmp, 1);
  AppendLE16(bmp, bits);
  AppendLE32(bmp, 0);
  AppendLE32(bmp, imageBytes);
  for (int k = 0; k < 4; ++k) AppendLE32(bmp, 0);
  // The full 2^bits entries are written, black past the last colour, because the pixel offset in
  // the header counts all of them.
  for (uint32_t k = 0; k < entries; ++k) {
    const uint32_t c = k < colors.size() ? colors[k] : 0;
    bmp.insert(bmp.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
  }
  std::map<uint32_t, uint32_t> index;
  for (size_t k = 0; k < colors.size(); ++k) index[colors[k]] = static_cast<uint32_t>(k);
  // A transparent bitmap has white in its list, so its transparent pixels can all be given white's
  // index below.
  const uint32_t white = index.count(0xFFFFFF) ? index[0xFFFFFF] : 0;
  // A positive height in the header means bottom-up rows, so the last row is written first.
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const uint32_t color = bitmap.PixelColor(x, y);
      const uint32_t value = bitmap.Transparent && color == bitmap.TransparentColor ? white : index[color];
      const uint32_t bit = static_cast<uint32_t>(x) * bits;
      // Packs from the most significant bit down: with 4 bits, x = 0 is shifted by 4 and x = 1 by
      // 0 within the same byte. The row starts zeroed because values are only OR-ed in.
      row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | value << (8 - bits - bit % 8));
    }
    bmp.insert(bmp.end(), row.begin(), row.end());
  }
  TBitmap plain;
  plain.LoadFromStream(bmp);
  // The assignment below overwrites the transparency fields along with the pixels, so they are
  // kept aside and put back.
  const bool transparent = bitmap.Transparent;
  const uint32_t transparentColor = bitmap.TransparentColor;
  static_cast<TBitmap&>(bitmap) = std::move(plain);
  bitmap.Transparent = transparent;
  bitmap.TransparentColor = transparentColor;
}

// Depths 0 to 3 count colours and keep the most frequent; depth 4 and up go straight to the
// octree. The mapping compares each pixel with each palette entry, which stays affordable with at
// most 16 entries, and does no dithering.
TBitmap ReduceBitmapColors(TBitmap& bitmap, int32_t depth, const TRowProgress& progress) {
  bitmap.ConvertTo24Bits();
  if (depth >= 4) return QuantizeBitmap(bitmap, depth, progress);
  // Colours counted in 256 buckets by their blue byte, each sorted with its counts.
  std::array<std::map<uint32_t, uint32_t>, 256> buckets;
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    for (int32_t x = bitmap.Width() - 1; x >= 0; --x) {
      const uint32_t color = bitmap.PixelColor(x, y);
      auto& bucket = buckets[color & 0xFF];
      ++bucket[color];
      // One bucket with more than 256 distinct colours abandons the counting. Colours sharing a
      // blue byte fall in the same bucket, so a picture may hold far more than 256 colours overall
      // and still pass.
      if (bucket.size() > 256) return QuantizeBitmap(bitmap, depth, progress);
    }
    if (progress) progress(bitmap.Height() - y);
  }
  std::vector<std::pair<uint32_t, uint32_t>> counted;  // colour, count
  for (const auto& bucket : buckets)
    for (const auto& [color, count] : bucket) counted.emplace_back(color, count);
  // The sort is stable, so equally frequent colours keep their bucket order: lower blue byte
  // first, then lower colour value.
  std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const size_t n = size_t{1} << (depth + 1);
  // Entries the picture has no colour for stay black.
  std::vector<TPaletteEntry> palette(n, TPaletteEntry{});
  // Depth 0 uses fixed black and white and ignores the counts.
  if (depth == 0) {
    palette = {{0, 0, 0}, {255, 255, 255}};
  } else {
    for (size_t k = 0; k < n && k < counted.size(); ++k) palette[k] = EntryOf(counted[k].first);
  }
  TBitmap result;
  result.SetFormat(bitmap.Width(), bitmap.Height(), 8);
  std::copy(palette.begin(), palette.end(), result.Palette.begin());
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const uint32_t color = bitmap.PixelColor(x, y);
      int32_t best = 0, bestDistance = INT32_MAX;
      // The black filler entries take part too: at depth 1, a picture of only black and white has
      // black at indexes 2 and 3 as well, and its black pixels get index 3.
      for (size_t k = 0; k < palette.size(); ++k) {
        const int32_t d = Distance(color, palette[k]);
        if (d <= bestDistance) {  // the highest index of equal distances wins
          bestDistance = d;
          best = static_cast<int32_t>(k);
        }
      }
      result.SetPixel(x, y, static_cast<uint32_t>(best));
    }
    if (progress) progress(bitmap.Height() + y + 1);
  }
  return result;
}

TBitmap QuantizeBitmap(TBitmap& bitmap, int32_t depth, const TRowProgress& progress) {
  bitmap.ConvertTo24Bits();
  // Depth 5 gives 64 entries, depth 7 gives 256. The quantizer may return fewer colours than this;
  // the remaining entries stay black.
  const int32_t n = 1 << (depth + 1);
  std::vector<TPaletteEntry> palette(static_cast<size_t>(n), TPaletteEntry{});
  if (depth == 0) {
    palette = {{0, 0, 0}, {255, 255, 255}};
  } else {
    TColorQuantizer quantizer(n);
    quantizer.AddBitmap(bitmap);
    std::vector<TPaletteEntry> table;
    quantizer.GetColorTable(table);
    std::copy_n(table.begin(), std::min(table.size(), palette.size()), palette.begin());
  }
  TColorLookup lookup(palette);
  // Palettes of up to 32 entries (depth below 5) are mapped without dithering; 64 and more are
  // dithered.
  TDitherer ditherer(bitmap.Width(), depth < 5, lookup);
  TBitmap result;
  result.SetFormat(bitmap.Width(), bitmap.Height(), 8);
  std::copy(palette.begin(), palette.end(), result.Palette.begin());
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t k = 0; k < bitmap.Width(); ++k) {
      // The column must be read before Dither, which advances it. The loop variable only counts
      // pixels, since odd rows run from right to left.
      const int32_t x = ditherer.Column();
      const uint32_t color = bitmap.PixelColor(x, y);
      result.SetPixel(x, y, static_cast<uint32_t>(ditherer.Dither((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF)));
    }
    if (progress) progress(y + 1);
    ditherer.NextLine();
  }
  return result;
}

// ---- colour lookup ----------------------------------------------------------------------------

namespace {
// Drops the low three bits of each channel and packs blue, green, red into 0..32767. Red 255,
// green 16, blue 8 gives 1024 + 64 + 31 = 1119. Channels must lie in 0..255.
size_t CellOf(int32_t red, int32_t green, int32_t blue) {
  return static_cast<size_t>((blue / 8) * 1024 + (green / 8) * 32 + red / 8);
}
}  // namespace

// Each palette colour claims its own cell beforehand; when two entries share a cell, the lower
// index keeps it.
TColorLookup::TColorLookup(const std::vector<TPaletteEntry>& palette) : FPalette(palette), FCache(32768, -1) {
  for (size_t k = 0; k < FPalette.size(); ++k) {
    int16_t& cell = FCache[CellOf(FPalette[k].Red, FPalette[k].Green, FPalette[k].Blue)];
    if (cell < 0) cell = static_cast<int16_t>(k);
  }
}

// The first colour to reach an empty cell settles the answer for all colours of that cell, so a
// result can depend on the order of the calls. The search runs at most once a cell, and on equal
// distances the lowest index wins.
int32_t TColorLookup::Lookup(int32_t red, int32_t green, int32_t blue, int32_t& r, int32_t& g, int32_t& b) {
  int16_t& cell = FCache[CellOf(red, green, blue)];
  if (cell < 0) {
    int32_t best = 0, bestDistance = INT32_MAX;
    for (size_t k = 0; k < FPalette.size(); ++k) {
      const TPaletteEntry& e = FPalette[k];
      const int32_t d = std::abs(red - e.Red) + std::abs(green - e.Green) + std::abs(blue - e.Blue);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int32_t>(k);
      }
    }
    cell = static_cast<int16_t>(best);
  }
  const TPaletteEntry& e = FPalette[static_cast<size_t>(cell)];
  r = e.Red;
  g = e.Green;
  b = e.Blue;
  return cell;
}

// ---- dithering --------------------------------------------------------------------------------

TDitherer::TDitherer(int32_t width, bool noDither, TColorLookup& lookup)
    : FWidth(width), FNoDither(noDither), FLookup(lookup) {
  // Two margin columns on each side let the filter write up to two columns past either end of a
  // row without testing for the edges.
  if (!FNoDither)
    for (auto& line : FErrors) line.assign(static_cast<size_t>(width) + 4, 0);
}

// Errors are stored in 32nds: the ten weights add up to 32, so a pixel's whole error is handed on.
// An error of 8 leaves 40 for the next pixel, which reads (40 + 16) / 32 = 1. Offsets are
// multiplied by the direction, so the filter is mirrored on rows that run leftwards.
int32_t TDitherer::Dither(int32_t red, int32_t green, int32_t blue) {
  int32_t r, g, b;
  if (FNoDither) {
    FColumn += FDirection;
    return FLookup.Lookup(red, green, blue, r, g, b);
  }
  const int32_t x = FColumn, d = FDirection;
  int32_t value[3] = {red, green, blue};
  // Clamping keeps the adjusted channels within the range that the cell index of the lookup needs.
  for (int32_t c = 0; c < 3; ++c) value[c] = std::clamp(value[c] + (Error(0, c)[x] + 16) / 32, 0, 255);
  const int32_t index = FLookup.Lookup(value[0], value[1], value[2], r, g, b);
  const int32_t chosen[3] = {r, g, b};
  for (int32_t c = 0; c < 3; ++c) {
    const int32_t e = value[c] - chosen[c];
    int32_t* current = Error(0, c);
    int32_t* following = Error(1, c);
    int32_t* after = Error(2, c);
    current[x + d] += 5 * e;
    current[x + 2 * d] += 3 * e;
    following[x - 2 * d] += 2 * e;
    following[x - d] += 4 * e;
    following[x] += 5 * e;
    following[x + d] += 4 * e;
    following[x + 2 * d] += 2 * e;
    after[x - d] += 2 * e;
    after[x] += 3 * e;
    after[x + d] += 2 * e;
  }
  FColumn += FDirection;
  return index;
}

// Must be called after each full row. The finished error line is cleared and rotated to the back,
// so the two lines that already hold errors move up one place.
void TDitherer::NextLine() {
  if (!FNoDither) {
    for (int32_t c = 0; c < 3; ++c) {
      std::fill(FErrors[static_cast<size_t>(c)].begin(), FErrors[static_cast<size_t>(c)].end(), 0);
      std::swap(FErrors[static_cast<size_t>(c)], FErrors[static_cast<size_t>(3 + c)]);
      std::swap(FErrors[static_cast<size_t>(3 + c)], FErrors[static_cast<size_t>(6 + c)]);
    }
  }
  FDirection = -FDirection;
  FColumn = FDirection > 0 ? 0 : FWidth - 1;
}

// ---- octree -----------------------------------------------------------------------------------

void TColorQuantizer::AddColor(std::unique_ptr<TOctreeNode>& node, uint8_t r, uint8_t g, uint8_t b, int32_t level) {
  if (!node) {
    node = std::make_unique<TOctreeNode>();
    if (level == 8) {
      node->IsLeaf = true;
      ++FLeafCount;
    } else {
      node->Next = FReducible[static_cast<size_t>(level)];
      FReducible[static_cast<size_t>(level)] = node.get();
    }
  }
  if (node->IsLeaf) {
    ++node->PixelCount;
    node->RedSum += r;
    node->GreenSum += g;
    node->BlueSum += b;
    return;
  }
  const int32_t shift = 7 - level;
  // Red, green and blue give bits 2, 1 and 0 of the child number: 200, 100, 150 at level 0 have
  // top bits 1, 0, 1, so child 5.
  const size_t child = static_cast<size_t>(((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1));
  AddColor(node->Children[child], r, g, b, level + 1);
}

// Folds the most recently listed node of the deepest occupied level into a leaf. No deeper level
// has a listed node, so its children are all leaves, and deleting them leaves no dangling pointer
// in the lists.
void TColorQuantizer::Reduce() {
  int32_t level = 7;
  while (level > 0 && !FReducible[static_cast<size_t>(level)]) --level;
  TOctreeNode* node = FReducible[static_cast<size_t>(level)];
  if (!node) return;
  FReducible[static_cast<size_t>(level)] = node->Next;
  int32_t children = 0;
  for (auto& child : node->Children) {
    if (!child) continue;
    node->PixelCount += child->PixelCount;
    node->RedSum += child->RedSum;
    node->GreenSum += child->GreenSum;
    node->BlueSum += child->BlueSum;
    child.reset();
    ++children;
  }
  node->IsLeaf = true;
  // The children vanish and the node itself becomes a leaf: three children lower the count by 2, a
  // single child leaves it unchanged. That is why the caller repeats until the limit holds.
  FLeafCount -= children - 1;
}

void TColorQuantizer::AddBitmap(const TBitmap& bitmap) {
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const uint32_t color = bitmap.PixelColor(x, y);
      AddColor(FRoot, static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color), 0);
      while (FLeafCount > FMaxColors) Reduce();
    }
  }
}

namespace {
// Each leaf yields the average of its pixels, rounded down, in child order, which fixes the order
// of the palette.
void CollectLeaves(const TOctreeNode* node, std::vector<TPaletteEntry>& entries) {
  if (!node) return;
  if (node->IsLeaf) {
    const uint64_t n = node->PixelCount;
    entries.push_back({static_cast<uint8_t>(n ? node->RedSum / n : 0), static_cast<uint8_t>(n ? node->GreenSum / n : 0),
                       static_cast<uint8_t>(n ? node->BlueSum / n : 0)});
    return;
  }
  for (const auto& child : node->Children) CollectLeaves(child.get(), entries);
}
}  // namespace

void TColorQuantizer::GetColorTable(std::vector<TPaletteEntry>& entries) const {
  entries.clear();
  CollectLeaves(FRoot.get(), entries);
}
