// The table dialogs on the screen: Insert Table keeps itself open at the first number out of
// range and hands back both numbers on OK; the cell-shift dialogs start at the choice given and
// return the one taken.
#include "dialogs/ui/TableDialogForms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"

namespace {

// Messages go to a scripted presenter that records them in Shown, where a test reads them back.
// TearDown unregisters it while the fixture member still exists, so no pointer to a destroyed
// presenter stays behind.
class TableDialogFormsTest : public ::testing::Test {
protected:
  void SetUp() override { SetMessagePresenter(&Presenter); }
  void TearDown() override { SetMessagePresenter(nullptr); }
  TScriptedMessagePresenter Presenter;
};

// Clears the field with a real Delete key before typing. The empty-rows case depends on this:
// keyClicks sends nothing for "", so without the deletion the field would keep its initial 7.
void Type(TUpDownEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

TEST_F(TableDialogFormsTest, InsertTableRefusesTheFirstNumberOutOfRangeAndReturnsBoth) {
  struct Case {
    const char* Columns;
    const char* Rows;
    bool StaysOpen;
    const char* Message;
  };
  // In the second row both numbers are out of range, yet only the column message is expected,
  // which pins the checking order. The last row, 63 x 16384, sits exactly on both upper limits and
  // must be accepted.
  const Case cases[] = {
      {"64", "2", true, "The number must be between 1 and 63."},
      {"0", "99999", true, "The number must be between 1 and 63."},
      {"4", "16385", true, "The number must be between 1 and 16384."},
      {"4", "", true, "The specified number is invalid."},
      {"63", "16384", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Columns) + "x" + c.Rows);
    // The presenter serves the whole loop, so the previous case's message must go before the count
    // of one is checked.
    Presenter.Shown.clear();
    bool stayedOpen = false;
    // Queued before the dialog exists: AskInsertTableSize blocks in the dialog's own event loop,
    // and that loop fires this timer. The captured locals outlive the callback because the call
    // returns within the same iteration.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TInsTableForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Insert Table"));
      EXPECT_EQ(form->ColEdt->Value(), 3);
      EXPECT_EQ(form->RowEdt->Value(), 7);
      Type(form->ColEdt, c.Columns);
      Type(form->RowEdt, c.Rows);
      if (!c.StaysOpen) {
        EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/insert-table-form.png")));
      }
      form->DlgButtons()->Buttons[dbkOK]->Click();
      // Lets pending events run, so that visibility is read after the OK click has taken effect.
      QTest::qWait(10);
      stayedOpen = form->isVisible();
      // A refused dialog is still modal; cancelling it lets AskInsertTableSize return, with false.
      if (stayedOpen) form->DlgButtons()->Buttons[dbkCancel]->Click();
    });
    int32_t columns = 3, rows = 7;
    const bool ok = AskInsertTableSize(columns, rows);
    EXPECT_EQ(stayedOpen, c.StaysOpen);
    EXPECT_EQ(ok, !c.StaysOpen);
    if (c.Message) {
      ASSERT_EQ(Presenter.Shown.size(), 1u);
      EXPECT_EQ(Presenter.Shown[0].Text, c.Message);
      EXPECT_EQ(columns, 3) << "a cancelled dialog writes nothing back";
      EXPECT_EQ(rows, 7);
    } else {
      EXPECT_TRUE(Presenter.Shown.empty());
      EXPECT_EQ(columns, 63);
      EXPECT_EQ(rows, 16384);
    }
  }
}

// Each step queues its clicks before the blocking call, as above. Starting values differ between
// steps, so both initial choices of the delete dialog are seen, and every expected change is a
// real flip of the variable.
TEST_F(TableDialogFormsTest, TheCellShiftDialogsStartAtTheGivenChoiceAndReturnTheOneTaken) {
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TInsCellsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Insert Cells"));
    EXPECT_TRUE(form->DnRadBtn->isChecked());
    EXPECT_FALSE(form->RightRadBtn->isChecked());
    QTest::mouseClick(form->RightRadBtn, Qt::LeftButton);
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  bool down = true;
  ASSERT_TRUE(AskInsertCellsDown(down));
  EXPECT_FALSE(down);

  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDelCellsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Delete Cells"));
    EXPECT_TRUE(form->LeftRadBtn->isChecked());
    QTest::mouseClick(form->UpRadBtn, Qt::LeftButton);
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/delete-cells-form.png")));
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  // The callback selects the other button before cancelling, so an unchanged true shows that the
  // selection was discarded.
  bool left = true;
  EXPECT_FALSE(AskDeleteCellsLeft(left));
  EXPECT_TRUE(left) << "Cancel writes nothing back";

  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDelCellsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->UpRadBtn->isChecked());
    QTest::mouseClick(form->LeftRadBtn, Qt::LeftButton);
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  left = false;
  ASSERT_TRUE(AskDeleteCellsLeft(left));
  EXPECT_TRUE(left);
}

}  // namespace
