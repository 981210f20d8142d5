// The Paragraph Format dialog on the screen: indents in the measurement unit with the leftmost
// edge, "Auto" spacing, line spacing by choice and value, and OK keeping an invalid edit open.
#include "dialogs/ui/ParFormatForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/FormatSlots.h"
#include "core/MeasureUnits.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "ContextMenuChoice.h"

namespace {

class ParFormatFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Starts from default options whatever earlier tests set, and fixes inches because the tests
    // compare texts such as 0.5" and type plain numbers.
    Options() = TOptions();
    Options().General.Measurements = muInches;
    SetMessagePresenter(&Presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    // The copied format is global and would otherwise still be there to paste in the next test.
    CopiedParaFormat = TParFormatClipboard();
  }
  // A format with every slot defined. With psLineMultiple at 1 the spacing counts in 240ths of a
  // line: 240 is single, 300 is 1.25 and 480 is double.
  static TParFormat Plain() {
    TParFormat format;
    for (int slot = 0; slot < kParSlotCount; ++slot) format[slot] = 0;
    format[psLineSpacing] = 240;
    format[psLineMultiple] = 1;
    format[psOutlineLevel] = 9;
    format[psTabs] = -1;
    return format;
  }
  static void Type(TValidationEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  TScriptedMessagePresenter Presenter;
};

TEST_F(ParFormatFormTest, TheBoxesShowAndChangeTheRecordByTheRules) {
  TParFormat format = Plain();
  format[psLeftIndent] = 1440;
  format[psFirstIndent] = -720;
  format[psLineSpacing] = 300;
  format[psSpaceBefore] = kAutoSpacing;
  format[psKeepNext] = 1;
  TParFormatForm form(nullptr, format, 0, 8640, 15840);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Paragraph Format"));
  // The box shows the leftmost edge of the paragraph and not the stored left indent: 1440 - 720 =
  // 720 twips, half an inch. The negative first indent appears as "Outdent" with a positive
  // amount.
  EXPECT_EQ(form.LIUpDnEdt->text(), QStringLiteral("0.5\""));
  EXPECT_EQ(form.FICmbBx->currentText(), QStringLiteral("Outdent"));
  EXPECT_EQ(form.FIUpDnEdt->text(), QStringLiteral("0.5\""));
  EXPECT_EQ(form.SpaceBeforeUpDnEdt->text(), QStringLiteral("Auto"));
  EXPECT_EQ(form.LineSpacingCmbBx->currentText(), QStringLiteral("Multiple"));
  EXPECT_TRUE(form.LineSpacingValUpDnEdt->text().startsWith(QStringLiteral("1.25")));
  form.Pages->setCurrentIndex(1);
  EXPECT_EQ(form.KeepWithNextChkBx->checkState(), Qt::Checked);
  EXPECT_FALSE(form.KeepWithNextChkBx->isTristate());
  form.Pages->setCurrentIndex(0);

  // "(none)" keeps the left box where it was.
  form.FICmbBx->setCurrentIndex(0);
  // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the test
  // sends it by hand to let the form take the choice over.
  emit form.FICmbBx->activated(0);
  // The box still reads 0.5", and with no outdent left to add to it the stored indent falls from
  // 1440 to 720.
  EXPECT_EQ(form.Result()[psLeftIndent], 720);
  EXPECT_EQ(form.Result()[psFirstIndent], 0);
  EXPECT_EQ(form.LIUpDnEdt->text(), QStringLiteral("0.5\""));
  // Space typed below zero is automatic, and so is the word.
  Type(form.SpaceAfterUpDnEdt, "-0.50");
  EXPECT_EQ(form.Result()[psSpaceAfter], kAutoSpacing);
  Type(form.SpaceAfterUpDnEdt, "12");
  // Spacing is typed in points even though lengths are in inches: 12 points at 20 twips each are
  // 240.
  EXPECT_EQ(form.Result()[psSpaceAfter], 240);
  Type(form.SpaceAfterUpDnEdt, "auto");
  EXPECT_EQ(form.Result()[psSpaceAfter], kAutoSpacing);
  // "Exactly" switches the edit to points.
  form.LineSpacingCmbBx->setCurrentIndex(4);
  emit form.LineSpacingCmbBx->activated(4);
  // An exact height is stored as a negative number of twips with psLineMultiple at 0, so one line
  // of 240 becomes exactly 12 points, and the 15 typed below becomes -300.
  EXPECT_EQ(form.Result()[psLineSpacing], -240);
  EXPECT_EQ(form.Result()[psLineMultiple], 0);
  Type(form.LineSpacingValUpDnEdt, "15");
  EXPECT_EQ(form.Result()[psLineSpacing], -300);
  form.AlignCmbBx->setCurrentIndex(3);
  emit form.AlignCmbBx->activated(3);
  EXPECT_EQ(form.Result()[psAlignment], 3);
  QTest::qWait(20);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/paragraph-format.png")));

  // Copy and Paste: the style and the list stay the dialog's.
  form.CopyFrmtBtn->click();
  ASSERT_TRUE(CopiedParaFormat.Present);
  // Differs from the copied format in style (3 against 0) and in alignment (0 against 3). After
  // pasting, the alignment must be the copied one and the style still its own.
  TParFormat other = Plain();
  other[psStyle] = 3;
  TParFormatForm second(nullptr, other, 0, 8640, 15840);
  ASSERT_TRUE(second.PasteFrmtBtn->isEnabled());
  second.PasteFrmtBtn->click();
  EXPECT_EQ(second.Result()[psAlignment], 3);
  EXPECT_EQ(second.Result()[psStyle], 3);
  EXPECT_EQ(second.AlignCmbBx->currentText(), QStringLiteral("Justified"));
}

TEST_F(ParFormatFormTest, OkStaysOpenOnAnInvalidNumberAndTheOutlineCanBeFixed) {
  TParFormat format = Plain();
  int clicks = 0;
  // Declared before it is assigned, because the lambda captures the variable by reference to queue
  // itself again.
  std::function<void()> answer;
  answer = [&] {
    auto* form = qobject_cast<TParFormatForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->OutlineLvlCmbBx->isEnabled());
    if (clicks == 0) Type(form->RIUpDnEdt, "99");  // wider than the text
    if (clicks == 1) Type(form->RIUpDnEdt, "0.25");
    ++clicks;
    form->DlgButtons()->Buttons[dbkOK]->Click();
    // The second pass is queued and not called directly, so it runs after this one has ended. It
    // finds a modal form only if the first OK left the dialog open.
    if (clicks < 2) QTimer::singleShot(0, answer);
  };
  // Queued before EditParaFormat is called, which blocks until the dialog closes; the first pass
  // then runs inside the dialog's event loop.
  QTimer::singleShot(0, answer);
  ASSERT_TRUE(EditParaFormat(format, pfOutlineFixed, 8640, 15840));
  EXPECT_EQ(clicks, 2);
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_NE(Presenter.Shown[0].Text.find("The number must be between"), std::string::npos);
  // Only the valid second entry arrives: 0.25 inch is 360 twips.
  EXPECT_EQ(format[psRightIndent], 360);
  EXPECT_EQ(format[psOutlineLevel], 9);
}

}  // namespace

namespace {

// "Set Undefined State" from a control's context menu: the line spacing box empties the rule
// and its amount together, the first-line box leaves the left indent where it stood.
TEST_F(ParFormatFormTest, SetUndefinedStateFromTheContextMenuEmptiesTheSlot) {
  TParFormat format = Plain();
  format[psLineSpacing] = 480;
  format[psLineMultiple] = 1;
  format[psLeftIndent] = 1440;
  format[psFirstIndent] = -720;
  TParFormatForm form(nullptr, format, pfPatterns, 8640, 15840);
  // 480 is twice 240, which the box names "Double" instead of showing a multiple of 2.
  ASSERT_EQ(form.LineSpacingCmbBx->currentText(), QStringLiteral("Double"));
  dialogtest::ChooseFromContextMenu(*form.LineSpacingCmbBx, "Set &Undefined State");
  EXPECT_EQ(form.Model().Format[psLineMultiple], kUndefined);
  EXPECT_EQ(form.Model().Format[psLineSpacing], kUndefined);
  EXPECT_EQ(form.LineSpacingCmbBx->currentIndex(), -1);
  EXPECT_TRUE(form.LineSpacingValUpDnEdt->text().isEmpty());

  dialogtest::ChooseFromContextMenu(*form.FICmbBx, "Set &Undefined State");
  EXPECT_EQ(form.Model().Format[psFirstIndent], kUndefined);
  EXPECT_EQ(form.FICmbBx->currentIndex(), -1);
  // The stored indent was 1440 and the box showed 1440 - 720 = 720. Once the first-line indent is
  // undefined there is nothing to add back, so the shown edge becomes the left indent and the text
  // in the box does not move.
  EXPECT_EQ(form.Model().Format[psLeftIndent], 720) << "the leftmost edge the box showed";
  EXPECT_EQ(form.LIUpDnEdt->text(), QStringLiteral("0.5\""));
}

}  // namespace
