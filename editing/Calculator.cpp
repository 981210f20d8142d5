/*
 * Reads plain text as arithmetic and sends the sum of the results to the registered clipboard.
 * EvaluateExpression splits a text at its additive operators first, then at its products, then
 * takes off a percent sign or brackets, and calls itself on the parts until EvaluateNumber gets a
 * bare number. One TCalcContext travels through the calls and gathers currencies, the two-decimals
 * mark and the place of an error. Errors travel as ECalcError up to TryEvaluate, which turns them
 * into false. CalculateSelection adds up the pieces of the selection; FindExpressionAtCaret runs
 * the same evaluation on copies of the context.
 */
#include "editing/Calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/TextRoutines.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditingHost.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"

namespace {

TCalculationClipboard* gClipboard = nullptr;

constexpr int32_t kCalculateSound = 2660;
// Deeper nesting than this is no arithmetic a person writes; it ends as an overflow.
constexpr int32_t kMaxDepth = 200;

// The index of a word is what Currencies stores and what FormatCalcResult tests, so both have to
// change together. A longer word stands before the one it contains: with "dollar" first, "dollars"
// would leave an "s" behind and the number would be invalid.
const char* const kCurrencyWords[] = {"dollars", "dollar", "euros", "euro", "usd", "eur", "$", "\x80", "\xA3", "\xA5"};

[[noreturn]] void Fail(TCalcContext& context, int32_t start, int32_t length, const AnsiString& message) {
  context.ErrorStart = start;
  context.ErrorLength = length;
  throw ECalcError(message);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsMultiplicative(char c) { return c == '*' || c == '/' || c == ':' || static_cast<uint8_t>(c) == 0xB7; }

// A huge exponent ends here: 1E99999 becomes infinite and 0E99999 becomes NaN (zero times
// infinity); both are reported as an overflow.
long double Checked(TCalcContext& context, long double value, int32_t start, int32_t length) {
  if (std::isinf(value) || std::isnan(value)) Fail(context, start, length, "overflow");
  return value;
}

// The next additive operator from start (or the text's end); a sign before anything else is the
// leading sign, and it counts as the operand's first character, so that a second sign is an
// operator with nothing before it.
size_t FindAdditiveOperator(const AnsiString& text, size_t start, char& sign) {
  sign = 0;
  int32_t depth = 0;
  bool nonBlank = false;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == '+' || c == '-') {
      // Started on an operator, the search takes it for the leading sign and runs on to the next
      // one; this is how EvaluateExpression steps through a sum. In "3--2" the second search
      // starts at 1 and stops at 2, leaving an empty operand, which is an error.
      if (!nonBlank) {
        sign = c;
        nonBlank = true;
        continue;
      }
      // The sign of an exponent does not split: in "2E-3" the minus has "2E" before it and a digit
      // behind it, while "2E - 3" is split.
      const bool exponent = i >= 2 && (text[i - 1] == 'E' || text[i - 1] == 'e') && IsDigit(text[i - 2]) &&
                            i + 1 < text.size() && IsDigit(text[i + 1]);
      if (depth <= 0 && !exponent) return i;
    }
    if (c != ' ') nonBlank = true;
  }
  return text.size();
}

// The next product split from start: an explicit operator, or the first character of an
// implicit product (implicit set).
size_t FindMultiplicativeOperator(const AnsiString& text, size_t start, char& leading, bool& implicit) {
  leading = 0;
  implicit = false;
  int32_t depth = 0;
  bool nonBlank = false;
  char last = 0;  // the last non-blank character
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (IsMultiplicative(c)) {
      if (!nonBlank) {
        leading = c;
        continue;
      }
      if (depth <= 0) return i;
    } else if (c != ' ' && nonBlank && depth <= 0) {
      // nonBlank guarantees a character before i. It also keeps the first character from starting
      // a product, so a search may begin on an implicit operand without finding it again.
      const bool blankBefore = text[i - 1] == ' ';
      bool product = false;
      if (c == '(' && (last == ')' || IsDigit(last))) product = true;
      if (last == ')' && (IsLetter(c) || IsDigit(c))) product = true;
      if (IsDigit(last) && IsLetter(c)) {
        // "5 usd" is a product, "1E5" stays one number, and "1 E5" is split because of its blank.
        const bool exponent = (c == 'E' || c == 'e') && i + 1 < text.size() &&
                              (text[i + 1] == '+' || text[i + 1] == '-' || IsDigit(text[i + 1]));
        if (!exponent || blankBefore) product = true;
      }
      if (IsLetter(last) && blankBefore && (IsLetter(c) || IsDigit(c))) product = true;
      if (product) {
        implicit = true;
        return i;
      }
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c != ' ') {
      nonBlank = true;
      last = c;
    }
  }
  return text.size();
}

// Blanks, a sign, digits with at most one separator, an exponent; the whole text.
bool ParseNumber(const AnsiString& text, char separator, long double& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long double mantissa = 0;
  int32_t scale = 0;
  int32_t digits = 0;
  bool separatorSeen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      // The digits form one whole number and scale counts the places: "1.25E3" gives 125 and -2 +
      // 3 = 1, hence 1250.
      mantissa = mantissa * 10 + (c - '0');
      if (separatorSeen) --scale;
      ++digits;
    } else if (c == separator && !separatorSeen) {
      separatorSeen = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    int32_t exponent = 0, exponentDigits = 0;
    // The cap keeps exponent from overflowing however many digits follow; 10 to the power of
    // 100000 is already infinite.
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000);
    if (exponentDigits == 0) return false;
    scale += negativeExponent ? -exponent : exponent;
  }
  if (i != text.size()) return false;
  value = mantissa * std::pow(10.0L, static_cast<long double>(scale));
  if (negative) value = -value;
  return true;
}

// Errors mark the whole of trimmed, since text gets shorter as currency words are taken out of it.
long double EvaluateNumber(const AnsiString& trimmed, int32_t offset, TCalcContext& context, bool& empty) {
  AnsiString text = trimmed;
  AnsiString lower = trimmed;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (int32_t word = 0; word < static_cast<int32_t>(std::size(kCurrencyWords)); ++word) {
    const std::string_view name = kCurrencyWords[word];
    // lower and text are cut at the same place, so an index found in one fits the other.
    for (size_t at = lower.find(name); at != AnsiString::npos; at = lower.find(name, at)) {
      lower.erase(at, name.size());
      text.erase(at, name.size());
      context.Currencies.push_back(word);
    }
  }
  const size_t first = text.find_first_not_of(' ');
  // Only currency words stood here. The 0 suits a sum, and ProductOperand makes it 1 for a
  // product.
  if (first == AnsiString::npos) {
    empty = true;
    return 0;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Comma and point both count as the decimal separator, so "1,234" is 1.234, and "1,234.5" is
  // invalid for its second separator.
  for (char& c : text)
    if (c == ',' || c == '.') c = context.DecimalSeparator;
  long double value = 0;
  if (!ParseNumber(text, context.DecimalSeparator, value)) {
    AnsiString shown = trimmed.size() > 64 ? trimmed.substr(0, 64) + "..." : trimmed;
    Fail(context, offset, static_cast<int32_t>(trimmed.size()), "invalid number \"" + shown + "\"");
  }
  if (text.size() > 3 && text[text.size() - 3] == context.DecimalSeparator) context.TwoDecimals = true;
  return Checked(context, value, offset, static_cast<int32_t>(trimmed.size()));
}

// An operand of a product: 1 when it named only a currency.
long double ProductOperand(const AnsiString& text, int32_t offset, int32_t depth, TCalcContext& context, bool& percent) {
  bool empty = false;
  const long double value = EvaluateExpression(text, offset, depth + 1, context, empty, percent);
  return empty ? 1 : value;
}

}  // namespace

TCalculationClipboard::~TCalculationClipboard() = default;

void RegisterCalculationClipboard(TCalculationClipboard* clipboard) { gClipboard = clipboard; }

TCalcContext NewCalcContext() {
  TCalcContext context;
  const AnsiString separator = LocalizeDecimalSeparator(".");
  context.DecimalSeparator = separator.empty() ? '.' : separator[0];
  return context;
}

// Each recursive call gets a shorter text, because it was split or lost an operator, a percent
// sign or its brackets, so the recursion ends; depth limits the stack it uses. empty comes up from
// a bare number, also through brackets, and percent from a trailing percent sign; a sum or a
// product leaves both false.
long double EvaluateExpression(const AnsiString& text, int32_t offset, int32_t depth, TCalcContext& context,
                               bool& empty, bool& percent) {
  empty = percent = false;
  if (depth > kMaxDepth) Fail(context, offset, static_cast<int32_t>(text.size()), "overflow");
  const size_t lead = text.find_first_not_of(' ');
  // A missing operand arrives as an empty text: "3+" fails at position 2 with length 0.
  if (lead == AnsiString::npos) Fail(context, offset + static_cast<int32_t>(text.size()), 0, "expression expected");
  const AnsiString t = text.substr(lead, text.find_last_not_of(' ') - lead + 1);
  const int32_t at = offset + static_cast<int32_t>(lead);
  const auto length = static_cast<int32_t>(t.size());

  // Sums and differences.
  char sign = 0;
  size_t split = FindAdditiveOperator(t, 0, sign);
  // Splitting sums before products gives products the higher rank. A leading sign alone is enough
  // to come here, so "-2*3" is evaluated as 2*3 and then negated.
  if (split < t.size() || sign) {
    const size_t from = sign ? t.find(sign) + 1 : 0;
    bool operandEmpty = false, operandPercent = false;
    long double value = EvaluateExpression(t.substr(from, split - from), at + static_cast<int32_t>(from), depth + 1, context,
                                           operandEmpty, operandPercent);
    if (sign == '-') value = -value;
    while (split < t.size()) {
      const char op = t[split];
      char ignored = 0;
      const size_t next = FindAdditiveOperator(t, split, ignored);
      long double operand = EvaluateExpression(t.substr(split + 1, next - split - 1), at + static_cast<int32_t>(split + 1),
                                               depth + 1, context, operandEmpty, operandPercent);
      // A percentage added or subtracted is taken of the running value: in "200+10%" the operand
      // becomes 200 * 10 * 0.01 = 20 and the sum 220.
      if (operandPercent) operand = value * operand * 0.01L;
      value = Checked(context, op == '-' ? value - operand : value + operand, at, length);
      split = next;
    }
    return value;
  }

  // Products and quotients.
  char leading = 0;
  bool implicit = false;
  split = FindMultiplicativeOperator(t, 0, leading, implicit);
  if (split < t.size() || leading) {
    const size_t from = leading ? t.find(leading) + 1 : 0;
    bool operandPercent = false;
    long double value = ProductOperand(t.substr(from, split - from), at + static_cast<int32_t>(from), depth, context, operandPercent);
    if (operandPercent) value *= 0.01L;
    // A leading division sign gives the reciprocal, so "/4" is 0.25; a leading multiplication sign
    // changes nothing.
    if (leading == '/' || leading == ':') {
      if (value == 0) Fail(context, at + static_cast<int32_t>(split), 0, "division by zero");
      value = 1 / value;
    }
    while (split < t.size()) {
      // op and operandStart have to be read before the next search, which overwrites implicit for
      // the following operand. An implicit operand starts at split itself: "2(3+4)" splits at 1,
      // takes "(3+4)" as its operand and gives 14.
      const char op = implicit ? '*' : t[split];
      const size_t operandStart = implicit ? split : split + 1;
      char ignored = 0;
      const size_t next = FindMultiplicativeOperator(t, implicit ? split : split, ignored, implicit);
      long double operand = ProductOperand(t.substr(operandStart, next - operandStart), at + static_cast<int32_t>(operandStart),
                                           depth, context, operandPercent);
      // In a product a percentage is a plain fraction: "50*20%" is 50 * 0.2 = 10.
      if (operandPercent) operand *= 0.01L;
      if (op == '/' || op == ':') {
        if (operand == 0) Fail(context, at + static_cast<int32_t>(next), 0, "division by zero");
        value /= operand;
      } else {
        value *= operand;
      }
      value = Checked(context, value, at, length);
      split = next;
    }
    return value;
  }

  // Primaries.
  if (t.back() == '%') {
    bool innerEmpty = false, innerPercent = false;
    const long double value = EvaluateExpression(t.substr(0, t.size() - 1), at, depth + 1, context, innerEmpty, innerPercent);
    // The value goes back undivided, because the caller decides what the percentage is taken of.
    percent = true;
    return value;
  }
  if (t.front() != '(') return EvaluateNumber(t, at, context, empty);
  if (t.back() != ')' || t.size() < 2) Fail(context, at + length, 0, "closing bracket \")\" expected");
  bool innerPercent = false;
  return EvaluateExpression(t.substr(1, t.size() - 2), at + 1, depth + 1, context, empty, innerPercent);
}

// The whole text is set as the error part beforehand, so that an exception naming no part still
// marks something. value is written only on success, but currencies and the two-decimals mark met
// before an error stay in the context.
bool TryEvaluate(const AnsiString& text, TCalcContext& context, long double& value) {
  context.ErrorStart = 0;
  context.ErrorLength = static_cast<int32_t>(text.size());
  try {
    bool empty = false, percent = false;
    value = EvaluateExpression(text, 0, 0, context, empty, percent);
    return true;
  } catch (const ECalcError& error) {
    context.ErrorText = error.what();
  } catch (const std::exception&) {
    context.ErrorText = "unknown error";
  }
  return false;
}

AnsiString FormatCalcResult(const TCalcContext& context) {
  char buffer[128];
  AnsiString number;
  if (std::fabs(context.Sum) < 1e10L) {
    std::snprintf(buffer, sizeof buffer, "%.6Lf", context.Sum);
    number = buffer;
    // The limit keeps the trimming behind the separator: 2.500000 becomes "2.5", or "2.50" with
    // TwoDecimals, and 100.000000 loses six zeros and its point but keeps the zeros of 100.
    int32_t trimmable = context.TwoDecimals ? 4 : 6;
    while (trimmable-- > 0 && !number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && !IsDigit(number.back()) && number.back() != '-') number.pop_back();
  } else {
    std::snprintf(buffer, sizeof buffer, "%.5LE", context.Sum);
    number = buffer;
    // At least three exponent digits.
    const size_t e = number.find('E');
    if (e != AnsiString::npos && number.size() - e - 2 < 3) number.insert(e + 2, 3 - (number.size() - e - 2), '0');
  }
  std::replace(number.begin(), number.end(), '.', context.DecimalSeparator);
  const auto has = [&](std::initializer_list<int32_t> words) {
    return std::any_of(words.begin(), words.end(), [&](int32_t word) {
      return std::find(context.Currencies.begin(), context.Currencies.end(), word) != context.Currencies.end();
    });
  };
  // With mixed currencies the first test that fits wins and nothing is converted: "5 usd + 3 eur"
  // gives "USD8".
  if (has({0, 1, 6})) return "$" + number;
  if (has({4})) return "USD" + number;
  if (has({5})) return number + " EUR";
  if (has({2, 3, 7})) return number + " \x80";
  if (has({8})) return "\xA3" + number;
  if (has({9})) return number + "\xA5";
  return number;
}

void CalculateSelection(TDoc& doc) {
  TCalcContext context = NewCalcContext();
  // Without a selection the command at most selects an expression; calculating it takes another
  // call.
  if (!HasSelection(doc)) {
    if (ShowOptionalMessage("No calculable expression is currently selected in this document.\rWould you like Quillora to "
                            "try to detect, then select such an expression in the document?",
                            mtConfirmation, 34) == mrYes) {
      if (!FindExpressionAtCaret(doc, context))
        ShowInfoMsg("Quillora could not detect any calculable expression in this document.\rPlease, select the "
                    "desired expression manually and try again.");
    } else {
      ShowInfoMsg(FormatProgressText(
          "The \"%s\" operation can only be applied to a selection of text.\rMake a selection and try again.",
          "calculate expression"));
    }
    return;
  }
  if (!gClipboard) throw std::logic_error("the Calculate command needs the clipboard manager");
  TCompoundFragment selection;
  // A copy, because an error replaces the document's selection while further ranges may still have
  // to be read.
  selection.Assign(doc.Edit.Selection);
  bool failed = false;
  for (int32_t r = 0; r < selection.Count(); ++r) {
    const TDocRange range = *selection.GetRange(r);
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
      const TPar* par = doc.ParAt(p);
      if (!par) break;
      const int32_t from = p == range.Start.Par ? range.Start.Char : 0;
      // The paragraph's last character is never part of the piece: with 6 characters, to is at
      // most 5, and a paragraph of one character is skipped.
      const int32_t to = std::min(p == range.End.Par ? range.End.Char : par->CharCount(), par->CharCount() - 1);
      if (to <= from) continue;
      const AnsiString piece = GetRangeText(doc, TDocRange{TDocPos{p, from, 0, 0}, TDocPos{p, to, 0, 0}});
      if (piece.empty()) continue;
      long double value = 0;
      if (!TryEvaluate(piece, context, value)) {
        const int32_t start = from + context.ErrorStart;
        SetSelection(doc, p, start, 0, start + context.ErrorLength, p);
        MoveCaret(doc, p, start, 0, -1);
        if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
        ShowErrorMsg("Calculation error: " + RichLiteral(context.ErrorText) + ".");  // it quotes the typed text
        failed = true;
        break;
      }
      context.Sum += value;
    }
  }
  if (failed) return;
  if (gClipboard->PutResult(FormatCalcResult(context))) EditingHost().PlayEventSound(kCalculateSound);
}

bool FindExpressionAtCaret(TDoc& doc, TCalcContext& context) {
  const int32_t p = doc.Edit.Caret.Par;
  const TPar* par = doc.ParAt(p);
  if (!par) return false;
  const int32_t k = doc.Edit.Caret.Char, n = par->CharCount();
  // Each side gets up to 32 characters, and room one side cannot fill goes to the other, up to 64
  // in all: with the caret at 10 in a paragraph of 101 characters, before is 10 and after grows
  // from 32 to 54.
  int32_t before = std::min(k, 32), after = std::max(0, std::min(n - k - 1, 32));
  if (before == 32 && after < 32) before = std::min(k, 64 - after);
  if (after == 32 && before < 32) after = std::min(64 - before, n - k - 1);
  if (before + after <= 0) return false;
  const AnsiString window = GetRangeText(doc, TDocRange{TDocPos{p, k - before, 0, 0}, TDocPos{p, k + after, 0, 0}});
  if (static_cast<int32_t>(window.size()) != before + after) return false;  // record characters: no plain text here
  int32_t bestStart = 0, bestEnd = -1;
  // Tries each piece from b characters before the caret to a characters behind it, up to 33 * 33
  // with both sides full. Only a longer result replaces the best, so among equally long ones the
  // first found stays.
  for (int32_t b = before; b >= 0; --b)
    for (int32_t a = 0; a <= after; ++a) {
      if (b + a == 0) continue;
      TCalcContext quiet = context;
      quiet.Quiet = true;
      long double value = 0;
      if (!TryEvaluate(window.substr(static_cast<size_t>(before - b), static_cast<size_t>(b + a)), quiet, value)) continue;
      int32_t start = k - b, end = k + a;
      // A leading division sign evaluates as a reciprocal, so it is cut before the lengths are
      // compared and wins nothing. k - before is the paragraph position of the window's first
      // character.
      while (start < end && (window[static_cast<size_t>(start - (k - before))] == '/' ||
                             window[static_cast<size_t>(start - (k - before))] == ':' ||
                             window[static_cast<size_t>(start - (k - before))] == ' '))
        ++start;
      while (end > start && window[static_cast<size_t>(end - 1 - (k - before))] == ' ') --end;
      if (end - start > bestEnd - bestStart) {
        bestStart = start;
        bestEnd = end;
      }
    }
  if (bestEnd < 0) return false;
  SetSelection(doc, p, bestStart, 0, bestEnd, p);
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(0);
  return true;
}
