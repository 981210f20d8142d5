#pragma once
// The Calculate command: the selected text of every selected paragraph is read as arithmetic,
// the results are added, and the sum goes to the clipboard as text with the currency the
// expressions named. Errors select the offending part of the text. Nothing is recorded.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Types.h"

class TDoc;

// Where the result goes: the clipboard manager registers itself; without one the command is an
// error that names it.
class TCalculationClipboard {
public:
  virtual ~TCalculationClipboard();
  // The text (code page 1252) as plain text, marked as not consisting of whole words; false
  // when the clipboard could not take it.
  virtual bool PutResult(const AnsiString& text) = 0;
};
void RegisterCalculationClipboard(TCalculationClipboard* clipboard);

// The state of one command.
struct TCalcContext {
  int32_t ErrorStart = 0;
  int32_t ErrorLength = 0;
  AnsiString ErrorText;
  bool Quiet = false;
  std::vector<int32_t> Currencies;  // indexes of the currency words met
  bool TwoDecimals = false;
  long double Sum = 0;
  char DecimalSeparator = '.';      // the user's, as one byte
};
// The context of a command run with the user's decimal separator.
TCalcContext NewCalcContext();

// An evaluation error: the message text that fills "Calculation error: %s.".
class ECalcError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The recursive evaluator: text stands at offset within the evaluated text (error parts refer
// to that). Raises ECalcError.
long double EvaluateExpression(const AnsiString& text, int32_t offset, int32_t depth, TCalcContext& context,
                               bool& empty, bool& percent);
// One guarded evaluation; false (with the error part and text in the context) on an error.
bool TryEvaluate(const AnsiString& text, TCalcContext& context, long double& value);
// The sum as the clipboard receives it: fixed or scientific notation, trailing zeros trimmed,
// the currency of the context.
AnsiString FormatCalcResult(const TCalcContext& context);

// The command.
void CalculateSelection(TDoc& doc);
// Selects the longest expression around the caret (at most 64 characters); false when none.
bool FindExpressionAtCaret(TDoc& doc, TCalcContext& context);
