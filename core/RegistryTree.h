#pragma once
// TRegistryTree: the registry's tree of keys and typed values, kept in a text file of our own
// in place of the Windows registry. Key and value names compare without ASCII case, as the
// registry's do. Each value keeps its type and its data bytes, so every read behaves as the
// registry read would whatever type was stored.
//
// File layout (UTF-8 text, LF line ends, keys in sorted order):
//   Quillora settings 1
//   [Software\Quillora Word Processor\General]       key path, bytes below 32, 127 and % as %HH
//   "DocsToKeep"=dword:0000000a
//   "UsrName"="text"                                  \\ \" and \xHH escapes
//   "Other"=hex(3):00ab10                             any other type or data
// Damaged lines are skipped on reading; everything readable is kept.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/Types.h"

enum : uint32_t { kRegNone = 0, kRegSz = 1, kRegBinary = 3, kRegDword = 4 };

struct TRegistryValue {
  uint32_t Type = kRegNone;
  std::string Data;
  bool operator==(const TRegistryValue&) const = default;
};

class TRegistryTree {
public:
  // Key paths are "\"-separated from the root; leading, trailing and doubled separators do
  // not count.
  bool KeyExists(std::string_view path) const;
  // Creates the key and every missing key above it.
  void CreateKey(std::string_view path);
  // Removes the key with its subkeys; false when it did not exist.
  bool DeleteKey(std::string_view path);

  const TRegistryValue* FindValue(std::string_view path, std::string_view name) const;
  // Creates the key when missing.
  void SetValue(std::string_view path, std::string_view name, TRegistryValue value);
  bool DeleteValue(std::string_view path, std::string_view name);

  int KeyCount() const { return static_cast<int>(FKeys.size()); }

  static TRegistryTree Parse(std::string_view text);
  std::string Serialize() const;

  static std::string NormalizePath(std::string_view path);

private:
  struct TNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // Orders key paths so that a key's subkeys follow it directly.
  struct TPathLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  struct TKey {
    std::map<std::string, TRegistryValue, TNameLess> Values;
  };
  std::map<std::string, TKey, TPathLess> FKeys;
};
