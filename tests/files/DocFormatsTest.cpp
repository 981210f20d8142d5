/*
 * Checks that short names and format ids convert both ways, and what unknown ids and names give.
 */
#include <gtest/gtest.h>

#include "core/Types.h"
#include "files/DocFormats.h"

TEST(DocFormats, NamesRoundTrip) {
  const char* shortNames[] = {"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};
  for (int32_t format = 0; format <= kFormatPlainText; ++format) {
    EXPECT_EQ(DocFormatShortName(format), shortNames[format]);
    EXPECT_EQ(DocFormatFromName(shortNames[format]), format);
  }
  // The lookup is case-sensitive: DOCX is known, docx is not.
  EXPECT_EQ(DocFormatFromName("docx"), kUndefined);
  EXPECT_EQ(DocFormatFromName(""), kUndefined);
  EXPECT_EQ(DocFormatFromName("HTML"), kUndefined);
  EXPECT_EQ(DocFormatDisplayName(kFormatOdt), "OpenDocument ODF");
  // An id past the last format reads as plain text, a negative one gives nothing.
  EXPECT_EQ(DocFormatDisplayName(9), "Plain Text");
  EXPECT_EQ(DocFormatDisplayName(-1), "");
  EXPECT_EQ(DocFormatShortName(kFormatDetect), "");
}
