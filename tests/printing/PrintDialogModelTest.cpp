// The print dialog's rules: captions, the Collate box, booklets and the pages per sheet they
// allow, profiles, the paper size question and what OK stores.
#include <gtest/gtest.h>

#include "core/Options.h"
#include "platform/PrintDevice.h"
#include "printing/PrintDialogModel.h"

namespace {

// The current page is 0-based. Options come in by value, so a test's own options change only when
// it passes them to Store.
TPrintDialogModel Model(int32_t pages = 10, int32_t envelopes = 0, int32_t current = 0, TPrintOptions options = {}) {
  return TPrintDialogModel(pages, envelopes, current, false, options, {"Laser", "Inkjet"});
}

TEST(PrintDialogModelTest, CaptionsCountPagesWithoutEnvelopes) {
  // Of 12 pages the last 2 are envelopes, which leaves 10 to count. Index 4 shows as page 5, and
  // index 10 is the first envelope, where the current page choice is off.
  const TPrintDialogModel model = Model(12, 2, 4);
  EXPECT_EQ(model.AllPagesCaption(), "&All pages (10)");
  EXPECT_EQ(model.CurrentPageCaption(), "Curr&ent page (5)");
  EXPECT_TRUE(model.CurrentPageEnabled());
  EXPECT_FALSE(Model(12, 2, 10).CurrentPageEnabled());  // the caret on an envelope
  EXPECT_EQ(model.Printers, (std::vector<std::string>{"Laser", "Inkjet", kPrintToFileName}));
  EXPECT_FALSE(model.SelectionEnabled());
}

TEST(PrintDialogModelTest, OnePageDisablesCollate) {
  EXPECT_FALSE(Model(1).CollateEnabled());
  // Three pages less two envelopes leave a single page, so there is nothing to collate.
  EXPECT_FALSE(Model(3, 2).CollateEnabled());
  EXPECT_TRUE(Model(2).CollateEnabled());
}

TEST(PrintDialogModelTest, SeveralPagesASideCheckAndLockCollateUntilOnePageComesBack) {
  TPrintDialogModel model = Model();
  // The user's own choice, made before the lock, is what has to come back at the end.
  model.CollateClicked(false);
  model.PagesPerSheetChosen(2);
  EXPECT_TRUE(model.Collate);
  EXPECT_FALSE(model.CollateEnabled());
  model.CollateClicked(false);  // locked
  EXPECT_TRUE(model.Collate);
  // Going from one multi-page count to another must not replace the remembered choice with the
  // forced one.
  model.PagesPerSheetChosen(5);
  model.PagesPerSheetChosen(0);
  EXPECT_FALSE(model.Collate);
  EXPECT_TRUE(model.CollateEnabled());
}

TEST(PrintDialogModelTest, BookletsOfferEvenCountsAndGiveBackWhatTheyTook) {
  struct TCase {
    int32_t Before;
    int32_t WithBooklets;
  };
  // Booklets allow indexes 1, 2, 4 and 5, which are 2, 4, 8 and 16 pages a side. One page (0) and
  // six pages (3) are not on offer, so both move to index 1.
  const TCase cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 4}, {5, 5}};
  for (const TCase& c : cases) {
    TPrintDialogModel model = Model();
    // Starts off so that the booklet visibly turns it on and later gives it back.
    model.TwoSided = false;
    model.PagesPerSheetChosen(c.Before);
    model.BookletClicked(true);
    EXPECT_EQ(model.PagesPerSheetIndex, c.WithBooklets) << c.Before;
    EXPECT_TRUE(model.TwoSided);
    EXPECT_FALSE(model.TwoSidedEnabled());
    EXPECT_TRUE(model.BookletControlsEnabled());
    EXPECT_EQ(model.PagesPerSheetItems(), (std::vector<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(model.PagesPerSheetLabel(), "Pages per s&heet side:");
    model.BookletClicked(false);
    EXPECT_EQ(model.PagesPerSheetIndex, c.Before) << c.Before;
    EXPECT_FALSE(model.TwoSided);
    EXPECT_EQ(model.PagesPerSheetLabel(), "Pages per s&heet:");
    EXPECT_EQ(model.PagesPerSheetItems().size(), 6u);
  }
}

TEST(PrintDialogModelTest, StoredBookletSizePreselectsItsItem) {
  struct TCase {
    int32_t Stored;
    int32_t Item;
    const char* Text;
  };
  // Item i stands for 4 * (i + 1) pages: 12 is item 2 and 64 is item 15. Item 16, after the last
  // number, means the whole document in one booklet.
  const TCase cases[] = {{12, 2, "12"}, {4, 0, "4"}, {64, 15, "64"}, {kWholeBooklet, 16, "Max"}};
  for (const TCase& c : cases) {
    TPrintOptions options;
    options.BookletSize = c.Stored;
    const TPrintDialogModel model = Model(10, 0, 0, options);
    EXPECT_EQ(model.BookletSizeIndex, c.Item) << c.Stored;
    EXPECT_EQ(TPrintDialogModel::BookletSizeText(model.BookletSizeIndex), c.Text);
  }
  EXPECT_EQ(TPrintDialogModel::PagesPerSheetText(0), "1 page");
  EXPECT_EQ(TPrintDialogModel::PagesPerSheetText(5), "16 pages");
}

TEST(PrintDialogModelTest, TypingAPageListChoosesItAndOkChecksIt) {
  TPrintDialogModel model = Model(5);
  EXPECT_TRUE(model.PageRangesValid());
  // Editing only switches the range and keeps the text, even when it is bad; the check happens in
  // PageRangesValid, where "2-9" fails against 5 pages.
  model.PageListEdited("2-9");
  EXPECT_EQ(model.Range, TPrintRange::PageList);
  EXPECT_FALSE(model.PageRangesValid());
  model.PageListEdited("2-5");
  EXPECT_TRUE(model.PageRangesValid());
}

TEST(PrintDialogModelTest, PaperQuestionOnlyForUnusualPagesPrintedTwoSided) {
  TPrintDialogModel model = Model();
  model.TwoSided = true;
  EXPECT_FALSE(model.PaperQuestionDue(11906, 16838));  // A4
  EXPECT_FALSE(model.PaperQuestionDue(12240, 15840));  // Letter
  EXPECT_TRUE(model.PaperQuestionDue(12240, 20160));   // Legal
  // A paper size already chosen settles the question, as does printing on one side.
  model.ActualPaperSize = 3;
  EXPECT_FALSE(model.PaperQuestionDue(12240, 20160));
  model.ActualPaperSize = 0;
  model.TwoSided = false;
  EXPECT_FALSE(model.PaperQuestionDue(12240, 20160));
}

TEST(PrintDialogModelTest, OkStoresTheRunAndTheOptionsThatOutliveIt) {
  TPrintOptions options;
  options.TwoSided = false;
  options.Collate = false;
  // Entries are a printer name and three digits joined by "||", one digit for each profile value,
  // so "013" reads as {0, 1, 3}.
  options.PrnDuplexInfoEx = "Inkjet||013";
  TPrintDialogModel model = Model(10, 0, 0, options);
  model.PrinterIndex = 1;
  model.OddEven = 2;
  model.Reverse = true;
  model.CopiesText = "3x";
  model.BookletClicked(true);
  model.BookletSizeIndex = 1;
  model.CutLines = false;
  model.ActualPaperSize = 9;
  // The profile changed here is Laser's while the run goes to Inkjet, so the settings must still
  // carry Inkjet's {0, 1, 3}. In the stored string the Laser entry goes in front of the existing
  // one.
  model.StoreProfile("Laser", {1, 0, 0});
  TPrintJobSettings settings;
  model.Store(settings, options);
  EXPECT_EQ(settings.OddEven, 2);
  EXPECT_TRUE(settings.Reverse);
  EXPECT_TRUE(settings.TwoSided);
  EXPECT_TRUE(settings.Booklet);
  // Item 1 is 4 * 2 = 8 pages.
  EXPECT_EQ(settings.BookletSize, 8);
  // "3x" is not a number, so one copy is taken.
  EXPECT_EQ(settings.CopiesTyped, 1);
  // Turning on booklets moved the index from 0 to 1.
  EXPECT_EQ(settings.PagesPerSheetIndex, 1);
  EXPECT_EQ(settings.Profile, (TTwoSidedProfile{0, 1, 3}));
  EXPECT_EQ(settings.ActualPaperSize, 9);
  // Booklets leave the options' two-sided and Collate choices as they were.
  EXPECT_FALSE(options.TwoSided);
  EXPECT_FALSE(options.Collate);
  EXPECT_EQ(options.BookletSize, 8);
  EXPECT_FALSE(options.CutGrid);
  EXPECT_EQ(options.PrnDuplexInfoEx, "Laser||100||Inkjet||013");

  TPrintDialogModel plain = Model(10, 0, 0, options);
  plain.TwoSided = true;
  plain.CopiesText = "12345678";  // seven characters read
  plain.Store(settings, options);
  EXPECT_TRUE(options.TwoSided);
  // The seven characters read give 1234567, which is cut to the upper limit of 9999; the 0 below
  // is raised to 1.
  EXPECT_EQ(settings.CopiesTyped, 9999);
  plain.CopiesText = "0";
  plain.Store(settings, options);
  EXPECT_EQ(settings.CopiesTyped, 1);
  EXPECT_FALSE(plain.PrintsToFile());
  // Index 2 is the entry added after the two printers, the one that prints to a file.
  plain.PrinterIndex = 2;
  EXPECT_TRUE(plain.PrintsToFile());
}

// Each run takes the chosen printer's own profile, printed two-sided or not: a printer without
// a duplex unit never inherits the duplex flag of the printer used before it, and a duplex
// printer asked for one side is told so.
TEST(PrintDialogModelTest, EachRunTakesTheChosenPrintersDuplexFlag) {
  TPrintOptions options;
  options.PrnDuplexInfoEx = "Laser||100";
  // Shared by the three runs on purpose: the first leaves Duplex at 1, so the second passes only
  // if Store overwrites the whole profile.
  TPrintJobSettings settings;
  TPrintDialogModel duplex = Model(10, 0, 0, options);
  duplex.TwoSided = true;
  duplex.Store(settings, options);
  EXPECT_EQ(settings.Profile.Duplex, 1);

  TPrintDialogModel plain = Model(10, 0, 0, options);
  plain.PrinterIndex = 1;  // Inkjet: no profile
  plain.TwoSided = false;
  plain.Store(settings, options);
  EXPECT_EQ(settings.Profile, TTwoSidedProfile{});

  TPrintDialogModel oneSided = Model(10, 0, 0, options);
  oneSided.TwoSided = false;
  oneSided.Store(settings, options);
  // The profile describes the printer, so its duplex flag stays 1; the request for one side
  // travels separately in TwoSided.
  EXPECT_EQ(settings.Profile.Duplex, 1);
  EXPECT_FALSE(settings.TwoSided);
}

}  // namespace
