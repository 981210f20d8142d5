#pragma once
// Address books: plain text files, one per book, in the folder "Address Books" of the user's
// documents data folder and its subfolders. An entry is a title line followed by its address
// lines; entries are separated by empty lines (a line of spaces is not empty). Books are written
// as UTF-8 with CR LF line ends and read as UTF-8, or as Windows-1252 when they are not valid
// UTF-8 (books written by older versions). Texts in memory are UTF-8.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxAddressTitle = 128;  // characters
inline constexpr size_t kMaxAddressText = 512;
// A book or CSV file larger than this is not read (nothing a person keeps comes near it).
inline constexpr int64_t kMaxAddressFileBytes = 8 * 1024 * 1024;
// Entries of a book beyond this are not read.
inline constexpr size_t kMaxBookEntries = 100000;

struct TEnvAddress {
  std::string Title;    // the name the address is listed under
  std::string Address;  // its lines joined by CR LF
  friend bool operator==(const TEnvAddress&, const TEnvAddress&) = default;
};
using TAddressList = std::vector<TEnvAddress>;

// Outside text as UTF-8: taken as it stands when it is valid UTF-8, else read as Windows-1252.
std::string OutsideTextToUtf8(std::string_view bytes);
// The first count characters (not bytes) of UTF-8 text.
std::string CutToCharacters(std::string_view text, size_t count);
// Equal but for the case of the letters a to z.
bool SameAddressText(std::string_view a, std::string_view b);
// Titles as the book orders them: the user's locale, case ignored. -1, 0 or 1.
int CompareAddressTitles(std::string_view a, std::string_view b);

// Appends the entries of a book's bytes to the list, then normalises it.
void ParseAddressBook(std::string_view bytes, TAddressList& list);
// The same for a file; a missing or unreadable file adds nothing.
void LoadAddressBook(const std::filesystem::path& file, TAddressList& list);
// Sorted by title; an address repeated under its title is dropped, a different address under a
// title already present gets the first free title "base (n)" from n = 2.
void NormalizeAddressBook(TAddressList& list);
// The book's file text: entries separated by one empty line, every line ended by CR LF.
std::string AddressBookText(const TAddressList& list);
// Replaces the file; false when it could not be written (the old file stays).
bool SaveAddressBook(const std::filesystem::path& file, const TAddressList& list);

// The folder with a final "/" (not created here).
std::string AddressBookFolder();
// The books of the folder and its subfolders, each subfolder's first.
std::vector<std::string> FindAddressBooks();
// A book's name: its file name without folder and extension.
std::string AddressBookName(const std::string& path);
// The first "My Address Book %d.txt" from 1 that does not exist in the folder.
std::string NextNewAddressBookName(const std::string& folder);
// The file lies directly in the folder, both compared as canonical paths.
bool IsFileInFolder(const std::filesystem::path& file, const std::filesystem::path& folder);
// The file lies in the folder or one of its subfolders (canonical paths).
bool IsFileInTree(const std::filesystem::path& file, const std::filesystem::path& folder);

// An address text with every empty line but the last turned into a single space, so that a
// stored book keeps it as one entry.
std::string SpaceEmptyAddressLines(std::string_view text);
