// Address books in the real program: "Manage Address Books" (5105) makes a book only in its
// folder and fills it through the editor and the address form; "Insert Addresses" (5100) puts
// the addresses chosen from a book at the caret; importing from another book when there is only
// one says so; the chooser's Ctrl+A selects all only when several may be chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "support/FileDialogAnswers.h"
#include "core/DataLocations.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/AddressBookDialogs.h"
#include "dialogs/ui/EditAddrBookForm.h"
#include "dialogs/ui/EditAddrForm.h"
#include "dialogs/ui/ImportCSVForm.h"
#include "dialogs/ui/ManageAddrBookForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"

namespace fs = std::filesystem;

namespace {

using namespace programtest;

// Flattens the main story into one string with a bar after each paragraph, so tests can compare
// layout at a glance. StoryEnd is the index of the last paragraph, so the loop includes it. Two
// paragraphs "1 High St" and "" give "1 High St||".
std::string AddressMainText(TDoc& doc) {
  std::string text;
  for (int32_t p = 0; p <= doc.StoryEnd(stMain); ++p) {
    const TPar* par = doc.ParAt(p);
    // The range stops one short of CharCount, which leaves out the paragraph's last character; the
    // bar added below stands in for the break.
    text += QString::fromStdU16String(GetRangeTextW(doc, TDocRange{TDocPos{p, 0, 0, 0}, TDocPos{p, par->CharCount() - 1, 0, 0}}, false))
                .toStdString();
    text += "|";
  }
  return text;
}

// A picture that can't be written fails the test without stopping it. The same name overwrites the
// earlier picture, so "address-form.png" ends up showing the last address typed.
void AddressBookShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
}

class AddressBooksProgramTest : public CommandFamiliesProgramTest {
protected:
  // The address form: title and address typed, OK.
  void NewAddress(const char* title, const char* address) {
    // This only arms the answer, so it has to be called before the click that opens the form. The
    // pointers are captured by value because the handler runs after this method has returned; the
    // callers pass string literals, which live long enough.
    WhenModal<TEditAddrForm>([title, address](TEditAddrForm& form) {
      EXPECT_EQ(form.windowTitle(), "New Address");
      QTest::keyClicks(form.AddrNameEdt, title);
      form.AddrMemo->setPlainText(QString::fromUtf8(address));
      AddressBookShot(form, "address-form.png");
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
  }
};

// The handlers are nested the way the dialogs are: each is armed first, then a click opens its
// dialog and runs it to the end. Nothing in the manager's handler runs until the command near the
// end of the test.
TEST_F(AddressBooksProgramTest, ManageAddressBooksMakesABookInItsFolderAndFillsIt) {
  const std::string folder = AddressBookFolder();
  // Checks inside a handler that never runs would pass unnoticed, so each dialog sets a flag that
  // is tested afterwards.
  bool managed = false, refusedShown = false, savedShown = false, edited = false;
  WhenModal<TManageAddrBookFrm>([&](TManageAddrBookFrm& manager) {
    managed = true;
    EXPECT_EQ(manager.FldrEdt->text().toStdString(), folder);
    EXPECT_EQ(manager.AvailLstBx->item(0)->text(), kNoAddressBooks);
    // The one row in the list is the placeholder text, not a book, so there is nothing to edit
    // yet.
    EXPECT_FALSE(manager.EditBtn->isEnabled());
    // A book elsewhere is refused and the save dialog shows again.
    SaveNextFileAs(home / "Elsewhere.txt", &refusedShown);
    // One click on New leads to two save dialogs with a message between them. The second answer is
    // handed to the presenter so that it is armed around the message, after the first dialog has
    // taken its own.
    presenter.During([&] { SaveNextFileAs(fs::path(folder) / "Friends.txt", &savedShown); });
    QTest::mouseClick(manager.NewBtn, Qt::LeftButton);
    // An ASSERT in a handler returns from that handler alone, not from the test, so the code after
    // the command still runs and has to check for itself.
    ASSERT_TRUE(refusedShown);
    ASSERT_TRUE(savedShown);
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "All Address Books should be saved to their assigned folder:\r\"" + folder + "\"");
    EXPECT_FALSE(fs::exists(home / "Elsewhere.txt"));
    // Still one row, but now it is the new book in place of the placeholder.
    ASSERT_EQ(manager.AvailLstBx->count(), 1);
    EXPECT_EQ(manager.AvailLstBx->item(0)->text(), "Friends");
    EXPECT_TRUE(manager.EditBtn->isEnabled());
    AddressBookShot(manager, "address-books.png");

    WhenModal<TEditAddrBookFrm>([&](TEditAddrBookFrm& editor) {
      edited = true;
      EXPECT_EQ(editor.windowTitle(), "Edit Address Book - Friends");
      EXPECT_FALSE(editor.BookPanel->isVisible());
      EXPECT_FALSE(editor.EditMailListBtn->isVisible()) << "opened from the manager";
      // Each NewAddress serves one opening of the form, so it is paired with the click that
      // follows it.
      NewAddress("Ann Smith", "Ann Smith\n1 High Street\n\nSPRINGFIELD");
      QTest::mouseClick(editor.NewBtn, Qt::LeftButton);
      NewAddress("Bob Jones", "Bob Jones\n2 Low Road");
      QTest::mouseClick(editor.NewBtn, Qt::LeftButton);
      NewAddress("Ann Smith", "Ann Smith\n9 Other Way");
      QTest::mouseClick(editor.NewBtn, Qt::LeftButton);
      ASSERT_EQ(editor.AddrLstBx->count(), 3);
      // The list is kept in title order, not in order of entry: the second "Ann Smith" was added
      // last but lands between "Ann Smith" and "Bob Jones", with a number to keep titles distinct.
      EXPECT_EQ(editor.AddrLstBx->item(1)->text(), "Ann Smith (2)");
      EXPECT_EQ(editor.SelectedRows(), std::vector<int32_t>{1}) << "the new address under its final title";
      EXPECT_EQ(editor.AddrMemo->toPlainText(), "Ann Smith\n9 Other Way");
      // With one book, importing from another says there is none.
      presenter.Shown.clear();
      // The first action of the menu imports from another book, the second from a CSV file.
      // "Friends" is the only book and is the one being edited, so no chooser opens.
      editor.AddMenu->actions().at(0)->trigger();
      ASSERT_EQ(presenter.Shown.size(), 1u);
      EXPECT_EQ(presenter.Shown[0].Text, kNoOtherAddressBook);
      AddressBookShot(editor, "address-book-editor.png");
      editor.DlgButtons()->Buttons[dbkOK]->Click();
    });
    // The click returns only once the editor's handler has pressed OK; then the manager can be
    // closed, which lets the command return.
    QTest::mouseClick(manager.EditBtn, Qt::LeftButton);
    QTest::mouseClick(manager.CloseBtn, Qt::LeftButton);
  });
  // All the handlers above run inside this call, so the flags and the file can be checked right
  // after it.
  CommandDispatcher().ExecuteCommand(5105);
  ASSERT_TRUE(managed);
  EXPECT_TRUE(edited);
  // The empty line inside the address is kept as one space, so the book keeps three entries.
  EXPECT_EQ(testsupport::ReadFileBytes(fs::path(folder) / "Friends.txt"),
            "Ann Smith\r\nAnn Smith\r\n1 High Street\r\n \r\nSPRINGFIELD\r\n\r\n"
            "Ann Smith (2)\r\nAnn Smith\r\n9 Other Way\r\n\r\n"
            "Bob Jones\r\nBob Jones\r\n2 Low Road\r\n");
}

// The manager opens the folder on the desktop and moves a book to the trash; its editor changes
// an address (refusing an empty title or address), deletes two, and imports from another book
// and from a CSV file.
TEST_F(AddressBooksProgramTest, TheEditorChangesDeletesAndImportsAddresses) {
  const std::string folder = AddressBookFolder();
  fs::create_directories(folder);
  // In a book file an entry is a title line followed by its address lines, and an empty line parts
  // one entry from the next. This one holds Ann, Bob and Cid.
  testsupport::WriteFileBytes(fs::path(folder) / "Clients.txt",
                              "Ann\r\n1 High St\r\n\r\nBob\r\n2 Low Rd\r\n\r\nCid\r\n3 Mill Ln\r\n");
  testsupport::WriteFileBytes(fs::path(folder) / "Friends.txt", "Dan\r\n4 Hill Top\r\n");
  testsupport::WriteFileBytes(fs::path(folder) / "Old.txt", "Zed\r\n9 End Rd\r\n");
  const fs::path csv = home / "contacts.csv";
  testsupport::WriteFileBytes(csv, "Name,Street,City\r\nEve Moss,7 Oak Lane,York\r\nFay Dunn,8 Elm Road,Hull\r\n");
  QTextBrowser desktop;
  // Qt passes file URLs to the browser's setSource slot instead of the desktop, so the folder that
  // was opened can be read back from source().
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "setSource");
  bool managed = false, edited = false;
  WhenModal<TManageAddrBookFrm>([&](TManageAddrBookFrm& manager) {
    managed = true;
    ASSERT_EQ(manager.AvailLstBx->count(), 3);
    QTest::mouseClick(manager.ViewBtn, Qt::LeftButton);
    EXPECT_EQ(fs::path(desktop.source().toLocalFile().toStdString()), fs::path(folder));
    // The last book to the trash: the list keeps the position, now the last book.
    manager.AvailLstBx->setCurrentRow(2);
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    presenter.Click(mbkNo);
    QTest::mouseClick(manager.DelBtn, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "Old.txt")) << "No keeps the book";
    presenter.Click(mbkYes);
    QTest::mouseClick(manager.DelBtn, Qt::LeftButton);
    // Both questions were recorded, the one answered No and the one answered Yes, so index 1 is
    // the second.
    ASSERT_EQ(presenter.Shown.size(), 2u);
    EXPECT_EQ(presenter.Shown[1].Text, kDeleteAddressBook);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "Old.txt"));
    ASSERT_EQ(manager.AvailLstBx->count(), 2);
    EXPECT_EQ(manager.AvailLstBx->currentRow(), 1);
    // Emptied so that the counts in the editor below start from zero.
    presenter.Shown.clear();

    manager.AvailLstBx->setCurrentRow(0);
    WhenModal<TEditAddrBookFrm>([&](TEditAddrBookFrm& editor) {
      edited = true;
      EXPECT_EQ(editor.windowTitle(), "Edit Address Book - Clients");
      // Modify: an empty title, then an empty address, are refused; then Ann moves house.
      editor.SelectAddress(0);
      bool modified = false;
      // One handler covers all three tries: a refused OK leaves the form open, so the same form is
      // corrected and pressed again.
      WhenModal<TEditAddrForm>([&](TEditAddrForm& form) {
        modified = true;
        EXPECT_EQ(form.windowTitle(), "Modify Address");
        EXPECT_EQ(form.AddrNameEdt->text(), "Ann");
        form.AddrNameEdt->clear();
        form.DlgButtons()->Buttons[dbkOK]->Click();
        ASSERT_EQ(presenter.Shown.size(), 1u);
        EXPECT_EQ(presenter.Shown[0].Text, kSpecifyAddressTitle);
        EXPECT_TRUE(form.isVisible());
        QTest::keyClicks(form.AddrNameEdt, "Ann Smith");
        // Line breaks alone count as an empty address.
        form.AddrMemo->setPlainText("\n\n");
        form.DlgButtons()->Buttons[dbkOK]->Click();
        ASSERT_EQ(presenter.Shown.size(), 2u);
        EXPECT_EQ(presenter.Shown[1].Text, kSpecifyAddress);
        EXPECT_TRUE(form.isVisible());
        form.AddrMemo->setPlainText("5 New Street\nLeeds");
        form.DlgButtons()->Buttons[dbkOK]->Click();
      });
      QTest::mouseClick(editor.EditBtn, Qt::LeftButton);
      ASSERT_TRUE(modified);
      EXPECT_EQ(editor.AddrMemo->toPlainText(), "5 New Street\nLeeds");
      // The row is looked up through the selection, so the check holds wherever the renamed
      // address lands in the list.
      EXPECT_EQ(editor.AddrLstBx->item(editor.SelectedRows().at(0))->text(), "Ann Smith");
      // Bob and Cid deleted: the selection goes to the last address left.
      editor.AddrLstBx->clearSelection();
      // Rows 1 and 2 are Bob and Cid. Ann was still selected after the change, so without clearing
      // the selection first she would be deleted too.
      editor.AddrLstBx->item(1)->setSelected(true);
      editor.AddrLstBx->item(2)->setSelected(true);
      presenter.Shown.clear();
      presenter.Click(mbkYes);
      QTest::mouseClick(editor.DelBtn, Qt::LeftButton);
      ASSERT_EQ(presenter.Shown.size(), 1u);
      EXPECT_EQ(presenter.Shown[0].Text, kDeleteAddresses);
      ASSERT_EQ(editor.AddrLstBx->count(), 1);
      EXPECT_EQ(editor.SelectedRows(), std::vector<int32_t>{0});
      // From the other book: the chooser leaves the edited book out.
      bool chosen = false;
      // The same form class serves as editor and chooser. Of the three books at the start, "Old"
      // is in the trash and "Clients" is being edited, which leaves "Friends".
      WhenModal<TEditAddrBookFrm>([&](TEditAddrBookFrm& chooser) {
        chosen = true;
        EXPECT_EQ(chooser.windowTitle(), "Choose Addresses");
        ASSERT_EQ(chooser.BookCmbBx->count(), 1);
        EXPECT_EQ(chooser.BookCmbBx->currentText(), "Friends");
        QTest::keyClick(chooser.AddrLstBx, Qt::Key_A, Qt::ControlModifier);
        chooser.DlgButtons()->Buttons[dbkOK]->Click();
      });
      editor.AddMenu->actions().at(0)->trigger();
      ASSERT_TRUE(chosen);
      // From a CSV file: all three columns ticked, two addresses.
      bool opened = false, columns = false;
      // The import opens the file dialog and then the column form during a single trigger, so both
      // answers are armed beforehand.
      WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        opened = true;
        EXPECT_EQ(dialog.windowTitle(), "Open CSV File");
        testsupport::AcceptFileDialogWith(dialog, csv.string());
      });
      WhenModal<TImportCSVForm>([&](TImportCSVForm& form) {
        columns = true;
        ASSERT_EQ(form.ValNameLstBx->count(), 3);
        for (int i = 0; i < 3; ++i) form.ValNameLstBx->item(i)->setCheckState(Qt::Checked);
        EXPECT_NE(form.SampleMemo->toPlainText().indexOf("7 Oak Lane"), -1) << form.SampleMemo->toPlainText().toStdString();
        // Three lines; the city dragged with the mouse behind the street puts both on one line.
        ASSERT_EQ(form.Model().CsvRowTemplate, "012");
        // A reference into the model, so it follows any new layout. The drag's end points are
        // worked out as plain values before the first mouse event and don't move with it.
        const auto& boxes = form.Model().BoxRects;
        ASSERT_EQ(boxes.size(), 3u);
        // Box rectangles are in template coordinates; taking off the horizontal scroll turns them
        // into positions in the widget.
        const auto centre = [&](size_t i) {
          return QPoint((boxes[i].Left + boxes[i].Right) / 2 - form.TemplatePaintBx->ScrollX, (boxes[i].Top + boxes[i].Bottom) / 2);
        };
        QWidget* box = form.TemplatePaintBx;
        // The drop point is 6 pixels past the right edge of the street's box, at the height of its
        // middle, so the city lands behind it on the same line.
        const QPoint from = centre(2), to(boxes[1].Right + 6 - form.TemplatePaintBx->ScrollX, centre(1).y());
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, from);
        // The way is covered in quarters, and the fourth step ends exactly on the release point.
        for (int step = 1; step <= 4; ++step) {
          // A move event names no button as its cause but lists the left one as held, which is
          // what marks it as a drag.
          QMouseEvent move(QEvent::MouseMove, QPointF(from + (to - from) * step / 4), box->mapToGlobal(QPointF(from + (to - from) * step / 4)),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(box, &move);
        }
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, to);
        // The template has one digit for each column, giving the line it goes on. The city's digit
        // changes from 2 to 1, the street's line, and the sample then joins the two with a space.
        EXPECT_EQ(form.Model().CsvRowTemplate, "011");
        EXPECT_NE(form.SampleMemo->toPlainText().indexOf("7 Oak Lane York"), -1) << form.SampleMemo->toPlainText().toStdString();
        KeepPicture(form, "csv-import-dragged.png");
        form.DlgButtons()->Buttons[dbkOK]->Click();
      });
      presenter.Shown.clear();
      editor.AddMenu->actions().at(1)->trigger();
      ASSERT_TRUE(opened && columns);
      ASSERT_EQ(presenter.Shown.size(), 1u);
      EXPECT_EQ(presenter.Shown[0].Text, "Imported 2 address(es).");
      // Ann is left from the book, Dan came from "Friends", and Eve and Fay from the CSV file.
      EXPECT_EQ(editor.AddrLstBx->count(), 4);
      editor.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(manager.EditBtn, Qt::LeftButton);
    QTest::mouseClick(manager.CloseBtn, Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(5105);
  // The handler is global and points at a local browser, so it is removed before the ASSERTs
  // below, which could leave the test early.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_TRUE(managed);
  ASSERT_TRUE(edited);
  const std::string book = testsupport::ReadFileBytes(fs::path(folder) / "Clients.txt");
  EXPECT_NE(book.find("Ann Smith\r\n5 New Street\r\nLeeds\r\n"), std::string::npos) << book;
  EXPECT_NE(book.find("Dan\r\n4 Hill Top"), std::string::npos) << book;
  // The line joined by dragging reaches the file as one line, so the template shapes the import
  // and not just the sample.
  EXPECT_NE(book.find("7 Oak Lane York\r\n"), std::string::npos) << book;
  EXPECT_NE(book.find("8 Elm Road"), std::string::npos) << book;
  EXPECT_EQ(book.find("Bob"), std::string::npos) << book;
  EXPECT_EQ(book.find("Cid"), std::string::npos) << book;
}

// The chooser of "Insert Addresses" switches books and reaches the manager, after which it
// offers the book made there.
TEST_F(AddressBooksProgramTest, TheChooserSwitchesBooksAndReachesTheManager) {
  const std::string folder = AddressBookFolder();
  fs::create_directories(folder);
  testsupport::WriteFileBytes(fs::path(folder) / "Clients.txt", "Ann\r\n1 High St\r\n");
  testsupport::WriteFileBytes(fs::path(folder) / "Friends.txt", "Dan\r\n4 Hill Top\r\n");
  // The chooser opens on the book named here. The folder string already ends in a separator, so
  // the file name is simply appended.
  Options().Internal.Envelopes.LastAddrBook = folder + "Clients.txt";
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  bool chosen = false, managed = false, saved = false;
  WhenModal<TEditAddrBookFrm>([&](TEditAddrBookFrm& chooser) {
    chosen = true;
    ASSERT_EQ(chooser.BookCmbBx->count(), 2);
    EXPECT_EQ(chooser.BookCmbBx->currentText(), "Clients");
    // Changing the index in code still emits the combo box's change signal, so the address list is
    // refilled as if the user had picked the book.
    chooser.BookCmbBx->setCurrentIndex(chooser.BookCmbBx->findText("Friends"));
    ASSERT_EQ(chooser.AddrLstBx->count(), 1);
    EXPECT_EQ(chooser.AddrLstBx->item(0)->text(), "Dan");
    ASSERT_TRUE(chooser.EditMailListBtn->isVisible());
    WhenModal<TManageAddrBookFrm>([&](TManageAddrBookFrm& manager) {
      managed = true;
      SaveNextFileAs(fs::path(folder) / "Later.txt", &saved);
      QTest::mouseClick(manager.NewBtn, Qt::LeftButton);
      QTest::mouseClick(manager.CloseBtn, Qt::LeftButton);
    });
    // The manager runs on top of the chooser and closes before this click returns, so the
    // refreshed list of books can be checked next.
    QTest::mouseClick(chooser.EditMailListBtn, Qt::LeftButton);
    ASSERT_TRUE(managed && saved);
    EXPECT_EQ(chooser.BookCmbBx->count(), 3);
    EXPECT_EQ(chooser.BookCmbBx->currentText(), "Friends") << "the choice kept by name";
    QTest::keyClick(chooser.AddrLstBx, Qt::Key_A, Qt::ControlModifier);
    chooser.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(5100);
  ASSERT_TRUE(chosen);
  // The inserted address and then the empty paragraph after it; Dan's title is left out.
  EXPECT_EQ(AddressMainText(*doc), "4 Hill Top||");
  // The option may hold a stored form of the path, so it is expanded before being compared. The
  // book switched to has replaced the one set at the start.
  EXPECT_EQ(ExpandStoredPath(Options().Internal.Envelopes.LastAddrBook), folder + "Friends.txt");
}

TEST_F(AddressBooksProgramTest, InsertAddressesPutsTheChosenAddressesAtTheCaret) {
  const std::string folder = AddressBookFolder();
  fs::create_directories(folder);
  testsupport::WriteFileBytes(fs::path(folder) / "Clients.txt", "Ann\r\n1 High St\r\nLeeds\r\n\r\nBob\r\n2 Low Rd\r\n");
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  bool chosen = false;
  WhenModal<TEditAddrBookFrm>([&](TEditAddrBookFrm& chooser) {
    chosen = true;
    EXPECT_EQ(chooser.windowTitle(), "Choose Addresses");
    EXPECT_TRUE(chooser.BookPanel->isVisible());
    EXPECT_EQ(chooser.BookCmbBx->currentText(), "Clients");
    EXPECT_FALSE(chooser.NewBtn->isVisible());
    QTest::keyClick(chooser.AddrLstBx, Qt::Key_A, Qt::ControlModifier);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(chooser.SelectedRows(), (std::vector<int32_t>{0, 1}));
    AddressBookShot(chooser, "address-chooser.png");
    chooser.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(5100);
  ASSERT_TRUE(chosen);
  // The addresses, not their titles; an empty paragraph between two.
  EXPECT_EQ(AddressMainText(*doc), "1 High St|Leeds||2 Low Rd||");
  EXPECT_EQ(ExpandStoredPath(Options().Internal.Envelopes.LastAddrBook), folder + "Clients.txt");
}

TEST_F(AddressBooksProgramTest, CtrlASelectsAllOnlyWhenSeveralMayBeChosen) {
  const std::string folder = AddressBookFolder();
  fs::create_directories(folder);
  testsupport::WriteFileBytes(fs::path(folder) / "Clients.txt", "Ann\r\na\r\n\r\nBob\r\nb\r\n\r\nCid\r\nc\r\n");
  // The last address used is remembered by its title; "Bob" is the second entry, hence row 1
  // below.
  Options().Internal.Envelopes.LastAddr = "Bob";
  bool shown = false;
  WhenModal<TEditAddrBookFrm>([&](TEditAddrBookFrm& chooser) {
    shown = true;
    EXPECT_EQ(chooser.windowTitle(), "Choose Address From Address Book");
    EXPECT_FALSE(chooser.HintLbl->isVisible());
    EXPECT_EQ(chooser.SelectedRows(), std::vector<int32_t>{1}) << "the address chosen last";
    QTest::keyClick(chooser.AddrLstBx, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chooser.SelectedRows(), std::vector<int32_t>{1});
    chooser.DlgButtons()->Buttons[dbkOK]->Click();
  });
  TAddressList result;
  // The function is called directly instead of through a command. With false as the last argument
  // the form takes a single address, so Ctrl+A leaves the selection alone. The call blocks until
  // the handler presses OK and then fills the result.
  ASSERT_TRUE(EditAddressBook("", result, false));
  ASSERT_TRUE(shown);
  // The result pairs the title with the address, unlike the text inserted in a document, which has
  // the address alone.
  EXPECT_EQ(result, (TAddressList{{"Bob", "b"}}));
}

}  // namespace
