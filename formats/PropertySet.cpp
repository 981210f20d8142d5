#include "formats/PropertySet.h"

#include <vector>

#include "formats/CompoundFile.h"

namespace {

constexpr size_t kMaxPropertySetSize = 1 << 20;
constexpr uint16_t kVtI2 = 2;
constexpr uint16_t kVtLpstr = 30;
constexpr int32_t kCodePageUtf16 = 1200;

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool ParsePropertySet(const uint8_t* data, size_t size, TPropertySetTexts& out) {
  out = TPropertySetTexts{};
  // Header: byte order, version, system, class id, section count; then the first section's
  // format id and offset.
  if (data == nullptr || size < 48 || data[0] != 0xFE || data[1] != 0xFF) return false;
  if (Get32(data + 24) < 1) return false;
  const uint64_t section = Get32(data + 44);
  if (section + 8 > size) return false;
  const uint64_t sectionSize = Get32(data + section);
  const uint64_t end = std::min<uint64_t>(size, section + sectionSize);
  const uint64_t count = Get32(data + section + 4);
  if (count > (end - section - 8) / 8) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + section + 8 + 8 * i;
    const uint32_t id = Get32(entry);
    const uint64_t at = section + Get32(entry + 4);
    if (at + 4 > end) continue;
    const uint16_t type = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    if (type == kVtI2 && id == 1) {
      if (at + 6 > end) continue;
      // Code pages above 32767 are stored as negative 16-bit values.
      out.CodePage = static_cast<uint16_t>(data[at + 4] | data[at + 5] << 8);
    } else if (type == kVtLpstr) {
      if (at + 8 > end) continue;
      const uint64_t length = Get32(data + at + 4);
      if (length > end - at - 8) continue;
      out.Texts[id] = std::string(reinterpret_cast<const char*>(data + at + 8), static_cast<size_t>(length));
    }
  }
  // The final zeros go once the code page is known (it may follow the texts): in UTF-16 they are
  // whole units, so the high zero byte of a last Latin letter stays.
  for (auto& [id, text] : out.Texts) {
    if (out.CodePage == kCodePageUtf16) {
      if (text.size() % 2 != 0) text.pop_back();
      while (text.size() >= 2 && text[text.size() - 1] == '\0' && text[text.size() - 2] == '\0') text.resize(text.size() - 2);
    } else {
      while (!text.empty() && text.back() == '\0') text.pop_back();
    }
  }
  return true;
}

bool ReadPropertySet(TCompoundFile& storage, const std::u16string& streamName, TPropertySetTexts& out) {
  out = TPropertySetTexts{};
  const int stream = storage.FindStream(streamName);
  if (stream < 0) return false;
  const uint64_t size = storage.Entry(stream).Size;
  if (size > kMaxPropertySetSize) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (storage.ReadStream(stream, 0, bytes.data(), static_cast<int64_t>(size)) != static_cast<int64_t>(size)) return false;
  return ParsePropertySet(bytes.data(), bytes.size(), out);
}
