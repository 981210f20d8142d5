/*
 * Cuts a text into tips and deals them out in random order. Construction fills FTips and one
 * FShown flag for each tip; NextTip then either steps forward through FHistory or draws an unshown
 * tip and appends its index, while PreviousTip only moves FCurrent back. FShownCount must equal
 * the number of set flags, because the draw relies on a free tip being there.
 */
#include "core/TipManager.h"

#include <memory>
#include <random>
#include <stdexcept>

#include "core/Resources.h"

namespace {

TTipManager::TRandom DefaultRandom() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  // The engine is held by a shared pointer, so copies of this function continue one sequence.
  return [engine](uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(*engine); };
}

std::string_view TipsResource() {
  const auto tips = FindResourceData("TXT", "TIPS");
  if (!tips) throw std::runtime_error("The resource \"TIPS\" is missing");
  return {reinterpret_cast<const char*>(tips->Data), tips->Size};
}

}  // namespace

TTipManager::TTipManager(TRandom random) : TTipManager(TipsResource(), std::move(random)) {}

TTipManager::TTipManager(std::string_view tipsText, TRandom random)
    : FRandom(random ? std::move(random) : DefaultRandom()) {
  LoadTips(tipsText);
  FShown.assign(FTips.size(), false);
}

void TTipManager::LoadTips(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    TTip tip;
    // A number counts as the help topic only behind "#": a tip may end in a number of its own.
    size_t digits = line.size();
    while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') --digits;
    // At most nine digits keep the number within int32_t. "Save often#12" gives the text "Save
    // often" and topic 12; a longer number stays in the text.
    if (digits < line.size() && digits > 0 && line[digits - 1] == '#' && line.size() - digits <= 9) {
      for (size_t i = digits; i < line.size(); ++i) tip.HelpTopic = tip.HelpTopic * 10 + (line[i] - '0');
      line = line.substr(0, digits - 1);
    }
    tip.Text.assign(line);
    FTips.push_back(std::move(tip));
  }
}

void TTipManager::NextTip() {
  if (FTips.empty()) return;
  if (!FHistory.empty() && FCurrent + 1 < FHistory.size()) {
    ++FCurrent;
    return;
  }
  if (FShownCount == FTips.size()) {
    FShown.assign(FTips.size(), false);
    FShownCount = 0;
  }
  // Uniform over the tips not shown in this cycle.
  uint32_t pick = FRandom(static_cast<uint32_t>(FTips.size() - FShownCount));
  // Keeps the search below in range when a supplied FRandom returns too much. With flags 0, 1, 0
  // and pick 1 the loop passes index 0, skips 1 and stops at 2.
  if (pick >= FTips.size() - FShownCount) pick = 0;
  size_t index = 0;
  for (;; ++index) {
    if (FShown[index]) continue;
    if (pick == 0) break;
    --pick;
  }
  FShown[index] = true;
  ++FShownCount;
  FHistory.push_back(index);
  FCurrent = FHistory.size() - 1;
}

bool TTipManager::PreviousTip() {
  if (FCurrent == 0) return false;
  --FCurrent;
  return true;
}

int TTipManager::CurrentTip() const { return FHistory.empty() ? -1 : static_cast<int>(FHistory[FCurrent]); }
