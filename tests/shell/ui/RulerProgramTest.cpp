// The rulers of a document window in the real program: painted from the caret's paragraph and
// page, a click on the horizontal ruler's text zone adding a stop of the selector's kind in one
// undo step that saving keeps, and the selector switching kinds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/TabTables.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "window/Ruler.h"
#include "window/ui/DocFormWidget.h"
#include "window/ui/RulerWidget.h"
#include "ProgramTestSupport.h"

namespace {

using programtest::TProgramTest;

class RulerProgramTest : public TProgramTest {
protected:
  RulerProgramTest() : TProgramTest(1000, 700) {}

  // The window's ruler of that orientation.
  static TRulerWidget& RulerOf(TDoc& doc, bool vertical) {
    for (QWidget* child : DocFormWidgetOf(doc)->findChildren<QWidget*>())
      if (auto* ruler = dynamic_cast<TRulerWidget*>(child); ruler && ruler->Ruler().Vertical() == vertical) return *ruler;
    throw std::runtime_error("the window has no ruler");
  }
  static TRulerWidget& HorizontalRuler(TDoc& doc) { return RulerOf(doc, false); }
  static TRulerWidget& VerticalRuler(TDoc& doc) { return RulerOf(doc, true); }
  static std::vector<TTabStop> StopsOf(const TDoc& doc, int32_t par) {
    const TTabTable* table = TabManager->GetTable(doc.ParAt(par)->Format[psTabs]);
    return table ? table->Stops : std::vector<TTabStop>{};
  }
  // A point of the horizontal ruler's text zone, twips from the caret column's left edge.
  static QPoint CorePoint(TRulerWidget& ruler, int32_t twips) {
    const TRulerSnapshot& s = ruler.Ruler().Snapshot();
    const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
    return QPoint(g.Core.Left + RulerPixels(s, twips), (g.Core.Top + g.Core.Bottom) / 2);
  }
  TDoc* OpenLetter() {
    const std::filesystem::path source = home / "source" / "letter.rtf";
    std::filesystem::create_directories(source.parent_path());
    testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24\\li720\\fi360 "
                                        "Dear reader,\\tab this paragraph stands indented.\\par "
                                        "\\pard A second paragraph.\\par }");
    TDoc* doc = OpenCopyWithCtrlO(source);
    if (doc) QTest::qWait(50);
    return doc;
  }
};

TEST_F(RulerProgramTest, TheRulersShowTheCaretsParagraphAndPageInPageLayoutAndDraft) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  TRulerWidget& vertical = VerticalRuler(*doc);
  ASSERT_TRUE(ruler.isVisible());
  ASSERT_TRUE(vertical.isVisible());
  ruler.repaint();
  vertical.repaint();
  ASSERT_TRUE(ruler.Ruler().Painted());
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  EXPECT_EQ(s.Caret[psLeftIndent], 720);
  EXPECT_EQ(s.Caret[psFirstIndent], 360);
  EXPECT_EQ(s.Page.Left, doc->SectionAt(0)->Page.Left);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
  const TRect textArea = DocFormWidgetOf(*doc)->Form()->TextArea();
  EXPECT_GT(g.Core.Left, 0);
  EXPECT_LT(g.Core.Left, textArea.Right - ruler.x()) << "the text zone lies over the window's text";
  // The left indent's markers are where a click finds them.
  EXPECT_EQ(ruler.Ruler().HitTest({CorePoint(ruler, 720).x(), g.Band.Bottom + 3}).Kind, rhLeftIndentBox);
  EXPECT_EQ(vertical.Ruler().HitTest({10, ComputeRulerGeometry(vertical.Ruler().Snapshot(), true, vertical.width()).Core.Top + 20}).Kind,
            rhCore);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-page-layout.png");
  // Hovering the left indent's box shows its value.
  const QPoint box(CorePoint(ruler, 720).x(), g.Band.Bottom + 3);
  QHelpEvent hover(QEvent::ToolTip, box, ruler.mapToGlobal(box));
  QApplication::sendEvent(&ruler, &hover);
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Left indent ("))) << QToolTip::text().toStdString();
  // Moving the caret to the second paragraph shows its indents.
  PressInDocument(Qt::Key_Down, Qt::NoModifier);
  PressInDocument(Qt::Key_Down, Qt::NoModifier);
  ruler.Refresh();
  QApplication::processEvents();
  EXPECT_EQ(ruler.Ruler().Snapshot().Caret[psLeftIndent], 0);

  FirstView(*doc)->SetViewMode(vmDraft1);
  QTest::qWait(50);
  ruler.Refresh();
  ruler.repaint();
  EXPECT_EQ(ruler.Ruler().Snapshot().ViewMode, 1);
  const TRulerGeometry draft = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height());
  EXPECT_EQ(ruler.Ruler().HitTest({draft.Band.Left + 1, 10}).Kind, rhNone) << "no margin area outside page layout";
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-draft.png");
}

TEST_F(RulerProgramTest, AClickOnTheRulerAddsAStopOfTheSelectorsKindInOneUndoStepThatSavingKeeps) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  ASSERT_TRUE(StopsOf(*doc, 0).empty());
  // The selector: a click switches left to centre.
  RulerTabKind = tkLeft;
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(RulerTabKind, tkCenter);
  QTest::qWait(300);  // not a double click with the next one
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, 2880));
  QApplication::processEvents();
  std::vector<TTabStop> stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(TabKind(stops[0]), tkCenter);
  EXPECT_NEAR(TabPosition(stops[0]), 2880, 150) << "snapped to the centimetre grid near the click";
  EXPECT_TRUE(StopsOf(*doc, 1).empty());
  ruler.repaint();
  const QPoint stopPoint = CorePoint(ruler, TabPosition(stops[0]));
  const int32_t coreBottom = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height()).Core.Bottom;
  EXPECT_EQ(ruler.Ruler().HitTest({stopPoint.x(), coreBottom - 2}).Kind, rhTab)
      << "the new stop is painted where it is";
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-tab-added.png");
  // A click on the stop itself adds nothing.
  QTest::qWait(300);
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, TabPosition(stops[0])));
  EXPECT_EQ(StopsOf(*doc, 0).size(), 1u);

  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(StopsOf(*doc, 0).empty()) << "one Ctrl+Z";
  CommandDispatcher().ExecuteCommand(3860);  // Redo
  stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 1u) << "and redone";
  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(doc->Modified, 0);
  const std::filesystem::path again = home / "again" / "letter-again.rtf";
  std::filesystem::create_directories(again.parent_path());
  std::filesystem::copy_file(home / "letter.rtf", again);
  TDoc* reopened = OpenCopyWithCtrlO(again);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(StopsOf(*reopened, 0), stops);
  RulerTabKind = tkLeft;
}

TEST_F(RulerProgramTest, DraggingTheLeftIndentTriangleIndentsTheParagraphInOneUndoStep) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  const TRulerGeometry g = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height());
  const QPoint from(CorePoint(ruler, 720).x(), g.Band.Bottom - 3);
  const QPoint to(CorePoint(ruler, 2160).x(), g.Band.Bottom - 3);
  QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, ruler.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &move);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  const TParFormat& format = doc->ParAt(0)->Format;
  EXPECT_NEAR(format[psLeftIndent], 2160, 150);
  EXPECT_EQ(format[psLeftIndent] + format[psFirstIndent], 1080) << "the first line stays where it was";
  EXPECT_EQ(doc->ParAt(1)->Format[psLeftIndent], 0);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-indent-dragged.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], 720) << "one Ctrl+Z";
  EXPECT_EQ(doc->ParAt(0)->Format[psFirstIndent], 360);
}

TEST_F(RulerProgramTest, AStopDraggedAlongMovesAndDraggedOffTheRulerIsDeleted) {
  const std::filesystem::path source = home / "source" / "stops.rtf";
  std::filesystem::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24\\tx1440\\tqr\\tx2880 "
                                      "Item\\tab one\\tab two\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  ASSERT_EQ(StopsOf(*doc, 0).size(), 2u);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  const int32_t coreBottom = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height()).Core.Bottom;
  const auto drag = [&](int32_t fromTwips, QPoint to) {
    const QPoint from(CorePoint(ruler, fromTwips).x() + 1, coreBottom - 2);
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, ruler.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ruler, &move);
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    ruler.repaint();
  };
  drag(1440, QPoint(CorePoint(ruler, 2160).x() + 1, coreBottom - 2));
  std::vector<TTabStop> stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_NEAR(TabPosition(stops[0]), 2160, 150);
  EXPECT_EQ(TabKind(stops[0]), tkLeft);
  EXPECT_EQ(stops[1], PackTabStop(2880, tkRight, tlNone));
  QTest::qWait(300);
  drag(TabPosition(stops[0]), QPoint(CorePoint(ruler, 2000).x(), ruler.height() + 40));
  stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 1u) << "dragged off the ruler, the stop is gone";
  EXPECT_EQ(TabPosition(stops[0]), 2880);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-tab-dragged-off.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(StopsOf(*doc, 0).size(), 2u) << "one Ctrl+Z brings it back";
}

}  // namespace
