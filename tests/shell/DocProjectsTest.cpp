/*
 * Tests project files, which store a list of open documents and bring it back. SaveDocProject
 * writes the list from the dispatcher, and opening the project through the dispatcher restores the
 * documents, their order and the active one. ProjectEntries, which parses the text, is tested
 * without a disk: the test passes in functions that say whether a file exists and which drive a
 * path is on.
 */
#include "shell/documents/DocProjects.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <set>

#include "core/DataLocations.h"
#include "document/Doc.h"
#include "shell/documents/DocTemplates.h"
#include "shell/ShellDocumentsTest.h"

namespace fs = std::filesystem;

namespace {

// Returns 0 when the file cannot be examined. An unchanged number between two saves shows that the
// file was not replaced by a new one.
ino_t InodeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class DocProjectsTest : public ShellDocumentsTest {
protected:
  // Lists the file names in dispatcher order, so that a comparison covers the order as well as the
  // content.
  std::vector<fs::path> OpenNames() const {
    std::vector<fs::path> names;
    for (const auto& entry : dispatcher.Docs()) names.push_back(entry->Doc->FileName);
    return names;
  }
};

TEST_F(DocProjectsTest, ARoundTripKeepsTheOrderTheActiveDocumentAndTheStoredForms) {
  const fs::path inDocuments = fs::path(GetDataFolder(4)) / "letter.rtf";
  testsupport::WriteFileBytes(inDocuments, "{\\rtf1 Letter\\par}");
  const fs::path b = Write("b.rtf", "{\\rtf1 B\\par}"), c = Write("c.rtf", "{\\rtf1 C\\par}");
  for (const fs::path& file : {inDocuments, b, c}) ASSERT_TRUE(dispatcher.OpenPath(file.string()));
  dispatcher.ActivateDoc(*dispatcher.Docs()[1]->Doc);
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 0, false));  // never saved: not listed
  // The new document became active when it was made, so b is activated again to receive the star
  // in the saved list.
  dispatcher.ActivateDoc(*dispatcher.Docs()[1]->Doc);

  const fs::path projectFile = home / "work.qdpr";
  TDocProject project;
  ASSERT_TRUE(SaveDocProject(project, dispatcher, projectFile.string()));
  // A percent sign marks a path relative to the documents folder, a star marks the active
  // document, and other files keep their full path. No line end follows the last entry.
  EXPECT_EQ(testsupport::ReadFileBytes(projectFile), "%letter.rtf\r\n*" + b.string() + "\r\n" + c.string());
  EXPECT_EQ(project.FileName, projectFile.string());

  // Saving the same list again leaves the file alone.
  const ino_t written = InodeOf(projectFile);
  ASSERT_TRUE(SaveDocProject(project, dispatcher, projectFile.string()));
  EXPECT_EQ(InodeOf(projectFile), written);

  while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
  ASSERT_TRUE(dispatcher.OpenPath(projectFile.string()));
  EXPECT_EQ(OpenNames(), (std::vector<fs::path>{inDocuments, b, c}));
  EXPECT_EQ(dispatcher.ActiveDoc()->FileName, b);
  ASSERT_NE(dispatcher.Project, nullptr);
  // The open project is not opened again.
  EXPECT_FALSE(dispatcher.OpenPath(projectFile.string()));
}

TEST_F(DocProjectsTest, LinesEndInAnyWayAndOnlyTheFirstHundredCount) {
  const auto exists = [](const std::string&) { return true; };
  // With the same empty drive for every path, the project never looks moved, and the parsing is
  // tested alone.
  const auto drive = [](const std::string&) { return std::string(); };
  const TProjectEntries mixed = ProjectEntries("/a.rtf\r/b.rtf\n\n*c.rtf\r\n/d.rtf", "/p/x.qdpr", exists, drive);
  // The text mixes a lone CR, a lone LF, CR with LF, and an end without a break; the blank line
  // gives no entry. The relative c.rtf is taken from the project's folder /p, and its star makes
  // index 2 active, counted from 0.
  EXPECT_EQ(mixed.Paths, (std::vector<std::string>{"/a.rtf", "/b.rtf", "/p/c.rtf", "/d.rtf"}));
  EXPECT_EQ(mixed.Active, 2);

  std::string many;
  for (int i = 0; i < 150; ++i) many += "/docs/" + std::to_string(i) + ".rtf\r\n";
  const TProjectEntries first = ProjectEntries(many, "/p/x.qdpr", exists, drive);
  ASSERT_EQ(first.Paths.size(), 100u);
  EXPECT_EQ(first.Paths.back(), "/docs/99.rtf");
}

TEST_F(DocProjectsTest, AProjectMovedWithItsDocumentsIsOpenedFromItsNewDrive) {
  // Drives are the first folder here: /old and /new.
  const auto driveOf = [](const std::string& path) { return path.substr(0, path.find('/', 1)); };
  struct TCase {
    std::set<std::string> Existing;
    bool Relocated;
  };
  const TCase cases[] = {
      {{"/old/a.rtf", "/old/b.rtf"}, false},                            // nothing missing
      {{"/new/a.rtf", "/new/b.rtf"}, true},                             // moved with the project
      {{"/new/a.rtf"}, false},                                          // b is nowhere
      {{"/old/a.rtf", "/new/a.rtf", "/new/b.rtf"}, true},               // one missing, all on the new drive
  };
  for (const TCase& c : cases) {
    const auto exists = [&](const std::string& path) { return c.Existing.count(path) > 0; };
    // The list names /old while the project lies on /new. Paths are switched when a listed file is
    // missing and all of them exist on the new drive; in the third case b is missing there too, so
    // the old paths stay.
    const TProjectEntries entries = ProjectEntries("/old/a.rtf\r\n/old/b.rtf", "/new/p.qdpr", exists, driveOf);
    EXPECT_EQ(entries.Relocated, c.Relocated) << *c.Existing.begin();
    EXPECT_EQ(entries.Paths[1], c.Relocated ? "/new/b.rtf" : "/old/b.rtf");
  }
}

TEST_F(DocProjectsTest, AControlByteMakesNoProjectAndNothingIsClosed) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 A\\par}").string()));
  // The tab is the control byte that disqualifies the whole text, even though the path before it
  // names an existing file.
  const fs::path projectFile = Write("tab.qdpr", (home / "a.rtf").string() + "\t\r\n");
  EXPECT_FALSE(dispatcher.OpenPath(projectFile.string()));
  EXPECT_EQ(dispatcher.DocCount(), 1);
  EXPECT_EQ(dispatcher.Project, nullptr);
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(DocProjectsTest, AFailedWriteKeepsTheOldList) {
  const fs::path projectFile = Write("kept.qdpr", "/old/list.rtf");
  for (const char* name : {"a.rtf", "b.rtf", "c.rtf"})
    ASSERT_TRUE(dispatcher.OpenPath(Write(name, "{\\rtf1 x\\par}").string()));
  // Files may grow to a few bytes only: the new list cannot be written.
  signal(SIGXFSZ, SIG_IGN);
  // With the signal ignored, a write beyond the limit fails with an error instead of ending the
  // process. The old limit is read first so that it can be put back.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // The soft limit alone is lowered, so the process may raise it again without special rights.
  // Three full paths do not fit into 16 bytes.
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  // Queued beforehand to answer the error message that the failed save shows.
  presenter.Click(mbkCancel);
  TDocProject project;
  const bool saved = SaveDocProject(project, dispatcher, projectFile.string());
  // The limit holds for the whole process, so it is lifted before the checks, which may write
  // output of their own.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Error writing file \"" + projectFile.string() + "\".");
  // The old text must survive in full, so a failed save may not have truncated or partly
  // overwritten the file.
  EXPECT_EQ(testsupport::ReadFileBytes(projectFile), "/old/list.rtf");
}

}  // namespace
