/*
 * Keeps files in memory as a map from path to shared file records, and imitates opening, locking,
 * copying and saving on them. An open handle shares its record and counts itself there as reader
 * or writer, and Open reads those counts to decide on conflicts. A save runs in the order
 * CreateSaveTarget, Write, perhaps ReadBack, then Commit or Abort: the bytes go into a temporary
 * entry, which Commit puts under the target's name. Tests steer the outcome through the flags of a
 * record and through WriteFaults.
 */
#include "platform/FakeFileService.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

class TFakeOpenFile final : public TOpenFile {
public:
  // The counts go up here and down in the destructor, by the same FWritable, so a lock lasts as
  // long as its handle. Sharing the record and the handle counter lets a handle outlive the file's
  // entry and even the service.
  TFakeOpenFile(fs::path path, std::shared_ptr<TFakeFileService::TFile> file, std::shared_ptr<int> openHandles,
                bool writable)
      : FPath(std::move(path)), FFile(std::move(file)), FOpenHandles(std::move(openHandles)), FWritable(writable) {
    (FWritable ? FFile->Writers : FFile->Readers)++;
    ++*FOpenHandles;
    // A snapshot from the time of opening, while Identity reports the record as it is now;
    // comparing the two shows a change.
    FOpened = Identity();
  }
  ~TFakeOpenFile() override {
    (FWritable ? FFile->Writers : FFile->Readers)--;
    --*FOpenHandles;
  }

  const fs::path& Path() const override { return FPath; }
  bool Writable() const override { return FWritable; }
  bool Locked() const override { return true; }
  int64_t Size() override { return static_cast<int64_t>(FFile->Data.size()); }

  int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override {
    if (offset < 0 || count < 0) {
      FLastError = EINVAL;
      return -1;
    }
    const int64_t size = static_cast<int64_t>(FFile->Data.size());
    const int64_t available = offset >= size ? 0 : std::min(count, size - offset);
    // The requested range counts, not the bytes there are. With FailReadsFrom at 100, reading 10
    // bytes at 90 works and reading 11 fails as a whole, leaving the buffer untouched, even if the
    // file is shorter.
    if (FFile->FailReadsFrom >= 0 && count > 0 && offset + count > FFile->FailReadsFrom) {
      FLastError = EIO;
      return -1;
    }
    if (available > 0) std::memcpy(buffer, FFile->Data.data() + offset, static_cast<size_t>(available));
    return available;
  }

  std::optional<TFileIdentity> Identity() override {
    return TFileIdentity{1, FFile->Inode, static_cast<int64_t>(FFile->Data.size()), FFile->ModifiedNs};
  }
  int LastError() const override { return FLastError; }
  std::optional<TFileIdentity> OpenedIdentity() const override { return FOpened; }

private:
  fs::path FPath;
  std::shared_ptr<TFakeFileService::TFile> FFile;
  std::shared_ptr<int> FOpenHandles;
  bool FWritable;
  int FLastError = 0;
  std::optional<TFileIdentity> FOpened;
};

}  // namespace

// The temporary file is an ordinary file of the service (so tests see it while the save runs);
// Commit moves its entry to the target's name, as a rename does.
class TFakeSaveTarget final : public TSaveTarget {
public:
  // The service is held by reference and must outlive an unfinished target, whose destructor still
  // removes the temporary file from it.
  TFakeSaveTarget(TFakeFileService& service, fs::path target, fs::path temp)
      : FService(service), FTarget(std::move(target)), FTemp(std::move(temp)) {}
  ~TFakeSaveTarget() override { Abort(); }

  const fs::path& Target() const override { return FTarget; }
  const fs::path& TempPath() const override { return FTemp; }
  int LastError() const override { return FLastError; }

  int64_t Write(const void* data, int64_t count) override {
    TFakeFileService::TFile* file = FService.Find(FTemp);
    if (file == nullptr || FDone) {
      FLastError = EBADF;
      return 0;
    }
    auto& faults = FService.WriteFaults;
    int64_t allowed = count;
    // With FailWritesAfter at 10 and 8 bytes written, a write of 5 stores 2 and returns 2. A write
    // ending exactly at 10 succeeds. Failures lives in the service, so its countdown runs on
    // across targets; at 0 the limit no longer applies, and a negative value is not counted down.
    if (faults.FailWritesAfter >= 0 && faults.Failures != 0 && FWritten + count > faults.FailWritesAfter) {
      allowed = std::max<int64_t>(0, faults.FailWritesAfter - FWritten);
      if (faults.Failures > 0) --faults.Failures;
      FLastError = ENOSPC;
    }
    file->Data.append(static_cast<const char*>(data), static_cast<size_t>(allowed));
    // Must run before FWritten grows, since the test needs the offset where this write began. The
    // flipped bit lands in the stored data, so ReadBack shows it while Write reports success.
    if (faults.CorruptByteAt >= FWritten && faults.CorruptByteAt < FWritten + allowed)
      file->Data[static_cast<size_t>(faults.CorruptByteAt)] ^= 0x01;
    FWritten += allowed;
    return allowed;
  }

  int64_t ReadBack(int64_t offset, void* data, int64_t count) override {
    const TFakeFileService::TFile* file = FService.Find(FTemp);
    if (file == nullptr || FDone || offset < 0) return -1;
    if (offset >= static_cast<int64_t>(file->Data.size())) return 0;
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(file->Data.size()) - offset);
    std::memcpy(data, file->Data.data() + offset, static_cast<size_t>(n));
    return n;
  }

  TFileOpenResult Commit() override {
    TFileOpenResult result;
    // On failure the target's entry stays as it was and the temporary file goes. After an earlier
    // Commit or Abort, the Abort here does nothing.
    if (FDone || FService.WriteFaults.FailCommit) {
      result.Error = FDone ? EBADF : EIO;
      FLastError = result.Error;
      Abort();
      return result;
    }
    // Taking the map node out lets its key change while the record, with its inode, stays the
    // same. The old entry must be erased before the insert, which would otherwise keep it and drop
    // the new one. Handles on the old file keep their own record.
    auto entry = FService.FFiles.extract(FTemp);
    const auto old = FService.FFiles.find(FTarget);
    if (old != FService.FFiles.end()) {
      entry.mapped()->ReadOnly = old->second->ReadOnly;
      entry.mapped()->Removable = old->second->Removable;  // the same medium
      FService.FFiles.erase(old);
    }
    entry.mapped()->ModifiedNs = ++FService.FClock;
    entry.key() = FTarget;
    FService.FFiles.insert(std::move(entry));
    FDone = true;
    return FService.Open(FTarget, true);
  }

  void Abort() override {
    if (FDone) return;
    FDone = true;
    FService.RemoveFile(FTemp);
  }

private:
  TFakeFileService& FService;
  fs::path FTarget;
  fs::path FTemp;
  int64_t FWritten = 0;
  bool FDone = false;
  int FLastError = 0;
};

TFakeFileService::TFakeFileService() : FOpenHandles(std::make_shared<int>(0)) {}
TFakeFileService::~TFakeFileService() = default;

// Replacing a file makes a new record with a new inode and no locks; handles open on the old one
// are unaffected.
TFakeFileService::TFile& TFakeFileService::AddFile(const fs::path& fileName, std::string data) {
  auto file = std::make_shared<TFile>();
  file->Data = std::move(data);
  file->Inode = FNextInode++;
  FFiles[fileName] = file;
  return *file;
}

TFakeFileService::TFile* TFakeFileService::Find(const fs::path& fileName) {
  const auto it = FFiles.find(fileName);
  return it == FFiles.end() ? nullptr : it->second.get();
}

int TFakeFileService::OpenHandles() const { return *FOpenHandles; }

TFileOpenResult TFakeFileService::Open(const fs::path& fileName, bool writable) {
  TFileOpenResult result;
  const auto it = FFiles.find(fileName);
  if (it == FFiles.end()) {
    result.Status = TFileOpenStatus::NotFound;
    result.Error = ENOENT;
    return result;
  }
  TFile& file = *it->second;
  if (writable && file.ReadOnly) {
    result.Status = TFileOpenStatus::AccessDenied;
    result.Error = EACCES;
    return result;
  }
  // Readers share a file, a writer needs it alone, and InUse blocks both.
  const bool conflict = file.InUse || file.Writers > 0 || (writable && file.Readers > 0);
  if (conflict) {
    result.Status = TFileOpenStatus::InUse;
    result.Error = EAGAIN;
    return result;
  }
  result.File = std::make_unique<TFakeOpenFile>(fileName, it->second, FOpenHandles, writable);
  result.Status = TFileOpenStatus::Ok;
  return result;
}

TFileOpenResult TFakeFileService::OpenReadWrite(const fs::path& fileName) { return Open(fileName, true); }
TFileOpenResult TFakeFileService::OpenReadOnly(const fs::path& fileName) { return Open(fileName, false); }

// The copy keeps the modification time but gets its own inode and default flags. Locks and
// scripted read faults of the source are not consulted.
bool TFakeFileService::CopyExclusive(const fs::path& source, const fs::path& target, int* error) {
  const TFile* from = Find(source);
  if (from == nullptr || Find(target) != nullptr) {
    if (error) *error = from == nullptr ? ENOENT : EEXIST;
    return false;
  }
  const std::string data = from->Data;
  const int64_t modified = from->ModifiedNs;
  TFile& copy = AddFile(target, data);
  copy.ModifiedNs = modified;
  return true;
}

std::optional<TFileIdentity> TFakeFileService::IdentityOf(const fs::path& fileName) {
  const TFile* file = Find(fileName);
  if (file == nullptr) return std::nullopt;
  // Built like the identity an open handle reports, so the two can be compared.
  return TFileIdentity{1, file->Inode, static_cast<int64_t>(file->Data.size()), file->ModifiedNs};
}

bool TFakeFileService::IsOnRemovableMedia(const fs::path& fileName) {
  const TFile* file = Find(fileName);
  return file != nullptr && file->Removable;
}

bool TFakeFileService::RemoveFile(const fs::path& fileName) { return FFiles.erase(fileName) > 0; }

std::vector<fs::path> TFakeFileService::FileNames() const {
  std::vector<fs::path> names;
  for (const auto& entry : FFiles) names.push_back(entry.first);
  return names;
}

TSaveTargetResult TFakeFileService::CreateSaveTarget(const fs::path& target) {
  TSaveTargetResult result;
  if (WriteFaults.FailCreate) {
    result.Error = EACCES;
    return result;
  }
  const TFile* existing = Find(target);
  if (existing != nullptr && existing->ReadOnly) {
    result.Error = EACCES;
    return result;
  }
  fs::path temp;
  // The first save of doc.txt uses .doc.txt.1 in the same folder. The counter goes up with each
  // try, so a name already taken is passed over.
  do {
    temp = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(++FTempCounter));
  } while (Find(temp) != nullptr);
  AddFile(temp, std::string());
  result.Target = std::make_unique<TFakeSaveTarget>(*this, target, temp);
  return result;
}
