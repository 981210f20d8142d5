// PageDown and PageUp in the whole-page zooms of the page layout go page by page, whatever the
// browse object is; with two pages shown they go two pages on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "core/ui/ScrollBar95.h"
#include "document/view/DocView.h"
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

// A click beside the vertical thumb in the whole-page zoom moves on by exactly one page and its
// gap: the next page then stands where the last one stood. In a fixed zoom it moves by nine
// tenths of the window.
TEST_F(WholePageKeysProgramTest, AClickBesideTheScrollThumbMovesByAPageInAWholePageZoom) {
  TDoc& doc = OpenPages();
  ASSERT_GE(doc.PageCount(), 6);
  TDocFormWidget& window = *DocFormWidgetOf(doc);
  TDocForm& form = *window.Form();
  TDocView& view = form.View();
  TScrollBar95* bar = nullptr;
  for (TScrollBar95* candidate : window.findChildren<TScrollBar95*>())
    if (candidate->orientation() == Qt::Vertical) bar = candidate;
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  const auto clickBelowTheThumb = [&] {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect below = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_FALSE(below.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, below.center());
    QApplication::processEvents();
  };
  const struct {
    const char* name;
    int32_t command;
    bool wholePage;
  } cases[] = {{"whole page", 6172, true}, {"fixed zoom 100%", 6174, false}};
  for (const auto& c : cases) {
    CommandDispatcher().ExecuteCommand(c.command);
    QApplication::processEvents();
    view.ScrollTo(0, 0);
    QApplication::processEvents();
    ASSERT_EQ(view.ScrollY, 0) << c.name;
    int32_t left = 0, top0 = 0, right = 0, bottom = 0, top1 = 0;
    view.GetPageRect(0, left, top0, right, bottom);
    view.GetPageRect(1, left, top1, right, bottom);
    clickBelowTheThumb();
    if (c.wholePage) {
      EXPECT_EQ(view.ScrollY, top1 - top0) << c.name << ": one page and its gap";
      EXPECT_EQ(view.MostVisiblePage(), 1) << c.name << ": the next page stands whole in the window";
    } else {
      EXPECT_EQ(view.ScrollY, form.TextArea().Height() * 9 / 10) << c.name;
    }
    EXPECT_EQ(bar->value(), view.ScrollY) << c.name;
  }
}

}  // namespace
