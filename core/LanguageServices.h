#pragma once
// What the core library asks of the language tools (AutoCorrect rule sets). The language tools
// register their implementation at start; until then the defaults below answer.
#include <cstdint>

class ILanguageServices {
public:
  virtual ~ILanguageServices() = default;
  // The AutoCorrect option flags of the rule set of a language's primary language (low ten bits).
  virtual uint32_t AutocorrectFlags(uint32_t lang) = 0;
};

// The AutoCorrect flag "Accept unaccented UPPERCASE characters" (French).
inline constexpr uint32_t kAutocorrectAcceptUnaccentedUpper = 4;

// nullptr restores the defaults (no flags).
void SetLanguageServices(ILanguageServices* services);
ILanguageServices& LanguageServices();
