#pragma once
// Embedded resources: the files under resources/<TYPE>/<NAME>.<ext>, built into the program.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct TResourceData {
  const uint8_t* Data;  // followed by a zero byte, so text resources are also C strings
  size_t Size;
};

// The resource of the given type and name (both compared without case), or nothing.
std::optional<TResourceData> FindResourceData(std::string_view type, std::string_view name);
