// The address-book dialogs without their controls: the manager's new books (only in the folder)
// and deletions to the trash, the editor's new, changed, deleted and imported addresses with
// their final titles, the chooser's books and selection, and the checks of one address.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/AddressBookDialogs.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class AddressBookDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = AddressBookFolder();
    fs::remove_all(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Folder;
};

TEST_F(AddressBookDialogsTest, TheManagerMakesBooksOnlyInTheFolderAndTrashesThem) {
  TManageAddrBookModel manager;
  manager.Refresh();
  EXPECT_TRUE(fs::is_directory(Folder)) << "the folder is made when missing";
  EXPECT_EQ(AddressBookListItems(manager.Books), std::vector<std::string>{kNoAddressBooks});
  EXPECT_EQ(manager.ProposedNewName(), "My Address Book 1.txt");
  int32_t created = -1;
  // Elsewhere (a folder beside it whose name starts the same, too): refused, nothing made.
  testsupport::TempDir elsewhere;
  EXPECT_FALSE(manager.CreateBook((elsewhere / "Mine.txt").string(), created));
  EXPECT_FALSE(manager.CreateBook(Folder.substr(0, Folder.size() - 1) + " 2/Mine.txt", created));
  EXPECT_FALSE(fs::exists(elsewhere / "Mine.txt"));
  // In the folder, with the extension changed to ".txt".
  ASSERT_TRUE(manager.CreateBook(Folder + "Friends.csv", created));
  ASSERT_TRUE(manager.CreateBook(Folder + "clients", created));
  EXPECT_EQ(AddressBookListItems(manager.Books), (std::vector<std::string>{"clients", "Friends"}));
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(fs::exists(Folder + "Friends.txt"));
  int32_t next = -1;
  ASSERT_TRUE(manager.DeleteBook(1, next));
  EXPECT_FALSE(fs::exists(Folder + "Friends.txt"));
  EXPECT_EQ(next, 0) << "the last book when the position is gone";
  EXPECT_EQ(manager.Books.size(), 1u);
  // It went to the trash, not away.
  bool trashed = false;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(std::getenv("HOME"))))
    if (entry.path().filename() == "Friends.txt" && entry.path().string().find("Trash") != std::string::npos) trashed = true;
  EXPECT_TRUE(trashed);
}

TEST_F(AddressBookDialogsTest, TheEditorKeepsFinalTitlesAndTheChooserItsBooks) {
  fs::create_directories(Folder);
  testsupport::WriteFileBytes(Folder + "Home.txt", "Smith\r\n1 Oak\r\n");
  testsupport::WriteFileBytes(Folder + "Work.txt", "Boss\r\n9 Tower\r\n\r\nAlex\r\n2 Mill\r\n");
  TEditAddrBookModel editor;
  editor.BookPath = Folder + "Home.txt";
  EXPECT_EQ(editor.Caption(), "Edit Address Book - Home");
  editor.LoadBooks("");
  ASSERT_EQ(editor.Addresses.size(), 1u);
  // A new address under a title in use with another address gets " (2)".
  EXPECT_EQ(editor.Add({"Smith", "2 Elm"}), 1);
  EXPECT_EQ(editor.ListItems(), (std::vector<std::string>{"Smith", "Smith (2)"}));
  // A repeat is dropped and its twin selected.
  EXPECT_EQ(editor.Add({"smith", "1 OAK"}), 0);
  EXPECT_EQ(editor.Addresses.size(), 2u);
  EXPECT_EQ(editor.Replace(1, {"Adams", "2 Elm"}), 0);
  EXPECT_EQ(editor.Delete({0, 1}), -1);
  EXPECT_EQ(editor.ListItems(), std::vector<std::string>{kNoAddresses});
  EXPECT_TRUE(editor.OkEnabled()) << "always in the editor";
  editor.Import({{"Zed", "z"}, {"Amy", "a"}});
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(testsupport::ReadFileBytes(Folder + "Home.txt"), "Amy\r\na\r\n\r\nZed\r\nz\r\n");
  // Books outside the folder are never written.
  TEditAddrBookModel outside;
  testsupport::TempDir elsewhere;
  outside.BookPath = (elsewhere / "Other.txt").string();
  outside.Addresses = {{"A", "a"}};
  EXPECT_FALSE(outside.Save());
  EXPECT_FALSE(fs::exists(elsewhere / "Other.txt"));

  // The chooser importing into Home lists the other books only.
  TEditAddrBookModel chooser;
  chooser.Chooser = true;
  chooser.MultiSelect = true;
  chooser.ExcludedBook = Folder + "Home.txt";
  EXPECT_EQ(chooser.Caption(), "Choose Addresses");
  EXPECT_EQ(chooser.LoadBooks(""), 0);
  EXPECT_EQ(chooser.Books.size(), 1u);
  EXPECT_EQ(chooser.ListItems(), (std::vector<std::string>{"Alex", "Boss"}));
  EXPECT_EQ(chooser.Selected({1, 0}), (TAddressList{{"Alex", "2 Mill"}, {"Boss", "9 Tower"}}));
  // No book at all.
  fs::remove_all(Folder);
  TEditAddrBookModel empty;
  empty.Chooser = true;
  EXPECT_EQ(empty.LoadBooks("Work"), -1);
  EXPECT_EQ(empty.ListItems(), std::vector<std::string>{kNoAddressBooks});
  EXPECT_FALSE(empty.OkEnabled());
}

TEST_F(AddressBookDialogsTest, OneAddressIsCheckedAndKeptAsOneEntry) {
  TEditAddrModel model;
  EXPECT_EQ(model.Caption(), "New Address");
  EXPECT_EQ(model.Check(), kSpecifyAddressTitle);
  model.Title = "Ann";
  model.Address = "\r\n\r\n";
  EXPECT_EQ(model.Check(), kSpecifyAddress);
  model.Address = "1 Road\r\n\r\nTown";
  EXPECT_EQ(model.Check(), "");
  EXPECT_EQ(model.KeptAddress(), "1 Road\r\n \r\nTown");
  EXPECT_EQ(model.Caption(), "Modify Address");
}

}  // namespace
