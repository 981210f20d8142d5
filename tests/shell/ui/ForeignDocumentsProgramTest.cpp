// Word and Write documents a person opens with Ctrl+O in the real program: the Open Document
// dialog takes the file, the document opens in a window of its own with its text, its table and
// its picture, and the window is photographed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/Doc.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "files/DocFormats.h"
#include "files/rtf/RtfReaderSupport.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// Found before any test starts the program, which changes the current folder.
const fs::path kCorpus = testsupport::CorpusDir();

// Each test hands a corpus or built file to OpenCopyWithCtrlO and judges the outcome by the TDoc
// pointer it returns: a document to inspect, or null when the open was refused. Refusals are then
// checked through the messages recorded in presenter.
class ForeignDocumentsProgramTest : public TProgramTest {
protected:
  ForeignDocumentsProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }


  // Gathers the paragraphs of the main story only, in order, and normalizes the white space of
  // their joined text, so a search does not depend on how the reader spaced it.
  static std::string MainText(const TDoc& doc) {
    std::vector<const TPar*> pars;
    for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) pars.push_back(doc.ParAt(i));
    return rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
  }

  // The wait lets pending events and repaints run before the window is grabbed. The picture is not
  // compared with anything; only failing to write it fails the test.
  void SavePicture(const char* name) {
    QTest::qWait(100);
    EXPECT_TRUE(MainForm().grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
};

TEST_F(ForeignDocumentsProgramTest, CtrlOOpensAWriteDocument) {
  const fs::path source = kCorpus / "wri" / "testMSWriteFile.wri";
  // A missing corpus skips the test instead of failing it, so the suite still runs on a machine
  // without those files.
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus folder " << source.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->FormatId, kFormatWrite);
  const std::string text = MainText(*doc);
  EXPECT_NE(text.find("Document Register, N588"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("Corrections to SGML amendment 1"), std::string::npos) << text.substr(0, 300);
  SavePicture("foreign-open-write.png");
}

TEST_F(ForeignDocumentsProgramTest, CtrlOOpensAWordDocumentWithItsTable) {
  const fs::path source = kCorpus / "doc" / "simple-table.doc";
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus folder " << source.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->FormatId, kFormatWordBinary);
  int32_t rows = 0;
  int32_t cells = 0;
  for (int32_t i = 0; i < doc->StoryCount(stMain); ++i) {
    // Table structure is looked for in each paragraph's stream, where the ends of cells and rows
    // are records among other items. Code is compared only once an item is known to be a record.
    TStreamWalker walker(doc->ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record) continue;
      // Each comparison adds 0 or 1, so two rows of two cells give rows = 2 and cells = 4, the
      // smallest table the checks below accept.
      rows += item.Code == rcRowEnd;
      cells += item.Code == rcCellEnd;
    }
  }
  EXPECT_GE(rows, 2);
  EXPECT_GE(cells, 4);
  SavePicture("foreign-open-word-table.png");
}

TEST_F(ForeignDocumentsProgramTest, CtrlOOpensAWordDocumentWithItsPictures) {
  const fs::path source = kCorpus / "doc" / "two_images.doc";
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus folder " << source.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->FormatId, kFormatWordBinary);
  int32_t pictures = 0;
  for (int32_t i = 0; i < doc->StoryCount(stMain); ++i) {
    TStreamWalker walker(doc->ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item)) pictures += item.Kind == TStreamItemKind::Record && item.Code == rcPicture;
  }
  // An exact count, so a picture that is lost and one that is read twice both fail.
  EXPECT_EQ(pictures, 2);
  SavePicture("foreign-open-word-pictures.png");
}

TEST_F(ForeignDocumentsProgramTest, CtrlOOpensAWordDocumentWithItsHeadersAndFooters) {
  const fs::path source = kCorpus / "doc" / "DiffFirstPageHeadFoot.doc";
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus folder " << source.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->FormatId, kFormatWordBinary);
  const TSection& section = *doc->SectionAt(0);
  // These stop the test when a container is missing; otherwise the comparison with the first
  // page's header below could pass with null on both sides.
  ASSERT_NE(section.HeaderFooter[hfOddHeader], nullptr);
  ASSERT_NE(section.HeaderFooter[hfFirstHeader], nullptr);
  ASSERT_NE(section.HeaderFooter[hfFirstFooter], nullptr);
  EXPECT_TRUE(section.Page.DiffFirstPage);
  // The page view shows the first page's own header and footer.
  if (doc->ViewMode() != vmPageLayout) CommandDispatcher().ExecuteCommand(8101);
  EXPECT_EQ(doc->ViewMode(), vmPageLayout);
  // Pagination has to be finished before the page count and page 0 are looked at.
  doc->PaginateRest();
  QTest::qWait(100);
  ASSERT_GE(doc->PageCount(), 1);
  // Compares identity, not text: page 0 must use the section's first-page header container itself,
  // not the odd-page one.
  EXPECT_EQ(doc->PageAt(0)->HeaderContainer, section.HeaderFooter[hfFirstHeader]);
  SavePicture("foreign-open-word-headers.png");
}

TEST_F(ForeignDocumentsProgramTest, CtrlOOnAnEncryptedWordDocumentShowsItsMessageAndOpensNoWindow) {
  const fs::path source = kCorpus / "doc" / "password_password_cryptoapi.doc";
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus folder " << source.parent_path();
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  // Both baselines are taken after the new document has opened and its events have run, so neither
  // that window nor an earlier message is mistaken for a result of the open.
  const int windows = Documents().DocCount();
  const size_t shown = presenter.Shown.size();
  EXPECT_EQ(OpenCopyWithCtrlO(source), nullptr);
  // The message may arrive after the open returns, so this waits in steps of 20 ms, about two
  // seconds at most, and stops as soon as one is recorded.
  for (int i = 0; i < 100 && presenter.Shown.size() == shown; ++i) QTest::qWait(20);
  EXPECT_EQ(Documents().DocCount(), windows);
  // Exactly one new message is allowed. The test stops here otherwise, since the next check reads
  // the last entry.
  ASSERT_EQ(presenter.Shown.size(), shown + 1);
  // The message names the copy in the test's home folder, not the corpus file it came from.
  EXPECT_EQ(presenter.Shown.back().Text, "Document \"" + (home / source.filename()).string() +
                                             "\" cannot be opened because Quillora does not support MS Word encrypted documents.");
}

// A Word for DOS file (built here: Write's header with the fields Word for DOS fills) and the
// corpus' Word for Windows 2.0 file: each says what it is and that it is not read, and no window
// opens; no question about opening it as plain text.
TEST_F(ForeignDocumentsProgramTest, CtrlOOnAWordForDosOrWord2DocumentSaysWhatItIsAndOpensNoWindow) {
  // A subfolder keeps the built file apart from the copy of the same name that is opened from
  // home.
  const fs::path sources = home / "sources";
  fs::create_directories(sources);
  std::string dos(256, '\0');
  // Stores the low byte first whatever the machine's byte order: 0xBE31 becomes 31 BE. Both at and
  // at + 1 must lie within the 256 bytes.
  const auto put16 = [&dos](size_t at, uint16_t value) {
    dos[at] = static_cast<char>(value & 0xFF);
    dos[at + 1] = static_cast<char>(value >> 8);
  };
  put16(0, 0xBE31);
  put16(4, 0xAB00);
  // 140 is also where the 12 characters placed at 128 end, so a change to that text's length
  // affects this value too.
  put16(14, 140);
  put16(18, 2);
  // Ten bytes replace ten, so the buffer keeps its size and later offsets stay put.
  dos.replace(30, 10, "NORMAL.STY");
  put16(106, 1);
  put16(126, 850);
  dos.replace(128, 12, "Word for DOS");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the loop opens it.
  std::ofstream(sources / "letter.doc", std::ios::binary) << dos;
  const struct {
    fs::path source;
    const char* says;
  } cases[] = {
      {sources / "letter.doc", "MS Word for DOS documents."},
      {kCorpus / "doc" / "word2.doc", "MS Word for Windows 2.0 and earlier documents."},
  };
  for (const auto& c : cases) {
    // Passes over just this case, so the built file is still tested when the corpus is absent.
    if (!fs::exists(c.source)) continue;  // no corpus
    SCOPED_TRACE(c.source.string());
    Documents().NewDocumentQuietly();
    QApplication::processEvents();
    const int windows = Documents().DocCount();
    // Messages pile up across the cases, so the count is taken afresh on each turn.
    const size_t shown = presenter.Shown.size();
    EXPECT_EQ(OpenCopyWithCtrlO(c.source), nullptr);
    for (int i = 0; i < 100 && presenter.Shown.size() == shown; ++i) QTest::qWait(20);
    EXPECT_EQ(Documents().DocCount(), windows);
    ASSERT_EQ(presenter.Shown.size(), shown + 1);
    EXPECT_EQ(presenter.Shown.back().Text, "Document \"" + (home / c.source.filename()).string() +
                                               "\" cannot be opened because Quillora does not support " + c.says);
  }
}

}  // namespace
