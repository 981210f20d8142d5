/*
 * Turns one glyph outline into an 8-bit coverage bitmap with FreeType. The render function takes a
 * face from a process-wide cache, sets its size, installs a matrix for turn and slant, loads the
 * glyph, then renders it and copies the pixels out. Faces are shared between calls, so the cache's
 * lock must be held from the lookup until the last pixel is copied.
 */
#include "platform/GlyphRaster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include "platform/FontSystem.h"

namespace {

// One library and the faces opened so far, for the life of the process; faces are few (the
// fonts a drawing names).
class TFaceCache {
public:
  // Faces go before the library, because FT_Done_FreeType also destroys the faces still open in
  // it.
  ~TFaceCache() {
    for (auto& [key, face] : FFaces)
      if (face) FT_Done_Face(face);
    if (FLibrary) FT_Done_FreeType(FLibrary);
  }
  // The caller must hold Lock. A face that fails to open is stored as null, so later calls fail at
  // once without touching the file again.
  FT_Face Face(const std::string& file, int32_t index) {
    if (!FLibrary && FT_Init_FreeType(&FLibrary) != 0) {
      FLibrary = nullptr;
      return nullptr;
    }
    auto key = std::make_pair(file, index);
    auto found = FFaces.find(key);
    if (found != FFaces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FLibrary, file.c_str(), index, &face) != 0) face = nullptr;
    FFaces.emplace(std::move(key), face);
    return face;
  }
  std::mutex Lock;

private:
  FT_Library FLibrary = nullptr;
  std::map<std::pair<std::string, int32_t>, FT_Face> FFaces;
};

TFaceCache& Faces() {
  static TFaceCache cache;
  return cache;
}

}  // namespace

bool RenderGlyphCoverage(const TFontOutlineSource& source, uint32_t glyph, double angleDegrees, TGlyphCoverage& out) {
  out = TGlyphCoverage{};
  // Written as a negated comparison so that a NaN size is refused too.
  if (source.FileName.empty() || !(source.PixelSize > 0) || source.PixelSize > 4096) return false;
  TFaceCache& cache = Faces();
  std::lock_guard<std::mutex> guard(cache.Lock);
  FT_Face face = cache.Face(source.FileName, source.FaceIndex);
  if (!face) return false;
  const double stretch = source.StretchX > 0 && source.StretchX < 16 ? source.StretchX : 1;
  // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: 12 pixels become 768.
  const FT_F26Dot6 height = static_cast<FT_F26Dot6>(std::lround(source.PixelSize * 64));
  const FT_F26Dot6 width = static_cast<FT_F26Dot6>(std::lround(source.PixelSize * stretch * 64));
  if (FT_Set_Char_Size(face, width, height, 72, 72) != 0) return false;
  const double radians = angleDegrees * 3.14159265358979323846 / 180;
  FT_Matrix matrix;
  // Entries are 16.16 fixed point; a 90 degree turn gives xx 0, xy -65536 and yx 65536.
  matrix.xx = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 65536));
  matrix.xy = static_cast<FT_Fixed>(std::lround(-std::sin(radians) * 65536));
  matrix.yx = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 65536));
  matrix.yy = matrix.xx;
  if (source.Oblique) {
    // A slant of about 12 degrees before the turn.
    const FT_Fixed shear = 0x0366A;
    matrix.xy += static_cast<FT_Fixed>((static_cast<int64_t>(matrix.xx) * shear) >> 16);
    matrix.yy += static_cast<FT_Fixed>((static_cast<int64_t>(matrix.yx) * shear) >> 16);
  }
  FT_Set_Transform(face, &matrix, nullptr);
  const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0;
  // The transform stays with the cached face, so it is cleared before any return.
  FT_Set_Transform(face, nullptr, nullptr);
  if (!loaded) return false;
  if (source.Embolden && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(face->glyph);
  out.AdvanceX = face->glyph->advance.x / 64.0;
  // FreeType's y axis points up, hence the sign change.
  out.AdvanceY = -face->glyph->advance.y / 64.0;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap.rows == 0 || bitmap.width == 0;
  out.Left = face->glyph->bitmap_left;
  out.Top = face->glyph->bitmap_top;
  out.Width = static_cast<int32_t>(bitmap.width);
  out.Height = static_cast<int32_t>(bitmap.rows);
  out.Alpha.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height));
  for (int32_t y = 0; y < out.Height; ++y) {
    // Source rows lie pitch bytes apart, which can exceed the width, while Alpha is packed.
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::copy(row, row + out.Width, out.Alpha.begin() + static_cast<ptrdiff_t>(y) * out.Width);
  }
  return true;
}
