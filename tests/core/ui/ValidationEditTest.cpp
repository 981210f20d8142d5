/*
 * Drives number edits that hold an integer and show it as text, often with a unit behind it, much
 * as a user would through keys and mouse clicks. The value counts units of the last decimal place
 * allowed, so with two decimals 254 stands for 2.54. Typing parses the text into the value, and
 * setting a value rewrites the text. The fixture records messages instead of showing them, and the
 * last test ties two edits to a manager that refreshes them while one is being typed in.
 */
#include "core/ui/ValidationEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgFormManager.h"
#include "platform/Locale.h"

namespace {

// Messages go to the presenter member, where a test can read their text and kind. TearDown
// withdraws the pointer before that member is destroyed.
class ValidationEdit : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserDefaultLcid(kLcidEnglishUS);  // "." separates the decimals
    SetMessagePresenter(&presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    ResetMessageFacility();
  }

  TScriptedMessagePresenter presenter;
  QWidget form;
};

TEST_F(ValidationEdit, TypedTextSetsTheValue) {
  TValidationEdit edit(&form);
  edit.SetTailString(u" cm");
  edit.Max = 10000;
  EXPECT_EQ(edit.text(), "0 cm");
  // Cleared before the handler is set, so that the clearing itself is not counted.
  edit.clear();
  int changes = 0;
  edit.OnValueChanged = [&](TValidationEdit*) { ++changes; };
  edit.setFocus();
  QTest::keyClicks(&edit, "2,54 cm");  // a comma typed although the locale writes a point
  EXPECT_EQ(edit.Value(), 254);
  EXPECT_TRUE(edit.IsValid());
  // One change for each of the seven characters, the letters of the unit too, although the value
  // stays at 254 from the "4" on.
  EXPECT_EQ(changes, 7);
  // Nothing is refused while typing; an unreadable text keeps the last value.
  QTest::keyClick(&edit, Qt::Key_Home);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "x2,54 cm");
  EXPECT_FALSE(edit.IsValid());
  EXPECT_EQ(edit.Value(), 254);
}

TEST_F(ValidationEdit, ValuesShowAndRespectTheRange) {
  TValidationEdit edit(&form);
  edit.SetTailString(u" pt");
  edit.Max = 200000;
  int changes = 0;
  edit.OnValueChanged = [&](TValidationEdit*) { ++changes; };
  // Two decimals are in force: 1250 is 12.50 and loses its trailing zero, 5 further down becomes
  // 0.05.
  edit.SetValue(1250);
  EXPECT_EQ(edit.text(), "12.5 pt");
  EXPECT_EQ(changes, 1);
  edit.SetValue(1250);  // already shown: nothing happens
  EXPECT_EQ(changes, 1);
  edit.SetValue(5);
  EXPECT_EQ(edit.text(), "0.05 pt");
  edit.SetValue(300000);  // outside the range: ignored
  EXPECT_EQ(edit.Value(), 5);
  // Max is still 200000; only the check being off lets 300000 in.
  edit.RangeCheck = false;
  edit.SetValue(300000);
  EXPECT_EQ(edit.text(), "3000 pt");
  // Empty: no text, no reaction; any typing leaves the state.
  edit.SetEmpty(true);
  EXPECT_TRUE(edit.Empty());
  EXPECT_EQ(edit.text(), "");
  edit.SetNrOfDigitsAfterSeparator(1);
  EXPECT_EQ(edit.text(), "");  // an empty edit stays empty
  // The value 300000 outlived the empty state, but with one decimal it counts tenths and shows as
  // 30000 instead of 3000.
  edit.SetEmpty(false);
  EXPECT_EQ(edit.text(), "30000 pt");
}

TEST_F(ValidationEdit, ReportsWhyTheTextIsNotTaken) {
  QTabWidget tabs(&form);
  auto* first = new QWidget;
  auto* third = new QWidget;
  tabs.addTab(first, "One");
  tabs.addTab(new QWidget, "Two");
  tabs.addTab(third, "Three");
  auto* edit = new TValidationEdit(third);
  edit->SetNrOfDigitsAfterSeparator(0);
  edit->Min = 1;
  edit->Max = 9;
  // "12" can be read but exceeds Max, while "twelve" below cannot be read at all; the warning's
  // wording depends on which of the two it is.
  edit->setText("12");
  EXPECT_FALSE(edit->IsValid());
  edit->ReportInvalid();
  // The first page was current, so the report had to bring the edit's page to the front.
  EXPECT_EQ(tabs.currentWidget(), third);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "The number must be between 1 and 9.");
  EXPECT_EQ(presenter.Shown[0].DlgType, mtWarning);
  edit->setText("twelve");
  edit->ReportInvalid();
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text, "The specified number is invalid.");
}

TEST_F(ValidationEdit, ListStartValuesInLetters) {
  TValidationEdit edit(&form);
  edit.NumberKind = nfUpperLetter;
  // Letters repeat after Z: Z is 26, AA 27, BB 28 and CC 29. "CD" mixes two letters, so it is no
  // number and the value stays.
  edit.setText("CC");
  EXPECT_EQ(edit.Value(), 29);
  edit.setText("CD");
  EXPECT_FALSE(edit.IsValid());
  EXPECT_EQ(edit.Value(), 29);
  edit.NumberKind = nfSymbol;
  edit.SetValue(6);
  EXPECT_EQ(edit.text(), QString::fromUtf16(u"\u2020\u2020"));
}

TEST_F(ValidationEdit, StepKeysAndArrows) {
  TUpDownEdit edit(&form);
  edit.SetNrOfDigitsAfterSeparator(0);
  edit.Min = 0;
  edit.Max = 100;
  int spins = 0;
  edit.OnSpin = [&](TUpDownEdit*) { ++spins; };
  edit.SetValue(95);
  // An arrow step moves by ten and then drops what exceeds a multiple of ten: 13 goes up to 23 and
  // so to 20, down to 3 and so to 0.
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.Value(), 100);
  edit.SetValue(5);
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(edit.Value(), 0);
  edit.SetValue(13);
  QTest::mouseClick(edit.UpDown()->UpButton(), Qt::LeftButton);
  EXPECT_EQ(edit.Value(), 20);
  edit.SetValue(13);
  QTest::mouseClick(edit.UpDown()->DownButton(), Qt::LeftButton);
  EXPECT_EQ(edit.Value(), 0);
  QTest::keyClick(&edit, Qt::Key_PageUp);  // one whole unit
  EXPECT_EQ(edit.Value(), 1);
  // Two arrow keys, two button clicks and Page Up make five; the SetValue calls between them do
  // not count.
  EXPECT_EQ(spins, 5);
  // A relative value keeps its sign.
  edit.setText("+10");
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.text(), "+20");
  EXPECT_EQ(edit.Value(), 20);
}

TEST_F(ValidationEdit, ArrowsStandBesideTheEditAndFollowIt) {
  auto* edit = new TUpDownEdit(&form);
  edit->setGeometry(10, 20, 70, 24);
  // A child widget counts as visible only when its parents are shown too.
  form.show();
  TUpDown* arrows = edit->UpDown();
  // The arrows are a child of the form, not of the edit, so Qt does not move, disable, hide or
  // delete them along with the edit; the edit has to pass each of these on.
  EXPECT_EQ(arrows->parentWidget(), &form);
  EXPECT_EQ(arrows->geometry().left(), 10 + 70 + 1);
  EXPECT_EQ(arrows->geometry().top(), 20);
  EXPECT_EQ(arrows->height(), 24);
  EXPECT_TRUE(arrows->isVisible());
  edit->setEnabled(false);
  EXPECT_FALSE(arrows->isEnabled());
  edit->hide();
  EXPECT_FALSE(arrows->isVisible());
  delete edit;  // the arrows go with it
  EXPECT_TRUE(form.findChildren<TUpDown*>().isEmpty());
}

TEST_F(ValidationEdit, ManagerRefreshLeavesTheTypedTextAlone) {
  TDlgFormManager manager(&form);
  auto* size = new TValidationEdit(&form);
  auto* spacing = new TValidationEdit(&form);
  manager.AddEdit(size);
  manager.AddEdit(spacing);
  size->Max = spacing->Max = 100000;
  int32_t record = 1000;  // the dialog's data: spacing follows size
  manager.OnGetDataFromControls = [&](QObject* sender) {
    if (sender == size && size->IsValid()) record = size->Value();
  };
  manager.OnSetDataToControls = [&](QObject*) {
    manager.Reacting = false;
    // Without this question SetValue would rewrite the edit being typed in, turning "12." into
    // "12" under the user's hands.
    if (manager.IsEditAccepted(size)) size->SetValue(record);
    if (manager.IsEditAccepted(spacing)) spacing->SetValue(record * 2);
    manager.Reacting = true;
  };
  // Qt emits textEdited for user edits only, so the SetValue calls of the refresh do not lead back
  // here.
  QObject::connect(size, &QLineEdit::textEdited, [&] { manager.ControlChanged(size); });
  manager.OnSetDataToControls(&manager);  // the dialog fills its controls once
  EXPECT_EQ(size->text(), "10");
  size->setFocus();
  size->selectAll();
  // The first key replaces the selected "10". The record goes to 100, then 1200, and stays there
  // at the point, while spacing follows with twice the value.
  QTest::keyClicks(size, "12.");  // not yet what the value would show
  EXPECT_EQ(size->text(), "12.");
  EXPECT_EQ(record, 1200);
  EXPECT_EQ(spacing->text(), "24");
  // An invalid edit is reported by the OK check; an empty one is not checked.
  size->setText("abc");
  spacing->SetEmpty(true);
  EXPECT_FALSE(manager.ValidateEdits());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  size->setText("5");
  EXPECT_TRUE(manager.ValidateEdits());
}

}  // namespace
