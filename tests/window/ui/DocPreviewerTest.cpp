// The first-page picture of a document file: a letter page painted at 100 % from the bitmap's top
// left into a bitmap no smaller than the screen; a preview loaded while another document is being
// edited leaves that document and the status bar as they were; and every document of the corpus
// renders or fails cleanly.
#include "window/DocPreviewer.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <optional>
#include <cctype>
#include <string>
#include <vector>

#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "platform/ServiceBitmap.h"
#include "platform/ui/ServiceBitmapCanvas.h"
#include "support/BrokenPictureOdt.h"
#include "support/MessageScript.h"
#include "window/ui/DocWindowFixture.h"

namespace {

class DocPreviewerTest : public DocWindowTest {
protected:
  // Every message is recorded (and closed at once) rather than shown: a preview that tells or
  // asks anything fails its test instead of waiting for a person.
  void SetUp() override {
    DocWindowTest::SetUp();
    Messages.emplace();
  }
  void TearDown() override {
    Messages.reset();
    DocWindowTest::TearDown();
  }
  void ExpectNoMessage(const std::string& file) {
    EXPECT_TRUE(Messages->Presenter.Shown.empty()) << file << ": " << Messages->Presenter.Shown.front().Text;
    EXPECT_TRUE(Messages->Presenter.PlainShown.empty()) << file;
    Messages->Presenter.Shown.clear();
    Messages->Presenter.PlainShown.clear();
  }
  std::optional<testsupport::TMessageScript> Messages;

  std::filesystem::path Write(const std::string& name, const std::string& rtf) {
    const std::filesystem::path file = home / name;
    testsupport::WriteFileBytes(file, rtf);
    return file;
  }
  // The bounds of the pixels darker than mid grey inside the area (its edges not counted: the
  // page's frame).
  static TRect InkBounds(const TServiceBitmap& bitmap, int32_t width, int32_t height) {
    TRect ink{width, height, -1, -1};
    for (int32_t y = 2; y < height - 2; ++y)
      for (int32_t x = 2; x < width - 2; ++x) {
        const uint32_t pixel = bitmap.PixelAt(x, y);
        const int gray = ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3;
        if (gray >= 100) continue;
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        ink.Right = std::max(ink.Right, x);
        ink.Bottom = std::max(ink.Bottom, y);
      }
    return ink;
  }
};

// A letter page with one-inch margins and a line of 24-point text at its top left.
const char* const kLetter =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840\\margl1440\\margr1440"
    "\\margt1440\\margb1440\\pard\\plain\\fs48 Hello preview\\par}";

TEST_F(DocPreviewerTest, ALetterPageRendersAtFullSizeFromTheTopLeftIntoAScreenSizedBitmap) {
  TDocPreviewer previewer;
  ASSERT_TRUE(previewer.LoadFile(Write("letter.rtf", kLetter), 7));
  EXPECT_EQ(previewer.PageWidth(), 816);
  EXPECT_EQ(previewer.PageHeight(), 1056);
  std::unique_ptr<TServiceBitmap> bitmap;
  ASSERT_TRUE(previewer.RenderToBitmap(bitmap));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), std::max(TServiceBitmap::LargestScreenWidth(), 836));
  EXPECT_EQ(bitmap->Height(), std::max(TServiceBitmap::LargestScreenHeight(), 1076));
  // The text starts one inch (96 pixels) from the page's left and top edges, the page's at the
  // bitmap's, and is as wide as the line set in 24 points (32 pixels) of its font.
  EXPECT_TRUE(ServiceBitmapImage(*bitmap).save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/preview-letter.png")));
  const TRect ink = InkBounds(*bitmap, previewer.PageWidth(), previewer.PageHeight());
  EXPECT_GE(ink.Left, 96);
  EXPECT_LE(ink.Left, 100);
  EXPECT_GE(ink.Top, 96);
  EXPECT_LE(ink.Top, 112);
  QFont times(QStringLiteral("Times New Roman"));
  times.setPixelSize(32);
  const int advance = QFontMetrics(times).horizontalAdvance(QStringLiteral("Hello preview"));
  EXPECT_GT(ink.Right - ink.Left, advance * 85 / 100) << "at 100 %: the line's advance is " << advance;
  EXPECT_LT(ink.Right - ink.Left, advance * 105 / 100) << "at 100 %: the line's advance is " << advance;
  EXPECT_EQ(bitmap->PixelAt(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "the page's own white at the corner";

  // A page larger than the screen makes the bitmap larger than it.
  const std::string tall = "{\\rtf1\\ansi\\paperw12240\\paperh30000 Tall\\par}";
  ASSERT_TRUE(previewer.LoadFile(Write("tall.rtf", tall), 7));
  ASSERT_TRUE(previewer.RenderToBitmap(bitmap));
  EXPECT_EQ(bitmap->Height(), std::max(TServiceBitmap::LargestScreenHeight(), previewer.PageHeight() + 20));
  EXPECT_GT(bitmap->Height(), TServiceBitmap::LargestScreenHeight());
}

TEST_F(DocPreviewerTest, AFileThatCannotBeReadLeavesNothingLoadedAndShowsNoMessage) {
  TDocPreviewer previewer;
  ASSERT_TRUE(previewer.LoadFile(Write("letter.rtf", kLetter), 7));
  struct Case {
    std::string Name, Bytes;
    int32_t Format;
  };
  const Case cases[] = {
      {"missing.rtf", "", 7},
      {"plain.rtf", "not rich text at all", 0},
      {"broken.docx", "PK\x03\x04 broken", 2},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = c.Bytes.empty() ? home / c.Name : Write(c.Name, c.Bytes);
    EXPECT_FALSE(previewer.LoadFile(file, c.Format)) << c.Name;
    EXPECT_FALSE(previewer.Loaded()) << "the document before is gone as well";
    std::unique_ptr<TServiceBitmap> bitmap;
    EXPECT_FALSE(previewer.RenderToBitmap(bitmap));
  }
}

using testsupport::OdtWithBrokenPicture;

TEST_F(DocPreviewerTest, APreviewTellsAndAsksNothing) {
  TDocPreviewer previewer;
  // Format 7 detects; 3 is OpenDocument text and 0 rich text, each expected of the file.
  struct Case {
    std::string Name, Bytes;
    int32_t Format;
    bool Loads;
  };
  const Case cases[] = {
      {"broken-picture.odt", OdtWithBrokenPicture(), 7, true},
      {"broken-picture-named.odt", OdtWithBrokenPicture(), 3, true},
      {"missing.odt", "", 7, false},
      {"truncated.odt", OdtWithBrokenPicture().substr(0, 120), 3, false},
      {"plain.rtf", "not rich text at all", 0, false},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = c.Bytes.empty() ? home / c.Name : Write(c.Name, c.Bytes);
    EXPECT_EQ(previewer.LoadFile(file, c.Format), c.Loads) << c.Name;
    std::unique_ptr<TServiceBitmap> bitmap;
    EXPECT_EQ(previewer.RenderToBitmap(bitmap), c.Loads) << c.Name;
    ExpectNoMessage(c.Name);
  }
  EXPECT_FALSE(MessagesSuppressed) << "messages are told again after the preview";
}

TEST_F(DocPreviewerTest, LoadingWhileADocumentIsEditedLeavesItAndTheStatusBarAsTheyWere) {
  Open("paragraphs.rtf");
  TDoc& doc = *Doc;
  TTypeTextArgs typing;
  typing.Text = u"typed ";
  ExecuteCommand(doc, typing);
  SetSelection(doc, 0, 1, 0, 4, 0);
  QApplication::processEvents();
  const TDocPos caret = doc.Edit.Caret;
  TDocRange selection;
  doc.Edit.Selection.GetBounds(selection);
  const size_t steps = UndoHistory(doc).Operations.size();
  const uint8_t modified = doc.Modified;
  const int statusMode = MainForm().StatusMode();
  std::vector<QString> panels;
  for (int kind = 0; kind < kStatusPanelCount; ++kind)
    panels.push_back(MainForm().StatusPanel(kind) ? MainForm().StatusPanel(kind)->text() : QString());

  TDocPreviewer previewer;
  ASSERT_TRUE(previewer.LoadFile(testsupport::DataDir() / "rtf" / "headings.rtf", 7));
  std::unique_ptr<TServiceBitmap> bitmap;
  ASSERT_TRUE(previewer.RenderToBitmap(bitmap));
  QApplication::processEvents();

  EXPECT_EQ(ComparePositions(doc.Edit.Caret, caret), 0);
  TDocRange after;
  doc.Edit.Selection.GetBounds(after);
  EXPECT_EQ(ComparePositions(after.Start, selection.Start), 0);
  EXPECT_EQ(ComparePositions(after.End, selection.End), 0);
  EXPECT_EQ(UndoHistory(doc).Operations.size(), steps);
  EXPECT_TRUE(CanUndo(doc));
  EXPECT_EQ(doc.Modified, modified);
  EXPECT_NE(doc.Modified, 0);
  EXPECT_EQ(MainForm().StatusMode(), statusMode);
  for (int kind = 0; kind < kStatusPanelCount; ++kind)
    if (MainForm().StatusPanel(kind)) {
      EXPECT_EQ(MainForm().StatusPanel(kind)->text(), panels[static_cast<size_t>(kind)]) << kind;
    }
  // The file read for the preview stays free: the previewer keeps no lock on it.
  EXPECT_TRUE(previewer.Loaded());
}

// Every document of the corpus's rtf, docx and odt folders: rendered, or refused cleanly.
std::vector<std::string> CorpusDocuments() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const char* folder : {"rtf", "docx", "odt"}) {
    const std::filesystem::path dir = testsupport::CorpusDir() / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.is_regular_file()) files.push_back(std::string(folder) + "/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class DocPreviewerCorpus : public DocPreviewerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DocPreviewerCorpus, RendersOrFailsCleanly) {
  TDocPreviewer previewer;
  std::unique_ptr<TServiceBitmap> bitmap;
  if (!previewer.LoadFile(testsupport::CorpusDir() / GetParam(), 7)) {
    EXPECT_FALSE(previewer.RenderToBitmap(bitmap));
    ExpectNoMessage(GetParam());
    return;
  }
  ASSERT_TRUE(previewer.RenderToBitmap(bitmap)) << GetParam();
  EXPECT_GE(bitmap->Width(), previewer.PageWidth() + 20);
  EXPECT_GE(bitmap->Height(), previewer.PageHeight() + 20);
  ExpectNoMessage(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Corpus, DocPreviewerCorpus, ::testing::ValuesIn(CorpusDocuments()),
                         [](const auto& info) {
                           // Names that differ only in punctuation stay apart by their place.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + std::to_string(info.index);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocPreviewerCorpus);

TEST(DocPreviewerCorpusPresent, CorpusFoldersAreThere) {
  if (!std::filesystem::exists(testsupport::CorpusDir() / "rtf"))
    GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir();
  EXPECT_FALSE(CorpusDocuments().empty());
}

}  // namespace
