// The typed page list and the job's page list: what reads as valid, what stops the dialog, and
// the order of the pages each choice prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/PrintSettings.h"

namespace {

// Page numbers (1-based) of a pair list, each pair expanded.
std::vector<int32_t> Numbers(const std::vector<TPagePair>& pairs) {
  // Pairs are 0-based with both ends included, so {6, 13} becomes 7 to 14. Pages repeated across
  // pairs stay repeated.
  std::vector<int32_t> out;
  for (const TPagePair& pair : pairs)
    for (int32_t j = pair.First; j <= pair.Last; ++j) out.push_back(j + 1);
  return out;
}

// BuildPageList answers 0-based pages; this shifts them to the numbers a user sees. The list is
// taken by value, so the caller's stays as it was.
std::vector<int32_t> OneBased(std::vector<int32_t> list) {
  for (int32_t& page : list) ++page;
  return list;
}

struct TValidList {
  const char* Text;
  std::vector<int32_t> Pages;
};

// An overlap is kept, so "1-3,2" prints page 2 twice. One trailing comma is accepted, unlike the
// leading or doubled commas in the next test.
TEST(PageListTest, ValidListsGiveTheirPagesInTheOrderTyped) {
  const TValidList cases[] = {
      {"1,3,7-14", {1, 3, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"7-9,1", {7, 8, 9, 1}},
      {"1-3,2", {1, 2, 3, 2}},
      {"1 - 3", {1, 2, 3}},
      {" 1 , 3 ", {1, 3}},
      {"1;3", {1, 3}},
      {"1,3,", {1, 3}},
      {"2-2", {2}},
      {"20", {20}},
      {"19-20", {19, 20}},
  };
  for (const TValidList& c : cases) {
    std::vector<TPagePair> pairs;
    EXPECT_TRUE(ParsePageRanges(TPrintRange::PageList, c.Text, 20, 0, 0, pairs)) << c.Text;
    EXPECT_EQ(Numbers(pairs), c.Pages) << c.Text;
  }
}

TEST(PageListTest, InvalidListsAreRefused) {
  // With 20 pages, "21" and "1-21" fail for their range, "0" because numbers start at 1, and "3-1"
  // because a range may not run backwards.
  for (const char* text : {"1,,3", "5-", "-5", "3-1", "0", "abc", "21", "1-21", "1-3-5", ",1", "1x", "1,abc"}) {
    std::vector<TPagePair> pairs;
    EXPECT_FALSE(ParsePageRanges(TPrintRange::PageList, text, 20, 0, 0, pairs)) << text;
  }
}

TEST(PageListTest, EmptyListMeansEveryPageButTheEnvelopes) {
  std::vector<TPagePair> pairs;
  // Blank text succeeds with no pairs, and BuildPageList takes that as every page before the
  // envelopes: 12 - 2 = 10.
  ASSERT_TRUE(ParsePageRanges(TPrintRange::PageList, "   ", 12, 2, 0, pairs));
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(OneBased(BuildPageList(pairs, 0, false, 12, 2)), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(PageListTest, TypedNumbersReachTheEnvelopePagesWhileAllStopsBeforeThem) {
  std::vector<TPagePair> pairs;
  ASSERT_TRUE(ParsePageRanges(TPrintRange::PageList, "11-12", 12, 2, 0, pairs));
  EXPECT_EQ(Numbers(pairs), (std::vector<int32_t>{11, 12}));
  // The vector still holds 11-12 from the call above, so this also shows that parsing replaces old
  // pairs instead of adding to them.
  ASSERT_TRUE(ParsePageRanges(TPrintRange::All, "", 12, 2, 0, pairs));
  EXPECT_EQ(Numbers(pairs), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(PageListTest, CurrentPageAndSelectionRanges) {
  std::vector<TPagePair> pairs;
  // The text is not read for this range; the 0-based current page 4 becomes the pair {4, 4}.
  ASSERT_TRUE(ParsePageRanges(TPrintRange::CurrentPage, "ignored", 9, 0, 4, pairs));
  EXPECT_EQ(pairs, (std::vector<TPagePair>{{4, 4}}));
  ASSERT_TRUE(ParsePageRanges(TPrintRange::Selection, "1", 9, 0, 4, pairs));
  // A selection yields no pairs, and the earlier {4, 4} is cleared.
  EXPECT_TRUE(pairs.empty());
}

TEST(PageListTest, OddEvenAndReverseGoByThePageNumber) {
  struct TCase {
    uint8_t OddEven;
    bool Reverse;
    std::vector<int32_t> Pages;
  };
  // 1 keeps odd and 2 keeps even page numbers, whatever their place in the list: odd pages of 2-6
  // are 3 and 5, not the first, third and fifth entries.
  const TCase cases[] = {
      {0, false, {2, 3, 4, 5, 6}}, {1, false, {3, 5}},    {2, false, {2, 4, 6}},
      {2, true, {6, 4, 2}},        {1, true, {5, 3}},     {0, true, {6, 5, 4, 3, 2}},
  };
  std::vector<TPagePair> pairs;
  ASSERT_TRUE(ParsePageRanges(TPrintRange::PageList, "2-6", 20, 0, 0, pairs));
  for (const TCase& c : cases)
    EXPECT_EQ(OneBased(BuildPageList(pairs, c.OddEven, c.Reverse, 20, 0)), c.Pages)
        << int(c.OddEven) << " " << c.Reverse;
}

TEST(PageListTest, ATypedListLongerThanTheBoxReadsOnlyItsFirstCharacters) {
  // 1,023 characters are read: the invalid item past them is never seen.
  std::string text;
  while (text.size() < kPageListTextLimit) text += "1,";
  // The cut leaves the text ending in "1", so reading on into "99" would make 199, far past the 5
  // pages. With "99," in front, the bad item is within the limit and is refused.
  text.resize(kPageListTextLimit);
  std::vector<TPagePair> pairs;
  EXPECT_TRUE(ParsePageRanges(TPrintRange::PageList, text + "99", 5, 0, 0, pairs));
  EXPECT_FALSE(ParsePageRanges(TPrintRange::PageList, "99," + text, 5, 0, 0, pairs));
}

TEST(PageListTest, IntegersReadAsTheCopiesBoxReadsThem) {
  // The second argument is the answer when the text is not wholly a number or does not fit in 32
  // bits. A negative number is returned as read, so limits are up to the caller.
  EXPECT_EQ(ReadPrintInteger("3", 1), 3);
  EXPECT_EQ(ReadPrintInteger("+3", 1), 3);
  EXPECT_EQ(ReadPrintInteger("", 1), 1);
  EXPECT_EQ(ReadPrintInteger("3a", 1), 1);
  EXPECT_EQ(ReadPrintInteger("99999999999", 1), 1);
  EXPECT_EQ(ReadPrintInteger("-2", 1), -2);
}

TEST(PageListTest, PagesPerSheetIndexes) {
  // Index 6 is past the last choice and falls back to one page.
  const int32_t expected[] = {1, 2, 4, 6, 8, 16, 1};
  for (int32_t index = 0; index < 7; ++index) EXPECT_EQ(PagesPerSheet(index), expected[index]) << index;
}

}  // namespace
