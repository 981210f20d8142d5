/*
 * Edits a private copy of a tab table and converts tab positions between twips and a measurement
 * unit. Add() and Modify() get a position from the FAskPosition callback and do nothing if it
 * returns no value. Changes stay in FTable until Accept(), which obtains a table reference from
 * the manager and returns a new record. FSelected is -1 exactly when the table is empty, which the
 * editing methods rely on.
 */
#include "dialogs/EditTabsModel.h"

#include "core/MeasureUnits.h"
#include "core/Messages.h"

namespace {

// In twips, 1440 to the inch, so 22 inches.
constexpr int32_t kLongestTabPosition = 31680;

}  // namespace

// ---- TTabPositionModel

TTabPositionModel::TTabPositionModel(std::optional<TTabStop> stop, int32_t unit) : FUnit(unit) {
  if (stop) FInitial = TwipsToMeasurement(TabPosition(*stop), unit);
}

int32_t TTabPositionModel::Min() const { return TwipsToMeasurement(kMinTabPosition, FUnit); }

int32_t TTabPositionModel::Max() const { return TwipsToMeasurement(kLongestTabPosition, FUnit); }

TTabStop TTabPositionModel::StopOf(int32_t value) const {
  return PackTabStop(MeasurementToTwips(value, FUnit), tkLeft, tlNone);
}

// ---- TEditTabsModel

TEditTabsModel::TEditTabsModel(const TTabsRecord& tabs, TTabManager& manager, bool hideDefault, TAskPosition askPosition)
    : FTabs(tabs), FManager(manager), FHideDefault(hideDefault), FAskPosition(std::move(askPosition)) {
  // The manager's table is copied because other records may share it; an unknown table leaves the
  // copy empty.
  if (const TTabTable* shared = manager.GetTable(tabs.TabTable)) FTable.Assign(*shared);
  Select(0);
}

void TEditTabsModel::Select(int index) {
  if (FTable.Count() == 0) {
    FSelected = -1;
    return;
  }
  // An index out of range selects the first stop.
  FSelected = index >= 0 && index < FTable.Count() ? index : 0;
}

bool TEditTabsModel::LeaderEnabled() const { return FSelected >= 0 && TabKind(SelectedStop()) != tkBar; }

int TEditTabsModel::CheckedKind() const { return FSelected >= 0 ? TabKind(SelectedStop()) : -1; }

int TEditTabsModel::CheckedLeader() const { return LeaderEnabled() ? TabLeader(SelectedStop()) : -1; }

void TEditTabsModel::Replace(int kind, int leader) {
  if (FSelected < 0) return;
  // The position stays the same, so the table needs no new sort.
  FTable.Stops[static_cast<size_t>(FSelected)] = PackTabStop(TabPosition(SelectedStop()), kind, leader);
}

void TEditTabsModel::SetKind(int kind) {
  if (FSelected < 0) return;
  // Kinds outside the five stand for the last button, bar.
  if (kind < tkLeft || kind > tkBar) kind = tkBar;
  Replace(kind, TabLeader(SelectedStop()));
}

void TEditTabsModel::SetLeader(int leader) {
  // A bar tab has no leader to set, which matches LeaderEnabled().
  if (FSelected < 0 || TabKind(SelectedStop()) == tkBar) return;
  if (leader < tlNone || leader > tlUnderline) leader = tlUnderline;
  Replace(TabKind(SelectedStop()), leader);
}

void TEditTabsModel::SelectPosition(int32_t position) { Select(FTable.IndexOfPos(position)); }

void TEditTabsModel::Add() {
  if (FTable.Count() >= kMaxTabStops) {
    ShowInfoMsg(TabTableFullMessage());
    return;
  }
  const std::optional<TTabStop> asked = FAskPosition(std::nullopt);
  if (!asked) return;
  const int32_t position = TabPosition(*asked);
  // A stop already at this position keeps its kind and leader and is merely selected.
  if (!FTable.HasTabAt(position)) {
    FTable.AddTab(PackTabStop(position, tkLeft, tlNone));
    FTable.Sort();
  }
  SelectPosition(position);
}

void TEditTabsModel::Modify() {
  if (FSelected < 0) return;
  const TTabStop old = SelectedStop();
  const std::optional<TTabStop> asked = FAskPosition(old);
  if (!asked) return;
  const int32_t position = TabPosition(*asked);
  // The old stop goes first, so confirming an unchanged position does not collide with itself. If
  // another stop holds the new position, the two merge: moving 720 onto an existing 1440 leaves
  // the one at 1440 as it was.
  FTable.Stops.erase(FTable.Stops.begin() + FSelected);
  // In the freed place: a table read with more stops than the limit keeps every one of them.
  if (!FTable.HasTabAt(position)) {
    FTable.Stops.push_back(PackTabStop(position, TabKind(old), TabLeader(old)));
    FTable.Sort();
  }
  // Sorting may have moved the stop, so it is found again by position.
  SelectPosition(position);
}

void TEditTabsModel::Delete() {
  if (FSelected < 0) return;
  FTable.Stops.erase(FTable.Stops.begin() + FSelected);
  Select(0);
}

TTabsRecord TEditTabsModel::Accept(int32_t defaultValue, int32_t unit) {
  TTabsRecord result = FTabs;
  // With the default width hidden, defaultValue is ignored and the record's own width stays.
  if (!FHideDefault) result.DefaultTabWidth = MeasurementToTwips(defaultValue, unit);
  result.TabTable = FManager.FindOrAdd(FTable);
  return result;
}
