// The "Page Numbering Format" form: the style list, a section that continues its numbers opens
// with an empty start edit, spinning or typing in it selects "Start at:", and OK hands back the
// choice.
#include "dialogs/ui/PgnFmtForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include "core/ui/ValidationEdit.h"
#include "document/Section.h"

namespace {

TEST(PgnFmtForm, AContinuingSectionStartsAtANumberWhenTheEditIsSpunOrTyped) {
  TPgnFmtForm form(TPageNumbering{pnLowerRoman, -1});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Page Numbering Format");
  ASSERT_EQ(form.NumFmtCmbBx->count(), 5);
  EXPECT_EQ(form.NumFmtCmbBx->currentText(), "i, ii, iii, iv, v, vi, vii, ...");
  EXPECT_TRUE(form.ContRadBtn->isChecked());
  EXPECT_TRUE(form.InitNumUpDnEdt->text().isEmpty());
  // Spinning up starts the numbers at 1.
  form.InitNumUpDnEdt->Step(1);
  EXPECT_TRUE(form.RestartRadBtn->isChecked());
  EXPECT_EQ(form.Choice().Start, 1);
  // Typing a number makes it the start; the style list chooses the style.
  form.InitNumUpDnEdt->setFocus();
  form.InitNumUpDnEdt->selectAll();
  QTest::keyClicks(form.InitNumUpDnEdt, "12");
  EXPECT_EQ(form.Choice().Start, 12);
  form.NumFmtCmbBx->setCurrentIndex(pnUpperLetters);
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/page-numbering-format.png")));
  // Back to continuing empties the edit.
  QTest::mouseClick(form.ContRadBtn, Qt::LeftButton);
  EXPECT_EQ(form.Choice().Start, -1);
  EXPECT_TRUE(form.InitNumUpDnEdt->text().isEmpty());
  QTest::mouseClick(form.RestartRadBtn, Qt::LeftButton);
  EXPECT_EQ(form.Choice().Start, 1);
  EXPECT_EQ(form.InitNumUpDnEdt->text(), "1");
  TPageNumbering numbering{pnLowerRoman, -1};
  ASSERT_TRUE(form.Choice().Store(numbering));
  EXPECT_EQ(numbering.Format, pnUpperLetters);
  EXPECT_EQ(numbering.Start, 1);
}

}  // namespace
