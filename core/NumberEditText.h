#pragma once
// The text of a numeric edit: an integer value shown as a decimal number whose last digits are
// implied decimals (1250 with two digits shows "12.5"), followed by a unit text; or, for list
// start values and note numbers, as a Roman numeral, a letter run or a symbol run. Reading never
// rejects while the user types: a text that does not read is simply not a number yet.
//
// Texts are UTF-16 as the edits hold them; the decimal separator is the user locale's, passed in.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/NumberFormats.h"
#include "core/Types.h"

struct TNumberTextFormat {
  int32_t NumberKind = nfDecimal;     // a list-number format (core/NumberFormats.h)
  int32_t DigitsAfterSeparator = 2;   // implied decimals of the value
  WideString TailString;              // the unit text shown after a decimal number, as " pt"
  char16_t DecimalSeparator = u'.';
};

// Lets a dialog read a word as a special value ("Auto"); true when it did.
using TParseTextHook = std::function<bool(const WideString& text, int32_t& value)>;

// The text in canonical decimal digits with the implied decimals, or empty when it has no digit:
// the first locale separator, else ",", else "." marks the decimals, which are cut or padded to
// `digits` ("12,5" gives "1250", "-.5" gives "-050"). With digits <= 0 the text is unchanged.
WideString DecimalTextToFixed(const WideString& text, int32_t digits, char16_t decimalSeparator);

// The typed text in canonical decimal digits, or empty when it is no number of its kind: symbol
// runs ("**" is 5), Roman numerals in either case, letter runs ("CC" is 29, "b" 2), and decimal
// numbers with the tail text (without its leading blanks) allowed once anywhere.
WideString ParseNumberText(const WideString& text, const TNumberTextFormat& format, const TParseTextHook& hook = {});

// A signed decimal integer (leading blanks and a sign allowed) that fits 32 bits.
std::optional<int32_t> DecimalTextToInt(const WideString& text);

// The value as the edit shows it: kind 0 as a decimal number without trailing zeros and with the
// tail ("12.5 pt", "0.05 pt", "12 pt"); kind 9 as note symbols; kinds 1 to 4 and 22 through the
// list formats, any other kind as plain decimal digits.
WideString FormatNumberText(int32_t value, const TNumberTextFormat& format);

// One spin step: to the next multiple of |step| in the step's direction ("13" + 10 is 20,
// "13" - 10 is 0), then held at max going up and at min going down. A zero step changes nothing.
int32_t StepNumberValue(int32_t value, int32_t step, int32_t min, int32_t max);
