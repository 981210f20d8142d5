#pragma once
// A copy of a TrueType font file whose family name (name id 1) ends in another letter, so that
// the font system takes it for a family of its own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace testsupport {

inline std::string RenamedFontCopy(const std::filesystem::path& source, char last) {
  std::string data = ReadFileBytes(source);
  auto u16 = [&](size_t at) { return (static_cast<uint8_t>(data[at]) << 8) | static_cast<uint8_t>(data[at + 1]); };
  auto u32 = [&](size_t at) { return (static_cast<uint32_t>(u16(at)) << 16) | u16(at + 2); };
  size_t name = 0;
  for (int i = 0, n = u16(4); i < n; ++i)
    if (data.compare(12 + 16 * i, 4, "name") == 0) name = u32(12 + 16 * i + 8);
  const size_t storage = name + u16(name + 4);
  for (int i = 0, n = u16(name + 2); i < n; ++i) {
    const size_t record = name + 6 + 12 * i;
    if (u16(record + 6) == 1) data[storage + u16(record + 10) + u16(record + 8) - 1] = last;
  }
  return data;
}

}  // namespace testsupport
