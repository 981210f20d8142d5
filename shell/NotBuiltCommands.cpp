/*
 * Finds a command in a constant table by binary search, and finds nothing while a
 * TNotBuiltTableIgnored object is alive.
 */
#include "shell/NotBuiltCommands.h"

#include <algorithm>
#include <iterator>

namespace {

// Ordered by command number.
constexpr TNotBuiltCommand kNotBuilt[] = {
    {280, 90, "printing"},
};

// A count, not a flag, so that nested TNotBuiltTableIgnored objects keep the lookup off until the
// last is destroyed.
int gIgnored = 0;

}  // namespace

std::span<const TNotBuiltCommand> NotBuiltCommands() { return kNotBuilt; }

const TNotBuiltCommand* FindNotBuiltCommand(int32_t command) {
  if (gIgnored > 0) return nullptr;
  // This gives the first entry not below the command: 279 lands on 280, hence the equality test
  // that follows.
  const auto* found = std::lower_bound(std::begin(kNotBuilt), std::end(kNotBuilt), command,
                                       [](const TNotBuiltCommand& entry, int32_t number) { return entry.Command < number; });
  return found != std::end(kNotBuilt) && found->Command == command ? found : nullptr;
}

TNotBuiltTableIgnored::TNotBuiltTableIgnored() { ++gIgnored; }

TNotBuiltTableIgnored::~TNotBuiltTableIgnored() { --gIgnored; }
