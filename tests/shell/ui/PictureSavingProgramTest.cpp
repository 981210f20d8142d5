// Saving pictures and clips in the real program, through its own file dialogs: Save Picture As
// writes a metafile picture as the PNG the dialog names, played into pixels; Add To Clip Library
// saves a selected sentence under the name the dialog proposes in the library's folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "files/WmfWriter.h"
#include "pictures/PngImage.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "ProgramTestSupport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the two picture and clip saving commands through their modal file dialogs and judges the
// result by the files left on disk. Each test prepares a document, selects part of it, registers a
// dialog handler with the fixture and then executes the command by number. The handler inspects or
// fills the dialog, after which the fixture takes a screenshot and accepts it. The handler has to
// be registered before the command, because a timer runs it once the dialog is up.
class PictureSavingProgramTest : public programtest::TProgramTest {
protected:
  // Finds the edit by the object name that Qt's own widget-based dialog gives it; a native
  // platform dialog has no such child.
  static QLineEdit& NameBox(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(name, nullptr);
    return *name;
  }

};

TEST_F(PictureSavingProgramTest, SavePictureAsPlaysAMetafileIntoThePngTheDialogNames) {
  // A document whose one picture is a Windows metafile of a red left and a blue right half.
  TDecodedPicture pixels(40, 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      // Four bytes a pixel, row by row, in the order blue, green, red, alpha: x = 20, y = 1 starts
      // at byte 240 and gets FF 00 00 FF, opaque blue.
      uint8_t* pixel = &pixels.Pixels[static_cast<size_t>(y * 40 + x) * 4];
      pixel[0] = x < 20 ? 0x00 : 0xFF;
      pixel[1] = 0x00;
      pixel[2] = x < 20 ? 0xFF : 0x00;
      pixel[3] = 0xFF;
    }
  std::vector<uint8_t> wmf;
  ASSERT_TRUE(BitmapToWindowsMetafile(pixels, wmf));
  std::string hex;
  for (const uint8_t b : wmf) {
    // Two digits and the terminator. The padding keeps 0x0A as "0a"; a lost zero would shift every
    // digit after it.
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  const fs::path source = home / "drawing.rtf";
  // The goal size of 600 by 300 twips is 40 by 20 pixels at 96 dpi, and 1058 by 529 is the same
  // size in hundredths of a millimetre.
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi {\\pict\\wmetafile8\\picw1058\\pich529\\picwgoal600\\pichgoal300 " +
                                          hex + "}\\par}");
  ASSERT_TRUE(DocDispatcherInstance()->OpenDocumentFile(source, 7, omOrdinary));
  TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
  ASSERT_EQ(doc.ObjectCount(), 1);
  ASSERT_EQ(doc.ObjectAt(0)->Image->Kind, pkMetafile);
  SetSelection(doc, 0, 0, 0, 1, 0);
  QTest::qWait(20);

  const fs::path target = home / "saved.png";
  bool shown = false;
  AnswerNextFileDialog(
      [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Picture As"));
        EXPECT_EQ(dialog.nameFilters().size(), 7);
        dialog.selectNameFilter(QStringLiteral("PNG Picture (*.png)"));
        // The name typed next is relative, so it lands on target only with the dialog in this
        // folder.
        dialog.setDirectory(QString::fromStdString(home.Path().string()));
        NameBox(dialog).setText(QStringLiteral("saved.png"));
      },
      "save-picture-as.png", &shown);
  CommandDispatcher().ExecuteCommand(3700);
  EXPECT_TRUE(shown);
  ASSERT_TRUE(fs::exists(target));
  const std::string bytes = testsupport::ReadFileBytes(target);
  TPNGImage png;
  png.LoadFromStream(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // Keeps the two samples below, one pixel in from either edge, in different halves whatever size
  // the metafile was played at.
  ASSERT_GT(png.Width(), 4);
  const int32_t middle = png.Height() / 2;
  EXPECT_EQ(png.PixelColor(1, middle), 0xFF0000u);  // 0xRRGGBB: red on the left
  EXPECT_EQ(png.PixelColor(png.Width() - 2, middle), 0x0000FFu);
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;
}

TEST_F(PictureSavingProgramTest, AddToClipLibraryProposesTheSentenceInTheLibrary) {
  CommandDispatcher().ExecuteCommand(100);
  TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
  TTypeTextArgs typing;
  typing.Text = u"Kind regards from the office. More text";
  ExecuteCommand(doc, typing);
  // Offset 29 lies just after the full stop, leaving " More text" unselected.
  SetSelection(doc, 0, 0, 0, 29, 0);
  QTest::qWait(20);
  const fs::path library = TFileCommandExecutor::ClipLibraryFolder();
  bool shown = false;
  QString proposed;
  AnswerNextFileDialog(
      [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add To Clip Library"));
        // Only read, never changed, so accepting the dialog saves under the proposed name.
        proposed = NameBox(dialog).text();
      },
      "add-to-clip-library.png", &shown);
  CommandDispatcher().ExecuteCommand(5250);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(proposed.startsWith(QStringLiteral("Kind regards from the office"))) << proposed.toStdString();
  // The clip went where the dialog proposed: somewhere in the library, under that name.
  bool found = false;
  std::error_code error;
  // Searches subfolders too. The error code replaces exceptions, so an unreadable library ends the
  // loop and fails on found.
  for (fs::recursive_directory_iterator it(library, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string() == proposed.toStdString()) {
      found = true;
      const std::string saved = testsupport::ReadFileBytes(it->path());
      EXPECT_NE(saved.find("Kind regards from the office"), std::string::npos);
      // Shows that the selection was saved and not the whole document.
      EXPECT_EQ(saved.find("More text"), std::string::npos);
    }
  EXPECT_TRUE(found) << (library / proposed.toStdString());
}

}  // namespace
