/*
 * Answers Windows-style locale questions, asked by numeric locale id (LCID) and information type,
 * with data from ICU. An id is first resolved: default or neutral ids become the user's locale,
 * which is an override if one is set, else the one derived from the environment. The resolved id
 * is turned into an ICU locale name, and small helpers fetch display names, number symbols, date
 * patterns or calendar words for it. ANSI code pages come from the tables here instead of ICU. Two
 * answers that are asked for often are cached per thread.
 */
#include "platform/Locale.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <atomic>
#include <memory>

#include "platform/DateFormat.h"

namespace {

// 0 means no override. Relaxed ordering is enough because the value stands alone and no other data
// is published with it.
std::atomic<uint32_t> gUserLcidOverride{0};

// An LCID holds the primary language in its low 10 bits and the sublanguage above them. 1031
// (0x0407) passes; plain 7 has no sublanguage and fails, and 0x0400 fails because its primary
// language is 0.
bool HasSubLanguage(uint32_t lcid) { return lcid >= 1024 && PrimaryLangId(lcid) != 0; }

// Takes the ICU getter as a parameter so that language, script and country share one buffer and
// error check. A part the name does not have and a failed call both come back empty.
std::string LocalePart(int32_t (*part)(const char*, char*, int32_t, UErrorCode*), const char* name) {
  char buf[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode err = U_ZERO_ERROR;
  part(name, buf, sizeof buf, &err);
  return U_SUCCESS(err) ? std::string(buf) : std::string();
}

// The environment's locale as an LCID: ICU names without a country ("de") or with a variant
// ("en_US_POSIX") are completed to the language's likely country first.
uint32_t EnvironmentLcid() {
  const char* name = uloc_getDefault();
  uint32_t lcid = uloc_getLCID(name);
  if (HasSubLanguage(lcid) && lcid != 127) return lcid;
  char likely[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode err = U_ZERO_ERROR;
  // Fills in what the name leaves out: "de" becomes "de_Latn_DE".
  uloc_addLikelySubtags(name, likely, sizeof likely, &err);
  if (U_SUCCESS(err)) {
    const std::string lang = LocalePart(uloc_getLanguage, likely);
    const std::string script = LocalePart(uloc_getScript, likely);
    const std::string country = LocalePart(uloc_getCountry, likely);
    // The form with the script goes first, because for some languages the script decides the id,
    // as with Serbian in Latin or Cyrillic. The form without it follows: for "de" the candidates
    // are "de_Latn_DE" and "de_DE".
    for (const std::string& candidate : {lang + "_" + script + "_" + country, lang + "_" + country}) {
      lcid = uloc_getLCID(candidate.c_str());
      if (HasSubLanguage(lcid)) return lcid;
    }
  }
  // Reached when no candidate has an id with a sublanguage, so callers get a complete LCID in any
  // case.
  return kLcidEnglishUS;
}

// ---- LCID -> ANSI code page (the published Windows table) ----

struct TLangCodePage {
  uint16_t Id;  // primary language id, or a whole LCID in the override table
  uint16_t CodePage;
};

// Languages whose locales all share one ANSI code page. Languages not listed here have none
// (Windows serves them with Unicode only).
constexpr TLangCodePage kPrimaryCodePages[] = {
    {0x01, 1256}, {0x02, 1251}, {0x03, 1252}, {0x05, 1250}, {0x06, 1252}, {0x07, 1252}, {0x08, 1253},
    {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252}, {0x0C, 1252}, {0x0D, 1255}, {0x0E, 1250}, {0x0F, 1252},
    {0x10, 1252}, {0x11, 932},  {0x12, 949},  {0x13, 1252}, {0x14, 1252}, {0x15, 1250}, {0x16, 1252},
    {0x17, 1252}, {0x18, 1250}, {0x19, 1251}, {0x1A, 1250}, {0x1B, 1250}, {0x1C, 1250}, {0x1D, 1252},
    {0x1E, 874},  {0x1F, 1254}, {0x20, 1256}, {0x21, 1252}, {0x22, 1251}, {0x23, 1251}, {0x24, 1250},
    {0x25, 1257}, {0x26, 1257}, {0x27, 1257}, {0x28, 1251}, {0x29, 1256}, {0x2A, 1258}, {0x2C, 1254},
    {0x2D, 1252}, {0x2E, 1252}, {0x2F, 1251}, {0x32, 1252}, {0x34, 1252}, {0x35, 1252}, {0x36, 1252},
    {0x38, 1252}, {0x3B, 1252}, {0x3C, 1252}, {0x3E, 1252}, {0x3F, 1251}, {0x40, 1251}, {0x41, 1252},
    {0x42, 1250}, {0x43, 1254}, {0x44, 1251}, {0x50, 1251}, {0x52, 1252}, {0x56, 1252}, {0x59, 1256},
    {0x5D, 1252}, {0x5F, 1252}, {0x62, 1252}, {0x64, 1252}, {0x68, 1252}, {0x6A, 1252}, {0x6B, 1252},
    {0x6C, 1252}, {0x6D, 1251}, {0x6E, 1252}, {0x6F, 1252}, {0x70, 1252}, {0x7A, 1252}, {0x7C, 1252},
    {0x7E, 1252}, {0x80, 1256}, {0x82, 1252}, {0x83, 1252}, {0x84, 1252}, {0x85, 1251}, {0x86, 1252},
    {0x87, 1252}, {0x88, 1252}, {0x8C, 1256},
};

// Locales whose code page differs from their language's: scripts and the Chinese variants.
constexpr TLangCodePage kLocaleCodePages[] = {
    {0x0404, 950},  {0x0804, 936},  {0x0C04, 950},  {0x1004, 936},  {0x1404, 950},   // Chinese
    {0x0C1A, 1251}, {0x1C1A, 1251}, {0x201A, 1251}, {0x281A, 1251}, {0x301A, 1251},  // Cyrillic Serbian, Bosnian
    {0x082C, 1251},                                                                  // Azeri (Cyrillic)
    {0x0843, 1251},                                                                  // Uzbek (Cyrillic)
    {0x0850, 0},                                                                     // Mongolian (traditional)
    {0x045D, 0},                                                                     // Inuktitut (syllabics)
    {0x045F, 0},                                                                     // Tamazight (Arabic)
};

}  // namespace

uint32_t UserDefaultLcid() {
  const uint32_t fixed = gUserLcidOverride.load(std::memory_order_relaxed);
  if (fixed != 0) return fixed;
  // Worked out once, at the first call that finds no override, and kept for the life of the
  // process; a later change of the environment's locale is not noticed.
  static const uint32_t fromEnvironment = EnvironmentLcid();
  return fromEnvironment;
}

void SetUserDefaultLcid(uint32_t lcid) {
  // An id without a sublanguage, 0 included, clears the override and so brings back the
  // environment's locale.
  gUserLcidOverride.store(HasSubLanguage(lcid) ? lcid : 0, std::memory_order_relaxed);
}

// A neutral id does not become that language's main country: 7 (German) resolves to the user's
// locale, whatever that is. Resolving an already resolved id returns it unchanged, so functions
// here may do it again.
uint32_t ResolveLcid(uint32_t lcid) {
  if (lcid == kLocaleUserDefault || lcid == kLocaleSystemDefault || !HasSubLanguage(lcid)) return UserDefaultLcid();
  return lcid;
}

std::string LcidToIcuLocale(uint32_t lcid) {
  lcid = ResolveLcid(lcid);
  char buf[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(lcid, buf, sizeof buf, &err);
  // The warning means the name filled the buffer with no room for the terminating zero; it is not
  // a failure code, so it needs its own test. Callers take the empty result as an unknown locale.
  if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

// Gives 0 for an empty name and for one ICU has no id for. Nothing is replaced by the user's
// locale here, unlike in the opposite direction.
uint32_t IcuLocaleToLcid(const std::string& name) {
  if (name.empty()) return 0;
  return uloc_getLCID(name.c_str());
}

// The id is resolved on the way, so 0 or a neutral id asks whether the user's own locale is known.
bool IsKnownLcid(uint32_t lcid) { return !LcidToIcuLocale(lcid).empty(); }

namespace {

// Expects an id that has been through ResolveLcid. 0 means the locale has no ANSI code page or is
// unknown.
int ResolvedLcidAnsiCodePage(uint32_t lcid) {
  if (!IsKnownLcid(lcid)) return 0;
  // Drops the sort order kept above the low 16 bits, so 0x10407 is looked up as 0x0407.
  const uint32_t localeId = lcid & 0xFFFF;
  // Exceptions must be searched before the languages: 0x0C1A gives 1251 here, while its language
  // 0x1A would give 1250. An entry of 0 also ends the search, so 0x0850 gets no code page although
  // its language 0x50 has 1251.
  for (const TLangCodePage& e : kLocaleCodePages)
    if (e.Id == localeId) return e.CodePage;
  for (const TLangCodePage& e : kPrimaryCodePages)
    if (e.Id == PrimaryLangId(lcid)) return e.CodePage;
  return 0;
}

}  // namespace

int LcidAnsiCodePage(uint32_t lcid) {
  // Resolved before the cache is consulted, so the default id misses the cache as soon as the
  // user's locale changes.
  lcid = ResolveLcid(lcid);
  // Asked about one locale again and again (for every word a spelling pass looks at), while the
  // answer asks the locale library: the last answer is kept.
  thread_local uint32_t lastLcid = 0;
  // -1 marks that nothing has been asked yet; 0 would not do, as it is a valid answer.
  thread_local int lastCodePage = -1;
  if (lastCodePage < 0 || lcid != lastLcid) {
    lastCodePage = ResolvedLcidAnsiCodePage(lcid);
    lastLcid = lcid;
  }
  return lastCodePage;
}

namespace {

std::u16string FromIcu(const UChar* s, int32_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), static_cast<size_t>(n));
}

using TIcuName = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

bool DisplayName(TIcuName fn, const std::string& locale, const char* inLocale, std::u16string& out) {
  UChar buf[256];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = fn(locale.c_str(), inLocale, buf, 256, &err);
  // ICU warns U_USING_DEFAULT_WARNING when it has no real name to offer; that counts as no answer.
  // At most 255 units are accepted, as the 256th holds the terminating zero. out is written only
  // on success.
  if (U_FAILURE(err) || err == U_USING_DEFAULT_WARNING || n <= 0 || n > 255) return false;
  out = FromIcu(buf, n);
  return true;
}

bool NumberSymbol(const std::string& locale, UNumberFormatSymbol symbol, std::u16string& out) {
  UErrorCode err = U_ZERO_ERROR;
  // The unique_ptr closes the formatter on every return below. Opening one is costly, which is why
  // UserDecimalSeparator keeps its result.
  std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> fmt(
      unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &err), unum_close);
  if (U_FAILURE(err)) return false;
  UChar buf[16];
  const int32_t n = unum_getSymbol(fmt.get(), symbol, buf, 16, &err);
  if (U_FAILURE(err) || n <= 0 || n >= 16) return false;
  out = FromIcu(buf, n);
  return true;
}

using TDateFormatPtr = std::unique_ptr<UDateFormat, void (*)(UDateFormat*)>;

// The time style comes before the date style, as in udat_open; both have the same type, so the
// compiler does not notice a swap. The result is null when ICU reports an error.
TDateFormatPtr OpenStyle(const std::string& locale, UDateFormatStyle time, UDateFormatStyle date) {
  UErrorCode err = U_ZERO_ERROR;
  TDateFormatPtr fmt(udat_open(time, date, locale.c_str(), u"UTC", -1, nullptr, 0, &err), udat_close);
  if (U_FAILURE(err)) fmt.reset();
  return fmt;
}

bool StylePattern(const std::string& locale, UDateFormatStyle time, UDateFormatStyle date, std::u16string& out) {
  TDateFormatPtr fmt = OpenStyle(locale, time, date);
  if (!fmt) return false;
  UChar buf[256];
  UErrorCode err = U_ZERO_ERROR;
  // false asks for the standard pattern letters rather than localized ones;
  // IcuPatternToWindowsPicture and PictureSeparator work on the result.
  const int32_t n = udat_toPattern(fmt.get(), false, buf, 256, &err);
  if (U_FAILURE(err) || n <= 0 || n > 255) return false;
  out = FromIcu(buf, n);
  return true;
}

bool DateSymbol(const std::string& locale, UDateFormatSymbolType type, int32_t index, std::u16string& out) {
  // The symbols belong to the locale, not to a style; the short styles only serve to open a
  // formatter.
  TDateFormatPtr fmt = OpenStyle(locale, UDAT_SHORT, UDAT_SHORT);
  if (!fmt) return false;
  UChar buf[256];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = udat_getSymbols(fmt.get(), type, index, buf, 256, &err);
  // Unlike in the other helpers, a length of 0 is accepted: an empty symbol is passed on as a
  // successful answer.
  if (U_FAILURE(err) || n < 0 || n > 255) return false;
  out = FromIcu(buf, n);
  return true;
}

bool IsPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The first separator of a picture: the first character outside quotes that follows a field and
// is neither a letter nor a blank.
std::u16string PictureSeparator(const std::u16string& picture, const std::u16string& fallback) {
  bool quoted = false;
  bool afterField = false;
  for (char16_t c : picture) {
    // Quoted text is literal and may hold letters or dots that are no part of the format. A
    // doubled quote flips the flag twice and so changes nothing.
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (IsPatternLetter(c)) {
      afterField = true;
    } else if (afterField && c != u' ') {
      // "dd.MM.yyyy" gives "."; in "d. MMMM yyyy" the dot after the day is likewise the first
      // match. A mark before the first field is ignored, since afterField is still false.
      return std::u16string(1, c);
    }
  }
  return fallback;
}

}  // namespace

// out changes only when the answer is true; an unknown locale or an unhandled type leaves it as it
// was.
bool GetLocaleInfoText(uint32_t lcid, uint32_t lcType, std::u16string& out) {
  const std::string locale = LcidToIcuLocale(lcid);
  if (locale.empty()) return false;
  std::u16string value;
  bool ok = false;
  switch (lcType) {
    case kLocaleSLanguage:
      ok = DisplayName(uloc_getDisplayName, locale, "en", value);
      break;
    case kLocaleSNativeLangName:
      // The only name asked for in the locale's own language; the others are requested in English.
      ok = DisplayName(uloc_getDisplayLanguage, locale, locale.c_str(), value);
      break;
    case kLocaleSEnglishLanguage:
      ok = DisplayName(uloc_getDisplayLanguage, locale, "en", value);
      break;
    case kLocaleSCountry:
    case kLocaleSEnglishCountry:
      ok = DisplayName(uloc_getDisplayCountry, locale, "en", value);
      break;
    case kLocaleSIso639LangName:
    case kLocaleSIso3166CtryName: {
      const std::string part =
          LocalePart(lcType == kLocaleSIso639LangName ? uloc_getLanguage : uloc_getCountry, locale.c_str());
      // Language and country codes are plain ASCII, so widening each char to a UTF-16 unit is a
      // correct conversion.
      value.assign(part.begin(), part.end());
      ok = !part.empty();
      break;
    }
    case kLocaleSDecimal:
      ok = NumberSymbol(locale, UNUM_DECIMAL_SEPARATOR_SYMBOL, value);
      break;
    case kLocaleSThousand:
      ok = NumberSymbol(locale, UNUM_GROUPING_SEPARATOR_SYMBOL, value);
      break;
    case kLocaleSShortDate:
    case kLocaleSLongDate:
    case kLocaleSDate: {
      // Passing UDAT_NONE for the time yields a pattern with the date alone. kLocaleSDate shares
      // the short pattern because its separator is taken from it.
      ok = StylePattern(locale, UDAT_NONE, lcType == kLocaleSLongDate ? UDAT_FULL : UDAT_SHORT, value);
      if (ok) value = IcuPatternToWindowsPicture(value);
      // Searched after the conversion, so the separator is the one in the Windows picture. "/"
      // stands in when the picture has none.
      if (ok && lcType == kLocaleSDate) value = PictureSeparator(value, u"/");
      break;
    }
    case kLocaleSTimeFormat:
    case kLocaleSTime:
      ok = StylePattern(locale, UDAT_MEDIUM, UDAT_NONE, value);
      if (ok) value = IcuPatternToWindowsPicture(value);
      if (ok && lcType == kLocaleSTime) value = PictureSeparator(value, u":");
      break;
    case kLocaleS1159:
    case kLocaleS2359:
      // ICU lists the morning marker at index 0 and the afternoon one at index 1.
      ok = DateSymbol(locale, UDAT_AM_PMS, lcType == kLocaleS1159 ? 0 : 1, value);
      break;
    case kLocaleIDefaultAnsiCodePage: {
      // A locale without an ANSI code page answers with the text "0" and still counts as success.
      const std::string text = std::to_string(LcidAnsiCodePage(lcid));
      value.assign(text.begin(), text.end());
      ok = true;
      break;
    }
    default:
      // Each group of names is a run of consecutive type values, so the offset from the first
      // selects the name. Monday, offset 0, gives (0 + 1) % 7 + 1 = 2, and Sunday, offset 6, gives
      // 7 % 7 + 1 = 1.
      if (lcType >= kLocaleSDayName1 && lcType < kLocaleSDayName1 + 7) {
        // Windows counts from Monday, ICU from Sunday (1).
        ok = DateSymbol(locale, UDAT_STANDALONE_WEEKDAYS, (lcType - kLocaleSDayName1 + 1) % 7 + 1, value);
      } else if (lcType >= kLocaleSAbbrevDayName1 && lcType < kLocaleSAbbrevDayName1 + 7) {
        ok = DateSymbol(locale, UDAT_STANDALONE_SHORT_WEEKDAYS, (lcType - kLocaleSAbbrevDayName1 + 1) % 7 + 1, value);
      } else if (lcType >= kLocaleSMonthName1 && lcType < kLocaleSMonthName1 + 12) {
        // Months need no shift, as both sides start with January at offset 0. Twelve are served;
        // an offset of 12 matches none of these ranges unless another group starts there.
        ok = DateSymbol(locale, UDAT_STANDALONE_MONTHS, static_cast<int32_t>(lcType - kLocaleSMonthName1), value);
      } else if (lcType >= kLocaleSAbbrevMonthName1 && lcType < kLocaleSAbbrevMonthName1 + 12) {
        ok = DateSymbol(locale, UDAT_STANDALONE_SHORT_MONTHS, static_cast<int32_t>(lcType - kLocaleSAbbrevMonthName1), value);
      }
      break;
  }
  if (ok) out = std::move(value);
  return ok;
}

char16_t UserDecimalSeparator() {
  // Layout asks for every paragraph, and asking ICU opens a number formatter each time: the
  // answer is kept per thread and asked again only when the user's locale changes.
  thread_local uint32_t cachedLcid = 0;
  thread_local char16_t cached = u'.';
  const uint32_t lcid = UserDefaultLcid();
  // A cachedLcid of 0 means this thread has not asked yet. UserDefaultLcid is cheap after its
  // first call, so comparing ids costs far less than opening a formatter.
  if (lcid == cachedLcid && cachedLcid != 0) return cached;
  std::u16string sep;
  // The result is a single UTF-16 unit, so a longer separator, like a failed lookup, falls back to
  // ".". The fallback is cached as well and is not retried until the locale changes.
  cached = GetLocaleInfoText(kLocaleUserDefault, kLocaleSDecimal, sep) && sep.size() == 1 ? sep[0] : u'.';
  cachedLcid = lcid;
  return cached;
}
