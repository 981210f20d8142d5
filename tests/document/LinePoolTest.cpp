// The pool the lines live in: slots side by side in slabs, reused once freed, and a slab whose
// slots are all free given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "document/Line.h"
#include "document/LinePool.h"

namespace {

TEST(LinePoolTest, SlotsAreDistinctAlignedAndSideBySideInASlab) {
  TLinePool pool(20, 256);  // slots of 24 bytes, ten a slab
  std::vector<char*> slots;
  for (int i = 0; i < 25; ++i) slots.push_back(static_cast<char*>(pool.Allocate()));
  EXPECT_EQ(pool.LiveCount(), 25u);
  EXPECT_EQ(pool.SlabCount(), 3u);
  EXPECT_EQ(std::set<char*>(slots.begin(), slots.end()).size(), slots.size());
  for (char* slot : slots) EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % 8, 0u);
  // Each slot is written whole without touching its neighbours.
  for (size_t i = 0; i < slots.size(); ++i) std::fill(slots[i], slots[i] + 24, static_cast<char>(i));
  for (size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(std::count(slots[i], slots[i] + 24, static_cast<char>(i)), 24) << "slot " << i;
  // The ten slots of the first slab follow each other.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(slots[static_cast<size_t>(i)] - slots[static_cast<size_t>(i - 1)], 24);
  for (char* slot : slots) pool.Free(slot);
  EXPECT_EQ(pool.LiveCount(), 0u);
}

TEST(LinePoolTest, AFreedSlotIsReusedAndEmptySlabsGoBackToTheHeapButOneWithRoom) {
  TLinePool pool(sizeof(void*), 8 * sizeof(void*));  // eight slots a slab
  std::vector<void*> slots;
  for (int i = 0; i < 32; ++i) slots.push_back(pool.Allocate());
  ASSERT_EQ(pool.SlabCount(), 4u);

  // A slot freed in a full slab is the next one handed out.
  void* freed = slots[13];
  pool.Free(freed);
  EXPECT_EQ(pool.Allocate(), freed);
  EXPECT_EQ(pool.SlabCount(), 4u);

  // An emptied slab stays while it is the only one with room; a second emptied one goes back.
  for (int i = 8; i < 16; ++i) pool.Free(slots[static_cast<size_t>(i)]);
  EXPECT_EQ(pool.SlabCount(), 4u);
  for (int i = 16; i < 24; ++i) pool.Free(slots[static_cast<size_t>(i)]);
  EXPECT_EQ(pool.SlabCount(), 3u);
  EXPECT_EQ(pool.LiveCount(), 16u);
  // Freeing everything keeps one slab for the next line.
  for (int i = 0; i < 32; ++i)
    if (i < 8 || i >= 24) pool.Free(slots[static_cast<size_t>(i)]);
  EXPECT_EQ(pool.SlabCount(), 1u);
  EXPECT_EQ(pool.LiveCount(), 0u);
  void* again = pool.Allocate();
  EXPECT_EQ(pool.SlabCount(), 1u);
  pool.Free(again);
}

TEST(LinePoolTest, LinesMadeWithNewComeFromTheLinesPool) {
  TLinePool& pool = TLinePool::Lines();
  const size_t before = pool.LiveCount();
  const size_t slabsBefore = pool.SlabCount();
  std::vector<std::unique_ptr<TLine>> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back(std::make_unique<TLine>(nullptr));
  EXPECT_EQ(pool.LiveCount(), before + 1000);
  // Packed into slabs of 32 KiB (other tests' freed slots are taken first), a line's size apart
  // with no allocation header between neighbours.
  EXPECT_LE(pool.SlabCount(), slabsBefore + 1000 * sizeof(TLine) / (32 * 1024) + 1);
  std::vector<const char*> addresses;
  for (const auto& line : lines) addresses.push_back(reinterpret_cast<const char*>(line.get()));
  std::sort(addresses.begin(), addresses.end());
  std::ptrdiff_t smallestGap = PTRDIFF_MAX;
  for (size_t i = 1; i < addresses.size(); ++i) smallestGap = std::min(smallestGap, addresses[i] - addresses[i - 1]);
  EXPECT_EQ(smallestGap, static_cast<std::ptrdiff_t>(sizeof(TLine)));
  lines[500]->CharCount = 7;
  EXPECT_EQ(lines[500]->CharCount, 7);
  lines.clear();
  EXPECT_EQ(pool.LiveCount(), before);
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address checker a line read after it was freed is reported, as one from the
// general heap would be: its slot stays poisoned until it is handed out again.
TEST(LinePoolDeathTest, ALineReadAfterItWasFreedIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TLine* line = new TLine(nullptr);
        TLine* volatile freed = line;
        delete line;
        volatile int32_t count = freed->CharCount;
        (void)count;
      },
      "use-after-poison");
}
#endif

}  // namespace
