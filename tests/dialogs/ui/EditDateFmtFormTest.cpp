// The date format editor on the screen: the preview follows every keystroke, the edit takes at
// most 100 characters, and OK refuses an empty picture with the message and keeps the dialog
// open.
#include "dialogs/ui/EditDateFmtForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "platform/Locale.h"

namespace {

// Fixes the user's language and the moment to preview, 5 March 2024 at 14:05:09, and catches
// messages in the scripted presenter. TearDown unhooks the presenter before the member is
// destroyed.
class EditDateFmtFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserDefaultLcid(1033);
    TDateTime date = 0, time = 0;
    ASSERT_TRUE(TryEncodeDate(2024, 3, 5, date));
    ASSERT_TRUE(TryEncodeTime(14, 5, 9, 0, time));
    Moment = date + time;
    SetMessagePresenter(&Presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetUserDefaultLcid(0);
  }
  TDateTime Moment = 0;
  TScriptedMessagePresenter Presenter;
};

TEST_F(EditDateFmtFormTest, ThePreviewFollowsTheTypingAndTheEditTakesAHundredCharacters) {
  TEditDateFmtForm form(nullptr, "HH:mm", true, 1033, Moment);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Date/Time Format"));
  EXPECT_EQ(form.PreviewEdt->text(), QStringLiteral("14:05"));
  EXPECT_TRUE(form.PreviewEdt->isReadOnly());
  EXPECT_FALSE(form.LegendMemo->toPlainText().contains(QStringLiteral("yyyy"))) << "a time picture";
  form.FormatEdt->setFocus();
  form.FormatEdt->selectAll();
  // Text in single quotes is taken literally, so Week is shown as it stands and only HH:mm is
  // replaced by the time.
  QTest::keyClicks(form.FormatEdt, "'Week' HH:mm");
  EXPECT_EQ(form.PreviewEdt->text(), QStringLiteral("Week 14:05"));
  form.FormatEdt->selectAll();
  QTest::keyClick(form.FormatEdt, Qt::Key_Delete);
  EXPECT_EQ(form.PreviewEdt->text(), QString());
  // The edit was emptied just before, so the limit is counted from zero: 101 keys leave 100
  // characters, in the edit as in the model.
  QTest::keyClicks(form.FormatEdt, QString(101, QLatin1Char('d')));
  EXPECT_EQ(form.FormatEdt->text().size(), 100) << "the 101st character is not taken";
  EXPECT_EQ(form.Model().Picture.size(), 100u);
  QTest::qWait(20);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/edit-date-format.png")));
}

TEST_F(EditDateFmtFormTest, OkRefusesAnEmptyPictureAndThenTakesTheEditedOne) {
  AnsiString picture = "dd/MM/yyyy";
  int oks = 0;
  std::function<void()> act;
  // Plays both visits to the same dialog. The first clears the picture and presses OK, which is
  // refused, so the function queues itself again; the second enters "yyyy" and OK closes the
  // dialog. oks counts the presses and tells the visits apart.
  act = [&] {
    auto* form = qobject_cast<TEditDateFmtForm*>(QApplication::activeModalWidget());
    if (form == nullptr) {
      // The dialog is not the active modal widget yet, so try again shortly; this wait is not
      // counted as a visit.
      QTimer::singleShot(10, act);
      return;
    }
    if (oks == 0) {
      // A date picture brings the date legend, which explains yyyy; the time picture of the test
      // above does not.
      EXPECT_TRUE(form->LegendMemo->toPlainText().contains(QStringLiteral("yyyy\tYear represented by full four digits")));
      form->FormatEdt->clear();
    } else {
      form->FormatEdt->setText(QStringLiteral("yyyy"));
    }
    ++oks;
    form->DlgButtons()->Buttons[dbkOK]->Click();
    if (oks < 2) QTimer::singleShot(0, act);
  };
  QTimer::singleShot(0, act);
  ASSERT_TRUE(EditDateTimePicture(picture, false, 1033));
  EXPECT_EQ(oks, 2);
  // One message for two presses of OK: only the empty picture was refused.
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Please specify a non-blank format.");
  EXPECT_EQ(picture, "yyyy");

  // Cancel keeps the picture.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TEditDateFmtForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->FormatEdt->setText(QStringLiteral("MM"));
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  EXPECT_FALSE(EditDateTimePicture(picture, false, 1033));
  EXPECT_EQ(picture, "yyyy");
}

}  // namespace
