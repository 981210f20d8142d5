#pragma once
// Writing ZIP archives: TZipFile adds entries one by one from files on disk or from memory (raw
// deflate or stored), ZipFolder packs a folder tree. The archive is built in a temporary file created
// exclusively beside the target and renamed over it only when complete, so a failure leaves
// any older file of that name as it was and no partial archive behind.
//
// Only the single-disk 32-bit form is written: entry names up to 475 bytes, at most 65,535
// entries and 4 GiB are accepted and anything beyond is refused rather than written damaged.
// Names are stored as UTF-8 (flag bit 11).
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <zlib.h>

struct libdeflate_compressor;

inline constexpr size_t kZipMaxNameLength = 475;
inline constexpr int kZipMaxEntries = 65535;

// The CRC-32 of ZIP and zlib continued over the buffer (crc 0 to start).
uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t length);

// Where an archive written as a stream goes: its bytes in order, each once. False when they
// could not be taken; the archive then fails.
class TZipSink {
public:
  virtual ~TZipSink() = default;
  virtual bool Write(const void* data, size_t length) = 0;
};

// An entry's bytes deflated as they come, held compressed until an archive takes them
// (TZipFile::AddDeflated): a large part is never held whole as text, and its entry keeps its
// place among the others however late its text is complete. Up to holdLimit bytes are held as
// they come and, when the entry ends there, compressed whole as AddBytes compresses (the
// smallest form); past it they are deflated as a stream by zlib at the level given, which
// trades some room for speed on a long part.
class TZipDeflatedEntry {
public:
  static constexpr size_t kDefaultHoldLimit = 1024 * 1024;
  // zlib's level for a stream, 1 (fastest) to 9 (smallest).
  explicit TZipDeflatedEntry(int level = 6, size_t holdLimit = kDefaultHoldLimit);
  ~TZipDeflatedEntry();
  TZipDeflatedEntry(const TZipDeflatedEntry&) = delete;
  TZipDeflatedEntry& operator=(const TZipDeflatedEntry&) = delete;

  // Takes the next bytes; false once the entry has failed (it then takes nothing more).
  bool Write(std::string_view bytes);
  // Ends the stream; false when the entry failed. Nothing is taken after it.
  bool Finish();

  bool Failed() const { return FFailed; }
  bool Finished() const { return FFinished; }
  // True once the bytes went on as a stream (past the hold limit).
  bool Streamed() const { return FOpen || (FFinished && FStreamed); }
  // The level the entry was compressed at (for the archive's flags): the stream's, or the whole
  // compression's.
  int Level() const;
  uint32_t Crc() const { return FCrc; }
  uint64_t Size() const { return FSize; }
  // The compressed bytes (all of them once finished).
  std::string_view Packed() const { return FPacked; }

private:
  bool StartStream();
  bool Deflate(const void* data, size_t length, int flush);

  z_stream FStream{};
  int FLevel;
  size_t FHoldLimit;
  std::string FHeld;
  bool FOpen = false;
  bool FStreamed = false;
  bool FFailed = false;
  bool FFinished = false;
  uint32_t FCrc = 0;
  uint64_t FSize = 0;
  std::string FPacked;
};

class TZipFile {
public:
  TZipFile();
  ~TZipFile();
  TZipFile(const TZipFile&) = delete;
  TZipFile& operator=(const TZipFile&) = delete;

  bool Store = false;   // entries added while set are stored instead of deflated
  bool Failed = false;  // some entry of this archive failed
  // The system's reason (an errno value) for the first call on the archive's file that failed:
  // a save's error message names it. 0 when none failed.
  int Error = 0;
  int32_t Count = 0;

  // How AddFile shows its work (the status bar's progress, while it is wanted there): Start with
  // the file's size and the entry's name, Step with the bytes read so far, End with the entry's
  // success. Entries added from memory show nothing.
  struct TProgress {
    std::function<void(int64_t total, const std::string& entryName)> Start;
    std::function<void(int64_t done)> Step;
    std::function<void(bool ok)> End;
  };
  TProgress Progress;

  // The moment stored with entries added from memory; empty: the time of adding. A fixed clock
  // makes an archive of the same entries the same bytes every time.
  std::function<std::time_t()> Clock;

  // Starts a new archive that will replace fileName. False when it cannot be created.
  bool CreateArchive(const std::filesystem::path& fileName);
  // Starts a new archive whose bytes go to sink as they are made. Each entry is compressed whole
  // before its header goes out, so nothing written is patched afterwards; the caller decides
  // what becomes of the bytes when Finish fails.
  void CreateArchive(TZipSink& sink);
  // Adds one entry from a file ("/" between folders in the name). A name used before (without
  // regard to case) becomes "name (2).ext", "name (3).ext" ... False on failure, with the
  // reason shown.
  bool AddFile(const std::filesystem::path& source, std::string_view entryName);
  // Adds one entry from memory, under the same rules.
  bool AddBytes(std::string_view data, std::string_view entryName);
  // Adds one entry already deflated (finished), under the same rules.
  bool AddDeflated(const TZipDeflatedEntry& data, std::string_view entryName);
  // Writes the central directory and puts the archive in place. False when anything failed;
  // the archive is then discarded.
  bool Finish();
  // Drops an unfinished archive.
  void Abandon();

  // The names used so far.
  const std::vector<std::string>& Names() const { return FNames; }

  // Where an entry's bytes come from.
  class TSource;

private:
  // What the local header of the entry being added says, for its directory record.
  struct TEntry {
    std::string_view Name;
    uint64_t HeaderOffset;
    uint16_t Flags;
    uint16_t Method;
    uint32_t DateTime;
  };

  bool AddEntry(TSource& source, std::string_view entryName);
  // The local header of an entry, its sizes still to come.
  static std::string LocalHeader(const TEntry& entry);
  // Compresses an entry held in memory in one go and writes it after its local header.
  bool DeflateWhole(std::string_view data, const TEntry& entry);
  // Puts the CRC and sizes into the entry's local header and adds its directory record.
  bool RecordSizes(const TEntry& entry, uint32_t crc, uint64_t packed, uint64_t size);
  // Hands a complete entry on (or drops a failed one) and counts it.
  bool FinishEntry(bool ok, const std::string& name);
  std::string FreeName(std::string_view entryName) const;
  // Keeps the first system error for Error; always false, for "return NoteError(errno)".
  bool NoteError(int error);
  bool WriteAll(const void* data, size_t length);
  bool WriteAt(uint64_t offset, const void* data, size_t length);

  // Sends what an entry or the directory left in FPending to the sink.
  bool FlushPending();

  std::filesystem::path FFileName;
  std::filesystem::path FTempName;
  int FFile = -1;
  TZipSink* FSink = nullptr;
  std::string FPending;        // sink: bytes of the current entry, from FPendingStart on
  uint64_t FPendingStart = 0;
  uint64_t FOffset = 0;
  std::vector<std::string> FNames;
  std::unordered_set<std::string> FFoldedNames;  // FNames in lower case, for the free-name check
  std::string FDirectory;
  bool FProgressWanted = false;   // AddFile's entry is to be shown, with its file's size
  bool FShowingProgress = false;  // and is being shown
  int64_t FProgressTotal = 0;
  std::unique_ptr<char[]> FPacked;                                      // room for a compressed entry
  size_t FPackedSize = 0;
};

// Packs every file below folder (subfolders included, sorted by path) into a new archive
// zipFileName; a non-empty mimeType is written first as the stored entry "mimetype", as EPUB
// and OpenDocument require. True on success; on failure no archive is left.
bool ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& zipFileName,
               std::string_view mimeType = {});
