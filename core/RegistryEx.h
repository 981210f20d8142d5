#pragma once
// TRegistryEx: the settings storage that stands in for the registry key under the current
// user: a TRegistryTree in "Settings.conf" in $XDG_CONFIG_HOME/Quillora Word Processor/.
//
// The tree is read when the object is made; writes change the tree at once and are saved by
// Commit (or at destruction). Commit takes an exclusive lock on a lock file beside the
// settings, reads the file again, replays this object's changes on it and replaces the file
// atomically, so two instances that save different values do not undo each other's work and
// a failed save leaves the previous file intact.
#include <filesystem>
#include <vector>

#include "core/RegistryTree.h"
#include "core/SettingsStorage.h"

class TRegistryEx : public TSettingsStorage {
public:
  TRegistryEx();
  explicit TRegistryEx(const std::filesystem::path& fileName);
  ~TRegistryEx() override;

  static std::filesystem::path DefaultFileName();

  bool KeyExists(const AnsiString& name) override;
  void OpenKey(const AnsiString& name) override;
  bool ReadBool(const AnsiString& name, bool defaultValue) override;
  int32_t ReadInteger(const AnsiString& name, int32_t minValue, int32_t maxValue, int32_t defaultValue) override;
  AnsiString ReadString(const AnsiString& name, const AnsiString& defaultValue) override;
  void WriteBool(const AnsiString& name, bool value) override;
  void WriteInteger(const AnsiString& name, int32_t value) override;
  void WriteString(const AnsiString& name, const AnsiString& value) override;
  bool ValueExists(const AnsiString& name) override;
  void DeleteValue(const AnsiString& name) override;
  void DeleteKey(const AnsiString& name) override;
  int Commit() override;

  const TRegistryTree& Tree() const { return FTree; }
  const std::filesystem::path& FileName() const { return FFileName; }
  const AnsiString& CurrentKey() const { return FCurrentKey; }

private:
  struct TChange {
    enum TKind : uint8_t { CreateKey, SetValue, DeleteValue, DeleteKey } Kind;
    AnsiString Key;
    AnsiString Name;
    TRegistryValue Value;
  };
  void Apply(const TChange& change, TRegistryTree& tree) const;
  void Record(TChange change);
  uint32_t ReadDword(const TRegistryValue& value) const;

  std::filesystem::path FFileName;
  TRegistryTree FTree;
  AnsiString FCurrentKey;
  std::vector<TChange> FChanges;
};
