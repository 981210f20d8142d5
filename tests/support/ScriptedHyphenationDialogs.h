#pragma once
// The two hyphenation dialogs as a person answers them.
// Manual hyphenation: every word offered is recorded with the break it already had and the
// breaks suggested; the Choice break is taken, or the run is cancelled at the CancelAt-th offer
// (counted from 1).
// Options: the settings and language it was opened with are kept; it hands back Chosen as the
// edited settings and answers Result.
#include <cstdint>
#include <vector>

#include "editing/ManualHyphenation.h"

namespace testsupport {

class TScriptedManualHyphenationDialog final : public TManualHyphenationDialog {
public:
  std::vector<AnsiString> Words;
  std::vector<int32_t> Presets;
  std::vector<int32_t> Suggested;  // of the last offer
  std::vector<int32_t> KeptRight;  // of each offer
  int32_t Choice = 6;
  int CancelAt = -1;

  bool ManualHyphenateWord(TDoc&, const AnsiString& word, int32_t, const std::vector<int32_t>& suggestions,
                           int32_t keptRight, int32_t& position) override {
    Words.push_back(word);
    KeptRight.push_back(keptRight);
    Presets.push_back(position);
    Suggested = suggestions;
    if (static_cast<int>(Words.size()) == CancelAt) return false;
    position = Choice;
    return true;
  }
};

class TScriptedHyphenationOptionsDialog final : public THyphenationOptionsDialog {
public:
  THyphenationSettings Seen, Chosen;
  int32_t Language = 0;
  int32_t Result = hoCancelled;

  int32_t EditHyphenationOptions(THyphenationSettings& settings, int32_t language) override {
    Seen = settings;
    Language = language;
    settings = Chosen;
    return Result;
  }
};

}  // namespace testsupport
