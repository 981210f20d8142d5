// What a person types stays what they meant, in the real program: typed keys undo word by word
// as "GroupUndo" groups them, characters of any script from an input method go through the typing
// path, Save As to plain text writes a text file under the new extension, and a program killed
// after two rounds of Safe Copies brings both rounds back at the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/ui/MessageDlgForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "editing/Typing.h"
#include "language/SpellMarks.h"
#include "files/DocFormats.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/HotKeyManager.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The text of the document's first paragraph without its mark, as UTF-8.
std::string FirstParagraphText(TDoc& doc) {
  const TPar* par = doc.ParAt(0);
  if (!par) return {};
  const TDocRange range{TDocPos{0, 0, 0, 0}, TDocPos{0, par->CharCount() - 1, 0, 0}};
  return QString::fromStdU16String(GetRangeTextW(doc, range, false)).toStdString();
}

class TypingProgramTest : public programtest::TProgramTest {
protected:
  TDoc& ActiveDocument() { return *DocDispatcherInstance()->ActiveDoc(); }
  QWidget& Surface() {
    TDocFormWidget* window = DocFormWidgetOf(ActiveDocument());
    EXPECT_NE(window, nullptr);
    window->Surface().setFocus();
    return window->Surface();
  }
  void Undo() {
    QTest::keyClick(&Surface(), Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(10);
  }
  // An input method's result, one commit.
  void Commit(const char* utf8) {
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8));
    QApplication::sendEvent(&Surface(), &event);
  }
};

TEST_F(TypingProgramTest, OneUndoTakesBackTheLastTypedWordWithTheSpaceBeforeIt) {
  ASSERT_NE(DocDispatcherInstance()->ActiveDoc(), nullptr);
  QTest::keyClicks(&Surface(), "Hello world");
  ASSERT_EQ(FirstParagraphText(ActiveDocument()), "Hello world");
  Undo();
  EXPECT_EQ(FirstParagraphText(ActiveDocument()), "Hello");
  Undo();
  EXPECT_EQ(FirstParagraphText(ActiveDocument()), "");
}

// Greek and CJK from an input method: each character is typed, one undo takes back the last
// word, and AutoCorrect and spelling as you type see the Greek word (the sentence's first
// letter is capitalised; the word being typed waits for its check).
TEST_F(TypingProgramTest, InputMethodTextOfAnyScriptIsTypedWordByWord) {
  struct TScript {
    const char* Typed;
    const char* Shown;      // after AutoCorrect
    const char* AfterUndo;  // the capitalisation is a step of its own, after the space
    int32_t PendingWord;    // the length of the word waiting for its spelling check; 0: none
  };
  const TScript scripts[] = {
      {"αβγ δεζ", "Αβγ δεζ", "Αβγ ", 3},
      {"中文 字符", "中文 字符", "中文", 0},
  };
  for (const TScript& script : scripts) {
    SCOPED_TRACE(script.Typed);
    CommandDispatcher().ExecuteCommand(100);
    QTest::qWait(20);
    TDoc& doc = ActiveDocument();
    Commit(script.Typed);
    EXPECT_EQ(FirstParagraphText(doc), script.Shown);
    const QString shot = QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/typing-input-method-%1.png").arg(&script - scripts);
    EXPECT_TRUE(MainForm().grab().toImage().save(shot));
    if (script.PendingWord > 0) {
      EXPECT_TRUE(doc.HasPendingTypedWord) << "the word being typed waits for its spelling check";
      EXPECT_EQ(doc.PendingTypedWordLength, script.PendingWord);
    }
    Undo();
    EXPECT_EQ(FirstParagraphText(doc), script.AfterUndo);
  }
}

// The ranges of the paragraph that spelling marks as misspelt.
std::vector<std::pair<int32_t, int32_t>> MisspeltRanges(const TPar& par) {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  if (const TSpellMarks* marks = FindParSpellMarks(par))
    for (int32_t i = 0; i < marks->Count; ++i)
      if (marks->At(i).Colour == kMisspeltColour) ranges.emplace_back(marks->At(i).Start, marks->At(i).End);
  return ranges;
}

// Greek from an input method on an English keyboard is written in Greek, so spelling as you type
// checks it with the Greek lexicon (Debian's hunspell-el): a misspelt word is marked, the words
// around it are not. Han characters belong to several languages and no lexicon checks them:
// they keep the typing language.
TEST_F(TypingProgramTest, InputMethodGreekIsCheckedInGreekAsItIsTyped) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  TDoc& doc = ActiveDocument();
  Commit("θάλασσα θλασσαα νερό ");
  ASSERT_EQ(FirstParagraphText(doc), "Θάλασσα θλασσαα νερό ");
  EXPECT_EQ(GetLanguageAt(doc, 0, 2), 0x0408) << "Greek";
  EXPECT_EQ(GetLanguageAt(doc, 0, 10), 0x0408);
  const TPar& par = *doc.ParAt(0);
  for (int i = 0; i < 300 && !par.IsSpellChecked(0, 20); ++i) QTest::qWait(10);
  ASSERT_TRUE(par.IsSpellChecked(0, 20));
  const std::vector<std::pair<int32_t, int32_t>> expected = {{8, 15}};
  EXPECT_EQ(MisspeltRanges(par), expected) << "only θλασσαα is misspelt";
  EXPECT_TRUE(MainForm().grab().toImage().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/typing-greek-spelling.png")));

  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  TDoc& han = ActiveDocument();
  const int32_t typing = han.Edit.TypingAttrs[csLanguage];
  Commit("中文");
  EXPECT_EQ(GetLanguageAt(han, 0, 1), typing);
}

// The sentence every font shows is spelt right in English (United States): no word of it is
// marked once spelling as you type has looked at the paragraph.
TEST_F(TypingProgramTest, AnEnglishSentenceTypedHasNoMisspellingMarks) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  TDoc& doc = ActiveDocument();
  QTest::keyClicks(&Surface(), "The quick brown fox jumps over the lazy dog. ");
  ASSERT_EQ(FirstParagraphText(doc), "The quick brown fox jumps over the lazy dog. ");
  EXPECT_EQ(GetLanguageAt(doc, 0, 17), 1033);
  const TPar& par = *doc.ParAt(0);
  for (int i = 0; i < 300 && !par.IsSpellChecked(0, 44); ++i) QTest::qWait(10);
  ASSERT_TRUE(par.IsSpellChecked(0, 44));
  for (const auto& [start, end] : MisspeltRanges(par))
    ADD_FAILURE() << "marked: " << FirstParagraphText(doc).substr(start, end - start) << " (" << start << ")";
}

// Beyond the first plane: a pair of surrogates goes in as one character, and the caret keys,
// Backspace and Delete take both halves at once (the paragraph counts each half).
TEST_F(TypingProgramTest, ACharacterBeyondTheFirstPlaneMovesAndGoesWhole) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  TDoc& doc = ActiveDocument();
  Commit("a𝄞𝄢");
  ASSERT_EQ(FirstParagraphText(doc), "a𝄞𝄢");
  ASSERT_EQ(doc.Edit.Caret.Char, 5);
  QWidget& surface = Surface();
  QTest::keyClick(&surface, Qt::Key_Left);
  EXPECT_EQ(doc.Edit.Caret.Char, 3);
  QTest::keyClick(&surface, Qt::Key_Left);
  EXPECT_EQ(doc.Edit.Caret.Char, 1);
  QTest::keyClick(&surface, Qt::Key_Right);
  EXPECT_EQ(doc.Edit.Caret.Char, 3);
  QTest::keyClick(&surface, Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  EXPECT_EQ(QString::fromStdU16String(GetRangeTextW(doc, *doc.Edit.Selection.FirstRange(), false)).toStdString(), "𝄞");
  QTest::keyClick(&surface, Qt::Key_End);
  QTest::keyClick(&surface, Qt::Key_Backspace);
  EXPECT_EQ(FirstParagraphText(doc), "a𝄞");
  QTest::keyClick(&surface, Qt::Key_Home);
  QTest::keyClick(&surface, Qt::Key_Right);
  QTest::keyClick(&surface, Qt::Key_Delete);
  EXPECT_EQ(FirstParagraphText(doc), "a");
}

// Shift+Up from below a short line selects up into that line with its paragraph mark, and
// Shift+Ctrl+Up back below the anchor leaves the selection ending after the mark above.
TEST_F(TypingProgramTest, ShiftUpSelectsUpIntoAShortLineWithItsParagraphMark) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  TDoc& doc = ActiveDocument();
  QWidget& surface = Surface();
  QTest::keyClicks(&surface, "aaaaaaaaaa");
  QTest::keyClick(&surface, Qt::Key_Return);
  QTest::keyClicks(&surface, "bb");
  QTest::keyClick(&surface, Qt::Key_Return);
  QTest::keyClicks(&surface, "cccccccccc");
  ASSERT_EQ(doc.Edit.Caret.Par, 2);
  QTest::keyClick(&surface, Qt::Key_Left);
  QTest::keyClick(&surface, Qt::Key_Left);
  QTest::keyClick(&surface, Qt::Key_Up, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  const TDocRange up = *doc.Edit.Selection.FirstRange();
  EXPECT_EQ(up.Start.Par, 1);
  EXPECT_EQ(up.Start.Char, 2);
  EXPECT_EQ(up.End.Par, 2);
  EXPECT_EQ(up.End.Char, 8);
  // From the paragraph below, extending down from an anchor at the start of "bb": Shift+Ctrl+Up
  // shrinks the selection to end after the mark of "bb", and the caret goes up with it.
  QTest::keyClick(&surface, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&surface, Qt::Key_Down);
  QTest::keyClick(&surface, Qt::Key_Home);
  QTest::keyClick(&surface, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&surface, Qt::Key_End, Qt::ShiftModifier);
  ASSERT_EQ(doc.Edit.Caret.Par, 2);
  QTest::keyClick(&surface, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  const TDocRange shrunk = *doc.Edit.Selection.FirstRange();
  EXPECT_EQ(shrunk.Start.Par, 1);
  EXPECT_EQ(shrunk.Start.Char, 0);
  EXPECT_EQ(shrunk.End.Par, 1);
  EXPECT_EQ(shrunk.End.Char, doc.ParAt(1)->CharCount());
  // The caret shows at the end of "bb", not at the start of the paragraph below.
  EXPECT_EQ(doc.Edit.Caret.Par, 1);
  EXPECT_GE(doc.Edit.Caret.Char, 2);
}

// Save As with the plain-text type: the name in the dialog takes ".txt", the text file is
// written in that format, and the RTF file stays as it was.
TEST_F(TypingProgramTest, SaveAsPlainTextWritesTheTextFileAndLeavesTheRtfAlone) {
  const std::string original = "{\\rtf1 Report\\par}";
  testsupport::WriteFileBytes(home / "report.rtf", original);
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "report.rtf").string()));
  QTest::qWait(20);
  QTest::keyClicks(&Surface(), "Typed ");
  // Save As proposes the file's own folder (the documents folder is not suggested here).
  Options().LoadSave.UseDocFolder = false;
  std::string nameAfterTypeChange;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    driver.stop();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!types || !name) {
      dialog->reject();
      return;
    }
    const int text = types->findText(QStringLiteral("Text Files (*.txt)"));
    types->setCurrentIndex(text);
    emit types->activated(text);
    nameAfterTypeChange = name->text().toStdString();
    QTest::qWait(10);
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  driver.start(20);
  CommandDispatcher().ExecuteCommand(200);  // Save As
  driver.stop();
  EXPECT_EQ(nameAfterTypeChange, "report.txt");
  ASSERT_TRUE(fs::exists(home / "report.txt"));
  const std::string written = testsupport::ReadFileBytes(home / "report.txt");
  EXPECT_EQ(written.rfind("Typed Report", 0), 0u) << written;
  EXPECT_EQ(written.find("{\\rtf"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFileBytes(home / "report.rtf"), original);
  EXPECT_EQ(ActiveDocument().FileName, home / "report.txt");
  EXPECT_EQ(ActiveDocument().FormatId, kFormatPlainText);
}

// "Suggest saving documents to" on: Save As of a document that has a file proposes its name in
// the documents folder; off: in the file's own folder.
TEST_F(TypingProgramTest, SaveAsProposesTheDocumentsFolderWhenTheSettingAsks) {
  testsupport::WriteFileBytes(home / "letter.rtf", "{\\rtf1 Letter\\par}");
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "letter.rtf").string()));
  QTest::qWait(20);
  for (const bool suggest : {true, false}) {
    Options().LoadSave.UseDocFolder = suggest;
    std::string folder, name;
    bool shown = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      driver.stop();
      shown = true;
      folder = dialog->directory().absolutePath().toStdString();
      if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text().toStdString();
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    driver.start(20);
    CommandDispatcher().ExecuteCommand(200);  // Save As
    driver.stop();
    ASSERT_TRUE(shown);
    EXPECT_EQ(name, "letter.rtf");
    const fs::path expected = suggest ? fs::path(GetDocFolder()) : home.Path();
    EXPECT_TRUE(fs::equivalent(folder, expected)) << folder << " is not " << expected;
  }
  EXPECT_EQ(ActiveDocument().FileName, home / "letter.rtf") << "a cancelled Save As keeps the document's file";
}

// Typing counts characters; Ctrl+S keeps the count with the file's name, and the document opened
// again after it was closed starts from it.
TEST_F(TypingProgramTest, WritingStatisticsSavedWithTheDocumentComeBackWhenItIsOpenedAgain) {
  const fs::path file = home / "stats.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1 Text\\par}");
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath(file.string()));
  QTest::qWait(20);
  QTest::keyClicks(&Surface(), "abcd");
  const int32_t typed = ActiveDocument().TypedChars;
  ASSERT_GE(typed, 4);
  QTest::keyClick(&Surface(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ActiveDocument().Modified, 0) << "Ctrl+S saved the document";
  TDoc& saved = ActiveDocument();
  DocDispatcherInstance()->CloseDocument(saved);
  QApplication::processEvents();
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath(file.string()));
  QTest::qWait(20);
  EXPECT_EQ(ActiveDocument().FileName, file);
  EXPECT_EQ(ActiveDocument().TypedChars, typed);
}

// ---- a program killed after two rounds of Safe Copies

// The helper's marker file appeared, or the time is up.
bool MarkerWritten(const fs::path& marker, std::chrono::seconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(marker) && fs::file_size(marker) > 0) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

TEST(KilledProgramTest, TheNextStartOffersTheNewestSafeCopyWithBothRounds) {
  testsupport::TempDir home;
  testsupport::UseAsHome(home);
  testsupport::WriteFileBytes(home / "a.rtf", "{\\rtf1 Alpha\\par}");
  const std::string helper = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/tests/tests_shell_ui_typing_helper";
  std::vector<std::string> args = {helper, home.Path().string(), (home / "a.rtf").string(), (home / "marker").string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  const bool written = MarkerWritten(home / "marker", 120s);
  int status = 0;
  const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(written) << (ended ? "the helper ended with " + std::to_string(WEXITSTATUS(status)) : "no marker");
  EXPECT_FALSE(ended) << "the helper was still running when killed";

  // The next start, in this process: the question, and Yes restores.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InitProgramLocation();
  int argc = 1;
  char name[] = "tests";
  char* appArgv[] = {name, nullptr};
  QApplication app(argc, appArgv);
  programtest::TYesToNextMessageBox answer;
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  EXPECT_EQ(answer.Asked, "Quillora has found Safe Copies (1). Restore documents?");
  TDocDispatcher* documents = DocDispatcherInstance();
  ASSERT_NE(documents, nullptr);
  ASSERT_EQ(documents->DocCount(), 1);
  TDoc& restored = *documents->Docs()[0]->Doc;
  EXPECT_EQ(FirstParagraphText(restored), "First Second Alpha");
  EXPECT_EQ(restored.FileName, home / "a.rtf");
  Shutdown();
}

}  // namespace

namespace {

class SymbolKeyProgramTest : public programtest::TProgramTest {};

// A key stored for a symbol (Symbols & Characters window) inserts that symbol at the caret.
TEST_F(SymbolKeyProgramTest, AStoredSymbolKeyInsertsItsSymbol) {
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  constexpr uint8_t kShiftState = 1, kCtrlState = 4;
  const uint32_t key = kCtrlState | kShiftState | (uint32_t('J') << 8);
  ASSERT_EQ(HotKeyManager().CommandOfKey(key), -1) << "Ctrl+Shift+J is free for the symbol";
  HotKeyManager().SymbolLines() = {"Arial\t169\t" + std::to_string(key)};
  TDocFormWidget* window = DocFormWidgetOf(*doc);
  ASSERT_NE(window, nullptr);
  window->Surface().setFocus();
  QTest::keyClicks(&window->Surface(), "Sign ");
  QTest::keyClick(&window->Surface(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(FirstParagraphText(*doc), "Sign ©");
  HotKeyManager().SymbolLines().clear();
}

}  // namespace

namespace {

class DeletingProgramTest : public programtest::TProgramTest {};

// Ctrl+Shift+End and Delete from the start of the paragraph after a heading to the end of the
// document: the heading keeps its whole paragraph format (its style among it) and its mark's look.
TEST_F(DeletingProgramTest, DeletingTheLastParagraphsKeepsTheHeadingsFormat) {
  testsupport::WriteFileBytes(home / "heading.rtf",
                              "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\b\\fs32 heading 1;}}"
                              "\\pard\\plain\\s1\\qc\\b\\fs32 Title\\par"
                              "\\pard\\plain\\s0 First body\\par"
                              "\\pard\\plain\\s0\\qr\\i Second body\\par}");
  ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "heading.rtf").string()));
  QTest::qWait(20);
  TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
  ASSERT_GE(doc.StoryCount(stMain), 3);
  const TParFormat heading = doc.ParAt(0)->Format.Get();
  TCharFormat headingMark;
  doc.ParAt(0)->CharAttrsAt(doc.ParAt(0)->CharCount() - 1, headingMark);
  TDocFormWidget* window = DocFormWidgetOf(doc);
  ASSERT_NE(window, nullptr);
  QWidget& surface = window->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&surface, Qt::Key_Down);
  QTest::keyClick(&surface, Qt::Key_Home);
  ASSERT_EQ(doc.Edit.Caret.Par, 1);
  ASSERT_EQ(doc.Edit.Caret.Char, 0);
  QTest::keyClick(&surface, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(&surface, Qt::Key_Delete);
  QTest::qWait(10);
  ASSERT_EQ(doc.StoryCount(stMain), 1);
  EXPECT_EQ(FirstParagraphText(doc), "Title");
  EXPECT_TRUE(doc.ParAt(0)->Format.Get() == heading) << "style " << doc.ParAt(0)->Format[psStyle] << ", alignment "
                                                      << doc.ParAt(0)->Format[psAlignment];
  TCharFormat mark;
  doc.ParAt(0)->CharAttrsAt(doc.ParAt(0)->CharCount() - 1, mark);
  EXPECT_TRUE(mark == headingMark) << "the mark keeps the heading's look";
  EXPECT_TRUE(MainForm().grab().toImage().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/deleting-last-paragraphs.png")));
}

}  // namespace
