#pragma once
// The user's hyphenated words as the hyphenation dialogs edit them, kept by the hyphenation
// manager of the language tools.
#include "dialogs/HyphenationDialogs.h"

class THyphUserWordsHost final : public THyphUserWordStore {
public:
  THyphUserWords LoadUserWords(int32_t language) override;
  void StoreUserWords(int32_t language, const THyphUserWords& words) override;
};
