#pragma once
// What the language manager asks when it is first made: a settings store kept in memory and a
// fixed list of the languages that have a spellchecker; the times that list was asked are counted.
#include <cstdint>
#include <vector>

#include "core/LangManager.h"
#include "support/MemorySettingsStorage.h"

namespace testsupport {

class TFixedLangManagerServices final : public TLangManagerServices {
public:
  TMemorySettingsStorage Storage;
  std::vector<uint32_t> Spellcheckers;
  int Asked = 0;

  TSettingsStorage* LoadStorage() override { return &Storage; }
  std::vector<uint32_t> UsableSpellcheckerLanguages() override {
    ++Asked;
    return Spellcheckers;
  }
};

}  // namespace testsupport
