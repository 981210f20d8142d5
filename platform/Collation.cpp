/*
 * Compares text by the rules of a locale, using ICU collators that are opened once per locale and
 * strength and then shared. CompareStringLocale does the whole job for two texts and by default
 * gives hyphens and apostrophes a lesser weight. For many texts, StringSortCollator hands out the
 * collator once, and the functions after it compare with it or build sort keys. The cache owns the
 * collators, so callers must not close them.
 */
#include "platform/Collation.h"

#include <unicode/ucol.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/Locale.h"

namespace {

struct UCollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

constexpr unsigned kStrengthFlags = kCompareIgnoreCase | kCompareIgnoreNonSpace;

UCollator* OpenCollator(uint32_t lcid, unsigned strengthFlags) {
  const std::string locale = LcidToIcuLocale(lcid);
  UErrorCode err = U_ZERO_ERROR;
  UCollator* c = ucol_open(locale.c_str(), &err);
  if (U_FAILURE(err)) {
    // A locale that ICU cannot open falls back to the root collation; err must be cleared first,
    // or the second call would do nothing.
    err = U_ZERO_ERROR;
    c = ucol_open("", &err);
    if (U_FAILURE(err)) return nullptr;
  }
  // Punctuation and blanks always weigh (some locales make them ignorable by default).
  ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &err);
  switch (strengthFlags) {
    case 0:
      ucol_setStrength(c, UCOL_TERTIARY);
      break;
    case kCompareIgnoreCase:
      ucol_setStrength(c, UCOL_SECONDARY);
      break;
    case kCompareIgnoreNonSpace:
      // Primary strength ignores accents and case alike; the case level brings case back, so "e"
      // equals an accented "e" but differs from "E".
      ucol_setStrength(c, UCOL_PRIMARY);
      ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &err);
      break;
    default:
      ucol_setStrength(c, UCOL_PRIMARY);
      break;
  }
  return c;
}

// The collators stay for the run; ICU collators may compare from several threads at once.
UCollator* CachedCollator(uint32_t lcid, unsigned strengthFlags) {
  static std::mutex lock;
  static std::map<std::pair<uint32_t, unsigned>, std::unique_ptr<UCollator, UCollatorCloser>> cache;
  // The lock covers the opening too, so two threads cannot open the same collator twice. The
  // pointer stays valid after the lock is released because a filled slot is neither erased nor
  // replaced.
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = cache[{lcid, strengthFlags}];
  if (!slot) slot.reset(OpenCollator(lcid, strengthFlags));
  return slot.get();
}

bool IsWordSortSpecial(char16_t c) { return c == u'-' || c == u'\''; }

int Collate(const UCollator* c, std::u16string_view a, std::u16string_view b) {
  const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::u16string WithoutSpecials(std::u16string_view s, size_t& removed) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (IsWordSortSpecial(c)) ++removed;
    else out.push_back(c);
  }
  return out;
}

}  // namespace

int CompareStringLocale(uint32_t lcid, std::u16string_view a, std::u16string_view b, unsigned flags) {
  UCollator* c = CachedCollator(ResolveLcid(lcid), flags & kStrengthFlags);
  if (!c) return a < b ? -1 : (b < a ? 1 : 0);
  if (flags & kCompareStringSort) return Collate(c, a, b);
  size_t removedA = 0;
  size_t removedB = 0;
  // "co-op" and "coop" compare equal once the hyphen is gone; the counts 1 and 0 then put "coop"
  // first.
  const int r = Collate(c, WithoutSpecials(a, removedA), WithoutSpecials(b, removedB));
  if (r != 0 || (removedA == 0 && removedB == 0)) return r;
  // Equal but for hyphens and apostrophes: the text with fewer of them first, then where they stand.
  if (removedA != removedB) return removedA < removedB ? -1 : 1;
  return Collate(c, a, b);
}

// Only the strength flags count: this collator gives hyphens and apostrophes their full weight, as
// CompareStringLocale does with kCompareStringSort. The result is null when no collator opens, and
// the two Collate functions below do not test for that.
const UCollator* StringSortCollator(uint32_t lcid, unsigned flags) {
  return CachedCollator(ResolveLcid(lcid), flags & kStrengthFlags);
}

int CollateUtf16(const UCollator* collator, std::u16string_view a, std::u16string_view b) {
  return Collate(collator, a, b);
}

int CollateUtf8(const UCollator* collator, std::string_view a, std::string_view b) {
  UErrorCode err = U_ZERO_ERROR;
  const UCollationResult r = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()), &err);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

bool CollationKeyUtf16(const UCollator* collator, std::u16string_view text, std::string& key) {
  if (collator == nullptr) return false;
  // The key is appended: bytes already in it are kept, and a failure cuts it back to this length.
  const size_t at = key.size();
  key.resize(at + 64);
  for (;;) {
    const int32_t room = static_cast<int32_t>(key.size() - at);
    const int32_t length = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(text.data()),
                                           static_cast<int32_t>(text.size()), reinterpret_cast<uint8_t*>(key.data() + at),
                                           room);
    if (length <= 0) {
      key.resize(at);
      return false;
    }
    // ICU reports the full length, with the closing zero byte, even when the room is too small. A
    // key of 100 bytes fails to fit the first 64, the buffer grows to 100, and the second pass
    // succeeds.
    if (length <= room) {
      key.resize(at + static_cast<size_t>(length));
      return true;
    }
    key.resize(at + static_cast<size_t>(length));
  }
}
