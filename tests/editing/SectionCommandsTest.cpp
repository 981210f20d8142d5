// The section commands through the edit dispatcher: section breaks, formats and merging,
// "Same as Previous" for footers, and the containers that header/footer editing makes; every
// change undoes to the model before it byte for byte.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/Field.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingServices.h"
#include "editing/SectionCommands.h"
#include "editing/TextEditActions.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

class SectionCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterSectionEditActions();
    Doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "two-sections.rtf");
    ASSERT_TRUE(Doc);
    ASSERT_EQ(Doc->SectionCount(), 2);
    Before = SerializeModel(*Doc);
  }
  // The text of a container (its paragraphs' characters without the marks).
  std::string ContainerText(const TField* container) {
    if (!container) return "(none)";
    std::string text;
    for (int32_t p = container->Start.Par; p <= container->End.Par; ++p) text += ParText(*Doc, p);
    return text;
  }
  // Edits the footer that the second section's page shows.
  void EditSecondFooter(TField* container) {
    Doc->Edit.HeaderFooterSavedCaret = TDocPos{Doc->SectionAt(1)->FirstPar, 0, 0, 0};
    Doc->Paginate(0, TDoc::kPaginateAll);
    Doc->EditedHeaderFooterPage = -1;
    for (int32_t page = 0; page < Doc->PageCount(); ++page)
      if (Doc->SectionOfPage(page) == Doc->SectionAt(1)) {
        Doc->EditedHeaderFooterPage = page;
        break;
      }
    ASSERT_GE(Doc->EditedHeaderFooterPage, 0);
    Doc->EditedHeaderFooter = container;
  }
  void ExpectUndoAllRestores() {
    UndoAll(*Doc);
    const std::string after = SerializeModel(*Doc);
    EXPECT_EQ(after, Before) << FirstDifference(Before, after);
  }

  std::unique_ptr<TDoc> Doc;
  std::string Before;
};

TEST_F(SectionCommandsTest, ABreakChangedToItsOwnKindRecordsNothing) {
  const int32_t breakPar = Doc->SectionAt(0)->LastPar;
  TChangeSectionBreakArgs same;
  same.Par = breakPar;
  same.BreakKind = Doc->SectionAt(0)->Format.BreakKind;
  ExecuteCommand(*Doc, same);
  EXPECT_FALSE(CanUndo(*Doc));
  TChangeSectionBreakArgs other = same;
  other.BreakKind = sbContinuous;
  ExecuteCommand(*Doc, other);
  EXPECT_TRUE(CanUndo(*Doc));
  EXPECT_EQ(Doc->SectionAt(0)->Format.BreakKind, sbContinuous);
  ExpectUndoAllRestores();
}

TEST_F(SectionCommandsTest, ASectionFormatGoesToEverySectionOfTheRange) {
  TSetSectionFormatArgs args;
  MakeDocRange(0, 0, Doc->StoryEnd(stMain), 0, args.Range);
  args.Format = Doc->SectionAt(0)->Format;
  args.Format.ColumnCount = 2;
  ExecuteCommand(*Doc, args);
  EXPECT_EQ(Doc->SectionAt(0)->Format.ColumnCount, 2);
  EXPECT_EQ(Doc->SectionAt(1)->Format.ColumnCount, 2);
  ExpectUndoAllRestores();
}

TEST_F(SectionCommandsTest, MergedSectionsBecomeOne) {
  const std::string text = MainText(*Doc);
  TMergeSectionsArgs args;
  args.First = Doc->SectionAt(1);
  args.Second = Doc->SectionAt(0);
  ExecuteCommand(*Doc, args);
  EXPECT_EQ(Doc->SectionCount(), 1);
  EXPECT_EQ(ParText(*Doc, 1), "Still one<2>");
  EXPECT_EQ(ParText(*Doc, 2), "Section two<2>");
  ExpectUndoAllRestores();
  EXPECT_EQ(MainText(*Doc), text);
}

TEST_F(SectionCommandsTest, DeletingFromTheFirstSectionToTheEndLeavesOneSectionFormattedLikeTheFirst) {
  Doc->SectionAt(0)->Format.ColumnCount = 2;
  Doc->SectionAt(0)->Page.Left = 1000;
  Before = SerializeModel(*Doc);
  TDeleteRangeArgs args;
  args.Start = TDocPos{0, 4, 0, 0};
  const int32_t last = Doc->StoryEnd(stMain);
  args.End = TDocPos{last, Doc->ParAt(last)->CharCount(), 0, 0};
  args.Flags = idLastParMark;
  ExecuteCommand(*Doc, args);
  ASSERT_EQ(Doc->SectionCount(), 1);
  EXPECT_EQ(Doc->SectionAt(0)->Format.ColumnCount, 2);
  EXPECT_EQ(Doc->SectionAt(0)->Page.Left, 1000);
  EXPECT_EQ(ParText(*Doc, 0), "Sect<2>");
  ExpectUndoAllRestores();
  EXPECT_EQ(Doc->SectionCount(), 2);
}

TEST_F(SectionCommandsTest, SameAsPreviousOnDeletesTheSectionsOwnFooterAndOffCopiesThePrevious) {
  TField* own = Doc->SectionAt(1)->HeaderFooter[hfOddFooter];
  TField* previous = Doc->SectionAt(0)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(own && previous);
  ASSERT_EQ(ContainerText(own), "Second footer<2>");
  EditSecondFooter(own);
  EXPECT_FALSE(IsSameAsPrevious(*Doc));
  TToggleSameAsPreviousArgs toggle;
  ExecuteCommand(*Doc, toggle);
  EXPECT_EQ(Doc->SectionAt(1)->HeaderFooter[hfOddFooter], nullptr);
  EXPECT_EQ(Doc->EditedHeaderFooter, previous);
  EXPECT_TRUE(IsSameAsPrevious(*Doc));
  for (int32_t p = Doc->StoryStart(stHeadersFooters); p < Doc->ParCount(); ++p)
    EXPECT_EQ(ParText(*Doc, p).find("Second"), std::string::npos);
  const std::string on = SerializeModel(*Doc);

  // Off again: a new container of the section holds a copy of the previous section's footer.
  ExecuteCommand(*Doc, toggle);
  TField* copy = Doc->SectionAt(1)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, previous);
  EXPECT_NE(copy, own);
  EXPECT_EQ(Doc->EditedHeaderFooter, copy);
  EXPECT_EQ(ContainerText(copy), "First footer<2>");
  EXPECT_EQ(ContainerText(previous), "First footer<2>");
  Undo(*Doc);
  EXPECT_EQ(SerializeModel(*Doc), on);
  Doc->EditedHeaderFooter = nullptr;
  ExpectUndoAllRestores();
  EXPECT_EQ(Doc->SectionAt(1)->HeaderFooter[hfOddFooter], own);
}

TEST_F(SectionCommandsTest, HeaderFooterEditingMakesTheMissingContainersInOneOperation) {
  Doc->Edit.Caret = TDocPos{Doc->SectionAt(1)->FirstPar, 0, 0, 0};
  const int32_t empty = [&] {
    int32_t count = 0;
    for (TField* slot : Doc->SectionAt(1)->HeaderFooter) count += slot ? 0 : 1;
    return count;
  }();
  ASSERT_EQ(empty, 5);
  ToggleHeaderFooter(*Doc, -1, nullptr);
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    TField* container = Doc->SectionAt(1)->HeaderFooter[slot];
    ASSERT_TRUE(container) << slot;
    const TPar* par = Doc->ParAt(container->Start.Par);
    const TStyle* style = Doc->Styles().At(par->Format[psStyle]);
    if (slot != hfOddFooter) {
      ASSERT_TRUE(style) << slot;
      EXPECT_EQ(style->Name, IsHeaderSlot(slot) ? "Header" : "Footer") << slot;
    }
  }
  EXPECT_TRUE(Doc->IsEditingHeaderFooter());
  EXPECT_EQ(Doc->EditedHeaderFooter, Doc->SectionAt(1)->HeaderFooter[hfOddHeader]);
  EXPECT_EQ(Doc->StoryOfPar(Doc->Edit.Caret.Par), stHeadersFooters);
  ToggleHeaderFooter(*Doc, -1, nullptr);
  EXPECT_FALSE(Doc->IsEditingHeaderFooter());
  EXPECT_EQ(Doc->Edit.Caret.Par, Doc->SectionAt(1)->FirstPar);
  // One operation made them all.
  Undo(*Doc);
  EXPECT_FALSE(CanUndo(*Doc));
  EXPECT_EQ(SerializeModel(*Doc), Before) << FirstDifference(Before, SerializeModel(*Doc));
}

}  // namespace
