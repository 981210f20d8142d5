// An encrypted document saved from the running program: Save As with the "Encrypted Documents"
// type asks for the password in "Specify Password", which refuses a short one and two entries
// that differ in case; the file written is not readable as text; with the suggestion ticked the
// next encrypted save offers the same password in both boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/EncPswdForSavingForm.h"
#include "document/Doc.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "files/DocFormats.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "ProgramTestSupport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives a real Save As command through its modal dialogs by polling: a repeating 30 ms timer
// looks at the active modal widget and answers it by its type. AnswerSave has to be called before
// the command is executed, because the dialogs are answered by that timer while the save is under
// way. FAnswer holds the polling step and FOnPassword the test's own handling of the password
// dialog, so a later AnswerSave replaces both for the next save. The test then waits for the file
// on disk and checks its bytes, the document's format and the stored option.
class EncryptedSavingProgramTest : public programtest::TProgramTest {
protected:
  // Answers the dialogs of one save: the save dialog gets the encrypted type and the name, the
  // password dialog is driven by onPassword, any other dialog is accepted as it stands.
  void AnswerSave(const QString& name, std::function<void(TEncPswdForSavingForm&)> onPassword) {
    FOnPassword = std::move(onPassword);
    FIdle = 0;
    // The name is captured by value, since the step runs from timers after AnswerSave has
    // returned.
    FAnswer = [=, this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        // With no dialog up, the step tries again up to 99 times in a row, about three seconds,
        // then lets the polling end; meeting a dialog starts the count afresh.
        if (++FIdle < 100) QTimer::singleShot(30, [this] { FAnswer(); });
        return;
      }
      FIdle = 0;
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        dialog->selectNameFilter(QStringLiteral("Encrypted Documents (*.cod)"));
        dialog->setDirectory(QString::fromStdString(home.Path().string()));
        if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(name);
        QApplication::processEvents();
        // accept is protected in QFileDialog, so it is invoked by name through the meta object.
        QMetaObject::invokeMethod(dialog, "accept");
      } else if (auto* password = qobject_cast<TEncPswdForSavingForm*>(modal)) {
        ++PasswordShown;
        FOnPassword(*password);
        // A form the handler left open is cancelled, so a failed expectation does not leave the
        // save waiting on it.
        if (password->isVisible()) password->DlgButtons()->Buttons[dbkCancel]->click();
      } else if (auto* other = qobject_cast<QDialog*>(modal)) {
        QMetaObject::invokeMethod(other, "accept");
      }
      QTimer::singleShot(30, [this] { FAnswer(); });
    };
    QTimer::singleShot(30, [this] { FAnswer(); });
  }

  // Key clicks pass through the edit's own input handling, as a person's typing does; clearing
  // first keeps an earlier attempt out of the new text.
  static void Type(QLineEdit* edit, const char* text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  static void Ok(TEncPswdForSavingForm& form) {
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
    QApplication::processEvents();
  }

  // Counts the times the poll met the password dialog, not the attempts made inside it.
  int PasswordShown = 0;

private:
  std::function<void()> FAnswer;
  std::function<void(TEncPswdForSavingForm&)> FOnPassword;
  int FIdle = 0;
};

TEST_F(EncryptedSavingProgramTest, SaveAsEncryptedAsksForAPasswordTwiceAndCanSuggestItAgain) {
  const int32_t reuseBefore = Options().LoadSave.ReuseEncPass;
  // Clears the bit of value 2 alone, so the first form has no password to suggest; the other bits
  // stay, and the whole value is put back on the last line.
  Options().LoadSave.ReuseEncPass &= ~2;
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TTypeTextArgs typing;
  typing.Text = u"Plainly confidential words";
  ExecuteCommand(*doc, typing);

  std::vector<std::string> refusals;
  AnswerSave(QStringLiteral("secret.cod"), [&](TEncPswdForSavingForm& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Specify Password"));
    EXPECT_TRUE(form.PasswordEdt->text().isEmpty()) << "nothing is suggested yet";
    // Seven characters, one short of the minimum of eight, and alike in both boxes, so the length
    // is what gets refused.
    Type(form.PasswordEdt, "Short77");
    Type(form.RetypePasswordEdt, "Short77");
    Ok(form);
    EXPECT_TRUE(form.isVisible());
    if (!presenter.Shown.empty()) refusals.push_back(presenter.Shown.back().Text);
    // Nine characters pass the length check; the entries differ in the case of the first letter,
    // which must be enough to refuse them.
    Type(form.PasswordEdt, "Secret-12");
    Type(form.RetypePasswordEdt, "secret-12");
    Ok(form);
    EXPECT_TRUE(form.isVisible());
    if (!presenter.Shown.empty()) refusals.push_back(presenter.Shown.back().Text);
    Type(form.PasswordEdt, "Secret-12");
    Type(form.RetypePasswordEdt, "Secret-12");
    QTest::mouseClick(form.MemChkBx, Qt::LeftButton);
    EXPECT_TRUE(form.MemChkBx->isChecked());
    EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), QStringLiteral("Close"));
    Ok(form);
  });
  CommandDispatcher().ExecuteCommand(200);  // File > Save Document As
  // Polls for up to 100 x 30 ms, about three seconds, and stops as soon as the file is there.
  for (int i = 0; i < 100 && !fs::exists(home / "secret.cod"); ++i) QTest::qWait(30);
  // One showing covers all three attempts, because a refusal keeps the same form open.
  ASSERT_EQ(PasswordShown, 1);
  EXPECT_EQ(refusals, (std::vector<std::string>{"The password cannot be shorter than 8 characters.",
                                                "Both password entries must match."}));
  const fs::path secret = home / "secret.cod";
  ASSERT_TRUE(fs::exists(secret));
  EXPECT_EQ(doc->FormatId, kFormatEncrypted);
  const std::string bytes = testsupport::ReadFileBytes(secret);
  // A word from the typed text and the opening of an RTF file are both searched for: either would
  // show that the content was written unencrypted.
  EXPECT_EQ(bytes.find("confidential"), std::string::npos) << "the text is not stored readable";
  EXPECT_EQ(bytes.find("{\\rtf"), std::string::npos);
  EXPECT_NE(Options().LoadSave.ReuseEncPass & 2, 0) << "the suggestion is switched on";

  // The next encrypted save suggests the password in both boxes.
  bool suggested = false;
  AnswerSave(QStringLiteral("second.cod"), [&](TEncPswdForSavingForm& form) {
    // Read before OK is clicked, while the boxes still hold what the form filled in by itself.
    suggested = form.PasswordEdt->text() == QStringLiteral("Secret-12") &&
                form.RetypePasswordEdt->text() == QStringLiteral("Secret-12");
    EXPECT_TRUE(form.MemChkBx->isChecked());
    Ok(form);
  });
  CommandDispatcher().ExecuteCommand(200);
  for (int i = 0; i < 100 && !fs::exists(home / "second.cod"); ++i) QTest::qWait(30);
  EXPECT_EQ(PasswordShown, 2);
  EXPECT_TRUE(suggested);
  EXPECT_TRUE(fs::exists(home / "second.cod"));
  Options().LoadSave.ReuseEncPass = reuseBefore;
}

}  // namespace
