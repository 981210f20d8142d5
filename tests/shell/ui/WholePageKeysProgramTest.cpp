// PageDown and PageUp in the whole-page zooms of the page layout go page by page, whatever the
// browse object is; with two pages shown they go two pages on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

class WholePageKeysProgramTest : public programtest::TProgramTest {
protected:
  TDoc& OpenPages() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                      "{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading 1;}}";
    for (int page = 1; page <= 6; ++page)
      rtf += "\\pard\\plain\\s1 Heading " + std::to_string(page) + "\\par\\pard\\plain Text of page " +
             std::to_string(page) + ".\\par" + (page < 6 ? "\\page" : "");
    rtf += "}";
    testsupport::WriteFileBytes(home / "pages.rtf", rtf);
    EXPECT_TRUE(DocDispatcherInstance()->OpenPath((home / "pages.rtf").string()));
    QApplication::processEvents();
    TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
    doc.PaginateRest();
    return doc;
  }
  int32_t CaretPage(TDoc& doc) {
    TDocPos caret = doc.Edit.Caret;
    doc.LocatePosition(caret, false);
    return caret.Page;
  }
  void Press(TDoc& doc, Qt::Key key) {
    QWidget& surface = DocFormWidgetOf(doc)->Surface();
    surface.setFocus();
    QTest::keyClick(&surface, key);
    QApplication::processEvents();
  }
};

TEST_F(WholePageKeysProgramTest, PageDownInAWholePageZoomGoesToTheNextPage) {
  TDoc& doc = OpenPages();
  ASSERT_GE(doc.PageCount(), 6);
  // The browse object is something else than pages: headings, say.
  Options().Internal.NavObjType = 2;
  CommandDispatcher().ExecuteCommand(6172);  // whole page
  QApplication::processEvents();
  ASSERT_EQ(CaretPage(doc), 0);
  Press(doc, Qt::Key_PageDown);
  EXPECT_EQ(CaretPage(doc), 1);
  Press(doc, Qt::Key_PageDown);
  EXPECT_EQ(CaretPage(doc), 2);
  Press(doc, Qt::Key_PageUp);
  EXPECT_EQ(CaretPage(doc), 1);
  EXPECT_EQ(Options().Internal.NavObjType, 2) << "the browse object stays the user's";
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/whole-page-pagedown.png")));

  // Two pages: two pages on.
  CommandDispatcher().ExecuteCommand(6173);
  QApplication::processEvents();
  Press(doc, Qt::Key_PageDown);
  EXPECT_EQ(CaretPage(doc), 3);
  Press(doc, Qt::Key_PageUp);
  EXPECT_EQ(CaretPage(doc), 1);
}

// Zooming to the whole page shows the caret's page, wherever the caret was moved: Ctrl+End on the
// first page, then Whole Page, shows the last page from its top.
TEST_F(WholePageKeysProgramTest, AWholePageZoomShowsThePageTheCaretIsOn) {
  TDoc& doc = OpenPages();
  ASSERT_GE(doc.PageCount(), 6);
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(CaretPage(doc), doc.PageCount() - 1);
  CommandDispatcher().ExecuteCommand(6172);  // whole page
  QApplication::processEvents();
  TDocForm& form = *DocFormWidgetOf(doc)->Form();
  TDocView& view = form.View();
  // The last page stands whole in the window.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  view.GetPageRect(doc.PageCount() - 1, left, top, right, bottom);
  EXPECT_GE(top, view.ScrollY);
  EXPECT_LE(bottom, view.ScrollY + form.TextArea().Height());
  EXPECT_EQ(view.LastVisiblePage(), doc.PageCount() - 1);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/whole-page-at-caret.png")));
  // Ctrl+Home and the two-page zoom: the first page again.
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  CommandDispatcher().ExecuteCommand(6173);
  QApplication::processEvents();
  EXPECT_EQ(view.FirstVisiblePage(), 0);
}

}  // namespace
