// Insert > File in the real program: the chosen document goes in at the caret, the pictures it
// links on the web fetched by the program's own downloader, and the file joins the Insert File
// button's list; a file that cannot be read is named in a message and leaves the document as it
// was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <string>

#include "ProgramTestSupport.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarManager.h"
#include "support/FileDialogAnswers.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

class InsertFileProgramTest : public programtest::TProgramTest {
protected:
  // Insert > File as a person picks it from the menu bar, the Open Document dialog answered with
  // the file. False when the dialog never showed.
  bool InsertFromMenu(const std::filesystem::path& file) {
    QAction* item = nullptr;
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu(); menu && !item) {
        emit menu->aboutToShow();
        item = programtest::MenuActionOf(*menu, 3620);
      }
    EXPECT_NE(item, nullptr);
    if (!item) return false;
    EXPECT_TRUE(item->isEnabled());
    bool shown = false;
    programtest::TOnNextModal<QFileDialog> chooser([&](QFileDialog& dialog) {
      shown = true;
      testsupport::AcceptFileDialogWith(dialog, file.string());
    });
    item->trigger();
    QApplication::processEvents();
    return shown;
  }
  static std::u16string MainText(TDoc& doc) {
    TDocRange range{};
    GetMainTextRange(doc, range);
    const WideString text = GetRangeTextW(doc, range, false);
    return std::u16string(text.begin(), text.end());
  }
  // A PNG of the given size in pixels.
  static std::string Png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(20, 140, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
  }
};

TEST_F(InsertFileProgramTest, TheChosenDocumentGoesInAtTheCaretWithItsWebPicture) {
  testsupport::TLoopbackHttpServer server;
  server.Serve("/linked.png", Png(12, 8));
  const std::filesystem::path file = home / "inserted.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Inserted words "
                                    "{\\field{\\*\\fldinst INCLUDEPICTURE \"" + server.Url("/linked.png") +
                                        "\"}{\\fldrslt }}\\par}");
  TypeInDocument("Before ");
  TDoc& doc = ActiveDocument();
  ASSERT_EQ(doc.ObjectCount(), 0);

  ASSERT_TRUE(InsertFromMenu(file));
  const std::u16string text = MainText(doc);
  EXPECT_EQ(text.rfind(u"Before Inserted words", 0), 0u) << "at the caret, after the typed text: "
                                                          << QString::fromStdU16String(text).toStdString();
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;
  // The linked picture came over the network into the document at its own size (not the
  // placeholder of a picture that could not be fetched).
  ASSERT_EQ(doc.ObjectCount(), 1);
  const TDocObject& picture = *doc.ObjectAt(0);
  EXPECT_EQ(picture.Width, doc.DevToTwips(12));
  EXPECT_EQ(picture.Height, doc.DevToTwips(8));
  EXPECT_TRUE(CanUndo(doc));
  // The Insert File button's drop-down offers the file again, and only files.
  QMenu recent;
  Toolbars().DropDownPopup(recent, 3620, nullptr);
  QStringList offered;
  for (QAction* action : recent.actions())
    if (action->property("Recent").toBool()) offered << action->text();
  ASSERT_EQ(offered.size(), 1) << offered.join(u'|').toStdString();
  EXPECT_TRUE(offered[0].endsWith(QStringLiteral("inserted.rtf"))) << offered[0].toStdString();
}

// Files that no reader takes: each is named in a message, and the document keeps its text, its
// undo history and its saved state.
TEST_F(InsertFileProgramTest, AFileThatCannotBeReadIsNamedAndChangesNothing) {
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  const TCase cases[] = {
      {"damaged.docx", std::string("PK\x03\x04", 4) + std::string(60, '\x7f')},
      {"damaged.doc", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + std::string(500, '\x01')},
  };
  TypeInDocument("Kept");
  TDoc& doc = ActiveDocument();
  const std::u16string before = MainText(doc);
  const uint8_t modified = doc.Modified;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path file = home / c.Name;
    testsupport::WriteFileBytes(file, c.Bytes);
    presenter.Shown.clear();
    ASSERT_TRUE(InsertFromMenu(file));
    ASSERT_EQ(presenter.Shown.size(), 1u) << "one message for the file";
    EXPECT_NE(presenter.Shown[0].Text.find(c.Name), std::string::npos) << presenter.Shown[0].Text;
    EXPECT_EQ(MainText(doc), before);
    EXPECT_EQ(doc.ObjectCount(), 0);
    EXPECT_EQ(doc.Modified, modified);
  }
  QMenu recent;
  Toolbars().DropDownPopup(recent, 3620, nullptr);
  for (QAction* action : recent.actions())
    EXPECT_FALSE(action->property("Recent").toBool()) << action->text().toStdString() << " is not an inserted file";
  // Typing is the one step to undo: no insertion was recorded.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(CanUndo(doc));
}

}  // namespace
