#pragma once
// What the address-book dialogs decide without their controls: the manager's list of books and
// its new and deleted books, the editor and chooser of one book's addresses, and the editor of
// one address. The forms in ui/ show them, ask the questions and open the file dialogs.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/AddressBook.h"

inline constexpr const char* kNoAddressBooks = "(No Address Books available)";
inline constexpr const char* kNoAddresses = "(No Addresses in this Address Book)";
inline constexpr const char* kBooksOnlyInTheirFolder = "All Address Books should be saved to their assigned folder:\r\"%s\"";
inline constexpr const char* kDeleteAddressBook = "Are you sure that you want to delete the selected Address Book?";
inline constexpr const char* kDeleteAddresses = "Are you sure that you want to delete the selected address(es)?";
inline constexpr const char* kNoOtherAddressBook =
    "Sorry but no other Quillora Address Book is available. Note that you can only import addresses from proprietary "
    "Quillora Address Books.";
inline constexpr const char* kImportedAddresses = "Imported %d address(es).";
inline constexpr const char* kCreateAddressBooks =
    "No address books are currently available.\rCreating Address Books is easy with the Address Book Editor.\rWould "
    "you like to launch the Address Book Editor right now?";
inline constexpr const char* kStoreDeliveryAddress =
    "You have just created an envelope with the following delivery address:\r\r%s\r\rThis address is absent from "
    "your Quillora Address Book(s).\rWould you like to add it to one of your Address Books?";
inline constexpr const char* kSpecifyAddressTitle = "Please specify address title.";
inline constexpr const char* kSpecifyAddress = "Please specify address.";

// The current directory saved for the scope (the file dialogs of the books may change it).
struct TKeptCurrentDirectory {
  TKeptCurrentDirectory();
  ~TKeptCurrentDirectory();
  TKeptCurrentDirectory(const TKeptCurrentDirectory&) = delete;
  TKeptCurrentDirectory& operator=(const TKeptCurrentDirectory&) = delete;
};

// The books of the folder ordered by name (the sorted lists show them so).
std::vector<std::string> SortedAddressBooks();
// The list's texts for the books: their names, or the single "(No Address Books available)".
std::vector<std::string> AddressBookListItems(const std::vector<std::string>& books);
// The item to select after a refill: the name selected before, else the first; -1 with no book.
int32_t KeptBookSelection(const std::vector<std::string>& books, const std::string& selectedName);

// "Address Books": the folder and its books.
class TManageAddrBookModel {
public:
  std::string Folder;  // with a final "/"
  std::vector<std::string> Books;

  // The folder made when missing and the books searched again.
  void Refresh();
  // "&New...": the chosen path takes the extension ".txt"; outside the folder nothing is made
  // (false, and the folder message is due); else the empty book is made and its index returned
  // in created.
  bool CreateBook(std::string path, int32_t& created);
  // "&Delete": the book goes to the trash; the selection to keep afterwards (the same position
  // or the last book; -1 none). False when it could not be moved.
  bool DeleteBook(int32_t index, int32_t& next);
  std::string ProposedNewName() const { return NextNewAddressBookName(Folder); }
};

// The editor of one book (Chooser false) and the chooser of addresses (Chooser true).
class TEditAddrBookModel {
public:
  std::string BookPath;
  std::string ExcludedBook;
  bool MultiSelect = false;
  bool Chooser = false;
  std::vector<std::string> Books;  // all books but the excluded one, by name
  TAddressList Addresses;

  std::string Caption() const;
  // The books searched again; the selection kept by name, else the book named like BookPath,
  // else the first; its addresses loaded. Answers the selected book (-1 none).
  int32_t LoadBooks(const std::string& selectedName);
  void ChooseBook(int32_t index);
  // The list's texts: the titles, or the single note when there is none.
  std::vector<std::string> ListItems() const;
  bool ListEnabled() const { return !Addresses.empty(); }
  bool OkEnabled() const { return !Chooser || !Addresses.empty(); }
  // The address titled so (-1 none).
  int32_t IndexOfTitle(const std::string& title) const;

  // A new or changed address normalised in; the index it has afterwards (-1: dropped as a
  // repeat of an address under its title).
  int32_t Add(const TEnvAddress& address);
  int32_t Replace(int32_t index, const TEnvAddress& address);
  // The selected addresses removed; the index to select afterwards (-1 none).
  int32_t Delete(const std::vector<int32_t>& selected);
  // Addresses appended and normalised.
  void Import(const TAddressList& addresses);
  bool Save() const;
  // The selected addresses in list order.
  TAddressList Selected(const std::vector<int32_t>& selected) const;
};

// "New Address" / "Modify Address".
class TEditAddrModel {
public:
  std::string Title;
  std::string Address;  // CR LF between lines
  std::string Caption() const { return Title.empty() ? "New Address" : "Modify Address"; }
  // The message of the first check that fails ("" when both pass): an empty title, then an
  // address that is empty once its line breaks are removed.
  std::string Check() const;
  // The address as it is kept: empty lines but the last become one space.
  std::string KeptAddress() const { return SpaceEmptyAddressLines(Address); }
};
