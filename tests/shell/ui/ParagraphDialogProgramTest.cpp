// The Paragraph Format dialog reached with Ctrl+Shift+G in the real program, its controls used as
// a person uses them: alignment, outline level, indents with an outdent, spacing with "Auto",
// line spacing, the flow boxes; Default asked and refused; Copy, then Paste in the next opening
// over another paragraph.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/MeasureUnits.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ParFormatForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"

namespace {

using namespace programtest;

class ParagraphDialogProgramTest : public TProgramTest {
protected:
  ParagraphDialogProgramTest() : TProgramTest(1000, 700) {}

};

TEST_F(ParagraphDialogProgramTest, EveryControlReachesTheParagraphAndCopyPastesIntoTheNextOpening) {
  TypeInDocument("First paragraph");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  TypeInDocument("Second paragraph");
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  bool shown = false;
  WhenModal<TParFormatForm>([&](TParFormatForm& form) {
    shown = true;
    EXPECT_EQ(form.HelpTopic(), 10000);
    EXPECT_FALSE(form.PasteFrmtBtn->isEnabled());
    ChooseItem(form.AlignCmbBx, 3);
    ChooseItem(form.OutlineLvlCmbBx, 2);
    // The leftmost edge at 1 inch and a half-inch amount made an outdent: the left box keeps
    // the leftmost edge and the body moves right by the outdent.
    TypeInto(form.LIUpDnEdt, LengthText(1440));
    TypeInto(form.RIUpDnEdt, LengthText(360));
    TypeInto(form.FIUpDnEdt, LengthText(720));
    EXPECT_EQ(form.FICmbBx->currentText(), QStringLiteral("Indent")) << "an amount typed with no choice indents";
    ChooseItem(form.FICmbBx, 2);
    EXPECT_EQ(form.LIUpDnEdt->text().left(LengthText(1440).size()), LengthText(1440));
    // Space before typed below zero is automatic; after, 6 points.
    TypeInto(form.SpaceBeforeUpDnEdt, QStringLiteral("auto"));
    TypeInto(form.SpaceAfterUpDnEdt, QStringLiteral("6"));
    // Exactly 15 points.
    ChooseItem(form.LineSpacingCmbBx, 4);
    TypeInto(form.LineSpacingValUpDnEdt, QStringLiteral("15"));
    for (QCheckBox* box : {form.ContextSpaceChkBx, form.KeepWithNextChkBx, form.KeepIntactChkBx, form.PageBreakChkBx,
                           form.DontHyphChkBx})
      box->click();
    const bool widows = form.WidowOrphanChkBx->isChecked();
    form.WidowOrphanChkBx->click();
    QApplication::processEvents();
    KeepPicture(form, "paragraph-dialog.png");
    presenter.Click(mbkNo);
    form.DefBtn->click();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].Text.find("default"), std::string::npos) << presenter.Shown[0].Text;
    form.CopyFrmtBtn->click();
    EXPECT_TRUE(form.PasteFrmtBtn->isEnabled());
    form.DlgButtons()->Buttons[dbkOK]->Click();
    EXPECT_EQ(form.Result()[psWidowControl], widows ? 0 : 1);
  });
  PressInDocument(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(shown);
  const TParFormat& first = ActiveDocument().ParAt(0)->Format;
  EXPECT_EQ(first[psAlignment], 3);
  EXPECT_EQ(first[psOutlineLevel], 1);
  EXPECT_EQ(first[psLeftIndent], 2160);
  EXPECT_EQ(first[psFirstIndent], -720);
  EXPECT_EQ(first[psRightIndent], 360);
  EXPECT_EQ(first[psSpaceBefore], -20);
  EXPECT_EQ(first[psSpaceAfter], 120);
  EXPECT_EQ(first[psLineSpacing], -300);
  EXPECT_EQ(first[psLineMultiple], 0);
  for (int slot : {psNoSpaceSameStyle, psKeepNext, psKeepTogether, psPageBreakBefore, psNoHyphenation})
    EXPECT_EQ(first[slot], 1) << "slot " << slot;
  EXPECT_NE(ActiveDocument().ParAt(1)->Format[psAlignment], 3) << "only the caret's paragraph";

  // The second paragraph takes the copied format through Paste.
  PressInDocument(Qt::Key_End, Qt::ControlModifier);
  shown = false;
  WhenModal<TParFormatForm>([&](TParFormatForm& form) {
    shown = true;
    ASSERT_TRUE(form.PasteFrmtBtn->isEnabled());
    form.PasteFrmtBtn->click();
    EXPECT_EQ(form.AlignCmbBx->currentIndex(), 3);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  PressInDocument(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(shown);
  const TParFormat& pasted = ActiveDocument().ParAt(1)->Format;
  for (int slot : {psAlignment, psLeftIndent, psFirstIndent, psRightIndent, psSpaceBefore, psSpaceAfter, psLineSpacing,
                   psLineMultiple, psKeepNext, psKeepTogether, psPageBreakBefore, psWidowControl, psNoHyphenation})
    EXPECT_EQ(pasted[slot], first[slot]) << "slot " << slot;
  EXPECT_NE(pasted[psOutlineLevel], 1) << "Paste never brings the outline level";
}

}  // namespace
