#pragma once
// The tips the tip window shows: their texts and help topics, the order in which they come and
// the history for going back. Within a cycle no tip comes twice; once all have come a new cycle
// starts. Going forward after going back replays the history.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Types.h"

class TTipManager {
public:
  // A uniform random number below bound (bound > 0).
  using TRandom = std::function<uint32_t(uint32_t bound)>;

  // Tips from the embedded "TIPS" text; throws when that resource is missing.
  explicit TTipManager(TRandom random = {});
  // Tips from text: one per line, a line may end with "#" and the help topic's number.
  TTipManager(std::string_view tipsText, TRandom random);

  size_t TipCount() const { return FTips.size(); }
  const AnsiString& TipText(size_t index) const { return FTips.at(index).Text; }
  int32_t HelpTopic(size_t index) const { return FTips.at(index).HelpTopic; }

  // Moves on, through the history when the user went back, else to a tip not shown in this
  // cycle; nothing without tips.
  void NextTip();
  // Back one step in the history; false at its start.
  bool PreviousTip();
  // Whether PreviousTip can go back: the position in the history is above its start.
  bool CanGoBack() const { return FCurrent > 0; }
  // The tip shown now, -1 before the first NextTip.
  int CurrentTip() const;

private:
  struct TTip {
    AnsiString Text;
    int32_t HelpTopic = 0;
  };
  void LoadTips(std::string_view text);

  std::vector<TTip> FTips;
  std::vector<size_t> FHistory;
  std::vector<bool> FShown;
  size_t FShownCount = 0;
  size_t FCurrent = 0;
  TRandom FRandom;
};
