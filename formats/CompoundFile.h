#pragma once
// A reader of compound files (OLE structured storage, the container of Word binary documents):
// the directory and the streams, read straight from an open file. Every sector number, chain,
// count and size taken from the file is checked, so a damaged file fails to open or gives short
// reads; it never crashes or loops.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TOpenFile;

// What the reader and the writer share of the container's layout.
inline constexpr uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr uint32_t kCompoundEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kCompoundNoStream = 0xFFFFFFFF;
inline constexpr uint32_t kCompoundMiniSectorSize = 64;

// True when data starts with the eight-byte compound-file signature.
bool HasCompoundFileSignature(const void* data, int64_t size);

class TCompoundFile {
public:
  enum TEntryType : uint8_t { kEmpty = 0, kStorage = 1, kStream = 2, kRoot = 5 };

  struct TEntry {
    std::u16string Name;
    uint8_t Type = kEmpty;
    int32_t Left = -1;   // siblings and first child form a tree per storage
    int32_t Right = -1;
    int32_t Child = -1;
    uint32_t Start = 0;  // first sector (mini sector for small streams)
    uint64_t Size = 0;
  };

  // The file is not owned and must outlive the reader.
  explicit TCompoundFile(TOpenFile& file);
  ~TCompoundFile();
  TCompoundFile(const TCompoundFile&) = delete;
  TCompoundFile& operator=(const TCompoundFile&) = delete;

  // Reads the header, the allocation tables and the directory. False when the file is not a
  // sound compound file.
  bool Open();

  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  const TEntry& Entry(int index) const { return FEntries[index]; }

  // The entry named so among the children of a storage (0 = the root), compared without regard
  // to the case of ASCII letters; -1 when there is none.
  int FindChild(int storage, std::u16string_view name) const;
  // A stream directly in the root storage, -1 when there is none.
  int FindStream(std::u16string_view name) const;

  // Reads up to count bytes of a stream from offset. Returns the bytes read (fewer at the end
  // of the stream) or -1 when the entry is not a stream or its data is damaged. A stream's sector
  // chain is followed once, at its first read, and kept: reading a stream in any number of pieces
  // costs as much as reading it whole, and runs of adjacent sectors are read from the file at
  // once.
  int64_t ReadStream(int entry, uint64_t offset, void* buffer, int64_t count);

  // The allocation-table links followed so far (the directory's, the mini table's and the
  // streams' chains).
  uint64_t LinksFollowed() const { return FLinksFollowed; }

private:
  // The chain of a stream as read at its first use; Sound is false when it is damaged.
  struct TStreamChain {
    bool Built = false;
    bool Sound = false;
    std::vector<uint32_t> Sectors;  // sectors, or mini sectors for a small stream
  };

  bool ReadSector(uint32_t sector, void* buffer);
  bool BuildChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t maxLinks,
                  std::vector<uint32_t>& chain);
  const TStreamChain& ChainOf(int entry);
  bool ReadDifatAndFat(const uint8_t* header);
  bool ReadDirectory(uint32_t firstSector);
  bool ReadMiniFat(uint32_t firstSector, uint32_t count);

  TOpenFile& FFile;
  int64_t FFileSize = 0;
  uint32_t FSectorSize = 512;
  uint32_t FSectorCount = 0;     // whole or partial sectors after the header
  uint32_t FMiniCutoff = 4096;
  std::vector<uint32_t> FFat;
  std::vector<uint32_t> FMiniFat;
  std::vector<uint32_t> FMiniStreamChain;  // sectors of the root's mini stream
  std::vector<TEntry> FEntries;
  std::vector<TStreamChain> FChains;  // by entry, made on first read
  uint64_t FLinksFollowed = 0;
};
