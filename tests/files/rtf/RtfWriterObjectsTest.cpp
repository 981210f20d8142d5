// Table rows, pictures and the metafile that wraps a bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "RtfReaderSupport.h"
#include "RtfReadBack.h"
#include "../SaveSupport.h"
#include "document/DocObject.h"
#include "document/PictureServices.h"
#include "document/TableRow.h"
#include "files/WmfWriter.h"
#include "pictures/PictureFormatServices.h"
#include "pictures/PngImage.h"
#include "core/DataLocations.h"
#include "support/ScriptedPictureServices.h"
#include "support/TestSupport.h"

using namespace savetest;
using rtftest::TFontEnvironment;

namespace {

// A table of one row of two cells ("a" and "b") before the paragraph "after".
TTableRow* MakeTable(TDoc& doc) {
  SetMainText(doc, {"", "", "", "after"});
  TTableRow* row = doc.NewTableRow();
  row->CellCount = 2;
  row->Cells[0].RightBoundary = 1000;
  row->Cells[1].RightBoundary = 2000;
  for (TTableBorder& border : row->Cells[0].Borders) border.Color = static_cast<int32_t>(kAutoColor);
  for (TTableBorder& border : row->Cells[1].Borders) {
    border.Style = 1;
    border.Width = 10;
    border.Color = 0x0000FF;
  }
  const char* texts[2] = {"a", "b"};
  for (int i = 0; i < 3; ++i) {
    TPar& par = *doc.ParAt(i);
    par.DeleteStream(0, par.Stream.Size());
    par.Format.Set(psInTable, 1);
    if (i < 2) {
      par.AppendText(texts[i]);
      par.AppendRecord(rcCellEnd, 0);
    } else {
      par.AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
    }
  }
  return row;
}

TEST(RtfWriterTables, ARowIsDefinedBeforeItsFirstParagraph) {
  TFontEnvironment fonts;
  TDoc doc(true);
  MakeTable(doc);
  const std::string rtf = WriteToMemory(doc);
  // A colour used only by a border is in the colour table.
  EXPECT_TRUE(Has(rtf, "{\\colortbl;\\red255\\green0\\blue0;}")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\trowd\\trgaph108\\trleft0\\trpaddfb3\\trpaddb0\\trpaddfl3\\trpaddl108\\trpaddfr3"
                       "\\trpaddr108\\trpaddft3\\trpaddt0\\clbrdrt\\brdrs\\brdrw0\\clbrdrl\\brdrs\\brdrw0"
                       "\\clbrdrb\\brdrs\\brdrw0\\clbrdrr\\brdrs\\brdrw0\\cellx1000"
                       "\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrl\\brdrs\\brdrw10\\brdrcf1"))
      << rtf;
  EXPECT_TRUE(Has(rtf, "\\cellx2000\\intbl a\\cell\r\nb\\cell\r\n\\row\r\n\\pard after\\par")) << rtf;
}

TEST(RtfWriterTables, ARangeEndingInACellClosesTheRowUnlessAskedNotTo) {
  TFontEnvironment fonts;
  TDoc doc(true);
  MakeTable(doc);
  TMemory memory;
  TDocSavingOptions options = MemoryOptions(doc, memory);
  MakeDocRange(0, 0, 1, 2, options.Range);  // a, b and the end of b's cell
  ASSERT_EQ(WriteDocument(doc, options, TSaveServices{}), srSaved);
  std::string rtf(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
  EXPECT_TRUE(Has(rtf, "b\\cell\\row\\pard\\par\r\n}")) << rtf;
  options.Flags = sfOpenLastRow;
  memory.Clear();
  ASSERT_EQ(WriteDocument(doc, options, TSaveServices{}), srSaved);
  rtf.assign(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
  EXPECT_TRUE(Has(rtf, "b\\cell\r\n}")) << rtf;
  EXPECT_FALSE(Has(rtf, "\\row"));
  // A range that starts in the second cell defines only that cell, shifted to the row's edge.
  options.Flags = 0;
  MakeDocRange(1, 0, 1, 2, options.Range);
  memory.Clear();
  ASSERT_EQ(WriteDocument(doc, options, TSaveServices{}), srSaved);
  rtf.assign(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
  EXPECT_TRUE(Has(rtf, "\\cellx1000\\intbl b\\cell")) << rtf;
  EXPECT_FALSE(Has(rtf, "\\cellx2000"));
}

// A row without a usable record (its record gone, or its cells apart from its end) is still
// written as a row: a definition of the cells it has before its first cell, each of the default
// width. Read back, the document has the same paragraphs.
TEST(RtfWriterTables, ARowWithoutItsRecordIsDefinedByItsCells) {
  TFontEnvironment fonts;
  enum Damage { kRecordGone, kParagraphOutsideTheTable, kNoRowEnd };
  for (Damage damage : {kRecordGone, kParagraphOutsideTheTable, kNoRowEnd}) {
    SCOPED_TRACE(damage);
    TDoc doc(true);
    TTableRow* row = MakeTable(doc);
    if (damage == kRecordGone) doc.DeleteTableRow(row);
    if (damage == kParagraphOutsideTheTable) {
      // The second cell holds a paragraph that is not marked as in the table before its end.
      TPar* loose = doc.InsertPar(1, stMain, DefaultParFormat);
      loose->AppendText("loose");
      loose->AppendRecord(rcSpecialChar, ccParMark);
    }
    if (damage == kNoRowEnd) {
      TPar& end = *doc.ParAt(2);
      end.DeleteStream(0, end.Stream.Size());
      end.Format.Set(psInTable, 0);
      end.AppendText("x");
      end.AppendRecord(rcSpecialChar, ccParMark);
    }
    const std::string rtf = WriteToMemory(doc);
    const std::string body = rtf.substr(rtf.rfind("\\pard\\plain"));
    const size_t firstCell = body.find("a\\cell");
    ASSERT_NE(firstCell, std::string::npos) << body;
    const size_t definition = body.rfind("\\trowd", firstCell);
    ASSERT_NE(definition, std::string::npos) << body;
    EXPECT_NE(body.find("\\cellx720", definition), std::string::npos) << body;
    EXPECT_LT(body.find("\\cellx720", definition), firstCell) << body;
    TDoc again(true);
    ASSERT_TRUE(rtftest::ReadInto(again, rtf));
    ASSERT_EQ(again.ParCount(), doc.ParCount()) << body;
    for (int32_t p = 0; p < doc.ParCount(); ++p)
      EXPECT_EQ(rtftest::Chars(*again.ParAt(p)), rtftest::Chars(*doc.ParAt(p))) << p << "\n" << body;
  }
}

TEST(WmfWriter, ABitmapBecomesOneStretchDibRecord) {
  TDecodedPicture picture(2, 1);
  const uint8_t pixels[8] = {1, 2, 3, 255, 4, 5, 6, 255};
  std::memcpy(picture.Pixels.data(), pixels, sizeof pixels);
  std::vector<uint8_t> wmf;
  ASSERT_TRUE(BitmapToWindowsMetafile(picture, wmf));
  const auto word = [&](size_t at) { return wmf[at] | (wmf[at + 1] << 8); };
  const auto dword = [&](size_t at) { return static_cast<uint32_t>(word(at) | (word(at + 2) << 16)); };
  EXPECT_EQ(word(0), 1);
  EXPECT_EQ(word(2), 9);
  EXPECT_EQ(word(4), 0x0300);
  EXPECT_EQ(dword(6) * 2, wmf.size());  // the size in words covers the whole metafile
  EXPECT_EQ(word(18 + 4), 0x0103);      // SetMapMode
  EXPECT_EQ(word(18 + 6), 8);           // anisotropic
  EXPECT_EQ(word(26 + 4), 0x020B);      // SetWindowOrg
  EXPECT_EQ(word(36 + 4), 0x020C);      // SetWindowExt: height, width
  EXPECT_EQ(word(36 + 6), 1);
  EXPECT_EQ(word(36 + 8), 2);
  const size_t dib = 46;
  EXPECT_EQ(word(dib + 4), 0x0F43);
  EXPECT_EQ(dword(dib + 6), 0x00CC0020u);
  EXPECT_EQ(dword(dib + 28), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(word(dib + 42), 24);    // bits per pixel
  // One row of two pixels, BGR, padded to four bytes.
  const std::vector<uint8_t> row(wmf.begin() + dib + 68, wmf.begin() + dib + 76);
  EXPECT_EQ(row, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(word(wmf.size() - 2), 0);  // the end record
  EXPECT_EQ(dword(wmf.size() - 6), 3u);
  EXPECT_FALSE(BitmapToWindowsMetafile(TDecodedPicture(0, 0), wmf));
  EXPECT_FALSE(BitmapToWindowsMetafile(TDecodedPicture(40000, 1), wmf));
}

// Decodes any data as a 2 x 1 picture.
// Bytes as the writer puts them into a picture group: two lower-case hex digits each.
std::string HexOf(const std::vector<uint8_t>& bytes) {
  std::string hex;
  char pair[3];
  for (uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

class RtfWriterPictures : public ::testing::Test {
protected:
  RtfWriterPictures() : Doc(true) {
    setenv("TMPDIR", Dir.Path().c_str(), 1);
    SetMainText(Doc, {""});
    TDocPicture* picture = Doc.NewPicture();
    picture->Image->Kind = pkPng;
    const uint8_t data[3] = {0x89, 'P', 0x0A};
    EXPECT_TRUE(picture->Image->StoreData({}, data, sizeof data));
    picture->Width = 1440;
    picture->Height = 720;
    picture->HScale = 50;
    TPar& par = *Doc.ParAt(0);
    par.DeleteStream(0, par.Stream.Size());
    par.AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
    par.AppendRecord(rcSpecialChar, ccParMark);
  }
  ~RtfWriterPictures() override {
    RegisterPictureServices(nullptr);
    CleanUpTempFiles();
    unsetenv("TMPDIR");
  }
  testsupport::TempDir Dir;
  TFontEnvironment Fonts;
  TDoc Doc;
};

TEST_F(RtfWriterPictures, CompactPicturesKeepTheirData) {
  EXPECT_TRUE(Has(WriteToMemory(Doc), "{\\pict\\pngblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\picscalex50 "
                                       "89500a}"));
}

TEST_F(RtfWriterPictures, AnUnlockedAspectRatioIsSavedAndReadBack) {
  for (const uint8_t lock : {uint8_t{0}, uint8_t{1}}) {
    Doc.ObjectAt(0)->Inline = lock;
    const std::string rtf = WriteToMemory(Doc);
    EXPECT_EQ(Has(rtf, "{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}"), lock == 0) << rtf;
    TDoc read(true);
    ASSERT_TRUE(rtftest::ReadInto(read, rtf));
    ASSERT_EQ(read.ObjectCount(), 1);
    EXPECT_EQ(read.ObjectAt(0)->Inline, lock);
    EXPECT_EQ(read.ObjectAt(0)->HScale, 50);
  }
}

TEST_F(RtfWriterPictures, OtherwiseABitmapIsWrappedInAWindowsMetafile) {
  TSaveServices services;
  services.Settings.SuperCompactSave = false;
  // A picture no reader can decode goes as it is.
  testsupport::TScriptedPictureServices pictures;
  RegisterPictureServices(&pictures);
  EXPECT_TRUE(Has(WriteToMemory(Doc, kFormatRtf, 0, services), "\\pngblip\\picw2540"));
  pictures.AnyPicture = testsupport::TScriptedPictureServices::TAnyPicture{2, 1, 0, {}};  // now two black pixels
  std::vector<uint8_t> wmf;
  ASSERT_TRUE(BitmapToWindowsMetafile(TDecodedPicture(2, 1), wmf));
  const std::string hex = HexOf(wmf);
  EXPECT_TRUE(Has(WriteToMemory(Doc, kFormatRtf, 0, services),
                  "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\picscalex50 " + hex + "}"));
}

TEST_F(RtfWriterPictures, TheRegisteredReadersWrapARealPngInAWindowsMetafile) {
  TPNGImage png;
  png.SetFormat(2, 1, 24);
  png.SetPixel(0, 0, 0x102030);
  png.SetPixel(1, 0, 0xFFFFFF);
  std::vector<uint8_t> data;
  png.SaveToStream(data);
  ASSERT_TRUE(Doc.ObjectAt(0)->Image->StoreData({}, data.data(), data.size()));
  TSaveServices services;
  services.Settings.SuperCompactSave = false;
  RegisterPictureServices(&PictureFormatServices());
  TDecodedPicture pixels;
  png.ToDecoded(pixels);
  std::vector<uint8_t> wmf;
  ASSERT_TRUE(BitmapToWindowsMetafile(pixels, wmf));
  const std::string hex = HexOf(wmf);
  EXPECT_TRUE(Has(WriteToMemory(Doc, kFormatRtf, 0, services),
                  "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\picscalex50 " + hex + "}"));
}

}  // namespace
