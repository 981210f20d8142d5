#pragma once
// What the clipboard tests share: UTF-16 clipboard bytes and file contents.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cliptest {

// UTF-16 little-endian bytes, as the clipboard's Unicode text holds them.
inline std::string Utf16(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace cliptest
