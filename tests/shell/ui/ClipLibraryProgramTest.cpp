// The clip library in the real program: a library the test makes in the data folder of its home,
// searched by the clip chooser that typed clip keys open.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "pictures/PngImage.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/SpellingLink.h"
#include "support/TestSupport.h"
#include "window/ClipLibrary.h"
#include "window/DocFormServices.h"
#include "window/ui/ClipChooserForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

// A PNG of the size in one colour (0xRRGGBB).
std::string ColouredPng(int32_t width, int32_t height, uint32_t rgb) {
  TPNGImage png;
  png.SetFormat(width, height, 24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) png.SetPixel(x, y, rgb);
  std::vector<uint8_t> bytes;
  png.SaveToStream(bytes);
  return std::string(bytes.begin(), bytes.end());
}

class ClipLibraryProgramTest : public programtest::TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    Folder = ClipLibrary().Folder();
    Write("Images/Star.png", ColouredPng(80, 40, 0xCC2020));
    Write("Images/Stamp.png", ColouredPng(20, 20, 0x2020CC));
    Write("Text/Standard letter.rtf", "{\\rtf1\\ansi Dear Sir,\\par}");
    Options().ClipLib.ReplaceAsYouType = true;
  }
  void TearDown() override {
    Options().ClipLib.ReplaceAsYouType = false;
    std::error_code error;
    fs::remove_all(Folder, error);
    TProgramTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path file = fs::path(Folder) / relative;
    fs::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, bytes);
  }
  // Types into a new document's window; the chooser's pop-up when it shows.
  TClipChooserForm* TypeInNewDocument(const char* text) {
    CommandDispatcher().ExecuteCommand(100);
    QTest::qWait(50);
    TDocFormWidget* widget = DocFormWidgetOf(ActiveDocument());
    if (!widget) return nullptr;
    widget->Surface().setFocus();
    QTest::keyClicks(&widget->Surface(), text);
    QApplication::processEvents();
    auto* link = dynamic_cast<TSpellingLink*>(&TypingHelpers());
    TClipChooserForm* form = link ? link->ClipChooserForm() : nullptr;
    return form && form->isVisible() ? form : nullptr;
  }
  void KeepWithPopup(QWidget& popup, const char* name) {
    QImage shot = MainForm().grab().toImage();
    {
      QPainter painter(&shot);
      painter.drawPixmap(MainForm().mapFromGlobal(popup.pos()), popup.grab());
    }
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  std::string Folder;
};

// Typed clip keys search the library the program keeps in the data folder: a clip key lists the
// clips of every folder, those of the Images folder as thumbnails of the pictures; a folder key
// lists folders.
TEST_F(ClipLibraryProgramTest, TypedClipKeysListTheLibrarysClipsWithThumbnailsAndItsFolders) {
  TClipChooserForm* form = TypeInNewDocument("Here *Sta");
  ASSERT_NE(form, nullptr) << "the chooser shows what the library holds";
  QListWidget& list = form->List();
  ASSERT_EQ(list.count(), 3);
  // In the order of their paths.
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("Stamp"));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Star"));
  EXPECT_EQ(list.item(2)->text(), QStringLiteral("Standard letter"));
  EXPECT_EQ(list.iconSize(), QSize(40, 40)) << "clips of the Images folder show thumbnails";
  // The star's thumbnail: its picture scaled to 40 x 20, red, in the middle of white.
  const QImage star = list.item(1)->icon().pixmap(40, 40).toImage();
  ASSERT_EQ(star.size(), QSize(40, 40));
  EXPECT_EQ(star.pixelColor(20, 20).rgb() & 0xFFFFFF, 0xCC2020u);
  EXPECT_EQ(star.pixelColor(20, 5).rgb() & 0xFFFFFF, 0xFFFFFFu) << "above the scaled picture";
  const QImage stamp = list.item(0)->icon().pixmap(40, 40).toImage();
  EXPECT_EQ(stamp.pixelColor(20, 20).rgb() & 0xFFFFFF, 0x2020CCu);
  EXPECT_EQ(stamp.pixelColor(5, 20).rgb() & 0xFFFFFF, 0xFFFFFFu) << "a small picture is not enlarged";
  KeepWithPopup(*form, "clip-library-chooser.png");

  form = TypeInNewDocument("**Ima");
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->List().count(), 1);
  EXPECT_EQ(form->List().item(0)->text(), QStringLiteral("Images"));
  EXPECT_EQ(form->List().item(0)->data(Qt::UserRole).toString().toStdString(), Folder + "Images/");
}

}  // namespace
