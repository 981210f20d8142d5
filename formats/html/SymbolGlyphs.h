#pragma once
// Characters of symbol fonts, which a browser or a reader cannot show from their font, drawn
// into small PNG pictures: the web-page writer and the e-book writer write an img element for
// each. One picture per character, font, size, bold, italic and colour.
#include <cstdint>
#include <string>
#include <vector>

#include "document/CharFormat.h"

struct TSymbolGlyph {
  TCharFormat Attrs{};  // font, size, bold, italic and colour; every other slot undefined
  char32_t Code = 0;
  std::string FileName;  // relative to the page
};

// The key a glyph is drawn and shared by: the attributes with every slot but font, size, bold,
// italic and colour undefined.
TCharFormat SymbolGlyphKey(const TCharFormat& attrs);

// The character drawn in black (or the key's colour) on white, as a PNG file's bytes (a palette
// picture when it has at most 256 colours). False when the font system cannot draw it.
bool RenderSymbolGlyphPng(const TCharFormat& key, char32_t code, std::vector<uint8_t>& png);

// A font of the symbol charset: as the document names it, as the face bound to it was found, or
// as the face reads single bytes (through no code page, 42). fontHeight is the document's pixel
// height of a ten-point font.
bool IsSymbolFontIndex(int32_t font, int32_t fontHeight);

// The character a code of a symbol font stands for when the font is drawn through its table of
// characters (no installed face has its own glyphs), as UTF-16; empty otherwise. The writers put
// it in the text, where a reader shows it from its own fonts, instead of a picture of it.
std::u16string MappedSymbolText(int32_t font, char32_t code, int32_t fontHeight);
// The font is drawn through its table of characters (see MappedSymbolText).
bool DrawsThroughSymbolMap(int32_t font, int32_t fontHeight);

class TSymbolGlyphCache {
public:
  // The glyph drawn before for this key and code; nullptr when there is none.
  const TSymbolGlyph* Find(const TCharFormat& key, char32_t code) const;
  const TSymbolGlyph& Add(const TCharFormat& key, char32_t code, std::string fileName);
  int32_t Count() const { return static_cast<int32_t>(FGlyphs.size()); }

private:
  std::vector<TSymbolGlyph> FGlyphs;
};
