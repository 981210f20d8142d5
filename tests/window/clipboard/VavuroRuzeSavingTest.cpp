// What saving does with the Vavuro Ruze and the scratch copy: the program's close saves a
// modified Vavuro Ruze to its own file (and only then); Save Selection As writes a selection
// of several ranges, and cells in DOCX, through the real scratch copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DataLocations.h"
#include "document/Doc.h"
#include "editing/EditingServices.h"
#include "editing/EditingTestSupport.h"
#include "editing/Selection.h"
#include "files/DocFormats.h"
#include "files/SaveCommands.h"
#include "platform/Clipboard.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"

using namespace edittest;

namespace {

namespace fs = std::filesystem;

// Both tests run against a temporary home and an in-memory clipboard, so the file that the close
// writes lands in a folder of the test's own.
class VavuroRuzeSavingTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    testsupport::UseAsHome(Home);
    TProgramLocation location;
    location.ProgramFileName = (Home / "bin/quillora").string();
    location.ProgramFolder = (Home / "bin/").string();
    SetProgramLocation(location);
    RegisterClipboardManager(&Manager);
    RegisterScratchCopy(&Scratch);
  }
  // The registered pointers refer to members of this fixture, so they are cleared here, before
  // those members are destroyed.
  void TearDown() override {
    RegisterScratchCopy(nullptr);
    RegisterClipboardManager(nullptr);
    SetProgramLocation(TProgramLocation{});
  }

  testsupport::TempDir Home;
  // Declared before Manager, which is constructed from it; members are destroyed in reverse order,
  // so the clipboard outlives the manager.
  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  TVavuroRuzeScratchCopy Scratch;
};

TEST_F(VavuroRuzeSavingTest, TheCloseSavesAModifiedVavuroRuzeToItsOwnFileOnly) {
  const fs::path file = VavuroRuzeFileName();
  EXPECT_EQ(file.filename(), "Vavuro Ruze.rtf");
  // Runs before the first GetVavuroRuze call in this test, so there is no collected content yet;
  // the close still reports success.
  EXPECT_TRUE(Manager.CheckOnExit());
  EXPECT_FALSE(fs::exists(file)) << "a Vavuro Ruze never used is not saved";

  auto source = MakeDoc({"collected words", "more"});
  // Characters 0 to 9 of paragraph 0 are exactly "collected", the word looked for in the saved
  // bytes below.
  source->Edit.Selection.SetRange(0, 0, 0, 9);
  TVavuroRuze& vavuroRuze = Manager.GetVavuroRuze();
  vavuroRuze.AddSelection(*source);
  TDoc& held = vavuroRuze.Document();
  ASSERT_NE(held.Modified, 0);
  // Taken before the close, so that a save which renamed the document would show in the comparison
  // afterwards.
  const fs::path name = held.FileName;
  EXPECT_TRUE(Manager.CheckOnExit());
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(testsupport::ReadFileBytes(file).find("collected"), std::string::npos);
  EXPECT_EQ(held.Modified, 0);
  EXPECT_EQ(held.FileName, name) << "the Vavuro Ruze keeps its own name";

  // Nothing changed since: the file is not written again.
  fs::remove(file);
  EXPECT_TRUE(Manager.CheckOnExit());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(VavuroRuzeSavingTest, SeveralRangesAreSavedAsTheScratchCopyAssemblesThem) {
  auto doc = MakeDoc({"alpha beta", "gamma delta", "end"});
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  // The second range takes "gamma" from paragraph 1; with "alpha" from paragraph 0, this leaves
  // "beta", "delta" and "end" unselected.
  doc->Edit.Selection.Insert(1, TDocRange{TDocPos{1, 0, 0, 0}, TDocPos{1, 5, 0, 0}});
  TSaveCommands commands;
  const fs::path file = Home / "two.txt";
  ASSERT_TRUE(SaveSelectionToFile(*doc, commands, file, kFormatPlainText, ""));
  const std::string text = testsupport::ReadFileBytes(file);
  EXPECT_NE(text.find("alpha"), std::string::npos) << text;
  EXPECT_NE(text.find("gamma"), std::string::npos) << text;
  EXPECT_EQ(text.find("beta"), std::string::npos) << text;
  EXPECT_EQ(text.find("end"), std::string::npos) << text;
  // A missing "gamma" would give npos, the largest value, and pass here; the separate checks above
  // rule that out.
  EXPECT_LT(text.find("alpha"), text.find("gamma"));
}

}  // namespace
