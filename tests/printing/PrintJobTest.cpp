// Print jobs on the recording device with real documents: the sides each way of printing sends,
// the two passes of manual two-sided printing, booklets, several pages per sheet, turned pages,
// cut lines, the margin question and a refused printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "core/FontManager.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintJob.h"
#include "editing/Envelopes.h"
#include "editing/Selection.h"
#include "services/DocumentServices.h"
#include "support/Fixtures.h"
#include "support/FontFileGlyph.h"
#include "support/MessageScript.h"
#include "support/RecordingPrintJobHost.h"
#include "support/ScriptedPrintUi.h"

namespace {

// A4 pages ("Page 1", "Page 2" ...) with the margins given; landscape pages where asked (1-based).
std::string PagesRtf(int32_t count, int32_t margin = 1440, std::vector<int32_t> landscape = {}) {
  // Sizes are in twips, 1440 to the inch, so 11906 by 16838 is A4. Every page becomes a section of
  // its own, which lets a single page be landscape.
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838";
  rtf += "\\margl" + std::to_string(margin) + "\\margr" + std::to_string(margin) + "\\margt" + std::to_string(margin) +
         "\\margb" + std::to_string(margin);
  for (int32_t page = 1; page <= count; ++page) {
    const bool turned = std::find(landscape.begin(), landscape.end(), page) != landscape.end();
    // \sect ends the section before it, so it goes in front of each page but the first: three
    // pages get two of them. One before page 1 would close an empty section.
    if (page > 1) rtf += "\\sect";
    // \sectd puts the section back to its defaults, so the size of a landscape page does not carry
    // over to the next one.
    rtf += "\\sectd\\sbkpage";
    rtf += turned ? "\\lndscpsxn\\pgwsxn16838\\pghsxn11906" : "\\pgwsxn11906\\pghsxn16838";
    rtf += "\\pard\\plain\\fs24 Page " + std::to_string(page) + "\\par";
  }
  return rtf + "}";
}

// The device and the host outlive a single job and a single document, so their records add up
// through a test. A test that prints twice clears device.Documents before it looks at the second
// result.
class PrintJobTest : public ::testing::Test {
protected:
  // It has to return void because ASSERT_TRUE does a plain return. A failed load therefore leaves
  // Load itself, and the test body goes on after the call.
  void Load(const std::string& rtf) {
    // A second Load in the same test replaces the document and frees the earlier one, so no
    // reference into it may be kept across the call.
    doc = std::make_unique<TDoc>(true);
    TSilentLoadUi ui;
    // This local hides the fixture member of the same name for the rest of Load.
    TLoadServices services;
    services.Ui = &ui;
    TDocLoadTarget target(*doc);
    TDocOpeningOptions options;
    options.Source = kSourceMemory;
    options.Format = kFormatRtf;
    options.FileName = "pages.rtf";
    options.Buffer = rtf.data();
    options.BufferSize = static_cast<int32_t>(rtf.size());
    ASSERT_TRUE(LoadDocument(target, options, services));
    // Set after loading. The directory is there so that a test can tell the full path from the
    // title of the print job, which is the file name alone.
    doc->FileName = "/documents/pages.rtf";
    // Print builds its default list from PageCount, so the pages have to be laid out before any
    // job is run.
    doc->PaginateRest();
  }
  // The list holds page indexes from 0, in the order to print; an empty list stands for the whole
  // document. An empty job can therefore not be asked for through this helper.
  TPrintOutcome Print(const TPrintJobSettings& settings, std::vector<int32_t> list = {}) {
    if (list.empty())
      for (int32_t i = 0; i < doc->PageCount(); ++i) list.push_back(i);
    TPrintJob job(*doc, device, settings, host);
    return job.Run(list);
  }
  // With duplex false the job makes two passes and trayFlags decides their order; with duplex true
  // the printer turns the sheets itself. The flag values 0 and 1 are the ones ManualFirstPass and
  // ManualSecondPass are tested with in the sheet layout tests.
  static TPrintJobSettings TwoSided(uint8_t trayFlags, bool duplex = false) {
    TPrintJobSettings settings;
    settings.TwoSided = true;
    settings.Profile = {static_cast<uint8_t>(duplex ? 1 : 0), 0, trayFlags};
    return settings;
  }
  // Page numbers (1-based) per side of a document, 0 for an empty side or cell.
  std::vector<std::vector<int32_t>> Sides(size_t document) const {
    // The copy is what gets changed, so the device's record stays as it was. An empty side or cell
    // is -1 there, and adding 1 turns it into the 0 the tests expect.
    auto sides = device.SidesOf(document);
    for (auto& side : sides)
      for (int32_t& page : side) ++page;
    return sides;
  }

  TDocumentServices services;
  testsupport::TMessageScript messages;
  std::unique_ptr<TDoc> doc;
  TRecordingPrintDevice device;
  testsupport::TRecordingPrintJobHost host;
};

using TSides = std::vector<std::vector<int32_t>>;

TEST_F(PrintJobTest, PlainCopiesCollatedAndNot) {
  Load(PagesRtf(3));
  ASSERT_EQ(doc->PageCount(), 3);
  TPrintJobSettings settings;
  // Collate is left at its default, and the first expectation shows that this means whole sets: 0,
  // 1, 2 and then 0, 1, 2 again.
  settings.Copies = 2;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_EQ(device.PrintedPages(), (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
  ASSERT_EQ(device.Documents.size(), 1u);
  EXPECT_TRUE(device.Documents[0].Ended);
  EXPECT_EQ(device.Documents[0].Title, "pages.rtf");
  // Every page was painted, at full size in the paper's corner.
  for (const auto& side : device.Documents[0].Sides) {
    ASSERT_EQ(side.Pages.size(), 1u);
    EXPECT_FALSE(side.Pages[0].Ops.empty());
    EXPECT_NEAR(side.Pages[0].Placement.Scale, 1.0, 1e-9);
    EXPECT_NEAR(side.Pages[0].Placement.X, 0, 0.5);
    // The paper size is recorded in twips, while placements are in device units at 600 dpi. Tests
    // that compare the two multiply by 600 / 1440 first.
    EXPECT_EQ(side.PaperWidth, 11906);
  }
  // The device was set to A4 once.
  EXPECT_EQ(device.PaperChanges, 2);  // the margin check's and the job's
  // Progress counts the sides of all copies: 3 pages times 2 copies make 6.
  EXPECT_EQ(host.ProgressTotal, 6);
  EXPECT_EQ(host.ProgressDone, 6);

  // Without this the six pages of the first job would still be in front of the new ones.
  device.Documents.clear();
  settings.Collate = false;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_EQ(device.PrintedPages(), (std::vector<int32_t>{0, 0, 1, 1, 2, 2}));
}

TEST_F(PrintJobTest, ManualTwoSidedTenPagesFrontFaceDown) {
  Load(PagesRtf(10));
  ASSERT_EQ(Print(TwoSided(1)), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 2u);
  // Odd pages go out upwards and even pages downwards, as two separate documents, because the user
  // has to turn the stack over between them. The last sheet printed, with page 9, is the first to
  // get its back, page 10.
  EXPECT_EQ(Sides(0), (TSides{{1}, {3}, {5}, {7}, {9}}));
  EXPECT_EQ(Sides(1), (TSides{{10}, {8}, {6}, {4}, {2}}));
  // Ten pages on two sides need 5 sheets, and both prompts name that number. The last value is the
  // pass, counted from 0.
  EXPECT_EQ(host.Prompts, (std::vector<testsupport::TRecordingPrintJobHost::TPrompt>{{"Recorder", 5, 0}, {"Recorder", 5, 1}}));
  // Simplex on the printer: the passes are the program's.
  EXPECT_EQ(device.Documents[0].Sides[0].Duplex, TDuplexMode::Simplex);
}

TEST_F(PrintJobTest, ManualTwoSidedSevenPagesBackFaceDownStartsWithAnEmptySide) {
  Load(PagesRtf(7));
  ASSERT_EQ(Print(TwoSided(0)), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 2u);
  EXPECT_EQ(Sides(0), (TSides{{0}, {7}, {5}, {3}, {1}}));
  EXPECT_EQ(Sides(1), (TSides{{6}, {4}, {2}}));
  // Seven pages halved and rounded up: the sheet with page 7 has nothing on its other side but
  // still counts.
  EXPECT_EQ(host.Prompts[0].Sheets, 4);
}

TEST_F(PrintJobTest, CancellingTheSecondPromptKeepsTheFirstPass) {
  Load(PagesRtf(4));
  // Passes count from 0, so this refuses the second prompt, when the odd pages have already gone
  // to the printer. That is why the outcome is Printed and not Cancelled.
  host.CancelAtPass = 1;
  TPrintJobSettings settings = TwoSided(1);
  settings.Copies = settings.CopiesTyped = 2;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 1u);
  // Both copies are finished within the pass, one set after the other, so a single turning of the
  // stack serves them all.
  EXPECT_EQ(Sides(0), (TSides{{1}, {3}, {1}, {3}}));
  // The refused prompt is recorded too.
  EXPECT_EQ(host.Prompts.size(), 2u);
  // Four pages take 2 sheets, and two copies make that 4.
  EXPECT_EQ(host.Prompts[0].Sheets, 4);
}

TEST_F(PrintJobTest, DuplexCollatedCopiesAreSeparateDocuments) {
  Load(PagesRtf(3));
  TPrintJobSettings settings = TwoSided(0, true);
  settings.Copies = 2;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  // With an odd page count the split matters: in one run of sides 1, 2, 3, 1, 2, 3 the second
  // copy's page 1 would land on the back of the first copy's page 3.
  ASSERT_EQ(device.Documents.size(), 2u);
  EXPECT_EQ(Sides(0), (TSides{{1}, {2}, {3}}));
  EXPECT_EQ(Sides(1), (TSides{{1}, {2}, {3}}));
  EXPECT_EQ(device.Documents[0].Sides[0].Duplex, TDuplexMode::LongEdge);
  EXPECT_TRUE(host.Prompts.empty());
}

TEST_F(PrintJobTest, DuplexModeFollowsBindingAndOrientation) {
  // Page 2 is landscape, so one document shows the mode for both orientations. The mode is
  // recorded per side and may change within a document.
  Load(PagesRtf(2, 1440, {2}));
  TPrintJobSettings settings = TwoSided(0, true);
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_EQ(device.Documents[0].Sides[0].Duplex, TDuplexMode::LongEdge);
  EXPECT_EQ(device.Documents[0].Sides[1].Duplex, TDuplexMode::ShortEdge);
  device.Documents.clear();
  // The other binding swaps the two modes: portrait goes from the long edge to the short one, and
  // landscape the other way round.
  settings.Profile.Binding = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_EQ(device.Documents[0].Sides[0].Duplex, TDuplexMode::ShortEdge);
  EXPECT_EQ(device.Documents[0].Sides[1].Duplex, TDuplexMode::LongEdge);
  // A duplex printer asked for one-sided printing prints one side; a plain printer keeps its set-up.
  device.Documents.clear();
  // The profile still says duplex here; the setting of the job wins over it.
  settings.TwoSided = false;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_EQ(device.Documents[0].Sides[0].Duplex, TDuplexMode::Simplex);
  EXPECT_EQ(device.Documents.size(), 1u);
  device.Documents.clear();
  ASSERT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Printed);
  EXPECT_EQ(device.Documents[0].Sides[0].Duplex, TDuplexMode::AsSetUp);
}

TEST_F(PrintJobTest, BookletOfNinePagesOnADuplexPrinter) {
  Load(PagesRtf(9));
  TPrintJobSettings settings = TwoSided(0, true);
  settings.Booklet = true;
  // This is an index and not a count of pages: in these tests 1 gives two pages a side, 2 gives
  // four and 5 gives sixteen.
  settings.PagesPerSheetIndex = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 1u);
  const auto& sides = device.Documents[0].Sides;
  // Nine pages are rounded up to a multiple of four, 12 booklet pages, and two on a side make 6
  // sides.
  ASSERT_EQ(sides.size(), 6u);
  // Each side: the pages with their cells (0 left, 1 right).
  std::vector<std::vector<std::pair<int32_t, bool>>> cells;
  for (const auto& side : sides) {
    cells.emplace_back();
    // Empty cells leave no entry in Pages, so the position is needed to tell left from right. The
    // paper width is turned from twips into 600 dpi units and halved, and a page beyond that
    // middle is in the right-hand cell.
    for (const auto& placed : side.Pages)
      cells.back().push_back({placed.Placement.PageIndex + 1, placed.Placement.X > side.PaperWidth * 600 / 1440 / 2});
    EXPECT_TRUE(side.Landscape);
  }
  using TCells = std::vector<std::vector<std::pair<int32_t, bool>>>;
  // The two booklet pages on a side add up to 13, one more than the 12 of the booklet: 12 and 1, 2
  // and 11, 10 and 3, 4 and 9, 8 and 5, 6 and 7. Pages 10 to 12 do not exist, so the first three
  // sides hold one page each.
  EXPECT_EQ(cells, (TCells{{{1, true}}, {{2, false}}, {{3, true}}, {{4, false}, {9, true}}, {{8, false}, {5, true}},
                           {{6, false}, {7, true}}}));
}

TEST_F(PrintJobTest, BookletsOfFourManualPasses) {
  Load(PagesRtf(10));
  TPrintJobSettings settings = TwoSided(1);
  settings.Booklet = true;
  // Two pages a side make a booklet of four exactly one folded sheet. Ten pages need three such
  // booklets, and the third holds just pages 9 and 10.
  settings.BookletSize = 4;
  settings.PagesPerSheetIndex = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 2u);
  // Sides 0, 2, 4 (fronts) then the backs 5, 3, 1 downwards.
  EXPECT_EQ(Sides(0), (TSides{{4, 1}, {8, 5}, {9}}));
  // Page 10 comes first because its sheet lies on top after the first pass. It stands alone on its
  // side, as page 9 does on the front.
  EXPECT_EQ(Sides(1), (TSides{{10}, {6, 7}, {2, 3}}));
  EXPECT_EQ(host.Prompts[0].Sheets, 3);

  device.Documents.clear();
  host.Prompts.clear();
  // Eight pages fill two booklets, so no cell is empty, and the backs are sides 3 and 1.
  Load(PagesRtf(8));
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_EQ(Sides(0), (TSides{{4, 1}, {8, 5}}));
  EXPECT_EQ(Sides(1), (TSides{{6, 7}, {2, 3}}));
}

TEST_F(PrintJobTest, OnePageBookletGoesToTheRightHandCell) {
  Load(PagesRtf(1));
  TPrintJobSettings settings = TwoSided(1);
  settings.Booklet = true;
  settings.PagesPerSheetIndex = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 1u);
  // The booklet is rounded up to four pages, but its back would be blank. No second pass is made
  // for it, and so there is no prompt either.
  ASSERT_EQ(device.Documents[0].Sides.size(), 1u);
  const auto& side = device.Documents[0].Sides[0];
  ASSERT_EQ(side.Pages.size(), 1u);
  const double half = side.PaperWidth * 600.0 / 1440 / 2;
  EXPECT_GT(side.Pages[0].Placement.X, half);
  EXPECT_TRUE(host.Prompts.empty());
}

TEST_F(PrintJobTest, LandscapeDocumentsRefuseBooklets) {
  // Both pages are landscape. The refusal comes before the device is given a document, and it
  // counts as Cancelled and not as Failed.
  Load(PagesRtf(2, 1440, {1, 2}));
  TPrintJobSettings settings = TwoSided(1, true);
  settings.Booklet = true;
  settings.PagesPerSheetIndex = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Cancelled);
  EXPECT_TRUE(device.Documents.empty());
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("cannot be printed as booklets"), std::string::npos);
}

TEST_F(PrintJobTest, FourPagesPerSideFillTheQuartersOfTheSheet) {
  Load(PagesRtf(5));
  TPrintJobSettings settings;
  settings.PagesPerSheetIndex = 2;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  // Five pages at four a side: the second side carries page 5 alone.
  ASSERT_EQ(device.Documents[0].Sides.size(), 2u);
  const auto& side = device.Documents[0].Sides[0];
  ASSERT_EQ(side.Pages.size(), 4u);
  const double paperW = 11906 * 600.0 / 1440, paperH = 16838 * 600.0 / 1440;
  // Cells run along the rows. For cell 3 the column is 3 % 2 = 1 and the row 3 / 2 = 1, which puts
  // it near X 2480 and Y 3508. The row relies on whole-number division, so cell / 2 has to keep
  // its brackets.
  for (size_t cell = 0; cell < 4; ++cell) {
    const TPagePlacement& p = side.Pages[cell].Placement;
    EXPECT_NEAR(p.Scale, 0.5, 1e-6);
    EXPECT_NEAR(p.X, (cell % 2) * paperW / 2, 1.0) << cell;
    EXPECT_NEAR(p.Y, (cell / 2) * paperH / 2, 1.0) << cell;
    EXPECT_FALSE(p.TurnedLeft);
  }
  EXPECT_EQ(device.Documents[0].Sides[1].Pages.size(), 1u);
}

TEST_F(PrintJobTest, ALandscapePageAmongPortraitOnesIsTurnedInTwoUp) {
  Load(PagesRtf(2, 1440, {2}));
  TPrintJobSettings settings;
  settings.PagesPerSheetIndex = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  const auto& side = device.Documents[0].Sides.at(0);
  ASSERT_EQ(side.Pages.size(), 2u);
  EXPECT_TRUE(side.Landscape);
  EXPECT_FALSE(side.Pages[0].Placement.TurnedLeft);
  EXPECT_TRUE(side.Pages[1].Placement.TurnedLeft);
  // The turned page takes the same cell size as the upright one.
  EXPECT_NEAR(side.Pages[1].Placement.Scale, side.Pages[0].Placement.Scale, 1e-6);
  // PageWidth is the page's own width, before it is turned and scaled: 16838 twips are 7015.8
  // units, rounded to 7016.
  EXPECT_EQ(side.Pages[1].Placement.PageWidth, static_cast<int32_t>(std::lround(16838 * 600.0 / 1440)));
}

TEST_F(PrintJobTest, SixteenUpBookletDrawsCutLinesOnFrontsOnly) {
  Load(PagesRtf(3));
  TPrintJobSettings settings = TwoSided(0, true);
  settings.Booklet = true;
  settings.PagesPerSheetIndex = 5;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  const auto& sides = device.Documents.at(0).Sides;
  ASSERT_EQ(sides.size(), 2u);
  // Dots every third unit on the sheet (4961 x 7016 units at 600 dpi): one vertical line between
  // the two spreads and three horizontal ones between the rows, on the front only.
  const std::set<int32_t> rows = {1754, 3508, 5262};
  std::set<int32_t> rowsSeen;
  int32_t columnDots = 0;
  // SideOps holds what is drawn on the sheet itself, apart from the Ops of the pages placed on it.
  for (const auto& op : sides[0].SideOps) {
    ASSERT_EQ(op.Kind, TRecordingCanvas::TKind::SetPixel);
    const TPoint p = op.Points.at(0);
    // The vertical line is tested first, which settles where the lines cross. At Y 5262, a
    // multiple of 3, it has a dot at X 2480; the horizontal lines have none there, since 2480 is
    // not a multiple of 3. So no dot is counted for the wrong line.
    if (p.X == 2480 && p.Y % 3 == 0) {
      ++columnDots;
    } else {
      EXPECT_TRUE(rows.count(p.Y) && p.X % 3 == 0) << p.X << "," << p.Y;
      rowsSeen.insert(p.Y);
    }
  }
  EXPECT_EQ(rowsSeen, rows);
  // The dots stand at 0, 3 and so on up to 7014, which makes 2338 + 1 = 2339.
  EXPECT_EQ(columnDots, 7016 / 3 + 1);
  EXPECT_FALSE(sides[0].SideOps.empty());
  EXPECT_TRUE(sides[1].SideOps.empty());
  device.Documents.clear();
  // Cut lines are on by default, as the first job shows without setting them.
  settings.CutLines = false;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  EXPECT_TRUE(device.Documents.at(0).Sides.at(0).SideOps.empty());
}

TEST_F(PrintJobTest, MarginsOutsideThePrintableAreaAskAndYesShrinksEveryPage) {
  Load(PagesRtf(2, 144));  // 0.1 inch margins
  device.Margins = TPrintMargins{360, 360, 360, 360};  // 0.25 inch
  // The answer has to be lined up before the job starts, because the question is asked while Print
  // is running.
  messages.Presenter.Click(mbkYes);
  ASSERT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Printed);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("The margins of section 1 are set outside"), std::string::npos);
  // Each side margin is 360 - 144 = 216 twips short, so the width has to shrink by 432: 11474 /
  // 11906, about 0.964. The height would allow about 0.974, so the width decides.
  const double expected = (11906.0 + 288 - 720) / 11906;
  for (const auto& side : device.Documents.at(0).Sides) {
    const TPagePlacement& p = side.Pages.at(0).Placement;
    EXPECT_NEAR(p.Scale, expected, 0.002);
    // The shrunk page is centred: the 180 units it loses in width are split into 90 on either
    // side.
    EXPECT_NEAR(p.X, 11906 * 600.0 / 1440 * (1 - p.Scale) / 2, 2.0);
  }

  // No prints at full size; Cancel prints nothing.
  device.Documents.clear();
  messages.Presenter.Click(mbkNo);
  ASSERT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Printed);
  EXPECT_NEAR(device.Documents.at(0).Sides.at(0).Pages.at(0).Placement.Scale, 1.0, 1e-9);
  device.Documents.clear();
  messages.Presenter.Click(mbkCancel);
  EXPECT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Cancelled);
  EXPECT_TRUE(device.Documents.empty());

  // Margins inside the printable area ask nothing, and a failed query counts as no margins.
  messages.Presenter.Shown.clear();
  Load(PagesRtf(1, 1440));
  ASSERT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Printed);
  device.Margins.reset();
  // These are the same margins that raised the question above; with no answer from the device
  // there is nothing to compare them with.
  Load(PagesRtf(1, 144));
  ASSERT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Printed);
  EXPECT_TRUE(messages.Presenter.Shown.empty());
}

TEST_F(PrintJobTest, PagesPerSheetAskTheGeneralMarginQuestion) {
  Load(PagesRtf(2, 144));
  // Half an inch. Two A4 pages a side are scaled to about 0.71, so a margin of 144 twips comes to
  // roughly 102 on the sheet. The wording differs from the full-size case, as it names no section.
  device.Margins = TPrintMargins{720, 720, 720, 720};
  messages.Presenter.Click(mbkYes);
  TPrintJobSettings settings;
  settings.PagesPerSheetIndex = 1;
  ASSERT_EQ(Print(settings), TPrintOutcome::Printed);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("too small for the current printing options"), std::string::npos);
}

TEST_F(PrintJobTest, ARefusedDocumentOrSideSaysSoAndDropsTheJob) {
  Load(PagesRtf(3));
  device.RefuseDocument = 1;
  EXPECT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Failed);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(messages.Presenter.Shown[0].Text, kCannotInitializePrinter);
  EXPECT_TRUE(device.Documents.empty());
  EXPECT_FALSE(device.DocumentOpen);

  // This time the document is opened and its second side is refused, so there is something to take
  // back.
  device.RefuseSide = 2;
  EXPECT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Failed);
  EXPECT_EQ(messages.Presenter.Shown.size(), 2u);
  // The count covers both jobs. The first never had a document open, so the one abort belongs to
  // the second.
  EXPECT_EQ(device.Aborted, 1);
  EXPECT_FALSE(device.DocumentOpen);
  EXPECT_FALSE(device.SideOpen);
  // Progress is ended on both ways out, so a failed job does not leave it showing.
  EXPECT_EQ(host.ProgressEnded, 2);
}

TEST_F(PrintJobTest, PrintDocumentRecordsThePrintingTimeButNotForASelection) {
  Load(PagesRtf(3));
  testsupport::TScriptedPrintUi ui(device);
  ui.Settings.RangeKind = TPrintRange::PageList;
  // Pages are typed from 1 and print in the order typed: "3,1" gives the indexes 2 and 0.
  ui.Settings.PageListText = "3,1";
  ASSERT_EQ(doc->Properties.Printed, 0);
  EXPECT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Printed);
  EXPECT_EQ(device.PrintedPages(), (std::vector<int32_t>{2, 0}));
  EXPECT_NE(doc->Properties.Printed, 0);
  // The interface is told when printing begins and again when it is over.
  EXPECT_EQ(ui.Printing, (std::vector<bool>{true, false}));
  EXPECT_EQ(ui.Envelopes, 0);

  // Put back to 0, because the first job has set it and a later value would prove nothing about
  // the second.
  doc->Properties.Printed = 0;
  SetSelection(*doc, 0, 0, ssNoMainWindowUpdate, 4, 0);
  ASSERT_TRUE(doc->Edit.HasSelection());
  // The list "3,1" is still in the settings but has no effect with this kind of range.
  ui.Settings.RangeKind = TPrintRange::Selection;
  device.Documents.clear();
  EXPECT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Printed);
  EXPECT_EQ(doc->Properties.Printed, 0);
  // The scratch copy of the selection: one page.
  EXPECT_EQ(device.PrintedPages(), (std::vector<int32_t>{0}));
}

// A document with an envelope attached asks about it after a job that printed, and not after one
// the margin question cancelled.
TEST_F(PrintJobTest, TheAttachedEnvelopesAreOfferedOnlyAfterAJobThatPrinted) {
  Load(PagesRtf(2, 144));
  TEnvelopeAddresses addresses;
  addresses.Delivery = "Ann Smith\r\n1 High Street";
  AddEnvelopeToDocument(*doc, addresses);
  // Adding the envelope changes the pages, so they are laid out again before the envelope pages
  // are counted.
  doc->PaginateRest();
  ASSERT_GT(CountEnvelopePages(*doc), 0);
  testsupport::TScriptedPrintUi ui(device);
  device.Margins = TPrintMargins{360, 360, 360, 360};
  messages.Presenter.Click(mbkCancel);
  EXPECT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Cancelled);
  EXPECT_EQ(messages.Presenter.Shown.size(), 1u) << "only the margin question";
  EXPECT_EQ(ui.Envelopes, 0);

  // The answers are used up in the order given, so they have to follow the order of the questions:
  // margins before the job, envelopes after it.
  messages.Presenter.Click(mbkNo);   // the margins: print at full size
  messages.Presenter.Click(mbkYes);  // the envelopes
  EXPECT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Printed);
  // One question from the cancelled job and two from this one, so the envelope question is at
  // index 2.
  ASSERT_EQ(messages.Presenter.Shown.size(), 3u);
  EXPECT_NE(messages.Presenter.Shown[2].Text.find("envelope(s) attached"), std::string::npos);
  EXPECT_EQ(ui.Envelopes, 1);
}

// A document shown in a draft view prints the pages of its page layout, header included, and
// is shown in its draft view again afterwards.
TEST_F(PrintJobTest, ADraftViewPrintsThePageLayout) {
  // Positions are kept along with the glyphs, so a line broken elsewhere shows up as a difference
  // even where the text is the same.
  const auto glyphRuns = [this] {
    std::vector<std::pair<std::vector<TPoint>, std::vector<uint32_t>>> runs;
    for (const auto& side : device.Documents.at(0).Sides)
      for (const auto& page : side.Pages)
        for (const auto& op : page.Ops)
          if (op.Kind == TRecordingCanvas::TKind::GlyphRun) runs.emplace_back(op.Points, op.Glyphs);
    return runs;
  };
  Load("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838\\margl1440\\margr1440"
       "\\margt1440\\margb1440\\sectd{\\header \\pard\\plain\\fs24 Running head\\par}"
       "\\pard\\plain\\fs24 A line of body text that is long enough to be wrapped differently in a draft view "
       "of the document than on its page\\par}");
  testsupport::TScriptedPrintUi ui(device);
  ASSERT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Printed);
  const auto pageLayout = glyphRuns();
  // Without this, two empty recordings would compare as equal below and the test would pass with
  // nothing printed.
  ASSERT_FALSE(pageLayout.empty());

  for (const int32_t draft : {vmDraft1, vmDraft2}) {
    // The document is reformatted and paginated in the draft view before it is printed. Otherwise
    // the job could start from the page layout left over from the previous run, and the comparison
    // would show nothing.
    doc->StoreViewMode(draft);
    doc->ReformatAllParagraphs();
    doc->InvalidatePages();
    doc->PaginateRest();
    device.Documents.clear();
    ASSERT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Printed);
    EXPECT_EQ(glyphRuns(), pageLayout) << "view mode " << draft;
    // Checked after the job, since printing in page layout must not leave the document in that
    // view.
    EXPECT_EQ(doc->ViewMode(), draft);
  }
}

TEST_F(PrintJobTest, PrintDocumentWithoutADeviceSaysTheyCannotPrint) {
  Load(PagesRtf(2));
  testsupport::TScriptedPrintUi ui(device);
  ui.GiveDevice = false;
  EXPECT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Failed);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(messages.Presenter.Shown[0].Text, kCannotInitializePrinter);
  EXPECT_EQ(doc->Properties.Printed, 0);
  // GiveDevice is still false, yet no second message appears: a dialog that is turned down ends
  // the job before a device is needed.
  ui.Accept = false;
  EXPECT_EQ(PrintDocument(*doc, ui), TPrintOutcome::Cancelled);
  EXPECT_EQ(messages.Presenter.Shown.size(), 1u);
  // Neither the missing device nor the refused dialog got as far as telling the interface that
  // printing had begun.
  EXPECT_TRUE(ui.Printing.empty());
}

// Wingdings has no installed face: printed, its check marks (the byte FC of the font and the
// character U+F0FC, as text and as a list's bullets) are the check mark of the face the font layer
// draws it with, as on screen, and its diamond (76) the diamond.
TEST_F(PrintJobTest, WingdingsCharactersPrintAsTheCharactersTheyStandFor) {
  Load(testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "wingdings-bullets.rtf"));
  ASSERT_EQ(Print(TPrintJobSettings{}), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 1u);
  ASSERT_FALSE(device.Documents[0].Sides.empty());
  ASSERT_FALSE(device.Documents[0].Sides[0].Pages.empty());
  const int32_t wingdings = FontManager->GetFontIndex("Wingdings", 2, false);
  TCharFormat slots = DefaultCharAttrs;
  slots[csFont] = wingdings;
  // The outline source names the font file really used for this face. The glyph numbers expected
  // are looked up in that file, so they hold whichever substitute the machine provides.
  const TFontOutlineSource& source = FontManager->SelectFont(TFontFormat::FromSlots(slots.Slots, -16), -16).Font().OutlineSource();
  const uint32_t check = testsupport::FontFileGlyph(source, U'\u2713');
  const uint32_t diamond = testsupport::FontFileGlyph(source, U'\u2756');
  // Glyph 0 is the missing-character glyph of a font. Were it accepted, a font without the mark
  // would match a printout without it.
  ASSERT_NE(check, 0u) << source.FileName;
  ASSERT_NE(diamond, 0u) << source.FileName;
  std::vector<uint32_t> printed;
  for (const TRecordingCanvas::TOp& op : device.Documents[0].Sides[0].Pages[0].Ops)
    if (op.Kind == TRecordingCanvas::TKind::GlyphRun && op.FaceName == "Wingdings")
      printed.insert(printed.end(), op.Glyphs.begin(), op.Glyphs.end());
  // Two large marks, two bullets, a mark and a diamond in the last line.
  EXPECT_EQ(printed, (std::vector<uint32_t>{check, check, check, check, check, diamond}));
}

}  // namespace
