/*
 * Collects named byte streams in memory and lays them out as a compound file of 512-byte sectors.
 * Write settles every sector number from the stream sizes alone, then fills the tables and passes
 * the blocks to the sink in the order it numbered them, so nothing already sent has to be patched.
 * The numbering and the order of the sink calls must therefore change together. CompareNames
 * decides both which stream a lookup finds and how the directory tree is sorted. Build is Write
 * with a sink that appends to one vector.
 */
#include "formats/CompoundFileWriter.h"

#include <algorithm>
#include <cstring>

#include "formats/CompoundFile.h"
#include "platform/ByteOrder.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kEntriesPerSector = kSectorSize / 4;      // 128 table entries
constexpr uint32_t kDifatPerSector = kEntriesPerSector - 1;  // the last one links on
// The header's list runs from byte 0x4C to its end: (512 - 76) / 4 = 109 entries.
constexpr uint32_t kHeaderDifat = 109;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kFree = 0xFFFFFFFF;

// Rounds up: 513 bytes in 512-byte sectors give (513 + 511) / 512 = 2, and 0 bytes give 0, so
// empty parts take no sectors.
uint32_t SectorsFor(uint64_t bytes, uint32_t size) { return static_cast<uint32_t>((bytes + size - 1) / size); }

// Both ranges lie 32 above their capitals. Any other unit comes back as it is, so Greek or
// Cyrillic names, for example, still differ by case.
char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  // Latin-1 letters (not the multiplication and division signs, not ÿ).
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

// A balanced binary search tree over entries first..last (sorted) whose deepest level, when it
// is not full, is red: every path from the root to a leaf then meets the same number of black
// nodes and no red node has a red child.
struct TTreeNode {
  int32_t Left = -1;
  int32_t Right = -1;
  bool Red = false;
};

// Makes the middle of the range the root of its subtree and recurses into both halves. The halves
// differ by at most one entry, so only the deepest level can have gaps. For four names the root is
// position 2, its children are 1 and 3, and 0 hangs under 1 at depth 2. The result and the links
// are stream indexes, not sorted positions; -1 stands for an empty range.
int32_t BuildTree(const std::vector<int32_t>& sorted, int first, int last, int depth, int redDepth,
                  std::vector<TTreeNode>& nodes) {
  if (first > last) return -1;
  const int mid = (first + last + 1) / 2;
  const int32_t entry = sorted[mid];
  nodes[entry].Red = depth == redDepth;
  nodes[entry].Left = BuildTree(sorted, first, mid - 1, depth + 1, redDepth, nodes);
  nodes[entry].Right = BuildTree(sorted, mid + 1, last, depth + 1, redDepth, nodes);
  return entry;
}

}  // namespace

int TCompoundFileWriter::CompareNames(const std::u16string& a, const std::u16string& b) {
  // Length outranks the letters: "Z" comes before "AA". Folding is needed only when the lengths
  // match.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t x = UpperUnit(a[i]);
    const char16_t y = UpperUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Looks the name up without regard to case, so "data" and "DATA" give the same bytes. Each entry
// sits behind its own unique_ptr: when FStreams grows only the pointers move, and references
// handed out earlier stay good.
std::vector<uint8_t>& TCompoundFileWriter::Stream(const std::u16string& name) {
  for (auto& stream : FStreams)
    if (CompareNames(stream->Name, name) == 0) return stream->Bytes;
  FStreams.push_back(std::make_unique<TStreamEntry>());
  // A directory entry has 64 bytes for the name: 31 units and the closing zero.
  FStreams.back()->Name = name.substr(0, 31);
  return FStreams.back()->Bytes;
}

bool TCompoundFileWriter::HasStream(const std::u16string& name) const {
  return FindStream(name) != nullptr;
}

const std::vector<uint8_t>* TCompoundFileWriter::FindStream(const std::u16string& name) const {
  for (const auto& stream : FStreams)
    if (CompareNames(stream->Name, name) == 0) return &stream->Bytes;
  return nullptr;
}

void TCompoundFileWriter::SetRootClassId(const uint8_t id[16]) { std::memcpy(FRootClassId, id, 16); }

// Leaves the writer unchanged. Most blocks are local buffers, so the sink must use or copy the
// data before it returns.
void TCompoundFileWriter::Write(const TSink& sink) const {
  const uint32_t streamCount = static_cast<uint32_t>(FStreams.size());

  // Where each stream goes: the mini stream for small ones, regular sectors for the rest.
  std::vector<uint32_t> start(streamCount, kCompoundEndOfChain);
  uint32_t miniSectors = 0;
  uint32_t dataSectors = 0;
  // Small streams are numbered in mini sectors and large ones in regular sectors, two separate
  // counts from 0. Streams of 100, 5000 and 70 bytes start at 0, 0 and 2, with 4 mini sectors and
  // 10 regular ones used.
  for (uint32_t i = 0; i < streamCount; ++i) {
    const uint64_t size = FStreams[i]->Bytes.size();
    // An empty stream takes no sector and keeps the end-of-chain mark as its start.
    if (size == 0) continue;
    if (size < kMiniCutoff) {
      start[i] = miniSectors;
      miniSectors += SectorsFor(size, kCompoundMiniSectorSize);
    } else {
      // Stream data fills the first sectors after the header, so this count is already the final
      // sector number.
      start[i] = dataSectors;  // relative for now
      dataSectors += SectorsFor(size, kSectorSize);
    }
  }
  const uint64_t miniStreamSize = static_cast<uint64_t>(miniSectors) * kCompoundMiniSectorSize;
  const uint32_t miniStreamSectors = SectorsFor(miniStreamSize, kSectorSize);
  const uint32_t miniFatSectors = SectorsFor(static_cast<uint64_t>(miniSectors) * 4, kSectorSize);
  // The extra entry is the root. Four 128-byte entries fit a sector, so three streams fill one and
  // a fourth opens another.
  const uint32_t dirSectors = SectorsFor(static_cast<uint64_t>(streamCount + 1) * 128, kSectorSize);

  // The allocation table covers itself and the DIFAT sectors too.
  const uint32_t fixedSectors = dataSectors + miniStreamSectors + miniFatSectors + dirSectors;
  uint32_t fatSectors = 1;
  uint32_t difatSectors = 0;
  // Table sectors need table entries themselves, so the counts are raised until they agree. With
  // 128 fixed sectors the first round has 129 in total and asks for 2 FAT sectors; the second has
  // 130, still asks for 2 and ends. Taking the maximum keeps the counts from swinging back.
  for (;;) {
    const uint32_t total = fixedSectors + fatSectors + difatSectors;
    const uint32_t needFat = SectorsFor(total, kEntriesPerSector);
    const uint32_t needDifat = needFat > kHeaderDifat ? SectorsFor(needFat - kHeaderDifat, kDifatPerSector) : 0;
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = std::max(fatSectors, needFat);
    difatSectors = std::max(difatSectors, needDifat);
  }

  // Sector order: stream data, mini stream, mini FAT, directory, FAT, DIFAT.
  const uint32_t miniStreamFirst = dataSectors;
  // Sector n lies at byte 512 * (n + 1), because the header takes the first 512 bytes and has no
  // number.
  const uint32_t miniFatFirst = miniStreamFirst + miniStreamSectors;
  const uint32_t dirFirst = miniFatFirst + miniFatSectors;
  const uint32_t fatFirst = dirFirst + dirSectors;
  const uint32_t difatFirst = fatFirst + fatSectors;

  std::vector<uint32_t> fat(static_cast<size_t>(fatSectors) * kEntriesPerSector, kFree);
  // Links a run of adjacent sectors: chain(5, 3) sets fat[5] = 6, fat[6] = 7 and fat[7] to end of
  // chain. A count of 0 writes nothing.
  const auto chain = [&](uint32_t first, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) fat[first + k] = k + 1 < count ? first + k + 1 : kCompoundEndOfChain;
  };
  for (uint32_t i = 0; i < streamCount; ++i) {
    const uint64_t size = FStreams[i]->Bytes.size();
    // The start of a small stream is a mini sector number; chaining it here would overwrite links
    // of unrelated sectors.
    if (size >= kMiniCutoff) chain(start[i], SectorsFor(size, kSectorSize));
  }
  chain(miniStreamFirst, miniStreamSectors);
  chain(miniFatFirst, miniFatSectors);
  chain(dirFirst, dirSectors);
  // Table sectors are marked, not chained: the FAT sectors are found through the DIFAT list, and
  // the DIFAT sectors link through their own last entries.
  for (uint32_t k = 0; k < fatSectors; ++k) fat[fatFirst + k] = kFatSect;
  for (uint32_t k = 0; k < difatSectors; ++k) fat[difatFirst + k] = kDifSect;

  std::vector<uint32_t> miniFat(static_cast<size_t>(miniFatSectors) * kEntriesPerSector, kFree);
  for (uint32_t i = 0; i < streamCount; ++i) {
    const uint64_t size = FStreams[i]->Bytes.size();
    if (size == 0 || size >= kMiniCutoff) continue;
    const uint32_t count = SectorsFor(size, kCompoundMiniSectorSize);
    // The same linking as chain, but by mini sector number within the mini stream.
    for (uint32_t k = 0; k < count; ++k) miniFat[start[i] + k] = k + 1 < count ? start[i] + k + 1 : kCompoundEndOfChain;
  }

  // The header.
  std::vector<uint8_t> block(kSectorSize, 0);
  uint8_t* h = block.data();
  std::memcpy(h, kCompoundSignature, 8);
  WriteLE16(h + 0x18, 0x003E);
  WriteLE16(h + 0x1A, 0x0003);
  WriteLE16(h + 0x1C, 0xFFFE);
  // Sector sizes are stored as powers of two: 2^9 = 512 and, on the next line, 2^6 = 64. They must
  // match kSectorSize and kCompoundMiniSectorSize.
  WriteLE16(h + 0x1E, 9);
  WriteLE16(h + 0x20, 6);
  // The count of directory sectors at 0x28 stays zero, as version 3 requires.
  WriteLE32(h + 0x2C, fatSectors);
  WriteLE32(h + 0x30, dirFirst);
  WriteLE32(h + 0x38, kMiniCutoff);
  WriteLE32(h + 0x3C, miniFatSectors > 0 ? miniFatFirst : kCompoundEndOfChain);
  WriteLE32(h + 0x40, miniFatSectors);
  WriteLE32(h + 0x44, difatSectors > 0 ? difatFirst : kCompoundEndOfChain);
  WriteLE32(h + 0x48, difatSectors);
  // Lists the first 109 FAT sectors; slots past the last one hold the free mark. Any further FAT
  // sectors are listed in the DIFAT sectors.
  for (uint32_t k = 0; k < kHeaderDifat; ++k) WriteLE32(h + 0x4C + 4 * k, k < fatSectors ? fatFirst + k : kFree);
  sink(block.data(), block.size());

  // Stream data in regular sectors, each stream padded to whole sectors.
  const std::vector<uint8_t> zeros(kSectorSize, 0);
  // Must visit the large streams in the order that gave them their start numbers.
  for (uint32_t i = 0; i < streamCount; ++i) {
    const std::vector<uint8_t>& bytes = FStreams[i]->Bytes;
    if (bytes.size() < kMiniCutoff) continue;
    sink(bytes.data(), bytes.size());
    const size_t tail = bytes.size() % kSectorSize;
    if (tail != 0) sink(zeros.data(), kSectorSize - tail);
  }

  // The mini stream, each small stream padded to whole mini sectors.
  uint64_t miniWritten = 0;
  for (uint32_t i = 0; i < streamCount; ++i) {
    const std::vector<uint8_t>& bytes = FStreams[i]->Bytes;
    if (bytes.empty() || bytes.size() >= kMiniCutoff) continue;
    sink(bytes.data(), bytes.size());
    const size_t tail = bytes.size() % kCompoundMiniSectorSize;
    if (tail != 0) sink(zeros.data(), kCompoundMiniSectorSize - tail);
    miniWritten += SectorsFor(bytes.size(), kCompoundMiniSectorSize) * kCompoundMiniSectorSize;
  }
  // The mini stream is itself chained in regular sectors, so its end is filled up: 4 mini sectors
  // are 256 bytes and get 256 zeros.
  if (miniWritten % kSectorSize != 0) sink(zeros.data(), kSectorSize - miniWritten % kSectorSize);

  // The tables are sized in whole sectors, so they need no padding; an empty one sends nothing.
  const auto writeTable = [&](const std::vector<uint32_t>& table) {
    std::vector<uint8_t> bytes(table.size() * 4);
    for (size_t k = 0; k < table.size(); ++k) WriteLE32(bytes.data() + 4 * k, table[k]);
    if (!bytes.empty()) sink(bytes.data(), bytes.size());
  };
  writeTable(miniFat);

  // The directory: the root, then the streams in the order they were added.
  std::vector<int32_t> sorted(streamCount);
  for (uint32_t i = 0; i < streamCount; ++i) sorted[i] = static_cast<int32_t>(i);
  // Sorts indexes only. The entries keep their order of adding, and the name order lives in the
  // tree links.
  std::sort(sorted.begin(), sorted.end(),
            [&](int32_t a, int32_t b) { return CompareNames(FStreams[a]->Name, FStreams[b]->Name) < 0; });
  std::vector<TTreeNode> nodes(streamCount);
  int redDepth = -1;
  if (streamCount > 0) {
    int depth = 0;
    while ((2u << depth) - 1 < streamCount) ++depth;  // depth of the deepest level
    const bool full = ((2u << depth) - 1) == streamCount;
    // -1 matches no depth and leaves the tree all black. Three streams fill depths 0 and 1, so
    // none is red; four reach depth 2, where the single node is red.
    redDepth = full || depth == 0 ? -1 : depth;
  }
  const int32_t treeRoot = BuildTree(sorted, 0, static_cast<int>(streamCount) - 1, 0, redDepth, nodes);

  std::vector<uint8_t> dir(static_cast<size_t>(dirSectors) * kSectorSize, 0);
  // Fills one 128-byte slot. The links come in as stream indexes and are stored one higher, since
  // slot 0 is the root: stream 0 is entry 1.
  const auto entry = [&](uint32_t index, const std::u16string& name, uint8_t type, bool red, int32_t left,
                         int32_t right, int32_t child, uint32_t first, uint64_t size) {
    uint8_t* e = dir.data() + 128 * index;
    for (size_t c = 0; c < name.size() && c < 31; ++c) WriteLE16(e + 2 * c, name[c]);
    // The length is in bytes and counts the closing zero: "Root Entry" has 10 units and stores 22.
    WriteLE16(e + 64, static_cast<uint16_t>(2 * (std::min<size_t>(name.size(), 31) + 1)));
    e[66] = type;
    e[67] = red ? 0 : 1;
    const auto link = [](int32_t n) { return n < 0 ? kCompoundNoStream : static_cast<uint32_t>(n + 1); };
    WriteLE32(e + 68, link(left));
    WriteLE32(e + 72, link(right));
    WriteLE32(e + 76, link(child));
    WriteLE32(e + 116, first);
    WriteLE32(e + 120, static_cast<uint32_t>(size));
  };
  // The root's start and size describe the mini stream, and its child is the top of the name tree.
  entry(0, u"Root Entry", 5, false, -1, -1, treeRoot, miniSectors > 0 ? miniStreamFirst : kCompoundEndOfChain, miniStreamSize);
  std::memcpy(dir.data() + 80, FRootClassId, 16);
  for (uint32_t i = 0; i < streamCount; ++i) {
    const uint64_t size = FStreams[i]->Bytes.size();
    const uint32_t first = size == 0 ? kCompoundEndOfChain : start[i];
    entry(i + 1, FStreams[i]->Name, 2, nodes[i].Red, nodes[i].Left, nodes[i].Right, -1, first, size);
  }
  // Unused slots need explicit links, because a zero there would name entry 0, the root.
  for (uint32_t k = streamCount + 1; k < dirSectors * (kSectorSize / 128); ++k) {
    uint8_t* e = dir.data() + 128 * k;
    WriteLE32(e + 68, kCompoundNoStream);
    WriteLE32(e + 72, kCompoundNoStream);
    WriteLE32(e + 76, kCompoundNoStream);
  }
  sink(dir.data(), dir.size());

  writeTable(fat);

  // DIFAT sectors: the FAT sectors past the header's 109, chained.
  std::vector<uint32_t> difat(static_cast<size_t>(difatSectors) * kEntriesPerSector, kFree);
  for (uint32_t d = 0; d < difatSectors; ++d) {
    for (uint32_t k = 0; k < kDifatPerSector; ++k) {
      // Continues after the header's 109: the first DIFAT sector lists FAT sectors 109 to 235, the
      // second starts at 236.
      const uint32_t n = kHeaderDifat + d * kDifatPerSector + k;
      if (n < fatSectors) difat[d * kEntriesPerSector + k] = fatFirst + n;
    }
    difat[d * kEntriesPerSector + kDifatPerSector] = d + 1 < difatSectors ? difatFirst + d + 1 : kCompoundEndOfChain;
  }
  writeTable(difat);
}

std::vector<uint8_t> TCompoundFileWriter::Build() const {
  std::vector<uint8_t> out;
  Write([&](const uint8_t* data, size_t count) { out.insert(out.end(), data, data + count); });
  return out;
}
