#include "shell/documents/DispatcherStartUp.h"

#include "core/Shortcuts.h"

#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "document/Doc.h"
#include "shell/ShellDocumentsTest.h"

namespace fs = std::filesystem;

namespace {

class DispatcherStartUpTest : public ShellDocumentsTest {
protected:
  void TearDown() override {
    ParseCommandLine({});
    ShellDocumentsTest::TearDown();
  }
  // Starts up as the command line says, with a document of the last run to reopen.
  void StartUp(std::vector<std::string> args) {
    ParseCommandLine(args);
    RestoreAtStartUp(dispatcher, CommandLine().Files(), {";" + Write("last.rtf", "{\\rtf1 Last\\par}").string(), ""});
  }
  std::vector<std::string> OpenFileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : dispatcher.Docs())
      names.push_back(entry->Doc->Flag(dfNewDocument) ? "(new)" : entry->Doc->FileName.filename().string());
    return names;
  }
};

TEST_F(DispatcherStartUpTest, TheSwitchesDecideWhatIsOpenedAndPrinted) {
  const fs::path a = Write("a.rtf", "{\\rtf1 A\\par}");
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> Open;
    std::vector<int32_t> Commands;
    bool Quit;
  };
  const TCase cases[] = {
      {{"-dss"}, {"last.rtf"}, {}, false},                          // the last run's documents
      {{"-dss", a.string()}, {"last.rtf", "a.rtf"}, {}, false},     // and the given one
      {{"-dss", "-p", a.string()}, {"a.rtf"}, {280}, true},          // printing: only the given one
  };
  for (const TCase& c : cases) {
    StartUp(c.Args);
    EXPECT_EQ(OpenFileNames(), c.Open) << c.Args.back();
    EXPECT_EQ(host.Commands, c.Commands) << c.Args.back();
    EXPECT_EQ(host.Quit, c.Quit) << c.Args.back();
    EXPECT_FALSE(dispatcher.Flags & dfStartingUp);
    while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
    dispatcher.CreatedCount = 0;
    host.Commands.clear();
    host.Quit = false;
  }
}

TEST_F(DispatcherStartUpTest, WithNothingToOpenANewDocumentUnlessTheSwitchSaysNo) {
  ParseCommandLine({"-dss"});
  RestoreAtStartUp(dispatcher, {}, {});
  EXPECT_EQ(OpenFileNames(), std::vector<std::string>{"(new)"});
  dispatcher.CloseDocument(*dispatcher.Docs()[0]->Doc);
  ParseCommandLine({"-dss", "-n"});
  RestoreAtStartUp(dispatcher, {}, {});
  EXPECT_EQ(dispatcher.DocCount(), 0);
}

TEST_F(DispatcherStartUpTest, AnArgumentThatIsOpenAlreadyStopsTheRest) {
  const fs::path a = Write("a.rtf", "{\\rtf1 A\\par}"), b = Write("b.rtf", "{\\rtf1 B\\par}");
  ParseCommandLine({"-dss", a.string(), b.string()});
  RestoreAtStartUp(dispatcher, CommandLine().Files(), {a.string(), ""});
  EXPECT_EQ(OpenFileNames(), std::vector<std::string>{"a.rtf"});
  EXPECT_TRUE(presenter.Shown.empty());  // no question while starting up
}

// The last run's documents reopen and the one that was active is active again, however its
// path was stored (in the documents folder it is stored with the folder's placeholder, as the
// others are); one that did not reopen leaves the last opened active.
TEST_F(DispatcherStartUpTest, TheLastRunsActiveDocumentIsActiveAgain) {
  const fs::path docs = GetDataFolder(4);
  fs::create_directories(docs);
  for (const char* name : {"first.rtf", "second.rtf"}) testsupport::WriteFileBytes(docs / name, "{\\rtf1 Text\\par}");
  const std::string first = (docs / "first.rtf").string(), second = (docs / "second.rtf").string();
  ASSERT_EQ(ShortenStoredPath(first), "%first.rtf");
  const std::string stored = ShortenStoredPath(first) + ";" + ShortenStoredPath(second);
  struct TCase {
    std::string Active;
    std::string Expected;
  };
  const TCase cases[] = {
      {first, "first.rtf"},                      // stored as a full path
      {ShortenStoredPath(first), "first.rtf"},   // stored in the documents folder
      {(docs / "gone.rtf").string(), "second.rtf"},
      {"", "second.rtf"},
  };
  for (const TCase& c : cases) {
    ParseCommandLine({"-dss"});
    RestoreAtStartUp(dispatcher, {}, {stored, c.Active});
    EXPECT_EQ(OpenFileNames(), (std::vector<std::string>{"first.rtf", "second.rtf"})) << c.Active;
    ASSERT_NE(dispatcher.ActiveDoc(), nullptr) << c.Active;
    EXPECT_EQ(dispatcher.ActiveDoc()->FileName.filename().string(), c.Expected) << c.Active;
    while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
  }
}

TEST_F(DispatcherStartUpTest, APathSplitAtItsBlankOffersToMendTheAssociation) {
  const std::vector<std::string> split = {(home / "My").string(), (home / "Letter.rtf").string()};
  ParseCommandLine({"-dss", "-n", split[0], split[1]});
  presenter.Escape();  // the first file cannot be opened
  presenter.Click(mbkYes);
  RestoreAtStartUp(dispatcher, split, {});
  ASSERT_EQ(presenter.Shown.size(), 2u);  // the file that cannot be opened, then the question
  EXPECT_NE(presenter.Shown[1].Text.find("associated with Quillora"), std::string::npos);
  EXPECT_NE(presenter.Shown[1].Text.find("\".rtf\" documents"), std::string::npos);
  EXPECT_EQ(host.Associated, std::vector<std::string>{".rtf"});
  // Two arguments that are no split path are left alone.
  presenter.Shown.clear();
  const std::vector<std::string> other = {(home / "a.txt").string(), (home / "b.rtf").string()};
  ParseCommandLine({"-dss", "-n", other[0], other[1]});
  RestoreAtStartUp(dispatcher, other, {});
  EXPECT_EQ(host.Associated.size(), 1u);
}

TEST_F(DispatcherStartUpTest, RelativeArgumentsCountFromTheLaunchFolder) {
  const fs::path launch = fs::current_path();
  fs::current_path(home.Path());
  const std::string resolved = ResolveCommandLinePath("docs/../a.rtf");
  fs::current_path(launch);
  EXPECT_EQ(resolved, (home / "a.rtf").string());
}

TEST_F(DispatcherStartUpTest, AShortcutArgumentOpensTheDocumentItPointsTo) {
  const fs::path target = home / "docs" / "target.rtf";
  fs::create_directories(target.parent_path());
  testsupport::WriteFileBytes(target, "{\\rtf1 T\\par}");
  const fs::path link = home / "To Target.LNK";
  ASSERT_TRUE(CreateShellLink(link, target, "", target.parent_path(), ""));
  EXPECT_EQ(ResolveCommandLinePath(link.string()), target.string());
  // A shortcut whose target is gone gives no document of the shortcut file itself.
  fs::remove(target);
  EXPECT_NE(ResolveCommandLinePath(link.string()), link.string());
}

}  // namespace
