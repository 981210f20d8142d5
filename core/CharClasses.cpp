/*
 * Classifies bytes of document text through global lookup tables, so that a test costs one array
 * read. BuildCharClasses rewrites all the tables from scratch, first during static initialization
 * and again whenever it is called, so it also undoes a pending SplitWordsAtApostrophes. The small
 * functions at the end answer from short fixed lists and need no tables. The tables are plain
 * shared state without locking.
 */
#include "core/CharClasses.h"

#include <cstring>
#include <initializer_list>

uint8_t IsDelimiterChar[256];
uint8_t IsDelimiterCharNoSpace[256];
uint8_t IsBreakCode[256];
uint8_t IsLineBreakChar[256];
uint8_t IsSentenceEndChar[256];
uint8_t IsBlankChar[256];
uint8_t DefaultSepLeft[256];
uint8_t DefaultSepRight[256];
uint8_t DefaultSepLeftFrench[256];
uint8_t DefaultSepRightFrench[256];
uint8_t IsDigitChar[256];
uint8_t IsPlainTextChar[256];
uint8_t IsNameBreakChar[256];
uint8_t AsciiLowerMap[256];
uint8_t AsciiLetterLowerMap[256];
uint8_t HexDigitValue[256];
uint8_t SpecialCodeGlyph[256];
uint8_t AnsiToSpecialCode[256];

namespace {

// Members as single values and inclusive ranges {from, to}.
struct TRange {
  // The implicit one-number constructor lets single bytes and ranges mix in one list. A lone range
  // needs double braces: {{2, 8}} is seven members, while {2, 8} would be just two.
  int From, To;
  TRange(int v) : From(v), To(v) {}  // NOLINT: a single member
  TRange(int from, int to) : From(from), To(to) {}
};

void Fill(uint8_t* table, std::initializer_list<TRange> members) {
  std::memset(table, 0, 256);
  for (const TRange& r : members)
    for (int c = r.From; c <= r.To; ++c) table[c] = 1;
}

}  // namespace

void BuildCharClasses(bool spanishUser) {
  Fill(IsDelimiterChar, {{2, 15}, 17, {19, 21}, {32, 37}, {40, 47}, {58, 64}, {91, 95}, {123, 126}, 128, 130, 132, 133,
                         147, 148, 153, 169, 171, 174, 187});
  Fill(IsBreakCode, {{2, 8}});
  Fill(IsLineBreakChar, {9, {14, 16}, {19, 21}, 32, 45});
  Fill(IsSentenceEndChar, {33, 46, 63});
  Fill(IsBlankChar, {{2, 9}, 12, {19, 21}, 32});
  Fill(DefaultSepLeft, {{2, 9}, 12, 13, {19, 21}, 32, 35, 36, 40, 42, 43, 45, 47, 61, 64, 91, 94, 95, 123, 126, 128, 132,
                        147, 171});
  Fill(DefaultSepRight, {{2, 9}, 12, 13, 17, {19, 21}, 32, 33, 37, {41, 47}, 58, 59, 63, 64, {93, 95}, 125, 126, 130,
                         148, 187});
  Fill(DefaultSepLeftFrench, {{2, 9}, 12, 13, {19, 21}, 32, 35, 40, 42, 43, 45, 47, 61, 64, 91, 94, 95, 123, 126, 132, 147});
  Fill(DefaultSepRightFrench, {{2, 9}, 12, 13, 17, {19, 21}, 32, {41, 47}, 59, 61, 64, {93, 95}, 125, 126, 130, 148});
  Fill(IsDigitChar, {{48, 57}});
  Fill(IsPlainTextChar, {{32, 91}, {93, 122}, 124, {126, 149}, {152, 159}, {161, 255}});
  Fill(IsNameBreakChar, {34, 42, 47, 58, 60, 62, 63, {91, 93}, {123, 125}, 132, 147, 148, 171, 187});
  // These additions must come after Fill, which clears its table, and before the copy below, so
  // that IsDelimiterCharNoSpace receives them too.
  if (spanishUser) {
    IsDelimiterChar[161] = IsDelimiterChar[191] = 1;
    DefaultSepLeft[161] = DefaultSepLeft[191] = 1;
  }
  std::memcpy(IsDelimiterCharNoSpace, IsDelimiterChar, 256);
  IsDelimiterCharNoSpace[32] = 0;

  for (int c = 0; c < 256; ++c) {
    AsciiLowerMap[c] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // A byte that is no ASCII letter maps to 0, so the result doubles as a letter test.
    AsciiLetterLowerMap[c] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : (c >= 'a' && c <= 'z' ? c : 0));
    // The whole map gets the no-digit mark first; the two loops below then overwrite the digits
    // and both letter cases.
    HexDigitValue[c] = 255;
  }
  for (int i = 0; i < 10; ++i) HexDigitValue['0' + i] = static_cast<uint8_t>(i);
  for (int i = 0; i < 6; ++i) HexDigitValue['a' + i] = HexDigitValue['A' + i] = static_cast<uint8_t>(10 + i);

  std::memset(SpecialCodeGlyph, 0, 256);
  SpecialCodeGlyph[2] = 182;
  SpecialCodeGlyph[4] = SpecialCodeGlyph[5] = 164;
  SpecialCodeGlyph[12] = 176;
  SpecialCodeGlyph[13] = 150;
  SpecialCodeGlyph[14] = 151;
  SpecialCodeGlyph[15] = 150;
  SpecialCodeGlyph[16] = 45;

  // Here 0 means that a byte has no code, whereas CharToSpecialCode reports that with 255.
  std::memset(AnsiToSpecialCode, 0, 256);
  AnsiToSpecialCode[9] = 9;
  AnsiToSpecialCode[11] = 7;
  AnsiToSpecialCode[12] = 8;
  AnsiToSpecialCode[15] = 6;
  AnsiToSpecialCode[16] = 13;
  AnsiToSpecialCode[31] = 16;
  AnsiToSpecialCode[150] = 15;
  AnsiToSpecialCode[151] = 14;
  AnsiToSpecialCode[160] = 12;
}

bool InInvertedPunctuationSet(uint8_t c) { return c == 161 || c == 191; }

bool InQuoteCharSet(uint8_t c) {
  for (const uint8_t q : {34, 39, 96, 132, 145, 146, 147, 148, 171, 187})
    if (c == q) return true;
  return false;
}

bool InSpellcheckSkipCodes(uint8_t c) {
  for (const uint8_t q : {2, 3, 4, 5, 10, 11, 16, 17})
    if (c == q) return true;
  return false;
}

void SplitWordsAtApostrophes() {
  // Both delimiter tables change together so that they keep differing only at the space.
  for (const int c : {39, 96, 145, 146}) IsDelimiterChar[c] = IsDelimiterCharNoSpace[c] = 1;
}

void KeepApostrophesInWords() {
  // BuildCharClasses leaves these four bytes at 0, so clearing them restores exactly the built
  // state.
  for (const int c : {39, 96, 145, 146}) IsDelimiterChar[c] = IsDelimiterCharNoSpace[c] = 0;
}

int LangTableIndex(uint32_t lcid) {
  // The low ten bits hold the primary language, so 1036 and 3084 both reduce to 12 and give 2,
  // while 2057 gives 0.
  if ((lcid & 1023) == 12) return 2;
  return lcid == 1033 ? 1 : 0;
}

uint8_t CharToSpecialCode(char16_t ch) {
  switch (ch) {
    case 9: return 9;
    case 150: case 8211: return 15;
    case 151: case 8212: return 14;
    case 160: return 12;
    case 173: case 8209: return 13;
    case 8194: return 19;
    case 8195: return 20;
    case 8197: return 21;
    default: return 255;
  }
}

uint16_t DefaultStatusBarItems(int screenWidth) {
  // A width of 1280 gives 0x1A7F, a width of 800 gives 0x027F.
  return static_cast<uint16_t>(0x027F | (screenWidth >= 1024 ? 0x1800 : 0));
}

namespace {
// The tables hold their values from the start, before the command line is parsed.
const bool kBuilt = (BuildCharClasses(false), true);
}  // namespace
