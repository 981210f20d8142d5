/*
 * Supplies the empty store's answers and builds long strings and binary blocks on top of the
 * virtual calls. The long-string methods reach the store through OpenKey and the typed reads and
 * writes, so a derived store serves them by overriding those. Binary data passes through
 * hexadecimal text and then through the same chunks.
 */
#include "core/SettingsStorage.h"

#include <climits>

#include "core/HexDigits.h"

bool TSettingsStorage::KeyExists(const AnsiString&) { return false; }
void TSettingsStorage::OpenKey(const AnsiString&) {}
bool TSettingsStorage::ReadBool(const AnsiString&, bool defaultValue) { return defaultValue; }
int32_t TSettingsStorage::ReadInteger(const AnsiString&, int32_t, int32_t, int32_t defaultValue) { return defaultValue; }
AnsiString TSettingsStorage::ReadString(const AnsiString&, const AnsiString& defaultValue) { return defaultValue; }
void TSettingsStorage::WriteBool(const AnsiString&, bool) {}
void TSettingsStorage::WriteInteger(const AnsiString&, int32_t) {}
void TSettingsStorage::WriteString(const AnsiString&, const AnsiString&) {}
bool TSettingsStorage::ValueExists(const AnsiString&) { return false; }
void TSettingsStorage::DeleteValue(const AnsiString&) {}
void TSettingsStorage::DeleteKey(const AnsiString&) {}
int TSettingsStorage::Commit() { return 0; }

AnsiString TSettingsStorage::ReadLongString(const AnsiString& name, const AnsiString& defaultValue) {
  OpenKey(name);
  // -1 is both the lower limit and the default, so it marks an absent Count. A Count of 0 is a
  // stored empty string and does not give defaultValue.
  const int32_t count = ReadInteger("Count", -1, INT32_MAX, -1);
  if (count == -1) return defaultValue;
  AnsiString result;
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString chunkName = std::to_string(i);
    // A damaged store may claim far more chunks than it holds: past what any real value
    // writes, stop at the first gap instead of counting to two billion.
    if (i >= 65536 && !ValueExists(chunkName)) break;
    result += ReadString(chunkName, AnsiString());
  }
  return result;
}

std::vector<AnsiString> TSettingsStorage::SplitLongString(const AnsiString& value) {
  std::vector<AnsiString> chunks;
  const size_t length = value.size();
  size_t start = 0;
  auto isBlank = [&](size_t i) { return static_cast<unsigned char>(value[i]) <= 32; };
  while (start < length) {
    size_t end = std::min(start + kLongStringChunk, length);  // one past the chunk
    while (end < length && (isBlank(end) || isBlank(end - 1))) ++end;
    chunks.push_back(value.substr(start, end - start));
    start = end;
  }
  return chunks;
}

void TSettingsStorage::WriteLongString(const AnsiString& name, const AnsiString& value) {
  OpenKey(name);
  const std::vector<AnsiString> chunks = SplitLongString(value);
  for (size_t i = 0; i < chunks.size(); ++i) WriteString(std::to_string(i), chunks[i]);
  // Count bounds the reading, so higher-numbered chunks left from a longer earlier value are
  // ignored.
  WriteInteger("Count", static_cast<int32_t>(chunks.size()));
}


std::vector<uint8_t> TSettingsStorage::ReadBinary(const AnsiString& name) {
  const AnsiString text = ReadLongString(name, AnsiString());
  // The text's length fixes the block's size, an odd last digit being ignored. From the first pair
  // that is not hexadecimal onwards, the bytes stay zero.
  std::vector<uint8_t> block(text.size() / 2, 0);
  for (size_t i = 0; i < block.size(); ++i) {
    const int high = HexDigitOf(text[2 * i]);
    const int low = HexDigitOf(text[2 * i + 1]);
    if (high < 0 || low < 0) break;
    block[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return block;
}

void TSettingsStorage::WriteBinary(const AnsiString& name, const void* data, int32_t size) {
  static const char kDigits[] = "0123456789abcdef";
  const auto* bytes = static_cast<const uint8_t*>(data);
  AnsiString text;
  // A negative size cast to size_t would ask for an enormous reservation. With a size of 0 or less
  // the loop adds nothing and an empty text is stored.
  text.reserve(size > 0 ? static_cast<size_t>(size) * 2 : 0);
  for (int32_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  WriteLongString(name, text);
}
