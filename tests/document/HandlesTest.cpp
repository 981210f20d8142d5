/*
 * Checks the table that hands out 32-bit handles for objects and resolves them only while they are
 * registered, under the right kind and, if the caller names one, the right owner. The low 23 bits
 * select a slot and the bits above them a generation, so a reused slot gets a new handle and the
 * old one stays dead.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Types.h"
#include "document/Handles.h"

namespace {

TEST(HandleTable, ResolvesLiveHandlesOfTheirKindOnly) {
  THandleTable table;
  int a = 0, b = 0;
  // Both owners hold 0, so only their addresses can tell them apart.
  const int owner1 = 0, owner2 = 0;
  const uint32_t ha = table.Register(THandleKind::Field, &a, &owner1);
  const uint32_t hb = table.Register(THandleKind::Section, &b);
  EXPECT_NE(ha, kNoHandle);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(table.Resolve(ha, THandleKind::Field), &a);
  EXPECT_EQ(table.Resolve(ha, THandleKind::Field, &owner1), &a);
  EXPECT_EQ(table.Resolve(ha, THandleKind::Field, &owner2), nullptr);
  EXPECT_EQ(table.Resolve(ha, THandleKind::Section), nullptr);
  EXPECT_EQ(table.KindOf(hb), THandleKind::Section);
  EXPECT_EQ(table.LiveCount(), 2);

  // The last value flips the lowest generation bit of ha: right slot, wrong generation.
  for (uint32_t bad : {kNoHandle, static_cast<uint32_t>(kUndefined), 0xFFFFFFFFu, ha + 100,
                       ha ^ (1u << 23)}) {
    EXPECT_EQ(table.Resolve(bad, THandleKind::Field), nullptr) << std::hex << bad;
    EXPECT_EQ(table.KindOf(bad), THandleKind::None);
  }
  EXPECT_EQ(table.Register(THandleKind::None, &a), kNoHandle);
}

TEST(HandleTable, ReleasedHandleStaysDeadWhenItsSlotIsReused) {
  THandleTable table;
  int a = 0, b = 0;
  const uint32_t old = table.Register(THandleKind::Picture, &a);
  table.Release(old);
  EXPECT_EQ(table.Resolve(old, THandleKind::Picture), nullptr);
  table.Release(old);  // twice is harmless
  EXPECT_EQ(table.LiveCount(), 0);
  const uint32_t reused = table.Register(THandleKind::Picture, &b);
  EXPECT_EQ(reused & 0x7FFFFF, old & 0x7FFFFF);  // the same slot...
  EXPECT_NE(reused, old);                        // ...in a new generation
  EXPECT_EQ(table.Resolve(old, THandleKind::Picture), nullptr);
  EXPECT_EQ(table.Resolve(reused, THandleKind::Picture), &b);
  // Rebinding puts another object behind a live handle without changing its number; a released
  // handle is refused.
  EXPECT_TRUE(table.Rebind(reused, &a));
  EXPECT_EQ(table.Resolve(reused, THandleKind::Picture), &a);
  EXPECT_FALSE(table.Rebind(old, &a));
}

TEST(HandleTable, HandlesNeverSetTheTopBitAcrossManyGenerations) {
  THandleTable table;
  int x = 0;
  std::set<uint32_t> seen;
  // 600 rounds exceed twice 256, so the generation wraps within the loop.
  for (int i = 0; i < 600; ++i) {
    const uint32_t h = table.Register(THandleKind::List, &x);
    EXPECT_EQ(h & 0x80000000u, 0u);
    EXPECT_NE(h, kNoHandle);
    seen.insert(h);
    table.Release(h);
  }
  // One slot, reused: 256 generations before a value repeats.
  EXPECT_EQ(seen.size(), 256u);
}

TEST(HandleTable, ProcessWideTypedLookups) {
  int section = 0;
  const uint32_t h = ObjectHandles().Register(THandleKind::Section, &section);
  EXPECT_EQ(static_cast<void*>(SectionFromHandle(h)), &section);
  EXPECT_EQ(FieldFromHandle(h), nullptr);
  EXPECT_EQ(ListFromHandle(h), nullptr);
  // The table is shared by the whole process and would otherwise keep the address of a dead local.
  ObjectHandles().Release(h);
  EXPECT_EQ(SectionFromHandle(h), nullptr);
}

}  // namespace
