/*
 * Checks the compound file writer by building files from sets of streams and reading them back
 * through the reader, then by looking at the raw bytes for what the reader does not prove: header
 * fields, the number of DIFAT sectors and the shape of the directory tree. One parameterised test
 * runs over a table of stream sets, picked for sizes around the mini stream cut-off and for
 * different numbers of tree nodes. Smaller tests cover the name order that the tree depends on and
 * the identity of streams asked for twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/CompoundFile.h"
#include "formats/CompoundFileWriter.h"
#include "platform/ByteOrder.h"
#include "platform/FakeFileService.h"

namespace {

std::vector<uint8_t> Bytes(size_t size, int seed) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i * 13 + seed) & 0xFF);
  return data;
}

struct TWriterStream {
  std::u16string Name;
  size_t Size;
};

struct TWriterCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only characters
  // GoogleTest accepts in names.
  const char* Name;
  std::vector<TWriterStream> Streams;
};

// Checks the red-black rules and the name order of a storage's children, and returns the
// black height (-1 when a rule is broken).
int CheckTree(const std::vector<uint8_t>& file, uint32_t dirSector, int32_t node, bool parentRed,
              std::vector<std::u16string>& inOrder) {
  // A missing child counts as a black leaf, so an entry without children has equal heights on both
  // sides.
  if (node < 0) return 1;
  // The header takes up the first 512 bytes, so sector n starts at 512 * (n + 1). Entries are 128
  // bytes long and the directory's sectors are taken to follow one another in the file.
  const uint8_t* e = file.data() + 512 * (dirSector + 1) + 128 * node;
  const bool red = e[67] == 0;
  // A red node must not have a red parent.
  if (red && parentRed) return -1;
  const auto link = [](uint32_t v) { return v == 0xFFFFFFFF ? -1 : static_cast<int32_t>(v); };
  const int left = CheckTree(file, dirSector, link(ReadLE32(e + 68)), red, inOrder);
  std::u16string name;
  // The stored length counts bytes and includes the closing zero: "Data" has 10, and 10 / 2 - 1
  // gives 4 characters.
  for (int c = 0; c < ReadLE16(e + 64) / 2 - 1; ++c) name += static_cast<char16_t>(ReadLE16(e + 2 * c));
  inOrder.push_back(name);
  const int right = CheckTree(file, dirSector, link(ReadLE32(e + 72)), red, inOrder);
  // Both sides must have the same black height; a -1 from below is passed up to the top.
  if (left < 0 || right < 0 || left != right) return -1;
  return left + (red ? 0 : 1);
}

class CompoundFileWriterTest : public ::testing::TestWithParam<TWriterCase> {};

TEST_P(CompoundFileWriterTest, ReadsBackThroughTheReader) {
  const TWriterCase& c = GetParam();
  TCompoundFileWriter writer;
  std::vector<std::vector<uint8_t>> expected;
  for (size_t i = 0; i < c.Streams.size(); ++i) {
    expected.push_back(Bytes(c.Streams[i].Size, static_cast<int>(i) + 1));
    // Stream hands out a reference to the stream's bytes, so the assignment sets its content.
    writer.Stream(c.Streams[i].Name) = expected.back();
  }
  const std::vector<uint8_t> file = writer.Build();
  ASSERT_EQ(file.size() % 512, 0u);

  TFakeFileService service;
  service.AddFile("/file.doc", std::string(file.begin(), file.end()));
  TFileOpenResult opened = service.OpenReadOnly("/file.doc");
  ASSERT_TRUE(opened.File);
  TCompoundFile storage(*opened.File);
  ASSERT_TRUE(storage.Open());
  for (size_t i = 0; i < c.Streams.size(); ++i) {
    const int entry = storage.FindStream(c.Streams[i].Name);
    ASSERT_GE(entry, 0) << i;
    EXPECT_EQ(storage.Entry(entry).Size, c.Streams[i].Size);
    // Ten bytes more than the stream holds are asked for, so a read that runs past its end shows
    // in the count.
    std::vector<uint8_t> back(c.Streams[i].Size + 10);
    const int64_t read = storage.ReadStream(entry, 0, back.data(), static_cast<int64_t>(back.size()));
    ASSERT_EQ(read, static_cast<int64_t>(c.Streams[i].Size)) << i;
    back.resize(static_cast<size_t>(read));
    EXPECT_TRUE(back == expected[i]) << "stream " << i;
  }

  // The header: version 3, 512-byte sectors, mini cut-off 4096.
  EXPECT_EQ(ReadLE16(file.data() + 0x1A), 3);
  EXPECT_EQ(ReadLE16(file.data() + 0x1E), 9);
  EXPECT_EQ(ReadLE32(file.data() + 0x38), 4096u);
  const uint32_t fatSectors = ReadLE32(file.data() + 0x2C);
  const uint32_t difatSectors = ReadLE32(file.data() + 0x48);
  // The header lists 109 FAT sectors and each DIFAT sector 127 more, its last slot being the link
  // to the next. The division rounds up: 110 FAT sectors need one DIFAT sector, 236 still one and
  // 237 two.
  EXPECT_EQ(difatSectors, fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0u);

  // The directory tree: red-black and in name order.
  const uint32_t dirSector = ReadLE32(file.data() + 0x30);
  const uint8_t* root = file.data() + 512 * (dirSector + 1);
  EXPECT_EQ(root[66], 5);
  const uint32_t child = ReadLE32(root + 76);
  std::vector<std::u16string> inOrder;
  // A file without streams has no tree, and inOrder stays empty to match.
  if (child != 0xFFFFFFFF) {
    EXPECT_EQ(file[512 * (dirSector + 1) + 128 * child + 67], 1) << "the tree's root is black";
    EXPECT_GT(CheckTree(file, dirSector, static_cast<int32_t>(child), false, inOrder), 0);
  }
  // The walk must reach every stream, which a lost sibling link would prevent.
  ASSERT_EQ(inOrder.size(), c.Streams.size());
  for (size_t i = 1; i < inOrder.size(); ++i)
    EXPECT_LT(TCompoundFileWriter::CompareNames(inOrder[i - 1], inOrder[i]), 0) << i;
}

// Names run "sA", "sxB" up to "sxxxxE" and then "sF", so both length and letter decide the order.
// Sizes grow by 300 from 0: with 20 streams, those from index 14 on (4200 bytes) are past the mini
// cut-off and the earlier ones below it.
std::vector<TWriterStream> ManyStreams(int count) {
  std::vector<TWriterStream> streams;
  for (int i = 0; i < count; ++i) {
    std::u16string name = u"s";
    for (int k = 0; k < i % 5; ++k) name += u'x';
    name += static_cast<char16_t>(u'A' + i);
    streams.push_back({name, static_cast<size_t>(i * 300)});
  }
  return streams;
}

const TWriterCase kWriterCases[] = {
    {"NoStreams", {}},
    {"OneEmptyStream", {{u"WordDocument", 0}}},
    {"SmallAndLarge", {{u"WordDocument", 5000}, {u"1Table", 700}, {u"\x05SummaryInformation", 180}}},
    {"AtTheMiniCutoff", {{u"under", 4095}, {u"at", 4096}, {u"over", 4097}}},
    {"WholeSectors", {{u"a", 512 * 9}, {u"b", 64}, {u"c", 128}}},
    {"ThreeStreamsOfWordFiles", {{u"WordDocument", 9000}, {u"1Table", 4500}, {u"Data", 20}}},
    {"TwoStreams", {{u"b", 10}, {u"a", 10}}},
    {"TwentyStreams", ManyStreams(20)},
    {"SevenStreams", ManyStreams(7)},
    // 109 FAT sectors cover about 6.8 MB; this one needs DIFAT sectors.
    {"PastTheHeaderDifat", {{u"WordDocument", 7'500'000}, {u"1Table", 3000}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompoundFileWriterTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CompoundFileWriterNames, OrderShorterFirstThenUpperCase) {
  const struct {
    std::u16string A, B;
    int Expected;
  } cases[] = {
      {u"Data", u"1Table", -1},          // shorter first
      {u"1Table", u"Data", 1},
      {u"abc", u"ABD", -1},              // case is ignored
      {u"abc", u"ABC", 0},
      {u"WordDocument", u"worddocument", 0},
      {u"_", u"a", 1},                   // '_' (0x5F) sorts after 'A' (0x41) once 'a' is upper-cased
  };
  // The values are compared exactly, so CompareNames has to give -1, 0 or 1 and not just a number
  // of the right sign.
  for (const auto& c : cases)
    EXPECT_EQ(TCompoundFileWriter::CompareNames(c.A, c.B), c.Expected);
}

TEST(CompoundFileWriterStreams, AStreamAddedTwiceIsOneStream) {
  TCompoundFileWriter writer;
  std::vector<uint8_t>& first = writer.Stream(u"Data");
  first = {1, 2, 3};
  writer.Stream(u"1Table") = {4};
  EXPECT_TRUE(writer.HasStream(u"DATA"));
  EXPECT_FALSE(writer.HasStream(u"0Table"));
  EXPECT_EQ(writer.Stream(u"data").size(), 3u);  // the same stream, still valid after another was added
  // The same address, not just equal content: a caller may keep the reference while it adds other
  // streams.
  EXPECT_EQ(&writer.Stream(u"Data"), &first);
}

}  // namespace
