#include <gtest/gtest.h>

#include <string>

#include "formats/ZipArchive.h"
#include "platform/FakeFileService.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "support/ZipBuilder.h"

namespace fs = std::filesystem;
using testsupport::TZipBuilder;

namespace {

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
  ASSERT_TRUE(zip.Extract(zip.Find("empty"), out, 10));
  EXPECT_EQ(out, "");
  EXPECT_EQ(zip.Find("Mimetype"), -1);  // entry names are exact
  EXPECT_FALSE(zip.Extract(-1, out, 10));
  // The caller's limit holds before anything is inflated.
  EXPECT_FALSE(zip.Extract(zip.Find("content.xml"), out, 9999));
}

TEST(ZipArchive, DamagedPackagesFailCleanly) {
  const std::string good = SamplePackage();
  const size_t directory = good.rfind("PK\x01\x02", std::string::npos);  // last central record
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
    for (int i = 0; i < zip.EntryCount(); ++i) all = zip.Extract(i, out, 1 << 20) && all;
    EXPECT_FALSE(all) << c.Name;  // the damaged entry fails its checks
  }
}

TEST(ZipArchive, MoreOutputThanDeclaredIsRefused) {
  TZipBuilder builder;
  builder.Add("big", std::string(100000, 'a'));
  std::string bytes = builder.Build();
  // Declare a smaller size in the central record: inflating must stop there.
  const size_t central = bytes.rfind("PK\x01\x02");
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
      for (int i = 0; i < zip.EntryCount() && i < 50; ++i) zip.Extract(i, out, 1 << 22);
    }
  }
  EXPECT_GT(docx, 200);
}

}  // namespace
