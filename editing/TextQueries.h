#pragma once
// Character, word and sentence queries of a document: word navigation (Ctrl+Left, Ctrl+Right),
// the word at a position for double-click, spelling and the thesaurus, web addresses and file
// paths written in the text, sentence starts for automatic capitalisation and sentence
// selection, and the 8-bit text of spans and ranges.
//
// They work on a paragraph's character codes (one byte per character) with the character-class
// tables of core/CharClasses.h. Address and path queries only classify text: they never touch
// the file system or the network.
#include <cstdint>
#include <string_view>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;

// The range word navigation stays in: the story of the caret, or the header or footer being
// edited; while scoped flag 37 is set the three text stories together.
void GetNavigationRange(TDoc& doc, TDocRange& range);
// The UTF-16 form of the character at the index: a plain byte read in the code page of the font
// in force there (symbol fonts as 1252), a UTF-16 character record's unit, or the code itself for
// the other record characters; 0 outside the paragraph.
char16_t CharAtW(TDoc& doc, int32_t par, int32_t index);
// Below 128 the ASCII letters and digits; from 128 up the character's UTF-16 form is a letter or
// digit.
bool IsAlphanumericAt(TDoc& doc, int32_t par, int32_t index);

void PrevWordStart(TDoc& doc, const TDocPos& pos, TDocPos& result);
void NextWordStart(TDoc& doc, const TDocPos& pos, TDocPos& result);
// The word around the position; count 0 when there is none. With the option that treats
// addresses as words an address around the position is the word.
void GetWordAt(TDoc& doc, const TDocPos& pos, TDocSpan& span);
// The address at the position, or when there is none the file path there.
void GetLinkTextAt(TDoc& doc, const TDocPos& pos, TDocSpan& span);
void GetWordOrLinkAt(TDoc& doc, const TDocPos& pos, TDocSpan& span);
// A web or e-mail address written around the position (trailing punctuation left out); count 0
// when there is none.
void GetAddressAt(TDoc& doc, const TDocPos& pos, TDocSpan& span);
// A written text looks like a file path: a drive (or the root or home folder followed by a
// name), or a file name with a known extension.
bool LooksLikeFilePath(std::string_view text);
void GetFilePathAt(TDoc& doc, const TDocPos& pos, TDocSpan& span);

// The span's character codes as 8-bit text: breaks, the tab and the special spaces as blanks,
// the non-breaking hyphen as "-", the dashes as 0x97 and 0x96; other record characters dropped.
AnsiString GetWordText(TDoc& doc, const TDocSpan& span);
// The same for a range clipped to its first paragraph (up to the paragraph's ending character).
AnsiString GetRangeText(TDoc& doc, const TDocRange& range);

// The span's characters in UTF-16: plain characters in the code page of their font, record
// characters in their string forms (paragraph ends and breaks CR LF, a page break a form feed,
// objects a blank). While scoped flag 121 is set the breaks, the tab, the dashes, section breaks
// and objects are written as "^" and their find letter. With oneLine the breaks, the tab, the
// special spaces and the paragraph ends become single blanks.
WideString GetRunTextW(TDoc& doc, const TDocSpan& span, bool oneLine);
// The UTF-16 text of a range clipped to its first paragraph (its ending character left out).
WideString GetRangeTextW(TDoc& doc, const TDocRange& range, bool oneLine);
// The UTF-16 text of the whole range, paragraph ends included, with the special characters as
// "^" codes: the form in which found text is compared with the text a pattern refers to.
WideString GetRangeTextForFind(TDoc& doc, const TDocRange& range, bool oneLine);
// A paragraph's text as it names a heading: its list label first, symbol-font characters and
// other record characters as blanks, the non-breaking hyphen and the dashes as "-", upper-cased
// when the whole paragraph is in capitals or small capitals; trimmed.
WideString GetParagraphTextW(TDoc& doc, int32_t index);

// A single letter, a number or a roman numeral at the paragraph's start (or after a break)
// followed by ")" or ".": such a word does not end a sentence.
bool IsEnumerationWord(TDoc& doc, const TDocSpan& span, std::string_view text);
bool IsSentenceStart(TDoc& doc, const TDocPos& pos);
// The sentence around the position, within its paragraph.
void GetSentenceRange(TDoc& doc, const TDocPos& pos, TDocRange& range);
