#pragma once
// An in-memory file service for tests: files with scripted behaviour (used by another program,
// read-only, on removable media, failing reads) and locks between the handles it hands out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileService.h"

class TFakeFileService final : public TFileService {
public:
  struct TFile {
    std::string Data;
    bool InUse = false;          // another program holds a lock on it
    bool ReadOnly = false;       // may not be opened for writing
    bool Removable = false;
    int64_t FailReadsFrom = -1;  // a read that reaches this offset fails (-1: never)
    int64_t ModifiedNs = 1;
    uint64_t Inode = 0;
    // Kept by the service: the handles open on the file.
    int Readers = 0;
    int Writers = 0;
  };

  // Faults of save targets: the write that would pass FailWritesAfter bytes of one target
  // writes up to that point and fails (ENOSPC); that happens Failures times (-1: always), then
  // writes succeed. FailCommit makes the rename fail.
  struct TWriteFaults {
    int64_t FailWritesAfter = -1;
    int Failures = -1;
    bool FailCommit = false;
    bool FailCreate = false;
    int64_t CorruptByteAt = -1;  // the byte written at this offset arrives changed (a bad disk)
  };
  TWriteFaults WriteFaults;

  TFakeFileService();
  ~TFakeFileService() override;

  // Adds or replaces a file; the reference stays valid until the file is removed.
  TFile& AddFile(const std::filesystem::path& fileName, std::string data);
  TFile* Find(const std::filesystem::path& fileName);
  // Handles open now, over all files.
  int OpenHandles() const;
  // The names of every file there is, in order.
  std::vector<std::filesystem::path> FileNames() const;

  TFileOpenResult OpenReadWrite(const std::filesystem::path& fileName) override;
  TFileOpenResult OpenReadOnly(const std::filesystem::path& fileName) override;
  bool CopyExclusive(const std::filesystem::path& source, const std::filesystem::path& target, int* error) override;
  std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& fileName) override;
  bool IsOnRemovableMedia(const std::filesystem::path& fileName) override;
  bool RemoveFile(const std::filesystem::path& fileName) override;
  TSaveTargetResult CreateSaveTarget(const std::filesystem::path& target) override;

private:
  friend class TFakeSaveTarget;
  TFileOpenResult Open(const std::filesystem::path& fileName, bool writable);

  std::map<std::filesystem::path, std::shared_ptr<TFile>> FFiles;
  std::shared_ptr<int> FOpenHandles;
  uint64_t FNextInode = 1;
  int64_t FClock = 1000;
  int FTempCounter = 0;
};
