/*
 * Drives the open, save and save-document dialogs against a scripted provider. A test fills
 * Answer, runs the dialog, then reads Request for what was asked, and the dialog's fields or the
 * document request for what came back. Chosen files also leave their folders in a history list,
 * newest first. Further tests cover the row of items built from that list, the removal of folders
 * that are gone, and the extension a name takes when the file type changes.
 */
#include "shell/documents/ExFileDialogs.h"

#include <gtest/gtest.h>

#include "core/FileList.h"
#include "files/DocFormats.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class ExFileDialogs : public ::testing::Test {
protected:
  void SetUp() override { SetCommonDialogProvider(&Dialogs); }
  // The provider is registered by pointer and Dialogs dies with the fixture, so it must be
  // unregistered here or a dangling pointer would remain.
  void TearDown() override { SetCommonDialogProvider(nullptr); }
  testsupport::TScriptedCommonDialogs Dialogs;
  TFileList History{TFileList::Folders};
};

TEST_F(ExFileDialogs, TheReadOnlyBoxIsOfferedOnlyWhenAskedAndReportsItsTick) {
  TExOpenDialog open;
  open.FolderHistory = &History;
  open.FileName = "/docs/letters/a.rtf";
  Dialogs.Answer.Files = {"/docs/letters/a.rtf", "/docs/b.rtf"};
  Dialogs.Answer.ReadOnly = true;
  open.Options = ofAllowMultiSelect;
  ASSERT_TRUE(open.Execute());
  EXPECT_FALSE(Dialogs.Request.OfferReadOnly);
  EXPECT_FALSE(open.OfferReadOnly) << "a tick on a box that was not offered counts for nothing";
  EXPECT_EQ(Dialogs.Request.InitialDir, "/docs/letters") << "the preset file's folder";
  EXPECT_TRUE(open.InitialDir().empty()) << "cleared afterwards";
  EXPECT_EQ(Dialogs.Request.Preview, fdpDocuments);
  EXPECT_EQ(Dialogs.Request.FolderHistory, &History);
  // Both chosen files' folders go on top, the last chosen first.
  EXPECT_EQ(History.Paths(), (std::vector<std::string>{"/docs", "/docs/letters"}));

  // OfferReadOnly works both ways: before Execute it asks for the box, afterwards it holds the
  // tick. It is therefore set again before each run that should offer the box.
  open.OfferReadOnly = true;
  ASSERT_TRUE(open.Execute());
  EXPECT_TRUE(Dialogs.Request.OfferReadOnly);
  EXPECT_TRUE(open.OfferReadOnly);
  open.OfferReadOnly = true;
  Dialogs.Answer.ReadOnly = false;
  ASSERT_TRUE(open.Execute());
  EXPECT_FALSE(open.OfferReadOnly);

  // A save dialog never offers the box.
  TExSaveDialog save;
  save.OfferReadOnly = true;
  Dialogs.Answer.ReadOnly = true;
  ASSERT_TRUE(save.Execute());
  EXPECT_FALSE(Dialogs.Request.OfferReadOnly);
  EXPECT_TRUE(Dialogs.Request.Save);
  EXPECT_FALSE(save.OfferReadOnly);
}

TEST_F(ExFileDialogs, TheSaveDocumentDialogMapsItsFilterToFormats) {
  TExSaveDocDialog dialog;
  dialog.Folders = &History;
  TSaveDialogRequest request;
  request.Title = "Save Document As";
  request.FileName = "/docs/a.txt";
  request.Format = kFormatPlainText;
  Dialogs.Answer.Files = {"/docs/a.cod"};
  // Filter indexes count from 1. Plain text is proposed as 5, and the scripted answer 4 comes back
  // as the encrypted format, so the user's choice replaces the format passed in.
  Dialogs.Answer.FilterIndex = 4;
  ASSERT_TRUE(dialog.Run(request));
  EXPECT_EQ(Dialogs.Request.FilterIndex, 5);
  EXPECT_EQ(Dialogs.Request.Filters.size(), 5u);
  EXPECT_EQ(Dialogs.Request.DefaultExt, "txt");
  EXPECT_EQ(Dialogs.Request.InitialDir, "/docs");
  EXPECT_EQ(request.Format, kFormatEncrypted);
  EXPECT_EQ(request.FileName, "/docs/a.cod");
  EXPECT_EQ(History.Paths(), (std::vector<std::string>{"/docs"}));

  // A format that cannot be saved proposes RTF.
  request.Format = kFormatOdt;
  // The proposal and the answer differ on purpose: 1 is what the dialog offers for ODT, while 5 is
  // what the user picks, giving plain text.
  Dialogs.Answer.FilterIndex = 5;
  ASSERT_TRUE(dialog.Run(request));
  EXPECT_EQ(Dialogs.Request.FilterIndex, 1);
  EXPECT_EQ(request.Format, kFormatPlainText);
}

TEST_F(ExFileDialogs, TheFoldersRowListsTheHistoryThenItsCommands) {
  // The added "~" shows which field is shortened: Text goes through this function, while Folder
  // keeps the full path.
  const auto shorten = [](const std::string& folder) { return "~" + folder; };
  std::vector<TFolderRowItem> items = FolderRowItems(History, shorten, "----");
  // With an empty history there is nothing to remove, so the separator and both removal commands
  // are left out.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Kind, frkEdit);
  EXPECT_EQ(items[0].Text, "Edit History List...");

  for (int i = 0; i < 30; ++i) History.Add("/folder" + std::to_string(i), TFileList::kMaxEntries);
  items = FolderRowItems(History, shorten, "----");
  // 30 folders, one separator, two removal commands and the edit command make 34. The last folder
  // added comes first, so item 0 is folder29 and the separator sits at index 30.
  ASSERT_EQ(items.size(), 34u);
  EXPECT_EQ(items[0].Text, "~/folder29");
  EXPECT_EQ(items[0].Folder, "/folder29");
  EXPECT_EQ(items[30].Kind, frkSeparator);
  EXPECT_EQ(items[30].Text, "----");
  EXPECT_EQ(items[31].Text, "Remove Obsolete");
  EXPECT_EQ(items[32].Text, "Remove All");
  EXPECT_EQ(items[33].Kind, frkEdit);
}

TEST_F(ExFileDialogs, RemovingObsoleteFoldersKeepsThoseOfRemovableMedia) {
  testsupport::TempDir home;
  fs::create_directories(home / "kept");
  // Neither this folder nor "missing" is created on disk; they differ only in what the predicate
  // below says about them.
  History.Add("/media/stick/gone", TFileList::kMaxEntries);
  History.Add((home / "missing").string(), TFileList::kMaxEntries);
  History.Add((home / "kept").string(), TFileList::kMaxEntries);
  // Locking first shows that the removal works on a locked list and leaves the flag set.
  History.Locked = true;
  // rfind with position 0 can match only at the start, so this tests for the "/media/" prefix.
  RemoveObsoleteFolders(History, [](const std::string& folder) { return folder.rfind("/media/", 0) == 0; });
  // "missing" is dropped, and the two survivors keep their newest-first order.
  EXPECT_EQ(History.Paths(), (std::vector<std::string>{(home / "kept").string(), "/media/stick/gone"}));
  EXPECT_TRUE(History.Locked) << "the lock stays";
}

}  // namespace

// A save dialog's new type gives the name that type's extension.
TEST(SaveDialogTypeChange, TheNameTakesTheExtensionOfTheTypeChosen) {
  // Each row gives a name, the pattern of the newly chosen type, and the name expected afterwards.
  // An empty name stays empty rather than becoming a bare ".txt".
  struct Case {
    const char* Name;
    const char* Pattern;
    const char* Expected;
  };
  const Case cases[] = {
      {"report.rtf", "*.txt", "report.txt"},
      {"report", "*.txt", "report.txt"},           // none yet: added
      {"my.report.rtf", "*.docx", "my.report.docx"},  // only the last extension goes
      {"/docs/v1.0/report", "*.rtf", "/docs/v1.0/report.rtf"},  // a dot in a folder is no extension
      {".notes", "*.txt", ".notes.txt"},           // a leading dot starts the name
      {"report.rtf", "*.*", "report.rtf"},         // all files: kept
      {"report.rtf", "*", "report.rtf"},
      {"", "*.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameWithTypeExtension(c.Name, c.Pattern), c.Expected) << c.Name << " " << c.Pattern;
  EXPECT_EQ(TypeExtension("*.txt"), "txt");
  // A pattern listing two types names no single extension, so the result is empty.
  EXPECT_EQ(TypeExtension("*.htm;*.html"), "");
}
