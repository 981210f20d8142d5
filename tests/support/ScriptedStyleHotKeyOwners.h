#pragma once
// The other holders of hot keys as a test sets them: a table of owners by key, the keys without
// Ctrl or Alt reserved; a released key leaves the table and is recorded.
#include <cstdint>
#include <map>
#include <vector>

#include "dialogs/EditStyleModel.h"

namespace testsupport {

class TScriptedStyleHotKeyOwners final : public IStyleHotKeyOwners {
public:
  std::map<uint32_t, AnsiString> Owners;
  std::vector<uint32_t> Released;

  bool IsReserved(uint32_t key) override { return (key & 0x06) == 0; }
  AnsiString OwnerOf(uint32_t key) override {
    const auto found = Owners.find(key);
    return found == Owners.end() ? AnsiString() : found->second;
  }
  void Release(uint32_t key) override {
    Owners.erase(key);
    Released.push_back(key);
  }
};

}  // namespace testsupport
