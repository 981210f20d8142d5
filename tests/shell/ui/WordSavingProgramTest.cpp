// Saving as a Word 97-2003 document in the real program: Save As with the type "MS Word DOC"
// writes report.doc through the program's own save dialog, and Ctrl+S after an edit writes it
// again in the same format.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/rtf/RtfReaderSupport.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "formats/CompoundFile.h"
#include "platform/ByteOrder.h"
#include "platform/FakeFileService.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "shell/ui/MainForm.h"
#include "ProgramTestSupport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The main text of a written Word file, read from its piece table (8-bit text as Latin-1);
// empty when the file is no Word file.
std::u16string WordMainText(const fs::path& file) {
  // The document holds its file locked: read a copy of its bytes.
  TFakeFileService files;
  files.AddFile("/copy.doc", testsupport::ReadFileBytes(file));
  TFileOpenResult opened = files.OpenReadOnly("/copy.doc");
  if (!opened.File) return {};
  TCompoundFile storage(*opened.File);
  if (!storage.Open()) return {};
  const auto stream = [&](const std::u16string& name) {
    const int entry = storage.FindStream(name);
    std::vector<uint8_t> bytes(entry >= 0 ? static_cast<size_t>(storage.Entry(entry).Size) : 0);
    if (entry >= 0) storage.ReadStream(entry, 0, bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
  };
  const std::vector<uint8_t> word = stream(u"WordDocument");
  const std::vector<uint8_t> table = stream(u"1Table");
  if (word.size() < 1536 || ReadLE16(word.data()) != 0xA5EC) return {};
  const uint32_t fcClx = ReadLE32(word.data() + 0x1A2);
  if (fcClx + 21 > table.size()) return {};
  const uint32_t ccpText = ReadLE32(word.data() + 0x4C);
  const uint32_t fc = ReadLE32(table.data() + fcClx + 15);
  std::u16string text;
  for (uint32_t cp = 0; cp < ccpText; ++cp) {
    if (fc & 0x40000000u) {
      const uint32_t at = (fc & ~0x40000000u) / 2 + cp;
      if (at < word.size()) text += static_cast<char16_t>(word[at]);
    } else if (fc + 2 * cp + 1 < word.size()) {
      text += static_cast<char16_t>(ReadLE16(word.data() + fc + 2 * cp));
    }
  }
  return text;
}

// True when a main-text paragraph of the document holds a record of the code.
bool MainTextHolds(const TDoc& doc, uint8_t code) {
  for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) {
    TStreamWalker walker(doc.ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == code) return true;
  }
  return false;
}

class WordSavingProgramTest : public programtest::TProgramTest {
protected:
  // Answers the modal dialogs of one save as a person would: the save dialog gets the type and
  // the name; any other dialog (the document properties offered before a first save) is
  // accepted as it stands.
  void AnswerSaveDialogs(const QString& filter, const QString& name) {
    FAnswer = [=, this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        if (++FIdle < 100) QTimer::singleShot(30, [this] { FAnswer(); });
        return;
      }
      FIdle = 0;
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        FSaveTitle = dialog->windowTitle().toStdString();
        FFilters = dialog->nameFilters();
        dialog->selectNameFilter(filter);
        dialog->setDirectory(QString::fromStdString(home.Path().string()));
        if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(name);
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/word-save-as-dialog.png")));
        QMetaObject::invokeMethod(dialog, "accept");
        return;
      }
      FOtherDialogs.push_back(modal->windowTitle().toStdString());
      if (auto* other = qobject_cast<QDialog*>(modal)) QMetaObject::invokeMethod(other, "accept");
      QTimer::singleShot(30, [this] { FAnswer(); });
    };
    QTimer::singleShot(30, [this] { FAnswer(); });
  }

  std::function<void()> FAnswer;
  std::string FSaveTitle;
  QStringList FFilters;
  std::vector<std::string> FOtherDialogs;
  int FIdle = 0;
};

TEST_F(WordSavingProgramTest, SaveAsWordWritesTheFileAndCtrlSWritesItAgain) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TTypeTextArgs typing;
  typing.Text = u"Quarterly report: sales grew.";
  ExecuteCommand(*doc, typing);
  QTest::qWait(20);

  AnswerSaveDialogs(QStringLiteral("MS Word DOC (*.doc)"), QStringLiteral("report.doc"));
  CommandDispatcher().ExecuteCommand(200);  // File > Save Document As
  QTest::qWait(50);
  const fs::path report = home / "report.doc";
  ASSERT_TRUE(fs::exists(report)) << "save dialog: " << FSaveTitle;
  EXPECT_TRUE(FFilters.contains(QStringLiteral("MS Word DOC (*.doc)")));
  EXPECT_EQ(WordMainText(report), u"Quarterly report: sales grew.\r");
  EXPECT_EQ(doc->FormatId, 1) << "the document is a Word document now";
  EXPECT_EQ(doc->Modified, 0);
  EXPECT_EQ(doc->FileName, report);
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;

  // An edit, then Ctrl+S in the document window: written again, as a Word file, no dialog.
  TTypeTextArgs more;
  more.Text = u" Costs fell.";
  ExecuteCommand(*doc, more);
  EXPECT_NE(doc->Modified, 0);
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  widget->Surface().setFocus();
  QTest::keyClick(&widget->Surface(), Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(WordMainText(report), u"Quarterly report: sales grew. Costs fell.\r");
  EXPECT_EQ(doc->Modified, 0);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/word-saved-program.png")));

  // File > Open (Ctrl+O) of a copy of the written file: our Word reader shows the same text.
  const fs::path again = home / "copies" / "report-again.doc";
  fs::create_directories(again.parent_path());
  fs::copy_file(report, again);
  TDoc* opened = OpenCopyWithCtrlO(again);
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, doc);
  EXPECT_EQ(opened->FormatId, 1);
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < opened->StoryCount(stMain); ++i) pars.push_back(opened->ParAt(i));
  EXPECT_EQ(rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars)), "Quarterly report: sales grew. Costs fell.");
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/word-reopened-program.png")));
}

// A document holding an embedded object, saved as a Word file: before it writes, the save names
// what the file cannot keep (the object goes in as its picture); the file read back shows the
// picture where the object was.
TEST_F(WordSavingProgramTest, SavingAnEmbeddedObjectAsWordNamesTheLossAndKeepsItsPicture) {
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  const fs::path source = home / "sources" / "chart.rtf";
  fs::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi Before {\\object\\objemb{\\*\\objclass Paint.Picture}\\objw720\\objh480"
                                      "{\\*\\objdata 01020304}{\\result{\\pict\\pngblip\\picwgoal720\\pichgoal480 " +
                                          png.toHex().toStdString() + "}}} after.\\par}");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(MainTextHolds(*doc, rcObject)) << "the RTF file's object is an embedded object";

  presenter.Click(mbkYes);  // "Yes" saves in the format chosen
  AnswerSaveDialogs(QStringLiteral("MS Word DOC (*.doc)"), QStringLiteral("chart.doc"));
  CommandDispatcher().ExecuteCommand(200);  // File > Save Document As
  QTest::qWait(50);
  const fs::path saved = home / "chart.doc";
  ASSERT_TRUE(fs::exists(saved)) << "save dialog: " << FSaveTitle;
  const auto warning = std::find_if(presenter.Shown.begin(), presenter.Shown.end(), [](const TMessageRequest& shown) {
    return shown.Text.find("contains formatting which will be lost") != std::string::npos;
  });
  ASSERT_NE(warning, presenter.Shown.end()) << "the save names what the Word file loses";
  EXPECT_NE(warning->Text.find("The following formatting will be lost:\r\r\n* Embedded objects (saved as pictures).\r"),
            std::string::npos)
      << warning->Text;
  EXPECT_EQ(warning->Text.find("highlight"), std::string::npos) << warning->Text;
  EXPECT_EQ(doc->FormatId, 1);
  EXPECT_EQ(WordMainText(saved).substr(0, 7), u"Before ");

  // Read back: the picture stands where the object was.
  const fs::path again = home / "copies" / "chart-again.doc";
  fs::create_directories(again.parent_path());
  fs::copy_file(saved, again);
  TDoc* opened = OpenCopyWithCtrlO(again);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(MainTextHolds(*opened, rcPicture));
  EXPECT_FALSE(MainTextHolds(*opened, rcObject));
  KeepPicture(MainForm(), "word-saved-object-program.png");
}

}  // namespace
