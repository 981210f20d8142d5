// Web pages in the real program: Save As Web Page from the File menu through the web save
// dialog and the Save As Web Page dialog writes the page and its pictures folder; Preview in
// Browser hands the written page to the desktop's browser; a copy offers formatted HTML.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/Options.h"
#include "document/Doc.h"
#include "editing/Selection.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ColorPal.h"
#include "shell/ui/EditColPalForm.h"
#include "shell/ui/SaveAsWebDialog.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"
#include "support/FileDialogAnswers.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// RTF picture data is written as hexadecimal text, so each byte becomes two lowercase digits:
// 0x89, the first byte of a PNG, gives "89". An empty array gives an empty string.
std::string HexOf(const QByteArray& bytes) {
  std::string hex;
  for (const char c : bytes) {
    char two[3];
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed; 0x89 would
    // then print as "ffffff89" and be cut to "ff" by the buffer, which has room for two digits and
    // the terminating null.
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    hex += two;
  }
  return hex;
}

// Encodes a plain 24 by 16 picture in memory, the size that OpenReport's RTF declares with
// \picw24\pich16. A colour for each picture keeps their bytes apart.
QByteArray PictureBytes(const char* format, QColor color) {
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

class WebPageProgramTest : public programtest::TProgramTest {
protected:
  WebPageProgramTest() : TProgramTest(1000, 700) {}

  // A report with bold text, a PNG and a JPEG picture.
  TDoc& OpenReport() {
    // Kept in the member before it goes into the RTF, so that a test can compare the saved picture
    // file with these very bytes.
    Jpeg = PictureBytes("JPG", Qt::blue);
    // The goal sizes are in twips, 1440 to the inch: 360 and 240 are 24 and 16 pixels at 96 dpi,
    // so the pictures are unscaled. The space after \b only ends the control word, and the PNG
    // stands before the JPEG, which fixes the numbers of the picture files written later.
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                            "\\pard Quarterly {\\b results} are in.\\par"
                            "\\pard {\\pict\\pngblip\\picw24\\pich16\\picwgoal360\\pichgoal240 " +
                            HexOf(PictureBytes("PNG", Qt::red)) +
                            "}{\\pict\\jpegblip\\picw24\\pich16\\picwgoal360\\pichgoal240 " + HexOf(Jpeg) + "}\\par}";
    const fs::path source = home.Path() / "Report.rtf";
    testsupport::WriteFileBytes(source, rtf);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void and this one returns
    // the document. The return below relies on the opened file becoming the active document.
    EXPECT_TRUE(DocDispatcherInstance()->OpenDocumentFile(source, 7, omOrdinary));
    QTest::qWait(30);
    return *DocDispatcherInstance()->ActiveDoc();
  }

  // The encoded JPEG of the report; empty until OpenReport has run.
  QByteArray Jpeg;
};

TEST_F(WebPageProgramTest, CtrlCOnABoldWordPutsHtmlHoldingTheBoldOnTheClipboard) {
  TDoc& doc = OpenReport();
  // "Quarterly " takes positions 0 to 9 of the first paragraph, so the seven letters of the bold
  // word run from 10 up to, but not including, 17.
  SetSelection(doc, 0, 10, 0, 17, 0);  // "results"
  TDocFormWidget* widget = DocFormWidgetOf(doc);
  ASSERT_NE(widget, nullptr);
  widget->Surface().setFocus();
  // The key is sent to the document's surface itself, so the test covers the way from the shortcut
  // to the clipboard and not just the copy command.
  QTest::keyClick(&widget->Surface(), Qt::Key_C, Qt::ControlModifier);
  QTest::qWait(20);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasHtml()) << data->formats().join(QStringLiteral(",")).toStdString();
  const std::string html = data->html().toStdString();
  EXPECT_NE(html.find("<b>results</b>"), std::string::npos) << html;
  EXPECT_EQ(html.find("Quarterly"), std::string::npos) << "only the selection is copied";
  // Plain text is offered beside the HTML, for programs that cannot take formatting.
  EXPECT_EQ(data->text().toStdString(), "results");
}

TEST_F(WebPageProgramTest, SaveAsWebPageFromTheFileMenuWritesThePageAndItsPictures) {
  OpenReport();
  QAction* item = MainForm().FindMenuAction(230);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());

  bool saveShown = false;
  bool formShown = false;
  // Both handlers are in place before the menu item is triggered, since a modal dialog holds up
  // the code that opened it until it is closed. The type in the template tells the two dialogs
  // apart.
  programtest::TOnNextModal<QFileDialog> saveDialog([&](QFileDialog& dialog) {
    saveShown = true;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Document As Web Page..."));
    dialog.setDirectory(QString::fromStdString(home.Path().string()));
    // "fileNameEdit" is the object name of the name box in Qt's own file dialog; a native dialog
    // has no such child, and the test then reports a failure instead of dereferencing null.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(QStringLiteral("Report.htm"));
    else
      ADD_FAILURE() << "the save dialog has no name box";
    // QFileDialog declares accept() as protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  programtest::TOnNextModal<TSaveAsWebDialog> pageDialog([&](TSaveAsWebDialog& form) {
    formShown = true;
    // The suggested title is the report's first paragraph without its closing full stop.
    EXPECT_EQ(form.TitleEdit()->text(), QStringLiteral("Quarterly results are in"));
    form.AuthorEdit()->setText(QStringLiteral("Ann Example"));
    // The fourth entry, or the last one if the box has fewer. Which colour that is does not matter
    // here, so the page is only checked for having a bgcolor at all.
    form.ColorBox()->setCurrentIndex(std::min(3, form.ColorBox()->count() - 1));
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-as-web-page.png")));
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
  });
  item->trigger();
  QTest::qWait(50);
  EXPECT_TRUE(saveShown);
  EXPECT_TRUE(formShown);

  const fs::path page = home.Path() / "Report.htm";
  ASSERT_TRUE(fs::exists(page));
  const std::string html = testsupport::ReadFileBytes(page);
  EXPECT_NE(html.find("<b>results</b>"), std::string::npos);
  EXPECT_NE(html.find("<meta name=\"Author\" content=\"Ann Example\">"), std::string::npos);
  EXPECT_NE(html.find("<title>Quarterly results are in</title>"), std::string::npos);
  EXPECT_NE(html.find("<body bgcolor="), std::string::npos) << "the colour chosen in the dialog";
  // Picture files are numbered in document order and keep the extension of their format; the links
  // are relative to the page, so page and folder can be moved together.
  EXPECT_NE(html.find("src=\"Report_files/Img000001.png\""), std::string::npos) << html;
  EXPECT_NE(html.find("src=\"Report_files/Img000002.jpg\""), std::string::npos) << html;
  EXPECT_TRUE(fs::exists(home.Path() / "Report_files" / "Img000001.png"));
  // The JPEG keeps its own bytes.
  EXPECT_EQ(testsupport::ReadFileBytes(home.Path() / "Report_files" / "Img000002.jpg"), Jpeg.toStdString());
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(WebPageProgramTest, PreviewInBrowserHandsTheWrittenPageToTheBrowser) {
  OpenReport();
  // The desktop's browser, recorded: what it is asked to show.
  QTextBrowser browser;
  // A local file is opened through the "file" scheme, so the URL lands in the browser's setSource
  // slot and no real browser starts.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "setSource");
  bool formShown = false;
  programtest::TOnNextModal<QFileDialog> saveDialog([&](QFileDialog& dialog) {
    dialog.setDirectory(QString::fromStdString(home.Path().string()));
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(QStringLiteral("Preview.htm"));
    else
      ADD_FAILURE() << "the save dialog has no name box";
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  programtest::TOnNextModal<TSaveAsWebDialog> pageDialog([&](TSaveAsWebDialog& form) {
    formShown = true;
    QTest::mouseClick(form.PreviewButton(), Qt::LeftButton);
    // The dialog is dismissed without saving, so the page written for the preview is the only one
    // this run may produce.
    QMetaObject::invokeMethod(&form, "reject");
  });
  CommandDispatcher().ExecuteCommand(230);
  QTest::qWait(50);
  // The handler is registered for the whole process while the browser is a local of this test, so
  // it is taken back before the first ASSERT below could leave the function.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_TRUE(formShown);
  const QUrl shown = browser.source();
  ASSERT_TRUE(shown.isLocalFile()) << shown.toString().toStdString();
  EXPECT_EQ(fs::path(shown.toLocalFile().toStdString()).filename(), "Preview.htm");
  // Written into a private folder of its own, never beside the document; cancelled, no page there.
  EXPECT_NE(fs::path(shown.toLocalFile().toStdString()).parent_path(), home.Path());
  EXPECT_FALSE(fs::exists(home.Path() / "Preview.htm"));
}

TEST_F(WebPageProgramTest, TheDialogsButtonsChangeThePageFileThePicturesFolderAndTheBackground) {
  OpenReport();
  const fs::path backdrop = home.Path() / "backdrop.png";
  // Yellow, unlike the report's red and blue pictures, so the byte comparison at the end can only
  // match the background.
  testsupport::WriteFileBytes(backdrop, PictureBytes("PNG", Qt::yellow).toStdString());
  // Saving from the dialog changes these options, so they are kept here and put back at the end.
  const TSaveAsWebOptions before = Options().SaveAsWeb;

  programtest::TOnNextModal<QFileDialog> saveDialog(
      [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, (home.Path() / "First.htm").string()); });
  bool formShown = false;
  programtest::TOnNextModal<TSaveAsWebDialog> pageDialog([&](TSaveAsWebDialog& form) {
    formShown = true;
    auto* change = form.findChild<QPushButton*>(QStringLiteral("ChangeFileNameBtn"));
    auto* browse = form.findChild<QPushButton*>(QStringLiteral("BrowsePictBtn"));
    auto* clear = form.findChild<QPushButton*>(QStringLiteral("ClearPictBtn"));
    auto* picture = form.findChild<QLineEdit*>(QStringLiteral("PictEdit"));
    ASSERT_TRUE(change && browse && clear && picture);
    EXPECT_EQ(fs::path(form.FileNameEdit()->text().toStdString()).filename(), "First.htm");

    // "..." asks for the page file again.
    {
      // This handler lives only in the inner block, so it serves the one file dialog that the
      // click opens.
      programtest::TOnNextModal<QFileDialog> again(
          [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, (home.Path() / "Second.htm").string()); });
      QTest::mouseClick(change, Qt::LeftButton);
    }
    EXPECT_EQ(fs::path(form.FileNameEdit()->text().toStdString()), home.Path() / "Second.htm");

    form.KeywordsEdit()->setText(QStringLiteral("quarter, results"));
    ASSERT_TRUE(form.SeparateFolderBox()->isChecked());
    // A click toggles the box, hence the check above that it starts ticked. Without a separate
    // folder the pictures go beside the page.
    QTest::mouseClick(form.SeparateFolderBox(), Qt::LeftButton);
    EXPECT_FALSE(form.SeparateFolderBox()->isChecked());

    // No picture yet: Clear has nothing to clear.
    EXPECT_EQ(picture->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(clear->isEnabled());
    // Used twice: once to have a picture for Clear to remove, and again so that one is set when
    // the page is saved.
    const auto choosePicture = [&] {
      programtest::TOnNextModal<QFileDialog> chooser(
          [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, backdrop.string()); });
      QTest::mouseClick(browse, Qt::LeftButton);
    };
    choosePicture();
    EXPECT_EQ(picture->text().toStdString(), backdrop.string());
    EXPECT_TRUE(clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(picture->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(clear->isEnabled());
    choosePicture();
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-as-web-page-background.png")));
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(230);
  QTest::qWait(50);
  ASSERT_TRUE(formShown);

  // The page went to the file chosen second; its pictures lie beside it, the background first.
  EXPECT_FALSE(fs::exists(home.Path() / "First.htm"));
  const fs::path page = home.Path() / "Second.htm";
  ASSERT_TRUE(fs::exists(page));
  EXPECT_FALSE(fs::exists(home.Path() / "Second_files"));
  const std::string html = testsupport::ReadFileBytes(page);
  EXPECT_NE(html.find("<meta name=\"keywords\" content=\"quarter, results\">"), std::string::npos) << html;
  // The background takes number 1, which moves the report's PNG from 1 to 2 and its JPEG from 2 to
  // 3. The links carry no folder name.
  EXPECT_NE(html.find("background=\"Img000001.png\""), std::string::npos) << html;
  EXPECT_NE(html.find("src=\"Img000002.png\""), std::string::npos) << html;
  EXPECT_NE(html.find("src=\"Img000003.jpg\""), std::string::npos) << html;
  EXPECT_EQ(testsupport::ReadFileBytes(home.Path() / "Img000001.png"), testsupport::ReadFileBytes(backdrop));
  // What the dialog set is kept for the next page.
  EXPECT_FALSE(Options().SaveAsWeb.SepFldr);
  EXPECT_EQ(Options().SaveAsWeb.KWrds, "quarter, results");
  Options().SaveAsWeb = before;
}

// The background colour box drops the colour palette down instead of a list: "(None)" on its top
// button, the palette's colours below; the colour chosen shows as a swatch across the box and
// becomes the page's background.
TEST_F(WebPageProgramTest, TheBackgroundColourBoxDropsThePaletteDownAndItsChoiceColoursThePage) {
  OpenReport();
  // The whole set of options is copied, because both the palette and the web page settings change
  // in this test.
  const TOptions kept = Options();
  Options().Colors.Palette.clear();  // the 40 built-in colours: Red is the 17th
  // The value for no background has only the top bit set, which does not fit a positive int32_t,
  // so it is cast; the box gives it back unsigned.
  Options().SaveAsWeb.BkClr = static_cast<int32_t>(0x80000000u);
  programtest::TOnNextModal<QFileDialog> saveDialog(
      [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, (home.Path() / "Red.htm").string()); });
  bool formShown = false;
  programtest::TOnNextModal<TSaveAsWebDialog> pageDialog([&](TSaveAsWebDialog& form) {
    formShown = true;
    // The checks run in a lambda of their own: a failed ASSERT leaves only that lambda, and the
    // Save click after it still closes the modal dialog.
    [&] {
      TColorPalComboBox& box = *form.ColorBox();
      EXPECT_EQ(box.Color(), 0x80000000u) << "no background yet";
      QTest::mouseClick(&box, Qt::LeftButton);
      QApplication::processEvents();
      TColorPalForm& palette = box.PaletteForm();
      ASSERT_TRUE(palette.isVisible()) << "the palette drops down";
      // Both heights are in screen coordinates: the palette is a top-level window, and the box's
      // lower edge is mapped to the screen. One pixel of overlap is allowed.
      EXPECT_GE(palette.y(), box.mapToGlobal(QPoint(0, box.height())).y() - 1) << "below the box";
      const std::vector<QToolButton*>& buttons = palette.Palette().Buttons();
      ASSERT_EQ(buttons.size(), 41u) << "(None) and the 40 colours";
      EXPECT_TRUE(buttons[0]->isChecked()) << "(None) is the value shown";
      // Button 0 is "(None)", so the 17th colour, Red, has index 17.
      QTest::mouseClick(buttons[17], Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_FALSE(palette.isVisible()) << "a choice closes the palette";
      // Red is held in the lowest byte, so pure red is 0x0000FF here, while QColor below takes red
      // as its first argument.
      EXPECT_EQ(box.Color(), 0x0000FFu);
      // The chosen colour's swatch reaches across the box.
      const QImage shown = box.grab().toImage();
      // The middle pixel is red only if the swatch fills the box; a small swatch at the edge would
      // miss it.
      EXPECT_EQ(shown.pixelColor(box.width() / 2, box.height() / 2), QColor(0xFF, 0, 0));
      QTest::mouseClick(&box, Qt::LeftButton);
      QApplication::processEvents();
      ASSERT_TRUE(palette.isVisible());
      EXPECT_TRUE(palette.Palette().Buttons()[17]->isChecked()) << "the palette opens at the colour shown";
      // "Customize..." edits the palette the box offers: Black taken out.
      auto* customize = palette.Palette().findChild<QToolButton*>(QStringLiteral("CustomizeColors"));
      ASSERT_NE(customize, nullptr);
      ASSERT_TRUE(customize->isEnabled());
      const int offered = box.count();
      programtest::TOnNextModal<TEditColPalFrm> editor([](TEditColPalFrm& dialog) {
        // Black is the first row of the list.
        dialog.List().setCurrentRow(0);
        QTest::mouseClick(dialog.DeleteButton, Qt::LeftButton);
        dialog.accept();
      });
      customize->click();
      QApplication::processEvents();
      EXPECT_EQ(box.count(), offered - 1) << "Black is offered no more";
      // With Black gone, Red moves from the 17th place to the 16th, so the box has to hold on to
      // the colour itself and not to its position.
      EXPECT_EQ(box.Color(), 0x0000FFu) << "the colour shown stays";
      palette.HidePalette();
    }();
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(230);
  QTest::qWait(50);
  ASSERT_TRUE(formShown);
  const std::string html = testsupport::ReadFileBytes(home.Path() / "Red.htm");
  // The colour is written by its HTML name, without quotes. A failure shows only the first 600
  // characters of the page.
  EXPECT_NE(html.find("<body bgcolor=red>"), std::string::npos) << html.substr(0, 600);
  Options() = kept;
}

}  // namespace
