// The DOCX writer's tables and pictures, and what a save must never do: lose the old file when
// it fails, change the document, give two pictures one drawing id or two styles one id.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "DocxWriterSupport.h"
#include "document/AutoList.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "files/WmfWriter.h"

using namespace docxwritetest;

namespace {

// Environment stands first, so fonts, tabs and the writer are registered before the document is
// built and stay until it is gone: members are destroyed in reverse order.
struct TTableCase {
  TEnvironment Environment;
  TDoc Doc{true};
  std::string Body;
  // Saves the document as a copy and keeps the main part's XML in Body for text checks; the
  // returned package is for reading back. Tests look at Body only after this call, since it is
  // empty until then.
  std::string Write(const TDocRange* range = nullptr) {
    const std::string bytes = WritePackage(Doc, sfCopy, {}, range);
    Body = TPackageView(bytes).Part("word/document.xml");
    return bytes;
  }
};

// The rows' boundaries 0, 2000, 5000 and 0, 3000, 5000 merge into 0, 2000, 3000, 5000, hence grid
// columns of 2000, 1000 and 2000. Cell b (2000 to 5000) and cell c (0 to 3000) then cover two
// columns each, a and d one.
TEST(DocxWriterTables, TheGridComesFromTheCellBoundariesOfAllRows) {
  TTableCase table;
  ASSERT_TRUE(ReadRtf(table.Doc, "\\trowd\\cellx2000\\cellx5000\\intbl a\\cell b\\cell\\row"
                                 "\\trowd\\cellx3000\\cellx5000\\intbl c\\cell d\\cell\\row\\pard after\\par"));
  const std::string bytes = table.Write();
  const std::string& body = table.Body;
  EXPECT_NE(body.find("<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>"
                      "</w:tblGrid>"),
            std::string::npos)
      << body;
  const std::string first = ElementText(body, "w:tr");
  // The search starts at the first row's end tag, so the next "<w:tr" is the second row's start.
  const std::string second = ElementText(body, "w:tr", body.find("</w:tr>"));
  EXPECT_EQ(CountOf(first, "<w:gridSpan w:val=\"2\"/>"), 1) << first;
  // A cell's properties come before its text. A span found after the text "a" is therefore that of
  // cell b; in the second row the span must come before "c" and so belongs to the first cell.
  EXPECT_LT(first.find("<w:t>a</w:t>"), first.find("<w:gridSpan")) << first;
  EXPECT_EQ(CountOf(second, "<w:gridSpan w:val=\"2\"/>"), 1) << second;
  EXPECT_GT(second.find("<w:t>c</w:t>"), second.find("<w:gridSpan")) << second;
  // Rows that share their properties repeat none of them.
  EXPECT_NE(second.find("<w:tblPrEx><w:tblCellMar/></w:tblPrEx>"), std::string::npos) << second;
  docxtest::TDocxRun run(bytes);
  ASSERT_TRUE(run.Ok);
  // The XML checks fix how the table is written; this one shows that the merged grid did not move
  // a cell boundary of either row.
  EXPECT_EQ(CompareDocs(table.Doc, run.Document), "");
}

// The second row starts at 1000 where the first starts at 0, so the grid gets a boundary at 1000.
// The row skips that one column, and the skipped width, 1000 twips, is stated beside the count.
TEST(DocxWriterTables, ARowStartingFurtherRightSkipsGridColumns) {
  TTableCase table;
  ASSERT_TRUE(ReadRtf(table.Doc, "\\trowd\\cellx2000\\cellx5000\\intbl a\\cell b\\cell\\row"
                                 "\\trowd\\trleft1000\\cellx3000\\cellx5000\\intbl c\\cell d\\cell\\row\\pard after\\par"));
  const std::string bytes = table.Write();
  const std::string second = ElementText(table.Body, "w:tr", table.Body.find("</w:tr>"));
  EXPECT_NE(second.find("<w:gridBefore w:val=\"1\"/><w:wBefore w:w=\"1000\" w:type=\"dxa\"/>"), std::string::npos)
      << second;
  docxtest::TDocxRun run(bytes);
  EXPECT_EQ(CompareDocs(table.Doc, run.Document), "");
}

// A bookmark or field that ends after a row's end (in the row-end paragraph, which has no
// paragraph of its own in the package) ends at the start of the paragraph after the table, and
// our reader puts its end back behind the row's end.
TEST(DocxWriterTables, ARangeEndingAfterARowsEndKeepsItsPlace) {
  struct TCase {
    const char* Name;
    const char* Rtf;
  };
  const TCase cases[] = {
      {"bookmark after the last row",
       "\\trowd\\cellx2000\\cellx5000\\intbl {\\*\\bkmkstart mark}a\\cell b\\cell\\row"
       "\\pard {\\*\\bkmkend mark}after\\par"},
      {"bookmark after the first of two rows",
       "\\trowd\\cellx2000\\cellx5000\\intbl {\\*\\bkmkstart mark}a\\cell b\\cell\\row"
       "\\trowd\\cellx2000\\cellx5000\\intbl {\\*\\bkmkend mark}c\\cell d\\cell\\row\\pard after\\par"},
      {"field after the last row",
       "\\trowd\\cellx2000\\cellx5000\\intbl a{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}\\cell b\\cell\\row"
       "\\pard after\\par"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTableCase table;
    ASSERT_TRUE(ReadRtf(table.Doc, c.Rtf));
    ASSERT_GT(table.Doc.FieldCount(), 0);
    // Bookmarks and fields are both found here as fields of the document, each with a handle that
    // its range records carry. Each case has just one, so index 0 is the range under test.
    TField* field = table.Doc.FieldAt(0);
    // The range's end moves to behind the first row's end.
    int32_t rowEnd = -1;
    for (int32_t p = 0; p < table.Doc.ParCount() && rowEnd < 0; ++p)
      if (table.Doc.IsRowEndPar(p)) rowEnd = p;
    ASSERT_GE(rowEnd, 0);
    // The RTF leaves the range's end in some other place, such as a cell or the paragraph after
    // the table. It is taken out wherever it stands, so that the range has a single end once the
    // new one is added.
    for (int32_t p = 0; p < table.Doc.ParCount(); ++p) {
      TPar& par = *table.Doc.ParAt(p);
      TStreamWalker walker(par.Stream);
      TStreamItem item;
      int32_t found = -1;
      while (walker.Next(item))
        if (item.Kind == TStreamItemKind::Record && item.Code == rcRangeEnd && static_cast<uint32_t>(item.Value) == field->Handle)
          found = item.Offset;
      // The record is deleted only after the walk is over, because the walker reads the very
      // stream that the deletion changes.
      if (found >= 0) {
        ASSERT_TRUE(par.DeleteStream(found, kRecordSize));
      }
    }
    TPar& rowEndPar = *table.Doc.ParAt(rowEnd);
    // Appended, the end stands behind all that the row-end paragraph already holds, the row's end
    // mark included.
    rowEndPar.AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));

    const std::string bytes = table.Write();
    const std::string& body = table.Body;
    const size_t tableEnd = body.find("</w:tr>");
    // The two kinds of range end differently in the package: a bookmark by an element of its own,
    // a field by a field character of type "end".
    const size_t end = field->Type == rtBookmark ? body.find("<w:bookmarkEnd") : body.find("w:fldCharType=\"end\"");
    EXPECT_GT(end, tableEnd) << body;
    // The end must come before the first text behind the first row: "after" in the one-row cases,
    // "c" where a second row follows. An end that was not written at all gives npos, which passes
    // the check above but fails this one.
    EXPECT_LT(end, body.find("<w:t>", tableEnd)) << body;
    docxtest::TDocxRun run(bytes);
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(CompareDocs(table.Doc, run.Document), "");
  }
}

// A table that states no left border is placed as by a thin one; written again, it keeps its
// place whatever its alignment, with or without an indent.
TEST(DocxWriterTables, ATableWithoutALeftBorderKeepsItsPlace) {
  const std::string cell = "<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
  const std::string grid = "<w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>";
  const std::string row = "<w:tr>" + cell + "</w:tr>";
  struct TCase {
    const char* What;
    std::string TblPr;
    std::string Rows;
  };
  // The cases vary what can shift a table sideways: alignment, indent and a left border stated as
  // nil. Some have two equal rows, so that a shift between rows would show as well.
  const TCase cases[] = {
      {"left aligned", "", row},
      {"left aligned with an indent", "<w:tblInd w:w=\"500\" w:type=\"dxa\"/>", row + row},
      {"right aligned", "<w:jc w:val=\"right\"/>", row},
      {"centred", "<w:jc w:val=\"center\"/>", row + row},
      {"a left border that is nil", "<w:tblBorders><w:left w:val=\"nil\"/></w:tblBorders>", row},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEnvironment environment;
    const std::string package =
        docxtest::TPackage().Body("<w:tbl><w:tblPr>" + c.TblPr + "</w:tblPr>" + grid + c.Rows + "</w:tbl><w:p/>").Build();
    // The comparison is between two readings by our reader, not with the XML above, so what the
    // reader adds to every document does not count. A failed step gives a text instead of an empty
    // string and shows up here too.
    EXPECT_EQ(SecondRoundTrip(package), "");
  }
}

// Rows of one table whose left borders differ in width sit at the same indent: each reads back
// where it was (a reader counts a row's cells from the indent less its own border), not moved by
// a grid column as wide as the difference.
TEST(DocxWriterTables, RowsOfDifferentLeftBordersKeepTheirPlaces) {
  // Gives top, left and right sides one style and size. The same element serves the table's own
  // properties and a row's exceptions to them. Sizes are in eighths of a point: 4 is half a point
  // (10 twips), 6 is 15 twips and 18 is 45 twips.
  const auto borders = [](const char* style, int size) {
    const std::string side = std::string(" w:val=\"") + style + "\" w:sz=\"" + std::to_string(size) +
                             "\" w:space=\"0\" w:color=\"auto\"/>";
    return "<w:tblBorders><w:top" + side + "<w:left" + side + "<w:right" + side + "</w:tblBorders>";
  };
  const std::string cell = "<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
  // The first cell covers two grid columns, 828 + 1080 = 1908 twips, so this row has fewer cells
  // than the three-cell row above it but the same outer edges.
  const std::string twoCells = "<w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p/></w:tc>" + cell;
  struct TCase {
    const char* What;
    std::string Grid, First, Second;  // the grid's columns and the two rows' cells
    int FirstSize, SecondSize;        // left border sizes in eighths of a point
  };
  const TCase cases[] = {
      {"a double border above a thin one", "<w:gridCol w:w=\"10638\"/>", cell, cell, 6, 4},
      {"a thin border above a thick one", "<w:gridCol w:w=\"10638\"/>", cell, cell, 4, 18},
      {"rows of several columns", "<w:gridCol w:w=\"828\"/><w:gridCol w:w=\"1080\"/><w:gridCol w:w=\"4000\"/>",
       cell + cell + cell, twoCells, 6, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEnvironment environment;
    // The table's borders hold for the first row; the second replaces them through its exceptions,
    // which is how two rows of one table come to have different left borders.
    const std::string package =
        docxtest::TPackage()
            .Body("<w:tbl><w:tblPr>" + borders("double", c.FirstSize) + "</w:tblPr><w:tblGrid>" + c.Grid +
                  "</w:tblGrid><w:tr>" + c.First + "</w:tr><w:tr><w:tblPrEx>" + borders("single", c.SecondSize) +
                  "</w:tblPrEx>" + c.Second + "</w:tr></w:tbl><w:p/>")
            .Build();
    docxtest::TDocxRun first(package);
    ASSERT_TRUE(first.Ok);
    const std::string written = WritePackage(first.Document, sfCopy);
    docxtest::TDocxRun second(written);
    ASSERT_TRUE(second.Ok);
    EXPECT_EQ(CompareDocs(first.Document, second.Document), "");
    // No column as wide as the borders' difference.
    const std::string body = TPackageView(written).Part("word/document.xml");
    // A skipped column is what a row gets that starts to the right of the others. Here it would
    // mean that the border widths were taken for a real difference in position.
    EXPECT_EQ(body.find("<w:gridBefore"), std::string::npos) << body;
  }
}

// With only part of a cell in the range there is no whole row to write, so the cells' text goes
// out as ordinary paragraphs.
TEST(DocxWriterTables, ARangeStartingInsideACellWritesPlainParagraphs) {
  TTableCase table;
  ASSERT_TRUE(ReadRtf(table.Doc, "\\trowd\\cellx2000\\cellx5000\\intbl ab\\cell cd\\cell\\row\\pard after\\par"));
  TDocRange range = MainTextRange(table.Doc);
  // Skips the "a" of "ab"; the first paragraph written must then hold just "b".
  range.Start.Char = 1;
  table.Write(&range);
  EXPECT_EQ(table.Body.find("<w:tbl>"), std::string::npos) << table.Body;
  EXPECT_NE(table.Body.find("<w:t>b</w:t>"), std::string::npos) << table.Body;
  EXPECT_NE(table.Body.find("<w:t>after</w:t>"), std::string::npos) << table.Body;
}

// A picture of the document with its bytes.
TDocPicture* AddPicture(TDoc& doc, int32_t par, TPictureKind kind, const std::vector<uint8_t>& bytes, int32_t width,
                        int32_t height, int32_t scale) {
  TDocPicture* picture = doc.NewPicture();
  picture->Image->Kind = kind;
  picture->Width = width;
  picture->Height = height;
  picture->HScale = picture->VScale = scale;
  // EXPECT and not ASSERT, as ASSERT can only be used in functions that return nothing.
  EXPECT_TRUE(picture->Image->StoreData({}, bytes.data(), bytes.size()));
  TPar& paragraph = *doc.ParAt(par);
  // The record holds the picture's handle, not the picture, and goes in front of the paragraph's
  // text. Of several pictures added to one paragraph the last added comes first.
  paragraph.InsertRecord(0, rcPicture, static_cast<int32_t>(picture->Handle));
  return picture;
}

// Makes a real metafile from a 2 by 2 bitmap of one even value, so that the writer has something
// it can render.
std::vector<uint8_t> SmallMetafile() {
  TDecodedPicture pixels(2, 2);
  std::fill(pixels.Pixels.begin(), pixels.Pixels.end(), 0x80);
  std::vector<uint8_t> emf;
  EXPECT_TRUE(BitmapToEnhancedMetafile(pixels, emf));
  return emf;
}

TEST(DocxWriterPictures, PicturesBecomeMediaEntriesOfTheirKind) {
  TEnvironment environment;
  // Needed to render the metafile as PNG. The services are registered for the whole program, so
  // the test takes them away again, and only after the package is written.
  RegisterPictureServices(&PictureFormatServices());
  TDoc doc(true);
  MakeDoc(doc, {"a", "b"});
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0xFF, 0xD9};
  AddPicture(doc, 0, pkMetafile, SmallMetafile(), 30, 30, 100);
  AddPicture(doc, 1, pkJpeg, jpeg, 1440, 720, 50);
  TPackageView package(WritePackage(doc, sfCopy));
  RegisterPictureServices(nullptr);
  const std::string png = package.Part("word/media/image1.png");
  // The first eight bytes are the PNG signature: the metafile went in as a rendering. The JPEG
  // below must be byte for byte the one given, which is not a full image but only starts and ends
  // like one.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(package.Part("word/media/image2.jpeg"), std::string(jpeg.begin(), jpeg.end()));
  const std::string types = package.Part("[Content_Types].xml");
  EXPECT_NE(types.find("<Default Extension=\"png\" ContentType=\"image/png\"/>"), std::string::npos) << types;
  EXPECT_NE(types.find("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"), std::string::npos) << types;
  // No content type may be left for a metafile that is no longer in the package.
  EXPECT_EQ(types.find("emf"), std::string::npos) << types;
  const std::string body = package.Part("word/document.xml");
  // 1440 twips at 50 percent: half an inch.
  EXPECT_NE(body.find("<wp:extent cx=\"457200\" cy=\"228600\"/>"), std::string::npos) << body;
  // The size is stated twice, in the drawing's extent and in the shape's, and both must agree. A
  // twip is 635 EMU: 1440 at 50 percent is 720 twips or 457200, and 720 at 50 percent is 360 twips
  // or 228600.
  EXPECT_NE(body.find("<a:ext cx=\"457200\" cy=\"228600\"/>"), std::string::npos) << body;
  const std::string rels = package.Part("word/_rels/document.xml.rels");
  EXPECT_NE(rels.find("Target=\"media/image1.png\""), std::string::npos) << rels;
  EXPECT_NE(rels.find("Target=\"media/image2.jpeg\""), std::string::npos) << rels;
}

// A document's pictures come back from our package byte for byte: a PNG of few colours is not
// made a palette picture on the way back.
TEST(DocxWriterPictures, PicturesComeBackByteForByte) {
  struct TCase {
    const char* What;
    const char* Pict;  // the RTF picture's kind and hexadecimal bytes
  };
  const TCase cases[] = {
      {"a one-pixel RGB PNG",
       "\\pngblip\\picw1\\pich1 89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944"
       "4154789c63f8cfc0000003010100c9fe92ef0000000049454e44ae426082"},
      {"a one-pixel RGBA PNG",
       "\\pngblip\\picw1\\pich1 89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944"
       "415478da63105030680000018500e13d9a31260000000049454e44ae426082"},
      {"a PNG of four colours",
       "\\pngblip\\picw2\\pich2 89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a7300000012494441"
       "5478da63f8cfc0c000c20cff8100001fee05fbf1abba770000000049454e44ae426082"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TTableCase table;
    RegisterPictureServices(&PictureFormatServices());
    ASSERT_TRUE(ReadRtf(table.Doc, std::string("{\\pict") + c.Pict + "}\\par"));
    docxtest::TDocxRun run(table.Write());
    ASSERT_TRUE(run.Ok);
    // The comparison covers the pictures' data, so a picture decoded and encoded anew on the way
    // would show here.
    EXPECT_EQ(CompareDocs(table.Doc, run.Document), "");
    RegisterPictureServices(nullptr);
  }
}

// A picture's size of its own (a stated size, not its pixels') and its scale come back from our
// package; the extent still decides the size shown when another program changed it.
TEST(DocxWriterPictures, APictureKeepsItsOwnSizeAndScale) {
  // A one-pixel PNG stated as 600 by 408 twips, shown at 100 and 99 percent.
  const std::string rtf =
      "{\\pict\\pngblip\\picw1\\pich1\\picwgoal600\\pichgoal408\\picscalex100\\picscaley99 "
      "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc000"
      "0003010100c9fe92ef0000000049454e44ae426082}\\par";
  TTableCase table;
  RegisterPictureServices(&PictureFormatServices());
  ASSERT_TRUE(ReadRtf(table.Doc, rtf));
  const std::string bytes = table.Write();
  // The extent holds only the scaled size, from which size and scale cannot be told apart. The
  // unscaled size therefore travels in an XML comment, in twips.
  EXPECT_NE(table.Body.find("<!-- qrw:naturalSize=600 408 -->"), std::string::npos) << table.Body;
  // The first picture in document order, or null when the document has none; the callers check for
  // null before they use it.
  const auto pictureOf = [](const TDoc& doc) -> const TDocObject* {
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      TStreamWalker walker(doc.ParAt(p)->Stream);
      TStreamItem item;
      while (walker.Next(item))
        if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture) return PictureFromHandle(static_cast<uint32_t>(item.Value));
    }
    return nullptr;
  };
  {
    docxtest::TDocxRun run(bytes);
    ASSERT_TRUE(run.Ok);
    const TDocObject* before = pictureOf(table.Doc);
    const TDocObject* after = pictureOf(run.Document);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // These two fix the starting point: the width is the stated 600 and not the scaled or pixel
    // size, and the vertical scale is 99. Without them two equally wrong pictures would pass as
    // equal.
    EXPECT_EQ(before->Width, 600);
    EXPECT_EQ(before->VScale, 99);
    EXPECT_EQ(after->Width, before->Width);
    EXPECT_EQ(after->Height, before->Height);
    EXPECT_EQ(after->HScale, before->HScale);
    EXPECT_EQ(after->VScale, before->VScale);
  }
  // Resized elsewhere to twice the width: the size of its own stays, the scale follows.
  const std::string extent = "<wp:extent cx=\"381000\"";
  std::string body = table.Body;
  const size_t at = body.find(extent);
  ASSERT_NE(at, std::string::npos) << body;
  body.replace(at, extent.size(), "<wp:extent cx=\"762000\"");
  TPackageView view(bytes);
  docxtest::TPackage changed;
  // The package is built again from its own parts with the changed body in place of the old one.
  // The content types are not copied; the main part's type is given below instead.
  for (const std::string& name : view.Names())
    if (name != "[Content_Types].xml") changed.Raw[name] = name == "word/document.xml" ? body : view.Part(name);
  changed.MainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
  docxtest::TDocxRun resized(changed.Build());
  ASSERT_TRUE(resized.Ok);
  const TDocObject* picture = pictureOf(resized.Document);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width, 600);
  EXPECT_EQ(picture->Height, 408);
  // 762000 EMU are 1200 twips, 200 percent of 600. The height's extent was not touched, so its
  // scale stays at 99.
  EXPECT_EQ(picture->HScale, 200);
  EXPECT_EQ(picture->VScale, 99);
  RegisterPictureServices(nullptr);
}

// A picture's aspect-ratio lock is written and comes back from our package, both ways.
TEST(DocxWriterPictures, APicturesAspectLockIsWrittenAndReadBack) {
  const std::string png =
      "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc000"
      "0003010100c9fe92ef0000000049454e44ae426082";
  struct TCase {
    const char* Props;
    int Lock;
    const char* Written;
  };
  // Without the property a picture is locked, and the writer states that openly; a value of 0
  // turns the lock off. Both values are written out, so neither rests on a reader's default.
  const TCase cases[] = {
      {"", 1, "noChangeAspect=\"1\""},
      {"{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}", 0, "noChangeAspect=\"0\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Lock);
    TTableCase table;
    RegisterPictureServices(&PictureFormatServices());
    ASSERT_TRUE(ReadRtf(table.Doc, std::string("{\\pict") + c.Props + "\\pngblip\\picw1\\pich1 " + png + "}\\par"));
    const std::string bytes = table.Write();
    EXPECT_NE(table.Body.find(c.Written), std::string::npos) << table.Body;
    docxtest::TDocxRun run(bytes);
    ASSERT_TRUE(run.Ok);
    int found = 0;
    // The source document is checked along with the one read back, so a wrong value is caught
    // where it first appears. The lock is held in the picture's Inline field.
    for (const TDoc* doc : {&table.Doc, &run.Document}) {
      for (int32_t p = 0; p < doc->ParCount(); ++p) {
        TStreamWalker walker(doc->ParAt(p)->Stream);
        TStreamItem item;
        while (walker.Next(item))
          if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture) {
            const TDocObject* picture = PictureFromHandle(static_cast<uint32_t>(item.Value));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Inline, c.Lock);
            ++found;
          }
      }
    }
    // One picture in each of the two documents. Without the count a picture lost on the way would
    // skip the checks above and pass.
    EXPECT_EQ(found, 2);
    RegisterPictureServices(nullptr);
  }
}

// A hundred pictures with the same bytes and size: even equal pictures need drawing ids of their
// own.
TEST(DocxWriterPictures, EveryDrawingOfAPackageHasItsOwnId) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {"pictures"});
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
  for (int i = 0; i < 100; ++i) AddPicture(doc, 0, pkJpeg, jpeg, 144, 144, 100);
  const std::string body = TPackageView(WritePackage(doc, sfCopy)).Part("word/document.xml");
  std::set<std::string> ids;
  const std::regex docPr("<wp:docPr id=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), docPr); it != std::sregex_iterator(); ++it)
    ids.insert((*it)[1]);
  // The set drops repeated ids, so 100 entries mean that no two are equal; the count below shows
  // that there are no further drawings whose id the pattern missed.
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_EQ(CountOf(body, "<wp:docPr "), 100);
}

TEST(DocxWriterPictures, APictureBulletIsAVmlShapeInTheNumberingPart) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {"item"});
  TAutoList* list = doc.NewList();
  list->Type = ltSingleLevel;
  list->Levels[0].NumberFormat = nfBullet;
  // The level has a bullet character as well as a picture; the picture must still be written and
  // referred to.
  list->Levels[0].LevelText = u"\u2022";
  TDocPicture* bullet = doc.NewPicture();
  bullet->Image->Kind = pkPng;
  bullet->Width = bullet->Height = 180;
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
  ASSERT_TRUE(bullet->Image->StoreData({}, png.data(), png.size()));
  list->Levels[0].BulletPicture = bullet;
  // The list is tied to the paragraph by its handle, so that the document really uses it.
  doc.ParAt(0)->Format.Set(psList, static_cast<int32_t>(list->Handle));
  TPackageView package(WritePackage(doc, sfCopy));
  const std::string numbering = package.Part("word/numbering.xml");
  // 180 twips are 9 points. The text looked for stops after "rId", as the number of the
  // relationship does not matter.
  EXPECT_NE(numbering.find("<w:numPicBullet w:numPicBulletId=\"0\"><w:pict><v:shape style=\"width:9pt;height:9pt\">"
                           "<v:imagedata r:id=\"rId"),
            std::string::npos)
      << numbering;
  EXPECT_NE(numbering.find("<w:lvlPicBulletId w:val=\"0\"/>"), std::string::npos) << numbering;
  EXPECT_EQ(CountOf(numbering, "<w:lvl "), 1) << numbering;  // a single-level list
  // Relationship ids belong to the part that uses them, so the image must be listed in the
  // numbering part's own relationships and not in the document's.
  EXPECT_NE(package.Part("word/_rels/numbering.xml.rels").find("Target=\"media/image1.png\""), std::string::npos);
}

// ---- what a save must never do

// Random letters: text that does not compress away.
std::vector<std::string> NoiseParagraphs(int count) {
  // A fixed seed gives the same text in each run, so the package's size and the place where a
  // write fails do not vary.
  std::mt19937 random(88);
  std::vector<std::string> pars;
  for (int i = 0; i < count; ++i) {
    std::string text;
    for (int c = 0; c < 60; ++c) text += static_cast<char>('a' + random() % 26);
    pars.push_back(text);
  }
  return pars;
}

TEST(DocxWriterSafety, AFailedSaveLeavesTheOldFileAndTheDocumentAsTheyWere) {
  TEnvironment environment;
  loadfakes::TMessages messages;
  const std::string rtf = "text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note}\\par";
  TDoc doc(true);
  // A twin built by the same steps but not saved under the failing writes; comparing with it shows
  // any change that a save makes to the document.
  TDoc same(true);
  ASSERT_TRUE(ReadRtf(doc, rtf));
  ASSERT_TRUE(ReadRtf(same, rtf));
  TFakeFileService files;
  files.AddFile("/d/report.docx", "the old package");
  doc.FileName = "/d/report.docx";
  doc.File = files.OpenReadWrite("/d/report.docx").File;
  doc.Modified = 1;
  // Paragraphs enough that the package goes out in several writes.
  const std::vector<std::string> noise = NoiseParagraphs(3000);
  for (const std::string& text : noise) {
    TPar* par = doc.AppendPar(stMain, DefaultParFormat);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    TPar* copy = same.AppendPar(stMain, DefaultParFormat);
    copy->AppendText(text);
    copy->AppendRecord(rcSpecialChar, ccParMark);
  }
  const int32_t styles = doc.Styles().Count();
  TSaveServices services;
  services.Files = &files;
  TDocSavingOptions options;
  options.Format = kFormatDocx;
  // Taken after the paragraphs are added, since the range must reach to the new end of the text.
  options.Range = MainTextRange(doc);
  // With 0 the save fails at the start, with 70000 after part of the package has gone out. Both
  // rounds use the same document and file, so the second also shows that a failed save can be
  // tried again.
  for (int64_t failAfter : {int64_t{0}, int64_t{70000}}) {
    SCOPED_TRACE(failAfter);
    files.WriteFaults.FailWritesAfter = failAfter;
    files.WriteFaults.Failures = -1;
    // The answer to the failure message is set before the save, which asks for it while it runs.
    messages.Presenter.Click(mbkCancel);
    EXPECT_EQ(WriteDocument(doc, options, services), srFailed);
    EXPECT_EQ(files.Find("/d/report.docx")->Data, "the old package");
    // The old package is the only file, so a partly written one has been removed.
    EXPECT_EQ(files.FileNames().size(), 1u) << "nothing is left behind";
    EXPECT_EQ(doc.Modified, 1);
    // Counted apart from the comparison, so that styles added for the save and left in the
    // document are noticed.
    EXPECT_EQ(doc.Styles().Count(), styles);
    EXPECT_EQ(CompareDocs(doc, same), "");
  }
  files.WriteFaults.FailWritesAfter = -1;
  ASSERT_EQ(WriteDocument(doc, options, services), srSaved);
  // Unlike the failed saves, which left the mark at 1, and unlike the copies written elsewhere in
  // these tests, this is a full save of the document to its own file.
  EXPECT_EQ(doc.Modified, 0);
  EXPECT_EQ(doc.Styles().Count(), styles);
  EXPECT_EQ(CompareDocs(doc, same), "");
  const std::string saved = files.Find("/d/report.docx")->Data;
  EXPECT_EQ(saved.substr(0, 2), "PK");
  docxtest::TDocxRun run(saved);
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.StoryCount(stMain), same.StoryCount(stMain));
  // Compared with the text of a package written from the twin and not with the twin itself, so
  // both sides have passed through the same writer and reader.
  EXPECT_EQ(run.Text(), docxtest::TDocxRun(WritePackage(same, sfCopy)).Text());
  // The last paragraph's letters are there, so the package was written to its end.
  EXPECT_NE(run.Text().find(noise.back()), std::string::npos);
}

}  // namespace
