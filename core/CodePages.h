#pragma once
// Code pages and charsets of document text: which Windows code page can hold a character, the
// user's ANSI code page, conversions that keep one byte per character position, UTF-8 and the
// Macintosh character set.
#include <cstdint>
#include <vector>

#include "core/Types.h"

struct TFontRequest;

// The user's ANSI code page and charset are UserAnsiCodePage and UserCharset of
// core/GlobalObjects.h, fixed at start-up.

// Set by the Word-format readers while they convert text: the characters U+0096, U+0097 and
// U+00A0 then belong to no code page (see CodePageForChar).
extern bool SpecialCharsApart;

// The locale's default ANSI code page (from the low 16 bits of lcid); 0 when unknown.
int LocaleCodePage(uint32_t lcid);
// The GDI charset of LocaleCodePage; 0 when that page has none. With useSystemCharset a result of
// 0 (ANSI) becomes the charset of the user's ANSI code page.
int LocaleCharset(uint32_t lcid, bool useSystemCharset);
// Asks a font for the charset of a language (LocaleCharset without the system replacement).
void SetFontCharsetForLang(TFontRequest& font, uint32_t lcid);
// The code page of a GDI charset (UserAnsiCodePage when it has none) and back (UserCharset).
int CharsetToCodePage(int charset);
int CodePageToCharset(int codePage);

// The single-byte Windows code page (1250 to 1257) that holds a UTF-16 character; defaultCodePage
// for a character none of them is chosen for.
int CodePageForChar(char16_t ch, int defaultCodePage);
// The code page most of the characters from 128 up among the first len need (ties: the lower
// number); defaultCodePage when none of them is claimed by a code page.
int BestCodePage(const char16_t* text, int len, int defaultCodePage);

// Conversions into document positions: len UTF-16 units become exactly len bytes at dst (a unit
// the code page cannot hold as one byte becomes "?").
// Converts in BestCodePage (default UserAnsiCodePage) and returns the code page used.
int WideToAnsiBestCodePage(const char16_t* text, char* dst, int len);
// Cuts the text into maximal runs of one CodePageForChar and converts each in its page (a run no
// page claims in UserAnsiCodePage). runEnds gets each run's end index and codePages its page, with
// kUndefined for a run no page claims. Both lists are cleared first.
void WideToAnsiRuns(const char16_t* text, char* dst, int len, std::vector<int>& runEnds, std::vector<int>& codePages);

// Whole-text conversions in a code page (0 = the user's ANSI code page). In a single-byte page
// every UTF-16 unit gives one byte; in a double-byte page characters take the bytes they need.
// Returns the number of bytes written; an unknown page writes nothing.
int WideToAnsiCP(const WideString& text, int codePage, AnsiString& out);
void AnsiToWideCP(const AnsiString& text, int codePage, WideString& out);

// UTF-8. The writer encodes a surrogate pair as one four-byte character and a lone surrogate as
// U+FFFD; dst must have room for three bytes per unit. byteLen is the length of src in bytes.
int WideToUtf8Buf(const char16_t* src, char* dst, int byteLen);
void WideToUtf8(const WideString& text, AnsiString& out);
// Text in the user's ANSI code page as UTF-8.
AnsiString UserAnsiToUtf8(const AnsiString& ansi);
// Text between the user's ANSI code page and UTF-16 (a character the page cannot hold becomes
// "?"), and between UTF-8 and UTF-16.
WideString UserAnsiToWide(const AnsiString& ansi);
AnsiString WideToUserAnsi(const WideString& wide);
WideString Utf8ToWideString(const AnsiString& utf8);
AnsiString WideToUtf8String(const WideString& wide);
// The reader stops at a zero byte or the end of the text, decodes one- to four-byte characters
// (four bytes give a surrogate pair), skips four bytes at any other byte and stops at a sequence
// cut off by the end.
void Utf8ToWide(const AnsiString& text, WideString& out);

// Text in the Macintosh character set, byte by byte into Windows-1252.
extern const uint8_t MacToAnsiTable[256];
void MacToAnsi(const char* src, char* dst, int count);
