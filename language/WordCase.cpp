/*
 * Settles the case in which a word enters a user dictionary. AdjustWordCase builds the three
 * forms, puts them to the registered question and writes the chosen one back into the word.
 * gQuestion is a plain pointer that is not owned here: the object has to live while it is
 * registered, and null takes it away.
 */
#include "language/WordCase.h"

#include "core/LangCase.h"

namespace {

TWordCaseQuestion* gQuestion = nullptr;

// English and the languages that elide before an apostrophe: O'Neill, L'Oréal.
bool CapitalAfterApostrophe(int32_t language) {
  const int32_t primary = language & 0x3FF;
  return primary == 9 || primary == 12 || primary == 16;
}

}  // namespace

TWordCaseQuestion::~TWordCaseQuestion() = default;

void RegisterWordCaseQuestion(TWordCaseQuestion* question) { gQuestion = question; }

bool WordCaseNeedsQuestion(const AnsiString& word) {
  return word.size() > 1 && !IsAllLower(word) && !IsMixedCase(word);
}

TWordCaseForms WordCaseForms(const AnsiString& word, int32_t language) {
  TWordCaseForms forms;
  forms.Lower = LangLowerCase(word);
  forms.Upper = LangUpperCase(word);
  forms.Capitalized = forms.Lower;
  bool capital = true;
  for (char& c : forms.Capitalized) {
    if (capital && IsCasedChar(c)) {
      c = LangUpperChar(c);
      capital = false;
    }
    // Arms the next cased letter, so "SMITH-JONES" gives "Smith-Jones".
    if (c == '-' || (c == '\'' && CapitalAfterApostrophe(language))) capital = true;
  }
  forms.Preselected = IsAllUpper(word) ? 3 : 2;
  return forms;
}

bool AdjustWordCase(AnsiString& word, int32_t language) {
  if (!WordCaseNeedsQuestion(word)) return true;
  const TWordCaseForms forms = WordCaseForms(word, language);
  int choice = forms.Preselected;
  if (gQuestion && !gQuestion->Ask(forms, language, choice)) return false;
  word = choice == 1 ? forms.Lower : choice == 3 ? forms.Upper : forms.Capitalized;
  return true;
}
