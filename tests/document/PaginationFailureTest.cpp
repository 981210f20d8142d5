// Pagination runs as a sensitive operation: an error while it runs goes to the emergency path.
#include "PaginationFixture.h"
#include "document/Line.h"
#include "document/layout/LineFormatter.h"

#include <set>
#include <stdexcept>

namespace pagination {
namespace {

TEST_F(PaginationTest, AnErrorDuringPaginationGoesToTheEmergencyPath) {
  doctest::FakeHost host;
  const doctest::ScopedDocHost registered(&host);
  Lines(3);
  ThrowingFormatter throwing;
  RegisterLineFormatter(&throwing);
  PaginateAll();
  RegisterLineFormatter(&TextLineFormatter());
  ASSERT_EQ(host.Failures.size(), 1u);
  EXPECT_EQ(host.Failures[0], "measuring failed");
  EXPECT_EQ(host.FailedDoc, Doc.get());
  EXPECT_EQ(host.Sensitive, 0);  // the operation was left again
  EXPECT_FALSE(Doc->Flag(dfLayoutComplete));
  // The layout comes back in order afterwards.
  Doc->ReformatAllPars();
  EXPECT_EQ(Doc->PageCount(), 0);
  PaginateAll();
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_EQ(PageOfLine(Doc->ParAt(0), 2), 0);
}

// A document laid out without the providers the composition root registers fails with an error
// that names the missing one, never with pages that hold nothing.
TEST_F(PaginationTest, LayoutWithoutARegisteredProviderFailsNamingIt) {
  struct Case {
    const char* name;
    bool layoutFactory, lineFormatter;
    const char* missing;
  };
  const Case cases[] = {
      {"no layout factory", false, true, "layout factory"},
      {"no line formatter", true, false, "line formatter"},
  };
  for (const Case& c : cases) {
    doctest::FakeHost host;
    const doctest::ScopedDocHost registered(&host);
    RegisterDocLayoutFactory(c.layoutFactory ? &PaginatedLayoutFactory() : nullptr);
    RegisterLineFormatter(c.lineFormatter ? &TextLineFormatter() : nullptr);
    FreshDoc();
    Lines(3);
    PaginateAll();
    ASSERT_EQ(host.Failures.size(), 1u) << c.name;
    EXPECT_NE(host.Failures[0].find(c.missing), std::string::npos) << c.name << ": " << host.Failures[0];
    EXPECT_FALSE(Doc->Flag(dfLayoutComplete)) << c.name;
    EXPECT_EQ(host.Sensitive, 0) << c.name;
    Doc.reset();
  }
  RegisterDocLayoutFactory(&PaginatedLayoutFactory());
  RegisterLineFormatter(&TextLineFormatter());
  FreshDoc();
}

// An error in a nested layout pass (a table row's end laid out with forced growth, the trials of
// column balancing) is reported once and leaves nothing pushed on the document: the next run
// lays the document out in full.
TEST_F(PaginationTest, AFailedNestedLayoutPassLeavesTheDocumentToBeLaidOutAgain) {
  struct Case {
    const char* name;
    bool table;        // a table row's end, else balanced columns
    bool afterAnEdit;  // through the repagination after an edit
  };
  const Case cases[] = {
      {"a table row's end", true, false},
      {"a table row's end after an edit", true, true},
      {"balancing columns", false, false},
      {"balancing columns after an edit", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doctest::FakeHost host;
    const doctest::ScopedDocHost registered(&host);
    Doc = std::make_unique<TDoc>(Windowless);
    SetPage(Doc->SectionAt(0), 30, 60);
    FirstUsed = false;
    const TPar* rowEnd = nullptr;
    if (c.table) {
      Lines(1);
      Row({{"one"}, {"two"}}, {2000, 4000});
      rowEnd = Doc->ParAt(Doc->StoryEnd(stMain));
      Lines(1);
    } else {
      TSection* columns = BreakSection(Lines(1), sbContinuous);
      columns->Format.ColumnCount = 2;
      columns->Format.Spacing = 240;
      SetPage(columns, 30, 60);
      // Automatic space before is none at the top of a column: each trial height reformats
      // the item that comes to stand there.
      TParFormat spaced = DefaultParFormat;
      spaced[psSpaceBefore] = -20;
      TPar* item = nullptr;
      for (int i = 0; i < 8; ++i) item = Par("item " + std::to_string(i), spaced);
      BreakSection(item, sbContinuous);
      Lines(1);
    }
    // Fails at the table row's end, which is laid out with forced growth, or at an item formatted
    // again, which only a trial height of column balancing does.
    ThrowingFormatter failing;
    failing.FailAt = rowEnd;
    failing.FailOnRepeat = rowEnd == nullptr;
    RegisterLineFormatter(&failing);
    if (c.afterAnEdit)
      Doc->RepaginateFrom(0);
    else
      PaginateAll();
    RegisterLineFormatter(&TextLineFormatter());
    ASSERT_TRUE(failing.Failed);
    ASSERT_EQ(host.Failures.size(), 1u);
    EXPECT_EQ(Doc->FlagStackDepth(), 0);
    EXPECT_FALSE(Doc->Flag(dfLayoutComplete));
    Doc->ReformatAllPars();
    PaginateAll();
    EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
    EXPECT_EQ(host.Failures.size(), 1u);
    Doc.reset();
  }
}

}  // namespace
}  // namespace pagination
