/*
 * Answers face and character set questions about font numbers by asking FManager.
 */
#include "document/FontTableFaces.h"

#include "core/FontManager.h"

bool TFontTableFaces::SameFace(int32_t font1, int32_t font2) const { return FManager.SameFace(font1, font2); }

int32_t TFontTableFaces::CharSet(int32_t font) const { return FManager.CharsetOf(font); }
