/*
 * Gathers independent text helpers: scanning, replacing, accent folding, captions, number and
 * hexadecimal formatting, and word comparison. The 8-bit and UTF-16 replacers share one template,
 * and the accent routines share one pair of tables. Apart from LocalizeDecimalSeparator and
 * LangSameWord, which depend on locale settings, the results here follow from the arguments.
 */
#include "core/TextRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "core/HexDigits.h"
#include "core/RichMessage.h"
#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/LanguageServices.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

template <typename S>
S ReplaceAllT(const S& s, const S& oldText, const S& newText) {
  S result = s;
  if (oldText.empty()) return result;
  // Replacing "&" by "&&" must go on after the inserted text, since searching it again would find
  // a new "&" each time and never end.
  const bool eachOnce = newText.find(oldText) != S::npos;
  size_t from = 0;
  for (size_t pos = result.find(oldText); pos != S::npos; pos = result.find(oldText, from)) {
    result.replace(pos, oldText.size(), newText);
    // Searching again from the start finds nothing before pos - (length - 1): the text before
    // the first occurrence did not change.
    from = eachOnce ? pos + newText.size() : (pos >= oldText.size() - 1 ? pos - (oldText.size() - 1) : 0);
  }
  return result;
}

// The accented capitals of Windows-1252, sorted, and their plain letters.
constexpr unsigned char kAccented[] = {192, 193, 194, 200, 201, 202, 204, 205, 206, 210, 211, 212, 217, 218, 219};
// Runs parallel to kAccented, index by index: 200 is at index 3 and gives "E". An entry added to
// one table needs its partner in the other, and kAccented must stay sorted for the binary search.
constexpr char kPlain[] = "AAAEEEIIIOOOUUU";

int AccentIndex(unsigned ch) {
  const auto* end = std::end(kAccented);
  const auto* it = std::lower_bound(std::begin(kAccented), end, ch);
  return (it != end && *it == ch) ? static_cast<int>(it - std::begin(kAccented)) : -1;
}

const char kHexDigits[] = "0123456789ABCDEF";

WideString ArgText(const TFormatWArg& arg) {
  if (const auto* text = std::get_if<WideString>(&arg)) return *text;
  const std::string digits = std::to_string(std::get<int64_t>(arg));
  // The decimal text is plain ASCII, so each byte widens directly to one UTF-16 unit.
  return WideString(digits.begin(), digits.end());
}

}  // namespace

int CompareKeyword(const char* keyword, const char* word, int count) {
  for (int i = 0; i < count; ++i) {
    // The explicit signed type fixes the order whatever the platform's plain char is: byte 0xE9
    // counts as -23 and sorts before the letters.
    const auto k = static_cast<signed char>(keyword[i]);
    const auto w = static_cast<signed char>(word[i]);
    if (k < w) return -1;
    if (k > w) return 1;
    if (k == 0) return -1;  // the keyword ended first; never read past its end
  }
  // All count bytes agree here, so only the keyword's length is left to check: "pard" against
  // "par" with count 3 gives 1.
  return keyword[count] == 0 ? 0 : 1;
}

int ScanChar(const char* buf, char ch, int count) {
  for (int i = 0; i < count; ++i)
    if (buf[i] == ch) return i;
  return -1;
}

int ScanWideChar(const char16_t* buf, char16_t ch, int count) {
  for (int i = 0; i < count; ++i)
    if (buf[i] == ch) return i;
  return -1;
}

int ScanControlChar(const char* buf, int count) {
  for (int i = 0; i < count; ++i)
    if (static_cast<unsigned char>(buf[i]) < 32) return i;
  return count;
}

AnsiString FillIn(AnsiString text, const AnsiString& value) { return FillInValues(text, {value}); }

AnsiString ReplaceAll(const AnsiString& s, const AnsiString& oldText, const AnsiString& newText) {
  return ReplaceAllT(s, oldText, newText);
}

WideString ReplaceAllW(const WideString& s, const WideString& oldText, const WideString& newText) {
  return ReplaceAllT(s, oldText, newText);
}

AnsiString ReplaceChar(const AnsiString& s, char oldCh, char newCh) {
  AnsiString out = s;
  std::replace(out.begin(), out.end(), oldCh, newCh);
  return out;
}

AnsiString BarsToLineBreaks(const AnsiString& s) { return ReplaceAll(s, "||", "\r\n"); }
AnsiString LineBreaksToBars(const AnsiString& s) { return ReplaceAll(s, "\r\n", "||"); }

void RemoveAccents(const char* src, char* dst, int count) {
  for (int i = 0; i < count; ++i) {
    // The cast keeps a byte such as 201 from turning into a huge unsigned number that the table
    // could never match.
    const int k = AccentIndex(static_cast<unsigned char>(src[i]));
    dst[i] = k >= 0 ? kPlain[k] : src[i];
  }
}

void RemoveAccentsW(const char16_t* src, char16_t* dst, int count) {
  for (int i = 0; i < count; ++i) {
    const int k = src[i] < 256 ? AccentIndex(src[i]) : -1;
    dst[i] = k >= 0 ? static_cast<char16_t>(kPlain[k]) : src[i];
  }
}

AnsiString LocalizeDecimalSeparator(const AnsiString& s) {
  const char16_t sep = UserDecimalSeparator();
  const std::string bytes = WideToCodePage(UserAnsiCodePage, std::u16string_view(&sep, 1));
  // A separator that does not convert to exactly one byte, or that converts to "?", falls back to
  // a point.
  const char c = bytes.size() == 1 && bytes[0] != '?' ? bytes[0] : '.';
  AnsiString out = s;
  for (char& ch : out)
    if (ch == ',' || ch == '.') ch = c;
  return out;
}

AnsiString EscapeAmpersands(const AnsiString& text) {
  if (text == "-") return "- ";
  return ReplaceAll(text, "&", "&&");
}

AnsiString CaptionToHint(const AnsiString& caption) {
  // "Save &As\tCtrl+S" becomes "Save As (Ctrl+S)", and "R&&D" becomes "R&D". A single ampersand is
  // dropped, also at the very end.
  AnsiString plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      plain += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      plain += '&';  // a doubled ampersand stands for itself
      ++i;
    }
  }
  const size_t tab = plain.find('\t');
  if (tab == AnsiString::npos) return plain;
  // Only the first tab splits the text; a further one stays inside the parentheses.
  return plain.substr(0, tab) + " (" + plain.substr(tab + 1) + ")";
}

AnsiString FormatGroupedNumber(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  double rounded = std::round(value);
  // A value such as -0.4 rounds to negative zero, which equals 0 and is overwritten by a plain
  // zero.
  if (rounded == 0) rounded = 0;  // no "-0"
  // Room enough for the largest double, which has 309 digits, with its sign and the closing zero.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", rounded);
  const std::string digits = buf[0] == '-' ? std::string(buf + 1) : std::string(buf);
  AnsiString out = buf[0] == '-' ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: of the seven in 1234568, six remain at index 1 and three at
    // index 4, giving "1 234 568". The sign is held apart so that it is not counted.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

AnsiString WideStrToHex(const WideString& s) {
  AnsiString out;
  out.reserve(s.size() * 4);
  for (char16_t c : s) {
    // The low byte goes first, the order in which HexToWideStr puts the unit together again.
    for (unsigned byte : {c & 0xFFu, (c >> 8) & 0xFFu}) {
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    }
  }
  return out;
}

WideString HexToWideStr(const AnsiString& hex) {
  WideString out;
  // One to three digits left over at the end are ignored.
  for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = HexDigitOf(hex[i + static_cast<size_t>(k)]);
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) break;
    // "E900" gives the digits 14, 9, 0, 0: low byte 0xE9, high byte 0, so the unit is U+00E9.
    out += static_cast<char16_t>((v[0] << 4 | v[1]) | (v[2] << 4 | v[3]) << 8);
  }
  return out;
}

WideString FormatW(const WideString& format, const std::vector<TFormatWArg>& args) {
  WideString result = format;
  // Pairing starts from the right: with one argument "%s of %s" fills its second placeholder and
  // keeps the first, and with too many arguments the leading ones go unused.
  int arg = static_cast<int>(args.size()) - 1;
  // Walking the original picture from the end: the text after i has been replaced already, the
  // text before it is untouched, so inserted text is never looked at again.
  for (int i = static_cast<int>(format.size()) - 2; i >= 0 && arg >= 0; --i) {
    const auto k = static_cast<size_t>(i);
    // "%%" is no escape: in "%%s" the second percent sign still begins a placeholder.
    if (format[k] == u'%' && (format[k + 1] == u'd' || format[k + 1] == u's')) {
      result.replace(k, 2, ArgText(args[static_cast<size_t>(arg)]));
      --arg;
    }
  }
  return result;
}

bool LangSameWord(uint32_t lang, const char* a, const char* b, int lenA, int lenB) {
  if (lenA != lenB) return false;
  if (lenA <= 0) return true;
  // Both words must be upper-cased before the pop, as LangUpperCase works under the pushed locale.
  PushLangLocale(lang);
  AnsiString upperA = LangUpperCase(AnsiString(a, static_cast<size_t>(lenA)));
  AnsiString upperB = LangUpperCase(AnsiString(b, static_cast<size_t>(lenB)));
  PopLangLocale();
  if (PrimaryLangId(lang) == 12 && (LanguageServices().AutocorrectFlags(lang) & kAutocorrectAcceptUnaccentedUpper)) {
    // Folding comes after upper-casing because the table holds capitals only. It may run in place,
    // since each byte is read before the same position is written.
    RemoveAccents(upperA.data(), upperA.data(), lenA);
    RemoveAccents(upperB.data(), upperB.data(), lenB);
  }
  return upperA == upperB;
}
