#pragma once
// A settings store kept in memory: every value as text under its full key name (KeyPrefix and
// the key opened), so a test sees what was written where and can put values in place. Booleans
// are "1" and "0", integers decimal; an integer read is clamped to the caller's limits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "core/SettingsStorage.h"

namespace testsupport {

class TMemorySettingsStorage final : public TSettingsStorage {
public:
  std::map<AnsiString, std::map<AnsiString, AnsiString>> Keys;
  AnsiString Current;

  void OpenKey(const AnsiString& name) override { Current = KeyPrefix + name; }
  bool ValueExists(const AnsiString& name) override { return Find(name) != nullptr; }
  bool ReadBool(const AnsiString& name, bool defaultValue) override {
    const AnsiString* value = Find(name);
    return value ? *value == "1" : defaultValue;
  }
  int32_t ReadInteger(const AnsiString& name, int32_t minValue, int32_t maxValue, int32_t defaultValue) override {
    const AnsiString* value = Find(name);
    if (!value) return defaultValue;
    return std::clamp(static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10)), minValue, maxValue);
  }
  AnsiString ReadString(const AnsiString& name, const AnsiString& defaultValue) override {
    const AnsiString* value = Find(name);
    return value ? *value : defaultValue;
  }
  void WriteBool(const AnsiString& name, bool value) override { Keys[Current][name] = value ? "1" : "0"; }
  void WriteInteger(const AnsiString& name, int32_t value) override { Keys[Current][name] = std::to_string(value); }
  void WriteString(const AnsiString& name, const AnsiString& value) override { Keys[Current][name] = value; }

private:
  const AnsiString* Find(const AnsiString& name) const {
    const auto key = Keys.find(Current);
    if (key == Keys.end()) return nullptr;
    const auto value = key->second.find(name);
    return value == key->second.end() ? nullptr : &value->second;
  }
};

}  // namespace testsupport
