#include "platform/CaseMap.h"

#include <unicode/ustring.h>

#include "platform/Locale.h"

namespace {

// Only the Turkic languages change the mapping of single characters (dotted and dotless i). Other
// language rules of ICU work on whole words (Greek accents, Lithuanian dots) and are left out, so
// one character always maps the same way.
const char* CasingLocale(uint32_t lcid) {
  switch (PrimaryLangId(ResolveLcid(lcid))) {
    case 0x1F:
      return "tr";
    case 0x2C:
      return "az";
    default:
      return "";
  }
}

using TIcuCaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

char16_t MapChar(TIcuCaseFn fn, const char* locale, char16_t ch) {
  if (ch >= 0xD800 && ch <= 0xDFFF) return ch;
  UChar out[4];
  UErrorCode err = U_ZERO_ERROR;
  const UChar in = ch;
  const int32_t n = fn(out, 4, &in, 1, locale, &err);
  return (U_SUCCESS(err) && n == 1) ? static_cast<char16_t>(out[0]) : ch;
}

std::u16string MapText(TIcuCaseFn fn, uint32_t lcid, std::u16string_view text) {
  const char* locale = CasingLocale(lcid);
  std::u16string out(text);
  for (char16_t& c : out) {
    // ASCII letters map the same in every locale but the Turkic i.
    if (c < 0x80 && c != u'i' && c != u'I') {
      if (fn == u_strToUpper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      else if (fn != u_strToUpper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      continue;
    }
    c = MapChar(fn, locale, c);
  }
  return out;
}

}  // namespace

char16_t LocaleUpperChar(uint32_t lcid, char16_t ch) { return MapChar(u_strToUpper, CasingLocale(lcid), ch); }
char16_t LocaleLowerChar(uint32_t lcid, char16_t ch) { return MapChar(u_strToLower, CasingLocale(lcid), ch); }
std::u16string LocaleUpperCase(uint32_t lcid, std::u16string_view text) { return MapText(u_strToUpper, lcid, text); }
std::u16string LocaleLowerCase(uint32_t lcid, std::u16string_view text) { return MapText(u_strToLower, lcid, text); }
