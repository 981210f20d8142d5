/*
 * Plays Windows and enhanced metafiles into a pixel picture of a given size, and decodes the
 * device-independent bitmaps inside them. PlayMetafile picks the format from the first bytes and
 * makes one TPlayer for the file. The player walks the records in order; a record changes the
 * drawing state, makes or selects an object, or draws. Shapes start in logical coordinates, go
 * through Map with the state of that moment and reach FRaster as output pixels, unless an open
 * path collects them first. Record fields are read through TBytes, so a short record yields zeros.
 */
#include "pictures/MetafilePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pictures/MetafileRaster.h"
#include "platform/CodePage.h"
#include "platform/FontSystem.h"
#include "platform/GlyphRaster.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// How many steps draw a curve of this many pixels, within low..high; coordinates come from the
// file, so the amount may be beyond any int or not a number at all.
int StepsWithin(double amount, int low, int high) {
  // The test is negated so that a NaN, which compares false, gives low. Infinity gives high, and
  // the cast is reached only by amounts between low and high, which fit an int.
  if (!(amount > low)) return low;
  return amount < high ? static_cast<int>(amount) : high;
}
// The largest picture played into, in pixels.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
// The most objects a metafile may keep at once.
constexpr size_t kMaxObjects = 65536;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kEmfSignature = 0x464D4520u;

// ---- a record's bytes, read without passing its end (what lies beyond reads as zero)

struct TBytes {
  // A view that owns nothing: the bytes must outlive it and the views that Sub cuts from it.
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  // Subtracting from Size avoids offset + count, which could wrap; the first test keeps the
  // subtraction from going below zero. With Size 10, offset 8 and count 4, 4 <= 2 fails.
  bool Has(size_t offset, size_t count) const { return offset <= Size && count <= Size - offset; }
  uint32_t U8(size_t offset) const { return Has(offset, 1) ? Data[offset] : 0; }
  uint32_t U16(size_t offset) const { return Has(offset, 2) ? static_cast<uint32_t>(Data[offset] | Data[offset + 1] << 8) : 0; }
  int32_t S16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const {
    return Has(offset, 4) ? static_cast<uint32_t>(Data[offset]) | static_cast<uint32_t>(Data[offset + 1]) << 8 |
                                static_cast<uint32_t>(Data[offset + 2]) << 16 | static_cast<uint32_t>(Data[offset + 3]) << 24
                          : 0;
  }
  int32_t S32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  // Infinities and NaNs become 0, so one broken entry of a transform does not spread into the
  // points mapped with it.
  float F32(size_t offset) const {
    const uint32_t bits = U32(offset);
    float value;
    static_assert(sizeof(value) == sizeof(bits));
    std::memcpy(&value, &bits, sizeof(value));
    return std::isfinite(value) ? value : 0.0f;
  }
  TBytes Sub(size_t offset, size_t count) const {
    // A range that does not fit gives a view with null Data, not a shortened one; callers test
    // Data to tell that a block is missing.
    if (!Has(offset, count)) return {};
    return {Data + offset, count};
  }
};

// ---- bitmaps

uint32_t DibColor(const TBytes& table, size_t index, size_t entrySize) {
  const size_t at = index * entrySize;
  // Three bytes are enough for both entry sizes, since a fourth holds no colour. An index past a
  // short table gives black.
  if (!table.Has(at, 3)) return 0;
  return table.U8(at + 2) | table.U8(at + 1) << 8 | table.U8(at) << 16;  // red in the low byte
}

int MaskShift(uint32_t mask) {
  int shift = 0;
  // Testing mask as well ends the loop for a zero mask, which has no set bit to stop at. 0x03E0
  // gives 5.
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Stretches the masked bits to 0..255. For mask 0x7C00 and value 0x4000 the shift is 10, the field
// 16 and its maximum 31, so the result is 16 * 255 / 31 = 131. The product is taken in 64 bits
// because a full 32-bit mask would overflow otherwise.
uint8_t MaskValue(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  const int shift = MaskShift(mask);
  const uint64_t maximum = mask >> shift;
  return static_cast<uint8_t>(static_cast<uint64_t>((value & mask) >> shift) * 255 / maximum);
}

}  // namespace

// With bitsData null the pixels are expected in the info block itself, behind the header and
// colour table. The picture is assigned after the checks have passed, so a refusal leaves it as it
// was. Its rows run from the top, four bytes a pixel: blue, green, red, alpha.
bool DecodeDib(const uint8_t* infoData, size_t infoSize, const uint8_t* bitsData, size_t bitsSize,
               TDecodedPicture& picture) {
  const TBytes info{infoData, infoSize};
  const uint32_t headerSize = info.U32(0);
  int64_t width = 0, height = 0;
  uint32_t bitCount = 0, compression = 0, used = 0;
  size_t entrySize = 4;
  // The 12-byte header has 16-bit sizes, three-byte colour entries and no compression or colour
  // count, so those two stay 0.
  if (headerSize == 12 && info.Has(0, 12)) {
    width = info.U16(4);
    height = info.S16(6);
    bitCount = info.U16(10);
    entrySize = 3;
  } else if (headerSize >= 40 && info.Has(0, headerSize)) {
    width = info.S32(4);
    height = info.S32(8);
    bitCount = info.U16(14);
    compression = info.U32(16);
    used = info.U32(32);
  } else {
    return false;
  }
  const bool topDown = height < 0;
  height = height < 0 ? -height : height;
  // Both sides come from 32-bit fields at the widest, so the 64-bit product cannot overflow.
  // Passing this test also keeps the row arithmetic below within range.
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) return false;
  if (compression != 0 && compression != 3) return false;  // run-length and embedded formats are not read
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
  // These hold for compression 0: five bits a colour at 16 bits a pixel and, from the next line,
  // eight at 32.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  size_t tableOffset = headerSize;
  if (compression == 3) {
    if (bitCount != 16 && bitCount != 32) return false;
    // Version 1 headers carry the masks after them; later ones inside.
    for (int i = 0; i < 3; ++i) masks[i] = info.U32(40 + 4 * static_cast<size_t>(i));
    if (headerSize == 40) tableOffset += 12;
  }
  size_t colors = 0;
  // A count of 0, or one not below the depth's full table, means the full table. At 4 bits a count
  // of 10 gives 10 entries, while 0 or 20 gives 16.
  if (bitCount <= 8) colors = used != 0 && used < (1u << bitCount) ? used : (size_t{1} << bitCount);
  else if (used <= 256) colors = used;  // an optional table for palette devices, passed by
  const size_t tableBytes = colors * entrySize;
  if (!info.Has(tableOffset, bitCount <= 8 ? tableBytes : 0)) return false;
  const TBytes table = info.Sub(tableOffset, bitCount <= 8 ? tableBytes : 0);
  TBytes bits{bitsData, bitsSize};
  // The min keeps the count from wrapping when the table ends past the block. A start beyond the
  // end then gives null Data, which is refused below.
  if (!bitsData) bits = info.Sub(tableOffset + tableBytes, info.Size - std::min(info.Size, tableOffset + tableBytes));
  // Rows are padded to whole 32-bit units. Five pixels of 24 bits are 120 bits: (120 + 31) / 32 =
  // 4 units, so 16 bytes for 15 used.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
  // This one test covers the raw row reads in the loop, which do no checks of their own.
  if (!bits.Data || stride * static_cast<uint64_t>(height) > bits.Size) return false;
  picture = TDecodedPicture(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (int64_t y = 0; y < height; ++y) {
    // A positive height stores the bottom row first, so with 10 rows output row 0 reads stored row
    // 9; a negative height stores them from the top.
    const uint8_t* row = bits.Data + stride * static_cast<uint64_t>(topDown ? y : height - 1 - y);
    uint8_t* out = &picture.Pixels[static_cast<size_t>(y * width * 4)];
    for (int64_t x = 0; x < width; ++x, out += 4) {
      uint32_t color = 0;  // red in the low byte
      switch (bitCount) {
        case 1: color = DibColor(table, (row[x / 8] >> (7 - x % 8)) & 1, entrySize); break;
        case 4: color = DibColor(table, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF, entrySize); break;
        case 8: color = DibColor(table, row[x], entrySize); break;
        case 16: {
          const uint32_t value = row[x * 2] | row[x * 2 + 1] << 8;
          color = MaskValue(value, masks[0]) | MaskValue(value, masks[1]) << 8 | MaskValue(value, masks[2]) << 16;
          break;
        }
        case 24: color = row[x * 3 + 2] | row[x * 3 + 1] << 8 | row[x * 3] << 16; break;
        case 32: {
          const uint32_t value = row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 | static_cast<uint32_t>(row[x * 4 + 3]) << 24;
          color = MaskValue(value, masks[0]) | MaskValue(value, masks[1]) << 8 | MaskValue(value, masks[2]) << 16;
          // The fourth byte of plain 32-bit pixels is their alpha where a blend asks for it.
          if (compression == 0) color |= static_cast<uint32_t>(row[x * 4 + 3]) << 24;
          break;
        }
      }
      out[0] = static_cast<uint8_t>((color >> 16) & 0xFF);
      out[1] = static_cast<uint8_t>((color >> 8) & 0xFF);
      out[2] = static_cast<uint8_t>(color & 0xFF);
      // Formats without an alpha byte come out opaque. Plain 32-bit pixels keep their fourth byte,
      // which may be 0, so BlendImage overwrites it when pixel alpha is not wanted.
      out[3] = bitCount == 32 && compression == 0 ? static_cast<uint8_t>(color >> 24) : uint8_t{0xFF};
    }
  }
  return true;
}

namespace {

// ---- drawing state

struct TPenObject {
  uint32_t Style = 0;  // low bits: 5 is no pen
  double Width = 0;    // logical units; 0 is one pixel
  uint32_t Color = 0;
  bool Null() const { return (Style & 0xF) == 5; }
};

struct TBrushObject {
  uint32_t Style = 0;  // 1 is no brush
  uint32_t Color = 0xFFFFFF;
  bool Null() const { return Style == 1; }
};

struct TFontObject {
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t Escapement = 0;  // tenths of a degree, counter-clockwise
  int32_t Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  uint8_t Charset = 0;
  uint8_t PitchAndFamily = 0;
  std::string Face;
};

// One slot type serves both metafile formats. Kind says which of the three values counts; None
// marks a free slot, and Other holds the place of an object that is kept but not drawn with.
struct TObject {
  enum TKind : uint8_t { None, Pen, Brush, Font, Other } Kind = None;
  TPenObject PenValue;
  TBrushObject BrushValue;
  TFontObject FontValue;
};

// Points are row vectors: x becomes x * M11 + y * M21 + Dx, and y becomes x * M12 + y * M22 + Dy.
// The defaults are the identity.
struct TXform {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  // This transform followed by other.
  TXform Then(const TXform& other) const {
    // The order matters. Doubling and then shifting by 10 gives M11 = 2 and Dx = 10, so x = 3
    // becomes 16; shifting first gives Dx = 20 and 26.
    return {M11 * other.M11 + M12 * other.M21, M11 * other.M12 + M12 * other.M22,
            M21 * other.M11 + M22 * other.M21, M21 * other.M12 + M22 * other.M22,
            Dx * other.M11 + Dy * other.M21 + other.Dx, Dx * other.M12 + Dy * other.M22 + other.Dy};
  }
};

// SaveDc copies this as a whole and RestoreDc puts it back, so a field added here is saved along
// with the rest. The path, the object tables and the font cache stay outside and survive a
// restore.
struct TDcState {
  TPenObject Pen;
  TBrushObject Brush;
  TFontObject Font;
  int32_t MapMode = 1;
  double WindowOrgX = 0, WindowOrgY = 0, WindowExtX = 1, WindowExtY = 1;
  double ViewportOrgX = 0, ViewportOrgY = 0, ViewportExtX = 1, ViewportExtY = 1;
  // Set by a Windows metafile's extent record when both extents are nonzero; Map then prefers the
  // window to the placeable bounds.
  bool WindowSet = false;
  TXform World;
  uint32_t TextColor = 0;
  uint32_t BkColor = 0xFFFFFF;
  int32_t BkMode = 2;        // 1 transparent, 2 opaque
  int32_t PolyFillMode = 1;  // 1 alternate, 2 winding
  uint32_t TextAlign = 0;
  // Kept in logical units and mapped at use, so a mapping change between two records also applies
  // to the point a line starts from.
  double CurrentX = 0, CurrentY = 0;
};

// Figures and Closed run in parallel: whoever adds a figure must add its flag too, because
// stroking the path reads both by the same index.
struct TPath {
  bool Open = false;
  std::vector<TRasterContour> Figures;  // device points
  std::vector<bool> Closed;
};

// Made for one file: neither play method resets the objects, the saved states or the frame when it
// starts. Take is called after playing and hands over the raster's picture.
class TPlayer {
public:
  TPlayer(int32_t width, int32_t height) : FRaster(width, height), FWidth(width), FHeight(height) {
    FState.Pen.Color = 0;
    FState.Brush.Color = 0xFFFFFF;
  }

  bool PlayWindowsMetafile(const TBytes& file);
  bool PlayEnhancedMetafile(const TBytes& file);
  std::unique_ptr<TDecodedPicture> Take() { return FRaster.Take(); }

private:
  // ---- mapping
  TRasterPoint Map(double x, double y) const;
  // The length of a logical distance along x and along y, in output pixels.
  double ScaleX() const;
  double ScaleY() const;
  double PenWidth() const;

  // ---- drawing
  void FillAndStroke(std::vector<TRasterContour> contours, bool fill);
  void Stroke(const TRasterContour& points, bool closed);
  void Polyline(const std::vector<TRasterPoint>& logical, bool closed, bool fill);
  void PolyPolygon(const std::vector<std::vector<TRasterPoint>>& logical);
  void Rectangle(double left, double top, double right, double bottom);
  void RoundRect(double left, double top, double right, double bottom, double width, double height);
  void Ellipse(double left, double top, double right, double bottom);
  // kind 0 arc, 1 chord, 2 pie
  void Arc(double left, double top, double right, double bottom, double x1, double y1, double x2, double y2, int kind);
  void LineTo(double x, double y);
  void Text(double x, double y, const std::u16string& text, const std::vector<double>& dx, const TBytes* bytes,
            const double* opaque);
  void Image(const TDecodedPicture& image, double x, double y, double width, double height, uint32_t rop);
  // A bitmap blended over the picture: by its pixels' own alpha (premultiplied) when they have
  // one, times the constant alpha.
  void BlendImage(const TDecodedPicture& image, double x, double y, double width, double height, bool pixelAlpha,
                  uint8_t constantAlpha);
  // A Windows metafile's bitmap: header, colours and pixels packed from offset on to the
  // record's end.
  void PackedImage(const TBytes& record, size_t offset, double x, double y, double width, double height, uint32_t rop);
  // An enhanced metafile's bitmap: at where the record names the offsets and sizes of its
  // header and of its pixels.
  void SeparateImage(const TBytes& record, size_t where, double x, double y, double width, double height, uint32_t rop);
  void PatternFill(double x, double y, double width, double height, uint32_t rop);
  void Bezier(const std::vector<TRasterPoint>& points, bool fromCurrent, TRasterContour& out);

  // ---- objects
  void AddWindowsObject(const TObject& object);
  void Select(const TObject& object);
  void SelectStock(uint32_t index);
  void SaveDc() {
    // Saves beyond 1024 are ignored, which bounds the memory a file of nothing but save records
    // can use.
    if (FSaved.size() < 1024) FSaved.push_back(FState);
  }
  void RestoreDc(int32_t which);

  // ---- records
  void WindowsRecord(uint32_t function, const TBytes& record);
  void EnhancedRecord(uint32_t type, const TBytes& record);
  // Point lists of enhanced records: count points of 16- or 32-bit pairs at offset.
  bool ReadPoints(const TBytes& record, size_t offset, uint32_t count, bool small, std::vector<TRasterPoint>& points) const;

  TMetafileRaster FRaster;
  int32_t FWidth, FHeight;
  TDcState FState;
  std::vector<TDcState> FSaved;
  // A slot's position is the number by which later records name the object, so slots are emptied
  // in place and not erased.
  std::vector<TObject> FWindowsObjects;
  // Enhanced records carry the handle they create, so objects are found by it and not by their
  // order of creation.
  std::unordered_map<uint32_t, TObject> FEnhancedObjects;
  TPath FPath;
  bool FEnhanced = false;
  // Windows metafiles: the frame the placeable header names (left, top, right, bottom).
  bool FHasBounds = false;
  double FBounds[4] = {0, 0, 0, 0};
  // Enhanced metafiles: the reference device's pixels a millimetre and the frame in them.
  double FPixelsPerMmX = 1, FPixelsPerMmY = 1;
  double FFrameLeft = 0, FFrameTop = 0, FFrameWidth = 1, FFrameHeight = 1;
  std::map<std::string, std::unique_ptr<TPlatformFont>> FFonts;  // by face and request
};

// ---- mapping

TRasterPoint TPlayer::Map(double x, double y) const {
  const TXform& w = FState.World;
  // The world transform comes first. Windows records do not change it from the identity, so for
  // them px and py equal x and y.
  const double px = x * w.M11 + y * w.M21 + w.Dx;
  const double py = x * w.M12 + y * w.M22 + w.Dy;
  if (!FEnhanced) {
    // The source rectangle is the window the file set, else the placeable bounds, else the output
    // itself, which maps one to one. It is stretched over the whole output: with a window of 200 x
    // 100 at the origin and an output of 400 x 200, the point (50, 25) lands on (100, 50).
    double left = 0, top = 0, width = FWidth, height = FHeight;
    if (FState.WindowSet) {
      left = FState.WindowOrgX, top = FState.WindowOrgY, width = FState.WindowExtX, height = FState.WindowExtY;
    } else if (FHasBounds) {
      left = FBounds[0], top = FBounds[1], width = FBounds[2] - FBounds[0], height = FBounds[3] - FBounds[1];
    }
    // Guards the division below. A negative extent is left alone, as it mirrors the axis.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    return {(px - left) * FWidth / width, (py - top) * FHeight / height};
  }
  double dx = px, dy = py;  // device (reference) pixels
  const int32_t mode = FState.MapMode;
  if (mode >= 2 && mode <= 6) {
    // Fixed units with y going up: tenths and hundredths of millimetres, hundredths and
    // thousandths of inches, twips.
    static const double kMillimetres[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    dx = (px - FState.WindowOrgX) * kMillimetres[mode] * FPixelsPerMmX + FState.ViewportOrgX;
    dy = -(py - FState.WindowOrgY) * kMillimetres[mode] * FPixelsPerMmY + FState.ViewportOrgY;
  } else if (mode == 7 || mode == 8) {
    // Viewport pixels for one window unit; a zero window extent falls back to 1 so as not to
    // divide by it.
    double sx = FState.WindowExtX != 0 ? FState.ViewportExtX / FState.WindowExtX : 1;
    double sy = FState.WindowExtY != 0 ? FState.ViewportExtY / FState.WindowExtY : 1;
    if (mode == 7) {
      // Mode 7 keeps both axes at the same scale: the smaller magnitude wins and each axis keeps
      // its direction. Scales of 2 and -3 become 2 and -2.
      const double magnitude = std::min(std::fabs(sx), std::fabs(sy));
      sx = std::copysign(magnitude, sx);
      sy = std::copysign(magnitude, sy);
    }
    dx = (px - FState.WindowOrgX) * sx + FState.ViewportOrgX;
    dy = (py - FState.WindowOrgY) * sy + FState.ViewportOrgY;
  } else {
    // Mode 1 and unknown modes: one logical unit is one reference pixel with y going down, and
    // just the origins shift it.
    dx = px - FState.WindowOrgX + FState.ViewportOrgX;
    dy = py - FState.WindowOrgY + FState.ViewportOrgY;
  }
  // The frame is stretched over the output. With the frame's left at 100, its width 400 and an
  // output 200 wide, dx = 300 gives (300 - 100) * 200 / 400 = 100. PlayEnhancedMetafile keeps both
  // frame sizes above zero.
  return {(dx - FFrameLeft) * FWidth / FFrameWidth, (dy - FFrameTop) * FHeight / FFrameHeight};
}

double TPlayer::ScaleX() const {
  // Taking the difference of two mapped points cancels the origins, and hypot keeps the length
  // right when the world transform rotates the axis.
  const TRasterPoint a = Map(0, 0), b = Map(1, 0);
  return std::hypot(b.X - a.X, b.Y - a.Y);
}

double TPlayer::ScaleY() const {
  const TRasterPoint a = Map(0, 0), b = Map(0, 1);
  return std::hypot(b.X - a.X, b.Y - a.Y);
}

double TPlayer::PenWidth() const {
  if (FState.Pen.Width <= 0) return 1;
  // One width serves both directions, so the two scales are averaged: a pen of 4 at scales 2 and 1
  // is 4 * 3 / 2 = 6 pixels. Thin results are raised to one pixel so that lines do not vanish.
  return std::max(1.0, FState.Pen.Width * (ScaleX() + ScaleY()) / 2);
}

// ---- drawing

void TPlayer::Stroke(const TRasterContour& points, bool closed) {
  if (FState.Pen.Null()) return;
  FRaster.StrokeLine(points, closed, PenWidth(), FState.Pen.Color);
}

void TPlayer::FillAndStroke(std::vector<TRasterContour> contours, bool fill) {
  // The contours are filled together and before the strokes, so the outline lies on top of the
  // fill. A filled shape has its outline closed as well.
  if (fill && !FState.Brush.Null()) FRaster.FillContours(contours, FState.PolyFillMode == 2, FState.Brush.Color);
  for (const TRasterContour& contour : contours) Stroke(contour, fill);
}

void TPlayer::Polyline(const std::vector<TRasterPoint>& logical, bool closed, bool fill) {
  TRasterContour points;
  points.reserve(logical.size());
  for (const TRasterPoint& point : logical) points.push_back(Map(point.X, point.Y));
  // While a path is open, shapes are stored and not drawn. They are stored already mapped, so
  // later mapping changes do not move them, while pen and brush are taken when the path is
  // painted.
  if (FPath.Open) {
    FPath.Figures.push_back(points);
    FPath.Closed.push_back(closed);
    return;
  }
  if (fill)
    FillAndStroke({points}, true);
  else
    Stroke(points, closed);
}

void TPlayer::PolyPolygon(const std::vector<std::vector<TRasterPoint>>& logical) {
  std::vector<TRasterContour> contours;
  for (const auto& polygon : logical) {
    TRasterContour points;
    for (const TRasterPoint& point : polygon) points.push_back(Map(point.X, point.Y));
    contours.push_back(std::move(points));
  }
  if (FPath.Open) {
    for (auto& contour : contours) {
      FPath.Figures.push_back(std::move(contour));
      FPath.Closed.push_back(true);
    }
    return;
  }
  // One call for the whole set lets the polygons act on each other: in alternate mode a polygon
  // lying inside another leaves a hole, which separate fills would cover.
  FillAndStroke(std::move(contours), true);
}

void TPlayer::Rectangle(double left, double top, double right, double bottom) {
  Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true, true);
}

void TPlayer::Ellipse(double left, double top, double right, double bottom) {
  std::vector<TRasterPoint> points;
  const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
  // The two half-axes in pixels set the number of corners: an ellipse 100 by 60 pixels gets 50 +
  // 30 = 80. StepsWithin holds this to 16..256.
  const double pixels = std::fabs(rx * ScaleX()) + std::fabs(ry * ScaleY());
  const int steps = StepsWithin(pixels, 16, 256);
  for (int i = 0; i < steps; ++i) {
    const double angle = 2 * kPi * i / steps;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  Polyline(points, true, true);
}

void TPlayer::RoundRect(double left, double top, double right, double bottom, double width, double height) {
  // Ordered sides make the half-sizes below nonnegative, which the corner centres rely on.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The record names the full size of the corner ellipse, hence the halving, and a radius stops at
  // half the side. A 100 x 40 rectangle with 60 x 60 corners gets rx = 30 and ry = 20.
  const double rx = std::min(std::fabs(width) / 2, (right - left) / 2);
  const double ry = std::min(std::fabs(height) / 2, (bottom - top) / 2);
  std::vector<TRasterPoint> points;
  // Centre and starting angle of each corner, clockwise on the page from the top right. Each adds
  // a quarter turn of 9 points, and the straight sides arise from joining one corner's last point
  // to the next one's first.
  const double corners[4][3] = {{right - rx, top + ry, -kPi / 2}, {right - rx, bottom - ry, 0},
                                {left + rx, bottom - ry, kPi / 2}, {left + rx, top + ry, kPi}};
  for (const auto& corner : corners)
    for (int i = 0; i <= 8; ++i) {
      const double angle = corner[2] + kPi / 2 * i / 8;
      points.push_back({corner[0] + rx * std::cos(angle), corner[1] + ry * std::sin(angle)});
    }
  Polyline(points, true, true);
}

void TPlayer::Arc(double left, double top, double right, double bottom, double x1, double y1, double x2, double y2,
                  int kind) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = std::fabs(right - left) / 2,
               ry = std::fabs(bottom - top) / 2;
  // A flat box has no arc, and the angles below divide by both radii.
  if (rx == 0 || ry == 0) return;
  // Angles counter-clockwise as the page shows them (y grows downwards).
  double start = std::atan2(-(y1 - cy) / ry, (x1 - cx) / rx);
  // The two points just give directions and need not lie on the ellipse. Dividing by the radii
  // first turns the ellipse into a circle, so the angle is the one the cos and sin below use.
  double end = std::atan2(-(y2 - cy) / ry, (x2 - cx) / rx);
  // The sweep must go forward: a start of 90 degrees and an end of 0 become 90 to 360. Equal
  // directions give a full turn.
  if (end <= start) end += 2 * kPi;
  std::vector<TRasterPoint> points;
  // About one step for four pixels of arc: a half circle of radius 100 pixels gives pi * 200 / 4 =
  // 157 steps.
  const int steps = StepsWithin((end - start) * (std::fabs(rx * ScaleX()) + std::fabs(ry * ScaleY())) / 4, 4, 256);
  for (int i = 0; i <= steps; ++i) {
    const double angle = start + (end - start) * i / steps;
    points.push_back({cx + rx * std::cos(angle), cy - ry * std::sin(angle)});
  }
  if (kind == 0) {
    Polyline(points, false, false);
    return;
  }
  // A pie reaches its centre before closing; a chord closes straight from the last arc point to
  // the first.
  if (kind == 2) points.push_back({cx, cy});
  Polyline(points, true, true);
}

void TPlayer::LineTo(double x, double y) {
  const TRasterPoint from = Map(FState.CurrentX, FState.CurrentY), to = Map(x, y);
  if (FPath.Open) {
    if (FPath.Figures.empty()) {
      FPath.Figures.push_back({from});
      FPath.Closed.push_back(false);
    }
    FPath.Figures.back().push_back(to);
  } else {
    Stroke({from, to}, false);
  }
  FState.CurrentX = x;
  FState.CurrentY = y;
}

// Appends the mapped curve to out as short lines: the starting point, then 16 points for each
// segment of three further points. With fromCurrent the current position is the starting point,
// otherwise points[0] is. The curve is computed in logical units and its points are mapped
// afterwards.
void TPlayer::Bezier(const std::vector<TRasterPoint>& points, bool fromCurrent, TRasterContour& out) {
  std::vector<TRasterPoint> all;
  if (fromCurrent) all.push_back({FState.CurrentX, FState.CurrentY});
  all.insert(all.end(), points.begin(), points.end());
  if (all.empty()) return;
  out.push_back(Map(all[0].X, all[0].Y));
  for (size_t i = 0; i + 3 < all.size(); i += 3) {
    for (int s = 1; s <= 16; ++s) {
      const double t = s / 16.0, u = 1 - t;
      const double x = u * u * u * all[i].X + 3 * u * u * t * all[i + 1].X + 3 * u * t * t * all[i + 2].X + t * t * t * all[i + 3].X;
      const double y = u * u * u * all[i].Y + 3 * u * u * t * all[i + 1].Y + 3 * u * t * t * all[i + 2].Y + t * t * t * all[i + 3].Y;
      out.push_back(Map(x, y));
    }
  }
  if (fromCurrent && all.size() >= 4) {
    // The end of the last complete segment, matching the loop above, which drops leftover points.
    // With 8 points the segments end at indexes 3 and 6, and (8 - 1) / 3 * 3 = 6.
    const size_t last = (all.size() - 1) / 3 * 3;
    FState.CurrentX = all[last].X;
    FState.CurrentY = all[last].Y;
  }
}

void TPlayer::Text(double x, double y, const std::u16string& text, const std::vector<double>& dx, const TBytes* bytes,
                   const double* opaque) {
  const TFontObject& font = FState.Font;
  // Done before the empty-text test, so a text record without characters still paints its
  // rectangle.
  if (opaque) {
    const TRasterPoint a = Map(opaque[0], opaque[1]), b = Map(opaque[2], opaque[3]);
    FRaster.FillRectangle(a.X, a.Y, b.X, b.Y, FState.BkColor);
  }
  const size_t count = bytes ? bytes->Size : text.size();
  if (count == 0) return;
  // Bit 1 of the alignment makes the text start at the current position, and the record's own
  // point is ignored.
  if (FState.TextAlign & 1) x = FState.CurrentX, y = FState.CurrentY;
  const double scaleY = ScaleY(), scaleX = ScaleX();
  TFontRequest request;
  request.FaceName = font.Face;
  const double pixels = std::fabs(font.Height * scaleY);
  // Glyphs larger than any page, or more glyph area than many pages of text, are not drawn.
  if (pixels > 2000 || static_cast<double>(count) * std::max(pixels, 16.0) * std::max(pixels, 16.0) > 4.0e8) return;
  // The sign of the height carries a meaning for the font request, so it is put back after
  // scaling. Zero is passed on as zero, which is why a nonzero height that rounds to zero has to
  // be caught on the next line.
  request.Height = font.Height == 0 ? 0 : static_cast<int32_t>(std::lround(font.Height < 0 ? -pixels : pixels));
  if (font.Height != 0 && request.Height == 0) return;  // too small to show
  request.Width = static_cast<int32_t>(std::lround(std::min(std::fabs(font.Width * scaleX), 2000.0)));
  request.Weight = font.Weight == 0 ? 400 : font.Weight;
  request.Italic = font.Italic;
  request.Charset = font.Charset;
  request.PitchAndFamily = font.PitchAndFamily;
  // The key holds the request after scaling, so one face at two output sizes makes two fonts. The
  // angle is missing on purpose: it is applied when the glyphs are rendered, and turned text
  // shares the font of upright text.
  const std::string key = font.Face + '|' + std::to_string(request.Height) + '|' + std::to_string(request.Width) + '|' +
                          std::to_string(request.Weight) + '|' + std::to_string(request.Italic) + '|' +
                          std::to_string(font.Charset) + '|' + std::to_string(font.PitchAndFamily);
  auto& made = FFonts[key];
  if (!made) made = ProcessFontSystem().CreateFont(request);
  if (!made) return;
  const TPlatformFont& platformFont = *made;
  const TFontMetrics& metrics = platformFont.Metrics();
  // The baseline's direction on the page (y downwards) and the way down across it.
  const double angle = font.Escapement / 10.0;
  const double cosA = std::cos(angle * kPi / 180), sinA = std::sin(angle * kPi / 180);
  // Byte strings go through GlyphOfByte and UTF-16 strings through GlyphOfChar; a null bytes
  // pointer selects the second.
  std::vector<uint32_t> glyphs(count);
  for (size_t i = 0; i < count; ++i)
    glyphs[i] = bytes ? platformFont.GlyphOfByte(static_cast<uint8_t>(bytes->U8(i))) : platformFont.GlyphOfChar(text[i]);
  std::vector<TGlyphCoverage> coverage(count);
  std::vector<double> advances(count);
  double total = 0;
  for (size_t i = 0; i < count; ++i) {
    RenderGlyphCoverage(platformFont.OutlineSource(), glyphs[i], angle, coverage[i]);
    // The file's own spacing is in logical units and needs scaling. Characters past the end of dx
    // use the glyph's own advance, whose length is taken because rotated glyphs advance in x and
    // y.
    advances[i] = i < dx.size() ? dx[i] * scaleX : std::hypot(coverage[i].AdvanceX, coverage[i].AdvanceY);
    total += advances[i];
  }
  TRasterPoint origin = Map(x, y);
  const uint32_t horizontal = FState.TextAlign & 6, vertical = FState.TextAlign & 24;
  // Both offsets lead from the reference point to the left end of the baseline: centred text backs
  // up by half its length, right-aligned text by the whole. Top alignment puts the baseline an
  // ascent lower, bottom alignment a descent higher.
  double along = horizontal == 6 ? -total / 2 : horizontal == 2 ? -total : 0;
  double down = vertical == 24 ? 0 : vertical == 8 ? -metrics.Descent : metrics.Ascent;
  // Turns the two offsets by the escapement. At 90 degrees the text runs up the page, so along
  // moves the origin up and down moves it to the right.
  origin.X += along * cosA + down * sinA;
  origin.Y += -along * sinA + down * cosA;
  // The background of opaque mode is drawn for upright text alone, and not when a rectangle was
  // already painted for it.
  if (FState.BkMode == 2 && !opaque && angle == 0)
    FRaster.FillRectangle(origin.X, origin.Y - metrics.Ascent, origin.X + total, origin.Y + metrics.Descent, FState.BkColor);
  double pen = 0;
  for (size_t i = 0; i < count; ++i) {
    FRaster.DrawGlyph(coverage[i], origin.X + pen * cosA, origin.Y - pen * sinA, FState.TextColor);
    pen += advances[i];
  }
  const double thickness = std::max(1.0, metrics.Height / 14.0);
  // offset is measured across the baseline, positive below it, and turns with the text; hence the
  // underline passes a positive value and the strike-out a negative one.
  const auto line = [&](double offset) {
    const TRasterPoint a{origin.X + offset * sinA, origin.Y + offset * cosA};
    FRaster.StrokeLine({a, {a.X + total * cosA, a.Y - total * sinA}}, false, thickness, FState.TextColor);
  };
  if (font.Underline) line(std::max(1.0, metrics.Descent / 2.0));
  if (font.StrikeOut) line(-metrics.Ascent / 3.0);
  // Left-aligned text moves the current position to its end. total is in pixels, so it is divided
  // back into logical units, and the scale test guards that division.
  if ((FState.TextAlign & 1) && horizontal == 0 && scaleX > 0) FState.CurrentX = x + total / scaleX;
}

void TPlayer::Image(const TDecodedPicture& image, double x, double y, double width, double height, uint32_t rop) {
  const TRasterPoint a = Map(x, y), b = Map(x + width, y + height);
  // The three listed codes have their own way of combining with the picture; other codes are drawn
  // as a plain copy.
  TImageCombine combine = TImageCombine::Copy;
  if (rop == 0x008800C6) combine = TImageCombine::And;
  else if (rop == 0x00EE0086) combine = TImageCombine::Or;
  else if (rop == 0x00660046) combine = TImageCombine::Xor;
  FRaster.DrawImage(image, a.X, a.Y, b.X, b.Y, combine);
}

void TPlayer::BlendImage(const TDecodedPicture& imageIn, double x, double y, double width, double height,
                         bool pixelAlpha, uint8_t constantAlpha) {
  // A copy, because the loop below overwrites alpha bytes while the caller's picture is const.
  // Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4.
  TDecodedPicture image = imageIn;
  if (!pixelAlpha)
    for (size_t p = 3; p < image.Pixels.size(); p += 4) image.Pixels[p] = 0xFF;
  const TRasterPoint a = Map(x, y), b = Map(x + width, y + height);
  FRaster.DrawImage(image, a.X, a.Y, b.X, b.Y, TImageCombine::Blend, constantAlpha);
}

void TPlayer::PackedImage(const TBytes& record, size_t offset, double x, double y, double width, double height,
                          uint32_t rop) {
  // The min keeps the size from wrapping for an offset past the record; Sub then answers null Data
  // and nothing is drawn.
  const TBytes dib = record.Sub(offset, record.Size - std::min(record.Size, offset));
  TDecodedPicture image;
  if (dib.Data && DecodeDib(dib.Data, dib.Size, nullptr, 0, image)) Image(image, x, y, width, height, rop);
}

void TPlayer::SeparateImage(const TBytes& record, size_t where, double x, double y, double width, double height,
                            uint32_t rop) {
  const TBytes info = record.Sub(record.U32(where), record.U32(where + 4));
  const TBytes bits = record.Sub(record.U32(where + 8), record.U32(where + 12));
  TDecodedPicture image;
  // bits.Data must be tested here: DecodeDib takes null bits to mean a packed bitmap and would
  // look for the pixels behind the colour table.
  if (info.Data && bits.Data && DecodeDib(info.Data, info.Size, bits.Data, bits.Size, image))
    Image(image, x, y, width, height, rop);
}

void TPlayer::PatternFill(double x, double y, double width, double height, uint32_t rop) {
  const TRasterPoint a = Map(x, y), b = Map(x + width, y + height);
  switch (rop) {
    case 0x00000042: FRaster.FillRectangle(a.X, a.Y, b.X, b.Y, 0); break;                // black
    case 0x00FF0062: FRaster.FillRectangle(a.X, a.Y, b.X, b.Y, 0xFFFFFF); break;         // white
    case 0x00550009: FRaster.FillRectangle(a.X, a.Y, b.X, b.Y, 0, true); break;          // inverted
    default:
      // Codes without a case of their own paint the brush colour, and an empty brush leaves the
      // area as it is.
      if (!FState.Brush.Null()) FRaster.FillRectangle(a.X, a.Y, b.X, b.Y, FState.Brush.Color);
  }
}

// ---- objects

void TPlayer::Select(const TObject& object) {
  // The value is copied into the state, so deleting the object afterwards does not change what is
  // being drawn with. A free slot or an Other object changes nothing.
  switch (object.Kind) {
    case TObject::Pen: FState.Pen = object.PenValue; break;
    case TObject::Brush: FState.Brush = object.BrushValue; break;
    case TObject::Font: FState.Font = object.FontValue; break;
    default: break;
  }
}

void TPlayer::SelectStock(uint32_t index) {
  // Stock objects have fixed numbers and no slot, so a temporary one is built and selected. Brush
  // 5 gets style 1 and pen 8 style 5, the values that Null tests for; unlisted numbers leave the
  // state unchanged.
  TObject object;
  switch (index) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
      static const uint32_t kGrays[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, 0xFFFFFF};
      object.Kind = TObject::Brush;
      object.BrushValue.Color = kGrays[index];
      object.BrushValue.Style = index == 5 ? 1 : 0;
      break;
    }
    case 6: case 7: case 8:
      object.Kind = TObject::Pen;
      object.PenValue.Color = index == 6 ? 0xFFFFFF : 0;
      object.PenValue.Style = index == 8 ? 5 : 0;
      break;
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
      object.Kind = TObject::Font;
      object.FontValue.Face = index == 10 || index == 11 || index == 16 ? "Courier New" : "Arial";
      object.FontValue.Height = -13;
      break;
    default: return;
  }
  Select(object);
}

void TPlayer::AddWindowsObject(const TObject& object) {
  // Windows records do not say which number a new object gets: it takes the lowest free slot, and
  // later records count on that. After objects 0, 1 and 2 are made and 1 is deleted, the next one
  // becomes 1.
  for (TObject& slot : FWindowsObjects)
    if (slot.Kind == TObject::None) {
      slot = object;
      return;
    }
  if (FWindowsObjects.size() < kMaxObjects) FWindowsObjects.push_back(object);
}

void TPlayer::RestoreDc(int32_t which) {
  // A negative number counts back from the last save; a positive one names a save by its place.
  size_t keep;
  if (which < 0) {
    // With three saves, -1 gives keep = 2, the latest, and -3 gives 0, as does a positive 1.
    // Widening before the negation keeps the lowest int32 from overflowing. Numbers outside the
    // saves are ignored.
    const size_t back = static_cast<size_t>(-static_cast<int64_t>(which));
    if (back > FSaved.size()) return;
    keep = FSaved.size() - back;
  } else {
    if (which == 0 || static_cast<size_t>(which) > FSaved.size()) return;
    keep = static_cast<size_t>(which) - 1;
  }
  FState = FSaved[keep];
  // The restored save is dropped together with the later ones, so saves and restores can nest.
  FSaved.resize(keep);
}

bool ReadFont(const TBytes& record, size_t at, bool wide, TFontObject& font) {
  font.Height = wide ? record.S32(at) : record.S16(at);
  // Both layouts have five numbers, then eight single bytes, then the face name; the numbers are 4
  // bytes in the wide form and 2 in the other. The fourth number is skipped, so the weight sits at
  // 4 * step, and the wide name starts at 5 * 4 + 8 = 28.
  const size_t step = wide ? 4 : 2;
  font.Width = wide ? record.S32(at + step) : record.S16(at + step);
  font.Escapement = wide ? record.S32(at + 2 * step) : record.S16(at + 2 * step);
  font.Weight = wide ? record.S32(at + 4 * step) : record.S16(at + 4 * step);
  const size_t flags = at + 5 * step;
  font.Italic = record.U8(flags) != 0;
  font.Underline = record.U8(flags + 1) != 0;
  font.StrikeOut = record.U8(flags + 2) != 0;
  font.Charset = static_cast<uint8_t>(record.U8(flags + 3));
  font.PitchAndFamily = static_cast<uint8_t>(record.U8(flags + 7));
  const size_t name = flags + 8;
  font.Face.clear();
  if (wide) {
    std::u16string face;
    // A name may fill its 32 places without a terminating zero, so the count bounds the loop as
    // well as the zero does.
    for (size_t i = 0; i < 32 && record.Has(name + 2 * i, 2); ++i) {
      const char16_t ch = static_cast<char16_t>(record.U16(name + 2 * i));
      if (ch == 0) break;
      face += ch;
    }
    for (const char16_t ch : face) {
      // Face names are kept in UTF-8.
      if (ch < 0x80) {
        font.Face += static_cast<char>(ch);
      } else if (ch < 0x800) {
        // Two bytes hold 11 bits: U+00E9 becomes C3 A9.
        font.Face += static_cast<char>(0xC0 | (ch >> 6));
        font.Face += static_cast<char>(0x80 | (ch & 0x3F));
      } else {
        font.Face += static_cast<char>(0xE0 | (ch >> 12));
        font.Face += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        font.Face += static_cast<char>(0x80 | (ch & 0x3F));
      }
    }
  } else {
    for (size_t i = 0; i < 32 && record.Has(name + i, 1); ++i) {
      const char ch = static_cast<char>(record.U8(name + i));
      if (ch == 0) break;
      font.Face += ch;
    }
  }
  return true;
}

// The average colour of a pattern bitmap: pattern brushes fill with it.
uint32_t AverageColor(const TDecodedPicture& pattern) {
  uint64_t sums[3] = {0, 0, 0};
  const size_t count = static_cast<size_t>(pattern.Width) * static_cast<size_t>(pattern.Height);
  // An empty pattern would divide by zero, so it gives the mid grey also used for patterns that
  // cannot be decoded.
  if (count == 0) return 0x808080;
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) sums[c] += pattern.Pixels[i * 4 + static_cast<size_t>(c)];
  // Pixels hold blue first while brush colours have red in the low byte, so the sums are put
  // together in reverse.
  return static_cast<uint32_t>(sums[2] / count) | static_cast<uint32_t>(sums[1] / count) << 8 |
         static_cast<uint32_t>(sums[0] / count) << 16;
}

// ---- Windows metafile records

bool TPlayer::PlayWindowsMetafile(const TBytes& fileIn) {
  TBytes file = fileIn;
  // The placeable header is an optional 22 bytes in front of the real one. It is cut off here, so
  // the offsets below count from the standard header in both cases.
  if (file.U32(0) == kPlaceableKey) {
    if (!file.Has(0, 22)) return false;
    FHasBounds = true;
    FBounds[0] = file.S16(6), FBounds[1] = file.S16(8), FBounds[2] = file.S16(10), FBounds[3] = file.S16(12);
    // Bounds without width or height cannot be stretched over the output, so they count as absent.
    if (FBounds[0] == FBounds[2] || FBounds[1] == FBounds[3]) FHasBounds = false;
    file = file.Sub(22, file.Size - 22);
  }
  const uint32_t type = file.U16(0), headerWords = file.U16(2);
  // The header's length is given in 16-bit words: 9 words are the 18 bytes at which the records
  // begin.
  if ((type != 1 && type != 2) || headerWords != 9 || !file.Has(0, 18)) return false;
  FWindowsObjects.resize(std::min<size_t>(file.U16(10), kMaxObjects));
  size_t at = 18;
  while (file.Has(at, 6)) {
    const uint64_t words = file.U32(at);
    const uint32_t function = file.U16(at + 4);
    // Sizes are in words and include the size and function fields, so 3 is the least; a smaller
    // one could leave the loop standing still. A record that does not fit ends the playing, but
    // what was drawn before is kept.
    if (words < 3 || !file.Has(at, words * 2)) break;
    if (function == 0) break;
    WindowsRecord(function, file.Sub(at, static_cast<size_t>(words * 2)));
    at += static_cast<size_t>(words * 2);
  }
  return true;
}

void TPlayer::WindowsRecord(uint32_t function, const TBytes& r) {
  // Parameters start after the size and function, in the reverse of the call's order.
  constexpr size_t p = 6;
  // Takes parameter i as a signed 16-bit number. For LineTo(x, y) word(0) is y and word(1) is x,
  // which is why the calls below pass high indexes first.
  const auto word = [&](size_t i) { return static_cast<double>(r.S16(p + 2 * i)); };
  switch (function) {
    case 0x0103: FState.MapMode = r.S16(p); break;
    case 0x0102: FState.BkMode = r.S16(p); break;
    case 0x0106: FState.PolyFillMode = r.S16(p); break;
    case 0x012E: FState.TextAlign = r.U16(p); break;
    case 0x0209: FState.TextColor = r.U32(p) & 0xFFFFFF; break;
    case 0x0201: FState.BkColor = r.U32(p) & 0xFFFFFF; break;
    case 0x020B: FState.WindowOrgY = word(0), FState.WindowOrgX = word(1); break;
    case 0x020C:
      FState.WindowExtY = word(0), FState.WindowExtX = word(1);
      FState.WindowSet = FState.WindowExtX != 0 && FState.WindowExtY != 0;
      break;
    case 0x020D: FState.ViewportOrgY = word(0), FState.ViewportOrgX = word(1); break;
    case 0x020E: FState.ViewportExtY = word(0), FState.ViewportExtX = word(1); break;
    case 0x0211: FState.WindowOrgY += word(0), FState.WindowOrgX += word(1); break;  // OffsetWindowOrg
    case 0x001E: SaveDc(); break;
    case 0x0127: RestoreDc(r.S16(p)); break;
    case 0x0214: FState.CurrentY = word(0), FState.CurrentX = word(1); break;
    case 0x0213: LineTo(word(1), word(0)); break;
    case 0x041B: Rectangle(word(3), word(2), word(1), word(0)); break;
    case 0x061C: RoundRect(word(5), word(4), word(3), word(2), word(1), word(0)); break;
    case 0x0418: Ellipse(word(3), word(2), word(1), word(0)); break;
    case 0x0817: Arc(word(7), word(6), word(5), word(4), word(3), word(2), word(1), word(0), 0); break;
    case 0x0830: Arc(word(7), word(6), word(5), word(4), word(3), word(2), word(1), word(0), 1); break;
    case 0x081A: Arc(word(7), word(6), word(5), word(4), word(3), word(2), word(1), word(0), 2); break;
    case 0x0324:  // Polygon
    case 0x0325: {  // Polyline
      const uint32_t count = r.U16(p);
      if (!r.Has(p + 2, static_cast<size_t>(count) * 4)) break;
      std::vector<TRasterPoint> points(count);
      // Points in a list are stored x first, unlike plain parameters. Word 0 is the count, so
      // point i takes words 1 + 2i and 2 + 2i.
      for (uint32_t i = 0; i < count; ++i) points[i] = {word(1 + 2 * i), word(2 + 2 * i)};
      Polyline(points, function == 0x0324, function == 0x0324);
      break;
    }
    case 0x0538: {  // PolyPolygon
      const uint32_t polygons = r.U16(p);
      if (!r.Has(p + 2, static_cast<size_t>(polygons) * 2)) break;
      std::vector<std::vector<TRasterPoint>> all;
      // Counted in words from the parameters: the polygon count, one count for each polygon, then
      // the points. For polygons of 3 and 4 points next goes 3, 9, 17. A list that does not fit
      // drops the whole record.
      size_t next = 1 + polygons;
      for (uint32_t i = 0; i < polygons; ++i) {
        const uint32_t count = r.U16(p + 2 + 2 * i);
        if (!r.Has(p + 2 * next, static_cast<size_t>(count) * 4)) return;
        std::vector<TRasterPoint> points(count);
        for (uint32_t k = 0; k < count; ++k) points[k] = {word(next + 2 * k), word(next + 2 * k + 1)};
        next += 2 * static_cast<size_t>(count);
        all.push_back(std::move(points));
      }
      PolyPolygon(all);
      break;
    }
    case 0x0521: {  // TextOut
      const uint32_t length = r.U16(p);
      // The text is padded to an even length and the position follows it: 5 characters take 6
      // bytes, so y is found 8 bytes after p and x 10 bytes after it.
      const size_t padded = (static_cast<size_t>(length) + 1) & ~size_t{1};
      if (!r.Has(p + 2, padded + 4)) break;
      const TBytes text = r.Sub(p + 2, length);
      const double y = r.S16(p + 2 + padded), x = r.S16(p + 4 + padded);
      Text(x, y, {}, {}, &text, nullptr);
      break;
    }
    case 0x0A32: {  // ExtTextOut
      const double y = word(0), x = word(1);
      const uint32_t length = r.U16(p + 4), options = r.U16(p + 6);
      size_t at = p + 8;
      double rect[4] = {0, 0, 0, 0};
      // The rectangle is present when either option bit is set, and it moves the text 8 bytes
      // further on. It is taken only if the text still fits behind it.
      const bool hasRect = (options & 6) != 0 && r.Has(at, 8) && r.Size - at >= 8 + length;
      if (hasRect) {
        for (int i = 0; i < 4; ++i) rect[i] = r.S16(at + 2 * static_cast<size_t>(i));
        at += 8;
      }
      if (!r.Has(at, length)) break;
      const TBytes text = r.Sub(at, length);
      at += (static_cast<size_t>(length) + 1) & ~size_t{1};
      std::vector<double> dx;
      // The spacing list is optional: without room for a full set of entries dx stays empty and
      // Text uses the glyphs' own advances.
      if (r.Has(at, static_cast<size_t>(length) * 2))
        for (uint32_t i = 0; i < length; ++i) dx.push_back(r.S16(at + 2 * i));
      Text(x, y, {}, dx, &text, hasRect && (options & 2) ? rect : nullptr);
      break;
    }
    case 0x02FA: {  // CreatePenIndirect
      TObject pen;
      pen.Kind = TObject::Pen;
      pen.PenValue.Style = r.U16(p);
      pen.PenValue.Width = r.S16(p + 2);
      // The width is stored as a pair of numbers of which the first counts, so the colour starts 6
      // bytes in and not 4.
      pen.PenValue.Color = r.U32(p + 6) & 0xFFFFFF;
      AddWindowsObject(pen);
      break;
    }
    case 0x02FC: {  // CreateBrushIndirect
      TObject brush;
      brush.Kind = TObject::Brush;
      brush.BrushValue.Style = r.U16(p);
      brush.BrushValue.Color = r.U32(p + 2) & 0xFFFFFF;
      AddWindowsObject(brush);
      break;
    }
    case 0x0142: {  // DIBCreatePatternBrush
      TObject brush;
      brush.Kind = TObject::Brush;
      TDecodedPicture pattern;
      const TBytes dib = r.Sub(p + 4, r.Size - std::min(r.Size, p + 4));
      // The object is added even when its bitmap cannot be decoded, in mid grey; leaving it out
      // would shift the numbers of the objects made after it.
      brush.BrushValue.Color = DecodeDib(dib.Data, dib.Size, nullptr, 0, pattern) ? AverageColor(pattern) : 0x808080;
      AddWindowsObject(brush);
      break;
    }
    case 0x02FB: {  // CreateFontIndirect
      TObject font;
      font.Kind = TObject::Font;
      ReadFont(r, p, false, font.FontValue);
      AddWindowsObject(font);
      break;
    }
    case 0x00F7:  // CreatePalette
    case 0x01F9:  // CreatePatternBrush
    case 0x06FF:  // CreateRegion
      // These objects are not drawn with, but each must take a slot, or later records would select
      // the wrong object.
      AddWindowsObject(TObject{TObject::Other, {}, {}, {}});
      break;
    case 0x012D: {  // SelectObject
      const uint32_t index = r.U16(p);
      if (index < FWindowsObjects.size()) Select(FWindowsObjects[index]);
      break;
    }
    case 0x01F0: {  // DeleteObject
      const uint32_t index = r.U16(p);
      if (index < FWindowsObjects.size()) FWindowsObjects[index] = TObject{};
      break;
    }
    case 0x061D:  // PatBlt
      PatternFill(word(5), word(4), word(3), word(2), r.U32(p));
      break;
    case 0x0F43:  // StretchDIB
      PackedImage(r, p + 22, word(10), word(9), word(8), word(7), r.U32(p));
      break;
    case 0x0B41:  // DIBStretchBlt
      // Without a bitmap the target sits one word further on, so its parameters are 11 words, 22
      // bytes, and nothing follows. With one they are 10 words and the bitmap starts at byte 20.
      // DIBBitBlt below does the same with 9 and 8 words.
      if (r.Size <= p + 22)  // without a bitmap: a reserved word, then the target
        PatternFill(word(10), word(9), word(8), word(7), r.U32(p));
      else
        PackedImage(r, p + 20, word(9), word(8), word(7), word(6), r.U32(p));
      break;
    case 0x0940:  // DIBBitBlt
      if (r.Size <= p + 18)  // without a bitmap: a reserved word, then the target
        PatternFill(word(8), word(7), word(6), word(5), r.U32(p));
      else
        PackedImage(r, p + 16, word(7), word(6), word(5), word(4), r.U32(p));
      break;
    case 0x0D33:  // SetDIBitsToDevice
      PackedImage(r, p + 18, word(8), word(7), word(6), word(5), 0x00CC0020);
      break;
    default: break;
  }
}

// ---- enhanced metafile records

bool TPlayer::ReadPoints(const TBytes& record, size_t offset, uint32_t count, bool small,
                         std::vector<TRasterPoint>& points) const {
  const size_t size = small ? 4 : 8;
  // Checked before the resize, so a huge count in a short record is refused without allocating for
  // it.
  if (!record.Has(offset, static_cast<size_t>(count) * size)) return false;
  points.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = offset + i * size;
    points[i] = small ? TRasterPoint{static_cast<double>(record.S16(at)), static_cast<double>(record.S16(at + 2))}
                      : TRasterPoint{static_cast<double>(record.S32(at)), static_cast<double>(record.S32(at + 4))};
  }
  return true;
}

bool TPlayer::PlayEnhancedMetafile(const TBytes& file) {
  if (file.U32(0) != 1 || file.U32(40) != kEmfSignature || !file.Has(0, 88)) return false;
  FEnhanced = true;
  const double deviceX = file.S32(72), deviceY = file.S32(76), millimetresX = file.S32(80), millimetresY = file.S32(84);
  if (deviceX > 0 && deviceY > 0 && millimetresX > 0 && millimetresY > 0) {
    // A device of 1000 pixels over 250 millimetres gives 4 pixels a millimetre; a frame 10000
    // hundredths wide is then 10000 / 100 * 4 = 400 reference pixels.
    FPixelsPerMmX = deviceX / millimetresX;
    FPixelsPerMmY = deviceY / millimetresY;
  } else {
    FPixelsPerMmX = FPixelsPerMmY = 96 / 25.4;
  }
  // The frame, in hundredths of a millimetre, names the picture; without one the bounds do.
  const double frame[4] = {static_cast<double>(file.S32(24)), static_cast<double>(file.S32(28)),
                           static_cast<double>(file.S32(32)), static_cast<double>(file.S32(36))};
  if (frame[2] > frame[0] && frame[3] > frame[1]) {
    FFrameLeft = frame[0] / 100 * FPixelsPerMmX;
    FFrameTop = frame[1] / 100 * FPixelsPerMmY;
    FFrameWidth = (frame[2] - frame[0]) / 100 * FPixelsPerMmX;
    FFrameHeight = (frame[3] - frame[1]) / 100 * FPixelsPerMmY;
  } else {
    FFrameLeft = file.S32(8), FFrameTop = file.S32(12);
    // The bounds include their last pixel, hence the + 1: 0 to 99 is 100 wide. The max keeps
    // reversed bounds from giving Map a zero or negative divisor.
    FFrameWidth = std::max(1.0, file.S32(16) - FFrameLeft + 1.0);
    FFrameHeight = std::max(1.0, file.S32(20) - FFrameTop + 1.0);
  }
  size_t at = 0;
  while (file.Has(at, 8)) {
    const uint32_t type = file.U32(at), size = file.U32(at + 4);
    // The size counts the 8 bytes of type and size, so the position moves on with every record. A
    // bad or cut-off record stops the loop, and the drawing so far is kept. The file header is
    // itself the first record and falls through EnhancedRecord unused.
    if (size < 8 || size % 4 != 0 || !file.Has(at, size)) break;
    if (type == 14) break;  // the end
    EnhancedRecord(type, file.Sub(at, size));
    at += size;
  }
  return true;
}

void TPlayer::EnhancedRecord(uint32_t type, const TBytes& r) {
  // Takes signed 32-bit field i, counted from byte 8, after the record's type and size; parameters
  // stand in the order of the call here.
  const auto value = [&](size_t i) { return static_cast<double>(r.S32(8 + 4 * i)); };
  std::vector<TRasterPoint> points;
  switch (type) {
    case 9: FState.WindowExtX = value(0), FState.WindowExtY = value(1); break;
    case 10: FState.WindowOrgX = value(0), FState.WindowOrgY = value(1); break;
    case 11: FState.ViewportExtX = value(0), FState.ViewportExtY = value(1); break;
    case 12: FState.ViewportOrgX = value(0), FState.ViewportOrgY = value(1); break;
    case 17: FState.MapMode = r.S32(8); break;
    case 18: FState.BkMode = r.S32(8); break;
    case 19: FState.PolyFillMode = r.S32(8); break;
    case 22: FState.TextAlign = r.U32(8); break;
    case 24: FState.TextColor = r.U32(8) & 0xFFFFFF; break;
    case 25: FState.BkColor = r.U32(8) & 0xFFFFFF; break;
    case 27: FState.CurrentX = value(0), FState.CurrentY = value(1); break;
    case 33: SaveDc(); break;
    case 34: RestoreDc(r.S32(8)); break;
    case 35:  // SetWorldTransform
      FState.World = {r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      break;
    case 36: {  // ModifyWorldTransform
      const TXform given{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      const uint32_t mode = r.U32(32);
      // Mode 1 resets. Mode 2 applies the given transform before the current one, mode 3 after it,
      // and mode 4 replaces it.
      if (mode == 1) FState.World = TXform{};
      else if (mode == 2) FState.World = given.Then(FState.World);
      else if (mode == 3) FState.World = FState.World.Then(given);
      else if (mode == 4) FState.World = given;
      break;
    }
    case 37: {  // SelectObject
      const uint32_t handle = r.U32(8);
      // The high bit marks a stock object, whose number is in the remaining bits; other handles
      // are looked up among those the file created, and an unknown one selects nothing.
      if (handle & 0x80000000u) {
        SelectStock(handle & 0x7FFFFFFFu);
      } else {
        const auto found = FEnhancedObjects.find(handle);
        if (found != FEnhancedObjects.end()) Select(found->second);
      }
      break;
    }
    case 38: {  // CreatePen
      if (FEnhancedObjects.size() >= kMaxObjects) break;
      TObject pen;
      pen.Kind = TObject::Pen;
      pen.PenValue.Style = r.U32(12);
      pen.PenValue.Width = r.S32(16);
      pen.PenValue.Color = r.U32(24) & 0xFFFFFF;
      FEnhancedObjects[r.U32(8)] = pen;
      break;
    }
    case 95: {  // ExtCreatePen
      if (FEnhancedObjects.size() >= kMaxObjects) break;
      TObject pen;
      pen.Kind = TObject::Pen;
      pen.PenValue.Style = r.U32(28);
      // A cosmetic pen is one pixel wide whatever the mapping; a geometric one is as wide as named.
      pen.PenValue.Width = (pen.PenValue.Style & 0xF0000) == 0 ? 0 : r.U32(32);
      pen.PenValue.Color = r.U32(40) & 0xFFFFFF;
      FEnhancedObjects[r.U32(8)] = pen;
      break;
    }
    case 39: {  // CreateBrushIndirect
      if (FEnhancedObjects.size() >= kMaxObjects) break;
      TObject brush;
      brush.Kind = TObject::Brush;
      brush.BrushValue.Style = r.U32(12);
      brush.BrushValue.Color = r.U32(16) & 0xFFFFFF;
      FEnhancedObjects[r.U32(8)] = brush;
      break;
    }
    case 93:    // CreateMonoBrush
    case 94: {  // CreateDIBPatternBrushPt
      if (FEnhancedObjects.size() >= kMaxObjects) break;
      TObject brush;
      brush.Kind = TObject::Brush;
      const uint32_t infoAt = r.U32(16), infoSize = r.U32(20), bitsAt = r.U32(24), bitsSize = r.U32(28);
      const TBytes info = r.Sub(infoAt, infoSize), bits = r.Sub(bitsAt, bitsSize);
      TDecodedPicture pattern;
      brush.BrushValue.Color =
          info.Data && bits.Data && DecodeDib(info.Data, info.Size, bits.Data, bits.Size, pattern) ? AverageColor(pattern) : 0x808080;
      FEnhancedObjects[r.U32(8)] = brush;
      break;
    }
    case 82: {  // ExtCreateFontIndirectW
      if (FEnhancedObjects.size() >= kMaxObjects) break;
      TObject font;
      font.Kind = TObject::Font;
      ReadFont(r, 12, true, font.FontValue);
      FEnhancedObjects[r.U32(8)] = font;
      break;
    }
    case 40: FEnhancedObjects.erase(r.U32(8)); break;
    case 42: Ellipse(value(0), value(1), value(2), value(3)); break;
    case 43: Rectangle(value(0), value(1), value(2), value(3)); break;
    case 44: RoundRect(value(0), value(1), value(2), value(3), value(4), value(5)); break;
    case 45: case 46: case 47:
      Arc(value(0), value(1), value(2), value(3), value(4), value(5), value(6), value(7), type == 45 ? 0 : type == 46 ? 1 : 2);
      break;
    case 54: LineTo(value(0), value(1)); break;
    case 3: case 4: case 86: case 87: {  // Polygon, Polyline (32- and 16-bit)
      const bool small = type >= 86;
      // The record's bounding box takes bytes 8 to 23 and is passed by, so the count is at 24 and
      // the points start at 28.
      if (!ReadPoints(r, 28, r.U32(24), small, points)) break;
      const bool polygon = type == 3 || type == 86;
      Polyline(points, polygon, polygon);
      break;
    }
    case 6: case 89: {  // PolylineTo
      if (!ReadPoints(r, 28, r.U32(24), type == 89, points)) break;
      for (const TRasterPoint& point : points) LineTo(point.X, point.Y);
      break;
    }
    case 2: case 5: case 85: case 88: {  // PolyBezier, PolyBezierTo
      const bool small = type == 85 || type == 88;
      const bool to = type == 5 || type == 88;
      if (!ReadPoints(r, 28, r.U32(24), small, points)) break;
      TRasterContour curve;
      Bezier(points, to, curve);
      if (FPath.Open) {
        if (to && !FPath.Figures.empty()) {
          FPath.Figures.back().insert(FPath.Figures.back().end(), curve.begin() + (curve.empty() ? 0 : 1), curve.end());
        } else {
          FPath.Figures.push_back(curve);
          FPath.Closed.push_back(false);
        }
      } else {
        Stroke(curve, false);
      }
      break;
    }
    case 7: case 8: case 90: case 91: {  // PolyPolyline, PolyPolygon
      const bool small = type >= 90;
      const uint32_t polygons = r.U32(24), total = r.U32(28);
      if (!r.Has(32, static_cast<size_t>(polygons) * 4)) break;
      std::vector<TRasterPoint> all;
      if (!ReadPoints(r, 32 + static_cast<size_t>(polygons) * 4, total, small, all)) break;
      std::vector<std::vector<TRasterPoint>> shapes;
      size_t used = 0;
      for (uint32_t i = 0; i < polygons; ++i) {
        const uint32_t count = r.U32(32 + 4 * static_cast<size_t>(i));
        // used stays at or below the number of points, so the subtraction cannot wrap, and this
        // test keeps the iterators below inside the list. Counts that ask for more points than
        // there are drop the record.
        if (count > all.size() - used) return;
        shapes.emplace_back(all.begin() + static_cast<ptrdiff_t>(used), all.begin() + static_cast<ptrdiff_t>(used + count));
        used += count;
      }
      if (type == 8 || type == 91) {
        PolyPolygon(shapes);
      } else {
        for (const auto& shape : shapes) Polyline(shape, false, false);
      }
      break;
    }
    // Starting a path discards an earlier one that was not painted.
    case 59: FPath = TPath{true, {}, {}}; break;   // BeginPath
    // Ends the collecting but keeps the figures, which wait for a fill or stroke record.
    case 60: FPath.Open = false; break;             // EndPath
    case 61:                                        // CloseFigure
      if (!FPath.Closed.empty()) FPath.Closed.back() = true;
      break;
    case 62: case 63: case 64: {  // FillPath, StrokeAndFillPath, StrokePath
      FPath.Open = false;
      if (type != 64 && !FState.Brush.Null())
        FRaster.FillContours(FPath.Figures, FState.PolyFillMode == 2, FState.Brush.Color);
      if (type != 62)
        for (size_t i = 0; i < FPath.Figures.size(); ++i) Stroke(FPath.Figures[i], FPath.Closed[i]);
      // Painting uses the path up, so a second paint record without a new path draws nothing.
      FPath = TPath{};
      break;
    }
    case 83: case 84: {  // ExtTextOutA, ExtTextOutW
      const double x = r.S32(36), y = r.S32(40);
      const uint32_t count = r.U32(44), offset = r.U32(48), options = r.U32(52), dxOffset = r.U32(72);
      const double rect[4] = {static_cast<double>(r.S32(56)), static_cast<double>(r.S32(60)),
                              static_cast<double>(r.S32(64)), static_cast<double>(r.S32(68))};
      const bool opaque = (options & 2) != 0;
      std::vector<double> dx;
      // The fixed part of the record ends at byte 76, so a smaller offset, such as 0, means that
      // no spacing is given. The list must also fit as a whole.
      if (r.Has(dxOffset, static_cast<size_t>(count) * 4) && dxOffset >= 76)
        for (uint32_t i = 0; i < count; ++i) dx.push_back(r.S32(dxOffset + 4 * static_cast<size_t>(i)));
      if (type == 83) {
        if (!r.Has(offset, count)) break;
        const TBytes text = r.Sub(offset, count);
        Text(x, y, {}, dx, &text, opaque ? rect : nullptr);
      } else {
        if (!r.Has(offset, static_cast<size_t>(count) * 2)) break;
        std::u16string text;
        for (uint32_t i = 0; i < count; ++i) text += static_cast<char16_t>(r.U16(offset + 2 * static_cast<size_t>(i)));
        Text(x, y, text, dx, nullptr, opaque ? rect : nullptr);
      }
      break;
    }
    case 76: case 77: {  // BitBlt, StretchBlt
      const double x = r.S32(24), y = r.S32(28), width = r.S32(32), height = r.S32(36);
      const uint32_t rop = r.U32(40);
      // A header size of 0 means that there is no source bitmap, and the operation works on the
      // target with the brush or a fixed colour.
      if (r.U32(88) == 0)
        PatternFill(x, y, width, height, rop);
      else
        SeparateImage(r, 84, x, y, width, height, rop);
      break;
    }
    case 114: {  // AlphaBlend
      const TBytes info = r.Sub(r.U32(84), r.U32(88)), bits = r.Sub(r.U32(92), r.U32(96));
      TDecodedPicture image;
      // The field that holds the raster operation in other bitmap records holds four bytes here:
      // byte 42 is the constant alpha, and bit 1 of byte 43 says whether the pixels have their
      // own.
      if (info.Data && bits.Data && DecodeDib(info.Data, info.Size, bits.Data, bits.Size, image))
        BlendImage(image, r.S32(24), r.S32(28), r.S32(32), r.S32(36), (r.U8(43) & 1) != 0, static_cast<uint8_t>(r.U8(42)));
      break;
    }
    case 81: {  // StretchDIBits
      SeparateImage(r, 48, r.S32(24), r.S32(28), r.S32(72), r.S32(76), r.U32(68));
      break;
    }
    case 80: {  // SetDIBitsToDevice
      // This record has no target size, so the source's width and height at 40 and 44 serve as
      // one.
      SeparateImage(r, 48, r.S32(24), r.S32(28), r.S32(40), r.S32(44), 0x00CC0020);
      break;
    }
    default: break;
  }
}

}  // namespace

namespace {

// a x b / c rounded to the nearest, c > 0.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  const int64_t product = a * b;
  // Division cuts towards zero, so negative products are mirrored to round the same way: 7 / 2
  // gives 4 and -7 / 2 gives -4.
  return product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
}

// The size the metafile's own header gives it, at least 1 x 1: an enhanced metafile's frame
// (hundredths of a millimetre) on its reference device, a placeable Windows metafile's bounds
// at 96 pixels an inch; a Windows metafile without bounds has no frame.
void NaturalSize(const TBytes& file, bool enhanced, int32_t& width, int32_t& height) {
  int64_t w = 0, h = 0;
  if (enhanced) {
    const int64_t frameWidth = int64_t{file.S32(32)} - file.S32(24), frameHeight = int64_t{file.S32(36)} - file.S32(28);
    int64_t deviceX = file.S32(72), deviceY = file.S32(76), millimetresX = file.S32(80), millimetresY = file.S32(84);
    if (deviceX <= 0 || deviceY <= 0 || millimetresX <= 0 || millimetresY <= 0)
      deviceX = deviceY = 960, millimetresX = millimetresY = 254;  // 96 pixels an inch
    // The factor 100 is for the frame's hundredths of a millimetre. A frame 21000 wide at 960
    // pixels over 254 millimetres gives 20160000 / 25400, rounded to 794.
    w = MulDivRound(frameWidth, deviceX, millimetresX * 100);
    h = MulDivRound(frameHeight, deviceY, millimetresY * 100);
  } else if (file.U32(0) == kPlaceableKey && file.Has(0, 22) && file.U16(14) > 0) {
    // Word 14 tells how many units make an inch: bounds 2880 wide at 1440 units an inch give 2880
    // * 96 / 1440 = 192 pixels. The bounds may run either way, hence the abs.
    w = MulDivRound(std::abs(int64_t{file.S16(10)} - file.S16(6)), 96, file.U16(14));
    h = MulDivRound(std::abs(int64_t{file.S16(12)} - file.S16(8)), 96, file.U16(14));
  }
  // The lower limit turns reversed frames and missing bounds into 1; the upper one makes the cast
  // to 32 bits fit.
  width = static_cast<int32_t>(std::clamp<int64_t>(w, 1, INT32_MAX));
  height = static_cast<int32_t>(std::clamp<int64_t>(h, 1, INT32_MAX));
}

}  // namespace

std::unique_ptr<TDecodedPicture> PlayMetafile(const uint8_t* data, size_t size, int32_t width, int32_t height) {
  if (!data) return nullptr;
  const TBytes file{data, size};
  // A width of 0 asks for the file's own size and replaces the height as well, whatever was passed
  // for it. A height of 0 with a real width is refused on the next line.
  if (width == 0) NaturalSize(file, file.U32(0) == 1 && file.U32(40) == kEmfSignature, width, height);
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxPixels) return nullptr;
  // Made after the size check, because the raster is created with this size: 8192 x 8192 is just
  // within kMaxPixels.
  TPlayer player(width, height);
  const bool enhanced = file.U32(0) == 1 && file.U32(40) == kEmfSignature;
  // False means the header was not recognised, and the answer is null. Damage further on still
  // gives a picture, holding what was drawn up to there.
  if (!(enhanced ? player.PlayEnhancedMetafile(file) : player.PlayWindowsMetafile(file))) return nullptr;
  return player.Take();
}
