#pragma once
// Embedded resources: the files under resources/<TYPE>/<NAME>.<ext>, built into the program.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TResourceData {
  const uint8_t* Data;  // followed by a zero byte, so text resources are also C strings
  size_t Size;
};

// The resource of the given type and name (both compared without case), or nothing.
std::optional<TResourceData> FindResourceData(std::string_view type, std::string_view name);

// The text of key in a packed string table (N, N ascending keys, N words of length and offset,
// then the texts): empty when the key is absent or the table does not hold what its header
// promises.
std::string GetPackedString(const TResourceData& table, int32_t key);
