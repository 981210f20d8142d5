/*
 * Keeps a source and a destination layout index within the list and, with two or more layouts,
 * different from each other. Whichever side was chosen last stands, and the other gives way.
 */
#include "language/KeyLayoutChoice.h"

#include <algorithm>

TKeyLayoutChoice::TKeyLayoutChoice(int32_t count, int32_t source, int32_t destination)
    : FCount(std::max(0, count)), FSource(source), FDestination(destination) {
  if (FCount == 0) return;
  FSource = std::clamp(FSource, 0, FCount - 1);
  FDestination = std::clamp(FDestination, 0, FCount - 1);
  if (FDestination == FSource) FDestination = FirstOtherThan(FSource);
}

int32_t TKeyLayoutChoice::FirstOtherThan(int32_t layout) const {
  for (int32_t i = 0; i < FCount; ++i)
    if (i != layout) return i;
  // With a single layout both sides stay 0.
  return layout;  // one layout only: nothing else to take
}

void TKeyLayoutChoice::ChooseSource(int32_t layout) {
  if (layout < 0 || layout >= FCount) return;
  FSource = layout;
  if (FDestination == FSource) FDestination = FirstOtherThan(FSource);
}

void TKeyLayoutChoice::ChooseDestination(int32_t layout) {
  if (layout < 0 || layout >= FCount) return;
  FDestination = layout;
  if (FSource == FDestination) FSource = FirstOtherThan(FDestination);
}
