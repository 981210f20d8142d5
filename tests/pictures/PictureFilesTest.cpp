/*
 * Checks how a picture file on disk becomes a picture object in a document: the kind it is taken
 * for, the bytes that are stored, whether its pixels stay decoded, and what the user is told on
 * failure. The fixture registers a scripted message presenter and the picture services before a
 * test body runs and unregisters both afterwards. The loading tests put a file into a temporary
 * folder, hand its path to CreatePictureFromFile, and then look at the returned object, the
 * document's object count and the recorded messages. One test swaps in a counting wrapper around
 * the real services to see when decoding happens.
 */
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureFormatServices.h"
#include "pictures/PictureFormats.h"
#include "pictures/PngImage.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "PictureTestSupport.h"

using namespace picturetests;

namespace {

class PictureFiles : public ::testing::Test {
protected:
  // The registrations are global pointers, so they are set up here for the test body and taken
  // back in the destructor.
  PictureFiles() {
    SetMessagePresenter(&Presenter);
    RegisterPictureServices(&PictureFormatServices());
  }
  // This body runs before the members are destroyed, so the presenter pointer is cleared while
  // Presenter still exists.
  ~PictureFiles() override {
    RegisterPictureServices(nullptr);
    SetMessagePresenter(nullptr);
  }
  std::string Put(const std::string& name, const Bytes& bytes) {
    const auto path = Folder / name;
    testsupport::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path.string();
  }
  // Goes through a string because the reader returns one; the iterator pair copies it byte for
  // byte, embedded zeros included.
  Bytes Fixture(const std::string& file) {
    const std::string text = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / file);
    return {text.begin(), text.end()};
  }

  TScriptedMessagePresenter Presenter;
  testsupport::TempDir Folder;
  TDoc Doc{true};
};

// Reads through the image's own ReadData, so it works for a picture that holds its bytes and for
// one that only refers to a file.
Bytes StoredData(TDocPicture* picture) {
  std::vector<uint8_t> data;
  picture->Image->ReadData(data);
  return data;
}

}  // namespace

TEST_F(PictureFiles, JpegDataUnderAPngNameIsFoundByContentOrByTryingEveryKind) {
  const Bytes jpeg = Fixture("photo.jpg");
  const std::string file = Put("photo.png", jpeg);
  // The first round lets the content decide; the second insists on PNG, so the load has to go on
  // to other kinds after the PNG reader fails.
  for (const int32_t kind : {kDetectPictureKind, int32_t{pfkPng}}) {
    TDocPicture* picture = CreatePictureFromFile(Doc, file, kind, 0);
    ASSERT_NE(picture, nullptr) << kind;
    EXPECT_EQ(picture->Image->Kind, pkJpeg);
    EXPECT_EQ(StoredData(picture), jpeg) << "JPEG stays JPEG";
    EXPECT_EQ(picture->Image->Unloaded, 0);
    EXPECT_GT(picture->Width, 0);
  }
  // The failed PNG attempt inside the second round must not leave a message behind, since the load
  // as a whole succeeded.
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(PictureFiles, BitmapKindsBecomePalettePngs) {
  const std::string file = Put("small.gif", Fixture("cross.gif"));
  TDocPicture* picture = CreatePictureFromFile(Doc, file, pfkGif, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Image->Kind, pkPng);
  const Bytes png = StoredData(picture);
  // Guards the read of byte 25 below: signature 8, chunk length 4, type 4, width 4, height 4 and
  // depth 1 put the IHDR colour type at offset 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[25], 3) << "a GIF of few colours is held as an indexed PNG";
  TPNGImage image;
  image.LoadFromStream(Span(png));
  EXPECT_EQ(picture->Width, Doc.DevToTwips(image.Width()));
  // A Targa file found by its extension.
  const std::string tga = Put("picture.tga", Fixture("bands.tga"));
  TDocPicture* targa = CreatePictureFromFile(Doc, tga, kDetectPictureKindToo, 0);
  ASSERT_NE(targa, nullptr);
  EXPECT_EQ(targa->Image->Kind, pkPng);
  // One object came from the GIF and one from the Targa file, so a successful load adds its
  // picture to the document.
  EXPECT_EQ(Doc.ObjectCount(), 2);
}

namespace {

// The program's picture services with the decodes counted.
class TCountingPictureServices final : public TPictureServices {
public:
  // Mutable because Decode is const in the interface and still has to count.
  mutable int Decodes = 0;
  bool ReadDeclaredSize(TPictureKind kind, const uint8_t* data, size_t size, int32_t& width,
                        int32_t& height) const override {
    return PictureFormatServices().ReadDeclaredSize(kind, data, size, width, height);
  }
  // The only forwarder that counts; size queries, metafile conversion and PNG encoding pass
  // through without touching Decodes.
  std::unique_ptr<TDecodedPicture> Decode(TPictureKind kind, const uint8_t* data, size_t size) const override {
    ++Decodes;
    return PictureFormatServices().Decode(kind, data, size);
  }
  std::unique_ptr<TDecodedPicture> MetafileToBitmap(const uint8_t* data, size_t size, bool windowsMetafile,
                                                    int32_t width, int32_t height) const override {
    return PictureFormatServices().MetafileToBitmap(data, size, windowsMetafile, width, height);
  }
  bool EncodePng(const TDecodedPicture& picture, std::vector<uint8_t>& png) const override {
    return PictureFormatServices().EncodePng(picture, png);
  }
  void DrawPlaceholderCaption(TCanvas& canvas, const TRect& rect, const AnsiString& caption,
                              int32_t fontHeight) const override {
    PictureFormatServices().DrawPlaceholderCaption(canvas, rect, caption, fontHeight);
  }
};

}  // namespace

TEST_F(PictureFiles, InsertedPicturesAreDecodedOnceAndLoaded) {
  // 20 x 15 pixels, every one a colour of its own: more than 256, so the PNG stays 24-bit.
  Bytes rows;
  // 15 rows of 20 pixels give 300 colours. The largest values are 19 * 12 = 228 and 14 * 16 = 224,
  // so nothing wraps and no two pixels coincide.
  for (uint8_t y = 0; y < 15; ++y) {
    // A PNG row starts with its filter byte; 0 leaves the row unfiltered.
    rows.push_back(0);
    for (uint8_t x = 0; x < 20; ++x) rows.insert(rows.end(), {uint8_t(x * 12), uint8_t(y * 16), 99});
  }
  const Bytes rgb = MakePng(Header(20, 15, 8, 2), rows);
  TCountingPictureServices counting;
  // Replaces the services registered by the fixture; the wrapper forwards to the same real ones.
  RegisterPictureServices(&counting);
  // A 24-bit PNG and a JPEG are kept as read; a GIF becomes a palette PNG.
  struct {
    std::string Name;
    Bytes Data;
    bool KeptAsRead;
  } files[] = {{"colours.png", rgb, true}, {"photo.jpg", Fixture("photo.jpg"), true}, {"cross.gif", Fixture("cross.gif"), false}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.Name);
    // One counter serves the three files, so it starts again for each.
    counting.Decodes = 0;
    TDocPicture* picture = CreatePictureFromFile(Doc, Put(file.Name, file.Data), kDetectPictureKind, 0);
    ASSERT_NE(picture, nullptr);
    const Bytes stored = StoredData(picture);
    // Compares two truths: the bytes must equal the file for the PNG and the JPEG, and must differ
    // for the GIF, which is re-encoded.
    EXPECT_EQ(stored == file.Data, file.KeptAsRead);
    EXPECT_EQ(picture->Image->Unloaded, 0);
    // Decoded is asked for before the counter is checked, so a decode put off until the first use
    // would be counted too.
    ASSERT_NE(picture->Image->Decoded(), nullptr);
    EXPECT_EQ(counting.Decodes, 0) << "the pixels decoded while loading are kept";
    // What the picture holds is what decoding its data gives.
    const auto again = PictureFormatServices().Decode(picture->Image->Kind, stored.data(), stored.size());
    ASSERT_TRUE(again);
    EXPECT_EQ(picture->Image->Decoded()->Width, again->Width);
    EXPECT_EQ(picture->Image->Decoded()->Pixels, again->Pixels);
  }
  // The first object is the 20 pixel wide PNG; it still has its pixels after two more pictures
  // were inserted.
  EXPECT_EQ(Doc.ObjectAt(0)->Image->Decoded()->Width, 20);
}

TEST_F(PictureFiles, ReferencedPngKeepsItsFileUndecoded) {
  // 200 rows of 301 bytes: one filter byte and 300 grey samples.
  const Bytes png = MakePng(Header(300, 200, 8, 0), Bytes(200 * 301, 0));
  const std::string file = Put("linked.png", png);
  TDocPicture* picture = CreatePictureFromFile(Doc, file, kDetectPictureKind, cpfReference);
  ASSERT_NE(picture, nullptr);
  // Unloaded is 1 here and 0 for inserted pictures. The size is known all the same, and reading
  // the data still yields the complete file.
  EXPECT_EQ(picture->Image->Unloaded, 1);
  EXPECT_EQ(picture->Width, Doc.DevToTwips(300));
  EXPECT_EQ(picture->Height, Doc.DevToTwips(200));
  EXPECT_EQ(StoredData(picture), png);
}

TEST_F(PictureFiles, FailuresAreReportedUnlessSilent) {
  // A file that cannot be opened and a file that opens but cannot be read as a picture give
  // different messages.
  EXPECT_EQ(CreatePictureFromFile(Doc, (Folder / "missing.png").string(), kDetectPictureKind, 0), nullptr);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Cannot open file \"" + (Folder / "missing.png").string() + "\".");
  const std::string junk = Put("junk.png", Bytes(100, 0x42));
  EXPECT_EQ(CreatePictureFromFile(Doc, junk, pfkPng, 0), nullptr);
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_EQ(Presenter.Shown[1].Text, "Error opening picture \"" + junk + "\".");
  // With cpfSilent both failures still answer null, but the message count stays at 2.
  EXPECT_EQ(CreatePictureFromFile(Doc, junk, pfkPng, cpfSilent), nullptr);
  EXPECT_EQ(CreatePictureFromFile(Doc, (Folder / "gone.bmp").string(), pfkBmp, cpfSilent), nullptr);
  EXPECT_EQ(Presenter.Shown.size(), 2u);
  // No failed attempt leaves a half-made object in the document.
  EXPECT_EQ(Doc.ObjectCount(), 0);
}

TEST_F(PictureFiles, KindsAreDetectedByContentThenByName) {
  // The signature wins over a contradicting extension; the next two checks do the same for GIF and
  // JPEG.
  EXPECT_EQ(DetectPictureFileKind(Span(Signature()), "x.gif"), pfkPng);
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_EQ(DetectPictureFileKind(Span(gif), "x.png"), pfkGif);
  const Bytes jfif = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};
  EXPECT_EQ(DetectPictureFileKind(Span(jfif), "x.tif"), pfkJpeg);
  // These bytes match no signature, so the name decides from here on, regardless of letter case;
  // an unknown extension gives -1.
  const Bytes other = {1, 2, 3};
  EXPECT_EQ(DetectPictureFileKind(Span(other), "x.TIF"), pfkTiff);
  EXPECT_EQ(DetectPictureFileKind(Span(other), "x.pcx"), pfkPcx);
  EXPECT_EQ(DetectPictureFileKind(Span(other), "x.wmf"), pfkWindowsMetafile);
  EXPECT_EQ(DetectPictureFileKind(Span(other), "x.txt"), -1);
}
