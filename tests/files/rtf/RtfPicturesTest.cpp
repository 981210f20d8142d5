/*
 * Reads small RTF texts with pictures and embedded objects and checks what reaches the document:
 * the kind of image, its bytes, its size and scale, and the text around it. Most tests run the
 * reader through TRtfRun, gather the objects with ObjectsInText and compare their bytes through
 * DataOf. The hardening tests at the end feed input that is cut off, holds fallback text for
 * nested tables, or nests groups very deeply, and check that the reader still succeeds and keeps
 * the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Handles.h"
#include "document/Par.h"

using rtftest::TRtfRun;

namespace {

using rtftest::Rtf;

// The 32 digits spell the 16 bytes of kPngBytes, so the two must be changed together.
const std::string kPngHex = "89504e470d0a1a0a0000000d49484452";
const std::vector<uint8_t> kPngBytes = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a,
                                        0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52};

// The objects that stand in the text, in order.
std::vector<TDocObject*> ObjectsInText(const TDoc& doc) {
  std::vector<TDocObject*> out;
  // Goes through the paragraph streams, not the document's own object list, so an object that no
  // paragraph refers to is not returned. The value of a picture or object record is a handle,
  // which has to be resolved to reach the object.
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TStreamWalker walker(doc.ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == rcPicture) out.push_back(PictureFromHandle(static_cast<uint32_t>(item.Value)));
      if (item.Code == rcObject)
        out.push_back(static_cast<TDocObject*>(ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::OleObject)));
    }
  }
  return out;
}

std::vector<uint8_t> DataOf(const TDocObject& object) {
  std::vector<uint8_t> data;
  // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns void.
  EXPECT_TRUE(object.Image->ReadData(data));
  return data;
}

TEST(RtfPictures, PngIsKeptAsRead) {
  TRtfRun run(Rtf("a{\\pict\\pngblip\\picw8\\pich4\\picwgoal1440\\pichgoal720\\picscalex50\\picscaley2000\n" + kPngHex +
                  "\n}b"));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(rtftest::Chars(*run.Document.ParAt(0)).size(), 2u);
  const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
  ASSERT_EQ(objects.size(), 1u);
  const TDocObject& picture = *objects[0];
  EXPECT_FALSE(picture.IsOleObject());
  EXPECT_EQ(picture.Image->Kind, pkPng);
  EXPECT_EQ(DataOf(picture), kPngBytes);
  EXPECT_EQ(picture.Width, 1440);
  EXPECT_EQ(picture.Height, 720);
  EXPECT_EQ(picture.HScale, 50);
  // The scale of 2000 in the text is cut to 1000, while 50 is taken as it is.
  EXPECT_EQ(picture.VScale, 1000);
}

// The aspect-ratio lock among the picture's shape properties: any other property, or a lock
// given without a value, leaves it locked; a value that is no number counts as set.
TEST(RtfPictures, TheAspectRatioLockComesFromThePictureProperties) {
  const struct {
    const char* Props;
    // The lock is expected in the object's Inline field. The cases show that the property name
    // matches in any letter case, that the value may come before the name, and that a later
    // \picprop group overrules an earlier one: 0 and then 1 ends as 1.
    uint8_t Lock;
  } cases[] = {
      {"", 1},
      {"{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}", 0},
      {"{\\*\\picprop{\\sp{\\sn FLOCKASPECTRATIO}{\\sv 0}}}", 0},
      {"{\\*\\picprop{\\sp{\\sn fFlipH}{\\sv 1}}{\\sp{\\sv 0}{\\sn fLockAspectRatio}}}", 0},
      {"{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 1}}}", 1},
      {"{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv yes}}}", 1},
      {"{\\*\\picprop{\\sp{\\sn fLockAspectRatio}}}", 1},
      {"{\\*\\picprop{\\sp{\\sn fFlipV}{\\sv 0}}}", 1},
      {"{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 1}}}", 1},
  };
  for (const auto& c : cases) {
    TRtfRun run(Rtf(std::string("a{\\pict") + c.Props + "\\pngblip\\picwgoal1440\\pichgoal720\\picscalex50 " + kPngHex + "}b"));
    ASSERT_TRUE(run.Ok) << c.Props;
    EXPECT_EQ(run.Text().substr(0, 1), "a") << c.Props;
    const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
    ASSERT_EQ(objects.size(), 1u) << c.Props;
    EXPECT_EQ(objects[0]->Inline, c.Lock) << c.Props;
    EXPECT_EQ(objects[0]->HScale, 50) << c.Props;
    EXPECT_EQ(DataOf(*objects[0]), kPngBytes) << c.Props;
  }
}

TEST(RtfPictures, MetafilesAreKeptByteForByte) {
  // \bin0 announces no raw bytes, so the hex digits go on after it and "fF" becomes the sixth
  // byte.
  TRtfRun run(Rtf("{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000\\bin0 fF}"
                  "{\\pict\\emfblip\\picw100\\pich100\\picwgoal300\\pichgoal300 01000000}"));
  const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
  ASSERT_EQ(objects.size(), 2u);
  const TDocObject& wmf = *objects[0];
  EXPECT_EQ(wmf.Image->Kind, pkMetafile);
  EXPECT_EQ(wmf.Image->WindowsMetafile, 1);
  EXPECT_EQ(wmf.Image->MetafileHeader.MappingMode, 8);
  EXPECT_EQ(wmf.Image->MetafileHeader.ExtentX, 2540);
  EXPECT_EQ(DataOf(wmf), (std::vector<uint8_t>{0x01, 0x00, 0x09, 0x00, 0x00, 0xFF}));
  // Without a display size: the metafile's own size, hundredths of a millimetre in twips.
  EXPECT_EQ(wmf.Width, 1440);
  // 1270 hundredths of a millimetre are 12.7 mm, half an inch, and so 720 twips.
  EXPECT_EQ(wmf.Height, 720);
  EXPECT_EQ(objects[1]->Image->WindowsMetafile, 0);
  EXPECT_EQ(DataOf(*objects[1]), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST(RtfPictures, JpegDataWinsOverTheMetafile) {
  // The JPEG group comes first here, so neither the later \wmetafile8 nor the digits after it may
  // replace its kind or data.
  TRtfRun run(Rtf("{\\pict{\\*\\jpegdata ffd8ffe0}\\wmetafile8\\picwgoal100\\pichgoal100 0100090000}x"));
  const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->Image->Kind, pkJpeg);
  EXPECT_EQ(DataOf(*objects[0]), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
  EXPECT_EQ(rtftest::Chars(*run.Document.ParAt(0)).back(), 'x');
}

TEST(RtfPictures, UnsupportedOrEmptyPicturesAreDropped) {
  // In order: a kind that is not supported, no data, no kind, no data in a group left open, and a
  // single digit, which makes no whole byte.
  for (const char* body : {"{\\pict\\dibitmap0\\picw1\\pich1 28000000}", "{\\pict\\pngblip}", "{\\pict 89504e47}",
                           "{\\pict\\pngblip\\picwgoal10\\pichgoal10 ", "{\\pict\\pngblip\\picwgoal10\\pichgoal10 8"}) {
    TRtfRun run(Rtf(std::string("a") + body + "z"));
    ASSERT_TRUE(run.Ok) << body;
    EXPECT_TRUE(ObjectsInText(run.Document).empty()) << body;
    EXPECT_EQ(run.Document.ObjectCount(), 0) << body;
  }
}

TEST(RtfPictures, RawBinaryPictureData) {
  // The blank ends the control word and the next four bytes are taken raw, so "}{" inside them
  // neither closes nor opens a group; the brace after b closes the picture.
  TRtfRun run(Rtf("{\\pict\\pngblip\\picwgoal10\\pichgoal10\\bin4 a}{b}after"));
  const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(DataOf(*objects[0]), (std::vector<uint8_t>{'a', '}', '{', 'b'}));
  EXPECT_NE(rtftest::Chars(*run.Document.ParAt(0)).find("after"), std::string::npos);
}

TEST(RtfPictures, HexDataIsBoundedByThePictureBudget) {
  const int64_t saved = PictureMemory().Limit;
  // The limit is shared by the whole process, so it is put back right after the run, before an
  // ASSERT can leave the test. The first picture needs 16 bytes against a limit of 8, the second
  // only 2.
  PictureMemory().Limit = 8;
  TRtfRun run(Rtf("{\\pict\\pngblip\\picwgoal10\\pichgoal10 " + kPngHex + "}after{\\pict\\pngblip\\picwgoal10\\pichgoal10 0102}"));
  PictureMemory().Limit = saved;
  const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
  // The picture beyond the budget is dropped; the text after it and a small picture are read.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(DataOf(*objects[0]), (std::vector<uint8_t>{1, 2}));
  EXPECT_NE(rtftest::Chars(*run.Document.ParAt(0)).find("after"), std::string::npos);
}

TEST(RtfObjects, EmbeddedObjectWithItsPicture) {
  TRtfRun run(Rtf("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw100\\objh200{\\*\\objdata 01020304}"
                  "{\\result{\\pict\\pngblip\\picwgoal500\\pichgoal600 " + kPngHex + "}}}z"));
  ASSERT_TRUE(run.Ok);
  const std::vector<TDocObject*> objects = ObjectsInText(run.Document);
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_TRUE(objects[0]->IsOleObject());
  const auto& object = static_cast<const TDocOLEObject&>(*objects[0]);
  EXPECT_EQ(object.NativeData, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(DataOf(object), kPngBytes);
  // The size comes from the picture in the result, not from \objw100 and \objh200.
  EXPECT_EQ(object.Width, 500);
  EXPECT_EQ(object.Height, 600);
  EXPECT_EQ(rtftest::Chars(*run.Document.ParAt(0)).back(), 'z');
  // Without a picture in its result an object cannot be shown and is dropped.
  TRtfRun bare(Rtf("{\\object\\objemb{\\*\\objdata 0102}{\\result text}}z"));
  EXPECT_TRUE(ObjectsInText(bare.Document).empty());
  EXPECT_EQ(rtftest::Chars(*bare.Document.ParAt(0)), "z");
}

TEST(RtfPictures, BulletPicturesOfLists) {
  TRtfRun run(Rtf("{\\*\\listpicture{\\pict\\pngblip\\picwgoal100\\pichgoal100 " + kPngHex + "}}"
                  "{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc23\\levelpicture0{\\leveltext\\'01\\'b7;}}"
                  "{\\listlevel\\levelpicture5}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 a"));
  ASSERT_EQ(run.Document.ListCount(), 1);
  const TAutoList& list = *run.Document.ListAt(0);
  ASSERT_NE(list.Levels[0].BulletPicture, nullptr);
  EXPECT_EQ(DataOf(*list.Levels[0].BulletPicture), kPngBytes);
  // \levelpicture counts from 0 and the text holds one bullet picture, so 5 names none and the
  // level stays without.
  EXPECT_EQ(list.Levels[1].BulletPicture, nullptr);
  // The picture is the list's, not the text's.
  EXPECT_TRUE(ObjectsInText(run.Document).empty());
}

TEST(RtfHardening, EndsOfInput) {
  // A memory buffer ending in a backslash, in an escape, in a word, in a picture.
  for (const char* text : {"{\\rtf1 abc\\", "{\\rtf1 abc\\'", "{\\rtf1 abc\\'4", "{\\rtf1 abc\\b", "{\\rtf1 abc\\u",
                           "{\\rtf1 abc{\\*", "{\\rtf1 abc{\\field{\\*\\fldinst HYPER", "{\\rtf1 abc{\\footnote x",
                           "{\\rtf1 abc{\\header x", "{\\rtf1 abc\\trowd\\cellx100\\intbl x\\cell", "{\\rtf1 abc{\\object{\\result{\\pict"}) {
    TRtfRun memory(text);
    // The same text is read once from memory and once as a file; a cut-off end must give the same
    // text both ways.
    TRtfRun file(text, true);
    EXPECT_TRUE(memory.Ok) << text;
    EXPECT_EQ(rtftest::Chars(*memory.Document.ParAt(0)).substr(0, 3), "abc") << text;
    EXPECT_EQ(memory.Text(), file.Text()) << text;
  }
}

TEST(RtfHardening, NestedTableFallbackTextIsNotReadTwice) {
  TRtfRun run(Rtf("\\trowd\\cellx4000\\intbl outer{\\intbl inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}}"
                  "\\cell\\row{\\*\\nonesttables\\par inner\\par}after"));
  ASSERT_TRUE(run.Ok);
  const std::string text = run.Text();
  // The first and last positions agree only if the word does not occur twice.
  EXPECT_EQ(text.find("inner"), text.rfind("inner")) << text;
  EXPECT_NE(text.find("after"), std::string::npos);
}

}  // namespace

namespace {

TEST(RtfHardening, DeepNestingThroughDestinations) {
  struct TCase {
    const char* Open;
    const char* Close;
  } cases[] = {
      {"{\\field{\\*\\fldinst PAGE}{\\fldrslt ", "}}"},
      {"{\\*\\shpinst ", "}"},
      {"{\\upr{x}{\\*\\ud ", "}}"},
      {"{\\object{\\result ", "}}"},
      {"{\\footnote ", "}"},
      {"{\\*\\listtable{\\list{\\listlevel{\\leveltext ", "}}}}"},
      {"{\\stylesheet{\\s1 ", "}}"},
      {"{\\pict\\pngblip{\\*\\picprop ", "}}"},
  };
  for (const TCase& c : cases) {
    std::string text = "{\\rtf1 a";
    // Each round leaves up to four groups open, as the list case does, so the depth reaches 80000.
    // Close must hold as many braces as its Open leaves open, or the b would not land back in the
    // outer group.
    for (int i = 0; i < 20000; ++i) text += c.Open;
    text += "x";
    for (int i = 0; i < 20000; ++i) text += c.Close;
    text += "b}";
    TRtfRun run(text);
    EXPECT_TRUE(run.Ok) << c.Open;
    const std::string chars = run.Text();
    EXPECT_EQ(chars.substr(0, 1), "a") << c.Open;
  }
}

}  // namespace
