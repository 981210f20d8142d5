// Word files written to the document's own file through the save dispatcher (a failed write
// costs nothing), pictures with their OfficeArt records, picture bullets and the caret bookmark.
#include "WordFileSupport.h"
#include "WordTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "core/ScriptedMessagePresenter.h"
#include "document/AutoList.h"
#include "document/DocCompare.h"
#include "document/Handles.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/StyleList.h"
#include "files/WmfWriter.h"
#include "formats/doc/WordWriter.h"

using namespace wordtest;

namespace {

// Turns picture bytes into the hex digits an RTF picture group takes. The loop variable is
// unsigned so that a byte over 0x7F isn't sign-extended: 0x89 gives "89", while a signed char
// would print as "ffffff89" and be cut to "ff".
std::string Hex(const std::string& bytes) {
  std::string hex;
  for (unsigned char b : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

std::string Fixture(const char* name) {
  return testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "doc" / name);
}

// Carries a derived style, document properties, a bookmark, a field and a footnote at once, so a
// save that leaves its preparations behind in any of them shows up when the document is compared
// with a second parse of the same text.
const char* const kRichDocument =
    "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\i Quote;}}{\\info{\\title Plans}{\\author Ann}}"
    "\\s1 Styled{\\*\\bkmkstart mark}x{\\*\\bkmkend mark} {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"
    "{\\chftn{\\footnote\\pard\\plain{\\chftn} Note}}\\par\\pard\\s0 Two";

// GoogleTest builds a new fixture for each test, so the fake files and write faults set in one
// test don't reach the next.
class WordWriterSave : public ::testing::Test {
protected:
  // The presenter is a member of the fixture, so TearDown has to withdraw it before the fixture is
  // destroyed, or the registered pointer would outlive its object.
  void SetUp() override { SetMessagePresenter(&FPresenter); }
  void TearDown() override { SetMessagePresenter(nullptr); }

  // Saves the document to its own file "/report.doc" of the fake service.
  uint8_t Save(TDoc& doc) {
    TDocSavingOptions options;
    options.Format = kFormatWordBinary;
    options.Range = MainTextRange(doc);
    TSaveServices services;
    // The path isn't passed here: the caller sets doc.FileName first, and the write goes through
    // the fake service, where faults can be set and the result looked up.
    services.Files = &FFiles;
    return WriteDocument(doc, options, services);
  }

  TDocumentServices FServices;
  TScriptedMessagePresenter FPresenter;
  TFakeFileService FFiles;
};

TEST_F(WordWriterSave, AFailedWriteLeavesTheOldFileAndTheDocumentAsTheyWere) {
  struct Case {
    const char* Name;
    // The value -1 goes with the case that fails at the commit, so that the writes themselves get
    // through and the rename is what fails.
    int64_t FailAfter;
    bool FailCommit;
  };
  const Case cases[] = {
      {"at once", 0, false},
      {"inside the header", 300, false},
      {"inside the text", 2000, false},
      {"at the rename", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(kRichDocument));
    // A second parse of the same RTF stands in for the document's state before the save, since the
    // saved object can't be compared with itself.
    auto before = DocFromRtf(Rtf(kRichDocument));
    const std::string old = "the old file, byte for byte";
    FFiles.AddFile("/report.doc", old);
    doc->FileName = "/report.doc";
    // Starts the flag at 1 so that a failed save which cleared it would be noticed; the successful
    // save below brings it to 0.
    doc->Modified = 1;
    // The counts are taken after loading and before saving, so a style or range object added for
    // the file and not removed on the failure path changes them.
    const int32_t styles = doc->Styles().Count();
    const int32_t fields = doc->FieldCount();
    FFiles.WriteFaults.FailWritesAfter = c.FailAfter;
    FFiles.WriteFaults.FailCommit = c.FailCommit;
    EXPECT_EQ(Save(*doc), srFailed);
    EXPECT_EQ(FFiles.Find("/report.doc")->Data, old);
    EXPECT_EQ(doc->Modified, 1);
    EXPECT_EQ(doc->FormatId, before->FormatId);
    EXPECT_EQ(doc->Styles().Count(), styles);
    EXPECT_EQ(doc->FieldCount(), fields);
    EXPECT_EQ(CompareDocs(*before, *doc), "");
  }

  // Without faults the same save replaces the file.
  auto doc = DocFromRtf(Rtf(kRichDocument));
  doc->FileName = "/report.doc";
  doc->Modified = 1;
  // The last round of the loop leaves FailCommit set. Without this reset the save below would fail
  // as well.
  FFiles.WriteFaults = {};
  EXPECT_EQ(Save(*doc), srSaved);
  const std::string& saved = FFiles.Find("/report.doc")->Data;
  ASSERT_GE(saved.size(), 1536u);
  EXPECT_TRUE(HasCompoundFileSignature(saved.data(), static_cast<int64_t>(saved.size())));
  EXPECT_EQ(doc->Modified, 0);
  EXPECT_EQ(doc->FormatId, kFormatWordBinary);
  TWordFile file(TBytes(saved.begin(), saved.end()));
  ASSERT_TRUE(file.Ok);
  // Shown() writes control characters as numbers in braces: 19 opens a field and 20 parts its
  // instruction from its result. The 22 characters are "Styled", "x", a blank, "{19}", " PAGE "
  // and "{20}", which stops before the field result and the footnote mark.
  EXPECT_EQ(file.Shown().substr(0, 22), "Styledx {19} PAGE {20}");
}

TEST_F(WordWriterSave, PicturesGoToTheDataStreamAsPngOrTheirJpegBytes) {
  const std::string png = Fixture("tiny.png");
  const std::string jpeg = Fixture("tiny.jpg");
  TDecodedPicture pixels(4, 3);
  // Sets bytes 3, 7, 11 and so on to 0xFF and the others to 0x40, which gives one even colour; the
  // metafile made from it needs no particular content, as its rendering is checked by signature
  // alone.
  for (size_t i = 0; i < pixels.Pixels.size(); ++i) pixels.Pixels[i] = i % 4 == 3 ? 0xFF : 0x40;
  std::vector<uint8_t> wmf;
  ASSERT_TRUE(BitmapToWindowsMetafile(pixels, wmf));
  // The PNG keeps its aspect ratio locked though its two scales differ; the JPEG's is unlocked.
  auto doc = DocFromRtf(Rtf("a{\\pict\\pngblip\\picw4\\pich3\\picscalex200\\picwgoal600\\pichgoal450 " + Hex(png) +
                            "}b{\\pict{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}\\jpegblip\\picw4\\pich3\\picscalex50\\picwgoal600\\pichgoal450 " + Hex(jpeg) +
                            "}c{\\pict\\wmetafile8\\picw106\\pich79\\picwgoal600\\pichgoal450 " +
                            Hex(std::string(wmf.begin(), wmf.end())) + "}"));
  ASSERT_EQ(doc->ObjectCount(), 3);
  TWordFile file(WriteWord(*doc));
  ASSERT_TRUE(file.Ok);
  // Each picture takes one character with code 1, which puts the three at CPs 1, 3 and 5, the
  // positions the cases below look up.
  EXPECT_EQ(file.Shown(), "a{1}b{1}c{1}|");
  EXPECT_EQ(file.Fib16(wfFlags) & 0x08, 0x08) << "fHasPic";
  const std::vector<TRun> runs = file.Runs(false);
  struct Case {
    uint32_t Cp;
    uint8_t BlipType;
    int Properties;
    const std::string* Bytes;  // nullptr: a PNG rendering
  };
  // Type 6 is PNG and 5 is JPEG. The JPEG shape has three properties instead of two because its
  // unlocked aspect ratio has to be written out, and the metafile is expected as type 6 since it
  // is stored as a PNG rendering.
  const Case cases[] = {{1, 6, 2, &png}, {3, 5, 3, &jpeg}, {5, 6, 2, nullptr}};
  // Every shape has an id of its own from 1025 on: another program sizes a shape without one by
  // its pixels and drops the scales.
  std::vector<uint32_t> shapeIds;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cp);
    const TRun* run = TWordFile::RunAt(runs, file.FcOfCp(c.Cp));
    ASSERT_NE(run, nullptr);
    const std::vector<TSprm> sprms = Sprms(run->Grpprl);
    // Sprm 0x6A03 holds the picture's offset in the Data stream. Sprm 0x0855 marks the character
    // as special; without it, code 1 would be plain text and not a picture.
    const std::unique_ptr<TSprm> location = FindSprm(sprms, 0x6A03);
    ASSERT_NE(location, nullptr);
    EXPECT_NE(FindSprm(sprms, 0x0855), nullptr);
    EXPECT_EQ(FindSprm(sprms, 0x083C), nullptr) << "not hidden";
    const uint32_t at = ReadLE32(location->Operand.data());
    // The fatal checks come before the raw pointer reads: first the 68-byte header must lie inside
    // the stream, then the whole length that the header states.
    ASSERT_LT(at + 68u, file.Data.size());
    const uint8_t* picf = file.Data.data() + at;
    const uint32_t lcb = ReadLE32(picf);
    ASSERT_LE(at + lcb, file.Data.size());
    EXPECT_EQ(ReadLE16(picf + 4), 0x44);
    // The goal sizes are stored unscaled. The PNG with a horizontal scale of 200 still has 600
    // here, not 1200, and the JPEG at 50 has 600, not 300.
    EXPECT_EQ(ReadLE16(picf + 28), 600);
    EXPECT_EQ(ReadLE16(picf + 30), 450);
    // The shape container starts right after the header, whose size field was just checked to be
    // 0x44, that is 68. Each OfficeArt record opens with 8 bytes: version and instance, type at
    // offset 2, length at offset 4.
    const uint8_t* sp = picf + 68;
    EXPECT_EQ(ReadLE16(sp + 2), 0xF004);
    // The length leaves out the container's own 8 bytes. The 36 are 16 for the shape record, 8 for
    // the property table's header and 12 for what else the container holds; each property adds 6,
    // so two give 48 and three give 54.
    EXPECT_EQ(ReadLE32(sp + 4), 36u + 6u * c.Properties);
    EXPECT_EQ(ReadLE16(sp + 8 + 2), 0xF00A);
    const uint32_t shapeId = ReadLE32(sp + 8 + 8);
    EXPECT_GE(shapeId, 1025u);
    EXPECT_EQ(std::count(shapeIds.begin(), shapeIds.end(), shapeId), 0) << shapeId;
    shapeIds.push_back(shapeId);
    const uint8_t* opt = sp + 8 + 16;
    // The low four bits of the first word are the version and the upper twelve the instance, which
    // in a property table is the number of properties.
    EXPECT_EQ(ReadLE16(opt) >> 4, c.Properties);
    EXPECT_EQ(ReadLE32(opt + 4), 6u * c.Properties);
    // The picture entry follows the container, so its place depends on the property count: 8 + 48
    // = 56 bytes after sp with two properties, 62 with three.
    const uint8_t* bse = sp + 8 + ReadLE32(sp + 4);
    EXPECT_EQ(ReadLE16(bse + 2), 0xF007);
    EXPECT_EQ(bse[8], c.BlipType);
    const uint8_t* blip = bse + 8 + 36;
    EXPECT_EQ(ReadLE16(blip + 2), c.BlipType == 5 ? 0xF01D : 0xF01E);
    // The blip's length counts the 17 bytes between its header and the image data, so they come
    // off: a length of 117 would mean 100 bytes of image.
    const uint32_t size = ReadLE32(blip + 4) - 17;
    const std::string stored(reinterpret_cast<const char*>(blip + 8 + 17), size);
    EXPECT_EQ(picf + lcb, blip + 8 + 17 + size) << "lcb covers the whole record";
    if (c.Bytes != nullptr)
      EXPECT_EQ(stored, *c.Bytes);
    else
      EXPECT_EQ(stored.substr(0, 8), "\x89PNG\r\n\x1A\n");
  }
}

TEST_F(WordWriterSave, PictureBulletsAndTheCaretAreHiddenBookmarksOfTheFileOnly) {
  const std::string png = Fixture("tiny.png");
  const std::string rtf = Rtf(
      "{\\listtext\\tab}\\ls1\\fi-360\\li720 Item\\par\\pard After",
      "{\\*\\listtable{\\*\\listpicture{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal120\\pichgoal90 " + Hex(png) +
          "}}}{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelpicture0"
          "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid7}}"
          "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}");
  auto doc = DocFromRtf(rtf);
  auto before = DocFromRtf(rtf);
  // Both numbers count from 0, so this is the second paragraph, two characters into "After". They
  // return in the bookmark's name, "_CursorPos_1_2".
  doc->Edit.Caret.Par = 1;
  doc->Edit.Caret.Char = 2;
  TSaveServices services;
  services.Settings.SaveCaretPos = true;
  const int32_t fields = doc->FieldCount();
  TWordFile file(WriteWord(*doc, nullptr, services));
  ASSERT_TRUE(file.Ok);
  EXPECT_EQ(doc->FieldCount(), fields);
  EXPECT_EQ(CompareDocs(*before, *doc), "");
  // Text: the two paragraphs, the picture bullet before the last mark.
  EXPECT_EQ(file.Shown(), "Item|After{1}|");
  const TBytes names = file.Block(wfSttbfBkmk);
  const std::string raw(names.begin(), names.end());
  // Searches the raw table for the name's 16-bit units instead of parsing the string table, hence
  // two bytes for each character.
  const auto has = [&](const std::u16string& name) {
    const std::string bytes(reinterpret_cast<const char*>(name.data()), 2 * name.size());
    return raw.find(bytes) != std::string::npos;
  };
  EXPECT_TRUE(has(u"_CursorPos_1_2"));
  EXPECT_TRUE(has(u"_PictureBullets"));
  const std::vector<TRun> runs = file.Runs(false);
  // "Item" takes CPs 0 to 3 and its mark 4, "After" takes 5 to 9, so the bullet picture stands at
  // 10.
  const TRun* bullet = TWordFile::RunAt(runs, file.FcOfCp(10));
  ASSERT_NE(bullet, nullptr);
  const std::vector<TSprm> sprms = Sprms(bullet->Grpprl);
  ASSERT_NE(FindSprm(sprms, 0x083C), nullptr) << "written hidden";
  EXPECT_NE(FindSprm(sprms, 0x6A03), nullptr);
  // The list level points at picture 0 and says it is a picture bullet.
  const TBytes plf = file.Block(wfPlfLst);
  const std::string lists(plf.begin(), plf.end());
  // Two sprms back to back, low byte first: 0x6887 with the four-byte operand 0 and 0x4888 with
  // the two-byte operand 1. The length 10 is given because the zero bytes would otherwise end the
  // string early.
  EXPECT_NE(lists.find(std::string("\x87\x68\x00\x00\x00\x00\x88\x48\x01\x00", 10)), std::string::npos);

  // The caret at the start writes no caret bookmark.
  doc->Edit.Caret.Par = 0;
  doc->Edit.Caret.Char = 0;
  // The setting is still on here, so it is the caret's position that keeps the bookmark out.
  TWordFile start(WriteWord(*doc, nullptr, services));
  const TBytes startNames = start.Block(wfSttbfBkmk);
  const std::string startRaw(startNames.begin(), startNames.end());
  // These are the first bytes of "_C" in UTF-16. The picture bullets' bookmark, which is still
  // written, starts with "_P" and doesn't match.
  EXPECT_EQ(startRaw.find(std::string("_\0C", 3)), std::string::npos);
}

// Read back, the caret bookmark places the caret when the caret is kept, and never stays in the
// document as a bookmark.
TEST_F(WordWriterSave, TheCaretBookmarkPlacesTheCaretAndLeavesNoBookmark) {
  auto doc = DocFromRtf(Rtf("One\\par Two words\\par Three"));
  doc->Edit.Caret.Par = 1;
  // Character 4 of "Two words" is the start of "words", a place that a caret left at its default
  // of 0, 0 can't be mistaken for.
  doc->Edit.Caret.Char = 4;
  TSaveServices services;
  services.Settings.SaveCaretPos = true;
  const TBytes bytes = WriteWord(*doc, nullptr, services);
  // The same bytes, saved with the caret in them, are read twice, so the two results differ by the
  // reader's setting alone.
  for (const bool keepCaret : {true, false}) {
    SCOPED_TRACE(keepCaret ? "caret kept" : "caret not kept");
    loadfakes::TReaderRun run(kFormatWordBinary, ReadWordDocument, "/doc.doc", std::string(bytes.begin(), bytes.end()));
    FillWordSectionDefaults();
    run.Services.Settings.SaveCaretPos = keepCaret;
    run.Load();
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), "One|Two words|Three|");
    for (int32_t i = 0; i < run.Document.FieldCount(); ++i)
      if (const TField* field = run.Document.FieldAt(i)) {
        // Searching backwards from position 0 can match at the very start only, so a result of 0
        // means the text begins with the prefix.
        EXPECT_NE(field->Text.rfind("_CursorPos_", 0), 0u) << field->Text;
      }
    EXPECT_EQ(run.Document.Edit.Caret.Par, keepCaret ? 1 : 0);
    EXPECT_EQ(run.Document.Edit.Caret.Char, keepCaret ? 4 : 0);
  }
}

TEST_F(WordWriterSave, PictureBulletsComeBackAsTheirListLevelsBullets) {
  const std::string png = Fixture("tiny.png");
  auto doc = DocFromRtf(Rtf(
      "{\\listtext\\tab}\\ls1\\fi-360\\li720 Item\\par\\pard After",
      "{\\*\\listtable{\\*\\listpicture{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal120\\pichgoal90 " + Hex(png) +
          "}}}{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelpicture0"
          "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid7}}"
          "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"));
  const TBytes bytes = WriteWord(*doc);
  wordread::TWordRun run(std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(run.Ok);
  // The hidden bookmark and its picture stay out of the text.
  EXPECT_EQ(run.Text(), "Item|After|");
  for (int32_t i = 0; i < run.Document.FieldCount(); ++i)
    if (const TField* field = run.Document.FieldAt(i)) {
      EXPECT_NE(field->Text, "_PictureBullets");
    }
  // The paragraph's format holds a list handle, not the list itself; the bullet picture is then
  // found through the list's first level.
  const TAutoList* list = ListFromHandle(static_cast<uint32_t>(run.Document.ParAt(0)->Format[psList]));
  ASSERT_NE(list, nullptr);
  const TDocPicture* bullet = list->Levels[0].BulletPicture;
  ASSERT_NE(bullet, nullptr);
  std::vector<uint8_t> data;
  ASSERT_TRUE(bullet->Image->ReadData(data));
  // Equal bytes show that the PNG was neither re-encoded on writing nor on reading.
  EXPECT_EQ(std::string(data.begin(), data.end()), png);
}

// Paragraph shading and borders go into the Word file as their paragraph properties and come
// back as they were: a shaded paragraph, a red box, a double rule, and a paragraph with neither.
TEST_F(WordWriterSave, ParagraphShadingAndBordersComeBack) {
  auto doc = DocFromRtf(Rtf("\\pard\\cbpat3 Band\\par\\pard\\box\\brdrs\\brdrw30\\brdrcf2 Box\\par"
                            "\\pard\\brdrb\\brdrdb\\brdrw15 Rule\\par\\pard Plain",
                            "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red31\\green73\\blue125;}"));
  // Checks the RTF reader's result first, so that a later mismatch points at the Word round trip.
  // Colour 3 of the table, counting the empty entry as 0, is red 31, green 73, blue 125; with red
  // in the lowest byte that gives 0x7D491F.
  ASSERT_EQ(ParDecoration(doc->ParAt(0)->Format), (TParDecoration{true, 0x7D491F}));
  const TBytes bytes = WriteWord(*doc);
  wordread::TWordRun run(std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Text(), "Band|Box|Rule|Plain|");
  EXPECT_EQ(ParDecoration(run.Document.ParAt(0)->Format), (TParDecoration{true, 0x7D491F}));
  // The line kind is 1 for the single rule and 3 for the double one below, followed by the width
  // from \brdrw, 30 and 15. The box's red reads 0x0000FF because red is the low byte.
  EXPECT_EQ(ParDecoration(run.Document.ParAt(1)->Format), (TParDecoration{false, 0, pbAllSides, 1, 30, 0x0000FF}));
  EXPECT_EQ(ParDecoration(run.Document.ParAt(2)->Format), (TParDecoration{false, 0, pbBottom, 3, 15, 0}));
  EXPECT_EQ(ParDecoration(run.Document.ParAt(3)->Format), TParDecoration{});
}

}  // namespace
