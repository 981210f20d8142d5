// The command families' dialogs in the real program: what the user chooses reaches the active
// document, and a refused choice keeps the dialog open and the document as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/AddToFavForm.h"
#include "dialogs/ui/CustomizeStatusBarForm.h"
#include "dialogs/ui/DefLangForm.h"
#include "dialogs/ui/GoToForm.h"
#include "shell/documents/DocTemplates.h"
#include <QLabel>
#include "dialogs/ui/PageFormatForm.h"
#include "dialogs/ui/TableDialogForms.h"
#include "document/Section.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "core/LangManager.h"
#include "document/TableRow.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"

namespace {

using namespace programtest;

// Drives commands and status bar panels in the running program and checks what the dialogs leave
// in the active document, the options and the status bar. A modal dialog holds ExecuteCommand
// until it closes, so the tests arrange the answer first and run the command second.
// AnswerNextDialog serves dialogs settled in one go, its first argument choosing OK or Cancel; a
// zero-delay QTimer serves those that must be inspected while still open. Message boxes land in
// the fixture's presenter, whose Shown list is read afterwards. Undo is run as an ordinary command
// to check that an accepted choice can be taken back.
class CommandDialogsProgramTest : public CommandFamiliesProgramTest {};

// Selecting everything first makes the keys replace the old number: typing 3 over a shown 4 gives
// 3, not 43. Real key events also send the edit's change signals, which code that sets a value has
// to emit itself.
void Type(TUpDownEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The cells of the table row holding the caret, -1 outside a table.
int32_t CaretRowCells(TDoc& doc) {
  // GetTableRow is asked only about a paragraph known to lie in a table. A null row also ends as
  // -1, so a failed lookup shows up as a wrong count.
  const TTableRow* row = doc.IsTablePar(doc.Edit.Caret.Par) ? doc.GetTableRow(doc.Edit.Caret.Par) : nullptr;
  return row ? row->CellCount : -1;
}

TEST_F(CommandDialogsProgramTest, InsertTableTakesItsSizeAndSplitCellsRefusesARowOfMoreThan63Cells) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  // The seeds 4 and 6 differ from the 3 and 2 typed later, so the test can tell reading the
  // options on opening from writing them back on OK.
  Options().Internal.InsTableCols = 4;
  Options().Internal.InsTableRows = 6;
  bool shown = false;
  AnswerNextDialog<TInsTableForm>(
      true,
      [](TInsTableForm& form) {
        EXPECT_EQ(form.ColEdt->Value(), 4) << "the remembered size";
        EXPECT_EQ(form.RowEdt->Value(), 6);
        Type(form.ColEdt, "3");
        Type(form.RowEdt, "2");
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15900);
  // The expectations inside the callback count only if it ran; without this check a dialog that
  // never opened would skip them silently.
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc->TableRowCount(), 2);
  EXPECT_EQ(CaretRowCells(*doc), 3) << "the caret stands in the new table";
  EXPECT_EQ(Options().Internal.InsTableCols, 3);
  EXPECT_EQ(Options().Internal.InsTableRows, 2);
  // Lets the event loop paint the new table before the picture is taken.
  QTest::qWait(50);
  SaveShot("insert-table-program.png");

  // 3 + 61 more columns would give 64 cells: refused, the dialog stays until cancelled.
  const int32_t pars = doc->ParCount();
  bool stayedOpen = false;
  // Queued before the command runs, this fires inside the dialog's own event loop, when the form
  // is the active modal widget. An ASSERT in the lambda leaves only the lambda; stayedOpen then
  // keeps its false and the check after the command fails as well.
  QTimer::singleShot(0, [&stayedOpen] {
    auto* form = qobject_cast<TSplitCellsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // The split cell is replaced by its parts, so 62 columns would make the row 3 - 1 + 62 = 64
    // cells, one over the limit.
    Type(form->ColEdt, "62");
    form->DlgButtons()->Buttons[dbkOK]->Click();
    // Gives a dialog that did accept the time to close, so that the visibility read next means a
    // refusal.
    QTest::qWait(10);
    stayedOpen = form->isVisible();
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/split-cells-refused.png")));
    // Ends the modal loop; ExecuteCommand below returns only after this.
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  // Emptied so that the single message expected afterwards can only come from this refusal.
  presenter.Shown.clear();
  CommandDispatcher().ExecuteCommand(16111);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "This operation would exceed the maximum number of columns in a table row.");
  // Paragraph count and cell count are both compared, since a refused split must leave neither new
  // paragraphs nor a changed row.
  EXPECT_EQ(doc->ParCount(), pars);
  EXPECT_EQ(CaretRowCells(*doc), 3);

  // 61 columns make the row 63 cells: taken.
  shown = false;
  AnswerNextDialog<TSplitCellsForm>(
      true,
      [](TSplitCellsForm& form) {
        Type(form.ColEdt, "61");
        // One row keeps this a split into columns only: 3 - 1 + 61 = 63 cells, exactly the limit.
        Type(form.RowEdt, "1");
      },
      &shown);
  CommandDispatcher().ExecuteCommand(16111);
  ASSERT_TRUE(shown);
  EXPECT_EQ(CaretRowCells(*doc), 63);
  // A single undo has to take back the whole split, from 63 cells to 3.
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(CaretRowCells(*doc), 3);
}

// Ctrl+A, then Insert Table: the table goes after the text, into a new last paragraph, and
// every paragraph keeps exactly one mark.
TEST_F(CommandDialogsProgramTest, InsertTableOverTheWholeTextGoesAfterIt) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TypeInDocument("Intro");
  PressInDocument(Qt::Key_A, Qt::ControlModifier);
  // Without a selection the rest would only test an ordinary insertion at the caret.
  ASSERT_TRUE(doc->Edit.HasSelection());
  bool shown = false;
  AnswerNextDialog<TInsTableForm>(
      true,
      [](TInsTableForm& form) {
        Type(form.ColEdt, "2");
        Type(form.RowEdt, "1");
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15900);
  ASSERT_TRUE(shown);
  // One paragraph for the text, three for a table row of two cells, and one after the table: 1 + 3
  // + 1 = 5.
  ASSERT_EQ(doc->ParCount(), 5);
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Intro");
  EXPECT_FALSE(doc->IsTablePar(0));
  for (int32_t p = 1; p <= 3; ++p) EXPECT_TRUE(doc->IsTablePar(p)) << p;
  EXPECT_FALSE(doc->IsTablePar(4));
  EXPECT_EQ(doc->ParAt(4)->CharCount(), 1) << "an empty last paragraph with its one mark";
  // "Intro" has 5 characters and its mark makes 6; a doubled mark would give 7.
  EXPECT_EQ(doc->ParAt(0)->CharCount(), 6) << "the text keeps one mark";
  EXPECT_EQ(CaretRowCells(*doc), 2) << "the caret stands in the new table";
}

TEST_F(CommandDialogsProgramTest, PageSettingsTurnsThePageAfterRefusingMarginsWiderThanIt) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TPageParams before;
  doc->GetPageParamsOfPar(0, before);
  // The test needs an upright page to start with, otherwise choosing landscape would change
  // nothing.
  ASSERT_EQ(before.Landscape, 0);
  // Cancel changes nothing.
  bool shown = false;
  // Landscape is clicked before cancelling so that the dialog holds a pending change to discard.
  AnswerNextDialog<TPageFormatForm>(
      false, [](TPageFormatForm& form) { QTest::mouseClick(form.LandscapeRadBtn, Qt::LeftButton); }, &shown);
  CommandDispatcher().ExecuteCommand(260);
  ASSERT_TRUE(shown);
  TPageParams page;
  doc->GetPageParamsOfPar(0, page);
  EXPECT_EQ(page.Landscape, 0);

  bool refused = false;
  // One opening of the dialog goes through paper size, orientation, mirrored margins, a refused OK
  // and an accepted OK. The page settings from before are captured by value as the yardstick for
  // the form's own figures.
  QTimer::singleShot(0, [this, &refused, before] {
    auto* form = qobject_cast<TPageFormatForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ApplyToCmbBx->currentText(), QStringLiteral("Whole document"));
    EXPECT_EQ(form->PageControl->currentIndex(), 0) << "the margins page first in this run";
    // A size of no listed paper shows "custom" as a 36th entry, which a listed size removes.
    form->PageControl->setCurrentIndex(1);
    // A width of 7 matches none of the 35 listed papers, so the extra entry appears at index 35,
    // the last of 36.
    Type(form->PageWidthUpDnEdt, "7");
    ASSERT_EQ(form->PredefPageInfoCmbBx->count(), 36);
    EXPECT_EQ(form->PredefPageInfoCmbBx->currentIndex(), 35);
    form->PredefPageInfoCmbBx->setCurrentIndex(0);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is emitted by hand.
    emit form->PredefPageInfoCmbBx->activated(0);
    EXPECT_EQ(form->PredefPageInfoCmbBx->count(), 35);
    // The first listed paper has the width the document started with, which makes the turned width
    // below comparable with the old height.
    EXPECT_EQ(form->Page().Width, before.Width);
    QTest::mouseClick(form->LandscapeRadBtn, Qt::LeftButton);
    EXPECT_EQ(form->Page().Width, before.Height) << "turned";
    // isVisibleTo asks whether the widget would show if the given tab page did, so the answer does
    // not depend on which tab is in front.
    EXPECT_TRUE(form->LandscapeImg->isVisibleTo(form->PageControl->widget(1)));
    // Mirror margins rename the side margins; margins wider than the page are refused.
    form->PageControl->setCurrentIndex(0);
    QTest::mouseClick(form->MirrorMarginChkBx, Qt::LeftButton);
    EXPECT_TRUE(form->InsideMarginLbl->isVisibleTo(form->PageControl->widget(0)));
    EXPECT_FALSE(form->LeftMarginLbl->isVisibleTo(form->PageControl->widget(0)));
    form->LeftMarginUpDnEdt->SetValue(form->LeftMarginUpDnEdt->Max);
    form->LeftMarginUpDnEdt->ShowValue();
    // Setting the value in code does not send textEdited, the signal of typed input, so it is
    // emitted for the form to take up the new margin.
    emit form->LeftMarginUpDnEdt->textEdited(form->LeftMarginUpDnEdt->text());
    form->DlgButtons()->Buttons[dbkOK]->Click();
    QTest::qWait(10);
    refused = form->isVisible();
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/page-settings-program.png")));
    // A quarter of the maximum fits the page. The second OK goes through in the same dialog, so
    // the orientation and mirroring chosen before the refusal must still be there.
    form->LeftMarginUpDnEdt->SetValue(form->LeftMarginUpDnEdt->Max / 4);
    form->LeftMarginUpDnEdt->ShowValue();
    emit form->LeftMarginUpDnEdt->textEdited(form->LeftMarginUpDnEdt->text());
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  presenter.Shown.clear();
  CommandDispatcher().ExecuteCommand(260);
  EXPECT_TRUE(refused);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown[0].Text, "The left/right margins are too large for the page width.");
  doc->GetPageParamsOfPar(0, page);
  EXPECT_EQ(page.Landscape, 1);
  // Turning the page swaps the two sides: the new width is the old height and the other way round.
  EXPECT_EQ(page.Width, before.Height);
  EXPECT_EQ(page.Height, before.Width);
  EXPECT_EQ(page.MirrorMargins, 1);
  EXPECT_NE(page.Left, before.Left);
  QTest::qWait(50);
  SaveShot("page-settings-landscape.png");
  // Size and orientation were applied together, so one undo must bring both back.
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  doc->GetPageParamsOfPar(0, page);
  EXPECT_EQ(page.Landscape, 0);
  EXPECT_EQ(page.Width, before.Width);

  // The margins page was shown last: the next opening starts there; Layout remembered likewise.
  shown = false;
  AnswerNextDialog<TPageFormatForm>(
      false,
      [](TPageFormatForm& form) {
        EXPECT_EQ(form.PageControl->currentIndex(), 0);
        // The dialog is left on the third tab and then cancelled; the next opening still starts
        // there, so the tab is remembered whatever button closes the dialog.
        form.PageControl->setCurrentIndex(2);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(260);
  AnswerNextDialog<TPageFormatForm>(
      false, [](TPageFormatForm& form) { EXPECT_EQ(form.PageControl->currentIndex(), 2); }, &shown);
  CommandDispatcher().ExecuteCommand(260);
}

TEST_F(CommandDialogsProgramTest, DefaultLanguageGoesToTheDocumentInOneUndoStepAndLeadsTheRecentLanguages) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  const int32_t before = doc->DefaultAttrs[csLanguage];
  const int32_t german = 1031;
  // If the document already were in German, the change and both undo checks would prove nothing.
  ASSERT_NE(before, german);
  bool shown = false;
  AnswerNextDialog<TDefLangForm>(
      true,
      [before, german](TDefLangForm& form) {
        EXPECT_TRUE(form.DefLangChkBx->isChecked());
        EXPECT_EQ(form.LangCmbBx->currentData(Qt::UserRole).toInt(), before) << "the document's language";
        // Rows are found by the language number kept as item data, not by the displayed name.
        // findData gives -1 when there is no such entry, which the next check catches.
        const int row = form.LangCmbBx->findData(german, Qt::UserRole);
        ASSERT_GE(row, 0);
        form.LangCmbBx->setCurrentIndex(row);
        EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/default-language.png")));
      },
      &shown);
  CommandDispatcher().ExecuteCommand(12445);
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], german);
  ASSERT_FALSE(LangManager().History.empty());
  // The front of the history is the language used last.
  EXPECT_EQ(LangManager().History.front(), static_cast<uint32_t>(german));
  // Unchecked: no proofing language; Cancel changes nothing.
  AnswerNextDialog<TDefLangForm>(
      false, [](TDefLangForm& form) { form.DefLangChkBx->setChecked(false); }, &shown);
  CommandDispatcher().ExecuteCommand(12445);
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], german);
  AnswerNextDialog<TDefLangForm>(
      true,
      [](TDefLangForm& form) {
        form.DefLangChkBx->setChecked(false);
        EXPECT_FALSE(form.LangCmbBx->isEnabled());
      },
      &shown);
  CommandDispatcher().ExecuteCommand(12445);
  // Clearing the box stores a marker value of its own instead of leaving the previous language in
  // place.
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], kNoDefaultLanguage);
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], german);
  // Two dialogs were accepted, so two undos lead from no language to German and then to the start.
  // The cancelled one in between must not have added a step, or this undo would stop short.
  CommandDispatcher().ExecuteCommand(3840);
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], before);
}

// "&Default..." of Default Language asks, naming the default template, and on Yes gives that
// template the chosen language and writes it back to its file; the dialog's Cancel leaves the
// document as it was.
TEST_F(CommandDialogsProgramTest, DefaultLanguagesDefaultButtonAsksAndRewritesTheDefaultTemplate) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  const int32_t french = 1036;
  const int32_t before = doc->DefaultAttrs[csLanguage];
  ASSERT_NE(before, french);
  const std::filesystem::path normal = std::filesystem::path(GetTemplatesFolder()) / "Normal.rtf";
  std::error_code error;
  // With the file gone beforehand, finding it later proves that the button wrote it. The
  // error_code overload keeps a failed removal from throwing.
  std::filesystem::remove(normal, error);
  bool shown = false;
  // The question comes up while the dialog is still open, so its answer has to be lined up before
  // the command starts.
  presenter.Click(mbkYes);
  AnswerNextDialog<TDefLangForm>(
      false,
      [french](TDefLangForm& form) {
        // The box is clicked only when clear, because a click on a checked one would switch the
        // language list off.
        if (!form.DefLangChkBx->isChecked()) form.DefLangChkBx->click();
        const int row = form.LangCmbBx->findData(french, Qt::UserRole);
        ASSERT_GE(row, 0);
        form.LangCmbBx->setCurrentIndex(row);
        ASSERT_TRUE(form.DefaultBtn->isEnabled());
        QTest::mouseClick(form.DefaultBtn, Qt::LeftButton);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(12445);
  ASSERT_TRUE(shown);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.back().Text,
            "Do you want the current default language to become that of your default document template?\r\rThis "
            "change will affect all new documents created from the \"Normal.rtf\" template.");
  EXPECT_TRUE(std::filesystem::exists(normal)) << "the template is written to its file";
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], before) << "Cancel leaves the document as it was";
  // A new document made from the template starts in the language.
  ASSERT_TRUE(Documents().NewDocumentQuietly());
  QApplication::processEvents();
  TDoc* made = Documents().ActiveDoc();
  ASSERT_NE(made, nullptr);
  // Were the old document still active, the checks below would read the language from the wrong
  // one.
  ASSERT_NE(made, doc);
  EXPECT_EQ(made->DefaultAttrs[csLanguage], french);
  // The document's default and the language at its first position are checked separately, as one
  // could be set without the other.
  EXPECT_EQ(GetLanguageAt(*made, 0, 0), french) << "typed text starts in the template's default language";
}

// Double clicks on the status bar's panels: Ins/Ovr toggles the mode, the words panel counts the
// words, the page panel opens Go To on its page target.
TEST_F(CommandDialogsProgramTest, DoubleClickedStatusPanelsToggleOverwriteCountWordsAndGoToThePage) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  const int32_t panels = Options().View.SBarPanels;
  // Thirteen low bits, one for each panel, turn all of them on so that the double clicks have
  // visible targets. The user's set is kept above and put back at the end, as the options outlast
  // this test.
  Options().View.SBarPanels = 0x1FFF;
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  const bool overwrite = MainForm().OverwriteMode();
  QTest::mouseDClick(MainForm().StatusPanel(3), Qt::LeftButton);
  EXPECT_NE(MainForm().OverwriteMode(), overwrite);
  MainForm().UpdateCommandStates();
  // The mode has just been toggled, so a start in overwrite must now read "Ins", and a start in
  // insert "Ovr".
  EXPECT_EQ(MainForm().StatusPanel(3)->text().trimmed(), overwrite ? QStringLiteral("Ins") : QStringLiteral("Ovr"));
  QTest::mouseDClick(MainForm().StatusPanel(3), Qt::LeftButton);
  EXPECT_EQ(MainForm().OverwriteMode(), overwrite);

  // Only the growth of the list is checked, so earlier messages do not matter.
  const size_t before = presenter.Shown.size();
  presenter.Click(mbkOK);
  QTest::mouseDClick(MainForm().StatusPanel(9), Qt::LeftButton);
  ASSERT_EQ(presenter.Shown.size(), before + 1) << "the word count";
  EXPECT_NE(presenter.Shown.back().Text.find("Words"), std::string::npos) << presenter.Shown.back().Text;

  QLabel* page = MainForm().StatusPanel(0);
  // The click lands 2 pixels from the left edge instead of in the centre, which is QTest's
  // default; the panel's text begins with the page and goes on with the section.
  QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(2, page->height() / 2));
  QApplication::processEvents();
  TGoToForm* goTo = nullptr;
  // Go To is not modal: the double click returns while it is still open, so it is looked up among
  // the visible top-level windows.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TGoToForm*>(widget); form && form->isVisible()) goTo = form;
  ASSERT_NE(goTo, nullptr) << "Go To opened";
  EXPECT_EQ(goTo->GoToLstBx->currentRow(), 0) << "on the page target";
  goTo->close();
  Options().View.SBarPanels = panels;
}

// A caret panel keeps the widest width its text needed while the view stays, and gets its first
// width back when the view changes (its texts differ by view).
TEST_F(CommandDialogsProgramTest, CaretPanelsKeepTheirWidthUntilTheViewChanges) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  const int32_t panels = Options().View.SBarPanels;
  // Bits 0 and 1 leave just the two panels measured here.
  Options().View.SBarPanels = 0x3;
  CommandDispatcher().ExecuteCommand(8101);
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  QLabel* page = MainForm().StatusPanel(0);
  QLabel* line = MainForm().StatusPanel(1);
  const int pageWidth = page->width(), lineWidth = line->width();
  // Wider texts once, as a long document's page and line numbers would need.
  MainForm().SetStatusPanelText(0, QStringLiteral("Page 12345/67890   Sec 1234/5678"));
  MainForm().SetStatusPanelText(1, QStringLiteral("At 123.45 cm  Line 12345  Col 12345"));
  // The update puts the real, shorter texts back, so any extra width measured next is remembered
  // and not needed by the text.
  MainForm().UpdateCommandStates();
  EXPECT_GT(page->width(), pageWidth + 40) << "the width stays while the view stays";
  EXPECT_GT(line->width(), lineWidth + 40);
  CommandDispatcher().ExecuteCommand(8100);
  MainForm().UpdateCommandStates();
  EXPECT_LE(page->width(), pageWidth) << "the draft view's \"Sec 1/1\" starts from the first width";
  EXPECT_LE(line->width(), lineWidth);
  // Widens the panel in the draft view too, so that returning to page layout has a width to drop.
  MainForm().SetStatusPanelText(0, QStringLiteral("Sec 1234/5678 and then some more"));
  CommandDispatcher().ExecuteCommand(8101);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(page->width(), pageWidth) << "back in page layout";
  Options().View.SBarPanels = panels;
}

TEST_F(CommandDialogsProgramTest, StatusBarPanelsChangeWhileTheDialogIsOpenAndCancelPutsThemBack) {
  const int32_t before = Options().View.SBarPanels;
  ASSERT_TRUE(before & 1) << "the page panel shows at first";
  // Visibility is asked relative to the status bar, so the result reflects the panel's own state
  // and not whether the main window is on screen.
  const auto pageShown = [] { return MainForm().StatusPanel(0)->isVisibleTo(MainForm().statusBar()); };
  ASSERT_TRUE(pageShown());
  bool hiddenMeanwhile = false;
  QTimer::singleShot(0, [&hiddenMeanwhile, &pageShown] {
    auto* form = qobject_cast<TCustomizeStatusBar*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ChkLstBx->count(), 13);
    // Row numbers in the list match the bit numbers of the panel set, which the expected mask at
    // the end relies on.
    EXPECT_EQ(form->ChkLstBx->item(9)->text(), QStringLiteral("Words"));
    form->ChkLstBx->item(0)->setCheckState(Qt::Unchecked);
    // Read before the dialog closes, since Cancel puts the panel back and would hide the effect.
    hiddenMeanwhile = !pageShown();
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/status-bar-dialog.png")));
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  CommandDispatcher().ExecuteCommand(644);
  EXPECT_TRUE(hiddenMeanwhile) << "the status bar follows the check at once";
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(Options().View.SBarPanels, before);

  bool shown = false;
  AnswerNextDialog<TCustomizeStatusBar>(
      true,
      [](TCustomizeStatusBar& form) {
        form.ChkLstBx->item(0)->setCheckState(Qt::Unchecked);
        form.ChkLstBx->item(9)->setCheckState(Qt::Checked);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(644);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(pageShown());
  // The stored set is cut to its 13 bits, loses bit 0 and gains bit 9: a start of 0x3 would become
  // 0x202.
  EXPECT_EQ(Options().View.SBarPanels, ((before & 0x1FFF) & ~1) | (1 << 9));
  SaveShot("status-bar-words.png");
}

TEST_F(CommandDialogsProgramTest, AddToFavoritesPutsTheLinkIntoTheChosenSubfolderAndRemembersIt) {
  const std::filesystem::path file = home / "letter.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi Dear reader\\par}");
  ASSERT_TRUE(Documents().OpenDocumentFile(file, 7, 1));
  const std::filesystem::path favorites = CommandDispatcher().Environment().FavoritesFolder();
  // An empty path would make the subfolders below relative to the current directory.
  ASSERT_FALSE(favorites.empty());
  // The data folders are cached for the process: the subfolders go again for the later tests.
  struct TRemoveFolders {
    std::filesystem::path Favorites;
    // A destructor also runs when an ASSERT leaves the test early. The error_code overload keeps
    // the removal from throwing out of it.
    ~TRemoveFolders() {
      std::error_code ignored;
      for (const char* name : {"Home", "Work"}) std::filesystem::remove_all(Favorites / name, ignored);
    }
  } removeFolders{favorites};
  std::filesystem::create_directories(favorites / "Home");
  std::filesystem::create_directories(favorites / "Work");
  Options().Internal.LastFavSubfolder = "Home";
  bool shown = false;
  AnswerNextDialog<TAddToFavFrm>(
      true,
      [](TAddToFavFrm& form) {
        // The list holds the favorites folder itself and its two subfolders, which are indented by
        // five spaces to show their level.
        ASSERT_EQ(form.LstBx->count(), 3);
        EXPECT_EQ(form.LstBx->item(0)->text(), QStringLiteral("Favorites"));
        EXPECT_EQ(form.LstBx->item(2)->text(), QStringLiteral("     Work"));
        EXPECT_EQ(form.LstBx->currentRow(), 1) << "the last subfolder chosen";
        form.LstBx->setCurrentRow(2);
        EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/add-to-favorites.png")));
      },
      &shown);
  CommandDispatcher().ExecuteCommand(1260);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(std::filesystem::is_symlink(favorites / "Work" / "letter.rtf.lnk"));
  // The remembered folder only sets the starting row; the link must go to the row chosen in the
  // dialog.
  EXPECT_FALSE(std::filesystem::exists(favorites / "Home" / "letter.rtf.lnk"));
  EXPECT_EQ(Options().Internal.LastFavSubfolder, "Work");
  // Cancel adds nothing.
  std::filesystem::remove(favorites / "Work" / "letter.rtf.lnk");
  AnswerNextDialog<TAddToFavFrm>(false, nullptr, &shown);
  CommandDispatcher().ExecuteCommand(1260);
  EXPECT_FALSE(std::filesystem::exists(favorites / "Work" / "letter.rtf.lnk"));
}

}  // namespace
