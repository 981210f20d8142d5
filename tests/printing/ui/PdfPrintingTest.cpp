// Print jobs to PDF files through the Qt print device, read back with the poppler tools: page
// counts and sizes, the order of the text in booklets and in both passes of two-sided printing
// (a file per print document), and corpus documents.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "platform/ui/QtPrintDevice.h"
#include "printing/PrintJob.h"
#include "services/DocumentServices.h"
#include "support/MessageScript.h"
#include "support/RecordingPrintJobHost.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The output of a poppler tool run on a file; the arguments are fixed strings and a path.
std::string RunTool(const std::string& tool, const std::vector<std::string>& args) {
  std::string command = tool;
  for (const std::string& arg : args) command += " '" + arg + "'";
  return testsupport::CommandOutput(command);
}

struct TPdfInfo {
  int Pages = 0;
  double Width = 0, Height = 0;  // points, of the first page
};

TPdfInfo PdfInfo(const fs::path& file) {
  const std::string out = RunTool("pdfinfo", {file.string()});
  TPdfInfo info;
  std::smatch match;
  if (std::regex_search(out, match, std::regex("Pages:\\s+(\\d+)"))) info.Pages = std::stoi(match[1]);
  if (std::regex_search(out, match, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))) {
    info.Width = std::stod(match[1]);
    info.Height = std::stod(match[2]);
  }
  return info;
}

// The "Page N" words of each page of the PDF, left to right in each page's layout.
std::vector<std::vector<int>> PageWords(const fs::path& file) {
  std::vector<std::vector<int>> pages;
  const std::string text = RunTool("pdftotext", {"-layout", file.string(), "-"});
  std::string page;
  for (char c : text) {
    if (c == '\f') {
      std::vector<int> found;
      const std::regex word("Page (\\d+)");
      // Within a page, lines top to bottom, words left to right.
      for (auto it = std::sregex_iterator(page.begin(), page.end(), word); it != std::sregex_iterator(); ++it)
        found.push_back(std::stoi((*it)[1]));
      pages.push_back(found);
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

// The page content streams of the PDF, inflated and joined (the file's other streams, fonts
// among them, are left out: only content shows text with Tj).
std::string PageContent(const fs::path& file) {
  const std::string bytes = testsupport::ReadFileBytes(file);
  std::string content;
  for (size_t at = bytes.find("stream\n"); at != std::string::npos; at = bytes.find("stream\n", at)) {
    at += 7;
    const size_t end = bytes.find("endstream", at);
    if (end == std::string::npos) break;
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data() + at),
                   end - at) == Z_OK) {
      out.resize(size);
      if (out.find(" Tf") != std::string::npos) content += out;
    }
    at = end;
  }
  return content;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class PdfPrintingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(RunTool("pdfinfo", {"-v"}).find("pdfinfo"), std::string::npos) << "poppler-utils is not installed";
  }
  void Load(const fs::path& file) {
    doc = std::make_unique<TDoc>(true);
    ASSERT_TRUE(ReadDocumentFile(*doc, file)) << file;
    doc->PaginateRest();
  }
  std::vector<fs::path> Print(const TPrintJobSettings& settings, std::vector<int32_t> list = {}) {
    if (list.empty())
      for (int32_t i = 0; i < doc->PageCount(); ++i) list.push_back(i);
    std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPdfFile(dir.Path() / "out.pdf");
    TPrintJob job(*doc, *device, settings, host);
    EXPECT_EQ(job.Run(list), TPrintOutcome::Printed);
    return device->WrittenFiles();
  }
  static fs::path Fixture(const char* name) { return testsupport::SourceDir() / "tests" / "data" / "printing" / name; }

  TDocumentServices services;
  testsupport::TMessageScript messages;
  testsupport::TempDir dir;
  std::unique_ptr<TDoc> doc;
  testsupport::TRecordingPrintJobHost host;
};

TEST_F(PdfPrintingTest, EveryPageOnAnA4SheetWithItsText) {
  Load(Fixture("ten-pages.rtf"));
  ASSERT_EQ(doc->PageCount(), 10);
  const std::vector<fs::path> files = Print(TPrintJobSettings{});
  ASSERT_EQ(files.size(), 1u);
  const TPdfInfo info = PdfInfo(files[0]);
  EXPECT_EQ(info.Pages, 10);
  EXPECT_NEAR(info.Width, 595.3, 1.0);
  EXPECT_NEAR(info.Height, 841.9, 1.0);
  std::vector<std::vector<int>> expected;
  for (int page = 1; page <= 10; ++page) expected.push_back({page});
  EXPECT_EQ(PageWords(files[0]), expected);
}

// Spaces move the pen and draw nothing: the page's text shows only the letters (a space costs the
// file and the printer as much as a letter), and the words read back apart all the same, also in
// justified text and in bold, italic and underlined runs.
TEST_F(PdfPrintingTest, SpacesAreNotDrawnAndTheWordsStayApart) {
  const fs::path file = dir.Path() / "spaces.rtf";
  testsupport::WriteFileBytes(file,
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\fs24 "
                              "one two  three\\par\\qj four five six seven eight nine ten eleven twelve thirteen "
                              "fourteen fifteen sixteen seventeen eighteen nineteen twenty\\par\\ql\\b bold "
                              "words\\b0  \\i slanted words\\i0  \\ul lined words\\ul0\\par}");
  Load(file);
  const std::vector<fs::path> files = Print(TPrintJobSettings{});
  ASSERT_EQ(files.size(), 1u);
  const std::string content = PageContent(files[0]);
  std::string letters;
  for (const char* word : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                           "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                           "twenty", "bold", "words", "slanted", "words", "lined", "words"})
    letters += word;
  EXPECT_EQ(Count(content, "Tj"), letters.size());
  std::string text = RunTool("pdftotext", {files[0].string(), "-"});
  text = std::regex_replace(text, std::regex("\\s+"), " ");
  for (const char* words : {"one two three", "four five six seven eight nine ten eleven", "bold words slanted words lined words"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " in: " << text;
}

TEST_F(PdfPrintingTest, TwoSidedPassesAreTwoFiles) {
  Load(Fixture("ten-pages.rtf"));
  TPrintJobSettings settings;
  settings.TwoSided = true;
  settings.Profile = {0, 0, 1};
  const std::vector<fs::path> files = Print(settings);
  ASSERT_EQ(files.size(), 2u);
  ASSERT_EQ(host.Prompts.size(), 2u);
  EXPECT_EQ(host.Prompts[0].Pass, 0);
  EXPECT_EQ(host.Prompts[1].Pass, 1);
  EXPECT_EQ(files[1].filename(), "out-2.pdf");
  EXPECT_EQ(PageWords(files[0]), (std::vector<std::vector<int>>{{1}, {3}, {5}, {7}, {9}}));
  EXPECT_EQ(PageWords(files[1]), (std::vector<std::vector<int>>{{10}, {8}, {6}, {4}, {2}}));
}

TEST_F(PdfPrintingTest, BookletSidesOnLandscapeSheets) {
  Load(Fixture("ten-pages.rtf"));
  TPrintJobSettings settings;
  settings.TwoSided = true;
  settings.Profile = {1, 0, 0};
  settings.Booklet = true;
  settings.PagesPerSheetIndex = 1;
  settings.CutLines = true;
  const std::vector<fs::path> files = Print(settings, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(files.size(), 1u);
  const TPdfInfo info = PdfInfo(files[0]);
  EXPECT_EQ(info.Pages, 6);
  EXPECT_NEAR(info.Width, 841.9, 1.0);
  EXPECT_NEAR(info.Height, 595.3, 1.0);
  EXPECT_EQ(PageWords(files[0]), (std::vector<std::vector<int>>{{1}, {2}, {3}, {4, 9}, {8, 5}, {6, 7}}));
}

TEST_F(PdfPrintingTest, TurnedPageAndPagesPerSheetStayVector) {
  Load(Fixture("mixed-orientation.rtf"));
  ASSERT_EQ(doc->PageCount(), 4);
  TPrintJobSettings settings;
  settings.PagesPerSheetIndex = 1;
  const std::vector<fs::path> files = Print(settings);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(PdfInfo(files[0]).Pages, 2);
  // The turned page's text runs upwards: pdftotext still finds every page's words.
  const auto words = PageWords(files[0]);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], (std::vector<int>{1, 2}));
  // A vector page: the file stays small even at 600 dpi (a bitmap of an A4 page would not).
  EXPECT_LT(fs::file_size(files[0]), 200000u);
  // The first sheet as an image, for a person to look at.
  const std::string png = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/print-two-up";
  RunTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", files[0].string(), png});
  QImage image(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), image.height());
}

TEST_F(PdfPrintingTest, CorpusDocumentsPrintEveryPage) {
  const fs::path corpus = testsupport::CorpusDir();
  if (!fs::is_directory(corpus / "rtf")) GTEST_SKIP() << "no corpus folder " << (corpus / "rtf");
  for (const char* name : {"testRTF.rtf", "table_simple.rtf", "testRTFRegularImages.rtf"}) {
    const fs::path file = corpus / "rtf" / name;
    if (!fs::exists(file)) continue;
    Load(file);
    const std::vector<fs::path> files = Print(TPrintJobSettings{});
    ASSERT_EQ(files.size(), 1u) << name;
    const TPdfInfo info = PdfInfo(files[0]);
    EXPECT_EQ(info.Pages, doc->PageCount()) << name;
    // The sheet is the first page's size (points are twentieths of twips).
    const TSection* section = doc->PageAt(0)->GetSection();
    ASSERT_NE(section, nullptr);
    EXPECT_NEAR(info.Width, section->Page.Width / 20.0, 1.0) << name;
    EXPECT_NEAR(info.Height, section->Page.Height / 20.0, 1.0) << name;
    fs::copy_file(files[0], std::string(QUILLORA_TEST_OUTPUT_DIR) + "/print-" + fs::path(name).stem().string() + ".pdf",
                  fs::copy_options::overwrite_existing);
    fs::remove(files[0]);
  }
}

// The ink of a picture: the box around its dark pixels and how many there are.
struct TInk {
  QRect Box;
  int64_t Dark = 0;
};

TInk InkOf(const QImage& image) {
  TInk ink;
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 160) continue;
      ++ink.Dark;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (right >= 0) ink.Box = QRect(QPoint(left, top), QPoint(right, bottom));
  return ink;
}

// The first page of corpus documents printed to PDF and rasterised by poppler, beside the page
// renderer's picture of the same page (what the document window paints): written side by side
// into the build folder for a person to look at, and alike where their ink lies.
TEST_F(PdfPrintingTest, APrintedPageLooksLikeTheRenderersPicture) {
  const fs::path corpus = testsupport::CorpusDir();
  if (!fs::is_directory(corpus / "rtf")) GTEST_SKIP() << "no corpus folder " << (corpus / "rtf");
  for (const char* name : {"testRTF.rtf", "testRTFRegularImages.rtf"}) {
    SCOPED_TRACE(name);
    const fs::path file = corpus / "rtf" / name;
    if (!fs::exists(file)) continue;
    const std::string stem = fs::path(name).stem().string();
    const fs::path rendered = dir.Path() / (stem + "-screen.png");
    const std::string log = RunTool(QUILLORA_RENDER_PAGE, {file.string(), "--page", "0", "--zoom", "100", "--out",
                                                           rendered.string()});
    const QImage screen = QImage(QString::fromStdString(rendered.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull()) << log;

    Load(file);
    const std::vector<fs::path> files = Print(TPrintJobSettings{}, {0});
    ASSERT_EQ(files.size(), 1u);
    const fs::path printedPng = dir.Path() / (stem + "-printed");
    RunTool("pdftoppm", {"-png", "-f", "1", "-l", "1", "-singlefile", "-scale-to-x", std::to_string(screen.width()),
                         "-scale-to-y", std::to_string(screen.height()), files[0].string(), printedPng.string()});
    const QImage printed =
        QImage(QString::fromStdString(printedPng.string() + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printed.isNull());
    ASSERT_EQ(printed.size(), screen.size());

    QImage both(screen.width() * 2 + 8, screen.height(), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    {
      QPainter painter(&both);
      painter.drawImage(0, 0, printed);
      painter.drawImage(screen.width() + 8, 0, screen);
    }
    EXPECT_TRUE(both.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/print-beside-screen-" +
                                                 stem + ".png")));

    const TInk paper = InkOf(printed), window = InkOf(screen);
    ASSERT_GT(window.Dark, 100);
    EXPECT_NEAR(paper.Box.left(), window.Box.left(), 6);
    EXPECT_NEAR(paper.Box.top(), window.Box.top(), 6);
    EXPECT_NEAR(paper.Box.right(), window.Box.right(), 12);
    EXPECT_NEAR(paper.Box.bottom(), window.Box.bottom(), 12);
    EXPECT_NEAR(static_cast<double>(paper.Dark), static_cast<double>(window.Dark), 0.35 * window.Dark);
  }
}

}  // namespace
