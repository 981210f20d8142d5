// Every damaged picture of the corpus is refused with the reason its damage gives, never a
// crash, a hang or a runaway allocation: under the sanitizers no single allocation may pass the
// largest a picture within the limits needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pictures/PictureFormats.h"
#include "support/Fixtures.h"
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
  QUILLORA_NEEDS_CORPUS();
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
      {"01r_00.pcx", "the PCX lines are shorter than the picture is wide"},
      {"bad-color-map.tga", "the picture has no pixels"},
      {"clusterfuzz-testcase-minimized-fuzzer_script_tiff-5026894169374720.tif", "unsupported TIFF compression 7"},
      {"crash-0c7e0e8e11ce787078f00b5b0ca409a167f070e0.tif", "unsupported TIFF compression 7"},
      {"crash-0da013a13571cc8eb457a39fee8db18f8a3c7127.tif", "a TIFF sample layout this reader does not know"},
      {"crash-0e16d3bfb83be87356d026d66919deaefca44dac.tif", "unsupported TIFF compression 7"},
      {"crash-1152ec2d1a1a71395b6f2ce6721c38924d025bf3.tif", "unsupported TIFF compression 7"},
      {"crash-1185209cf7655b5aed8ae5e77784dfdd18ab59e9.tif", "unsupported TIFF compression 7"},
      {"crash-2020-10-test.tif", "a TIFF directory lies beyond the file"},
      {"crash-338516dbd2f0e83caddb8ce256c22db3bd6dc40f.tif", "unsupported TIFF compression 7"},
      {"crash-4f085cc12ece8cde18758d42608bed6a2a2cfb1c.tif", "unsupported TIFF compression 7"},
      {"crash-63b1dffefc8c075ddc606c0a2f5fdc15ece78863.tif", "a TIFF directory lies beyond the file"},
      // A Group 4 fax whose codes go wrong: the CCITT decoders never fail, damaged codes give wrong pixels.
      {"crash-74d2a78403a5a59db1fb0a2b8735ac068a75f6e3.tif", "accepted"},
      {"crash-86214e58da443d2b80820cff9677a38a33dcbbca.tif", "unsupported TIFF compression 7"},
      {"crash-f46f5b2f43c370fe65706c11449f567ecc345e74.tif", "unsupported TIFF compression 7"},
      {"cross_scan_line_truncated.tga", "the Targa pixels is cut short"},
      {"flip-zero-height.tga", "unsupported Targa image type"},
      {"flip-zero-height2.tga", "unsupported Targa image type"},
      {"graydepth-invert-overflow-9f2f479685f84884.tiff", "a TIFF directory lies beyond the file"},
      {"id=000003,sig=06,src=000297,op=havoc,rep=16", "a TIFF directory lies beyond the file"},
      {"id=000004,sig=06,src=000000,op=havoc,rep=2", "a TIFF tag's values lie beyond the file"},
      {"id=000005,sig=06,src=000000,op=havoc,rep=2", "a TIFF tag's values lie beyond the file"},
      {"id=000008,sig=06,src=000324,op=havoc,rep=8", "a TIFF directory lies beyond the file"},
      {"id=000009,sig=06,src=000149,op=havoc,rep=8", "a TIFF directory lies beyond the file"},
      {"id=000012,sig=06,src=000140+000054,op=splice,rep=2", "a TIFF tag's values lie beyond the file"},
      {"id=000015,sig=06,src=000000,op=havoc,rep=4", "a TIFF directory lies beyond the file"},
      {"id=000016,sig=06,src=000000,op=havoc,rep=4", "a TIFF tag's values lie beyond the file"},
      {"id=000016,sig=06,src=000034+000323,op=splice,rep=64", "a TIFF directory lies beyond the file"},
      {"id=000018,sig=06,src=000001,op=havoc,rep=2", "a TIFF directory is cut short"},
      {"id=000018,sig=06,src=000342,op=havoc,rep=4", "a TIFF tag's values lie beyond the file"},
      {"id=000019,sig=06,src=000001,op=havoc,rep=8", "accepted"},
      {"id=000019,sig=06,src=000346+000147,op=splice,rep=4", "a TIFF tag's values lie beyond the file"},
      {"id=000021,sig=06,src=000004,op=havoc,rep=4", "a TIFF tag's values lie beyond the file"},
      {"id=000021,sig=06,src=000036+000170,op=splice,rep=4", "a TIFF directory lies beyond the file"},
      {"id=000023,sig=06,src=000006,op=havoc,rep=8", "a TIFF directory lies beyond the file"},
      {"id=000024,sig=06,src=000006,op=havoc,rep=2", "a TIFF directory lies beyond the file"},
      {"id=000025,sig=06,src=000007,op=havoc,rep=16", "a TIFF tag's values lie beyond the file"},
      {"id=000027,sig=06,src=000348+000170,op=splice,rep=64", "a TIFF directory lies beyond the file"},
      {"id=000029,sig=06,src=000027,op=havoc,rep=8", "a TIFF tag's values lie beyond the file"},
      {"id=000029,src=000556+000125,op=splice,rep=64", "a TIFF directory lies beyond the file"},
      {"id=000030,sig=06,src=000027,op=havoc,rep=16", "a TIFF directory lies beyond the file"},
      {"id=000031,src=000527+000541,op=splice,rep=8", "a TIFF directory lies beyond the file"},
      {"id=000032,sig=06,src=000172,op=havoc,rep=2", "a TIFF tag's values lie beyond the file"},
      {"id=000033,src=000525+000106,op=splice,rep=4", "a TIFF directory lies beyond the file"},
      {"id=000035,sig=06,src=000056,op=havoc,rep=4", "a TIFF directory lies beyond the file"},
      {"id=000036,sig=06,src=000059+000071,op=splice,rep=8", "a TIFF directory lies beyond the file"},
      {"id=000037,sig=06,src=000062,op=havoc,rep=32", "a TIFF tag's values lie beyond the file"},
      {"id=000038,sig=06,src=000036,op=havoc,rep=2", "a TIFF directory lies beyond the file"},
      {"id=000038,sig=06,src=000066,op=havoc,rep=32", "a TIFF directory lies beyond the file"},
      {"id=000040,sig=06,src=000112+000100,op=splice,rep=4", "a TIFF directory lies beyond the file"},
      {"id=000043,sig=06,src=000286,op=havoc,rep=2", "a TIFF tag's values lie beyond the file"},
      {"id=000050,sig=06,src=000322,op=havoc,rep=32", "a TIFF directory lies beyond the file"},
      {"id=000056,sig=06,src=000351+000306,op=splice,rep=64", "a TIFF directory lies beyond the file"},
      {"id=000059,sig=06,src=000363,op=havoc,rep=4", "a TIFF directory lies beyond the file"},
      {"id=000061,sig=06,src=000364,op=havoc,rep=2", "a TIFF directory lies beyond the file"},
      {"id=000063,sig=06,src=000060+000137,op=splice,rep=128", "a TIFF directory lies beyond the file"},
      {"id=000064,sig=06,src=000394,op=havoc,rep=4", "a TIFF tag's values lie beyond the file"},
      {"libtiff_segfault.tif", "a side of the picture is too long"},
      {"oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif", "a TIFF directory is cut short"},
      {"orientation-zero-width.tga", "unsupported Targa image type"},
      {"ossfuzz-4836216264589312.pcx", "unsupported PCX plane count"},
      {"overfull-image.tga", "the Targa pixels is cut short"},
      {"p_8.tga", "the Targa image ID is cut short"},
      {"pcx_overrun.bin", "the PCX lines are shorter than the picture is wide"},
      {"pcx_overrun2.bin", "unsupported PCX plane count"},
      {"sample-get-lzw-stuck.tiff", "a tiled TIFF with separate planes"},
      {"seek_too_large.tif", "not a classic TIFF (BigTIFF or unknown version)"},
      {"sixteen-bit-gray-colormap.tga", "unsupported Targa image type"},
      // An empty colour map before one 32-bit run-length pixel: read as a 1 x 1 true-colour picture.
      {"sixteen-bit-gray-colormap2.tga", "accepted"},
      {"slice-copy-length.tga", "the Targa pixels is cut short"},
      // A StripByteCounts beyond the file: the strip is read to the file's end.
      {"tiff_wrong_bits_per_sample.tiff", "accepted"},
      {"tiff_wrong_bits_per_sample_2.tiff", "the TIFF BitsPerSample values differ"},
      // Four 8-bit samples of RGB with no ExtraSamples tag: RGB with a fourth sample skipped.
      {"tiff_wrong_bits_per_sample_3.tiff", "accepted"},
      {"ycbcr_lzw_broken.tif", "a TIFF sample layout this reader does not know"},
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
