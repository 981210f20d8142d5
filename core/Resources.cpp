#include "core/Resources.h"

#include <cstring>
#include <strings.h>

namespace quillora_resources {
struct Entry {
  const char* type;
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const Entry kEntries[];
extern const std::size_t kEntryCount;
}  // namespace quillora_resources

namespace {

bool SameName(const char* a, std::string_view b) {
  return std::strlen(a) == b.size() && ::strncasecmp(a, b.data(), b.size()) == 0;
}

}  // namespace

std::optional<TResourceData> FindResourceData(std::string_view type, std::string_view name) {
  using namespace quillora_resources;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    if (SameName(kEntries[i].type, type) && SameName(kEntries[i].name, name))
      return TResourceData{kEntries[i].data, kEntries[i].size};
  }
  return std::nullopt;
}
