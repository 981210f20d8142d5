/*
 * Add only queues entries; Build then turns the queue into the archive bytes, and since it changes
 * nothing it can be called again or after further Adds. It makes one pass over the entries in the
 * order added, growing two strings together: the file with local headers and bodies, and the
 * central directory that repeats each header's values plus its offset. The directory and the end
 * record go on last, when their sizes and positions are known.
 */
#pragma once
// Builds small ZIP packages for tests (stored or deflated entries, a plain end record).
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class TZipBuilder {
public:
  void Add(const std::string& name, const std::string& data, bool deflate = true) {
    // Names are not compared, so adding the same name twice yields two entries.
    FEntries.push_back({name, data, deflate});
  }

  std::string Build() const {
    std::string file, directory;
    for (const TItem& item : FEntries) {
      // The checksum covers the uncompressed data, whichever way the body is stored.
      const uint32_t crc = static_cast<uint32_t>(
          crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(item.Data.data()), static_cast<uInt>(item.Data.size())));
      const std::string body = item.Deflate ? Deflate(item.Data) : item.Data;
      // Taken before the local header is written, because the directory must point at that header.
      // After a stored first entry "a" of 3 bytes, the second offset is 30 + 1 + 3 = 34.
      const uint32_t offset = static_cast<uint32_t>(file.size());
      Put32(file, 0x04034B50);
      Put16(file, 20);
      Put16(file, 0);
      Put16(file, item.Deflate ? 8 : 0);
      Put32(file, 0);  // time and date
      Put32(file, crc);
      Put32(file, static_cast<uint32_t>(body.size()));
      Put32(file, static_cast<uint32_t>(item.Data.size()));
      Put16(file, static_cast<uint16_t>(item.Name.size()));
      Put16(file, 0);
      file += item.Name + body;

      Put32(directory, 0x02014B50);
      Put16(directory, 20);
      Put16(directory, 20);
      Put16(directory, 0);
      Put16(directory, item.Deflate ? 8 : 0);
      Put32(directory, 0);
      Put32(directory, crc);
      Put32(directory, static_cast<uint32_t>(body.size()));
      Put32(directory, static_cast<uint32_t>(item.Data.size()));
      Put16(directory, static_cast<uint16_t>(item.Name.size()));
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put32(directory, 0);
      Put32(directory, offset);
      directory += item.Name;
    }
    // Must be read before the directory is appended, while the file's size is still where the
    // directory starts.
    const uint32_t directoryOffset = static_cast<uint32_t>(file.size());
    file += directory;
    Put32(file, 0x06054B50);
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, static_cast<uint16_t>(FEntries.size()));
    Put16(file, static_cast<uint16_t>(FEntries.size()));
    Put32(file, static_cast<uint32_t>(directory.size()));
    Put32(file, directoryOffset);
    Put16(file, 0);
    return file;
  }

private:
  struct TItem {
    std::string Name;
    std::string Data;
    bool Deflate;
  };

  static std::string Deflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits give raw deflate data without the zlib header and trailer, as ZIP
    // entries need.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2");
    // Room for the worst case lets a single deflate call with Z_FINISH complete; the string is cut
    // to the real length afterwards.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  }
  static void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
  }
  // Low byte first, as ZIP requires: 0x04034B50 comes out as 50 4B 03 04.
  static void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  }

  std::vector<TItem> FEntries;
};

}  // namespace testsupport
