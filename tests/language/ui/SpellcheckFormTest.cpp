// The spellcheck dialog's controls: the replacement edit steps through the suggestions with the
// list's keys, a click copies a suggestion, and the hints follow the edit.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "language/ui/SpellcheckForm.h"

namespace {

TEST(SpellcheckForm, TheListKeysTypedInTheReplacementMoveTheSuggestion) {
  TSpellcheckQuestion question;
  question.Language = 1033;
  question.Word = "teh";
  question.Proposed = "the";
  question.Suggestions = {"the", "tea", "ten", "eh"};
  TSpellcheckFormModel model(question);
  TSpellcheckForm form(nullptr, model);
  EXPECT_EQ(form.MisspeltWordEdt->text(), QStringLiteral("teh"));
  EXPECT_TRUE(form.MisspeltWordEdt->isReadOnly());
  EXPECT_EQ(form.RplcWithEdt->text(), QStringLiteral("the"));
  EXPECT_TRUE(form.ChangeBtn->isDefault());
  EXPECT_TRUE(form.AddToLexBtn->toolTip().isEmpty()) << "no dictionary";
  EXPECT_EQ(form.SuggestLstBx->currentRow(), 0) << "the list starts on the proposed replacement";

  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
  } steps[] = {{Qt::Key_Down, Qt::NoModifier, "tea"},
               {Qt::Key_End, Qt::ControlModifier, "eh"},    {Qt::Key_Up, Qt::NoModifier, "ten"},
               {Qt::Key_Home, Qt::ControlModifier, "the"},  {Qt::Key_PageDown, Qt::NoModifier, "eh"},
               {Qt::Key_Down, Qt::NoModifier, "eh"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Text);
    QTest::keyClick(form.RplcWithEdt, step.Key, step.Modifiers);
    EXPECT_EQ(form.RplcWithEdt->text(), QString::fromLatin1(step.Text));
    EXPECT_EQ(form.RplcWithEdt->selectedText(), QString::fromLatin1(step.Text)) << "selected, ready to be typed over";
    EXPECT_EQ(form.ChangeBtn->toolTip(),
              QStringLiteral("Replace current document occurrence of \"teh\" with \"%1\"").arg(QString::fromLatin1(step.Text)));
  }
  // Typing a replacement of one's own changes the hints too.
  form.RplcWithEdt->selectAll();
  QTest::keyClicks(form.RplcWithEdt, QStringLiteral("then"));
  EXPECT_EQ(form.ChangeAllBtn->toolTip(), QStringLiteral("Replace all document occurrences of \"teh\" with \"then\""));
  EXPECT_EQ(model.ReplacementText(), "then");
  // A click on a suggestion copies it.
  form.SuggestLstBx->setCurrentRow(1);
  EXPECT_EQ(form.RplcWithEdt->text(), QStringLiteral("tea"));
}

}  // namespace
