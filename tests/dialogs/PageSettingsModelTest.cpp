// The page-settings record: paper from the list, turning the page, the margin check, the run's
// clipboard, the "Apply to" list and the continuous sequences of sections the user is asked about.
#include <gtest/gtest.h>

#include "core/PredefinedPages.h"
#include "dialogs/PageSettingsModel.h"
#include "editing/EditingTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Checks the page-settings model and the two functions that decide which sections its result
// applies to. The model holds a copy of the page parameters in Page; tests call one of its
// operations and read the fields back. Copy and Paste go through a clipboard that all models of
// the run share. The later tests load a small RTF document of four sections and place its caret
// and selection, because ContinuousSectionsRange and PageApplyToList take their answer from that
// state.
TEST(PageSettingsModel, PaperAndOrientationSetTheSizeAndTurnItOnlyWhenItStandsTheOtherWay) {
  TPageSettingsModel model{TPageParams{}};
  EXPECT_EQ(model.PaperIndex(), 0) << "US Letter";
  model.ChooseOrientation(true);
  // The default 12240 x 15840 page has its sides exchanged.
  EXPECT_EQ(model.Page.Width, 15840);
  EXPECT_EQ(model.Page.Height, 12240);
  EXPECT_EQ(model.PaperIndex(), 0) << "matched turned too";
  model.ChoosePaper(1);  // US Legal, laid down on a landscape page
  // The paper is 12240 x 20160 when upright. The page was already landscape, and choosing a paper
  // keeps the orientation, so the long side becomes the width.
  EXPECT_EQ(model.Page.Width, 20160);
  EXPECT_EQ(model.Page.Height, 12240);
  model.ChoosePaper(kCustomPage);
  EXPECT_EQ(model.Page.Width, 20160) << "the custom entry changes nothing";
  model.ChooseOrientation(false);
  EXPECT_EQ(model.Page.Width, 12240);
  EXPECT_EQ(model.Page.Height, 20160);
  EXPECT_EQ(model.Page.Landscape, 0);

  // A portrait flag over a wide size keeps the size when turned to landscape; a square never turns.
  struct Case {
    // Landscape is the flag before the call, and it may contradict the width and height given with
    // it.
    int32_t Width, Height, Landscape;
    bool ToLandscape;
    int32_t WidthAfter, HeightAfter;
  };
  for (const Case& c : {Case{15840, 12240, 0, true, 15840, 12240}, Case{12240, 15840, 1, false, 12240, 15840},
                        Case{10000, 10000, 0, true, 10000, 10000}, Case{10000, 10000, 1, false, 10000, 10000}}) {
    TPageParams page;
    page.Width = c.Width, page.Height = c.Height, page.Landscape = c.Landscape;
    TPageSettingsModel turned(page);
    // Whether to turn is decided by the sides, not by the old flag. A 15840 x 12240 page flagged
    // as portrait is already wide, so asking for landscape corrects the flag and leaves the size.
    turned.ChooseOrientation(c.ToLandscape);
    EXPECT_EQ(turned.Page.Width, c.WidthAfter);
    EXPECT_EQ(turned.Page.Height, c.HeightAfter);
    // The flag follows the request even where the size stays, as with the square page.
    EXPECT_EQ(turned.Page.Landscape, c.ToLandscape ? 1 : 0);
    // A 10000 x 10000 page is none of the listed papers, so it shows as the custom entry.
    if (c.Width == c.Height) {
      EXPECT_EQ(turned.PaperIndex(), kCustomPage);
    }
  }
}

TEST(PageSettingsModel, MarginsMustLeaveAHundredAndEightyTwips) {
  struct Case {
    int32_t Left, Right, Top, Bottom;
    const char* Problem;
  };
  // The limit itself is allowed. Across, 12240 - 180 = 12060: 6000 + 6060 just passes and 6100 +
  // 6000 = 12100 fails. Down, 15840 - 180 = 15660: 8000 + 7660 passes and 8000 + 7700 fails. When
  // both directions are wrong, as in the last case, the left/right message is the one given.
  for (const Case& c : {Case{6100, 6000, 1440, 1440, "The left/right margins are too large for the page width."},
                        Case{6000, 6060, 1440, 1440, ""},
                        // 6000 + 6000 leaves 240 twips: more than the 180 the text keeps.
                        Case{6000, 6000, 1440, 1440, ""},
                        Case{1800, 1800, 8000, 7700, "The top/bottom margins are too large for the page height."},
                        Case{1800, 1800, 8000, 7660, ""},
                        Case{7000, 7000, 9000, 9000, "The left/right margins are too large for the page width."}}) {
    TPageParams page;  // 12240 x 15840
    page.Left = c.Left, page.Right = c.Right, page.Top = c.Top, page.Bottom = c.Bottom;
    EXPECT_EQ(TPageSettingsModel(page).MarginsProblem(), c.Problem) << c.Left << " " << c.Right << " " << c.Top;
  }
  // The most that both margins of one direction may take together.
  EXPECT_EQ(TPageSettingsModel(TPageParams{}).MaxHorizontalMargin(), 12240 - 180);
  EXPECT_EQ(TPageSettingsModel(TPageParams{}).MaxVerticalMargin(), 15840 - 180);
}

TEST(PageSettingsModel, ThePrinterCheckLooksAtTheDistancesOnlyWithHeadersOrFooters) {
  // As the cases show, the left margin may not be under 360, and the top margin, header distance
  // and footer distance not under 720.
  const TUnprintableMargins printer{360, 720, 360, 720};
  struct Case {
    int32_t Left, Top, Header, Footer;
    bool HeadersOrFooters;
    bool Outside;
    int32_t LeftAfter, TopAfter, HeaderAfter, FooterAfter;  // after "Yes"
  };
  // A value equal to its limit counts as inside, such as a header at 720. Distances of 200 and 100
  // pass in the fourth case because the page has neither headers nor footers; the fifth and sixth
  // fail on one distance each.
  for (const Case& c : {Case{1800, 1440, 720, 720, true, false, 1800, 1440, 720, 720},
                        Case{300, 1440, 720, 720, false, true, 360, 1440, 720, 720},
                        Case{1800, 700, 720, 720, false, true, 1800, 720, 720, 720},
                        Case{1800, 1440, 200, 100, false, false, 1800, 1440, 200, 100},
                        Case{1800, 1440, 200, 720, true, true, 1800, 1440, 720, 720},
                        Case{1800, 1440, 720, 100, true, true, 1800, 1440, 720, 720},
                        Case{0, 0, 0, 0, true, true, 360, 720, 720, 720}}) {
    SCOPED_TRACE(testing::Message() << c.Left << " " << c.Top << " " << c.Header << " " << c.Footer << " "
                                    << c.HeadersOrFooters);
    TPageParams page;
    page.Left = c.Left, page.Top = c.Top, page.HeaderDistance = c.Header, page.FooterDistance = c.Footer;
    TPageSettingsModel model(page);
    EXPECT_EQ(model.OutsidePrintableArea(printer, c.HeadersOrFooters), c.Outside);
    // Called for the pages that passed too, where it must change nothing. It needs the same flag
    // as the check: without headers or footers the 200 and 100 stay as they are.
    model.RaiseToPrintableArea(printer, c.HeadersOrFooters);
    EXPECT_EQ(model.Page.Left, c.LeftAfter);
    EXPECT_EQ(model.Page.Top, c.TopAfter);
    EXPECT_EQ(model.Page.HeaderDistance, c.HeaderAfter);
    EXPECT_EQ(model.Page.FooterDistance, c.FooterAfter);
    // The default right margin lies well inside the limit, so raising the others must leave it
    // alone.
    EXPECT_EQ(model.Page.Right, 1800);
    EXPECT_FALSE(model.OutsidePrintableArea(printer, c.HeadersOrFooters)) << "raised into the printable area";
  }
  // No printer: four zeros, nothing is ever outside.
  TPageParams zero;
  // The defaults are not zero, so all six values are cleared to get the hardest page for this
  // check: zero against a limit of zero is not below it.
  zero.Left = zero.Top = zero.Right = zero.Bottom = zero.HeaderDistance = zero.FooterDistance = 0;
  EXPECT_FALSE(TPageSettingsModel(zero).OutsidePrintableArea(TUnprintableMargins{}, true));
}

TEST(PageSettingsModel, TheClipboardKeepsACopyForTheRun) {
  TPageParams page;
  page.Left = 999;
  TPageSettingsModel first(page);
  first.Copy();
  EXPECT_TRUE(TPageSettingsModel::CanPaste());
  // Changed after copying, to prove that the clipboard holds its own values and not a reference to
  // this model.
  first.Page.Left = 1;
  // A separate model, as when the dialog is opened again; the 999 can reach it only through the
  // shared clipboard.
  TPageSettingsModel second{TPageParams{}};
  second.Paste();
  EXPECT_EQ(second.Page.Left, 999);
}

class PageSettingsDocTest : public ::testing::Test {
protected:
  // The RTF loader takes a path, so the text is written to a file first. Callers check the result
  // for null before using it.
  std::unique_ptr<TDoc> Load(const std::string& rtf) {
    const std::filesystem::path file = folder / "sections.rtf";
    testsupport::WriteFileBytes(file, rtf);
    return edittest::LoadRtf(file);
  }
  testsupport::TempDir folder;
};

// Four sections: the first two joined by a continuous break, then next-page breaks.
const char* const kSections =
    "{\\rtf1\\ansi \\pard One\\par\\sect\\sbknone \\pard Two\\par\\sect\\sbkpage \\pard Three\\par\\sect"
    "\\sbkpage \\pard Four\\par}";

TEST_F(PageSettingsDocTest, TheContinuousSequenceIsOfferedOnlyWhenItWidensTheChosenSections) {
  auto doc = Load(kSections);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->SectionCount(), 4);
  // Caret and empty selection move together, so that both name the same section.
  const auto caretIn = [&doc](int32_t par) {
    doc->Edit.Caret = TDocPos{par, 0, 0, 0};
    doc->Edit.Selection.SetRange(par, 0, par, 0);
  };
  const auto sectionPar = [&doc](int32_t section) { return doc->SectionAt(section)->FirstPar; };
  struct Case {
    int32_t CaretSection;
    int32_t ApplyTo;
    // Counted on the range returned, so a range that begins in the right place but takes in too
    // few sections fails as well.
    int32_t Sections;  // of the range offered; 0: none offered
  };
  for (const Case& c : {Case{0, atThisSection, 2}, Case{1, atThisSection, 2}, Case{2, atThisSection, 0},
                        Case{3, atThisSection, 0}, Case{0, atWholeDocument, 0}, Case{0, atThisPointForward, 0}}) {
    SCOPED_TRACE(testing::Message() << "section " << c.CaretSection << " apply to " << c.ApplyTo);
    caretIn(sectionPar(c.CaretSection));
    // With the caret in section 0 or 1, the continuous break between them joins the other one in,
    // giving 2. Sections 2 and 3 begin on new pages and stand alone. For the whole document, and
    // from this point forward with the caret in the first section, no wider range is offered.
    const std::optional<TDocRange> range = ContinuousSectionsRange(*doc, c.ApplyTo);
    ASSERT_EQ(range.has_value(), c.Sections > 0);
    if (range) {
      EXPECT_EQ(static_cast<int32_t>(doc->SectionsInRange(*range).size()), c.Sections);
    }
  }
  // Selected sections two to four: the continuous break lies before them, nothing to ask.
  doc->Edit.Selection.SetRange(sectionPar(2), 0, sectionPar(3), 1);
  // Section indexes count from 0, so this selection covers indexes 2 and 3, and neither is joined
  // to its neighbour by a continuous break.
  EXPECT_FALSE(ContinuousSectionsRange(*doc, atSelectedSections));
  // Sections two and three: the first joins in.
  doc->Edit.Selection.SetRange(sectionPar(1), 0, sectionPar(2), 1);
  // Here the selection covers indexes 1 and 2. Index 1 follows a continuous break, so index 0 is
  // added and the range has three sections.
  const std::optional<TDocRange> widened = ContinuousSectionsRange(*doc, atSelectedSections);
  ASSERT_TRUE(widened);
  EXPECT_EQ(doc->SectionsInRange(*widened).size(), 3u);
}

TEST_F(PageSettingsDocTest, ApplyToOffersTheDocumentsChoicesOrOnlyTheSection) {
  auto doc = Load(kSections);
  ASSERT_NE(doc, nullptr);
  // With true the document's own choices are left out: one entry remains, and the list is disabled
  // because there is nothing to choose.
  const TPageApplyToList single = PageApplyToList(*doc, true);
  ASSERT_EQ(single.Choices.size(), 1u);
  EXPECT_EQ(single.Choices[0].first, "This section");
  EXPECT_EQ(single.Choices[0].second, atThisSection);
  EXPECT_FALSE(single.Enabled);
  // A selection within one section proposes "Selected text": the dialog selects the whole document.
  doc->Edit.Selection.SetRange(0, 0, 0, 2);
  // The caret goes to the end of the selected two characters, in agreement with the selection.
  doc->Edit.Caret = TDocPos{0, 2, 0, 0};
  TApplyToChoices choices;
  int32_t proposed = 255;
  doc->GetApplyToChoices(0, choices, proposed);
  // If the document proposed something else, the last check would no longer show that the proposal
  // is replaced.
  ASSERT_EQ(proposed, atSelectedText) << "the case this test is about";
  const TPageApplyToList list = PageApplyToList(*doc, false);
  EXPECT_TRUE(list.Enabled);
  // The entries are taken over unchanged; only which one is selected differs from the document's
  // proposal.
  EXPECT_EQ(list.Choices, choices);
  // Guards the indexing below. A negative index turns into a huge unsigned number in the cast and
  // fails here as well.
  ASSERT_LT(static_cast<size_t>(list.Selected), list.Choices.size());
  EXPECT_EQ(list.Choices[static_cast<size_t>(list.Selected)].second, atWholeDocument);
}

}  // namespace
