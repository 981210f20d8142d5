/*
 * Follows pictures from raw bytes to painted output. StoreData puts the bytes into a backing file
 * without decoding them; SetUnloaded(false) or a paint decodes them and charges an estimate to the
 * process-wide PictureMemory, and unloading or deleting gives it back. Scripted picture services
 * count the decodes, and a recording canvas keeps the drawing operations, so the tests can tell
 * what work was done. The fixture sends temporary files to a folder of its own and puts the shared
 * settings back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "DocTestSupport.h"
#include "core/DataLocations.h"
#include "document/AutoList.h"
#include "document/DocObject.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"

using namespace doctest;

namespace {

// Fixture that isolates the state pictures share across the process: the temporary folder, the
// memory limit and the registered services.
class DocObjectTest : public testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // The text is copied before setenv runs, because changing the variable may invalidate the
    // pointer getenv returned. HadTmp separately records whether the variable existed, so that
    // TearDown can tell an unset variable from an empty one.
    if (old) OldTmp = old;
    HadTmp = old != nullptr;
    setenv("TMPDIR", Dir.Path().c_str(), 1);
    SavedLimit = PictureMemory().Limit;
    // Tests measure against this starting value, since the total is shared by the whole process
    // and need not be zero.
    StartTotal = PictureMemory().Total;
  }
  void TearDown() override {
    PictureMemory().Limit = SavedLimit;
    PictureMemory().AdoptFiles = false;
    // Runs while TMPDIR still names the test's folder; the old value is put back afterwards.
    CleanUpTempFiles();
    if (HadTmp)
      setenv("TMPDIR", OldTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // Makes a picture in doc whose bytes encode the given size. The result is owned by the document
  // and still unloaded. The store is checked with EXPECT because a fatal ASSERT cannot be used in
  // a function that returns a value.
  TDocPicture* Picture(TDoc& doc, int32_t width, int32_t height, TPictureKind kind = pkPng) {
    TDocPicture* picture = doc.NewPicture();
    picture->Image->Kind = kind;
    const std::vector<uint8_t> data = testsupport::TScriptedPictureServices::Encode(width, height);
    EXPECT_TRUE(picture->Image->StoreData({}, data.data(), data.size()));
    return picture;
  }

  // Members are destroyed in reverse order, so the folder outlasts the services below. Services
  // comes last because it holds pointers to Host and Pictures and must go before them.
  testsupport::TempDir Dir;
  std::string OldTmp;
  bool HadTmp = false;
  int64_t SavedLimit = 0;
  int64_t StartTotal = 0;
  FakeHost Host;
  testsupport::TScriptedPictureServices Pictures;
  ScopedDocServices Services{&Host, nullptr, &Pictures};
};

TEST_F(DocObjectTest, NewObjectsAreInlineUnloadedAndStayUnloadedWhenAdded) {
  TDoc doc(true);
  TDocPicture* picture = Picture(doc, 4, 4);
  EXPECT_EQ(picture->HScale, 100);
  EXPECT_EQ(picture->VScale, 100);
  EXPECT_EQ(picture->Inline, 1);
  EXPECT_EQ(picture->Image->Unloaded, 1);
  EXPECT_EQ(picture->Image->MetafileHeader.MappingMode, 8);
  EXPECT_EQ(picture->Owner, &doc);
  EXPECT_EQ(PictureFromHandle(picture->Handle), picture);
  // No decode and an unchanged total show that storing the bytes did not load the picture.
  EXPECT_EQ(Pictures.Decodes, 0);
  EXPECT_EQ(PictureMemory().Total, StartTotal);
}

TEST_F(DocObjectTest, BackingFilesArePrivateAndGoWithTheirPicture) {
  // Declared outside the block so that the path can still be checked once the document and its
  // picture are gone.
  std::filesystem::path file;
  {
    TDoc doc(true);
    TDocPicture* picture = Picture(doc, 2, 3);
    file = picture->Image->BackingFile();
    EXPECT_EQ(file.parent_path().string() + "/", GetTempFolder());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::vector<uint8_t> data;
    ASSERT_TRUE(picture->Image->ReadData(data));
    EXPECT_EQ(data, testsupport::TScriptedPictureServices::Encode(2, 3));
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DocObjectTest, LoadingEstimatesMemoryAndCountsAgainstTheBudget) {
  TDoc doc(true);
  TDocPicture* picture = Picture(doc, 1000, 800, pkJpeg);
  picture->Image->SetUnloaded(false);
  ASSERT_EQ(picture->Image->Unloaded, 0);
  // Three bytes are counted for a pixel: 1000 x 800 x 3 = 2,400,000. The size of the compressed
  // data plays no part.
  EXPECT_EQ(picture->Image->MemoryEstimate, 2400000);
  EXPECT_EQ(PictureMemory().Total, StartTotal + 2400000);
  EXPECT_EQ(picture->Image->ColorCount(), 1);
  picture->Image->SetUnloaded(true);
  EXPECT_EQ(PictureMemory().Total, StartTotal);
  picture->Image->SetUnloaded(false);
  // Deleted while loaded, the picture has to give back its estimate itself; otherwise the budget
  // would shrink for good.
  doc.DeleteObject(picture);
  EXPECT_EQ(PictureMemory().Total, StartTotal);
  EXPECT_EQ(doc.ObjectCount(), 0);
}

TEST_F(DocObjectTest, DeclaredSizesBeyondTheBudgetAreRefusedBeforeDecoding) {
  TDoc doc(true);
  // 65536 x 65536 x 3 wraps to 0 in 32 bits; in 64 bits it is far above any budget.
  TDocPicture* huge = Picture(doc, 0, 0);
  std::vector<uint8_t> header = testsupport::TScriptedPictureServices::Encode(0, 0);
  const int32_t side = 65536;
  // Width and height are 32-bit values at offsets 3 and 7, behind the three letters PIC. Patching
  // them into a small header declares a huge picture without building its pixels.
  std::memcpy(&header[3], &side, 4);
  std::memcpy(&header[7], &side, 4);
  ASSERT_TRUE(huge->Image->StoreData({}, header.data(), header.size()));
  huge->Image->SetUnloaded(false);
  EXPECT_EQ(huge->Image->Unloaded, 1);
  EXPECT_EQ(Pictures.Decodes, 0);

  PictureMemory().Limit = 100;
  TDocPicture* small = Picture(doc, 6, 6);  // 108 bytes decoded
  small->Image->SetUnloaded(false);
  EXPECT_EQ(small->Image->Unloaded, 1);
  // The limit is inclusive: 6 x 6 x 3 = 108 bytes fit a limit of 108. The single decode counted
  // below belongs to this attempt, so the refused ones never reached the decoder.
  PictureMemory().Limit = 108;
  small->Image->SetUnloaded(false);
  EXPECT_EQ(small->Image->Unloaded, 0);
  EXPECT_EQ(Pictures.Decodes, 1);
}

TEST_F(DocObjectTest, UnreadablePicturesStayUnloadedAndPaintNothing) {
  TDoc doc(true);
  TDocPicture* picture = doc.NewPicture();
  const uint8_t garbage[] = {'P', 'I', 'C', 9, 0, 0, 0, 9, 0, 0, 0, 1};  // cut short
  ASSERT_TRUE(picture->Image->StoreData({}, garbage, sizeof garbage));
  TRecordingCanvas canvas;
  // Paint tries to load the picture and absorbs the failure, leaving the canvas untouched. The
  // direct loader further down reports the same bytes with an exception.
  picture->Image->Paint({&canvas, {0, 0, 50, 50}, 0});
  EXPECT_EQ(picture->Image->Unloaded, 1);
  EXPECT_TRUE(canvas.Ops().empty());

  EXPECT_THROW(LoadPngImageFromMemory(garbage, sizeof garbage), EPictureError);
}

TEST_F(DocObjectTest, WithoutPictureFormatsAPictureNamesWhatIsMissing) {
  TDoc doc(true);
  TDocPicture* png = Picture(doc, 2, 2);
  const std::vector<uint8_t> data = testsupport::TScriptedPictureServices::Encode(2, 2);
  // The picture is made before the services are withdrawn, so what fails below is the decoding and
  // not the setup.
  RegisterPictureServices(nullptr);
  TRecordingCanvas canvas;
  for (const auto& ask : std::vector<std::function<void()>>{
           [&] { png->Image->Paint({&canvas, {0, 0, 50, 50}, 0}); },
           [&] { LoadPngImageFromMemory(data.data(), data.size()); }}) {
    try {
      ask();
      // Reached when the call returns without throwing. ADD_FAILURE records the failure, and the
      // loop goes on to the second way of asking.
      ADD_FAILURE() << "answered without picture formats";
    } catch (const std::logic_error& error) {
      EXPECT_NE(std::string(error.what()).find("picture formats"), std::string::npos) << error.what();
    }
  }
  RegisterPictureServices(&Pictures);
  EXPECT_TRUE(canvas.Ops().empty());
}

TEST_F(DocObjectTest, PaintedPicturesAreDrawnAndCounted) {
  TDoc doc(true);
  TDocPicture* picture = Picture(doc, 4, 2);
  TRecordingCanvas canvas;
  // The picture has not been loaded explicitly; painting does it, which is why Unloaded is 0 at
  // the end.
  picture->Image->Paint({&canvas, {10, 10, 18, 14}, 0});
  ASSERT_EQ(canvas.Ops().size(), 1u);
  EXPECT_EQ(canvas.Ops()[0].Kind, TRecordingCanvas::TKind::Image);
  EXPECT_EQ(canvas.Ops()[0].Rect, (TRect{10, 10, 18, 14}));
  EXPECT_EQ(picture->Image->PaintCount, 1);
  EXPECT_EQ(PictureMemory().LastPainted, picture->Image.get());
  EXPECT_EQ(picture->Image->Unloaded, 0);
}

TEST_F(DocObjectTest, PlaceholdersPaintAFrameAndCaptionWithoutLoading) {
  Host.Placeholders = true;
  TDoc doc(true);
  TDocPicture* picture = Picture(doc, 4, 4);
  TRecordingCanvas canvas;
  picture->Image->Paint({&canvas, {0, 0, 100, 40}, 0});
  EXPECT_EQ(Pictures.Decodes, 0);
  EXPECT_EQ(picture->Image->Unloaded, 1);
  ASSERT_EQ(canvas.Ops().size(), 1u);
  EXPECT_EQ(canvas.Ops()[0].Kind, TRecordingCanvas::TKind::Polyline);
  ASSERT_EQ(Pictures.Captions.size(), 1u);
  EXPECT_EQ(Pictures.Captions[0], "Picture");
  EXPECT_EQ(Pictures.CaptionRect, (TRect{0, 0, 100, 40}));
  EXPECT_EQ(Pictures.CaptionHeight, -21);  // 8 points at 100 %

  auto object = std::make_unique<TDocOLEObject>(&doc);
  // Ownership moves to the document, so the test goes on with the returned pointer.
  TDocObject* ole = doc.AddObject(std::move(object));
  EXPECT_EQ(OleObjectFromHandle(ole->Handle), ole);
  canvas.ClearOps();
  ole->Image->Paint({&canvas, {0, 0, 100, 40}, opSelected});
  EXPECT_EQ(Pictures.Captions.back(), "OLE Object");
  // Selected: no frame, but eight handles and the border between them, all inverted.
  EXPECT_EQ(canvas.Ops().size(), 16u);
  // Inverting the same pixels twice restores them, so handles drawn this way can be removed by
  // drawing them again.
  for (const auto& op : canvas.Ops()) EXPECT_EQ(op.Op, TRasterOp::Not);

  // A paint for another device shows the picture itself.
  canvas.ClearOps();
  // Placeholders are still switched on here; the option for another device overrides them and
  // causes the first decode.
  picture->Image->Paint({&canvas, {0, 0, 100, 40}, opOtherDevice});
  EXPECT_EQ(Pictures.Decodes, 1);
  ASSERT_EQ(canvas.Ops().size(), 1u);
  EXPECT_EQ(canvas.Ops()[0].Kind, TRecordingCanvas::TKind::Image);
}

TEST_F(DocObjectTest, RepeatedScaledPaintsUseOneScaledBitmap) {
  TDoc doc(true);
  TDocPicture* picture = Picture(doc, 200, 100);  // 20,000 pixels
  TRecordingCanvas canvas;
  for (int k = 0; k < 12; ++k) picture->Image->Paint({&canvas, {0, 0, 100, 50}, 0});
  // The first paint sets the size and the following 11 repeat it, so twelve paints count 11. A
  // paint at another size starts again at 0.
  EXPECT_EQ(picture->Image->SameSizePaints, 11);
  EXPECT_EQ(canvas.Ops().back().Kind, TRecordingCanvas::TKind::Image);
  EXPECT_EQ(Pictures.Decodes, 1);
  picture->Image->Paint({&canvas, {0, 0, 60, 30}, 0});
  EXPECT_EQ(picture->Image->SameSizePaints, 0);
}

TEST_F(DocObjectTest, ClonesHaveTheirOwnBackingFile) {
  TDoc source(true);
  TDoc target(true);
  TDocPicture* picture = Picture(source, 3, 3, pkJpeg);
  picture->Width = 1440;
  picture->HScale = 50;
  picture->FitToPage = 1;
  picture->FitScale = 80;
  // Loaded on purpose, so that cloning has something to unload.
  picture->Image->SetUnloaded(false);
  TDocObject* copy = target.CloneDocObject(*picture);
  EXPECT_EQ(picture->Image->Unloaded, 1);  // the source is unloaded first
  EXPECT_EQ(copy->Owner, &target);
  EXPECT_EQ(copy->Width, 1440);
  EXPECT_EQ(copy->Image->Kind, pkJpeg);
  int32_t h = 0, v = 0;
  copy->GetScale(h, v);
  // With FitToPage set, the fit scale of 80 replaces both the horizontal scale of 50 and the
  // vertical scale of 100.
  EXPECT_EQ(h, 80);
  EXPECT_EQ(v, 80);
  EXPECT_NE(copy->Image->BackingFile(), picture->Image->BackingFile());
  EXPECT_TRUE(copy->Image->SameData(*picture->Image));
  // With the source and its backing file gone, the copy can answer only from its own file.
  source.DeleteObject(picture);
  std::vector<uint8_t> data;
  ASSERT_TRUE(copy->Image->ReadData(data));
  EXPECT_EQ(data, testsupport::TScriptedPictureServices::Encode(3, 3));
}

TEST_F(DocObjectTest, ListsTakenIntoAnotherDocumentGetTheirOwnBulletPictures) {
  TDoc target(true);
  TAutoList* multi = target.NewList();
  TAutoList* single = target.NewList();
  {
    TDoc source(true);
    TAutoList* list = source.NewList();
    list->Levels[0].BulletPicture = Picture(source, 2, 2);
    list->Levels[4].BulletPicture = Picture(source, 3, 3);
    multi->AssignForDoc(*list, target);
    // The type decides how many levels AssignForDoc carries over. It is switched for the second
    // copy and then put back, so that the comparison with multi sees equal lists.
    list->Type = ltSingleLevel;
    single->AssignForDoc(*list, target);
    list->Type = ltMultiLevel;
    EXPECT_TRUE(multi->SameAs(*list, false)) << "equal picture data is the same bullet";
    for (int level : {0, 4}) {
      TDocPicture* copy = multi->Levels[level].BulletPicture;
      ASSERT_NE(copy, nullptr);
      EXPECT_NE(copy, list->Levels[level].BulletPicture);
      EXPECT_EQ(copy->Owner, &target);
      EXPECT_NE(copy->Image->BackingFile(), list->Levels[level].BulletPicture->Image->BackingFile());
    }
    EXPECT_EQ(single->Levels[0].BulletPicture->Owner, &target);
    EXPECT_EQ(single->Levels[4].BulletPicture, nullptr) << "only the counted level is carried over";
  }
  // Two bullets came with the multilevel copy and one with the single-level copy.
  EXPECT_EQ(target.ObjectCount(), 3);
  std::vector<uint8_t> data;
  ASSERT_TRUE(multi->Levels[4].BulletPicture->Image->ReadData(data)) << "the copies outlive the source";
  EXPECT_EQ(data, testsupport::TScriptedPictureServices::Encode(3, 3));
  // A single-level list answers for any level asked here with its first one, so level 7 shows the
  // bullet of level 0.
  EXPECT_EQ(single->Level(7).BulletPicture, single->Levels[0].BulletPicture);
}

TEST_F(DocObjectTest, OnlyTheProgramsOwnTemporaryFilesAreAdopted) {
  TDoc doc(true);
  PictureMemory().AdoptFiles = true;

  const std::filesystem::path own = UniqueTempFileName(".png");
  testsupport::WriteFileBytes(own, "own");
  TDocPicture* adopted = doc.NewPicture();
  ASSERT_TRUE(adopted->Image->StoreData(own, nullptr, 0));
  // An adopted file is used in place: the backing file is the very path that was passed in, with
  // no copy made.
  EXPECT_EQ(adopted->Image->BackingFile(), own);

  const std::filesystem::path outside = Dir / "outside.png";
  testsupport::WriteFileBytes(outside, "outside");
  TDocPicture* copied = doc.NewPicture();
  ASSERT_TRUE(copied->Image->StoreData(outside, nullptr, 0));
  EXPECT_NE(copied->Image->BackingFile(), outside);
  std::vector<uint8_t> data;
  ASSERT_TRUE(copied->Image->ReadData(data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "outside");

  // A link planted in the private folder under a name of ours is copied, never adopted.
  const std::filesystem::path link = std::filesystem::path(GetTempFolder()) / "~Qul999999.png";
  // Folder and name both fit the program's own files, so the decision has to rest on the entry
  // being a link.
  std::filesystem::create_symlink(outside, link);
  TDocPicture* linked = doc.NewPicture();
  ASSERT_TRUE(linked->Image->StoreData(link, nullptr, 0));
  EXPECT_NE(linked->Image->BackingFile(), link);
  EXPECT_FALSE(IsAdoptableTempFile(link));
  EXPECT_FALSE(IsAdoptableTempFile(outside));

  doc.DeleteObject(copied);
  EXPECT_TRUE(std::filesystem::exists(outside));  // the source of a copy stays
}

TEST_F(DocObjectTest, TheLeastPaintedPictureMakesRoom) {
  TDoc doc(true);
  Host.OpenDocs = {&doc};
  TDocPicture* old = Picture(doc, 10, 10);
  TDocPicture* fresh = Picture(doc, 10, 10);
  old->Image->SetUnloaded(false);
  fresh->Image->SetUnloaded(false);
  // Both pictures are loaded and unpainted until now. The higher count makes the other one the
  // candidate to unload.
  fresh->Image->PaintCount = 5;
  EXPECT_EQ(OldestLoadedPicture(doc, fresh->Image.get()), old->Image.get());
  // One byte below the total means something must be unloaded. The picture passed to
  // ReleasePictureMemory is spared while another one can make room.
  PictureMemory().Limit = PictureMemory().Total - 1;
  EXPECT_TRUE(ReleasePictureMemory(*fresh->Image));
  EXPECT_EQ(old->Image->Unloaded, 1);
  EXPECT_EQ(fresh->Image->Unloaded, 0);
  // Nothing else to unload: the picture itself must go.
  PictureMemory().Limit = 0;
  EXPECT_FALSE(ReleasePictureMemory(*fresh->Image));
}

TEST_F(DocObjectTest, DeviceSizeIsCappedAndPalingMovesTowardsWhite) {
  TDoc doc(true);
  TDocPicture* picture = doc.NewPicture();
  picture->Width = 1440;
  picture->Height = 1440 * 100;
  int32_t w = 0, h = 0;
  picture->GetDeviceSize(w, h);
  EXPECT_EQ(w, 96);
  // 144,000 twips would be 9600 units at 96 per inch; the height is cut to 4000 and the width is
  // not reduced along with it.
  EXPECT_EQ(h, 4000);
  // A channel of 0 rises to 178 (B2) and one of 255 stays, so black turns light grey and the full
  // channel keeps its value.
  EXPECT_EQ(PaleColor(0x000000), 0xB2B2B2u);
  EXPECT_EQ(PaleColor(0x0000FF), 0xB2B2FFu);
}

TEST_F(DocObjectTest, MetafilesAreKeptByteForByte) {
  TDoc doc(true);
  TDocPicture* picture = doc.NewPicture();
  picture->Image->Kind = pkMetafile;
  picture->Image->WindowsMetafile = 1;
  picture->Width = picture->Height = 1440;
  const std::vector<uint8_t> wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 1, 2, 3};
  ASSERT_TRUE(picture->Image->StoreData({}, wmf.data(), wmf.size()));
  picture->Image->SetUnloaded(false);
  // A metafile is charged at the size of its data, here 9 bytes, not by width and height as
  // bitmaps are.
  EXPECT_EQ(picture->Image->MemoryEstimate, static_cast<int64_t>(wmf.size()));
  // The PNG is made at the picture's device size, 1440 twips or 96 units a side. It is kept beside
  // the original bytes, which are read back unchanged below.
  const std::vector<uint8_t>& png = picture->Image->BuildPNGCache();
  EXPECT_EQ(png, testsupport::TScriptedPictureServices::Encode(96, 96));
  std::vector<uint8_t> data;
  ASSERT_TRUE(picture->Image->ReadData(data));
  EXPECT_EQ(data, wmf);
}

}  // namespace
