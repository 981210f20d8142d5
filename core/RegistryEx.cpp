/*
 * Keeps settings in memory and saves them to one text file. Value reads and writes act on the key
 * last opened; a change is applied to the tree in memory and also added to a list. Saving replays
 * that list, under a lock, on a freshly read copy of the file, and the merged copy then becomes
 * the tree in memory. A key should be opened before values are used, because until then they
 * belong to the root.
 */
#include "core/RegistryEx.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/XdgDirs.h"

namespace fs = std::filesystem;

namespace {

// An unreadable or missing file gives an empty text.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

fs::path TRegistryEx::DefaultFileName() { return XdgConfigHome() / "Quillora Word Processor" / "Settings.conf"; }

TRegistryEx::TRegistryEx() : TRegistryEx(DefaultFileName()) {}

TRegistryEx::TRegistryEx(const fs::path& fileName)
    : FFileName(fileName), FTree(TRegistryTree::Parse(ReadAll(fileName))) {}

// Commit's result is dropped here, so a caller that must know whether the save worked has to call
// Commit itself first.
TRegistryEx::~TRegistryEx() {
  if (!FChanges.empty()) Commit();
}

void TRegistryEx::Apply(const TChange& change, TRegistryTree& tree) const {
  switch (change.Kind) {
    case TChange::CreateKey: tree.CreateKey(change.Key); break;
    case TChange::SetValue: tree.SetValue(change.Key, change.Name, change.Value); break;
    case TChange::DeleteValue: tree.DeleteValue(change.Key, change.Name); break;
    case TChange::DeleteKey: tree.DeleteKey(change.Key); break;
  }
}

void TRegistryEx::Record(TChange change) {
  // Applied first, because the push moves the change's strings away.
  Apply(change, FTree);
  FChanges.push_back(std::move(change));
}

bool TRegistryEx::KeyExists(const AnsiString& name) {
  const std::string path = TRegistryTree::NormalizePath(KeyPrefix + name);
  return !path.empty() && FTree.KeyExists(path);
}

void TRegistryEx::OpenKey(const AnsiString& name) {
  FCurrentKey = TRegistryTree::NormalizePath(KeyPrefix + name);
  if (!FTree.KeyExists(FCurrentKey)) Record({TChange::CreateKey, FCurrentKey, {}, {}});
}

uint32_t TRegistryEx::ReadDword(const TRegistryValue& value) const {
  // The first 32 bits of whatever is stored, as the registry read of a DWORD gives them.
  uint32_t v = 0;
  // Lowest byte first, whatever the stored type, with missing bytes taken as zero: a stored text
  // "1" reads as 49.
  for (size_t i = std::min<size_t>(value.Data.size(), 4); i > 0; --i)
    v = (v << 8) | static_cast<unsigned char>(value.Data[i - 1]);
  return v;
}

bool TRegistryEx::ValueExists(const AnsiString& name) { return FTree.FindValue(FCurrentKey, name) != nullptr; }

bool TRegistryEx::ReadBool(const AnsiString& name, bool defaultValue) {
  const TRegistryValue* value = FTree.FindValue(FCurrentKey, name);
  return value ? ReadDword(*value) != 0 : defaultValue;
}

int32_t TRegistryEx::ReadInteger(const AnsiString& name, int32_t minValue, int32_t maxValue, int32_t defaultValue) {
  const TRegistryValue* value = FTree.FindValue(FCurrentKey, name);
  if (!value) return defaultValue;
  // As in the ini reader, a stored value equal to the default is the default: a "not set"
  // default outside the limits (a toolbar never placed) must not turn into a limit.
  const auto stored = static_cast<int32_t>(ReadDword(*value));
  if (stored == defaultValue) return defaultValue;
  // std::clamp needs its low limit not above the high one; with crossed limits minValue wins. With
  // limits 0 to 100 a stored -5 becomes 0.
  return std::clamp(stored, minValue, std::max(minValue, maxValue));
}

AnsiString TRegistryEx::ReadString(const AnsiString& name, const AnsiString& defaultValue) {
  const TRegistryValue* value = FTree.FindValue(FCurrentKey, name);
  if (!value) return defaultValue;
  return value->Data.substr(0, value->Data.find('\0'));
}

void TRegistryEx::WriteBool(const AnsiString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistryEx::WriteInteger(const AnsiString& name, int32_t value) {
  TRegistryValue v{kRegDword, std::string(4, '\0')};
  // Lowest byte first on any machine, to match ReadDword; -1 becomes four 0xFF bytes.
  for (int i = 0; i < 4; ++i) v.Data[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  Record({TChange::SetValue, FCurrentKey, name, std::move(v)});
}

void TRegistryEx::WriteString(const AnsiString& name, const AnsiString& value) {
  // A REG_SZ holds the text up to its terminating zero.
  Record({TChange::SetValue, FCurrentKey, name, {kRegSz, value.substr(0, value.find('\0')) + '\0'}});
}

void TRegistryEx::DeleteValue(const AnsiString& name) {
  // Nothing is recorded for a value this object does not see, so the replay leaves alone one that
  // another instance added meanwhile.
  if (FTree.FindValue(FCurrentKey, name)) Record({TChange::DeleteValue, FCurrentKey, name, {}});
}

void TRegistryEx::DeleteKey(const AnsiString& name) {
  const std::string path = TRegistryTree::NormalizePath(KeyPrefix + name);
  if (!path.empty() && FTree.KeyExists(path)) Record({TChange::DeleteKey, path, {}, {}});
}

int TRegistryEx::Commit() {
  if (FChanges.empty()) return 0;
  std::error_code ec;
  const fs::path folder = FFileName.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return ec.value();
  }
  TFileLock lock;
  // The lock comes before the file is read, or a save by another instance between the read and the
  // replacement would be lost. EACCES stands in when errno is 0, since returning 0 would mean
  // success.
  if (!lock.Lock(FFileName.string() + ".lock", true)) return errno ? errno : EACCES;
  const std::string before = ReadAll(FFileName);
  TRegistryTree merged = TRegistryTree::Parse(before);
  // Replayed in the order they were made: setting a value and then deleting its key ends
  // differently the other way round.
  for (const TChange& change : FChanges) Apply(change, merged);
  const std::string after = merged.Serialize();
  int error = 0;
  if (after != before || !fs::exists(FFileName, ec)) error = SaveFileAtomically(FFileName, after, 0600);
  // The changes stay listed after a failed save, so a later Commit tries them again.
  if (error != 0) return error;
  FChanges.clear();
  FTree = std::move(merged);
  return 0;
}
