/*
 * Builds a ZIP archive entry by entry: a local header with zeroed sizes, the data, then the CRC
 * and sizes patched back into that header, while directory records collect in FDirectory for
 * Finish to write behind the entries. AddFile and AddBytes wrap their input in a source for
 * AddEntry; AddDeflated takes bytes a TZipDeflatedEntry compressed beforehand. The order is
 * CreateArchive, the adds, then Finish. Output goes to a temporary file or, through FPending, to a
 * sink, and WriteAll and WriteAt hide which. One failed entry sets Failed, and Finish then refuses
 * the whole archive.
 */
#include "formats/zip/ZipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <libdeflate.h>

#include "core/Messages.h"
#include "core/TextRoutines.h"

namespace {

constexpr size_t kChunk = 16384;
// Entries from memory are compressed whole by libdeflate at this level: as small as zlib's
// strongest setting makes them, in about half its time. Entries streamed from files go through
// zlib at its strongest.
constexpr int kWholeBufferLevel = 8;
// Bits 1 and 2 of the general-purpose flags describe the deflate effort; with neither set it
// counts as normal. Unpacking does not depend on them.
constexpr uint16_t kFlagMaximumCompression = 0x0002;
constexpr uint16_t kFlagFastCompression = 0x0004;
constexpr uint16_t kFlagUtf8Names = 0x0800;
// The largest value a 32-bit size or offset field holds; it bounds the archive as well as an
// entry's size before and after compression.
constexpr uint64_t kMaxArchiveSize = 0xFFFFFFFFull;

// ZIP numbers are little-endian whatever the machine: 0x0304 is appended as the bytes 04 03.
void Put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The MS-DOS time (low half) and date (high half) of a moment in local time.
uint32_t DosDateTime(time_t moment) {
  std::tm local{};
  // The year field counts from 1980, so earlier moments and failed conversions get its first day:
  // month 1, day 1, time zero.
  if (localtime_r(&moment, &local) == nullptr || local.tm_year < 80) return (1 << 5 | 1) << 16;  // 1980-01-01
  // Seconds are halved to fit five bits, so odd ones round down: 13:45:31 gives 13<<11 | 45<<5 |
  // 15 = 28079.
  const uint32_t time = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  const uint32_t date = static_cast<uint32_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  return date << 16 | time;
}

// Compresses data whole as entries from memory are compressed; false when that failed.
bool DeflateWholeInto(std::string_view data, std::string& packed);

// Folds ASCII only, whatever the locale. Bytes of multi-byte UTF-8 letters pass unchanged, so
// names differing only in the case of an accented letter count as different.
char ZipLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = ZipLowerAscii(c);
  return folded;
}

}  // namespace

uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t length) { return libdeflate_crc32(crc, buffer, length); }

// Where an entry's bytes come from: chunks until the end, and the time to store.
class TZipFile::TSource {
public:
  virtual ~TSource() = default;
  // Bytes read into buffer; 0 at the end, -1 on failure.
  virtual int64_t Read(char* buffer, size_t count) = 0;
  // True when everything the source promised was delivered.
  virtual bool Complete() const = 0;
  // All the bytes at once, when the source holds them in memory; null otherwise.
  virtual const std::string_view* Whole() const { return nullptr; }
  // In the form DosDateTime makes; it must be set before AddEntry, which copies it into the
  // header.
  uint32_t DateTime = 0;
};

TZipFile::TZipFile() = default;
// An archive not brought through Finish is dropped here, its temporary file included.
TZipFile::~TZipFile() { Abandon(); }

// Works in any state and may be repeated: a descriptor of -1 and an empty FTempName mean there is
// nothing to close or delete. Finish relies on this to keep the archive it has just renamed.
void TZipFile::Abandon() {
  FSink = nullptr;
  FPending.clear();
  if (FFile >= 0) {
    ::close(FFile);
    FFile = -1;
  }
  if (!FTempName.empty()) {
    ::unlink(FTempName.c_str());
    FTempName.clear();
  }
}

bool TZipFile::CreateArchive(const std::filesystem::path& fileName) {
  Abandon();
  Count = 0;
  Failed = false;
  Error = 0;
  FOffset = 0;
  FNames.clear();
  FFoldedNames.clear();
  FDirectory.clear();
  FFileName = fileName;
  // The temporary file shares the target's folder so that the final rename stays within one file
  // system. A bare "a.zip" has no parent path, hence ".".
  const std::filesystem::path folder = fileName.has_parent_path() ? fileName.parent_path() : ".";
  std::string name(1, '.');
  name += fileName.filename().string();
  name += ".XXXXXX";
  std::string pattern = (folder / name).string();
  // mkstemp replaces the X's in pattern itself and creates the file for its owner alone, which is
  // why the mode is widened afterwards.
  FFile = ::mkstemp(pattern.data());
  if (FFile < 0) return NoteError(errno);
  // Recorded only once the file exists, so Abandon deletes nothing this archive did not create.
  FTempName = pattern;
  ::fchmod(FFile, 0644);
  return true;
}

void TZipFile::CreateArchive(TZipSink& sink) {
  Abandon();
  Count = 0;
  Failed = false;
  FOffset = 0;
  FNames.clear();
  FFoldedNames.clear();
  FDirectory.clear();
  FSink = &sink;
  FPendingStart = 0;
}

// In sink mode FPendingStart + FPending.size() equals FOffset. The start moves on even when the
// sink refuses the bytes, and what has been handed over can no longer be patched.
bool TZipFile::FlushPending() {
  if (FSink == nullptr) return true;
  const bool ok = FPending.empty() || FSink->Write(FPending.data(), FPending.size());
  FPendingStart += FPending.size();
  FPending.clear();
  return ok;
}

bool TZipFile::NoteError(int error) {
  if (Error == 0) Error = error;
  return false;
}

// Appends at the end of the archive and advances FOffset. False can also mean that the 4 GiB limit
// was passed: the bytes were taken then, but Error stays as it was, since no system call failed.
bool TZipFile::WriteAll(const void* data, size_t length) {
  if (FSink != nullptr) {
    FPending.append(static_cast<const char*>(data), length);
    FOffset += length;
    return FOffset <= kMaxArchiveSize;
  }
  const auto* bytes = static_cast<const char*>(data);
  // write may take only part of the bytes, so the rest is offered again; an interrupted call is
  // simply repeated.
  while (length > 0) {
    const ssize_t written = ::write(FFile, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return NoteError(written < 0 ? errno : ENOSPC);
    bytes += written;
    length -= static_cast<size_t>(written);
    FOffset += static_cast<uint64_t>(written);
  }
  return FOffset <= kMaxArchiveSize;
}

bool TZipFile::WriteAt(uint64_t offset, const void* data, size_t length) {
  if (FSink != nullptr) {
    // Only bytes still pending can be changed. The first test also keeps the unsigned subtraction
    // from wrapping. With FPendingStart 100 and 50 bytes pending, 12 bytes at offset 114 fit, as
    // 14 + 12 <= 50.
    if (offset < FPendingStart || offset - FPendingStart + length > FPending.size()) return false;
    std::memcpy(FPending.data() + (offset - FPendingStart), data, length);
    return true;
  }
  // pwrite leaves the file position alone, so the next WriteAll still appends at the end.
  const ssize_t written = ::pwrite(FFile, data, length, static_cast<off_t>(offset));
  return written == static_cast<ssize_t>(length) || NoteError(written < 0 ? errno : ENOSPC);
}

std::string TZipFile::FreeName(std::string_view entryName) const {
  auto used = [&](std::string_view name) { return FFoldedNames.count(FoldedName(name)) != 0; };
  if (!used(entryName)) return std::string(entryName);
  const size_t slash = entryName.find_last_of('/');
  size_t dot = entryName.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension and becomes
  // "v1.2/readme (2)", while "a/b.txt" becomes "a/b (2).txt".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) dot = entryName.size();
  const std::string_view stem = entryName.substr(0, dot);
  const std::string_view extension = entryName.substr(dot);
  for (int n = 2;; ++n) {
    std::string candidate = std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
    if (!used(candidate)) return candidate;
  }
}

bool TZipFile::AddEntry(TSource& source, std::string_view requestedName) {
  if (FFile < 0 && FSink == nullptr) return false;
  const std::string name = FreeName(requestedName);
  // Checked after FreeName, because the added number may push a name over the length limit.
  if (name.empty() || name.size() > kZipMaxNameLength || Count >= kZipMaxEntries) {
    Failed = true;
    return false;
  }
  if (FProgressWanted) {
    FShowingProgress = true;
    Progress.Start(FProgressTotal, name);
  }
  const uint64_t headerOffset = FOffset;
  const bool deflated = !Store;
  const uint16_t flags = static_cast<uint16_t>(kFlagUtf8Names | (deflated ? kFlagMaximumCompression : 0));
  // entry.Name is a view of the local name, which therefore has to outlive entry.
  const TEntry entry{name, headerOffset, flags, static_cast<uint16_t>(deflated ? 8 : 0), source.DateTime};
  const std::string header = LocalHeader(entry);
  bool ok = WriteAll(header.data(), header.size());
  // Deflated entries from memory leave here and never reach zlib. Stored ones go through the loop
  // below like a file.
  if (deflated && source.Whole() != nullptr) return FinishEntry(ok && DeflateWhole(*source.Whole(), entry), name);

  z_stream stream{};
  // Negative window bits ask for raw deflate, without zlib's header and checksum, which is the
  // form ZIP entries hold.
  if (ok && deflated) ok = deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  // Remembered apart from ok, so the stream is released below even when a later read or write
  // fails.
  const bool streamOpen = ok && deflated;
  uint32_t crc = 0;
  uint64_t size = 0;
  uint64_t packed = 0;
  char input[kChunk];
  char output[kChunk];
  // Runs deflate until it has nothing more to give: a completely filled output buffer may mean
  // more is waiting, and Z_FINISH has to be repeated until Z_STREAM_END. Stopping sooner would cut
  // the entry short.
  auto drain = [&](int flush) {
    int status = Z_OK;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(output);
      stream.avail_out = kChunk;
      status = deflate(&stream, flush);
      // Z_BUF_ERROR is not a failure here: it only says that no progress was possible, as after
      // output that filled the buffer exactly.
      if (status == Z_STREAM_ERROR) return false;
      const size_t made = kChunk - stream.avail_out;
      if (made > 0 && !WriteAll(output, made)) return false;
      packed += made;
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
  };
  while (ok) {
    const int64_t got = source.Read(input, kChunk);
    if (got < 0) ok = false;
    if (got <= 0) break;
    crc = Crc32Update(crc, input, static_cast<size_t>(got));
    size += static_cast<uint64_t>(got);
    if (size > kMaxArchiveSize) ok = false;
    else if (deflated) {
      stream.next_in = reinterpret_cast<Bytef*>(input);
      stream.avail_in = static_cast<uInt>(got);
      ok = drain(Z_NO_FLUSH);
    } else {
      ok = WriteAll(input, static_cast<size_t>(got));
      packed += static_cast<uint64_t>(got);
    }
    if (FShowingProgress && Progress.Step) Progress.Step(static_cast<int64_t>(size));
  }
  // A source that ended early fails the entry before its stream is finished, so a truncated file
  // is not recorded as whole.
  if (ok) ok = source.Complete();
  if (ok && deflated) ok = drain(Z_FINISH);
  if (streamOpen) deflateEnd(&stream);
  if (ok) ok = RecordSizes(entry, crc, packed, size);
  return FinishEntry(ok, name);
}

// The fixed part takes 30 bytes, with the CRC at offset 14 (4 + 2 + 2 + 2 + 4), where RecordSizes
// patches it. Changing the order or width of a field moves that offset.
std::string TZipFile::LocalHeader(const TEntry& entry) {
  std::string header;
  Put32(header, 0x04034B50);
  Put16(header, 20);
  Put16(header, entry.Flags);
  Put16(header, entry.Method);
  Put32(header, entry.DateTime);
  Put32(header, 0);  // CRC and sizes: patched after the data
  Put32(header, 0);
  Put32(header, 0);
  Put16(header, static_cast<uint16_t>(entry.Name.size()));
  Put16(header, 0);
  header += entry.Name;
  return header;
}

bool TZipFile::AddDeflated(const TZipDeflatedEntry& data, std::string_view requestedName) {
  if (FFile < 0 && FSink == nullptr) return false;
  const std::string name = FreeName(requestedName);
  // An entry still taking bytes is refused, since its CRC, size and packed data are not final
  // until its Finish.
  if (!data.Finished() || data.Failed() || name.empty() || name.size() > kZipMaxNameLength || Count >= kZipMaxEntries) {
    Failed = true;
    return false;
  }
  // The general-purpose flags say how hard the entry was compressed.
  const int level = data.Level();
  const uint16_t speed = level >= 8 ? kFlagMaximumCompression : level <= 2 ? kFlagFastCompression : 0;
  // The method is 8 whatever Store says, because the bytes arrive already deflated.
  const TEntry entry{name, FOffset, static_cast<uint16_t>(kFlagUtf8Names | speed), 8,
                     DosDateTime(Clock ? Clock() : std::time(nullptr))};
  const std::string header = LocalHeader(entry);
  const std::string_view packed = data.Packed();
  const bool ok = WriteAll(header.data(), header.size()) && WriteAll(packed.data(), packed.size()) &&
                  RecordSizes(entry, data.Crc(), packed.size(), data.Size());
  return FinishEntry(ok, name);
}

// A level outside zlib's range is clamped: 0 becomes 1, 12 becomes 9.
TZipDeflatedEntry::TZipDeflatedEntry(int level, size_t holdLimit)
    : FLevel(level < 1 ? 1 : level > 9 ? 9 : level), FHoldLimit(holdLimit) {}

TZipDeflatedEntry::~TZipDeflatedEntry() {
  if (FOpen) deflateEnd(&FStream);
}

// Gives the whole-buffer level until streaming starts, so it is reliable only after Finish: an
// entry made with level 6 reports 8 if it stayed within the hold limit.
int TZipDeflatedEntry::Level() const { return FStreamed ? FLevel : kWholeBufferLevel; }

bool TZipDeflatedEntry::StartStream() {
  FOpen = deflateInit2(&FStream, FLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  FStreamed = true;
  if (!FOpen) return false;
  // The held bytes came first and must enter the stream before the piece that overran the limit.
  const bool ok = FHeld.empty() || Deflate(FHeld.data(), FHeld.size(), Z_NO_FLUSH);
  // Swapping with an empty string gives the memory back; clear() could keep the capacity.
  std::string().swap(FHeld);
  return ok;
}

// Consumes all the input and appends the output to FPacked. The loop goes on while input is left,
// the output buffer came back full, or a finishing stream has not reached its end.
bool TZipDeflatedEntry::Deflate(const void* data, size_t length, int flush) {
  FStream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  FStream.avail_in = static_cast<uInt>(length);
  char output[4 * kChunk];
  int status = Z_OK;
  do {
    FStream.next_out = reinterpret_cast<Bytef*>(output);
    FStream.avail_out = sizeof output;
    status = deflate(&FStream, flush);
    if (status == Z_STREAM_ERROR) return false;
    FPacked.append(output, sizeof output - FStream.avail_out);
  } while (FStream.avail_in > 0 || FStream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  return true;
}

bool TZipDeflatedEntry::Write(std::string_view bytes) {
  if (FFailed || FFinished) return false;
  // An entry of the 32-bit form holds at most 4 GiB.
  if (FSize + bytes.size() > kMaxArchiveSize) return !(FFailed = true);
  // CRC and size cover the uncompressed bytes, so they are counted here for held and streamed data
  // alike.
  FCrc = Crc32Update(FCrc, bytes.data(), bytes.size());
  FSize += bytes.size();
  if (!FStreamed) {
    // With the default limit of 1,048,576, a first 600,000 bytes are held; another 600,000 would
    // make 1,200,000, so the stream starts with the held part and the new piece follows it.
    // Reaching the limit exactly still holds.
    if (FHeld.size() + bytes.size() <= FHoldLimit) {
      FHeld.append(bytes);
      return true;
    }
    if (!StartStream()) return !(FFailed = true);
  }
  // zlib takes at most 4 GiB less one byte at a call.
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
    if (!Deflate(bytes.data(), piece, Z_NO_FLUSH)) return !(FFailed = true);
    bytes.remove_prefix(piece);
  }
  return true;
}

bool TZipDeflatedEntry::Finish() {
  // Calling it again does no work and repeats the earlier outcome.
  if (FFailed || FFinished) return !FFailed;
  if (!FStreamed) {
    // An empty entry succeeds too: even no data deflates to a few bytes, so a size of 0 can only
    // mean failure.
    if (!DeflateWholeInto(FHeld, FPacked)) return !(FFailed = true);
    std::string().swap(FHeld);
    FFinished = true;
    return true;
  }
  if (!Deflate(nullptr, 0, Z_FINISH)) return !(FFailed = true);
  deflateEnd(&FStream);
  FOpen = false;
  FFinished = true;
  return true;
}

namespace {

struct TCompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// The compressor of whole buffers. Its tables are large and every archive needs the same ones:
// each thread keeps one, so a save does not fault fresh pages in for them.
libdeflate_compressor* WholeCompressor() {
  // Made on a thread's first use and freed when the thread ends. If the allocation fails, the
  // pointer stays null and whole compression keeps failing on that thread.
  thread_local const std::unique_ptr<libdeflate_compressor, TCompressorDeleter> compressor(
      libdeflate_alloc_compressor(kWholeBufferLevel));
  return compressor.get();
}

// Compresses data whole into room of the size given; the compressed size, or 0 when the room
// was too small or there is no compressor. Text shrinks to a fraction of its size: room for a
// quarter is tried first, the room the worst case needs only when that was too little.
template <typename TRoom>
size_t CompressWhole(std::string_view data, TRoom&& room) {
  libdeflate_compressor* compressor = WholeCompressor();
  if (compressor == nullptr) return 0;
  // For 1,000,000 bytes the first try gets 254,096. The added 4096 covers small inputs, which
  // might not shrink to a quarter. room may be called twice, and only its latest buffer counts.
  for (size_t size : {data.size() / 4 + 4096, libdeflate_deflate_compress_bound(compressor, data.size())}) {
    char* out = room(size);
    const size_t packed = libdeflate_deflate_compress(compressor, data.data(), data.size(), out, size);
    if (packed != 0) return packed;
  }
  return 0;
}

bool DeflateWholeInto(std::string_view data, std::string& packed) {
  if (data.size() > kMaxArchiveSize) return false;
  const size_t size = CompressWhole(data, [&](size_t room) {
    packed.resize(room);
    return packed.data();
  });
  // Trims the trial room to the bytes made, or to nothing after a failure.
  packed.resize(size);
  return size != 0;
}

}  // namespace

bool TZipFile::DeflateWhole(std::string_view data, const TEntry& entry) {
  if (data.size() > kMaxArchiveSize) return false;
  const size_t packed = CompressWhole(data, [&](size_t room) {
    // The buffer only grows and is reused by later entries, so its content is valid just until the
    // next call.
    if (FPackedSize < room) {
      FPacked.reset(new char[room]);  // left unset: only what the compressor writes is touched
      FPackedSize = room;
    }
    return FPacked.get();
  });
  if (packed == 0 || !WriteAll(FPacked.get(), packed)) return false;
  return RecordSizes(entry, Crc32Update(0, data.data(), data.size()), packed, data.size());
}

bool TZipFile::RecordSizes(const TEntry& entry, uint32_t crc, uint64_t packed, uint64_t size) {
  // Guards the casts to 32 bits below, which would otherwise drop the high bits silently.
  if (entry.HeaderOffset > kMaxArchiveSize || packed > kMaxArchiveSize || size > kMaxArchiveSize) return false;
  std::string sizes;
  Put32(sizes, crc);
  Put32(sizes, static_cast<uint32_t>(packed));
  Put32(sizes, static_cast<uint32_t>(size));
  // Patched before the directory record is begun, so a failed patch leaves no record behind.
  if (!WriteAt(entry.HeaderOffset + 14, sizes.data(), sizes.size())) return false;
  Put32(FDirectory, 0x02014B50);
  Put16(FDirectory, 20);
  Put16(FDirectory, 20);
  Put16(FDirectory, entry.Flags);
  Put16(FDirectory, entry.Method);
  Put32(FDirectory, entry.DateTime);
  // The same twelve bytes as in the local header, so the two places cannot disagree.
  FDirectory += sizes;
  Put16(FDirectory, static_cast<uint16_t>(entry.Name.size()));
  Put16(FDirectory, 0);
  Put16(FDirectory, 0);
  Put16(FDirectory, 0);
  Put16(FDirectory, 0);
  Put32(FDirectory, 0x20);  // archive attribute
  Put32(FDirectory, static_cast<uint32_t>(entry.HeaderOffset));
  FDirectory += entry.Name;
  return true;
}

// The last step of an entry. Its name is taken and counted only on success. A sink may refuse the
// bytes after the directory record was added; Failed then keeps Finish from writing that
// directory.
bool TZipFile::FinishEntry(bool ok, const std::string& name) {
  if (FSink != nullptr) {
    if (ok) {
      ok = FlushPending();
    } else {
      // A failed entry never reaches the sink.
      FOffset = FPendingStart;
      FPending.clear();
    }
  }
  if (!ok) {
    Failed = true;
    return false;
  }
  ++Count;
  FNames.push_back(name);
  FFoldedNames.insert(FoldedName(name));
  return true;
}

namespace {

// Borrows the descriptor; AddFile opens and closes it.
class TFileReader final : public TZipFile::TSource {
public:
  TFileReader(int fd, uint64_t size) : FFile(fd), FSize(size) {}
  int64_t Read(char* buffer, size_t count) override {
    // Never past the size the file had when it was opened: a growing file cannot keep us here.
    count = static_cast<size_t>(std::min<uint64_t>(count, FSize - FDone));
    if (count == 0) return 0;
    ssize_t got;
    do got = ::read(FFile, buffer, count);
    while (got < 0 && errno == EINTR);
    if (got > 0) FDone += static_cast<uint64_t>(got);
    return got;
  }
  bool Complete() const override { return FDone == FSize; }  // a file that shrank fails

private:
  int FFile;
  uint64_t FSize;
  uint64_t FDone = 0;
};

// Holds only a view, so the caller's data has to stay in place until the entry is added. Read
// serves stored entries; deflated ones take the bytes through Whole.
class TMemoryReader final : public TZipFile::TSource {
public:
  explicit TMemoryReader(std::string_view data) : FData(data) {}
  int64_t Read(char* buffer, size_t count) override {
    count = std::min(count, FData.size() - FDone);
    std::memcpy(buffer, FData.data() + FDone, count);
    FDone += count;
    return static_cast<int64_t>(count);
  }
  bool Complete() const override { return FDone == FData.size(); }
  const std::string_view* Whole() const override { return &FData; }

private:
  std::string_view FData;
  size_t FDone = 0;
};

}  // namespace

bool TZipFile::AddFile(const std::filesystem::path& source, std::string_view entryName) {
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // Folders, devices and other special files are refused: the reader depends on a size known
  // beforehand.
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    ShowErrorMsg(FillIn("Cannot open file \"%s\".", source.string()));
    Failed = true;
    return false;
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  TFileReader reader(fd, static_cast<uint64_t>(info.st_size));
  reader.DateTime = DosDateTime(info.st_mtime);
  FShowingProgress = false;
  FProgressTotal = static_cast<int64_t>(info.st_size);
  // Set before AddEntry, which calls Start only once the name is accepted. FShowingProgress then
  // tells whether Start ran, so End is not called without it.
  FProgressWanted = static_cast<bool>(Progress.Start);
  const bool ok = AddEntry(reader, entryName);
  ::close(fd);
  if (FShowingProgress && Progress.End) Progress.End(ok);
  // Cleared so that a later AddBytes or AddDeflated shows no progress.
  FShowingProgress = FProgressWanted = false;
  return ok;
}

bool TZipFile::AddBytes(std::string_view data, std::string_view entryName) {
  TMemoryReader reader(data);
  reader.DateTime = DosDateTime(Clock ? Clock() : std::time(nullptr));
  return AddEntry(reader, entryName);
}

bool TZipFile::Finish() {
  if (FFile < 0 && FSink == nullptr) return false;
  bool ok = !Failed;
  // Taken before the directory is written, since WriteAll moves FOffset.
  const uint64_t directoryOffset = FOffset;
  if (ok) ok = WriteAll(FDirectory.data(), FDirectory.size());
  std::string end;
  Put32(end, 0x06054B50);
  Put16(end, 0);
  Put16(end, 0);
  // Fits 16 bits because entries beyond kZipMaxEntries are refused. The count appears twice: for
  // this disk and for the whole archive.
  Put16(end, static_cast<uint16_t>(Count));
  Put16(end, static_cast<uint16_t>(Count));
  Put32(end, static_cast<uint32_t>(FDirectory.size()));
  Put32(end, static_cast<uint32_t>(directoryOffset));
  Put16(end, 0);
  if (ok) ok = WriteAll(end.data(), end.size());
  if (FSink != nullptr) {
    if (ok) ok = FlushPending();
    // After a failure this also drops whatever is still pending, so the sink does not get it.
    Abandon();
    return ok;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (ok && ::fsync(FFile) != 0) ok = NoteError(errno);
  // Closed even after a failure, and the descriptor forgotten, so Abandon does not close it a
  // second time.
  if (::close(FFile) != 0 && ok) ok = NoteError(errno);
  FFile = -1;
  if (ok && ::rename(FTempName.c_str(), FFileName.c_str()) != 0) ok = NoteError(errno);
  // After a successful rename there is no temporary file left to delete; after a failure the name
  // stays and Abandon removes the file.
  if (ok) FTempName.clear();
  Abandon();
  return ok;
}

bool ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& zipFileName, std::string_view mimeType) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Symbolic links are left out, so nothing outside the folder is drawn in through them.
    if (it->is_regular_file(error) && !it->is_symlink(error)) files.push_back(it->path());
  }
  // The listing is complete before the archive is created, so its temporary file is not packed
  // even when the target lies inside the folder.
  if (error) return false;
  // Directory order varies between systems; sorting makes the entry order repeatable.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const std::string x = a.generic_string();
    const std::string y = b.generic_string();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return ZipLowerAscii(p) < ZipLowerAscii(q); });
  });
  TZipFile zip;
  if (!zip.CreateArchive(zipFileName)) return false;
  if (!mimeType.empty()) {
    // Stored, with an eight-letter name and as the first entry, the text begins at byte 30 + 8 =
    // 38, where readers can find it without unpacking. Store is reset at once so that the files
    // are deflated.
    zip.Store = true;
    const bool ok = zip.AddBytes(mimeType, "mimetype");
    zip.Store = false;
    if (!ok) return false;
  }
  for (const auto& file : files) {
    // With folder "book", the file "book/text/ch1.html" becomes the entry "text/ch1.html".
    const std::string entry = file.lexically_relative(folder).generic_string();
    // Returning early is enough: the destructor of zip removes the unfinished archive.
    if (!zip.AddFile(file, entry)) return false;
  }
  return zip.Finish();
}
