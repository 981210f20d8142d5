// Print jobs to a real CUPS queue: the private cups-pdf printer that scripts/cups-queue starts for
// the test run (its PPD gives 18 pt side and 36 pt top and bottom margins and a duplex unit). The
// printer's minimum margins reach the margin check, Yes to its question prints the pages shrunk
// into the printable area, and two-sided printing on the duplex unit sets the job's sides. The
// printer writes each job as a PDF file, read back with poppler.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "document/Doc.h"
#include "platform/ui/QtPrintDevice.h"
#include "printing/PrintJob.h"
#include "services/DocumentServices.h"
#include "support/CupsQueue.h"
#include "support/MessageScript.h"
#include "support/RecordingPrintJobHost.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The box around the dark pixels of one page (1-based) of a PDF rendered at 72 dpi.
QRect InkBox(const fs::path& pdf, int page) {
  const fs::path png = fs::temp_directory_path() / ("ink-" + std::to_string(::getpid()) + "-" + std::to_string(page));
  testsupport::CommandOutput("pdftoppm -png -r 72 -singlefile -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " '" + pdf.string() + "' '" + png.string() + "'");
  const QImage image(QString::fromStdString(png.string() + ".png"));
  std::error_code error;
  fs::remove(png.string() + ".png", error);
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class CupsPrintingTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::optional<testsupport::TCupsQueue> found = testsupport::TCupsQueue::FromEnvironment();
    if (!found) GTEST_SKIP() << testsupport::TCupsQueue::kMissing;
    queue = *found;
    doc = std::make_unique<TDoc>(true);
    const fs::path file = testsupport::SourceDir() / "tests" / "data" / "printing" / "narrow-margins.rtf";
    ASSERT_TRUE(ReadDocumentFile(*doc, file)) << file;
    doc->PaginateRest();
    ASSERT_EQ(doc->PageCount(), 2);
  }
  // A title no other job of the queue has.
  static std::string Title(const char* what) { return std::string(what) + "-" + std::to_string(::getpid()); }

  TDocumentServices services;
  testsupport::TMessageScript messages;
  std::unique_ptr<TDoc> doc;
  testsupport::TRecordingPrintJobHost host;
  testsupport::TCupsQueue queue;
};

TEST_F(CupsPrintingTest, ThePrintersMarginsAskAndYesPrintsEveryPageInsideThem) {
  std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPrinter(queue.Name, 600);
  ASSERT_TRUE(device->IsValid()) << queue.Name;
  // The PPD's imageable area: 18 pt at the sides, 36 pt at the top and bottom (twips).
  device->SetPaper(11906, 16838, false);
  EXPECT_EQ(device->MinimumMargins(), (TPrintMargins{360, 720, 360, 720}));
  device->SetPaper(16838, 11906, true);
  EXPECT_EQ(device->MinimumMargins(), (TPrintMargins{720, 360, 720, 360}));

  TPrintJobSettings settings;
  settings.JobTitle = Title("margins");
  messages.Presenter.Click(mbkYes);
  TPrintJob job(*doc, *device, settings, host);
  ASSERT_EQ(job.Run({0, 1}), TPrintOutcome::Printed);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("The margins of section 1 are set outside the printable area"),
            std::string::npos);
  EXPECT_LT(job.ExtraScale(), 0.96);
  device.reset();

  const fs::path pdf = queue.WaitForOutput(settings.JobTitle);
  ASSERT_FALSE(pdf.empty()) << "no PDF from the queue in " << queue.Out;
  // Two A4 sheets: the printer turns the landscape page onto its portrait paper.
  const std::string info = testsupport::CommandOutput("pdfinfo -f 1 -l 2 '" + pdf.string() + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+2\\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page\\s+1 size:\\s+595 x 842"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page\\s+2 size:\\s+595 x 842"))) << info;
  // Unshrunk, the text would start 7.2 pt from the sheet's edges; shrunk, the ink of both pages
  // lies inside the printable area (18 pt at the sides, 36 pt at the top and bottom), page 1's
  // text starting at its left edge. The sheets are read at 72 dpi: a pixel is a point.
  for (int page = 1; page <= 2; ++page) {
    const QRect ink = InkBox(pdf, page);
    ASSERT_TRUE(ink.isValid()) << "page " << page;
    EXPECT_GE(ink.left(), 18 - 1) << "page " << page;
    EXPECT_GE(ink.top(), 36 - 1) << "page " << page;
    EXPECT_LE(ink.right(), 595 - 18 + 1) << "page " << page;
    EXPECT_LE(ink.bottom(), 842 - 36 + 1) << "page " << page;
    if (page == 1) {
      EXPECT_LT(ink.left(), 30);
    }
  }
}

TEST_F(CupsPrintingTest, TwoSidedOnTheDuplexUnitSetsTheJobsSides) {
  const auto print = [&](const std::string& title, bool twoSided) {
    std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPrinter(queue.Name, 300);
    TPrintJobSettings settings;
    settings.JobTitle = title;
    settings.TwoSided = twoSided;
    settings.Profile = {1, 0, 0};  // a duplex printer, book binding
    messages.Presenter.Click(mbkNo);  // the narrow margins: print as they are
    TPrintJob job(*doc, *device, settings, host);
    EXPECT_EQ(job.Run({0}), TPrintOutcome::Printed);
  };
  const std::string two = Title("two-sided"), one = Title("one-sided");
  print(two, true);
  print(one, false);
  EXPECT_TRUE(host.Prompts.empty()) << "the duplex unit turns the sheets: no prompt";
  const std::string twoLine = queue.WaitForPageLog(two);
  EXPECT_NE(twoLine.find(" two-sided-long-edge "), std::string::npos) << twoLine;
  const std::string oneLine = queue.WaitForPageLog(one);
  EXPECT_NE(oneLine.find(" one-sided "), std::string::npos) << oneLine;
  EXPECT_FALSE(queue.WaitForOutput(two).empty());
}

}  // namespace
