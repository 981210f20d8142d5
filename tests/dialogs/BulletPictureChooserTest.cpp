// A picture file as a list level's bullet: where the Open Picture dialog starts (the last bullet
// picture, else the clip library's bullet folders, else the pictures folder), what the level
// becomes with the chosen file, and what a cancel or an unreadable file leaves.
#include "dialogs/BulletPictureChooser.h"

#include <gtest/gtest.h>

#include "support/FixedBulletPictureFolders.h"
#include "support/MessageScript.h"
#include "support/ScriptedBulletPictureDialog.h"
#include "support/TestSupport.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "pictures/PictureFormats.h"
#include "pictures/PngImage.h"
#include "services/DocumentServices.h"

namespace {

namespace fs = std::filesystem;

// Options() is state shared by the whole test program, so the fixture copies its Internal part
// before a test and puts it back afterwards. The scripted dialog records each request and replies
// with Answer, and the clip folders lie under a temporary home, so no test depends on the pictures
// installed on the machine.
class BulletPictureChooserTest : public ::testing::Test {
protected:
  BulletPictureChooserTest() {
    Saved = Options().Internal;
    // Without this, a picture remembered from outside the test would decide where the first dialog
    // starts.
    Options().Internal.LastBulPic.clear();
    Doc.InitNew();
  }
  // Restoring in the destructor also covers a test that a failed ASSERT ended early.
  ~BulletPictureChooserTest() override { Options().Internal = Saved; }

  // A PNG of width x height pixels at file.
  static void WritePng(const fs::path& file, int32_t width, int32_t height) {
    TPNGImage image;
    image.SetFormat(width, height, 24);
    // A diagonal line that wraps at the height keeps each y inside the image: in a 30 x 15
    // picture, x = 15 goes back to y = 0.
    for (int32_t x = 0; x < width; ++x) image.SetPixel(x, x % height, 0xFF0000);
    std::vector<uint8_t> png;
    image.SaveToStream(png);
    fs::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, std::string(png.begin(), png.end()));
  }

  TDocumentServices Services;
  TInternalOptions Saved;
  testsupport::TMessageScript Messages;
  testsupport::TempDir Home;
  // Members are built in the order of their declaration, so Home has to stay above Folders, which
  // takes its path.
  testsupport::TFixedBulletPictureFolders Folders{Home.Path() / "Clip Library"};
  testsupport::TScriptedBulletPictureDialog Dialog;
  TDoc Doc{true};
};

TEST_F(BulletPictureChooserTest, TheDialogStartsAtTheLastPictureOrInTheFirstClipFolderWithClips) {
  const fs::path clips = Home.Path() / "Clip Library" / "Images";
  const fs::path last = Home.Path() / "chosen" / "star.png";
  struct TCase {
    const char* Name;
    bool Bullets, Checkmarks, LastExists;
    const char* Stored;  // "LastBulPic"
    // What the request must hold: a file name when the last picture still exists, otherwise only a
    // folder to start in.
    fs::path FileName, Folder;
  };
  const TCase cases[] = {
      {"the last picture still there", true, true, true, "last", last, {}},
      {"a deleted last picture: the bullets folder", true, true, false, "last", {}, clips / "Bullets"},
      {"no last picture, no bullets: the check marks", false, true, false, "", {}, clips / "Checkmarks"},
      {"no clips at all: the pictures folder", false, false, false, "", {}, Dialog.Pictures},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from an empty home. The b.png left by an earlier case would otherwise send
    // the third case to the bullets folder instead of the check marks.
    fs::remove_all(Home.Path());
    fs::create_directories(Home.Path());
    if (c.Bullets) WritePng(clips / "Bullets" / "b.png", 8, 8);
    if (c.Checkmarks) WritePng(clips / "Checkmarks" / "c.png", 8, 8);
    if (c.LastExists) WritePng(last, 8, 8);
    // In the deleted case the option names star.png although this case never wrote it.
    Options().Internal.LastBulPic = std::string(c.Stored) == "last" ? last.string() : "";
    Dialog.Requests.clear();
    // A scripted dialog without an answer stands for Cancel, so the request is recorded and the
    // level must stay without a picture.
    Dialog.Answer.reset();
    TListLevel level;
    EXPECT_FALSE(ChooseBulletPicture(level, Doc, Dialog, Folders)) << "cancelled";
    ASSERT_EQ(Dialog.Requests.size(), 1u);
    EXPECT_EQ(Dialog.Requests[0].FileName, c.FileName);
    EXPECT_EQ(Dialog.Requests[0].InitialFolder, c.Folder);
    // Cancelling does not clear a remembered file that still exists; only the missing one is
    // emptied.
    EXPECT_EQ(Options().Internal.LastBulPic, c.LastExists ? last.string() : "") << "a deleted file is forgotten";
    EXPECT_EQ(level.BulletPicture, nullptr);
  }
}

TEST_F(BulletPictureChooserTest, TheChosenFileBecomesTheLevelsPictureInTheDocument) {
  const fs::path file = Home.Path() / "pictures" / "arrow.png";
  // The sides differ so that a mix-up of width and height would show in the size checks below.
  WritePng(file, 30, 15);
  Dialog.Answer = file;
  Dialog.AnswerKind = pfkPng;
  // A number level becomes a bullet level.
  TListLevel level;
  level.NumberFormat = 0;
  // The text is character 0, the placeholder for the level's number, followed by a full stop.
  // Neither may survive: the level ends up with the single character 0xB7.
  level.LevelText = WideString(1, char16_t(0)) + u".";
  ASSERT_TRUE(ChooseBulletPicture(level, Doc, Dialog, Folders));
  ASSERT_NE(level.BulletPicture, nullptr);
  EXPECT_EQ(level.BulletPicture->Owner, &Doc) << "the picture belongs to the document";
  // The level stores twips while the file has pixels, so the expected sizes go through the
  // document's own conversion.
  EXPECT_EQ(level.BulletPicture->Width, Doc.DevToTwips(30));
  EXPECT_EQ(level.BulletPicture->Height, Doc.DevToTwips(15));
  EXPECT_TRUE(IsBulletFormat(level.NumberFormat));
  EXPECT_EQ(level.LevelText, WideString(1, char16_t(0xB7))) << "no number placeholder in a bullet";
  EXPECT_EQ(Options().Internal.LastBulPic, file.string());
  // A bullet level keeps its character; the next dialog starts at the file.
  TListLevel bullet;
  bullet.NumberFormat = nfBullet;
  bullet.LevelText = u"o";
  // Answer is still set, so the same file is chosen a second time, and each level must get a
  // separate picture object even then.
  ASSERT_TRUE(ChooseBulletPicture(bullet, Doc, Dialog, Folders));
  EXPECT_EQ(bullet.LevelText, u"o");
  EXPECT_NE(bullet.BulletPicture, level.BulletPicture) << "a picture of its own";
  // The file name in this second request comes from LastBulPic, which the first choice stored.
  EXPECT_EQ(Dialog.Requests.back().FileName, file);
}

TEST_F(BulletPictureChooserTest, AFileThatIsNoPictureLeavesTheLevelAndSaysSo) {
  const fs::path file = Home.Path() / "broken.png";
  // The name ends in .png but the bytes are plain text, so the failure has to come from reading
  // the content.
  testsupport::WriteFileBytes(file, "no picture at all");
  Dialog.Answer = file;
  TListLevel level;
  level.NumberFormat = nfBullet;
  level.LevelText = u"o";
  EXPECT_FALSE(ChooseBulletPicture(level, Doc, Dialog, Folders));
  EXPECT_EQ(level.BulletPicture, nullptr);
  EXPECT_EQ(level.LevelText, u"o");
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(Messages.Presenter.Shown[0].Text.find("broken.png"), std::string::npos);
}

// Without explicit arguments, ChooseBulletPicture uses the registered dialog and folders. Each is
// taken away in turn, and either one missing is a logic_error rather than a quiet cancel.
TEST_F(BulletPictureChooserTest, TheProgramsRegisteredDialogAndFoldersAreRequired) {
  TListLevel level;
  SetBulletPictureDialog(nullptr);
  EXPECT_THROW(ChooseBulletPicture(level, Doc), std::logic_error);
  SetBulletPictureDialog(&Dialog);
  SetBulletPictureFolders(nullptr);
  EXPECT_THROW(ChooseBulletPicture(level, Doc), std::logic_error);
  SetBulletPictureFolders(&Folders);
  // Both are registered now, and false means that the dialog was cancelled, as Answer was never
  // set.
  EXPECT_FALSE(ChooseBulletPicture(level, Doc));
  // A count of one also shows that the call without folders threw before it opened the dialog.
  EXPECT_EQ(Dialog.Requests.size(), 1u) << "the registered dialog ran";
  // The registered pointers refer to members of this fixture and must be withdrawn before those
  // are destroyed.
  SetBulletPictureDialog(nullptr);
  SetBulletPictureFolders(nullptr);
}

}  // namespace
