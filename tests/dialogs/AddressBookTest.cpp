// Address-book files: reading entries separated by empty lines, the cuts, normalising titles
// (repeats dropped, clashes numbered), writing and reading back, the books of the folder and its
// subfolders, and texts that are not UTF-8.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/AddressBook.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TAddressList Parse(const std::string& text) {
  TAddressList list;
  ParseAddressBook(text, list);
  return list;
}

TEST(AddressBookTest, EntriesAreSeparatedByEmptyLinesAndNeedTitleAndAddress) {
  const struct {
    const char* Text;
    TAddressList Expected;
  } cases[] = {
      {"A\r\nx\r\n\r\n\r\nB\r\ny\r\nz\r\n", {{"A", "x"}, {"B", "y\r\nz"}}},
      // A title followed directly by an empty line gives no address.
      {"Lonely\r\n\r\nC\r\nc\r\n", {{"C", "c"}}},
      // A line of spaces is not empty: it belongs to the address.
      {"D\r\n1 Road\r\n \r\nTown\r\n", {{"D", "1 Road\r\n \r\nTown"}}},
      // Unix line ends and no final line break read the same.
      {"E\ne1\ne2", {{"E", "e1\r\ne2"}}},
      {"", {}},
      {"\r\n\r\n\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.Text), c.Expected) << c.Text;
}

TEST(AddressBookTest, TitlesAreSortedRepeatsDroppedAndClashesNumbered) {
  const TAddressList list = Parse(
      "Smith\r\n1 Oak\r\n\r\n"
      "smith\r\n1 OAK\r\n\r\n"  // the same title and address but for case: dropped
      "Smith\r\n2 Elm\r\n\r\n"
      "Smith\r\n3 Ash\r\n\r\n"
      "Smith (2)\r\n4 Fir\r\n\r\n"  // clashes with the renamed second Smith
      "Adams\r\n5 Yew\r\n");
  const TAddressList expected = {
      {"Adams", "5 Yew"}, {"Smith", "1 Oak"}, {"Smith (2)", "2 Elm"}, {"Smith (3)", "3 Ash"}, {"Smith (4)", "4 Fir"}};
  EXPECT_EQ(list, expected);
  // A title whose suffix is no " (n)" keeps its whole text as the base.
  EXPECT_EQ(Parse("Room (12)\r\na\r\n\r\nRoom (12)\r\nb\r\n\r\nX(1)\r\nc\r\n\r\nX(1)\r\nd\r\n"),
            (TAddressList{{"Room (12)", "a"}, {"Room (2)", "b"}, {"X(1)", "c"}, {"X(1) (2)", "d"}}));
}

TEST(AddressBookTest, LongTitlesAndAddressesAreCutOnCharacterBoundaries) {
  const std::string title(200, 'T'), address(600, 'a');
  TAddressList list = Parse(title + "\r\n" + address + "\r\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Title.size(), kMaxAddressTitle);
  EXPECT_EQ(list[0].Address.size(), kMaxAddressText);
  // 200 two-byte characters are cut to 128 characters, never inside one.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\xC3\xA9";
  list = Parse(wide + "\r\nx\r\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Title.size(), 256u);
  EXPECT_EQ(CutToCharacters("ab\xE2\x82\xAC" "cd", 3), "ab\xE2\x82\xAC");
}

TEST(AddressBookTest, TextThatIsNotUtf8IsReadAsWindows1252) {
  // "Zoë" and "Café" in Windows-1252.
  const TAddressList list = Parse("Zo\xEB\r\nCaf\xE9 Road\r\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Title, "Zo\xC3\xAB");
  EXPECT_EQ(list[0].Address, "Caf\xC3\xA9 Road");
  EXPECT_EQ(OutsideTextToUtf8("\xC3\xAB"), "\xC3\xAB");
  EXPECT_EQ(OutsideTextToUtf8("\xC3"), "\xC3\x83") << "a cut-off sequence is no UTF-8";
}

TEST(AddressBookTest, ABookRoundTripsThroughItsFile) {
  testsupport::TempDir dir;
  const TAddressList list = {{"Milky Way Co.", "12 Star Road\r\nSPRINGFIELD"}, {"My Home Address", "1 Main Street"}};
  const fs::path file = dir / "book.txt";
  ASSERT_TRUE(SaveAddressBook(file, list));
  EXPECT_EQ(testsupport::ReadFileBytes(file),
            "Milky Way Co.\r\n12 Star Road\r\nSPRINGFIELD\r\n\r\nMy Home Address\r\n1 Main Street\r\n");
  TAddressList back;
  LoadAddressBook(file, back);
  EXPECT_EQ(back, list);
  // A missing file gives no addresses.
  TAddressList none;
  LoadAddressBook(dir / "missing.txt", none);
  EXPECT_TRUE(none.empty());
}

TEST(AddressBookTest, TheBooksOfTheFolderAndItsSubfoldersAreListed) {
  const std::string folder = AddressBookFolder();
  fs::create_directories(folder + "Work");
  testsupport::WriteFileBytes(folder + "Home.txt", "A\r\na\r\n");
  testsupport::WriteFileBytes(folder + "Work/Clients.txt", "B\r\nb\r\n");
  testsupport::WriteFileBytes(folder + "notes.rtf", "{\\rtf1}");
  std::vector<std::string> names;
  for (const std::string& book : FindAddressBooks()) names.push_back(AddressBookName(book));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Clients", "Home"}));
  EXPECT_EQ(NextNewAddressBookName(folder), "My Address Book 1.txt");
  testsupport::WriteFileBytes(folder + "My Address Book 1.txt", "");
  EXPECT_EQ(NextNewAddressBookName(folder), "My Address Book 2.txt");
  // Folders are compared as canonical paths, exactly.
  EXPECT_TRUE(IsFileInFolder(folder + "Work/../New.txt", folder));
  EXPECT_FALSE(IsFileInFolder(folder + "Work/New.txt", folder));
  EXPECT_FALSE(IsFileInFolder(folder.substr(0, folder.size() - 1) + "2/New.txt", folder));
  EXPECT_TRUE(IsFileInTree(folder + "Work/New.txt", folder));
  EXPECT_FALSE(IsFileInTree(folder + "../New.txt", folder));
  fs::remove_all(folder);
}

TEST(AddressBookTest, EmptyLinesInsideAnAddressBecomeASpace) {
  EXPECT_EQ(SpaceEmptyAddressLines("1 Road\r\n\r\nTown"), "1 Road\r\n \r\nTown");
  EXPECT_EQ(SpaceEmptyAddressLines("1 Road\r\nTown\r\n"), "1 Road\r\nTown\r\n");
  // Stored and read back, the address stays one entry.
  const TAddressList list = {{"Ann", SpaceEmptyAddressLines("1 Road\r\n\r\nTown")}};
  EXPECT_EQ(Parse(AddressBookText(list)), list);
}

}  // namespace
