// Insert > File in the real program: the chosen document goes in at the caret, the pictures it
// links on the web fetched by the program's own downloader, and the file joins the Insert File
// button's list; a file that cannot be read is named in a message and leaves the document as it
// was. Insert > Picture keeps its list of pictures in the same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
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
  // Insert > File (3620) or Insert > Picture (3600) as a person picks it from the menu bar, the
  // dialog answered with the file. False when the dialog never showed.
  bool InsertFromMenu(const std::filesystem::path& file, int32_t command = 3620) {
    bool shown = false;
    programtest::TOnNextModal<QFileDialog> chooser([&](QFileDialog& dialog) {
      shown = true;
      testsupport::AcceptFileDialogWith(dialog, file.string());
    });
    return programtest::RunMainMenuItemUntilShown(command, shown);
  }
  // The files the drop-down of the Insert File (3620) or Insert Picture (3600) button offers.
  static QStringList Offered(int32_t command) {
    QMenu menu;
    Toolbars().DropDownPopup(menu, command, nullptr);
    QStringList offered;
    for (QAction* action : menu.actions())
      if (action->property("Recent").toBool()) offered << action->text();
    return offered;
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
  const QStringList offered = Offered(3620);
  ASSERT_EQ(offered.size(), 1) << offered.join(u'|').toStdString();
  EXPECT_TRUE(offered[0].endsWith(QStringLiteral("inserted.rtf"))) << offered[0].toStdString();
}

// The latest file inserted leads the Insert File button's list, whether it came from the menu or
// from the list itself, and each file stands there once.
TEST_F(InsertFileProgramTest, TheInsertFileListPutsTheLatestFileFirst) {
  const std::filesystem::path first = home / "first.rtf";
  const std::filesystem::path second = home / "second.rtf";
  testsupport::WriteFileBytes(first, "{\\rtf1\\ansi first\\par}");
  testsupport::WriteFileBytes(second, "{\\rtf1\\ansi second\\par}");
  TypeInDocument("x");
  TDoc& doc = ActiveDocument();
  ASSERT_TRUE(InsertFromMenu(first));
  ASSERT_TRUE(InsertFromMenu(second));
  QStringList offered = Offered(3620);
  ASSERT_EQ(offered.size(), 2) << offered.join(u'|').toStdString();
  EXPECT_TRUE(offered[0].endsWith(QStringLiteral("second.rtf")) && offered[1].endsWith(QStringLiteral("first.rtf")))
      << offered.join(u'|').toStdString();

  // The older one picked from the button's drop-down goes in and comes first.
  QMenu menu;
  Toolbars().DropDownPopup(menu, 3620, nullptr);
  QAction* older = nullptr;
  for (QAction* action : menu.actions())
    if (action->property("Recent").toBool() && action->text().endsWith(QStringLiteral("first.rtf"))) older = action;
  ASSERT_NE(older, nullptr);
  const auto firsts = [&doc] {
    const std::u16string text = MainText(doc);
    int count = 0;
    for (size_t at = text.find(u"first"); at != std::u16string::npos; at = text.find(u"first", at + 1)) ++count;
    return count;
  };
  ASSERT_EQ(firsts(), 1);
  older->trigger();
  QApplication::processEvents();
  EXPECT_EQ(firsts(), 2) << "the file went in again";
  offered = Offered(3620);
  ASSERT_EQ(offered.size(), 2) << offered.join(u'|').toStdString();
  EXPECT_TRUE(offered[0].endsWith(QStringLiteral("first.rtf")) && offered[1].endsWith(QStringLiteral("second.rtf")))
      << offered.join(u'|').toStdString();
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
  EXPECT_TRUE(Offered(3620).isEmpty()) << Offered(3620).join(u'|').toStdString();
  // Typing is the one step to undo: no insertion was recorded.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(CanUndo(doc));
}

// Insert > Picture puts the picture in at the caret and offers it again from the Insert Picture
// button; a file that is no picture joins nothing.
TEST_F(InsertFileProgramTest, AnInsertedPictureJoinsTheInsertPictureButtonsList) {
  const std::filesystem::path picture = home / "inserted.png";
  testsupport::WriteFileBytes(picture, Png(10, 6));
  const std::filesystem::path notAPicture = home / "words.png";
  testsupport::WriteFileBytes(notAPicture, "no picture here");
  TypeInDocument("x");
  TDoc& doc = ActiveDocument();
  ASSERT_TRUE(Offered(3600).isEmpty());

  ASSERT_TRUE(InsertFromMenu(picture, 3600));
  ASSERT_EQ(doc.ObjectCount(), 1);
  EXPECT_EQ(doc.ObjectAt(0)->Width, doc.DevToTwips(10));
  QStringList offered = Offered(3600);
  ASSERT_EQ(offered.size(), 1) << offered.join(u'|').toStdString();
  EXPECT_TRUE(offered[0].endsWith(QStringLiteral("inserted.png"))) << offered[0].toStdString();

  ASSERT_TRUE(InsertFromMenu(notAPicture, 3600));
  EXPECT_EQ(doc.ObjectCount(), 1);
  offered = Offered(3600);
  ASSERT_EQ(offered.size(), 1) << offered.join(u'|').toStdString();
  EXPECT_TRUE(offered[0].endsWith(QStringLiteral("inserted.png")));
}

}  // namespace
