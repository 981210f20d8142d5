/*
 * Tests an index-based sort, a prefix search over string lists, and two containers. The sort sees
 * no data: it calls back with pairs of positions to compare or exchange, so a small wrapper can
 * own the values and count the calls. The remaining tests fix the order, growth and tie rules of
 * the lists.
 */
#include "core/Sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/FrequencyMemList.h"
#include "core/StringList.h"
#include "core/WideStringList.h"

namespace {

// The callbacks work on values through this, so compares and exchanges add up over every Run on
// the same object.
struct CountingSort {
  std::vector<int> values;
  int compares = 0;
  int exchanges = 0;

  // Both ends are inclusive: a whole vector is 0 to size - 1, and lo above hi means an empty
  // range.
  void Run(int lo, int hi) {
    SortIndexRange(
        lo, hi,
        [this](int i, int j) {
          ++compares;
          return values[i] < values[j] ? -1 : (values[i] > values[j] ? 1 : 0);
        },
        [this](int i, int j) {
          ++exchanges;
          std::swap(values[i], values[j]);
        });
  }
};

TEST(SortIndexRange, EmptyAndSingleRangesCallNothing) {
  CountingSort s{{3, 1, 2}};
  s.Run(1, 1);
  s.Run(2, 1);
  EXPECT_EQ(s.compares, 0);
  EXPECT_EQ(s.exchanges, 0);
}

TEST(SortIndexRange, TwoElementsCompareOnce) {
  CountingSort s{{2, 1}};
  s.Run(0, 1);
  EXPECT_EQ(s.compares, 1);
  EXPECT_EQ(s.exchanges, 1);
  EXPECT_EQ(s.values, (std::vector<int>{1, 2}));

  CountingSort equal{{5, 5}};
  equal.Run(0, 1);
  // Equal elements must not be exchanged.
  EXPECT_EQ(equal.exchanges, 0);
}

TEST(SortIndexRange, SortsRandomAndAdversarialInputs) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::vector<std::vector<int>> inputs;
  for (int n : {3, 4, 7, 16, 100, 1000}) {
    std::vector<int> v(n);
    for (int& x : v) x = static_cast<int>(rng() % 50);  // many duplicates
    inputs.push_back(v);
  }
  std::vector<int> sorted(500), reversed(500), same(500, 7);
  // Ordered, reversed and constant inputs are the classic bad cases for a quicksort with a poor
  // choice of pivot.
  for (int i = 0; i < 500; ++i) sorted[i] = i, reversed[i] = 500 - i;
  inputs.push_back(sorted);
  inputs.push_back(reversed);
  inputs.push_back(same);

  for (const auto& input : inputs) {
    CountingSort s{input};
    s.Run(0, static_cast<int>(input.size()) - 1);
    std::vector<int> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(s.values, expected);
  }
}

TEST(SortIndexRange, SortsOnlyTheGivenRange) {
  CountingSort s{{9, 5, 4, 3, 0}};
  s.Run(1, 3);
  // Only positions 1 to 3 change, 5 4 3 becoming 3 4 5; the 9 and 0 outside stay put although they
  // are out of order.
  EXPECT_EQ(s.values, (std::vector<int>{9, 3, 4, 5, 0}));
}

TStringList MakeList(std::initializer_list<const char*> items) {
  TStringList list;
  for (const char* s : items) list.Add(s);
  return list;
}

// In sorted mode the text need not be a full prefix of the item. "Arial Bold" shares seven
// characters with "Arial Black" but five with "Arial", so it gives 1. "Arial" ties at five and
// gives the first. "Zzz" shares nothing yet still gives 0, and only the empty text gives -1.
TEST(IndexOfPrefix, SortedListSharesTheLongestBeginning) {
  TStringList list = MakeList({"Arial", "Arial Black"});
  struct Case {
    const char* text;
    int expected;
  };
  for (const Case c : {Case{"Arial B", 1}, Case{"Arial Bold", 1}, Case{"Arial", 0}, Case{"arial bl", 1},
                       Case{"Zzz", 0}, Case{"", -1}}) {
    EXPECT_EQ(IndexOfPrefix(list, c.text, true), c.expected) << c.text;
  }
}

TEST(IndexOfPrefix, UnsortedListNeedsAFullPrefix) {
  TStringList list = MakeList({"Times", "Arial Black", "Arial"});
  // The first item in list order that begins with the text wins, even over the exact "Arial" after
  // it.
  EXPECT_EQ(IndexOfPrefix(list, "Arial", false), 1);
  EXPECT_EQ(IndexOfPrefix(list, "arial", false), 1);
  EXPECT_EQ(IndexOfPrefix(list, "Arial Bold", false), -1);
  list.CaseSensitive = true;
  EXPECT_EQ(IndexOfPrefix(list, "arial", false), -1);
  EXPECT_EQ(IndexOfPrefix(list, "Tim", false), 0);
}

TEST(IndexOfPrefix, EmptySortedListFindsNothing) {
  TStringList list;
  EXPECT_EQ(IndexOfPrefix(list, "abc", true), -1);
}

TEST(IndexOfPrefix, SortedSearchScansWhenLowerBoundIsNotAPrefix) {
  // Sorted without case, then searched with case: the lower bound of "b" lands on "B" (upper
  // case sorts after lower case), which is no prefix match; the scan finds "b1".
  TStringList list = MakeList({"b1", "a", "B"});
  list.Sort();
  ASSERT_EQ(list[1], "B");
  ASSERT_EQ(list[2], "b1");
  list.CaseSensitive = true;
  EXPECT_EQ(IndexOfPrefix(list, "b", true), 2);
}

TEST(StringList, SortUsesTheListsCase) {
  TStringList list = MakeList({"beta", "Alpha", "alpha2", "Gamma"});
  list.Sort();
  EXPECT_EQ(list[0], "Alpha");
  EXPECT_EQ(list[1], "alpha2");
  EXPECT_EQ(list[2], "beta");
  EXPECT_EQ(list[3], "Gamma");
}

TEST(WideStringList, GrowthSteps) {
  TWideStringList list;
  // Add returns 1 for the first item, which stands at position 0.
  EXPECT_EQ(list.Add(u"a"), 1);
  EXPECT_EQ(list.Capacity(), 4);
  std::vector<int> capacities;
  for (int i = 2; i <= 13; ++i) {
    list.Add(u"x");
    // The loop starts with the second Add, so the capacity after the nth one is at index n - 2.
    capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities[5 - 2], 8);    // the fifth Add
  EXPECT_EQ(capacities[9 - 2], 12);   // the ninth: 8 is not above 8
  EXPECT_EQ(capacities[13 - 2], 28);  // the thirteenth: 12 + 16

  TWideStringList big;
  big.SetCapacity(80);
  for (int i = 0; i < 81; ++i) big.Add(u"y");
  // From 80 the list grows by 20, a quarter of its capacity.
  EXPECT_EQ(big.Capacity(), 100);
}

TEST(WideStringList, InsertMoveDeleteKeepData) {
  TWideStringList list;
  int a = 1, b = 2, c = 3;
  list.AddObject(u"a", &a);
  list.AddObject(u"b", &b);
  list.AddObject(u"c", &c);
  // The order goes from a b c to c a b, then c new a b after the insert, and new a b after the
  // delete. Each object pointer must travel with its string.
  list.Move(2, 0);
  EXPECT_EQ(list.GetString(0), u"c");
  EXPECT_EQ(list.GetObject(0), &c);
  EXPECT_EQ(list.GetString(1), u"a");
  EXPECT_EQ(list.GetObject(2), &b);
  list.Insert(1, u"new");
  EXPECT_EQ(list.GetObject(1), nullptr);
  EXPECT_EQ(list.GetString(2), u"a");
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetString(0), u"new");
  EXPECT_EQ(list.GetObject(2), &b);
}

TEST(WideStringList, IndexOfAndClear) {
  TWideStringList list;
  list.Add(u"xyz");
  list.Add(u"ABC");
  EXPECT_EQ(list.IndexOf(u"abc"), 1);
  list.CaseSensitive = true;
  EXPECT_EQ(list.IndexOf(u"abc"), -1);
  EXPECT_EQ(list.IndexOf(u"ABC"), 1);
  EXPECT_EQ(list.IndexOf(u"AB"), -1);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clearing a list that has items releases its storage, but clearing one that is already empty
  // leaves the reserved capacity alone, as the 10 below shows.
  EXPECT_EQ(list.Capacity(), 0);
  TWideStringList empty;
  empty.SetCapacity(10);
  empty.Clear();
  EXPECT_EQ(empty.Capacity(), 10);
}

TEST(FrequencyMemList, MostFrequentAndTies) {
  const int32_t A = 1, B = 2;
  // Items are passed by address, so the list has to be told their size in bytes.
  TFrequencyMemList list(sizeof(int32_t));
  list.Add(&A, 2);
  list.Add(&B, 2);
  EXPECT_EQ(list.MaxIndex(), 0);  // equal counts: the first to get there stays
  list.Add(&B, 1);
  // B now has 2 + 1 = 3 against 2 for A, and only a strictly higher count takes over the lead.
  EXPECT_EQ(list.MaxIndex(), 1);
  EXPECT_EQ(list.MaxCount(), 3);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.IndexOf(&B), 1);
  const int32_t C = 3;
  EXPECT_EQ(list.IndexOf(&C), -1);
  EXPECT_EQ(list.ItemCount(0), 2);
}

}  // namespace
