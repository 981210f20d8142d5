// The side panel's document map in the real program: it lists the active document's headings,
// follows the caret, moves the caret to a clicked heading, folds branches and copies itself; a
// vertical drag moves a heading with its body text below the next heading, a horizontal drag
// demotes it, both one "Drag & Drop" step; the right button opens the DOCMAP menu whose "Send Map
// to Clipboard" puts the outline on the system clipboard as plain text; a long outline shows both
// scroll bars and the in-place tooltip of a heading the map cuts off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "core/Options.h"
#include "core/ui/ScrollBar95.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/ControlBoard.h"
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

TEST_F(DocumentMapProgramTest, WhileAHeaderIsEditedTheMapFollowsItsPageAndAClickLeavesTheHeader) {
  TDoc& doc = OutlinedDocument();
  // Chapter starts the second page; the caret is in the last body paragraph, on that page.
  doc.ParAt(2)->Format.Set(psPageBreakBefore, 1);
  for (int32_t par = 0; par < 6; ++par) doc.ParAt(par)->InvalidateLines();
  doc.Paginate(0, TDoc::kPaginateAll);
  ASSERT_GE(doc.PageCount(), 2);
  CommandDispatcher().ExecuteCommand(6500);
  MainForm().UpdateCommandStates();
  TDocumentMapPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Items().Current, 2) << "the caret's heading is Section";

  CommandDispatcher().ExecuteCommand(7200);
  QApplication::processEvents();
  ASSERT_TRUE(doc.IsEditingHeaderFooter());
  ASSERT_EQ(doc.EditedHeaderFooterPage, 1);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(panel->Items().Current, 1) << "the heading of the page's first paragraph, Chapter";

  Click(*panel, 0, 0);
  EXPECT_FALSE(doc.IsEditingHeaderFooter()) << "the header is left first";
  EXPECT_EQ(doc.Edit.Caret.Par, 0);
  EXPECT_EQ(doc.Edit.Caret.Char, 0);
  EXPECT_EQ(panel->Items().Current, 0);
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

// A heading moved with Move Paragraph Up or demoted from the map, and the undo and redo of
// either, show in the map at the next refresh of the commands.
TEST_F(DocumentMapProgramTest, TheMapFollowsUndoAndRedoOfAMovedAndADemotedHeading) {
  TDoc& doc = OutlinedDocument();
  CommandDispatcher().ExecuteCommand(6500);
  MainForm().UpdateCommandStates();
  TDocumentMapPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Items().Items.size(), 3u);
  Click(*panel, 2, 2);
  ASSERT_EQ(doc.Edit.Caret.Par, 4) << "the caret on Section";
  struct TStep {
    int32_t Command;
    int32_t SectionPar;
    const char* What;
  };
  const TStep moves[] = {{3935, 3, "moved above its body text"}, {3840, 4, "undone"}, {3860, 3, "redone"}};
  for (const TStep& step : moves) {
    CommandDispatcher().ExecuteCommand(step.Command);
    MainForm().UpdateCommandStates();
    ASSERT_EQ(panel->Items().Items.size(), 3u) << step.What;
    EXPECT_EQ(panel->Items().Items[2].Par, step.SectionPar) << step.What;
  }
  Click(*panel, 0, 0);
  const TStep levels[] = {{6583, 1, "demoted"}, {3840, 0, "undone"}, {3860, 1, "redone"}};
  for (const TStep& step : levels) {
    CommandDispatcher().ExecuteCommand(step.Command);
    MainForm().UpdateCommandStates();
    ASSERT_EQ(panel->Items().Items.size(), 3u) << step.What;
    EXPECT_EQ(doc.ParAt(0)->Format[psOutlineLevel], step.SectionPar) << step.What;
    EXPECT_EQ(panel->Items().Items[0].Level, step.SectionPar) << "the map, " << step.What;
  }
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
  // The page's toolbar took its room when the page was first shown: the map keeps its height.
  const int shownHeight = panel->height();
  QApplication::processEvents();
  EXPECT_EQ(panel->height(), shownHeight);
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

class DocumentMapDragsProgramTest : public CommandFamiliesProgramTest {
protected:
  // Each (text, level) a paragraph typed into the active document; 9 is body text.
  TDoc& Typed(const std::vector<std::pair<std::u16string, int32_t>>& pars) {
    TDoc& doc = *Documents().ActiveDoc();
    std::u16string text;
    for (size_t k = 0; k < pars.size(); ++k) text += (k ? u"\r" : u"") + pars[k].first;
    TTypeTextArgs typing;
    typing.Text = text;
    ExecuteCommand(doc, typing);
    for (size_t k = 0; k < pars.size(); ++k) doc.ParAt(static_cast<int32_t>(k))->Format.Set(psOutlineLevel, pars[k].second);
    doc.Edit.Caret = TDocPos{0, 0, 0, 0};
    doc.Edit.Selection.SetRange(0, 0, 0, 0);
    return doc;
  }
  // View > Diruvid Ozovi from the menu; its page 0.
  TDocumentMapPanel* ShowMap() {
    QAction* item = MainForm().FindMenuAction(6500);
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    item->trigger();
    MainForm().UpdateCommandStates();
    QApplication::processEvents();
    auto* board = dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
    if (!board) return nullptr;
    QTest::mouseClick(board->PageButton(cbpHeadings), Qt::LeftButton);
    QApplication::processEvents();
    return dynamic_cast<TDocumentMapPanel*>(board->PageContent(cbpHeadings));
  }
  static void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
    QApplication::processEvents();
  }
  // Presses on the entry's text, moves in steps to the point and lets go there.
  static void Drag(TDocumentMapPanel& map, QPoint from, QPoint to) {
    Mouse(map, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
      Mouse(map, QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
    Mouse(map, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  static std::vector<std::u16string> Paragraphs(TDoc& doc) {
    std::vector<std::u16string> texts;
    for (int32_t par = doc.StoryStart(stMain); par <= doc.StoryEnd(stMain); ++par) texts.push_back(GetParagraphTextW(doc, par));
    return texts;
  }
};

TEST_F(DocumentMapDragsProgramTest, AVerticalDragMovesAHeadingWithItsBodyAndAHorizontalOneDemotesIt) {
  TDoc& doc = Typed({{u"Intro", 0}, {u"intro body", 9}, {u"Chapter", 0}, {u"chapter body", 9}, {u"Closing", 0}});
  TDocumentMapPanel* map = ShowMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->Items().Visible.size(), 3u);
  const int rowHeight = map->Map().RowHeight();
  // Intro's text, dropped between Chapter and Closing (the drop line of the third row).
  const QPoint intro(map->TextStart(0) + 6, map->LineTop(0) + rowHeight / 2);
  const QPoint beforeClosing(intro.x(), map->LineTop(2) + 1);
  const size_t steps = UndoHistory(doc).Operations.size();
  Drag(*map, intro, beforeClosing);
  EXPECT_EQ(Paragraphs(doc), (std::vector<std::u16string>{u"Chapter", u"chapter body", u"Intro", u"intro body", u"Closing"}));
  ASSERT_EQ(UndoHistory(doc).Operations.size(), steps + 1);
  EXPECT_STREQ(UndoHistory(doc).Operations.back()->Name(), "Drag & Drop");
  EXPECT_EQ(map->Items().Items[1].Par, 2) << "the map follows: Intro is the second entry";
  KeepPicture(*map, "document-map-moved.png");

  // Intro dragged one level to the right: it becomes a level-1 heading under Chapter.
  const QPoint second(map->TextStart(1) + 6, map->LineTop(1) + rowHeight / 2);
  Drag(*map, second, second + QPoint(TDocMap::kIndent + 3, 0));
  EXPECT_EQ(doc.ParAt(2)->Format[psOutlineLevel], 1);
  EXPECT_EQ(doc.ParAt(0)->Format[psOutlineLevel], 0);
  EXPECT_STREQ(UndoHistory(doc).Operations.back()->Name(), "Drag & Drop");
  EXPECT_EQ(map->Items().Items[1].Level, 1);
}

TEST_F(DocumentMapDragsProgramTest, TheRightButtonOpensTheMapMenuWhichSendsTheMapToTheClipboard) {
  Typed({{u"One", 0}, {u"body", 9}, {u"Two", 1}, {u"Three", 2}});
  TDocumentMapPanel* map = ShowMap();
  ASSERT_NE(map, nullptr);
  QApplication::clipboard()->clear();
  bool shown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    watch.stop();
    shown = true;
    QAction* send = MenuActionOf(*menu, 6585);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->text(), QStringLiteral("Se&nd Map to Clipboard"));
    EXPECT_NE(MenuActionOf(*menu, 6528), nullptr) << "the levels";
    EXPECT_NE(MenuActionOf(*menu, 6562), nullptr) << "the text sizes";
    KeepPicture(*menu, "document-map-menu.png");
    menu->close();
    send->trigger();
  });
  watch.start(20);
  const QPoint at(map->TextStart(0) + 4, map->LineTop(0) + 4);
  Mouse(*map, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  for (int i = 0; i < 100 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  QTest::qWait(20);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QStringLiteral("text/plain")));
  EXPECT_EQ(data->text(), QStringLiteral("One\r\n\tTwo\r\n\t\tThree"));
}

// The Headings page's own buttons: "Select heading(s)" selects the clicked heading's paragraph,
// "Delete heading(s)" takes out the heading alone and "... and associated body text" the heading
// with its body, each in one undo step; the map's menu sets the size of its text.
TEST_F(DocumentMapDragsProgramTest, TheHeadingsPageButtonsSelectAndDeleteHeadingsAndTheMenuSetsTheTextSize) {
  TDoc& doc = Typed({{u"Intro", 0}, {u"body one", 9}, {u"Chapter", 0}, {u"body two", 9}, {u"Section", 1}, {u"body three", 9}});
  const std::vector<std::u16string> whole = Paragraphs(doc);
  TDocumentMapPanel* map = ShowMap();
  ASSERT_NE(map, nullptr);
  auto* board = dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  ASSERT_NE(board, nullptr);
  const auto clickEntry = [&](int32_t entry) {
    QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(map->TextStart(entry) + 6, map->LineTop(entry) + 4));
    QTest::qWait(20);
    MainForm().UpdateCommandStates();
  };
  const auto clickButton = [&](int32_t command) {
    QToolButton* button = board->ToolbarButton(cbpHeadings, command);
    ASSERT_NE(button, nullptr) << command;
    ASSERT_TRUE(button->isEnabled()) << command;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    MainForm().UpdateCommandStates();
  };

  clickEntry(1);  // Chapter
  clickButton(6580);
  ASSERT_TRUE(doc.Edit.HasSelection());
  const TDocRange* selected = doc.Edit.Selection.GetRange(0);
  EXPECT_EQ(selected->Start.Par, 2);
  EXPECT_EQ(selected->Start.Char, 0);
  EXPECT_EQ(selected->End.Par, 2) << "the heading alone";

  clickEntry(1);
  clickButton(6570);
  EXPECT_EQ(Paragraphs(doc), (std::vector<std::u16string>{u"Intro", u"body one", u"body two", u"Section", u"body three"}));
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Paragraphs(doc), whole) << "one Ctrl+Z";

  MainForm().UpdateCommandStates();
  clickEntry(1);
  clickButton(6571);
  EXPECT_EQ(Paragraphs(doc), (std::vector<std::u16string>{u"Intro", u"body one", u"Section", u"body three"}));
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Paragraphs(doc), whole) << "one Ctrl+Z";

  // The largest text size from the map's menu: higher rows.
  MainForm().UpdateCommandStates();
  const int before = map->LineTop(1) - map->LineTop(0);
  const int32_t size = Options().View.DocMap_FntSize;
  bool chosen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    watch.stop();
    QAction* largest = MenuActionOf(*menu, 6560);
    menu->close();
    ASSERT_NE(largest, nullptr);
    ASSERT_TRUE(largest->isEnabled());
    chosen = true;
    largest->trigger();
  });
  watch.start(20);
  const QPoint at(map->TextStart(0) + 4, map->LineTop(0) + 4);
  Mouse(*map, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  for (int i = 0; i < 100 && !chosen; ++i) QTest::qWait(20);
  ASSERT_TRUE(chosen);
  QTest::qWait(20);
  EXPECT_EQ(Options().View.DocMap_FntSize, 0);
  EXPECT_GT(map->LineTop(1) - map->LineTop(0), before) << "16-point rows are higher";
  Options().View.DocMap_FntSize = size;
  CommandDispatcher().ExecuteCommand(6560 + size);
}

TEST_F(DocumentMapDragsProgramTest, ALongOutlineShowsBothBarsAndTheTooltipOfACutHeading) {
  std::vector<std::pair<std::u16string, int32_t>> pars;
  pars.push_back({u"A heading far too long to be shown whole in the side panel's map", 1});
  for (int k = 0; k < 50; ++k) pars.push_back({u"Heading " + std::u16string(1, u'A' + k % 26), k % 2});
  Typed(pars);
  TDocumentMapPanel* map = ShowMap();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->HorizontalScrollBar()->isVisible());
  ASSERT_TRUE(map->VerticalScrollBar()->isVisible());
  // The pointer rests on the long heading: its whole text shows over its row.
  const QPoint at(map->TextStart(0) + 10, map->LineTop(0) + 4);
  QHelpEvent help(QEvent::ToolTip, at, map->mapToGlobal(at));
  QApplication::sendEvent(map, &help);
  QApplication::processEvents();
  ASSERT_NE(map->HintWindow(), nullptr);
  ASSERT_TRUE(map->HintWindow()->isVisible());
  EXPECT_EQ(map->HintWindow()->Text(), QStringLiteral("A heading far too long to be shown whole in the side panel's map"));
  EXPECT_GT(map->HintWindow()->geometry().right(), map->mapToGlobal(QPoint(map->width(), 0)).x());
  // The map with the tooltip drawn where it stands.
  QImage picture(map->width() + map->HintWindow()->width(), map->height(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawPixmap(0, 0, map->grab());
  painter.drawPixmap(map->mapFromGlobal(map->HintWindow()->pos()), map->HintWindow()->grab());
  painter.end();
  EXPECT_TRUE(picture.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/document-map-bars-tooltip.png")));
  // A short heading shows no tooltip.
  const QPoint shortOne(map->TextStart(map->Items().Visible[1]) + 4, map->LineTop(1) + 4);
  QHelpEvent none(QEvent::ToolTip, shortOne, map->mapToGlobal(shortOne));
  QApplication::sendEvent(map, &none);
  EXPECT_FALSE(map->HintWindow()->isVisible());
}

}  // namespace
