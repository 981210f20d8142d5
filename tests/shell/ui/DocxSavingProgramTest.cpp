// Saving as DOCX in the real program: Save As with the DOCX type writes the package the dialog
// names, opening it brings the same text and formatting back, and Ctrl+S after an edit writes
// the package again. Save As Zip packs the document the same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ProgramTestSupport.h"
#include "core/Memory.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocCompare.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/Selection.h"
#include "files/DocLoadTarget.h"
#include "files/LoadFakes.h"
#include "files/DocOpening.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "formats/zip/UnpackedZip.h"
#include "platform/FakeFileService.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

// Drives saving through the running main form and then judges the result by the bytes on disk. One
// test types and formats text, saves it as a package, closes it, opens it again and saves an edit;
// a copy made just after the first save is the reference for the reopened document. The other
// writes an archive and reads back its one entry. In both, the answer to the file dialog is set up
// before the command that opens the dialog runs.
class DocxSavingProgramTest : public programtest::TProgramTest {
protected:
  // An ASSERT that fails here ends just this helper, not the test that called it, so the callers
  // check the outcome themselves.
  static void Name(QFileDialog& dialog, const fs::path& folder, const std::string& name) {
    dialog.setDirectory(QString::fromStdString(folder.string()));
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(QString::fromStdString(name));
  }
  // The document's main part in the file, read as it lies on disk.
  static std::string MainPartOf(const fs::path& file) {
    TFakeFileService files;
    // The bytes are copied under a made-up path, so each call takes a fresh snapshot of the file
    // and calls before and after a save can be compared.
    files.AddFile("/package", testsupport::ReadFileBytes(file));
    TFileOpenResult opened = files.OpenReadOnly("/package");
    if (!opened.File) return {};
    TUnpackedZip zip(*opened.File);
    std::string text;
    zip.ReadEntry("word/document.xml", text);
    return text;
  }
  // A copy of the document made through RTF in memory, which keeps everything.
  static std::unique_ptr<TDoc> CopyOf(TDoc& doc) {
    TMemory memory;
    TDocSavingOptions options;
    options.ToMemory = 1;
    options.Memory = &memory;
    options.Flags = sfCopy;
    options.Range = MainTextRange(doc);
    // A failed write and a failed load both end in null, which the caller has to check before
    // using the copy.
    if (WriteDocument(doc, options, TSaveServices{}) != srSaved) return nullptr;
    auto copy = std::make_unique<TDoc>(true);
    TFakeFileService files;
    loadfakes::TScriptedUi ui;
    TLoadServices services;
    services.Files = &files;
    services.Ui = &ui;
    TDocLoadTarget target(*copy);
    TDocOpeningOptions open;
    open.Source = kSourceMemory;
    open.Format = kFormatRtf;
    // No file of this name is added to the fake service: the source is memory, so the content
    // comes from the buffer below.
    open.FileName = "/copy.rtf";
    // The buffer points into the local memory object, which therefore has to live until the load
    // has returned.
    open.Buffer = reinterpret_cast<const char*>(memory.Data());
    open.BufferSize = memory.Size();
    if (!LoadDocument(target, open, services)) return nullptr;
    return copy;
  }
};

TEST_F(DocxSavingProgramTest, SaveAsDocxOpensAgainAsTheSameDocumentAndCtrlSWritesItAgain) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  widget->Surface().setFocus();
  QTest::keyClicks(&widget->Surface(), "Quarterly report");
  QTest::keyClick(&widget->Surface(), Qt::Key_Return);
  QTest::keyClicks(&widget->Surface(), "Sales rose in every region.");
  // "Quarterly" has nine letters, so the selection runs from 0 to 9 and covers characters 0 to 8,
  // ending before the space.
  SetSelection(*doc, 0, 0, 0, 9, 0);
  QTest::keyClick(&widget->Surface(), Qt::Key_B, Qt::ControlModifier);
  QTest::qWait(20);
  TCharFormat attrs;
  GetCharAttrsAt(*doc, TDocPos{0, 1, 0, 0}, attrs);
  ASSERT_EQ(attrs[csBold], 1) << "Ctrl+B made the first word bold";

  const fs::path target = home / "report.docx";
  bool shown = false;
  AnswerNextFileDialog(
      [&](QFileDialog& dialog) {
        dialog.selectNameFilter(QStringLiteral("MS Word DOCX (*.docx)"));
        Name(dialog, home.Path(), "report.docx");
      },
      "docx-save-as-dialog.png", &shown);
  CommandDispatcher().ExecuteCommand(200);
  QTest::qWait(50);
  // Tells a dialog that never opened from a save that failed, which the next check reports with
  // the first message shown.
  ASSERT_TRUE(shown);
  ASSERT_TRUE(fs::exists(target)) << (presenter.Shown.empty() ? "" : presenter.Shown.front().Text);
  // Zip archives start with these two letters, so a file written in another format under the .docx
  // name fails here.
  EXPECT_EQ(testsupport::ReadFileBytes(target).substr(0, 2), "PK");
  EXPECT_EQ(doc->FileName, target);
  EXPECT_EQ(doc->Modified, 0);
  // The reference is taken while the document is still open; after the close below the old pointer
  // is not used again.
  const std::unique_ptr<TDoc> expected = CopyOf(*doc);
  ASSERT_NE(expected, nullptr);

  // Closed (File > Close), and opened again through File > Open.
  const auto isOpen = [&] {
    // Looks for the file name and not the document's address, so it works after the document has
    // been closed.
    for (const auto& entry : DocDispatcherInstance()->Docs())
      if (entry->Doc->FileName == target) return true;
    return false;
  };
  CommandDispatcher().ExecuteCommand(140);
  QTest::qWait(50);
  ASSERT_FALSE(isOpen());
  // The Open dialog is not built yet: the file goes where its choice would, the dispatcher's open.
  ASSERT_TRUE(DocDispatcherInstance()->OpenDocumentFile(target, kFormatDetect, omOrdinary));
  QTest::qWait(100);
  TDoc* opened = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->FileName, target);
  // An empty result means no difference. The reference went through RTF and the reopened document
  // through DOCX, so a loss in either shows here.
  EXPECT_EQ(CompareDocs(*expected, *opened), "");
  GetCharAttrsAt(*opened, TDocPos{0, 1, 0, 0}, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  // Character 11 is the first "e" of "report", past the selected word, so the bold must not have
  // spread.
  GetCharAttrsAt(*opened, TDocPos{0, 11, 0, 0}, attrs);
  EXPECT_EQ(attrs[csBold], 0);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/docx-reopened-program.png")));

  // An edit, then Ctrl+S writes the package again.
  TDocFormWidget* openedWidget = DocFormWidgetOf(*opened);
  ASSERT_NE(openedWidget, nullptr);
  openedWidget->Surface().setFocus();
  QTest::keyClick(&openedWidget->Surface(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&openedWidget->Surface(), " Costs fell.");
  ASSERT_EQ(opened->Modified, 1);
  // The sentence is not on disk yet, so finding it after Ctrl+S proves that the file was written
  // again.
  EXPECT_EQ(MainPartOf(target).find("Costs fell."), std::string::npos);
  QTest::keyClick(&openedWidget->Surface(), Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(opened->Modified, 0);
  const std::string part = MainPartOf(target);
  // The match needs old and new text side by side with no tag between them, so the typed words
  // must join the existing run.
  EXPECT_NE(part.find("Sales rose in every region. Costs fell."), std::string::npos) << part;
  EXPECT_NE(part.find("<w:b/>"), std::string::npos) << part;
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/docx-saved-again-program.png")));
}

// File > Save As Zip: the archive the dialog names holds the document, and the status bar shows
// the progress of zipping it under its name and ends full.
TEST_F(DocxSavingProgramTest, SaveAsZipShowsTheProgressOfEachFileAndWritesTheArchive) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  widget->Surface().setFocus();
  QTest::keyClicks(&widget->Surface(), "Packed for the mail.");
  // Bar and status text are cleared first, so the values checked below come from this command.
  MainForm().ProgressBar().setValue(0);
  MainForm().SetStatusText("");

  const fs::path target = home / "docs.zip";
  bool shown = false;
  AnswerNextFileDialog([&](QFileDialog& dialog) { Name(dialog, home.Path(), "docs.zip"); }, "zip-save-dialog.png", &shown);
  CommandDispatcher().ExecuteCommand(202);
  QTest::qWait(50);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(fs::exists(target)) << (presenter.Shown.empty() ? "" : presenter.Shown.front().Text);
  // The document was not saved under a chosen name; whatever name it carries must appear both in
  // the status text and as the archive's entry.
  const std::string own = doc->FileName.filename().string();
  EXPECT_EQ(MainForm().GetStatusText(), "Zipping file \"" + own + "\" ...");
  EXPECT_EQ(MainForm().ProgressBar().value(), MainForm().ProgressBar().maximum()) << "ended full";
  TFakeFileService files;
  files.AddFile("/archive", testsupport::ReadFileBytes(target));
  TFileOpenResult opened = files.OpenReadOnly("/archive");
  ASSERT_TRUE(opened.File);
  TUnpackedZip zip(*opened.File);
  ASSERT_EQ(zip.Count(), 1);
  EXPECT_EQ(zip.Name(0), own);
  std::string bytes;
  ASSERT_TRUE(zip.ReadEntry(own, bytes));
  // Searches the unpacked bytes as they are, so the typed sentence must stand in them unbroken.
  EXPECT_NE(bytes.find("Packed for the mail."), std::string::npos);
}

}  // namespace
