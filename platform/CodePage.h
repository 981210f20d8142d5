#pragma once
// Windows code pages on ICU: conversions between code-page bytes and UTF-16 that behave like the
// system conversions documents were written with, and the GDI charset <-> code page tables.
//
// Supported pages: the Windows ANSI pages 1250-1258 and 874, the double-byte pages 932 (Shift JIS
// as Windows extends it), 936, 949 and 950, the DOS pages 437, 737, 775, 850, 852, 857 and 866,
// Mac Roman (10000), the symbol page (42: byte b <-> U+F000 + b from 0x20 up, as symbol fonts are
// addressed) and UTF-8 (65001). Page 0 and other page numbers are not valid here: callers
// resolve "the user's ANSI code page" themselves.
#include <string>
#include <string_view>

inline constexpr int kCodePageSymbol = 42;
inline constexpr int kCodePageUtf8 = 65001;
inline constexpr int kCodePageMacRoman = 10000;

bool IsValidCodePage(int codePage);
// True for the pages whose characters may take two bytes (932, 936, 949, 950, 65001).
bool IsMultiByteCodePage(int codePage);
// True when the byte starts a two-byte character of a double-byte page (false for other pages).
bool IsDbcsLeadByte(int codePage, unsigned char byte);

// Decodes bytes: every byte of a single-byte page gives one UTF-16 unit (bytes the page leaves
// undefined give U+FFFD); in the double-byte pages and UTF-8 an invalid or cut-off sequence gives
// U+FFFD. An invalid page gives an empty result.
std::u16string CodePageToWide(int codePage, std::string_view bytes);

// Encodes UTF-16 text using only the page's exact mappings: a character without one (and a lone
// surrogate) becomes defaultChar and sets *usedDefault; nothing is approximated by a look-alike.
// A surrogate pair is one character. UTF-8 never needs the default except for lone surrogates.
// An invalid page gives an empty result.
std::string WideToCodePage(int codePage, std::u16string_view text, char defaultChar = '?',
                          bool* usedDefault = nullptr);

// True when the page holds the UTF-16 unit exactly (as one character of its own).
bool CodePageHasChar(int codePage, char16_t ch);

// GDI charsets (font character sets) and their code pages, from the published Windows table.
// CharsetCodePage gives 0 for a charset without a code page (DEFAULT_CHARSET, OEM_CHARSET, unknown
// values); CodePageCharset gives -1 for a page without a charset.
int CharsetCodePage(int charset);
int CodePageCharset(int codePage);
