/*
 * Edits a working copy of the toolbar settings and derives both lists from it. An edit changes the
 * command vector that Commands() picks by toolbar and shown set, then refills the lists it
 * affects, so that FInstalled matches that vector row by row. The refills keep or choose the
 * selected row; setting a row to -1 beforehand forces a new choice. Apply hands the copy to the
 * host and reads the settings back, Ok does so when something differs, and Cancel returns the
 * opening copy if anything was applied.
 */
#include "shell/toolbars/CustomizeToolbarModel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "shell/CommandManager.h"
#include "shell/toolbars/CommandListItems.h"

namespace {

// The rows of the command table's categories the dialog offers (8, the special menu commands,
// is not offered); "All Commands" takes every one of them.
constexpr int kAllCommandsRow = 8;
constexpr uint16_t kAllCategories = 0xFF;
const std::array<const char*, kStoredToolbarCount> kToolbarNames = {"Standard", "Formatting", "Extended"};

AnsiString Lowered(const AnsiString& text) {
  AnsiString out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TCustomizeToolbarModel::TCustomizeToolbarModel(IToolbarCustomizeHost& host, int toolbarIndex) : FHost(host) {
  FWorking.Assign(host.CurrentSettings());
  FOpening.Assign(host.CurrentSettings());
  FToolbar = toolbarIndex >= 0 && toolbarIndex < ToolbarCount() ? toolbarIndex : 0;
  ShowHotKeys = FWorking.ShowHotKeys;
  DblCtrl = FWorking.DblCtrl;
  FillLists();
}

AnsiString TCustomizeToolbarModel::CategoryName(int row) {
  if (row == kAllCommandsRow) return "All Commands";
  return row >= 0 && row < kAllCommandsRow ? CommandManager().CategoryName(row) : AnsiString();
}

AnsiString TCustomizeToolbarModel::ToolbarName(int index) {
  return index >= 0 && index < ToolbarCount() ? AnsiString(kToolbarNames[static_cast<size_t>(index)]) : AnsiString();
}

// The host is asked on each call, so a reference taken before SwitchToolbars may name the set no
// longer shown.
std::vector<int32_t>& TCustomizeToolbarModel::Commands() {
  TSingleToolbarSettings& toolbar = FWorking.Toolbars[static_cast<size_t>(FToolbar)];
  return FHost.AlternativeShown() ? toolbar.AlternativeCommands : toolbar.Commands;
}

void TCustomizeToolbarModel::FillAvailable(std::optional<int32_t> select) {
  std::vector<std::pair<AnsiString, int32_t>> found;
  const bool all = FCategory == kAllCommandsRow;
  CommandManager().AddCategoryCommands(found, all ? kAllCategories : static_cast<uint16_t>(1u << FCategory));
  // Single categories keep the order they come in; the stable sort also keeps that order among
  // texts that differ only in case.
  if (all)
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return Lowered(a.first) < Lowered(b.first); });
  const std::vector<int32_t>& installed = Commands();
  std::vector<TToolbarCommandItem> items;
  // This entry is not filtered, so the list is never empty and row 0 is valid.
  items.push_back({"Separator", kSeparatorItem});
  for (const auto& [text, command] : found) {
    if (IsListCommand(command) || std::find(installed.begin(), installed.end(), command) != installed.end()) continue;
    items.push_back({text, command});
  }
  // Equal length is taken to mean that the old row can stay. Callers that need a fresh choice set
  // the row to -1 first, which makes this false.
  const bool sameLength = items.size() == FAvailable.size() && FAvailableRow >= 0;
  FAvailable = std::move(items);
  if (sameLength) return;
  FAvailableRow = 0;
  if (select)
    for (size_t i = 0; i < FAvailable.size(); ++i)
      if (FAvailable[i].Command == *select) FAvailableRow = static_cast<int>(i);
}

void TCustomizeToolbarModel::FillInstalled(std::optional<int> select) {
  std::vector<TToolbarCommandItem> items;
  for (int32_t command : Commands())
    items.push_back({command == kToolbarSeparator ? AnsiString("Separator")
                                                  : CommandManager().GetCommandHint(command, false, false, false),
                     command});
  const bool sameLength = items.size() == FInstalled.size() && FInstalledRow >= 0;
  FInstalled = std::move(items);
  if (FInstalled.empty()) {
    FInstalledRow = -1;
    return;
  }
  // A given row wins over the kept one; MoveInstalled relies on this, as a move leaves the length
  // unchanged.
  if (sameLength && !select) return;
  FInstalledRow = select && *select >= 0 && *select < static_cast<int>(FInstalled.size()) ? *select : 0;
}

void TCustomizeToolbarModel::FillLists() {
  FillAvailable(std::nullopt);
  FillInstalled(std::nullopt);
}

void TCustomizeToolbarModel::SetCategory(int row) {
  if (row < 0 || row >= CategoryCount() || row == FCategory) return;
  FCategory = row;
  // Without this a new category of equal length would keep the old row.
  FAvailableRow = -1;
  FillAvailable(std::nullopt);
}

void TCustomizeToolbarModel::SetToolbar(int index) {
  if (index < 0 || index >= ToolbarCount() || index == FToolbar) return;
  FToolbar = index;
  FAvailableRow = FInstalledRow = -1;
  FillLists();
}

void TCustomizeToolbarModel::SetPage(int page) {
  if ((page == 1) == FHost.AlternativeShown()) return;
  // Must precede FillLists, whose Commands() asks the host which set is shown. Unapplied edits
  // stay in FWorking.
  FHost.SwitchToolbars();
  FAvailableRow = FInstalledRow = -1;
  FillLists();
}

void TCustomizeToolbarModel::SelectAvailable(int row) {
  if (row >= -1 && row < static_cast<int>(FAvailable.size())) FAvailableRow = row;
}

void TCustomizeToolbarModel::SelectInstalled(int row) {
  if (row >= -1 && row < static_cast<int>(FInstalled.size())) FInstalledRow = row;
}

void TCustomizeToolbarModel::DropAvailable(int position) {
  if (!CanAdd()) return;
  std::vector<int32_t>& commands = Commands();
  position = std::clamp(position, 0, static_cast<int>(commands.size()));
  const int32_t command = FAvailable[static_cast<size_t>(FAvailableRow)].Command;
  commands.insert(commands.begin() + position, command);
  if (command != kSeparatorItem) {
    // The list loses the command: the one after it is selected (the one before it when it was last).
    const size_t row = static_cast<size_t>(FAvailableRow);
    std::optional<int32_t> next;
    if (row + 1 < FAvailable.size()) next = FAvailable[row + 1].Command;
    else if (row > 0) next = FAvailable[row - 1].Command;
    FAvailableRow = -1;
    FillAvailable(next);
  }
  FInstalledRow = -1;
  FillInstalled(position);
  FChanged = true;
}

// With no row selected the command goes first. It becomes the selected one, so repeated calls
// place each command before the one added last.
void TCustomizeToolbarModel::Add() { DropAvailable(FInstalled.empty() ? 0 : std::max(FInstalledRow, 0)); }

void TCustomizeToolbarModel::DropOnAvailable(int draggedRow) {
  std::vector<int32_t>& commands = Commands();
  if (draggedRow < 0 || draggedRow >= static_cast<int>(commands.size())) return;
  const int32_t removed = commands[static_cast<size_t>(draggedRow)];
  // The neighbour after it is selected next (the one before it when it was last).
  int neighbour = draggedRow + 1 < static_cast<int>(commands.size()) ? draggedRow : draggedRow - 1;
  // Removing row 1 of A, B, C selects row 1, now C; removing row 2 also selects row 1. Removing
  // the sole command gives -1, and FillInstalled then selects nothing.
  commands.erase(commands.begin() + draggedRow);
  FAvailableRow = -1;
  FillAvailable(removed);
  FInstalledRow = -1;
  FillInstalled(neighbour);
  FChanged = true;
}

void TCustomizeToolbarModel::Remove() {
  if (CanRemove()) DropOnAvailable(std::max(FInstalledRow, 0));
}

void TCustomizeToolbarModel::MoveInstalled(int draggedRow, int position) {
  std::vector<int32_t>& commands = Commands();
  const int count = static_cast<int>(commands.size());
  if (draggedRow < 0 || draggedRow >= count || !AcceptsDrop(draggedRow, position)) return;
  const int32_t command = commands[static_cast<size_t>(draggedRow)];
  commands.erase(commands.begin() + draggedRow);
  // Positions count the list before the removal, so one past the dragged row shifts down: in A, B,
  // C, D, moving row 0 to position 2 inserts at 1 and gives B, A, C, D.
  if (position > draggedRow) --position;
  commands.insert(commands.begin() + position, command);
  FillInstalled(position);
  FChanged = true;
}

void TCustomizeToolbarModel::MoveUp() {
  if (CanMoveUp()) MoveInstalled(FInstalledRow, FInstalledRow - 1);
}

void TCustomizeToolbarModel::MoveDown() {
  // Row + 1 is the item's own lower edge, which AcceptsDrop refuses; row + 2 becomes row + 1 after
  // the removal.
  if (CanMoveDown()) MoveInstalled(FInstalledRow, FInstalledRow + 2);
}

int TCustomizeToolbarModel::DropPosition(int topIndex, int y, int itemHeight) const {
  if (itemHeight <= 0) return topIndex;
  // Rounds to the nearest gap between items: with top index 4 and height 20, y 29 gives 5 and y 30
  // gives 6.
  const int position = topIndex + static_cast<int>(std::lround(static_cast<double>(y) / itemHeight));
  return std::clamp(position, 0, static_cast<int>(FInstalled.size()));
}

bool TCustomizeToolbarModel::AcceptsDrop(std::optional<int> draggedRow, int position) const {
  if (position < 0 || position > static_cast<int>(FInstalled.size())) return false;
  if (!draggedRow) return CanAdd();
  return position != *draggedRow && position != *draggedRow + 1;
}

int TCustomizeToolbarModel::AutoScrollLines(int x, int y, int listWidth, int listHeight, int itemHeight, int topIndex,
                                            int visibleCount, int count) {
  if (x < 0 || x >= listWidth || itemHeight <= 0) return 0;
  // Scrolls faster with distance, by at least one item and no further than the first: y -50 with
  // height 20 gives -2, or -1 if the top index is 1.
  if (y < -2 && topIndex > 0) return -std::min(topIndex, std::max(1, -y / itemHeight));
  const int below = count - (topIndex + visibleCount);
  if (y > listHeight + 2 && below > 0) return std::min(below, std::max(1, (y - listHeight) / itemHeight));
  return 0;
}

void TCustomizeToolbarModel::Apply() {
  FHost.ApplySettings(FWorking);
  FApplied = true;
  FChanged = false;
  FWorking.Assign(FHost.CurrentSettings());
  FillLists();
}

void TCustomizeToolbarModel::RestoreDefault() {
  FWorking.SetDefaults();
  // Copied so that Ok does not take the old check box values for changes and write them over the
  // defaults.
  ShowHotKeys = FWorking.ShowHotKeys;
  DblCtrl = FWorking.DblCtrl;
  FAvailableRow = FInstalledRow = -1;
  Apply();
}

int TCustomizeToolbarModel::Ok() {
  // The check boxes do not set FChanged, so they are compared directly.
  if (FChanged || ShowHotKeys != FWorking.ShowHotKeys || DblCtrl != FWorking.DblCtrl) {
    FWorking.ShowHotKeys = ShowHotKeys;
    FWorking.DblCtrl = DblCtrl;
    Apply();
  }
  return FToolbar;
}

void TCustomizeToolbarModel::Cancel() {
  if (!FApplied) return;
  FWorking.Assign(FOpening);
  FHost.ApplySettings(FWorking);
}
