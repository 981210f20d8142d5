/*
 * Reads a compound file (OLE structured storage): a small file system of storages and streams
 * inside one file. Open checks the header and loads the tables in a fixed order, because the
 * directory is reached through the FAT and the mini stream through the directory's root entry.
 * After that FindChild and FindStream turn names into entry indexes, and ReadStream copies a
 * stream's bytes by following its sector chain. ChainOf builds a chain on first use and keeps it
 * in FChains until the next Open. Sector numbers come from the file, so they are checked against
 * table or file size before use.
 */
#include "formats/CompoundFile.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/FileService.h"

namespace {

// Numbers up to this one are sectors; the values above it are markers, which end the walk in
// BuildChain.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// These entries start at 0x4C and fill the header exactly: 76 + 109 * 4 = 512.
constexpr int kHeaderDifatEntries = 109;

// Folds a to z and nothing else, so names that differ in the case of an accented letter do not
// match.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace

// The size is tested first so that memcmp does not read past a shorter buffer.
bool HasCompoundFileSignature(const void* data, int64_t size) {
  return size >= 8 && std::memcmp(data, kCompoundSignature, 8) == 0;
}

TCompoundFile::TCompoundFile(TOpenFile& file) : FFile(file) {}
TCompoundFile::~TCompoundFile() = default;

// The buffer must hold FSectorSize bytes. The header occupies the first sector's space, hence the
// + 1: with 512-byte sectors, sector 0 starts at 512 and sector 3 at 2048.
bool TCompoundFile::ReadSector(uint32_t sector, void* buffer) {
  if (sector >= FSectorCount) return false;
  const int64_t offset = (static_cast<int64_t>(sector) + 1) * FSectorSize;
  const int64_t read = FFile.ReadAt(offset, buffer, FSectorSize);
  if (read <= 0) return false;
  // Some writers cut the last sector short: the rest reads as zeros.
  if (read < FSectorSize) std::memset(static_cast<char*>(buffer) + read, 0, FSectorSize - read);
  return true;
}

// Follows the links from start, where table[n] names the sector after n. With links 0 to 4 to 2
// and then the end marker, chain becomes 0, 4, 2. A start that is already an end marker gives an
// empty chain and true. On false, chain may hold the part walked so far.
bool TCompoundFile::BuildChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t maxLinks,
                               std::vector<uint32_t>& chain) {
  chain.clear();
  uint32_t sector = start;
  while (sector <= kMaxRegularSector) {
    // A chain longer than its table has a loop.
    if (sector >= table.size() || chain.size() >= maxLinks) return false;
    chain.push_back(sector);
    sector = table[sector];
  }
  FLinksFollowed += chain.size();
  // A free marker is accepted as an end too; the other markers make the chain invalid.
  return sector == kCompoundEndOfChain || sector == kFreeSector;
}

// Collects the numbers of the FAT's sectors, then joins those sectors into one table in which
// FFat[n] is the link of sector n.
bool TCompoundFile::ReadDifatAndFat(const uint8_t* header) {
  const uint32_t fatSectors = ReadLE32(header + 0x2C);
  uint32_t difatSector = ReadLE32(header + 0x44);
  const uint32_t difatSectors = ReadLE32(header + 0x48);
  // Both counts come from the file. Holding them to the sector count bounds the allocations and
  // the loops below.
  if (fatSectors == 0 || fatSectors > FSectorCount || difatSectors > FSectorCount) return false;

  std::vector<uint32_t> fatSectorList;
  fatSectorList.reserve(fatSectors);
  for (int i = 0; i < kHeaderDifatEntries && fatSectorList.size() < fatSectors; ++i)
    fatSectorList.push_back(ReadLE32(header + 0x4C + 4 * i));

  std::vector<uint8_t> sector(FSectorSize);
  // The last word of a DIFAT sector links to the next one, which leaves 127 entries in 512 bytes.
  // A file with 200 FAT sectors takes 109 from the header and 91 from one DIFAT sector.
  const uint32_t perDifat = FSectorSize / 4 - 1;
  // Bounded by the header's count, so links that form a loop still come to an end.
  for (uint32_t n = 0; n < difatSectors && fatSectorList.size() < fatSectors; ++n) {
    if (!ReadSector(difatSector, sector.data())) return false;
    for (uint32_t i = 0; i < perDifat && fatSectorList.size() < fatSectors; ++i)
      fatSectorList.push_back(ReadLE32(sector.data() + 4 * i));
    difatSector = ReadLE32(sector.data() + 4 * perDifat);
  }
  if (fatSectorList.size() < fatSectors) return false;

  const uint32_t perSector = FSectorSize / 4;
  FFat.assign(static_cast<size_t>(fatSectors) * perSector, kFreeSector);
  for (uint32_t n = 0; n < fatSectors; ++n) {
    if (!ReadSector(fatSectorList[n], sector.data())) return false;
    for (uint32_t i = 0; i < perSector; ++i) FFat[n * perSector + i] = ReadLE32(sector.data() + 4 * i);
  }
  return true;
}

bool TCompoundFile::ReadDirectory(uint32_t firstSector) {
  std::vector<uint32_t> chain;
  if (!BuildChain(FFat, firstSector, FFat.size(), chain) || chain.empty()) return false;
  std::vector<uint8_t> sector(FSectorSize);
  // An entry takes 128 bytes: 4 to a 512-byte sector, 32 to a 4096-byte one.
  const uint32_t perSector = FSectorSize / 128;
  FEntries.reserve(chain.size() * perSector);
  for (uint32_t s : chain) {
    if (!ReadSector(s, sector.data())) return false;
    for (uint32_t i = 0; i < perSector; ++i) {
      const uint8_t* p = sector.data() + 128 * i;
      TEntry entry;
      // The length is in bytes and includes the closing null: "Root Entry" has 22, giving 10
      // characters. An odd or out-of-range length leaves the name empty, but the entry is still
      // added.
      const uint16_t nameBytes = ReadLE16(p + 64);
      if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
        for (int c = 0; c < nameBytes / 2 - 1; ++c) entry.Name += static_cast<char16_t>(ReadLE16(p + 2 * c));
      entry.Type = p[66];
      // Turns "no entry" and numbers too large for int32_t into -1, which FindChild skips.
      auto link = [](uint32_t value) { return value == kCompoundNoStream || value > 0x7FFFFFFF ? -1 : static_cast<int32_t>(value); };
      entry.Left = link(ReadLE32(p + 68));
      entry.Right = link(ReadLE32(p + 72));
      entry.Child = link(ReadLE32(p + 76));
      entry.Start = ReadLE32(p + 116);
      // Version 3 files may leave garbage in the high half of the size.
      entry.Size = FSectorSize == 512 ? ReadLE32(p + 120) : ReadLE64(p + 120);
      // Unused entries are kept as well, because the links are positions in this list.
      FEntries.push_back(std::move(entry));
    }
  }
  return !FEntries.empty() && FEntries[0].Type == kRoot;
}

// A file without small streams succeeds with both mini tables empty. Otherwise the sectors read
// are held to the header's count.
bool TCompoundFile::ReadMiniFat(uint32_t firstSector, uint32_t count) {
  if (firstSector > kMaxRegularSector || count == 0) return true;  // no small streams
  std::vector<uint32_t> chain;
  if (!BuildChain(FFat, firstSector, FFat.size(), chain)) return false;
  if (chain.size() > count) chain.resize(count);
  std::vector<uint8_t> sector(FSectorSize);
  const uint32_t perSector = FSectorSize / 4;
  FMiniFat.reserve(chain.size() * perSector);
  for (uint32_t s : chain) {
    if (!ReadSector(s, sector.data())) return false;
    for (uint32_t i = 0; i < perSector; ++i) FMiniFat.push_back(ReadLE32(sector.data() + 4 * i));
  }
  // The mini stream lives in the root entry's chain.
  return BuildChain(FFat, FEntries[0].Start, FFat.size(), FMiniStreamChain);
}

// Clears the results of an earlier call first, so it can be run again. False means the header or
// one of the tables was not usable, and some tables may then be partly filled.
bool TCompoundFile::Open() {
  FFat.clear();
  FMiniFat.clear();
  FMiniStreamChain.clear();
  FEntries.clear();
  FChains.clear();
  FFileSize = FFile.Size();
  uint8_t header[512];
  if (FFileSize < 512 || FFile.ReadAt(0, header, 512) != 512) return false;
  if (!HasCompoundFileSignature(header, 512) || ReadLE16(header + 0x1C) != 0xFFFE) return false;
  const uint16_t sectorShift = ReadLE16(header + 0x1E);
  // The shifts give sectors of 512 (9) or 4096 (12) bytes and mini sectors of 64 (6).
  if ((sectorShift != 9 && sectorShift != 12) || ReadLE16(header + 0x20) != 6) return false;
  FSectorSize = 1u << sectorShift;
  // Rounds up so that a shortened last sector counts: 3000 bytes with 512-byte sectors give 2999 /
  // 512 = 5 sectors after the header.
  FSectorCount = FFileSize <= FSectorSize
                     ? 0
                     : static_cast<uint32_t>(std::min<int64_t>((FFileSize - FSectorSize + FSectorSize - 1) / FSectorSize,
                                                               kMaxRegularSector));
  const uint32_t cutoff = ReadLE32(header + 0x38);
  FMiniCutoff = cutoff == 0 ? 4096 : cutoff;
  if (!ReadDifatAndFat(header)) return false;
  if (!ReadDirectory(ReadLE32(header + 0x30))) return false;
  if (!ReadMiniFat(ReadLE32(header + 0x3C), ReadLE32(header + 0x40))) return false;
  return true;
}

// Looks among the direct children only, since Child links below the first are not followed.
// Because the whole sibling tree is walked, a match does not depend on the names being in sorted
// order. Returns -1 when storage is no storage or root, or nothing matches.
int TCompoundFile::FindChild(int storage, std::u16string_view name) const {
  if (storage < 0 || storage >= EntryCount()) return -1;
  if (FEntries[storage].Type != kStorage && FEntries[storage].Type != kRoot) return -1;
  // The children form a tree through their sibling links; walk all of it, each entry once,
  // so that damaged links cannot loop.
  std::vector<bool> seen(FEntries.size());
  std::vector<int32_t> pending{FEntries[storage].Child};
  while (!pending.empty()) {
    const int32_t index = pending.back();
    pending.pop_back();
    if (index < 0 || index >= EntryCount() || seen[index]) continue;
    seen[index] = true;
    const TEntry& entry = FEntries[index];
    if (entry.Type != kEmpty && SameName(entry.Name, name)) return index;
    pending.push_back(entry.Left);
    pending.push_back(entry.Right);
  }
  return -1;
}

// Searches the top level, entry 0. A storage of that name gives -1.
int TCompoundFile::FindStream(std::u16string_view name) const {
  const int index = FindChild(0, name);
  return index >= 0 && FEntries[index].Type == kStream ? index : -1;
}

// The index must be valid; ReadStream checks it first.
const TCompoundFile::TStreamChain& TCompoundFile::ChainOf(int entryIndex) {
  if (FChains.size() < FEntries.size()) FChains.resize(FEntries.size());
  TStreamChain& chain = FChains[static_cast<size_t>(entryIndex)];
  if (chain.Built) return chain;
  // Set before building, so a broken chain is remembered through Sound and not walked again.
  chain.Built = true;
  const TEntry& entry = FEntries[static_cast<size_t>(entryIndex)];
  const bool small = entry.Size < FMiniCutoff;
  const std::vector<uint32_t>& table = small ? FMiniFat : FFat;
  const uint64_t unit = small ? kCompoundMiniSectorSize : FSectorSize;
  // Room for the links the size asks for, never more than the table can hold.
  chain.Sectors.reserve(static_cast<size_t>(std::min<uint64_t>(entry.Size / unit + 1, table.size())));
  chain.Sound = BuildChain(table, entry.Start, table.size(), chain.Sectors);
  if (!chain.Sound) std::vector<uint32_t>().swap(chain.Sectors);
  return chain;
}

// Returns the bytes copied, 0 at or past the end, or -1 on error. The count can be less than asked
// for when the chain or the file ends early.
int64_t TCompoundFile::ReadStream(int entryIndex, uint64_t offset, void* buffer, int64_t count) {
  if (entryIndex < 0 || entryIndex >= EntryCount() || count < 0) return -1;
  const TEntry& entry = FEntries[entryIndex];
  if (entry.Type != kStream) return -1;
  if (offset >= entry.Size || count == 0) return 0;
  uint64_t wanted = std::min<uint64_t>(static_cast<uint64_t>(count), entry.Size - offset);
  auto* out = static_cast<char*>(buffer);
  int64_t done = 0;

  const TStreamChain& stream = ChainOf(entryIndex);
  if (!stream.Sound) return -1;
  const std::vector<uint32_t>& chain = stream.Sectors;
  // Small streams need two steps: mini sector to place in the mini stream, then to a file sector.
  // Offset 100 is link 1, byte 36; if that link is mini sector 9, the mini stream offset is 612,
  // which with 512-byte sectors is byte 100 of its second sector. A piece stays within one mini
  // sector, and 64 divides both sector sizes, so it does not cross a file sector.
  if (entry.Size < FMiniCutoff) {
    while (wanted > 0) {
      const uint64_t link = offset / kCompoundMiniSectorSize;
      if (link >= chain.size()) break;
      const uint64_t within = offset % kCompoundMiniSectorSize;
      const uint64_t miniOffset = static_cast<uint64_t>(chain[link]) * kCompoundMiniSectorSize + within;
      const uint64_t bigLink = miniOffset / FSectorSize;
      if (bigLink >= FMiniStreamChain.size()) return -1;
      const uint64_t piece = std::min<uint64_t>(wanted, kCompoundMiniSectorSize - within);
      const int64_t fileOffset =
          (static_cast<int64_t>(FMiniStreamChain[bigLink]) + 1) * FSectorSize + static_cast<int64_t>(miniOffset % FSectorSize);
      const int64_t read = FFile.ReadAt(fileOffset, out + done, static_cast<int64_t>(piece));
      if (read < 0) return -1;
      done += read;
      offset += static_cast<uint64_t>(read);
      wanted -= static_cast<uint64_t>(read);
      if (static_cast<uint64_t>(read) < piece) break;
    }
    return done;
  }

  while (wanted > 0) {
    const uint64_t link = offset / FSectorSize;
    if (link >= chain.size()) break;
    const uint64_t within = offset % FSectorSize;
    // The sectors that follow this one in the file as in the chain are read with it.
    uint64_t piece = std::min<uint64_t>(wanted, FSectorSize - within);
    // Joins neighbouring sectors into one read. For a chain 5, 6, 7, 20 with 512-byte sectors,
    // 1900 bytes from offset 100 start with 412 and grow to 1436 over sectors 5 to 7; the
    // remaining 464 come from sector 20 in the next round.
    for (uint64_t next = link + 1; piece < wanted && next < chain.size() && chain[next] == chain[next - 1] + 1; ++next)
      piece = std::min<uint64_t>(wanted, piece + FSectorSize);
    const int64_t fileOffset = (static_cast<int64_t>(chain[link]) + 1) * FSectorSize + static_cast<int64_t>(within);
    const int64_t read = FFile.ReadAt(fileOffset, out + done, static_cast<int64_t>(piece));
    if (read < 0) return -1;
    done += read;
    offset += static_cast<uint64_t>(read);
    wanted -= static_cast<uint64_t>(read);
    if (static_cast<uint64_t>(read) < piece) break;
  }
  return done;
}
