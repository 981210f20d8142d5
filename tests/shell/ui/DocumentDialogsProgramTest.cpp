// The page-numbering format, hyphenation and envelope commands in the real program: each opens
// its dialog, the choices made there change the active document as one undo step, and the
// manual hyphenation dialog offers the words of the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/DataLocations.h"
#include "core/Options.h"
#include "core/OptionBlocks.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/MessageServices.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/CustomizeHyphForm.h"
#include "dialogs/ui/EnvelopeForm.h"
#include "dialogs/ui/HyphOptForm.h"
#include "dialogs/ui/ManualHyphForm.h"
#include "dialogs/ui/PageNumForm.h"
#include "dialogs/ui/PgnFmtForm.h"
#include "document/Doc.h"
#include "document/ContentStream.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Services.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Envelopes.h"
#include "editing/UndoHistory.h"
#include "editing/WordFrequencies.h"
#include "language/HyphManager.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/toolbars/ToolbarMenus.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/FileDialogAnswers.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace {

class DocumentDialogsProgramTest : public programtest::TProgramTest {
protected:
  DocumentDialogsProgramTest() : TProgramTest(1000, 700) {}
  TDoc& ActiveDoc() { return *DocDispatcherInstance()->ActiveDoc(); }
  void Type(const std::u16string& text) {
    TTypeTextArgs typing;
    typing.Text = text;
    ExecuteCommand(ActiveDoc(), typing);
  }
  static void Save(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
};

// Runs answer on the next modal form of type Form once it is up (work before the form, such as
// the first use of the language list, may let the event loop run first).
template <typename Form>
void OnNextDialog(std::function<void(Form&)> answer, bool* shown, int tries = 500) {
  QTimer::singleShot(10, [=] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (!form) {
      if (tries > 0)
        OnNextDialog<Form>(answer, shown, tries - 1);
      else
        ADD_FAILURE() << "the dialog did not open";
      return;
    }
    *shown = true;
    answer(*form);
  });
}

TEST_F(DocumentDialogsProgramTest, PageNumberingFormatChangesTheSectionAndMakesCancelReadClose) {
  TDoc& doc = ActiveDoc();
  Type(u"Chapter one");
  bool shown = false;
  OnNextDialog<TPgnFmtForm>(
      [](TPgnFmtForm& form) {
        form.NumFmtCmbBx->setCurrentIndex(pnUpperRoman);
        QTest::mouseClick(form.RestartRadBtn, Qt::LeftButton);
        form.InitNumUpDnEdt->setText("3");
        Save(form, "page-numbering-format-program.png");
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15700);
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc.SectionAt(0)->PageNumberFormat, pnUpperRoman);
  EXPECT_EQ(doc.SectionAt(0)->PageNumberRestart, 3);
  ASSERT_TRUE(CanUndo(doc));
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(doc.SectionAt(0)->PageNumberFormat, pnDecimal);
  EXPECT_EQ(doc.SectionAt(0)->PageNumberRestart, -1);

  // "&Format..." of the page-number dialog runs the same command; the change stays and Cancel
  // reads "Close".
  shown = false;
  bool formatShown = false;
  QString cancelCaption;
  OnNextDialog<TPageNumForm>(
      [&](TPageNumForm& form) {
        OnNextDialog<TPgnFmtForm>(
            [](TPgnFmtForm& format) {
              format.NumFmtCmbBx->setCurrentIndex(pnLowerLetters);
              format.DlgButtons()->Buttons[dbkOK]->Click();
            },
            &formatShown);
        QTest::mouseClick(form.FormatBtn, Qt::LeftButton);
        cancelCaption = form.DlgButtons()->Buttons[dbkCancel]->text();
        Save(form, "page-numbers-format-button.png");
        form.DlgButtons()->Buttons[dbkCancel]->Click();
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15750);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(formatShown);
  EXPECT_EQ(cancelCaption, "Close");
  EXPECT_EQ(doc.SectionAt(0)->PageNumberFormat, pnLowerLetters);

  // Numbers at the top, left, not on the first page: OK inserts them and keeps the choices.
  shown = false;
  const bool firstPage = Options().PageNum.FirstPage;
  OnNextDialog<TPageNumForm>(
      [&](TPageNumForm& form) {
        form.PosCmbBx->setCurrentIndex(0);
        form.AlignCmbBx->setCurrentIndex(0);
        form.FirstPageChkBx->click();
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15750);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Options().PageNum.PageNumPos, 0);
  EXPECT_EQ(Options().PageNum.PageNumAlign, 0);
  EXPECT_EQ(Options().PageNum.FirstPage, !firstPage);
  EXPECT_TRUE(CanUndo(doc));
}

TEST_F(DocumentDialogsProgramTest, HyphenationOptionsApplyAndManualHyphenationOffersTheWords) {
  TDoc& doc = ActiveDoc();
  // A short word before each: the lines do not end exactly with a word, so that words overflow
  // them with more room left than the hyphenation zone.
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"a wonderful ";
  Type(text);
  bool shown = false;
  OnNextDialog<THyphOptForm>(
      [](THyphOptForm& form) {
        form.ConsecHyphLimitUpDnEdt->setText("2");
        Save(form, "hyphenation-options-program.png");
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  CommandDispatcher().ExecuteCommand(870);
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc.ConsecutiveHyphens, 2);

  // Manual: the first offered word gets the last break that fits its line (the English patterns
  // suggest "won-der-ful"); then Cancel ends the run.
  shown = false;
  bool offered = false;
  OnNextDialog<THyphOptForm>(
      [&](THyphOptForm& form) {
        OnNextDialog<TManualHyphForm>(
            [&](TManualHyphForm& manual) {
              const TManualHyphWord& word = manual.Model();
              EXPECT_EQ(word.Suggestions(), (std::vector<int32_t>{3, 6}));
              int32_t fitting = -1;
              for (const int32_t at : word.Suggestions())
                if (at <= word.LastAllowed()) fitting = at;
              EXPECT_GT(fitting, 0) << "a break of the word fits its line";
              EXPECT_EQ(word.Selected(), fitting);
              Save(manual, "manual-hyphenation-program.png");
              OnNextDialog<TManualHyphForm>([](TManualHyphForm& next) { QTest::mouseClick(next.CancelBtn, Qt::LeftButton); },
                                            &offered);
              QTest::mouseClick(manual.YesBtn, Qt::LeftButton);
            },
            &offered);
        QTest::mouseClick(form.ManualBtn, Qt::LeftButton);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(870);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(offered);
  const TPar& par = *doc.ParAt(0);
  int hyphens = 0;
  for (int32_t i = 0; i < par.CharCount(); ++i) hyphens += par.CharCodes().Data()[i] == ccOptionalHyphen;
  EXPECT_EQ(hyphens, 1);
  // The paragraph stands on its page again (the run lays its lines out on their own to find the
  // words), so the page shows it.
  ASSERT_GT(par.LineCount(), 0);
  EXPECT_NE(par.Lines[0]->Box, nullptr);
  QTest::qWait(300);
  Save(MainForm(), "manual-hyphenation-document.png");
}

// On a justified two-inch column, the break manual hyphenation offers for the word that overflows
// a line is the last one whose part, with its hyphen, still fits that line; breaks further on
// cannot be chosen, and Hyphenate breaks the line there at once.
TEST_F(DocumentDialogsProgramTest, ManualHyphenationOffersTheLastBreakThatFitsAndTheLineBreaksThere) {
  const std::filesystem::path file = home / "column.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                                    "\\paperw12240\\margl4680\\margr4680\\pard\\qj\\lang1033\\f0\\fs24 "
                                    "The results give a characterization of the data.\\par }");
  ASSERT_TRUE(DocDispatcherInstance()->OpenDocumentFile(file, 7, 1));
  QApplication::processEvents();
  TDoc& doc = ActiveDoc();
  const auto chars = [&] {
    const TPar& par = *doc.ParAt(0);
    return std::string(reinterpret_cast<const char*>(par.CharCodes().Data()), static_cast<size_t>(par.CharCount()));
  };
  const int32_t wordStart = static_cast<int32_t>(chars().find("characterization"));
  ASSERT_GT(wordStart, 0);
  bool wordStartsALine = false;
  for (const auto& line : doc.ParAt(0)->Lines) wordStartsALine |= line->FirstChar == wordStart;
  ASSERT_TRUE(wordStartsALine) << "the word overflows the first line";

  bool shown = false;
  int offers = 0;
  int32_t selected = -1, lastAllowed = -1;
  std::vector<int32_t> suggestions;
  std::function<void(TManualHyphForm&)> answer = [&](TManualHyphForm& manual) {
    if (++offers == 1) {
      selected = manual.Model().Selected();
      lastAllowed = manual.Model().LastAllowed();
      suggestions = manual.Model().Suggestions();
      Save(manual, "manual-hyphenation-fitting-break.png");
      QObject::connect(&manual, &QObject::destroyed, [&] { WhenModal<TManualHyphForm>(answer); });
      QTest::mouseClick(manual.YesBtn, Qt::LeftButton);
    } else {
      QTest::mouseClick(manual.NoBtn, Qt::LeftButton);  // later words keep their lines
    }
  };
  OnNextDialog<THyphOptForm>(
      [&](THyphOptForm& form) {
        WhenModal<TManualHyphForm>(answer);
        QTest::mouseClick(form.ManualBtn, Qt::LeftButton);
      },
      &shown);
  QAction* item = MainForm().FindMenuAction(870);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 200 && offers == 0; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  ASSERT_GE(offers, 1);
  // The English patterns give char-ac-ter-i-za-tion; the part before the last breaks does not fit.
  EXPECT_EQ(suggestions, (std::vector<int32_t>{4, 6, 9, 10, 12}));
  ASSERT_GT(suggestions.back(), lastAllowed) << "a break further on would not fit the line";
  int32_t fitting = -1;
  for (const int32_t at : suggestions)
    if (at <= lastAllowed) fitting = at;
  EXPECT_EQ(selected, fitting) << "the last break that fits is offered";
  ASSERT_GT(selected, 0);
  // The optional hyphen went in after the chosen letters, and the line now ends with it.
  const std::string after = chars();
  ASSERT_EQ(static_cast<uint8_t>(after[static_cast<size_t>(wordStart + selected)]), ccOptionalHyphen);
  bool breaksThere = false;
  for (const auto& line : doc.ParAt(0)->Lines) breaksThere |= line->FirstChar == wordStart + selected + 1;
  EXPECT_TRUE(breaksThere) << "the line breaks at the hyphen at once";
}

// Customize in the options dialog edits the user's hyphenated words of the language; Cancel of
// the options puts them back, OK keeps them, and the words then break where they say.
TEST_F(DocumentDialogsProgramTest, CustomizeAddsAUserWordThatCancelOfTheOptionsTakesBack) {
  Type(u"combination");
  const auto customize = [&](bool keep) {
    bool shown = false, customized = false;
    OnNextDialog<THyphOptForm>(
        [&, keep](THyphOptForm& form) {
          EXPECT_TRUE(form.CustomizeBtn->isEnabled());
          OnNextDialog<TCustomizeHyphForm>(
              [&](TCustomizeHyphForm& custom) {
                QTest::keyClicks(custom.PatternEdt, QStringLiteral("com-bi-na-tion"));
                EXPECT_EQ(custom.AddBtn->text(), QStringLiteral("&Add"));
                QTest::mouseClick(custom.AddBtn, Qt::LeftButton);
                EXPECT_EQ(custom.PatternLstBx->count(), 1);
                Save(custom, "customize-hyphenation-program.png");
                QTest::mouseClick(custom.OkBtn, Qt::LeftButton);
              },
              &customized);
          QTest::mouseClick(form.CustomizeBtn, Qt::LeftButton);
          Save(form, "hyphenation-options-customized.png");
          form.DlgButtons()->Buttons[keep ? dbkOK : dbkCancel]->Click();
        },
        &shown);
    CommandDispatcher().ExecuteCommand(870);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(customized);
  };
  const int32_t language = 1033;
  customize(false);
  EXPECT_TRUE(HyphManager().GetLangHyphData(language).UserPatterns.empty()) << "Cancel took the word back";
  customize(true);
  const TLangHyphData& english = HyphManager().GetLangHyphData(language);
  EXPECT_EQ(english.UserPatterns, std::vector<AnsiString>{"com-bi-na-tion"});
  EXPECT_TRUE(english.UserWordsModified);
  std::vector<int32_t> breaks;
  Hyphenation().HyphenateWordPositions(language, "combination", breaks);
  EXPECT_EQ(breaks, (std::vector<int32_t>{3, 5, 7}));
}

// Customize's Save to File proposes "Hyphenation Patterns 1.txt" in the user's documents folder
// and writes the list's lines there; Load from File replaces the list with a file's patterns
// (cleaned and sorted), which OK of both dialogs makes the user's words.
TEST_F(DocumentDialogsProgramTest, CustomizeSavesTheListToAFileAndLoadsOneBack) {
  Type(u"algorithm");
  const std::filesystem::path saved = home / "my patterns.txt";
  const std::filesystem::path loaded = home / "to load.txt";
  testsupport::WriteFileBytes(loaded, "hy-phen-ation\r\n\r\n  al--go-rithm- \r\nsim-ple\n");
  bool shown = false, customized = false, saveAsked = false, loadAsked = false;
  QString saveTitle, proposedFolder, proposedName, loadTitle;
  QStringList afterLoad;
  OnNextDialog<THyphOptForm>(
      [&](THyphOptForm& form) {
        OnNextDialog<TCustomizeHyphForm>(
            [&](TCustomizeHyphForm& custom) {
              QTest::keyClicks(custom.PatternEdt, QStringLiteral("com-bi-na-tion"));
              QTest::mouseClick(custom.AddBtn, Qt::LeftButton);
              OnNextDialog<QFileDialog>(
                  [&](QFileDialog& dialog) {
                    saveTitle = dialog.windowTitle();
                    proposedFolder = dialog.directory().absolutePath();
                    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) proposedName = box->text();
                    Save(dialog, "customize-hyphenation-save-dialog.png");
                    testsupport::AcceptFileDialogWith(dialog, saved.string());
                  },
                  &saveAsked);
              QTest::mouseClick(custom.SaveBtn, Qt::LeftButton);
              OnNextDialog<QFileDialog>(
                  [&](QFileDialog& dialog) {
                    loadTitle = dialog.windowTitle();
                    testsupport::AcceptFileDialogWith(dialog, loaded.string());
                  },
                  &loadAsked);
              QTest::mouseClick(custom.LoadBtn, Qt::LeftButton);
              for (int i = 0; i < custom.PatternLstBx->count(); ++i) afterLoad << custom.PatternLstBx->item(i)->text();
              EXPECT_TRUE(custom.PatternEdt->text().isEmpty()) << "Load clears the pattern";
              Save(custom, "customize-hyphenation-loaded.png");
              QTest::mouseClick(custom.OkBtn, Qt::LeftButton);
            },
            &customized);
        QTest::mouseClick(form.CustomizeBtn, Qt::LeftButton);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  CommandDispatcher().ExecuteCommand(870);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(customized);
  ASSERT_TRUE(saveAsked);
  ASSERT_TRUE(loadAsked);
  EXPECT_EQ(saveTitle, "Save Hyphenation Patterns");
  EXPECT_TRUE(std::filesystem::equivalent(proposedFolder.toStdString(), GetDataFolder(4)))
      << proposedFolder.toStdString() << " is not the documents folder";
  EXPECT_EQ(proposedName, "Hyphenation Patterns 1.txt");
  EXPECT_EQ(testsupport::ReadFileBytes(saved), "com-bi-na-tion\r\n");
  EXPECT_EQ(loadTitle, "Load Hyphenation Patterns");
  EXPECT_EQ(afterLoad, (QStringList{"al-go-rithm", "hy-phen-ation", "sim-ple"})) << "the file's list replaces the typed one";
  const int32_t language = 1033;
  EXPECT_EQ(HyphManager().GetLangHyphData(language).UserPatterns,
            (std::vector<AnsiString>{"al-go-rithm", "hy-phen-ation", "sim-ple"}));
  std::vector<int32_t> breaks;
  Hyphenation().HyphenateWordPositions(language, "algorithm", breaks);
  EXPECT_EQ(breaks, (std::vector<int32_t>{2, 4}));
}

// Customize from the manual dialog starts from the word with its breaks; the user's new word
// gives the dialog new suggestions, and it lays itself out again for them (without any, the
// second label goes and the buttons move up).
TEST_F(DocumentDialogsProgramTest, TheManualDialogTakesTheWordCustomizeGaveIt) {
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"a wonderful ";
  Type(text);
  bool shown = false, offered = false, customized = false;
  QString initialPattern;
  int buttonsBefore = -1, buttonsAfter = -1, heightBefore = -1, heightAfter = -1;
  bool secondLabelAfter = true, noDefaultAfter = false;
  int32_t selectedAfter = 0;
  OnNextDialog<THyphOptForm>(
      [&](THyphOptForm& form) {
        OnNextDialog<TManualHyphForm>(
            [&](TManualHyphForm& manual) {
              buttonsBefore = manual.CancelBtn->y();
              heightBefore = manual.height();
              OnNextDialog<TCustomizeHyphForm>(
                  [&](TCustomizeHyphForm& custom) {
                    initialPattern = custom.PatternEdt->text();
                    custom.PatternEdt->clear();
                    QTest::keyClicks(custom.PatternEdt, QStringLiteral("wonderful"));
                    QTest::mouseClick(custom.AddBtn, Qt::LeftButton);
                    QTest::mouseClick(custom.OkBtn, Qt::LeftButton);
                  },
                  &customized);
              QTest::mouseClick(manual.CustomizeBtn, Qt::LeftButton);
              buttonsAfter = manual.CancelBtn->y();
              heightAfter = manual.height();
              secondLabelAfter = manual.Lbl2->isVisible();
              noDefaultAfter = manual.NoBtn->isDefault();
              selectedAfter = manual.Model().Selected();
              Save(manual, "manual-hyphenation-after-customize.png");
              QTest::mouseClick(manual.CancelBtn, Qt::LeftButton);
            },
            &offered);
        QTest::mouseClick(form.ManualBtn, Qt::LeftButton);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(870);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(offered);
  ASSERT_TRUE(customized);
  EXPECT_EQ(initialPattern, "won-der-ful") << "the word with its suggested breaks";
  EXPECT_EQ(HyphManager().GetLangHyphData(1033).UserPatterns, std::vector<AnsiString>{"wonderful"});
  EXPECT_FALSE(secondLabelAfter) << "no suggestion is left";
  EXPECT_EQ(selectedAfter, -1);
  EXPECT_TRUE(noDefaultAfter);
  EXPECT_LT(buttonsAfter, buttonsBefore) << "the buttons moved up into the second label's place";
  EXPECT_EQ(heightBefore - heightAfter, buttonsBefore - buttonsAfter);
}

// Tools > Automatic Hyphenation on: long English words break at the line ends by the hyphenation
// module's patterns, and a hyphen shows there.
TEST_F(DocumentDialogsProgramTest, AutomaticHyphenationBreaksLongWordsAtTheLineEnds) {
  TDoc& doc = ActiveDoc();
  std::u16string text;
  for (int i = 0; i < 6; ++i)
    text += u"Representatives of international organisations discussed extraordinary responsibilities of "
            u"environmental communities and constitutional characteristics. ";
  Type(text);
  const auto hyphenatedLines = [&doc] {
    const TPar& par = *doc.ParAt(0);
    int count = 0;
    for (int32_t i = 0; i < par.LineCount(); ++i) count += par.Lines[static_cast<size_t>(i)]->Hyphenated;
    return count;
  };
  QApplication::processEvents();
  EXPECT_EQ(hyphenatedLines(), 0);
  CommandDispatcher().ExecuteCommand(875);
  EXPECT_EQ(doc.AutoHyphenation, 1);
  for (int i = 0; i < 100 && hyphenatedLines() == 0; ++i) QTest::qWait(20);
  EXPECT_GT(hyphenatedLines(), 0);
  QTest::qWait(300);
  Save(MainForm(), "automatic-hyphenation-document.png");
}

TEST_F(DocumentDialogsProgramTest, AnEnvelopeIsAddedAfterTheTextAsOneStep) {
  TDoc& doc = ActiveDoc();
  Type(u"Dear Ann,");
  bool shown = false;
  OnNextDialog<TEnvelopeForm>(
      [](TEnvelopeForm& form) {
        form.DelivAddrMemo->setPlainText("Ann Smith\n1 High Street\nLongtown");
        form.RetAddrMemo->setPlainText("Bob Jones\n2 Low Road");
        Save(form, "envelope-form-program.png");
        QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(1200);
  ASSERT_TRUE(shown);
  ASSERT_EQ(doc.SectionCount(), 2);
  EXPECT_EQ(doc.SectionAt(1)->Page.Width, Options().Internal.Envelopes.Width);
  EXPECT_EQ(CountEnvelopePages(doc), 1);
  EXPECT_EQ(Options().Internal.Envelopes.RetAddr, "Bob Jones||2 Low Road");
  QApplication::processEvents();
  Save(MainForm(), "envelope-added-program.png");
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(doc.SectionCount(), 1);
}

// A word-frequency count lets input through at its polls: Esc pressed meanwhile cancels it and
// leaves no list; without Esc the count ends with one.
TEST_F(DocumentDialogsProgramTest, EscCancelsTheWordFrequencyCount) {
  TDoc& doc = ActiveDoc();
  Type(u"the big house and the big house");
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &MainForm();
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(CountWordFrequencies(doc));
  EXPECT_EQ(WordFrequenciesOf(doc), nullptr);
  ASSERT_TRUE(CountWordFrequencies(doc));
  ASSERT_NE(WordFrequenciesOf(doc), nullptr);
  EXPECT_FALSE(WordFrequenciesOf(doc)->Items.empty());
}

// The program counts the words and phrases the language tools find: "big house" stands three
// times, inside two "the big house" (dropped: framed by a function word) and one "a big house",
// so it stays; a word of the language's unwanted words is kept with its listed mark.
TEST_F(DocumentDialogsProgramTest, TheCountTakesItsPhrasesFromTheLanguageToolsAndMarksUnwantedWords) {
  TDoc& doc = ActiveDoc();
  Type(u"The big house. The big house. A big house.");
  const TPar& par = *doc.ParAt(0);
  doc.Edit.Selection.SetRange(0, 0, 0, par.CharCount() - 1);
  ApplyMenuLanguage(doc, 12440, 1033);
  // The user's unwanted words as the settings hold them, read by the program's word-usage data
  // when the count first asks.
  TLangCustomData english;
  english.Lang = 1033;
  english.Lists[3] = "house\r\n";
  Options().OverusedWords.RawCustomData = EncodeLangCustomData({english});
  Options().OverusedWords.HaveRawCustomData = true;
  ASSERT_TRUE(CountWordFrequencies(doc));
  EXPECT_FALSE(Options().OverusedWords.HaveRawCustomData) << "the count read the stored words";
  const TWordFrequencies& list = *WordFrequenciesOf(doc);
  const auto find = [&list](const char* text) -> const TWordFrequencyItem* {
    for (const TWordFrequencyItem& item : list.Items)
      if (item.Text == text) return &item;
    return nullptr;
  };
  const TWordFrequencyItem* phrase = find("big house");
  ASSERT_NE(phrase, nullptr) << "phrases come from the word index";
  EXPECT_EQ(phrase->Occurrences.size(), 3u);
  EXPECT_TRUE(phrase->Occurrences[0].Phrase);
  EXPECT_EQ(phrase->Occurrences[0].Start, 4);
  EXPECT_EQ(phrase->Occurrences[0].End, 13);
  EXPECT_EQ(find("the big house"), nullptr);
  EXPECT_EQ(find("a big house"), nullptr);
  const TWordFrequencyItem* house = find("house");
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->Occurrences.size(), 3u);
  EXPECT_EQ(house->Occurrences[0].Listed, 1);
  const TWordFrequencyItem* big = find("big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Occurrences[0].Listed, 0);
}

}  // namespace
