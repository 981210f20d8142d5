// The Overused Words window in the real program: Tools > Overused Words opens it, Next selects a
// repetition as two ranges, the browse commands step through repetitions and overlong sentences
// without a word, and the frequency list goes to the clipboard as text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMenuBar>
#include <QMouseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramTestSupport.h"
#include "core/DataLocations.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "editing/WordFrequencies.h"
#include "language/ui/StringListEditForm.h"
#include "document/Positions.h"
#include "language/ui/OverusedWordsForm.h"
#include "language/ui/OverusedWordsListHint.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "support/TypedText.h"

namespace {

class OverusedWordsProgramTest : public programtest::TProgramTest {
protected:
  static TOverusedWordsForm* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TOverusedWordsForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
  // Tools > Overused Words... as a person picks it.
  static void OpenFromToolsMenu() {
    QAction* item = programtest::MainMenuItem(890);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
  }
  static std::string RangeText(TDoc& doc, const TDocRange& range) {
    return QString::fromStdU16String(GetRangeTextW(doc, range, true)).toLower().toStdString();
  }
  static void CaretToStart() { PressInDocument(Qt::Key_Home, Qt::ControlModifier); }
  // The selection is a repetition: two ranges of words, the second after the first.
  static void ExpectRepetitionSelected(TDoc& doc) {
    ASSERT_EQ(doc.Edit.Selection.Count(), 2);
    const TDocRange first = *doc.Edit.Selection.GetRange(0);
    const TDocRange second = *doc.Edit.Selection.GetRange(1);
    EXPECT_FALSE(RangeText(doc, first).empty());
    EXPECT_FALSE(RangeText(doc, second).empty());
    EXPECT_LT(ComparePositions(first.End, second.Start), 0);
  }
  // An RTF file of many paragraphs, so that counting its words takes many polls (one each 50
  // paragraphs).
  static constexpr int kLongParagraphs = 800;
  static std::filesystem::path LongDocument(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "long.rtf";
    std::ofstream out(file, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\n";
    for (int i = 0; i < kLongParagraphs; ++i)
      out << "\\pard Paragraph " << i << " tells of the cell and its walls, the wall and the cells.\\par\n";
    out << "}\n";
    return file;
  }
  // The row of the frequency list whose forms hold the word (-1: none).
  static int RowOf(TOverusedWordsForm& window, const QString& word) {
    for (int row = 0; row < window.WordList().count(); ++row)
      if (window.WordList().item(row)->text().split(QStringLiteral(" / ")).contains(word, Qt::CaseInsensitive)) return row;
    return -1;
  }
  static bool UnwantedInWindow(TOverusedWordsForm& window, const QString& word) {
    const int row = RowOf(window, word);
    return row >= 0 && window.Frequencies()[static_cast<size_t>(row)].Unwanted;
  }
  // The word's occurrences in the document's counted list are all marked unwanted.
  static bool UnwantedInCount(TDoc& doc, const AnsiString& word) {
    const TWordFrequencies* list = WordFrequenciesOf(doc);
    if (!list) return false;
    for (const TWordFrequencyItem& item : list->Items)
      if (QString::fromStdString(item.Text).compare(QString::fromStdString(word), Qt::CaseInsensitive) == 0)
        return !item.Occurrences.empty() && item.Occurrences.front().Listed != 0;
    return false;
  }
  // A person leaves the frequencies page and comes back: the list is of the active document.
  static void ShowFrequenciesAgain(TOverusedWordsForm& window) {
    window.Pages().setCurrentIndex(TOverusedWordsForm::pgRepetitions);
    window.Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
    QApplication::processEvents();
  }
};

TEST_F(OverusedWordsProgramTest, RepetitionsSentencesAndFrequenciesOfADocument) {
  TDoc* doc = OpenCopyWithCtrlO(programtest::CensusDocument());
  ASSERT_NE(doc, nullptr);
  CaretToStart();
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

  const size_t messages = presenter.Shown.size();
  QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
  ExpectRepetitionSelected(*doc);
  KeepPicture(*window, "overused-repetitions.png");
  KeepPicture(MainForm(), "overused-repetition-selected.png");
  EXPECT_EQ(presenter.Shown.size(), messages);
  // Next goes on until there is none left, and the window says so.
  for (int i = 0; i < 20 && presenter.Shown.size() == messages; ++i) {
    const TDocRange before = *doc->Edit.Selection.GetRange(0);
    QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
    if (presenter.Shown.size() == messages) {
      ExpectRepetitionSelected(*doc);
      EXPECT_GT(ComparePositions(doc->Edit.Selection.GetRange(0)->Start, before.Start), 0) << "Next moves on";
    }
  }
  ASSERT_EQ(presenter.Shown.size(), messages + 1);
  EXPECT_EQ(presenter.Shown.back().Text, "No word repetitions.");

  // The browse buttons by repetition: the same search, quiet at the end.
  CommandDispatcher().ExecuteCommand(4240);
  CaretToStart();
  CommandDispatcher().ExecuteCommand(4226);
  ExpectRepetitionSelected(*doc);
  for (int i = 0; i < 20; ++i) CommandDispatcher().ExecuteCommand(4226);
  EXPECT_EQ(presenter.Shown.size(), messages + 1);

  // Overlong sentences: the nine words of the first sentence are enough.
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgSentences);
  window->SentenceSizeBox().setValue(9);
  CaretToStart();
  QTest::mouseClick(&window->SentenceNextButton(), Qt::LeftButton);
  ASSERT_EQ(doc->Edit.Selection.Count(), 1);
  EXPECT_EQ(RangeText(*doc, *doc->Edit.Selection.GetRange(0)).substr(0, 9), "the quick");
  KeepPicture(*window, "overused-sentences.png");
  CommandDispatcher().ExecuteCommand(4241);
  CaretToStart();
  CommandDispatcher().ExecuteCommand(4226);
  EXPECT_EQ(RangeText(*doc, *doc->Edit.Selection.GetRange(0)).substr(0, 9), "the quick");
  CommandDispatcher().ExecuteCommand(4226);
  EXPECT_EQ(presenter.Shown.size(), messages + 1);

  // Frequencies: the list of the document, sent to the clipboard from its pop-up menu.
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
  QApplication::processEvents();
  QListWidget& list = window->WordList();
  ASSERT_GT(list.count(), 0);
  KeepPicture(*window, "overused-frequencies.png");
  QApplication::clipboard()->clear();
  bool sent = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    watch.stop();
    for (QAction* action : menu->actions())
      if (action->text() == QStringLiteral("Send to &Clipboard")) {
        sent = true;
        action->trigger();
      }
    menu->close();
  });
  watch.start(20);
  emit list.customContextMenuRequested(QPoint(5, 5));
  watch.stop();
  ASSERT_TRUE(sent);
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.contains(QStringLiteral("cell\t2"))) << text.toStdString();
  EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), list.count());
  // Also as the 8-bit text of the document's code page.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray bytes = data->data(QStringLiteral("text/plain;charset=windows-1252"));
  EXPECT_EQ(QString::fromLatin1(bytes), text);
}

TEST_F(OverusedWordsProgramTest, NextSelectsARepetitionInARealDocument) {
  const std::filesystem::path file = testsupport::CorpusDir() / "rtf" / "footnote.rtf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus document at " << file;
  TDoc* doc = OpenCopyWithCtrlO(file);
  ASSERT_NE(doc, nullptr);
  CaretToStart();
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  window->DistanceBox().setValue(30);
  QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
  ExpectRepetitionSelected(*doc);
}

// Esc pressed while the frequencies are counted stops the count: the aborted panel stands in the
// list's place, with the buttons that need a list disabled, until Resume counts again.
TEST_F(OverusedWordsProgramTest, EscWhileCountingAbortsTheListUntilResume) {
  TDoc* doc = OpenCopyWithCtrlO(LongDocument(home / "source"));
  ASSERT_NE(doc, nullptr);
  ASSERT_GE(doc->StoryEnd(stMain), kLongParagraphs - 1);
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  // Esc waits among the input the count's first poll lets through.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &MainForm();
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
  QApplication::processEvents();
  EXPECT_TRUE(window->Aborted());
  EXPECT_EQ(WordFrequenciesOf(*doc), nullptr) << "the count stopped";
  EXPECT_TRUE(window->AbortedPanel().isVisible());
  EXPECT_FALSE(window->WordList().isVisible());
  EXPECT_EQ(window->WordList().count(), 0);
  for (QPushButton* button : {&window->UnwantedButton(), &window->AddUnwantedButton(), &window->RemoveUnwantedButton(),
                              &window->NextOccurrenceButton()})
    EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
  KeepPicture(*window, "overused-aborted.png");
  // Another page and back: still aborted, nothing counted meanwhile.
  ShowFrequenciesAgain(*window);
  EXPECT_TRUE(window->Aborted());
  EXPECT_EQ(WordFrequenciesOf(*doc), nullptr);

  QTest::mouseClick(&window->ResumeButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(window->Aborted());
  ASSERT_NE(WordFrequenciesOf(*doc), nullptr);
  EXPECT_TRUE(window->WordList().isVisible());
  const int row = RowOf(*window, QStringLiteral("cell"));
  ASSERT_GE(row, 0);
  EXPECT_EQ(window->Frequencies()[static_cast<size_t>(row)].Occurrences.size(), 2u * kLongParagraphs) << "cell / cells";
  EXPECT_TRUE(window->NextOccurrenceButton().isEnabled());
  EXPECT_TRUE(window->UnwantedButton().isEnabled());
}

// The search is of the main text: Next while a header is edited leaves it first, and finds the
// repetition it finds from the same place without the header.
TEST_F(OverusedWordsProgramTest, NextLeavesHeaderEditingAndSelectsARepetitionOfTheMainText) {
  TDoc* doc = OpenCopyWithCtrlO(programtest::CensusDocument());
  ASSERT_NE(doc, nullptr);
  CaretToStart();
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
  ExpectRepetitionSelected(*doc);
  const TDocRange first = *doc->Edit.Selection.GetRange(0);
  const TDocRange second = *doc->Edit.Selection.GetRange(1);

  CaretToStart();
  CommandDispatcher().ExecuteCommand(7200);
  QApplication::processEvents();
  ASSERT_TRUE(doc->IsEditingHeaderFooter());
  EXPECT_EQ(Window(), nullptr) << "header/footer editing closes the window, which works on the main text";
  OpenFromToolsMenu();
  window = Window();
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
  EXPECT_FALSE(doc->IsEditingHeaderFooter());
  ExpectRepetitionSelected(*doc);
  ASSERT_EQ(doc->Edit.Selection.Count(), 2);
  EXPECT_EQ(ComparePositions(doc->Edit.Selection.GetRange(0)->Start, first.Start), 0);
  EXPECT_EQ(ComparePositions(doc->Edit.Selection.GetRange(1)->End, second.End), 0);
  KeepPicture(MainForm(), "overused-after-header.png");
}

// The unwanted words are the user's, not a document's: a change in the list editor marks them
// again in every open document's count, and "+" and the en dash mark every open document's
// counted list at once, without counting it again.
TEST_F(OverusedWordsProgramTest, UnwantedWordsChangedInTheWindowAreMarkedInEveryOpenDocument) {
  TDoc* census = OpenCopyWithCtrlO(programtest::CensusDocument());
  ASSERT_NE(census, nullptr);
  TDocDispatcher& documents = *DocDispatcherInstance();
  documents.NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* typed = documents.ActiveDoc();
  ASSERT_NE(typed, census);
  QWidget& surface = DocFormWidgetOf(*typed)->Surface();
  surface.setFocus();
  testsupport::TypeText(surface, QStringLiteral("The cell wall and the cell core."));
  QApplication::processEvents();

  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
  QApplication::processEvents();
  ASSERT_GE(RowOf(*window, QStringLiteral("cell")), 0);
  EXPECT_FALSE(UnwantedInWindow(*window, QStringLiteral("cell")));
  ASSERT_NE(WordFrequenciesOf(*typed), nullptr);
  const int32_t typedCounts = WordFrequenciesOf(*typed)->Counts;
  documents.ActivateDoc(*census);
  ShowFrequenciesAgain(*window);
  ASSERT_GE(RowOf(*window, QStringLiteral("cell")), 0);

  // The list editor: "cell" added and OK.
  bool edited = false;
  WhenModal<TStringListEditForm>([&edited](TStringListEditForm& form) {
    edited = true;
    QTest::keyClicks(form.EntryEdit, QStringLiteral("cell"));
    EXPECT_TRUE(form.AddButton->isEnabled());
    QTest::mouseClick(form.AddButton, Qt::LeftButton);
    EXPECT_EQ(form.ItemList->count(), 1);
    form.accept();
  });
  QTest::mouseClick(&window->UnwantedButton(), Qt::LeftButton);
  ASSERT_TRUE(edited);
  EXPECT_TRUE(UnwantedInWindow(*window, QStringLiteral("cell")));
  EXPECT_EQ(RowOf(*window, QStringLiteral("cell")), 0) << "unwanted entries first";
  KeepPicture(*window, "overused-unwanted.png");
  documents.ActivateDoc(*typed);
  ShowFrequenciesAgain(*window);
  EXPECT_TRUE(UnwantedInWindow(*window, QStringLiteral("cell")));
  EXPECT_EQ(WordFrequenciesOf(*typed)->Counts, typedCounts + 1) << "counted again for the changed list";

  // The en dash on the typed document's entry: the census's counted list follows at once.
  const int32_t censusCounts = WordFrequenciesOf(*census)->Counts;
  ASSERT_TRUE(UnwantedInCount(*census, "cell"));
  window->WordList().setCurrentRow(RowOf(*window, QStringLiteral("cell")));
  ASSERT_TRUE(window->RemoveUnwantedButton().isEnabled());
  QTest::mouseClick(&window->RemoveUnwantedButton(), Qt::LeftButton);
  EXPECT_FALSE(UnwantedInWindow(*window, QStringLiteral("cell")));
  EXPECT_FALSE(UnwantedInCount(*census, "cell"));
  documents.ActivateDoc(*census);
  ShowFrequenciesAgain(*window);
  EXPECT_FALSE(UnwantedInWindow(*window, QStringLiteral("cell")));
  EXPECT_EQ(WordFrequenciesOf(*census)->Counts, censusCounts) << "marked in place, not counted again";
  // And "+" there marks the typed document's list.
  window->WordList().setCurrentRow(RowOf(*window, QStringLiteral("cell")));
  QTest::mouseClick(&window->AddUnwantedButton(), Qt::LeftButton);
  EXPECT_TRUE(UnwantedInWindow(*window, QStringLiteral("cell")));
  EXPECT_TRUE(UnwantedInCount(*typed, "cell"));
}

// Longer than any list is wide.
constexpr const char* kLongWord =
    "pneumonoultramicroscopicsilicovolcanoconiosisandmorewordsbesidesthatmakeitlongerthananylistiswide"
    "pneumonoultramicroscopicsilicovolcanoconiosisandmorewordsbesidesthatmakeitlongerthananylistiswide";

void MoveMouseOver(QWidget& viewport, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&viewport, &move);
  QApplication::processEvents();
}

// An entry too wide for the frequency list shows whole in a hint over its item while the mouse
// rests on it; entries that fit show none.
TEST_F(OverusedWordsProgramTest, AnEntryTooWideForTheListShowsWholeInAHintOverIt) {
  DocDispatcherInstance()->NewDocumentQuietly();
  TypeInDocument((std::string("Some ") + kLongWord + " and some " + kLongWord + " again and again.").c_str());
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
  QApplication::processEvents();
  QListWidget& list = window->WordList();
  const QList<QListWidgetItem*> wide = list.findItems(QString::fromLatin1(kLongWord), Qt::MatchFixedString);
  ASSERT_EQ(wide.size(), 1);
  QListWidgetItem* narrow = nullptr;
  for (int k = 0; k < list.count() && !narrow; ++k)
    if (list.item(k) != wide.front() &&
        !TOverusedWordsListHint::EntryClipped(list.font(), list.item(k)->text(), QStringLiteral("2"),
                                              std::min(list.visualItemRect(list.item(k)).width(),
                                                       list.viewport()->width())))
      narrow = list.item(k);
  ASSERT_NE(narrow, nullptr) << list.count() << " entries";
  const QRect wideRow = list.visualItemRect(wide.front());
  const int shown = std::min(wideRow.width(), list.viewport()->width());
  ASSERT_TRUE(TOverusedWordsListHint::EntryClipped(list.font(), wide.front()->text(), QStringLiteral("2"), shown));

  MoveMouseOver(*list.viewport(), wideRow.center());
  auto* hint = list.findChild<TOverusedWordsLstBxHintWindow*>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Text().toLower().toStdString(), kLongWord);
  EXPECT_EQ(hint->Count().toStdString(), "2");
  EXPECT_FALSE(hint->Unwanted());
  // Over the item, as wide as the whole entry, never taking the focus.
  EXPECT_EQ(hint->geometry().topLeft(), list.viewport()->mapToGlobal(wideRow.topLeft()));
  EXPECT_GT(hint->width(), shown);
  EXPECT_EQ(hint->height(), wideRow.height());
  EXPECT_TRUE(hint->testAttribute(Qt::WA_ShowWithoutActivating));
  KeepPicture(*hint, "overused-entry-hint.png");

  // An entry that fits shows none; leaving the list hides it too.
  MoveMouseOver(*list.viewport(), list.visualItemRect(narrow).center());
  EXPECT_FALSE(hint->isVisible());
  MoveMouseOver(*list.viewport(), wideRow.center());
  EXPECT_TRUE(hint->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list.viewport(), &leave);
  EXPECT_FALSE(hint->isVisible());
}

}  // namespace

namespace {

// The three word-list editors of the repetitions page say under their lists what to type; the
// unwanted words' editor has no such text.
TEST_F(OverusedWordsProgramTest, TheWordListEditorsExplainWhatToTypeUnderTheirLists) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  if (documents.DocCount() == 0) documents.NewDocumentQuietly();
  QApplication::processEvents();
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgRepetitions);
  QApplication::processEvents();
  const auto button = [&](const QString& caption) -> QPushButton* {
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->text() == caption) return b;
    return nullptr;
  };
  struct Case {
    QPushButton* Button;
    const char* Caption;  // before the language's name
    const char* Help;     // empty: no help text
  };
  const Case cases[] = {
      {button(QStringLiteral("Words to I&gnore...")), "Words to ignore: ",
       "Enter word pairs.\nSeparate words with a comma.\n\nExample: problem,problematic"},
      {button(QStringLiteral("&Custom...")), "Inflected forms: ",
       "Enter sets of two or more words.\nSeparate words with a comma.\n\nExamples:\nclose,closing\nbad,worse,worst"},
      {button(QStringLiteral("C&ustom...")), "Homophones: ",
       "Enter sets of two or more words.\nSeparate words with a comma.\n\nExamples:\nI,eye\nallusion,elusion,illusion"},
      {&window->UnwantedButton(), "Unwanted words: ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    ASSERT_NE(c.Button, nullptr);
    bool shown = false;
    QString caption, help;
    bool helpVisible = false;
    WhenModal<TStringListEditForm>([&](TStringListEditForm& form) {
      shown = true;
      caption = form.windowTitle();
      if (form.HelpLabel) {
        help = form.HelpLabel->text();
        helpVisible = form.HelpLabel->isVisible();
      }
      if (c.Help[0]) KeepPicture(form, "overused-list-editor-help.png");
      // Load From File starts in the documents folder.
      if (&c == &cases[0]) {
        QString folder;
        WhenModal<QFileDialog>([&folder](QFileDialog& dialog) {
          folder = dialog.directory().absolutePath();
          dialog.reject();
        });
        QTest::mouseClick(form.LoadButton, Qt::LeftButton);
        EXPECT_EQ(folder.toStdString() + "/", WithTrailingSlash(GetDocFolder()));
        EXPECT_NE(GetDocFolder(), CurrentDirectory()) << "the documents folder is in use by default";
      }
      form.reject();
    });
    QTest::mouseClick(c.Button, Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(caption.startsWith(QString::fromUtf8(c.Caption))) << caption.toStdString();
    EXPECT_EQ(help.toStdString(), c.Help);
    EXPECT_EQ(helpVisible, c.Help[0] != 0);
  }
}

}  // namespace
