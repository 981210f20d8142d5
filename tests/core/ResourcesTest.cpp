/*
 * Looks up embedded files by type and name, ignoring case, and expects an empty result when either
 * one is unknown.
 */
#include "core/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Resources, FindsEmbeddedFileByTypeAndName) {
  auto tips = FindResourceData("TXT", "TIPS");
  ASSERT_TRUE(tips.has_value());
  const std::string text(reinterpret_cast<const char*>(tips->Data), tips->Size);
  EXPECT_NE(text.find("Ctrl+S"), std::string::npos);
  // Size leaves out the closing zero, so the byte at Data[Size] must still be readable.
  EXPECT_EQ(tips->Data[tips->Size], 0);  // text resources end in a zero byte

  auto sameIgnoringCase = FindResourceData("txt", "Tips");
  ASSERT_TRUE(sameIgnoringCase.has_value());
  EXPECT_EQ(sameIgnoringCase->Data, tips->Data);
}

TEST(Resources, UnknownNameOrTypeGivesNothing) {
  EXPECT_FALSE(FindResourceData("TXT", "NO_SUCH_RESOURCE").has_value());
  // TIPS exists as TXT, so the type has to match as well as the name.
  EXPECT_FALSE(FindResourceData("PNG", "TIPS").has_value());
}

}  // namespace
