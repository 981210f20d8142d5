#pragma once
// The glyph a font file itself gives a character, read with FreeType apart from the font system,
// to check which glyph the program measured or painted.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "platform/FontSystem.h"

namespace testsupport {

// The glyph index of a character in the face a font is drawn from; 0 when it has none.
inline uint32_t FontFileGlyph(const TFontOutlineSource& source, char32_t ch) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face = nullptr;
  uint32_t glyph = 0;
  if (FT_New_Face(library, source.FileName.c_str(), source.FaceIndex, &face) == 0) {
    glyph = FT_Get_Char_Index(face, ch);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return glyph;
}

}  // namespace testsupport
