#pragma once
// Character classes of document text: 256-entry tables of 0 and 1 indexed by a byte of a
// paragraph's content (where the bytes 1 to 31 stand for special-character codes), and the
// derived maps. Built once at start by BuildCharClasses (ParseCommandLine calls it); only the
// paired apostrophe calls change them afterwards.
#include <cstdint>

extern uint8_t IsDelimiterChar[256];
extern uint8_t IsDelimiterCharNoSpace[256];
extern uint8_t IsBreakCode[256];
extern uint8_t IsLineBreakChar[256];
extern uint8_t IsSentenceEndChar[256];
extern uint8_t IsBlankChar[256];
extern uint8_t DefaultSepLeft[256];
extern uint8_t DefaultSepRight[256];
extern uint8_t DefaultSepLeftFrench[256];
extern uint8_t DefaultSepRightFrench[256];
extern uint8_t IsDigitChar[256];
extern uint8_t IsPlainTextChar[256];
extern uint8_t IsNameBreakChar[256];

extern uint8_t AsciiLowerMap[256];
extern uint8_t AsciiLetterLowerMap[256];
extern uint8_t HexDigitValue[256];    // 255 for a byte that is no hexadecimal digit
extern uint8_t SpecialCodeGlyph[256];  // the character shown for a code with formatting marks
extern uint8_t AnsiToSpecialCode[256];

// With a Spanish user locale the inverted marks 161 and 191 also delimit words and separate
// on the left.
void BuildCharClasses(bool spanishUser);

bool InInvertedPunctuationSet(uint8_t c);
bool InQuoteCharSet(uint8_t c);
bool InSpellcheckSkipCodes(uint8_t c);

// In French and Italian text an apostrophe separates words for the span of a word lookup:
// callers call the first before it and the second right after.
void SplitWordsAtApostrophes();
void KeepApostrophesInWords();

// 2 for a French language (primary language 12), 1 for US English (1033), else 0: the block of
// a language-specific preset table.
int LangTableIndex(uint32_t lcid);

// The special-character code of a typographic character, 255 for any other.
uint8_t CharToSpecialCode(char16_t ch);

// The status-bar items shown by default: items 0 to 6 and 9, plus 11 and 12 on a screen at
// least 1024 pixels wide.
uint16_t DefaultStatusBarItems(int screenWidth);
