#pragma once
// What the editing primitives ask of the subsystems built above them: the AutoCorrect rules of
// a language.
//
// Each provider registers its implementation at start-up; until then the built-in answer
// described with each interface stands in, so that windowless documents, tools and tests work
// on their own. Registering nullptr puts the built-in answer back. Registered services are not
// owned and must outlive their registration.
#include <array>
#include <cstdint>

#include "core/Types.h"

// The AutoCorrect options of one language that typing and smart spacing use.
struct TAutoCorrectRuleSet {
  // Byte tables of the language's opening set (no space after) and closing set (no space
  // before).
  std::array<uint8_t, 256> Opening{};
  std::array<uint8_t, 256> Closing{};
  // 0 and 1 plain, 2 the opening curly double quote closes as well, 3 the guillemets swap roles.
  int32_t QuoteStyle = 0;
  // Two spaces are kept after a sentence end.
  bool TwoSpacesAfterSentence = false;
};

// The language tools' AutoCorrect rules. Built-in: empty sets, quote style 0, one space.
class TAutoCorrectRules {
public:
  virtual ~TAutoCorrectRules();
  virtual const TAutoCorrectRuleSet& RulesFor(int32_t language) const = 0;
};

void RegisterAutoCorrectRules(const TAutoCorrectRules* rules);

const TAutoCorrectRules& AutoCorrectRules();
