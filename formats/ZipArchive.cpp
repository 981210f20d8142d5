/*
 * Reads entries out of a ZIP archive in an open file. Open finds the end record and loads the
 * central directory into FEntries; Find turns a name into the index that Extract and ExtractPieces
 * take. Both get the position of the data from DataOffset, which relies on the file size Open
 * stored, and both succeed only when the output has the declared size and checksum. Extract holds
 * the whole entry in memory, while ExtractPieces hands it to a sink in pieces of at most 256 KB.
 */
#include "formats/ZipArchive.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/FileService.h"

namespace {

constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndOfDirectory = 0x06054B50;
constexpr uint32_t kZip64EndOfDirectory = 0x06064B50;
constexpr uint32_t kZip64Locator = 0x07064B50;
constexpr int64_t kEndRecordSize = 22;
constexpr int64_t kMaxCommentSize = 65535;
// More entries than any document package holds: a damaged or hostile directory.
constexpr uint64_t kMaxEntries = 100000;

}  // namespace

TZipArchive::TZipArchive(TOpenFile& file) : FFile(file) {}
TZipArchive::~TZipArchive() = default;

bool TZipArchive::Open() {
  FEntries.clear();
  FFileSize = FFile.Size();
  if (FFileSize < kEndRecordSize) return false;

  // The end record sits in the last 22 bytes plus at most a 64 KB comment.
  const int64_t tailSize = std::min<int64_t>(FFileSize, kEndRecordSize + kMaxCommentSize);
  const int64_t tailStart = FFileSize - tailSize;
  std::vector<uint8_t> tail(static_cast<size_t>(tailSize));
  if (FFile.ReadAt(tailStart, tail.data(), tailSize) != tailSize) return false;
  int64_t end = -1;
  // Searches backwards, so the match nearest the end of the file wins. Starting 22 bytes before
  // the end keeps every field of the record inside the buffer.
  for (int64_t i = tailSize - kEndRecordSize; i >= 0; --i) {
    if (ReadLE32(&tail[i]) == kEndOfDirectory) {
      end = i;
      break;
    }
  }
  if (end < 0) return false;
  const uint8_t* record = &tail[end];
  uint64_t count = ReadLE16(record + 10);
  uint64_t size = ReadLE32(record + 12);
  uint64_t offset = ReadLE32(record + 16);

  // ZIP64: the real values are in a record that a locator right before the end record names.
  if ((count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) && tailStart + end >= 20) {
    // The locator is the 20 bytes just before the end record, hence the check that so many exist.
    // If it or the record it names does not match, the 32-bit values stay and ReadCentralDirectory
    // judges them.
    uint8_t locator[20];
    if (FFile.ReadAt(tailStart + end - 20, locator, 20) == 20 && ReadLE32(locator) == kZip64Locator) {
      const uint64_t recordOffset = ReadLE64(locator + 8);
      uint8_t zip64[56];
      if (recordOffset <= static_cast<uint64_t>(FFileSize) - 56 &&
          FFile.ReadAt(static_cast<int64_t>(recordOffset), zip64, 56) == 56 && ReadLE32(zip64) == kZip64EndOfDirectory) {
        count = ReadLE64(zip64 + 32);
        size = ReadLE64(zip64 + 40);
        offset = ReadLE64(zip64 + 48);
      }
    }
  }
  return ReadCentralDirectory(offset, size, count);
}

bool TZipArchive::ReadCentralDirectory(uint64_t offset, uint64_t size, uint64_t count) {
  const uint64_t fileSize = static_cast<uint64_t>(FFileSize);
  // Compared by subtraction, because offset + size could wrap around with 64-bit values from the
  // file. It also keeps the buffer below from exceeding the file's size.
  if (offset > fileSize || size > fileSize - offset) return false;
  // Each entry takes at least 46 bytes, which bounds the count a damaged record can claim.
  if (count > size / 46 || count > kMaxEntries) return false;
  std::vector<uint8_t> directory(static_cast<size_t>(size));
  if (FFile.ReadAt(static_cast<int64_t>(offset), directory.data(), static_cast<int64_t>(size)) !=
      static_cast<int64_t>(size))
    return false;
  FEntries.reserve(static_cast<size_t>(count));
  size_t pos = 0;
  for (uint64_t n = 0; n < count; ++n) {
    if (directory.size() - pos < 46) return false;
    const uint8_t* p = directory.data() + pos;
    if (ReadLE32(p) != kCentralHeader) return false;
    TEntry entry;
    entry.Flags = ReadLE16(p + 8);
    entry.Method = ReadLE16(p + 10);
    entry.Crc = ReadLE32(p + 16);
    entry.CompressedSize = ReadLE32(p + 20);
    entry.Size = ReadLE32(p + 24);
    const size_t nameLength = ReadLE16(p + 28);
    const size_t extraLength = ReadLE16(p + 30);
    const size_t commentLength = ReadLE16(p + 32);
    entry.LocalHeaderOffset = ReadLE32(p + 42);
    // Keeps the name, the extra data and the comment inside the directory, so pos cannot pass its
    // end and the subtraction at the top of the loop cannot wrap.
    if (directory.size() - pos - 46 < nameLength + extraLength + commentLength) return false;
    entry.Name.assign(reinterpret_cast<const char*>(p + 46), nameLength);

    // ZIP64 extra field: the values that are all ones in the record follow in order.
    const uint8_t* extra = p + 46 + nameLength;
    // Walks fields of a 2-byte id, a 2-byte length and the data. A field running past the end
    // stops the walk but does not reject the entry.
    for (size_t e = 0; e + 4 <= extraLength;) {
      const uint16_t id = ReadLE16(extra + e);
      const uint16_t length = ReadLE16(extra + e + 2);
      if (e + 4 + length > extraLength) break;
      if (id == 0x0001) {
        const uint8_t* value = extra + e + 4;
        size_t left = length;
        // A value is present only if its 32-bit field was all ones, so the cursor moves only then.
        // When just the offset overflowed, the first 8 bytes are the offset. The order of the
        // three calls is therefore fixed.
        auto take = [&](uint64_t& field) {
          if (field != 0xFFFFFFFF || left < 8) return;
          field = ReadLE64(value);
          value += 8;
          left -= 8;
        };
        take(entry.Size);
        take(entry.CompressedSize);
        take(entry.LocalHeaderOffset);
      }
      e += 4 + length;
    }
    pos += 46 + nameLength + extraLength + commentLength;
    FEntries.push_back(std::move(entry));
  }
  return true;
}

// Compares names byte for byte, case included; among duplicates the first in the directory wins.
int TZipArchive::Find(std::string_view name) const {
  for (int i = 0; i < EntryCount(); ++i)
    if (FEntries[i].Name == name) return i;
  return -1;
}

// Checks that an entry may be read and finds where its data starts. The caller's limit is applied
// to the declared size here, before either extractor allocates a buffer.
bool TZipArchive::DataOffset(int index, uint64_t maxSize, uint64_t& dataOffset) const {
  if (index < 0 || index >= EntryCount()) return false;
  const TEntry& entry = FEntries[index];
  if ((entry.Flags & 1) != 0) return false;  // encrypted
  if (entry.Size > maxSize) return false;
  const uint64_t fileSize = static_cast<uint64_t>(FFileSize);
  if (entry.LocalHeaderOffset > fileSize || fileSize - entry.LocalHeaderOffset < 30) return false;
  uint8_t local[30];
  if (FFile.ReadAt(static_cast<int64_t>(entry.LocalHeaderOffset), local, 30) != 30) return false;
  if (ReadLE32(local) != kLocalHeader) return false;
  // The name and extra lengths come from the local header, as they may differ from the central
  // ones. The compressed size is the central one, since a local header may leave it zero when the
  // sizes follow the data.
  dataOffset = entry.LocalHeaderOffset + 30 + ReadLE16(local + 26) + ReadLE16(local + 28);
  // With the data wholly inside the file, the input buffers of both extractors are bounded by the
  // file's size.
  if (dataOffset > fileSize || entry.CompressedSize > fileSize - dataOffset) return false;
  return true;
}

// Pieces reach the sink before the checksum is known, so a caller must discard what it received
// when the result is false. A sink returning false stops the extraction and makes it fail.
bool TZipArchive::ExtractPieces(int index, uint64_t maxSize, const std::function<bool(std::string_view)>& sink) {
  uint64_t dataOffset = 0;
  if (!DataOffset(index, maxSize, dataOffset)) return false;
  const TEntry& entry = FEntries[index];
  if (entry.Method != 0 && entry.Method != 8) return false;
  if (entry.Method == 0 && entry.CompressedSize != entry.Size) return false;

  constexpr size_t kPiece = 256 * 1024;
  std::string input(static_cast<size_t>(std::min<uint64_t>(entry.CompressedSize, kPiece)), '\0');
  // Stored data goes to the sink straight from the input buffer, so only deflated entries need
  // this one.
  std::string output(entry.Method == 8 ? kPiece : 0, '\0');
  uint64_t read = 0;  // compressed bytes read from the file
  uint64_t produced = 0;
  // libdeflate's checksum folds many bytes a step (zlib's takes a few instructions a byte).
  uint32_t sum = 0;
  // Checks the length before passing a piece on, so the sink gets no more than entry.Size bytes
  // and produced cannot exceed it. Empty pieces are dropped; an empty entry does not call the sink
  // at all.
  auto give = [&](const char* data, size_t size) {
    if (size == 0) return true;
    if (size > entry.Size - produced) return false;  // more than declared is damage
    produced += size;
    sum = libdeflate_crc32(sum, data, size);
    return sink(std::string_view(data, size));
  };
  // Returns 0 both at the end of the data and on a failed read. Both callers may treat it as
  // failure: the stored loop asks only while bytes remain, and the inflater asks only before its
  // end mark.
  auto readInput = [&]() -> size_t {
    const size_t size = static_cast<size_t>(std::min<uint64_t>(entry.CompressedSize - read, input.size()));
    if (size == 0) return 0;
    if (FFile.ReadAt(static_cast<int64_t>(dataOffset + read), input.data(), static_cast<int64_t>(size)) !=
        static_cast<int64_t>(size))
      return 0;
    read += size;
    return size;
  };
  if (entry.Method == 0) {
    while (read < entry.CompressedSize) {
      const size_t size = readInput();
      if (size == 0 || !give(input.data(), size)) return false;
    }
  } else {
    z_stream stream{};
    // Negative window bits select raw deflate data without the zlib header and trailer, which is
    // how ZIP stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    // The sink may throw: the inflater's state is freed on every way out.
    struct TInflateEnd {
      z_stream& Stream;
      ~TInflateEnd() { inflateEnd(&Stream); }
    } end{stream};
    int status = Z_OK;
    bool ok = true;
    while (ok && status != Z_STREAM_END) {
      if (stream.avail_in == 0) {
        const size_t size = readInput();
        if (size == 0) break;  // the stream ends early
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(size);
      }
      stream.next_out = reinterpret_cast<Bytef*>(output.data());
      stream.avail_out = static_cast<uInt>(output.size());
      status = inflate(&stream, Z_NO_FLUSH);
      // Z_BUF_ERROR only means that this call could not progress; the next piece of input may let
      // it go on.
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ok = false;
      const size_t made = output.size() - stream.avail_out;
      if (ok && !give(output.data(), made)) ok = false;
      // No progress: damage, or input that ended before the stream did.
      if (status == Z_BUF_ERROR && made == 0 && (stream.avail_in > 0 || read >= entry.CompressedSize)) break;
    }
    if (!ok || status != Z_STREAM_END) return false;
  }
  // give stops surplus output, so this catches an entry that ends short as well as a wrong
  // checksum.
  return produced == entry.Size && sum == entry.Crc;
}

bool TZipArchive::Extract(int index, std::string& out, uint64_t maxSize) {
  out.clear();
  uint64_t dataOffset = 0;
  if (!DataOffset(index, maxSize, dataOffset)) return false;
  const TEntry& entry = FEntries[index];

  // Compressed and inflated data are in memory together; the first is bounded by the file's size,
  // the second by maxSize.
  std::string compressed(static_cast<size_t>(entry.CompressedSize), '\0');
  if (FFile.ReadAt(static_cast<int64_t>(dataOffset), compressed.data(), static_cast<int64_t>(entry.CompressedSize)) !=
      static_cast<int64_t>(entry.CompressedSize))
    return false;

  if (entry.Method == 0) {
    if (entry.CompressedSize != entry.Size) return false;
    out = std::move(compressed);
  } else if (entry.Method == 8) {
    // Inflate into exactly the declared size; more output than declared is damage.
    out.assign(static_cast<size_t>(entry.Size), '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    // Set once: the input is one continuous buffer and inflate advances the pointer. Only avail_in
    // is topped up, at most 1 GB at a time, because zlib's counters are 32-bit.
    stream.next_in = reinterpret_cast<Bytef*>(compressed.data());
    uint64_t inputLeft = compressed.size();
    char spare = 0;
    uint64_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
      if (stream.avail_in == 0 && inputLeft > 0) {
        stream.avail_in = static_cast<uInt>(std::min<uint64_t>(inputLeft, 1u << 30));
        inputLeft -= stream.avail_in;
      }
      if (produced < out.size()) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(std::min<uint64_t>(out.size() - produced, 1u << 30));
      } else {
        // Even with all declared bytes produced, inflate may still have to read the end mark, and
        // it needs some output room to go on. An empty entry starts here at once.
        stream.next_out = reinterpret_cast<Bytef*>(&spare);  // detects output beyond the size
        stream.avail_out = 1;
      }
      const uInt before = stream.avail_out;
      const uInt inputBefore = stream.avail_in;
      status = inflate(&stream, Z_NO_FLUSH);
      const uInt made = before - stream.avail_out;
      if (produced >= out.size() && made > 0) status = Z_DATA_ERROR;
      produced += made;
      // When a call neither consumes input nor makes output, another would do the same; stopping
      // here ends the loop on truncated data.
      if (status == Z_BUF_ERROR || (status == Z_OK && made == 0 && inputBefore == stream.avail_in)) break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != out.size()) {
      out.clear();
      return false;
    }
  } else {
    return false;
  }
  // Covers stored and inflated data alike.
  if (libdeflate_crc32(0, out.data(), out.size()) != entry.Crc) {
    out.clear();
    return false;
  }
  return true;
}
