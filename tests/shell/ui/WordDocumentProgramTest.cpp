// Word binary documents in the running program: a corpus document opens with its text in the
// main window, an encrypted one shows its message and opens nothing, and the Open dialog's
// preview shows a document's properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/DocFormats.h"
#include "files/rtf/RtfReaderSupport.h"
#include "shell/documents/DocFileFilters.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/documents/FilePreview.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/ExFileDialogProvider.h"
#include "shell/ui/FilePreviewPanel.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// Found before any test starts the program, which changes the current folder.
const fs::path kCorpusDoc = testsupport::CorpusDir() / "doc";

class WordDocumentProgramTest : public CommandFamiliesProgramTest {
protected:
  // A corpus document copied into the test's home; empty when the corpus is absent.
  fs::path CorpusCopy(const std::string& name) {
    const fs::path source = kCorpusDoc / name;
    if (!fs::exists(source)) return {};
    const fs::path copy = home / name;
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    return copy;
  }
};

TEST_F(WordDocumentProgramTest, ACorpusWordDocumentOpensWithItsText) {
  const fs::path file = CorpusCopy("test2.doc");
  if (file.empty()) GTEST_SKIP() << "no corpus folder " << kCorpusDoc;
  ASSERT_TRUE(Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary));
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->FormatId, kFormatWordBinary);
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < doc->StoryCount(stMain); ++i) pars.push_back(doc->ParAt(i));
  const std::string text = rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
  EXPECT_NE(text.find("This is a simple word document"), std::string::npos) << text.substr(0, 300);
  QTest::qWait(100);
  SaveShot("word-document-open.png");
}

// A Word 6/95 document whose text names no font and whose style sheet's standard font is
// Cyrillic opens with its Russian text.
TEST_F(WordDocumentProgramTest, AWord6DocumentInACyrillicCodePageOpensWithItsText) {
  const fs::path file = home / "word6-cyrillic.doc";
  fs::copy_file(testsupport::SourceDir() / "tests" / "data" / "doc" / "word6-cyrillic.doc", file);
  ASSERT_TRUE(Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary));
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->FormatId, kFormatWordBinary);
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < doc->StoryCount(stMain); ++i) pars.push_back(doc->ParAt(i));
  const std::string text = rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
  EXPECT_EQ(text.rfind("Съешь же ещё этих мягких булок", 0), 0u) << text.substr(0, 300);
}

TEST_F(WordDocumentProgramTest, AnEncryptedWordDocumentShowsItsMessageAndOpensNoWindow) {
  const fs::path file = CorpusCopy("password_password_cryptoapi.doc");
  if (file.empty()) GTEST_SKIP() << "no corpus folder " << kCorpusDoc;
  const int before = Documents().DocCount();
  const size_t shown = presenter.Shown.size();
  EXPECT_FALSE(Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary));
  EXPECT_EQ(Documents().DocCount(), before);
  ASSERT_EQ(presenter.Shown.size(), shown + 1);
  EXPECT_EQ(presenter.Shown.back().Text,
            "Document \"" + file.string() +
                "\" cannot be opened because Quillora does not support MS Word encrypted documents.");
}

TEST_F(WordDocumentProgramTest, TheOpenDialogsPreviewShowsAWordDocumentsProperties) {
  const fs::path file = CorpusCopy("documentProperties.doc");
  if (file.empty()) GTEST_SKIP() << "no corpus folder " << kCorpusDoc;
  Options().Internal.OpenDlgPreview = pmProperties;
  TExOpenDialog open;
  open.SetInitialDir(home.Path());
  // The program's document filters, with the Word documents' chosen.
  open.Filter = OpenDocFilter();
  open.FilterIndex = 1 + kFormatWordBinary;
  bool checked = false;
  std::function<void()> drive = [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(20, drive);
      return;
    }
    TFilePreviewPanel* panel = PreviewPanel(*dialog);
    EXPECT_NE(panel, nullptr);
    if (panel != nullptr) {
      panel->ShowFile(file.string());
      EXPECT_TRUE(panel->Loaded());
      const std::vector<TPreviewPropertyRow>& rows = panel->PropertyRows();
      EXPECT_EQ(rows.size(), 6u);
      if (!rows.empty()) {
        EXPECT_FALSE(rows[0].Value.empty()) << "the title";
      }
      QTest::qWait(50);
      EXPECT_TRUE(dialog->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/word-document-preview.png")));
      checked = true;
    }
    dialog->reject();
  };
  QTimer::singleShot(0, drive);
  open.Execute();
  EXPECT_TRUE(checked);
}

}  // namespace
