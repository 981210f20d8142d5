// The hyphenation forms: the options form shows the document's options ("No limit" for 0, a
// typed 0 turns into it), refuses a zone below its range, and asks before Manual switches
// automatic hyphenation off; the manual form draws the word with its suggestions, selects the
// last suggested break, moves the break where the box is clicked and answers as its buttons say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/HyphOptForm.h"
#include "dialogs/ui/ManualHyphForm.h"

namespace {

class HyphenationFormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessagePresenter(&Presenter);
    SavedUnit = Options().General.Measurements;
    Options().General.Measurements = 2;  // points
  }
  void TearDown() override {
    Options().General.Measurements = SavedUnit;
    SetMessagePresenter(nullptr);
  }
  TScriptedMessagePresenter Presenter;
  int32_t SavedUnit = 0;
};

TEST_F(HyphenationFormsTest, TheOptionsFormReadsTheLimitValidatesTheZoneAndAsksBeforeManual) {
  THyphOptForm form(THyphenationSettings{true, true, 360, 0}, QStringLiteral("English (United States)"));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Hyphenation: English (United States)");
  EXPECT_TRUE(form.AutoChkBx->isChecked());
  EXPECT_EQ(form.HyphZoneUpDnEdt->text(), "18 pt");
  EXPECT_EQ(form.ConsecHyphLimitUpDnEdt->text(), "No limit");
  EXPECT_FALSE(form.CustomizeBtn->isEnabled()) << "no manager of the user's patterns";
  // A typed limit, then a typed 0 turns into "No limit".
  form.ConsecHyphLimitUpDnEdt->setText("4");
  EXPECT_EQ(form.ConsecHyphLimitUpDnEdt->Value(), 4);
  form.ConsecHyphLimitUpDnEdt->setText("0");
  EXPECT_EQ(form.ConsecHyphLimitUpDnEdt->text(), "No limit");
  form.ConsecHyphLimitUpDnEdt->setText("3");
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/hyphenation-options.png")));
  // A zone of 5 pt (100 twips) is below the range: OK keeps the form open.
  form.HyphZoneUpDnEdt->setText("5 pt");
  form.DlgButtons()->Buttons[dbkOK]->Click();
  QApplication::processEvents();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.ModalResult(), mrNone);
  form.HyphZoneUpDnEdt->setText("36 pt");
  // Manual with automatic hyphenation on asks first; No keeps the form as it is.
  Presenter.Click(mbkNo);
  QTest::mouseClick(form.ManualBtn, Qt::LeftButton);
  ASSERT_EQ(Presenter.Shown.size(), 2u) << "the invalid zone, then the question";
  EXPECT_EQ(Presenter.Shown.back().Text.rfind("Manual and Automatic hyphenation cannot be run concurrently.", 0), 0u);
  EXPECT_FALSE(form.ManualRequested());
  EXPECT_TRUE(form.AutoChkBx->isChecked());
  Presenter.Click(mbkYes);
  QTest::mouseClick(form.ManualBtn, Qt::LeftButton);
  EXPECT_TRUE(form.ManualRequested());
  EXPECT_FALSE(form.AutoChkBx->isChecked());
  EXPECT_EQ(form.ModalResult(), mrOk);
  const THyphenationSettings& settings = form.Settings();
  EXPECT_FALSE(settings.AutoHyphenate);
  EXPECT_TRUE(settings.HyphenateCaps);
  EXPECT_EQ(settings.HyphenationZone, 720);
  EXPECT_EQ(settings.ConsecutiveHyphenLimit, 3);
}

TEST_F(HyphenationFormsTest, TheManualFormChoosesTheBreakWhereTheBoxIsClicked) {
  TManualHyphForm form(QStringLiteral("wonderful"), QStringLiteral("English (United States)"), {3, 6}, -1);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Manual Hyphenation: English (United States)");
  EXPECT_EQ(form.Model().Selected(), 6) << "the last suggestion";
  EXPECT_TRUE(form.Lbl2->isVisible());
  EXPECT_TRUE(form.YesBtn->isEnabled());
  EXPECT_TRUE(form.YesBtn->isDefault());
  // The buttons stand right to left from Cancel, 5 pixels apart, 10 from the right edge.
  EXPECT_EQ(form.CancelBtn->geometry().right() + 1, form.width() - 10);
  EXPECT_EQ(form.CustomizeBtn->geometry().right() + 1, form.CancelBtn->x() - 5);
  EXPECT_EQ(form.YesBtn->geometry().right() + 1, form.NoBtn->x() - 5);
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/manual-hyphenation.png")));
  // A click beside the fourth gap chooses it; a click at the very start is brought into range.
  QTest::mouseClick(form.Box, Qt::LeftButton, {}, QPoint(form.Box->GapX(4) + 1, form.Box->height() / 2));
  EXPECT_EQ(form.Model().Selected(), 4);
  QTest::mouseClick(form.Box, Qt::LeftButton, {}, QPoint(1, form.Box->height() / 2));
  EXPECT_EQ(form.Model().Selected(), 2);
  QTest::mouseClick(form.YesBtn, Qt::LeftButton);
  EXPECT_EQ(form.ModalResult(), mrYes);

  // No suggestion in range: nothing selected, Don't Hyphenate is the default, no second label.
  TManualHyphForm none(QStringLiteral("ab"), QStringLiteral("English"), {1}, -1);
  none.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&none));
  EXPECT_EQ(none.Model().Selected(), -1);
  EXPECT_FALSE(none.YesBtn->isEnabled());
  EXPECT_TRUE(none.NoBtn->isDefault());
  EXPECT_TRUE(none.Lbl2->isVisible()) << "a suggestion exists, if out of range";
  QTest::mouseClick(none.NoBtn, Qt::LeftButton);
  EXPECT_EQ(none.ModalResult(), mrNo);
}

// Customize that changed the user's words lays the dialog out again: without suggestions the
// second label goes and the buttons and the dialog's bottom move up; with them again they come
// back. The selection is made again from the new suggestions.
TEST_F(HyphenationFormsTest, TheManualFormLaysItselfOutAgainAfterCustomize) {
  TManualHyphForm form(QStringLiteral("wonderful"), QStringLiteral("English (United States)"), {3, 6}, -1);
  std::vector<std::vector<int32_t>> answers = {{}, {4}};
  std::vector<std::vector<int32_t>> shownToCustomize;
  form.SetCustomize([&](const std::vector<int32_t>& shown, std::vector<int32_t>& renewed) {
    shownToCustomize.push_back(shown);
    renewed = answers.front();
    answers.erase(answers.begin());
    return true;
  });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const int withLabelTop = form.CancelBtn->y();
  const int withLabelHeight = form.height();
  ASSERT_EQ(withLabelTop, form.Lbl2->geometry().bottom() + 1 + 20);

  QTest::mouseClick(form.CustomizeBtn, Qt::LeftButton);
  EXPECT_FALSE(form.Lbl2->isVisible());
  EXPECT_EQ(form.CancelBtn->y(), form.Box->geometry().bottom() + 1 + 20) << "the buttons follow the box";
  EXPECT_EQ(form.YesBtn->y(), form.CancelBtn->y());
  EXPECT_EQ(form.height(), withLabelHeight - (withLabelTop - form.CancelBtn->y()));
  EXPECT_EQ(form.height(), form.CancelBtn->geometry().bottom() + 1 + 10);
  EXPECT_EQ(form.Model().Selected(), -1);
  EXPECT_FALSE(form.YesBtn->isEnabled());
  EXPECT_TRUE(form.NoBtn->isDefault());
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/manual-hyphenation-customized.png")));

  QTest::mouseClick(form.CustomizeBtn, Qt::LeftButton);
  EXPECT_TRUE(form.Lbl2->isVisible());
  EXPECT_EQ(form.CancelBtn->y(), withLabelTop);
  EXPECT_EQ(form.height(), withLabelHeight);
  EXPECT_EQ(form.Model().Selected(), 4);
  EXPECT_TRUE(form.YesBtn->isDefault());
  EXPECT_EQ(shownToCustomize, (std::vector<std::vector<int32_t>>{{3, 6}, {}}));
}

}  // namespace
