/*
 * Drives the dialog that asks for a password with simulated keys and clicks, and reads the outcome
 * from its widgets, its result and the two variables it is built on. Those are a reuse flag and
 * the remembered password, which is held scrambled and which the form writes back. The first three
 * tests pass in the fixture's own variables; the last goes through AskPasswordForOpening, which
 * works on the program's options and RememberedOpenPassword.
 */
#include "shell/ui/EncPswdForOpeningForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "files/EncryptionManager.h"
#include "support/MessageScript.h"
#include "support/TestSupport.h"

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

class EncPswdForOpeningForm : public ::testing::Test {
protected:
  void SetUp() override {
    Remembered = EncryptionManager().ScrambleString("earlier password");
  }
  static void Click(TStdDlgForm& form, uint8_t kind) {
    QTest::mouseClick(form.DlgButtons()->Buttons[kind], Qt::LeftButton);
    QApplication::processEvents();
  }
  std::string RememberedText() { return EncryptionManager().UnscrambleString(Remembered); }

  // Declared first, so the application exists before the members below it and before any form, and
  // is destroyed after them.
  QApplication App{gArgc, gArgv};
  testsupport::TMessageScript Messages;
  TScriptedMessagePresenter& Presenter = Messages.Presenter;
  int32_t Reuse = 0;
  std::string Remembered;
};

TEST_F(EncPswdForOpeningForm, EmptyIsRefusedAndATypedPasswordIsReturned) {
  TEncPswdForOpeningForm form(Reuse, Remembered);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Specify Password");
  EXPECT_EQ(form.PasswordEdt->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(form.MemChkBx->isChecked());
  Click(form, dbkOK);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Please specify a non-blank password.");

  QTest::keyClicks(form.PasswordEdt, "open sesame");
  form.grab().toImage().save(QUILLORA_TEST_OUTPUT_DIR "/password-for-opening.png");
  Click(form, dbkOK);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(form.Password, "open sesame");
  // OK stores the password even though the box was not ticked; the typed text is then cleared from
  // the edit.
  EXPECT_EQ(RememberedText(), "open sesame");
  EXPECT_TRUE(form.PasswordEdt->text().isEmpty());
}

TEST_F(EncPswdForOpeningForm, SixtyFourCharactersAtMost) {
  TEncPswdForOpeningForm form(Reuse, Remembered);
  form.show();
  QTest::keyClicks(form.PasswordEdt, QString(65, 'z'));
  EXPECT_EQ(form.PasswordEdt->text(), QString(64, 'z'));
}

TEST_F(EncPswdForOpeningForm, CancelLeavesTheRememberedPasswordUnlessTheBoxWasClicked) {
  {
    // In a block of its own, so this form is gone before the next one starts from the same, still
    // unchanged, variables.
    TEncPswdForOpeningForm form(Reuse, Remembered);
    form.show();
    QTest::keyClicks(form.PasswordEdt, "not kept");
    Click(form, dbkCancel);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_TRUE(form.Password.empty());
    EXPECT_EQ(RememberedText(), "earlier password");
  }
  TEncPswdForOpeningForm form(Reuse, Remembered);
  form.show();
  QTest::keyClicks(form.PasswordEdt, "kept");
  // Clicks near the left edge, on the box itself, because the middle of the widget may lie beyond
  // its label.
  QTest::mouseClick(form.MemChkBx, Qt::LeftButton, {}, QPoint(8, form.MemChkBx->height() / 2));
  EXPECT_EQ(Reuse, 1);
  EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), "Close");
  // Typed after the tick, yet kept as well: once the box has been clicked, closing with this
  // button no longer discards the text.
  QTest::keyClicks(form.PasswordEdt, " and more");
  Click(form, dbkCancel);
  EXPECT_EQ(form.result(), mrCancel);
  EXPECT_EQ(RememberedText(), "kept and more");
}

TEST_F(EncPswdForOpeningForm, AskPasswordForOpeningUsesTheOptionStore) {
  TOptions& options = Options();
  const int32_t saved = options.LoadSave.ReuseEncPass;
  options.LoadSave.ReuseEncPass = 1;
  bool ticked = false;
  // Queued before the call below, which blocks in the modal dialog; the timer fires inside that
  // dialog's event loop, fills in the password and presses OK so that the call can return.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TEncPswdForOpeningForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    ticked = form->MemChkBx->isChecked();
    form->PasswordEdt->setText("from the dialog");
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  std::string password;
  EXPECT_TRUE(AskPasswordForOpening(password));
  EXPECT_TRUE(ticked);
  EXPECT_EQ(password, "from the dialog");
  EXPECT_EQ(EncryptionManager().UnscrambleString(RememberedOpenPassword), "from the dialog");
  // Both the password and the option outlive the test, so they are cleared and put back for the
  // tests that follow.
  WipeSecret(RememberedOpenPassword);
  options.LoadSave.ReuseEncPass = saved;
}

}  // namespace
