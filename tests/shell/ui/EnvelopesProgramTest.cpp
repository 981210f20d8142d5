// Envelopes in the real program: envelopes for three addressees chosen from an address book added
// to the document as one undo step; an envelope printed to a PDF file for a typed address, which
// is then offered to the address books; #10 envelopes for several addressees read back with
// poppler; and printing a document with envelopes attached, which asks whether to print them and
// opens the envelope dialog on them in its third mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "dialogs/AddressBook.h"
#include "dialogs/ui/EditAddrBookForm.h"
#include "dialogs/ui/EnvelopeForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "document/CharFormat.h"
#include "document/StyleList.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/Envelopes.h"
#include "printing/ui/EnvelopePrintForm.h"
#include "printing/ui/PrintForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

using namespace programtest;

// A poppler tool's output: the tool, then its arguments each quoted.
std::string EnvelopePoppler(const std::string& tool, const std::vector<std::string>& args) {
  // The single quotes keep a path with spaces one argument for the shell, so an argument must not
  // contain a single quote itself.
  std::string command = tool;
  for (const std::string& arg : args) command += " '" + arg + "'";
  return testsupport::CommandOutput(command);
}

// Saves a picture of the widget in the test output folder; a picture that cannot be written fails
// the test.
void EnvelopeShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
}

// Declared ahead because the options test uses it before its definition further down.
int32_t StyleSize(TDoc& doc, const char* name);

// Sets up an address book with three entries and helpers that answer the dialogs opened from the
// envelope dialog. Each helper built on WhenModal registers its answer in advance, so it has to be
// called before the click that opens its dialog.
class EnvelopesProgramTest : public CommandFamiliesProgramTest {
protected:
  void SetUp() override {
    CommandFamiliesProgramTest::SetUp();
    const std::string folder = AddressBookFolder();
    fs::create_directories(folder);
    // A blank line separates the entries. The first line of an entry is its name in the book and
    // the lines after it are the address, so the second entry yields "Bob Jones" and "2 Low Road"
    // without a doubled name. Tests pick entries by position, so their order matters.
    testsupport::WriteFileBytes(fs::path(folder) / "Clients.txt",
                                "Ann Smith\r\nAnn Smith\r\n1 High Street\r\n\r\n"
                                "Bob Jones\r\nBob Jones\r\n2 Low Road\r\n\r\n"
                                "Carl Brown\r\nCarl Brown\r\n3 Mill Lane\r\n");
  }
  // The envelope print dialog: the PDF file, the copies and Collate as given.
  void PrintToPdf(const fs::path& file, const char* copies, bool collate, bool* shown, bool* saved) {
    // The arguments are captured by value because the handler runs after PrintToPdf has returned.
    // shown and saved point to the caller's variables, which must still exist when the dialog
    // opens.
    WhenModal<TEnvelopePrintForm>([=, this](TEnvelopePrintForm& form) {
      *shown = true;
      EXPECT_EQ(form.windowTitle(), "Print Envelopes");
      // The PDF entry is the last in the list, whatever printers the machine has; the next line
      // makes sure of it.
      form.PrinterCmbBx->setCurrentIndex(form.PrinterCmbBx->count() - 1);
      EXPECT_EQ(form.PrinterCmbBx->currentText(), "Print to file (PDF)");
      form.CopiesEdt->setText(copies);
      // setText does not emit textEdited, so the signal is sent by hand to let the form take the
      // number as typed.
      Q_EMIT form.CopiesEdt->textEdited(copies);
      form.CollateChkBx->setChecked(collate);
      EnvelopeShot(form, "envelope-print-dialog.png");
      // Registered before OK, since that click leads to the file dialog it answers.
      SaveNextFileAs(file, saved);
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
  }
  // Chooses every address of the book in the chooser that opens next.
  void ChooseAll() {
    WhenModal<TEditAddrBookFrm>([](TEditAddrBookFrm& chooser) {
      QTest::keyClick(chooser.AddrLstBx, Qt::Key_A, Qt::ControlModifier);
      chooser.DlgButtons()->Buttons[dbkOK]->Click();
    });
  }
  QWidget* Surface() {
    // The cast gives null both when no window is active and when the active one is of another
    // kind, and callers check for it.
    auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
    return widget ? &widget->Surface() : nullptr;
  }
  // Runs the command through its menu item, so the item's presence and enabled state are tested
  // too. A failed ASSERT leaves this helper and not the test, which is why the tests check their
  // own shown flag afterwards.
  void RunEnvelopeCommand() {
    QAction* item = MainForm().FindMenuAction(1200);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }
};

TEST_F(EnvelopesProgramTest, ThreeAddresseesAreAddedAsThreeEnvelopePagesThatOneUndoRemoves) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  // Taken before the command, so the checks measure what was added and not what a new document
  // happens to hold.
  const int32_t sections = doc->SectionCount();
  bool shown = false;
  WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
    shown = true;
    QTest::mouseClick(form.AddresseeRadBtn2, Qt::LeftButton);
    ChooseAll();
    QTest::mouseClick(form.ChooseMailListSpdBtn, Qt::LeftButton);
    EXPECT_EQ(form.MailListEdt->text(), "3 address(es) selected");
    // A return address is needed here because Omit is not ticked; without one the dialog would
    // refuse to add the envelopes.
    form.RetAddrMemo->setPlainText("Dora Lee\n4 Hill Top");
    QApplication::processEvents();
    EnvelopeShot(form, "envelope-dialog-multiple.png");
    QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
  });
  RunEnvelopeCommand();
  ASSERT_TRUE(shown);
  // Each envelope is a section of its own, so three addressees add three sections.
  EXPECT_EQ(doc->SectionCount(), sections + 3);
  EXPECT_EQ(CountEnvelopePages(*doc), 3);
  // No message is expected on this path; one that does appear fails the test with its text.
  for (const TMessageRequest& message : presenter.Shown) ADD_FAILURE() << message.Text;
  QApplication::processEvents();
  SaveShot("envelopes-added.png");
  QWidget* surface = Surface();
  ASSERT_NE(surface, nullptr);
  surface->setFocus();
  // A single Ctrl+Z has to take away all three sections, which shows that they were added as one
  // undo step.
  QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->SectionCount(), sections);
  EXPECT_EQ(CountEnvelopePages(*doc), 0);
}

TEST_F(EnvelopesProgramTest, ATypedAddressIsPrintedToPdfAndOfferedToTheAddressBooks) {
  const fs::path out = home / "envelope.pdf";
  bool shown = false, printShown = false, saved = false;
  WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
    shown = true;
    EXPECT_TRUE(form.AddresseeRadBtn1->isChecked());
    // The third choice works on envelopes already in the document, and this one has none.
    EXPECT_FALSE(form.AddresseeRadBtn3->isEnabled());
    form.DelivAddrMemo->setPlainText("Erin Gray\n5 Sea View\nPORTSMOUTH");
    form.RetAddrMemo->setPlainText("Dora Lee\n4 Hill Top");
    QApplication::processEvents();
    EnvelopeShot(form, "envelope-dialog-single.png");
    // The full preview: the envelope page as it prints, with ink where the addresses are.
    bool previewed = false;
    WhenModal<TEnvelopePreviewForm>([&](TEnvelopePreviewForm& preview) {
      previewed = true;
      // The 6 3/4 envelope is 6.5 x 3.625 inches: 6.5 x 96 = 624 and 3.625 x 96 = 348 pixels.
      EXPECT_EQ(preview.Page.width(), 624) << "6 1/2 inches at 96 dpi";
      EXPECT_EQ(preview.Page.height(), 348);
      // Pixels darker than mid-grey count as ink. Those in the corner left of x = 200 and above y
      // = 100, roughly 2 x 1 inches, go to inkLeft and the rest to inkRight, so each address must
      // leave marks in its own part of the page.
      int64_t inkLeft = 0, inkRight = 0;
      for (int y = 0; y < preview.Page.height(); ++y)
        for (int x = 0; x < preview.Page.width(); ++x)
          if (qGray(preview.Page.pixel(x, y)) < 128) (x < 200 && y < 100 ? inkLeft : inkRight) += 1;
      EXPECT_GT(inkLeft, 50) << "the return address at the top left";
      EXPECT_GT(inkRight, 50) << "the delivery address";
      EnvelopeShot(preview, "envelope-full-preview.png");
      preview.accept();
    });
    QTest::mouseClick(form.PreviewSpdBtn, Qt::LeftButton);
    // The click returns once the preview has been closed, so the flag is already settled here.
    EXPECT_TRUE(previewed);
    PrintToPdf(out, "1", true, &printShown, &saved);
    QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
  });
  RunEnvelopeCommand();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(printShown);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(fs::exists(out));
  const std::string info = EnvelopePoppler("pdfinfo", {out.string()});
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  // The same envelope in points: 6.5 x 72 = 468 and 3.625 x 72 = 261.
  EXPECT_NE(info.find("Page size:       468 x 261 pts"), std::string::npos) << "the 6 3/4 envelope on its side\n" << info;
  const std::string text = EnvelopePoppler("pdftotext", {"-layout", out.string(), "-"});
  EXPECT_NE(text.find("Dora Lee"), std::string::npos) << text;
  // The return address stands above the delivery address on the envelope, so it comes first in the
  // extracted text.
  EXPECT_LT(text.find("Dora Lee"), text.find("Erin Gray")) << text;
  EXPECT_NE(text.find("PORTSMOUTH"), std::string::npos) << text;
  // The address is in no book: message 13 offers to store it.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("You have just created an envelope with the following delivery address"),
            std::string::npos);
  EXPECT_NE(presenter.Shown[0].Text.find("Erin Gray"), std::string::npos);
}

TEST_F(EnvelopesProgramTest, Number10EnvelopesForThreeAddresseesPrintInOrder) {
  const fs::path out = home / "envelopes.pdf";
  bool shown = false, printShown = false, saved = false;
  WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
    shown = true;
    QTest::mouseClick(form.AddresseeRadBtn2, Qt::LeftButton);
    ChooseAll();
    QTest::mouseClick(form.ChooseMailListSpdBtn, Qt::LeftButton);
    // With Omit ticked the dialog accepts the envelopes without a return address, and none may
    // show up in the print.
    QTest::mouseClick(form.OmitChkBx, Qt::LeftButton);
    // Matched by its beginning, because the entry may go on after the envelope's name.
    const int item = form.SizeCmbBx->findText(QStringLiteral("#10 Envelope"), Qt::MatchStartsWith);
    ASSERT_GE(item, 0);
    form.SizeCmbBx->setCurrentIndex(item);
    // Sizes are in twips, 1440 to the inch: 9.5 x 1440 = 13680 and 4.125 x 1440 = 5940. Divided by
    // 20 they give the 684 x 297 points expected in the PDF below.
    EXPECT_EQ(form.Model().Options.Width, 13680);
    EXPECT_EQ(form.Model().Options.Height, 5940);
    // Two uncollated copies of three envelopes make the six pages checked below.
    PrintToPdf(out, "2", false, &printShown, &saved);
    QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
  });
  RunEnvelopeCommand();
  ASSERT_TRUE(shown && printShown && saved);
  // Given a page range, pdfinfo lists the size of each page in it and not just that of the first.
  const std::string info = EnvelopePoppler("pdfinfo", {"-f", "1", "-l", "6", out.string()});
  EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
  // 104.8 x 241.3 mm on its side: 684 x 297 points.
  for (int page = 1; page <= 6; ++page)
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +" + std::to_string(page) + " size: +684(\\.\\d+)? x 297(\\.\\d+)? pts")))
        << info;
  // Not collated: each envelope twice in a row, in the book's order; no return address.
  const std::string text = EnvelopePoppler("pdftotext", {"-layout", out.string(), "-"});
  std::vector<std::string> names;
  const std::regex name("(Ann Smith|Bob Jones|Carl Brown)");
  // Gathers the names in the order they occur in the text, so the comparison covers both the page
  // order and the number of copies.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann Smith", "Ann Smith", "Bob Jones", "Bob Jones", "Carl Brown", "Carl Brown"}));
  EXPECT_EQ(text.find("Dora Lee"), std::string::npos);
  EXPECT_TRUE(presenter.Shown.empty()) << "several addressees are not offered to the books";
}

TEST_F(EnvelopesProgramTest, PrintingADocumentWithEnvelopesOffersThemInTheThirdMode) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  // The envelopes are added straight through the editing function, as this test is about printing
  // them and not about the dialog that creates them.
  std::vector<TEnvelopeAddresses> envelopes(2);
  envelopes[0].Delivery = "Ann Smith\r\n1 High Street";
  envelopes[1].Delivery = "Bob Jones\r\n2 Low Road";
  AddEnvelopesToDocument(*doc, envelopes);
  ASSERT_EQ(CountEnvelopePages(*doc), 2);
  const fs::path document = home / "letter.pdf", attached = home / "attached.pdf";
  bool printed = false, savedDocument = false, envelopeShown = false, printShown = false, savedEnvelopes = false;
  WhenModal<TPrintForm>([&](TPrintForm& form) {
    printed = true;
    form.PrinterCmbBx->setCurrentIndex(form.PrinterCmbBx->count() - 1);
    // The document and its envelopes go to separate files, so the page count of each can be
    // checked by itself.
    SaveNextFileAs(document, &savedDocument);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  // The envelope dialog follows the question about attached envelopes, so its answer is tied to
  // the presenter and set up, together with the Yes below, before printing starts.
  presenter.During([&] {
    WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
      envelopeShown = true;
      EXPECT_TRUE(form.AddresseeRadBtn3->isChecked());
      // In this mode the addresses come from the document, so the controls for typing and adding
      // one are hidden, while those for feeding the paper remain.
      EXPECT_FALSE(form.AddToDocBtn->isVisible());
      EXPECT_FALSE(form.DelivAddrMemo->isVisible());
      EXPECT_TRUE(form.FeedPanel->isVisible());
      QApplication::processEvents();
      EnvelopeShot(form, "envelope-dialog-selected.png");
      PrintToPdf(attached, "1", true, &printShown, &savedEnvelopes);
      QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
    });
  });
  presenter.Click(mbkYes);
  QWidget* surface = Surface();
  ASSERT_NE(surface, nullptr);
  surface->setFocus();
  // This one key press runs the print dialog, the question and the envelope dialog in turn, so all
  // answers must be in place before it and all checks come after it.
  QTest::keyClick(surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(printed);
  ASSERT_TRUE(savedDocument);
  // Guards the access to the first message on the next line.
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown[0].Text,
            "The active document has envelope(s) attached. Would you like to print the attached envelope(s) too?");
  ASSERT_TRUE(envelopeShown);
  ASSERT_TRUE(printShown && savedEnvelopes);
  // The document printed without its envelopes, then both envelopes.
  EXPECT_NE(EnvelopePoppler("pdfinfo", {document.string()}).find("Pages:           1"), std::string::npos);
  const std::string text = EnvelopePoppler("pdftotext", {"-layout", attached.string(), "-"});
  EXPECT_NE(EnvelopePoppler("pdfinfo", {attached.string()}).find("Pages:           2"), std::string::npos) << text;
  EXPECT_LT(text.find("Ann Smith"), text.find("Bob Jones")) << text;
  // Afterwards the envelopes are no longer selected and the caret stands at the end of the text.
  EXPECT_FALSE(doc->Edit.HasSelection());
  TDocRange main;
  GetMainTextRange(*doc, main);
  EXPECT_EQ(doc->Edit.Caret.Par, main.End.Par);
  // CharCount includes the paragraph mark and the caret stands before it: a paragraph of five
  // letters counts 6 and the caret is at 5. The max keeps the position from going below zero.
  EXPECT_EQ(doc->Edit.Caret.Char, std::max(doc->ParAt(main.End.Par)->CharCount() - 1, 0));
}

// The envelope's options from the dialog's own controls: addresses from the books through the
// address buttons, each missing or invalid entry refused with its message, a typed width that
// makes the size "custom", the feed and face choices and the return font; Close keeps the
// return address typed.
TEST_F(EnvelopesProgramTest, TheOptionsAreEditedCheckedAndKept) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  const int32_t sections = doc->SectionCount();
  bool shown = false, previewed = false, font = false;
  WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
    shown = true;
    EXPECT_TRUE(form.SizeCmbBx->currentText().startsWith("6 3/4 Envelope")) << form.SizeCmbBx->currentText().toStdString();
    // The distances are percentages of the envelope's size, shown as lengths: 40 % of the width,
    // 9360 twips, is 3744, and 50 % of the height, 5220 twips, is 2610.
    EXPECT_EQ(form.DelivAddrLeftLbl2->text().toStdString(), "of width (" + TwipsToMeasurementText(3744) + ")");
    EXPECT_EQ(form.DelivAddrTopLbl2->text().toStdString(), "of height (" + TwipsToMeasurementText(2610) + ")");
    // Nothing to deliver to.
    QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
    // Messages pile up in the presenter through the whole test, so each refusal raises the
    // expected count by one and is read at the next index.
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "Please specify delivery address.");
    EXPECT_TRUE(form.isVisible());
    // A refusal leaves the dialog open and moves the focus to the entry that has to be corrected.
    EXPECT_EQ(form.focusWidget(), form.DelivAddrMemo);
    // The delivery address from the book.
    WhenModal<TEditAddrBookFrm>([](TEditAddrBookFrm& chooser) {
      EXPECT_EQ(chooser.windowTitle(), "Choose Address From Address Book");
      // Positions count from zero, so 1 is the second entry of the book, Bob Jones.
      chooser.SelectAddress(1);
      chooser.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.SelectDelivAddrSpdBtn, Qt::LeftButton);
    EXPECT_EQ(form.DelivAddrMemo->toPlainText(), "Bob Jones\n2 Low Road");
    QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
    ASSERT_EQ(presenter.Shown.size(), 2u);
    EXPECT_EQ(presenter.Shown[1].Text, "Please specify return address, or check the \"Omit\" box.");
    EXPECT_EQ(form.focusWidget(), form.RetAddrMemo);
    WhenModal<TEditAddrBookFrm>([](TEditAddrBookFrm& chooser) {
      chooser.SelectAddress(2);
      chooser.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.SelectRetAddrSpdBtn, Qt::LeftButton);
    EXPECT_EQ(form.RetAddrMemo->toPlainText(), "Carl Brown\n3 Mill Lane");
    // A width of no predefined envelope: "custom", which keeps the size when chosen.
    form.WidthUpDnEdt->setFocus();
    // With the old number selected, the typed one replaces it instead of being added to it.
    form.WidthUpDnEdt->selectAll();
    // The number as the measurement unit writes it, without the unit.
    const std::string seven = TwipsToMeasurementText(10080);
    // Cuts the text at the first character that is no digit, point or comma, so the typed number
    // suits the measurement unit and decimal sign in use. The width meant is 7 inches, 7 x 1440 =
    // 10080 twips.
    QTest::keyClicks(form.WidthUpDnEdt, QString::fromStdString(seven.substr(0, seven.find_first_not_of("0123456789.,"))));
    EXPECT_EQ(form.Model().Options.Width, 10080);
    EXPECT_EQ(form.SizeCmbBx->currentText(), "custom");
    // "custom" is the last of the 23 entries, at index 22, which the next line selects.
    EXPECT_EQ(form.SizeCmbBx->count(), 23);
    form.SizeCmbBx->setCurrentIndex(22);
    EXPECT_EQ(form.Model().Options.Width, 10080);
    // A height typed: 4 inches.
    form.HeightUpDnEdt->setFocus();
    form.HeightUpDnEdt->selectAll();
    // 4 x 1440 = 5760 twips, cut down to its number in the same way as the width.
    const std::string four = TwipsToMeasurementText(5760);
    QTest::keyClicks(form.HeightUpDnEdt, QString::fromStdString(four.substr(0, four.find_first_not_of("0123456789.,"))));
    EXPECT_EQ(form.Model().Options.Height, 5760);

    // A delivery address nearer the top than 40 %: refused with the range.
    form.DelivAddrTopUpDnEdt->setFocus();
    form.DelivAddrTopUpDnEdt->selectAll();
    QTest::keyClicks(form.DelivAddrTopUpDnEdt, "30");
    QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
    ASSERT_EQ(presenter.Shown.size(), 3u);
    // rfind with position 0 tests the beginning of the text alone; the upper limit and the rest of
    // the wording are left open.
    EXPECT_EQ(presenter.Shown[2].Text.rfind("The number must be between 40", 0), 0u) << presenter.Shown[2].Text;
    EXPECT_EQ(form.focusWidget(), form.DelivAddrTopUpDnEdt);
    EXPECT_TRUE(form.isVisible());
    form.DelivAddrTopUpDnEdt->selectAll();
    QTest::keyClicks(form.DelivAddrTopUpDnEdt, "60");
    // The model keeps percentages in hundredths, so 60 typed becomes 6000.
    EXPECT_EQ(form.Model().Options.DA_Top, 6000);
    // 60 % of the new height: 0.6 x 5760 = 3456 twips.
    EXPECT_EQ(form.DelivAddrTopLbl2->text().toStdString(), "of height (" + TwipsToMeasurementText(3456) + ")");
    // The other three distances accept 15, though the delivery address's distance from the top has
    // to be at least 40.
    for (TUpDownEdit* edit : {form.DelivAddrLeftUpDnEdt, form.RetAddrLeftUpDnEdt, form.RetAddrTopUpDnEdt}) {
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, "15");
    }
    EXPECT_EQ(form.Model().Options.DA_Left, 1500);
    EXPECT_EQ(form.Model().Options.RA_Left, 1500);
    EXPECT_EQ(form.Model().Options.RA_Top, 1500);
    // The third feed picture, face up.
    QTest::mouseClick(form.FeedBoxes[2], Qt::LeftButton);
    EXPECT_EQ(form.Model().Options.FeedMethod, 2);
    // The click lands near the left edge, on the button's circle. A radio button reacts on its
    // circle and label, and the middle of a wide one may lie beyond both.
    QTest::mouseClick(form.FaceUpRadBtn, Qt::LeftButton, {}, QPoint(8, form.FaceUpRadBtn->height() / 2));
    EXPECT_TRUE(form.Model().Options.FeedFace);
    QTest::mouseClick(form.FaceDnRadBtn, Qt::LeftButton, {}, QPoint(8, form.FaceDnRadBtn->height() / 2));
    EXPECT_FALSE(form.Model().Options.FeedFace);
    // Face up is chosen again after both directions have been tried, so the stored options must
    // end with FeedFace set.
    QTest::mouseClick(form.FaceUpRadBtn, Qt::LeftButton, {}, QPoint(8, form.FaceUpRadBtn->height() / 2));
    // The return address's font, 14 points.
    WhenModal<TFontFormatForm>([&](TFontFormatForm& dialog) {
      font = true;
      // Sizes are in half-points, so 20 is 10 points, and the 14 typed below must reach the style
      // as 28.
      EXPECT_EQ(dialog.Model().Format[csSize], 20) << "the built-in return font, 10 points";
      dialog.FontSizeEdt->setFocus();
      dialog.FontSizeEdt->selectAll();
      QTest::keyClicks(dialog.FontSizeEdt, "14");
      dialog.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.RetAddrFntBtn, Qt::LeftButton);
    // A double click on the miniature shows the full preview, as wide as the envelope.
    WhenModal<TEnvelopePreviewForm>([&](TEnvelopePreviewForm& preview) {
      previewed = true;
      // The preview follows the typed width: 10080 twips are 7 inches, and 7 x 96 = 672 pixels.
      EXPECT_EQ(preview.Page.width(), 672) << "7 inches at 96 dpi";
      preview.accept();
    });
    QTest::mouseDClick(form.PreviewPaintBx, Qt::LeftButton);
    EnvelopeShot(form, "envelope-dialog-options.png");
    QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
  });
  RunEnvelopeCommand();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(font);
  EXPECT_TRUE(previewed);
  // Must hold before the next line: sections count from zero, so the old count is the index of the
  // envelope just added.
  ASSERT_EQ(doc->SectionCount(), sections + 1);
  EXPECT_EQ(doc->SectionAt(sections)->Page.Width, 10080);
  EXPECT_EQ(StyleSize(*doc, "Envelope Return"), 28);
  // Refers to the program's own options and not to the dialog's model, which shows that adding the
  // envelope stored them.
  const TEnvelopeOptions& options = Options().Internal.Envelopes;
  EXPECT_EQ(options.FeedMethod, 2);
  EXPECT_TRUE(options.FeedFace);
  EXPECT_EQ(options.DA_Top, 6000);
  // The address is stored on one line, with "||" in place of each line break.
  EXPECT_EQ(options.RetAddr, "Carl Brown||3 Mill Lane");
  EXPECT_EQ(presenter.Shown.size(), 3u) << "an address of the books is not offered to them";

  // Close: the return address typed is kept, nothing is added.
  shown = false;
  WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
    shown = true;
    EXPECT_EQ(form.RetAddrMemo->toPlainText(), "Carl Brown\n3 Mill Lane");
    // The caret is on the envelope just added: the dialog opens on it, compact; the single
    // addressee brings the options back, with the typed size.
    EXPECT_TRUE(form.AddresseeRadBtn3->isChecked());
    EXPECT_FALSE(form.OptionsGrpBx->isVisible());
    QTest::mouseClick(form.AddresseeRadBtn1, Qt::LeftButton, {}, QPoint(8, form.AddresseeRadBtn1->height() / 2));
    EXPECT_TRUE(form.OptionsGrpBx->isVisible());
    EXPECT_EQ(form.SizeCmbBx->currentText(), "custom");
    // Differs from the stored address, so finding it in the options afterwards shows that Close
    // saved it.
    form.RetAddrMemo->setPlainText("Gus Hart\n6 Dale End");
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  RunEnvelopeCommand();
  ASSERT_TRUE(shown);
  // The count is still the one reached by the first envelope, so Close added nothing.
  EXPECT_EQ(doc->SectionCount(), sections + 1);
  EXPECT_EQ(Options().Internal.Envelopes.RetAddr, "Gus Hart||6 Dale End");
}

// The size of the document's style of the name (0 when absent).
int32_t StyleSize(TDoc& doc, const char* name) {
  const int32_t index = doc.Styles().IndexOfName(name);
  // A negative index means that the document has no style of that name.
  if (index < 0) return 0;
  TCharFormat format;
  doc.Styles()[index]->GetFormats(&format, nullptr, 0);
  // In half-points, so a style of 14 points gives 28.
  return format[csSize];
}

TEST_F(EnvelopesProgramTest, TheDeliveryFontIsKeptAndReadBackWithBothStyles) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  bool shown = false, fontShown = false;
  WhenModal<TEnvelopeForm>([&](TEnvelopeForm& form) {
    shown = true;
    WhenModal<TFontFormatForm>([&](TFontFormatForm& font) {
      fontShown = true;
      // Half-points again: 24 is 12 points.
      EXPECT_EQ(font.Model().Format[csSize], 24) << "the built-in delivery font, 12 points";
      font.FontSizeEdt->setFocus();
      font.FontSizeEdt->selectAll();
      QTest::keyClicks(font.FontSizeEdt, "16");
      font.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.DelivAddrFntBtn, Qt::LeftButton);
    // Both addresses are filled in, since the dialog refuses to add an envelope when either is
    // missing and Omit is not ticked.
    form.DelivAddrMemo->setPlainText("Ann Smith");
    form.RetAddrMemo->setPlainText("Dora Lee");
    QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
  });
  RunEnvelopeCommand();
  ASSERT_TRUE(shown && fontShown);
  // One line.
  const std::string& stored = Options().Internal.Envelopes.AddrFont;
  // The font settings, like the stored address, must contain no line break.
  EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
  // The first letter is left out of the search, so the match does not depend on whether it is a
  // capital.
  EXPECT_NE(stored.find("nvelope address"), std::string::npos) << "a built-in name, written in lower case";
  // The envelope took both styles from it: the new size and the return font as it was.
  EXPECT_EQ(StyleSize(*doc, "Envelope Address"), 32);
  EXPECT_EQ(StyleSize(*doc, "Envelope Return"), 20);
}

}  // namespace
