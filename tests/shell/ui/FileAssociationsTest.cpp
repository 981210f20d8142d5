/*
 * Checks how the program becomes, and stops being, the default for file types, by changing
 * associations and then reading back the desktop entry, the MIME package, the user's list and the
 * xdg-mime answers. The fixtures point the environment at a temporary home before a helper runs,
 * so the real user's settings stay out of it. One group of tests drives TFileAssociations
 * directly; another goes through TAssociateModel over the same folders, with queued clicks as
 * answers. The last test uses a recording runner to look at the commands themselves.
 */
#include "shell/desktop/FileAssociations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "shell/desktop/AssociateModel.h"
#include "shell/ui/HelperRunner.h"
#include "support/RecordingHelperRunner.h"
#include "support/TestSupport.h"

namespace {

// The user's folders in a temporary home, with another program that opens Word and text files.
class FileAssociationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Helpers started later inherit this environment, so it has to be set before the first Run.
    // With XDG_CURRENT_DESKTOP unset, xdg-mime is not steered by the desktop the tests happen to
    // run under.
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    std::filesystem::create_directories(data / "applications");
    std::filesystem::create_directories(config);
    for (const char* name : {"other.desktop", "third.desktop"})
      testsupport::WriteFileBytes(data / "applications" / name,
                                  "[Desktop Entry]\nType=Application\nName=Other\nExec=other %F\n");
    // Word files start with an owner while text/plain has none, so undoing can be seen both to
    // restore a default and to leave none. A failure here makes gtest skip the test body.
    ASSERT_EQ(runner.Run("xdg-mime", {"default", "other.desktop", "application/msword"}, nullptr), 0);
  }

  // What xdg-mime wrote into the user's list.
  std::string DefaultOf(const std::string& type) {
    // A fresh object on the same folders, so the answer cannot come from state held by the object
    // under test.
    TFileAssociations reader(runner, data, config);
    return reader.QueryDefault(type);
  }

  // Must stay declared before data and config, whose initializers use it; members are initialized
  // in declaration order.
  testsupport::TempDir home;
  std::filesystem::path data = home / ".local/share", config = home / ".config";
  TQtHelperRunner runner;
};

TEST_F(FileAssociationsTest, AssociatingAndUndoingGivesThePreviousDefaultBack) {
  TFileAssociations associations = TFileAssociations::ForCurrentUser(runner);
  // The underscore separates extensions and case is folded: "DOC_txt" is remembered as "doc" and
  // "txt".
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
  // Each type ends differently: msword returns to its earlier owner, text/plain keeps
  // third.desktop because the default is no longer ours to give back, and the spellchecker type,
  // which had no owner, ends with none.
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
  // The dot is dropped and the case lowered, so ".Memo" gives the glob "*.memo" and the type
  // x-quillora-memo; the later "memo" undoes the same association.
  ASSERT_TRUE(associations.AssociateExtension(".Memo", true));
  EXPECT_NE(testsupport::ReadFileBytes(data / "mime/packages/quillora.xml").find("*.memo"), std::string::npos);
  EXPECT_EQ(DefaultOf("application/x-quillora-memo"), kDesktopEntryName);
  associations.UnassociateExtension("memo");
  EXPECT_EQ(DefaultOf("application/x-quillora-memo"), "");
}

// The dialog's model over the same folders, its questions answered by a script.
class AssociateModelTest : public FileAssociationsTest {
protected:
  // The base set-up comes first because it prepares the folders and environment that the
  // associations object works on.
  void SetUp() override {
    FileAssociationsTest::SetUp();
    SetMessagePresenter(&presenter);
    folders.emplace(runner, data, config);
  }
  // The presenter is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override { SetMessagePresenter(nullptr); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }
  // Takes the list by value, so the caller's copy, such as the shared usual list, stays whole.
  static std::vector<std::string> Without(std::vector<std::string> list, const std::string& gone) {
    std::erase(list, gone);
    return list;
  }
  TScriptedMessagePresenter presenter;
  // Made once the fixture's home is in place.
  std::optional<TFileAssociations> folders;
  const std::vector<std::string> usual{"qdpr", "cod", "doc", "docx", "dot", "rtf", "txt", "wri"};
};

TEST_F(AssociateModelTest, AssociatingRtfWritesTheUsersDefaultAndTheDesktopEntryAndMovesItToTheList) {
  TAssociateModel model(*folders);
  EXPECT_TRUE(model.Associated().empty());
  EXPECT_EQ(model.Offered(), usual) << "ini is never offered: it is text/plain like txt";

  presenter.Click(mbkYes);
  // The messages show the extension as typed without its dot, "RTF", while the lists hold it as
  // "rtf".
  ASSERT_TRUE(model.Associate(".RTF"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Are you sure that you want Quillora to be the default application for files with the \"RTF\" extension?",
                         "File association complete. Quillora is now the default application for files with \"RTF\" extension."}));
  EXPECT_NE(testsupport::ReadFileBytes(config / "mimeapps.list").find("application/rtf=quillora.desktop"), std::string::npos);
  const std::string entry = testsupport::ReadFileBytes(data / "applications" / kDesktopEntryName);
  // The leading newline ties the match to the start of a line, with application/rtf as the first
  // type listed.
  EXPECT_NE(entry.find("\nMimeType=application/rtf;"), std::string::npos) << entry;
  EXPECT_EQ(model.Associated(), (std::vector<std::string>{"rtf"}));
  EXPECT_EQ(model.Offered(), Without(usual, "rtf"));

  // A type without a class of the program's own joins the entry's MimeType list.
  presenter.Click(mbkYes);
  ASSERT_TRUE(model.Associate("doc"));
  EXPECT_NE(testsupport::ReadFileBytes(data / "applications" / kDesktopEntryName).find("application/msword;"), std::string::npos);
  // "doc" was added second yet comes first, so the list does not follow the order of association.
  EXPECT_EQ(model.Associated(), (std::vector<std::string>{"doc", "rtf"}));

  // No leaves everything as it was.
  presenter.Shown.clear();
  // Shown was emptied just before, so a count of one means the question appeared and no completion
  // notice followed.
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.Associate("txt"));
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(DefaultOf("text/plain"), "");
  EXPECT_EQ(model.Associated(), (std::vector<std::string>{"doc", "rtf"}));
}

TEST_F(AssociateModelTest, AnExtensionAnotherProgramTookOverLeavesTheListAndIsOfferedAgain) {
  // Queues answers for two associations ahead of time: each shows a question and then a notice,
  // hence Yes, OK, Yes, OK.
  for (int i = 0; i < 2; ++i) {
    presenter.Click(mbkYes);
    presenter.Click(mbkOK);
  }
  TAssociateModel model(*folders);
  ASSERT_TRUE(model.Associate("doc"));
  ASSERT_TRUE(model.Associate("txt"));
  ASSERT_EQ(model.Associated(), (std::vector<std::string>{"doc", "txt"}));
  ASSERT_EQ(runner.Run("xdg-mime", {"default", "third.desktop", "text/plain"}, nullptr), 0);
  // The default was changed outside the model, so it has to look again before its lists are
  // compared.
  model.Refresh();
  EXPECT_EQ(model.Associated(), (std::vector<std::string>{"doc"}));
  EXPECT_EQ(model.Offered(), Without(usual, "doc"));
}

TEST_F(AssociateModelTest, DissociatingGivesThePreviousProgramItsDefaultBack) {
  presenter.Click(mbkYes);
  TAssociateModel model(*folders);
  ASSERT_TRUE(model.Associate("doc"));
  ASSERT_EQ(DefaultOf("application/msword"), kDesktopEntryName);

  presenter.Shown.clear();
  // Refusing is tried first, while the association exists, to show that No keeps it; the same call
  // with Yes then removes it.
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.Dissociate("doc"));
  EXPECT_EQ(DefaultOf("application/msword"), kDesktopEntryName);

  presenter.Shown.clear();
  presenter.Click(mbkYes);
  ASSERT_TRUE(model.Dissociate("doc"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Are you sure that you want Quillora to dissociate itself from files with \"doc\" extension?",
                                               "Operation complete. Quillora is no longer associated with \"doc\" files."}));
  EXPECT_EQ(DefaultOf("application/msword"), "other.desktop");
  EXPECT_TRUE(model.Associated().empty());
  EXPECT_EQ(model.Offered(), usual);
}

TEST_F(AssociateModelTest, ATypedExtensionThatIsNotLettersAndDigitsIsRefusedWithoutAQuestion) {
  TAssociateModel model(*folders);
  // Covers the edges of the rule: "..rtf" still has a dot after one is removed, "abcdefghijklmnop"
  // has 16 characters, one over the limit, and the \xC3\xA9 bytes are an accented letter in UTF-8,
  // which does not count as a letter here.
  for (const char* typed : {"", ".", "..rtf", "a b", "x;rm -rf ~", "\"rtf", "r<t>f", "abcdefghijklmnop", "t\xC3\xA9xt", "*"}) {
    presenter.Shown.clear();
    EXPECT_FALSE(model.Associate(typed)) << typed;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Please specify file extension."})) << typed;
  }
  EXPECT_FALSE(std::filesystem::exists(config / "Quillora Word Processor" / "FileAssoc"));
  // Cleaning removes the dot but keeps the case; 15 characters pass uncut.
  EXPECT_EQ(TAssociateModel::CleanExtension(".Memo"), "Memo");
  EXPECT_EQ(TAssociateModel::CleanExtension("abcdefghijklmno"), "abcdefghijklmno");
}

TEST(FileAssociationNames, OnlyShortAlphanumericExtensionsAreAccepted) {
  for (const char* good : {"rtf", ".doc", "A1", "abcdefghij", "abcdefghijklmno"}) EXPECT_TRUE(IsValidExtension(good)) << good;
  for (const char* bad : {"", ".", "abcdefghijklmnop", "../x", "r tf", "a;b", "*", "t\xC3\xA9xt", "-rtf"})
    EXPECT_FALSE(IsValidExtension(bad)) << bad;
  testsupport::TempDir home;
  testsupport::TRecordingHelperRunner recorder;
  TFileAssociations associations(recorder, home / "data", home / "config");
  EXPECT_FALSE(associations.AssociateExtension("x;rm -rf", true));
  // This call's result is not checked, so the empty Runs list below is the proof that a bad
  // extension is turned away before a command is issued.
  associations.UnassociateExtension("*.*");
  associations.UnassociateExtension("");
  EXPECT_TRUE(recorder.Runs.empty());
  EXPECT_TRUE(associations.AssociateExtension("rtf", true));
  // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
  ASSERT_FALSE(recorder.Runs.empty());
  // Each recorded run holds the program name followed by its arguments; setting the default is the
  // last command issued.
  EXPECT_EQ(recorder.Runs.back(), (std::vector<std::string>{"xdg-mime", "default", "quillora.desktop", "application/rtf"}));
}

}  // namespace
