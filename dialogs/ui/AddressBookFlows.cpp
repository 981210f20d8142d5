/*
 * Checks the address books before an envelope's address is used or stored. The storing flow trims
 * the text, searches every book for it, asks the user, and only then loads, extends and saves the
 * chosen book.
 */
#include "dialogs/ui/AddressBookFlows.h"

#include <cstdio>
#include <vector>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "dialogs/AddressBookDialogs.h"
#include "dialogs/ui/EditAddrForm.h"
#include "dialogs/ui/ManageAddrBookForm.h"

bool EnsureAddressBooks() {
  if (!FindAddressBooks().empty()) return true;
  // The result stays false even if the user has just created a book in the manager, so a caller
  // has to look for books again.
  if (ShowMessageDlg(kCreateAddressBooks, mtConfirmation, mbYesNo) == mrYes) ShowManageAddrBookForm();
  return false;
}

void OfferToStoreDeliveryAddress(const std::string& text) {
  // Trailing line breaks are cut before comparing: "Main St 1\r\n" becomes "Main St 1", and text
  // made only of line breaks ends the flow.
  std::string address = text;
  while (!address.empty() && (address.back() == '\r' || address.back() == '\n')) address.pop_back();
  if (address.empty()) return;
  const std::vector<std::string> books = FindAddressBooks();
  for (auto book = books.rbegin(); book != books.rend(); ++book) {
    TAddressList list;
    LoadAddressBook(*book, list);
    for (const TEnvAddress& entry : list)
      if (SameAddressText(entry.Address, address)) return;
  }
  // The index is set for this one question and reset straight after, so later messages do not
  // inherit it.
  MessageDlgInfo.OptionalMsgIndex = 13;
  const int answer = ShowMessageDlg(FillInValues(kStoreDeliveryAddress, {address}), mtConfirmation, mbYesNo);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer != mrYes) return;
  EnsureAddressBooks();
  if (FindAddressBooks().empty()) return;
  std::string title, kept = address, book;
  if (!EditAddress(title, kept, book, true) || book.empty()) return;
  TAddressList list;
  LoadAddressBook(book, list);
  list.push_back({CutToCharacters(title, kMaxAddressTitle), CutToCharacters(kept, kMaxAddressText)});
  NormalizeAddressBook(list);
  if (IsFileInTree(book, AddressBookFolder())) SaveAddressBook(book, list);
}
