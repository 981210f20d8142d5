/*
 * Checks packed tab stops, the tables that hold them and the manager that shares tables by number.
 * A stop is one integer of position, kind and leader, so comparing stops compares all three. The
 * manager hands out an index for each distinct table, and BuildWorkTable turns such an index, a
 * right indent and a default width into the stops for layout: explicit ones first, then multiples
 * of the default width up to a limit.
 */
#include "core/TabTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TTabTable MakeTable(std::initializer_list<TTabStop> stops) {
  TTabTable table;
  for (TTabStop s : stops) table.AddTab(s);
  return table;
}

std::vector<int32_t> Positions(const TTabTable& table) {
  std::vector<int32_t> out;
  for (TTabStop s : table.Stops) out.push_back(TabPosition(s));
  return out;
}

TEST(TabStop, PacksAndUnpacks) {
  const TTabStop stop = PackTabStop(1440, tkDecimal, tlDots);
  // 1440 is 0x5A0 in the low 24 bits; in the top byte, 1 is the leader and 3 the kind.
  EXPECT_EQ(stop, 0x130005A0u);
  EXPECT_EQ(TabPosition(stop), 1440);
  EXPECT_EQ(TabKind(stop), tkDecimal);
  EXPECT_EQ(TabLeader(stop), tlDots);
  // Zero and negative positions are both raised to 15, while the next oversized one is cut to the
  // far stop.
  EXPECT_EQ(TabPosition(PackTabStop(0, tkLeft, tlNone)), 15);
  EXPECT_EQ(TabPosition(PackTabStop(-500, tkLeft, tlNone)), 15);
  EXPECT_EQ(PackTabStop(INT32_MAX, 0, 0), kFarTabStop);
  EXPECT_EQ(TabKind(PackTabStop(100, 0x17, 0)), 7);  // fields are masked, never spill
  EXPECT_NE(PackTabStop(720, tkLeft, tlNone), PackTabStop(720, tkLeft, tlDots));
}

TEST(TabTable, AddKeepsDistinctStopsUpToTheMaximum) {
  TTabTable table;
  table.AddTab(0);  // position 0 packed raw: stored at 15, kind and leader kept
  table.AddTab(static_cast<TTabStop>(tkRight) << 24);
  EXPECT_EQ(Positions(table), (std::vector<int32_t>{15, 15}));
  EXPECT_EQ(TabKind(table.Stops[1]), tkRight);
  table.AddTab(PackTabStop(15, tkLeft, tlNone));  // equal to the first
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.IndexOfPos(15), 1);  // the last one at that position

  TTabTable full;
  for (int i = 1; i <= 51; ++i) full.AddTab(PackTabStop(i * 100, tkLeft, tlNone));
  EXPECT_EQ(full.Count(), kMaxTabStops);
  // The 51st stop, at 5100, is dropped and the 50 already stored stay.
  EXPECT_FALSE(full.HasTabAt(5100));
  full.DeleteTabAt(200);
  full.DeleteTabAt(12345);
  // Only the stop at 200 went; deleting at 12345, where there is none, changes nothing.
  EXPECT_EQ(full.Count(), 49);
  EXPECT_FALSE(full.HasTabAt(200));
}

TEST(TabTable, SortAndNextStop) {
  TTabTable table = MakeTable({PackTabStop(1440, tkLeft, tlNone), PackTabStop(720, tkBar, tlNone)});
  table.Sort();
  EXPECT_EQ(Positions(table), (std::vector<int32_t>{720, 1440}));
  // The bar stop at 720 is passed over, because a bar is not a place to tab to.
  EXPECT_EQ(TabPosition(table.NextTabStop(0, false)), 1440);
  // The flag decides whether a stop exactly at the given position counts; without it the search is
  // strictly beyond 1440 and ends at the far stop.
  EXPECT_EQ(TabPosition(table.NextTabStop(1440, true)), 1440);
  EXPECT_EQ(table.NextTabStop(1440, false), kFarTabStop);
  EXPECT_EQ(TabPosition(kFarTabStop), 16777215);
}

TEST(TabManager, InternsEqualTables) {
  TTabManager manager;
  // An empty table is not stored: -1 stands for "no explicit stops", and BuildWorkTable takes it
  // as such.
  EXPECT_EQ(manager.FindOrAdd(TTabTable()), -1);
  EXPECT_EQ(manager.Count(), 0);
  std::vector<TTabTable> tables;
  for (int i = 0; i < 4; ++i) tables.push_back(MakeTable({PackTabStop(100 * (i + 1), tkLeft, tlNone)}));
  tables[3].AddTab(PackTabStop(2000, tkRight, tlNone));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager.FindOrAdd(tables[static_cast<size_t>(i)]), i);

  TTabTable same = MakeTable({PackTabStop(400, tkLeft, tlNone), PackTabStop(2000, tkRight, tlNone)});
  EXPECT_EQ(manager.FindOrAdd(same), 3);
  TTabTable reordered = MakeTable({PackTabStop(2000, tkRight, tlNone), PackTabStop(400, tkLeft, tlNone)});
  // Order is part of equality, so the same two stops swapped get a new number.
  EXPECT_EQ(manager.FindOrAdd(reordered), 4);
  TTabTable otherLeader = MakeTable({PackTabStop(100, tkLeft, tlDots)});
  EXPECT_EQ(manager.FindOrAdd(otherLeader), 5);
  // The shared copy does not follow later changes of the caller's table.
  same.AddTab(PackTabStop(3000, tkLeft, tlNone));
  EXPECT_EQ(manager.GetTable(3)->Count(), 2);
  EXPECT_EQ(manager.GetTable(-1), nullptr);
  EXPECT_EQ(manager.GetTable(6), nullptr);
}

TEST(TabManager, WorkTableWithoutExplicitStops) {
  TTabManager manager;
  const TTabTable& work = manager.BuildWorkTable(-1, 0, 720);
  // The limit without indents is 31680, and 44 * 720 reaches it exactly, so a stop on the limit is
  // included.
  ASSERT_EQ(work.Count(), 44);
  for (int i = 0; i < work.Count(); ++i) {
    EXPECT_EQ(work.Stops[static_cast<size_t>(i)], PackTabStop(720 * (i + 1), tkLeft, tlNone));
  }
  // A right indent moves the limit; the cached table must not be reused for it.
  EXPECT_EQ(TabPosition(manager.BuildWorkTable(-1, 1000, 720).Stops.back()), 30240);
  // The limit is now 31680 - 1000 = 30680: with a width of 1000 the last stop is 30000, with 720
  // it was 42 * 720 = 30240.
  EXPECT_EQ(manager.BuildWorkTable(-1, 1000, 1000).Count(), 30);
}

TEST(TabManager, WorkTableContinuesAfterExplicitStops) {
  TTabManager manager;
  TTabTable table = MakeTable({PackTabStop(500, tkCenter, tlNone), PackTabStop(900, tkBar, tlNone),
                               PackTabStop(1000, tkRight, tlDots)});
  const int32_t index = manager.FindOrAdd(table);
  const TTabTable& work = manager.BuildWorkTable(index, 30000, 720);  // limit 1680
  // The bar at 900 is left out. Default stops resume beyond the last explicit stop, so 720 is
  // skipped, 1440 is added, and 2160 would pass the limit.
  EXPECT_EQ(Positions(work), (std::vector<int32_t>{500, 1000, 1440}));
  EXPECT_EQ(TabKind(work.Stops[0]), tkCenter);
  EXPECT_EQ(TabLeader(work.Stops[1]), tlDots);
}

TEST(TabManager, FirstStopBeyondTheLimitIsStillKept) {
  TTabManager manager;
  const int32_t index = manager.FindOrAdd(MakeTable({PackTabStop(5000, tkLeft, tlNone), PackTabStop(6000, tkLeft, tlNone)}));
  // The limit is 3680, so both stops lie beyond it; the first is kept so that the table is never
  // empty.
  EXPECT_EQ(Positions(manager.BuildWorkTable(index, 28000, 720)), (std::vector<int32_t>{5000}));
  // A damaged table number or width still gives a finite, non-empty table.
  EXPECT_EQ(manager.BuildWorkTable(77, 0, 0).Count(), 44);
  // The oversized default width is cut to the far stop, and the huge negative indent must not
  // overflow the limit.
  EXPECT_EQ(manager.BuildWorkTable(-1, INT32_MIN / 2, INT32_MAX).Stops, (std::vector<TTabStop>{kFarTabStop}));
  // Here the limit is far below zero, yet the first default stop remains.
  EXPECT_EQ(Positions(manager.BuildWorkTable(-1, INT32_MAX / 2, 720)), (std::vector<int32_t>{720}));
}

TEST(TabManager, WorkTableExceedsTheTableMaximum) {
  TTabManager manager;
  // 316 * 100 = 31600 is the last multiple within 31680; the maximum that AddTab keeps to does not
  // apply to a work table.
  EXPECT_EQ(manager.BuildWorkTable(-1, 0, 100).Count(), 316);
}

}  // namespace
