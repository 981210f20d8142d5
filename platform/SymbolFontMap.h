#pragma once
// The Unicode characters the characters of the common symbol fonts stand for. Documents keep a
// symbol font's characters as bytes of the font (or as U+F000 + byte, where such fonts keep them
// in their character map); where no installed face has the font's own glyphs, the text is drawn,
// exported and shown through these tables instead.
#include <cstdint>
#include <string_view>

// True for a font this layer has a table for: Symbol, Wingdings, Wingdings 2 and Wingdings 3
// (names compared without regard to case).
bool HasSymbolFontMap(std::string_view face);

// The character that code of the symbol font face stands for; code is a byte of the font
// (0x20..0xFF) or the same as U+F020..U+F0FF. 0 when the face has no table or the table has no
// character for the code.
char32_t SymbolFontChar(std::string_view face, uint32_t code);
