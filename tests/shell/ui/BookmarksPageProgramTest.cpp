// The Bookmarks page of the side panel and the "Bookmarks" dialog in the real program: the page
// lists the document's bookmarks, typed letters search them (the matching beginning drawn in
// red), its toolbar renames a bookmark and links the selection to it, the Delete key deletes;
// the hyperlink dialog's bookmark button picks a bookmark in the "Bookmarks" dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <vector>

#include "core/Drawing.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/BookmarkForm.h"
#include "dialogs/ui/HyperlinkForm.h"
#include "dialogs/ui/StrEditForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "shell/commands/BookmarkPanel.h"
#include "shell/ui/BookmarkListBox.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the real main window with simulated clicks and keys and compares what the bookmark list
// shows with the fields the document holds. A test writes a small RTF file, opens it as a person
// would, then works in the side panel or in the dialogs, so a document must be open before the
// page is asked for. Within a test the steps build on each other: the row one step highlights is
// the one the next step renames, links to or deletes. The sort order is a program-wide option,
// shared by the page and the dialog, so a test that relies on it sets it first.
class BookmarksPageProgramTest : public programtest::TProgramTest {
protected:
  BookmarksPageProgramTest() : TProgramTest(1000, 700) {}
  // Five rounds of at least 20 ms let queued events and short timers run. It waits for no
  // particular condition, so a step that may take longer, such as a dialog opening, polls its own
  // flag instead.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
  }
  // Looked up by object name on each call; null while the window has no such child or it is of
  // another type.
  static TControlBoard* Board() {
    return dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  }
  // View > Diruvid Ozovi from the menu, then the Bookmarks page's button.
  TBookmarkListBox* ShowBookmarksPage() {
    // The menu item is triggered only when the panel is absent or hidden; a panel already on
    // screen is left as it is.
    if (!Board() || !Board()->isVisible()) {
      QAction* item = MainForm().FindMenuAction(6500);
      // Reported with EXPECT and an explicit return, because the fatal ASSERT macros cannot be
      // used in a function that returns a value. The callers assert on the null instead.
      EXPECT_NE(item, nullptr);
      if (!item) return nullptr;
      item->trigger();
      Settle();
    }
    // Fetched again, since before the menu item ran there may have been no panel to find.
    TControlBoard* board = Board();
    if (!board) return nullptr;
    EXPECT_TRUE(board->PageButton(cbpBookmarks)->isEnabled());
    QTest::mouseClick(board->PageButton(cbpBookmarks), Qt::LeftButton);
    Settle();
    return dynamic_cast<TBookmarkListBox*>(board->PageContent(cbpBookmarks));
  }
  // The texts in display order. The line shown for an empty list is a row too, so such a list
  // gives one string, not none.
  static QStringList Rows(QListWidget& list) {
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
    return rows;
  }
  // Collects the hyperlink fields in index order. The index is refreshed first so that the loop
  // sees links made by the step just before; the vector owns none of the fields.
  static std::vector<TField*> Links(TDoc& doc) {
    std::vector<TField*> links;
    RefreshFieldIndex(doc);
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == fkHyperlink) links.push_back(doc.FieldAt(i));
    return links;
  }
  // The body is pasted raw into the RTF group, so its braces must balance. The size control word
  // counts half points: 24 gives 12-point text.
  TDoc* OpenDocument(const char* name, const std::string& body) {
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain\\fs24 " + body + "}";
    fs::create_directories(home / "made");
    testsupport::WriteFileBytes(home / "made" / name, rtf);
    return OpenCopyWithCtrlO(home / "made" / name);
  }
  // Five bookmarks, one to a paragraph, each around its own name. Document order and name order
  // differ on purpose: the long name comes last in the text but first by name, so a list sorted
  // the wrong way cannot pass.
  static std::string Marks() {
    std::string body;
    for (const char* name : {"alpha", "Charlie", "chess", "delta", "a_name_much_too_long_to_show_whole_in_the_side_panel"})
      body += std::string("{\\*\\bkmkstart ") + name + "}" + name + "{\\*\\bkmkend " + name + "} text of it.\\par ";
    return body + "A closing paragraph to link.\\par ";
  }
  // Pure red adapted to the row's background somewhere in the row's first letters.
  static bool RowHasRed(QListWidget& list, int row) {
    // The viewport is grabbed, not the whole list, because item rectangles are in viewport
    // coordinates and index straight into this image.
    const QImage image = list.viewport()->grab().toImage();
    const QRect rect = list.visualItemRect(list.item(row));
    // The expected red depends on what lies behind the letters, so a highlighted row is measured
    // against the highlight colour and the others against the base colour.
    const QColor back = list.item(row)->isSelected() ? list.palette().color(QPalette::Highlight) : list.palette().color(QPalette::Base);
    // TColor keeps red in the lowest byte, then green, then blue: red 0x11, green 0x22, blue 0x33
    // give 0x332211. That is why pure red is 0x0000FF below.
    const TColor background = static_cast<TColor>(back.red()) | static_cast<TColor>(back.green()) << 8 |
                              static_cast<TColor>(back.blue()) << 16;
    const TColor red = AdaptColorToBackground(0x0000FF, background);
    const QColor wanted(red & 0xFF, (red >> 8) & 0xFF, (red >> 16) & 0xFF);
    // Text is smoothed: a pixel near the colour counts.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x < std::min(rect.right(), 24); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The three channel differences are added up. With (255, 0, 0) wanted, (240, 20, 20)
        // differs by 55 and counts, while (255, 30, 30) differs by 60 and does not.
        if (std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) + std::abs(c.blue() - wanted.blue()) < 60)
          return true;
      }
    return false;
  }
};

TEST_F(BookmarksPageProgramTest, TypingSearchesRenameAndLinkFromTheToolbar) {
  // 0 sorts by name, 1 by location. The row numbers used below hold only for the order by name.
  Options().Internal.BkmkSort = 0;
  TDoc* doc = OpenDocument("marks.rtf", Marks());
  ASSERT_NE(doc, nullptr);
  TBookmarkListBox* list = ShowBookmarksPage();
  ASSERT_NE(list, nullptr);
  // Case is ignored: in plain byte order the capital C would put "Charlie" first.
  EXPECT_EQ(Rows(*list), (QStringList{"a_name_much_too_long_to_show_whole_in_the_side_panel", "alpha", "Charlie",
                                      "chess", "delta"}));
  EXPECT_EQ(list->currentRow(), 1) << "the caret stands at alpha's start: the last one not after it";

  // "ch": Charlie highlighted, both letters drawn in red in it and in "chess".
  list->setFocus();
  QTest::keyClicks(list, QStringLiteral("ch"));
  Settle();
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(list->Panel().SearchText(), "ch");
  EXPECT_TRUE(RowHasRed(*list, 2));
  // The match is marked in every row that begins with the typed letters, not just in the
  // highlighted one; "delta" shows that other rows stay plain.
  EXPECT_TRUE(RowHasRed(*list, 3));
  EXPECT_FALSE(RowHasRed(*list, 4));
  KeepPicture(*Board(), "bookmarks-page.png");
  // A letter that matches nothing after them starts over.
  QTest::keyClicks(list, QStringLiteral("d"));
  Settle();
  // No name begins with "chd", so the search is neither kept nor emptied: the new letter becomes
  // the whole search text.
  EXPECT_EQ(list->Panel().SearchText(), "d");
  EXPECT_EQ(list->currentRow(), 4);

  // The long name shows whole in a tooltip over its row.
  QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(0)).center());
  Settle();
  ASSERT_NE(list->HintWindow(), nullptr);
  EXPECT_TRUE(list->HintWindow()->isVisible());
  EXPECT_EQ(list->HintWindow()->Name(), "a_name_much_too_long_to_show_whole_in_the_side_panel");

  // Rename from the toolbar: a blank becomes "_".
  bool renamed = false;
  // Set up before the click, since the modal dialog needs something to answer it once it is open.
  // The handler captures locals by reference and must close the dialog itself.
  WhenModal<TStrEditForm>([&](TStrEditForm& form) {
    renamed = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rename bookmark"));
    EXPECT_EQ(form.StrEdt->text(), QStringLiteral("delta"));
    form.StrEdt->setText(QStringLiteral("Final part"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QToolButton* rename = Board()->ToolbarButton(cbpBookmarks, 4532);
  ASSERT_NE(rename, nullptr);
  ASSERT_TRUE(rename->isEnabled());
  QTest::mouseClick(rename, Qt::LeftButton);
  // Polls for up to 100 x 20 ms, about two seconds, and stops as soon as the handler has run.
  for (int i = 0; i < 100 && !renamed; ++i) QTest::qWait(20);
  Settle();
  ASSERT_TRUE(renamed);
  EXPECT_NE(FindBookmarkByName(*doc, "Final_part"), nullptr);
  EXPECT_EQ(FindBookmarkByName(*doc, "delta"), nullptr);
  EXPECT_TRUE(Rows(*list).contains(QStringLiteral("Final_part")));
  // The highlight follows the renamed bookmark; the link step below depends on this.
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Final_part"));

  // The last paragraph's text becomes a link to it.
  const int32_t last = doc->ParCount() - 1;
  SetSelection(*doc, last, 2, 0, 9, last);
  QToolButton* link = Board()->ToolbarButton(cbpBookmarks, 4536);
  ASSERT_NE(link, nullptr);
  Settle();
  ASSERT_TRUE(link->isEnabled());
  QTest::mouseClick(link, Qt::LeftButton);
  Settle();
  const std::vector<TField*> links = Links(*doc);
  ASSERT_EQ(links.size(), 1u);
  AnsiString target, mark, tip;
  ParseHyperlinkInstruction(links[0]->Text, target, mark, tip);
  // An empty target with a mark means a place in this same document.
  EXPECT_TRUE(target.empty());
  EXPECT_EQ(mark, "Final_part");
  // The link must lie in the selected paragraph, not where the bookmark is.
  EXPECT_EQ(GetFieldRange(*doc, *links[0]).Start.Par, last);
  KeepPicture(MainForm(), "bookmarks-page-window.png");
}

TEST_F(BookmarksPageProgramTest, TheDeleteKeyOnTheLastBookmarkKeepsTheFocusOnThePanel) {
  TDoc* doc = OpenDocument("one.rtf", "{\\*\\bkmkstart Only}Only{\\*\\bkmkend Only} mark.\\par ");
  ASSERT_NE(doc, nullptr);
  TBookmarkListBox* list = ShowBookmarksPage();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Rows(*list), QStringList{"Only"});
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  Settle();
  EXPECT_EQ(FindBookmarkByName(*doc, "Only"), nullptr);
  // The placeholder takes up a row of its own, and the list is disabled so that it cannot be
  // picked as a bookmark.
  EXPECT_EQ(Rows(*list), QStringList{QString::fromUtf8(kNoBookmarkText)});
  EXPECT_FALSE(list->isEnabled());
  // Qt takes the focus away from a widget that gets disabled, so the panel has to hold on to it
  // when its list goes empty.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(Board()->isAncestorOf(focus)) << "the focus stays on the side panel, not on "
                                             << focus->metaObject()->className() << " " << focus->objectName().toStdString();
  KeepPicture(*Board(), "bookmarks-page-empty.png");
}

// The page's sort buttons order the list by location and by name; a double click and the
// "Go to bookmark" button move the caret to the highlighted bookmark and give the document
// window the focus; the "Delete bookmark" button deletes it, and deleting the last one so moves
// the focus to the document window.
TEST_F(BookmarksPageProgramTest, TheSortGoToAndDeleteButtonsAndADoubleClick) {
  Options().Internal.BkmkSort = 0;
  TDoc* doc = OpenDocument("order.rtf", Marks());
  ASSERT_NE(doc, nullptr);
  TBookmarkListBox* list = ShowBookmarksPage();
  ASSERT_NE(list, nullptr);
  const QStringList byName{"a_name_much_too_long_to_show_whole_in_the_side_panel", "alpha", "Charlie", "chess", "delta"};
  const QStringList byLocation{"alpha", "Charlie", "chess", "delta", "a_name_much_too_long_to_show_whole_in_the_side_panel"};
  ASSERT_EQ(Rows(*list), byName);
  // The command states are updated first because the button's enabled state is checked before the
  // click. A failed ASSERT in here leaves only the lambda; the test itself goes on.
  const auto click = [&](int32_t command) {
    MainForm().UpdateCommandStates();
    Settle();
    QToolButton* button = Board()->ToolbarButton(cbpBookmarks, command);
    ASSERT_NE(button, nullptr) << command;
    ASSERT_TRUE(button->isEnabled()) << command;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
  };
  const auto documentHasFocus = [&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && DocFormWidgetOf(*doc) && DocFormWidgetOf(*doc)->isAncestorOf(focus);
  };

  click(4535);
  EXPECT_EQ(Options().Internal.BkmkSort, 1);
  EXPECT_EQ(Rows(*list), byLocation);
  click(4534);
  EXPECT_EQ(Options().Internal.BkmkSort, 0);
  EXPECT_EQ(Rows(*list), byName);

  // A double click on "chess": the caret at its start, the document window focused.
  list->setFocus();
  // An index in byName is a row number only while the list is sorted by name, which the click just
  // above restored.
  const QPoint chess = list->visualItemRect(list->item(byName.indexOf("chess"))).center();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, chess);
  Settle();
  const TDocPos chessStart = GetFieldRange(*doc, *FindBookmarkByName(*doc, "chess")).Start;
  EXPECT_EQ(doc->Edit.Caret.Par, chessStart.Par);
  EXPECT_EQ(doc->Edit.Caret.Char, chessStart.Char);
  EXPECT_TRUE(documentHasFocus());

  // "Go to bookmark" on "delta".
  list->setFocus();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(byName.indexOf("delta"))).center());
  Settle();
  // Makes sure a single click has moved the highlight, since the button acts on the highlighted
  // row.
  ASSERT_EQ(list->currentItem()->text(), QStringLiteral("delta"));
  click(4530);
  const TDocPos deltaStart = GetFieldRange(*doc, *FindBookmarkByName(*doc, "delta")).Start;
  EXPECT_EQ(doc->Edit.Caret.Par, deltaStart.Par);
  EXPECT_TRUE(documentHasFocus());

  // "Delete bookmark" on "delta": the one before it is highlighted next (delta was the last).
  list->setFocus();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(byName.indexOf("delta"))).center());
  Settle();
  click(4533);
  EXPECT_EQ(FindBookmarkByName(*doc, "delta"), nullptr);
  // The first four names, that is, all but "delta" at index 4.
  EXPECT_EQ(Rows(*list), byName.mid(0, 4));
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("chess"));
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  Settle();
  MainForm().UpdateCommandStates();
  Settle();
  EXPECT_NE(FindBookmarkByName(*doc, "delta"), nullptr) << "one Ctrl+Z brings it back";
  EXPECT_EQ(Rows(*list), byName);
}

TEST_F(BookmarksPageProgramTest, TheHyperlinkDialogsBookmarkButtonPicksInTheBookmarksDialog) {
  TDoc* doc = OpenDocument("pick.rtf", Marks());
  ASSERT_NE(doc, nullptr);
  const int32_t last = doc->ParCount() - 1;
  SetSelection(*doc, last, 2, 0, 9, last);
  bool chosen = false, linked = false;
  // Both handlers are in place before the menu item runs, because the dialogs nest: the hyperlink
  // handler presses the button that opens this one, and this handler runs inside that press.
  programtest::TOnNextModal<TBookmarkForm> bookmarks([&](TBookmarkForm& form) {
    chosen = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bookmarks"));
    EXPECT_EQ(form.NameLstBx->count(), 5);
    // Refused: an empty name, then an unknown one; accepted: a known one in another case.
    presenter.Shown.clear();
    form.DlgButtons()->Buttons[dbkOK]->Click();
    EXPECT_TRUE(form.isVisible());
    form.NameEdt->setFocus();
    QTest::keyClicks(form.NameEdt, QStringLiteral("chex"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
    EXPECT_TRUE(form.isVisible());
    // Guards the two indexed reads below; a failure leaves only this handler.
    ASSERT_EQ(presenter.Shown.size(), 2u);
    EXPECT_EQ(presenter.Shown[0].Text, "Please specify a name for the bookmark.");
    EXPECT_EQ(presenter.Shown[1].Text, "The \"chex\" bookmark could not be found in this document.");
    // Sorted by location, then by name again; the selected name stays selected.
    const QStringList byName{"a_name_much_too_long_to_show_whole_in_the_side_panel", "alpha", "Charlie", "chess", "delta"};
    const QStringList byLocation{"alpha", "Charlie", "chess", "delta", "a_name_much_too_long_to_show_whole_in_the_side_panel"};
    QTest::mouseClick(form.NameLstBx->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.NameLstBx->visualItemRect(form.NameLstBx->findItems("delta", Qt::MatchExactly).front()).center());
    EXPECT_EQ(form.NameEdt->text(), QStringLiteral("delta")) << "a click on a name puts it in the edit";
    // The selection is kept by name, not by row: "delta" moves from row 4 to row 3 and back again.
    QTest::mouseClick(form.SortByLocatRadBtn, Qt::LeftButton);
    EXPECT_EQ(Rows(*form.NameLstBx), byLocation);
    EXPECT_EQ(form.NameLstBx->currentItem()->text(), QStringLiteral("delta"));
    EXPECT_EQ(Options().Internal.BkmkSort, 1);
    QTest::mouseClick(form.SortByNameRadBtn, Qt::LeftButton);
    EXPECT_EQ(Rows(*form.NameLstBx), byName);
    EXPECT_EQ(form.NameLstBx->currentItem()->text(), QStringLiteral("delta"));
    EXPECT_EQ(Options().Internal.BkmkSort, 0);
    // Up and Down in the edit walk the list, the edit showing the name.
    form.NameEdt->setFocus();
    QTest::keyClick(form.NameEdt, Qt::Key_Up);
    EXPECT_EQ(form.NameLstBx->currentItem()->text(), QStringLiteral("chess"));
    EXPECT_EQ(form.NameEdt->text(), QStringLiteral("chess"));
    QTest::keyClick(form.NameEdt, Qt::Key_Down);
    EXPECT_EQ(form.NameEdt->text(), QStringLiteral("delta"));
    form.NameEdt->clear();
    // Typed in capitals to show that the lookup ignores case while the typed spelling is what goes
    // into the link: "#CHESS" in the edit, "CHESS" in the field.
    QTest::keyClicks(form.NameEdt, QStringLiteral("CHESS"));
    KeepPicture(form, "bookmarks-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  programtest::TOnNextModal<THyperlinkForm> hyperlink([&](THyperlinkForm& form) {
    linked = true;
    ASSERT_TRUE(form.BookmarkBtn->isEnabled());
    QTest::mouseClick(form.BookmarkBtn, Qt::LeftButton);
    // Read straight after the click, as the bookmark dialog has been answered and closed by then.
    EXPECT_EQ(form.URLEdt->text(), QStringLiteral("#CHESS"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction* item = MainForm().FindMenuAction(4540);
  ASSERT_NE(item, nullptr);
  item->trigger();
  // Waits up to 200 x 20 ms, about four seconds, for the hyperlink dialog's handler to start.
  for (int i = 0; i < 200 && !linked; ++i) QTest::qWait(20);
  ASSERT_TRUE(linked);
  EXPECT_TRUE(chosen);
  const std::vector<TField*> links = Links(*doc);
  ASSERT_EQ(links.size(), 1u);
  AnsiString target, mark, tip;
  ParseHyperlinkInstruction(links[0]->Text, target, mark, tip);
  EXPECT_EQ(mark, "CHESS");
}

}  // namespace
