#pragma once
// Builders of small picture files for the picture tests.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/Bitmap.h"

namespace picturetests {

using Bytes = std::vector<uint8_t>;

inline void PutBE32(Bytes& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

inline Bytes Deflate(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

// A PNG chunk with its length and a correct CRC (or a wrong one when asked).
inline void Chunk(Bytes& png, const char* type, const Bytes& data, bool wrongCrc = false) {
  PutBE32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
  if (wrongCrc) crc ^= 1;
  PutBE32(png, static_cast<uint32_t>(crc));
}

inline Bytes Signature() { return {137, 80, 78, 71, 13, 10, 26, 10}; }

inline Bytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace = 0) {
  Bytes h;
  PutBE32(h, width);
  PutBE32(h, height);
  h.insert(h.end(), {depth, colorType, 0, 0, interlace});
  return h;
}

// A whole PNG: header, the extra chunks given as (type, data), the deflated rows (each already
// with its filter byte) and IEND.
inline Bytes MakePng(const Bytes& header, const Bytes& rows,
                     const std::vector<std::pair<std::string, Bytes>>& extra = {}) {
  Bytes png = Signature();
  Chunk(png, "IHDR", header);
  for (const auto& [type, data] : extra) Chunk(png, type.c_str(), data);
  Chunk(png, "IDAT", Deflate(rows));
  Chunk(png, "IEND", {});
  return png;
}

inline std::span<const uint8_t> Span(const Bytes& b) { return {b.data(), b.size()}; }

// Reads a file with a picture class; raises what the reader raises.
template <typename Image>
Image LoadPicture(const Bytes& file) {
  Image image;
  image.LoadFromStream(Span(file));
  return image;
}

// The reason a picture class refuses a file; "accepted" when it reads it.
template <typename Image>
std::string RefusalOf(const Bytes& file) {
  try {
    LoadPicture<Image>(file);
  } catch (const EPictureAbort& abort) {
    return abort.what();
  }
  return "accepted";
}

// A bitmap written by a picture class's writer.
template <typename Image>
Bytes SavePicture(const TBitmap& bitmap) {
  Image writer;
  static_cast<TBitmap&>(writer) = bitmap;
  Bytes out;
  writer.SaveToStream(out);
  return out;
}

// Where two bitmaps first show different colours ("" when they have the same size and colours).
inline std::string FirstDifference(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "the sizes differ";
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (a.PixelColor(x, y) != b.PixelColor(x, y)) return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return "";
}

// A bitmap with pixels from a deterministic generator.
inline TBitmap RandomBitmap(int32_t width, int32_t height, int32_t bits, uint32_t seed) {
  TBitmap bitmap;
  bitmap.SetFormat(width, height, bits);
  uint32_t state = seed;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (auto& e : bitmap.Palette) e = {uint8_t(next()), uint8_t(next()), uint8_t(next())};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      bitmap.SetPixel(x, y, bits == 24 ? next() & 0xFFFFFF : next() & ((1u << bits) - 1));
  return bitmap;
}

}  // namespace picturetests
