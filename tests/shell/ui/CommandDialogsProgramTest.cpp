// The command families' dialogs in the real program: what the user chooses reaches the active
// document, and a refused choice keeps the dialog open and the document as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/PageFormatForm.h"
#include "dialogs/ui/TableDialogForms.h"
#include "document/Section.h"
#include "document/Doc.h"
#include "document/TableRow.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"

namespace {

using namespace programtest;

class CommandDialogsProgramTest : public CommandFamiliesProgramTest {};

void Type(TUpDownEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The cells of the table row holding the caret, -1 outside a table.
int32_t CaretRowCells(TDoc& doc) {
  const TTableRow* row = doc.IsTablePar(doc.Edit.Caret.Par) ? doc.GetTableRow(doc.Edit.Caret.Par) : nullptr;
  return row ? row->CellCount : -1;
}

TEST_F(CommandDialogsProgramTest, InsertTableTakesItsSizeAndSplitCellsRefusesARowOfMoreThan63Cells) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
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
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc->TableRowCount(), 2);
  EXPECT_EQ(CaretRowCells(*doc), 3) << "the caret stands in the new table";
  EXPECT_EQ(Options().Internal.InsTableCols, 3);
  EXPECT_EQ(Options().Internal.InsTableRows, 2);
  QTest::qWait(50);
  SaveShot("insert-table-program.png");

  // 3 + 61 more columns would give 64 cells: refused, the dialog stays until cancelled.
  const int32_t pars = doc->ParCount();
  bool stayedOpen = false;
  QTimer::singleShot(0, [&stayedOpen] {
    auto* form = qobject_cast<TSplitCellsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    Type(form->ColEdt, "62");
    form->DlgButtons()->Buttons[dbkOK]->Click();
    QTest::qWait(10);
    stayedOpen = form->isVisible();
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/split-cells-refused.png")));
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  presenter.Shown.clear();
  CommandDispatcher().ExecuteCommand(16111);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "This operation would exceed the maximum number of columns in a table row.");
  EXPECT_EQ(doc->ParCount(), pars);
  EXPECT_EQ(CaretRowCells(*doc), 3);

  // 61 columns make the row 63 cells: taken.
  shown = false;
  AnswerNextDialog<TSplitCellsForm>(
      true,
      [](TSplitCellsForm& form) {
        Type(form.ColEdt, "61");
        Type(form.RowEdt, "1");
      },
      &shown);
  CommandDispatcher().ExecuteCommand(16111);
  ASSERT_TRUE(shown);
  EXPECT_EQ(CaretRowCells(*doc), 63);
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(CaretRowCells(*doc), 3);
}

TEST_F(CommandDialogsProgramTest, PageSettingsTurnsThePageAfterRefusingMarginsWiderThanIt) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TPageParams before;
  doc->GetPageParamsOfPar(0, before);
  ASSERT_EQ(before.Landscape, 0);
  // Cancel changes nothing.
  bool shown = false;
  AnswerNextDialog<TPageFormatForm>(
      false, [](TPageFormatForm& form) { QTest::mouseClick(form.LandscapeRadBtn, Qt::LeftButton); }, &shown);
  CommandDispatcher().ExecuteCommand(260);
  ASSERT_TRUE(shown);
  TPageParams page;
  doc->GetPageParamsOfPar(0, page);
  EXPECT_EQ(page.Landscape, 0);

  bool refused = false;
  QTimer::singleShot(0, [this, &refused, before] {
    auto* form = qobject_cast<TPageFormatForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ApplyToCmbBx->currentText(), QStringLiteral("Whole document"));
    EXPECT_EQ(form->PageControl->currentIndex(), 0) << "the margins page first in this run";
    // A size of no listed paper shows "custom" as a 36th entry, which a listed size removes.
    form->PageControl->setCurrentIndex(1);
    Type(form->PageWidthUpDnEdt, "7");
    ASSERT_EQ(form->PredefPageInfoCmbBx->count(), 36);
    EXPECT_EQ(form->PredefPageInfoCmbBx->currentIndex(), 35);
    form->PredefPageInfoCmbBx->setCurrentIndex(0);
    emit form->PredefPageInfoCmbBx->activated(0);
    EXPECT_EQ(form->PredefPageInfoCmbBx->count(), 35);
    EXPECT_EQ(form->Page().Width, before.Width);
    QTest::mouseClick(form->LandscapeRadBtn, Qt::LeftButton);
    EXPECT_EQ(form->Page().Width, before.Height) << "turned";
    EXPECT_TRUE(form->LandscapeImg->isVisibleTo(form->PageControl->widget(1)));
    // Mirror margins rename the side margins; margins wider than the page are refused.
    form->PageControl->setCurrentIndex(0);
    QTest::mouseClick(form->MirrorMarginChkBx, Qt::LeftButton);
    EXPECT_TRUE(form->InsideMarginLbl->isVisibleTo(form->PageControl->widget(0)));
    EXPECT_FALSE(form->LeftMarginLbl->isVisibleTo(form->PageControl->widget(0)));
    form->LeftMarginUpDnEdt->SetValue(form->LeftMarginUpDnEdt->Max);
    form->LeftMarginUpDnEdt->ShowValue();
    emit form->LeftMarginUpDnEdt->textEdited(form->LeftMarginUpDnEdt->text());
    form->DlgButtons()->Buttons[dbkOK]->Click();
    QTest::qWait(10);
    refused = form->isVisible();
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/page-settings-program.png")));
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
  EXPECT_EQ(page.Width, before.Height);
  EXPECT_EQ(page.Height, before.Width);
  EXPECT_EQ(page.MirrorMargins, 1);
  EXPECT_NE(page.Left, before.Left);
  QTest::qWait(50);
  SaveShot("page-settings-landscape.png");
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
        form.PageControl->setCurrentIndex(2);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(260);
  AnswerNextDialog<TPageFormatForm>(
      false, [](TPageFormatForm& form) { EXPECT_EQ(form.PageControl->currentIndex(), 2); }, &shown);
  CommandDispatcher().ExecuteCommand(260);
}

}  // namespace
