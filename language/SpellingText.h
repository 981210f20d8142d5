#pragma once
// Text rules shared by the spelling checks: apostrophes and quotes, the normalised form of a
// word, and a paragraph's characters as 8-bit text.
#include <cstdint>
#include <string_view>

#include "core/Types.h"

class TDoc;
class TPar;
struct TWordSpan;

// 39, 96, 145, 146, and 180 when the language's code page gives it the same character as the
// system's ANSI code page.
// Whether 180 is an apostrophe in the language (the slow part of IsSpellingApostrophe).
bool IsAcuteAccentApostrophe(int32_t language);
// Asked for every character of every word: the common answers are given here.
inline bool IsSpellingApostrophe(uint8_t ch, int32_t language) {
  if (ch == 39 || ch == 96 || ch == 145 || ch == 146) return true;
  return ch == 180 && IsAcuteAccentApostrophe(language);
}
// CR becomes "-" and apostrophes "'"; with cutClitics, English and Dutch words longer than two
// characters lose a final "'" or their first clitic (Dutch: only "'s"); English and French
// ligatures are expanded.
AnsiString NormalizeSpellingWord(const AnsiString& word, int32_t language, bool cutClitics);
// Typographic double quotes become '"' and apostrophes "'".
AnsiString NormalizeQuotes(const AnsiString& text, int32_t language);
// One byte per character position: the character codes of the paragraph.
AnsiString ParagraphText(const TPar& par);
// The same codes in place, without a copy: valid until the paragraph changes.
std::string_view ParagraphChars(const TPar& par);
// The language of the text at a character (the user's when none is set; 1024 is no language).
int32_t LanguageAt(const TPar& par, int32_t charIndex);

// The document whose words are being checked (Zidad Uvud collects only its pending word).
void SetSpellingDocument(TDoc* doc);
TDoc* SpellingDocument();
// The span is the checked document's pending typed word.
bool IsPendingTypedWordRange(const TWordSpan& span);
// Whether the double quote nearest to the span in its paragraph of the checked document
// (looking backwards first, then forwards) is a plain '"'; false for a typographic one
// (132, 147, 148, 171, 187), for none, and without a span or a document.
bool IsStraightQuoteContext(const TWordSpan* span);
