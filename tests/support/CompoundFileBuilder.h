#pragma once
// Builds small compound files (OLE structured storage, version 3) for tests: a root storage
// holding the given streams, small ones in the mini stream. Offsets of the parts are kept so
// tests can damage them.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TCompoundFileBuilder {
public:
  void AddStream(const std::u16string& name, std::string data) { FStreams.emplace_back(name, std::move(data)); }

  std::string Build() {
    constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatMark = 0xFFFFFFFD;
    std::string mini;
    std::vector<uint32_t> miniFat;
    std::vector<std::pair<uint32_t, uint64_t>> starts;  // start sector and size per stream
    std::vector<std::string> bigData;
    std::vector<size_t> bigIndex;
    for (auto& [name, data] : FStreams) {
      if (data.size() < 4096) {
        const uint32_t first = static_cast<uint32_t>(miniFat.size());
        const size_t sectors = (data.size() + 63) / 64;
        for (size_t i = 0; i < sectors; ++i) miniFat.push_back(i + 1 < sectors ? first + i + 1 : kEnd);
        std::string padded = data;
        padded.resize(sectors * 64, '\0');
        mini += padded;
        starts.emplace_back(sectors ? first : kEnd, data.size());
      } else {
        starts.emplace_back(0, data.size());  // fixed below
        bigIndex.push_back(starts.size() - 1);
      }
    }
    auto sectorsOf = [](size_t bytes) { return static_cast<uint32_t>((bytes + 511) / 512); };
    const uint32_t entries = static_cast<uint32_t>(FStreams.size() + 1);
    const uint32_t dirSectors = (entries + 3) / 4;
    const uint32_t miniFatSectors = sectorsOf(miniFat.size() * 4);
    const uint32_t miniSectors = sectorsOf(mini.size());
    uint32_t bigSectors = 0;
    for (size_t i : bigIndex) bigSectors += sectorsOf(FStreams[i].second.size());
    const uint32_t dataSectors = dirSectors + miniFatSectors + miniSectors + bigSectors;
    uint32_t fatSectors = 1;
    while (fatSectors * 128 < dataSectors + fatSectors) ++fatSectors;

    std::vector<uint32_t> fat(fatSectors * 128, kFree);
    uint32_t next = 0;
    auto chain = [&](uint32_t count) {
      const uint32_t first = next;
      for (uint32_t i = 0; i < count; ++i) fat[next + i] = i + 1 < count ? next + i + 1 : kEnd;
      next += count;
      return count ? first : kEnd;
    };
    DirStart = chain(dirSectors);
    const uint32_t miniFatStart = chain(miniFatSectors);
    const uint32_t miniStart = chain(miniSectors);
    for (size_t i : bigIndex) starts[i].first = chain(sectorsOf(FStreams[i].second.size()));
    FatStart = next;
    for (uint32_t i = 0; i < fatSectors; ++i) fat[next++] = kFatMark;

    std::string file(512 + next * 512, '\0');
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(file.data(), signature, 8);
    Put16(file, 0x18, 0x3E);
    Put16(file, 0x1A, 3);
    Put16(file, 0x1C, 0xFFFE);
    Put16(file, 0x1E, 9);
    Put16(file, 0x20, 6);
    Put32(file, 0x2C, fatSectors);
    Put32(file, 0x30, DirStart);
    Put32(file, 0x38, 4096);
    Put32(file, 0x3C, miniFatStart);
    Put32(file, 0x40, miniFatSectors);
    Put32(file, 0x44, kEnd);
    Put32(file, 0x48, 0);
    for (int i = 0; i < 109; ++i) Put32(file, 0x4C + 4 * i, i < static_cast<int>(fatSectors) ? FatStart + i : kFree);

    for (uint32_t i = 0; i < fat.size() && i < fatSectors * 128; ++i) Put32(file, Offset(FatStart) + 4 * i, fat[i]);
    for (size_t i = 0; i < miniFat.size(); ++i) Put32(file, Offset(miniFatStart) + 4 * i, miniFat[i]);
    // The unused tail of the last mini-FAT sector is free.
    for (size_t i = miniFat.size(); i < miniFatSectors * 128u; ++i) Put32(file, Offset(miniFatStart) + 4 * i, kFree);
    if (!mini.empty()) std::memcpy(file.data() + Offset(miniStart), mini.data(), mini.size());
    for (size_t i : bigIndex)
      std::memcpy(file.data() + Offset(starts[i].first), FStreams[i].second.data(), FStreams[i].second.size());

    // Directory: the root, then the streams as a chain of right siblings under it.
    WriteEntry(file, 0, u"Root Entry", 5, -1, -1, FStreams.empty() ? -1 : 1, miniSectors ? miniStart : kEnd, mini.size());
    for (size_t i = 0; i < FStreams.size(); ++i)
      WriteEntry(file, static_cast<uint32_t>(i + 1), FStreams[i].first, 2, -1,
                 i + 1 < FStreams.size() ? static_cast<int>(i + 2) : -1, -1, starts[i].first, starts[i].second);
    for (uint32_t i = entries; i < dirSectors * 4; ++i) WriteEntry(file, i, u"", 0, -1, -1, -1, 0, 0);
    return file;
  }

  // Byte offset of a sector in the built file.
  static size_t Offset(uint32_t sector) { return 512 + static_cast<size_t>(sector) * 512; }
  size_t EntryOffset(uint32_t entry) const { return Offset(DirStart + entry / 4) + 128 * (entry % 4); }

  static void Put16(std::string& f, size_t at, uint16_t v) {
    f[at] = static_cast<char>(v);
    f[at + 1] = static_cast<char>(v >> 8);
  }
  static void Put32(std::string& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
  }

  uint32_t DirStart = 0;
  uint32_t FatStart = 0;

private:
  void WriteEntry(std::string& f, uint32_t index, const std::u16string& name, uint8_t type, int left, int right,
                  int child, uint32_t start, uint64_t size) {
    const size_t at = EntryOffset(index);
    for (size_t i = 0; i < name.size() && i < 31; ++i) Put16(f, at + 2 * i, name[i]);
    Put16(f, at + 64, name.empty() && type == 0 ? 0 : static_cast<uint16_t>((name.size() + 1) * 2));
    f[at + 66] = static_cast<char>(type);
    f[at + 67] = 1;  // black
    Put32(f, at + 68, static_cast<uint32_t>(left));
    Put32(f, at + 72, static_cast<uint32_t>(right));
    Put32(f, at + 76, static_cast<uint32_t>(child));
    Put32(f, at + 116, start);
    Put32(f, at + 120, static_cast<uint32_t>(size));
  }

  std::vector<std::pair<std::u16string, std::string>> FStreams;
};

}  // namespace testsupport
