#pragma once
// Windows locale identifiers (LCIDs) on ICU locales: the user's default locale, the ANSI code page
// of a locale, and locale values in the manner of GetLocaleInfo. Language ids stay numbers in the
// model; only this layer knows ICU's names for them.
#include <cstdint>
#include <string>

// The pseudo-locales the program passes around.
inline constexpr uint32_t kLocaleUserDefault = 1024;
inline constexpr uint32_t kLocaleSystemDefault = 2048;
inline constexpr uint32_t kLcidEnglishUS = 1033;

// The primary language of an LCID (its low ten bits).
inline constexpr uint32_t PrimaryLangId(uint32_t lcid) { return lcid & 0x3FF; }

// The user's default locale: from the environment's locale through ICU; English (United States)
// when the environment names none that Windows knows (the "C" locale). SetUserDefaultLcid fixes it
// for the process (tests, a language chosen at start); 0 returns to the environment's.
uint32_t UserDefaultLcid();
void SetUserDefaultLcid(uint32_t lcid);

// The locale a caller means: 0, the user and system defaults and other values below 1024 (no
// primary language of their own) give the user's default locale.
uint32_t ResolveLcid(uint32_t lcid);

// ICU's name for an LCID ("fr_FR", "es_ES@collation=traditional"); empty when ICU knows none.
// The pseudo-locales resolve to the user's default first.
std::string LcidToIcuLocale(uint32_t lcid);
// The LCID of an ICU locale name; 0 when there is none.
uint32_t IcuLocaleToLcid(const std::string& name);
bool IsKnownLcid(uint32_t lcid);

// The locale's default ANSI code page (LOCALE_IDEFAULTANSICODEPAGE): from the published Windows
// table by language and, where it matters, sub-language or script; 0 for an unknown locale and for
// the languages Windows serves with Unicode only (Hindi, Georgian, Armenian ...).
int LcidAnsiCodePage(uint32_t lcid);

// Locale value kinds of GetLocaleInfo that the program asks for.
enum : uint32_t {
  kLocaleSLanguage = 0x02,          // language name ("English (United States)")
  kLocaleSNativeLangName = 0x04,    // the language name in the language itself
  kLocaleSCountry = 0x06,           // country name
  kLocaleSDecimal = 0x0E,           // decimal separator
  kLocaleSThousand = 0x0F,          // digit-group separator
  kLocaleSDate = 0x1D,              // date separator
  kLocaleSTime = 0x1E,              // time separator
  kLocaleSShortDate = 0x1F,         // short date picture
  kLocaleSLongDate = 0x20,          // long date picture
  kLocaleS1159 = 0x28,              // AM designator
  kLocaleS2359 = 0x29,              // PM designator
  kLocaleSDayName1 = 0x2A,          // .. 0x30: Monday .. Sunday
  kLocaleSAbbrevDayName1 = 0x31,    // .. 0x37
  kLocaleSMonthName1 = 0x38,        // .. 0x43: January .. December
  kLocaleSAbbrevMonthName1 = 0x44,  // .. 0x4F
  kLocaleSIso639LangName = 0x59,
  kLocaleSIso3166CtryName = 0x5A,
  kLocaleSEnglishLanguage = 0x1001,
  kLocaleSEnglishCountry = 0x1002,
  kLocaleSTimeFormat = 0x1003,      // time picture
  kLocaleIDefaultAnsiCodePage = 0x1004,
};

// One locale value as UTF-16 text, with pictures in the Windows picture letters (d, M, y, g, h, H,
// m, s, t). False when the locale is unknown or the kind is not one of the above; out is then left
// alone.
bool GetLocaleInfoText(uint32_t lcid, uint32_t lcType, std::u16string& out);

// The decimal separator of the user's default locale.
char16_t UserDecimalSeparator();
