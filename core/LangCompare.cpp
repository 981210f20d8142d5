/*
 * Compares user text by the rules of a current locale that callers can switch for a while. The
 * 8-bit functions work out their lengths and flags and pass them to Compare, which converts both
 * texts to UTF-16 in the locale's code page and calls the platform's collation. The current locale
 * is one global with a stack of saved values behind it, so pushes and pops must be paired.
 * TextLocaleCodePage also serves the case mapping.
 */
#include "core/LangCompare.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Locale.h"

namespace {

uint32_t gTextLocale = kLocaleUserDefault;

std::vector<uint32_t>& LocaleStack() {
  static std::vector<uint32_t> stack;
  return stack;
}

int Compare(const char* p1, size_t n1, const char* p2, size_t n2, unsigned flags) {
  return CompareStringLocale(TextLocale(), TextLocaleToWide(p1, n1), TextLocaleToWide(p2, n2), flags);
}

// Cuts a string at its first embedded zero: five bytes "ab", zero, "cd" give 2.
size_t ZeroTerminatedLength(const AnsiString& s) { return std::min(s.size(), std::strlen(s.c_str())); }

// n may exceed a text only by caller error: never read past its terminating zero.
size_t Bounded(const char* p, int n) { return n <= 0 ? 0 : strnlen(p, static_cast<size_t>(n)); }

}  // namespace

uint32_t TextLocale() { return gTextLocale; }

void PushLangLocale(uint32_t locale) {
  LocaleStack().push_back(gTextLocale);
  // The comparison is unsigned, so 0x80000000 counts as large and is kept, while 0 becomes 1024.
  gTextLocale = std::max(locale, kLocaleUserDefault);
}

void PopLangLocale() {
  if (LocaleStack().empty()) return;
  gTextLocale = LocaleStack().back();
  LocaleStack().pop_back();
}

int TextLocaleCodePage() {
  // Asked for every case mapping and comparison: the locale tables are consulted once per locale
  // (and user default, which the pseudo-locale 1024 follows).
  thread_local uint32_t lastLocale = 0xFFFFFFFF;
  thread_local uint32_t lastUserDefault = 0;
  thread_local int lastCodePage = 0;
  const uint32_t userDefault = UserDefaultLcid();
  if (gTextLocale != lastLocale || userDefault != lastUserDefault) {
    lastCodePage = LocaleCodePage(gTextLocale);
    lastLocale = gTextLocale;
    lastUserDefault = userDefault;
  }
  // The cache holds the raw answer, 0 included, and the fallback is applied afresh on each call,
  // so it follows the current UserAnsiCodePage.
  return lastCodePage != 0 ? lastCodePage : UserAnsiCodePage;
}

WideString TextLocaleToWide(const char* text, size_t length) {
  return CodePageToWide(TextLocaleCodePage(), std::string_view(text, length));
}

int LangCompareTextWords(const AnsiString& s1, const AnsiString& s2) {
  return Compare(s1.data(), s1.size(), s2.data(), s2.size(), kCompareIgnoreCase);
}

// Neither pointer may be null, since strlen reads both.
int LangStrComp(const char* p1, const char* p2) {
  return Compare(p1, std::strlen(p1), p2, std::strlen(p2), kCompareStringSort);
}

int LangStrIComp(const char* p1, const char* p2) {
  return Compare(p1, std::strlen(p1), p2, std::strlen(p2), kCompareStringSort | kCompareIgnoreCase);
}

int LangStrICompW(const char16_t* p1, const char16_t* p2) {
  return CompareStringLocale(TextLocale(), std::u16string_view(p1), std::u16string_view(p2),
                             kCompareStringSort | kCompareIgnoreCase);
}

// n counts bytes, not characters, so in a double-byte page it must not split a pair. With n of 0
// or less both texts count as empty.
int LangStrLComp(const char* p1, const char* p2, int n) {
  return Compare(p1, Bounded(p1, n), p2, Bounded(p2, n), kCompareStringSort);
}

int LangStrLIComp(const char* p1, const char* p2, int n) {
  return Compare(p1, Bounded(p1, n), p2, Bounded(p2, n), kCompareStringSort | kCompareIgnoreCase);
}

int LangCompareStr(const AnsiString& s1, const AnsiString& s2) {
  return Compare(s1.data(), s1.size(), s2.data(), s2.size(), kCompareStringSort);
}

int LangCompareText(const AnsiString& s1, const AnsiString& s2) {
  return Compare(s1.data(), s1.size(), s2.data(), s2.size(), kCompareStringSort | kCompareIgnoreCase);
}

bool LangSameText(const AnsiString& a, const AnsiString& b) {
  return Compare(a.data(), ZeroTerminatedLength(a), b.data(), ZeroTerminatedLength(b),
                 kCompareStringSort | kCompareIgnoreCase) == 0;
}
