#pragma once
// A plain file handle for whole-file reads and writes. Failures raise EFileStreamError.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

class EFileStreamError : public std::runtime_error {
public:
  EFileStreamError(const std::string& message, int errorCode)
      : std::runtime_error(message), FErrorCode(errorCode) {}
  // The errno value that caused the failure (0 for a short read).
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};

class TPlatformFile {
public:
  enum TMode {
    ReadDenyWrite,  // read; a shared lock keeps well-behaved writers out while it is open
    Create,         // create or truncate, write
  };

  TPlatformFile(const std::filesystem::path& fileName, TMode mode);
  ~TPlatformFile();
  TPlatformFile(const TPlatformFile&) = delete;
  TPlatformFile& operator=(const TPlatformFile&) = delete;

  int64_t Length() const;
  // Reads exactly count bytes or raises EFileStreamError.
  void ReadExact(void* buffer, int64_t count);
  void WriteExact(const void* buffer, int64_t count);

private:
  [[noreturn]] void Fail(const char* what, int errorCode) const;

  std::filesystem::path FFileName;
  int FHandle = -1;
};
