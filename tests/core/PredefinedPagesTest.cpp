/*
 * Checks the table of page sizes for consistency and then the lookups and menu names built on it.
 * Sizes parsed from each entry's name must agree with its stored twips, so a wrong number in
 * either place shows up. The lookups must then find a size whether it is given upright or turned,
 * and the names must come out without their caret marks.
 */
#include "core/PredefinedPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace {

// A size written in a name, "8 1/2" or "210", in twips (not rounded).
double NameSizeInTwips(const std::string& text, bool millimetres) {
  // Whole inches and a fraction are added before scaling: "8 1/2" gives 8 + 1/2 = 8.5, times 1440
  // = 12240 twips. A plain "210" in millimetres gives about 11905.5.
  std::smatch m;
  double value = 0;
  if (std::regex_match(text, m, std::regex(R"((\d+) (\d+)/(\d+))")))
    value = std::stod(m[1]) + std::stod(m[2]) / std::stod(m[3]);
  else
    value = std::stod(text);
  return millimetres ? value * 1440.0 / 25.4 : value * 1440.0;
}

TEST(PredefinedPages, SizesAgreeWithTheNumbersInTheirNames) {
  // The carets enclose the two sizes, which lets a landscape name swap them. The closing $ makes
  // the match end with the unit, so digits earlier in a name, as in "#9 Envelope", are not taken
  // for a size.
  const std::regex sizePattern(R"(\^([0-9 /]+)\^ x \^([0-9 /]+)\^ (mm|in|inch)$)");
  for (int i = 0; i < kCustomPage; ++i) {
    const auto& page = PredefinedPages[i];
    const std::string name(page.Name);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(name, m, sizePattern)) << name;
    const bool mm = m[3] == "mm";
    // One twip of slack allows for rounding either way: 210 mm is about 11905.5, so a stored 11905
    // or 11906 passes.
    EXPECT_LE(std::abs(NameSizeInTwips(m[1], mm) - page.Width), 1.0) << name;
    EXPECT_LE(std::abs(NameSizeInTwips(m[2], mm) - page.Height), 1.0) << name;
    // Comparing two truth values checks both directions: an envelope outside the index range
    // fails, and so does another page inside it.
    EXPECT_EQ(i >= kFirstEnvelopePage && i <= kLastEnvelopePage,
              name.find("Envelope") != std::string::npos) << name;
  }
  EXPECT_EQ(PredefinedPages[kCustomPage].Width, -1);
  EXPECT_EQ(PredefinedPages[kCustomPage].Name, "custom");
}

struct PageCase {
  int32_t Width, Height;
  int Page, Envelope;
  int32_t PaperCode;
};

TEST(PredefinedPages, FindsSizesWithinToleranceUprightOrTurned) {
  // Where nothing matches, the expected results are 35 for the page, -1 for the envelope and 0 for
  // the paper code. Each side may differ by 20 twips: against A4's 11905, a width of 11925 matches
  // and 11926 does not.
  const PageCase cases[] = {
      {11906, 16838, 9, -1, 9},    // A4 one twip off
      {16838, 11905, 9, -1, 9},    // A4 landscape
      {11905 + 20, 16838 - 20, 9, -1, 9},
      {11905 + 21, 16838, 35, -1, 0},
      {11880, 16838, 35, -1, 0},   // 25 twips narrower than A4
      {12240, 15840, 0, -1, 1},    // US Letter, never the turned #12 envelope
      {5940, 13680, 14, 14, 20},   // #10 envelope
      {13680, 5940, 14, 14, 20},
      {8787, 12472, 29, 29, 0},    // E5 envelope has no paper code
      {24480, 31680, 2, -1, 0},    // C sheet has no paper code
      {0, 0, 35, -1, 0},
      {-1, -1, 35, -1, 0},         // the custom entry is never matched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    EXPECT_EQ(FindPredefinedPage(c.Width, c.Height), c.Page);
    EXPECT_EQ(FindPredefinedEnvelope(c.Width, c.Height), c.Envelope);
    EXPECT_EQ(GetPaperSizeCode(c.Width, c.Height), c.PaperCode);
  }
}

TEST(PredefinedPages, EverySizeFindsItselfOrAnEarlierEqualEntry) {
  for (int i = 0; i < kCustomPage; ++i) {
    const auto& page = PredefinedPages[i];
    const int found = FindPredefinedPage(page.Width, page.Height);
    EXPECT_LE(found, i);
    // The entry found may be the same size turned, so its width may equal this page's height
    // instead.
    EXPECT_EQ(PredefinedPages[found].Width == page.Width || PredefinedPages[found].Width == page.Height, true);
  }
}

TEST(PredefinedPages, NamesAsMenusShowThem) {
  EXPECT_EQ(GetPredefinedPageName(9, false), "A4 Sheet, 210 x 297 mm");
  EXPECT_EQ(GetPredefinedPageName(9, true), "A4 Sheet, 297 x 210 mm");
  // Parts of different lengths change places whole.
  EXPECT_EQ(GetPredefinedPageName(0, true), "US Letter, 11 x 8 1/2 in");
  EXPECT_EQ(GetPredefinedPageName(13, true), "#9 Envelope, 8 7/8 x 3 7/8 in");
  for (int i = 0; i <= kCustomPage; ++i)
    EXPECT_EQ(GetPredefinedPageName(i, true).find('^'), std::string::npos) << i;
  EXPECT_EQ(GetPredefinedPageName(-1, false), "");
  EXPECT_EQ(GetPredefinedPageName(kCustomPage + 1, true), "");
}

}  // namespace
