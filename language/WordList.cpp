/*
 * Compares words by bytes or by the sorting rules of their language, and keeps word lists in that
 * order. CompareTexts picks the comparison for a list, and Find, Add and Sort go through it. Find
 * is a binary search, so Items must already be in the order of the list's own comparison. Language
 * comparisons use small per-thread caches of code pages and collations, which spare the lookups
 * without any locking.
 */
#include "language/WordList.h"

#include <algorithm>
#include <array>
#include <string>
#include <cstring>

#include "core/CodePages.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Locale.h"

int LanguageCodePage(uint32_t language) {
  // Asked for every comparison: the locale tables are consulted once per language.
  thread_local uint32_t lastLanguage = 0xFFFFFFFF;
  thread_local int lastCodePage = 1252;
  if (language != lastLanguage) {
    const int codePage = LocaleCodePage(language);
    // A missing or invalid code page becomes 1252, and that result is remembered too.
    lastCodePage = codePage > 0 && IsValidCodePage(codePage) ? codePage : 1252;
    lastLanguage = language;
  }
  return lastCodePage;
}

namespace {

// What comparing the words of one language needs, found once: the collator, and for a
// single-byte code page the character of every byte.
struct TLanguageCollation {
  uint32_t Language = 0xFFFFFFFF;
  uint32_t Lcid = 0;  // the locale it resolved to (1024 follows the user's default)
  bool IgnoreCase = false;
  int CodePage = 0;
  const UCollator* Collator = nullptr;
  bool SingleByte = false;
  bool AsciiAsIs = false;  // bytes below 0x80 are those characters (a pure-ASCII text is UTF-8)
  std::array<char16_t, 256> Characters{};
};

TLanguageCollation MakeCollation(uint32_t language, uint32_t lcid, bool ignoreCase) {
  TLanguageCollation c;
  c.Language = language;
  c.Lcid = lcid;
  c.IgnoreCase = ignoreCase;
  c.CodePage = LanguageCodePage(language);
  c.Collator = StringSortCollator(lcid, kCompareStringSort | (ignoreCase ? unsigned{kCompareIgnoreCase} : 0u));
  c.SingleByte = !IsMultiByteCodePage(c.CodePage);
  c.AsciiAsIs = true;
  for (int b = 0; b < 256 && c.SingleByte; ++b) {
    const char byte = static_cast<char>(b);
    const std::u16string wide = CodePageToWide(c.CodePage, std::string_view(&byte, 1));
    // A byte that doesn't give exactly one UTF-16 unit rules out the table, and comparisons then
    // convert the whole text.
    if (wide.size() != 1) {
      c.SingleByte = false;
      break;
    }
    c.Characters[b] = wide[0];
    if (b < 0x80 && wide[0] != static_cast<char16_t>(b)) c.AsciiAsIs = false;
  }
  // The loop may have been skipped or left early, with AsciiAsIs still true but not checked for
  // every byte.
  if (!c.SingleByte) c.AsciiAsIs = false;
  return c;
}

// The collations of the last languages asked for (a check alternates between a few lists).
const TLanguageCollation& CollationOf(uint32_t language, bool ignoreCase) {
  // The returned reference points into this array, so it holds only until its slot is filled
  // again.
  thread_local std::array<TLanguageCollation, 4> recent;
  thread_local size_t next = 0;
  // The resolved locale is part of the match, so a change of the user's default is not answered
  // from an old entry.
  const uint32_t lcid = ResolveLcid(language == 0 ? 1024 : language);
  for (const TLanguageCollation& c : recent)
    if (c.Language == language && c.Lcid == lcid && c.IgnoreCase == ignoreCase) return c;
  TLanguageCollation& slot = recent[next];
  // Slots are reused in the order they were filled, however recently they were read: the fifth new
  // combination replaces the first.
  next = (next + 1) % recent.size();
  slot = MakeCollation(language, lcid, ignoreCase);
  return slot;
}

bool IsAscii(std::string_view text) {
  for (const char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// A word's characters through the byte table, in place when it is short.
class TWideWord {
public:
  TWideWord(const TLanguageCollation& c, std::string_view text) {
    char16_t* out = FBuffer.data();
    if (text.size() > FBuffer.size()) {
      FLong.resize(text.size());
      out = FLong.data();
    }
    for (size_t i = 0; i < text.size(); ++i) out[i] = c.Characters[static_cast<unsigned char>(text[i])];
    // The view points into this object or its long string, so it must not outlive the object, and
    // a copy would still look at the original.
    FView = std::u16string_view(out, text.size());
  }
  std::u16string_view View() const { return FView; }

private:
  std::array<char16_t, 64> FBuffer;
  std::u16string FLong;
  std::u16string_view FView;
};

}  // namespace

int CompareLanguageText(uint32_t language, std::string_view a, std::string_view b, bool ignoreCase) {
  const unsigned flags = kCompareStringSort | (ignoreCase ? unsigned{kCompareIgnoreCase} : 0u);
  const TLanguageCollation& c = CollationOf(language, ignoreCase);
  // Without a collator or a byte table both texts are converted in full and compared through the
  // locale.
  if (c.Collator == nullptr || !c.SingleByte)
    return CompareStringLocale(language == 0 ? 1024 : language, CodePageToWide(c.CodePage, a),
                               CodePageToWide(c.CodePage, b), flags);
  if (a == b) return 0;
  // Plain ASCII is valid UTF-8 as it stands, so no widening is needed.
  if (c.AsciiAsIs && IsAscii(a) && IsAscii(b)) return CollateUtf8(c.Collator, a, b);
  // Both temporaries live until the call returns, which keeps their views valid.
  return CollateUtf16(c.Collator, TWideWord(c, a).View(), TWideWord(c, b).View());
}

bool LanguageTextKey(uint32_t language, std::string_view text, bool ignoreCase, std::string& key) {
  const TLanguageCollation& c = CollationOf(language, ignoreCase);
  // On false the key is left as it was, and the caller has to compare the texts themselves.
  if (c.Collator == nullptr || !c.SingleByte) return false;
  return CollationKeyUtf16(c.Collator, TWideWord(c, text).View(), key);
}

int TWordList::CompareTexts(std::string_view a, std::string_view b) const {
  switch (Compare) {
    case TWordCompare::Bytes: {
      // The standard compares char strings as unsigned bytes, so bytes from 0x80 up sort after
      // ASCII.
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

// When nothing matches, index is where the text belongs: for "d" among "a", "c", "e" it ends as 2,
// and in an empty list as 0. Among several equal items it may stop at any one, not always the
// first.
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
  // An item that compares equal is kept with its old text and value; the new value is dropped.
  if (Find(text, index)) return index;
  Items.insert(Items.begin() + index, TItem{AnsiString(text), value});
  return index;
}

// Needed before Find when Items was filled other than through Add. Equal items keep their order
// and are not merged.
void TWordList::Sort() {
  std::stable_sort(Items.begin(), Items.end(),
                   [this](const TItem& x, const TItem& y) { return CompareTexts(x.Text, y.Text) < 0; });
}
