#include "shell/commands/NotBuiltCommands.h"

#include <algorithm>
#include <iterator>

namespace {

// Ordered by command number.
constexpr TNotBuiltCommand kNotBuilt[] = {
    {863, 82, "the Zidad Uvud word list"},
};

int gIgnored = 0;
bool gInForce = false;

}  // namespace

std::span<const TNotBuiltCommand> NotBuiltCommands() { return kNotBuilt; }

const TNotBuiltCommand* FindNotBuiltCommand(int32_t command) {
  if (!gInForce || gIgnored > 0) return nullptr;
  const auto* found = std::lower_bound(std::begin(kNotBuilt), std::end(kNotBuilt), command,
                                       [](const TNotBuiltCommand& entry, int32_t number) { return entry.Command < number; });
  return found != std::end(kNotBuilt) && found->Command == command ? found : nullptr;
}

void SetNotBuiltTableInForce(bool inForce) { gInForce = inForce; }

TNotBuiltTableIgnored::TNotBuiltTableIgnored() { ++gIgnored; }

TNotBuiltTableIgnored::~TNotBuiltTableIgnored() { --gIgnored; }
