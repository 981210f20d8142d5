#include "language/WordList.h"

#include <algorithm>
#include <cstring>

#include "core/CodePages.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"

int LanguageCodePage(uint32_t language) {
  // Asked for every comparison: the locale tables are consulted once per language.
  thread_local uint32_t lastLanguage = 0xFFFFFFFF;
  thread_local int lastCodePage = 1252;
  if (language != lastLanguage) {
    const int codePage = LocaleCodePage(language);
    lastCodePage = codePage > 0 && IsValidCodePage(codePage) ? codePage : 1252;
    lastLanguage = language;
  }
  return lastCodePage;
}

int CompareLanguageText(uint32_t language, std::string_view a, std::string_view b, bool ignoreCase) {
  const int codePage = LanguageCodePage(language);
  const unsigned flags = kCompareStringSort | (ignoreCase ? unsigned{kCompareIgnoreCase} : 0u);
  return CompareStringLocale(language == 0 ? 1024 : language, CodePageToWide(codePage, a),
                             CodePageToWide(codePage, b), flags);
}

int TWordList::CompareTexts(std::string_view a, std::string_view b) const {
  switch (Compare) {
    case TWordCompare::Bytes: {
      const int r = a.compare(b);
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case TWordCompare::Locale:
      return CompareLanguageText(Language, a, b, false);
    case TWordCompare::LocaleIgnoreCase:
      break;
  }
  return CompareLanguageText(Language, a, b, true);
}

bool TWordList::Find(std::string_view text, int& index) const {
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int r = CompareTexts(Items[mid].Text, text);
    if (r == 0) {
      index = mid;
      return true;
    }
    if (r < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  index = lo;
  return false;
}

int TWordList::Add(std::string_view text, int32_t value) {
  int index;
  if (Find(text, index)) return index;
  Items.insert(Items.begin() + index, TItem{AnsiString(text), value});
  return index;
}

void TWordList::Sort() {
  std::stable_sort(Items.begin(), Items.end(),
                   [this](const TItem& x, const TItem& y) { return CompareTexts(x.Text, y.Text) < 0; });
}
