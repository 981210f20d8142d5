#pragma once
// The capitalisation question asked before a word with capitals goes into a user dictionary: the
// word may be written in lower case, always starts with a capital, or is always upper case. A
// dictionary entry in the wrong case would let wrongly capitalised forms pass, or refuse right
// ones.
#include <cstdint>

#include "core/Types.h"

// The three patterns of a word under its language, and the one checked at first (1 lower case,
// 2 capitalised, 3 upper case).
struct TWordCaseForms {
  AnsiString Lower;
  AnsiString Capitalized;  // upper case after "-", and for English, French and Italian after "'"
  AnsiString Upper;
  int Preselected = 2;
};

// A word of one character, or one all in lower case or in mixed case, goes in as it is.
bool WordCaseNeedsQuestion(const AnsiString& word);
TWordCaseForms WordCaseForms(const AnsiString& word, int32_t language);

// The dialog that asks; choice is 1 to 3 on the way in (the preselected pattern) and out.
class TWordCaseQuestion {
public:
  virtual ~TWordCaseQuestion();
  // False when cancelled.
  virtual bool Ask(const TWordCaseForms& forms, int32_t language, int& choice) = 0;
};
// The dialog while it is registered; without one the preselected pattern is taken (what OK
// without a change gives).
void RegisterWordCaseQuestion(TWordCaseQuestion* question);

// The word in the form the user chose; false when the question was cancelled.
bool AdjustWordCase(AnsiString& word, int32_t language);
