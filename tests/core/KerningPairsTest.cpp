/*
 * Checks the lookup of kerning amounts for pairs of byte characters and the manager that caches
 * one pair table for each font key. The lookup tests pass pairs in directly, while the manager
 * test takes them from a fake font system.
 */
#include <gtest/gtest.h>

#include "core/KerningPairs.h"
#include "platform/FakeFontSystem.h"

namespace {

TFontFormat Key(int32_t font, int32_t height) {
  TFontFormat f;
  f.Font = font;
  f.Height = height;
  return f;
}

}  // namespace

TEST(KerningPairsTest, LookupRunsDownTheAscendingPairsOfOneFirstCharacter) {
  const TKerningPairs pairs(Key(0, -16), -16,
                            {{'A', 'T', -2}, {'A', 'V', -3}, {'A', 'Y', -4}, {'F', ',', -1}, {'V', 'A', -3}});
  struct TCase {
    uint8_t First, Second;
    int32_t Amount;
  } cases[] = {{'A', 'V', -3}, {'A', 'T', -2}, {'A', 'Y', -4}, {'A', 'W', 0}, {'A', 'A', 0},
               {'A', 'Z', 0},  {'F', ',', -1}, {'V', 'A', -3}, {'B', 'V', 0}, {0, 0, 0}, {255, 255, 0}};
  for (const auto& c : cases) EXPECT_EQ(pairs.GetKernAmount(c.First, c.Second), c.Amount) << c.First << c.Second;
  EXPECT_EQ(pairs.PairCount(), 5);
  // 8 bytes for each of the 5 pairs.
  EXPECT_EQ(pairs.Size(), 40);
  EXPECT_EQ(pairs.Pair(1).Amount, -3);
}

TEST(KerningPairsTest, EmptyFontsAndWideCharacters) {
  const TKerningPairs none(Key(0, -16), -16, {});
  EXPECT_EQ(none.Size(), 0);
  // Steps of 15 and 17 both land on 0 and 255, so the corners of the byte range are included.
  for (int a = 0; a < 256; a += 15)
    for (int b = 0; b < 256; b += 17) EXPECT_EQ(none.GetKernAmount(a, b), 0);

  // Pairs beyond the byte range stay in the buffer but are never found, not even by their low byte.
  const TKerningPairs wide(Key(0, -16), -16, {{'A', 'V', -3}, {'A', 0x156, -7}, {0x141, 'V', -5}});
  EXPECT_EQ(wide.PairCount(), 3);
  EXPECT_EQ(wide.GetKernAmount('A', 'V'), -3);
  // The low byte of 0x156 is 0x56, the letter V, so a truncated pair could answer -7 here;
  // likewise 0x141 would turn into A and answer -5 below.
  EXPECT_EQ(wide.GetKernAmount('A', 0x56), -3);
  EXPECT_EQ(wide.GetKernAmount(0x41, 'V'), -3);
  EXPECT_EQ(wide.GetKernAmount('A', 'W'), 0);
}

TEST(KerningPairsTest, ManagerSharesPairsByFontKey) {
  TFakeFontSystem system;
  system.AddFace("Arial").Kerning = {{'A', 'V', -125}};
  TFontRequest request;
  request.FaceName = "Arial";
  request.Height = -16;
  const auto font16 = system.CreateFont(request);
  request.Height = -32;
  const auto font32 = system.CreateFont(request);

  TKerningManager manager;
  int32_t slots[23] = {};
  slots[18] = 100;
  TKerningPairs& first = manager.SelectKerningPairs(TFontFormat::FromSlots(slots, -16), -16, *font16);
  // The face's -125 scales with the height: -2 at 16 and -4 at 32.
  EXPECT_EQ(first.GetKernAmount('A', 'V'), -2);
  slots[15] = 0xFF;  // colour
  slots[22] = 1049;  // language
  // Colour and language are not part of the key, so the same object comes back.
  EXPECT_EQ(&manager.SelectKerningPairs(TFontFormat::FromSlots(slots, -16), -16, *font16), &first);
  TKerningPairs& larger = manager.SelectKerningPairs(TFontFormat::FromSlots(slots, -32), -32, *font32);
  EXPECT_NE(&larger, &first);
  EXPECT_EQ(larger.GetKernAmount('A', 'V'), -4);
  EXPECT_EQ(manager.CacheSize(), 2);
  // The first table keeps its address after a second one is added, and selecting it again makes it
  // current.
  EXPECT_EQ(&manager.SelectKerningPairs(Key(0, -16), -16, *font16), &first);
  EXPECT_EQ(manager.Current(), &first);
  manager.Clear();
  EXPECT_EQ(manager.CacheSize(), 0);
  EXPECT_EQ(manager.Current(), nullptr);
}
