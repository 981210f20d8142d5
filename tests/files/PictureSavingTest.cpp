#include "files/PictureSaving.h"

#include <gtest/gtest.h>

#include "LoadFakes.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureFormatServices.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Answers the dialog with a name and kind, and records the proposal it was shown.
class TScriptedPictureDialog : public IPictureSaveDialog {
public:
  bool Answer = true;
  fs::path Choice;
  int32_t ChoiceKind = pskPng;
  fs::path Proposed;
  int Runs = 0;
  bool Run(fs::path& fileName, int32_t& kind) override {
    ++Runs;
    Proposed = fileName;
    if (!Answer) return false;
    fileName = Choice;
    kind = ChoiceKind;
    return true;
  }
};

TEST(PictureNaming, ProposalsAndWhatAChosenNameTeaches) {
  TPictureNaming naming;
  EXPECT_EQ(ProposedPictureName(naming, "png"), "Picture001.png");
  naming.Index = 12345;
  EXPECT_EQ(ProposedPictureName(naming, "jpg"), "Picture12345.jpg");

  struct TCase {
    const char* Chosen;
    bool Single;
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
    TPictureNaming learnt;
    learnt.Index = 12345;
    learnt.Digits = 1;
    LearnPictureNaming(learnt, test.Chosen, test.Single);
    AdvancePictureIndex(learnt);
    EXPECT_EQ(ProposedPictureName(learnt, "png").substr(0, std::string(test.Next).size() - 4),
              std::string(test.Next).substr(0, std::string(test.Next).size() - 4))
        << test.Chosen;
  }
  naming.Index = 2147483647;
  AdvancePictureIndex(naming);
  EXPECT_EQ(naming.Index, 1);
}

std::string StoredData(const TDocPicture& picture) {
  std::vector<uint8_t> data;
  picture.Image->ReadData(data);
  return std::string(data.begin(), data.end());
}

class PictureSaving : public ::testing::Test {
protected:
  PictureSaving() { RegisterPictureServices(&PictureFormatServices()); }
  ~PictureSaving() override { RegisterPictureServices(nullptr); }
  const TDocPicture* Picture(const char* corpusFile) {
    TDocPicture* picture =
        CreatePictureFromFile(Doc, (testsupport::CorpusDir() / corpusFile).string(), kDetectPictureKind, 0);
    EXPECT_NE(picture, nullptr) << corpusFile;
    return picture;
  }
  loadfakes::TMessages Messages;
  testsupport::TempDir Dir;
  TDoc Doc{true};
  TPictureNaming Naming;
  TScriptedPictureDialog Dialog;
};

TEST_F(PictureSaving, Photo12IsFollowedByPhoto13AndPhoto14SkippingTakenNames) {
  const TDocPicture* png = Picture("png/11498.png");
  ASSERT_NE(png, nullptr);
  testsupport::WriteFileBytes(Dir / "Photo13.png", "taken");
  Dialog.Choice = Dir / "Photo12.png";
  int32_t kind = pskPng;
  EXPECT_EQ(SavePictures({png, png, png}, Dialog, Naming, Dir.Path(), kind), 3);
  EXPECT_EQ(Dialog.Runs, 1) << "only the first picture asks";
  EXPECT_EQ(Dialog.Proposed, Dir / "Picture001.png");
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

TEST_F(PictureSaving, CancelSavesNothingAndStoredDataIsCopiedOnlyToItsOwnKind) {
  const TDocPicture* jpeg = Picture("jpeg/3.jpg");
  ASSERT_NE(jpeg, nullptr);
  Dialog.Answer = false;
  int32_t kind = pskJpeg;
  EXPECT_EQ(SavePictures({jpeg}, Dialog, Naming, Dir.Path(), kind), 0);
  EXPECT_TRUE(fs::is_empty(Dir.Path()));
  EXPECT_EQ(Naming.Index, 1);

  EXPECT_TRUE(SavePictureFile(*jpeg, Dir / "a.jpg", pskJpeg));
  EXPECT_TRUE(testsupport::ReadFileBytes(Dir / "a.jpg") == StoredData(*jpeg));
  EXPECT_FALSE(SavePictureFile(*jpeg, Dir / "a.png", pskPng));
  EXPECT_FALSE(fs::exists(Dir / "a.png"));
  EXPECT_EQ(Messages.Count(), 1u);
  EXPECT_FALSE(SavePictureFile(*jpeg, Dir / "missing" / "a.jpg", pskJpeg));
  EXPECT_TRUE(Messages.Shown("Cannot create file \"%s\"."));
}

}  // namespace
