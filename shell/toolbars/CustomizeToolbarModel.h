#pragma once
// "Toolbars": the user picks one of the three user toolbars and a command category, moves
// commands and separators between the available and the installed commands, reorders them,
// switches between the main and the alternative sets and sets two options. The dialog edits a
// working copy of the toolbar settings; "A&pply" hands it to the toolbars while the dialog stays
// open, and Cancel after an apply gives the toolbars the settings they had when it opened.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Types.h"
#include "shell/toolbars/ToolbarSettings.h"

// What the dialog asks of the toolbars it customises.
class IToolbarCustomizeHost {
public:
  virtual ~IToolbarCustomizeHost() = default;
  // The settings the toolbars use now.
  virtual const TToolbarSettings& CurrentSettings() = 0;
  // The alternative set is shown.
  virtual bool AlternativeShown() = 0;
  // The toolbars take the settings: their pictures, rows and states follow, and so do the hints
  // of the document windows' buttons.
  virtual void ApplySettings(const TToolbarSettings& settings) = 0;
  // Shows the other set; the toolbars are built again.
  virtual void SwitchToolbars() = 0;
};

struct TToolbarCommandItem {
  AnsiString Text;
  int32_t Command = 0;
  bool operator==(const TToolbarCommandItem&) const = default;
};

class TCustomizeToolbarModel {
public:
  // toolbarIndex: the toolbar to select; one the dialog does not offer (the preview and the
  // header-and-footer toolbars) selects the first.
  TCustomizeToolbarModel(IToolbarCustomizeHost& host, int toolbarIndex);

  // ---- categories: "File" to "Window and Help", then "All Commands"
  static int CategoryCount() { return 9; }
  static AnsiString CategoryName(int row);
  int Category() const { return FCategory; }
  void SetCategory(int row);

  // ---- the toolbars offered: "Standard", "Formatting", "Extended"
  static int ToolbarCount() { return kStoredToolbarCount; }
  static AnsiString ToolbarName(int index);
  int Toolbar() const { return FToolbar; }
  void SetToolbar(int index);

  // ---- the page: 0 the main set, 1 the alternative set; a change switches the real toolbars
  int Page() const { return FHost.AlternativeShown() ? 1 : 0; }
  void SetPage(int page);

  // ---- the lists; rows are -1 when nothing is selected
  const std::vector<TToolbarCommandItem>& Available() const { return FAvailable; }
  int AvailableRow() const { return FAvailableRow; }
  void SelectAvailable(int row);
  const std::vector<TToolbarCommandItem>& Installed() const { return FInstalled; }
  int InstalledRow() const { return FInstalledRow; }
  void SelectInstalled(int row);

  bool CanAdd() const { return FAvailableRow >= 0 && FAvailableRow < static_cast<int>(FAvailable.size()); }
  bool CanRemove() const { return !FInstalled.empty(); }
  bool CanMoveUp() const { return FInstalledRow > 0 && FInstalledRow < static_cast<int>(FInstalled.size()); }
  bool CanMoveDown() const { return FInstalledRow >= 0 && FInstalledRow + 1 < static_cast<int>(FInstalled.size()); }

  // ">>": the selected available command goes before the selected installed one.
  void Add();
  // "<<": the selected installed command goes back to the available ones.
  void Remove();
  void MoveUp();
  void MoveDown();

  // ---- dragging
  // The drop position over the installed list: its top index plus the pointer's y (in the
  // list's client area) in items, rounded, at most the count.
  int DropPosition(int topIndex, int y, int itemHeight) const;
  // A drop at the position is taken: from the available list always; within the installed list
  // (draggedRow) anywhere but on the dragged item's own place or the one after it.
  bool AcceptsDrop(std::optional<int> draggedRow, int position) const;
  // The selected available command dropped at the position.
  void DropAvailable(int position);
  // The installed command moved to the position.
  void MoveInstalled(int draggedRow, int position);
  // The available list takes the drop of an installed command (which goes as by "<<").
  bool AvailableAcceptsDrop() const { return !FInstalled.empty(); }
  void DropOnAvailable(int draggedRow);
  // How many items the installed list scrolls on one step of a drag (negative: up): the pointer
  // above or below the list (by more than 2 pixels) and horizontally inside it.
  static int AutoScrollLines(int x, int y, int listWidth, int listHeight, int itemHeight, int topIndex,
                             int visibleCount, int count);

  // ---- the options of the two check boxes
  bool ShowHotKeys = true;
  bool DblCtrl = true;

  // "A&pply": the toolbars take the working settings.
  void Apply();
  // "&Restore Default": the built-in toolbars and options, applied at once.
  void RestoreDefault();
  // OK: applies what changed (the check boxes too); answers the toolbar to select next time.
  int Ok();
  // Cancel: after an apply the toolbars take the settings they had when the dialog opened.
  void Cancel();

  bool Changed() const { return FChanged; }
  bool Applied() const { return FApplied; }
  const TToolbarSettings& Working() const { return FWorking; }

private:
  std::vector<int32_t>& Commands();
  // Fills the lists again: a list that keeps its length keeps its selected row; one whose length
  // changed selects the given command (the available list) or row (the installed list), else its
  // first item.
  void FillAvailable(std::optional<int32_t> select);
  void FillInstalled(std::optional<int> select);
  void FillLists();

  IToolbarCustomizeHost& FHost;
  TToolbarSettings FWorking;
  TToolbarSettings FOpening;
  int FCategory = 0;
  int FToolbar = 0;
  std::vector<TToolbarCommandItem> FAvailable;
  std::vector<TToolbarCommandItem> FInstalled;
  int FAvailableRow = -1;
  int FInstalledRow = -1;
  bool FChanged = false;
  bool FApplied = false;
};
