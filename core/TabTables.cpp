/*
 * Packs tab stops into integers, edits tables of them and shares equal tables by number.
 * TTabManager looks a table up by its whole stop sequence and only appends, so a number once given
 * stays valid. BuildWorkTable turns such a number into the stops for one paragraph, held in a
 * single working table that the next build overwrites.
 */
#include "core/TabTables.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/Types.h"

namespace {

// The widest line a paragraph's stops are laid out to, in twips (22 inches).
constexpr int64_t kWorkTableLimit = 31680;
// Stands in for a default tab width that is not positive, which the document never keeps.
constexpr int32_t kFallbackTabWidth = 720;

}  // namespace

TTabManager* TabManager = nullptr;

std::string TabTableFullMessage() {
  return "The Number of Tab Positions in a Tab Table cannot exceed " + std::to_string(kMaxTabStops) + ".";
}

// Position 1440 with kind 2 and leader 1 packs to 0x120005A0. Kind and leader are masked to four
// bits each so that they cannot spill into other fields.
TTabStop PackTabStop(int32_t position, int kind, int leader) {
  if (position <= kMinTabPosition) position = kMinTabPosition;
  return (static_cast<uint32_t>(kind & 15) << 24) | (static_cast<uint32_t>(leader & 15) << 28) |
         (static_cast<uint32_t>(position) & 0xFFFFFF);
}

// --- TTabTable ---

int TTabTable::IndexOfPos(int32_t position) const {
  for (int i = Count() - 1; i >= 0; --i) {
    if (TabPosition(Stops[static_cast<size_t>(i)]) == position) return i;
  }
  return -1;
}

void TTabTable::AddTab(TTabStop stop) {
  // A full table ignores the new stop without telling the caller.
  if (Count() >= kMaxTabStops) return;
  AddTabUnlimited(stop);
}

void TTabTable::AddTabUnlimited(TTabStop stop) {
  if (TabPosition(stop) < kMinTabPosition) stop = (stop & 0xFF000000u) | static_cast<uint32_t>(kMinTabPosition);
  // The whole packed value is compared, so two stops at one position with different kinds or
  // leaders both stay.
  if (std::find(Stops.begin(), Stops.end(), stop) == Stops.end()) Stops.push_back(stop);
}

void TTabTable::DeleteTabAt(int32_t position) {
  const int i = IndexOfPos(position);
  if (i >= 0) Stops.erase(Stops.begin() + i);
}

void TTabTable::Sort() {
  // Stops at the same position keep their insertion order, which matters because IndexOfPos picks
  // the last of them.
  std::stable_sort(Stops.begin(), Stops.end(),
                   [](TTabStop a, TTabStop b) { return TabPosition(a) < TabPosition(b); });
}

TTabStop TTabTable::NextTabStop(int32_t position, bool inclusive) const {
  for (TTabStop stop : Stops) {
    if (TabKind(stop) == tkBar) continue;
    const int32_t p = TabPosition(stop);
    if (p > position || (inclusive && p == position)) return stop;
  }
  return kFarTabStop;
}

// --- TTabManager ---

TTabManager::TTabManager() : FCachedIndex(kUndefined), FCachedWidth(kUndefined), FCachedRightIndent(kUndefined) {}

TTabManager::~TTabManager() = default;

int32_t TTabManager::FindOrAdd(const TTabTable& table) {
  if (table.Stops.empty()) return -1;
  const auto found = FIndex.find(table.Stops);
  if (found != FIndex.end()) return found->second;
  const int32_t index = Count();
  // The manager keeps its own copy on the heap, so the pointers GetTable gives out stay valid
  // while the vector grows.
  auto copy = std::make_unique<TTabTable>();
  copy->Assign(table);
  FTables.push_back(std::move(copy));
  // The key includes the order: the same stops in another order get another number.
  FIndex.emplace(table.Stops, index);
  return index;
}

const TTabTable* TTabManager::GetTable(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FTables[static_cast<size_t>(index)].get();
}

const TTabTable& TTabManager::BuildWorkTable(int32_t tabTableIndex, int32_t rightIndent, int32_t defaultTabWidth) {
  // The limit depends on the right indent, so it is part of what the cached table was built for.
  if (FCachedIndex != kUndefined && FCachedIndex == tabTableIndex && FCachedWidth == defaultTabWidth &&
      FCachedRightIndent == rightIndent) {
    return FWorkTable;
  }
  FWorkTable.Stops.clear();
  FCachedIndex = tabTableIndex;
  FCachedWidth = defaultTabWidth;
  FCachedRightIndent = rightIndent;

  const int64_t limit = kWorkTableLimit - rightIndent;
  const int64_t width = defaultTabWidth > 0 ? defaultTabWidth : kFallbackTabWidth;
  int64_t last = 0;
  if (const TTabTable* table = GetTable(tabTableIndex)) {
    for (TTabStop stop : table->Stops) {
      if (TabKind(stop) == tkBar) continue;
      last = TabPosition(stop);
      // The first stop that is not a bar is kept even beyond the limit; later ones end the loop.
      if (last >= limit && FWorkTable.Count() > 0) break;
      FWorkTable.AddTabUnlimited(stop);
    }
  }
  for (;;) {
    // Integer division finds the next multiple of the width strictly after the last stop: with
    // width 720 and last 1000 it is 720 * 2 = 1440, and from 1440 it is 2160.
    const int64_t candidate = width * ((last + width) / width);
    if (FWorkTable.Count() > 0 && candidate > limit) break;
    if (candidate > 0xFFFFFF) {
      // Beyond what a stop can hold: the far stop keeps the table from being empty.
      if (FWorkTable.Count() == 0) FWorkTable.AddTabUnlimited(kFarTabStop);
      break;
    }
    last = candidate;
    // The unlimited form is needed because small widths give more than kMaxTabStops stops: 360
    // alone gives 88 up to 31680.
    FWorkTable.AddTabUnlimited(PackTabStop(static_cast<int32_t>(last), tkLeft, tlNone));
  }
  return FWorkTable;
}
