// The settings file the program reads at start (the registry's tree of keys and values) comes
// from the user's folder, where anything may have changed it. Reading it must neither crash nor
// loop, damaged lines are skipped, and what was read is saved again as it was read: writing the
// tree and reading the text back gives the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/RegistryTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TRegistryTree tree = TRegistryTree::Parse(text);
  const std::string saved = tree.Serialize();
  if (TRegistryTree::Parse(saved).Serialize() != saved) __builtin_trap();
  // Key paths and value names of any bytes are looked up, set and deleted.
  const std::string_view path = text.substr(0, text.size() / 2), name = text.substr(text.size() / 2, 64);
  tree.SetValue(path, name, {kRegSz, std::string(text.substr(0, 32))});
  const TRegistryValue* value = tree.FindValue(path, name);
  if (value == nullptr || value->Type != kRegSz) __builtin_trap();
  if (!tree.KeyExists(path)) __builtin_trap();
  const std::string again = tree.Serialize();
  if (TRegistryTree::Parse(again).Serialize() != again) __builtin_trap();
  tree.DeleteKey(path);
  return 0;
}
