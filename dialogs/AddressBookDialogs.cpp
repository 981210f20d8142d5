/*
 * Holds the state and rules behind the address book dialogs, without any widgets. The manager
 * works on Folder and Books, which Refresh fills and which must be current before a book is
 * created or deleted. The editor and chooser go from LoadBooks through ChooseBook to Addresses;
 * Add, Replace, Delete and Import change that list in memory, and only Save writes it to the book.
 */
#include "dialogs/AddressBookDialogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "platform/Trash.h"

namespace fs = std::filesystem;

TKeptCurrentDirectory::TKeptCurrentDirectory() { PushCurrentDirectory(); }
TKeptCurrentDirectory::~TKeptCurrentDirectory() { PopCurrentDirectory(); }

std::vector<std::string> SortedAddressBooks() {
  std::vector<std::string> books = FindAddressBooks();
  // Stable, so books of the same name in different subfolders keep the order in which they were
  // found.
  std::stable_sort(books.begin(), books.end(), [](const std::string& a, const std::string& b) {
    return CompareAddressTitles(AddressBookName(a), AddressBookName(b)) < 0;
  });
  return books;
}

std::vector<std::string> AddressBookListItems(const std::vector<std::string>& books) {
  if (books.empty()) return {kNoAddressBooks};
  std::vector<std::string> names;
  for (const std::string& book : books) names.push_back(AddressBookName(book));
  return names;
}

int32_t KeptBookSelection(const std::vector<std::string>& books, const std::string& selectedName) {
  if (books.empty()) return -1;
  for (size_t i = 0; i < books.size(); ++i)
    if (AddressBookName(books[i]) == selectedName) return static_cast<int32_t>(i);
  return 0;
}

// ---- the manager

void TManageAddrBookModel::Refresh() {
  Folder = AddressBookFolder();
  CreateFolderTree(Folder);
  Books = SortedAddressBooks();
}

bool TManageAddrBookModel::CreateBook(std::string path, int32_t& created) {
  created = -1;
  // replace_extension swaps whatever follows the last dot: "Home" becomes "Home.txt", but so does
  // "Home.v2".
  path = fs::path(path).replace_extension(".txt").string();
  if (!IsFileInFolder(path, Folder)) return false;
  std::error_code error;
  // An existing book is left as it is and only selected. The result true means the path was
  // accepted; created stays -1 when the book is not in the refreshed list.
  if (!fs::exists(path, error)) SaveStringToFile(path, std::string());
  Refresh();
  const fs::path made = fs::weakly_canonical(path, error);
  for (size_t i = 0; i < Books.size(); ++i)
    if (fs::weakly_canonical(Books[i], error) == made) created = static_cast<int32_t>(i);
  return true;
}

bool TManageAddrBookModel::DeleteBook(int32_t index, int32_t& next) {
  next = index;
  if (index < 0 || static_cast<size_t>(index) >= Books.size()) return false;
  // Only books of the folder are ever deleted.
  if (!IsFileInTree(Books[static_cast<size_t>(index)], Folder)) return false;
  const bool moved = MoveToTrash(Books[static_cast<size_t>(index)]);
  Refresh();
  // The next book moves up into the gap: of three books, deleting index 2 leaves two and gives
  // min(2, 1) = 1.
  next = Books.empty() ? -1 : std::min(index, static_cast<int32_t>(Books.size()) - 1);
  return moved;
}

// ---- the editor and chooser of a book

std::string TEditAddrBookModel::Caption() const {
  if (!Chooser) return "Edit Address Book - " + AddressBookName(BookPath);
  return MultiSelect ? "Choose Addresses" : "Choose Address From Address Book";
}

int32_t TEditAddrBookModel::LoadBooks(const std::string& selectedName) {
  Books.clear();
  for (const std::string& book : SortedAddressBooks()) {
    std::error_code error;
    // Compared as files, not as spelled paths; a failed comparison keeps the book in the list.
    if (ExcludedBook.empty() || !fs::equivalent(book, ExcludedBook, error)) Books.push_back(book);
  }
  std::string name = selectedName.empty() ? AddressBookName(BookPath) : selectedName;
  int32_t selected = -1;
  for (size_t i = 0; i < Books.size(); ++i)
    if (AddressBookName(Books[i]) == name) {
      selected = static_cast<int32_t>(i);
      break;
    }
  if (selected < 0 && !Books.empty()) selected = 0;
  // Called even with -1, so that addresses of an earlier book do not stay. Loading reads the file
  // again, and unsaved changes are lost.
  ChooseBook(selected);
  return selected;
}

void TEditAddrBookModel::ChooseBook(int32_t index) {
  Addresses.clear();
  if (!Chooser) {  // the editor stays on its book
    if (!BookPath.empty()) LoadAddressBook(BookPath, Addresses);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= Books.size()) {
    if (Chooser) BookPath.clear();
    if (!BookPath.empty()) LoadAddressBook(BookPath, Addresses);
    return;
  }
  BookPath = Books[static_cast<size_t>(index)];
  LoadAddressBook(BookPath, Addresses);
}

std::vector<std::string> TEditAddrBookModel::ListItems() const {
  if (Addresses.empty()) return {Chooser && Books.empty() ? kNoAddressBooks : kNoAddresses};
  std::vector<std::string> titles;
  for (const TEnvAddress& address : Addresses) titles.push_back(address.Title);
  return titles;
}

int32_t TEditAddrBookModel::IndexOfTitle(const std::string& title) const {
  for (size_t i = 0; i < Addresses.size(); ++i)
    if (CompareAddressTitles(Addresses[i].Title, title) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t TEditAddrBookModel::Add(const TEnvAddress& address) {
  // The addresses there before keep their titles (they come first and are normalised already):
  // the new one is the entry that was not there.
  const TAddressList before = Addresses;
  Addresses.push_back(address);
  NormalizeAddressBook(Addresses);
  // Whole entries are compared because the title may have been numbered: adding another address
  // under "Bob" gives "Bob (2)", and a search for the title would find the old one.
  for (size_t i = 0; i < Addresses.size(); ++i)
    if (std::find(before.begin(), before.end(), Addresses[i]) == before.end()) return static_cast<int32_t>(i);
  return IndexOfTitle(address.Title);  // dropped as a repeat: its twin
}

int32_t TEditAddrBookModel::Replace(int32_t index, const TEnvAddress& address) {
  if (index < 0 || static_cast<size_t>(index) >= Addresses.size()) return -1;
  // Removed first, so that an entry edited under its own title does not meet itself and become
  // "Bob (2)".
  Addresses.erase(Addresses.begin() + index);
  return Add(address);
}

int32_t TEditAddrBookModel::Delete(const std::vector<int32_t>& selected) {
  if (selected.empty()) return -1;
  std::vector<int32_t> sorted = selected;
  std::sort(sorted.begin(), sorted.end());
  // From the highest index down, so each removal leaves the remaining indexes valid.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if (*it >= 0 && static_cast<size_t>(*it) < Addresses.size()) Addresses.erase(Addresses.begin() + *it);
  if (Addresses.empty()) return -1;
  // The row of the first deleted entry, or the last one left: deleting 3 and 4 of five gives
  // min(3, 2) = 2.
  return std::min(sorted.front(), static_cast<int32_t>(Addresses.size()) - 1);
}

void TEditAddrBookModel::Import(const TAddressList& addresses) {
  Addresses.insert(Addresses.end(), addresses.begin(), addresses.end());
  NormalizeAddressBook(Addresses);
}

bool TEditAddrBookModel::Save() const {
  // Books are written only inside their folder.
  if (BookPath.empty() || !IsFileInTree(BookPath, AddressBookFolder())) return false;
  return SaveAddressBook(BookPath, Addresses);
}

TAddressList TEditAddrBookModel::Selected(const std::vector<int32_t>& selected) const {
  // Sorted, so the addresses come in list order whatever the order of selection. Indexes out of
  // range drop out, as row 0 does when it only shows the placeholder.
  std::vector<int32_t> sorted = selected;
  std::sort(sorted.begin(), sorted.end());
  TAddressList chosen;
  for (int32_t index : sorted)
    if (index >= 0 && static_cast<size_t>(index) < Addresses.size()) chosen.push_back(Addresses[static_cast<size_t>(index)]);
  return chosen;
}

// ---- one address

std::string TEditAddrModel::Check() const {
  if (Title.empty()) return kSpecifyAddressTitle;
  std::string joined = Address;
  // An address of nothing but line breaks counts as empty; one of spaces does not.
  joined.erase(std::remove_if(joined.begin(), joined.end(), [](char c) { return c == '\r' || c == '\n'; }), joined.end());
  if (joined.empty()) return kSpecifyAddress;
  return {};
}
