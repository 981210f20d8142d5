// The table of contents: entries, bookmarks, hyperlinks and page references over the headings
// below the caret, one undo for all of it, rebuilding from inside, a second table's bookmark,
// no headings, and the right tab of the page numbers in a two-column section.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/TabTables.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Line.h"
#include "document/layout/Boxes.h"
#include "editing/FieldRegistry.h"
#include "editing/TableOfContents.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

class TableOfContentsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
  static std::unique_ptr<TDoc> LoadHeadings() {
    auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "headings.rtf");
    if (doc) doc->PaginateRest();
    return doc;
  }
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.SetRange(par, ch, par, ch);
  }
  static int32_t Insert(TDoc& doc, TTocOptions options = Options()) {
    TInsertTableOfContentsArgs args;
    args.Options = &options;
    ExecuteCommand(doc, args);
    return args.Entries;
  }
  static TTocOptions Options() {
    TTocOptions options;
    options.ShowPageNumbers = 1;
    options.RightAligned = 1;
    options.OutlineLevels = 3;
    return options;
  }
  static std::vector<TField*> Fields(TDoc& doc, int type, int kind = -1) {
    std::vector<TField*> fields;
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == type && (kind < 0 || doc.FieldAt(i)->Kind == kind)) fields.push_back(doc.FieldAt(i));
    return fields;
  }
  // The page (1-based) of the line holding a position.
  static int32_t PageOf(TDoc& doc, const TDocPos& pos) {
    const TPar* par = doc.ParAt(pos.Par);
    if (!par || !par->Lines || par->Lines->empty()) return 0;
    const TLine& line = *par->Lines->front();
    return line.Box && line.Box->Page ? line.Box->Page->Index + 1 : 0;
  }
};

TEST_F(TableOfContentsTest, ThreeHeadingsGiveLinkedEntriesWithTheirPagesInOneStep) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->PageCount(), 3);
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 0, 0);
  EXPECT_EQ(Insert(*doc), 3);
  EXPECT_EQ(ParText(*doc, 0), "Introduction<9>1<2>");
  EXPECT_EQ(ParText(*doc, 1), "Details<9>2<2>");
  EXPECT_EQ(ParText(*doc, 2), "Summary<9>3<2>");
  EXPECT_EQ(ParText(*doc, 3), "Contents go here<2>");
  // The TOC field and its bookmark over the table.
  const std::vector<TField*> tocs = Fields(*doc, rtField, fkToc);
  ASSERT_EQ(tocs.size(), 1u);
  EXPECT_EQ(tocs[0]->Text, BuildTocInstruction(Options()));
  const TDocRange table = GetFieldRange(*doc, *tocs[0]);
  EXPECT_TRUE(SamePosition(table.Start, TDocPos{0, 0, 0, 0}));
  EXPECT_EQ(table.End.Par, 2);
  TField* tableMark = FindBookmarkByName(*doc, "_Table_Of_Contents");
  ASSERT_TRUE(tableMark);
  EXPECT_TRUE(SamePosition(GetFieldRange(*doc, *tableMark).Start, table.Start));
  // A bookmark on each heading; each entry links to it and its PAGEREF shows its page.
  const std::vector<TField*> links = Fields(*doc, rtField, fkHyperlink);
  ASSERT_EQ(links.size(), 3u);
  for (const char* name : {"Introduction", "Details", "Summary"}) {
    TField* heading = FindBookmarkByName(*doc, name);
    ASSERT_TRUE(heading) << name;
    const int32_t page = PageOf(*doc, GetFieldRange(*doc, *heading).Start);
    bool linked = false;
    for (TField* link : links) {
      AnsiString target, bookmark, tooltip;
      ParseHyperlinkInstruction(link->Text, target, bookmark, tooltip);
      if (bookmark != name) continue;
      linked = true;
      const TDocRange range = GetFieldRange(*doc, *link);
      const std::string line = ParText(*doc, range.Start.Par);
      EXPECT_EQ(line.substr(line.size() - 4, 1), std::to_string(page)) << name;
    }
    EXPECT_TRUE(linked) << name;
  }
  EXPECT_EQ(Fields(*doc, rtField, fkPageRef).size(), 3u);
  // One undo takes all of it away.
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(TableOfContentsTest, RebuildingFromInsideReusesTheHeadingBookmarksAndASecondTableGetsANumber) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc), 3);
  const size_t bookmarks = Fields(*doc, rtBookmark).size();
  EXPECT_EQ(bookmarks, 4u);
  Caret(*doc, 1, 3);
  ASSERT_EQ(Insert(*doc), 3);
  EXPECT_EQ(Fields(*doc, rtBookmark).size(), bookmarks);
  EXPECT_EQ(Fields(*doc, rtField, fkToc).size(), 1u);
  EXPECT_EQ(Fields(*doc, rtField, fkHyperlink).size(), 3u);
  EXPECT_TRUE(FindBookmarkByName(*doc, "_Table_Of_Contents"));
  EXPECT_EQ(ParText(*doc, 0), "Introduction<9>1<2>");
  // A second table below the first heading lists the two headings after it.
  int32_t body = -1;
  for (int32_t p = 0; p < doc->ParCount() && body < 0; ++p)
    if (ParText(*doc, p) == "Body one<2>") body = p;
  ASSERT_GE(body, 0);
  Caret(*doc, body, 0);
  EXPECT_EQ(Insert(*doc), 2);
  EXPECT_TRUE(FindBookmarkByName(*doc, "_Table_Of_Contents_2"));
  EXPECT_EQ(Fields(*doc, rtField, fkToc).size(), 2u);
}

TEST_F(TableOfContentsTest, WithoutHeadingsNothingIsInsertedAndTheUserIsTold) {
  testsupport::TMessageScript messages;
  auto doc = MakeDoc({"plain text", "more text"});
  const std::string before = SerializeModel(*doc);
  const int32_t done = doc->Edit.LastDoneIndex;
  Caret(*doc, 0, 0);
  EXPECT_EQ(Insert(*doc), 0);
  EXPECT_EQ(SerializeModel(*doc), before);
  EXPECT_EQ(doc->Edit.LastDoneIndex, done);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("found no paragraph associated with"), std::string::npos);
}

TEST_F(TableOfContentsTest, InTwoColumnsThePageNumbersStandAtTheColumnWidth) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  TSection& section = *doc->SectionAt(0);
  section.Format.ColumnCount = 2;
  section.Format.EqualWidths = 1;
  section.Format.Spacing = 720;
  const int32_t text = section.Page.Width - section.Page.Left - section.Page.Right;
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc), 3);
  const TTabTable* tabs = TabManager->GetTable(doc->ParAt(0)->Format[psTabs]);
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->Count(), 1);
  EXPECT_EQ(TabPosition(tabs->Stops[0]), (text - 720) / 2);
  EXPECT_EQ(TabKind(tabs->Stops[0]), tkRight);
}

}  // namespace
