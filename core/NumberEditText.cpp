/*
 * Converts between the text of a number field and its integer value, where decimals are implied:
 * with two digits after the separator, 1250 stands for 12.5. ParseNumberText rewrites input in the
 * field's number kind as whole-number text, which DecimalTextToInt can then check and convert to
 * 32 bits. FormatNumberText goes the other way, and StepNumberValue moves a value along a grid.
 * Empty text from the parser means that the input was not understood.
 */
#include "core/NumberEditText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/CodePages.h"
#include "core/NumberWords.h"

namespace {

// More implied decimals than any 32-bit value can use; bounds the text built from them.
constexpr int32_t kMaxDigits = 32;

constexpr char16_t kNoteSymbolsWide[4] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

WideString ToWide(const AnsiString& digits) { return WideString(digits.begin(), digits.end()); }

// One character repeated over the whole text; its length in count.
bool IsRunOf(const WideString& text, char16_t& c, size_t& count) {
  if (text.empty()) return false;
  c = text[0];
  count = text.size();
  return std::all_of(text.begin(), text.end(), [&](char16_t x) { return x == c; });
}

WideString Canonical(int64_t value) { return ToWide(std::to_string(value)); }

WideString ParseSymbols(const WideString& text) {
  char16_t c;
  size_t count;
  if (!IsRunOf(text, c, count)) return {};
  const auto* found = std::find(std::begin(kNoteSymbolsWide), std::end(kNoteSymbolsWide), c);
  if (found == std::end(kNoteSymbolsWide)) return {};
  // Each further repetition adds 4: two daggers are 1 + 1 + 1 * 4 = 6.
  return Canonical(static_cast<int64_t>(found - kNoteSymbolsWide) + 1 + (static_cast<int64_t>(count) - 1) * 4);
}

WideString ParseRoman(const WideString& text) {
  AnsiString upper;
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c >= 0x80) return {};
    upper += static_cast<char>(c);
  }
  constexpr int32_t kNotRoman = std::numeric_limits<int32_t>::min();
  const int32_t value = RomanToInt(upper, kNotRoman);
  if (upper.empty() || value == kNotRoman) return {};
  return Canonical(value);
}

WideString ParseLetters(const WideString& text) {
  char16_t c;
  size_t count;
  if (!IsRunOf(text, c, count)) return {};
  if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  if (c < u'A' || c > u'Z') return {};
  // A is 65 + 26 - 90 = 1, and BB is 66 + 52 - 90 = 28: each extra repetition of the letter adds
  // 26.
  return Canonical(static_cast<int64_t>(c) + static_cast<int64_t>(count) * 26 - 90);
}

}  // namespace

// Scales by padding or cutting the text. With two digits, "12.5" becomes "1250", "12" becomes
// "1200" and "1.999" becomes "199", cut and not rounded. Other characters are left in place, for
// DecimalTextToInt to refuse.
WideString DecimalTextToFixed(const WideString& text, int32_t digits, char16_t decimalSeparator) {
  if (std::none_of(text.begin(), text.end(), IsDigit)) return {};
  if (digits <= 0) return text;
  digits = std::min(digits, kMaxDigits);
  WideString result = text;
  size_t separator = result.find(decimalSeparator);
  if (separator == WideString::npos) separator = result.find(u',');
  if (separator == WideString::npos) separator = result.find(u'.');
  if (separator == WideString::npos) return result + WideString(static_cast<size_t>(digits), u'0');
  if (separator == 0 || (separator == 1 && result[0] == u'-')) result.insert(separator++, 1, u'0');
  const size_t decimals = result.size() - separator - 1;
  if (decimals > static_cast<size_t>(digits)) result.resize(separator + 1 + static_cast<size_t>(digits));
  else result.append(static_cast<size_t>(digits) - decimals, u'0');
  result.erase(separator, 1);
  return result;
}

WideString ParseNumberText(const WideString& text, const TNumberTextFormat& format, const TParseTextHook& hook) {
  switch (format.NumberKind) {
    case nfSymbol: return ParseSymbols(text);
    case nfUpperRoman:
    case nfLowerRoman: return ParseRoman(text);
    case nfUpperLetter:
    case nfLowerLetter: return ParseLetters(text);
    default: break;
  }
  WideString plain = text;
  const size_t keyStart = format.TailString.find_first_not_of(u' ');
  if (keyStart != WideString::npos) {
    // Leading spaces of the tail are ignored, so with a tail of " pt" both "12pt" and "12 pt" are
    // understood.
    const WideString tailKey = format.TailString.substr(keyStart);
    const size_t at = plain.find(tailKey);
    if (at != WideString::npos) plain.erase(at, tailKey.size());
  }
  while (!plain.empty() && plain.back() == u' ') plain.pop_back();
  int32_t special = 0;
  // The hook sees the text without the tail; its number is taken as final and not scaled by the
  // decimals.
  if (hook && hook(plain, special)) return Canonical(special);
  return DecimalTextToFixed(plain, format.DigitsAfterSeparator, format.DecimalSeparator);
}

std::optional<int32_t> DecimalTextToInt(const WideString& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - u'0');
    // Checked after every digit, so the 64-bit value cannot overflow. One above the maximum is let
    // through for -2147483648; the test after the sign refuses it when positive.
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

WideString FormatNumberText(int32_t value, const TNumberTextFormat& format) {
  if (format.NumberKind == nfSymbol) {
    WideString text;
    AnsiToWideCP(NumberFormats().FormatNoteNumber(value, nfSymbol), 1252, text);
    return text;
  }
  if (format.NumberKind != nfDecimal) {
    const bool listKind = format.NumberKind <= nfLowerLetter || format.NumberKind == nfDecimalLeadingZero;
    WideString text;
    AnsiToWideCP(NumberFormats().FormatNumber(value, listKind ? format.NumberKind : nfDecimal), 1252, text);
    return text;
  }
  // Widened first, as the magnitude of -2147483648 does not fit in 32 bits.
  const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  WideString digits = Canonical(magnitude);
  const int32_t d = std::min(format.DigitsAfterSeparator, kMaxDigits);
  if (d > 0) {
    // Pads so that a digit stands before the separator: 5 with two decimals becomes 005, then
    // 0.05. 1200 becomes 12.00, then loses its zeros and the separator to give 12.
    if (digits.size() <= static_cast<size_t>(d)) digits.insert(0, static_cast<size_t>(d) + 1 - digits.size(), u'0');
    digits.insert(digits.size() - static_cast<size_t>(d), 1, format.DecimalSeparator);
    while (digits.back() == u'0') digits.pop_back();
    if (digits.back() == format.DecimalSeparator) digits.pop_back();
  }
  if (value < 0) digits.insert(0, 1, u'-');
  return digits + format.TailString;
}

// Cuts value toward zero to a multiple of the step size, then adds the step: 7 with step 5 gives 7
// - 2 + 5 = 10. A step of 0 changes nothing.
int32_t StepNumberValue(int32_t value, int32_t step, int32_t min, int32_t max) {
  if (step == 0) return value;
  const int64_t size = std::llabs(static_cast<int64_t>(step));
  int64_t stepped = value - value % size + step;
  // Only the limit in the direction of the step applies, so a value already beyond the other limit
  // can move back in steps.
  if (step >= 0) stepped = std::min<int64_t>(stepped, max);
  else stepped = std::max<int64_t>(stepped, min);
  return static_cast<int32_t>(std::clamp<int64_t>(stepped, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}
