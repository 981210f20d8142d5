#pragma once
// A reader of ZIP packages (the container of DOCX and OpenDocument files): the central
// directory and single entries extracted into memory, read straight from an open file.
// Sizes, offsets and counts taken from the file are checked against the file and against the
// caller's limit, so damaged packages and decompression bombs fail cleanly.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TOpenFile;

class TZipArchive {
public:
  struct TEntry {
    std::string Name;  // as stored: "/" separates folders
    uint16_t Flags = 0;
    uint16_t Method = 0;  // 0 stored, 8 deflated
    uint32_t Crc = 0;
    uint64_t CompressedSize = 0;
    uint64_t Size = 0;
    uint64_t LocalHeaderOffset = 0;
  };

  // The file is not owned and must outlive the reader.
  explicit TZipArchive(TOpenFile& file);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Reads the central directory. False when the file is not a sound ZIP package.
  bool Open();

  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  const TEntry& Entry(int index) const { return FEntries[index]; }
  // The entry of exactly that name, -1 when there is none.
  int Find(std::string_view name) const;

  // Extracts an entry into out. False for a missing, encrypted or damaged entry, an unknown
  // method, a checksum mismatch, or content larger than maxSize.
  bool Extract(int index, std::string& out, uint64_t maxSize);
  // Extracts an entry piece by piece into sink (pieces of at most 256 KiB), with the same checks;
  // the checksum is known only at the end, after every piece was given. False as Extract, or when
  // sink returns false (then no further piece is given).
  bool ExtractPieces(int index, uint64_t maxSize, const std::function<bool(std::string_view)>& sink);

private:
  bool ReadCentralDirectory(uint64_t offset, uint64_t size, uint64_t count);
  // Where an entry's data starts in the file, after its checks (index, encryption, the caller's
  // limit, the local header, the data inside the file).
  bool DataOffset(int index, uint64_t maxSize, uint64_t& dataOffset) const;

  TOpenFile& FFile;
  int64_t FFileSize = 0;
  std::vector<TEntry> FEntries;
};
