#pragma once
// The "Tabs" and "Tab position" dialogs without their widgets. TEditTabsModel edits a working
// copy of one shared tab table: the selected stop's alignment and leader, stops added, moved and
// deleted; on OK the copy becomes a table number of the shared tab manager. TTabPositionModel is
// the one number the "Tab position" dialog asks for.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/TabTables.h"
#include "core/Types.h"

// What the Tabs dialog edits and gives back: the document's default tab width (twips), the
// paragraph's tab-table number (-1: no table) and a value the caller carries through unchanged.
struct TTabsRecord {
  int32_t DefaultTabWidth = 720;
  int32_t TabTable = -1;
  int32_t Carried = 0;
};

// The "Tab position" dialog: one position in hundredths of the measurement unit.
class TTabPositionModel {
public:
  // stop: the stop being moved, or none for a new one.
  TTabPositionModel(std::optional<TTabStop> stop, int32_t unit);

  int32_t Unit() const { return FUnit; }
  // The accepted range, 15 .. 31680 twips in the unit.
  int32_t Min() const;
  int32_t Max() const;
  // The value the edit starts with; none (an empty edit) for a new stop.
  std::optional<int32_t> Initial() const { return FInitial; }
  // The stop an accepted value makes: a bare left stop without leader at that position.
  TTabStop StopOf(int32_t value) const;

private:
  int32_t FUnit;
  std::optional<int32_t> FInitial;
};

class TEditTabsModel {
public:
  // Asks for a position (the "Tab position" dialog) for a stop, or none for a new one; the
  // packed stop on OK, nothing on Cancel.
  using TAskPosition = std::function<std::optional<TTabStop>(std::optional<TTabStop>)>;

  // The working table is a copy of the manager's table at the record's number (empty for -1 or
  // a number that names no table). hideDefault: the default tab width is not edited (the style
  // editor's case) and comes back unchanged.
  TEditTabsModel(const TTabsRecord& tabs, TTabManager& manager, bool hideDefault, TAskPosition askPosition);

  const TTabTable& Table() const { return FTable; }
  bool HideDefault() const { return FHideDefault; }
  int32_t DefaultTabWidth() const { return FTabs.DefaultTabWidth; }

  // The selected stop, -1 when the table is empty.
  int Selected() const { return FSelected; }
  // Selects a stop by its index in the table; an index outside it selects the first stop.
  void Select(int index);

  // The alignment buttons are enabled (the table has stops).
  bool AlignmentEnabled() const { return FTable.Count() > 0; }
  // The leader buttons are enabled (there are stops and the selected one is no bar tab).
  bool LeaderEnabled() const;
  // The kind whose button is checked, -1 for none (no stops).
  int CheckedKind() const;
  // The leader whose button is checked, -1 for none (no stops, or a bar tab).
  int CheckedLeader() const;
  // "&Modify..." and "&Delete" are enabled.
  bool EditEnabled() const { return FTable.Count() > 0; }

  // An alignment button was chosen: the selected stop takes the kind; it keeps its leader.
  void SetKind(int kind);
  // A leader button was chosen: the selected stop takes the leader unless it is a bar tab.
  void SetLeader(int leader);

  // "&Add...": refused with the message when the table is full; a new left stop without leader
  // where none stands at the asked position; the stop at that position is selected.
  void Add();
  // "&Modify...": the selected stop moves to the asked position with its kind and leader; onto
  // another stop it merges into that one, which keeps its own kind and leader.
  void Modify();
  // "&Delete": the selected stop goes; the first one is selected.
  void Delete();

  // OK with the default edit's value (hundredths of the unit; ignored when the field is hidden):
  // the record as the caller takes it back.
  TTabsRecord Accept(int32_t defaultValue, int32_t unit);

private:
  TTabStop SelectedStop() const { return FTable.Stops[static_cast<size_t>(FSelected)]; }
  void Replace(int kind, int leader);
  void SelectPosition(int32_t position);

  TTabsRecord FTabs;
  TTabManager& FManager;
  bool FHideDefault;
  TAskPosition FAskPosition;
  TTabTable FTable;
  int FSelected = -1;
};
