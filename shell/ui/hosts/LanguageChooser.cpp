/*
 * Answers the spellcheck's question through the program-wide chooser function and returns its
 * result unchanged.
 */
#include "shell/ui/hosts/LanguageChooser.h"

#include "dialogs/ui/ChooseLangForm.h"

bool TShellLanguageChooser::ChooseLanguage(const std::string& caption, int32_t helpContext, int32_t& language) {
  return ::ChooseLanguage(language, clOfferNoLanguage, caption.c_str(), helpContext);
}
