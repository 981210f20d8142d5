// The side panel's document map in the real program: it lists the active document's headings,
// follows the caret, moves the caret to a clicked heading, folds branches and copies itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "platform/Clipboard.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/DocumentMapPanel.h"
#include "document/view/DocView.h"
#include "window/ClipboardManager.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

using namespace programtest;

class DocumentMapProgramTest : public CommandFamiliesProgramTest {
protected:
  // Headings "Intro" (level 0), "Chapter" (0) and "Section" (1), each with a body paragraph;
  // the caret ends in the last body paragraph.
  TDoc& OutlinedDocument() {
    TDoc* doc = Documents().ActiveDoc();
    EXPECT_NE(doc, nullptr);
    TTypeTextArgs typing;
    typing.Text = u"Intro\rbody one\rChapter\rbody two\rSection\rbody three";
    ExecuteCommand(*doc, typing);
    const int32_t levels[] = {0, 9, 0, 9, 1, 9};
    for (int32_t par = 0; par < 6; ++par) doc->ParAt(par)->Format.Set(psOutlineLevel, levels[par]);
    return *doc;
  }
  TDocumentMapPanel* Panel() {
    return dynamic_cast<TDocumentMapPanel*>(MainForm().findChild<QWidget*>(QStringLiteral("DocumentMap")));
  }
  void Click(TDocumentMapPanel& panel, int32_t entry, int line) {
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.TextStart(entry) + 6, panel.LineTop(line) + 4));
    QTest::qWait(20);
  }
};

std::u16string ClipboardUnicodeText() {
  TClipboardManager& clipboard = ClipboardManager();
  std::string bytes;
  if (!clipboard.Open(TClipboardManager::kCopyTimeout)) return {};
  clipboard.GetData(cfUnicodeText, bytes);
  clipboard.Close();
  std::u16string text;
  for (size_t k = 0; k + 1 < bytes.size(); k += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[k]) | static_cast<uint8_t>(bytes[k + 1]) << 8));
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

TEST_F(DocumentMapProgramTest, ListsTheHeadingsFollowsTheCaretAndMovesItToAClickedHeading) {
  TDoc& doc = OutlinedDocument();
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(6551)) << "no map shown yet";
  CommandDispatcher().ExecuteCommand(6500);
  MainForm().UpdateCommandStates();
  TDocumentMapPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_EQ(panel->Items().Items.size(), 3u);
  EXPECT_EQ(panel->Items().Items[2].Level, 1);
  EXPECT_EQ(panel->Items().Current, 2) << "the caret's heading is Section";
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(6551));

  // A click on Intro takes the caret to its paragraph's start.
  Click(*panel, 0, 0);
  EXPECT_EQ(doc.Edit.Caret.Par, 0);
  EXPECT_EQ(doc.Edit.Caret.Char, 0);
  EXPECT_EQ(panel->Items().Current, 0);
  EXPECT_TRUE(panel->Items().Items[0].Selected);

  // The caret moved in the document: the map follows at the next refresh.
  CommandDispatcher().ExecuteCommand(6551);  // collapse all: Section hides under Chapter
  EXPECT_EQ(panel->Items().Visible, (std::vector<int32_t>{0, 1}));
  CommandDispatcher().ExecuteCommand(6550);
  ASSERT_EQ(panel->Items().Visible.size(), 3u);
  Click(*panel, 2, 2);
  EXPECT_EQ(doc.Edit.Caret.Par, 4);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(panel->Items().Current, 2);
  QTest::qWait(50);
  SaveShot("document-map.png");

  // Copied as text: a tab per level, lines joined by CR LF.
  CommandDispatcher().ExecuteCommand(6585);
  EXPECT_EQ(ClipboardUnicodeText(), u"Intro\r\nChapter\r\n\tSection");

  // Hidden, the map forgets its document and its commands are off.
  CommandDispatcher().ExecuteCommand(6500);
  MainForm().UpdateCommandStates();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(6551));
}

TEST_F(DocumentMapProgramTest, TheLevelFilterHidesDeeperHeadingsAndAClickOnTheBoxFoldsABranch) {
  OutlinedDocument();
  Options().View.ControlBoard = true;
  MainForm().UpdateCommandStates();
  TDocumentMapPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // Chapter's expand box folds Section away, and unfolds it again.
  const QPoint box(panel->TextStart(1) - 7, panel->LineTop(1) + panel->fontMetrics().height() / 2);
  QTest::mouseClick(panel, Qt::LeftButton, {}, box);
  EXPECT_EQ(panel->Items().Visible, (std::vector<int32_t>{0, 1}));
  QTest::mouseClick(panel, Qt::LeftButton, {}, box);
  EXPECT_EQ(panel->Items().Visible.size(), 3u);

  CommandDispatcher().ExecuteCommand(6520);  // level 1 headings only
  EXPECT_EQ(panel->Items().Visible, (std::vector<int32_t>{0, 1}));
  Options().View.DocMap_Lvls = 8;
}

TEST_F(DocumentMapProgramTest, TheToolbarCommandsActOnTheHeadingsChosenWithCtrl) {
  TDoc& doc = OutlinedDocument();
  Options().View.ControlBoard = true;
  MainForm().UpdateCommandStates();
  TDocumentMapPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  Click(*panel, 0, 0);
  QTest::mouseClick(panel, Qt::LeftButton, Qt::ControlModifier,
                    QPoint(panel->TextStart(1) + 6, panel->LineTop(1) + 4));
  EXPECT_TRUE(panel->Items().Items[0].Selected);
  EXPECT_TRUE(panel->Items().Items[1].Selected);
  MainForm().UpdateCommandStates();
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(6582)) << "level 0 cannot be promoted";
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(6583));

  CommandDispatcher().ExecuteCommand(6583);
  EXPECT_EQ(doc.ParAt(0)->Format[psOutlineLevel], 1);
  EXPECT_EQ(doc.ParAt(2)->Format[psOutlineLevel], 1);
  EXPECT_EQ(panel->Items().Items[1].Level, 1) << "the map follows";
  EXPECT_TRUE(panel->Items().Items[1].Selected) << "the marks stay";

  CommandDispatcher().ExecuteCommand(6581);  // Intro and Chapter with their body text
  EXPECT_TRUE(doc.Edit.HasSelection());
  EXPECT_EQ(doc.Edit.Caret.Par, 0);
  QTest::qWait(50);
  SaveShot("document-map-commands.png");

  CommandDispatcher().ExecuteCommand(6575);
  EXPECT_EQ(doc.ParAt(0)->Format[psOutlineLevel], 9);
  EXPECT_EQ(doc.ParAt(2)->Format[psOutlineLevel], 9);
  EXPECT_EQ(panel->Items().Items.size(), 1u) << "only Section is a heading now";
}

// A wheel turn over the map scrolls its lines, also when a document window got the turn with the
// pointer over the map; the document does not scroll. Shift turns a page; the lines stop at the
// top.
TEST_F(DocumentMapProgramTest, AWheelTurnOverTheMapScrollsItsLinesAndNotTheDocument) {
  TDoc& doc = *Documents().ActiveDoc();
  std::u16string text;
  for (int heading = 0; heading < 60; ++heading) text += u"Heading " + std::u16string(1, u'A' + heading % 26) + u"\r";
  TTypeTextArgs typing;
  typing.Text = text;
  ExecuteCommand(doc, typing);
  for (int32_t par = 0; par < 60; ++par) doc.ParAt(par)->Format.Set(psOutlineLevel, 0);
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  doc.Edit.Selection.SetRange(0, 0, 0, 0);
  CommandDispatcher().ExecuteCommand(6500);
  MainForm().UpdateCommandStates();
  TDocumentMapPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_EQ(panel->Items().Visible.size(), 60u);
  ASSERT_EQ(panel->Items().TopLine, 0);
  ASSERT_GT(panel->LineTop(59), panel->height()) << "the lines do not all fit";
  TDocFormWidget* window = DocFormWidgetOf(doc);
  ASSERT_NE(window, nullptr);
  TDocView& view = *FirstView(doc);
  const int32_t scrolled = view.ScrollY;
  const int lines = QApplication::styleHints()->wheelScrollLines();
  const QPoint overMap = panel->mapToGlobal(QPoint(30, 40));
  const auto turn = [&](QWidget& target, int delta, Qt::KeyboardModifiers keys) {
    QWheelEvent event(target.mapFromGlobal(overMap), overMap, QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
  };
  // Backwards, through the document window: the map scrolls down.
  turn(window->Surface(), -120, Qt::NoModifier);
  EXPECT_EQ(panel->Items().TopLine, lines);
  EXPECT_EQ(view.ScrollY, scrolled) << "the document stays";
  // On the map itself with Shift: a page.
  turn(*panel, -120, Qt::ShiftModifier);
  const int paged = panel->Items().TopLine;
  EXPECT_GT(paged, 2 * lines);
  QTest::qWait(20);
  SaveShot("document-map-wheel.png");
  // Half turns add up; forward turns go back up and stop at the top.
  turn(*panel, 60, Qt::NoModifier);
  EXPECT_EQ(panel->Items().TopLine, paged);
  turn(*panel, 60, Qt::NoModifier);
  EXPECT_EQ(panel->Items().TopLine, paged - lines);
  turn(window->Surface(), 120 * 40, Qt::NoModifier);
  EXPECT_EQ(panel->Items().TopLine, 0);
  EXPECT_EQ(view.ScrollY, scrolled);
}

}  // namespace
