/*
 * Checks how body text is read, spaces, tabs and breaks included, and that a package without its
 * content part fails with a message.
 */
#include <gtest/gtest.h>

#include "OdtSupport.h"
#include "document/AutoList.h"
#include "document/Section.h"
#include "document/StyleList.h"

using odttest::Package;
using odttest::TOdtParts;
using odttest::TOdtRun;

namespace {

TEST(OdtDocument, ParagraphsSpacesTabsAndBreaks) {
  TOdtParts parts;
  parts.Body = "<text:p>Hello <text:s text:c='3'/>world<text:tab/>x<text:line-break/>y</text:p>"
               "<text:p>two<text:s text:c='0'/>!<text:s/></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // The literal space and a count of 3 make four; a count of 0 adds none, a missing count one.
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Hello    world{9}x{7}y|", "two! |"}));
}

TEST(OdtDocument, MissingContentFailsWithTheMessage) {
  testsupport::TZipBuilder zip;
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  zip.Add("styles.xml", "<x/>");
  TOdtRun run(zip.Build());
  EXPECT_FALSE(run.Ok);
  EXPECT_TRUE(run.Messages.Shown("Error opening document \"%s\"."));
}

}  // namespace
