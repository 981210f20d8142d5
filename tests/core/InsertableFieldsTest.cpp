/*
 * Checks the table of insertable fields against the rules its users rely on, then pins a few
 * entries by index, so reordering the table breaks the second test.
 */
#include "core/InsertableFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InsertableFields, EveryEntryHasACaptionAndKnownFlags) {
  for (const auto& field : InsertableFields) {
    SCOPED_TRACE(std::string(field.Description));
    // Kind indexes FieldDisplayNames, so a value out of range ends the test before the name is
    // looked up.
    ASSERT_GE(field.Kind, 0);
    ASSERT_LT(field.Kind, static_cast<int32_t>(FieldDisplayNames.size()));
    EXPECT_FALSE(InsertableFieldCaption(field).empty());
    // 127 covers bits 0 to 6; a flag of 128 or more fails.
    EXPECT_EQ(field.Flags & ~uint32_t{127}, 0u);
    EXPECT_FALSE(field.Description.empty());
    EXPECT_NE(field.Description.back(), '.');  // the dialog adds the full stop
    if (!field.Switch.empty()) {
      EXPECT_EQ(field.Switch.front(), '\\');
    }
  }
}

TEST(InsertableFields, CaptionFallsBackToTheKindsDisplayName) {
  EXPECT_EQ(InsertableFieldCaption(InsertableFields[0]), "Document Title");
  EXPECT_EQ(InsertableFieldCaption(InsertableFields[7]), "Document Filename (including path)");
  EXPECT_EQ(InsertableFields[21].Flags, kFieldChooseBookmark | kFieldNumberFormats | kFieldNoCaseFormats);
  EXPECT_EQ(FieldDisplayNames[88], "Hyperlink");
  EXPECT_TRUE(FieldDisplayNames[0].empty());
  EXPECT_TRUE(FieldDisplayNames[91].empty());
}

}  // namespace
