// The Date & Time dialog and the Proportional Font Scaling dialog on the screen.
#include "dialogs/ui/DateTimeForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ScaleFontForm.h"
#include "platform/Locale.h"

namespace {

// Fixes what the dialogs read from outside: the user's language is 1033, the options are fresh and
// messages go to the scripted presenter. The presenter is a member, so TearDown must unhook it
// before it is destroyed.
class DateTimeFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserDefaultLcid(1033);
    TDateTime date = 0, time = 0;
    ASSERT_TRUE(TryEncodeDate(2024, 3, 5, date));
    ASSERT_TRUE(TryEncodeTime(14, 7, 9, 0, time));
    // A TDateTime counts days, with the time of day as the fraction, so the sum is one moment:
    // 14:07:09 adds about 0.588 to the whole number for 5 March 2024.
    Moment = date + time;
    Options() = TOptions();
    SetMessagePresenter(&Presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetUserDefaultLcid(0);
  }
  // Finds the line of a picture by the index stored in its user data. Row and index are different
  // numbers, since the list leaves out pictures that do not belong to the language; the answer is
  // -1 for a picture that is not listed.
  int RowOf(const QListWidget& list, int32_t index) {
    for (int row = 0; row < list.count(); ++row)
      if (list.item(row)->data(Qt::UserRole).toInt() == index) return row;
    return -1;
  }
  TDateTime Moment = 0;
  TScriptedMessagePresenter Presenter;
};

TEST_F(DateTimeFormTest, TheListShowsTheLanguagesPicturesAndTheButtonsFollowTheSelection) {
  TDateTimeFormatInfo settings;
  TDateTimeForm form(nullptr, settings, 2057, Moment);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Date & Time"));
  // The form's language, 2057, is not the user's 1033, so the regional pictures 0 and 1 are
  // missing from these twenty lines.
  ASSERT_EQ(form.FmtLstBx->count(), 20);
  EXPECT_EQ(form.FmtLstBx->item(RowOf(*form.FmtLstBx, 2))->text(), QStringLiteral("05 March 2024"));
  EXPECT_EQ(form.FmtLstBx->item(RowOf(*form.FmtLstBx, 18))->text(), QStringLiteral("14:07"));
  EXPECT_EQ(form.LangCmbBx->currentData().toUInt(), 2057u);
  // A date picture: Default Date, Edit; no Restore before an edit.
  form.FmtLstBx->setCurrentRow(RowOf(*form.FmtLstBx, 2));
  EXPECT_TRUE(form.DefDateFmtBtn->isEnabled());
  EXPECT_FALSE(form.DefTimeFmtBtn->isEnabled());
  EXPECT_TRUE(form.EditBtn->isEnabled());
  EXPECT_FALSE(form.RestoreBtn->isEnabled());
  // Takes the place of the editor dialog, so no second modal loop runs. It changes the picture
  // through the reference and answers true as OK would; the line then shows the moment as "yyyy",
  // that is 2024.
  form.EditPicture = [](AnsiString& picture, bool time, uint32_t) {
    EXPECT_FALSE(time);
    picture = "yyyy";
    return true;
  };
  form.EditBtn->click();
  EXPECT_EQ(form.FmtLstBx->item(RowOf(*form.FmtLstBx, 2))->text(), QStringLiteral("2024"));
  EXPECT_TRUE(form.RestoreBtn->isEnabled());
  // Title case capitalises every preview.
  form.FmtLstBx->setCurrentRow(RowOf(*form.FmtLstBx, 14));
  // Row 2 of the case list puts the preview in small letters, "tuesday, 05 march 2024"; row 4,
  // chosen next, gives the day and month names their capitals again.
  form.CaseLstBx->setCurrentRow(2);
  EXPECT_EQ(form.FmtLstBx->item(RowOf(*form.FmtLstBx, 14))->text(), QStringLiteral("tuesday, 05 march 2024, 14:07"));
  form.CaseLstBx->setCurrentRow(4);
  EXPECT_EQ(form.FmtLstBx->item(RowOf(*form.FmtLstBx, 14))->text(), QStringLiteral("Tuesday, 05 March 2024, 14:07"));
  // A time picture made the default time.
  form.FmtLstBx->setCurrentRow(RowOf(*form.FmtLstBx, 19));
  EXPECT_TRUE(form.DefTimeFmtBtn->isEnabled());
  form.DefTimeFmtBtn->click();
  // The model is asked by list row here, not by picture index.
  EXPECT_TRUE(form.Model().IsDefaultTime(RowOf(*form.FmtLstBx, 19)));
  // Restore asks first.
  Presenter.Click(mbkNo);
  form.RestoreBtn->click();
  EXPECT_TRUE(form.RestoreBtn->isEnabled());
  Presenter.Click(mbkYes);
  form.RestoreBtn->click();
  EXPECT_FALSE(form.RestoreBtn->isEnabled());
  EXPECT_EQ(Presenter.Shown.back().Text, "Do you want to restore the original date/time formats for the selected language?");
  QTest::qWait(20);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/date-time.png")));
}

TEST_F(DateTimeFormTest, OkStoresTheChoicesAndCancelNothing) {
  int32_t language = 2057;
  // The first run ticks the box and cancels. SetUp has reset the options, so a tick that leaked
  // through would show up as a changed UpdDtTm.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDateTimeForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->AutoUpdateChkBx->setChecked(true);
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  EXPECT_FALSE(ChooseDateTimeFormat(language));
  EXPECT_FALSE(Options().DateTime.UpdDtTm);

  QTimer::singleShot(0, [this] {
    auto* form = qobject_cast<TDateTimeForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->FmtLstBx->setCurrentRow(RowOf(*form->FmtLstBx, 9));
    form->CaseLstBx->setCurrentRow(3);
    form->AutoUpdateChkBx->setChecked(true);
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  ASSERT_TRUE(ChooseDateTimeFormat(language));
  EXPECT_EQ(language, 2057);
  EXPECT_TRUE(Options().DateTime.UpdDtTm);
  EXPECT_EQ(Options().DateTime.LastUsedCaseFormat, 3);
  // The picture is remembered by its index, 9, not by its row, and under the language it was
  // chosen for.
  EXPECT_EQ(Options().DateTime.GetLangInfo(2057).LastUsed, 9);
}

TEST_F(DateTimeFormTest, TheRegionalPicturesCarryTheirMarkAndTheMarksExplainThemselves) {
  TDateTimeFormatInfo settings;
  // The form's language equals the user's own, 1033, and so the regional pictures 0 and 1 are
  // listed.
  TDateTimeForm form(nullptr, settings, 1033, Moment);
  form.resize(form.width(), form.height());
  form.show();
  QApplication::processEvents();
  const int shortRow = RowOf(*form.FmtLstBx, 0), longRow = RowOf(*form.FmtLstBx, 1), timeRow = RowOf(*form.FmtLstBx, 18);
  ASSERT_GE(shortRow, 0) << "the user's own language lists the regional pictures";
  // Gives a point in the list's viewport at the middle of a row. The x picks the zone: 5 lies on
  // the default marker, 16 on the regional mark and 40 on the text, which has no hint.
  const auto at = [&form](int row, int x) { return QPoint(x, form.FmtLstBx->visualItemRect(form.FmtLstBx->item(row)).center().y()); };
  EXPECT_EQ(form.HintAt(at(shortRow, 5)), QStringLiteral("Default date format for the selected language"));
  EXPECT_EQ(form.HintAt(at(shortRow, 16)), QStringLiteral("\"Short Date\" format from the Windows Regional Settings"));
  EXPECT_EQ(form.HintAt(at(longRow, 16)), QStringLiteral("\"Long Date\" format from the Windows Regional Settings"));
  // The long date has the regional mark but is not the default, so the marker zone of its row
  // explains nothing.
  EXPECT_EQ(form.HintAt(at(longRow, 5)), QString());
  EXPECT_EQ(form.HintAt(at(timeRow, 5)), QStringLiteral("Default time format for the selected language"));
  EXPECT_EQ(form.HintAt(at(timeRow, 40)), QString());
  // The mark is painted between the default marker and the text (on an unselected row).
  form.FmtLstBx->setCurrentRow(timeRow);
  form.FmtLstBx->scrollToTop();
  QApplication::processEvents();
  // The viewport is grabbed, not the whole list, because visualItemRect answers in viewport
  // coordinates.
  const QImage list = form.FmtLstBx->viewport()->grab().toImage();
  const QRect cell = form.FmtLstBx->visualItemRect(form.FmtLstBx->item(longRow));
  bool blue = false;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = 13; x < 24; ++x) {
      const QColor c = list.pixelColor(x, y);
      // One pixel that is strongly blue and weak in red is enough. White fails on its red of 255
      // and black on its blue of 0, so neither background nor plain text passes for the mark.
      blue = blue || (c.blue() > 150 && c.red() < 100);
    }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(list.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/date-time-regional.png")));
  // Another language lists no regional pictures.
  form.LangCmbBx->setCurrentIndex(form.LangCmbBx->findData(2057u));
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand.
  emit form.LangCmbBx->activated(form.LangCmbBx->currentIndex());
  EXPECT_EQ(RowOf(*form.FmtLstBx, 0), -1);
}

TEST_F(DateTimeFormTest, FontScalingTakesOnlyAValidPercentageOtherThanAHundred) {
  Options().Internal.LastFntScaleFactor = 200;
  // Queues the person's part of one run and must be called before each AskFontScale, which blocks
  // until the dialog closes. With expectOpenAfterOk the OK is refused and the dialog stays up; the
  // Cancel then ends the modal loop, without which AskFontScale would not return.
  const auto answer = [](const char* typed, bool expectOpenAfterOk) {
    QTimer::singleShot(0, [typed, expectOpenAfterOk] {
      auto* form = qobject_cast<TScaleFontForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      // Selecting first makes the typed digits replace the number already in the box instead of
      // adding to it.
      form->PercentageUpDnEdt->selectAll();
      QTest::keyClicks(form->PercentageUpDnEdt, typed);
      form->DlgButtons()->Buttons[dbkOK]->Click();
      if (expectOpenAfterOk) {
        QTest::qWait(20);
        EXPECT_TRUE(form->isVisible());
        form->DlgButtons()->Buttons[dbkCancel]->Click();
      }
    });
  };
  int32_t percent = 0;
  answer("150", false);
  ASSERT_TRUE(AskFontScale(percent));
  EXPECT_EQ(percent, 150);
  // The accepted 150 replaces the 200 set at the start as the last used factor.
  EXPECT_EQ(Options().Internal.LastFntScaleFactor, 150);
  // A hundred percent closes the dialog without a message, but the answer is false since nothing
  // would change in size.
  answer("100", false);
  EXPECT_FALSE(AskFontScale(percent));
  // One above the upper limit of 1000, so OK shows the message and keeps the dialog open.
  answer("1001", true);
  EXPECT_FALSE(AskFontScale(percent));
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_EQ(Presenter.Shown.back().Text, "The number must be between 1% and 1000%.");
}

}  // namespace
