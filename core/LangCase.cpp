/*
 * Maps the case of 8-bit and UTF-16 text, and answers case questions by trying a mapping and
 * looking for a change. 8-bit text in a single-byte code page is looked up in two 256-entry
 * tables, which ByteTables refills when the text locale or its page has changed. Strings in a
 * double-byte page go through MapMultiByte instead. The UTF-16 functions need no code page and
 * pass the text locale straight to the platform's mapping. The locale is read at call time, so
 * PushLangLocale must come before the calls it is meant to affect.
 */
#include "core/LangCase.h"

#include <array>
#include <string_view>

#include "core/LangCompare.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// The byte-to-byte mappings of one locale and single-byte code page, built when either changes.
struct TByteCaseTables {
  uint32_t Lcid = 0;
  int CodePage = 0;
  std::array<unsigned char, 256> Upper{};
  std::array<unsigned char, 256> Lower{};
};

// Goes from the byte to UTF-16, through map, and back to the page. The byte is returned unchanged
// when it is not exactly one character or when the mapped character has no single byte in the
// page. In page 1252, byte 0xB5 (U+00B5) would stay if map gave U+039C, which that page lacks.
unsigned char MapByte(int cp, unsigned char b, char16_t (*map)(uint32_t, char16_t), uint32_t lcid) {
  const std::u16string wide = CodePageToWide(cp, std::string_view(reinterpret_cast<const char*>(&b), 1));
  if (wide.size() != 1 || wide[0] == 0xFFFD) return b;
  const char16_t mapped = map(lcid, wide[0]);
  if (mapped == wide[0]) return b;
  bool usedDefault = false;
  const std::string back = WideToCodePage(cp, std::u16string_view(&mapped, 1), '?', &usedDefault);
  return (!usedDefault && back.size() == 1) ? static_cast<unsigned char>(back[0]) : b;
}

// The reference is to one shared pair of tables, refilled in place, so its contents change when a
// later call finds another locale or page.
const TByteCaseTables& ByteTables() {
  static TByteCaseTables tables;
  // Keyed by the resolved locale: the user's default may change under the pseudo-locale 1024.
  const uint32_t lcid = ResolveLcid(TextLocale());
  const int cp = TextLocaleCodePage();
  if (tables.CodePage != cp || tables.Lcid != lcid) {
    tables.Lcid = lcid;
    tables.CodePage = cp;
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      // Bytes of a double-byte page are not characters on their own; only ASCII maps there.
      const bool single = !IsMultiByteCodePage(cp) || b < 0x80;
      tables.Upper[b] = single ? MapByte(cp, byte, LocaleUpperChar, lcid) : byte;
      tables.Lower[b] = single ? MapByte(cp, byte, LocaleLowerChar, lcid) : byte;
    }
  }
  return tables;
}

// Characters of a double-byte text: a lead byte and its trail byte are one character, mapped
// only when its other case takes the same number of bytes.
AnsiString MapMultiByte(const AnsiString& s, char16_t (*map)(uint32_t, char16_t)) {
  const int cp = TextLocaleCodePage();
  const uint32_t lcid = TextLocale();
  AnsiString out = s;
  for (size_t i = 0; i < s.size();) {
    // A trail byte can equal an ASCII letter (0x83 0x61 in page 932 ends in the code of 'a'), so
    // the pair has to be mapped as a whole. A lead byte that ends the text is taken alone.
    const size_t len = (IsDbcsLeadByte(cp, static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    const std::u16string wide = CodePageToWide(cp, std::string_view(s).substr(i, len));
    if (wide.size() == 1 && wide[0] != 0xFFFD) {
      const char16_t mapped = map(lcid, wide[0]);
      bool usedDefault = false;
      const std::string back = WideToCodePage(cp, std::u16string_view(&mapped, 1), '?', &usedDefault);
      // Equal lengths keep the offsets of out in step with those of s, from which i is counted.
      if (!usedDefault && back.size() == len) out.replace(i, len, back);
    }
    i += len;
  }
  return out;
}

// The page is tested first because the byte tables leave bytes from 0x80 up unmapped in a
// double-byte page.
AnsiString MapString(const AnsiString& s, bool upper) {
  if (IsMultiByteCodePage(TextLocaleCodePage())) return MapMultiByte(s, upper ? LocaleUpperChar : LocaleLowerChar);
  const auto& table = upper ? ByteTables().Upper : ByteTables().Lower;
  AnsiString out = s;
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

bool IsWordCut(unsigned c) { return c == ' ' || c == '\'' || c == '-'; }

// Calls test on each part of s between cuts; true when any part passes.
template <typename S, typename Test>
bool AnyPart(const S& s, Test test) {
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    // The loop runs one step past the end so that the last part is tested too; the size check
    // comes first and keeps s[i] in range. The mask undoes the sign extension of a negative char.
    // "o'Neil" gives "o" at i = 1 and "Neil" at i = 6; neighbouring cuts give an empty part.
    if (i == s.size() || IsWordCut(static_cast<unsigned>(s[i]) & (sizeof(s[0]) == 1 ? 0xFFu : 0xFFFFu))) {
      if (test(s.substr(start, i - start))) return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace

char LangLowerChar(char ch) { return static_cast<char>(ByteTables().Lower[static_cast<unsigned char>(ch)]); }
char LangUpperChar(char ch) { return static_cast<char>(ByteTables().Upper[static_cast<unsigned char>(ch)]); }
char16_t LangLowerCharW(char16_t ch) { return LocaleLowerChar(TextLocale(), ch); }
char16_t LangUpperCharW(char16_t ch) { return LocaleUpperChar(TextLocale(), ch); }
AnsiString LangLowerCase(const AnsiString& s) { return MapString(s, false); }
AnsiString LangUpperCase(const AnsiString& s) { return MapString(s, true); }
WideString LangLowerCaseW(const WideString& s) { return LocaleLowerCase(TextLocale(), s); }
WideString LangUpperCaseW(const WideString& s) { return LocaleUpperCase(TextLocale(), s); }

// Digits, punctuation and letters whose other case the page cannot hold do not change, so they
// count as neither lower nor upper.
bool IsLowerChar(char ch) { return LangUpperChar(ch) != ch; }
bool IsUpperChar(char ch) { return LangLowerChar(ch) != ch; }
bool IsCasedChar(char ch) { return IsLowerChar(ch) || IsUpperChar(ch); }
bool IsLowerCharW(char16_t ch) { return LangUpperCharW(ch) != ch; }
bool IsUpperCharW(char16_t ch) { return LangLowerCharW(ch) != ch; }
bool IsCasedCharW(char16_t ch) { return IsLowerCharW(ch) || IsUpperCharW(ch); }

// Characters without case pass here and in IsAllUpper, so "123" satisfies both.
bool IsAllLower(const AnsiString& s) {
  for (char c : s)
    if (IsUpperChar(c)) return false;
  return true;
}

bool IsAllUpper(const AnsiString& s) {
  for (char c : s)
    if (IsLowerChar(c)) return false;
  return true;
}

bool IsAllLowerW(const WideString& s) {
  for (char16_t c : s)
    if (IsUpperCharW(c)) return false;
  return true;
}

bool IsAllUpperW(const WideString& s) {
  for (char16_t c : s)
    if (IsLowerCharW(c)) return false;
  return true;
}

// The empty check guards s[0]. For a single letter the rest is empty and passes, so "A" is
// capitalized.
bool IsCapitalized(const AnsiString& s) { return !s.empty() && IsUpperChar(s[0]) && IsAllLower(s.substr(1)); }
bool IsCapitalizedW(const WideString& s) { return !s.empty() && IsUpperCharW(s[0]) && IsAllLowerW(s.substr(1)); }
bool IsCapitalizedWord(const AnsiString& s) { return AnyPart(s, [](const AnsiString& p) { return IsCapitalized(p); }); }
bool IsCapitalizedWordW(const WideString& s) { return AnyPart(s, [](const WideString& p) { return IsCapitalizedW(p); }); }

// "iPod" counts 1 upper and 3 lower and starts lower: mixed. "Paris" has 1 upper, at the start:
// not mixed. A first character without case fails both final tests, so "3Com" is not mixed. Once
// both counts are above zero the text cannot be empty, which makes s[0] valid.
bool IsMixedCase(const AnsiString& s) {
  int uppers = 0;
  int lowers = 0;
  for (char c : s) {
    if (IsUpperChar(c)) ++uppers;
    else if (IsLowerChar(c)) ++lowers;
  }
  if (uppers == 0 || lowers == 0) return false;
  return IsLowerChar(s[0]) || (IsUpperChar(s[0]) && uppers > 1);
}

bool IsMixedCaseWord(const AnsiString& s) { return AnyPart(s, [](const AnsiString& p) { return IsMixedCase(p); }); }

char CopyCharCase(char model, char ch) { return IsUpperChar(model) ? LangUpperChar(ch) : LangLowerChar(ch); }
