// The spellcheck dialog in the running program: F7 asks about each misspelling in turn; Change
// replaces the word, Add puts the word into a user dictionary made on the way (after the
// capitalisation question for a word with a capital), Ignore All passes the word for the rest
// of the run; the dictionary's words are still known after a restart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "shell/CommandDispatcher.h"
#include "language/ui/AdjustWordCaseForm.h"
#include "language/ui/SpellcheckForm.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "window/ui/DocFormWidget.h"
#include "support/TestSupport.h"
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
  QTest::keyClicks(&surface, QStringLiteral("Some teeh wrod blarg Zorblax blarg"));
  QApplication::processEvents();
  ASSERT_EQ(Text(doc), "Some teeh wrod blarg Zorblax blarg") << "typed as it stands";
  ASSERT_FALSE(Known("teeh"));

  std::vector<std::string> asked;
  int caseAsked = 0;
  // The capitalisation question for the word with a capital (answered however often it comes).
  std::function<void(TAdjustWordCaseForm&)> answerCase = [&](TAdjustWordCaseForm& question) {
    // The next watch is armed once this dialog is gone, so that it never meets this one.
    if (++caseAsked < 4)
      QObject::connect(&question, &QObject::destroyed, [&] { WhenModal<TAdjustWordCaseForm>(answerCase); });
    EXPECT_TRUE(question.Buttons[1]->isChecked()) << "capitalised is offered first";
    KeepPicture(question, "spellcheck-word-case.png");
    question.accept();
  };
  WhenModal<TAdjustWordCaseForm>(answerCase);
  // Each dialog is answered by the word it shows, and arms the watch for the next one; a word
  // the test does not expect cancels the run.
  std::function<void(TSpellcheckForm&)> respond = [&](TSpellcheckForm& form) {
    const std::string word = form.MisspeltWordEdt->text().toStdString();
    asked.push_back(word);
    if (asked.size() < 8)
      QObject::connect(&form, &QObject::destroyed, [&] { WhenModal<TSpellcheckForm>(respond); });
    if (word == "teeh") {
      KeepPicture(form, "spellcheck-dialog.png");
      EXPECT_EQ(form.ChangeBtn->toolTip().toStdString(),
                "Replace current document occurrence of \"teeh\" with \"" + form.RplcWithEdt->text().toStdString() + "\"");
      EXPECT_FALSE(form.LexCmbBx->isEnabled()) << "no user dictionary yet";
      form.RplcWithEdt->setText(QStringLiteral("the"));
      QTest::mouseClick(form.ChangeBtn, Qt::LeftButton);
    } else if (word == "wrod" || word == "Zorblax") {
      QTest::mouseClick(form.AddToLexBtn, Qt::LeftButton);
    } else if (word == "blarg") {
      QTest::mouseClick(form.IgnoreAllBtn, Qt::LeftButton);
    } else {
      QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    }
  };
  WhenModal<TSpellcheckForm>(respond);
  presenter.Click(mbkYes);  // create a dictionary for "wrod"
  presenter.Click(mbkOK);   // the report at the end
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  PressInDocument(Qt::Key_F7, Qt::NoModifier);
  for (int i = 0; i < 500 && asked.size() < 4; ++i) QTest::qWait(20);

  EXPECT_EQ(asked, (std::vector<std::string>{"teeh", "wrod", "blarg", "Zorblax"}));
  EXPECT_EQ(caseAsked, 1);
  EXPECT_EQ(Text(doc), "Some the wrod blarg Zorblax blarg") << "the second blarg is passed over";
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

// The commands' clock while the offer test runs (it outlives the test: the program's timers read
// it until the program has shut down).
uint32_t gOfferTicks = 0;

// A document in a language without a spellchecker: once the background check has met its words
// and the user stays away for five seconds, the idle work offers the language's spellchecker,
// once in the run, whatever the answer; Yes names the package that holds its dictionary.
TEST_F(SpellcheckDialogProgramTest, AfterFiveIdleSecondsALanguageWithoutSpellcheckerIsOfferedOnce) {
  gOfferTicks = 1000000;
  CommandDispatcher().SetClock([] { return gOfferTicks; });
  CommandDispatcher().MarkUserAction();
  ASSERT_FALSE(SpellcheckManager().HasSpellchecker(1045)) << "the test needs a language without a dictionary";
  const std::filesystem::path file = home / "polish.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\lang1045\\fs28 "
                                    "Dzisiaj jest bardzo ladna pogoda w miescie\\par }");
  ASSERT_TRUE(DocDispatcherInstance()->OpenDocumentFile(file, 7, 1));
  const auto offers = [this] {
    int count = 0;
    for (const TMessageRequest& shown : presenter.Shown)
      count += shown.Text.find("No spellchecker is installed for language") != std::string::npos;
    return count;
  };
  presenter.Click(mbkYes);
  presenter.Click(mbkOK);
  // Four idle seconds are not enough.
  for (int i = 0; i < 40; ++i) {
    gOfferTicks += 100;
    QTest::qWait(10);
  }
  EXPECT_EQ(offers(), 0) << "idle for four seconds only";
  // The user stays away: a second passes between two looks at the event loop.
  for (int i = 0; i < 400 && offers() == 0; ++i) {
    gOfferTicks += 1000;
    QTest::qWait(10);
  }
  ASSERT_EQ(offers(), 1);
  const TMessageRequest& question = *std::find_if(presenter.Shown.begin(), presenter.Shown.end(), [](const TMessageRequest& m) {
    return m.Text.find("No spellchecker is installed") != std::string::npos;
  });
  EXPECT_EQ(RichMessagePlainText(question.Text),
            "No spellchecker is installed for language Polish (Poland).\r\rWould you like to download and install it now?");
  EXPECT_EQ(question.DlgType, mtConfirmation);
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_NE(presenter.Shown[1].Text.find("\"hunspell-pl\""), std::string::npos) << presenter.Shown[1].Text;
  // Later idle rounds, and another document in the same language, ask nothing more.
  const std::filesystem::path second = home / "polish2.rtf";
  testsupport::WriteFileBytes(second, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\lang1045 Kot i pies\\par }");
  ASSERT_TRUE(DocDispatcherInstance()->OpenDocumentFile(second, 7, 1));
  for (int i = 0; i < 60; ++i) {
    gOfferTicks += 1000;
    QTest::qWait(10);
  }
  EXPECT_EQ(offers(), 1) << "offered once in the run";
  EXPECT_EQ(presenter.Shown.size(), 2u);
  EXPECT_NE(std::find(OfferedLanguages().begin(), OfferedLanguages().end(), 1045), OfferedLanguages().end());
}

}  // namespace

namespace {

// The spelling status panel's menu offers "Clear Ignored Words" only while words are ignored;
// choosing it makes an ignored word misspelt again.
TEST_F(SpellcheckDialogProgramTest, ClearIgnoredWordsFromTheSpellingPanelsMenu) {
  if (DocDispatcherInstance()->DocCount() == 0) DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true);
  ASSERT_NE(spellchecker, nullptr);
  QMenu* menu = MainForm().GetPopupMenu("STATBAR_SPLCHCK");
  ASSERT_NE(menu, nullptr);
  const auto clearItem = [&]() -> QAction* {
    MainForm().UpdateMenu(*menu, false);
    for (QAction* action : menu->actions())
      if (action->data().toInt() == 814) return action;
    return nullptr;
  };
  ASSERT_NE(clearItem(), nullptr);
  EXPECT_FALSE(clearItem()->isVisible()) << "nothing ignored yet";
  ASSERT_FALSE(Known("blarg"));
  spellchecker->IgnoreWord("blarg");
  ASSERT_TRUE(Known("blarg"));
  QAction* clear = clearItem();
  ASSERT_TRUE(clear->isVisible());
  ASSERT_TRUE(clear->isEnabled());
  EXPECT_EQ(clear->text().toStdString(), "Clear I&gnored Words");
  clear->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(Known("blarg"));
  EXPECT_FALSE(clearItem()->isVisible());
}

}  // namespace
