/*
 * Selects the commands of table rows newer than the last run, holds one shared list of such
 * commands, and turns a list of them into rows of hint and number.
 */
#include "shell/NewCommands.h"

#include <algorithm>

#include "shell/CommandManager.h"

const std::vector<TNewCommandRow> kNewCommandTable = {{0, 0, 0}};

std::vector<int32_t> FindNewCommands(const std::vector<TNewCommandRow>& table, int32_t lastRunVersion) {
  std::vector<int32_t> found;
  if (lastRunVersion >= kThisProgramVersion) return found;
  // A row with command 0 is skipped whatever its version, so the table's lone zero row yields
  // nothing even for a negative lastRunVersion.
  for (const TNewCommandRow& row : table)
    if (row.Command != 0 && row.Version > lastRunVersion) found.push_back(row.Command);
  return found;
}

std::vector<int32_t>& NewCommandList() {
  static std::vector<int32_t> commands;
  return commands;
}

bool IsNewCommand(int32_t command) {
  const std::vector<int32_t>& commands = NewCommandList();
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::vector<std::pair<AnsiString, int32_t>> NewCommandItems(TCommandManager& manager, const std::vector<int32_t>& commands) {
  std::vector<std::pair<AnsiString, int32_t>> items;
  for (auto it = commands.rbegin(); it != commands.rend(); ++it) items.emplace_back(manager.GetCommandHint(*it, false, false, true), *it);
  return items;
}
