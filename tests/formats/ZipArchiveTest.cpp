/*
 * Builds small zip packages in memory, damages some at fixed byte offsets, and checks what the
 * archive reader opens, extracts and refuses. The bytes go through a fake file service, so the
 * reader works on an ordinary open file. Each test opens the archive first, then looks entries up
 * by name or index and extracts them whole or through a sink that takes pieces. A last test runs
 * the same calls over a folder of real packages.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/ZipArchive.h"
#include "platform/FakeFileService.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "support/ZipBuilder.h"

namespace fs = std::filesystem;
using testsupport::TZipBuilder;

namespace {

// Must outlive an archive built on File(), since that reference points into this object. FOpened
// is declared after FService and so is destroyed before it.
class TOpenedBytes {
public:
  explicit TOpenedBytes(const std::string& bytes) {
    FService.AddFile("/zip", bytes);
    FOpened = FService.OpenReadOnly("/zip");
  }
  TOpenFile& File() { return *FOpened.File; }

private:
  TFakeFileService FService;
  TFileOpenResult FOpened;
};

std::string SamplePackage() {
  TZipBuilder zip;
  // Stored and first on purpose: its data starts after a 30-byte local header and the 8-letter
  // name, which is where the damage test flips a byte, at 30 + 8 + 3.
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  zip.Add("content.xml", std::string(10000, 'x') + "<end/>");
  zip.Add("empty", "");
  return zip.Build();
}

TEST(ZipArchive, ExtractsStoredAndDeflatedEntries) {
  TOpenedBytes bytes(SamplePackage());
  TZipArchive zip(bytes.File());
  ASSERT_TRUE(zip.Open());
  EXPECT_EQ(zip.EntryCount(), 3);
  std::string out;
  ASSERT_TRUE(zip.Extract(zip.Find("mimetype"), out, 1000));
  EXPECT_EQ(out, "application/vnd.oasis.opendocument.text");
  ASSERT_TRUE(zip.Extract(zip.Find("content.xml"), out, 1 << 20));
  EXPECT_EQ(out, std::string(10000, 'x') + "<end/>");
  // The string still holds the 10006 bytes of content.xml, so this also shows that an empty entry
  // replaces earlier output.
  ASSERT_TRUE(zip.Extract(zip.Find("empty"), out, 10));
  EXPECT_EQ(out, "");
  EXPECT_EQ(zip.Find("Mimetype"), -1);  // entry names are exact
  EXPECT_FALSE(zip.Extract(-1, out, 10));
  // The caller's limit holds before anything is inflated.
  EXPECT_FALSE(zip.Extract(zip.Find("content.xml"), out, 9999));
}

TEST(ZipArchive, DamagedPackagesFailCleanly) {
  const std::string good = SamplePackage();
  // Entries are listed in the order added, so this is the record of "empty". Its bytes 42 to 45
  // hold the local header offset, low byte first; 0x70 in the last one points far past the file.
  const size_t directory = good.rfind("PK\x01\x02", std::string::npos);  // last central record
  // The end record takes 22 bytes when the archive has no comment. Bytes 10 and 11 are the entry
  // count, which becomes 0x7fff = 32767, and byte 19 is the top byte of the directory's offset.
  const size_t end = good.size() - 22;
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Opens;
  } cases[] = {
      {"no end record", good.substr(0, good.size() - 22), false},
      {"truncated", good.substr(0, good.size() / 2), false},
      {"empty", "", false},
      {"count beyond the directory", [&] { std::string b = good; b[end + 10] = '\xff'; b[end + 11] = '\x7f'; return b; }(), false},
      {"directory outside", [&] { std::string b = good; b[end + 19] = '\x70'; return b; }(), false},
      {"entry offset outside", [&] { std::string b = good; b[directory + 45] = '\x70'; return b; }(), true},
      {"stored byte changed", [&] { std::string b = good; b[30 + 8 + 3] ^= 1; return b; }(), true},
  };
  for (const TCase& c : cases) {
    TOpenedBytes bytes(c.Bytes);
    TZipArchive zip(bytes.File());
    EXPECT_EQ(zip.Open(), c.Opens) << c.Name;
    if (!c.Opens) continue;
    std::string out;
    bool all = true;
    // Extract stands left of && so that it runs for the remaining entries even after one has
    // failed.
    for (int i = 0; i < zip.EntryCount(); ++i) all = zip.Extract(i, out, 1 << 20) && all;
    EXPECT_FALSE(all) << c.Name;  // the damaged entry fails its checks
  }
}

// Piece by piece: the same bytes as whole in pieces of at most 256 KiB, the same verdict on damage
// (a changed byte, more output than declared), and a sink that stops is given nothing more.
TEST(ZipArchive, ExtractsPieceByPieceAsWhole) {
  std::string large;
  // The multiplier scatters the numbers so the text does not deflate to almost nothing. About
  // 63000 turns are needed, so the product stays near 500 million and fits an int.
  for (int i = 0; large.size() < 1000000; ++i) large += "<w:p>" + std::to_string(i * 7919 % 100003) + "</w:p>";
  TZipBuilder builder;
  builder.Add("large", large);
  builder.Add("stored", std::string(300000, 's'), false);
  builder.Add("empty", "");
  const std::string good = builder.Build();
  TOpenedBytes opened(good);
  TZipArchive zip(opened.File());
  ASSERT_TRUE(zip.Open());
  for (const char* name : {"large", "stored", "empty"}) {
    std::string whole, pieces;
    size_t count = 0;
    ASSERT_TRUE(zip.Extract(zip.Find(name), whole, 1 << 22)) << name;
    ASSERT_TRUE(zip.ExtractPieces(zip.Find(name), 1 << 22, [&](std::string_view piece) {
      EXPECT_LE(piece.size(), 256u * 1024);
      EXPECT_FALSE(piece.empty());
      pieces.append(piece);
      ++count;
      return true;
    })) << name;
    EXPECT_EQ(pieces, whole) << name;
    // At least 1000000 bytes in pieces of at most 262144 makes four pieces or more.
    if (std::string(name) == "large") {
      EXPECT_GE(count, 4u);
    }
  }
  size_t given = 0;
  // The sink returns true for the first piece and false for the second, so the count must stay at
  // 2.
  EXPECT_FALSE(zip.ExtractPieces(zip.Find("large"), 1 << 22, [&](std::string_view) { return ++given < 2; }));
  EXPECT_EQ(given, 2u);
  EXPECT_FALSE(zip.ExtractPieces(zip.Find("large"), 1000, [](std::string_view) { return true; }));
  EXPECT_FALSE(zip.ExtractPieces(-1, 1000, [](std::string_view) { return true; }));

  // A changed byte of the stored entry: every piece is given, and the checksum refuses it at the end.
  std::string damaged = good;
  // Stored data appears verbatim in the package, so a run of the letter finds its start. Offset
  // 299000 lies beyond the first 256 KiB, so the damage cannot be in the first piece.
  const size_t at = damaged.find(std::string(1000, 's'));
  ASSERT_NE(at, std::string::npos);
  damaged[at + 299000] = 't';
  TOpenedBytes damagedFile(damaged);
  TZipArchive damagedZip(damagedFile.File());
  ASSERT_TRUE(damagedZip.Open());
  std::string whole;
  EXPECT_FALSE(damagedZip.Extract(damagedZip.Find("stored"), whole, 1 << 22));
  EXPECT_FALSE(damagedZip.ExtractPieces(damagedZip.Find("stored"), 1 << 22, [](std::string_view) { return true; }));
}

TEST(ZipArchive, MoreOutputThanDeclaredIsRefused) {
  TZipBuilder builder;
  builder.Add("big", std::string(100000, 'a'));
  std::string bytes = builder.Build();
  // Declare a smaller size in the central record: inflating must stop there.
  const size_t central = bytes.rfind("PK\x01\x02");
  // Bytes 24 to 27 hold the uncompressed size, low byte first: 100000 becomes 10.
  bytes[central + 24] = 10;
  bytes[central + 25] = 0;
  bytes[central + 26] = 0;
  bytes[central + 27] = 0;
  TOpenedBytes opened(bytes);
  TZipArchive zip(opened.File());
  ASSERT_TRUE(zip.Open());
  std::string out;
  EXPECT_FALSE(zip.Extract(0, out, 1 << 20));
  EXPECT_TRUE(out.empty());
  size_t given = 0;
  EXPECT_FALSE(zip.ExtractPieces(0, 1 << 20, [&](std::string_view piece) {
    given += piece.size();
    return true;
  }));
  // Pieces may reach the sink before the refusal, but never more than the declared 10 bytes.
  EXPECT_LE(given, 10u);
}

TEST(ZipArchiveCorpus, PackagesOpenAndDamagedOnesFailCleanly) {
  QUILLORA_NEEDS_CORPUS();
  int docx = 0;
  for (const char* folder : {"docx", "odt", "epub", "bad"}) {
    for (const auto& item : fs::directory_iterator(testsupport::CorpusDir() / folder)) {
      const std::string bytes = testsupport::ReadFileBytes(item.path());
      TOpenedBytes opened(bytes);
      TZipArchive zip(opened.File());
      if (!zip.Open()) continue;
      std::string out;
      const int types = zip.Find("[Content_Types].xml");
      if (std::string(folder) == "docx" && types >= 0 && zip.Extract(types, out, 1 << 20)) ++docx;
      // Results are ignored because damaged entries may fail; the calls only have to return. Fifty
      // entries and 4 MiB each bound the work.
      for (int i = 0; i < zip.EntryCount() && i < 50; ++i) zip.Extract(i, out, 1 << 22);
    }
  }
  // Packages that do not open are skipped above, so this count keeps the test from passing when
  // the reader refuses everything.
  EXPECT_GT(docx, 200);
}

}  // namespace
