// The mouse in a document window of the real program: Qt's mouse events reach the window as its
// messages (buttons and keys as MK_ flags, Alt apart, double clicks as their own message), and
// clicks, double and triple clicks, drags, Shift, Ctrl and Alt select in the document shown.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "DocWindowFixture.h"
#include "window/MouseTestSupport.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "editing/TextQueries.h"
#include "window/DocFormCursors.h"

namespace {

class DocWindowMouseTest : public DocWindowTest {
protected:
  QWidget& Surface() { return Widget().Surface(); }
  TDocForm& Form() { return *Widget().Form(); }

  // The surface point of the boundary before the character (moved by dx), half-way down its line.
  QPoint At(int32_t par, int32_t ch, int32_t dx = 0) {
    const TPoint point = mousetest::CharBoundaryPoint(Form(), *Doc, par, ch, dx);
    return {point.X, point.Y};
  }
  // The first paragraph of the main text with a word of at least five characters on its first
  // line: the word's span.
  TDocSpan LongWord() {
    for (int32_t par = 0; par < Doc->StoryEnd(0); ++par) {
      TPar* p = Doc->ParAt(par);
      if (!p || Doc->IsTablePar(par) || p->LineCount() == 0) continue;
      const TLine& line = *p->Lines[0];
      for (int32_t ch = 0; ch < line.CharCount; ++ch) {
        TDocSpan word;
        GetWordAt(*Doc, {par, ch, 0, 0}, word);
        if (word.Count >= 5 && word.Pos.Char + word.Count < line.CharCount) return word;
      }
    }
    return {{-1, 0, 0, 0}, 0};
  }
  std::string Selected() const { return mousetest::SelectedRanges(*Doc); }
  static std::string Range(int32_t par, int32_t from, int32_t to) {
    return std::to_string(par) + ":" + std::to_string(from) + "-" + std::to_string(par) + ":" + std::to_string(to);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mousePress(&Surface(), Qt::LeftButton, keys, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Surface().mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     keys);
    QApplication::sendEvent(&Surface(), &move);
    QTest::mouseRelease(&Surface(), Qt::LeftButton, keys, to);
  }
};

TEST_F(DocWindowMouseTest, ClicksDragsAndDoubleClicksSelectInTheShownDocument) {
  Open("paragraphs.rtf");
  Surface().setFocus();
  const TDocSpan word = LongWord();
  ASSERT_GE(word.Pos.Par, 0);
  const int32_t par = word.Pos.Par, start = word.Pos.Char, end = start + word.Count;
  // A click places the caret at the nearer boundary and selects nothing.
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(par, start + 1, 1));
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Doc->Edit.Caret.Par, par);
  EXPECT_EQ(Doc->Edit.Caret.Char, start + 1);
  // Shift+click extends from it.
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::ShiftModifier, At(par, end));
  EXPECT_EQ(Selected(), Range(par, start + 1, end));
  // A press in the selection released without a move clears it.
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(par, start + 2, 1), 600);
  EXPECT_EQ(Selected(), "");
  // A drag selects what it passes; a double click the word under the pointer.
  Drag(At(par, start), At(par, start + 3));
  EXPECT_EQ(Selected(), Range(par, start, start + 3));
  QTest::mouseDClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(par, start + 2, 1), 600);
  EXPECT_EQ(Selected(), Range(par, start, end));
  EXPECT_EQ(Form().Mouse().Unit, suWord);
  // A third press right after it selects the paragraph.
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(par, start + 2, 1), 10);
  EXPECT_EQ(Selected(), Range(par, 0, Doc->ParAt(par)->CharCount()));
  EXPECT_FALSE(Form().IsTrackingMouse());
  QApplication::processEvents();
  Widget().FlushPaint();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-mouse-paragraph.png")));
  // Alt+drag over two lines makes a column block.
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(par, 0), 600);
  Drag(At(par, 0), At(par, 4), Qt::AltModifier);
  EXPECT_EQ(Doc->Edit.Selection.ColumnBlock, 1);
  EXPECT_EQ(Selected(), Range(par, 0, 4));
}

TEST_F(DocWindowMouseTest, TheRowStripSelectsARowAndATripleClickThereTheStory) {
  Open("table.rtf");
  Surface().setFocus();
  int32_t cellPar = -1;
  for (int32_t par = 0; par < Doc->ParCount() && cellPar < 0; ++par)
    if (Doc->IsTablePar(par) && !Doc->IsRowEndPar(par)) cellPar = par;
  ASSERT_GE(cellPar, 0);
  TPar* p = Doc->ParAt(cellPar);
  TLine& line = *p->Lines[0];
  TBox* cell = line.Box->EnclosingCell();
  ASSERT_NE(cell, nullptr);
  int32_t cx = 0, cy = 0;
  cell->PointToDoc(cx, cy);
  const TPoint left = Form().DocToWindowPoint({cx, cy});
  const QPoint rowStrip(left.X - 12, At(cellPar, 0).y());
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, rowStrip, 600);
  const TDocRange row = Doc->GetRowRange(cellPar);
  EXPECT_EQ(Selected(), std::to_string(row.Start.Par) + ":0-" + std::to_string(row.End.Par) + ":" +
                            std::to_string(row.End.Char));
  QApplication::processEvents();
  Widget().FlushPaint();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-mouse-row.png")));
  QTest::mouseDClick(&Surface(), Qt::LeftButton, Qt::NoModifier, rowStrip, 600);
  QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, rowStrip, 10);
  const TDocRange story{{0, 0, 0, 0}, {Doc->StoryEnd(0), Doc->ParAt(Doc->StoryEnd(0))->CharCount(), 0, 0}};
  EXPECT_EQ(Selected(), "0:0-" + std::to_string(story.End.Par) + ":" + std::to_string(story.End.Char));
}

TEST_F(DocWindowMouseTest, ARightClickShowsTheComposedMenuWithItsCommandTags) {
  Open("paragraphs.rtf");
  Surface().setFocus();
  TDocFormWidget::SetPopupsModal(false);
  const TDocSpan word = LongWord();
  ASSERT_GE(word.Pos.Par, 0);
  QTest::mouseClick(&Surface(), Qt::RightButton, Qt::NoModifier, At(word.Pos.Par, word.Pos.Char + 1));
  QMenu* menu = Widget().LastPopup();
  ASSERT_NE(menu, nullptr);
  std::vector<int> tags;
  for (QAction* action : menu->actions()) tags.push_back(action->isSeparator() ? -1 : action->data().toInt());
  // "CLIPBRD", a separator, "TXTFMT" (ending in its Section Break submenu).
  EXPECT_EQ(tags, (std::vector<int>{3420, 3340, 3360, -1, 12000, 9000, 9315, 150310}));
  EXPECT_EQ(Doc->Edit.Caret.Char, word.Pos.Char + 1) << "the caret went to the click";
  menu->close();
  TDocFormWidget::SetPopupsModal(true);
}

// The pointer shows the program's own cursors, drawn with their hot spots; the middle button
// marks its press point with the wheel icon until it is released.
TEST_F(DocWindowMouseTest, ThePointerShowsTheProgramsCursorsAndTheMiddleButtonItsIcon) {
  Open("paragraphs.rtf");
  Surface().setFocus();
  const TDocSpan word = LongWord();
  ASSERT_GE(word.Pos.Par, 0);
  const QPoint text = At(word.Pos.Par, word.Pos.Char + 1);
  QTest::mouseMove(&Surface(), text);
  QMouseEvent hover(QEvent::MouseMove, QPointF(text), Surface().mapToGlobal(QPointF(text)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&Surface(), &hover);
  EXPECT_EQ(Form().Cursor(), crNormCar);
  const QCursor cursor = Surface().cursor();
  ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
  EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
  // The selection bar's arrow points to the right, its hot spot at its tip.
  const QPoint bar = At(word.Pos.Par, 0, -30);
  QMouseEvent overBar(QEvent::MouseMove, QPointF(bar), Surface().mapToGlobal(QPointF(bar)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&Surface(), &overBar);
  EXPECT_EQ(Form().Cursor(), crSelLine);
  EXPECT_EQ(Surface().cursor().hotSpot(), QPoint(18, 1));

  const QPoint press(200, 200);
  const QImage before = Widget().SurfaceImage().copy(185, 185, 32, 32);
  QTest::mousePress(&Surface(), Qt::MiddleButton, Qt::NoModifier, press);
  EXPECT_TRUE(Form().Mouse().MiddleScrolling);
  const QImage marked = Widget().SurfaceImage().copy(185, 185, 32, 32);
  EXPECT_NE(marked, before) << "the wheel icon is drawn at the press";
  QImage shot = MainForm().grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-middle-button.png")));
  QTest::mouseRelease(&Surface(), Qt::MiddleButton, Qt::NoModifier, press);
  EXPECT_FALSE(Form().Mouse().MiddleScrolling);
  Widget().FlushPaint();
  EXPECT_EQ(Widget().SurfaceImage().copy(185, 185, 32, 32), before) << "and erased at the release";
}

// Headers and footers in the shown document: a double click on the first page's header starts
// editing it (the screenshot shows the header being edited), and a double click in the main text
// ends it.
TEST_F(DocWindowMouseTest, DoubleClicksEnterAndLeaveTheEditingOfAHeader) {
  // A document with a header of its own.
  const std::filesystem::path file = home / "with-header.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header\\pard\\f0 Running header of the pages\\par}"
                                    "\\pard\\f0 Body text with several longer words in it\\par\\pard\\f0 And a second paragraph\\par}");
  // Opened as the user opens it: the program's active document.
  ASSERT_TRUE(MainForm().OpenPath(file.string()));
  QApplication::processEvents();
  ASSERT_EQ(MainForm().MdiArea().subWindowList().size(), 1);
  auto* opened = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().subWindowList().front());
  ASSERT_NE(opened, nullptr);
  Doc = opened->Form()->Document();
  Surface().setFocus();
  QApplication::processEvents();
  ASSERT_EQ(Doc->ViewMode(), vmPageLayout);
  // The first page's header box (its text is laid out again as it is painted): a point a few
  // pixels into its first line.
  TPage* page = Doc->Layout().PageAt(0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->HeaderBox, nullptr) << "the document has a header";
  TDocView& view = Form().View();
  view.PlacePage(*page);
  TBox& headerBox = *page->HeaderBox;
  int32_t x = 0, y = 0;
  headerBox.PointToDoc(x, y);
  x += view.TwipsToDevX(headerBox.Insets.Left) + 20;
  y += view.TwipsToDevY(headerBox.Insets.Top) + 6;
  const TPoint headerPoint = Form().DocToWindowPoint({x, y});
  ASSERT_FALSE(Doc->IsEditingHeaderFooter());
  const QPoint inHeader(headerPoint.X, headerPoint.Y);
  QTest::mouseDClick(&Surface(), Qt::LeftButton, Qt::NoModifier, inHeader);
  QApplication::processEvents();
  ASSERT_TRUE(Doc->IsEditingHeaderFooter()) << "a double click on the header edits it";
  EXPECT_EQ(Doc->StoryOfPar(Doc->Edit.Caret.Par), stHeadersFooters) << "the caret went into the header";
  QTest::qWait(100);
  Widget().FlushPaint();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-header-editing.png")));

  // A double click in the main text ("several") ends the editing. (Entering the header laid the
  // paragraphs out again: the main text's lines are there once painted.)
  Widget().FlushPaint();
  ASSERT_GT(Doc->ParAt(Doc->StoryStart(stMain))->LineCount(), 0);
  QTest::mouseDClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(Doc->StoryStart(stMain), 17));
  QApplication::processEvents();
  EXPECT_FALSE(Doc->IsEditingHeaderFooter()) << "a double click in the text ends the header's editing";
}

}  // namespace
