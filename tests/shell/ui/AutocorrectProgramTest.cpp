// AutoCorrect in the real program: text corrected as it is typed, the whole-document run answered
// through the pop-up, and the options from the Tools menu (pairs added and typed, Cancel bringing
// everything back, the question on OK, the spacing and language dialogs).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Messages.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "document/AutoList.h"
#include "document/ParFormat.h"
#include "editing/CaretMoves.h"
#include "editing/TextQueries.h"
#include "language/AutocorrectManager.h"
#include "language/ui/AutocorrectForm.h"
#include "language/ui/AutocorrectOptionsForm.h"
#include "shell/CommandDispatcher.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;

class AutocorrectProgramTest : public TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    FSwitches = Options().Autocorrect;
  }
  void TearDown() override {
    Options().Autocorrect = FSwitches;
    TProgramTest::TearDown();
  }
  TAutocorrectOptions FSwitches;
  // The main menu's item of the command (the menus' states brought up to date).
  static QAction* MainMenuItem(int32_t command) {
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu()) {
        emit menu->aboutToShow();
        if (QAction* found = MenuActionOf(*menu, command)) return found;
      }
    return nullptr;
  }
  // A dialog closes on a later pass of its own loop; the passes are run here, bounded.
  static void UntilClosed(QWidget& form) {
    for (int i = 0; i < 50 && form.isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
  }
  static void Click(TStdDlgForm& form, uint8_t kind) {
    form.DlgButtons()->Buttons[kind]->Click();
    UntilClosed(form);
  }
  TDoc& NewDocument() {
    EXPECT_TRUE(DocDispatcherInstance()->NewDocumentQuietly());
    QApplication::processEvents();
    return ActiveDocument();
  }
  static void Type(TDoc& doc, const char* text) {
    QWidget& surface = DocFormWidgetOf(doc)->Surface();
    surface.setFocus();
    QTest::keyClicks(&surface, QString::fromUtf8(text));
    QApplication::processEvents();
  }
  // The paragraph's characters without its mark, the no-break space as U+00A0.
  static std::u16string Text(TDoc& doc, int32_t par = 0) {
    TPar* paragraph = doc.ParAt(par);
    if (!paragraph) return {};
    paragraph->BuildUnicodeText();
    std::u16string text(paragraph->UnicodeChars(), static_cast<size_t>(paragraph->CharCount() - 1));
    std::replace(text.begin(), text.end(), char16_t(12), char16_t(0x00A0));
    return text;
  }
  // Runs the Tools menu's "AutoCorrect options" with the dialog answered by act.
  void RunOptions(const std::function<void(TAutocorrectOptionsForm&)>& act) {
    QAction* item = MainMenuItem(860);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << "the options are built";
    bool shown = false;
    WhenModal<TAutocorrectOptionsForm>([&](TAutocorrectOptionsForm& form) {
      shown = true;
      act(form);
    });
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
  }
  // Answers the correction pop-up of a whole-document run as a person does: each time it asks
  // (its buttons enabled), the next answer's button is clicked, after look ran on what it shows;
  // Cancel once the answers run out, so the run always ends. Stopped once its run is over.
  struct TPopupAnswers {
    std::vector<int> Answers;
    std::vector<QString> Asked;
    std::function<void(TAutocorrectForm&)> Look;
    QTimer Timer;
    void Arm() {
      QObject::connect(&Timer, &QTimer::timeout, [this] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          auto* form = qobject_cast<TAutocorrectForm*>(window);
          if (!form || !form->isVisible() || !form->Buttons[0]->isEnabled()) continue;
          Asked.push_back(form->Description->text());
          if (Look) Look(*form);
          const int answer = Asked.size() <= Answers.size() ? Answers[Asked.size() - 1] : int(aaCancel);
          form->Buttons[answer - 1]->click();
          return;
        }
      });
      Timer.start(20);
    }
  };
  // Runs Tools > AutoCorrect (850) from the main menu.
  static void RunWholeDocument() {
    QAction* item = MainMenuItem(850);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
  }
  void TypeParagraphs(TDoc& doc, const std::vector<const char*>& paragraphs) {
    // Typed as they stand: no correction while typing.
    Options().Autocorrect.AsYouType = false;
    QWidget& surface = DocFormWidgetOf(doc)->Surface();
    surface.setFocus();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      if (i > 0) QTest::keyClick(&surface, Qt::Key_Return);
      QTest::keyClicks(&surface, QString::fromUtf8(paragraphs[i]));
    }
    QApplication::processEvents();
    Options().Autocorrect.AsYouType = true;
  }
  std::string LastMessage() const { return presenter.Shown.empty() ? std::string() : presenter.Shown.back().Text; }
};

TEST_F(AutocorrectProgramTest, AWholeDocumentRunAsksThroughThePopupAndUndoesInOneStep) {
  TDoc& doc = NewDocument();
  // Nothing to correct: the completion message with no change, and no pop-up.
  TypeParagraphs(doc, {"Nothing to correct here."});
  TPopupAnswers none;
  none.Arm();
  RunWholeDocument();
  none.Timer.stop();
  EXPECT_TRUE(none.Asked.empty());
  EXPECT_EQ(LastMessage(), "AutoCorrect complete.\r0 change(s) made.");

  // Two paragraphs, the caret in the second: it is processed first, then the first. Accept All
  // on a replacement word takes its other places without asking; Reject All on the capital at a
  // sentence's start stops every later change of that case.
  TDoc& other = NewDocument();
  TypeParagraphs(other, {"Say teh one. the end.", "Say teh two. the last. the very last."});
  SetCaretPos(other, TDocPos{1, 3, 0, 0}, cmDeselect);
  std::vector<std::u16string> firstParagraphWhenAsked;
  TPopupAnswers answers;
  answers.Answers = {aaAcceptAll, aaRejectAll};
  bool options = false;
  answers.Look = [&](TAutocorrectForm& form) {
    firstParagraphWhenAsked.push_back(Text(other, 0));
    if (answers.Asked.size() != 1) return;
    KeepPicture(form, "autocorrect-popup-program.png");
    // The pop-up's options button opens the language's AutoCorrect options over it.
    WhenModal<TAutocorrectOptionsForm>([&](TAutocorrectOptionsForm& dialog) {
      options = true;
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("AutoCorrect Options: English (United States)"));
      Click(dialog, dbkCancel);
    });
    ASSERT_TRUE(form.OptionsButton->isVisible());
    form.OptionsButton->click();
    EXPECT_TRUE(options);
  };
  answers.Arm();
  RunWholeDocument();
  answers.Timer.stop();
  ASSERT_EQ(answers.Asked.size(), 2u) << "one question per kind of change";
  EXPECT_EQ(answers.Asked[0], QStringLiteral("Replace\n\"teh\" with\n\"the\""));
  EXPECT_EQ(answers.Asked[1], QStringLiteral("Capitalize first letter of sentence"));
  EXPECT_EQ(firstParagraphWhenAsked[0], u"Say teh one. the end.") << "the caret's paragraph comes first";
  EXPECT_EQ(Text(other, 0), u"Say the one. the end.");
  EXPECT_EQ(Text(other, 1), u"Say the two. the last. the very last.");
  EXPECT_EQ(LastMessage(), "AutoCorrect complete.\r2 change(s) made.");
  // One Undo takes the whole run back.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(other, 0), u"Say teh one. the end.");
  EXPECT_EQ(Text(other, 1), u"Say teh two. the last. the very last.");

  // Cancel stops the run, keeps what was accepted before and shows no message.
  const size_t messages = presenter.Shown.size();
  SetCaretPos(other, TDocPos{1, 3, 0, 0}, cmDeselect);
  TPopupAnswers cancel;
  cancel.Answers = {aaAccept, aaCancel};
  cancel.Arm();
  RunWholeDocument();
  cancel.Timer.stop();
  EXPECT_EQ(cancel.Asked.size(), 2u);
  EXPECT_EQ(presenter.Shown.size(), messages);
  EXPECT_EQ(Text(other, 1), u"Say the two. the last. the very last.");
  EXPECT_EQ(Text(other, 0), u"Say teh one. the end.");
  // The pop-up is gone and the program takes input again.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Per character of the first paragraph: '^' superscript, '_' subscript, '/' italic, '.' plain.
std::string Scripts(TDoc& doc) {
  const TPar& par = *doc.ParAt(0);
  std::string marks;
  for (int32_t i = 0; i + 1 < par.CharCount(); ++i) {
    TCharFormat attrs;
    par.CharAttrsAt(i, attrs);
    marks += attrs[csVertPos] == 1 ? '^' : attrs[csVertPos] == 2 ? '_' : attrs[csItalic] == 1 ? '/' : '.';
  }
  return marks;
}

TEST_F(AutocorrectProgramTest, TypedTextIsCorrectedAsItIsTypedAndOneUndoTakesTheCorrectionBack) {
  struct Case {
    int32_t Language;
    const char* Typed;  // '|' types the letters after it with Caps Lock on (until the next '|')
    const char16_t* Result;
    const char* Scripts;   // "" when all plain
    const char16_t* Undone;  // after one Undo: what was typed before the last correction; nullptr when nothing changed
    int32_t FrenchFlags = -1;
  };
  const Case cases[] = {
      {1033, "Say teh ", u"Say the ", "", u"Say teh "},
      {1033, "Say Teh ", u"Say The ", "", u"Say Teh "},
      {1033, "Say TEH ", u"Say THE ", "", u"Say TEH "},
      {1033, "Say (c)", u"Say \u00A9", "", u"Say (c)"},  // the closing parenthesis ends the candidate
      {1033, "On 21st ", u"On 21st ", ".....^^.", u"On 21st "},
      {1033, "On 11st ", u"On 11st ", "", nullptr},
      {1033, "Take 1/2 ", u"Take 1/2 ", ".....^/_.", u"Take 1/2 "},
      {1033, "Take 0/5 ", u"Take 0/5 ", "", nullptr},
      {1033, "Take 1/2x ", u"Take 1/2x ", "", nullptr},
      {1033, "|hELLO| ", u"Hello ", "", u"hELLO "},
      {1033, "Say \"hi\"", u"Say \u201Chi\u201D", "", u"Say \u201Chi\""},
      {0x0407, "Sag \"hi\"", u"Sag \u201Ehi\u201C", "", u"Sag \u201Ehi\""},
      {0x040C, "Dis \"oui\"", u"Dis \u00AB\u00A0oui\u00A0\u00BB", "", u"Dis \u00AB\u00A0oui\""},
      {0x040C, "Un 12345 ", u"Un 12345 ", "", nullptr},
      {0x040C, "Un 12345 ", u"Un 12\u00A0345 ", "", u"Un 12345 ", 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TDoc& doc = NewDocument();
    TAutocorrectLangOptions& rules = AutocorrectManager().GetLangOptions(c.Language);
    const int32_t flags = rules.Flags;
    if (c.FrenchFlags >= 0) rules.Flags = c.FrenchFlags;
    // The empty paragraph in the case's language (and font), the caret in it.
    TPar& start = *doc.ParAt(0);
    start.AssignStream(nullptr, 0);
    start.AppendRecord(csLanguage, c.Language);
    start.AppendRecord(rcSpecialChar, ccParMark);
    SetCaretPos(doc, TDocPos{0, 0, 0, 0}, cmDeselect);
    QWidget& surface = DocFormWidgetOf(doc)->Surface();
    surface.setFocus();
    bool capsLock = false;
    for (const char* p = c.Typed; *p; ++p) {
      if (*p == '|') {
        capsLock = !capsLock;
        continue;
      }
      const QChar ch = QLatin1Char(*p);
      // With Caps Lock on a letter key gives a capital without Shift and a small letter with it.
      const bool shift = ch.isLetter() ? (ch.isUpper() != capsLock) : false;
      const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
      QTest::sendKeyEvent(QTest::Press, &surface, Qt::Key(key), QString(ch), shift ? Qt::ShiftModifier : Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, &surface, Qt::Key(key), QString(ch), shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QApplication::processEvents();
    rules.Flags = flags;
    if (&c == &cases[6]) KeepPicture(MainForm(), "autocorrect-typing-fraction.png");
    EXPECT_EQ(Text(doc), std::u16string(c.Result));
    const std::string plain(Text(doc).size(), '.');
    EXPECT_EQ(Scripts(doc), *c.Scripts ? std::string(c.Scripts) : plain);
    if (c.Undone) {
      PressInDocument(Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Text(doc), std::u16string(c.Undone)) << "one Undo takes the correction back";
      EXPECT_EQ(Scripts(doc), std::string(Text(doc).size(), '.'));
    }
  }
}

TEST_F(AutocorrectProgramTest, ATypedBulletOrNumberBecomesAListWhenEnterIsTyped) {
  TDoc& doc = NewDocument();
  // A paragraph's list handle, 0 for none (the slot may be undefined).
  const auto handleOf = [](TDoc& in, int32_t par) {
    const int32_t handle = in.ParAt(par) ? in.ParAt(par)->Format[psList] : 0;
    return IsDefined(handle) ? handle : 0;
  };
  const auto listOf = [&](int32_t par) { return handleOf(doc, par); };
  // "- item" and Enter: the replacement list made the hyphen an en dash as it was typed; Enter
  // makes a bulleted list whose bullet is that dash, and the new paragraph carries it.
  Type(doc, "- Item");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  ASSERT_NE(listOf(0), 0);
  const TAutoList* bullets = doc.ListOfHandle(static_cast<uint32_t>(listOf(0)));
  ASSERT_NE(bullets, nullptr);
  EXPECT_TRUE(bullets->IsBulletLevel(0));
  EXPECT_EQ(bullets->Level(0).LevelText, u"\u2013");
  EXPECT_EQ(Text(doc, 0), u"Item") << "the typed bullet and its space went";
  EXPECT_EQ(listOf(1), listOf(0));
  KeepPicture(MainForm(), "autocorrect-bulleted.png");
  // One Undo brings back what was typed.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(listOf(0), 0);

  // "1. Item" and Enter: a numbered list from 1.
  TDoc& numbers = NewDocument();
  const auto numberedListOf = [&](int32_t par) { return handleOf(numbers, par); };
  Type(numbers, "1. Item");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  const int32_t first = numberedListOf(0);
  ASSERT_NE(first, 0);
  const TAutoList* list = numbers.ListOfHandle(static_cast<uint32_t>(first));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsNumberedLevel(0));
  EXPECT_EQ(list->Level(0).StartValue, 1);
  EXPECT_EQ(numberedListOf(1), first);
  // The new paragraph leaves the list (the numbering button); "3. next" there starts nothing,
  // while "2. next" in the paragraph after it continues the list (1 and one paragraph of it).
  CommandDispatcher().ExecuteCommand(9321);
  QApplication::processEvents();
  ASSERT_EQ(numberedListOf(1), 0);
  Type(numbers, "3. Next");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(numberedListOf(1), 0);
  Type(numbers, "2. Next");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(numberedListOf(2), first);
  EXPECT_EQ(Text(numbers, 2), u"Next");
  KeepPicture(MainForm(), "autocorrect-numbered.png");
}

TEST_F(AutocorrectProgramTest, APairAddedInTheOptionsCorrectsTheNextTypedWord) {
  TDoc& doc = NewDocument();
  RunOptions([&](TAutocorrectOptionsForm& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("AutoCorrect Options: English (United States)"));
    // English has its own ordinals and no language flags.
    EXPECT_FALSE(form.OrdinalBtn->isVisible());
    EXPECT_FALSE(form.MoreOptBtn->isVisible());
    EXPECT_TRUE(form.OrdinalChkBx->isEnabled());
    QTest::keyClicks(form.RplcEdt, QStringLiteral("qzx"));
    QTest::keyClicks(form.WithEdt, QStringLiteral("quiz"));
    ASSERT_TRUE(form.AddBtn->isEnabled());
    QTest::mouseClick(form.AddBtn, Qt::LeftButton);
    EXPECT_FALSE(form.AddBtn->isEnabled());
    ASSERT_NE(form.RplcLstBx->currentItem(), nullptr);
    EXPECT_EQ(form.RplcLstBx->currentItem()->text(), QStringLiteral("qzx\tquiz"));
    // The Smart Space Management dialog from its button; Cancel there changes nothing.
    bool rules = false;
    WhenModal<TAutocorrectRulesForm>([&](TAutocorrectRulesForm& spacing) {
      rules = true;
      EXPECT_EQ(spacing.windowTitle(), QStringLiteral("Smart Space Management"));
      EXPECT_TRUE(spacing.TwoSpacesChkBx->isChecked());
      EXPECT_FALSE(spacing.RightAdjEdt->text().contains(QLatin1Char('!'))) << "no space before ! in English";
      KeepPicture(spacing, "autocorrect-smart-spaces.png");
      spacing.RightAdjEdt->setText(spacing.RightAdjEdt->text() + QStringLiteral(" !"));
      Click(spacing, dbkCancel);
    });
    QTest::mouseClick(form.RulesBtn, Qt::LeftButton);
    EXPECT_TRUE(rules);
    KeepPicture(form, "autocorrect-options.png");
    Click(form, dbkOK);
  });
  EXPECT_TRUE(AutocorrectManager().GetLangOptions(1033).SepR[static_cast<uint8_t>('!')])
      << "the cancelled spacing change was not kept";
  Type(doc, "A qzx ");
  EXPECT_EQ(Text(doc), u"A quiz ");
}

TEST_F(AutocorrectProgramTest, CancelBringsBackThePairsAndOkAsksAboutAPairNotAdded) {
  NewDocument();
  const std::vector<AnsiString> before = AutocorrectManager().GetLangOptions(1033).RplcTxt;
  const bool fractions = Options().Autocorrect.ScriptFract;
  RunOptions([&](TAutocorrectOptionsForm& form) {
    // A pair deleted, the built-in pairs restored after the question, a switch changed.
    const int copyright = AutocorrectManager().GetLangOptions(1033).IndexOfLeft("(c)");
    ASSERT_GE(copyright, 0);
    QTest::mouseClick(form.RplcLstBx->viewport(), Qt::LeftButton, {},
                      form.RplcLstBx->visualItemRect(form.RplcLstBx->item(copyright)).center());
    EXPECT_EQ(form.RplcEdt->text(), QStringLiteral("(c)"));
    EXPECT_EQ(form.WithEdt->text(), QStringLiteral("\u00A9"));
    QTest::mouseClick(form.DelBtn, Qt::LeftButton);
    EXPECT_LT(AutocorrectManager().GetLangOptions(1033).IndexOfLeft("(c)"), 0);
    presenter.Click(mbkNo);
    QTest::mouseClick(form.RestoreBtn, Qt::LeftButton);
    ASSERT_FALSE(presenter.Shown.empty());
    EXPECT_EQ(presenter.Shown.back().Text, "Do you want to restore the default \"Replace With\" pairs?");
    EXPECT_LT(AutocorrectManager().GetLangOptions(1033).IndexOfLeft("(c)"), 0) << "No restores nothing";
    form.FractChkBx->click();
    EXPECT_NE(Options().Autocorrect.ScriptFract, fractions) << "a switch takes effect at once";
    // OK with a pair typed but not added asks first; No keeps the dialog open.
    form.RplcEdt->clear();
    QTest::keyClicks(form.RplcEdt, QStringLiteral("zzq"));
    presenter.Click(mbkNo);
    form.DlgButtons()->Buttons[dbkOK]->Click();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(presenter.Shown.back().Text,
              "Are you sure that you want close this dialog without adding \"zzq\" to the list?");
    Click(form, dbkCancel);
  });
  EXPECT_EQ(AutocorrectManager().GetLangOptions(1033).RplcTxt, before);
  EXPECT_EQ(Options().Autocorrect.ScriptFract, fractions);
}

TEST_F(AutocorrectProgramTest, TheLanguageFlagsOfFrenchAreThreeCheckBoxes) {
  // The language-flags dialog as the options dialog of French opens it.
  TAutocorrectLangOptions& french = AutocorrectManager().GetLangOptions(0x040C);
  const int32_t flags = french.Flags;
  bool shown = false;
  WhenModal<TLangSpecificFlagsForm>([&](TLangSpecificFlagsForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("AutoCorrect - Additional Options"));
    ASSERT_EQ(form.ChkLstBx->count(), 3);
    EXPECT_EQ(form.ChkLstBx->item(1)->text(), QStringLiteral("Separate thousands with spaces"));
    EXPECT_EQ(form.ChkLstBx->item(1)->checkState(), Qt::Unchecked);
    form.ChkLstBx->item(1)->setCheckState(Qt::Checked);
    KeepPicture(form, "autocorrect-language-flags.png");
    Click(form, dbkOK);
  });
  TAutocorrectLangOptions copy(12);
  copy.Assign(french);
  TAutocorrectOptions switches = Options().Autocorrect;
  TAutocorrectOptionsForm options(&MainForm(), french, switches, "", {});
  EXPECT_TRUE(options.MoreOptBtn->isVisibleTo(&options));
  EXPECT_FALSE(options.OrdinalBtn->isVisibleTo(&options));
  options.MoreOptBtn->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(french.Flags, flags | 2);
  french.Assign(copy);
}

}  // namespace
