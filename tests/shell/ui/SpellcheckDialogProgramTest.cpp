// The spellcheck dialog in the running program: F7 asks about each misspelling in turn; Change
// replaces the word, Add puts the word into a user dictionary made on the way (after the
// capitalisation question for a word with a capital), Ignore All passes the word for the rest
// of the run; the dictionary's words are still known after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "core/Messages.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/ui/AdjustWordCaseForm.h"
#include "language/ui/SpellcheckForm.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

using namespace programtest;

namespace {

class SpellcheckDialogProgramTest : public TProgramTest {
protected:
  SpellcheckDialogProgramTest() : TProgramTest(1000, 700) {}

  static std::string Text(TDoc& doc) {
    const TPar& par = *doc.ParAt(0);
    std::string text;
    for (int32_t i = 0; i < par.CharCount(); ++i) {
      const auto c = static_cast<char>(par.CharCodes().Data()[i]);
      if (c >= ' ') text += c;
    }
    return text;
  }
  static bool Known(const char* word) {
    TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true);
    return spellchecker && spellchecker->CheckSpelling(word, nullptr, 1033, nullptr, true) == crCorrect;
  }
};

TEST_F(SpellcheckDialogProgramTest, F7AsksAboutEachWordAndChangeIgnoreAllAndAddAct) {
  if (DocDispatcherInstance()->DocCount() == 0) DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  QTest::keyClicks(&surface, QStringLiteral("teh wrod blarg Zorblax blarg"));
  QApplication::processEvents();
  ASSERT_FALSE(Known("teh"));

  std::vector<std::string> asked;
  bool caseAsked = false;
  const auto answer = [&](const char* shot, auto act) {
    WhenModal<TSpellcheckForm>([&asked, shot, act](TSpellcheckForm& form) {
      asked.push_back(form.MisspeltWordEdt->text().toStdString());
      if (shot) KeepPicture(form, shot);
      act(form);
    });
  };
  // Each answer arms the watch for the next dialog.
  answer("spellcheck-dialog.png", [&](TSpellcheckForm& form) {
    EXPECT_EQ(form.ChangeBtn->toolTip().toStdString(),
              "Replace current document occurrence of \"teh\" with \"" + form.RplcWithEdt->text().toStdString() + "\"");
    EXPECT_FALSE(form.LexCmbBx->isEnabled()) << "no user dictionary yet";
    form.RplcWithEdt->setText(QStringLiteral("the"));
    answer(nullptr, [&](TSpellcheckForm& second) {
      answer(nullptr, [&](TSpellcheckForm& third) {
        answer(nullptr, [&](TSpellcheckForm& fourth) {
          WhenModal<TAdjustWordCaseForm>([&caseAsked](TAdjustWordCaseForm& question) {
            caseAsked = true;
            EXPECT_TRUE(question.Buttons[1]->isChecked()) << "capitalised is offered first";
            KeepPicture(question, "spellcheck-word-case.png");
            question.accept();
          });
          QTest::mouseClick(fourth.AddToLexBtn, Qt::LeftButton);
        });
        QTest::mouseClick(third.IgnoreAllBtn, Qt::LeftButton);
      });
      QTest::mouseClick(second.AddToLexBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form.ChangeBtn, Qt::LeftButton);
  });
  presenter.Click(mbkYes);  // create a dictionary for "wrod"
  presenter.Click(mbkOK);   // the report at the end
  PressInDocument(Qt::Key_F7, Qt::NoModifier);
  for (int i = 0; i < 500 && asked.size() < 4; ++i) QTest::qWait(20);

  EXPECT_EQ(asked, (std::vector<std::string>{"teh", "wrod", "blarg", "Zorblax"}));
  EXPECT_TRUE(caseAsked);
  EXPECT_EQ(Text(doc), "the wrod blarg Zorblax blarg") << "the second blarg is passed over";
  EXPECT_TRUE(Known("wrod"));
  EXPECT_TRUE(Known("Zorblax"));
  EXPECT_TRUE(Known("blarg"));
  bool reported = false;
  for (const TMessageRequest& shown : presenter.Shown)
    reported |= shown.Text.find("Spellchecking complete") != std::string::npos;
  EXPECT_TRUE(reported);

  RestartWithSettings();
  EXPECT_TRUE(Known("wrod")) << "the dictionary is read again";
  EXPECT_TRUE(Known("Zorblax"));
  EXPECT_FALSE(Known("blarg")) << "Ignore All lasts one run";
}

}  // namespace
