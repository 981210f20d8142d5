#pragma once
// TSettingsStorage: the tree of keys (sections) with named boolean, integer and string values
// that every persistent setting goes through. The base class is the empty store: it returns
// every default and keeps nothing, which is what "don't load settings" needs.
//
// Settings texts are UTF-8. Reads never fail: an absent value gives the caller's default
// unchanged; a present integer is clamped to the caller's limits, except that one equal to
// the default is returned as it is (defaults such as "not set" may lie outside the limits).
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TSettingsStorage {
public:
  TSettingsStorage() = default;
  virtual ~TSettingsStorage() = default;
  TSettingsStorage(const TSettingsStorage&) = delete;
  TSettingsStorage& operator=(const TSettingsStorage&) = delete;

  // Put in front of every key name given to KeyExists and OpenKey.
  AnsiString KeyPrefix;

  virtual bool KeyExists(const AnsiString& name);
  // Makes KeyPrefix + name the current key for the reads and writes that follow.
  virtual void OpenKey(const AnsiString& name);
  virtual bool ReadBool(const AnsiString& name, bool defaultValue);
  virtual int32_t ReadInteger(const AnsiString& name, int32_t minValue, int32_t maxValue, int32_t defaultValue);
  virtual AnsiString ReadString(const AnsiString& name, const AnsiString& defaultValue);
  virtual void WriteBool(const AnsiString& name, bool value);
  virtual void WriteInteger(const AnsiString& name, int32_t value);
  virtual void WriteString(const AnsiString& name, const AnsiString& value);

  virtual bool ValueExists(const AnsiString& name);
  // Deleting only means something to the registry-like store; the empty store and the ini
  // file (always written from scratch) do nothing.
  virtual void DeleteValue(const AnsiString& name);
  // Deletes KeyPrefix + name with everything below it.
  virtual void DeleteKey(const AnsiString& name);

  // Makes the writes so far permanent. 0 on success, else the errno value of the failure;
  // the previous copy of the settings is then left as it was.
  virtual int Commit();

  // A long string lives in a key of its own (name) as the value Count and the chunks "0",
  // "1", ...; the current key is that key afterwards, so callers reopen their own.
  AnsiString ReadLongString(const AnsiString& name, const AnsiString& defaultValue);
  void WriteLongString(const AnsiString& name, const AnsiString& value);
  // Binary blocks are long strings of two lower-case hexadecimal digits per byte.
  std::vector<uint8_t> ReadBinary(const AnsiString& name);
  void WriteBinary(const AnsiString& name, const void* data, int32_t size);

  static constexpr int kLongStringChunk = 512;
  // Splits a long value into the chunks that WriteLongString stores: a boundary never falls
  // beside a character of code 32 or below.
  static std::vector<AnsiString> SplitLongString(const AnsiString& value);
};

// The key prefix the option store gives every storage.
inline constexpr const char* kSettingsKeyPrefix = "\\Software\\Quillora Word Processor\\";
