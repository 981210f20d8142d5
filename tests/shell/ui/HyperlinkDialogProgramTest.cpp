// The Hyperlink dialog in the real program: Insert > Hyperlink links the selection to a bookmark,
// the hyperlink menu's Edit changes the link's target and text, and one Ctrl+Z takes that change
// back whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <vector>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/BookmarkForm.h"
#include "dialogs/ui/HyperlinkForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "editing/CaretMoves.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/FileDialogAnswers.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the running program through its menus and dialogs, then checks the field codes and
// paragraph text that result. A test opens or makes a document, selects some words, sets a
// TOnNextModal watch for the dialog to come and triggers the menu command. The watch's handler
// types and clicks inside the modal dialog and leaves its findings in flags and strings captured
// by reference, which the test body reads afterwards. A watch has to exist before the action that
// opens its dialog, and a dialog opened from within another needs a watch of its own. Message
// boxes go through the presenter, which is given its answers beforehand and keeps the texts shown.
class HyperlinkDialogProgramTest : public programtest::TProgramTest {
protected:
  HyperlinkDialogProgramTest() : TProgramTest(1000, 700) {}
  static void Shot(QWidget& widget, const char* name) {
    // Pending layout and paint events are handled first, so that the picture shows what was just
    // typed or changed.
    QApplication::processEvents();
    // The picture is compared with nothing; the check fails only when the file cannot be written.
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  static std::vector<TField*> Links(TDoc& doc) {
    std::vector<TField*> links;
    // The index is refreshed before it is walked, because the edits and undo steps between two
    // calls add, change or restore fields. For the same reason the tests call Links again after an
    // edit instead of keeping the earlier pointers, which belong to the document.
    RefreshFieldIndex(doc);
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == fkHyperlink) links.push_back(doc.FieldAt(i));
    return links;
  }
  // Insert > Hyperlink from the menu bar; returns once the dialog's watch has seen it.
  static void InsertHyperlinkFromTheMenu(const bool& shown) {
    QAction* item = MainForm().FindMenuAction(4540);
    // A failed ASSERT leaves this helper but not the test that called it, so callers check their
    // own flag with ASSERT_TRUE(shown) afterwards.
    ASSERT_NE(item, nullptr);
    item->trigger();
    // The flag comes in by reference, so the loop sees the handler set it; a copy would stay false
    // for the whole wait of at most 200 x 20 ms, 4 seconds.
    for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  }
  // A document of two paragraphs with the bookmarks "Start" and "Finish".
  TDoc* OpenBookmarkedDocument() {
    // Each bookmark encloses the first word of its paragraph. The marks take no place in the
    // character positions the tests use: "the details" runs from 19 up to 30 in the first
    // paragraph, and "Closing" from 0 up to 7 in the second.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain\\fs28 "
        "{\\*\\bkmkstart Start}Opening{\\*\\bkmkend Start} words, see the details below.\\par "
        "{\\*\\bkmkstart Finish}Closing{\\*\\bkmkend Finish} words.\\par}";
    fs::create_directories(home / "made");
    testsupport::WriteFileBytes(home / "made" / "marks.rtf", rtf);
    return OpenCopyWithCtrlO(home / "made" / "marks.rtf");
  }
};

TEST_F(HyperlinkDialogProgramTest, InsertHyperlinkToABookmarkThenEditItFromTheHyperlinkMenu) {
  TDoc* doc = OpenBookmarkedDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(GetParagraphTextW(*doc, 0), u"Opening words, see the details below.");
  // "the details" selected.
  SetSelection(*doc, 0, 19, 0, 30, 0);
  doc->Edit.Caret = TDocPos{0, 30, 0, 0};

  bool shown = false;
  // The watch is set before trigger(), since the dialog is modal and the test body cannot reach
  // into it while it runs.
  programtest::TOnNextModal<THyperlinkForm> insert([&](THyperlinkForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Hyperlink"));
    EXPECT_EQ(form.TextEdt->text(), QStringLiteral("the details"));
    EXPECT_FALSE(form.RmvBtn->isVisible());
    EXPECT_TRUE(form.BookmarkBtn->isEnabled()) << "the document has bookmarks to choose";
    EXPECT_EQ(form.focusWidget(), form.URLEdt);
    // The leading # marks the target as a bookmark of this document. It is not part of the name:
    // the field code checked below has \l "Finish" without it, and the tip follows as \o.
    QTest::keyClicks(form.URLEdt, QStringLiteral("#Finish"));
    QTest::keyClicks(form.TipEdt, QStringLiteral("To the end"));
    Shot(form, "hyperlink-insert-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction* item = MainForm().FindMenuAction(4540);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  std::vector<TField*> links = Links(*doc);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \\l \"Finish\" \\o \"To the end\"");
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Opening words, see the details below.");
  // The link encloses the words that were selected, so its range has the selection's own ends, 19
  // and 30, and the field code adds nothing to the paragraph's text.
  const TDocRange range = GetFieldRange(*doc, *links[0]);
  EXPECT_EQ(range.Start.Char, 19);
  EXPECT_EQ(range.End.Char, 30);
  doc->RepaintViews();
  QTest::qWait(50);
  Shot(MainForm(), "hyperlink-inserted.png");

  // The caret in the link, the Menu key: the hyperlink menu's Edit opens the dialog on it.
  SetCaretPos(*doc, TDocPos{0, 23, 0, 0}, cmDeselect);
  // With modal popups off, OpenContextMenu can return while the menu is still up and its actions
  // can be looked through. The setting is static and outlives this document, so it is switched
  // back once the dialog has been dealt with.
  TDocFormWidget::SetPopupsModal(false);
  QMenu* menu = programtest::OpenContextMenu(*doc);
  ASSERT_NE(menu, nullptr);
  QAction* edit = programtest::MenuActionOf(*menu, 4541);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isEnabled());
  // The flag is still true from the first dialog; without the reset the wait below would end at
  // once and the later assertion would prove nothing.
  shown = false;
  programtest::TOnNextModal<THyperlinkForm> change([&](THyperlinkForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Hyperlink"));
    EXPECT_EQ(form.URLEdt->text(), QStringLiteral("#Finish"));
    EXPECT_EQ(form.TipEdt->text(), QStringLiteral("To the end"));
    EXPECT_EQ(form.TextEdt->text(), QStringLiteral("the details"));
    EXPECT_TRUE(form.RmvBtn->isVisible());
    // Selecting everything makes the typing replace the old target; otherwise "#Start" would be
    // added to the "#Finish" already there.
    form.URLEdt->selectAll();
    QTest::keyClicks(form.URLEdt, QStringLiteral("#Start"));
    form.TextEdt->selectAll();
    QTest::keyClicks(form.TextEdt, QStringLiteral("the opening"));
    Shot(form, "hyperlink-edit-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  // The popup goes away before the dialog opens, so that it does not hold the input the dialog
  // needs. Hiding does not destroy it, and its action can still be triggered.
  menu->hide();
  edit->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  TDocFormWidget::SetPopupsModal(true);
  ASSERT_TRUE(shown);
  links = Links(*doc);
  // Still one field: the edit changes the existing link and does not put a second one in or around
  // it.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \\l \"Start\" \\o \"To the end\"");
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Opening words, see the opening below.");
  EXPECT_EQ(GetRangeTextW(*doc, GetFieldRange(*doc, *links[0]), false), u"the opening");
  doc->RepaintViews();
  QTest::qWait(50);
  Shot(MainForm(), "hyperlink-edited.png");

  // One Ctrl+Z: the target and the text of before.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  links = Links(*doc);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \\l \"Finish\" \\o \"To the end\"");
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Opening words, see the details below.");
}

// The bookmark picker shows every control whole: no control lies on another (the list hid the
// OK button), and a click on OK takes the chosen bookmark.
// "File..." puts the chosen file into the link, relative to the document while "Suggest relative
// file paths" is ticked and with its full path once it is not; the box is remembered.
TEST_F(HyperlinkDialogProgramTest, TheFileButtonLinksAFileRelativelyOrByItsFullPath) {
  TDoc* doc = OpenBookmarkedDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path target = home / "made" / "notes.txt";
  testsupport::WriteFileBytes(target, "notes");
  SetSelection(*doc, 0, 19, 0, 30, 0);
  doc->Edit.Caret = TDocPos{0, 30, 0, 0};
  bool shown = false;
  programtest::TOnNextModal<THyperlinkForm> insert([&](THyperlinkForm& form) {
    shown = true;
    // The box opens in its remembered state, which may be either, so it is clicked only when it is
    // not ticked yet.
    if (!form.RelPathChkBx->isChecked()) form.RelPathChkBx->click();
    // This watch is set inside the handler because the file dialog opens on top of the hyperlink
    // dialog, during the mouse click that follows.
    programtest::TOnNextModal<QFileDialog> relative(
        [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, target.string()); });
    QTest::mouseClick(form.FileBtn, Qt::LeftButton);
    EXPECT_EQ(form.URLEdt->text(), QStringLiteral("made/notes.txt")) << "the document's copy lies in the home";
    form.RelPathChkBx->click();
    // The option is read while the dialog is still open, so it is the click on the box that stores
    // the choice, not the OK button.
    EXPECT_FALSE(Options().Internal.InsHLink_RelPaths);
    programtest::TOnNextModal<QFileDialog> full(
        [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, target.string()); });
    QTest::mouseClick(form.FileBtn, Qt::LeftButton);
    EXPECT_NE(form.URLEdt->text().indexOf(QString::fromStdString((home / "made").string())), -1) << form.URLEdt->text().toStdString();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  QAction* item = MainForm().FindMenuAction(4540);
  ASSERT_NE(item, nullptr);
  item->trigger();
  // There is no waiting loop here: the handler must have run by the time trigger() returns.
  ASSERT_TRUE(shown);
}

TEST_F(HyperlinkDialogProgramTest, TheBookmarkPickerShowsItsOkButtonBesideItsList) {
  TDoc* doc = OpenBookmarkedDocument();
  ASSERT_NE(doc, nullptr);
  SetSelection(*doc, 0, 19, 0, 30, 0);
  bool picked = false, shown = false;
  // Set first but used second: the picker appears when the handler further down clicks the
  // bookmark button of the hyperlink dialog.
  programtest::TOnNextModal<TBookmarkForm> picker([&](TBookmarkForm& form) {
    picked = true;
    std::vector<QWidget*> controls;
    // Only direct children are compared. Inner parts, such as the list's viewport, lie within
    // their parents and would count as overlaps.
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible()) controls.push_back(child);
    // With too few controls found, the pair loop below would pass without having compared
    // anything.
    ASSERT_GT(controls.size(), 6u);
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->metaObject()->className() << " " << controls[i]->objectName().toStdString() << " / "
            << controls[j]->metaObject()->className() << " " << controls[j]->objectName().toStdString();
    for (QWidget* control : controls) EXPECT_TRUE(form.rect().contains(control->geometry()));
    Shot(form, "bookmark-picker.png");
    ASSERT_GE(form.NameLstBx->count(), 2);
    // The click goes to the viewport because visualItemRect gives its rectangle in viewport
    // coordinates.
    QTest::mouseClick(form.NameLstBx->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.NameLstBx->visualItemRect(form.NameLstBx->item(1)).center());
    QPushButton* ok = form.DlgButtons()->Buttons[dbkOK];
    // The click goes to whatever widget lies on top at the button's centre. If the list covered
    // the button, the list would get the click and the picker would stay open; clicking the button
    // object directly would not show that.
    QTest::mouseClick(form.childAt(ok->geometry().center()), Qt::LeftButton);
  });
  programtest::TOnNextModal<THyperlinkForm> insert([&](THyperlinkForm& form) {
    shown = true;
    ASSERT_TRUE(form.BookmarkBtn->isEnabled());
    QTest::mouseClick(form.BookmarkBtn, Qt::LeftButton);
    for (int i = 0; i < 100 && !picked; ++i) QTest::qWait(20);
    EXPECT_TRUE(form.URLEdt->text().startsWith(QLatin1Char('#'))) << form.URLEdt->text().toStdString();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  InsertHyperlinkFromTheMenu(shown);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(picked);
}

TEST_F(HyperlinkDialogProgramTest, AMissingBookmarkIsQuestionedAndNoOffersTheDocumentsBookmarks) {
  TDoc* doc = OpenBookmarkedDocument();
  ASSERT_NE(doc, nullptr);
  SetSelection(*doc, 1, 0, 0, 7, 1);
  doc->Edit.Caret = TDocPos{1, 7, 0, 0};
  bool shown = false, stayed = false, picked = false, stayedOnCancel = false;
  QString chosen;
  // The answers are taken in this order: Cancel for the message after the first OK, No for the one
  // after the second.
  presenter.Click(mbkCancel);
  presenter.Click(mbkNo);
  // No offers the document's bookmarks; "Finish" is taken.
  programtest::TOnNextModal<TBookmarkForm> picker([&](TBookmarkForm& form) {
    picked = true;
    EXPECT_EQ(form.NameLstBx->count(), 2) << "the document's two bookmarks";
    form.NameEdt->clear();
    QTest::keyClicks(form.NameEdt, QStringLiteral("Finish"));
    form.DlgButtons()->Buttons[dbkOK]->click();
    QApplication::processEvents();
    // A picker that did not accept the name is cancelled, so that its modal loop ends and the test
    // fails instead of hanging.
    if (form.isVisible()) form.DlgButtons()->Buttons[dbkCancel]->click();
  });
  programtest::TOnNextModal<THyperlinkForm> answer([&](THyperlinkForm& form) {
    shown = true;
    QTest::keyClicks(form.URLEdt, QStringLiteral("#Chapter1"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
    QApplication::processEvents();
    // After Cancel the dialog must still be open and no picker may have come up, which tells this
    // answer from No.
    stayedOnCancel = form.isVisible() && !picked;
    EXPECT_EQ(form.focusWidget(), form.URLEdt);
    form.DlgButtons()->Buttons[dbkOK]->Click();
    for (int i = 0; i < 100 && !picked; ++i) QTest::qWait(20);
    QApplication::processEvents();
    stayed = form.isVisible();
    chosen = form.URLEdt->text();
    // The third OK finds "#Finish", a bookmark that exists, so no question is expected and the
    // link is made.
    form.DlgButtons()->Buttons[dbkOK]->Click();
    QApplication::processEvents();
    if (form.isVisible()) form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  InsertHyperlinkFromTheMenu(shown);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(stayedOnCancel) << "Cancel keeps the dialog as it is";
  EXPECT_TRUE(picked) << "No offers the existing bookmarks";
  EXPECT_TRUE(stayed);
  EXPECT_EQ(chosen, QStringLiteral("#Finish"));
  ASSERT_GE(presenter.Shown.size(), 2u);
  EXPECT_NE(presenter.Shown[0].Text.find("The \"Chapter1\" bookmark could not be found"), std::string::npos);
  const std::vector<TField*> links = Links(*doc);
  ASSERT_EQ(links.size(), 1u) << "OK then links the chosen bookmark";
  // The tip was left empty, so the field code has no \o part, unlike the one in the first test.
  EXPECT_EQ(links[0]->Text, "HYPERLINK \\l \"Finish\"");
}

// "Book&mark from another document...": the document picked in the open dialog lists its bookmarks
// and the chosen one becomes the target with the file; a document without bookmarks says so and
// changes nothing.
TEST_F(HyperlinkDialogProgramTest, ABookmarkOfAnotherDocumentIsTheTargetWithItsFile) {
  fs::create_directories(home / "made");
  const fs::path marked = home / "made" / "other marks.rtf";
  testsupport::WriteFileBytes(marked,
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain "
                              "{\\*\\bkmkstart Intro}Intro{\\*\\bkmkend Intro} and {\\*\\bkmkstart Summary}summary"
                              "{\\*\\bkmkend Summary}.\\par}");
  const fs::path plain = home / "made" / "plain.rtf";
  testsupport::WriteFileBytes(plain, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain No marks.\\par}");
  TDocDispatcher& documents = *DocDispatcherInstance();
  documents.NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* doc = documents.ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TypeInDocument("See there");
  // Characters 4 up to 9 of "See there" are the word "there".
  SetSelection(*doc, 0, 4, 0, 9, 0);
  doc->Edit.Caret = TDocPos{0, 9, 0, 0};

  bool shown = false;
  QString afterPlain, afterMarked;
  // It stays -1 when the bookmarks dialog never opens, which differs from a dialog with an empty
  // list.
  int bookmarkRows = -1;
  programtest::TOnNextModal<THyperlinkForm> insert([&](THyperlinkForm& form) {
    shown = true;
    EXPECT_TRUE(form.OtherBookmarkBtn->isEnabled());
    EXPECT_FALSE(form.BookmarkBtn->isEnabled()) << "the new document has no bookmarks of its own";
    // A document without bookmarks: the message, and the target stays empty.
    bool picked = false;
    programtest::TOnNextModal<QFileDialog> choosePlain(
        [&](QFileDialog& dialog) { picked = true, testsupport::AcceptFileDialogWith(dialog, plain.string()); });
    QTest::mouseClick(form.OtherBookmarkBtn, Qt::LeftButton);
    EXPECT_TRUE(picked);
    afterPlain = form.URLEdt->text();
    // A document with two: the second is chosen in the bookmarks dialog.
    picked = false;
    programtest::TOnNextModal<QFileDialog> chooseMarked([&](QFileDialog& dialog) {
      picked = true;
      testsupport::AcceptFileDialogWith(dialog, marked.string());
    });
    // One click on the button brings two dialogs in turn, first the file dialog and then the
    // bookmarks, so both watches are set before it.
    programtest::TOnNextModal<TBookmarkForm> chooseMark([&](TBookmarkForm& marks) {
      bookmarkRows = marks.NameLstBx->count();
      // The row is found by its name, so the test does not depend on how the list is sorted.
      const QList<QListWidgetItem*> found = marks.NameLstBx->findItems(QStringLiteral("Summary"), Qt::MatchExactly);
      if (!found.isEmpty())
        QTest::mouseClick(marks.NameLstBx->viewport(), Qt::LeftButton, Qt::NoModifier,
                          marks.NameLstBx->visualItemRect(found.front()).center());
      marks.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.OtherBookmarkBtn, Qt::LeftButton);
    EXPECT_TRUE(picked);
    afterMarked = form.URLEdt->text();
    Shot(form, "hyperlink-other-document-bookmark.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction* item = MainForm().FindMenuAction(4540);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 300 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  // The flag is set as soon as the handler starts, so this separate wait of up to 2 seconds lets
  // the dialog finish closing.
  for (int i = 0; i < 100 && qobject_cast<THyperlinkForm*>(QApplication::activeModalWidget()); ++i) QTest::qWait(20);
  if (auto* open = qobject_cast<THyperlinkForm*>(QApplication::activeModalWidget())) {
    // A dialog still open here has refused OK; the messages shown are reported as failures to tell
    // why, and Cancel then closes it.
    for (const auto& message : presenter.Shown) ADD_FAILURE() << "the hyperlink dialog stayed open: " << message.Text;
    open->DlgButtons()->Buttons[dbkCancel]->Click();
  }
  EXPECT_TRUE(afterPlain.isEmpty()) << afterPlain.toStdString();
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.front().Text, "Sorry but this document contains no bookmarks.");
  EXPECT_EQ(bookmarkRows, 2);
  // "Suggest relative file paths" is on: the file relative to the document's folder.
  const fs::path shownFile = doc->FileName.empty() ? marked : fs::relative(marked, doc->FileName.parent_path());
  EXPECT_EQ(afterMarked.toStdString(), shownFile.string() + "#Summary");
  // Reading the bookmarks must not leave the other file among the program's open documents.
  EXPECT_EQ(documents.FindDocByName(marked.string(), true), nullptr) << "the other document was only read";
  EXPECT_EQ(documents.FindDocByName(plain.string(), true), nullptr);
  const std::vector<TField*> links = Links(*doc);
  ASSERT_EQ(links.size(), 1u);
  // In the field code the target is split at the #: the bookmark stands after \l and the file name
  // stands apart from it.
  EXPECT_NE(links[0]->Text.find("\\l \"Summary\""), std::string::npos) << links[0]->Text;
  EXPECT_NE(links[0]->Text.find("other marks.rtf"), std::string::npos) << links[0]->Text;
}

}  // namespace
