#pragma once
// The AutoCorrect rule set the spelling engine asks, as a test sets it: the same exceptions,
// replacement pairs and unaccented-capitals answer for every language; no smart quotes, no
// ordinals, no ligatures.
#include <cstdint>
#include <utility>
#include <vector>

#include "language/AutocorrectRules.h"

namespace testsupport {

class TScriptedAutocorrectRules final : public TAutocorrectRules {
public:
  std::vector<AnsiString> Exceptions;
  std::vector<std::pair<AnsiString, AnsiString>> Pairs;
  bool Unaccented = false;

  std::vector<AnsiString> ExceptionWords(int32_t) const override { return Exceptions; }
  std::vector<std::pair<AnsiString, AnsiString>> ReplacementPairs(int32_t) const override { return Pairs; }
  bool AcceptsUnaccentedCapitals(int32_t) const override { return Unaccented; }
  bool SmartQuotes(int32_t, char&, char&) const override { return false; }
  bool IsOrdinal(int32_t, const AnsiString&) const override { return false; }
  AnsiString ApplyLigatures(int32_t, const AnsiString& word) const override { return word; }
};

}  // namespace testsupport
