// Envelopes on the recording printer: the paper an envelope goes on (Letter or A4 when it fits
// the printer's sheet best, else a form of its own size), its place by the tray's feed method,
// copies collated or not, the job's title, and a refused job that reports the failure.
#include <gtest/gtest.h>

#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/PredefinedPages.h"
#include "document/Doc.h"
#include "editing/Envelopes.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/EnvelopePrinting.h"
#include "services/DocumentServices.h"
#include "support/MessageScript.h"
#include "support/RecordingPrintJobHost.h"

namespace {

constexpr int32_t kLetterW = 12240, kLetterH = 15840;
constexpr int32_t kEnvelope10W = 13680, kEnvelope10H = 5940;  // 9 1/2 x 4 1/8 in on its side

class EnvelopePrintingTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterEnvelopeActions();
    Saved = Options().Internal.Envelopes;
    Options().Internal.Envelopes = TEnvelopeOptions{};
  }
  void TearDown() override { Options().Internal.Envelopes = Saved; }

  static std::vector<TEnvelopeAddresses> Three() {
    std::vector<TEnvelopeAddresses> envelopes(3);
    envelopes[0].Delivery = "Ann Smith\r\n1 High Street";
    envelopes[1].Delivery = "Bob Jones";
    envelopes[2].Delivery = "Carl Brown";
    for (TEnvelopeAddresses& envelope : envelopes) envelope.Return = "Dora Lee";
    return envelopes;
  }
  TPrintOutcome Print(const std::vector<TEnvelopeAddresses>& envelopes, TEnvelopePrintRun run = {}) {
    return PrintNewEnvelopes(envelopes, device, run, host);
  }

  TDocumentServices services;
  testsupport::TMessageScript messages;
  TRecordingPrintDevice device;
  testsupport::TRecordingPrintJobHost host;
  TEnvelopeOptions Saved;
};

TEST_F(EnvelopePrintingTest, TheFeedMethodPlacesThePage) {
  const int32_t physW = 6600, physH = 5100, pageW = 5700, pageH = 2475;
  const struct {
    int32_t Method;
    bool FaceUp;
    TEnvelopeOffset At;
  } cases[] = {
      {0, false, {0, 0}},         {1, false, {450, 0}},      {2, false, {900, 0}},
      {3, true, {0, 2625}},       {3, false, {0, 0}},        {4, false, {0, 1312}},
      {5, false, {0, 2625}},      {5, true, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnvelopePagePosition(c.Method, c.FaceUp, physW, physH, pageW, pageH), c.At) << c.Method << c.FaceUp;
}

TEST_F(EnvelopePrintingTest, LetterAndA4NeedNoFormOtherPapersAFormOfTheirSize) {
  // A #10 envelope on a printer that lists no paper: a form of 104.8 x 241.3 mm.
  TEnvelopePaper paper = ChooseEnvelopePaper(kEnvelope10W, kEnvelope10H, 5, {});
  EXPECT_EQ(paper.FormName, "_qul_104800 x 241300");
  EXPECT_EQ(paper.Paper, (TPrintPageSize{kEnvelope10W, kEnvelope10H, true}));
  // Portrait feeds stand it up.
  paper = ChooseEnvelopePaper(kEnvelope10W, kEnvelope10H, 1, {});
  EXPECT_EQ(paper.Paper, (TPrintPageSize{kEnvelope10H, kEnvelope10W, false}));
  // The smallest listed paper that holds it; Letter needs no form.
  const std::vector<TPaperSize> papers = {{16838, 23811}, {kLetterW, kLetterH}, {11906, 16838}};
  paper = ChooseEnvelopePaper(kEnvelope10W, kEnvelope10H, 4, papers);
  EXPECT_EQ(paper.FormName, "");
  EXPECT_EQ(paper.Paper, (TPrintPageSize{kLetterH, kLetterW, true}));
  // A listed envelope paper of the size is used as a form.
  paper = ChooseEnvelopePaper(kEnvelope10W, kEnvelope10H, 5, {{kLetterW, kLetterH}, {kEnvelope10H, kEnvelope10W}});
  EXPECT_EQ(paper.Paper, (TPrintPageSize{kEnvelope10W, kEnvelope10H, true}));
  EXPECT_EQ(paper.FormName, "_qul_104800 x 241300");
}

TEST_F(EnvelopePrintingTest, FeedFourCentresVerticallyAndFeedTwoAlignsRight) {
  TEnvelopeOptions& options = Options().Internal.Envelopes;
  options.Width = kEnvelope10W, options.Height = kEnvelope10H;
  device.Papers = {{kLetterW, kLetterH}};
  options.FeedMethod = 4;
  ASSERT_EQ(Print({Three()[0]}), TPrintOutcome::Printed);
  ASSERT_EQ(device.Documents.size(), 1u);
  ASSERT_EQ(device.Documents[0].Sides.size(), 1u);
  const TRecordingPrintDevice::TSide& side = device.Documents[0].Sides[0];
  EXPECT_TRUE(side.Landscape);
  EXPECT_EQ(side.PaperWidth, kLetterH) << "Letter on its side";
  ASSERT_EQ(side.Pages.size(), 1u);
  // 600 dpi: the sheet is 5100 units high, the envelope 2475.
  EXPECT_EQ(side.Pages[0].Placement.X, 0);
  EXPECT_EQ(side.Pages[0].Placement.Y, (5100 - 2475) / 2);
  EXPECT_FALSE(side.Pages[0].Ops.empty()) << "the envelope was painted";
  EXPECT_EQ(device.Documents[0].Title, "Quillora - Envelopes");

  // A smaller envelope fed portrait at the right edge of the Letter sheet.
  options.Width = 10800, options.Height = 5400;  // 7 1/2 x 3 3/4 in
  options.FeedMethod = 2;
  ASSERT_EQ(Print({Three()[1]}), TPrintOutcome::Printed);
  const TRecordingPrintDevice::TSide& portrait = device.Documents[1].Sides[0];
  EXPECT_FALSE(portrait.Landscape);
  EXPECT_EQ(portrait.PaperWidth, kLetterW);
  EXPECT_EQ(portrait.Pages[0].Placement.X, 5100 - 4500);
  EXPECT_EQ(portrait.Pages[0].Placement.Y, 0);
  EXPECT_TRUE(messages.Presenter.Shown.empty()) << "no margin question for envelopes";
}

TEST_F(EnvelopePrintingTest, ThreeAddresseesTwoCopiesEachEnvelopeTwiceInARowUnlessCollated) {
  ASSERT_EQ(Print(Three(), {2, false}), TPrintOutcome::Printed);
  EXPECT_EQ(device.PrintedPages(), (std::vector<int32_t>{0, 0, 1, 1, 2, 2}));
  for (const auto& side : device.Documents[0].Sides) {
    ASSERT_EQ(side.Pages.size(), 1u) << "one envelope a sheet";
    EXPECT_EQ(side.PaperWidth, 9360) << "the default 6 3/4 envelope, fed landscape";
    EXPECT_EQ(side.PaperHeight, 5220);
  }
  ASSERT_EQ(Print(Three(), {2, true}), TPrintOutcome::Printed);
  EXPECT_EQ(device.SidesOf(1).size(), 6u);
  std::vector<int32_t> collated;
  for (const auto& side : device.SidesOf(1)) collated.push_back(side.at(0));
  EXPECT_EQ(collated, (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
}

TEST_F(EnvelopePrintingTest, ARefusedJobIsReportedAndCleanedUp) {
  device.RefuseSide = 2;
  EXPECT_EQ(Print(Three()), TPrintOutcome::Failed);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(messages.Presenter.Shown[0].Text, "Cannot initialize printer.");
  EXPECT_EQ(device.Aborted, 1);
  EXPECT_FALSE(device.DocumentOpen);
}

TEST_F(EnvelopePrintingTest, TheSelectedEnvelopePagesOfADocument) {
  TDoc doc(true);
  doc.InitNew();
  AddEnvelopesToDocument(doc, Three());
  doc.PaginateRest();
  ASSERT_EQ(doc.PageCount(), 4);
  ASSERT_EQ(CountEnvelopePages(doc), 3);
  int32_t first = -1, last = -1;
  SelectedEnvelopePages(doc, first, last);
  EXPECT_EQ(first, 3) << "the caret's page: the last envelope";
  EXPECT_EQ(last, 3);
  ASSERT_EQ(PrintEnvelopePages(doc, first, last, device, {}, host), TPrintOutcome::Printed);
  EXPECT_EQ(device.PrintedPages(), std::vector<int32_t>{3});
}

}  // namespace
