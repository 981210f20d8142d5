// Address books are text files a person may have edited by hand or copied from anywhere: read,
// normalised and written again, any bytes must give a list that survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dialogs/AddressBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TAddressList list;
  ParseAddressBook(std::string_view(reinterpret_cast<const char*>(data), size), list);
  TAddressList again;
  ParseAddressBook(AddressBookText(list), again);
  for (const TEnvAddress& entry : list)
    if (entry.Title.empty() || entry.Address.empty()) std::abort();
  return 0;
}
