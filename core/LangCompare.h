#pragma once
// Comparison of user text under the current text locale, in place of CompareString.
//
// The text locale starts as the user's default locale (1024). Callers bracket work on text of a
// known language with PushLangLocale / PopLangLocale. 8-bit texts are read in the ANSI code page
// of the text locale. Results are -1, 0 or 1. Main thread only (the locale is process-wide).
#include <cstdint>

#include "core/Types.h"

// The current text locale (an LCID; 1024 = the user's default).
uint32_t TextLocale();
// Saves the current locale and makes Max(locale, 1024) current: 0 and other values below 1024
// mean the user's default. PopLangLocale restores the saved one (an unmatched pop does nothing).
void PushLangLocale(uint32_t locale);
void PopLangLocale();

// Whole strings, case ignored, word sort (hyphens and apostrophes only tell equal words apart).
int LangCompareTextWords(const AnsiString& s1, const AnsiString& s2);
// Zero-terminated texts in string sort, respecting or ignoring case.
int LangStrComp(const char* p1, const char* p2);
int LangStrIComp(const char* p1, const char* p2);
int LangStrICompW(const char16_t* p1, const char16_t* p2);
// The first n characters of each text (callers pass n no larger than either).
int LangStrLComp(const char* p1, const char* p2, int n);
int LangStrLIComp(const char* p1, const char* p2, int n);
// Whole strings (their lengths) in string sort, respecting or ignoring case.
int LangCompareStr(const AnsiString& s1, const AnsiString& s2);
int LangCompareText(const AnsiString& s1, const AnsiString& s2);
// True when the zero-terminated forms are equal, case ignored.
bool LangSameText(const AnsiString& a, const AnsiString& b);

// 8-bit text read in the code page of the text locale (the user's when the locale has none).
int TextLocaleCodePage();
WideString TextLocaleToWide(const char* text, size_t length);
