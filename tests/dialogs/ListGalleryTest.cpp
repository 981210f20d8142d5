// The list gallery: its built-in groups with the clip library's picture bullets in their place,
// the defaults, stored galleries that are damaged or lack a kind, the edits, and the text the
// settings keep, which gives the same lists after a restart.
#include "dialogs/ListGallery.h"

#include <gtest/gtest.h>

#include "support/FixedBulletPictureFolders.h"
#include "support/TestSupport.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "pictures/PngImage.h"
#include "services/DocumentServices.h"

namespace {

namespace fs = std::filesystem;

// Turns a preview into plain text that can be compared and printed: units below 128 stay as they
// are, others become four hex digits in angle brackets, so a bullet U+2022 gives "<2022>". It goes
// unit by unit, so a surrogate pair would give two such groups.
std::string Narrow(const WideString& text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit < 128) {
      out += static_cast<char>(unit);
    } else {
      // The longest result is "<FFFF>", six characters and the terminator, which fits in 12 bytes.
      char hex[12];
      std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(unit));
      out += hex;
    }
  }
  return out;
}

class ListGalleryTest : public ::testing::Test {
protected:
  // Runs before each test body, and the galleries are built only there, so they see zeroed
  // defaults. No gallery is made here because some tests must first add clips or set options of
  // their own.
  void SetUp() override {
    saved = Options().Internal;
    Options().Internal.DefBulList = Options().Internal.DefNumList = Options().Internal.DefOutlList = 0;
    Options().Internal.LstGal_Modified = false;
  }
  void TearDown() override { Options().Internal = saved; }

  // A PNG clip of width x 8 pixels in Images/<folder> of the clip library.
  void AddClip(const std::string& folder, const std::string& name, int32_t width) {
    // Clips have to be added before a gallery is built, since the gallery collects its picture
    // bullets during construction.
    TPNGImage image;
    image.SetFormat(width, 8, 24);
    // Draws a diagonal that starts again every 8 columns; x % 8 keeps the row inside the image
    // height of 8.
    for (int32_t x = 0; x < width; ++x) image.SetPixel(x, x % 8, 0x0000FF);
    std::vector<uint8_t> png;
    image.SaveToStream(png);
    fs::create_directories(Clips.Path() / "Images" / folder);
    // The string is built from a begin and an end, so zero bytes within the PNG data are kept.
    testsupport::WriteFileBytes(Clips.Path() / "Images" / folder / name, std::string(png.begin(), png.end()));
  }

  // The readers and the document model's services.
  TDocumentServices services;
  TInternalOptions saved;
  testsupport::TempDir Clips;
  // Uses the path of Clips and therefore has to be declared after it.
  testsupport::TFixedBulletPictureFolders Pictures{Clips.Path()};
};

TEST_F(ListGalleryTest, TheBuiltInGalleryHoldsSevenBulletedSevenNumberedAndFiveOutlineLists) {
  // An empty stored text asks for the built-in gallery.
  const TListGallery gallery("", Pictures);
  EXPECT_EQ(gallery.Count(0), 7);
  EXPECT_EQ(gallery.Count(1), 7);
  EXPECT_EQ(gallery.Count(2), 5);
  // An index just past the group and an unknown kind both give null, so callers can probe without
  // checking the count first.
  EXPECT_EQ(gallery.List(0, 7), nullptr);
  EXPECT_EQ(gallery.List(3, 0), nullptr);
  struct Case {
    int Kind;
    int32_t Index;
    const char* Preview;
  };
  // Simple lists show a single label, outline lists the labels of their first three levels.
  const Case cases[] = {{0, 0, "<2022>"}, {0, 6, "<2713>"},   {1, 0, "1."},         {1, 1, "1)"}, {1, 2, "I."},
                        {1, 4, "a)"},     {1, 6, "i."},       {2, 0, "1)  a)  i)"},  {2, 1, "1.  1.1.  1.1.1."},
                        {2, 3, "Article I.  Section 1.01  (a)"}};
  for (const Case& c : cases) EXPECT_EQ(Narrow(gallery.Preview(c.Kind, c.Index)), c.Preview) << c.Kind << "/" << c.Index;
  // Levels and indents of the lists as the gallery defines them.
  const TAutoList& decimal = *gallery.List(1, 0);
  EXPECT_TRUE(decimal.IsSingleLevel());
  EXPECT_EQ(decimal.Levels[0].ParFormat[psFirstIndent], -360);
  EXPECT_EQ(decimal.Levels[0].ParFormat[psLeftIndent], 720);
  const TAutoList& legal = *gallery.List(2, 1);
  EXPECT_FALSE(legal.IsSingleLevel());
  EXPECT_EQ(legal.Levels[8].ParFormat[psLeftIndent], 4320);
  // The hanging indent is wider than in the simple lists: the label of the ninth level stands at
  // 4320 - 1440 = 2880.
  EXPECT_EQ(legal.Levels[8].ParFormat[psFirstIndent], -1440);
  EXPECT_EQ(gallery.List(2, 3)->Levels[1].Legal, 1);
  EXPECT_FALSE(gallery.Modified());
  // The table: bulleted, then numbered, then outline lists.
  EXPECT_EQ(gallery.FirstGalleryIndexOfKind(1), 7);
  // The groups follow one another without gaps: bulleted 0 to 6, numbered 7 to 13, outline 14 to
  // 18.
  EXPECT_EQ(gallery.LastGalleryIndexOfKind(0), 6);
  EXPECT_EQ(gallery.LastGalleryIndexOfKind(2), 18);
}

TEST_F(ListGalleryTest, ClipPicturesJoinTheBulletsBeforeTheCheckMark) {
  // Widths tell the pictures apart; the names give their order within a folder.
  AddClip("Bullets", "b1.png", 10);
  AddClip("Bullets", "b2.png", 11);
  AddClip("Bullets", "b3.png", 12);
  testsupport::WriteFileBytes(Clips.Path() / "Images" / "Bullets" / "b4.png", "not a picture");  // skipped
  AddClip("Checkmarks", "c1.png", 20);
  AddClip("Checkmarks", "c2.png", 40);
  // Set to true beforehand, so that the check for an unmodified gallery below proves that building
  // from the default clears the flag.
  Options().Internal.LstGal_Modified = true;
  const TListGallery gallery("", Pictures);
  // Six character bullets, five readable pictures and the check mark make 12; the unreadable file
  // adds no entry.
  ASSERT_EQ(gallery.Count(0), 12);
  const char16_t characters[] = {0xB7, 0xB0, 0xA7, 0x71, 0x76, 0xD8};
  for (int32_t i = 0; i < 6; ++i) {
    const TListLevel& level = gallery.List(0, i)->Levels[0];
    EXPECT_EQ(level.BulletPicture, nullptr) << i;
    ASSERT_FALSE(level.LevelText.empty());
    EXPECT_EQ(level.LevelText.back() & 0xFF, characters[i]) << i;
  }
  // The expected order: the Bullets folder by file name, then Checkmarks by file name.
  const int32_t widths[] = {10, 11, 12, 20, 40};
  for (int32_t i = 0; i < 5; ++i) {
    const TDocPicture* picture = gallery.List(0, 6 + i)->Levels[0].BulletPicture;
    ASSERT_NE(picture, nullptr) << i;
    // The picture's width is stored in twips, so the pixel width goes through the gallery
    // document's own conversion.
    EXPECT_EQ(picture->Width, gallery.Doc().DevToTwips(widths[i])) << i;
  }
  const TListLevel& check = gallery.List(0, 11)->Levels[0];
  EXPECT_EQ(check.BulletPicture, nullptr);
  EXPECT_EQ(check.LevelText.back() & 0xFF, 0xFC) << "the check mark stays the last bullet";
  EXPECT_FALSE(gallery.Modified()) << "a gallery built from the default is unmodified";
  // A picture 600 twips wide widens the hanging indent in steps of 90 to 630.
  const TListLevel& wide = gallery.List(0, 10)->Levels[0];
  ASSERT_EQ(wide.BulletPicture->Width, 600);
  // From 360 in steps of 90, 540 is still too narrow for 600 and 630 is the first that fits. The
  // left indent grows by the same 270, from 720 to 990, so the label stays at 360.
  EXPECT_EQ(wide.ParFormat[psFirstIndent], -630);
  EXPECT_EQ(wide.ParFormat[psLeftIndent], 990);
  const TListLevel& narrow = gallery.List(0, 6)->Levels[0];
  EXPECT_EQ(narrow.ParFormat[psFirstIndent], -360) << "a narrow picture keeps the indents";
  EXPECT_EQ(narrow.ParFormat[psLeftIndent], 720);
}

TEST_F(ListGalleryTest, StoredGalleriesThatCannotServeGiveTheBuiltInOneAndDefaultsStayInTheirGroups) {
  struct TCase {
    const char* Name;
    // The text as the settings would hold it. An empty one means that nothing was stored, which is
    // treated differently from a text that cannot be used.
    AnsiString Stored;
    int32_t DefNum;
    int32_t ExpectedDefNum;
  };
  // A gallery of one list of each of two kinds: no outline list.
  const AnsiString noOutline =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset2 Symbol;}}{\\*\\listtable"
      "{\\list\\listsimple{\\listlevel\\levelnfc23\\levelfollow0\\levelstartat1{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f0\\fi-360\\li720}\\listid1}"
      "{\\list\\listsimple{\\listlevel\\levelnfc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid2}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}{\\listoverride\\listid2\\listoverridecount0\\ls2}}\\pard\\par}";
  // A default of 3 would fit the built-in group but still becomes 0, because an unusable stored
  // gallery takes its defaults with it. With an empty text 4 is kept, and 40 goes back to 0 since
  // the group has only 7 lists.
  const TCase cases[] = {{"damaged", "this is no list gallery", 4, 0},
                         {"no outline list", noOutline, 3, 0},
                         {"beyond the group", "", 40, 0},
                         {"inside the group", "", 4, 4}};
  for (const TCase& c : cases) {
    Options().Internal.DefNumList = c.DefNum;
    // The options must be set before the gallery is built, because its constructor corrects them
    // in place. The 2 shows below whether the bulleted default was kept or reset.
    Options().Internal.DefBulList = 2;
    const TListGallery gallery(c.Stored, Pictures);
    EXPECT_EQ(gallery.Count(0), 7) << c.Name;
    EXPECT_EQ(gallery.Count(1), 7) << c.Name;
    EXPECT_EQ(gallery.Count(2), 5) << c.Name;
    EXPECT_EQ(Options().Internal.DefNumList, c.ExpectedDefNum) << c.Name;
    EXPECT_EQ(gallery.DefaultList(1), gallery.List(1, c.ExpectedDefNum)) << c.Name;
    EXPECT_EQ(Options().Internal.DefBulList, c.Stored.empty() ? 2 : 0) << c.Name;
  }
  Options().Internal.DefBulList = -1;
  const TListGallery gallery("", Pictures);
  // The lower bound is enforced as well as the upper one.
  EXPECT_EQ(gallery.DefaultList(0), gallery.List(0, 0)) << "a negative default is put back in its group";
}

TEST_F(ListGalleryTest, EditsKeepTheDefaultsOnTheirListsAndMarkTheGalleryModified) {
  TListGallery gallery("", Pictures);
  TAutoList* second = gallery.List(1, 1);
  gallery.SetDefaultGalleryList(second);
  EXPECT_TRUE(gallery.Modified());
  EXPECT_EQ(Options().Internal.DefNumList, 1);
  EXPECT_FALSE(gallery.DeleteGalleryList(gallery.List(1, 1))) << "the default cannot be deleted";

  // Moving the default left: the default index follows it.
  const WideString defaultText = gallery.List(1, 1)->Levels[0].LevelText;
  // Text and number format identify the default list after the moves, when its index no longer
  // does.
  const int32_t defaultFormat = gallery.List(1, 1)->Levels[0].NumberFormat;
  ASSERT_TRUE(gallery.MoveGalleryList(gallery.List(1, 1), -1));
  EXPECT_EQ(Options().Internal.DefNumList, 0);
  EXPECT_EQ(gallery.DefaultList(1)->Levels[0].LevelText, defaultText);
  EXPECT_EQ(gallery.DefaultList(1)->Levels[0].NumberFormat, defaultFormat);
  EXPECT_FALSE(gallery.MoveGalleryList(gallery.List(1, 0), -1)) << "the first of its group";
  EXPECT_FALSE(gallery.MoveGalleryList(gallery.List(1, 6), 1)) << "the last of its group";
  EXPECT_EQ(gallery.FirstGalleryIndexOfKind(1), 7) << "moves stay within the group";

  // Deleting before the default moves the default index down with its list.
  ASSERT_TRUE(gallery.MoveGalleryList(gallery.List(1, 0), 1));
  // Moved right again, the list takes its default index along from 0 to 1.
  EXPECT_EQ(Options().Internal.DefNumList, 1);
  // The list now at index 0 is not the default, so it may be deleted, and the default slides from
  // 1 to 0.
  ASSERT_TRUE(gallery.DeleteGalleryList(gallery.List(1, 0)));
  EXPECT_EQ(gallery.Count(1), 6);
  EXPECT_EQ(Options().Internal.DefNumList, 0);
  EXPECT_EQ(gallery.DefaultList(1)->Levels[0].NumberFormat, defaultFormat);

  // An inserted list goes after the last of its kind; the gallery finds its equal.
  TDoc other(true);
  // The lists to insert belong to another document; the gallery returns a pointer to its own
  // entry.
  other.InitNew();
  TAutoList& list = *other.NewList();
  list.Assign(*gallery.List(2, 0));
  list.Levels[3].StartValue = 5;
  EXPECT_EQ(gallery.FindGalleryList(list), -1) << "start values are compared";
  TAutoList* inserted = gallery.InsertGalleryList(list);
  ASSERT_NE(inserted, nullptr);
  // The outline group held indexes 0 to 4, so the new list gets 5. As outline lists come last, it
  // is also the last list of the whole table.
  EXPECT_EQ(gallery.IndexInGroup(inserted), 5);
  EXPECT_EQ(gallery.FindGalleryList(list), gallery.Doc().ListCount() - 1);
  list.Assign(*gallery.List(1, 2));
  EXPECT_EQ(gallery.FindGalleryList(list), gallery.FirstGalleryIndexOfKind(1) + 2);
  TAutoList& bullet = *other.NewList();
  bullet.Assign(*gallery.List(0, 2));
  bullet.Levels[0].LevelText = u"\u2023";
  inserted = gallery.InsertGalleryList(bullet);
  EXPECT_EQ(gallery.IndexInGroup(inserted), 7) << "after the check mark";
  // The extra bulleted list pushes the numbered group from 7 to 8, so positions in the whole table
  // must be looked up again after an insertion.
  EXPECT_EQ(gallery.FirstGalleryIndexOfKind(1), 8);
}

TEST_F(ListGalleryTest, TheSavedTextGivesTheSameListsAfterARestartAndRestoringGivesTheBuiltInGallery) {
  AddClip("Bullets", "b1.png", 16);
  AnsiString stored;
  std::vector<TAutoList*> expected;
  // Owns the expected lists. It lives outside the block below, so they remain valid after the
  // gallery that was edited is gone.
  TDoc copies(true);
  copies.InitNew();
  {
    // The end of this block destroys the gallery and stands for closing the program; only the
    // stored text, the copies and the options go on.
    TListGallery gallery("", Pictures);
    ASSERT_EQ(gallery.Count(0), 8);
    gallery.MoveGalleryList(gallery.List(2, 3), 1);
    gallery.DeleteGalleryList(gallery.List(1, 5));
    gallery.SetDefaultGalleryList(gallery.List(2, 2));
    TAutoList* changed = gallery.List(1, 0);
    TAutoList& edit = *copies.NewList();
    edit.Assign(*changed);
    edit.Levels[0].StartValue = 3;
    edit.Levels[0].LevelText = u"(\u0000)";
    gallery.ReplaceGalleryList(changed, edit);
    stored = gallery.SaveToText();
    ASSERT_FALSE(stored.empty());
    for (int32_t i = 0; i < gallery.Doc().ListCount(); ++i) {
      TAutoList* copy = copies.NewList();
      // Copies are taken after saving, in table order, so that entry i can be compared with entry
      // i of the restarted gallery.
      copy->AssignForDoc(*gallery.Doc().ListAt(i), copies);
      expected.push_back(copy);
    }
  }
  const TListGallery restarted(stored, Pictures);
  ASSERT_EQ(restarted.Doc().ListCount(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(restarted.Doc().ListAt(static_cast<int32_t>(i))->SameAs(*expected[i], false)) << i;
  EXPECT_EQ(restarted.Count(0), 8);
  EXPECT_EQ(restarted.Count(1), 6);
  // The gallery keeps its default indexes in the options, which the block's end does not touch.
  EXPECT_EQ(restarted.DefaultIndex(2), 2);
  // Index 6 is the first place after the six character bullets, where the clip picture was put.
  EXPECT_NE(restarted.List(0, 6)->Levels[0].BulletPicture, nullptr) << "the picture bullet comes back";
  // A usable stored text keeps the modified state, unlike a gallery built from the default.
  EXPECT_TRUE(restarted.Modified());

  // Restoring: the built-in gallery with the picture bullets, unmodified, defaults 0.
  SetBulletPictureFolders(&Pictures);
  // The folders and the stored text must both be in place before the first ListGallery() call,
  // which builds the shared gallery from them.
  Options().ListGallery = stored;
  EXPECT_EQ(ListGallery().Count(1), 6);
  RestoreListGallery();
  EXPECT_EQ(ListGallery().Count(1), 7);
  // Seven built-in bullets and the one clip picture: restoring collects the pictures again.
  EXPECT_EQ(ListGallery().Count(0), 8);
  EXPECT_FALSE(ListGallery().Modified());
  EXPECT_EQ(ListGallery().DefaultIndex(2), 0);
  // The shared gallery is freed while Pictures still exists, and the pointer to it is then
  // cleared, because Pictures ends with this test. With the gallery gone, the next ListGallery()
  // call has to build anew, and that is where it throws.
  FreeListGallery();
  SetBulletPictureFolders(nullptr);
  Options().ListGallery.clear();
  EXPECT_THROW(ListGallery(), std::logic_error) << "no gallery without its picture folders";
}

}  // namespace
