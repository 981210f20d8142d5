#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/SafeCopies.h"
#include "shell/documents/DispatcherStartUp.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/ShellDocumentsTest.h"
#include "support/RecordingMessageShell.h"
#include "support/ScriptedSaveDialog.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A run that wrote a Safe Copy of a typed-into document and is still alive (holding its copy).
// It is given two minutes, by the clock, to get there: a loaded machine with the sanitizers is slow
// to start a program, and the test fails (never hangs) when the run does not make it.
class TCrashingRun {
public:
  TCrashingRun(const fs::path& home, const fs::path& document) {
    const std::string helper = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/tests/tests_shell_safe_copy_helper";
    const fs::path marker = home / "safe-copy-written";
    std::vector<std::string> args = {helper, home.string(), document.string(), marker.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&FPid, helper.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      FPid = -1;
      Outcome = "the helper could not be started";
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(marker)) {
      int status = 0;
      if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        Outcome = "the helper ended before it wrote its copy, " +
                  (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                     : "signal " + std::to_string(WTERMSIG(status)));
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        Outcome = "the helper wrote no copy within two minutes";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Copy = testsupport::ReadFileBytes(marker);
    Outcome = Copy.empty() ? "the marker named no copy" : "written";
  }
  ~TCrashingRun() { Kill(); }
  void Kill() {
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
  }
  std::string Copy;     // the Safe Copy's path; empty when the run failed
  std::string Outcome;  // what happened, for a failing test's message

private:
  pid_t FPid = -1;
};

class SafeCopyCrashTest : public ShellDocumentsTest {
protected:
  std::string FirstParagraphText(const TDoc& doc) {
    const TPar* par = doc.ParAt(0);
    std::string text;
    for (int32_t i = 0; par != nullptr && i < par->CharCount(); ++i) text += static_cast<char>(par->CharCodes().Data()[i]);
    return text;
  }
};

TEST_F(SafeCopyCrashTest, AfterAKillTheTypedTextIsRestoredAndTheCopyAdopted) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}");
  TCrashingRun run(home.Path(), a);
  ASSERT_FALSE(run.Copy.empty()) << run.Outcome;
  // A copy another live run holds is neither offered nor deleted.
  EXPECT_FALSE(FindSafeCopies(dispatcher));
  EXPECT_TRUE(fs::exists(run.Copy));
  run.Kill();

  // An empty copy is deleted and not counted.
  const fs::path empty = SafeCopyFolder() / "Qul1-0.qad";
  testsupport::WriteFileBytes(empty, "");
  ASSERT_TRUE(FindSafeCopies(dispatcher));
  EXPECT_FALSE(fs::exists(empty));

  presenter.Click(mbkYes);
  testsupport::TRecordingMessageShell shell;
  shell.HasMainForm = shell.OwnerVisible = false;
  shell.FirstRecordedSound = 2000;  // the program's own events, not the message dialogs' sounds
  SetMessageShell(&shell);
  RestoreAtStartUp(dispatcher, {}, {});
  SetMessageShell(nullptr);
  EXPECT_EQ(shell.Sounds, (std::vector<int>{2070, 2075})) << "found, then restored";
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Quillora has found Safe Copies (1). Restore documents?");
  ASSERT_EQ(dispatcher.DocCount(), 1);  // no new document beside it
  const TOpenDoc& restored = *dispatcher.Docs()[0];
  EXPECT_EQ(FirstParagraphText(*restored.Doc).substr(0, 11), "Typed Alpha");
  EXPECT_EQ(restored.Doc->FileName, a);
  EXPECT_EQ(dispatcher.CaptionOf(restored), "a.rtf (restored)");
  EXPECT_EQ(restored.SafeCopy.FileName, fs::path(run.Copy));  // adopted: kept until saved or closed
  EXPECT_TRUE(fs::exists(run.Copy));
  // The status bar said "Loading ..." while the copies were read; it shows its panels again.
  EXPECT_NE(host.Ui.StatusText.find("Qul"), std::string::npos) << host.Ui.StatusText;
  EXPECT_EQ(host.Ui.StatusMode(), 0);
  dispatcher.CloseDocument(*restored.Doc);
  EXPECT_FALSE(fs::exists(run.Copy));
}

TEST_F(SafeCopyCrashTest, WhatWasTypedAfterTheRoundIsLostAndSavingDropsTheCopy) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}");
  TCrashingRun run(home.Path(), a);
  ASSERT_FALSE(run.Copy.empty()) << run.Outcome;
  run.Kill();
  presenter.Click(mbkYes);
  ASSERT_TRUE(FindSafeCopies(dispatcher));
  RestoreAtStartUp(dispatcher, {}, {});
  ASSERT_EQ(dispatcher.DocCount(), 1);
  TDoc& restored = *dispatcher.Docs()[0]->Doc;
  EXPECT_EQ(FirstParagraphText(restored).substr(0, 11), "Typed Alpha") << "typed after the round: gone";

  // Save of a restored document asks for its name, writes it and deletes the Safe Copy.
  testsupport::TScriptedSaveDialog dialog;
  dialog.Otherwise = testsupport::TScriptedSaveDialog::TAnswer{home / "saved.rtf"};
  TFileCommandExecutor executor(dispatcher, dialog);
  dispatcher.ActivateDoc(restored);
  executor.ExecuteCommand(180);
  ASSERT_EQ(dialog.Offered.size(), 1u);
  EXPECT_EQ(dialog.Offered[0].FileName, a);
  EXPECT_TRUE(testsupport::ReadFileBytes(home / "saved.rtf").find("Typed Alpha") != std::string::npos);
  EXPECT_FALSE(fs::exists(run.Copy));
  EXPECT_TRUE(dispatcher.Docs()[0]->SafeCopy.FileName.empty());
}

TEST_F(SafeCopyCrashTest, NoDeletesTheCopies) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}");
  TCrashingRun run(home.Path(), a);
  ASSERT_FALSE(run.Copy.empty()) << run.Outcome;
  run.Kill();
  ASSERT_TRUE(FindSafeCopies(dispatcher));
  presenter.Click(mbkNo);
  testsupport::TRecordingMessageShell shell;
  shell.HasMainForm = shell.OwnerVisible = false;
  shell.FirstRecordedSound = 2000;  // the program's own events, not the message dialogs' sounds
  SetMessageShell(&shell);
  RestoreAtStartUp(dispatcher, {}, {});
  SetMessageShell(nullptr);
  EXPECT_EQ(shell.Sounds, std::vector<int>{2070}) << "nothing restored";
  EXPECT_FALSE(fs::exists(run.Copy));
  ASSERT_EQ(dispatcher.DocCount(), 1);  // the empty start-up document
  EXPECT_TRUE(dispatcher.Docs()[0]->Doc->Flag(dfNewDocument));
}

TEST_F(SafeCopyCrashTest, TheFolderIsPrivateAndLinksAreNoCopies) {
  const fs::path folder = SafeCopyFolder();
  fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
  EXPECT_EQ(SafeCopyFolder(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // A ".qad" that is a link, or no regular file, is passed by and left alone.
  const fs::path target = Write("elsewhere.rtf", "{\\rtf1 not a Safe Copy\\par}");
  fs::create_symlink(target, folder / "Qul9-0.qad");
  fs::create_directory(folder / "Qul9-1.qad");
  EXPECT_FALSE(FindSafeCopies(dispatcher));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink(folder / "Qul9-0.qad"));
}

}  // namespace
