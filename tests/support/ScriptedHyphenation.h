#pragma once
// Hyphenation points for the words a test lists; every language but German (0x0407) has data.
// The words asked about are recorded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/Services.h"

namespace testsupport {

class TScriptedHyphenation final : public THyphenation {
public:
  std::map<std::string, std::vector<int32_t>> Words;
  mutable std::vector<std::string> Asked;
  bool HasHyphenationData(int32_t language) const override { return language != 0x0407; }
  void HyphenateWordPositions(int32_t, const AnsiString& word, std::vector<int32_t>& positions) const override {
    Asked.push_back(word);
    auto it = Words.find(word);
    positions = it != Words.end() ? it->second : std::vector<int32_t>{};
  }
};

}  // namespace testsupport
