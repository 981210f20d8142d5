// The rulers of a document window in the real program: painted from the caret's paragraph and
// page, a click on the horizontal ruler's text zone adding a stop of the selector's kind in one
// undo step that saving keeps, and the selector switching kinds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QMouseEvent>
#include <QToolTip>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "core/MeasureUnits.h"
#include "core/TabTables.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/ColumnEditForm.h"
#include "dialogs/ui/EditTabsForm.h"
#include "dialogs/ui/PageFormatForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "dialogs/ui/TablePropsForm.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "editing/TextQueries.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/ShownHint.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/Ruler.h"
#include "window/ui/DocFormWidget.h"
#include "window/ui/RulerWidget.h"
#include "ProgramTestSupport.h"

namespace {

using programtest::TProgramTest;

// Found before any test starts the program, which changes the current folder.
const std::filesystem::path kRulerCorpus = testsupport::CorpusDir();

// The tests share one path: open a document from RTF, refresh or repaint the ruler so that its
// snapshot is current, compute the geometry from that snapshot, send mouse events at points taken
// from it, then read the result from the document's own paragraphs and sections. The helpers carry
// that path: CorePoint turns twips into a point, Drag sends a whole gesture, StopsOf reads the
// model. Geometry goes stale as soon as a margin, indent, zoom or scroll position changes, so it
// has to be computed again before the next gesture.
class RulerProgramTest : public TProgramTest {
protected:
  RulerProgramTest() : TProgramTest(1000, 700) {}

  // The window's ruler of that orientation.
  static TRulerWidget& RulerOf(TDoc& doc, bool vertical) {
    // findChildren searches the whole tree under the window, so the ruler need not be a direct
    // child. The cast drops the other widgets before Ruler() is asked for its orientation.
    for (QWidget* child : DocFormWidgetOf(doc)->findChildren<QWidget*>())
      if (auto* ruler = dynamic_cast<TRulerWidget*>(child); ruler && ruler->Ruler().Vertical() == vertical) return *ruler;
    // The result is a reference and cannot stand for nothing found; the exception ends the calling
    // test as a failure instead of letting it go on without a ruler.
    throw std::runtime_error("the window has no ruler");
  }
  static TRulerWidget& HorizontalRuler(TDoc& doc) { return RulerOf(doc, false); }
  static TRulerWidget& VerticalRuler(TDoc& doc) { return RulerOf(doc, true); }
  // Each wide character is narrowed to one char, so the result is only faithful for plain ASCII
  // text such as the cell texts searched for here.
  static std::string ParagraphText(TDoc& doc, int32_t par) {
    const WideString text = GetParagraphTextW(doc, par);
    return std::string(text.begin(), text.end());
  }
  // The paragraph's format holds a key to a table of stops, not the stops themselves. A key
  // without a table gives an empty list, so callers can compare sizes without a null check. The
  // vector is a copy: one read before an edit still shows the old stops afterwards and must be
  // read again.
  static std::vector<TTabStop> StopsOf(const TDoc& doc, int32_t par) {
    const TTabTable* table = TabManager->GetTable(doc.ParAt(par)->Format[psTabs]);
    return table ? table->Stops : std::vector<TTabStop>{};
  }
  // A point of the horizontal ruler's text zone, twips from the caret column's left edge.
  static QPoint CorePoint(TRulerWidget& ruler, int32_t twips) {
    // The position depends on the snapshot's scale and on the text zone's current left edge. The
    // same twips give another pixel once the margin, the zoom or the scrolling has changed, so
    // points are computed just before they are used. The height passed is that of a horizontal
    // ruler.
    const TRulerSnapshot& s = ruler.Ruler().Snapshot();
    const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
    return QPoint(g.Core.Left + RulerPixels(s, twips), (g.Core.Top + g.Core.Bottom) / 2);
  }
  // A drag in the real window: press, one move, release.
  static void Drag(TRulerWidget& widget, QPoint from, QPoint to) {
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
    // The event names no changed button but the left one as held, which is what a move in the
    // middle of a drag looks like.
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    // Refreshing and repainting after the release lets the caller read the snapshot and hit-test
    // at once against the state the drag left.
    widget.Refresh();
    widget.repaint();
  }
  static TRulerGeometry GeometryOf(TRulerWidget& ruler) {
    // The last argument is the ruler's thickness, the size across its scale: the width of a
    // vertical ruler, the height of a horizontal one.
    return ComputeRulerGeometry(ruler.Ruler().Snapshot(), ruler.Ruler().Vertical(),
                                ruler.Ruler().Vertical() ? ruler.width() : ruler.height());
  }
  // The copy of a document saved with Ctrl+S, opened again from another folder.
  TDoc* SaveAndReopen(TDoc& doc, const std::string& name) {
    // The name must be the file name the document was opened under, because the saved file is read
    // back from the home folder by that name. A Modified flag still set after the wait means the
    // save did not happen, and the copy would then hold the old content.
    PressInDocument(Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(doc.Modified, 0);
    const std::filesystem::path again = home / "again" / name;
    std::filesystem::create_directories(again.parent_path());
    // Overwriting lets the same name be used more than once; without that option copy_file reports
    // an existing target as an error.
    std::filesystem::copy_file(home / name, again, std::filesystem::copy_options::overwrite_existing);
    return OpenCopyWithCtrlO(again);
  }
  // The common document of the tests: an indented paragraph followed by a plain one, so that a
  // change meant for one can be checked not to reach the other. The result can be null, which the
  // callers assert against before using it.
  TDoc* OpenLetter() {
    const std::filesystem::path source = home / "source" / "letter.rtf";
    std::filesystem::create_directories(source.parent_path());
    // The first paragraph has a left indent of 720 twips, half an inch, and a first-line indent of
    // 360 on top of it, so its first line starts at 720 + 360 = 1080 twips. The pard before the
    // second paragraph resets both to 0.
    testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24\\li720\\fi360 "
                                        "Dear reader,\\tab this paragraph stands indented.\\par "
                                        "\\pard A second paragraph.\\par }");
    TDoc* doc = OpenCopyWithCtrlO(source);
    if (doc) QTest::qWait(50);
    return doc;
  }
};

// The window's two rulers are what a search of its widgets by the ruler's type finds, and nothing
// else: a widget of another type taken for a ruler would answer for one it is not.
TEST_F(RulerProgramTest, ASearchByTypeFindsTheWindowsTwoRulersAndNoOtherWidget) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TDocFormWidget* window = DocFormWidgetOf(*doc);
  // This search goes by Qt's meta-object, while RulerOf goes by dynamic_cast. A class that lacks
  // its own Q_OBJECT carries its base's meta-object, and the search would then return widgets of
  // the base type too; exactly two results, the same two RulerOf finds, rule that out.
  const QList<TRulerWidget*> found = window->findChildren<TRulerWidget*>();
  ASSERT_EQ(found.size(), 2);
  EXPECT_TRUE(found.contains(&HorizontalRuler(*doc)));
  EXPECT_TRUE(found.contains(&VerticalRuler(*doc)));
  // The document's surface is a widget of another type in the same window, so the cast has to give
  // null for it.
  EXPECT_EQ(qobject_cast<TRulerWidget*>(&window->Surface()), nullptr);
}

// Takes one window through both views: first the markers, hit areas and hints in page layout, then
// the caret's move to the plain paragraph, then draft, where the margin areas are gone.
TEST_F(RulerProgramTest, TheRulersShowTheCaretsParagraphAndPageInPageLayoutAndDraft) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  TRulerWidget& vertical = VerticalRuler(*doc);
  ASSERT_TRUE(ruler.isVisible());
  ASSERT_TRUE(vertical.isVisible());
  // The painting comes first because the checks below read what it leaves behind: the Painted flag
  // and a snapshot taken for the caret's paragraph.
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
  // The text area is measured in the window and the zone in the ruler, so the ruler's own x is
  // taken off before the two are compared.
  EXPECT_LT(g.Core.Left, textArea.Right - ruler.x()) << "the text zone lies over the window's text";
  // The left indent's markers are where a click finds them.
  EXPECT_EQ(ruler.Ruler().HitTest({CorePoint(ruler, 720).x(), g.Band.Bottom + 3}).Kind, rhLeftIndentBox);
  // The point lies 20 pixels below the start of the vertical text zone, far enough from its top
  // edge to miss the margin grip there.
  EXPECT_EQ(vertical.Ruler().HitTest({10, ComputeRulerGeometry(vertical.Ruler().Snapshot(), true, vertical.width()).Core.Top + 20}).Kind,
            rhCore);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-page-layout.png");
  // Hovering the left indent's box shows its value.
  const QPoint box(CorePoint(ruler, 720).x(), g.Band.Bottom + 3);
  // The tooltip event is sent by hand, so the first hint does not depend on the pointer resting
  // for the system's delay. The real pointer is moved to the same place as well, because the later
  // hint follows the pointer and not an event.
  QHelpEvent hover(QEvent::ToolTip, box, ruler.mapToGlobal(box));
  QCursor::setPos(ruler.mapToGlobal(box));
  QApplication::sendEvent(&ruler, &hover);
  const auto shownHint = testsupport::ShownHintText;
  EXPECT_TRUE(shownHint().startsWith(QStringLiteral("Left indent ("))) << shownHint().toStdString();
  // The ruler asks for its hint again while the pointer moves on: over the left margin the hint
  // names the margin without another pause of the pointer.
  const QPoint margin((g.FirstMargin.Left + g.FirstMargin.Right) / 2, (g.Band.Top + g.Band.Bottom) / 2);
  // Makes sure the point is in the margin area before the hint is waited for; otherwise a wrong
  // hint text could simply come from a wrong point.
  ASSERT_EQ(ruler.Ruler().HitTest({margin.x(), margin.y()}).Kind, rhLeftMargin);
  QCursor::setPos(ruler.mapToGlobal(margin));
  // Waits up to 50 times 20 ms, one second in all, and leaves as soon as the margin's hint is
  // there. The check after the loop reports the text actually shown when the time runs out.
  for (int i = 0; i < 50 && !shownHint().startsWith(QStringLiteral("Page left margin (")); ++i) QTest::qWait(20);
  EXPECT_TRUE(shownHint().startsWith(QStringLiteral("Page left margin ("))) << shownHint().toStdString();
  QTest::keyClick(&ruler, Qt::Key_Escape);
  EXPECT_TRUE(shownHint().isEmpty()) << "a key ends the hint";
  // Moving the caret to the second paragraph shows its indents.
  PressInDocument(Qt::Key_Down, Qt::NoModifier);
  PressInDocument(Qt::Key_Down, Qt::NoModifier);
  ruler.Refresh();
  QApplication::processEvents();
  // The second paragraph was reset by pard, so its left indent is 0 and differs clearly from the
  // 720 shown before.
  EXPECT_EQ(ruler.Ruler().Snapshot().Caret[psLeftIndent], 0);

  FirstView(*doc)->SetViewMode(vmDraft1);
  QTest::qWait(50);
  ruler.Refresh();
  ruler.repaint();
  EXPECT_EQ(ruler.Ruler().Snapshot().ViewMode, 1);
  // Draft gives the band another layout, so the geometry from page layout cannot be used for this
  // point. One pixel inside the band's left end there must be nothing to hit.
  const TRulerGeometry draft = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height());
  EXPECT_EQ(ruler.Ruler().HitTest({draft.Band.Left + 1, 10}).Kind, rhNone) << "no margin area outside page layout";
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-draft.png");
}

// The ruler follows the caret and the paragraph's format on its own, as a person sees it: moving
// between paragraphs and changing the indent in the Paragraph dialog redraw its markers without
// anything but the program's own refresh.
TEST_F(RulerProgramTest, TheRulerFollowsTheCaretAndAnIndentSetInTheParagraphDialog) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  // Starting from the indented paragraph matters: only a change away from 720 shows that the ruler
  // followed the caret.
  ASSERT_EQ(ruler.Ruler().Snapshot().Caret[psLeftIndent], 720);
  // Waits for the event loop and then only reads the snapshot. It deliberately does not call
  // Refresh, since that would update the ruler by the test's hand and hide a program that no
  // longer does it by itself.
  const auto shownLeftIndent = [&] {
    QTest::qWait(30);
    return ruler.Ruler().Snapshot().Caret[psLeftIndent];
  };
  PressInDocument(Qt::Key_Down, Qt::NoModifier);
  PressInDocument(Qt::Key_Down, Qt::NoModifier);
  ASSERT_EQ(doc->Edit.Caret.Par, 1);
  EXPECT_EQ(shownLeftIndent(), 0) << "the caret's new paragraph";
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(shownLeftIndent(), 720) << "back in the indented paragraph";

  // A selection over the first paragraph given a left indent of 2 inches in the dialog.
  PressInDocument(Qt::Key_End, Qt::ShiftModifier);
  bool shown = false;
  // The answer is arranged before the shortcut is pressed, because a modal dialog holds up the key
  // press that opened it until it is closed. The flag tells afterwards whether the dialog came at
  // all.
  WhenModal<TParFormatForm>([&](TParFormatForm& form) {
    shown = true;
    form.LIUpDnEdt->setFocus();
    form.LIUpDnEdt->selectAll();
    const std::string length = TwipsToMeasurementText(2880);
    // Only the number is typed: the text is cut at the first character that is neither a digit nor
    // a separator. Two inches are 2880 twips, so a text like 5.08 cm would be typed as 5.08. A
    // text without a unit is taken whole, as the search then gives npos.
    QTest::keyClicks(form.LIUpDnEdt, QString::fromStdString(length.substr(0, length.find_first_not_of("0123456789.,"))));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  PressInDocument(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(shown);
  // The document is checked before the ruler, so a value the dialog failed to set is not mistaken
  // for a ruler that failed to follow.
  ASSERT_EQ(doc->ParAt(0)->Format[psLeftIndent], 2880);
  EXPECT_EQ(shownLeftIndent(), 2880) << "the indent the dialog set";
  // The snapshot keeps the caret's format and the current one separately. With the selection
  // inside a single paragraph both must show the new indent.
  EXPECT_EQ(ruler.Ruler().Snapshot().Current[psLeftIndent], 2880);
  // Undone, the ruler shows the earlier indent again.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(doc->ParAt(0)->Format[psLeftIndent], 720);
  EXPECT_EQ(shownLeftIndent(), 720) << "after Undo";
}

// Follows one stop through its whole life: the kind chosen on the selector, the click that adds
// it, hit-testing, undo, redo, and the saved file read back.
TEST_F(RulerProgramTest, AClickOnTheRulerAddsAStopOfTheSelectorsKindInOneUndoStepThatSavingKeeps) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  ASSERT_TRUE(StopsOf(*doc, 0).empty());
  // The selector: a click switches left to centre.
  RulerTabKind = tkLeft;
  // The selector's current kind is kept outside the document, so the test sets it first and does
  // not rely on what an earlier click left. From left, one click must give centre.
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(RulerTabKind, tkCenter);
  QTest::qWait(300);  // not a double click with the next one
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, 2880));
  QApplication::processEvents();
  // Read anew after the click, as StopsOf returns a copy.
  std::vector<TTabStop> stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(TabKind(stops[0]), tkCenter);
  // The stop snaps to a grid, so the click's exact position is not expected. For example, 2880
  // twips are 5.08 cm; a stop at 5 cm lies at about 2835 twips, 45 away and well within the 150
  // allowed.
  EXPECT_NEAR(TabPosition(stops[0]), 2880, 150) << "snapped to the centimetre grid near the click";
  EXPECT_TRUE(StopsOf(*doc, 1).empty());
  ruler.repaint();
  // The point is computed from the stop's stored position and not from the click, since snapping
  // may have put the two some pixels apart.
  const QPoint stopPoint = CorePoint(ruler, TabPosition(stops[0]));
  const int32_t coreBottom = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height()).Core.Bottom;
  // The painted stop is looked for 2 pixels above the lower edge of the text zone, not at the
  // middle height where the click that added it fell.
  EXPECT_EQ(ruler.Ruler().HitTest({stopPoint.x(), coreBottom - 2}).Kind, rhTab)
      << "the new stop is painted where it is";
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-tab-added.png");
  // A click on the stop itself adds nothing.
  QTest::qWait(300);
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, TabPosition(stops[0])));
  EXPECT_EQ(StopsOf(*doc, 0).size(), 1u);

  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(StopsOf(*doc, 0).empty()) << "one Ctrl+Z";
  // The redo goes through the command dispatcher by its number, and the saving below then runs on
  // the redone state, so the file must contain the stop.
  CommandDispatcher().ExecuteCommand(3860);  // Redo
  stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 1u) << "and redone";
  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(doc->Modified, 0);
  const std::filesystem::path again = home / "again" / "letter-again.rtf";
  std::filesystem::create_directories(again.parent_path());
  // No overwrite option is given, so copy_file would throw if the target already existed; the test
  // counts on a fresh home folder.
  std::filesystem::copy_file(home / "letter.rtf", again);
  TDoc* reopened = OpenCopyWithCtrlO(again);
  ASSERT_NE(reopened, nullptr);
  // The stops compare as packed values holding position, kind and leader together, so a centre
  // stop that came back as a left one would fail here even at the right position.
  EXPECT_EQ(StopsOf(*reopened, 0), stops);
  RulerTabKind = tkLeft;
}

// A stop added to a selected paragraph, from the Tabs dialog or by a click on the ruler, leaves
// the selection and the caret where they were: the next keys act on the same text.
TEST_F(RulerProgramTest, AStopAddedFromTheTabsDialogOrTheRulerKeepsTheSelectionAndTheCaret) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  // Both ways of adding a stop go through the same checks. The functions capture the test's locals
  // by reference and are only run inside the loop below, while those locals are alive.
  const struct {
    const char* How;
    int32_t Position;
    std::function<void()> AddStop;
  } cases[] = {
      {"Format > Tabs...", 2880,
       [&] {
         bool shown = false;
         // Two dialogs open one inside the other, so both answers are arranged before the menu
         // item runs. The inner one, for the new stop, opens while the outer one's handler is
         // still in its click on the add button; once it is closed, that handler goes on to press
         // OK.
         WhenModal<TEditTabStopForm>([](TEditTabStopForm& form) {
           form.TabStopUpDnEdt->setFocus();
           QTest::keyClicks(form.TabStopUpDnEdt, WideToQString(form.TabStopUpDnEdt->FormatValue(TwipsToMeasurement(2880))));
           form.DlgButtons()->Buttons[dbkOK]->Click();
         });
         WhenModal<TEditTabsForm>([&shown](TEditTabsForm& form) {
           shown = true;
           QTest::mouseClick(form.AddTabStopBtn, Qt::LeftButton);
           form.DlgButtons()->Buttons[dbkOK]->Click();
         });
         // A failed assertion here only leaves this function, not the test. The count of stops
         // checked right after AddStop is what ends the test in that case.
         ASSERT_TRUE(programtest::RunMainMenuItemUntilShown(9280, shown));
       }},
      {"a click on the ruler", 4320,
       [&] {
         QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, 4320));
         QApplication::processEvents();
       }},
  };
  // The second paragraph selected from its end to its start, the caret at its start.
  PressInDocument(Qt::Key_End, Qt::ControlModifier);
  // Selecting backwards puts the caret at the start of the selection. An edit that rebuilt the
  // selection with the caret at its end would therefore be noticed.
  PressInDocument(Qt::Key_Home, Qt::ShiftModifier);
  ASSERT_TRUE(doc->Edit.HasSelection());
  const TDocPos caret = doc->Edit.Caret;
  // The range is copied out of the live selection, because the pointer would show the later state
  // and the comparison would be with itself.
  const TDocRange selected = *doc->Edit.Selection.GetRange(0);
  ASSERT_EQ(caret.Par, 1);
  size_t stops = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.How);
    c.AddStop();
    // The expected count grows by one for each case, 1 after the dialog and 2 after the click: the
    // second stop joins the first and does not replace it.
    ASSERT_EQ(StopsOf(*doc, 1).size(), ++stops) << "the stop went to the selected paragraph";
    EXPECT_TRUE(StopsOf(*doc, 0).empty());
    ASSERT_TRUE(doc->Edit.HasSelection()) << "the selection stays";
    const TDocRange now = *doc->Edit.Selection.GetRange(0);
    EXPECT_EQ(now.Start.Par, selected.Start.Par);
    EXPECT_EQ(now.Start.Char, selected.Start.Char);
    EXPECT_EQ(now.End.Par, selected.End.Par);
    EXPECT_EQ(now.End.Char, selected.End.Char);
    EXPECT_EQ(doc->Edit.Caret.Par, caret.Par);
    EXPECT_EQ(doc->Edit.Caret.Char, caret.Char);
    QTest::qWait(300);  // the next click is not a double click
  }
}

// Moves the left indent alone by its triangle and checks that the first line's absolute position
// is held by an opposite change of the first-line indent.
TEST_F(RulerProgramTest, DraggingTheLeftIndentTriangleIndentsTheParagraphInOneUndoStep) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  const TRulerGeometry g = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height());
  // The height decides what is grabbed: 3 pixels above the band's lower edge is the triangle,
  // while 3 pixels below it is the box. Both stand at the same horizontal position.
  const QPoint from(CorePoint(ruler, 720).x(), g.Band.Bottom - 3);
  const QPoint to(CorePoint(ruler, 2160).x(), g.Band.Bottom - 3);
  QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, ruler.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // The move has to arrive between press and release; the release then ends the drag at the same
  // point.
  QApplication::sendEvent(&ruler, &move);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  const TParFormat& format = doc->ParAt(0)->Format;
  EXPECT_NEAR(format[psLeftIndent], 2160, 150);
  // The first-line indent counts from the left indent, and their sum started as 720 + 360 = 1080.
  // With the left indent dragged to about 2160, the first-line indent has to become about -1080.
  // Whatever value the snapping chose, the sum must be exact.
  EXPECT_EQ(format[psLeftIndent] + format[psFirstIndent], 1080) << "the first line stays where it was";
  EXPECT_EQ(doc->ParAt(1)->Format[psLeftIndent], 0);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-indent-dragged.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], 720) << "one Ctrl+Z";
  // The drag changed two values of the format, and the single undo above must bring back both.
  EXPECT_EQ(doc->ParAt(0)->Format[psFirstIndent], 360);
}

TEST_F(RulerProgramTest, AStopDraggedAlongMovesAndDraggedOffTheRulerIsDeleted) {
  const std::filesystem::path source = home / "source" / "stops.rtf";
  std::filesystem::create_directories(source.parent_path());
  // The paragraph starts with a left stop at 1440 and a right-aligned one at 2880. The different
  // kinds show which of them was moved and which was deleted.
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
    // The start is computed anew for each drag, as the stop has moved since the last one. It is
    // taken near the lower edge of the zone, where the stops are hit.
    const QPoint from(CorePoint(ruler, fromTwips).x() + 1, coreBottom - 2);
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, ruler.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ruler, &move);
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    ruler.repaint();
  };
  // The target of 2160 lies short of the other stop at 2880, so the dragged stop stays first in
  // the list and can still be read as stops[0].
  drag(1440, QPoint(CorePoint(ruler, 2160).x() + 1, coreBottom - 2));
  std::vector<TTabStop> stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_NEAR(TabPosition(stops[0]), 2160, 150);
  EXPECT_EQ(TabKind(stops[0]), tkLeft);
  // The untouched stop is compared as a whole packed value, so a change of its position, kind or
  // leader would show.
  EXPECT_EQ(stops[1], PackTabStop(2880, tkRight, tlNone));
  QTest::qWait(300);
  // What deletes the stop is the height of the target, 40 pixels below the ruler. The horizontal
  // position hardly differs from the stop's own.
  drag(TabPosition(stops[0]), QPoint(CorePoint(ruler, 2000).x(), ruler.height() + 40));
  stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), 1u) << "dragged off the ruler, the stop is gone";
  EXPECT_EQ(TabPosition(stops[0]), 2880);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-tab-dragged-off.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(StopsOf(*doc, 0).size(), 2u) << "one Ctrl+Z brings it back";
}

// Drags one margin on each ruler, checking what shows while the button is still down and what the
// section holds after the release, the undo, the redo and a reopening.
TEST_F(RulerProgramTest, DraggingTheMarginGripsChangesTheSectionsMarginsInOneUndoStepThatSavingKeeps) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  TRulerWidget& vertical = VerticalRuler(*doc);
  ruler.repaint();
  vertical.repaint();
  // A copy, because the section's own record changes with each drag and the old values are needed
  // for comparison down to the end of the test.
  const TPageParams before = doc->SectionAt(0)->Page;
  // A drag in the real window: press, one move, release.
  const auto drag = [](TRulerWidget& widget, QPoint from, QPoint to) {
    // Only the press and the move are sent here and the button stays down. That leaves room to
    // check the cursor tracking and the value hint in the middle of the drag; the caller must send
    // the release itself.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
  };
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
  // The grip lies just outside the text zone, on the margin's side of the boundary.
  const QPoint from(g.Core.Left - 2, 10);
  ASSERT_EQ(ruler.Ruler().HitTest({from.x(), from.y()}).Kind, rhLeftMarginGrip);
  // Over the grip the pointer shows the sizing cursor.
  QMouseEvent hover(QEvent::MouseMove, from, ruler.mapToGlobal(from), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &hover);
  EXPECT_EQ(ruler.cursor().shape(), Qt::SizeHorCursor);
  drag(ruler, from, from + QPoint(RulerPixels(s, 720), 0));
  EXPECT_TRUE(doc->Window()->IsTrackingMouse()) << "the window knows a ruler drags";
  ASSERT_NE(ruler.ValueHint(), nullptr) << "the value shows beside the ruler";
  // During the drag the ruler's snapshot carries the margin being dragged, and the hint must give
  // that same value as a measurement.
  EXPECT_EQ(ruler.ValueHint()->text().toStdString(), std::string(TwipsToMeasurementText(ruler.Ruler().Snapshot().Page.Left)));
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-left-margin-dragging.png");
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, from + QPoint(RulerPixels(s, 720), 0));
  QApplication::processEvents();
  EXPECT_FALSE(doc->Window()->IsTrackingMouse());
  // The hint belongs to the drag and goes with it; null means that none is left beside the ruler.
  EXPECT_EQ(ruler.ValueHint(), nullptr);
  // Half an inch was dragged, but pixel rounding and snapping make the result approximate, hence
  // the allowance of 100 twips.
  EXPECT_NEAR(doc->SectionAt(0)->Page.Left, before.Left + 720, 100);
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, before.Right) << "only the dragged margin";
  ruler.repaint();
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-left-margin-dragged.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Page.Left, before.Left) << "one Ctrl+Z";
  CommandDispatcher().ExecuteCommand(3860);  // Redo
  // The exact value reached is kept here, since the reopened file has to match it to the twip and
  // not merely come close.
  const int32_t left = doc->SectionAt(0)->Page.Left;
  EXPECT_NEAR(left, before.Left + 720, 100);

  // The vertical ruler's top margin, half an inch down.
  vertical.Refresh();
  vertical.repaint();
  const TRulerSnapshot& vs = vertical.Ruler().Snapshot();
  const TRulerGeometry vg = ComputeRulerGeometry(vs, true, vertical.width());
  const QPoint top(10, vg.Core.Top - 2);
  ASSERT_EQ(vertical.Ruler().HitTest({top.x(), top.y()}).Kind, rhTopMarginGrip);
  drag(vertical, top, top + QPoint(0, RulerPixels(vs, 720)));
  QTest::mouseRelease(&vertical, Qt::LeftButton, Qt::NoModifier, top + QPoint(0, RulerPixels(vs, 720)));
  QApplication::processEvents();
  EXPECT_NEAR(doc->SectionAt(0)->Page.Top, before.Top + 720, 100);
  EXPECT_EQ(doc->SectionAt(0)->Page.Bottom, before.Bottom);
  const int32_t topMargin = doc->SectionAt(0)->Page.Top;
  vertical.repaint();
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-top-margin-dragged.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Page.Top, before.Top) << "one Ctrl+Z";
  // Redone so that both margins are changed when the document is saved; only then do the two
  // comparisons after reopening mean anything.
  CommandDispatcher().ExecuteCommand(3860);

  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(doc->Modified, 0);
  const std::filesystem::path again = home / "again" / "letter-again.rtf";
  std::filesystem::create_directories(again.parent_path());
  std::filesystem::copy_file(home / "letter.rtf", again);
  TDoc* reopened = OpenCopyWithCtrlO(again);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SectionAt(0)->Page.Left, left);
  EXPECT_EQ(reopened->SectionAt(0)->Page.Top, topMargin);
}

TEST_F(RulerProgramTest, ARightClickEndsARulerDragWithoutChangingTheDocument) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  const TPageParams before = doc->SectionAt(0)->Page;
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  // On this side the grip is just right of the text zone, mirroring the left one.
  const QPoint from(ComputeRulerGeometry(s, false, ruler.height()).Core.Right + 1, 10);
  ASSERT_EQ(ruler.Ruler().HitTest({from.x(), from.y()}).Kind, rhRightMarginGrip);
  QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
  // Dragging an inch to the left would widen the right margin considerably, so a drag that wrongly
  // took effect could not pass for rounding.
  const QPoint to = from - QPoint(RulerPixels(s, 1440), 0);
  QMouseEvent move(QEvent::MouseMove, to, ruler.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &move);
  ASSERT_TRUE(ruler.Ruler().Dragging());
  // The document window's cancel-mode ends it (the right button sends one before the menu).
  DocFormWidgetOf(*doc)->Form()->CancelMode();
  EXPECT_FALSE(ruler.Ruler().Dragging());
  EXPECT_EQ(ruler.ValueHint(), nullptr);
  // The button is released only after the drag was cancelled, as it happens with a real mouse.
  // That late release must find no drag and set nothing.
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, before.Right);
  // The flag shows more than the unchanged margin does: the cancelled drag did not even record an
  // edit that happened to restore the old value.
  EXPECT_EQ(doc->Modified, 0);
}

TEST_F(RulerProgramTest, DraggingAColumnGapWidensTheSpacingOfBothColumns) {
  const std::filesystem::path source = home / "source" / "columns.rtf";
  std::filesystem::create_directories(source.parent_path());
  std::string text;
  // Thirty sentences give the columns running text instead of a single short line.
  for (int i = 0; i < 30; ++i) text += "Words flow down the first column and on into the second one. ";
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\sectd\\cols2\\colsx720\\fs24 " +
                                          text + "\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  ASSERT_EQ(doc->SectionAt(0)->Format.ColumnCount, 2);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.Refresh();
  ruler.repaint();
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  // The caret stands in the first column, and that is the column whose geometry is asked for
  // below.
  ASSERT_EQ(s.Column, 0);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
  TColumnRecord first;
  GetColumnGeometry(s.Section, s.Page, 0, first);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-two-columns.png");
  // The gap after the first column ends at its left edge plus its width plus the space after it.
  // That is also where the second column begins, and one pixel further the ruler offers the edge
  // for dragging.
  const QPoint from(g.Core.Left + RulerPixels(s, first.Left + first.Width + first.SpaceAfter) + 1, 10);
  ASSERT_EQ(ruler.Ruler().HitTest({from.x(), from.y()}).Kind, rhColumnRightEdge);
  const QPoint to = from + QPoint(RulerPixels(s, 720), 0);
  QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, ruler.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &move);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  const int32_t spacing = doc->SectionAt(0)->Format.Spacing;
  // The second column's left edge moved by half an inch: the spacing grew by an inch.
  EXPECT_NEAR(spacing, 720 + 1440, 150);
  EXPECT_EQ(doc->SectionAt(0)->Format.ColumnCount, 2);
  ruler.repaint();
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-column-gap-dragged.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Format.Spacing, 720) << "one Ctrl+Z";
  CommandDispatcher().ExecuteCommand(3860);
  // Redo must give exactly the spacing the drag produced, not one worked out again with other
  // rounding.
  EXPECT_EQ(doc->SectionAt(0)->Format.Spacing, spacing);
  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(doc->Modified, 0);
  const std::filesystem::path again = home / "again" / "columns-again.rtf";
  std::filesystem::create_directories(again.parent_path());
  std::filesystem::copy_file(home / "columns.rtf", again);
  TDoc* reopened = OpenCopyWithCtrlO(again);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SectionAt(0)->Format.Spacing, spacing);
}

// Columns of different widths: the grip at the centre of the gap moves width from one column
// to the other in one undo step, the gap staying as wide. A double click on the gap opens
// "Columns", one on the first-line marker "Paragraph Format".
TEST_F(RulerProgramTest, TheGapsGripResizesUnequalColumnsAndDoubleClicksOpenColumnsAndParagraphFormat) {
  const std::filesystem::path source = home / "source" / "unequal.rtf";
  std::filesystem::create_directories(source.parent_path());
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Words flow down the first column and on into the second one. ";
  // The widths are given per column: 3000, a gap of 720, then 4920, together 8640 twips. Unequal
  // widths are what puts a grip in the middle of the gap.
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\sectd\\cols2\\colno1\\colw3000"
                                      "\\colsr720\\colno2\\colw4920\\pard\\li720\\fi360\\fs24 " + text + "\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  // A copy taken before the drag, used to make sure the file was read as unequal columns with the
  // expected first width.
  const TSectFormat before = doc->SectionAt(0)->Format;
  ASSERT_EQ(before.ColumnCount, 2);
  ASSERT_EQ(before.EqualWidths, 0);
  ASSERT_EQ(before.Columns[0].Width, 3000);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.Refresh();
  ruler.repaint();
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
  TColumnRecord first;
  GetColumnGeometry(s.Section, s.Page, 0, first);
  const int middle = (g.Core.Top + g.Core.Bottom) / 2;
  // Both ends of the gap are rounded to pixels separately and the grip is taken halfway between
  // them, which keeps it clear of the two column edges.
  const int gapLeft = g.Core.Left + RulerPixels(s, first.Left + first.Width);
  const int gapRight = g.Core.Left + RulerPixels(s, first.Left + first.Width + first.SpaceAfter);
  const QPoint grip((gapLeft + gapRight) / 2, middle);
  ASSERT_EQ(ruler.Ruler().HitTest({grip.x(), grip.y()}).Kind, rhColumnGrip);
  Drag(ruler, grip, grip + QPoint(RulerPixels(s, 720), 0));
  const TSectFormat dragged = doc->SectionAt(0)->Format;
  EXPECT_NEAR(dragged.Columns[0].Width, 3000 + 720, 150);
  // Width only moves across the gap, so the sum must stay exactly 7920. A first column dragged to
  // 3720, for instance, leaves 4200 for the second.
  EXPECT_EQ(dragged.Columns[0].Width + dragged.Columns[1].Width, 3000 + 4920) << "the second column gives way";
  EXPECT_EQ(dragged.Columns[0].SpaceAfter, 720) << "the gap keeps its width";
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Format.Columns[0].Width, 3000) << "one Ctrl+Z";
  EXPECT_EQ(doc->SectionAt(0)->Format.Columns[1].Width, 4920);

  // A double click on the gap: "Columns" (cancelled: nothing changes).
  ruler.Refresh();
  ruler.repaint();
  bool columns = false;
  // The handler cancels, so this part shows only that the right dialog opens, and the widths
  // checked afterwards must still be those from before.
  WhenModal<TColumnEditForm>([&](TColumnEditForm& form) {
    columns = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Columns"));
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  QTest::mouseDClick(&ruler, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, grip);
  // The dialog may open only after the click has been handled, so the loop runs events for up to
  // 250 times 20 ms, five seconds, and stops once the handler has set the flag.
  for (int i = 0; i < 250 && !columns; ++i) QTest::qWait(20);
  EXPECT_TRUE(columns);
  EXPECT_EQ(doc->SectionAt(0)->Format.Columns[0].Width, 3000);

  // A double click on the first-line marker: "Paragraph Format".
  ruler.Refresh();
  ruler.repaint();
  // The first-line marker stands at the sum of both indents, 720 + 360 = 1080 twips, and near the
  // top of the ruler, whereas the left indent's markers are at the bottom.
  const QPoint marker(CorePoint(ruler, 1080).x(), 4);
  ASSERT_EQ(ruler.Ruler().HitTest({marker.x(), marker.y()}).Kind, rhFirstIndent);
  bool paragraph = false;
  WhenModal<TParFormatForm>([&](TParFormatForm& form) {
    paragraph = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Paragraph Format"));
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  // Keeps the coming double click apart from the earlier one, whose clicks could otherwise be
  // counted with it.
  QTest::qWait(300);
  QTest::mouseDClick(&ruler, Qt::LeftButton, Qt::NoModifier, marker);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, marker);
  for (int i = 0; i < 250 && !paragraph; ++i) QTest::qWait(20);
  EXPECT_TRUE(paragraph);
  EXPECT_EQ(doc->ParAt(0)->Format[psFirstIndent], 360);
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], 720);
}

// Opens a dialog by double click from two places, a stop on the horizontal ruler and the empty
// text zone of the vertical one, and checks that the first arrives with the right stop chosen.
TEST_F(RulerProgramTest, ADoubleClickOnAStopOpensTabsWithItSelectedAndOnTheVerticalRulerPageSettings) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.repaint();
  RulerTabKind = tkLeft;
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, 4320));
  QApplication::processEvents();
  ASSERT_EQ(StopsOf(*doc, 0).size(), 1u);
  // The snapped position is kept, because both the double click and the final comparison need the
  // stop's real place and not the 4320 clicked at.
  const int32_t position = TabPosition(StopsOf(*doc, 0)[0]);
  // A second stop further left moves the first to index 1. Row 1 in the dialog then proves that
  // the stop was looked up, where row 0 might just be the default.
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, 1440));
  QApplication::processEvents();
  ASSERT_EQ(StopsOf(*doc, 0).size(), 2u);
  ruler.repaint();
  const int32_t coreBottom = ComputeRulerGeometry(ruler.Ruler().Snapshot(), false, ruler.height()).Core.Bottom;
  const QPoint stop(CorePoint(ruler, position).x() + 1, coreBottom - 2);
  ASSERT_EQ(ruler.Ruler().HitTest({stop.x(), stop.y()}).Tab, 1);
  // The dialog is answered by a watch set before the double click opens it.
  bool shown = false;
  WhenModal<TEditTabsForm>([&](TEditTabsForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tabs"));
    EXPECT_EQ(form.TabStopLstBx->currentRow(), 1) << "the stop double-clicked is selected";
    QTest::mouseClick(form.DecimalAlignRadBtn, Qt::LeftButton);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QTest::mouseDClick(&ruler, Qt::LeftButton, Qt::NoModifier, stop);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, stop);
  for (int i = 0; i < 250 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  ASSERT_EQ(StopsOf(*doc, 0).size(), 2u);
  // Only the kind may change: the position is the one kept before, and the leader is still none.
  EXPECT_EQ(StopsOf(*doc, 0)[1], PackTabStop(position, tkDecimal, tlNone));
  EXPECT_EQ(TabKind(StopsOf(*doc, 0)[0]), tkLeft);
  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(doc->Modified, 0);

  // An empty stretch of the vertical ruler: Page settings.
  TRulerWidget& vertical = VerticalRuler(*doc);
  vertical.repaint();
  const TRulerGeometry vg = ComputeRulerGeometry(vertical.Ruler().Snapshot(), true, vertical.width());
  // Well inside the text zone, 40 pixels below its top edge and thus away from the top margin's
  // grip.
  const QPoint core(10, vg.Core.Top + 40);
  bool pageShown = false;
  WhenModal<TPageFormatForm>([&](TPageFormatForm& form) {
    pageShown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Page Settings"));
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  QTest::mouseDClick(&vertical, Qt::LeftButton, Qt::NoModifier, core);
  QTest::mouseRelease(&vertical, Qt::LeftButton, Qt::NoModifier, core);
  for (int i = 0; i < 250 && !pageShown; ++i) QTest::qWait(20);
  EXPECT_TRUE(pageShown);
  // The document was saved just before, so a cancelled page dialog that still recorded an edit
  // would set the flag again.
  EXPECT_EQ(doc->Modified, 0);

  const std::filesystem::path again = home / "again" / "letter-again.rtf";
  std::filesystem::create_directories(again.parent_path());
  std::filesystem::copy_file(home / "letter.rtf", again);
  TDoc* reopened = OpenCopyWithCtrlO(again);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(StopsOf(*reopened, 0), StopsOf(*doc, 0));
  RulerTabKind = tkLeft;
}

TEST_F(RulerProgramTest, TheRulersFollowATableCellAndAnEditedHeaderWhoseDistanceTheVerticalRulerDrags) {
  const std::filesystem::path source = home / "source" / "table.rtf";
  std::filesystem::create_directories(source.parent_path());
  // A header, a row of two cells ending at 3000 and 6000 twips, and a paragraph after the table:
  // the same document serves the table part and the header part of the test.
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\header\\pard Running head\\par}\\fs24"
                                      "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl First cell\\cell "
                                      "Second cell\\cell\\row\\pard After the table.\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  ASSERT_TRUE(doc->IsTablePar(0));
  TRulerWidget& ruler = HorizontalRuler(*doc);
  TRulerWidget& vertical = VerticalRuler(*doc);
  ruler.Refresh();
  ruler.repaint();
  // The caret's cell: markers from its text edge, the gaps between the row's cells.
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  // A gap whose start is kUndefined is not in use, so both entries are checked before their
  // positions are used in a calculation.
  ASSERT_NE(s.Gaps[0].Start, kUndefined);
  ASSERT_NE(s.Gaps[1].Start, kUndefined);
  EXPECT_GT(s.CellLeft, 0);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, ruler.height());
  // Gap 1 is the one between the two cells; its middle is computed in twips and only then turned
  // into pixels.
  const int32_t gapMiddle = g.Core.Left + RulerPixels(s, (s.Gaps[1].Start + s.Gaps[1].End) / 2);
  EXPECT_EQ(ruler.Ruler().HitTest({gapMiddle, (g.Core.Top + g.Core.Bottom) / 2}).Kind, rhCellGap);
  // Asks the ruler which command the point stands for before the real double click is made, which
  // separates a wrong command from a dialog that fails to open.
  EXPECT_EQ(ruler.Ruler().DoubleClickCommand({gapMiddle, (g.Core.Top + g.Core.Bottom) / 2}), 16000);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-table-cell.png");
  // A double click on the gap opens "Table Properties".
  bool table = false;
  WhenModal<TTablePropsForm>([&](TTablePropsForm& form) {
    table = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Properties"));
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  const QPoint gap(gapMiddle, (g.Core.Top + g.Core.Bottom) / 2);
  QTest::mouseDClick(&ruler, Qt::LeftButton, Qt::NoModifier, gap);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, gap);
  for (int i = 0; i < 250 && !table; ++i) QTest::qWait(20);
  EXPECT_TRUE(table);
  ruler.Refresh();
  // The value is copied because s refers to the ruler's live snapshot, which will describe the
  // second cell after the next refresh.
  const int32_t firstCellLeft = s.CellLeft;
  PressInDocument(Qt::Key_Tab, Qt::NoModifier);  // the next cell
  ruler.Refresh();
  // The first cell is about 3000 twips wide, so the text edge must move by clearly more than an
  // inch; the limit leaves room for the cells' padding.
  EXPECT_GT(ruler.Ruler().Snapshot().CellLeft, firstCellLeft + 1440) << "the second cell's text edge";

  // Editing the header: the vertical ruler's text zone is the header's.
  CommandDispatcher().ExecuteCommand(7200);
  ASSERT_TRUE(doc->IsEditingHeaderFooter());
  QApplication::processEvents();
  vertical.Refresh();
  vertical.repaint();
  ruler.repaint();
  const TRulerSnapshot& vs = vertical.Ruler().Snapshot();
  ASSERT_TRUE(vs.EditingHeader);
  EXPECT_GT(vs.ZoneHeight, 0);
  const TPageParams before = doc->SectionAt(0)->Page;
  const TRulerGeometry vg = ComputeRulerGeometry(vs, true, vertical.width());
  // While the header is edited, the text zone starts at the header's distance from the page's top
  // and no longer at the top margin.
  EXPECT_EQ(vg.Core.Top, vg.Band.Top + RulerPixels(vs, before.HeaderDistance));
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-header-editing.png");
  // Its top edge is the header's distance from the page's top.
  const QPoint top(10, vg.Core.Top - 2);
  ASSERT_EQ(vertical.Ruler().HitTest({top.x(), top.y()}).Kind, rhTopMarginGrip);
  const QPoint to = top + QPoint(0, RulerPixels(vs, 360));
  QTest::mousePress(&vertical, Qt::LeftButton, Qt::NoModifier, top);
  QMouseEvent move(QEvent::MouseMove, to, vertical.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&vertical, &move);
  QTest::mouseRelease(&vertical, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  // The grip reports the same kind as in the body, rhTopMarginGrip, but here the drag sets the
  // header's distance. The check after this one makes sure that the top margin is left alone.
  EXPECT_NEAR(doc->SectionAt(0)->Page.HeaderDistance, before.HeaderDistance + 360, 80);
  EXPECT_EQ(doc->SectionAt(0)->Page.Top, before.Top);
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Page.HeaderDistance, before.HeaderDistance) << "one Ctrl+Z";
}

// A margin dragged beyond the ruler's end scrolls the window while the pointer stays out there;
// the ruler's scale and the margin follow the page, and the margin the release sets is the one
// shown. The window's auto-scroll tick is run here as its timer runs it, never waited for.
TEST_F(RulerProgramTest, AMarginDraggedBeyondTheRulerScrollsTheWindowAndTheMarginFollows) {
  TDoc* doc = OpenLetter();
  ASSERT_NE(doc, nullptr);
  TDocForm& form = *DocFormWidgetOf(*doc)->Form();
  TDocView& view = *FirstView(*doc);
  // Enlarged so far, the page no longer fits the window, and there is something to scroll to
  // beyond the ruler's end.
  view.SetZoom(400);
  QApplication::processEvents();
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.Refresh();
  // The right margin's edge 100 pixels inside the ruler's end; the page goes on beyond it.
  view.ScrollTo(view.ScrollX + GeometryOf(ruler).Core.Right - (ruler.width() - 100), view.ScrollY);
  QApplication::processEvents();
  ruler.Refresh();
  ruler.repaint();
  const QPoint grip(GeometryOf(ruler).Core.Right + 1, 10);
  ASSERT_EQ(ruler.Ruler().HitTest({grip.x(), grip.y()}).Kind, rhRightMarginGrip);
  const TPageParams before = doc->SectionAt(0)->Page;
  QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, grip);
  // Twenty pixels past the ruler's end. The same distance is given to AutoScrollStep below to work
  // out how far each tick has to scroll.
  const QPoint beyond(ruler.width() + 20, 10);
  QMouseEvent move(QEvent::MouseMove, beyond, ruler.mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &move);
  ASSERT_TRUE(ruler.Ruler().Dragging());
  ASSERT_TRUE(form.AutoScrollRunning()) << "the pointer left the ruler";
  // Taken after the move has started the auto-scrolling and before the ticks, so the comparisons
  // below measure the ticks alone.
  const int32_t x = view.ScrollX;
  const int32_t shown = ruler.Ruler().Snapshot().Page.Right;
  for (int tick = 0; tick < 4; ++tick) form.Timer(3);
  EXPECT_GE(view.ScrollX, x + 4 * AutoScrollStep(20));
  EXPECT_EQ(ruler.Ruler().Snapshot().ScrollX, view.ScrollX) << "the scale follows the page";
  // The pointer stays still while the page slides left beneath it, so the dragged boundary travels
  // right across the page and the right margin gets smaller.
  EXPECT_LT(ruler.Ruler().Snapshot().Page.Right, shown) << "the margin follows the pointer over the page";
  ruler.repaint();
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-right-margin-auto-scrolled.png");
  // Read before the release, because the release must store exactly the margin last shown and not
  // compute another.
  const int32_t dragged = ruler.Ruler().Snapshot().Page.Right;
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, beyond);
  QApplication::processEvents();
  EXPECT_FALSE(form.AutoScrollRunning()) << "the drag's end stops the scrolling";
  EXPECT_FALSE(ruler.Ruler().Dragging());
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, dragged);
  EXPECT_LT(dragged, before.Right);
  EXPECT_EQ(doc->SectionAt(0)->Page.Left, before.Left);
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, before.Right) << "one Ctrl+Z";
}

// With mirror margins an odd page's horizontal ruler shows the section's margins exchanged (its
// left edge is the outside one), and dragging its left margin sets the section's right margin;
// on an even page the same drag sets the left one. Saving keeps both.
TEST_F(RulerProgramTest, OnAnOddPageWithMirrorMarginsTheLeftGripSetsTheSectionsRightMargin) {
  const std::filesystem::path source = home / "source" / "mirror.rtf";
  std::filesystem::create_directories(source.parent_path());
  // The two margins differ, 1440 on the left and 2880 on the right, so an exchange of the two can
  // be seen in the numbers. The page break puts the last paragraph on the second page.
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\margmirror\\margl1440\\margr2880\\fs24 "
                                      "The first page.\\page The second page.\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  ASSERT_TRUE(doc->SectionAt(0)->Page.MirrorMargins);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  PressInDocument(Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  ruler.Refresh();
  ruler.repaint();
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  // Page indexes count from 0, so index 1 is the second page, the one whose margins are shown
  // exchanged.
  ASSERT_EQ(s.PageIndex, 1);
  EXPECT_EQ(s.Page.Left, 2880) << "the odd page's left edge is the section's right margin";
  EXPECT_EQ(s.Page.Right, 1440);
  TRulerGeometry g = GeometryOf(ruler);
  // The hint speaks of the outside margin and gives the section's right margin, 2880, though the
  // pointer is at the left end of the ruler.
  EXPECT_EQ(ruler.Ruler().HintText({g.Band.Left + 2, 10}), "Page outside margin (" + std::string(TwipsToMeasurementText(2880)) + ")");
  const QPoint grip(g.Core.Left - 2, 10);
  ASSERT_EQ(ruler.Ruler().HitTest({grip.x(), grip.y()}).Kind, rhLeftMarginGrip);
  Drag(ruler, grip, grip + QPoint(RulerPixels(s, 720), 0));
  const int32_t right = doc->SectionAt(0)->Page.Right;
  EXPECT_NEAR(right, 2880 + 720, 100);
  EXPECT_EQ(doc->SectionAt(0)->Page.Left, 1440);
  // The exchange works in both directions: the drag was written to the section's right margin, and
  // the refreshed snapshot puts it back on the left.
  EXPECT_EQ(ruler.Ruler().Snapshot().Page.Left, right) << "the ruler shows it on the left again";
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-mirrored-odd-page.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, 2880) << "one Ctrl+Z";
  CommandDispatcher().ExecuteCommand(3860);
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, right);

  // The first page: its left edge is the section's left margin.
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  ruler.Refresh();
  ruler.repaint();
  ASSERT_EQ(ruler.Ruler().Snapshot().PageIndex, 0);
  EXPECT_EQ(ruler.Ruler().Snapshot().Page.Left, 1440);
  g = GeometryOf(ruler);
  // The same gesture as on the second page, with the geometry taken again for this page, where
  // nothing is exchanged.
  Drag(ruler, QPoint(g.Core.Left - 2, 10), QPoint(g.Core.Left - 2 + RulerPixels(ruler.Ruler().Snapshot(), 720), 10));
  const int32_t left = doc->SectionAt(0)->Page.Left;
  EXPECT_NEAR(left, 1440 + 720, 100);
  // The redone drag of the other page must survive this one, so that the file saved next holds
  // both changed margins.
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, right);
  TDoc* reopened = SaveAndReopen(*doc, "mirror.rtf");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SectionAt(0)->Page.Left, left);
  EXPECT_EQ(reopened->SectionAt(0)->Page.Right, right);
  EXPECT_TRUE(reopened->SectionAt(0)->Page.MirrorMargins);
}

// The drags of the rulers on a real document from another word processor: the left indent's
// triangle, a click adding a left stop, a double click on it opening "Tabs" with it selected ->
// decimal -> OK, Format > Tabs... giving it a leader, the left margin and the vertical ruler's top
// margin; each in one undo step, and saving keeps every change.
TEST_F(RulerProgramTest, DragsOnTheRulersOfACorpusDocumentChangeItAndSavingKeepsEachChange) {
  const std::filesystem::path source = kRulerCorpus / "rtf" / "testRTF.rtf";
  // The corpus may be absent on a machine; the test then counts as skipped and not as failed.
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "no corpus file " << source;
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  TRulerWidget& ruler = HorizontalRuler(*doc);
  TRulerWidget& vertical = VerticalRuler(*doc);
  ruler.Refresh();
  ruler.repaint();
  // The indents and margins of this document are not fixed in the test, so the later checks are
  // all made relative to the values copied here.
  const TParFormat start = doc->ParAt(0)->Format;
  const TPageParams page = doc->SectionAt(0)->Page;
  ASSERT_EQ(ruler.Ruler().Snapshot().Caret[psLeftIndent], start[psLeftIndent]);

  // The left indent's triangle, an inch to the right: the first line stays.
  const int32_t bottom = GeometryOf(ruler).Band.Bottom;
  const int32_t left = start[psLeftIndent], first = start[psFirstIndent];
  const QPoint triangle(CorePoint(ruler, left).x(), bottom - 3);
  ASSERT_EQ(ruler.Ruler().HitTest({triangle.x(), triangle.y()}).Kind, rhLeftIndent);
  Drag(ruler, triangle, QPoint(CorePoint(ruler, left + 1440).x(), bottom - 3));
  const int32_t indented = doc->ParAt(0)->Format[psLeftIndent];
  EXPECT_NEAR(indented, left + 1440, 150);
  EXPECT_EQ(indented + doc->ParAt(0)->Format[psFirstIndent], left + first) << "the first line stays";
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], left) << "one Ctrl+Z";
  EXPECT_EQ(doc->ParAt(0)->Format[psFirstIndent], first);
  CommandDispatcher().ExecuteCommand(3860);
  ASSERT_EQ(doc->ParAt(0)->Format[psLeftIndent], indented);
  ruler.Refresh();
  ruler.repaint();

  // A click adds a left stop; a double click on it opens Tabs with it selected.
  RulerTabKind = tkLeft;
  const size_t stopsBefore = StopsOf(*doc, 0).size();
  // The press of the triangle drag was recent, so the wait keeps the next click from being joined
  // with it into a double click.
  QTest::qWait(300);
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, CorePoint(ruler, 4320));
  QApplication::processEvents();
  std::vector<TTabStop> stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), stopsBefore + 1);
  // The paragraph may have stops of its own, so the new one is searched for near the click, within
  // 300 twips, and its place in the sorted list is not assumed.
  const auto added = std::find_if(stops.begin(), stops.end(), [](TTabStop stop) { return std::abs(TabPosition(stop) - 4320) < 300; });
  ASSERT_NE(added, stops.end());
  EXPECT_EQ(TabKind(*added), tkLeft);
  const int32_t position = TabPosition(*added);
  // The index is worked out while the iterator is still valid; reading the stops again further
  // down replaces the vector's content.
  const int index = static_cast<int>(added - stops.begin());
  ruler.Refresh();
  ruler.repaint();
  const QPoint stop(CorePoint(ruler, position).x() + 1, GeometryOf(ruler).Core.Bottom - 2);
  ASSERT_EQ(ruler.Ruler().HitTest({stop.x(), stop.y()}).Tab, index);
  bool shown = false;
  WhenModal<TEditTabsForm>([&](TEditTabsForm& form) {
    shown = true;
    EXPECT_EQ(form.TabStopLstBx->currentRow(), index) << "the stop double-clicked is selected";
    QTest::mouseClick(form.DecimalAlignRadBtn, Qt::LeftButton);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QTest::qWait(300);
  QTest::mouseDClick(&ruler, Qt::LeftButton, Qt::NoModifier, stop);
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, stop);
  for (int i = 0; i < 250 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), stopsBefore + 1);
  EXPECT_EQ(stops[static_cast<size_t>(index)], PackTabStop(position, tkDecimal, tlNone));

  // Format > Tabs... lists the paragraph's stops; the new one gets a dotted leader.
  MainForm().UpdateCommandStates();
  QAction* item = MainForm().FindMenuAction(9280);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool listed = false;
  WhenModal<TEditTabsForm>([&](TEditTabsForm& form) {
    listed = true;
    EXPECT_EQ(form.TabStopLstBx->count(), static_cast<int>(stopsBefore + 1));
    // Choosing the row must load that stop into the dialog's buttons, which shows that the decimal
    // kind set by the first dialog reached the document.
    form.TabStopLstBx->setCurrentRow(index);
    EXPECT_TRUE(form.DecimalAlignRadBtn->isChecked()) << "the stop made decimal";
    QTest::mouseClick(form.DotsLeaderRadBtn, Qt::LeftButton);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  item->trigger();
  for (int i = 0; i < 250 && !listed; ++i) QTest::qWait(20);
  ASSERT_TRUE(listed);
  stops = StopsOf(*doc, 0);
  ASSERT_EQ(stops.size(), stopsBefore + 1);
  // Position and kind have to come through the second dialog unchanged, with only the leader
  // added.
  EXPECT_EQ(stops[static_cast<size_t>(index)], PackTabStop(position, tkDecimal, tlDots));

  // The left margin's boundary half an inch to the right, the top margin half an inch down.
  ruler.Refresh();
  ruler.repaint();
  // The geometry is computed after the refresh, since the indent and the stops have changed since
  // the ruler was last measured.
  const QPoint grip(GeometryOf(ruler).Core.Left - 2, 10);
  ASSERT_EQ(ruler.Ruler().HitTest({grip.x(), grip.y()}).Kind, rhLeftMarginGrip);
  Drag(ruler, grip, grip + QPoint(RulerPixels(ruler.Ruler().Snapshot(), 720), 0));
  const int32_t marginLeft = doc->SectionAt(0)->Page.Left;
  EXPECT_NEAR(marginLeft, page.Left + 720, 100);
  vertical.Refresh();
  vertical.repaint();
  const QPoint top(10, GeometryOf(vertical).Core.Top - 2);
  ASSERT_EQ(vertical.Ruler().HitTest({top.x(), top.y()}).Kind, rhTopMarginGrip);
  Drag(vertical, top, top + QPoint(0, RulerPixels(vertical.Ruler().Snapshot(), 720)));
  const int32_t marginTop = doc->SectionAt(0)->Page.Top;
  EXPECT_NEAR(marginTop, page.Top + 720, 100);
  EXPECT_EQ(doc->SectionAt(0)->Page.Right, page.Right);
  EXPECT_EQ(doc->SectionAt(0)->Page.Bottom, page.Bottom);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-corpus-document.png");
  // The top margin was dragged last, so one undo takes back that drag alone; the redo afterwards
  // puts it back before saving.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionAt(0)->Page.Top, page.Top) << "one Ctrl+Z";
  CommandDispatcher().ExecuteCommand(3860);

  TDoc* reopened = SaveAndReopen(*doc, "testRTF.rtf");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->ParAt(0)->Format[psLeftIndent], indented);
  // The stops are compared as a complete list, so the document's own stops must survive the saving
  // as well as the added one.
  EXPECT_EQ(StopsOf(*reopened, 0), stops);
  EXPECT_EQ(reopened->SectionAt(0)->Page.Left, marginLeft);
  EXPECT_EQ(reopened->SectionAt(0)->Page.Top, marginTop);
  RulerTabKind = tkLeft;
}

// A column gap of a real two-column document dragged wider: both columns give way, in one undo
// step that saving keeps.
TEST_F(RulerProgramTest, AColumnGapOfACorpusDocumentDraggedWiderIsSaved) {
  const std::filesystem::path source = kRulerCorpus / "rtf" / "testRTFTIKA_2899.rtf";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "no corpus file " << source;
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  // The caret's section is asked for instead of the first one, as a document may have several
  // sections with different columns.
  const TSection& section = *doc->SectionOfPar(doc->Edit.Caret.Par);
  ASSERT_EQ(section.Format.ColumnCount, 2);
  // Copied as a number, because section refers to the document's own record and would show the new
  // spacing after the drag.
  const int32_t spacing = section.Format.Spacing;
  TRulerWidget& ruler = HorizontalRuler(*doc);
  ruler.Refresh();
  ruler.repaint();
  const TRulerSnapshot& s = ruler.Ruler().Snapshot();
  ASSERT_EQ(s.Column, 0);
  TColumnRecord column;
  GetColumnGeometry(s.Section, s.Page, 0, column);
  // The gap's right edge as the ruler rounds it: the column's edge and the gap's width in pixels.
  const QPoint from(GeometryOf(ruler).Core.Left + RulerPixels(s, column.Left + column.Width) + RulerPixels(s, column.SpaceAfter) + 1, 10);
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-corpus-columns.png");
  ASSERT_EQ(ruler.Ruler().HitTest({from.x(), from.y()}).Kind, rhColumnRightEdge);
  Drag(ruler, from, from + QPoint(RulerPixels(s, 720), 0));
  // The section is looked up again after the edit instead of being read through the earlier
  // reference.
  const int32_t wider = doc->SectionOfPar(doc->Edit.Caret.Par)->Format.Spacing;
  EXPECT_NEAR(wider, spacing + 1440, 150) << "each column gave half an inch";
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-corpus-columns-dragged.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionOfPar(doc->Edit.Caret.Par)->Format.Spacing, spacing) << "one Ctrl+Z";
  CommandDispatcher().ExecuteCommand(3860);
  TDoc* reopened = SaveAndReopen(*doc, "testRTFTIKA_2899.rtf");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SectionOfPar(0)->Format.Spacing, wider);
}

// A row the layout places away from the text's left edge (a centred table): the indent markers
// stand over the caret cell's text, where the caret is drawn, and the first cell's gap where the
// row begins.
TEST_F(RulerProgramTest, TheMarkersOfACentredRowStandOverTheCaretCellsText) {
  const std::filesystem::path source = home / "source" / "centred.rtf";
  std::filesystem::create_directories(source.parent_path());
  // The row is centred by trqc and its two cells end at 2000 and 4000 twips, so it is narrower
  // than the text and starts well to the right of the text's left edge.
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24"
                                      "\\trowd\\trqc\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl First\\cell "
                                      "Second\\cell\\row\\pard After the table.\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  int32_t second = -1;
  // The cell is found by its text, so the test does not depend on how the paragraphs of a table
  // are numbered; the loop stops at the first match.
  for (int32_t par = 0; par < doc->ParCount() && second < 0; ++par)
    if (ParagraphText(*doc, par) == "Second") second = par;
  ASSERT_GE(second, 0);
  TDocForm& form = *DocFormWidgetOf(*doc)->Form();
  TRulerWidget& ruler = HorizontalRuler(*doc);
  // The paragraph before the second cell's is the first cell's, so both cells of the row are
  // checked.
  for (const int32_t par : {second - 1, second}) {
    // The caret is set directly in the document and not by a key, so its point on the screen has
    // to be calculated by hand before it can be compared.
    doc->Edit.Caret = TDocPos{par, 0, 0, 0};
    doc->Edit.Selection.SetRange(par, 0, par, 0);
    form.View().CalcCaretPoint();
    ruler.Refresh();
    ruler.repaint();
    const TRulerSnapshot& s = ruler.Ruler().Snapshot();
    int32_t leftPx = 0, rightGapPx = 0, width = 0;
    ruler.Ruler().GetColumnExtent(leftPx, rightGapPx, width);
    // The marker in ruler pixels: the text zone's left edge, the column's offset, and then the
    // cell's text edge together with the paragraph's indent.
    const int32_t marker = GeometryOf(ruler).Core.Left + leftPx + RulerPixels(s, s.CellLeft + s.Caret[psLeftIndent]);
    // The caret in the same coordinates: its place on the page, plus the text area's left edge,
    // less the scrolling, less the ruler's own place in the window. The two sums round at
    // different points, hence the 2 pixels allowed.
    const int32_t caret = form.View().CaretX + form.TextArea().Left - form.View().ScrollX - ruler.x();
    EXPECT_NEAR(marker, caret, 2) << "paragraph " << par;
  }
  KeepPicture(*DocFormWidgetOf(*doc), "rulers-centred-row.png");
}

}  // namespace
