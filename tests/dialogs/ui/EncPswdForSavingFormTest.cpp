/*
 * Drives the dialog that asks for a password, typed twice, before a document is saved. Most tests
 * build the form on the fixture's reuse setting and remembered password, which the form changes in
 * place, so the effects can be read from those members after a click. The last test goes through
 * the modal function instead, which works on the program-wide options and remembered password;
 * these are put back at its end.
 */
#include "dialogs/ui/EncPswdForSavingForm.h"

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

namespace {

class EncPswdForSavingForm : public ::testing::Test {
protected:
  // Presses the button with a real mouse click and lets pending events run, so that focus and
  // visibility are settled before they are checked.
  static void Click(TStdDlgForm& form, uint8_t kind) {
    QTest::mouseClick(form.DlgButtons()->Buttons[kind], Qt::LeftButton);
    QApplication::processEvents();
  }
  // Empties the box first, since keyClicks adds to what is there.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  testsupport::TMessageScript Messages;
  // Refers into Messages and so has to be declared after it, as members are initialised in the
  // order of their declaration.
  TScriptedMessagePresenter& Presenter = Messages.Presenter;
  int32_t Reuse = 0;
  std::string Remembered;
};

TEST_F(EncPswdForSavingForm, RefusesShortAndDifferingPasswordsAndTakesAGoodOne) {
  TEncPswdForSavingForm form(Reuse, Remembered);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Specify Password");
  EXPECT_EQ(form.PasswordEdt->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form.RetypePasswordEdt->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(form.MemChkBx->font().bold());

  // Seven characters, one fewer than the minimum of eight. Both boxes match, so the length alone
  // is the reason for the refusal, which empties them and puts the focus back on the first.
  Type(form.PasswordEdt, "abcdefg");
  Type(form.RetypePasswordEdt, "abcdefg");
  Click(form, dbkOK);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "The password cannot be shorter than 8 characters.");
  EXPECT_TRUE(form.PasswordEdt->text().isEmpty());
  EXPECT_TRUE(form.RetypePasswordEdt->text().isEmpty());
  EXPECT_TRUE(form.PasswordEdt->hasFocus());

  // Only the first box is filled; the second is still empty from the refusal above, which brings
  // the request to reenter and not the message about differing entries.
  Type(form.PasswordEdt, "Secret-password");
  Click(form, dbkOK);
  EXPECT_EQ(Presenter.Shown.back().Text, "Please reenter password.");
  EXPECT_EQ(form.PasswordEdt->text(), "Secret-password") << "the first box is kept";
  EXPECT_TRUE(form.RetypePasswordEdt->hasFocus());

  // Differs from the first box in the case of one letter only, so the comparison must heed case.
  Type(form.RetypePasswordEdt, "secret-password");
  Click(form, dbkOK);
  EXPECT_EQ(Presenter.Shown.back().Text, "Both password entries must match.");
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(Remembered.empty());

  Type(form.PasswordEdt, "Secret-password");
  Type(form.RetypePasswordEdt, "Secret-password");
  QImage shot = form.grab().toImage();
  shot.save(QUILLORA_TEST_OUTPUT_DIR "/password-for-saving.png");
  Click(form, dbkOK);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(form.Password, "Secret-password");
  // The accepted password is remembered in scrambled form and must be unscrambled to be compared.
  // This happens although the reuse box was not ticked.
  EXPECT_EQ(EncryptionManager().UnscrambleString(Remembered), "Secret-password");
  EXPECT_TRUE(form.PasswordEdt->text().isEmpty()) << "the boxes are cleared once the password is taken";
}

TEST_F(EncPswdForSavingForm, NoSixtyFifthCharacterCanBeTyped) {
  TEncPswdForSavingForm form(Reuse, Remembered);
  form.show();
  // Six characters too many go into each box; both stop at 64 and therefore still match when OK is
  // pressed.
  QTest::keyClicks(form.PasswordEdt, QString(70, 'k'));
  QTest::keyClicks(form.RetypePasswordEdt, QString(70, 'k'));
  EXPECT_EQ(form.PasswordEdt->text(), QString(64, 'k'));
  EXPECT_EQ(form.RetypePasswordEdt->text(), QString(64, 'k'));
  Click(form, dbkOK);
  EXPECT_EQ(form.Password, std::string(64, 'k'));
}

TEST_F(EncPswdForSavingForm, CancelAfterTickingReadsCloseAndKeepsTheRememberedPassword) {
  Remembered = EncryptionManager().ScrambleString("remembered-one");
  TEncPswdForSavingForm form(Reuse, Remembered);
  form.show();
  Type(form.PasswordEdt, "typo-password");
  Type(form.RetypePasswordEdt, "typo-password");
  // Clicks near the left edge, on the box itself, because the middle of a wide check box may lie
  // outside the part that reacts.
  QTest::mouseClick(form.MemChkBx, Qt::LeftButton, {}, QPoint(8, form.MemChkBx->height() / 2));
  EXPECT_TRUE(form.MemChkBx->isChecked());
  // Ticking writes 2 to the caller's setting at once, without waiting for OK. Cancel can no longer
  // undo that, so its button now reads Close, while the remembered password stays as it was.
  EXPECT_EQ(Reuse, 2);
  EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), "Close");
  Click(form, dbkCancel);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrCancel);
  EXPECT_TRUE(form.Password.empty());
  EXPECT_EQ(EncryptionManager().UnscrambleString(Remembered), "remembered-one");
}

TEST_F(EncPswdForSavingForm, TheSuggestedPasswordFillsTheNextDialog) {
  TOptions& options = Options();
  // The options and the remembered password outlive this test, so both are saved here and restored
  // at the end for the tests that follow.
  const int32_t saved = options.LoadSave.ReuseEncPass;
  const std::string savedRemembered = RememberedSavePassword;
  // The same value that ticking the box gives, so the dialog opens with the box ticked and both
  // entries filled from the remembered password.
  options.LoadSave.ReuseEncPass = 2;
  RememberedSavePassword = EncryptionManager().ScrambleString("suggested-pass");
  std::string shownInFirstBox, shownInSecondBox;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TEncPswdForSavingForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shownInFirstBox = form->PasswordEdt->text().toStdString();
    shownInSecondBox = form->RetypePasswordEdt->text().toStdString();
    EXPECT_TRUE(form->MemChkBx->isChecked());
    // Nothing is typed: OK takes the suggestion as it stands, which must pass the length and match
    // checks in both boxes.
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  std::string password;
  EXPECT_TRUE(AskPasswordForSaving(password));
  EXPECT_EQ(password, "suggested-pass");
  EXPECT_EQ(shownInFirstBox, "suggested-pass");
  EXPECT_EQ(shownInSecondBox, "suggested-pass");
  options.LoadSave.ReuseEncPass = saved;
  RememberedSavePassword = savedRemembered;
}

}  // namespace
