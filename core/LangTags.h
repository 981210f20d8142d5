#pragma once
// Locale tags ("en-US", "sr-SP-Latn") and ISO 639 language codes against Windows language ids,
// as documents name their languages.
#include <cstddef>
#include <cstdint>

#include "core/Types.h"

struct TLangStrAndIntCode {
  const char* Text;
  int Code;
};

// Both sorted by text in ordinal order. LocaleTags: Windows culture names with the script after
// the country, and their LCIDs. LanguageCodes: two-letter codes and primary language ids.
extern const TLangStrAndIntCode LocaleTags[];
extern const size_t LocaleTagCount;
extern const TLangStrAndIntCode LanguageCodes[];
extern const size_t LanguageCodeCount;

// 0 for an empty tag; a tag that starts with a digit is a decimal LCID; a tag with a "-" at its
// third character or later is looked up exactly (case-sensitive) in LocaleTags, and when missing
// its language part in LanguageCodes, giving that language's default sub-language (primary id +
// 1024); anything else gives 0.
uint32_t LangTagToLcid(const AnsiString& tag);
// The tag of the first LocaleTags entry with that LCID; else the LCID in decimal.
AnsiString LcidToLangTag(uint32_t lcid);
// The locale's language name ("French (France)") in the user's ANSI code page; empty when the
// locale is unknown.
AnsiString GetLangNameOfLocale(uint32_t lcid);
