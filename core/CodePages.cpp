/*
 * Converts text between UTF-16, Windows code pages, UTF-8 and the Macintosh set. CodePageForChar
 * picks a page for one character; BestCodePage takes a vote over its answers, and WideToAnsiRuns
 * cuts the text wherever the answer changes. Both conversions into document positions end in
 * UnitsToBytes, which keeps byte and unit indexes equal. The string helpers at the end wrap the
 * buffer conversions. Results depend on the global user code page and on SpecialCharsApart, so
 * these must be set before converting.
 */
#include "core/CodePages.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/GlobalObjects.h"
#include "platform/CodePage.h"
#include "platform/FontSystem.h"
#include "platform/Locale.h"
#include "platform/Utf8.h"

// While this is set, WideToAnsiRuns gives the three characters runs of their own: "a", U+00A0, "b"
// yields the ends 1, 2, 3 and the pages 1252, kUndefined, 1252.
bool SpecialCharsApart = false;

namespace {

// Folds a missing charset into 0, which is also the ANSI charset, so callers cannot tell the two
// apart.
int CharsetOrZero(int codePage) {
  const int charset = CodePageCharset(codePage);
  return charset < 0 ? 0 : charset;
}

// Both ends are inclusive. The ranges must stay sorted and must not overlap, because
// CodePageForChar looks only at the last range that starts at or before the character.
struct TCharRange {
  char16_t First;
  char16_t Last;
  int16_t CodePage;
};

// Which single-byte code page holds a character, sorted by character.
constexpr TCharRange kCharPages[] = {
    {0x0000, 0x00FF, 1252}, {0x0100, 0x0101, 1257}, {0x0102, 0x0107, 1250}, {0x010C, 0x010F, 1250},
    {0x0110, 0x0110, 1252}, {0x0111, 0x0111, 1250}, {0x0112, 0x0113, 1257}, {0x0116, 0x0117, 1257},
    {0x0118, 0x011B, 1250}, {0x011E, 0x011F, 1254}, {0x0122, 0x0123, 1257}, {0x012A, 0x012B, 1257},
    {0x012E, 0x012F, 1257}, {0x0130, 0x0131, 1254}, {0x0136, 0x0137, 1257}, {0x0139, 0x013A, 1250},
    {0x013B, 0x013C, 1257}, {0x013D, 0x013E, 1250}, {0x0141, 0x0144, 1250}, {0x0145, 0x0146, 1257},
    {0x0147, 0x0148, 1250}, {0x014C, 0x014D, 1257}, {0x0150, 0x0151, 1250}, {0x0152, 0x0153, 1252},
    {0x0154, 0x0155, 1250}, {0x0156, 0x0157, 1257}, {0x0158, 0x015B, 1250}, {0x015E, 0x015F, 1250},
    {0x0160, 0x0161, 1252}, {0x0162, 0x0165, 1250}, {0x016A, 0x016B, 1257}, {0x016E, 0x0171, 1250},
    {0x0172, 0x0173, 1257}, {0x0178, 0x0178, 1252}, {0x0179, 0x017C, 1250}, {0x017D, 0x017E, 1252},
    {0x0189, 0x0189, 1252}, {0x0191, 0x0192, 1252}, {0x02BB, 0x02BB, 1250}, {0x02C6, 0x02C6, 1252},
    {0x02C7, 0x02C7, 1250}, {0x02C9, 0x02CA, 1252}, {0x02D8, 0x02D9, 1250}, {0x02DA, 0x02DA, 1252},
    {0x02DB, 0x02DB, 1250}, {0x02DC, 0x02DC, 1252}, {0x02DD, 0x02DD, 1250}, {0x0301, 0x0301, 1252},
    {0x0303, 0x0303, 1254}, {0x0304, 0x0305, 1252}, {0x0306, 0x0307, 1250}, {0x0308, 0x0308, 1252},
    {0x030A, 0x030A, 1252}, {0x030C, 0x030C, 1250}, {0x030D, 0x030D, 1253}, {0x030E, 0x030E, 1254},
    {0x0327, 0x0327, 1252}, {0x0384, 0x0386, 1253}, {0x0388, 0x038A, 1253}, {0x038C, 0x038C, 1253},
    {0x038E, 0x03CE, 1253}, {0x0401, 0x040C, 1251}, {0x040E, 0x044F, 1251}, {0x0451, 0x045C, 1251},
    {0x045E, 0x045F, 1251}, {0x0490, 0x0491, 1251}, {0x05B0, 0x05C3, 1255}, {0x05D0, 0x05EA, 1255},
    {0x05F0, 0x05F4, 1255}, {0x060C, 0x060C, 1256}, {0x061B, 0x061B, 1256}, {0x061F, 0x061F, 1256},
    {0x0621, 0x063A, 1256}, {0x0640, 0x0652, 1256}, {0x0679, 0x0679, 1256}, {0x067E, 0x067E, 1256},
    {0x0686, 0x0686, 1256}, {0x0688, 0x0688, 1256}, {0x0691, 0x0691, 1256}, {0x0698, 0x0698, 1256},
    {0x06A9, 0x06A9, 1256}, {0x06AF, 0x06AF, 1256}, {0x06BA, 0x06BA, 1256}, {0x06BE, 0x06BE, 1256},
    {0x06C1, 0x06C1, 1256}, {0x06CC, 0x06CC, 1256}, {0x06D2, 0x06D2, 1256}, {0x2018, 0x2019, 1252},
    {0x201C, 0x201E, 1252}, {0x2026, 0x2026, 1252}, {0x20AC, 0x20AC, 1252},
};

// One byte per unit: a unit the page cannot hold as exactly one byte becomes "?".
void UnitsToBytes(int codePage, const char16_t* text, char* dst, int len) {
  if (len <= 0) return;
  // A multi-byte page goes straight to the loop below, where a character that takes two bytes
  // becomes "?" instead of shifting all later positions.
  if (!IsMultiByteCodePage(codePage)) {
    // ASCII is the same in every single-byte page: most text needs no converter at all.
    if (std::all_of(text, text + len, [](char16_t c) { return c < 0x80; })) {
      std::transform(text, text + len, dst, [](char16_t c) { return static_cast<char>(c); });
      return;
    }
    const std::string bytes = WideToCodePage(codePage, std::u16string_view(text, static_cast<size_t>(len)));
    // Only a result of the same length is taken, since dst has room for exactly len bytes and byte
    // i must stand for unit i. Any other length falls through to the loop.
    if (bytes.size() == static_cast<size_t>(len)) {
      std::copy(bytes.begin(), bytes.end(), dst);
      return;
    }
  }
  for (int i = 0; i < len; ++i) {
    const std::string one = WideToCodePage(codePage, std::u16string_view(text + i, 1));
    dst[i] = one.size() == 1 ? one[0] : '?';
  }
}

int ResolveCodePage(int codePage) { return codePage == 0 ? UserAnsiCodePage : codePage; }

}  // namespace

// The upper 16 bits of a locale identifier carry the sort order, which has no bearing on the code
// page.
int LocaleCodePage(uint32_t lcid) { return LcidAnsiCodePage(lcid & 0xFFFF); }

int LocaleCharset(uint32_t lcid, bool useSystemCharset) {
  int charset = CharsetOrZero(LocaleCodePage(lcid));
  // A 0 may mean a real ANSI charset or none at all; both are replaced here.
  if (charset == 0 && useSystemCharset) charset = CharsetOrZero(UserAnsiCodePage);
  return charset;
}

void SetFontCharsetForLang(TFontRequest& font, uint32_t lcid) {
  font.Charset = static_cast<uint8_t>(LocaleCharset(lcid, false));
}

int CharsetToCodePage(int charset) {
  const int cp = CharsetCodePage(charset);
  return cp != 0 ? cp : UserAnsiCodePage;
}

int CodePageToCharset(int codePage) {
  const int charset = CodePageCharset(codePage);
  return charset >= 0 ? charset : UserCharset;
}

int CodePageForChar(char16_t ch, int defaultCodePage) {
  if (ch < 0x80) return 1252;  // the table's first range, without the search
  // Tested before the table, whose first range would claim these characters for 1252 whatever the
  // flag says.
  if (ch == 0x0096 || ch == 0x0097 || ch == 0x00A0) return SpecialCharsApart ? defaultCodePage : 1252;
  const auto* end = std::end(kCharPages);
  // Finds the first range starting after ch; the one before it is the only candidate. For U+0416
  // that is the range starting at 0x0451, and stepping back gives 0x040E to 0x044F, page 1251.
  // U+0108 lands on 0x0102 to 0x0107, lies past its end and gets the default.
  const auto* it = std::upper_bound(std::begin(kCharPages), end, ch,
                                    [](char16_t c, const TCharRange& r) { return c < r.First; });
  if (it == std::begin(kCharPages)) return defaultCodePage;
  --it;
  // A page is the character's only when it has a byte for it: the ranges name the page that
  // shows the character's script, and a few letters of a script are missing from its page
  // (U+06CC, the Persian yeh, from 1256). Such a character stays UTF-16, as one no page claims.
  return ch <= it->Last && CodePageHasChar(it->CodePage, ch) ? it->CodePage : defaultCodePage;
}

int BestCodePage(const char16_t* text, int len, int defaultCodePage) {
  // Counts for 1250 .. 1257.
  std::array<int, 8> counts{};
  for (int i = 0; i < len; ++i) {
    // ASCII fits every page counted here, so it gets no vote; otherwise the 1252 that
    // CodePageForChar returns for it would outweigh the letters that matter.
    if (text[i] < 128) continue;
    // The default 0 falls outside 1250 to 1257, so an unclaimed character is not counted.
    const int cp = CodePageForChar(text[i], 0);
    if (cp >= 1250 && cp <= 1257) ++counts[static_cast<size_t>(cp - 1250)];
  }
  // Scanning upwards and replacing only on a strictly larger count makes the lower page win a tie:
  // three characters each for 1250 and 1251 give 1250.
  int best = -1;
  for (size_t k = 0; k < counts.size(); ++k)
    if (counts[k] > 0 && (best < 0 || counts[k] > counts[static_cast<size_t>(best)])) best = static_cast<int>(k);
  return best < 0 ? defaultCodePage : 1250 + best;
}

int WideToAnsiBestCodePage(const char16_t* text, char* dst, int len) {
  const int cp = BestCodePage(text, len, UserAnsiCodePage);
  UnitsToBytes(cp, text, dst, len);
  return cp;
}

// Each pass consumes at least one unit, so the loop ends, and empty text leaves both lists empty.
// ASCII counts as 1252 and therefore splits text of other pages: "ab" followed by U+0416 gives the
// ends 2, 3 and the pages 1252, 1251.
void WideToAnsiRuns(const char16_t* text, char* dst, int len, std::vector<int>& runEnds, std::vector<int>& codePages) {
  runEnds.clear();
  codePages.clear();
  int start = 0;
  while (start < len) {
    const int cp = CodePageForChar(text[start], 0);
    int end = start + 1;
    while (end < len && CodePageForChar(text[end], 0) == cp) ++end;
    // One byte per unit lets the same start index serve source and target. Page 0 only marks an
    // unclaimed run and must not reach the converter.
    UnitsToBytes(cp != 0 ? cp : UserAnsiCodePage, text + start, dst + start, end - start);
    runEnds.push_back(end);
    codePages.push_back(cp != 0 ? cp : kUndefined);
    start = end;
  }
}

int WideToAnsiCP(const WideString& text, int codePage, AnsiString& out) {
  codePage = ResolveCodePage(codePage);
  // Cleared before the page is checked, so an unknown page leaves an empty result and not the
  // caller's old text.
  out.clear();
  if (!IsValidCodePage(codePage)) return 0;
  if (IsMultiByteCodePage(codePage)) {
    // Here the result may be longer than the text, so byte positions no longer match unit
    // positions.
    out = WideToCodePage(codePage, text);
  } else {
    out.resize(text.size());
    UnitsToBytes(codePage, text.data(), out.data(), static_cast<int>(text.size()));
  }
  return static_cast<int>(out.size());
}

void AnsiToWideCP(const AnsiString& text, int codePage, WideString& out) {
  out = CodePageToWide(ResolveCodePage(codePage), text);
}

int WideToUtf8Buf(const char16_t* src, char* dst, int byteLen) {
  // An odd last byte is dropped: 5 bytes count as 2 units.
  const size_t units = static_cast<size_t>(byteLen / 2);
  int n = 0;
  // NextUtf16Char moves i on by one unit or by a surrogate pair, which is why the loop header has
  // no step.
  for (size_t i = 0; i < units;) n += EncodeUtf8(NextUtf16Char(src, units, i), dst + n);
  return n;
}

void WideToUtf8(const WideString& text, AnsiString& out) {
  // Three bytes per unit is the worst case: a single unit needs at most three, and a surrogate
  // pair needs four for its two units. The surplus is cut off afterwards.
  out.assign(text.size() * 3, '\0');
  const int n = WideToUtf8Buf(text.data(), out.data(), static_cast<int>(text.size() * 2));
  out.resize(static_cast<size_t>(n));
}

void Utf8ToWide(const AnsiString& text, WideString& out) {
  out.clear();
  // Without a zero byte find returns npos, the largest size_t, so the minimum is the text size.
  const size_t end = std::min(text.size(), text.find('\0'));
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  size_t i = 0;
  while (i < end) {
    const unsigned b = byte(i);
    size_t follow;
    unsigned cp;
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      follow = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      follow = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      follow = 3;
      cp = b & 0x07;
    } else {
      i += 4;  // a stray continuation byte or an impossible lead
      continue;
    }
    // The last byte needed is at i + follow and must lie before end. Characters decoded so far
    // stay in the output.
    if (i + follow >= end) break;  // cut off by the end
    // Each following byte adds its low six bits: E2 82 AC starts with 2, becomes 0x82 and then
    // 0x20AC.
    for (size_t k = 1; k <= follow; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    // Moves on before the range check below, whose continue would otherwise meet the same bytes
    // again forever.
    i += follow + 1;
    if (follow == 3) {
      if (cp < 0x10000 || cp > 0x10FFFF) continue;  // no character
      // The remaining 20 bits split into two halves of ten: U+1F600 leaves 0xF600, which gives
      // D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

// The mapping is not reversible, as different bytes can share a result: 161 and 176 both give 176.
const uint8_t MacToAnsiTable[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,
    20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,
    40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,
    60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 127,
    196, 197, 199, 201, 209, 214, 220, 225, 224, 226, 228, 227, 229, 231, 233, 232,  // 128
    234, 235, 237, 236, 238, 239, 241, 243, 242, 244, 246, 245, 250, 249, 251, 252,  // 144
    160, 176, 162, 163, 167, 165, 182, 223, 174, 169, 170, 180, 168, 173, 198, 216,  // 160
    176, 177, 178, 179, 165, 181, 182, 183, 184, 185, 186, 170, 186, 189, 230, 248,  // 176
    191, 161, 172, 195, 196, 197, 198, 171, 187, 201, 160, 192, 195, 213, 206, 207,  // 192
    208, 209, 210, 211, 212, 213, 247, 215, 255, 217, 218, 164, 220, 221, 222, 223,  // 208
    224, 183, 226, 227, 228, 194, 202, 193, 203, 200, 205, 206, 207, 204, 211, 212,  // 224
    240, 210, 218, 219, 217, 245, 246, 247, 175, 249, 250, 251, 184, 253, 254, 255,  // 240
};

void MacToAnsi(const char* src, char* dst, int count) {
  // The unsigned cast keeps bytes from 128 up from becoming negative indexes where char is signed.
  // Each byte is read before its own position is written, so src and dst may be the same buffer.
  for (int i = 0; i < count; ++i) dst[i] = static_cast<char>(MacToAnsiTable[static_cast<unsigned char>(src[i])]);
}

// Goes through UTF-16, as there is no direct route between the two encodings here.
AnsiString UserAnsiToUtf8(const AnsiString& ansi) {
  WideString wide;
  AnsiToWideCP(ansi, UserAnsiCodePage, wide);
  AnsiString utf8;
  WideToUtf8(wide, utf8);
  return utf8;
}

WideString UserAnsiToWide(const AnsiString& ansi) {
  WideString wide;
  AnsiToWideCP(ansi, UserAnsiCodePage, wide);
  return wide;
}

// In a double-byte user page the result can have more bytes than wide has units.
AnsiString WideToUserAnsi(const WideString& wide) {
  AnsiString ansi;
  WideToAnsiCP(wide, UserAnsiCodePage, ansi);
  return ansi;
}

WideString Utf8ToWideString(const AnsiString& utf8) {
  WideString wide;
  Utf8ToWide(utf8, wide);
  return wide;
}

AnsiString WideToUtf8String(const WideString& wide) {
  AnsiString utf8;
  WideToUtf8(wide, utf8);
  return utf8;
}
