#include <gtest/gtest.h>

#include "DocxTestSupport.h"
#include "document/Section.h"
#include "document/StyleList.h"

using docxtest::TDocxRun;
using docxtest::TPackage;

namespace {

std::string PlainPar(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

TEST(DocxReader, ReadsParagraphsOfADocumentAndATemplate) {
  rtftest::TFontEnvironment fonts;
  for (const bool asTemplate : {false, true}) {
    TDocxRun run(TPackage().Body(PlainPar("Hello") + PlainPar("World"), asTemplate).Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), "Hello|World|");
    EXPECT_EQ(run.Messages.Count(), 0u);
  }
}

}  // namespace
