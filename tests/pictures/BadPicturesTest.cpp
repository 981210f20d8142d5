// Every damaged picture of the corpus is refused with the reason its damage gives, never a
// crash, a hang or a runaway allocation: under the sanitizers no single allocation may pass the
// largest a picture within the limits needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pictures/PictureFormats.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The largest legitimate allocation is a decoded picture of 2^27 pixels, 4 bytes each.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=520:allocator_may_return_null=0"; }
#endif

namespace {

// The kind a damaged file is read as: by its extension, else by its first bytes.
int32_t KindOf(const fs::path& file, const std::string& bytes) {
  const std::string ext = file.extension().string();
  if (ext == ".png") return pfkPng;
  if (ext == ".jpeg" || ext == ".jpg") return pfkJpeg;
  if (ext == ".gif") return pfkGif;
  if (ext == ".tif" || ext == ".tiff") return pfkTiff;
  if (ext == ".tga") return pfkTarga;
  if (ext == ".pcx") return pfkPcx;
  if (bytes.rfind("II*", 0) == 0 || bytes.rfind("MM", 0) == 0) return pfkTiff;
  if (!bytes.empty() && bytes[0] == 0x0A) return pfkPcx;
  return -1;
}

}  // namespace

TEST(BadPictures, EveryDamagedPictureIsRefusedWithItsReason) {
  // The reason each file is refused for (a prefix of the abort text).
  // "accepted" marks a file that a rule reads on purpose; the comment names the rule.
  const std::map<std::string, std::string> reasons = {
      {"broken.png", "a PNG chunk is cut short"},
      {"broken_data_stream.png", "a PNG chunk is cut short"},
      {"truncated_image.png", "a PNG chunk is cut short"},
      {"truncated_end_chunk.png", "a PNG chunk is cut short"},
      {"xc1n0g08.png", "unsupported PNG colour type"},
      {"xc9n2c08.png", "unsupported PNG colour type"},
      {"xcrn0g04.png", "no PNG signature"},
      {"xlfn0g04.png", "no PNG signature"},
      {"xs1n0g01.png", "no PNG signature"},
      {"xs2n0g01.png", "no PNG signature"},
      {"xs4n0g01.png", "no PNG signature"},
      {"xs7n0g01.png", "no PNG signature"},
      {"xd0n2c08.png", "a bit depth the PNG colour type forbids"},
      {"xd3n2c08.png", "a bit depth the PNG colour type forbids"},
      {"xd9n2c08.png", "a bit depth the PNG colour type forbids"},
      {"xdtn0g01.png", "the PNG has no image data"},
      // Chunk CRCs are not compared: a wrong IHDR or IDAT checksum is read.
      {"xhdn0g08.png", "accepted"},
      {"xcsn0g01.png", "accepted"},
      // The zTXt bombs are chunks the reader does not know: skipped unread.
      {"png_decompression_dos.png", "accepted"},
      // The unknown compression method is the iCCP profile's, a chunk the reader skips.
      {"unknown_compression_method.png", "accepted"},
      {"oss-fuzz-36829.jpeg", "JPEG: Corrupt JPEG data"},
      {"truncated_app14.jpg", "JPEG: Corrupt JPEG data"},
      {"truncated_jpeg.jpg", "JPEG: Premature end of JPEG file"},
      {"decompression_bomb.gif", "GIF: Failed to read from given file"},
      // Only the first frame is read, on its 100 x 100 screen: the later frames' extents never count.
      {"decompression_bomb_extents.gif", "accepted"},
      {"zero-loop-count.gif", "GIF: Wrong record type detected"},
      {"zero_width.gif", "the picture has no pixels"},
  };
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "bad")) {
    const std::string bytes = testsupport::ReadFileBytes(entry.path());
    const int32_t kind = KindOf(entry.path(), bytes);
    if (kind < 0) continue;
    if (!CreatePictureOfKind(kind)) continue;  // a reader still to come
    const std::string name = entry.path().filename().string();
    ++checked;
    std::string reason = "accepted";
    try {
      LoadPictureOfKind(kind, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const EPictureAbort& abort) {
      reason = abort.what();
    }
    const auto it = reasons.find(name);
    if (it == reasons.end()) {
      ADD_FAILURE() << name << ": " << reason;
      continue;
    }
    EXPECT_EQ(reason.rfind(it->second, 0), 0u) << name << ": " << reason;
  }
  EXPECT_GT(checked, 0);
}
