#pragma once
// The language chooser a spellcheck run asks when it met only text without a language: the
// program's chooser dialog, with the "no language" line offered.
#include "language/SpellcheckDialog.h"

class TShellLanguageChooser final : public TLanguageChooser {
public:
  bool ChooseLanguage(const std::string& caption, int32_t helpContext, int32_t& language) override;
};
