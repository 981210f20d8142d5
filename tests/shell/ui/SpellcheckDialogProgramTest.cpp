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
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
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
#include "document/view/DocView.h"
#include "editing/TextQueries.h"
#include "language/SpellMarks.h"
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
  // The added words are in the dictionary's file at once, while the program still runs.
  {
    TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true);
    ASSERT_NE(spellchecker, nullptr);
    ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
    const std::string written = testsupport::ReadFileBytes(spellchecker->EditableLexicons[0].FileName);
    EXPECT_NE(written.find("wrod\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Zorblax\r\n"), std::string::npos) << written;
  }
  bool reported = false;
  for (const TMessageRequest& shown : presenter.Shown)
    reported |= shown.Text.find("Spellchecking complete") != std::string::npos;
  EXPECT_TRUE(reported);

  RestartWithSettings();
  EXPECT_TRUE(Known("wrod")) << "the dictionary is read again";
  EXPECT_TRUE(Known("Zorblax"));
  EXPECT_FALSE(Known("blarg")) << "Ignore All lasts one run";
}

// Each question of F7 shows its word: the word (or the doubled pair) is selected in the
// document and scrolled into view while the dialog asks, the caption names the language, the
// label says what is wrong, the list starts on the proposed replacement or says that there is
// none, and the status bar shows the run's progress.
TEST_F(SpellcheckDialogProgramTest, EachQuestionShowsItsWordSelectedAndInView) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\lang1033\\fs24 ";
  for (int i = 0; i < 60; ++i) rtf += "The house stands here and the garden is green.\\par ";
  rtf += "A teeh word.\\par ";
  for (int i = 0; i < 60; ++i) rtf += "The house stands here and the garden is green.\\par ";
  rtf += "Then the the end of qxzqxzqxzv.\\par }";
  const std::filesystem::path file = home / "long.rtf";
  testsupport::WriteFileBytes(file, rtf);
  ASSERT_TRUE(DocDispatcherInstance()->OpenDocumentFile(file, 7, 1));
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  ASSERT_NE(doc.ParAt(121), nullptr) << "the whole text is loaded";

  struct Seen {
    std::string Word, Caption, Label, Selected;
    bool InView = false, ListEnabled = true, Progress = false;
    QStringList Items;
    int Current = -1;
    std::string Replacement, StatusText;
  };
  std::vector<Seen> seen;
  std::function<void(TSpellcheckForm&)> respond = [&](TSpellcheckForm& form) {
    Seen s;
    s.Word = form.MisspeltWordEdt->text().toStdString();
    s.Caption = form.windowTitle().toStdString();
    s.Label = form.MisspeltWordLbl->text().toStdString();
    TDocRange range{};
    doc.Edit.Selection.GetBounds(range);
    if (const TPar* par = doc.ParAt(range.Start.Par); par && range.Start.Par == range.End.Par)
      for (int32_t i = range.Start.Char; i < range.End.Char; ++i)
        s.Selected += static_cast<char>(par->CharCodes().Data()[i]);
    TDocView* view = FirstView(doc);
    s.InView = view && view->IsRangeVisible(range);
    s.ListEnabled = form.SuggestLstBx->isEnabled();
    for (int i = 0; i < form.SuggestLstBx->count(); ++i) s.Items << form.SuggestLstBx->item(i)->text();
    s.Current = form.SuggestLstBx->currentRow();
    s.Replacement = form.RplcWithEdt->text().toStdString();
    s.Progress = MainForm().ProgressBar().isVisible();
    s.StatusText = MainForm().GetStatusText();
    seen.push_back(s);
    if (seen.size() < 5) QObject::connect(&form, &QObject::destroyed, [&] { WhenModal<TSpellcheckForm>(respond); });
    QTest::mouseClick(seen.size() < 5 ? form.IgnoreBtn : form.CancelBtn, Qt::LeftButton);
  };
  WhenModal<TSpellcheckForm>(respond);
  presenter.Click(mbkOK);  // the report at the end
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  PressInDocument(Qt::Key_F7, Qt::NoModifier);
  for (int i = 0; i < 500 && seen.size() < 3; ++i) QTest::qWait(20);

  ASSERT_EQ(seen.size(), 3u);
  const std::string words[] = {"teeh", "the the", "qxzqxzqxzv"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(seen[i].Word, words[i]);
    EXPECT_EQ(seen[i].Selected, words[i]) << "the word asked about is the one selected";
    EXPECT_TRUE(seen[i].InView) << "and it is scrolled into view";
    EXPECT_EQ(seen[i].Caption, "Spellcheck - English (United States)");
    EXPECT_EQ(seen[i].Label, i == 1 ? "&Doubled words:" : "&Missing from the dictionary:");
    EXPECT_TRUE(seen[i].Progress) << "the run shows its progress";
    EXPECT_EQ(seen[i].StatusText, "Spellchecking ...");
  }
  // A misspelling with suggestions starts on the proposed one; a doubled pair offers the word.
  ASSERT_FALSE(seen[0].Items.isEmpty());
  EXPECT_TRUE(seen[0].ListEnabled);
  EXPECT_EQ(seen[0].Current, 0);
  EXPECT_EQ(seen[0].Items[0].toStdString(), seen[0].Replacement);
  EXPECT_EQ(seen[1].Items, QStringList{QStringLiteral("the")});
  EXPECT_EQ(seen[1].Replacement, "the");
  // Without suggestions the list is greyed and says so.
  EXPECT_FALSE(seen[2].ListEnabled);
  EXPECT_EQ(seen[2].Items, QStringList{QStringLiteral("(no suggestions)")});
  EXPECT_EQ(seen[2].Replacement, "");
  EXPECT_FALSE(MainForm().ProgressBar().isVisible()) << "the progress goes with the run";
  // The run ends where it began, in view.
  EXPECT_EQ(doc.Edit.Caret.Par, 0);
  EXPECT_EQ(doc.Edit.Caret.Char, 0);
  TDocView* view = FirstView(doc);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsRangeVisible(TDocRange{TDocPos{0, 0, 0, 0}, TDocPos{0, 3, 0, 0}})) << "the first word shows";
}

// Typed words that the English dictionaries know are never underlined, long derived words among
// them; a misspelling typed with them is.
TEST_F(SpellcheckDialogProgramTest, CorrectLongWordsAreNotUnderlinedWhileTyping) {
  if (DocDispatcherInstance()->DocCount() == 0) DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  const std::string typed = "Internationalization needs interoperability and wrongg subtypes ";
  QTest::keyClicks(&surface, QString::fromStdString(typed));
  const auto marked = [&] {
    std::vector<std::string> words;
    const TPar& par = *doc.ParAt(0);
    if (const TSpellMarks* marks = FindParSpellMarks(par))
      for (int32_t m = 0; m < marks->Count; ++m) {
        const TSpellMarkRecord record = marks->At(m);
        if (record.Colour == kMisspeltColour) words.push_back(typed.substr(record.Start, record.End - record.Start));
      }
    return words;
  };
  for (int i = 0; i < 250 && marked().empty(); ++i) QTest::qWait(20);
  EXPECT_EQ(marked(), std::vector<std::string>{"wrongg"});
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
