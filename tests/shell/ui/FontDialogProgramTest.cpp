// The Font Format dialog reached with Ctrl+D in the real program, every control of both pages
// used as a person uses it: the font and size lists, a typed size, the underline and its colour,
// the effects that exclude each other, scale, spacing, location and kerning; Default asked and
// refused; Copy, then Paste in the next opening over other text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FontFormatForm.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"

namespace {

using namespace programtest;

class FontDialogProgramTest : public TProgramTest {
protected:
  FontDialogProgramTest() : TProgramTest(1000, 700) {}

  static TCharFormat AttrsAt(int32_t at) {
    TCharFormat attrs;
    GetCharAttrsAt(ActiveDocument(), TDocPos{0, at, 0, 0}, attrs);
    return attrs;
  }
  // A click on an item of a list, where a person clicks it.
  static void ClickItem(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }
};

TEST_F(FontDialogProgramTest, EveryControlReachesTheTextAndCopyPastesIntoTheNextOpening) {
  TypeInDocument("Hello world");
  PressInDocument(Qt::Key_Home, Qt::NoModifier);
  PressInDocument(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(ActiveDocument().Edit.HasSelection());
  std::string fontName;
  bool shown = false;
  WhenModal<TFontFormatForm>([&](TFontFormatForm& form) {
    shown = true;
    EXPECT_EQ(form.HelpTopic(), 9000);
    EXPECT_FALSE(form.PasteFrmtBtn->isEnabled()) << "nothing copied yet";
    // The second font of the list and the size 14 from the size list; then 12.3 typed, which
    // the record keeps in half-points (12.5).
    ASSERT_GT(form.FontNameLstBx->count(), 1);
    ClickItem(form.FontNameLstBx, 1);
    fontName = form.FontNameLstBx->item(1)->text().toStdString();
    EXPECT_EQ(form.FontNameEdt->text().toStdString(), fontName);
    const QList<QListWidgetItem*> fourteen = form.FontSizeLstBx->findItems(QStringLiteral("14"), Qt::MatchExactly);
    ASSERT_EQ(fourteen.size(), 1);
    ClickItem(form.FontSizeLstBx, form.FontSizeLstBx->row(fourteen[0]));
    EXPECT_EQ(form.FontSizeEdt->text(), QStringLiteral("14"));
    EXPECT_EQ(form.Model().Format[csSize], 28);
    TypeInto(form.FontSizeEdt, "12.3");
    EXPECT_EQ(form.Model().Format[csSize], 25);
    // A thick underline (the fifth style), coloured: its colour box comes alive with it.
    EXPECT_FALSE(form.UColorCmbBx->isEnabled());
    ChooseItem(form.UStyleCmbBx, 4);
    EXPECT_EQ(form.Model().Format[csUnderline], usThick);
    ASSERT_TRUE(form.UColorCmbBx->isEnabled());
    ChooseItem(form.UColorCmbBx, 2);
    const int32_t underlineColor = form.Model().Format[csUnderlineColor];
    EXPECT_NE(underlineColor, kAutoColor);
    // Strikes, positions and capitals exclude each other.
    form.StrikeChkBx->click();
    form.DblStrikeChkBx->click();
    EXPECT_FALSE(form.StrikeChkBx->isChecked());
    form.SupChkBx->click();
    form.SubChkBx->click();
    EXPECT_FALSE(form.SupChkBx->isChecked());
    form.SmallCapsChkBx->click();
    form.AllCapsChkBx->click();
    EXPECT_FALSE(form.SmallCapsChkBx->isChecked());
    // Emboss whitens automatic text; engrave takes its place; shadow brings the colour back.
    form.EmbossChkBx->click();
    EXPECT_EQ(form.Model().Format[csColor], 0xFFFFFF);
    form.EngraveChkBx->click();
    EXPECT_FALSE(form.EmbossChkBx->isChecked());
    form.ShadChkBx->click();
    EXPECT_FALSE(form.EngraveChkBx->isChecked());
    EXPECT_EQ(form.Model().Format[csColor], kAutoColor);
    form.OutlChkBx->click();
    // The Spacing page: scale, 1 point expanded, 3 points lowered, kerning from the size.
    form.Pages->setCurrentIndex(1);
    TypeInto(form.CharScaleUpDnEdt, "150");
    ChooseItem(form.IntervalTypeCmbBx, 1);
    EXPECT_FALSE(form.IntervalValUpDnEdt->text().isEmpty());
    EXPECT_EQ(form.Model().Format[csSpacing], 20);
    ChooseItem(form.LocatTypeCmbBx, 2);
    EXPECT_EQ(form.LocatValUpDnEdt->text().left(2), QStringLiteral("-3"));
    form.KerningChkBx->click();
    EXPECT_FALSE(form.KerningUpDnEdt->text().isEmpty());
    TypeInto(form.KerningUpDnEdt, "10");
    EXPECT_EQ(form.Model().Format[csKerning], 20);
    QApplication::processEvents();
    KeepPicture(form, "font-dialog-spacing.png");
    // Default asks, and No leaves the template alone; Copy enables Paste.
    presenter.Click(mbkNo);
    form.DefBtn->click();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text.rfind("Do you want the current font settings to become the default font settings?", 0), 0u);
    form.CopyFrmtBtn->click();
    EXPECT_TRUE(form.PasteFrmtBtn->isEnabled());
    form.Pages->setCurrentIndex(0);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  PressInDocument(Qt::Key_D, Qt::ControlModifier);
  ASSERT_TRUE(shown);
  const TCharFormat first = AttrsAt(1);
  EXPECT_EQ(first[csSize], 25);
  EXPECT_EQ(first[csUnderline], usThick);
  EXPECT_EQ(first[csStrike], 0);
  EXPECT_EQ(first[csDoubleStrike], 1);
  EXPECT_EQ(first[csVertPos], 2);
  EXPECT_EQ(first[csSmallCaps], 0);
  EXPECT_EQ(first[csAllCaps], 1);
  EXPECT_EQ(first[csShadow], 1);
  EXPECT_EQ(first[csOutline], 1);
  EXPECT_EQ(first[csEmboss], 0);
  EXPECT_EQ(first[csEngrave], 0);
  EXPECT_EQ(first[csScale], 150);
  EXPECT_EQ(first[csSpacing], 20);
  EXPECT_EQ(first[csRaise], -3);
  EXPECT_EQ(first[csKerning], 20);
  EXPECT_NE(AttrsAt(8)[csSize], 25) << "only the first word";

  // "world" selected: Paste brings the copied format, which OK applies.
  PressInDocument(Qt::Key_End, Qt::NoModifier);
  PressInDocument(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  shown = false;
  WhenModal<TFontFormatForm>([&](TFontFormatForm& form) {
    shown = true;
    ASSERT_TRUE(form.PasteFrmtBtn->isEnabled());
    form.PasteFrmtBtn->click();
    EXPECT_EQ(form.FontNameEdt->text().toStdString(), fontName);
    EXPECT_TRUE(form.DblStrikeChkBx->isChecked());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  PressInDocument(Qt::Key_D, Qt::ControlModifier);
  ASSERT_TRUE(shown);
  const TCharFormat pasted = AttrsAt(8);
  for (int slot : {csFont, csSize, csUnderline, csUnderlineColor, csDoubleStrike, csVertPos, csAllCaps, csShadow, csOutline,
                   csScale, csSpacing, csRaise, csKerning})
    EXPECT_EQ(pasted[slot], first[slot]) << "slot " << slot;
}

}  // namespace
