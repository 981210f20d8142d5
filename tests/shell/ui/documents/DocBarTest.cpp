// The document bar in the real main window: tabs follow the documents, dragging reorders them or
// closes one, drops explain themselves, and a crowded bar scrolls.
#include "shell/ui/DocBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

// Each test calls Start with the names of its documents, then drives the bar with synthetic mouse,
// hover and drag events. Results are read from two sides, the bar's tabs and the dispatcher's
// document list, so a tab that no longer matches its document shows up as a difference.
class DocBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Qt reads this variable when the application object is constructed, so it has to be set
    // before that. The last argument replaces a value inherited from the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    fs::create_directories(home / "docs");
  }
  void TearDown() override {
    // The presenter is a member of the fixture and dies with it, so the global registration is
    // withdrawn first.
    SetMessagePresenter(nullptr);
    Shutdown();
  }

  // Starts the program with these documents (written first) open.
  void Start(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"-dls", "-dss", "-n"};
    for (const std::string& name : names) {
      // The number is the argument count so far: 3 for the first file, 4 for the second and so on,
      // which gives each document a different text. A name ending in .txt gets the same RTF bytes.
      testsupport::WriteFileBytes(home / "docs" / name, "{\\rtf1 " + std::to_string(args.size()) + "\\par}");
      args.push_back((home / "docs" / name).string());
    }
    ASSERT_TRUE(Startup(args));
    // A fixed size gives the tests that compare positions, or need the bar to overflow, the same
    // room on each run.
    MainForm().resize(800, 560);
    MainForm().show();
    QApplication::processEvents();
    bar = MainForm().findChild<TDocBar*>();
    ASSERT_NE(bar, nullptr);
    // Registered after Startup, so presenter.Shown counts what is told from here on.
    SetMessagePresenter(&presenter);
  }
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  // Runs the event loop until it has waited for events (so the idle pass has run) for a while.
  static void IdleFor(int milliseconds) {
    QEventLoop loop;
    // Armed before exec, which blocks until quit is called; without the timer the loop would not
    // end.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Names come from the dispatcher and not from the tabs, so a test can tell a changed document
  // list from a merely redrawn bar.
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (const auto& entry : Documents().Docs()) names.push_back(entry->Doc->FileName.filename().string());
    return names;
  }
  // A left-button drag of a tab from its middle to a point of the bar.
  void DragTab(int index, const QPoint& to) {
    // All events go to the tab that was pressed, as Qt does while a button is held, even when the
    // pointer is far outside it.
    QToolButton* tab = bar->Tab(index);
    const QPoint start = tab->rect().center();
    const auto send = [tab](QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
      QMouseEvent event(type, local, tab->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(tab, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A short move near the start comes before the jump to the target, so the drag does not begin
    // at its destination.
    send(QEvent::MouseMove, start + QPoint(6, 0), Qt::LeftButton);
    // The target is given in bar coordinates and mapped again for the release, so it means the
    // same place even if the tab has moved in between.
    send(QEvent::MouseMove, tab->mapFrom(bar, to), Qt::LeftButton);
    // For a release Qt reports the buttons still down afterwards, hence none.
    send(QEvent::MouseButtonRelease, tab->mapFrom(bar, to), Qt::NoButton);
    QApplication::processEvents();
  }
  void Shot(const char* name) {
    // Lets pending layout and paint events finish, so the picture shows the final state.
    QApplication::processEvents();
    EXPECT_TRUE(MainForm().grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }

  testsupport::TempDir home;
  TScriptedMessagePresenter presenter;
  // Owned by the main form, where Start finds it; null until then.
  TDocBar* bar = nullptr;
};

TEST_F(DocBarTest, TabsFollowTheDocumentsAndAClickActivates) {
  Start({"a.rtf", "b.rtf", "c.rtf"});
  ASSERT_EQ(bar->TabCount(), 3);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->Tab(0)->text(), "a");
  EXPECT_EQ(bar->Tab(2)->toolTip().contains(QString::fromStdString((home / "docs" / "c.rtf").string())), true);
  EXPECT_TRUE(bar->Tab(2)->isChecked()) << "the active document's tab is pressed";
  // Docked at the bottom, below the document area.
  EXPECT_GT(bar->mapTo(&MainForm(), QPoint(0, 0)).y(),
            MainForm().MdiArea().mapTo(&MainForm(), QPoint(0, 0)).y());

  QTest::mouseClick(bar->Tab(0), Qt::LeftButton);
  // The active document is compared by address with the first entry of the list, so the click must
  // have reached the right document and not just pressed the tab.
  EXPECT_EQ(Documents().ActiveDoc(), Documents().Docs()[0]->Doc.get());
  EXPECT_TRUE(bar->Tab(0)->isChecked());
  EXPECT_FALSE(bar->Tab(2)->isChecked());

  // The close button stands on the tab under the mouse and closes its document.
  QEvent enter(QEvent::Enter);
  // No real pointer moves here, so the hover is delivered by hand. It is checked before the event
  // loop goes idle again, because the idle pass drops a hover that the pointer position does not
  // bear out.
  QApplication::sendEvent(bar->Tab(1), &enter);
  ASSERT_TRUE(bar->CloseButton()->isVisible());
  EXPECT_EQ(bar->HotTab(), 1);
  // Both rectangles are in bar coordinates: the close button is placed over the tab and is not a
  // part of it.
  EXPECT_TRUE(bar->Tab(1)->geometry().contains(bar->CloseButton()->geometry()));
  QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Order(), (std::vector<std::string>{"a.rtf", "c.rtf"}));
  EXPECT_EQ(bar->TabCount(), 2);
  EXPECT_FALSE(bar->CloseButton()->isVisible());
}

// The bar's own context menu: File Extensions shows the tabs with their extensions, a second
// time without; Left docks the bar at the left of the document area.
TEST_F(DocBarTest, ItsContextMenuShowsExtensionsAndMovesTheBar) {
  Start({"a.rtf", "b.txt"});
  // The view options are global, so the whole set is saved here and put back at the end.
  const TViewOptions kept = Options().View;
  // With this policy Qt emits a signal for a context menu request, and the test can emit the same
  // signal itself.
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  // Opens the menu afresh, looks up the action with the given tag, checks that it is enabled and
  // triggers it. It relies on the menu being shown without blocking, since the emit has to return
  // while the popup is up.
  const auto choose = [&](int32_t tag) {
    emit bar->customContextMenuRequested(bar->Tab(0)->geometry().center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the bar's menu is up";
    QAction* found = nullptr;
    const std::function<void(QMenu&)> search = [&](QMenu& in) {
      for (QAction* action : in.actions()) {
        // An action that opens a submenu is not a match itself, whatever its tag; its submenu is
        // searched instead.
        if (action->data().toInt() == tag && !action->menu()) found = action;
        if (action->menu()) search(*action->menu());
      }
    };
    search(*menu);
    ASSERT_NE(found, nullptr) << tag;
    EXPECT_TRUE(found->isEnabled()) << tag;
    // Closed before the action runs, as it is when a user clicks an entry.
    menu->hide();
    found->trigger();
    QApplication::processEvents();
    // The idle pass gets its turn before the caller looks at the tabs.
    IdleFor(50);
  };
  EXPECT_EQ(bar->Tab(1)->text(), "b");
  choose(6131);
  EXPECT_TRUE(Options().View.DocBarFileExts);
  ASSERT_EQ(bar->TabCount(), 2);
  EXPECT_EQ(bar->Tab(1)->text(), "b.txt");
  // The same command is a toggle: the first call turned the extensions on, this one turns them off
  // again.
  choose(6131);
  EXPECT_EQ(bar->Tab(1)->text(), "b");
  choose(6123);
  EXPECT_EQ(Options().View.DocBarAlign, 3);
  EXPECT_EQ(bar->Align(), 3);
  // Docked at the left, the bar starts at a smaller x than the document area.
  EXPECT_LT(bar->mapTo(&MainForm(), QPoint(0, 0)).x(), MainForm().MdiArea().mapTo(&MainForm(), QPoint(0, 0)).x());
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/docbar-left.png")));
  choose(6130);
  // Compared with the saved value and not with a constant, so the check holds whichever way the
  // option started.
  EXPECT_NE(Options().View.FlatDocBar, kept.FlatDocBar);
  Options().View = kept;
}

TEST_F(DocBarTest, DraggingATabReordersTheDocumentsOrClosesOne) {
  Start({"a.rtf", "b.rtf", "c.rtf"});
  // Right after itself: nothing changes.
  DragTab(0, bar->Tab(1)->geometry().center() - QPoint(bar->Tab(1)->width() / 4, 0));
  // The drop point is a quarter of the way across tab 1. With a width of 80 that is 40 - 20 = 20
  // from its left edge, so the tab would be inserted before tab 1, where it already stands.
  EXPECT_EQ(Order(), (std::vector<std::string>{"a.rtf", "b.rtf", "c.rtf"}));
  // Past the last tab: the first document moves to the end.
  DragTab(0, bar->Tab(2)->geometry().center() + QPoint(bar->Tab(2)->width() / 4, 0));
  // Three quarters of the way across the last tab, in its right half, means after it.
  EXPECT_EQ(Order(), (std::vector<std::string>{"b.rtf", "c.rtf", "a.rtf"}));
  EXPECT_EQ(bar->Tab(2)->text(), "a");
  EXPECT_EQ(bar->DocOfTab(2), Documents().Docs()[2]->Doc.get());
  // c was opened last and is active; dragging a neither activated a nor left the pressed state at
  // the old index.
  EXPECT_EQ(bar->Tab(bar->SelectedIndex())->text(), "c") << "the active tab stays pressed where it went";

  // Far below the bar: the document is activated and closed with command 140.
  DragTab(0, QPoint(bar->Tab(0)->geometry().center().x(), bar->height() + 60));
  // Tab 0 is b after the previous move, so b is the one that goes.
  EXPECT_EQ(Order(), (std::vector<std::string>{"c.rtf", "a.rtf"}));
  EXPECT_TRUE(presenter.Shown.empty()) << "unmodified: no question";
}

TEST_F(DocBarTest, AMiddleButtonDragRestingOnATabActivatesItsDocument) {
  Start({"a.rtf", "b.rtf", "c.rtf"});
  TDoc* first = Documents().Docs()[0]->Doc.get();
  TDoc* active = Documents().ActiveDoc();
  // Without this the wait below would end at once and prove nothing.
  ASSERT_NE(active, first);
  bool held = true;
  QPoint pointer = bar->mapToGlobal(bar->Tab(0)->geometry().center());
  // These two hooks stand in for the real mouse state. They capture locals by reference, so they
  // are cleared before the test returns.
  bar->ButtonHeld = [&held] { return held; };
  bar->PointerPosition = [&pointer] { return pointer; };
  // The middle button pressed in the active document's window; the pointer rests on a tab.
  TDocFormWidget* window = DocFormWidgetOf(*active);
  ASSERT_NE(window, nullptr);
  QTest::mousePress(&window->Surface(), Qt::MiddleButton, Qt::NoModifier, QPoint(40, 40));
  // Looks every 50 ms for up to 60 rounds, about three seconds, and stops as soon as the document
  // is active.
  for (int i = 0; i < 60 && Documents().ActiveDoc() != first; ++i) QTest::qWait(50);
  EXPECT_EQ(Documents().ActiveDoc(), first) << "a second on the tab activates its document";
  // Released: the bar no longer follows the pointer.
  held = false;
  // Gives the bar time to notice the release before the pointer moves to another tab.
  QTest::qWait(120);
  pointer = bar->mapToGlobal(bar->Tab(1)->geometry().center());
  // Longer than the second that activates a tab, so a bar still following the pointer would have
  // switched to b by now.
  QTest::qWait(1300);
  EXPECT_EQ(Documents().ActiveDoc(), first);
  bar->ButtonHeld = nullptr;
  bar->PointerPosition = nullptr;
}

TEST_F(DocBarTest, TextDroppedOnATabIsExplainedAtTheNextIdlePass) {
  Start({"a.rtf", "b.rtf"});
  const QPoint at = bar->Tab(0)->geometry().center();
  QMimeData text;
  text.setText("dragged words");
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // Without modifier keys a source that allows both is offered a move.
  EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
  // Ctrl alone asks for a copy; a source that only copies is copied.
  struct TEffect {
    Qt::DropActions Allowed;
    Qt::KeyboardModifiers Keys;
    Qt::DropAction Effect;
  };
  for (const TEffect& c : {TEffect{Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier, Qt::CopyAction},
                           TEffect{Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier | Qt::ShiftModifier, Qt::MoveAction},
                           TEffect{Qt::CopyAction, Qt::NoModifier, Qt::CopyAction}}) {
    // The three cases are Ctrl giving a copy, Ctrl with Shift giving a move, and a source that
    // allows copying alone giving a copy without any key.
    QDragMoveEvent over(at, c.Allowed, &text, Qt::LeftButton, c.Keys);
    QApplication::sendEvent(bar, &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), c.Effect) << int(c.Keys);
  }
  // Beside the tabs nothing is taken.
  QDragMoveEvent beside(QPoint(bar->width() - 2, bar->height() / 2), Qt::CopyAction | Qt::MoveAction, &text,
                        Qt::LeftButton, Qt::NoModifier);
  // Two tabs do not fill the bar, so a point 2 pixels from its right end lies on none of them.
  QApplication::sendEvent(bar, &beside);
  EXPECT_FALSE(beside.isAccepted());
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &drop);
  EXPECT_TRUE(presenter.Shown.empty()) << "not during the drop";
  // The drop handler only queues the explanation, so the drop event returns before any message is
  // shown.
  EXPECT_EQ(DeferredMessageCount(), 1u) << "queued for the idle pass";
  IdleFor(50);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "Sorry, but you cannot drop an item onto a document button.\r\rBut if you drag the item over a document "
            "button without releasing the mouse button for about a second, the corresponding document window will be "
            "activated and you can then drag the item into the document window.");
  EXPECT_EQ(DeferredMessageCount(), 0u);

  // Files dropped on a tab: nothing, and no message.
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString((home / "docs/a.rtf").string()))});
  // Qt hands a widget the drop only after its drag entered it.
  QDragEnterEvent fileEnter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &fileEnter);
  QDropEvent fileDrop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &fileDrop);
  IdleFor(50);
  QApplication::processEvents();
  // Still the one message from the text drop above.
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(Documents().DocCount(), 2);
}

TEST_F(DocBarTest, TheShownVavuroRuzeHasTheLastTabWithTheCollectingPicture) {
  Start({"a.rtf", "b.rtf"});
  TCommandDispatcher& commands = CommandDispatcher();
  TDoc& source = *Documents().ActiveDoc();
  source.Edit.Selection.SetRange(0, 0, 0, 1);
  source.Edit.Caret = TDocPos{0, 1, 0, 0};
  // Both commands act on the active document, so its selection and caret are set directly
  // beforehand. Afterwards the collection is shown as a third tab behind the two documents.
  commands.ExecuteCommand(3440);
  commands.ExecuteCommand(6400);
  QTest::qWait(50);
  TDoc* collection = Documents().ShownVavuroRuze();
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(bar->TabCount(), 3);
  EXPECT_EQ(bar->DocOfTab(2), collection);
  EXPECT_EQ(bar->Tab(2)->text(), "Vavuro Ruze");
  EXPECT_EQ(bar->SelectedIndex(), 2) << "shown and active";
  const TToolbarButtonImages& images = Toolbars().GetButtonImages();
  const QImage collecting = images.Picture(images.ImageIndexOf(3440), false, false, 1).toImage();
  // The icon is brought to the size and pixel format of the expected picture first, because images
  // that differ in either do not compare equal.
  EXPECT_EQ(bar->Tab(2)->icon().pixmap(collecting.size()).toImage().convertToFormat(collecting.format()), collecting);
  Shot("docbar-vavuro-ruze.png");

  // It is not part of the document list: dragged to the front it goes back; a document dropped
  // after it ends the list.
  DragTab(2, bar->Tab(0)->geometry().center() - QPoint(bar->Tab(0)->width() / 4, 0));
  // The drop point is in the left half of tab 0, yet neither the list nor the place of the
  // collection's tab changes.
  EXPECT_EQ(Order(), (std::vector<std::string>{"a.rtf", "b.rtf"}));
  EXPECT_EQ(bar->DocOfTab(2), collection);
  DragTab(0, bar->Tab(2)->geometry().center() + QPoint(bar->Tab(2)->width() / 4, 0));
  // Dropped behind the collection, a becomes the last document at tab 1, and the collection keeps
  // tab 2.
  EXPECT_EQ(Order(), (std::vector<std::string>{"b.rtf", "a.rtf"}));
  EXPECT_EQ(bar->DocOfTab(2), collection);

  // A click on another tab and back activates; its close button hides its window.
  bar->Tab(0)->click();
  EXPECT_EQ(Documents().ActiveDoc(), Documents().Docs()[0]->Doc.get());
  bar->Tab(2)->click();
  EXPECT_EQ(Documents().ActiveDoc(), collection);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), bar->Tab(2)->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(bar->Tab(2), &enter);
  ASSERT_EQ(bar->HotTab(), 2);
  bar->CloseButton()->click();
  QTest::qWait(50);
  EXPECT_EQ(Documents().ShownVavuroRuze(), nullptr);
  EXPECT_EQ(bar->TabCount(), 2);
  // The collection was not counted among the documents, so the count is 2 as before it was closed.
  EXPECT_EQ(Documents().DocCount(), 2);
}

TEST_F(DocBarTest, AHoveredTabTheMouseLeftUnnoticedLosesItsCloseButtonAtTheNextIdlePass) {
  Start({"a.rtf", "b.rtf"});
  struct TCase {
    const char* Where;
    bool Keeps;
  };
  for (const TCase& c : {TCase{"on the tab", true}, TCase{"on the close button", true}, TCase{"off the bar", false}}) {
    SCOPED_TRACE(c.Where);
    QEvent enter(QEvent::Enter);
    // Each round hovers the tab anew, so the cases do not depend on one another.
    QApplication::sendEvent(bar->Tab(0), &enter);
    ASSERT_EQ(bar->HotTab(), 0);
    ASSERT_TRUE(bar->CloseButton()->isVisible());
    // Made a std::string so that the comparisons below are of text and not of pointers.
    const std::string where = c.Where;
    const QPoint local = where == "on the tab"            ? bar->Tab(0)->geometry().topLeft() + QPoint(3, 3)
                         : where == "on the close button" ? bar->CloseButton()->geometry().center()
                                                          : bar->rect().bottomRight() + QPoint(200, 200);
    const QPoint global = bar->mapToGlobal(local);
    bar->PointerPosition = [global] { return global; };
    IdleFor(50);  // no Leave arrives; the idle pass looks
    // -1 means that no tab is hovered. Resting on the close button counts as resting on its tab;
    // otherwise the button would vanish under the pointer.
    EXPECT_EQ(bar->HotTab(), c.Keeps ? 0 : -1);
    EXPECT_EQ(bar->CloseButton()->isVisible(), c.Keeps);
  }
  bar->PointerPosition = nullptr;
}

TEST_F(DocBarTest, NamesAreShownAsPlainText) {
  Start({"<b>a&b.rtf"});
  ASSERT_EQ(bar->TabCount(), 1);
  // Two escapes are needed for one name: a button reads & as a mnemonic mark, so it is doubled,
  // while a tooltip may be read as rich text, so its markup characters become entities.
  EXPECT_EQ(bar->Tab(0)->text(), "<b>a&&b") << "the ampersand is no mnemonic";
  EXPECT_TRUE(bar->Tab(0)->toolTip().contains("&lt;b&gt;a&amp;b.rtf")) << "never read as markup";
}

TEST_F(DocBarTest, AHundredDocumentsScrollAndTheActiveTabStaysInView) {
  std::vector<std::string> names;
  // As many documents as may be open at once, far more than fit into 800 pixels.
  for (int i = 0; i < kMaxOpenDocs; ++i) names.push_back("Document " + std::to_string(i) + ".rtf");
  Start(names);
  ASSERT_EQ(bar->TabCount(), kMaxOpenDocs);
  EXPECT_TRUE(bar->BackButton()->isVisible());
  EXPECT_TRUE(bar->ForwardButton()->isVisible());
  EXPECT_TRUE(bar->Tab(kMaxOpenDocs - 1)->isVisible()) << "the last opened is active and shown";
  EXPECT_FALSE(bar->Tab(0)->isVisible());
  // Scrolled to the end, there is something to go back to and nothing ahead.
  EXPECT_TRUE(bar->BackButton()->isEnabled());
  EXPECT_FALSE(bar->ForwardButton()->isEnabled());
  Shot("docbar-bottom.png");

  // Activating a document far away brings its tab into view.
  Documents().ActivateDoc(*Documents().Docs()[3]->Doc);
  QApplication::processEvents();
  EXPECT_TRUE(bar->Tab(3)->isVisible());
  EXPECT_TRUE(bar->Tab(3)->isChecked());

  // Docked at the left: a column that scrolls too.
  Options().View.DocBarAlign = dbaLeft;
  // Writing the option does not move the bar by itself; this call makes it take the new side.
  DocBarLink().ApplyOptions();
  QApplication::processEvents();
  EXPECT_LT(bar->mapTo(&MainForm(), QPoint(0, 0)).x(),
            MainForm().MdiArea().mapTo(&MainForm(), QPoint(0, 0)).x());
  EXPECT_EQ(bar->width(), Options().View.DocBarWidth);
  // Docking anew keeps the active tab in view although the tabs now run downwards.
  EXPECT_TRUE(bar->Tab(3)->isVisible());
  EXPECT_TRUE(bar->BackButton()->isVisible());
  EXPECT_EQ(bar->BackButton()->arrowType(), Qt::UpArrow);
  Shot("docbar-left.png");
}

}  // namespace
