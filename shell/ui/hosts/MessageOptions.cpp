/*
 * Serves the message facility's settings from two places: optional-message answers from the option
 * store, the spellcheck-as-you-type flag from this object, where it starts as false.
 */
#include "shell/ui/hosts/MessageOptions.h"

#include <vector>

#include "core/Options.h"

bool TShellMessageOptions::OptionStoreExists() { return true; }

bool TShellMessageOptions::SpellcheckAsYouType() { return FSpellAsYouType; }

void TShellMessageOptions::SetSpellcheckAsYouType(bool on) { FSpellAsYouType = on; }

void TShellMessageOptions::SetSpellcheckSuspended(bool) {}

uint8_t TShellMessageOptions::OptionalMsgAnswer(uint8_t index) {
  const std::vector<uint8_t>& answers = Options().Internal.OptMsgs;
  // An index past the end answers 0, the same value the setter fills gaps with.
  return index < answers.size() ? answers[index] : 0;
}

void TShellMessageOptions::SetOptionalMsgAnswer(uint8_t index, uint8_t answer) {
  std::vector<uint8_t>& answers = Options().Internal.OptMsgs;
  // Setting index 5 in a list of 2 grows it to 6, with entries 2 to 4 left at 0.
  if (answers.size() <= index) answers.resize(index + 1u, 0);
  answers[index] = answer;
}
