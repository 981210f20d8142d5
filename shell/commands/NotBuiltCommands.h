#pragma once
// The commands a person can see whose feature is not built yet: each names what it waits for.
// Their menu items, toolbar buttons and keys stay disabled and their hints say they are not
// available yet; the README's "What it does not do yet" lists the same. A command leaves this
// table when its feature is wired, and nothing else is disabled for lack of code.
#include <cstdint>
#include <span>

struct TNotBuiltCommand {
  int32_t Command;
  int32_t Issue;        // the piece of work that brings it
  const char* Feature;  // what it waits for, as a person would say it
};

// Every entry, ordered by command number.
std::span<const TNotBuiltCommand> NotBuiltCommands();
// The entry of a command, or nullptr when the command is built.
const TNotBuiltCommand* FindNotBuiltCommand(int32_t command);
inline bool IsCommandNotBuilt(int32_t command) { return FindNotBuiltCommand(command) != nullptr; }

// The hint's addition for a command that is not built: " (not available yet)".
inline constexpr const char* kNotBuiltHintSuffix = " (not available yet)";

// The program puts the table in force at start-up; without it (the units' own tests) every
// command is as its family's test says.
void SetNotBuiltTableInForce(bool inForce);

// While one of these lives, the table is not consulted: the census of the running program uses
// it to learn whether a listed command would do something after all (then its row must go).
class TNotBuiltTableIgnored {
public:
  TNotBuiltTableIgnored();
  ~TNotBuiltTableIgnored();
  TNotBuiltTableIgnored(const TNotBuiltTableIgnored&) = delete;
  TNotBuiltTableIgnored& operator=(const TNotBuiltTableIgnored&) = delete;
};
