// The section commands through the edit dispatcher: section breaks, formats and merging,
// "Same as Previous" for footers, and the containers that header/footer editing makes; every
// change undoes to the model before it byte for byte.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/Field.h"
#include "core/Options.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/SectionCommands.h"
#include "editing/TextEditActions.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"
#include "support/ScriptedEditingDialogs.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// Starts every test from the same two-section file and keeps its serialised model as the state
// that undo must bring back. Tests run commands or the section helpers, check sections, text and
// containers, then undo and compare.
class SectionCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterSectionEditActions();
    LoadTwoSections();
    // An ASSERT inside LoadTwoSections only leaves that function, so SetUp has to ask for the
    // failure before it uses Doc.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Doc->SectionCount(), 2);
  }
  // The two-section document afresh, its model kept in Before; with a range, that range selected
  // and the caret at its end.
  void LoadTwoSections(const TDocRange* selection = nullptr) {
    Doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "two-sections.rtf");
    ASSERT_TRUE(Doc);
    Before = SerializeModel(*Doc);
    if (!selection) return;
    Doc->Edit.Selection.SetRange(selection->Start.Par, selection->Start.Char, selection->End.Par, selection->End.Char);
    Doc->Edit.Caret = selection->End;
  }
  // The text of a container (its paragraphs' characters without the marks).
  std::string ContainerText(const TField* container) {
    // A missing container gives a readable text, so a comparison fails with a message instead of
    // dereferencing null.
    if (!container) return "(none)";
    std::string text;
    // ParText shows a mark as its code in angle brackets, so a footer of one paragraph reads
    // "Second footer<2>".
    for (int32_t p = container->Start.Par; p <= container->End.Par; ++p) text += ParText(*Doc, p);
    return text;
  }
  // Edits the footer that the second section's page shows.
  void EditSecondFooter(TField* container) {
    // Stands in for the caret that header/footer editing would have saved: the start of the second
    // section.
    Doc->Edit.HeaderFooterSavedCaret = TDocPos{Doc->SectionAt(1)->FirstPar, 0, 0, 0};
    // Pages must exist before the search below can ask which section each belongs to.
    Doc->Paginate(0, TDoc::kPaginateAll);
    // Stays -1 when no page shows the second section, and the ASSERT after the loop catches that.
    // The loop stops at the section's first page.
    Doc->EditedHeaderFooterPage = -1;
    for (int32_t page = 0; page < Doc->PageCount(); ++page)
      if (Doc->SectionOfPage(page) == Doc->SectionAt(1)) {
        Doc->EditedHeaderFooterPage = page;
        break;
      }
    ASSERT_GE(Doc->EditedHeaderFooterPage, 0);
    Doc->EditedHeaderFooter = container;
  }
  // Takes back every recorded step, not just the last, and shows the first difference if the model
  // is not the one in Before.
  void ExpectUndoAllRestores() {
    UndoAll(*Doc);
    const std::string after = SerializeModel(*Doc);
    EXPECT_EQ(after, Before) << FirstDifference(Before, after);
  }

  std::unique_ptr<TDoc> Doc;
  // The model that undo has to reach. A test that changes the document directly, without a
  // command, must serialise it again, because undo cannot take such changes back.
  std::string Before;
};

TEST_F(SectionCommandsTest, ABreakChangedToItsOwnKindRecordsNothing) {
  // A section's break sits in its last paragraph, and its kind is kept in the format of the
  // section it ends.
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
  // The range ends at character 0 of the last main paragraph, which already touches the second
  // section.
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
  // The sections are passed in reverse document order, and the merged text still keeps its order.
  args.First = Doc->SectionAt(1);
  args.Second = Doc->SectionAt(0);
  ExecuteCommand(*Doc, args);
  EXPECT_EQ(Doc->SectionCount(), 1);
  // The section mark <3> that ended this paragraph has become an ordinary paragraph mark <2>.
  EXPECT_EQ(ParText(*Doc, 1), "Still one<2>");
  EXPECT_EQ(ParText(*Doc, 2), "Section two<2>");
  ExpectUndoAllRestores();
  EXPECT_EQ(MainText(*Doc), text);
}

TEST_F(SectionCommandsTest, DeletingFromTheFirstSectionToTheEndLeavesOneSectionFormattedLikeTheFirst) {
  // Gives the first section values of its own, so the checks below can tell whose formatting
  // survived.
  Doc->SectionAt(0)->Format.ColumnCount = 2;
  Doc->SectionAt(0)->Page.Left = 1000;
  // The two lines above bypass the undo history, so the comparison state is taken after them.
  Before = SerializeModel(*Doc);
  TDeleteRangeArgs args;
  // Character 4 of "Section one" leaves "Sect" standing.
  args.Start = TDocPos{0, 4, 0, 0};
  const int32_t last = Doc->StoryEnd(stMain);
  // The end lies behind the last paragraph mark, so the range takes in that mark too, and with it
  // the break between the sections.
  args.End = TDocPos{last, Doc->ParAt(last)->CharCount(), 0, 0};
  args.Flags = idLastParMark;
  // The section break goes with the text, so the text left over must take its section formatting
  // from the first section rather than the last.
  ExecuteCommand(*Doc, args);
  ASSERT_EQ(Doc->SectionCount(), 1);
  EXPECT_EQ(Doc->SectionAt(0)->Format.ColumnCount, 2);
  EXPECT_EQ(Doc->SectionAt(0)->Page.Left, 1000);
  EXPECT_EQ(ParText(*Doc, 0), "Sect<2>");
  ExpectUndoAllRestores();
  EXPECT_EQ(Doc->SectionCount(), 2);
}

TEST_F(SectionCommandsTest, SameAsPreviousOnDeletesTheSectionsOwnFooterAndOffCopiesThePrevious) {
  // Both pointers are kept to tell containers apart by identity later, not just by their text.
  TField* own = Doc->SectionAt(1)->HeaderFooter[hfOddFooter];
  TField* previous = Doc->SectionAt(0)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(own && previous);
  ASSERT_EQ(ContainerText(own), "Second footer<2>");
  EditSecondFooter(own);
  EXPECT_FALSE(IsSameAsPrevious(*Doc));
  TToggleSameAsPreviousArgs toggle;
  ExecuteCommand(*Doc, toggle);
  EXPECT_EQ(Doc->SectionAt(1)->HeaderFooter[hfOddFooter], nullptr);
  // With its own footer gone, the second section shows the previous one's, so editing moves to
  // that container.
  EXPECT_EQ(Doc->EditedHeaderFooter, previous);
  EXPECT_TRUE(IsSameAsPrevious(*Doc));
  // Looks through the paragraphs from the start of the header/footer story to the end of the
  // document: the text of the deleted footer must be gone too, not just the slot.
  for (int32_t p = Doc->StoryStart(stHeadersFooters); p < Doc->ParCount(); ++p)
    EXPECT_EQ(ParText(*Doc, p).find("Second"), std::string::npos);
  // The state between the two toggles; undoing the second alone must lead back to it.
  const std::string on = SerializeModel(*Doc);

  // Off again: a new container of the section holds a copy of the previous section's footer.
  ExecuteCommand(*Doc, toggle);
  TField* copy = Doc->SectionAt(1)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, previous);
  // The footer is copied into a new container; the deleted one is not brought back by toggling.
  EXPECT_NE(copy, own);
  EXPECT_EQ(Doc->EditedHeaderFooter, copy);
  EXPECT_EQ(ContainerText(copy), "First footer<2>");
  EXPECT_EQ(ContainerText(previous), "First footer<2>");
  Undo(*Doc);
  EXPECT_EQ(SerializeModel(*Doc), on);
  Doc->EditedHeaderFooter = nullptr;
  ExpectUndoAllRestores();
  // Undo puts back the same object, not an equal one, so pointers to it held elsewhere become
  // valid again.
  EXPECT_EQ(Doc->SectionAt(1)->HeaderFooter[hfOddFooter], own);
}

TEST_F(SectionCommandsTest, HeaderFooterEditingMakesTheMissingContainersInOneOperation) {
  Doc->Edit.Caret = TDocPos{Doc->SectionAt(1)->FirstPar, 0, 0, 0};
  const int32_t empty = [&] {
    int32_t count = 0;
    for (TField* slot : Doc->SectionAt(1)->HeaderFooter) count += slot ? 0 : 1;
    return count;
  }();
  // Only the odd footer comes with the file, so five of the six slots are free and have to be
  // filled.
  ASSERT_EQ(empty, 5);
  ToggleHeaderFooter(*Doc, -1, nullptr);
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    TField* container = Doc->SectionAt(1)->HeaderFooter[slot];
    ASSERT_TRUE(container) << slot;
    const TPar* par = Doc->ParAt(container->Start.Par);
    const TStyle* style = Doc->Styles().At(par->Format[psStyle]);
    // The odd footer existed before and keeps the style it was loaded with; only the five new
    // containers must have the Header or Footer style.
    if (slot != hfOddFooter) {
      ASSERT_TRUE(style) << slot;
      EXPECT_EQ(style->Name, IsHeaderSlot(slot) ? "Header" : "Footer") << slot;
    }
  }
  EXPECT_TRUE(Doc->IsEditingHeaderFooter());
  EXPECT_EQ(Doc->EditedHeaderFooter, Doc->SectionAt(1)->HeaderFooter[hfOddHeader]);
  EXPECT_EQ(Doc->StoryOfPar(Doc->Edit.Caret.Par), stHeadersFooters);
  // The second toggle leaves the editing and returns the caret to the main text paragraph it came
  // from. The containers stay.
  ToggleHeaderFooter(*Doc, -1, nullptr);
  EXPECT_FALSE(Doc->IsEditingHeaderFooter());
  EXPECT_EQ(Doc->Edit.Caret.Par, Doc->SectionAt(1)->FirstPar);
  // One operation made them all.
  Undo(*Doc);
  EXPECT_FALSE(CanUndo(*Doc));
  EXPECT_EQ(SerializeModel(*Doc), Before) << FirstDifference(Before, SerializeModel(*Doc));
}

// Header/footer editing begins with the pages in view: print preview ends, hidden white space
// comes back; both are the main window's commands.
TEST_F(SectionCommandsTest, HeaderFooterEditingLeavesPreviewAndHiddenWhiteSpaceThroughTheMainWindow) {
  testsupport::TScriptedEditingHost host;
  RegisterEditingHost(&host);
  // Options are global to the program, so a copy is kept and put back before the checks.
  const TOptions saved = Options();
  Options().View.HideWhiteSpace = true;
  Doc->PrintPreview = 1;
  // Three toggles enter, leave and enter again. Each mode command is still expected only once,
  // preview first, and the document ends up in header/footer editing.
  ToggleHeaderFooter(*Doc, -1, nullptr);
  ToggleHeaderFooter(*Doc, -1, nullptr);
  ToggleHeaderFooter(*Doc, -1, nullptr);
  // The host is a local object, so it must be unregistered before the test returns.
  RegisterEditingHost(nullptr);
  Options() = saved;
  EXPECT_EQ(host.ModeCommands, (std::vector<int32_t>{kModePrintPreview, kModeWhiteSpace}));
  EXPECT_TRUE(Doc->IsEditingHeaderFooter());
}

TEST_F(SectionCommandsTest, DocumentPropertiesMarkTheDocumentModifiedOnOkOnly) {
  testsupport::TScriptedEditingDialogs dialog;
  RegisterEditingDialogs(&dialog);
  // Starts from an unmodified document, so a changed flag can only come from the dialog's result.
  Doc->SetModified(0);
  EditProperties(*Doc);  // Cancel
  EXPECT_EQ(dialog.PropertiesShown, 1);
  EXPECT_EQ(Doc->Modified, 0);
  dialog.PropertiesOk = true;
  EditProperties(*Doc);
  EXPECT_EQ(Doc->Modified, 1);
  // The document counts as modified although no undo step exists, and the save index is reset
  // along with the flag.
  EXPECT_EQ(Doc->Edit.SaveIndex, kUndefined);
  EXPECT_FALSE(CanUndo(*Doc));
  RegisterEditingDialogs(nullptr);
  // Without a registered dialog the built-in one is cancelled.
  Doc->SetModified(0);
  EditProperties(*Doc);
  EXPECT_EQ(Doc->Modified, 0);
}

TEST_F(SectionCommandsTest, ApplyingToChosenSectionsInsertsTheBreaksTheChoiceNeedsInOneOperation) {
  // One choice of sections with its expected result: the text of some paragraphs and the column
  // count of every section.
  struct TCase {
    const char* Name;
    TDocRange Selection;
    int32_t Choice;
    std::vector<std::pair<int32_t, std::string>> Texts;  // paragraph, text afterwards
    std::vector<int32_t> Columns;                        // per section afterwards
  };
  // The file has two sections, and each case ends with three. In the first, the break after
  // paragraph 2 separates it from "Last", giving columns 1, 2, 1. In the third, the break goes on
  // paragraph 0, and both sections after it get two columns.
  const TCase cases[] = {
      // "Section two" starts its section: a break after it only.
      {"a whole paragraph", {{2, 0, 0, 0}, {2, 11, 0, 0}}, atSelectedText, {{2, "Section two<3>"}, {3, "Last<2>"}}, {1, 2, 1}},
      // "one" of "Still one", which already ends its section: the paragraph splits before it.
      {"inside a paragraph", {{1, 6, 0, 0}, {1, 9, 0, 0}}, atSelectedText, {{1, "Still <3>"}, {2, "one<3>"}}, {1, 2, 1}},
      {"this point forward", {{1, 0, 0, 0}, {1, 0, 0, 0}}, atThisPointForward,
       {{0, "Section one<3>"}, {1, "Still one<3>"}}, {1, 2, 2}},
  };
  for (const TCase& c : cases) {
    // Loads the file afresh for each case, so paragraph numbers and the undo history do not depend
    // on the case before.
    LoadTwoSections(&c.Selection);
    ASSERT_FALSE(HasFatalFailure());
    TSectionChange change;
    change.Mode = scSectionFormat;
    change.Format = Doc->SectionAt(0)->Format;
    change.Format.ColumnCount = 2;
    ASSERT_TRUE(ApplyToSections(*Doc, c.Choice, nullptr, change)) << c.Name;
    // Must hold before the loop below indexes the sections by the expected columns.
    ASSERT_EQ(Doc->SectionCount(), static_cast<int32_t>(c.Columns.size())) << c.Name;
    for (const auto& [par, text] : c.Texts) EXPECT_EQ(ParText(*Doc, par), text) << c.Name;
    for (size_t k = 0; k < c.Columns.size(); ++k)
      EXPECT_EQ(Doc->SectionAt(static_cast<int32_t>(k))->Format.ColumnCount, c.Columns[k]) << c.Name << " section " << k;
    Undo(*Doc);
    // However many breaks were inserted, a single undo has to take back both them and the new
    // format.
    EXPECT_FALSE(CanUndo(*Doc)) << c.Name;
    EXPECT_EQ(SerializeModel(*Doc), Before) << c.Name << "\n" << FirstDifference(Before, SerializeModel(*Doc));
  }
}

// The breaks made for a selection or for the rest of the document are continuous, so columns
// start and end on the page of the text around them; page settings, which cannot change within
// a page, make them new pages. The document's own breaks (new page) stay.
TEST_F(SectionCommandsTest, BreaksMadeForTheChosenSectionsAreContinuousUnlessPageSettingsChange) {
  struct TCase {
    const char* Name;
    TDocRange Selection;
    int32_t Choice;
    TSectionChangeMode Mode;
    std::vector<int32_t> Kinds;  // per section afterwards
  };
  // A kind belongs to the break that ends its section. For columns on paragraph 2, section 0 keeps
  // its new page, the inserted break ends section 1 as continuous, and the last section keeps its
  // own kind. Inside paragraph 1 the inserted break ends section 0 instead, and the existing one
  // moves on to section 1.
  const TCase cases[] = {
      {"columns, a whole paragraph", {{2, 0, 0, 0}, {2, 11, 0, 0}}, atSelectedText, scSectionFormat, {sbNewPage, sbContinuous, sbNewPage}},
      {"columns, inside a paragraph", {{1, 6, 0, 0}, {1, 9, 0, 0}}, atSelectedText, scSectionFormat, {sbContinuous, sbNewPage, sbNewPage}},
      {"columns, this point forward", {{1, 0, 0, 0}, {1, 0, 0, 0}}, atThisPointForward, scSectionFormat,
       {sbContinuous, sbNewPage, sbNewPage}},
      {"page settings, a whole paragraph", {{2, 0, 0, 0}, {2, 11, 0, 0}}, atSelectedText, scPageParams, {sbNewPage, sbNewPage, sbNewPage}},
      {"page settings, this point forward", {{1, 0, 0, 0}, {1, 0, 0, 0}}, atThisPointForward, scPageParams,
       {sbNewPage, sbNewPage, sbNewPage}},
  };
  for (const TCase& c : cases) {
    LoadTwoSections(&c.Selection);
    ASSERT_FALSE(HasFatalFailure());
    TSectionChange change;
    change.Mode = c.Mode;
    if (c.Mode == scSectionFormat) {
      // As the Columns dialog applies it: each section keeps its own break.
      change.Format = Doc->SectionAt(0)->Format;
      change.Format.BreakKind = 255;
      change.Format.ColumnCount = 2;
    } else {
      TPageParams& page = change.Page;
      // kUndefined marks a setting to be left alone, so only the right margin set below is
      // applied.
      page.Width = page.Height = page.Left = page.Top = page.Bottom = kUndefined;
      page.HeaderDistance = page.FooterDistance = page.TextWidth = page.Landscape = kUndefined;
      page.Right = 2000;
    }
    ASSERT_TRUE(ApplyToSections(*Doc, c.Choice, nullptr, change)) << c.Name;
    ASSERT_EQ(Doc->SectionCount(), static_cast<int32_t>(c.Kinds.size())) << c.Name;
    for (size_t k = 0; k < c.Kinds.size(); ++k)
      EXPECT_EQ(Doc->SectionAt(static_cast<int32_t>(k))->Format.BreakKind, c.Kinds[k]) << c.Name << " section " << k;
    Undo(*Doc);
    EXPECT_EQ(SerializeModel(*Doc), Before) << c.Name << "\n" << FirstDifference(Before, SerializeModel(*Doc));
  }
}

TEST_F(SectionCommandsTest, PageSettingsForOneSectionTurnAContinuousBreakBeforeItIntoANewPage) {
  // Makes the existing break continuous first; with the file's new-page break there would be
  // nothing to turn.
  TChangeSectionBreakArgs continuous;
  continuous.Par = Doc->SectionAt(0)->LastPar;
  continuous.BreakKind = sbContinuous;
  ExecuteCommand(*Doc, continuous);
  // Taken after the preparing command, because the single undo at the end goes back to this state
  // and not to the loaded file.
  Before = SerializeModel(*Doc);
  Doc->Edit.Caret = TDocPos{3, 1, 0, 0};
  // An empty selection at the caret in paragraph 3, which lies in the second section.
  Doc->Edit.Selection.SetRange(3, 1, 3, 1);
  TSectionChange change;
  change.Mode = scPageParams;
  TPageParams& page = change.Page;
  page.Width = page.Height = page.Left = page.Top = page.Bottom = kUndefined;
  page.HeaderDistance = page.FooterDistance = page.TextWidth = page.Landscape = kUndefined;
  page.Right = 2000;
  ASSERT_TRUE(ApplyToSections(*Doc, atThisSection, nullptr, change));
  EXPECT_EQ(Doc->SectionAt(1)->Page.Right, 2000);
  // Only the chosen section gets the margin.
  EXPECT_NE(Doc->SectionAt(0)->Page.Right, 2000);
  // The break before the second section is stored with the first, so applying page settings to one
  // section also changes the format of its neighbour.
  EXPECT_EQ(Doc->SectionAt(0)->Format.BreakKind, sbNewPage);
  Undo(*Doc);
  EXPECT_EQ(SerializeModel(*Doc), Before) << FirstDifference(Before, SerializeModel(*Doc));
}

TEST_F(SectionCommandsTest, NoteOptionsAndMarkAttributesGoToTheSectionsAndRecordOnlyChanges) {
  TSectionChange change;
  change.Mode = scNoteOptions;
  change.Footnotes = Doc->SectionAt(0)->Footnotes;
  change.Endnotes = Doc->SectionAt(0)->Endnotes;
  // The mark formats belong to the document, not to a section, yet they travel in the same change
  // as the section's note options.
  change.NoteMarks[0] = Doc->NoteRefFormats[0];
  change.NoteMarks[1] = Doc->NoteRefFormats[1];
  // The same options again: nothing recorded.
  Doc->SectionAt(1)->Footnotes = Doc->SectionAt(0)->Footnotes;
  Doc->SectionAt(1)->Endnotes = Doc->SectionAt(0)->Endnotes;
  Before = SerializeModel(*Doc);
  // The result tells whether anything was changed, and here it must be false.
  EXPECT_FALSE(ApplyToSections(*Doc, atWholeDocument, nullptr, change));
  EXPECT_FALSE(CanUndo(*Doc));
  // Roman footnote numbers and raised marks: every section, one undo.
  change.Footnotes.NumberFormat = 2;
  change.NoteMarks[0][csVertPos] = 1;
  ASSERT_TRUE(ApplyToSections(*Doc, atWholeDocument, nullptr, change));
  EXPECT_EQ(Doc->SectionAt(0)->Footnotes.NumberFormat, 2);
  EXPECT_EQ(Doc->SectionAt(1)->Footnotes.NumberFormat, 2);
  EXPECT_EQ(Doc->NoteRefFormats[0][csVertPos], 1);
  // Section options and document-wide mark formats go back together in one step.
  Undo(*Doc);
  EXPECT_FALSE(CanUndo(*Doc));
  EXPECT_EQ(SerializeModel(*Doc), Before) << FirstDifference(Before, SerializeModel(*Doc));
}

TEST_F(SectionCommandsTest, PaginationKeepsTheEditedFooterOrEndsItsEditingWhenItsPageIsGone) {
  TField* footer = Doc->SectionAt(1)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(footer);
  EditSecondFooter(footer);
  // The caret stands outside the footer: pagination puts it at the footer's start.
  Doc->Edit.Caret = TDocPos{0, 2, 0, 0};
  Doc->Paginate(0, TDoc::kPaginateAll);
  ASSERT_TRUE(Doc->IsEditingHeaderFooter());
  EXPECT_TRUE(SamePosition(Doc->Edit.Caret, TDocPos{footer->Start.Par, footer->Start.Char, 0, 0}));
  // Inside it, the caret stays.
  Doc->Edit.Caret = TDocPos{footer->Start.Par, 3, 0, 0};
  Doc->Paginate(0, TDoc::kPaginateAll);
  EXPECT_TRUE(SamePosition(Doc->Edit.Caret, TDocPos{footer->Start.Par, 3, 0, 0}));
  // The edited page gone from a complete layout: editing ends, the caret goes back to the text.
  Doc->EditedHeaderFooterPage = 40;
  Doc->Paginate(0, TDoc::kPaginateAll);
  EXPECT_FALSE(Doc->IsEditingHeaderFooter());
  EXPECT_EQ(Doc->StoryOfPar(Doc->Edit.Caret.Par), stMain);
}

}  // namespace
