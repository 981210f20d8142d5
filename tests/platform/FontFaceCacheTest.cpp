#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FontFaceCache.h"
#include "platform/FontSystem.h"
#include "support/RenamedFont.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const char kSansFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

TFaceInfo SampleFace() {
  TFaceInfo face;
  face.File = "/fonts/Sample Sans.ttf";
  face.Index = 2;
  face.Family = "Sample Sans";
  face.FcFamilies = {"Sample Sans", "Sample"};
  face.WeightClass = 700;
  face.Italic = true;
  face.Symbol = false;
  face.Revision = 0x00021000;
  face.PitchAndFamily = 0x22;
  face.Charsets = {0, 238, 204};
  face.FileTime = 1700000000123456789;
  face.FileSize = 410712;
  return face;
}

bool Lists(TFontSystem& system, const std::string& family) {
  for (const TFontFamilyInfo& info : system.EnumerateFamilies())
    if (info.Name == family) return true;
  return false;
}

}  // namespace

TEST(FontFaceCache, EntriesReadBackAsWritten) {
  const TFaceInfo face = SampleFace();
  TFaceInfo tabbed = face;
  tabbed.Family = "Tab\tbed";
  TFaceInfo broken = face;
  broken.File = "/fonts/new\nline.ttf";
  TFaceInfo relative = face;
  relative.File = "fonts/Relative.ttf";
  const std::vector<TFaceInfo> read = ParseFontFaceCache(FormatFontFaceCache({&face, &tabbed, &broken, &relative}));
  // Only the entry that fits on a line of its own with a full path is written.
  ASSERT_EQ(read.size(), 1u);
  const TFaceInfo& back = read[0];
  EXPECT_EQ(back.File, face.File);
  EXPECT_EQ(back.Index, face.Index);
  EXPECT_EQ(back.Family, face.Family);
  EXPECT_TRUE(back.FcFamilies.empty());  // fontconfig names them at each scan
  EXPECT_EQ(back.WeightClass, face.WeightClass);
  EXPECT_EQ(back.Italic, face.Italic);
  EXPECT_EQ(back.Symbol, face.Symbol);
  EXPECT_EQ(back.Revision, face.Revision);
  EXPECT_EQ(back.PitchAndFamily, face.PitchAndFamily);
  EXPECT_EQ(back.Charsets, face.Charsets);
  EXPECT_EQ(back.FileTime, face.FileTime);
  EXPECT_EQ(back.FileSize, face.FileSize);
}

TEST(FontFaceCache, DamagedLinesAreLeftOut) {
  const TFaceInfo face = SampleFace();
  const std::string text = FormatFontFaceCache({&face});
  const std::string header = text.substr(0, text.find('\n') + 1);
  const std::string good = text.substr(header.size());
  auto field = [&](int index, const std::string& value) {
    std::string line = good;
    size_t start = 0;
    for (int i = 0; i < index; ++i) start = line.find('\t', start) + 1;
    const size_t end = line.find_first_of("\t\n", start);
    return line.replace(start, end - start, value);
  };
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"another kind of entry", field(0, "font")},
      {"an index that is not a number", field(2, "two")},
      {"a negative index", field(2, "-1")},
      {"a time with trailing letters", field(3, "17x")},
      {"a size beyond 64 bits", field(4, "99999999999999999999999")},
      {"a weight of 0", field(6, "0")},
      {"a weight above 1000", field(6, "1001")},
      {"italic neither 0 nor 1", field(7, "2")},
      {"a pitch above 255", field(9, "256")},
      {"no charsets", field(10, "")},
      {"a charset above 255", field(10, "0,300")},
      {"an empty charset", field(10, "0,,204")},
      {"a field too many", field(11, "Sample\tSans")},
      {"a family with a NUL", field(11, std::string("Sample\0Sans", 11))},
      {"a file with a carriage return", field(1, "/fonts/Sample\rSans.ttf")},
      {"a field too few", good.substr(0, good.rfind('\t')) + "\n"},
      {"an empty line", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TFaceInfo> read = ParseFontFaceCache(header + c.line + good);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Family, "Sample Sans");
  }
  // A last line cut short, another program's file, or one of an older layout: nothing of them.
  EXPECT_EQ(ParseFontFaceCache(header + good + good.substr(0, good.size() - 1)).size(), 1u);
  EXPECT_TRUE(ParseFontFaceCache(good + good).empty());
  EXPECT_TRUE(ParseFontFaceCache("quillora font faces 0\n" + good).empty());
  EXPECT_TRUE(ParseFontFaceCache("").empty());
}

// The second font system takes a face's names from the cache the first one wrote, without
// reading the face; a file that changed is read again.
TEST(FontFaceCache, TheFontSystemReadsOnlyFacesThatChangedSinceTheLastRun) {
  testsupport::TempDir dir;
  const fs::path font = dir / "Renamed.ttf";
  testsupport::WriteFileBytes(font, testsupport::RenamedFontCopy(kSansFile, 'z'));
  {
    auto first = CreateFontconfigFontSystem(kAnsiCharset);
    ASSERT_TRUE(first->AddPrivateFontFile(font));
    ASSERT_TRUE(Lists(*first, "Liberation Sanz"));
    // The system's own faces are kept too.
    EXPECT_TRUE(Lists(*first, "Liberation Sans"));
  }
  std::vector<TFaceInfo> cached = ReadFontFaceCache(FontFaceCacheFile());
  ASSERT_GT(cached.size(), 1u);
  bool sans = false;
  for (const TFaceInfo& face : cached) sans |= face.File == kSansFile && face.Family == "Liberation Sans";
  EXPECT_TRUE(sans);
  // The entry of the copy names another family: a system that used it without reading the
  // face lists that name.
  std::vector<const TFaceInfo*> edited;
  for (TFaceInfo& face : cached) {
    if (face.File == font.string()) face.Family = "Cached Family";
    edited.push_back(&face);
  }
  ASSERT_TRUE(WriteFontFaceCache(FontFaceCacheFile(), edited));
  {
    auto second = CreateFontconfigFontSystem(kAnsiCharset);
    ASSERT_TRUE(second->AddPrivateFontFile(font));
    EXPECT_TRUE(Lists(*second, "Cached Family"));
    EXPECT_FALSE(Lists(*second, "Liberation Sanz"));
  }
  // The same size, another time: read again.
  testsupport::WriteFileBytes(font, testsupport::RenamedFontCopy(kSansFile, 'y'));
  fs::last_write_time(font, fs::last_write_time(font) + std::chrono::seconds(2));
  {
    auto third = CreateFontconfigFontSystem(kAnsiCharset);
    ASSERT_TRUE(third->AddPrivateFontFile(font));
    EXPECT_TRUE(Lists(*third, "Liberation Sany"));
    EXPECT_FALSE(Lists(*third, "Cached Family"));
  }
  // A cache that cannot be read is no cache: the faces are read.
  testsupport::WriteFileBytes(FontFaceCacheFile(), "not a cache\n");
  auto fourth = CreateFontconfigFontSystem(kAnsiCharset);
  ASSERT_TRUE(fourth->AddPrivateFontFile(font));
  EXPECT_TRUE(Lists(*fourth, "Liberation Sany"));
}
