// Find and replace in the real program: Ctrl+H opens the window on its Replace page, Replace All
// by clicks replaces in one step that Ctrl+Z takes back, F3 repeats the search, a format-only
// search is set up with the Format toolbar's font button, the history survives a restart, "^c"
// puts what was copied with Ctrl+C in place of each occurrence, and a document closed while a
// search runs ends the search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramTestSupport.h"
#include "core/RegistryEx.h"
#include "core/ui/MessageDlgForm.h"
#include "core/ui/QtMessagePresenter.h"
#include "core/TextRoutines.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/StyleNameForm.h"
#include "document/StyleList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "files/DocFormats.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

// Taken before a started program moves the current folder.
const fs::path gCatsFixture = fs::absolute(testsupport::SourceDir() / "tests" / "data" / "find" / "cats.rtf");
const fs::path gCorpusRtf = fs::absolute(testsupport::CorpusDir() / "rtf");

std::string DocText(TDoc& doc) {
  std::string text;
  for (int32_t p = 0; p < doc.StoryEnd(stMain) + 1; ++p) {
    const TPar* par = doc.ParAt(p);
    text += QString::fromStdU16String(GetRangeTextW(doc, TDocRange{TDocPos{p, 0, 0, 0}, TDocPos{p, par->CharCount() - 1, 0, 0}}, false))
                .toStdString();
    text += "|";
  }
  return text;
}

TFindReplaceForm* FindForm() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TFindReplaceForm*>(widget)) return form;
  return nullptr;
}

void Shot(QWidget& widget, const char* name) {
  QApplication::processEvents();
  EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
}

class FindReplaceProgramTest : public programtest::TProgramTest {
protected:
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  TDoc& Open(const fs::path& file) {
    EXPECT_TRUE(Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary));
    QTest::qWait(20);
    return *Documents().ActiveDoc();
  }
  QWidget& Surface() {
    TDocFormWidget* window = DocFormWidgetOf(*Documents().ActiveDoc());
    EXPECT_NE(window, nullptr);
    window->Surface().activateWindow();
    window->Surface().setFocus();
    return window->Surface();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Surface(), static_cast<Qt::Key>(key), modifiers);
    QTest::qWait(20);
  }
  void Type(QComboBox* box, const char* text) {
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QString::fromUtf8(text));
  }
  std::string LastMessage() { return presenter.Shown.empty() ? std::string() : presenter.Shown.back().Text; }
  // A copy of the fixture opened, and the window shown by a key.
  TDoc& OpenCats() {
    const fs::path file = home.Path() / "cats.rtf";
    fs::copy_file(gCatsFixture, file);
    return Open(file);
  }
  TFindReplaceForm* ShowWindow(int key) {
    Key(key, Qt::ControlModifier);
    return FindForm();
  }
};

TEST_F(FindReplaceProgramTest, CtrlHReplaceAllByClicksThenCtrlZ) {
  TDoc& doc = OpenCats();
  const std::string before = DocText(doc);
  ASSERT_NE(before.find("The cat sat"), std::string::npos);

  TFindReplaceForm* form = ShowWindow(Qt::Key_H);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(form->PageControl->currentIndex(), 1) << "Ctrl+H shows the Replace page";
  EXPECT_TRUE(form->RplcAllBtn->isVisible());
  Type(form->FindCmbBx, "cat");
  Type(form->ReplaceCmbBx, "dog");
  Shot(*form, "find-replace-page-collapsed.png");
  QTest::mouseClick(form->RplcAllBtn, Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(LastMessage(), "Search complete. Replaced 3 occurrence(s).");
  EXPECT_EQ(DocText(doc), "The dog sat on the mat. The dog ran.|A bold word and a dog.|");
  EXPECT_TRUE(form->isVisible()) << "shown again after replace all";

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocText(doc), before) << "one Ctrl+Z takes every replacement back";

  QTest::mouseClick(form->MoreLessSpdBtn, Qt::LeftButton);
  Shot(*form, "find-replace-page-expanded.png");
  MainForm().grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/find-replace-main.png"));
}

TEST_F(FindReplaceProgramTest, F3RepeatsTheSearch) {
  TDoc& doc = OpenCats();
  TFindReplaceForm* form = ShowWindow(Qt::Key_F);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PageControl->currentIndex(), 0) << "Ctrl+F shows the Find page";
  EXPECT_FALSE(form->RplcAllBtn->isVisible());
  Type(form->FindCmbBx, "cat");
  Shot(*form, "find-find-page-collapsed.png");
  QTest::mouseClick(form->FindNextBtn, Qt::LeftButton);
  ASSERT_TRUE(doc.Edit.HasSelection());
  EXPECT_EQ(doc.Edit.Selection.FirstRange()->Start.Char, 4);
  Key(Qt::Key_F3);
  ASSERT_TRUE(doc.Edit.HasSelection());
  EXPECT_EQ(doc.Edit.Selection.FirstRange()->Start.Char, 28) << "F3 finds the next one";
  Key(Qt::Key_F3);
  EXPECT_EQ(doc.Edit.Selection.FirstRange()->Start.Par, 1);
  QTest::mouseClick(form->MoreLessSpdBtn, Qt::LeftButton);
  Shot(*form, "find-find-page-expanded.png");
}

TEST_F(FindReplaceProgramTest, FormatOnlySearchFromTheFormatToolbar) {
  TDoc& doc = OpenCats();
  TFindReplaceForm* form = ShowWindow(Qt::Key_F);
  ASSERT_NE(form, nullptr);
  form->FindCmbBx->lineEdit()->clear();
  if (form->MoreLessSpdBtn->text() == "More") QTest::mouseClick(form->MoreLessSpdBtn, Qt::LeftButton);
  form->FindFmtChkBx->click();
  ASSERT_TRUE(form->FindFmtBar->isVisible());
  bool shown = false;
  programtest::TOnNextModal<TFontFormatForm> answer([&shown](TFontFormatForm& font) {
    shown = true;
    // A pattern's boxes go through the undefined state as well.
    for (int i = 0; i < 3 && font.BoldChkBx->checkState() != Qt::Checked; ++i) font.BoldChkBx->click();
    font.DlgButtons()->Buttons[dbkOK]->Click();
  });
  form->FindFmtBar->actions()[0]->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(form->Model().FindFormat.Char[csBold], 1);
  EXPECT_NE(form->FindFmtBar->actions()[0]->toolTip().indexOf("Search for"), -1);
  Shot(*form, "find-format-pattern.png");
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  QTest::mouseClick(form->FindNextBtn, Qt::LeftButton);
  ASSERT_TRUE(doc.Edit.HasSelection());
  const TDocRange found = *doc.Edit.Selection.FirstRange();
  EXPECT_EQ(found.Start.Par, 1);
  EXPECT_EQ(QString::fromStdU16String(GetRangeTextW(doc, found, false)).toStdString(), "bold");
  // "Less" forgets the patterns.
  QTest::mouseClick(form->MoreLessSpdBtn, Qt::LeftButton);
  EXPECT_TRUE(form->Model().FindFormat.IsEmpty());
}

// The Style button of the format bar names a style of the document through the style name
// dialog: a name typed in other letters is taken as typed; an unknown one is refused.
TEST_F(FindReplaceProgramTest, TheStyleButtonSetsThePatternsStyle) {
  // A new document has the template's styles.
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
  ASSERT_GT(doc.Styles().Count(), 1);
  TFindReplaceForm* form = ShowWindow(Qt::Key_F);
  ASSERT_NE(form, nullptr);
  if (form->MoreLessSpdBtn->text() == "More") QTest::mouseClick(form->MoreLessSpdBtn, Qt::LeftButton);
  form->FindFmtChkBx->click();
  QAction* styleButton = form->FindFmtBar->actions()[3];
  ASSERT_TRUE(styleButton->isEnabled());
  const QString name = QString::fromStdString(doc.Styles()[0]->DisplayName);
  int step = 0;
  programtest::TOnNextModal<TStyleNameForm> answer([&](TStyleNameForm& chooser) {
    step = 1;
    ASSERT_GT(chooser.LstBx->count(), 0);
    chooser.Edt->setText(QStringLiteral("No such style"));
    EXPECT_EQ(chooser.LstBx->currentRow(), -1);
    chooser.DlgButtons()->Buttons[dbkOK]->Click();
    EXPECT_TRUE(chooser.isVisible()) << "an unknown name keeps the dialog open";
    chooser.Edt->setText(name.toUpper());
    EXPECT_EQ(chooser.LstBx->currentItem()->text(), name);
    EXPECT_FALSE(chooser.DescMemo->toPlainText().isEmpty());
    Shot(chooser, "style-name-dialog.png");
    step = 2;
    chooser.DlgButtons()->Buttons[dbkOK]->Click();
  });
  styleButton->trigger();
  EXPECT_EQ(step, 2);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown.back().Text.find("is not present in the active document"), std::string::npos);
  EXPECT_EQ(form->Model().FindFormat.StyleName, name.toUpper().toStdString());
  EXPECT_NE(styleButton->toolTip().indexOf(name.toUpper()), -1);

  // Cleared, the pattern no longer asks for a style.
  programtest::TOnNextModal<TStyleNameForm> clear([](TStyleNameForm& chooser) {
    chooser.Edt->clear();
    chooser.DlgButtons()->Buttons[dbkOK]->Click();
  });
  styleButton->trigger();
  EXPECT_TRUE(form->Model().FindFormat.StyleName.empty());
}

TEST_F(FindReplaceProgramTest, ThirtyHistoryEntriesSurviveARestart) {
  // A run that saves its settings in this test's home.
  RestartWithSettings();
  Options().General.DocsToKeep = 30;
  TFindReplaceForm* form = FindForm();
  ASSERT_NE(form, nullptr);
  for (int i = 0; i < 30; ++i)
    form->Model().AddToHistory(form->Model().FindHistory, u"entry " + QString::number(i).toStdU16String(), 30);
  form->SyncToOptions();
  const std::vector<WideString> written = form->Model().FindHistory;
  ASSERT_EQ(written.size(), 30u);
  const fs::path settings = TRegistryEx::DefaultFileName();
  SetMessagePresenter(nullptr);
  Shutdown();

  // What the next start reads: the settings file, entries 28 to 30 under the names "Find_\",
  // "Find_]" and "Find_^".
  TRegistryEx stored(settings);
  stored.KeyPrefix = kSettingsKeyPrefix;
  stored.OpenKey("Internal\\FindReplace");
  ASSERT_EQ(stored.ReadInteger("StringsToFindW", 0, 30, 0), 30);
  std::vector<WideString> read;
  for (int i = 0; i < 30; ++i) read.push_back(HexToWideStr(stored.ReadString("Find_" + std::string(1, char('A' + i)), "")));
  EXPECT_EQ(read, written);
  EXPECT_EQ(read[27], u"entry 2");

  // Given back to a window at start-up, they come in the same order.
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  SetMessagePresenter(&presenter);
  Options().FindReplace.FindHistory = read;
  form = FindForm();
  ASSERT_NE(form, nullptr);
  form->LoadFromOptions(true);
  EXPECT_EQ(form->Model().FindHistory, written);
  MainForm().show();
}

TEST_F(FindReplaceProgramTest, CaretCReplacesEachOccurrenceWithWhatCtrlCCopied) {
  TDoc& doc = OpenCats();
  const std::string before = DocText(doc);
  // "bold", in bold type, selected and copied.
  SetSelection(doc, 1, 2, 0, 6, 1);
  Key(Qt::Key_C, Qt::ControlModifier);
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  SetSelection(doc, 0, 0, 0, 0, 0);

  TFindReplaceForm* form = ShowWindow(Qt::Key_H);
  ASSERT_NE(form, nullptr);
  Type(form->FindCmbBx, "cat");
  Type(form->ReplaceCmbBx, "^c");
  QTest::mouseClick(form->RplcAllBtn, Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(LastMessage(), "Search complete. Replaced 3 occurrence(s).");
  EXPECT_EQ(DocText(doc), "The bold sat on the mat. The bold ran.|A bold word and a bold.|");
  // The pasted word keeps its own bold type; the text around it stays plain.
  TCharFormat attrs;
  GetCharAttrsAt(doc, TDocPos{0, 5, 0, 0}, attrs);
  EXPECT_EQ(attrs[csBold], 1) << "inside the first pasted word";
  GetCharAttrsAt(doc, TDocPos{0, 10, 0, 0}, attrs);
  EXPECT_NE(attrs[csBold], 1) << "\"sat\" after it";
  Shot(MainForm(), "find-replace-caret-c.png");

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocText(doc), before) << "one Ctrl+Z takes the pastes back";
}

// The document closes while a search runs, by a way the window's input filter does not hold back
// (here a timer; an instance hand-off or an emergency close would do the same): at the pump that
// begins the search, or at one of the pumps during the scan. The search ends without a message
// and without reading the closed document again, and the program takes input again.
TEST_F(FindReplaceProgramTest, ADocumentClosedWhileASearchRunsEndsTheSearch) {
  // One paragraph of "a": "(a@)@b" backtracks over it for far longer than a pump's interval.
  const fs::path file = home.Path() / "letters.rtf";
  {
    std::ofstream out(file, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain\\f0\\fs24 "
        << std::string(20000, 'a') << "\\par}";
  }
  const struct {
    const char* Name;
    int AfterMs;
  } cases[] = {{"at the pump that begins the search", 0}, {"at a pump during the scan", 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDoc& doc = Open(file);
    const size_t opened = Documents().Docs().size();
    TFindReplaceForm* form = ShowWindow(Qt::Key_F);
    ASSERT_NE(form, nullptr);
    if (form->MoreLessSpdBtn->text() == "More") QTest::mouseClick(form->MoreLessSpdBtn, Qt::LeftButton);
    if (!form->WildcardChkBx->isChecked()) QTest::mouseClick(form->WildcardChkBx, Qt::LeftButton);
    Type(form->FindCmbBx, "(a@)@b");
    const size_t messages = presenter.Shown.size();
    bool closedWhileSearching = false;
    TDoc* closing = &doc;
    // The timer starts as the button goes down; the search runs when it comes up.
    QMetaObject::Connection started = QObject::connect(form->FindNextBtn, &QPushButton::pressed, [&] {
      QTimer::singleShot(c.AfterMs, [&] {
        closedWhileSearching = form->Model().Busy;
        Documents().CloseDocument(*closing);
      });
    });
    QTest::mouseClick(form->FindNextBtn, Qt::LeftButton);
    QObject::disconnect(started);
    EXPECT_TRUE(closedWhileSearching) << "the document closed before or after the search";
    EXPECT_EQ(Documents().Docs().size(), opened - 1);
    EXPECT_EQ(presenter.Shown.size(), messages) << LastMessage();
    EXPECT_FALSE(form->Model().Busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone";
    // The filter is gone too: typing reaches the window again.
    Type(form->FindCmbBx, "cat");
    EXPECT_EQ(form->FindCmbBx->currentText(), "cat");
    QTest::mouseClick(form->WildcardChkBx, Qt::LeftButton);
  }
}

TEST_F(FindReplaceProgramTest, CorpusRtfReplaceAllAndUndo) {
  const fs::path& folder = gCorpusRtf;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  const fs::path file = home.Path() / "heading.rtf";
  if (!fs::exists(folder / "heading.rtf")) GTEST_SKIP() << "no heading.rtf in " << folder;
  fs::copy_file(folder / "heading.rtf", file);
  TDoc& doc = Open(file);
  const std::string before = DocText(doc);
  Key(Qt::Key_H, Qt::ControlModifier);
  TFindReplaceForm* form = FindForm();
  ASSERT_NE(form, nullptr);
  Type(form->FindCmbBx, "e");
  Type(form->ReplaceCmbBx, "^&^&");
  QTest::mouseClick(form->RplcAllBtn, Qt::LeftButton);
  EXPECT_NE(LastMessage().find("Search complete. Replaced"), std::string::npos) << LastMessage();
  EXPECT_NE(DocText(doc), before);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocText(doc), before);
}

// ---- the program's own message boxes during a search

// Answers each message box the program shows with what a person does: the wrap-around question
// with the case's answer, the closing summary with a click on OK. A box still up two seconds after
// its answer took no input: it is noted and closed from here so that the test ends.
class TMessageBoxAnswerer {
public:
  explicit TMessageBoxAnswerer(std::function<void(TMessageDlgForm&)> answerQuestion)
      : FAnswerQuestion(std::move(answerQuestion)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
    FTimer.start(20);
  }
  std::vector<std::string> Texts;  // every box shown, in order, as it reads on the screen
  std::vector<std::string> Unanswered;

private:
  void Look() {
    auto* box = qobject_cast<TMessageDlgForm*>(QApplication::activeModalWidget());
    if (!box) return;
    const auto now = std::chrono::steady_clock::now();
    if (box == FCurrent) {
      if (now - FAnsweredAt > std::chrono::seconds(2)) {
        Unanswered.push_back(Texts.back());
        box->QDialog::done(QDialog::Rejected);  // no close event: a filter may hold those back
      }
      return;
    }
    FCurrent = box;
    FAnsweredAt = now;
    Texts.push_back(box->TextViewer()->ShownText().toStdString());
    if (Texts.back().find("relaunch searching") != std::string::npos)
      FAnswerQuestion(*box);
    else if (QPushButton* ok = box->ButtonOfKind(mbkOK))
      QTest::mouseClick(ok, Qt::LeftButton);
  }

  std::function<void(TMessageDlgForm&)> FAnswerQuestion;
  QTimer FTimer;
  QPointer<TMessageDlgForm> FCurrent;
  std::chrono::steady_clock::time_point FAnsweredAt;
};

using programtest::KeyIntoBox;

// The program's presenter, noting each message's text.
class TNotingPresenter : public TQtMessagePresenter {
public:
  TMessageAnswer ShowMessageDialog(const TMessageRequest& request) override {
    Texts.push_back(request.Text);
    return TQtMessagePresenter::ShowMessageDialog(request);
  }
  std::vector<std::string> Texts;
};

struct TWrapAnswerCase {
  const char* Name;
  std::function<void(TMessageDlgForm&)> Answer;
  int Questions;  // boxes asking
  int Replaced;
  const char* Text;
};

// Replace All from the middle of the document asks whether to go on from its start in the
// program's own message box, which takes a click or a key like any other box (the search holds
// back input to the other windows only). A pass from the start that replaced something asks once
// more (its replacements may have made new occurrences), with the answer remembered when "Do not
// ask again" was ticked. The run ends with its summary, and one Ctrl+Z takes back every pass.
TEST_F(FindReplaceProgramTest, TheWrapAroundQuestionOfReplaceAllTakesClicksAndKeys) {
  const char* const allDogs = "The dog sat on the mat. The dog ran.|A bold word and a dog.|";
  const char* const lastTwo = "The cat sat on the mat. The dog ran.|A bold word and a dog.|";
  const TWrapAnswerCase cases[] = {
      {"a click on Yes", [](TMessageDlgForm& box) { QTest::mouseClick(box.ButtonOfKind(mbkYes), Qt::LeftButton); }, 2,
       3, allDogs},
      {"Return", [](TMessageDlgForm& box) { KeyIntoBox(box, Qt::Key_Return); }, 2, 3, allDogs},
      {"the letter y", [](TMessageDlgForm& box) { KeyIntoBox(box, Qt::Key_Y); }, 2, 3, allDogs},
      {"Do not ask again ticked, then Yes",
       [](TMessageDlgForm& box) {
         QTest::mouseClick(box.DontAskCheckBox(), Qt::LeftButton);
         QTest::mouseClick(box.ButtonOfKind(mbkYes), Qt::LeftButton);
       },
       1, 3, allDogs},
      {"a click on No", [](TMessageDlgForm& box) { QTest::mouseClick(box.ButtonOfKind(mbkNo), Qt::LeftButton); }, 1, 2,
       lastTwo},
      {"Escape", [](TMessageDlgForm& box) { KeyIntoBox(box, Qt::Key_Escape); }, 1, 2, lastTwo},
      {"Alt+N", [](TMessageDlgForm& box) { KeyIntoBox(box, Qt::Key_N, Qt::AltModifier); }, 1, 2, lastTwo},
  };
  const std::string question =
      "Quillora has reached one end of the document.\rWould you like to relaunch searching from the other end of "
      "this document?";
  TNotingPresenter programPresenter;
  SetMessagePresenter(&programPresenter);
  int run = 0;
  for (const TWrapAnswerCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // "Do not ask again" is remembered: each case starts with the question asked again.
    MessageOptions().SetOptionalMsgAnswer(19, 0);
    const fs::path file = home.Path() / ("cats-" + std::to_string(++run) + ".rtf");
    fs::copy_file(gCatsFixture, file);
    TDoc& doc = Open(file);
    const std::string before = DocText(doc);
    // The caret after the first "cat".
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 7; ++i) Key(Qt::Key_Right);
    TFindReplaceForm* form = ShowWindow(Qt::Key_H);
    ASSERT_NE(form, nullptr);
    Type(form->FindCmbBx, "cat");
    Type(form->ReplaceCmbBx, "dog");
    programPresenter.Texts.clear();
    TMessageBoxAnswerer answerer(c.Answer);
    QTest::mouseClick(form->RplcAllBtn, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(answerer.Unanswered.empty()) << answerer.Unanswered.front();
    std::vector<std::string> expected(c.Questions, question);
    expected.push_back("Search complete. Replaced " + std::to_string(c.Replaced) + " occurrence(s).");
    EXPECT_EQ(programPresenter.Texts, expected);
    EXPECT_EQ(answerer.Texts.size(), expected.size()) << "each box was seen on the screen";
    EXPECT_EQ(DocText(doc), c.Text);
    EXPECT_FALSE(form->Model().Busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DocText(doc), before) << "one Ctrl+Z takes back the whole Replace All";
    form->hide();
  }
  SetMessagePresenter(&presenter);
}

// With the whole text selected (Ctrl+A, which also fills "Find what" when the text is one short
// paragraph) and "whole document" chosen, Replace All starts at the start of the document and
// replaces every occurrence in its first pass; as after every pass from an end that replaced
// something, it then offers another pass (No here). One Ctrl+Z takes it all back.
TEST_F(FindReplaceProgramTest, ReplaceAllOverTheWholeSelectedTextReplacesEveryOccurrence) {
  const struct {
    const char* Name;
    const char* Typed;  // into a new document, else the two paragraphs of cats.rtf
    const char* After;
  } cases[] = {
      {"two paragraphs", nullptr, "The dog sat on the mat. The dog ran.|A bold word and a dog.|"},
      {"one typed paragraph", "The cat sat on the mat. The cat ran. A cat.", "The dog sat on the mat. The dog ran. A dog.|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDoc* doc = nullptr;
    if (c.Typed) {
      Documents().NewDocumentQuietly();
      QTest::qWait(20);
      doc = Documents().ActiveDoc();
      QTest::keyClicks(&Surface(), QString::fromLatin1(c.Typed));
    } else {
      doc = &OpenCats();
    }
    ASSERT_NE(doc, nullptr);
    const std::string before = DocText(*doc);
    Key(Qt::Key_A, Qt::ControlModifier);
    TFindReplaceForm* form = ShowWindow(Qt::Key_H);
    ASSERT_NE(form, nullptr);
    Type(form->FindCmbBx, "cat");
    Type(form->ReplaceCmbBx, "dog");
    if (form->WholeDocRadBtn->isVisible()) QTest::mouseClick(form->WholeDocRadBtn, Qt::LeftButton);
    const size_t shown = presenter.Shown.size();
    presenter.Click(mbkNo);
    QTest::mouseClick(form->RplcAllBtn, Qt::LeftButton);
    QTest::qWait(20);
    std::vector<std::string> asked;
    for (size_t i = shown; i < presenter.Shown.size(); ++i) asked.push_back(presenter.Shown[i].Text);
    const std::vector<std::string> expected{
        "Quillora has reached one end of the document.\rWould you like to relaunch searching from the other end of "
        "this document?",
        "Search complete. Replaced 3 occurrence(s)."};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(DocText(*doc), c.After);
    form->hide();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DocText(*doc), before);
  }
}

// The Find / Replace window floats over the main window and shares its shortcuts; Alt and a
// letter of its own controls still reach them rather than the main menu ("&Find what" against
// "&File", "Replace &All" against "T&able"): a label's letter puts the caret in its box, a
// button's runs it.
TEST_F(FindReplaceProgramTest, AltAndALetterOfTheWindowReachItsControlsNotTheMenuBar) {
  TDoc& doc = OpenCats();
  TFindReplaceForm* form = ShowWindow(Qt::Key_H);
  ASSERT_NE(form, nullptr);
  Type(form->FindCmbBx, "cat");
  Type(form->ReplaceCmbBx, "dog");
  form->activateWindow();
  QApplication::setActiveWindow(form);
  form->FindCmbBx->setFocus();
  QTest::qWait(20);
  ASSERT_EQ(QApplication::activeWindow(), form);
  const struct {
    Qt::Key Key;
    QWidget* Focus;
  } focusCases[] = {{Qt::Key_F, form->FindCmbBx}, {Qt::Key_R, form->ReplaceCmbBx},
                    {Qt::Key_F, form->FindCmbBx}};
  for (const auto& c : focusCases) {
    QTest::keyClick(QApplication::focusWidget(), c.Key, Qt::AltModifier);
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu of the menu bar opened";
    EXPECT_EQ(QApplication::focusWidget(), c.Focus)
        << "Alt and key " << static_cast<int>(c.Key) << " left the focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
  }
  const size_t shown = presenter.Shown.size();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
  QTest::qWait(20);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu of the menu bar opened";
  ASSERT_GT(presenter.Shown.size(), shown) << "Replace All ran";
  EXPECT_EQ(LastMessage(), "Search complete. Replaced 3 occurrence(s).");
  EXPECT_EQ(DocText(doc), "The dog sat on the mat. The dog ran.|A bold word and a dog.|");
}

}  // namespace

namespace {

// Closing the last document hides the tool windows that work on a document: Find and Replace,
// Symbols, Go To and Overused Words.
TEST_F(FindReplaceProgramTest, ClosingTheLastDocumentHidesTheToolWindows) {
  while (Documents().DocCount() > 0) Documents().CloseDocument(*Documents().Docs().back()->Doc);
  TDoc& doc = OpenCats();
  TFindReplaceForm* find = ShowWindow(Qt::Key_F);
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(find->isVisible());
  CommandDispatcher().ExecuteCommand(3580);  // Insert symbol
  QTest::qWait(20);
  TInsertSymbolForm* symbols = InsertSymbolFormIfAny();
  ASSERT_NE(symbols, nullptr);
  ASSERT_TRUE(symbols->isVisible());
  Documents().CloseDocument(doc);
  QTest::qWait(20);
  ASSERT_EQ(Documents().DocCount(), 0);
  EXPECT_FALSE(find->isVisible());
  EXPECT_FALSE(symbols->isVisible());
}

}  // namespace
