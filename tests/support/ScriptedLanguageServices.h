#pragma once
// The language services the text routines ask, answering the AutoCorrect flags a test sets for
// every language.
#include <cstdint>

#include "core/LanguageServices.h"

namespace testsupport {

class TScriptedLanguageServices final : public ILanguageServices {
public:
  uint32_t Flags = 0;
  uint32_t AutocorrectFlags(uint32_t) override { return Flags; }
};

}  // namespace testsupport
