// Ending the real program without losing what was typed: Exit asks about every modified
// document from the last to the first, Cancel keeps the program running, a Safe Copy goes only
// with a save or a No; SIGTERM and a session that allows no questions keep the Safe Copies; the
// idle backup never passes for a save. The documents are typed into with key events, the
// program's own questions are answered through the message presenter, and the Safe Copy timer's
// clock is moved on past its interval.
#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "files/Backups.h"
#include "files/SafeCopies.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ProgramClosing.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAlphaRtf = "{\\rtf1 Alpha\\par}";
constexpr const char* kBetaRtf = "{\\rtf1 Beta\\par}";

// The Safe Copies on disk in the folder the program writes them to.
std::vector<fs::path> SafeCopyFiles() {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(SafeCopyFolder(), error))
    if (entry.path().extension() == ".qad") files.push_back(entry.path());
  return files;
}

// The files below folder whose contents hold text.
int FilesHolding(const fs::path& folder, const std::string& text) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && testsupport::ReadFileBytes(entry.path()).find(text) != std::string::npos) ++count;
  return count;
}

// The program started on a.rtf and b.rtf under a fresh home, Safe Copies every minute of a clock
// the test moves on.
class ClosingProgramFixture {
protected:
  void StartProgram() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    InitProgramLocation();
    testsupport::WriteFileBytes(home / "a.rtf", kAlphaRtf);
    testsupport::WriteFileBytes(home / "b.rtf", kBetaRtf);
    app = std::make_unique<QApplication>(argc, argv);
    ASSERT_TRUE(Startup({"-dls", "-dss", (home / "a.rtf").string(), (home / "b.rtf").string()}));
    SetMessagePresenter(&presenter);
    CommandDispatcher().SetClock([this] { return ticks; });
    Options().LoadSave.AutoSave = 1;
    MainForm().resize(900, 600);
    MainForm().show();
    QTest::qWait(50);
    ASSERT_EQ(DocDispatcherInstance()->DocCount(), 2);
  }
  void EndProgram() {
    SetMessagePresenter(nullptr);
    Shutdown();
    app.reset();
  }
  TDoc& Doc(const char* name) { return *DocDispatcherInstance()->FindDocByName((home / name).string(), false); }
  // Key presses in the document's window.
  void TypeInto(TDoc& doc, const char* text) {
    DocDispatcherInstance()->ActivateDoc(doc);
    TDocFormWidget* window = DocFormWidgetOf(doc);
    ASSERT_NE(window, nullptr);
    window->Surface().setFocus();
    QTest::keyClicks(&window->Surface(), text);
  }
  // Moves the clock on a minute and lets the idle rounds run until written() holds, for ten
  // seconds at the most. The backup interval counts from the idle round that first sees a
  // document; on a loaded machine that round may come only after the clock moved, so the clock
  // moves on another minute each second until the copies are there.
  void LetSafeCopiesBeWritten(const std::function<bool()>& written) {
    for (int i = 0; i < 500 && (i == 0 || !written()); ++i) {
      if (i % 50 == 0) ticks += 61000;
      QTest::qWait(20);
    }
  }
  std::string FileText(const char* name) { return testsupport::ReadFileBytes(home / name); }
  std::string Question(const char* name) {
    return "Document \"" + (home / name).string() + "\" has been modified. Save changes?";
  }

  testsupport::TempDir home;
  std::unique_ptr<QApplication> app;
  TScriptedMessagePresenter presenter;
  uint32_t ticks = 1000000;
  int argc = 1;
  char name[6] = "tests";
  char* argv[2] = {name, nullptr};
};

// ---- Exit with none, one or two modified documents and each answer

struct TExitCase {
  const char* Name;
  std::vector<const char*> Modified;  // typed into, in this order
  std::vector<uint8_t> Answers;       // to the questions, in the order they are asked
  std::vector<const char*> Asked;     // the documents asked about, in order
  bool AWritten, BWritten;
  bool Running;
  size_t CopiesLeft;  // Safe Copies on disk afterwards (once the program ended, or now)
};

const TExitCase kExitCases[] = {
    {"NothingModified", {}, {}, {}, false, false, false, 0},
    {"OneYes", {"b.rtf"}, {mbkYes}, {"b.rtf"}, false, true, false, 0},
    {"OneNo", {"b.rtf"}, {mbkNo}, {"b.rtf"}, false, false, false, 0},
    {"OneCancel", {"b.rtf"}, {mbkCancel}, {"b.rtf"}, false, false, true, 1},
    {"TwoYes", {"a.rtf", "b.rtf"}, {mbkYes, mbkYes}, {"b.rtf", "a.rtf"}, true, true, false, 0},
    {"TwoNo", {"a.rtf", "b.rtf"}, {mbkNo, mbkNo}, {"b.rtf", "a.rtf"}, false, false, false, 0},
    {"TwoYesNo", {"a.rtf", "b.rtf"}, {mbkYes, mbkNo}, {"b.rtf", "a.rtf"}, false, true, false, 0},
    {"TwoCancelFirst", {"a.rtf", "b.rtf"}, {mbkCancel}, {"b.rtf"}, false, false, true, 2},
    {"TwoCancelSecond", {"a.rtf", "b.rtf"}, {mbkYes, mbkCancel}, {"b.rtf", "a.rtf"}, false, true, true, 1},
};

class ExitProgramTest : public ClosingProgramFixture, public ::testing::TestWithParam<TExitCase> {
protected:
  void SetUp() override { StartProgram(); }
  void TearDown() override { EndProgram(); }
};

TEST_P(ExitProgramTest, AsksEveryModifiedDocumentLastToFirstAndKeepsWhatWasNotDecided) {
  const TExitCase& c = GetParam();
  for (const char* name : c.Modified) TypeInto(Doc(name), "Typed ");
  LetSafeCopiesBeWritten([&] { return SafeCopyFiles().size() >= c.Modified.size(); });
  ASSERT_EQ(SafeCopyFiles().size(), c.Modified.size()) << "each modified document has its Safe Copy";
  for (const uint8_t answer : c.Answers) presenter.Click(answer);

  CommandDispatcher().ExecuteCommand(360);  // Exit
  QTest::qWait(50);

  std::vector<std::string> asked;
  for (const TMessageRequest& request : presenter.Shown) asked.push_back(request.Text);
  std::vector<std::string> expected;
  for (const char* name : c.Asked) expected.push_back(Question(name));
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(MainForm().isVisible(), c.Running);
  if (c.Running) {
    EXPECT_EQ(DocDispatcherInstance()->DocCount(), 2) << "Cancel closes no document";
    const std::string shot = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/exit-cancelled-" + c.Name + ".png";
    EXPECT_TRUE(MainForm().grab().toImage().save(QString::fromStdString(shot)));
  } else {
    Shutdown();
  }
  EXPECT_EQ(FileText("a.rtf").find("Typed") != std::string::npos, c.AWritten);
  EXPECT_EQ(FileText("b.rtf").find("Typed") != std::string::npos, c.BWritten);
  if (!c.AWritten) {
    EXPECT_EQ(FileText("a.rtf"), kAlphaRtf);
  }
  if (!c.BWritten) {
    EXPECT_EQ(FileText("b.rtf"), kBetaRtf);
  }
  EXPECT_EQ(SafeCopyFiles().size(), c.CopiesLeft);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitProgramTest, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<TExitCase>& info) { return std::string(info.param.Name); });

// ---- termination, the session's end and the idle backup

class EndingProgramTest : public ClosingProgramFixture, public ::testing::Test {
protected:
  void SetUp() override { StartProgram(); }
  void TearDown() override { EndProgram(); }
};

// SIGTERM reaches the event loop: what was typed since the last round is written to the Safe
// Copy, nothing is asked, the window closes, and the copy outlives the program's end.
// Text copied with Ctrl+C from an encrypted document is asked about at Exit while it is still on
// the clipboard: Cancel keeps the program running, No takes the text off the clipboard.
TEST_F(EndingProgramTest, ExitAsksAboutTextCopiedFromAnEncryptedDocument) {
  TDoc& doc = Doc("a.rtf");
  doc.FormatId = 4;  // opened with its password
  DocDispatcherInstance()->ActivateDoc(doc);
  TDocFormWidget* window = DocFormWidgetOf(doc);
  ASSERT_NE(window, nullptr);
  window->Surface().setFocus();
  QTest::keyClick(&window->Surface(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&window->Surface(), Qt::Key_C, Qt::ControlModifier);
  QTest::qWait(20);
  ASSERT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Alpha")));
  const std::string question =
      "The Windows clipboard contains uncoded data copied from an encrypted document. Do you want to leave that data "
      "available to other applications?";

  presenter.Click(mbkCancel);
  CommandDispatcher().ExecuteCommand(360);  // Exit
  QTest::qWait(50);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, question);
  EXPECT_TRUE(MainForm().isVisible()) << "Cancel keeps the program running";
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Alpha")));

  presenter.Click(mbkNo);
  CommandDispatcher().ExecuteCommand(360);
  QTest::qWait(50);
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text, question);
  EXPECT_FALSE(MainForm().isVisible());
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "No leaves an empty clipboard";
}

// Exit in full screen leaves it first: the window closes maximised as it was before, so that is
// the placement the next start finds; a Cancel keeps full screen.
TEST_F(EndingProgramTest, ExitInFullScreenClosesInTheNormalPlacement) {
  MainForm().showMaximized();
  QTest::qWait(20);
  CommandDispatcher().ExecuteCommand(7000);
  QTest::qWait(20);
  ASSERT_TRUE(MainForm().isFullScreen());
  TypeInto(Doc("a.rtf"), "Typed ");
  presenter.Click(mbkCancel);
  CommandDispatcher().ExecuteCommand(360);  // Exit
  QTest::qWait(50);
  EXPECT_TRUE(MainForm().isVisible());
  EXPECT_TRUE(MainForm().isFullScreen()) << "Cancel keeps full screen";
  presenter.Click(mbkNo);
  CommandDispatcher().ExecuteCommand(360);
  QTest::qWait(50);
  EXPECT_FALSE(MainForm().isVisible());
  EXPECT_FALSE(MainForm().isFullScreen());
  EXPECT_TRUE(MainForm().isMaximized());
  EXPECT_FALSE(CommandManager().IsCommandChecked(7000));
}

TEST_F(EndingProgramTest, TerminationWritesTheSafeCopiesAndKeepsThem) {
  TypeInto(Doc("b.rtf"), "Before ");
  LetSafeCopiesBeWritten([] { return SafeCopyFiles().size() == 1; });
  TypeInto(Doc("b.rtf"), "After ");
  ASSERT_EQ(::raise(SIGTERM), 0);
  QTest::qWait(100);
  for (int i = 0; i < 250 && MainForm().isVisible(); ++i) QTest::qWait(20);
  EXPECT_TRUE(presenter.Shown.empty()) << "nothing is asked";
  EXPECT_FALSE(MainForm().isVisible());
  Shutdown();
  const std::vector<fs::path> copies = SafeCopyFiles();
  ASSERT_EQ(copies.size(), 1u);
  const std::string copy = testsupport::ReadFileBytes(copies[0]);
  EXPECT_NE(copy.find("Before After Beta"), std::string::npos) << copy;
  EXPECT_EQ(FileText("b.rtf"), kBetaRtf);
}

// The session ends: without questions allowed, the Safe Copies are written and kept; with them,
// the documents are asked, Cancel objects, and a No closes the documents with their copies.
TEST_F(EndingProgramTest, TheSessionsEndAsksWhenItMayAndElseKeepsSafeCopies) {
  TypeInto(Doc("a.rtf"), "Typed ");
  presenter.Click(mbkCancel);
  EXPECT_FALSE(ProgramClosing().SessionEnding(true));
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(DocDispatcherInstance()->DocCount(), 2);

  presenter.Click(mbkNo);
  EXPECT_TRUE(ProgramClosing().SessionEnding(true));
  EXPECT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(DocDispatcherInstance()->DocCount(), 0);
  EXPECT_TRUE(SafeCopyFiles().empty());
  EXPECT_EQ(FileText("a.rtf"), kAlphaRtf);
}

TEST_F(EndingProgramTest, ASessionThatAllowsNoQuestionsKeepsTheSafeCopies) {
  TypeInto(Doc("a.rtf"), "Typed ");
  EXPECT_TRUE(ProgramClosing().SessionEnding(false));
  EXPECT_TRUE(presenter.Shown.empty());
  ASSERT_EQ(SafeCopyFiles().size(), 1u);
  EXPECT_NE(testsupport::ReadFileBytes(SafeCopyFiles()[0]).find("Typed Alpha"), std::string::npos);
  // The session ends the program: the copy stays for the next start.
  MainForm().close();
  Shutdown();
  EXPECT_EQ(SafeCopyFiles().size(), 1u);
  EXPECT_EQ(FileText("a.rtf"), kAlphaRtf);
}

// The idle backup (every minute) copies the edited document into the backup folder and leaves it
// modified: closing still asks, and Save (Ctrl+S) writes the document's own file.
TEST_F(EndingProgramTest, TheIdleBackupLeavesTheDocumentModified) {
  Options().LoadSave.CreateBackup = true;
  Options().LoadSave.Backup_MinDiff = 0;  // one minute
  // A folder of this test's own: a backup of the same document that an earlier test in this
  // process left in the standard folder a moment ago would count as recent enough.
  Options().LoadSave.BackupFolder = (home / "Backups").string();
  TDoc& doc = Doc("b.rtf");
  TypeInto(doc, "Edited ");
  const fs::path backups = BackupSettingsOf(Options().LoadSave).Folder;
  LetSafeCopiesBeWritten([&] { return FilesHolding(backups, "Edited") >= 1; });
  EXPECT_EQ(FilesHolding(backups, "Edited"), 1) << "the backup holds the edit";
  EXPECT_EQ(doc.Modified, 1) << "a backup is no save";
  EXPECT_EQ(doc.FileName, home / "b.rtf");
  EXPECT_EQ(FileText("b.rtf"), kBetaRtf);
  MainForm().UpdateCommandStates();
  const std::string shot = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/backup-still-modified.png";
  EXPECT_TRUE(MainForm().grab().toImage().save(QString::fromStdString(shot)));

  // Closing asks (Cancel keeps it open); Ctrl+S then saves the edit into b.rtf.
  presenter.Click(mbkCancel);
  CommandDispatcher().ExecuteCommand(140);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, Question("b.rtf"));
  TDocFormWidget* window = DocFormWidgetOf(doc);
  ASSERT_NE(window, nullptr);
  QTest::keyClick(&window->Surface(), Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(20);
  EXPECT_NE(FileText("b.rtf").find("Edited Beta"), std::string::npos);
  EXPECT_EQ(doc.Modified, 0);
}

// Save for a document asked about while another one is active saves the one asked about.
TEST_F(EndingProgramTest, YesSavesTheDocumentAskedAboutNotTheActiveOne) {
  TDoc& a = Doc("a.rtf");
  TypeInto(a, "Typed ");
  TypeInto(Doc("b.rtf"), "Other ");
  DocDispatcherInstance()->ActivateDoc(Doc("b.rtf"));
  presenter.Click(mbkYes);
  EXPECT_TRUE(ProgramClosing().QueryCloseDoc(a));
  EXPECT_NE(FileText("a.rtf").find("Typed Alpha"), std::string::npos);
  EXPECT_EQ(FileText("b.rtf"), kBetaRtf);
  EXPECT_EQ(a.Modified, 0);
  EXPECT_EQ(Doc("b.rtf").Modified, 1);
}

}  // namespace
