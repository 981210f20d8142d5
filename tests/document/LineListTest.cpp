// The lists of lines: a list of one line is held in its word, a longer one in one block sized
// by its lines; a box's list keeps a slot emptied for a line, a paragraph's frees what leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "document/Line.h"
#include "document/LineList.h"
#include "document/LinePool.h"

namespace {

std::vector<TLine*> Items(const TLinePointers& list) { return {list.begin(), list.end()}; }

class LinePointersTest : public ::testing::Test {
protected:
  TLine* At(int i) { return Lines[static_cast<size_t>(i)].get(); }
  std::vector<std::unique_ptr<TLine>> Lines = [] {
    std::vector<std::unique_ptr<TLine>> lines;
    for (int i = 0; i < 8; ++i) lines.push_back(std::make_unique<TLine>(nullptr));
    return lines;
  }();
};

TEST_F(LinePointersTest, OneLineTakesNoBlockAndMoreGrowIntoOne) {
  TLinePointers list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.HeapBytes(), 0u);
  list.push_back(At(0));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list.HeapBytes(), 0u);
  EXPECT_EQ(list.front(), At(0));
  EXPECT_EQ(list.back(), At(0));
  EXPECT_EQ(Items(list), std::vector<TLine*>({At(0)}));
  for (int i = 1; i < 6; ++i) list.push_back(At(i));
  EXPECT_EQ(Items(list), std::vector<TLine*>({At(0), At(1), At(2), At(3), At(4), At(5)}));
  EXPECT_GE(list.capacity(), 6u);
  EXPECT_GT(list.HeapBytes(), 0u);
  EXPECT_EQ(list[3], At(3));
  EXPECT_EQ(list.back(), At(5));

  // Shrinking keeps the block until asked; a list shrunk to one line goes back into its word.
  list.resize(2);
  EXPECT_EQ(Items(list), std::vector<TLine*>({At(0), At(1)}));
  list.shrink_to_fit();
  EXPECT_EQ(list.capacity(), 2u);
  list.pop_back();
  list.shrink_to_fit();
  EXPECT_EQ(Items(list), std::vector<TLine*>({At(0)}));
  EXPECT_EQ(list.HeapBytes(), 0u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}

TEST_F(LinePointersTest, AnEmptiedSlotStaysASlot) {
  struct TCase {
    int Lines;
    int Emptied;
  };
  for (const TCase& c : {TCase{1, 0}, TCase{2, 0}, TCase{2, 1}, TCase{5, 4}}) {
    TLinePointers list;
    for (int i = 0; i < c.Lines; ++i) list.push_back(At(i));
    list.Set(static_cast<size_t>(c.Emptied), nullptr);
    EXPECT_EQ(list.size(), static_cast<size_t>(c.Lines)) << c.Lines << " lines";
    for (int i = 0; i < c.Lines; ++i)
      EXPECT_EQ(list[static_cast<size_t>(i)], i == c.Emptied ? nullptr : At(i)) << c.Lines << " lines, slot " << i;
    // The slot takes a line again.
    list.Set(static_cast<size_t>(c.Emptied), At(7));
    EXPECT_EQ(list[static_cast<size_t>(c.Emptied)], At(7));
    EXPECT_EQ(list.size(), static_cast<size_t>(c.Lines));
  }
  // Slots added by growing are empty ones, and a null slot can be pushed.
  TLinePointers list;
  list.resize(3);
  EXPECT_EQ(Items(list), std::vector<TLine*>({nullptr, nullptr, nullptr}));
  TLinePointers one;
  one.push_back(nullptr);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], nullptr);
}

TEST_F(LinePointersTest, AMovedListLeavesAnEmptyOne) {
  TLinePointers list;
  for (int i = 0; i < 3; ++i) list.push_back(At(i));
  TLinePointers moved(std::move(list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Items(moved), std::vector<TLine*>({At(0), At(1), At(2)}));
  TLinePointers other;
  other.push_back(At(5));
  other = std::move(moved);
  EXPECT_EQ(Items(other), std::vector<TLine*>({At(0), At(1), At(2)}));
}

TEST(LineListTest, TheListFreesItsLinesAndReleasesOneOnRequest) {
  TLinePool& pool = TLinePool::Lines();
  const size_t before = pool.LiveCount();
  {
    TLineList list;
    for (int i = 0; i < 5; ++i) {
      list.push_back(std::make_unique<TLine>(nullptr));
      list.back()->CharCount = i;
    }
    EXPECT_EQ(pool.LiveCount(), before + 5);
    // A released line leaves an empty slot behind and is the caller's.
    std::unique_ptr<TLine> kept = list.Release(2);
    EXPECT_EQ(kept->CharCount, 2);
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(list.size(), 5u);
    list.resize(1);  // frees lines 3 and 4; slot 2 held none
    EXPECT_EQ(pool.LiveCount(), before + 2);
    EXPECT_EQ(list.front()->CharCount, 0);
    list.push_back(std::move(kept));
    EXPECT_EQ(list.back()->CharCount, 2);

    TLineList other;
    other.push_back(std::make_unique<TLine>(nullptr));
    EXPECT_EQ(pool.LiveCount(), before + 3);
    other = std::move(list);  // other's own line is freed
    EXPECT_EQ(pool.LiveCount(), before + 2);
    EXPECT_EQ(other.size(), 2u);
    EXPECT_TRUE(list.empty());
  }
  EXPECT_EQ(pool.LiveCount(), before);
}

}  // namespace
