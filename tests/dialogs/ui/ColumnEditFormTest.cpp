// The "Columns" form: a click on a preset takes its layout, the rows follow the count and the
// equal-widths box, mixed sections leave the count empty and the rows hidden, the scroll bar
// walks over further custom columns, and "Apply to" gives its code back.
#include "dialogs/ui/ColumnEditForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "core/MeasureUnits.h"
#include "core/ui/ValidationEdit.h"

namespace {

TPageParams Letter() {
  TPageParams page;
  InitPageParams(page);
  return page;
}

// The order counts: index 0 of the combo box is the whole document, which the first test selects
// by that index.
TApplyToChoices Choices() { return {{"Whole document", atWholeDocument}, {"This point forward", atThisPointForward}}; }

// Starts from a default format, so one column, then goes by preset to three equal columns and at
// last to widths typed one by one. With three columns or fewer nothing is scrolled, and row r
// shows column r.
TEST(ColumnEditForm, APresetTheCountAndEqualWidthsDriveTheRows) {
  TSectFormat format;
  TColumnEditForm form(format, Letter(), Choices(), atThisPointForward);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Columns");
  EXPECT_EQ(form.ApplyTo(), atThisPointForward);
  EXPECT_EQ(form.ColCountUpDnEdt->text(), "1");
  EXPECT_FALSE(form.EqualWidthChkBx->isVisible()) << "one column";
  EXPECT_FALSE(form.ColSpacingUpDnEdt[0]->isVisible());
  EXPECT_FALSE(form.ColWidthUpDnEdt[1]->isVisible());
  EXPECT_FALSE(form.ColWidthUpDnEdt[1]->UpDown()->isVisible()) << "nor its arrows";

  // Taken before the click, as the picture that the three-column preview must differ from.
  const QImage one = form.PreviewImg->grab().toImage();
  QTest::mouseClick(form.PresetLstBx[2], Qt::LeftButton);  // "&Three"
  QApplication::processEvents();
  EXPECT_EQ(form.Choice().Count(), 3);
  EXPECT_EQ(form.ColCountUpDnEdt->text(), "3");
  EXPECT_TRUE(form.EqualWidthChkBx->isChecked());
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(form.ColWidthUpDnEdt[r]->isVisible()) << r;
  EXPECT_TRUE(form.ColWidthUpDnEdt[0]->isEnabled());
  EXPECT_FALSE(form.ColWidthUpDnEdt[1]->isEnabled()) << "equal widths follow the first";
  EXPECT_FALSE(form.ColSpacingUpDnEdt[2]->isVisible()) << "nothing after the last column";
  // The edit holds the user's measurement unit, so the expected twips are converted first. Three
  // columns of 2400 twips take 7200; the two gaps between them come on top.
  EXPECT_EQ(form.ColWidthUpDnEdt[1]->Value(), TwipsToMeasurement(2400));
  EXPECT_NE(form.PreviewImg->grab().toImage(), one) << "the preview shows the columns";

  // Equal widths off: every row's width may be typed.
  QTest::mouseClick(form.EqualWidthChkBx, Qt::LeftButton);
  EXPECT_FALSE(form.Choice().EqualWidths());
  EXPECT_TRUE(form.ColWidthUpDnEdt[2]->isEnabled());
  // Kept so that the typed width is shown to reach the format at once, without OK. The new value
  // is compared by converting the edit's own number back to twips, which holds in whatever unit is
  // set.
  const int32_t before = form.Choice().Format.Columns[2].Width;
  form.ColWidthUpDnEdt[2]->selectAll();
  QTest::keyClicks(form.ColWidthUpDnEdt[2], "1");
  EXPECT_NE(form.Choice().Format.Columns[2].Width, before);
  EXPECT_EQ(form.Choice().Format.Columns[2].Width, MeasurementToTwips(form.ColWidthUpDnEdt[2]->Value()));
  form.ApplyToCmbBx->setCurrentIndex(0);
  EXPECT_EQ(form.ApplyTo(), atWholeDocument);
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/columns-form.png")));
}

TEST(ColumnEditForm, MixedSectionsHideTheRowsAndManyColumnsScroll) {
  TSectFormat mixed;
  // kUndefined stands for a value on which the sections differ: the count then shows as empty
  // text, and the line-between box as partly checked.
  mixed.ColumnCount = kUndefined;
  mixed.LineBetween = kUndefined;
  TColumnEditForm different(mixed, Letter(), Choices(), atWholeDocument);
  different.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&different));
  EXPECT_EQ(different.ColCountUpDnEdt->text(), "");
  EXPECT_FALSE(different.ColNoLbl->isVisible());
  for (int r = 0; r < 3; ++r) EXPECT_FALSE(different.ColWidthUpDnEdt[r]->isVisible()) << r;
  EXPECT_EQ(different.LineBetweenChkBx->checkState(), Qt::PartiallyChecked);

  TSectFormat five;
  five.ColumnCount = 5;
  five.EqualWidths = 0;
  // The widths rise by 100, giving 1000, 1100, 1200, 1300 and 1400 twips, so each row's value
  // tells which column it shows.
  for (int k = 0; k < 5; ++k) five.Columns[k] = TColumnRecord{0, 1000 + 100 * k, 200, 0, 0};
  TColumnEditForm form(five, Letter(), Choices(), atWholeDocument);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.ScrlBar->isVisible());
  EXPECT_TRUE(form.ScrlBar->isEnabled());
  // Five columns over three rows leave two steps to scroll: 5 - 3 = 2.
  EXPECT_EQ(form.ScrlBar->maximum(), 2);
  EXPECT_EQ(form.ColLbl[0]->text(), "1");
  form.ScrlBar->setValue(2);
  EXPECT_EQ(form.ColLbl[0]->text(), "3");
  // Scrolled by 2, the third row shows the column of index 2 + 2 = 4, whose width is 1000 + 100 *
  // 4 = 1400. It is the last column, so its spacing is hidden, although the same row would show
  // one at scroll position 0.
  EXPECT_EQ(form.ColWidthUpDnEdt[2]->Value(), TwipsToMeasurement(1400));
  EXPECT_FALSE(form.ColSpacingUpDnEdt[2]->isVisible());
}

}  // namespace
