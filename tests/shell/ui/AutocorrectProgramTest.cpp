// AutoCorrect in the real program: text corrected as it is typed, the whole-document run answered
// through the pop-up, and the options from the Tools menu (pairs added and typed, Cancel bringing
// everything back, the question on OK, the spacing and language dialogs).
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Messages.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Par.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "document/AutoList.h"
#include "document/ParFormat.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "language/AutocorrectManager.h"
#include "language/ui/AutocorrectForm.h"
#include "language/ui/AutocorrectOptionsForm.h"
#include "language/ui/StringListEditForm.h"
#include "shell/CommandDispatcher.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;

class AutocorrectProgramTest : public TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    FSwitches = Options().Autocorrect;
    FSpecialSymbols = Options().View.SpecSymbols;
  }
  void TearDown() override {
    Options().Autocorrect = FSwitches;
    Options().View.SpecSymbols = FSpecialSymbols;
    TProgramTest::TearDown();
  }
  TAutocorrectOptions FSwitches;
  bool FSpecialSymbols = false;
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
  // Counts the times a window was hidden.
  struct THides : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Hide) ++Count;
      return false;
    }
  };
  struct TPopupAnswers {
    std::vector<int> Answers;
    std::vector<QString> Asked;
    std::function<void(TAutocorrectForm&)> Look;
    QTimer Timer;
    THides Hides;  // of the pop-up, since it first asked
    bool Watching = false;
    void Arm() {
      QObject::connect(&Timer, &QTimer::timeout, [this] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          auto* form = qobject_cast<TAutocorrectForm*>(window);
          if (!form || !form->isVisible() || !form->Buttons[0]->isEnabled()) continue;
          if (!Watching) {
            form->installEventFilter(&Hides);
            Watching = true;
          }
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

// Escape in the pop-up is its Cancel: the run ends with nothing changed and the pop-up goes
// (it used to hide and leave the run waiting for an answer).
TEST_F(AutocorrectProgramTest, EscapeInThePopupCancelsTheRun) {
  TDoc& doc = NewDocument();
  TypeParagraphs(doc, {"Say teh one."});
  bool asked = false;
  QTimer escape;
  QObject::connect(&escape, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TAutocorrectForm*>(window); form && form->isVisible() && form->Buttons[0]->isEnabled()) {
        asked = true;
        escape.stop();
        QTest::keyClick(form, Qt::Key_Escape);
        return;
      }
  });
  escape.start(20);
  bool ended = false;
  QTimer::singleShot(5000, [&] {
    if (!ended) ADD_FAILURE() << "the run still waits after Escape";
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TAutocorrectForm*>(window)) form->close();
  });
  RunWholeDocument();
  ended = true;
  escape.stop();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Text(doc, 0), u"Say teh one.") << "nothing changed";
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<TAutocorrectForm*>(window)) {
      EXPECT_FALSE(form->isVisible());
    }
  }
}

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
    if (answers.Asked.size() == 2) {
      EXPECT_EQ(answers.Hides.Count, 0) << "the pop-up stayed up between the questions";
    }
    if (answers.Asked.size() != 1) return;
    KeepPicture(form, "autocorrect-popup-program.png");
    // The run shows its progress in the status bar.
    EXPECT_EQ(MainForm().StatusMode(), 1);
    EXPECT_EQ(MainForm().GetStatusText(), "Performing AutoCorrect ...");
    // The pop-up's options button opens the language's AutoCorrect options over it; whatever
    // took the status bar meanwhile, the run's progress is back after them.
    WhenModal<TAutocorrectOptionsForm>([&](TAutocorrectOptionsForm& dialog) {
      options = true;
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("AutoCorrect Options: English (United States)"));
      MainForm().SetStatusText("Another message");
      MainForm().SetStatusMode(0);
      Click(dialog, dbkCancel);
    });
    ASSERT_TRUE(form.OptionsButton->isVisible());
    form.OptionsButton->click();
    EXPECT_TRUE(options);
    EXPECT_EQ(MainForm().StatusMode(), 1);
    EXPECT_EQ(MainForm().GetStatusText(), "Performing AutoCorrect ...");
  };
  answers.Arm();
  RunWholeDocument();
  answers.Timer.stop();
  EXPECT_EQ(answers.Hides.Count, 1) << "the pop-up went when the run ended";
  ASSERT_EQ(answers.Asked.size(), 2u) << "one question per kind of change";
  EXPECT_EQ(answers.Asked[0], QStringLiteral("Replace\n\"teh\" with\n\"the\""));
  EXPECT_EQ(answers.Asked[1], QStringLiteral("Capitalize first letter of sentence"));
  EXPECT_EQ(firstParagraphWhenAsked[0], u"Say teh one. the end.") << "the caret's paragraph comes first";
  EXPECT_EQ(Text(other, 0), u"Say the one. the end.");
  EXPECT_EQ(Text(other, 1), u"Say the two. the last. the very last.");
  EXPECT_EQ(LastMessage(), "AutoCorrect complete.\r2 change(s) made.");
  EXPECT_EQ(MainForm().StatusMode(), 0) << "the progress went with the run";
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
    int32_t Quotes = -1;     // the rule set's kind of quotes for the case, -1 its own
    const char* Font = nullptr;  // the paragraph's font (of the symbol character set), nullptr the document's
    const char* Before = "";     // in the paragraph before the typing, in its font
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
      // Quotes of every kind: single ones, the apostrophe before a year, the guillemets that
      // point inwards (which German sets close to the word).
      {1033, "Say 'hi'", u"Say \u2018hi\u2019", "", u"Say \u2018hi'"},
      {1033, "In '90 ", u"In \u201990 ", "", u"In \u201890 "},
      {0x0407, "Sag \"hi\"", u"Sag \u00BBhi\u00AB", "", u"Sag \u00BBhi\"", -1, 3},
      {0x040C, "Dis \"oui\"", u"Dis \u201Coui\u201D", "", u"Dis \u201Coui\"", -1, 0},
      // A word in a symbol font (as documents bring it: typing itself writes in the keyboard's
      // character set) is neither replaced, capitalised nor superscripted when a space is typed
      // after it; the same words in the document's font are.
      {1033, " ", u"teh ", "", nullptr, -1, -1, "Wingdings", "teh"},
      {1033, " ", u"On 21st ", "", nullptr, -1, -1, "Wingdings", "On 21st"},
      {1033, " ", u"TWo ", "", nullptr, -1, -1, "Wingdings", "TWo"},
      {1033, " ", u"The ", "", u"teh ", -1, -1, nullptr, "teh"},
      {1033, " ", u"On 21st ", ".....^^.", u"On 21st ", -1, -1, nullptr, "On 21st"},
      {1033, " ", u"Two ", "", u"TWo ", -1, -1, nullptr, "TWo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TDoc& doc = NewDocument();
    TAutocorrectLangOptions& rules = AutocorrectManager().GetLangOptions(c.Language);
    const int32_t flags = rules.Flags;
    const uint8_t quotes = rules.Quotes;
    if (c.FrenchFlags >= 0) rules.Flags = c.FrenchFlags;
    if (c.Quotes >= 0) rules.Quotes = static_cast<uint8_t>(c.Quotes);
    const int32_t font = c.Font ? FontManager->GetFontIndex(c.Font, 2, false) : kUndefined;
    if (c.Font) {
      ASSERT_GE(font, 0);
      ASSERT_EQ(FontManager->CharsetOf(font), 2) << "a font of the symbol character set";
    }
    // The empty paragraph in the case's language (and font), the caret in it.
    TPar& start = *doc.ParAt(0);
    start.AssignStream(nullptr, 0);
    start.AppendRecord(csLanguage, c.Language);
    if (c.Font) start.AppendRecord(csFont, font);
    ASSERT_TRUE(start.AppendText(c.Before));
    start.AppendRecord(rcSpecialChar, ccParMark);
    const int32_t before = static_cast<int32_t>(std::strlen(c.Before));
    SetCaretPos(doc, TDocPos{0, before, 0, 0}, cmDeselect);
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
    rules.Quotes = quotes;
    if (&c == &cases[6]) KeepPicture(MainForm(), "autocorrect-typing-fraction.png");
    if (c.Font) KeepPicture(MainForm(), "autocorrect-typing-symbol-font.png");
    EXPECT_EQ(Text(doc), std::u16string(c.Result));
    const std::string plain(Text(doc).size(), '.');
    EXPECT_EQ(Scripts(doc), *c.Scripts ? std::string(c.Scripts) : plain);
    if (c.Font) {
      // The words kept their font.
      const TPar& par = *doc.ParAt(0);
      for (int32_t i = 0; i < before; ++i) {
        TCharFormat attrs;
        par.CharAttrsAt(i, attrs);
        EXPECT_EQ(attrs[csFont], font) << "character " << i;
      }
    }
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

TEST_F(AutocorrectProgramTest, FrenchSignsGetTheirNoBreakSpaceInAWholeDocumentRun) {
  // Spacing is settled by whole-document runs only (typing leaves spaces as typed): the run
  // asks, with the special symbols shown, Accept keeps the no-break space, one Undo takes it back.
  struct Case {
    const char* Typed;
    const char16_t* Asked;
    const char16_t* Result;
  };
  const Case cases[] = {
      {"Un mot!", u"Add missing space(s)", u"Un mot\u00A0!"},
      {"Un mot !", u"Replace ordinary space\nwith nonbreaking space", u"Un mot\u00A0!"},
      {"Un mot ?", u"Replace ordinary space\nwith nonbreaking space", u"Un mot\u00A0?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The special symbols show for the run, whether they were shown before or not, and are as
    // they were after it.
    const bool shown = &c != &cases[0];
    Options().View.SpecSymbols = shown;
    TDoc& doc = NewDocument();
    TPar& start = *doc.ParAt(0);
    start.AssignStream(nullptr, 0);
    start.AppendRecord(csLanguage, 0x040C);
    start.AppendRecord(rcSpecialChar, ccParMark);
    SetCaretPos(doc, TDocPos{0, 0, 0, 0}, cmDeselect);
    TypeParagraphs(doc, {c.Typed});
    const std::u16string typed = Text(doc);
    ASSERT_EQ(typed, QString::fromUtf8(c.Typed).toStdU16String()) << "typed as it stands";
    TPopupAnswers answers;
    answers.Answers = {aaAccept};
    bool symbolsDuringRun = false;
    answers.Look = [&](TAutocorrectForm&) { symbolsDuringRun = Options().View.SpecSymbols; };
    answers.Arm();
    RunWholeDocument();
    answers.Timer.stop();
    ASSERT_EQ(answers.Asked.size(), 1u);
    EXPECT_TRUE(symbolsDuringRun);
    EXPECT_EQ(Options().View.SpecSymbols, shown);
    EXPECT_EQ(answers.Asked[0], QString::fromStdU16String(c.Asked));
    EXPECT_EQ(Text(doc), std::u16string(c.Result));
    EXPECT_EQ(LastMessage(), "AutoCorrect complete.\r1 change(s) made.");
    PressInDocument(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(doc), typed);
  }
}

// A square PNG of side pixels (96 to the inch) in the folder.
std::filesystem::path SquarePicture(const std::filesystem::path& folder, int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 200));
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  const std::filesystem::path file = folder / ("square-" + std::to_string(side) + ".png");
  EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
  return file;
}

TEST_F(AutocorrectProgramTest, ASmallPictureBeforeTheTextBecomesTheBulletOfAList) {
  // A picture inserted from the Insert menu, then the text, then Enter: a picture of at most an
  // inch each way, followed by a letter directly or after a space, becomes the bullet of a list
  // (the new paragraph carries it too); a larger one stays where it is.
  struct Case {
    int Side;            // pixels, 96 to the inch
    const char* Typed;   // after the picture
    bool List;
  };
  const Case cases[] = {{16, " Item", true}, {16, "Item", true}, {96, " Item", true}, {97, " Item", false},
                        {16, " -", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Side) + " \"" + c.Typed + "\"");
    TDoc& doc = NewDocument();
    const std::filesystem::path file = SquarePicture(home.Path(), c.Side);
    bool chosen = false;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
      chosen = true;
      testsupport::AcceptFileDialogWith(dialog, file.string());
    });
    QAction* insert = MainMenuItem(3600);
    ASSERT_NE(insert, nullptr);
    insert->trigger();
    for (int i = 0; i < 200 && doc.ParAt(0)->CharCount() < 2; ++i) QTest::qWait(20);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(doc.ParAt(0)->CharCodes().Data()[0], ccPicture);
    auto* inserted = dynamic_cast<TDocPicture*>(GetObjectAt(doc, TDocPos{0, 0, 0, 0}));
    ASSERT_NE(inserted, nullptr);
    std::vector<uint8_t> insertedData;
    ASSERT_TRUE(inserted->Image && inserted->Image->ReadData(insertedData));
    Type(doc, c.Typed);
    PressInDocument(Qt::Key_Return, Qt::NoModifier);
    const int32_t handle = doc.ParAt(0)->Format[psList];
    if (!c.List) {
      EXPECT_TRUE(handle == 0 || !IsDefined(handle));
      EXPECT_EQ(doc.ParAt(0)->CharCodes().Data()[0], ccPicture) << "the picture stays";
      continue;
    }
    ASSERT_TRUE(handle != 0 && IsDefined(handle));
    const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(handle));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsBulletLevel(0));
    const TDocPicture* bullet = list->Level(0).BulletPicture;
    ASSERT_NE(bullet, nullptr);
    std::vector<uint8_t> bulletData;
    ASSERT_TRUE(bullet->Image && bullet->Image->ReadData(bulletData));
    EXPECT_EQ(bulletData, insertedData) << "the bullet is the typed picture";
    EXPECT_EQ(Text(doc, 0), u"Item") << "the picture and its space went";
    EXPECT_EQ(doc.ParAt(1)->Format[psList], handle) << "the new paragraph carries the list";
    if (c.Side == 16 && *c.Typed == ' ') KeepPicture(MainForm(), "autocorrect-picture-bullet.png");
    // One Undo brings back what was typed: the picture, its space and the text, no list.
    PressInDocument(Qt::Key_Z, Qt::ControlModifier);
    const int32_t undone = doc.ParAt(0)->Format[psList];
    EXPECT_TRUE(undone == 0 || !IsDefined(undone));
    EXPECT_EQ(doc.ParAt(0)->CharCodes().Data()[0], ccPicture);
    EXPECT_EQ(Text(doc, 0).substr(1), QString::fromUtf8(c.Typed).toStdU16String());
  }
}

TEST_F(AutocorrectProgramTest, ABulletRepeatedAfterALineBreakLeavesTheParagraphAsTyped) {
  // Bullets typed line by line inside one paragraph (Shift+Enter between them) stay text; a
  // bullet that starts only the first line still makes the list.
  struct Case {
    const char* First;
    const char* Second;
    bool List;
  };
  const Case cases[] = {{"* Apples", "* Pears", false}, {"* Apples", "and pears", true},
                        {"* Apples", "*Pears", true}, {"> Apples", "> Pears", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.First) + " / " + c.Second);
    TDoc& doc = NewDocument();
    Type(doc, c.First);
    PressInDocument(Qt::Key_Return, Qt::ShiftModifier);
    Type(doc, c.Second);
    ASSERT_EQ(doc.ParCount(), 1) << "one paragraph so far";
    const TPar& typed = *doc.ParAt(0);
    ASSERT_TRUE(std::find(typed.CharCodes().Data(), typed.CharCodes().Data() + typed.CharCount(), ccLineBreak) !=
                typed.CharCodes().Data() + typed.CharCount());
    PressInDocument(Qt::Key_Return, Qt::NoModifier);
    const int32_t handle = doc.ParAt(0)->Format[psList];
    EXPECT_EQ(handle != 0 && IsDefined(handle), c.List);
    if (!c.List) {
      EXPECT_EQ(Text(doc, 0).substr(0, 2), QString::fromUtf8(c.First).left(2).toStdU16String());
    }
  }
}

TEST_F(AutocorrectProgramTest, ASymbolFromTheSymbolWindowBecomesTheBulletInItsFontAndAttributes) {
  // A private-use character of a symbol font, inserted bold from Insert > Symbol, then a space,
  // the text and Enter: the bullet is that character in that font, bold.
  TDoc& doc = NewDocument();
  PressInDocument(Qt::Key_B, Qt::ControlModifier);
  QAction* item = MainMenuItem(3580);
  ASSERT_NE(item, nullptr);
  item->trigger();
  QApplication::processEvents();
  TInsertSymbolForm* window = InsertSymbolFormIfAny();
  ASSERT_NE(window, nullptr);
  const int font = window->FontCmbBx->findText(QStringLiteral("OpenSymbol"));
  ASSERT_GE(font, 0);
  window->FontCmbBx->setCurrentIndex(font);
  QApplication::processEvents();
  const std::vector<char16_t>& chars = window->CharMap->Grid.Chars();
  const auto privateUse = std::find_if(chars.begin(), chars.end(), [](char16_t c) { return c >= 0xE000 && c <= 0xF8FF; });
  ASSERT_NE(privateUse, chars.end()) << "the font has private-use characters";
  const char16_t sign = *privateUse;
  window->CodeEdt->setText(QString::number(int(sign)));
  ASSERT_EQ(window->CharMap->Grid.CurrentCode(), sign);
  QTest::mouseDClick(window->CharMap, Qt::LeftButton, {}, window->CharMap->CellRect(window->CharMap->Grid.Current()).center());
  QApplication::processEvents();
  window->CloseBtn->click();
  QApplication::processEvents();
  ASSERT_EQ(Text(doc), std::u16string(1, sign));
  Type(doc, " Item");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  const int32_t handle = doc.ParAt(0)->Format[psList];
  ASSERT_TRUE(handle != 0 && IsDefined(handle));
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(handle));
  ASSERT_NE(list, nullptr);
  const TListLevel& level = list->Level(0);
  EXPECT_EQ(level.LevelText, std::u16string(1, sign));
  ASSERT_TRUE(IsDefined(level.CharFormat[csFont]));
  EXPECT_EQ(FontManager->Font(level.CharFormat[csFont]).Name, "OpenSymbol");
  EXPECT_EQ(level.CharFormat[csBold], 1) << "the bullet keeps the character's attributes";
  EXPECT_EQ(Text(doc, 0), u"Item");
  EXPECT_EQ(doc.ParAt(1)->Format[psList], handle);
  KeepPicture(MainForm(), "autocorrect-symbol-bullet.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(doc, 0), std::u16string(1, sign) + u" Item");
  const int32_t undone = doc.ParAt(0)->Format[psList];
  EXPECT_TRUE(undone == 0 || !IsDefined(undone));
}

TEST_F(AutocorrectProgramTest, TheCharacterOfASymbolFieldBecomesABulletInTheFieldsFont) {
  // A document whose paragraph starts with a SYMBOL field (as word processors write a bullet
  // typed from a symbol font), a tab and the text: Enter at its end makes the field's character
  // the bullet, drawn in the font the field names.
  const std::filesystem::path source = home.Path() / "sources" / "symbol-field.rtf";
  std::filesystem::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source,
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}\n"
                              "\\pard {\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt\\f1\\'b7}}"
                              "\\tab Apples\\par\n}\n");
  TDoc* opened = OpenCopyWithCtrlO(source);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  ASSERT_GT(doc.FieldCount(), 0);
  const std::u16string typed = Text(doc, 0);
  ASSERT_EQ(typed.size(), 8u) << "the field's character, the tab and the word";
  SetCaretPos(doc, TDocPos{0, static_cast<int32_t>(typed.size()), 0, 0}, cmDeselect);
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  const int32_t handle = doc.ParAt(0)->Format[psList];
  ASSERT_TRUE(handle != 0 && IsDefined(handle));
  const TListLevel& level = doc.ListOfHandle(static_cast<uint32_t>(handle))->Level(0);
  EXPECT_EQ(level.LevelText, typed.substr(0, 1));
  ASSERT_TRUE(IsDefined(level.CharFormat[csFont]));
  EXPECT_EQ(FontManager->Font(level.CharFormat[csFont]).Name, "Symbol");
  EXPECT_EQ(Text(doc, 0), u"Apples");
  KeepPicture(MainForm(), "autocorrect-symbol-field-bullet.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(doc, 0), typed);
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

// The exception lists, the file extensions and a changed pair, edited from the options dialog's
// buttons, rule what is typed next.
TEST_F(AutocorrectProgramTest, ExceptionsExtensionsAndAReplacedPairAreEditedFromTheOptions) {
  TDoc& doc = NewDocument();
  TAutocorrectLangOptions& english = AutocorrectManager().GetLangOptions(1033);
  TAutocorrectLangOptions kept(9);
  kept.Assign(english);
  // Adds the entry in the list editor that the button opens; refused entries are tried first.
  const auto addThrough = [this](QAbstractButton* button, const char* caption, const std::vector<const char*>& refused,
                             const char* entry) {
    bool shown = false;
    WhenModal<TStringListEditForm>([&](TStringListEditForm& list) {
      shown = true;
      EXPECT_EQ(list.windowTitle(), QString::fromUtf8(caption));
      for (const char* text : refused) {
        list.EntryEdit->clear();
        QTest::keyClicks(list.EntryEdit, QString::fromUtf8(text));
        EXPECT_FALSE(list.AddButton->isEnabled()) << text;
      }
      list.EntryEdit->clear();
      QTest::keyClicks(list.EntryEdit, QString::fromUtf8(entry));
      ASSERT_TRUE(list.AddButton->isEnabled()) << entry;
      QTest::mouseClick(list.AddButton, Qt::LeftButton);
      EXPECT_EQ(list.ItemList->findItems(QString::fromUtf8(entry), Qt::MatchFixedString).size(), 1);
      list.accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown) << caption;
  };
  RunOptions([&](TAutocorrectOptionsForm& form) {
    addThrough(form.OtherExBtn, "AutoCorrect Exceptions", {}, "teh");
    // After an abbreviation that ends a sentence only; no other sign inside it.
    addThrough(form.CapSentExceptBtn, "AutoCorrect Exceptions", {"abc", "a", "a,b."}, "abc.");
    addThrough(form.FileExtsBtn, "Supported File Extensions", {".qqz"}, "qqz");
    // A pair given another replacement.
    QTest::keyClicks(form.RplcEdt, QStringLiteral("(tm)"));
    EXPECT_FALSE(form.AddBtn->isEnabled()) << "the pair exists";
    form.WithEdt->setText(QStringLiteral("TM"));
    ASSERT_TRUE(form.RplcBtn->isEnabled());
    QTest::mouseClick(form.RplcBtn, Qt::LeftButton);
    EXPECT_FALSE(form.RplcBtn->isEnabled()) << "the list holds the pair as edited";
    Click(form, dbkOK);
  });
  const std::vector<AnsiString>& extensions = Options().Autocorrect.FileExts;
  EXPECT_NE(std::find(extensions.begin(), extensions.end(), "qqz"), extensions.end());
  Type(doc, "A teh abc. lower (tm) ");
  EXPECT_EQ(Text(doc), u"A teh abc. lower TM ");
  english.Assign(kept);
}

// Spanish has no built-in ordinals: the options offer the user's list, and an ending added there
// is superscripted as it is typed.
TEST_F(AutocorrectProgramTest, SpanishOrdinalsAreTheUsersListFromTheOptions) {
  TDoc& doc = NewDocument();
  TPar& start = *doc.ParAt(0);
  start.AssignStream(nullptr, 0);
  start.AppendRecord(csLanguage, 0x0C0A);
  start.AppendRecord(rcSpecialChar, ccParMark);
  SetCaretPos(doc, TDocPos{0, 0, 0, 0}, cmDeselect);
  TAutocorrectLangOptions& spanish = AutocorrectManager().GetLangOptions(0x0C0A);
  TAutocorrectLangOptions kept(10);
  kept.Assign(spanish);
  bool listed = false;
  RunOptions([&](TAutocorrectOptionsForm& form) {
    EXPECT_EQ(form.windowTitle().left(21), QStringLiteral("AutoCorrect Options: "));
    ASSERT_TRUE(form.OrdinalBtn->isVisible());
    EXPECT_FALSE(form.OrdinalChkBx->isEnabled()) << "no ordinals yet";
    EXPECT_TRUE(form.MoreOptBtn->isVisible()) << "Spanish has its language flag";
    WhenModal<TStringListEditForm>([&](TStringListEditForm& list) {
      listed = true;
      EXPECT_EQ(list.windowTitle(), QStringLiteral("AutoCorrect Ordinals"));
      QTest::keyClicks(list.EntryEdit, QStringLiteral("2do"));
      QTest::mouseClick(list.AddButton, Qt::LeftButton);
      list.accept();
    });
    QTest::mouseClick(form.OrdinalBtn, Qt::LeftButton);
    EXPECT_TRUE(form.OrdinalChkBx->isEnabled()) << "ordinals to format now";
    Click(form, dbkOK);
  });
  EXPECT_TRUE(listed);
  Type(doc, "el 2do ");
  ASSERT_EQ(Text(doc), u"El 2do ");
  TCharFormat digit, ending;
  doc.ParAt(0)->CharAttrsAt(3, digit);
  doc.ParAt(0)->CharAttrsAt(4, ending);
  EXPECT_NE(digit[csVertPos], 1);
  EXPECT_EQ(ending[csVertPos], 1) << "the ending is superscripted";
  spanish.Assign(kept);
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

namespace {

// What a person sees of the document: every paragraph's characters with the attributes that
// AutoCorrect changes (raised or lowered, links) and whether it is a list paragraph.
std::string Seen(TDoc& doc) {
  std::string seen;
  for (int32_t p = 0; p <= doc.StoryEnd(stMain); ++p) {
    TPar* par = doc.ParAt(p);
    if (!par) continue;
    par->BuildUnicodeText();
    for (int32_t i = 0; i + 1 < par->CharCount(); ++i) {
      TCharFormat attrs;
      par->CharAttrsAt(i, attrs);
      seen += QString(QChar(par->UnicodeChars()[i])).toStdString();
      seen += attrs[csVertPos] == 1 ? "^" : attrs[csVertPos] == 2 ? "_" : "";
      seen += attrs[csUnderline] == 1 ? "~" : "";
    }
    const int32_t list = par->Format[psList];
    seen += list != 0 && IsDefined(list) ? " [list]\n" : "\n";
  }
  return seen;
}

// The count a whole-document run reports is the number of changes it made: over a text with
// every kind of change, each question of the pop-up shows the document changed (nothing is asked
// about a change that changes nothing), and the message counts exactly the changes accepted.
TEST_F(AutocorrectProgramTest, AWholeDocumentRunCountsTheChangesItMade) {
  TDoc& doc = NewDocument();
  TypeParagraphs(doc, {"Say  teh one,THe end.  the next starts here and hELLO again.",
                       "He said \"hi\" in '90 on 1st of 1/2 at www.example.com today",
                       "1. First item"});
  std::string before = Seen(doc);
  std::vector<std::string> unchanged;
  TPopupAnswers answers;
  answers.Answers = std::vector<int>(40, aaAccept);
  bool pictures = false;
  answers.Look = [&](TAutocorrectForm& form) {
    // The speed buttons show the toolbar's pictures.
    pictures = !form.OptionsButton->icon().isNull() && !form.AddExceptionButton->icon().isNull();
    const std::string now = Seen(doc);
    if (now == before) unchanged.push_back(form.Description->text().toStdString());
    before = now;
  };
  answers.Arm();
  RunWholeDocument();
  answers.Timer.stop();
  EXPECT_TRUE(pictures);
  EXPECT_TRUE(unchanged.empty()) << "asked about a change that changed nothing: " << unchanged.front();
  EXPECT_EQ(LastMessage(), "AutoCorrect complete.\r" + std::to_string(answers.Asked.size()) + " change(s) made.");
  // Every kind of change was met; the quotes are described by their style.
  const auto asked = [&](const char* text) {
    return std::find(answers.Asked.begin(), answers.Asked.end(), QString::fromUtf8(text)) != answers.Asked.end();
  };
  EXPECT_TRUE(asked("Replace\n\"teh\" with\n\"the\""));
  EXPECT_TRUE(asked("Correct two initial capitals"));
  EXPECT_TRUE(asked("Correct accidental use of CAPS LOCK key"));
  EXPECT_TRUE(asked("Capitalize first letter of sentence"));
  EXPECT_TRUE(asked("\"Straight\" quote\nReplace with \u201Ccurly\u201D quote"));
  EXPECT_TRUE(asked("Replace straight '\nwith curly \u2019"));
  EXPECT_TRUE(asked("Spare space(s) or tab(s) - Remove"));
  EXPECT_TRUE(asked("Add missing space(s)"));
  EXPECT_TRUE(asked("Ordinal - Format abbreviation with superscript"));
  EXPECT_TRUE(asked("Fraction - Format with super/sub script (\u00BD)"));
  EXPECT_TRUE(asked("Format hyperlink"));
  EXPECT_TRUE(asked("Replace manual bulleting or numbering with automatic"));
}

}  // namespace

namespace {

// The options' character map button shows the toolbar's picture of the character map.
TEST_F(AutocorrectProgramTest, TheOptionsCharacterMapButtonShowsItsToolbarPicture) {
  NewDocument();
  bool picture = false;
  RunOptions([&](TAutocorrectOptionsForm& form) {
    picture = !form.CharMapSpdBtn->icon().isNull();
    Click(form, dbkCancel);
  });
  EXPECT_TRUE(picture);
}

}  // namespace

