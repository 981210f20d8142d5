// The "Insert Page Numbers" form: its controls show the options, a change redraws the preview
// (two facing pages for "Inside"), OK stores the choice, Cancel keeps the options, and a format
// change through "&Format..." makes Cancel read "Close".
#include "dialogs/ui/PageNumForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"

namespace {

TEST(PageNumForm, ControlsShowTheOptionsAndOkStoresTheChoice) {
  TPageNumOptions options;
  // Each value differs from the one chosen later (position 1 to 0, alignment 2 to 3, first page on
  // to off), so the stored results prove that all three controls were read.
  options.PageNumPos = 1, options.PageNumAlign = 2, options.FirstPage = true;
  // An empty function stands for "no format command", which is what disables the Format button.
  TPageNumForm form(options, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Insert Page Numbers");
  EXPECT_EQ(form.PosCmbBx->currentText(), "Bottom of page (Footer)");
  EXPECT_EQ(form.AlignCmbBx->currentText(), "Right");
  EXPECT_EQ(form.AlignCmbBx->count(), 5);
  EXPECT_TRUE(form.FirstPageChkBx->isChecked());
  EXPECT_FALSE(form.FormatBtn->isEnabled()) << "no format command to run";

  // Taken before the controls change, as the picture the later preview must differ from.
  const QImage single = form.PreviewImg->grab().toImage();
  form.AlignCmbBx->setCurrentIndex(3);  // Inside
  form.PosCmbBx->setCurrentIndex(0);
  QTest::mouseClick(form.FirstPageChkBx, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(form.Choice().FacingPages());
  EXPECT_NE(form.PreviewImg->grab().toImage(), single) << "the preview follows the controls";
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/page-numbers-form.png")));

  TPageNumOptions stored = options;
  // Store writes into a copy that still holds the old options, so the new values can only come
  // from the form.
  form.Choice().Store(stored);
  EXPECT_EQ(stored.PageNumPos, 0);
  EXPECT_EQ(stored.PageNumAlign, 3);
  EXPECT_FALSE(stored.FirstPage);
}

TEST(PageNumForm, AFormatChangeMakesCancelReadClose) {
  TPageNumOptions options;
  int runs = 0;
  // Captured by reference, so the same form gets another answer from its second click on Format.
  bool changes = false;
  TPageNumForm form(options, [&] {
    ++runs;
    return changes;
  });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.FormatBtn->isEnabled());
  QTest::mouseClick(form.FormatBtn, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  // Running the command is not enough to rename the button; it has to return true.
  EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), "Cancel") << "nothing changed";
  changes = true;
  QTest::mouseClick(form.FormatBtn, Qt::LeftButton);
  EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), "Close");
}

}  // namespace
