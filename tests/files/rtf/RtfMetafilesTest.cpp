// Metafiles played into pixels: what the metafile writer makes of a bitmap plays back as that
// bitmap, and the metafiles of real RTF files play into pictures that show something.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "files/WmfWriter.h"
#include "pictures/MetafilePlayer.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using rtftest::TFontEnvironment;
using rtftest::TRtfRun;
namespace fs = std::filesystem;

namespace {

// Gives every pixel of the 7 by 5 source its own colour, so a flipped, shifted or swapped row or
// column shows up in the comparison. The first two bytes stay below 256 at that size (6 * 37 =
// 222, 4 * 53 = 212); the third may wrap, as (6 + 4) * 29 = 290 becomes 34.
TDecodedPicture Pattern(int32_t width, int32_t height) {
  TDecodedPicture picture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Rows follow each other without padding, four bytes a pixel: x 2, y 1 at width 7 starts at
      // byte (7 + 2) * 4 = 36.
      uint8_t* pixel = &picture.Pixels[static_cast<size_t>(y * width + x) * 4];
      pixel[0] = static_cast<uint8_t>(x * 37);
      pixel[1] = static_cast<uint8_t>(y * 53);
      pixel[2] = static_cast<uint8_t>((x + y) * 29);
      pixel[3] = 0xFF;
    }
  return picture;
}

TEST(MetafilePlaying, WhatTheWriterMakesOfABitmapPlaysBackAsThatBitmap) {
  const TDecodedPicture source = Pattern(7, 5);
  std::vector<uint8_t> wmf, emf;
  ASSERT_TRUE(BitmapToWindowsMetafile(source, wmf));
  ASSERT_TRUE(BitmapToEnhancedMetafile(source, emf));
  std::vector<uint8_t> placeable = PlaceableMetafileHeader(7, 5);
  // The placeable form is the same metafile with a header in front, so it must play back to the
  // same pixels.
  placeable.insert(placeable.end(), wmf.begin(), wmf.end());
  for (const std::vector<uint8_t>* metafile : {&wmf, &placeable, &emf}) {
    const auto played = PlayMetafile(metafile->data(), metafile->size(), 7, 5);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->Pixels, source.Pixels);
    // At three times the size every pixel becomes a block of nine.
    const auto large = PlayMetafile(metafile->data(), metafile->size(), 21, 15);
    ASSERT_TRUE(large);
    // Whole-number division finds the source pixel: 20,14 comes from 6,4, and columns 18 to 20 all
    // come from column 6.
    for (int32_t y = 0; y < 15; ++y)
      for (int32_t x = 0; x < 21; ++x)
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(large->Pixels[static_cast<size_t>(y * 21 + x) * 4 + static_cast<size_t>(c)],
                    source.Pixels[static_cast<size_t>((y / 3) * 7 + x / 3) * 4 + static_cast<size_t>(c)])
              << x << "," << y;
  }
}

TEST(MetafilePlaying, TheMetafilesOfRealFilesPlayIntoPicturesThatShowSomething) {
  QUILLORA_NEEDS_CORPUS();
  TFontEnvironment fonts;
  int metafiles = 0;
  for (const char* name : {"testRTFRegularImages.rtf", "testRTF_npeFromWMFInTikaServer.rtf", "testRTFEmbeddedLink.rtf",
                           "testRTFEmbeddedFiles.rtf"}) {
    TRtfRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "rtf" / name), true);
    ASSERT_TRUE(run.Ok) << name;
    for (int32_t i = 0; i < run.Document.ObjectCount(); ++i) {
      TDocObject* object = run.Document.ObjectAt(i);
      // Null entries, objects without an image and other kinds of picture are passed over; the
      // count after the loops makes sure that enough metafiles were really played.
      if (!object || !object->Image || object->Image->Kind != pkMetafile) continue;
      std::vector<uint8_t> data;
      ASSERT_TRUE(object->Image->ReadData(data)) << name << " " << i;
      int32_t width = 0, height = 0;
      object->GetDeviceSize(width, height);
      ASSERT_GT(width, 0);
      ASSERT_GT(height, 0);
      const auto picture = PlayMetafile(data.data(), data.size(), width, height);
      ASSERT_TRUE(picture) << name << " " << i;
      // Counts the pixels that are not pure white; the fourth byte of a pixel plays no part.
      int64_t marked = 0;
      for (size_t p = 0; p < picture->Pixels.size(); p += 4)
        if (picture->Pixels[p] != 0xFF || picture->Pixels[p + 1] != 0xFF || picture->Pixels[p + 2] != 0xFF) ++marked;
      EXPECT_GT(marked, 0) << name << " " << i;
      ++metafiles;
    }
  }
  EXPECT_GE(metafiles, 4);
}

}  // namespace
