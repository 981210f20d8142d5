// Deleting and renaming the highlighted clip: the question, the trash, the next clip highlighted,
// and a clip that another open file description holds locked staying as it is.
#include "shell/commands/ClipCommands.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Options.h"
#include "platform/FileService.h"
#include "shell/CommandFamilyFixture.h"
#include "support/DocumentsOnlyEnvironment.h"
#include "support/ScriptedClipLibraryHost.h"

namespace fs = std::filesystem;

namespace {


// Sets up three clips with neighbouring names, so that the tests can tell which clip follows or
// precedes a removed one. The executor gets its answers from scripted doubles: the presenter
// clicks the message buttons and the library supplies the selected clip and the typed names.
class ClipCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    // The base class has to run first, since the folder is created below its home directory.
    CommandFamilyTest::SetUp();
    folder = home / "clips";
    fs::create_directories(folder);
    for (const char* name : {"alpha.rtf", "beta.rtf", "gamma.rtf"}) Write("clips/" + std::string(name), "{\\rtf1 x}");
  }
  fs::path folder;
  testsupport::TScriptedClipLibraryHost library;
  // Members are built in the order of declaration, so the library has to stand above the executor
  // that is given it.
  TClipCommandExecutor clips{commands, library};
};

TEST_F(ClipCommandsTest, DeletingAClipAsksMovesItToTheTrashAndHighlightsTheNextOne) {
  library.Selected = folder / "beta.rtf";
  // The answer is queued before the command runs, because the question is asked and answered
  // inside ExecuteCommand. Command 5205 deletes, 5212 renames and 5210 edits.
  presenter.Click(mbkNo);
  clips.ExecuteCommand(5205);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Are you sure that you want to delete the \"beta\" clip?");
  EXPECT_TRUE(fs::exists(folder / "beta.rtf")) << "No keeps it";

  presenter.Click(mbkYes);
  clips.ExecuteCommand(5205);
  EXPECT_FALSE(fs::exists(folder / "beta.rtf"));
  EXPECT_TRUE(fs::exists(home / "data/Trash/files/beta.rtf")) << "to the trash, not deleted";
  EXPECT_EQ(library.Highlighted, folder / "gamma.rtf");
  // The last clip of the folder: the one before it is highlighted.
  library.Selected = folder / "gamma.rtf";
  presenter.Click(mbkYes);
  // With beta already gone, alpha is the clip before gamma.
  clips.ExecuteCommand(5205);
  EXPECT_EQ(library.Highlighted, folder / "alpha.rtf");
  // One refresh for each of the two deletions; the answer No caused none.
  EXPECT_EQ(library.Refreshes, 2);
}

TEST_F(ClipCommandsTest, AClipLockedElsewhereIsNeitherDeletedNorRenamed) {
  const fs::path clip = folder / "alpha.rtf";
  // The open file holds the lock for as long as this result keeps it, so it has to stay alive
  // through both commands below.
  TFileOpenResult holder = SystemFileService().OpenReadWrite(clip);
  ASSERT_EQ(holder.Status, TFileOpenStatus::Ok);
  ASSERT_TRUE(IsClipInUse(clip));
  EXPECT_FALSE(IsClipInUse(folder / "beta.rtf"));
  library.Selected = clip;
  presenter.Click(mbkYes);
  clips.ExecuteCommand(5205);
  EXPECT_TRUE(fs::exists(clip));
  // The question comes first and the refusal second: the lock stops the deletion even after a Yes.
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text, "Unable to delete clip \"alpha\". It is locked by Quillora or by another application.");
  EXPECT_TRUE(library.Highlighted.empty()) << "the highlight stays";

  // A free name, so the lock is the reason for the refusal and not a clash with another clip.
  library.Typed = {"omega"};
  clips.ExecuteCommand(5212);
  EXPECT_TRUE(fs::exists(clip));
  EXPECT_FALSE(fs::exists(folder / "omega.rtf"));
  EXPECT_EQ(presenter.Shown.back().Text, "Unable to rename clip \"alpha\". It is locked by Quillora or by another application.");
  // Closing the file releases its lock, so the clip is free again without any further call.
  holder.File.reset();
  EXPECT_FALSE(IsClipInUse(clip)) << "the lock went with its file";
}

TEST_F(ClipCommandsTest, RenamingKeepsTheExtensionAndRefusesTheNameOfAnotherClip) {
  library.Selected = folder / "alpha.rtf";
  // The first name belongs to beta.rtf and is refused, so the second one is used. Neither has an
  // extension; the .rtf of the old name is kept.
  library.Typed = {"beta", "new name"};
  clips.ExecuteCommand(5212);
  EXPECT_EQ(library.Captions, std::vector<std::string>{"Rename Clip"});
  EXPECT_EQ(library.Proposed, "alpha");
  EXPECT_TRUE(fs::exists(folder / "new name.rtf"));
  EXPECT_FALSE(fs::exists(folder / "alpha.rtf"));
  EXPECT_EQ(std::string(fs::path(folder / "beta.rtf").filename()), "beta.rtf");
  EXPECT_TRUE(fs::exists(folder / "beta.rtf")) << "the other clip is untouched";
  EXPECT_EQ(library.Highlighted, folder / "new name.rtf");
  // Nothing highlighted: nothing happens.
  library.Selected.clear();
  // A name is ready to be used, so a rename that went ahead without a selected clip would show up
  // as other.rtf.
  library.Typed = {"other"};
  clips.ExecuteCommand(5212);
  EXPECT_FALSE(fs::exists(folder / "other.rtf"));
}

// Another program holds the clip locked: a child process with a lock of its own on the file.
TEST_F(ClipCommandsTest, AClipAnotherProcessHoldsLockedIsKept) {
  const fs::path clip = folder / "beta.rtf";
  // Two one-way signals: the child reports through the first pipe that it has tried the lock, and
  // waits on the second until the parent lets it go.
  int locked[2], release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  // The string is made before the fork, so the child need not allocate memory.
  const std::string path = clip.string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only calls that are safe after a fork.
    const int fd = open(path.c_str(), O_RDWR);
    // Zeroed start and length cover the whole file, and an open file description lock requires
    // l_pid to be 0.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait: a lock held elsewhere gives 'n' at once, as does a failed open.
    const char ok = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    if (write(locked[1], &ok, 1) != 1) _exit(1);
    char any = 0;
    // Blocks with the descriptor still open, which keeps the lock in place while the parent tries
    // to delete.
    if (read(release[0], &any, 1) < 0) _exit(1);
    // _exit skips the exit handlers and buffered output that the child has inherited from the test
    // program.
    _exit(0);
  }
  char ok = 0;
  // Waits for the child's report, so the deletion cannot run before the lock is in place.
  ASSERT_EQ(read(locked[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  library.Selected = clip;
  presenter.Click(mbkYes);
  clips.ExecuteCommand(5205);
  EXPECT_TRUE(fs::exists(clip));
  EXPECT_EQ(presenter.Shown.back().Text, "Unable to delete clip \"beta\". It is locked by Quillora or by another application.");
  const char go = 'x';
  EXPECT_EQ(write(release[1], &go, 1), 1);
  int status = 0;
  // The child's descriptors are closed once it has ended, so its lock is certain to be gone before
  // the checks below.
  waitpid(child, &status, 0);
  for (const int fd : {locked[0], locked[1], release[0], release[1]}) close(fd);
  EXPECT_FALSE(IsClipInUse(clip)) << "the lock ended with the other process";
  presenter.Click(mbkYes);
  clips.ExecuteCommand(5205);
  EXPECT_FALSE(fs::exists(clip));
}

// Edit clip: an open clip comes to the front; a document clip (whatever the hyperlink option)
// opens in the program, a picture clip in the desktop's picture program (its failure told); any
// other file is followed as a hyperlink to it is (the question, never a program started).
TEST_F(ClipCommandsTest, EditingAClipOpensItByItsKind) {
  clips.ExecuteCommand(5210);
  EXPECT_TRUE(library.Edited.empty()) << "no clip highlighted";
  EXPECT_TRUE(environment.Followed.empty());
  // The upper-case extension checks that the kind of a clip is found regardless of case.
  Write("clips/photo.JPG", "jpeg");
  Write("clips/notes.pdf", "%PDF");
  struct TCase {
    const char* Clip;
    // Open makes the selected clip the library's open one; EditorWorks is the result the picture
    // program is made to give.
    bool Open, EditorWorks;
    const char* Edited;  // empty: followed as a hyperlink
    const char* Error;
  };
  const TCase cases[] = {
      {"gamma.rtf", false, true, "document gamma.rtf", nullptr},
      {"gamma.rtf", true, true, "activate gamma.rtf", nullptr},
      {"photo.JPG", false, true, "picture photo.JPG", nullptr},
      {"photo.JPG", false, false, "picture photo.JPG", "Unable to launch editor for clip \"photo\"."},
      {"photo.JPG", true, true, "activate photo.JPG", nullptr},
      {"notes.pdf", false, true, "", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Clip);
    library.Selected = folder / c.Clip;
    library.OpenClip = c.Open ? library.Selected : fs::path();
    library.PictureEditorWorks = c.EditorWorks;
    // The records add up over commands, so they are emptied to leave just what this case produced.
    library.Edited.clear();
    environment.Followed.clear();
    presenter.Shown.clear();
    clips.ExecuteCommand(5210);
    if (*c.Edited) {
      // A failed launch is recorded as well: the attempt appears here and its message is checked
      // further down.
      EXPECT_EQ(library.Edited, std::vector<std::string>{c.Edited});
      EXPECT_TRUE(environment.Followed.empty());
    } else {
      EXPECT_TRUE(library.Edited.empty());
      // The link followed is the plain path of the file.
      EXPECT_EQ(environment.Followed, std::vector<AnsiString>{library.Selected.string()});
    }
    if (c.Error) {
      ASSERT_EQ(presenter.Shown.size(), 1u);
      EXPECT_EQ(presenter.Shown[0].Text, c.Error);
    } else {
      EXPECT_TRUE(presenter.Shown.empty());
    }
  }
}

}  // namespace
