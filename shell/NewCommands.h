#pragma once
// Commands new since the version that ran last: the table of commands with the version that
// brought each, the search for the new ones at start-up and the rows the New Commands notice
// lists. The program's table holds a single row of zeros, so no command is new in this version.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Types.h"

class TCommandManager;

// Versions are coded as a * 10^7 + b * 10^5 + c * 10^3 + d.
struct TNewCommandRow {
  int32_t Command = 0;
  int32_t Version = 0;
  int32_t Anchor = 0;  // the command it is placed beside
};
extern const std::vector<TNewCommandRow> kNewCommandTable;
// The version this program writes as the one that ran last.
inline constexpr int32_t kThisProgramVersion = 20001000;

// The commands of rows whose version is above the one that ran last, in table order; none when
// this version or a later one ran last.
std::vector<int32_t> FindNewCommands(const std::vector<TNewCommandRow>& table, int32_t lastRunVersion);

// The commands found new at this start; the customisation dialogs frame them in red.
std::vector<int32_t>& NewCommandList();
bool IsNewCommand(int32_t command);

// The notice's rows, from the last new command to the first: the command's hint with its
// category, and the command.
std::vector<std::pair<AnsiString, int32_t>> NewCommandItems(TCommandManager& manager, const std::vector<int32_t>& commands);
