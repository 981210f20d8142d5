#pragma once
// Text comparison under the current text locale.
//
// Results are -1, 0 or 1. The "L" forms compare the first n characters of each text (callers
// pass n no larger than either). Until the locale layer provides collation these compare by
// character code, folding ASCII case for the case-insensitive forms.
#include <cstdint>

#include "core/Types.h"

int LangStrComp(const char* p1, const char* p2);
int LangStrIComp(const char* p1, const char* p2);
int LangStrLComp(const char* p1, const char* p2, int n);
int LangStrLIComp(const char* p1, const char* p2, int n);

// Makes a locale the text locale until the matching PopLangLocale.
void PushLangLocale(uint32_t locale);
void PopLangLocale();

// Compares two UTF-16 texts under the given locale (0 = the current text locale) in string
// sort, ignoring case when asked.
int LangCompareLocaleW(uint32_t locale, const WideString& s1, const WideString& s2, bool ignoreCase);
