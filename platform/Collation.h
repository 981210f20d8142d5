#pragma once
// Locale-aware comparison of UTF-16 texts in place of CompareString: one ICU collator per locale
// and strength, created on first use and kept for the run.
#include <cstdint>
#include <string>
#include <string_view>

enum TCompareFlags : unsigned {
  kCompareIgnoreCase = 1,      // case differences are equal
  kCompareIgnoreNonSpace = 2,  // accents (non-spacing marks) are equal
  // String sort: hyphen and apostrophe are ordinary symbols. Without it (word sort) they are
  // left out of the comparison and only tell otherwise equal texts apart ("coop" < "co-op").
  kCompareStringSort = 4,
};

// -1, 0 or 1. lcid as in ResolveLcid; an unknown locale compares under the root collation.
int CompareStringLocale(uint32_t lcid, std::u16string_view a, std::u16string_view b, unsigned flags);

// The collator CompareStringLocale uses for string sort under lcid and the strength flags, found
// once by callers that compare many texts the same way; nullptr when no collator could be opened.
struct UCollator;
const UCollator* StringSortCollator(uint32_t lcid, unsigned flags);
// -1, 0 or 1 under that collator (string sort): UTF-16 texts, or UTF-8 texts compared without
// converting them (the same order as their UTF-16 forms).
int CollateUtf16(const UCollator* collator, std::u16string_view a, std::u16string_view b);
int CollateUtf8(const UCollator* collator, std::string_view a, std::string_view b);
// The text's sort key under that collator: two texts compare equal exactly when their keys are
// the same bytes. Appended to key; false when the collator gives none.
bool CollationKeyUtf16(const UCollator* collator, std::u16string_view text, std::string& key);
