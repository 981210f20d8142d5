// The spellcheckers and dictionaries editor over a private Spellcheck folder: uninstalling with
// the files kept that another spellchecker lists or that lie outside, the backup that Cancel
// copies back, and dictionaries added only from inside the folder.
#include "language/SpellcheckEditModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/LangManager.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "LanguageFixture.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "support/ScriptedCommonDialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace languagetest;

// Gives each test two packages in the private folder, with scripted answers in place of message
// boxes and file dialogs. A test queues its clicks before the model call that shows the message.
class SpellcheckEditModelTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    SetMessagePresenter(&presenter);
    SetCommonDialogProvider(&dialogs);
    // Two spellcheckers share their main dictionary; the American one has a dictionary of its own
    // and one that is a link to a file outside the folder.
    Write("shared.zlx", MakeLexiconBytes({"colour", "house"}, 1033));
    // The first list holds the main dictionaries, the second the user ones. Both packages name
    // shared.zlx, so removing either one alone must leave that file.
    Write("en-us.qsc", SettingsText(1033, {"shared.zlx"}, {"mine.tlx", "linked.tlx"}));
    Write("en-gb.qsc", SettingsText(2057, {"shared.zlx"}));
    Write("mine.tlx", "wrod\n");
    testsupport::WriteFileBytes(outside / "elsewhere.tlx", "kept\n");
    // The name lies inside the folder and the contents outside, which lets the tests tell a kept
    // link from a touched target.
    fs::create_symlink(outside / "elsewhere.tlx", Dir / "linked.tlx");
  }
  // The backup is discarded while the manager still exists, because the base TearDown frees it.
  // The presenter and dialogs are detached before these members are destroyed.
  void TearDown() override {
    std::error_code error;
    // Only one test makes this sibling folder. The error code keeps a failed removal from throwing
    // during clean-up.
    fs::remove_all(Dir.Path().string() + "-other", error);
    if (TSpellcheckManager* manager = ExistingSpellcheckManager()) DiscardSpellcheckerBackup(*manager);
    SetCommonDialogProvider(nullptr);
    SetMessagePresenter(nullptr);
    SpellcheckTest::TearDown();
  }
  // Finds the list position by language name, so tests do not depend on the order of the packages.
  // Gives -1 when the language is not listed.
  static int IndexOf(const TSpellcheckEditModel& model, uint32_t language) {
    const std::vector<std::string>& names = model.SpellcheckerNames();
    const auto found = std::find(names.begin(), names.end(), LangManager().GetLangName(language));
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
  }
  // Looks at the entry itself without following a link, so linked.tlx counts as present whatever
  // has become of its target.
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(Dir / name)); }
  // Loads settings not yet read before taking the language, and sorts the result so that the
  // manager's order does not matter.
  std::vector<int32_t> Languages() {
    std::vector<int32_t> languages;
    for (const auto& spellchecker : SpellcheckManager().Spellcheckers) {
      if (!spellchecker->SettingsLoaded) spellchecker->LoadSettings();
      languages.push_back(spellchecker->Language);
    }
    std::sort(languages.begin(), languages.end());
    return languages;
  }

  TScriptedMessagePresenter presenter;
  testsupport::TScriptedCommonDialogs dialogs;
  // Must stay declared before the path below, which is initialised from it.
  testsupport::TempDir outsideDir;
  fs::path outside = outsideDir.Path();
};

TEST_F(SpellcheckEditModelTest, UninstallKeepsSharedAndOutsideFilesAndCancelBringsTheRestBack) {
  TSpellcheckManager& manager = SpellcheckManager();
  presenter.Click(mbkYes);
  // The callback stands for the open dialog: returning true accepts the changes, false cancels
  // them and puts the files back before EditSpellcheckers returns.
  const bool accepted = EditSpellcheckers(manager, [&](TSpellcheckEditModel& model) {
    EXPECT_EQ(model.SpellcheckerNames().size(), 2u);
    const int american = IndexOf(model, 1033);
    // ASSERT macros return void and cannot be used in a lambda that returns bool, so a missing
    // entry is only recorded here.
    EXPECT_GE(american, 0) << "a spellchecker is named by its language";
    EXPECT_GE(IndexOf(model, 2057), 0);
    model.SelectSpellchecker(american);
    EXPECT_EQ(model.MainDictionaries(), std::vector<std::string>{"shared.zlx"});
    EXPECT_EQ(model.UserDictionaries(), (std::vector<std::string>{"mine.tlx", "linked.tlx"}));
    EXPECT_TRUE(model.CanUninstall());
    EXPECT_TRUE(model.CanChangeDictionaries());
    EXPECT_TRUE(model.Uninstall());
    EXPECT_FALSE(Exists("en-us.qsc"));
    EXPECT_FALSE(Exists("mine.tlx"));
    EXPECT_TRUE(Exists("shared.zlx")) << "the British spellchecker lists it too";
    EXPECT_TRUE(Exists("linked.tlx")) << "a link is never followed to a file outside";
    EXPECT_EQ(testsupport::ReadFileBytes(outside / "elsewhere.tlx"), "kept\n");
    EXPECT_EQ(model.SpellcheckerNames(), std::vector<std::string>{LangManager().GetLangName(2057)});
    // With the American entry gone, the remaining one moves up to index 0 and becomes current.
    EXPECT_EQ(model.Current(), 0);
    EXPECT_FALSE(model.CanChangeDictionaries()) << "the British spellchecker has no user dictionary";
    return false;  // Cancel
  });
  EXPECT_FALSE(accepted);
  // Uninstall asked once, which used up the single queued Yes; cancelling asked nothing.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Are you sure that you want to remove the " + LangManager().GetLangName(1033) +
                                         " spellchecker from Quillora completely?");
  EXPECT_TRUE(Exists("en-us.qsc"));
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "mine.tlx"), "wrod\n");
  EXPECT_EQ(Languages(), (std::vector<int32_t>{1033, 2057})) << "listed again";

  // Accepted here, the uninstall is still undone by the Options dialog's Cancel, which restores
  // the backup this run left; discarding it then removes the copies.
  presenter.Click(mbkYes);
  EXPECT_TRUE(EditSpellcheckers(manager, [&](TSpellcheckEditModel& model) {
    model.SelectSpellchecker(IndexOf(model, 1033));
    return model.Uninstall();
  }));
  EXPECT_FALSE(Exists("mine.tlx"));
  EXPECT_EQ(Languages(), std::vector<int32_t>{2057});
  ASSERT_TRUE(SpellcheckerBackup().Exists);
  // The path is copied into a string because it is checked again after the backup has been
  // discarded.
  const std::string copies = SpellcheckerBackup().Folder;
  EXPECT_TRUE(fs::is_directory(copies));
  // Masking with all and comparing with owner_all means that group and others have no permission
  // bits.
  EXPECT_EQ(fs::status(copies).permissions() & fs::perms::all, fs::perms::owner_all) << "a private folder";
  // Restoring has to come first, since discarding deletes the copies it reads from.
  RestoreSpellcheckerFiles(manager);
  DiscardSpellcheckerBackup(manager);
  EXPECT_FALSE(fs::exists(copies));
  EXPECT_FALSE(SpellcheckerBackup().Exists);
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "mine.tlx"), "wrod\n");
  EXPECT_EQ(Languages(), (std::vector<int32_t>{1033, 2057}));
}

TEST_F(SpellcheckEditModelTest, ASecondRunCancelledUndoesOnlyItsOwnChanges) {
  TSpellcheckManager& manager = SpellcheckManager();
  // One Yes for each run's uninstall question.
  presenter.Click(mbkYes);
  presenter.Click(mbkYes);
  // The first run removes the British spellchecker and is accepted.
  EXPECT_TRUE(EditSpellcheckers(manager, [&](TSpellcheckEditModel& model) {
    model.SelectSpellchecker(IndexOf(model, 2057));
    return model.Uninstall();
  }));
  EXPECT_FALSE(Exists("en-gb.qsc"));
  // Kept to show later that cancelling the second run makes this same backup current again.
  const std::string first = SpellcheckerBackup().Folder;
  // The second removes the American one and is cancelled.
  EXPECT_FALSE(EditSpellcheckers(manager, [&](TSpellcheckEditModel& model) {
    // No selection is needed, as the American spellchecker is the only one left and already
    // current.
    EXPECT_TRUE(model.Uninstall());
    EXPECT_FALSE(Exists("en-us.qsc"));
    EXPECT_FALSE(Exists("shared.zlx")) << "nothing else lists it now";
    return false;
  }));
  EXPECT_TRUE(Exists("en-us.qsc"));
  EXPECT_TRUE(Exists("shared.zlx"));
  EXPECT_FALSE(Exists("en-gb.qsc")) << "the first run's change stays";
  EXPECT_EQ(Languages(), std::vector<int32_t>{1033});
  // The first run's backup is current again, so the Options dialog's Cancel undoes that run too.
  EXPECT_EQ(SpellcheckerBackup().Folder, first);
  // Brings back en-gb.qsc, which the accepted first run had removed.
  RestoreSpellcheckerFiles(manager);
  DiscardSpellcheckerBackup(manager);
  EXPECT_EQ(Languages(), (std::vector<int32_t>{1033, 2057}));
}

TEST_F(SpellcheckEditModelTest, AFileWhoseCopyFailsIsNotDeleted) {
  TSpellcheckManager& manager = SpellcheckManager();
  // Yes answers the uninstall question and OK closes the error message that follows.
  presenter.Click(mbkYes);
  presenter.Click(mbkOK);
  EditSpellcheckers(manager, [&](TSpellcheckEditModel& model) {
    model.SelectSpellchecker(IndexOf(model, 1033));
    // A dictionary made after the backup, and a backup folder that is gone: its copy fails.
    dialogs.Answer.Files = {Dir / "fresh.tlx"};
    EXPECT_TRUE(model.NewDictionary());
    EXPECT_EQ(dialogs.Request.Title, "Create New User Dictionary");
    EXPECT_TRUE(dialogs.Request.Save);
    // The suggested name is only a proposal; the scripted answer picks fresh.tlx instead.
    EXPECT_EQ(dialogs.Request.FileName, fs::path("My Dictionary 1.tlx"));
    EXPECT_EQ(model.UserDictionaries().back(), "fresh.tlx");
    // mine.tlx is 0 and linked.tlx is 1, so the new one, added at the end, is 2.
    EXPECT_EQ(model.CurrentUserDictionary(), 2) << "the new dictionary is the current one";
    fs::remove_all(SpellcheckerBackup().Folder);
    // One failed copy stops the whole uninstall: the list keeps both entries, and the settings
    // file and mine.tlx stay along with fresh.tlx.
    EXPECT_FALSE(model.Uninstall());
    EXPECT_EQ(model.SpellcheckerNames().size(), 2u);
    return true;
  });
  ASSERT_EQ(presenter.Shown.size(), 2u);
  // The first message is the question, the second the error, which has to name the file.
  EXPECT_EQ(presenter.Shown[1].DlgType, mtError);
  EXPECT_NE(presenter.Shown[1].Text.find("fresh.tlx"), std::string::npos) << presenter.Shown[1].Text;
  EXPECT_TRUE(Exists("fresh.tlx"));
  EXPECT_TRUE(Exists("en-us.qsc"));
  EXPECT_TRUE(Exists("mine.tlx"));
}

TEST_F(SpellcheckEditModelTest, ADictionaryFromAnotherFolderIsRefusedAndTheDialogComesAgain) {
  TSpellcheckManager& manager = SpellcheckManager();
  Write("extra.tlx", "added\n");
  // A folder whose name begins with the Spellcheck folder's is another folder.
  const fs::path lookalike = Dir.Path().string() + "-other";
  // This folder lies beside the private one, not in it, so TearDown removes it separately.
  fs::create_directories(lookalike);
  testsupport::WriteFileBytes(lookalike / "near.tlx", "x\n");
  // The answers change while each refusal is showing. The first dialog returns elsewhere.tlx, the
  // second near.tlx and the third extra.tlx, which makes three dialogs and two messages within one
  // AddDictionary call.
  dialogs.Answer.Files = {outside / "elsewhere.tlx"};
  presenter.During([&] { dialogs.Answer.Files = {lookalike / "near.tlx"}; });
  presenter.Click(mbkOK);
  presenter.During([&] { dialogs.Answer.Files = {Dir / "extra.tlx"}; });
  presenter.Click(mbkOK);
  EditSpellcheckers(manager, [&](TSpellcheckEditModel& model) {
    model.SelectSpellchecker(IndexOf(model, 2057));
    // Adding is possible with an empty user list, while changing needs at least one user
    // dictionary; the British package starts with none.
    EXPECT_TRUE(model.CanAddDictionaries());
    EXPECT_FALSE(model.CanChangeDictionaries());
    EXPECT_TRUE(model.AddDictionary());
    EXPECT_EQ(dialogs.FileDialogs, 3);
    EXPECT_EQ(dialogs.Request.Title, "Add Dictionary");
    EXPECT_FALSE(dialogs.Request.Save);
    EXPECT_EQ(model.UserDictionaries(), std::vector<std::string>{"extra.tlx"});
    EXPECT_EQ(model.CurrentUserDictionary(), 0);
    EXPECT_TRUE(model.CanChangeDictionaries());
    model.RemoveDictionary();
    EXPECT_TRUE(model.UserDictionaries().empty());
    EXPECT_TRUE(Exists("extra.tlx")) << "Remove only takes it off the list";
    return true;
  });
  ASSERT_EQ(presenter.Shown.size(), 2u);
  for (const TMessageRequest& shown : presenter.Shown)
    EXPECT_EQ(shown.Text, "Spellchecker files should be stored under this folder:\r\r" + Folder());
  // Nothing outside was added; the dialog started in the folder.
  EXPECT_EQ(fs::path(dialogs.Request.InitialDir).lexically_normal(), fs::path(Dir.Path()).lexically_normal());
}

// Uses the fixture's mine.tlx and linked.tlx, so the link rows meet a real link on disk.
TEST_F(SpellcheckEditModelTest, PathsInsideTheFolderAreCanonicalAndNoLinks) {
  const std::string folder = Folder();
  // With NoLink set, a path that is itself a link is refused; without it, the link is resolved and
  // its target judged. The folder does not count as inside itself, and "sub" need not exist for
  // "sub/.." to cancel out. The third row leaves the folder and comes back in by its own name, so
  // it is inside again.
  struct TCase {
    std::string Path;
    bool NoLink;
    bool Inside;
  } cases[] = {
      {folder + "mine.tlx", true, true},
      {folder + "sub/../mine.tlx", true, true},
      {folder + "../" + Dir.Path().filename().string() + "/mine.tlx", true, true},
      {folder + "../outside.tlx", true, false},
      {folder + "linked.tlx", true, false},   // a link itself is never deleted
      {folder + "linked.tlx", false, false},  // and what it points to lies outside
      {folder, true, false},
      {Dir.Path().string() + "-other/near.tlx", true, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(PathInsideFolder(c.Path, folder, c.NoLink), c.Inside) << c.Path;
}

}  // namespace
