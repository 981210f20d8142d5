#pragma once
// What the spelling engine asks of a language's AutoCorrect rule set. The AutoCorrect manager
// registers its rule sets at start-up; until then the built-in answers below stand in.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Types.h"

class TAutocorrectRules {
public:
  virtual ~TAutocorrectRules();
  // The entries of the exception lists (abbreviations, other exceptions). Built-in: none.
  virtual std::vector<AnsiString> ExceptionWords(int32_t language) const = 0;
  // The replacement pairs (key, replacement in the language's code page). Built-in: none.
  virtual std::vector<std::pair<AnsiString, AnsiString>> ReplacementPairs(int32_t language) const = 0;
  // French language flag 2: unaccented capitals are accepted. Built-in: off (the default).
  virtual bool AcceptsUnaccentedCapitals(int32_t language) const = 0;
  // The typographic quotes when the rule set uses smart quotes. Built-in: none.
  virtual bool SmartQuotes(int32_t language, char& opening, char& closing) const = 0;
  // The word is an ordinal number the language's ordinal endings recognise. Built-in: digits
  // followed by a known English ending.
  virtual bool IsOrdinal(int32_t language, const AnsiString& word) const = 0;
  // Forms ligatures again as the rule set's own flags decide. Built-in: unchanged.
  virtual AnsiString ApplyLigatures(int32_t language, const AnsiString& word) const = 0;
};

void RegisterAutocorrectRules(const TAutocorrectRules* rules);
const TAutocorrectRules& AutocorrectRules();

// Turns the ligatures Œ, œ, Æ and æ (Windows-1252) into two letters; true when it changed.
bool ExpandLigatures(AnsiString& word);
