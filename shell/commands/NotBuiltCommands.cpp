#include "shell/commands/NotBuiltCommands.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Ordered by command number; every command with a menu item, button or key is built now. (An
// array, so that the table can stand empty and take a row again.)
constexpr std::array<TNotBuiltCommand, 0> kNotBuilt{};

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
