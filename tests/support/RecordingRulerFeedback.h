#pragma once
// What a ruler shows beyond itself, recorded for a test: the guide lines that stand inverted
// (a line inverted twice is gone again), the value hint shown (empty while hidden) and where, and
// the sounds played in order.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "window/Ruler.h"

namespace testsupport {

class TRecordingRulerFeedback final : public IRulerFeedback {
public:
  void InvertGuideLine(int32_t position, bool sparse) override {
    auto& count = Inverted[{position, sparse}];
    if (++count == 2) Inverted.erase({position, sparse});
    ++Inversions;
  }
  void ShowValueHint(const std::string& text, TPoint at) override {
    Hint = text;
    HintAt = at;
  }
  void HideValueHint() override { Hint.clear(); }
  void PlaySound(int32_t event) override { Sounds.push_back(event); }

  // The guide lines standing: dense ones, and sparse ones.
  std::vector<int32_t> Lines(bool sparse) const {
    std::vector<int32_t> out;
    for (const auto& [key, count] : Inverted)
      if (key.second == sparse) out.push_back(key.first);
    return out;
  }
  std::map<std::pair<int32_t, bool>, int> Inverted;
  int Inversions = 0;
  std::string Hint;
  TPoint HintAt{};
  std::vector<int32_t> Sounds;
};

}  // namespace testsupport
