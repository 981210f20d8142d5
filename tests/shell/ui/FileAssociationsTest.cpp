#include "shell/desktop/FileAssociations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "shell/ui/HelperRunner.h"
#include "support/RecordingHelperRunner.h"
#include "support/TestSupport.h"

namespace {

// The user's folders in a temporary home, with another program that opens Word and text files.
class FileAssociationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    std::filesystem::create_directories(data / "applications");
    std::filesystem::create_directories(config);
    for (const char* name : {"other.desktop", "third.desktop"})
      testsupport::WriteFileBytes(data / "applications" / name,
                                  "[Desktop Entry]\nType=Application\nName=Other\nExec=other %F\n");
    ASSERT_EQ(runner.Run("xdg-mime", {"default", "other.desktop", "application/msword"}, nullptr), 0);
  }

  // What xdg-mime wrote into the user's list.
  std::string DefaultOf(const std::string& type) {
    TFileAssociations reader(runner, data, config);
    return reader.QueryDefault(type);
  }

  testsupport::TempDir home;
  std::filesystem::path data = home / ".local/share", config = home / ".config";
  TQtHelperRunner runner;
};

TEST_F(FileAssociationsTest, AssociatingAndUndoingGivesThePreviousDefaultBack) {
  TFileAssociations associations = TFileAssociations::ForCurrentUser(runner);
  associations.AssociateFileTypes("DOC_txt");

  const std::string entry = testsupport::ReadFileBytes(data / "applications" / kDesktopEntryName);
  EXPECT_NE(entry.find("Exec=quillora %F\n"), std::string::npos);
  const std::string types = testsupport::ReadFileBytes(data / "mime/packages/quillora.xml");
  for (const char* glob : {"*.cod", "*.qdpr", "*.qsc", "*.qsn"}) EXPECT_NE(types.find(glob), std::string::npos) << glob;
  EXPECT_EQ(DefaultOf("application/msword"), kDesktopEntryName);
  EXPECT_EQ(DefaultOf("text/plain"), kDesktopEntryName);
  EXPECT_EQ(DefaultOf("application/x-quillora-project"), "");  // only the named ones and 3, 4
  EXPECT_EQ(DefaultOf("application/x-quillora-spellchecker"), kDesktopEntryName);
  EXPECT_EQ(associations.RememberedExtensions(), (std::vector<std::string>{"doc", "txt"}));

  // Another program takes text files over; undoing leaves it that way.
  ASSERT_EQ(runner.Run("xdg-mime", {"default", "third.desktop", "text/plain"}, nullptr), 0);
  associations.UnassociateAll();
  EXPECT_EQ(DefaultOf("application/msword"), "other.desktop");
  EXPECT_EQ(DefaultOf("text/plain"), "third.desktop");
  EXPECT_EQ(DefaultOf("application/x-quillora-spellchecker"), "");
  EXPECT_FALSE(std::filesystem::exists(data / "applications" / kDesktopEntryName));
  EXPECT_FALSE(std::filesystem::exists(data / "mime/packages/quillora.xml"));
  EXPECT_TRUE(associations.RememberedExtensions().empty());
  EXPECT_EQ(testsupport::ReadFileBytes(config / "mimeapps.list").find("quillora"), std::string::npos);
}

TEST_F(FileAssociationsTest, AnExtensionWithoutATypeGetsOneOfTheProgramsOwn) {
  TFileAssociations associations = TFileAssociations::ForCurrentUser(runner);
  associations.RegisterDocumentClasses();
  ASSERT_TRUE(associations.AssociateExtension(".Memo", true));
  EXPECT_NE(testsupport::ReadFileBytes(data / "mime/packages/quillora.xml").find("*.memo"), std::string::npos);
  EXPECT_EQ(DefaultOf("application/x-quillora-memo"), kDesktopEntryName);
  associations.UnassociateExtension("memo");
  EXPECT_EQ(DefaultOf("application/x-quillora-memo"), "");
}

TEST(FileAssociationNames, OnlyShortAlphanumericExtensionsAreAccepted) {
  for (const char* good : {"rtf", ".doc", "A1", "abcdefghij"}) EXPECT_TRUE(IsValidExtension(good)) << good;
  for (const char* bad : {"", ".", "abcdefghijk", "../x", "r tf", "a;b", "*", "t\xC3\xA9xt", "-rtf"})
    EXPECT_FALSE(IsValidExtension(bad)) << bad;
  testsupport::TempDir home;
  testsupport::TRecordingHelperRunner recorder;
  TFileAssociations associations(recorder, home / "data", home / "config");
  EXPECT_FALSE(associations.AssociateExtension("x;rm -rf", true));
  associations.UnassociateExtension("*.*");
  associations.UnassociateExtension("");
  EXPECT_TRUE(recorder.Runs.empty());
  EXPECT_TRUE(associations.AssociateExtension("rtf", true));
  ASSERT_FALSE(recorder.Runs.empty());
  EXPECT_EQ(recorder.Runs.back(), (std::vector<std::string>{"xdg-mime", "default", "quillora.desktop", "application/rtf"}));
}

}  // namespace
