/*
 * Tests how document formats map to the lines of the save and open dialogs' filters. Dialog lines
 * count from 1, and the save list leaves out formats that cannot be written, so a format's number
 * and its line differ.
 */
#include "shell/documents/DocFileFilters.h"

#include <gtest/gtest.h>

#include "core/FileDialogs.h"
#include "files/DocFormats.h"

namespace {

TEST(DocFileFilters, SaveIndexesSkipTheFormatsThatCannotBeSaved) {
  const struct {
    int32_t format, index;
  } rows[] = {{kFormatRtf, 1}, {kFormatWordBinary, 2}, {kFormatDocx, 3}, {kFormatEncrypted, 4}, {kFormatPlainText, 5}};
  for (const auto& row : rows) {
    EXPECT_TRUE(CanSaveDocFormat(row.format));
    EXPECT_EQ(SaveFilterIndexOfFormat(row.format), row.index) << row.format;
    EXPECT_EQ(FormatOfSaveFilterIndex(row.index), row.format) << row.index;
  }
  EXPECT_FALSE(CanSaveDocFormat(kFormatOdt));
  EXPECT_FALSE(CanSaveDocFormat(kFormatWrite));
  // Five lines can be saved to, so 0 and 6 lie just outside and fall back to RTF.
  EXPECT_EQ(FormatOfSaveFilterIndex(0), kFormatRtf);
  EXPECT_EQ(FormatOfSaveFilterIndex(6), kFormatRtf);

  std::vector<std::string> patterns;
  for (const TDialogFilter& filter : ParseDialogFilter(SaveDocFilter())) patterns.push_back(filter.Patterns.at(0));
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.rtf", "*.doc", "*.docx", "*.cod", "*.txt"}));
}

TEST(DocFileFilters, TheOpenFilterListsEveryFormatThenDetects) {
  const std::vector<TDialogFilter> filters = ParseDialogFilter(OpenDocFilter());
  ASSERT_EQ(filters.size(), 9u);
  EXPECT_EQ(filters[0].Description, "Rich Text Format (*.rtf)");
  EXPECT_EQ(filters[6].Description, "Text Files (*.txt)");
  EXPECT_EQ(filters[7].Description, "All Document Types");
  EXPECT_EQ(filters[7].Patterns, (std::vector<std::string>{"*.rtf", "*.doc", "*.docx", "*.dot", "*.odt", "*.cod",
                                                           "*.wri", "*.txt"}))
      << "every pattern with its dot";
  EXPECT_EQ(filters[8].Patterns, (std::vector<std::string>{"*.*"}));
  for (int32_t index = 1; index <= 7; ++index) EXPECT_EQ(FormatOfOpenFilterIndex(index), index - 1);
  EXPECT_EQ(FormatOfOpenFilterIndex(8), kFormatDetect);
  EXPECT_EQ(FormatOfOpenFilterIndex(9), kFormatDetect);
  // The extension is given without its dot and in any case.
  EXPECT_EQ(DocFormatFromName("COD"), kFormatEncrypted);
}

}  // namespace
