/*
 * Checks the compound file reader on files made in memory by a builder, on damaged copies of them
 * and on a corpus of real documents. The tests patch bytes of the built file at offsets the
 * builder reports, open the result through a fake file service and read streams by the entry
 * number FindStream gives. Damage to the header, the FAT or the directory's own chain must make
 * Open fail, while damage to a single stream or a sibling link may show only when that stream is
 * sought or read. A counting file wrapper and the reader's own count of chain links show how much
 * work a read costs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "formats/CompoundFile.h"
#include "platform/FakeFileService.h"
#include "support/CompoundFileBuilder.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::TCompoundFileBuilder;

namespace {

// With seed 1 the bytes run 1, 8, 15 and wrap at 256. Two streams with different small seeds
// differ at every index, so bytes taken from the wrong stream show up in a comparison.
std::string Pattern(size_t size, int seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return data;
}

class CompoundFileTest : public ::testing::Test {
protected:
  // The order fixes the directory entries that the damage cases patch: the root is 0, WordDocument
  // 1, small 2 and 1Table 3. At 5000 bytes WordDocument is above the 4096-byte cut-off and lies in
  // ordinary sectors; the other two lie in mini sectors.
  void SetUp() override {
    FBuilder.AddStream(u"WordDocument", FBig);
    FBuilder.AddStream(u"small", FSmall);
    FBuilder.AddStream(u"1Table", FTable);
    FBytes = FBuilder.Build();
  }
  // Opens bytes as a file; the reader keeps reading from it.
  TOpenFile& FileOf(const std::string& bytes) {
    FService.AddFile("/file", bytes);
    // The returned reference points to the file held by FOpened, so the file outlives this call. A
    // second call replaces it, and a storage made on the earlier file must not be used after that.
    FOpened = FService.OpenReadOnly("/file");
    return *FOpened.File;
  }
  std::string ReadAll(TCompoundFile& storage, int entry, uint64_t offset, int64_t count) {
    std::string out(static_cast<size_t>(count), '\0');
    const int64_t read = storage.ReadStream(entry, offset, out.data(), count);
    // A failed read (-1) and a read at the end both give an empty string, so tests that must tell
    // them apart call ReadStream themselves.
    out.resize(read < 0 ? 0 : static_cast<size_t>(read));
    return out;
  }

  std::string FBig = Pattern(5000, 1);
  std::string FSmall = Pattern(100, 2);
  std::string FTable = Pattern(700, 3);
  TCompoundFileBuilder FBuilder;
  std::string FBytes;
  TFakeFileService FService;
  TFileOpenResult FOpened;
};

TEST_F(CompoundFileTest, FindsAndReadsStreams) {
  EXPECT_TRUE(HasCompoundFileSignature(FBytes.data(), 8));
  // The signature is eight bytes long, so seven bytes cannot hold it even when they all agree.
  EXPECT_FALSE(HasCompoundFileSignature(FBytes.data(), 7));
  TCompoundFile storage(FileOf(FBytes));
  ASSERT_TRUE(storage.Open());
  const int word = storage.FindStream(u"worddocument");  // names compare without case
  const int small = storage.FindStream(u"small");
  const int table = storage.FindStream(u"1Table");
  ASSERT_GE(word, 0);
  ASSERT_GE(small, 0);
  ASSERT_GE(table, 0);
  EXPECT_EQ(storage.FindStream(u"Data"), -1);
  EXPECT_EQ(storage.FindStream(u"Root Entry"), -1);  // the root is no child of itself

  EXPECT_EQ(ReadAll(storage, word, 0, 5000), FBig);
  EXPECT_EQ(ReadAll(storage, word, 500, 100), FBig.substr(500, 100));  // across a sector boundary
  EXPECT_EQ(ReadAll(storage, word, 4990, 100), FBig.substr(4990));     // short at the end
  EXPECT_EQ(ReadAll(storage, small, 0, 1000), FSmall);                 // small streams: mini sectors
  // Bytes 60 to 69 cross the boundary between the first two 64-byte mini sectors.
  EXPECT_EQ(ReadAll(storage, table, 60, 10), FTable.substr(60, 10));
  EXPECT_EQ(ReadAll(storage, table, 0, 700), FTable);
  EXPECT_EQ(ReadAll(storage, table, 700, 10), "");
  // The buffer is null here and in the next check, so the entry has to be turned down before
  // anything is copied.
  EXPECT_EQ(storage.ReadStream(0, 0, nullptr, 10), -1);  // the root is no stream
  EXPECT_EQ(storage.ReadStream(99, 0, nullptr, 10), -1);
}

// One way to spoil a sound file. Apply patches a copy of the bytes, with the builder at hand to
// find the offsets, and Opens tells whether Open is still expected to succeed.
struct TDamage {
  const char* Name;
  std::function<void(std::string&, const TCompoundFileBuilder&)> Apply;
  bool Opens;
};

TEST_F(CompoundFileTest, DamagedFilesFailCleanly) {
  using B = TCompoundFileBuilder;
  // Entries in the table are patched by field: at 66 the type, at 72 the right sibling, at 116 the
  // start sector and at 120 the size. A FAT link is four bytes, so the link of sector n is at 4 *
  // n from the start of the FAT.
  const TDamage damages[] = {
      {"truncated header", [](std::string& f, const B&) { f.resize(300); }, false},
      {"bad signature", [](std::string& f, const B&) { f[0] = 'x'; }, false},
      {"bad byte order", [](std::string& f, const B&) { B::Put16(f, 0x1C, 0xFEFF); }, false},
      {"bad sector shift", [](std::string& f, const B&) { B::Put16(f, 0x1E, 7); }, false},
      {"huge FAT count", [](std::string& f, const B&) { B::Put32(f, 0x2C, 0xFFFFFFFF); }, false},
      {"FAT sector outside", [](std::string& f, const B&) { B::Put32(f, 0x4C, 9999); }, false},
      {"directory outside", [](std::string& f, const B&) { B::Put32(f, 0x30, 9999); }, false},
      {"directory loop",
       [](std::string& f, const B& b) { B::Put32(f, B::Offset(b.FatStart) + 4 * b.DirStart, b.DirStart); }, false},
      {"root is a stream", [](std::string& f, const B& b) { f[b.EntryOffset(0) + 66] = 2; }, false},
      {"DIFAT chain outside",
       [](std::string& f, const B&) {
         // The header now claims three FAT sectors but lists one, as slots 1 to 108 are marked
         // free. The others would have to come from the DIFAT chain, which starts at sector 7777,
         // beyond the end of the file.
         B::Put32(f, 0x2C, 3);
         B::Put32(f, 0x48, 1);
         B::Put32(f, 0x44, 7777);
         for (int i = 1; i < 109; ++i) B::Put32(f, 0x4C + 4 * i, 0xFFFFFFFF);
       },
       false},
      {"sibling cycle", [](std::string& f, const B& b) { B::Put32(f, b.EntryOffset(3) + 72, 1); }, true},
      {"stream loop",
       [](std::string& f, const B& b) {
         // Two bytes of the start sector are enough in a file this small; the shift binds tighter
         // than the bitwise or. The builder lays the stream's sectors one after another, so first
         // + 1 is its second sector, and its link is turned back to the first.
         const uint32_t first = static_cast<uint32_t>(
             static_cast<uint8_t>(f[b.EntryOffset(1) + 116]) | static_cast<uint8_t>(f[b.EntryOffset(1) + 117]) << 8);
         B::Put32(f, B::Offset(b.FatStart) + 4 * (first + 1), first);
       },
       true},
      {"stream size beyond the file", [](std::string& f, const B& b) { B::Put32(f, b.EntryOffset(1) + 120, 0xFFFFFFF0); }, true},
      {"mini stream start outside", [](std::string& f, const B& b) { B::Put32(f, b.EntryOffset(2) + 116, 5000); }, true},
      {"last sector cut short", [](std::string& f, const B&) { f.resize(f.size() - 100); }, true},
  };
  for (const TDamage& damage : damages) {
    // Each case starts from a fresh copy, so one damage does not carry over into the next.
    std::string bytes = FBytes;
    damage.Apply(bytes, FBuilder);
    TFakeFileService service;
    service.AddFile("/damaged", bytes);
    TFileOpenResult opened = service.OpenReadOnly("/damaged");
    TCompoundFile storage(*opened.File);
    EXPECT_EQ(storage.Open(), damage.Opens) << damage.Name;
    if (!damage.Opens) continue;
    // Whatever is found reads without crossing the file or looping.
    EXPECT_EQ(storage.FindStream(u"missing"), -1) << damage.Name;
    for (const char16_t* name : {u"WordDocument", u"small", u"1Table"}) {
      const int entry = storage.FindStream(name);
      // A damaged sibling link may hide an entry, so a stream that is not found is accepted here.
      if (entry < 0) continue;
      std::string out(1 << 16, '\0');
      // A result of -1 passes as well. What is ruled out is more bytes than the file holds, which
      // a looping chain or a false size could otherwise yield for this 65536-byte request.
      EXPECT_LE(storage.ReadStream(entry, 0, out.data(), static_cast<int64_t>(out.size())),
                static_cast<int64_t>(bytes.size()))
          << damage.Name;
    }
  }
}

TEST_F(CompoundFileTest, DamagedStreamChainsReadShortOrFail) {
  std::string bytes = FBytes;
  // The WordDocument stream's second sector points back to its first.
  const size_t at = FBuilder.EntryOffset(1) + 116;
  const uint32_t first = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
  TCompoundFileBuilder::Put32(bytes, TCompoundFileBuilder::Offset(FBuilder.FatStart) + 4 * (first + 1), first);
  TCompoundFile storage(FileOf(bytes));
  ASSERT_TRUE(storage.Open());
  char buffer[64];
  // The 64 bytes asked for all lie in the first sector, before the loop, and still the read must
  // fail: a chain that loops makes the whole stream unreadable.
  EXPECT_EQ(storage.ReadStream(storage.FindStream(u"WordDocument"), 0, buffer, 64), -1);
  // Streams with a sound chain still read.
  EXPECT_EQ(ReadAll(storage, storage.FindStream(u"small"), 0, 100), FSmall);
}

// A file that counts the reads made of it.
class TCountingFile final : public TOpenFile {
public:
  // The wrapped file is not owned and must outlive this object. Everything is passed on to it
  // unchanged.
  explicit TCountingFile(TOpenFile& file) : FFile(file) {}
  const fs::path& Path() const override { return FFile.Path(); }
  bool Writable() const override { return FFile.Writable(); }
  bool Locked() const override { return FFile.Locked(); }
  int64_t Size() override { return FFile.Size(); }
  int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override {
    // Counted before the call is passed on, so a read that fails counts too.
    ++Reads;
    return FFile.ReadAt(offset, buffer, count);
  }
  std::optional<TFileIdentity> Identity() override { return FFile.Identity(); }
  int LastError() const override { return FFile.LastError(); }
  std::optional<TFileIdentity> OpenedIdentity() const override { return FFile.OpenedIdentity(); }
  // Public so that a test can set it back to zero once Open has made its own reads.
  int Reads = 0;

private:
  TOpenFile& FFile;
};

// A large stream read whole, in small pieces front to back and in pieces from the back: the same
// bytes every way, its chain followed once however many pieces are read, and a run of adjacent
// sectors read from the file at once. Its sectors lie in the file in order, or in reverse order
// (each one's data moved to match), where no two are adjacent.
TEST(CompoundFileStreams, ReadingAStreamInPiecesFollowsItsChainOnce) {
  // 307277 bytes fill 600 sectors and 77 bytes of one more, so sectors is 601 and the last one is
  // partly used.
  const std::string data = Pattern(300 * 1024 + 77, 5);
  const uint32_t sectors = (data.size() + 511) / 512;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "sectors in reverse order" : "sectors in order");
    TCompoundFileBuilder builder;
    builder.AddStream(u"small", Pattern(100, 2));
    builder.AddStream(u"WordDocument", data);
    std::string bytes = builder.Build();
    // small was added first, so WordDocument is entry 2 here, not 1 as in the fixture.
    const size_t startAt = builder.EntryOffset(2) + 116;
    const uint32_t first = static_cast<uint8_t>(bytes[startAt]) | static_cast<uint8_t>(bytes[startAt + 1]) << 8 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[startAt + 2])) << 16;
    if (reversed) {
      // Link i of the chain is sector first + sectors - 1 - i.
      for (uint32_t i = 0; i < sectors; ++i) {
        const uint32_t sector = first + sectors - 1 - i;
        // Link 0 sits in sector first + 600 and each next link one sector lower, down to first,
        // which gets the end-of-chain mark 0xFFFFFFFE.
        const uint32_t next = i + 1 < sectors ? sector - 1 : 0xFFFFFFFE;
        TCompoundFileBuilder::Put32(bytes, TCompoundFileBuilder::Offset(builder.FatStart) + 4 * sector, next);
        // substr cuts the last block to 77 bytes. What the sector held after them stays, but lies
        // past the stream's size.
        const std::string block = data.substr(512 * static_cast<size_t>(i), 512);
        std::memcpy(bytes.data() + TCompoundFileBuilder::Offset(sector), block.data(), block.size());
      }
      TCompoundFileBuilder::Put32(bytes, startAt, first + sectors - 1);
    }
    TFakeFileService service;
    service.AddFile("/file", bytes);
    TFileOpenResult opened = service.OpenReadOnly("/file");
    TCountingFile file(*opened.File);
    TCompoundFile storage(file);
    ASSERT_TRUE(storage.Open());
    const int stream = storage.FindStream(u"WordDocument");
    ASSERT_GE(stream, 0);
    // Taken after Open, so links followed while opening are left out of the count.
    const uint64_t linksAtOpen = storage.LinksFollowed();

    std::string whole(data.size(), '\0');
    file.Reads = 0;
    ASSERT_EQ(storage.ReadStream(stream, 0, whole.data(), static_cast<int64_t>(whole.size())),
              static_cast<int64_t>(data.size()));
    EXPECT_EQ(whole, data);
    // In order, the 601 adjacent sectors come in one read; in reverse order no two can be joined
    // and each costs its own.
    EXPECT_EQ(file.Reads, reversed ? static_cast<int>(sectors) : 1);

    std::string forward;
    char piece[7];
    // Seven does not divide 512, so some pieces straddle two sectors: the one at 511 takes one
    // byte from the first and six from the second. The last piece is short, five bytes at 307272,
    // hence the check for more than zero.
    for (uint64_t at = 0; at < data.size(); at += sizeof piece) {
      const int64_t read = storage.ReadStream(stream, at, piece, sizeof piece);
      ASSERT_GT(read, 0) << at;
      forward.append(piece, static_cast<size_t>(read));
    }
    EXPECT_EQ(forward, data);
    std::string backward(data.size(), '\0');
    // Going backwards keeps the reader from relying on rising offsets. The last piece is the 277
    // bytes at the start of the stream.
    for (uint64_t end = data.size(); end > 0;) {
      const uint64_t at = end >= 1000 ? end - 1000 : 0;
      ASSERT_EQ(storage.ReadStream(stream, at, backward.data() + at, static_cast<int64_t>(end - at)),
                static_cast<int64_t>(end - at));
      end = at;
    }
    EXPECT_EQ(backward, data);
    // After the full read and both passes in pieces, the total is still one step per sector, so
    // the chain has to be remembered between calls.
    EXPECT_EQ(storage.LinksFollowed() - linksAtOpen, sectors);
  }
}

TEST(CompoundFileCorpus, WordFilesOpenAndDamagedOnesFailCleanly) {
  QUILLORA_NEEDS_CORPUS();
  int opened = 0, withWordStream = 0;
  for (const char* folder : {"doc", "bad"}) {
    for (const auto& item : fs::directory_iterator(testsupport::CorpusDir() / folder)) {
      const std::string bytes = testsupport::ReadFileBytes(item.path());
      // Files in these folders that are no compound files are passed over, and so are those too
      // short for the signature.
      if (!HasCompoundFileSignature(bytes.data(), static_cast<int64_t>(bytes.size()))) continue;
      TFakeFileService service;
      service.AddFile("/f", bytes);
      TFileOpenResult file = service.OpenReadOnly("/f");
      TCompoundFile storage(*file.File);
      if (!storage.Open()) {
        // Only a file from the "bad" folder may fail to open.
        EXPECT_NE(std::string(folder), "doc") << item.path();
        continue;
      }
      ++opened;
      const int word = storage.FindStream(u"WordDocument");
      if (word < 0) continue;
      ++withWordStream;
      char fib[1536];
      // A short read is fine, but once the stream is found in a file that opened, reading its
      // start must not fail, in either folder.
      EXPECT_GE(storage.ReadStream(word, 0, fib, sizeof fib), 0) << item.path();
    }
  }
  // Without these floors a folder with few or no usable files would pass unnoticed.
  EXPECT_GT(opened, 100);
  EXPECT_GT(withWordStream, 100);
}

}  // namespace
