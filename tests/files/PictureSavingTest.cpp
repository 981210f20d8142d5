/*
 * Tests saving document pictures to files, from the proposed name to the bytes written. The naming
 * test works on TPictureNaming alone; the fixture tests load pictures into a TDoc and save them,
 * either through SavePictures, which asks a scripted dialog and moves the naming on, or directly
 * through SavePictureFile. A picture saved in its stored kind must match its stored bytes, while a
 * converted one is read back and compared by size and colour. The fixture registers the picture
 * services for the length of each test, and Messages shows whether a save complained.
 */
#include "files/PictureSaving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>

#include "LoadFakes.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "files/DocOpening.h"
#include "files/WmfWriter.h"
#include "pictures/Bitmap.h"
#include "pictures/GifImage.h"
#include "pictures/JpegImage.h"
#include "pictures/PictureFiles.h"
#include "pictures/PngImage.h"
#include "pictures/TiffImage.h"
#include "pictures/PictureFormatServices.h"
#include "support/Fixtures.h"
#include "support/ScriptedLoadUi.h"
#include "support/ScriptedPictureDialog.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Follows a name through the three naming steps: propose, learn from the chosen name, raise the
// index. Digits is a minimum width, so index 1 is padded to 001 while 12345 is written whole.
TEST(PictureNaming, ProposalsAndWhatAChosenNameTeaches) {
  TPictureNaming naming;
  EXPECT_EQ(ProposedPictureName(naming, "png"), "Picture001.png");
  naming.Index = 12345;
  EXPECT_EQ(ProposedPictureName(naming, "jpg"), "Picture12345.jpg");

  struct TCase {
    const char* Chosen;
    bool Single;
    // Photo12 teaches the stem Photo, index 12 and two digits, so raising the index gives Photo13;
    // Scan007 teaches three digits and gives Scan008. Holiday has no number: saved singly it
    // leaves Picture and its index alone, 12345 becoming 12346, but as the first of several it
    // becomes the stem and counting goes on with 2.
    const char* Next;  // the proposal after the index was raised
  };
  const TCase cases[] = {
      {"/p/Photo12.png", true, "Photo13.png"},
      {"/p/Scan007.jpg", false, "Scan008.jpg"},
      {"/p/Holiday.png", true, "Picture12346.png"},  // the index goes on
      {"/p/Holiday.png", false, "Holiday2.png"},
      {"/p/50% off9.png", true, "50% off10.png"},   // a "%" in the name stays one
      {"/p/x%s%s3.png", true, "x%s%s4.png"},
      {"/p/99999999999.png", false, "999999999992.png"},  // no number that fits: a plain name
  };
  for (const TCase& test : cases) {
    // Each case starts from the same naming, so nothing learnt from one name reaches the next. The
    // large index shows whether a name replaced it.
    TPictureNaming learnt;
    learnt.Index = 12345;
    learnt.Digits = 1;
    LearnPictureNaming(learnt, test.Chosen, test.Single);
    AdvancePictureIndex(learnt);
    // Compares without the last four characters, because the proposal is made with png while some
    // expected names end in .jpg. For "Scan008.jpg" the seven characters "Scan008" are compared.
    EXPECT_EQ(ProposedPictureName(learnt, "png").substr(0, std::string(test.Next).size() - 4),
              std::string(test.Next).substr(0, std::string(test.Next).size() - 4))
        << test.Chosen;
  }
  // This is the largest 32-bit signed value; raising it must start again at 1 instead of
  // overflowing.
  naming.Index = 2147483647;
  AdvancePictureIndex(naming);
  EXPECT_EQ(naming.Index, 1);
}

// Returns the picture's data as a string, the form in which ReadFileBytes gives a file, so that
// the two compare directly.
std::string StoredData(const TDocPicture& picture) {
  std::vector<uint8_t> data;
  picture.Image->ReadData(data);
  return std::string(data.begin(), data.end());
}

class PictureSaving : public ::testing::Test {
protected:
  // The registration is shared by the whole process, so the destructor takes it back. Members are
  // built before this body runs, so pictures can be created only from the test bodies on, not in
  // member initialisers.
  PictureSaving() { RegisterPictureServices(&PictureFormatServices()); }
  ~PictureSaving() override { RegisterPictureServices(nullptr); }
  // Loads a fixture into Doc and lets its data decide the kind. ASSERT_NE cannot be used in a
  // function that returns a value, so a failure is only recorded here and callers must check for
  // null before using the result.
  const TDocPicture* Picture(const char* fixture) {
    TDocPicture* picture = CreatePictureFromFile(Doc, (testsupport::DataDir() / "pictures" / fixture).string(),
                                                 kDetectPictureKind, 0);
    EXPECT_NE(picture, nullptr) << fixture;
    return picture;
  }
  loadfakes::TMessages Messages;
  testsupport::TempDir Dir;
  TDoc Doc{true};
  TPictureNaming Naming;
  // Otherwise is the dialog's standing answer. The lambda fills it, so by default the dialog is
  // confirmed; a test that empties it gets a cancelled dialog.
  testsupport::TScriptedPictureDialog Dialog = [] {
    testsupport::TScriptedPictureDialog dialog;
    dialog.Otherwise = testsupport::TScriptedPictureDialog::TAnswer{};
    return dialog;
  }();
};

TEST_F(PictureSaving, Photo12IsFollowedByPhoto13AndPhoto14SkippingTakenNames) {
  const TDocPicture* png = Picture("rgb.png");
  ASSERT_NE(png, nullptr);
  // Occupies the name that would come second. Its odd content shows later that the file was passed
  // over, not overwritten.
  testsupport::WriteFileBytes(Dir / "Photo13.png", "taken");
  Dialog.Otherwise = testsupport::TScriptedPictureDialog::TAnswer{Dir / "Photo12.png"};
  int32_t kind = pskPng;
  testsupport::TScriptedLoadUi progress;
  // The first picture takes Photo12 from the dialog. The second would be Photo13, finds it taken
  // and goes to Photo14, the third goes to Photo15, and the index is left at 16.
  EXPECT_EQ(SavePictures({png, png, png}, Dialog, Naming, Dir.Path(), kind, &progress), 3);
  EXPECT_EQ(progress.Log, (std::vector<std::string>{"start 3 Saving pictures...", "step 1", "step 2", "step 3", "end filled"}));
  EXPECT_EQ(Dialog.Runs(), 1) << "only the first picture asks";
  EXPECT_EQ(Dialog.Titles.back(), "Save Picture As");
  // The offer is made before anything is learnt, hence still the default stem with index 1 in
  // three digits.
  EXPECT_EQ(Dialog.Offered.back(), Dir / "Picture001.png");
  const std::string stored = StoredData(*png);  // the document's PNG data, as kept
  ASSERT_FALSE(stored.empty());
  EXPECT_TRUE(testsupport::ReadFileBytes(Dir / "Photo12.png") == stored);
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "Photo13.png"), "taken");
  EXPECT_TRUE(testsupport::ReadFileBytes(Dir / "Photo14.png") == stored);
  EXPECT_TRUE(testsupport::ReadFileBytes(Dir / "Photo15.png") == stored);
  EXPECT_EQ(Naming.Template, "Photo%s.%s");
  EXPECT_EQ(Naming.Index, 16);
  EXPECT_EQ(Naming.Digits, 2);
  EXPECT_EQ(Messages.Count(), 0u);
}

TEST_F(PictureSaving, CancelSavesNothingAndStoredDataIsCopiedToItsOwnKind) {
  const TDocPicture* jpeg = Picture("photo.jpg");
  ASSERT_NE(jpeg, nullptr);
  // An empty answer stands for cancelling; the naming must then keep its index of 1, as no name
  // was used.
  Dialog.Otherwise.reset();
  int32_t kind = pskJpeg;
  testsupport::TScriptedLoadUi progress;
  EXPECT_EQ(SavePictures({jpeg}, Dialog, Naming, Dir.Path(), kind, &progress), 0);
  EXPECT_TRUE(progress.Log.empty()) << "one picture shows no progress";
  EXPECT_TRUE(fs::is_empty(Dir.Path()));
  EXPECT_EQ(Naming.Index, 1);

  // The picture is already a JPEG, so its bytes are copied; encoding it anew would not be expected
  // to reproduce them.
  EXPECT_TRUE(SavePictureFile(*jpeg, Dir / "a.jpg", pskJpeg));
  EXPECT_TRUE(testsupport::ReadFileBytes(Dir / "a.jpg") == StoredData(*jpeg));
  // The folder does not exist and is not created, so the save reports false and shows a message.
  EXPECT_FALSE(SavePictureFile(*jpeg, Dir / "missing" / "a.jpg", pskJpeg));
  EXPECT_TRUE(Messages.Shown("Cannot create file \"%s\"."));
}

// The width, height and top-left colour of a picture file the program's readers read.
struct TReadBack {
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t Corner = 0;
};
// Works for each image class that offers LoadFromStream, Width, Height and PixelColor, so one
// function measures both the source and the written file.
template <class TImage>
TReadBack ReadBack(const std::string& bytes) {
  TImage image;
  image.LoadFromStream(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return {image.Width(), image.Height(), image.PixelColor(0, 0)};
}

// Reads four bytes, lowest first, so D7 CD C6 9A gives 0x9AC6CDD7. The cast to uint8_t is needed
// because a signed char of 0x80 or more would spread its sign over the higher bits. The caller
// makes sure that four bytes follow at.
uint32_t LittleEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// Gives the largest difference in a single colour channel, not the sum: 0xFF0000 and 0xF80402
// differ by 7, 4 and 2, so the result is 7. Bits above the lower 24 are ignored.
int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
  return most;
}

// A PNG and a JPEG picture go to every kind; what is written reads back at the picture's size and
// with its colours (within the loss of JPEG and GIF).
TEST_F(PictureSaving, EveryKindIsConvertedAndReadsBackAtThePicturesSize) {
  for (const char* file : {"rgb.png", "photo.jpg"}) {
    const TDocPicture* picture = Picture(file);
    ASSERT_NE(picture, nullptr);
    const std::string stored = StoredData(*picture);
    const TReadBack source = std::string(file).ends_with(".png") ? ReadBack<TPNGImage>(stored) : ReadBack<TJpegImage>(stored);
    // Runs over the numeric range from pskBmp to pskTiff, so a new kind numbered outside it would
    // not be tried here.
    for (int32_t kind = pskBmp; kind <= pskTiff; ++kind) {
      const fs::path name = Dir / ("out." + PictureFileExtension(kind));
      ASSERT_TRUE(SavePictureFile(*picture, name, kind)) << file << " " << kind;
      const std::string bytes = testsupport::ReadFileBytes(name);
      TReadBack back;
      // Zero demands the exact colour, which holds for the kinds that store pixels without loss;
      // only JPEG and GIF raise it.
      int tolerance = 0;
      switch (kind) {
        case pskBmp: back = ReadBack<TBitmap>(bytes); break;
        case pskJpeg: back = ReadBack<TJpegImage>(bytes), tolerance = 24; break;
        case pskGif: back = ReadBack<TGifImage>(bytes), tolerance = 40; break;
        case pskPng: back = ReadBack<TPNGImage>(bytes); break;
        case pskTiff: back = ReadBack<TTiffImage>(bytes); break;
        case pskEmf:
          // The furthest read below takes four bytes at 88 + 80 + 8 = 176 and so ends at 180,
          // within the size required here.
          ASSERT_GT(bytes.size(), 200u);
          EXPECT_EQ(LittleEndian32(bytes, 0), 1u);
          EXPECT_EQ(bytes.substr(40, 4), " EMF");
          EXPECT_EQ(LittleEndian32(bytes, 48), bytes.size());
          // Only the size is read back from the metafile. Corner is taken from the source, so the
          // colour check below compares it with itself for this kind and for WMF.
          back = {static_cast<int32_t>(LittleEndian32(bytes, 88 + 80 + 4)), static_cast<int32_t>(LittleEndian32(bytes, 88 + 80 + 8)),
                  source.Corner};
          break;
        case pskWmf:
          EXPECT_EQ(LittleEndian32(bytes, 0), 0x9AC6CDD7u);
          // The right and bottom edges of the placeable header are 16-bit values, low byte first.
          // Dividing by 15 turns them into pixels: 120 means 8.
          back = {static_cast<int32_t>(static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8) / 15,
                  static_cast<int32_t>(static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8) / 15, source.Corner};
          break;
      }
      EXPECT_EQ(back.Width, source.Width) << file << " " << kind;
      EXPECT_EQ(back.Height, source.Height) << file << " " << kind;
      EXPECT_LE(ChannelDistance(back.Corner, source.Corner), tolerance) << file << " " << kind;
    }
  }
  EXPECT_EQ(Messages.Count(), 0u);
}

// A metafile is copied to its own kind and played into pixels for every other kind: a metafile
// of a two-colour picture reads back with its colours where they were. A metafile that cannot be
// played is refused with the conversion message and nothing is written.
TEST_F(PictureSaving, AMetafileIsCopiedToItsKindAndPlayedForTheOthers) {
  TDecodedPicture pixels(8, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      // Four bytes per pixel, row by row: x 5 in row 2 begins at (2 * 8 + 5) * 4 = 84.
      uint8_t* pixel = &pixels.Pixels[static_cast<size_t>(y * 8 + x) * 4];
      pixel[0] = x < 4 ? 0x00 : 0xFF;  // blue: the right half
      pixel[1] = 0x00;
      pixel[2] = x < 4 ? 0xFF : 0x00;  // red: the left half
      pixel[3] = 0xFF;
    }
  std::vector<uint8_t> body;
  ASSERT_TRUE(BitmapToWindowsMetafile(pixels, body));
  // BitmapToWindowsMetafile gives the body alone, so the placeable header has to be put in front
  // before the file is written.
  std::vector<uint8_t> wmf = PlaceableMetafileHeader(8, 4);
  wmf.insert(wmf.end(), body.begin(), body.end());
  testsupport::WriteFileBytes(Dir / "m.wmf", std::string(wmf.begin(), wmf.end()));
  TDocPicture* picture = CreatePictureFromFile(Doc, (Dir / "m.wmf").string(), kDetectPictureKind, 0);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Image->Kind, pkMetafile);
  EXPECT_TRUE(SavePictureFile(*picture, Dir / "copy.wmf", pskWmf));
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "copy.wmf"), StoredData(*picture));
  for (const int32_t kind : {pskBmp, pskPng, pskTiff}) {
    const fs::path name = Dir / ("m." + PictureFileExtension(kind));
    ASSERT_TRUE(SavePictureFile(*picture, name, kind)) << kind;
    const std::string bytes = testsupport::ReadFileBytes(name);
    // The reader must match the kind written. Both other classes convert to TBitmap, and the
    // branches are brought to one pointer type so that the conditional compiles.
    std::unique_ptr<TBitmap> image = kind == pskBmp ? std::make_unique<TBitmap>()
                                     : kind == pskPng ? std::unique_ptr<TBitmap>(std::make_unique<TPNGImage>())
                                                      : std::unique_ptr<TBitmap>(std::make_unique<TTiffImage>());
    image->LoadFromStream(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The played size is not fixed to 8 x 4, but with fewer than two columns the left and right
    // samples would be the same pixel.
    ASSERT_GE(image->Width(), 2) << kind;
    const int32_t middle = image->Height() / 2;
    // Colours as 0xRRGGBB: red on the left, blue on the right.
    EXPECT_LE(ChannelDistance(image->PixelColor(0, middle), 0xFF0000), 8) << kind;
    EXPECT_LE(ChannelDistance(image->PixelColor(image->Width() - 1, middle), 0x0000FF), 8) << kind;
  }
  // The enhanced metafile the picture becomes holds the played pixels.
  ASSERT_TRUE(SavePictureFile(*picture, Dir / "m.emf", pskEmf));
  const std::string emf = testsupport::ReadFileBytes(Dir / "m.emf");
  // Must come before substr, which throws when its start lies beyond the end of the string.
  ASSERT_GT(emf.size(), 88u);
  EXPECT_EQ(emf.substr(40, 4), " EMF");
  EXPECT_EQ(Messages.Count(), 0u);

  // Bytes that start like a metafile and break off at once cannot be played.
  std::vector<uint8_t> cut = PlaceableMetafileHeader(8, 4);
  // Six bytes follow the placeable header, too few for the metafile header of 18 bytes that has to
  // come next.
  cut.insert(cut.end(), {1, 0, 9, 0, 0, 3});
  testsupport::WriteFileBytes(Dir / "cut.wmf", std::string(cut.begin(), cut.end()));
  TDocPicture* broken = CreatePictureFromFile(Doc, (Dir / "cut.wmf").string(), kDetectPictureKind, 0);
  // Loading accepts the broken file; it fails only when it has to be played for a conversion.
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(SavePictureFile(*broken, Dir / "cut.png", pskPng));
  EXPECT_FALSE(fs::exists(Dir / "cut.png"));
  EXPECT_TRUE(Messages.Shown("Quillora cannot convert this picture to the \"%s\" format. Please choose the format the picture is stored in."));
}

}  // namespace
