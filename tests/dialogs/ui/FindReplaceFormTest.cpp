// The Find / Replace window's controls: a pasted tab becomes "^t", "Use wildcards" unchecks and
// disables "Whole words" and gives the stored bit back when unchecked, the pages show their
// controls, "Less" forgets both format patterns, and the special-symbol menus offer the codes
// each box allows.
#include "dialogs/ui/FindReplaceForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "support/ScriptedFindHost.h"

namespace {

// The paste is sent as a real Ctrl+V key press to the box's line edit, so it runs through the
// edit's own key handling as a user's paste would. It needs the focus set first, and it replaces
// whatever the process-wide clipboard held.
TEST(FindReplaceForm, APastedTabBecomesCaretT) {
  TScriptedFindHost host;
  TFindReplaceForm form(nullptr, host);
  form.show();
  QLineEdit* edit = form.FindCmbBx->lineEdit();
  edit->setFocus();
  QApplication::clipboard()->setText("a\tb");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "a^tb");
  // The model is checked only after ReadBoxes, which takes the text of the boxes into it.
  form.ReadBoxes();
  EXPECT_EQ(form.Model().FindText, u"a^tb");
}

TEST(FindReplaceForm, WildcardsTakeWholeWordsAwayAndGiveItBack) {
  TScriptedFindHost host;
  TFindReplaceForm form(nullptr, host);
  // The state is set on the model directly, so UpdateControls has to bring the controls into line
  // before they are used.
  form.Model().SetMoreState(1);
  form.UpdateControls(true);
  form.show();
  form.WholeWordsChkBx->click();
  EXPECT_TRUE(form.Model().Options & foWholeWords);
  form.WildcardChkBx->click();
  EXPECT_FALSE(form.WholeWordsChkBx->isChecked());
  EXPECT_FALSE(form.WholeWordsChkBx->isEnabled());
  EXPECT_TRUE(form.Model().Options & foWholeWords) << "the stored bit stays";
  // WholeWords() gives the effective answer and the bit in Options the remembered one. With
  // wildcards on they differ: the bit is still set while WholeWords() is false, which is how the
  // second click can restore the check.
  EXPECT_FALSE(form.Model().WholeWords());
  form.WildcardChkBx->click();
  EXPECT_TRUE(form.WholeWordsChkBx->isChecked());
  EXPECT_TRUE(form.WholeWordsChkBx->isEnabled());
  form.DirectionCmbBx->setCurrentIndex(0);
  EXPECT_TRUE(form.Model().Backward());
}

TEST(FindReplaceForm, PagesMoreAndLess) {
  TScriptedFindHost host;
  TFindReplaceForm form(nullptr, host);
  form.ShowFindReplace(0, nullptr, false);
  EXPECT_FALSE(form.ReplaceCmbBx->isVisible());
  EXPECT_FALSE(form.RplcAllBtn->isVisible());
  EXPECT_FALSE(form.FindFmtChkBx->isVisible()) << "collapsed";
  form.PageControl->setCurrentIndex(1);
  EXPECT_EQ(form.Model().ActivePage, 1);
  EXPECT_TRUE(form.ReplaceCmbBx->isVisible());
  EXPECT_TRUE(form.RplcAllBtn->isVisible());
  // The height is taken after the switch to the Replace page, so the growth measured below comes
  // from "More" alone and not from the replace controls.
  const int collapsed = form.height();
  QTest::mouseClick(form.MoreLessSpdBtn, Qt::LeftButton);
  EXPECT_EQ(form.MoreLessSpdBtn->text(), "Less");
  EXPECT_GT(form.height(), collapsed);
  form.FindFmtChkBx->click();
  EXPECT_TRUE(form.FindFmtBar->isVisible());
  // One slot is defined in each pattern, so neither is empty before "Less" is clicked. Otherwise
  // the IsEmpty checks below would hold without anything having been cleared.
  form.Model().FindFormat.Char[csBold] = 1;
  form.RplcFmtChkBx->click();
  form.Model().ReplaceFormat.Char[csItalic] = 1;
  QTest::mouseClick(form.MoreLessSpdBtn, Qt::LeftButton);
  EXPECT_TRUE(form.Model().FindFormat.IsEmpty());
  EXPECT_TRUE(form.Model().ReplaceFormat.IsEmpty());
  EXPECT_FALSE(form.Model().FindFormatOn);
}

TEST(FindReplaceForm, SymbolMenusOfferWhatEachBoxAllows) {
  TScriptedFindHost host;
  TFindReplaceForm form(nullptr, host);
  form.ShowFindReplace(1, nullptr, false);
  QStringList find, replace;
  // True asks for the menu of the find box, false for that of the replace box. The lists are
  // compared by whole entries, so the ampersand that marks a mnemonic is part of the expected
  // text.
  for (QAction* a : form.SymbolMenu(true)->actions()) find << a->text();
  for (QAction* a : form.SymbolMenu(false)->actions()) replace << a->text();
  EXPECT_EQ(find.size(), 21);
  EXPECT_EQ(replace.size(), 13);
  EXPECT_EQ(find.front(), "&Paragraph End Mark");
  EXPECT_TRUE(find.contains("Any L&etter"));
  EXPECT_FALSE(find.contains("Clipboard Contents"));
  EXPECT_TRUE(replace.contains("Find What Text"));
  EXPECT_FALSE(replace.contains("&White Space"));
  form.FindCmbBx->lineEdit()->setText("ab");
  // With the cursor between the two letters, the first action inserts its code "^p" there: "ab"
  // becomes "a^pb". The text on both sides stays.
  form.FindCmbBx->lineEdit()->setCursorPosition(1);
  form.SymbolMenu(true)->actions()[0]->trigger();
  EXPECT_EQ(form.FindCmbBx->currentText(), "a^pb");
}

}  // namespace
