/*
 * Checks the helpers that fill, move and compare arrays of format slots, then the lookups that
 * turn colours and underline codes into small index numbers. Character and paragraph formats are
 * plain int32_t arrays in which kUndefined marks a slot without a value, so being empty, being
 * incomplete and being equal are all questions about slot contents. Copying a paragraph format
 * goes through the process-wide CopiedParaFormat, which its test has to restore.
 */
#include "core/FormatSlots.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/WordCodes.h"

namespace {

TEST(FormatSlots, FillAndMove) {
  std::vector<int32_t> v(6, 1);
  FillInts(v.data() + 1, 3, 7);
  EXPECT_EQ(v, (std::vector<int32_t>{1, 7, 7, 7, 1, 1}));
  FillUndefined(v.data(), 1);
  EXPECT_EQ(v[0], kUndefined);
  // A count of zero must write nothing, so the first element still holds kUndefined rather than 9.
  FillInts(v.data(), 0, 9);
  EXPECT_EQ(v[0], kUndefined);
  std::iota(v.begin(), v.end(), 0);
  // The source comes first and the destination second. Copying from the low end would overwrite
  // elements 2 and 3 before they are read and give 0, 1, 0, 1, 0, 1.
  MoveInts(v.data(), v.data() + 2, 4);  // overlapping, forwards
  EXPECT_EQ(v, (std::vector<int32_t>{0, 1, 0, 1, 2, 3}));
  MoveInts(v.data() + 2, v.data(), 4);  // overlapping, backwards
  EXPECT_EQ(v, (std::vector<int32_t>{0, 1, 2, 3, 2, 3}));
}

TEST(FormatSlots, EmptyAndSameFormats) {
  int32_t ch[kCharFormatSlotCount];
  FillUndefined(ch, kCharFormatSlotCount);
  EXPECT_TRUE(IsCharFormatEmpty(ch));
  EXPECT_TRUE(HasUndefinedCharSlot(ch));
  // One defined slot is enough to make the format not empty, while the remaining slots still count
  // as undefined.
  ch[22] = 1033;
  EXPECT_FALSE(IsCharFormatEmpty(ch));
  EXPECT_TRUE(HasUndefinedCharSlot(ch));
  // Zero is a real slot value, distinct from kUndefined.
  FillInts(ch, kCharFormatSlotCount, 0);
  EXPECT_FALSE(HasUndefinedCharSlot(ch));

  int32_t a[kParaFormatSlotCount], b[kParaFormatSlotCount];
  FillUndefined(a, kParaFormatSlotCount);
  EXPECT_TRUE(IsParaFormatEmpty(a));
  MoveInts(a, b, kParaFormatSlotCount);
  EXPECT_TRUE(SameParaFormat(a, b));
  b[19] = 0;
  EXPECT_FALSE(SameParaFormat(a, b));
  EXPECT_FALSE(IsParaFormatEmpty(b));
}

TEST(FormatSlots, CopyParaFormatDropsThePlaceBoundSlots) {
  // The copied format is the process's: it starts empty here and is put back afterwards.
  const TParFormatClipboard saved = CopiedParaFormat;
  CopiedParaFormat = TParFormatClipboard();
  int32_t f[kParaFormatSlotCount];
  // Each slot gets 100 plus its own index, so a value copied to the wrong slot would show up.
  std::iota(f, f + kParaFormatSlotCount, 100);
  CopyParaFormat(f, "Body");
  EXPECT_TRUE(CopiedParaFormat.Present);
  EXPECT_EQ(CopiedParaFormat.Name, "Body");
  for (int i = 0; i < kParaFormatSlotCount; ++i) {
    const bool dropped = i == 14 || i == 15 || i == 17 || i == 18 || i == 19;
    EXPECT_EQ(CopiedParaFormat.Slots[i], dropped ? kUndefined : 100 + i) << i;
  }
  EXPECT_EQ(f[14], 114);  // the source is left alone
  CopiedParaFormat = saved;
}

TEST(WordCodes, NearestColorIndex) {
  // Has a bit above the 24 colour bits, so it equals no RGB entry and excludes nothing.
  constexpr uint32_t kNone = 0x80000000u;
  const struct {
    uint32_t Color, Exclude;
    int Index;
  } cases[] = {
      {0xFE0000, kNone, 2}, {kAutoColor, kNone, 0}, {0x000000, kNone, 1},
      {0xFFFFFF, kNone, 8}, {0xC0C0C0, kNone, 16},  {0x7F7F7F, kNone, 15},
      {0x101010, 0x000000, 9},    // black excluded: the nearest other entry, dark blue
      {0x000000, 0x000000, 1},    // unless the colour is exactly the excluded entry
      {0x404040, kNone, 1},  // a tie between black and gray 50%: the first wins
  };
  for (const auto& c : cases) EXPECT_EQ(NearestColorIndex(c.Color, c.Exclude), c.Index) << std::hex << c.Color;
  EXPECT_FALSE(IsNonIndexColor(0x00FF00));
  EXPECT_TRUE(IsNonIndexColor(0x00FE00));
  EXPECT_FALSE(IsNonIndexColor(kAutoColor));
}

TEST(WordCodes, UnderlineCodes) {
  EXPECT_EQ(UnderlineStyleFromWordCode(11), 9);
  // Code 5 has no style here. The answer is -1 because 0 is itself a valid result, the one for
  // code 0.
  EXPECT_EQ(UnderlineStyleFromWordCode(5), -1);
  EXPECT_EQ(UnderlineStyleFromWordCode(0), 0);
  EXPECT_EQ(UnderlineStyleFromWordCode(55), 17);
  EXPECT_EQ(UnderlineStyleFromWordCode(-1), -1);
}

}  // namespace
