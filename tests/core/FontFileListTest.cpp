/*
 * Builds the font file list from a mix of usable, damaged and missing files and checks what ends
 * up in its two linked lists. A family entry carries the index of a file entry, and the file entry
 * carries its style number, so a lookup goes from name to index to file and style. Every family
 * must end up with styles 0 to 3, with present files standing in for absent styles. The test reads
 * real fonts from the system's font folder.
 */
#include <gtest/gtest.h>

#include "core/FontFileList.h"
#include "core/StringList.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";

// The object slot of a list entry holds a plain number cast to a pointer, so it must never be
// followed.
intptr_t Value(const TStringList& list, int index) { return reinterpret_cast<intptr_t>(list.Object(index)); }

// The (file name, style) pairs listed for a family, in list order.
std::vector<std::pair<std::string, int>> EntriesOf(const TStringList& families, const TStringList& files,
                                                   const std::string& family) {
  std::vector<std::pair<std::string, int>> entries;
  for (int i = 0; i < families.Count(); ++i)
    if (families[i] == family) {
      const int entry = static_cast<int>(Value(families, i));
      entries.push_back({fs::path(files[entry]).filename().string(), static_cast<int>(Value(files, entry))});
    }
  // Ordered by style, so the expected pairs can be written from 0 to 3 whatever order the lists
  // have.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return entries;
}

}  // namespace

TEST(FontFileList, StylesFromTheFilesAndMissingStylesFilledIn) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "garbage.ttf", std::string(100, 'x'));
  // The length is given because of the zero bytes. The data begins like a TrueType file and breaks
  // off inside its header.
  testsupport::WriteFileBytes(dir / "short.ttf", std::string("\0\1\0\0\0", 5));
  // A collection: the bold mono face (table offsets moved past the collection header) and a
  // second offset that points beyond the file.
  std::string bold = testsupport::ReadFileBytes(kLiberation / "LiberationMono-Bold.ttf");
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
  };
  // Tag, version, face count and two face offsets, 4 bytes each.
  const uint32_t headerSize = 20;
  const int tables = (static_cast<uint8_t>(bold[4]) << 8) | static_cast<uint8_t>(bold[5]);
  for (int i = 0; i < tables; ++i) {
    // The table records start at byte 12, are 16 bytes long and hold their offset at byte 8: the
    // first is at 20, the next at 36.
    const size_t at = 12 + 16 * i + 8;
    uint32_t offset = 0;
    for (int b = 0; b < 4; ++b) offset = (offset << 8) | static_cast<uint8_t>(bold[at + b]);
    // Table offsets count from the start of the file, so each grows by the 20 bytes put in front.
    bold.replace(at, 4, be32(offset + headerSize));
  }
  // The second face offset lies far past the end; the reader has to drop that face and still keep
  // the first.
  testsupport::WriteFileBytes(dir / "mono.ttc", "ttcf" + be32(0x00010000) + be32(2) + be32(headerSize) + be32(0xFFFFFF00u) + bold);

  TStringList families, files;
  BuildFontFileList({kLiberation / "LiberationSans-Regular.ttf", kLiberation / "LiberationSans-Bold.ttf",
                     kLiberation / "LiberationSerif-Italic.ttf", dir / "garbage.ttf", dir / "short.ttf",
                     dir / "mono.ttc", dir / "missing.ttf", dir.Path()},
                    families, files);
  using E = std::vector<std::pair<std::string, int>>;
  // Regular stands in for both missing styles, even for 3, although a bold file is there.
  EXPECT_EQ(EntriesOf(families, files, "Liberation Sans"),
            (E{{"LiberationSans-Regular.ttf", 0}, {"LiberationSans-Bold.ttf", 1},
               {"LiberationSans-Regular.ttf", 2}, {"LiberationSans-Regular.ttf", 3}}));
  // Only italic present: it stands in for the other three.
  EXPECT_EQ(EntriesOf(families, files, "Liberation Serif"),
            (E{{"LiberationSerif-Italic.ttf", 0}, {"LiberationSerif-Italic.ttf", 1},
               {"LiberationSerif-Italic.ttf", 2}, {"LiberationSerif-Italic.ttf", 3}}));
  EXPECT_EQ(EntriesOf(families, files, "Liberation Mono"),
            (E{{"mono.ttc", 0}, {"mono.ttc", 1}, {"mono.ttc", 2}, {"mono.ttc", 3}}));
  // The entry read from the file (the first one made) is the bold face; the rest are filled in.
  int firstMono = files.Count();
  // Starts from a value no index can reach; the lowest index found is the entry that was made
  // first.
  for (int i = 0; i < families.Count(); ++i)
    if (families[i] == "Liberation Mono") firstMono = std::min(firstMono, static_cast<int>(Value(families, i)));
  EXPECT_EQ(Value(files, firstMono), 1);
  // Three families with four styles each; the damaged and missing files and the folder add
  // nothing.
  EXPECT_EQ(families.Count(), 12);
  EXPECT_EQ(files.Count(), 12);
  // The families are in name order while the file entries are not bound to it, which is why they
  // are linked by index and not by position.
  for (int i = 1; i < families.Count(); ++i) EXPECT_LE(families[i - 1], families[i]);
}
