/*
 * Drives the dialog base class and its button row through clicks, keys and close requests, and
 * checks when a dialog closes and with which result. A row button's click reaches DlgButtonsClick
 * with the modal result already set; the handler can put it back to mrNone to keep the dialog
 * open. The result is looked at later, from the event queue, so tests call Settle before checking
 * whether a clicked dialog has closed. Help topics and window placement go through the recording
 * services that the fixture installs.
 */
#include "core/ui/Forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <vector>

#include "core/Messages.h"
#include "core/UiKitServices.h"
#include "core/ui/DlgButtons.h"
#include "support/RecordingUiKitServices.h"

namespace {

// A dialog that validates on OK the way the program's dialogs do, and counts what it is asked.
class TSampleDialog : public TStdDlgForm {
public:
  // The fixed 400 by 300 size is what the button positions expected below are worked out from.
  TSampleDialog() : TStdDlgForm(nullptr, 400, 300), Edit(new QLineEdit(this)) { Edit->setGeometry(10, 10, 100, 22); }

  QLineEdit* Edit;
  std::vector<int> Clicks;  // kinds clicked; -1 for a sender that is no row button
  // When set, the handler answers Cancel by resetting the result, which keeps the dialog open.
  bool CancelRefuses = false;

protected:
  void DlgButtonsClick(QObject* sender) override {
    auto* button = qobject_cast<TDlgButton*>(sender);
    // Recorded before any decision, so refused clicks are counted too.
    Clicks.push_back(button ? button->Kind() : -1);
    if (button && button->Kind() == dbkCancel && CancelRefuses) SetModalResult(mrNone);
    // Only a sender that is no row button needs the base handler, which closes with OK; for row
    // buttons the result is set before this method runs.
    if (!button) TStdDlgForm::DlgButtonsClick(sender);
    if (!button || button->Kind() != dbkOK) return;
    bool number = false;
    Edit->text().toInt(&number);
    if (!number) SetModalResult(mrNone);  // stays open on an invalid number
  }
};

// Installs the services for each test and takes them out in TearDown, while the member they point
// to still exists.
class Forms : public ::testing::Test {
protected:
  void SetUp() override { SetUiKitServices(&services); }
  void TearDown() override { SetUiKitServices(nullptr); }

  // Lets the queued look at the modal result run.
  static void Settle() { QApplication::processEvents(); }

  testsupport::TRecordingUiKitServices services;
};

// A kind that is not in the row has a null entry and gives an empty rectangle, so a comparison
// fails instead of crashing.
QRect ButtonRect(const TStdDlgForm& form, uint8_t kind) {
  const TDlgButton* button = form.DlgButtons()->Buttons[kind];
  return button ? button->geometry() : QRect();
}

TEST_F(Forms, StandardDialogPutsItsRowAtTheBottomRight) {
  TSampleDialog dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The pixel values that follow hold at 96 dpi.
  EXPECT_EQ(dialog.logicalDpiY(), 96);
  // Buttons are 74 by 22 with 8 pixels to the right and bottom edges and 6 between them: 400 - 8 -
  // 74 = 318 for Cancel, 318 - 6 - 74 = 238 for OK.
  EXPECT_EQ(ButtonRect(dialog, dbkOK), QRect(238, 270, 74, 22));
  EXPECT_EQ(ButtonRect(dialog, dbkCancel), QRect(318, 270, 74, 22));
  EXPECT_EQ(dialog.DlgButtons()->Buttons[dbkApply], nullptr);
  EXPECT_EQ(dialog.DlgButtons()->Buttons[dbkOK]->text(), "OK");
  EXPECT_TRUE(dialog.DlgButtons()->Buttons[dbkOK]->isDefault());
  EXPECT_TRUE(dialog.DlgButtons()->Buttons[dbkCancel]->isVisible());

  // Grown by 50: a rebuilt row moves down with the bottom edge, and loses renamed captions.
  dialog.DlgButtons()->Buttons[dbkOK]->setText("Close");
  dialog.resize(400, 350);
  dialog.DlgButtons()->CreateButtons();
  EXPECT_EQ(ButtonRect(dialog, dbkOK), QRect(238, 320, 74, 22));
  EXPECT_EQ(dialog.DlgButtons()->Buttons[dbkOK]->text(), "OK");
  EXPECT_TRUE(dialog.DlgButtons()->Buttons[dbkOK]->isVisible());

  // OK, Apply, Cancel from left to right, and tabbed in that order.
  dialog.DlgButtons()->ButtonIndexes = "021";
  dialog.DlgButtons()->CreateButtons();
  EXPECT_LT(ButtonRect(dialog, dbkOK).left(), ButtonRect(dialog, dbkApply).left());
  EXPECT_LT(ButtonRect(dialog, dbkApply).left(), ButtonRect(dialog, dbkCancel).left());
  EXPECT_EQ(dialog.DlgButtons()->Buttons[dbkOK]->nextInFocusChain(), dialog.DlgButtons()->Buttons[dbkApply]);
  EXPECT_EQ(dialog.DlgButtons()->Buttons[dbkApply]->text(), "Apply");
}

TEST_F(Forms, ScaledRowAtAHigherResolution) {
  TSampleDialog dialog;
  dialog.DlgButtons()->ScaleAndCreate(120);
  // At 120 dpi sizes grow by 120 / 96 = 1.25: the margin 8 becomes 10, the width 92.5 goes up to
  // 93 and the height 27.5 to 28.
  EXPECT_EQ(ButtonRect(dialog, dbkCancel), QRect(400 - 10 - 93, 300 - 10 - 28, 93, 28));
}

TEST_F(Forms, OkValidatesAndApplyClosesWithOk) {
  TSampleDialog dialog;
  dialog.show();
  dialog.Edit->setText("12x");
  QTest::mouseClick(dialog.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  Settle();
  EXPECT_TRUE(dialog.isVisible());  // the invalid number keeps it open
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  dialog.Edit->setText("12");
  QTest::mouseClick(dialog.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  Settle();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrOk);

  dialog.DlgButtons()->ButtonIndexes = "021";
  dialog.DlgButtons()->CreateButtons();
  dialog.show();
  QTest::mouseClick(dialog.DlgButtons()->Buttons[dbkApply], Qt::LeftButton);
  Settle();
  // Apply keeps its own kind as the last one clicked although the dialog's result is mrOk.
  EXPECT_EQ(dialog.DlgButtons()->LastClickedKind, dbkApply);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrOk);
}

TEST_F(Forms, CloseBoxRunsTheCancelPathNotTheOkValidation) {
  TSampleDialog dialog;
  dialog.show();
  dialog.Edit->setText("not a number");
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrCancel);
  // Closing asks the handler as if Cancel had been clicked, so the bad number in the edit is never
  // looked at.
  EXPECT_EQ(dialog.Clicks, std::vector<int>{dbkCancel});
}

TEST_F(Forms, CancelClickIsNotRepeatedByTheCloseQuery) {
  TSampleDialog dialog;
  dialog.show();
  QTest::mouseClick(dialog.DlgButtons()->Buttons[dbkCancel], Qt::LeftButton);
  Settle();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Clicks, std::vector<int>{dbkCancel});
  // Escape is Cancel's key: one click, not repeated by the close query that follows.
  dialog.show();
  QTest::keyClick(dialog.Edit, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrCancel);
  // Clicks is not cleared between the two showings: one entry comes from the mouse, the other from
  // Escape.
  EXPECT_EQ(dialog.Clicks, (std::vector<int>{dbkCancel, dbkCancel}));
}

TEST_F(Forms, CancelHandlerThatRefusesKeepsTheDialogOpen) {
  TSampleDialog dialog;
  dialog.CancelRefuses = true;
  dialog.show();
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  QTest::mouseClick(dialog.DlgButtons()->Buttons[dbkCancel], Qt::LeftButton);
  Settle();
  EXPECT_TRUE(dialog.isVisible());
  // One entry each for the close box, Escape and the mouse click, all of them refused.
  EXPECT_EQ(dialog.Clicks, (std::vector<int>{dbkCancel, dbkCancel, dbkCancel}));
  // Cancel's own click was the last one: the close box no longer asks it.
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Clicks.size(), 3u);
}

TEST_F(Forms, SenderOtherThanARowButtonClosesWithOk) {
  TSampleDialog dialog;
  dialog.show();
  QObject list;
  // A plain QObject fails the cast to TDlgButton, so the base handler runs and the empty edit is
  // not validated.
  dialog.DlgButtons()->OnClick(&list);  // as a list's double click would
  EXPECT_TRUE(dialog.isVisible());      // closed once the event is over
  Settle();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrOk);
}

TEST_F(Forms, RowRebuiltFromInsideAClick) {
  TSampleDialog dialog;
  dialog.show();
  TDlgButton* old = dialog.DlgButtons()->Buttons[dbkOK];
  // Replaces the dialog's own handler, so the lambda has to reset the result itself to keep the
  // dialog open.
  dialog.DlgButtons()->OnClick = [&](QObject*) {
    // Deleting the old button right here would destroy an object whose click is still on the call
    // stack.
    dialog.DlgButtons()->CreateButtons();  // the clicked button is still running
    dialog.SetModalResult(mrNone);
  };
  QTest::mouseClick(old, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.DlgButtons()->Buttons[dbkOK], nullptr);
  // Just the new OK and Cancel are left; the replaced row is no longer among the dialog's
  // children.
  EXPECT_EQ(dialog.findChildren<TDlgButton*>().size(), 2);
}

TEST_F(Forms, ShowModalReturnsTheResultOfTheClickedButton) {
  TSampleDialog dialog;
  dialog.Edit->setText("5");
  // ShowModal does not return until the dialog closes, so the click is queued beforehand and runs
  // inside its event loop.
  QTimer::singleShot(0, &dialog, [&] { dialog.DlgButtons()->Buttons[dbkOK]->click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  // The second run must not report the mrOk left from the first.
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(Forms, HelpKeyOpensTheTopicOfTheActivePage) {
  TSampleDialog dialog;
  auto* pages = new QTabWidget(&dialog);
  for (const char* name : {"One", "Two", "Three"}) pages->addTab(new QWidget, name);
  pages->setCurrentIndex(2);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_F1);
  // Topic 0 opens nothing, even though the active page has index 2.
  EXPECT_TRUE(services.Topics.empty());  // topic 0: nothing
  dialog.SetHelpTopic(5000);
  QTest::keyClick(dialog.Edit, Qt::Key_F1);  // from a child control too
  // The page index is added to the dialog's topic: 5000 + 2.
  EXPECT_EQ(services.Topics, std::vector<int32_t>{5002});
}

TEST_F(Forms, ScreenCentredOnceThenLeftWhereItIs) {
  TSampleDialog dialog;
  dialog.Position = TFormPosition::poScreenCenter;
  const TScreenRect screen = ActiveScreenRect();
  dialog.show();
  EXPECT_EQ(dialog.pos(), QPoint(screen.Left + (screen.Width - 400) / 2, screen.Top + (screen.Height - 300) / 2));
  dialog.hide();
  dialog.move(20, 30);
  dialog.show();
  // Centring is done on the first showing; a later one keeps the place the window was moved to.
  EXPECT_EQ(dialog.pos(), QPoint(20, 30));
}

TEST_F(Forms, FloatingWindowIsPlacedOnItsFirstShowingOnly) {
  TFloatingNonModalForm form;
  form.resize(300, 200);
  // At -500 a window 300 wide would end at -200, so the left side is brought to the screen's edge
  // while the valid top of 40 is kept.
  form.SavedLeft = -500;
  form.SavedTop = 40;
  form.ShowFloating();
  const TScreenRect screen = ActiveScreenRect();
  EXPECT_EQ(form.pos(), QPoint(screen.Left, 40));
  EXPECT_EQ(form.ShowCount, 1);
  form.hide();
  form.move(100, 100);
  form.ShowFloating();
  EXPECT_EQ(form.pos(), QPoint(100, 100));
  // Each showing is counted, including those that leave the position alone.
  EXPECT_EQ(form.ShowCount, 2);

  TFloatingNonModalForm placed;
  placed.resize(300, 200);
  services.Places = true;
  services.Place = {77, 88};
  placed.ShowFloating();  // never stored: the main window places it
  EXPECT_EQ(placed.pos(), QPoint(77, 88));
}

}  // namespace
