#include "platform/FakeFileService.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

class TFakeOpenFile final : public TOpenFile {
public:
  TFakeOpenFile(fs::path path, std::shared_ptr<TFakeFileService::TFile> file, std::shared_ptr<int> openHandles,
                bool writable)
      : FPath(std::move(path)), FFile(std::move(file)), FOpenHandles(std::move(openHandles)), FWritable(writable) {
    (FWritable ? FFile->Writers : FFile->Readers)++;
    ++*FOpenHandles;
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

private:
  fs::path FPath;
  std::shared_ptr<TFakeFileService::TFile> FFile;
  std::shared_ptr<int> FOpenHandles;
  bool FWritable;
  int FLastError = 0;
};

}  // namespace

TFakeFileService::TFakeFileService() : FOpenHandles(std::make_shared<int>(0)) {}
TFakeFileService::~TFakeFileService() = default;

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
  return TFileIdentity{1, file->Inode, static_cast<int64_t>(file->Data.size()), file->ModifiedNs};
}

bool TFakeFileService::IsOnRemovableMedia(const fs::path& fileName) {
  const TFile* file = Find(fileName);
  return file != nullptr && file->Removable;
}

bool TFakeFileService::RemoveFile(const fs::path& fileName) { return FFiles.erase(fileName) > 0; }
