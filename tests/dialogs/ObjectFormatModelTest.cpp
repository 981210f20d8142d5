// The Picture dialog's model: scales that differ left to each picture, the lock of the aspect
// ratio, sizes typed in twips, the size edits off for pictures of different sizes or fitted to
// the page, and the Info group read from real pictures (their kinds, files and pixels).
#include "dialogs/ObjectFormatModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "document/Doc.h"
#include "document/DocObject.h"
#include "editing/Selection.h"
#include "services/DocumentServices.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

// Exercises the model behind the Picture dialog, from the records of the selected pictures to the
// values shown and back again. Records and picture counts made by two small helpers go into the
// model's constructor, which merges them: a scale or fit flag on which the pictures disagree
// becomes kUndefined. Setters then change the merged values, and Accept writes them into the
// records, leaving undefined ones as they were. Records hold whole percents, while the model
// counts in thousandths of a percent. The last test takes the longer way, from an RTF file through
// a document and its selection to ReadPictureInfo and PictureFormatOf.
TPictureFormatRecord PictureRecord(int32_t width, int32_t height, int32_t hScale, int32_t vScale, uint8_t lock = 1,
                            uint8_t fit = 0) {
  TPictureFormatRecord record;
  record.Width = width;
  record.Height = height;
  record.HScale = hScale;
  record.VScale = vScale;
  record.LockAspect = lock;
  record.FitToPage = fit;
  return record;
}

// Sets the three counts and nothing else. A test that needs a file size or a pixel size fills
// those fields in afterwards.
TPictureInfo PictureKinds(int32_t metafiles, int32_t pngs, int32_t jpegs) {
  TPictureInfo info;
  info.Count[pkMetafile] = metafiles;
  info.Count[pkPng] = pngs;
  info.Count[pkJpeg] = jpegs;
  return info;
}

TEST(ObjectFormatModel, ScalesThatDifferStayEachPicturesOwnUnlessSet) {
  // The pictures differ in the horizontal scale alone, so one merged scale is undefined while the
  // other stays defined, and the two can be compared in one model.
  std::vector<TPictureFormatRecord> records{PictureRecord(1440, 1440, 80, 80), PictureRecord(1440, 1440, 120, 80)};
  TObjectFormatModel model(records, PictureKinds(0, 2, 0));
  EXPECT_EQ(model.ScaleX, kUndefined);
  // 80 percent in the records is 80 x 1000 = 80000 in the model.
  EXPECT_EQ(model.ScaleY, 80000);
  EXPECT_EQ(model.ShownWidth(), kUndefined) << "an empty edit";
  // 80 % of the original 1440 twips is 1152. The width has no such answer, because there is no
  // single horizontal scale to apply.
  EXPECT_EQ(model.ShownHeight(), 1152);
  // Accepting with nothing changed must not write the undefined scale: doing so would overwrite
  // the 80 and the 120 with a marker.
  model.Accept(records);
  EXPECT_EQ(records[0].HScale, 80);
  EXPECT_EQ(records[1].HScale, 120);

  // Set now: both pictures take it.
  model.LockAspect = false;
  // The records came in with the lock on, so it has to be cleared before this call; otherwise the
  // vertical scale would follow to 60 % as well.
  model.SetZoomWidth(60);
  EXPECT_EQ(model.ScaleY, 80000) << "without the lock the height stays";
  model.Accept(records);
  EXPECT_EQ(records[0].HScale, 60);
  EXPECT_EQ(records[1].HScale, 60);
  // The cleared lock is written back together with the scales.
  EXPECT_EQ(records[1].LockAspect, 0);
}

TEST(ObjectFormatModel, TheLockMakesBothScalesFollowTheOneTyped) {
  struct TCase {
    const char* Name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*Type)(TObjectFormatModel&);
    int32_t ScaleX, ScaleY;
  };
  const TCase cases[] = {
      {"zoom width 50", [](TObjectFormatModel& m) { m.SetZoomWidth(50); }, 50000, 50000},
      {"zoom height 250", [](TObjectFormatModel& m) { m.SetZoomHeight(250); }, 250000, 250000},
      // 1000 twips of an original 3000: 33.333 %, rounded to thousandths as MulDiv rounds.
      {"width 1000 twips", [](TObjectFormatModel& m) { m.SetWidth(1000); }, 33333, 33333},
      {"width 2000 twips", [](TObjectFormatModel& m) { m.SetWidth(2000); }, 66667, 66667},
      {"height 1500 of 2000", [](TObjectFormatModel& m) { m.SetHeight(1500); }, 75000, 75000},
  };
  for (const TCase& c : cases) {
    // Each case starts again from 100 %, so a scale left by the previous one cannot reach it.
    std::vector<TPictureFormatRecord> records{PictureRecord(3000, 2000, 100, 100, 1)};
    TObjectFormatModel model(records, PictureKinds(0, 1, 0));
    EXPECT_TRUE(model.LockAspect) << c.Name;
    // The typed size is divided by the original and scaled by 100000: 2000 of 3000 gives 66666.67,
    // rounded to 66667, and 1500 of 2000 gives 75000. With the lock on, the other scale takes the
    // same number.
    c.Type(model);
    EXPECT_EQ(model.ScaleX, c.ScaleX) << c.Name;
    EXPECT_EQ(model.ScaleY, c.ScaleY) << c.Name;
  }
  // The dialog's value over 1000 is what the record gets; the shown size follows the scale.
  std::vector<TPictureFormatRecord> records{PictureRecord(3000, 2000, 100, 100, 1)};
  TObjectFormatModel model(records, PictureKinds(0, 1, 0));
  model.SetWidth(2000);
  EXPECT_EQ(model.ShownWidth(), 2000);
  // 66.667 % of the original height 2000 is 1333.34 twips, shown as 1333.
  EXPECT_EQ(model.ShownHeight(), 1333);
  model.Accept(records);
  // 66667 / 1000 keeps the whole part only, so the record gets 66 and not the nearer 67. What is
  // shown before accepting is therefore finer than what is stored: 66 % of 3000 is 1980 twips, not
  // the 2000 typed.
  EXPECT_EQ(records[0].HScale, 66);
  EXPECT_EQ(records[0].VScale, 66);
}

TEST(ObjectFormatModel, SizeEditsNeedOneOriginalSizeAndNoFitToThePage) {
  struct TCase {
    const char* Name;
    std::vector<TPictureFormatRecord> Records;
    bool Size, Scale;
    // The merged flag the model should show: 0 or 1 when the pictures agree, kUndefined when they
    // don't.
    int32_t Fit;
  };
  const TCase cases[] = {
      {"one picture", {PictureRecord(1440, 720, 100, 100)}, true, true, 0},
      {"same size twice", {PictureRecord(1440, 720, 100, 100), PictureRecord(1440, 720, 50, 50)}, true, true, 0},
      {"different sizes", {PictureRecord(1440, 720, 100, 100), PictureRecord(1441, 720, 100, 100)}, false, true, 0},
      {"fitted", {PictureRecord(1440, 720, 100, 100, 1, 1)}, false, false, 1},
      {"fit differs", {PictureRecord(1440, 720, 100, 100, 1, 1), PictureRecord(1440, 720, 100, 100, 1, 0)}, false, false, kUndefined},
  };
  for (const TCase& c : cases) {
    TObjectFormatModel model(c.Records, PictureKinds(0, 1, 0));
    // Size edits need one original size for all pictures and a fit flag of 0. Scale edits need
    // just the flag, which is why pictures 1440 and 1441 wide lose the first and keep the second.
    EXPECT_EQ(model.SizeEnabled(), c.Size) << c.Name;
    EXPECT_EQ(model.ScaleEnabled(), c.Scale) << c.Name;
    EXPECT_EQ(model.FitToPage, c.Fit) << c.Name;
    // Equal scales are not enough for a shown size: with different originals, 100 % stands for a
    // different number of twips in each picture.
    if (!model.SameSize()) {
      EXPECT_EQ(model.ShownWidth(), kUndefined) << c.Name;
      EXPECT_EQ(model.ShownHeight(), kUndefined) << c.Name;
    }
  }
  // A differing fit flag left alone keeps each picture's own; set, every picture takes it.
  std::vector<TPictureFormatRecord> records{PictureRecord(1440, 720, 100, 100, 1, 1), PictureRecord(1440, 720, 100, 100, 1, 0)};
  TObjectFormatModel model(records, PictureKinds(0, 1, 0));
  // The merged flag is undefined at this point, so the 1 and the 0 must both survive.
  model.Accept(records);
  EXPECT_EQ(records[0].FitToPage, 1);
  EXPECT_EQ(records[1].FitToPage, 0);
  // Assigning the field directly is what a choice in the dialog amounts to. From here the value is
  // defined, and Accept writes it.
  model.FitToPage = 0;
  model.Accept(records);
  EXPECT_EQ(records[0].FitToPage, 0);
  // The size edits range from 5 % to 1000 % of the first picture.
  EXPECT_EQ(model.MinWidth(), 72);
  // For the width, 1440 x 5 % = 72 and 1440 x 10 = 14400; for the height, 720 gives 36 and 7200 in
  // the same way.
  EXPECT_EQ(model.MaxWidth(), 14400);
  EXPECT_EQ(model.MinHeight(), 36);
  EXPECT_EQ(model.MaxHeight(), 7200);
}

TEST(ObjectFormatModel, TheInfoTextsNameTheKindsTheBytesAndThePixels) {
  struct TCase {
    TPictureInfo Info;
    std::string Format;
  };
  // The counts appear only when kinds are mixed: three PNGs alone read "PNG" with no number. In
  // the mixed cases the names run JPEG, PNG, metafile, the reverse of the helper's arguments.
  const TCase cases[] = {
      {PictureKinds(1, 2, 0), "Graphic format: PNG (2), metafile (1)"},
      {PictureKinds(0, 3, 0), "Graphic format: PNG"},
      {PictureKinds(2, 0, 0), "Graphic format: metafile"},
      {PictureKinds(1, 1, 4), "Graphic format: JPEG (4), PNG (1), metafile (1)"},
  };
  for (const TCase& c : cases) {
    // The record is only there to build the model; the text under test depends on the picture
    // info.
    TObjectFormatModel model({PictureRecord(100, 100, 100, 100)}, c.Info);
    EXPECT_EQ(model.FormatText(), c.Format);
  }
  TPictureInfo info = PictureKinds(0, 1, 0);
  info.FileBytes = 1234567;
  info.PixelsKnown = true;
  info.PixelWidth = 1600;
  info.PixelHeight = 900;
  TObjectFormatModel known({PictureRecord(100, 100, 100, 100)}, info);
  // Digits are grouped in threes with blanks, in the byte count as in the pixel sizes.
  EXPECT_EQ(known.FileSizeText(), "Graphic file size: 1 234 567 bytes");
  EXPECT_EQ(known.PixelSizeText(), "Original size in pixels: 1 600 x 900");
  // The width and height keep their 1600 and 900, so the empty text below comes from the flag
  // alone.
  info.PixelsKnown = false;
  TObjectFormatModel unknown({PictureRecord(100, 100, 100, 100)}, info);
  EXPECT_EQ(unknown.PixelSizeText(), "") << "the label is hidden";
}

// The Info group from real pictures: two PNGs and a metafile read from an RTF document.
TEST(ObjectFormatModel, PictureInfoComesFromThePicturesThemselves) {
  std::string source = testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "picture.rtf");
  // Cuts one group out of the file, from its opening words to the first closing brace, inclusive.
  // This relies on the picture groups having no braces inside. A start that isn't found makes
  // substr throw std::out_of_range.
  const auto group = [&](const std::string& start) {
    const size_t at = source.find(start);
    const size_t end = source.find('}', at);
    return source.substr(at, end - at + 1);
  };
  const std::string png = group("{\\pict\\pngblip"), wmf = group("{\\pict\\wmetafile8");
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(wmf.empty());
  // Counting begins at the first newline because the control words before it also contain digits
  // and letters from a to f. Two hex digits make one byte. Without a newline the loop doesn't run
  // and the result is 0.
  const auto hexBytes = [](const std::string& pict) {
    int64_t digits = 0;
    for (size_t i = pict.find('\n'); i < pict.size(); ++i) digits += std::isxdigit(static_cast<unsigned char>(pict[i])) ? 1 : 0;
    return digits / 2;
  };
  testsupport::TempDir folder;
  const std::filesystem::path file = folder / "three.rtf";
  // The same PNG goes in twice, with blanks between the pictures, which gives a mixed selection
  // whose byte count can be worked out from the source text.
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard " + png + " " + png + " " +
                                        wmf + "\\par}");
  TDocumentServices services;
  TDoc doc(true);
  ASSERT_TRUE(ReadDocumentFile(doc, file));
  // Three pictures and the two blanks between them take five positions, hence the 5.
  SetSelection(doc, 0, 0, 0, 5, 0);
  std::vector<TSelectedObject> selected;
  ASSERT_TRUE(GetSelectedObjects(doc, &selected));
  std::vector<TDocObject*> objects;
  for (const TSelectedObject& item : selected) objects.push_back(item.Object);
  ASSERT_EQ(objects.size(), 3u);

  const TPictureInfo all = ReadPictureInfo(objects);
  EXPECT_EQ(all.Count[pkPng], 2);
  EXPECT_EQ(all.Count[pkMetafile], 1);
  // The repeated PNG counts twice: the sum goes over pictures, not over distinct data.
  EXPECT_EQ(all.FileBytes, 2 * hexBytes(png) + hexBytes(wmf));
  EXPECT_FALSE(all.PixelsKnown) << "a metafile has no pixel size";
  TObjectFormatModel model({PictureFormatOf(*objects[0])}, all);
  EXPECT_EQ(model.FormatText(), "Graphic format: PNG (2), metafile (1)");

  // The same objects without the metafile: now each picture has a pixel size, and it can be shown.
  const TPictureInfo pngs = ReadPictureInfo({objects[0], objects[1]});
  ASSERT_TRUE(pngs.PixelsKnown);
  EXPECT_EQ(pngs.PixelWidth, 64);
  EXPECT_EQ(pngs.PixelHeight, 64);
  // The picture's record: its size in twips and scales as read.
  const TPictureFormatRecord record = PictureFormatOf(*objects[0]);
  // 960 twips for 64 pixels is 15 twips a pixel, or 96 pixels to the inch.
  EXPECT_EQ(record.Width, 960);
  EXPECT_EQ(record.Height, 960);
  EXPECT_EQ(record.HScale, 100);
}

}  // namespace
