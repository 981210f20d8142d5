// Tables and picture sizes of DOCX packages, and the limits that hostile tables meet.
#include <gtest/gtest.h>

#include "DocxTestSupport.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Handles.h"
#include "document/TableRow.h"
#include "formats/docx/DocxPictures.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using docxtest::TDocxRun;
using docxtest::TPackage;
using docxtest::TTabEnvironment;

namespace {

// Builds a cell with one paragraph. The text goes into the XML unescaped, so callers must pass
// text without markup characters; the properties element is left out when tcPr is empty.
std::string Cell(const std::string& text, const std::string& tcPr = {}) {
  return "<w:tc>" + (tcPr.empty() ? "" : "<w:tcPr>" + tcPr + "</w:tcPr>") + "<w:p><w:r><w:t>" + text +
         "</w:t></w:r></w:p></w:tc>";
}
// Widths are in twips, 1440 to the inch, and each one makes a grid column that cells are later
// measured against.
std::string Grid(std::initializer_list<int> widths) {
  std::string grid = "<w:tblGrid>";
  for (const int width : widths) grid += "<w:gridCol w:w=\"" + std::to_string(width) + "\"/>";
  return grid + "</w:tblGrid>";
}
// The grid and rows arrive as finished XML, while tblPr is only the inner content and gets its
// element here, even when it is empty.
std::string Table(const std::string& tblPr, const std::string& grid, const std::string& rows) {
  return "<w:tbl><w:tblPr>" + tblPr + "</w:tblPr>" + grid + rows + "</w:tbl>";
}

// The rows of the document, in order.
std::vector<const TTableRow*> Rows(const TDocxRun& run) {
  std::vector<const TTableRow*> rows;
  // A row is taken only at the paragraph that ends it, so its cell paragraphs do not list it
  // again.
  for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i)
    if (const TTableRow* row = run.Document.GetTableRow(i); row != nullptr && run.Document.IsRowEndPar(i))
      rows.push_back(row);
  return rows;
}

// Sets up the font and tab environments afresh for each TEST_F. FFonts is declared first, so it is
// built before FTabs and destroyed after it. The plain TEST cases further down call pure size
// functions and do without it.
class DocxTables : public ::testing::Test {
protected:
  rtftest::TFontEnvironment FFonts;
  TTabEnvironment FTabs;
};

TEST_F(DocxTables, CellEdgesComeFromTheGrid) {
  const std::string grid = Grid({2000, 3000, 4000});
  TDocxRun run(TPackage()
                   .Body(Table("", grid, "<w:tr>" + Cell("a") + Cell("b") + Cell("c") + "</w:tr>") +
                         Table("", grid, "<w:tr>" + Cell("ab", "<w:gridSpan w:val=\"2\"/>") + Cell("c") + "</w:tr>") +
                         "<w:p/>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  // Cell paragraphs end in a cell mark and add no "|" to the text, so the only one comes from the
  // empty paragraph after the tables.
  EXPECT_EQ(run.Text(), "abcabc|");
  EXPECT_NE(run.Pars()[0].find("a[26:0]"), std::string::npos) << run.Pars()[0];
  const auto rows = Rows(run);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->LeftEdge, -10);  // no indent, less the default border width
  ASSERT_EQ(rows[0]->CellCount, 3);
  // Right boundaries are running sums of the grid widths, shifted by the left edge of -10: 2000 -
  // 10 = 1990, 5000 - 10 = 4990 and 9000 - 10 = 8990. In the second table the cell spanning two
  // columns therefore ends at 4990, where the second cell of the first table ends.
  EXPECT_EQ(rows[0]->Cells[0].RightBoundary, 1990);
  EXPECT_EQ(rows[0]->Cells[1].RightBoundary, 4990);
  EXPECT_EQ(rows[0]->Cells[2].RightBoundary, 8990);
  ASSERT_EQ(rows[1]->CellCount, 2);
  EXPECT_EQ(rows[1]->Cells[0].RightBoundary, 4990);
  // The last paragraph is the one after the tables, so it is left out of the check.
  for (int32_t i = 0; i < run.Document.StoryCount(stMain) - 1; ++i)
    EXPECT_EQ(run.Document.ParAt(i)->Format[psInTable], 1) << i;
}

TEST_F(DocxTables, TableCellAndBorderProperties) {
  // Border sizes are in eighths of a point, so 1000 would be 125 points or 2500 twips, which is
  // far above the limit checked below.
  const std::string tblPr =
      "<w:tblW w:w=\"2500\" w:type=\"pct\"/><w:jc w:val=\"center\"/><w:tblInd w:w=\"500\" w:type=\"dxa\"/>"
      "<w:tblBorders><w:top w:val=\"double\" w:sz=\"1000\" w:color=\"FF0000\"/><w:insideH w:val=\"nil\"/></w:tblBorders>"
      "<w:tblCellMar><w:left w:w=\"50\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"nil\"/></w:tblCellMar>";
  const std::string tcPr =
      "<w:tcBorders><w:left w:val=\"single\" w:sz=\"4\"/></w:tcBorders><w:shd w:val=\"clear\" w:fill=\"FFFF00\"/>"
      "<w:vMerge w:val=\"restart\"/><w:vAlign w:val=\"bottom\"/><w:tcMar><w:top w:w=\"30\" w:type=\"dxa\"/></w:tcMar>";
  const std::string trPr = "<w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/><w:cantSplit/><w:tblHeader/></w:trPr>";
  TDocxRun run(TPackage()
                   .Body(Table(tblPr, Grid({2000}), "<w:tr>" + trPr + Cell("a", tcPr) + "</w:tr>") +
                         Table("<w:tblW w:w=\"0\" w:type=\"auto\"/>", Grid({2000}),
                               "<w:tr>" + Cell("b", "<w:shd w:val=\"solid\" w:color=\"auto\" w:fill=\"00FF00\"/>") + "</w:tr>") +
                         "<w:p/>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  const auto rows = Rows(run);
  ASSERT_EQ(rows.size(), 2u);
  const TTableRow& row = *rows[0];
  // The percentage width is kept in the file's own unit, fiftieths of a percent, so 2500 means
  // half the available width.
  EXPECT_EQ(row.PreferredWidth, 2500);
  EXPECT_EQ(row.Alignment, 1);
  EXPECT_EQ(row.LeftEdge, -10);  // the indent is ignored for a centred table
  // The checks show the order of the sides: 0 is left, 1 is top, 2 is right and 4 is the inner
  // horizontal border. Margins use the same first three indexes.
  EXPECT_EQ(row.Borders[1].Style, 3);
  EXPECT_EQ(row.Borders[1].Width, 640);  // sz 1000 is kept within 640 twips
  // Colours are stored with red in the lowest byte, so the file's FF0000 reads back as 0x0000FF
  // and FFFF00 as 0x00FFFF.
  EXPECT_EQ(row.Borders[1].Color, 0x0000FF);
  // A "nil" border is stored as style 255, which keeps it apart from the drawn styles such as 1
  // and 3.
  EXPECT_EQ(row.Borders[4].Style, 255);
  EXPECT_EQ(row.CellMargins[0], 50);
  EXPECT_EQ(row.CellMargins[2], 0);
  // The sign carries the height rule: an exact height is stored as a negative number, while the
  // plain 300 in the table style test stays positive.
  EXPECT_EQ(row.RowHeight, -400);
  EXPECT_EQ(row.CantSplit, 1);
  EXPECT_EQ(row.HeaderRow, 1);
  const TTableCell& cell = row.Cells[0];
  // Size 4 is half a point, which makes 10 twips.
  EXPECT_EQ(cell.Borders[0].Width, 10);
  EXPECT_EQ(cell.Borders[0].Style, 1);
  EXPECT_EQ(cell.Background, 0x00FFFF);
  EXPECT_EQ(cell.Merged, 1);
  EXPECT_EQ(cell.MergeStart, 1);
  EXPECT_EQ(cell.VerticalAlignment, 2);
  EXPECT_EQ(cell.Margins[1], 30);
  EXPECT_EQ(rows[1]->PreferredWidth, 0);
  // With "solid" shading the pattern colour covers the fill, so the cell gets the automatic colour
  // and not 00FF00.
  EXPECT_EQ(rows[1]->Cells[0].Background, static_cast<int32_t>(kAutoColor));
}

TEST_F(DocxTables, TableStylesAndTheirConditionalParts) {
  // The two styles name each other as their base, so following the chain must stop at a style
  // already visited. Grid must still gain the dotted left border from Base, which is checked
  // through the row's border style 6.
  const std::string styles =
      "<w:style w:type=\"table\" w:styleId=\"Base\"><w:basedOn w:val=\"Grid\"/>"
      "<w:tblPr><w:tblBorders><w:left w:val=\"dotted\" w:sz=\"8\"/></w:tblBorders></w:tblPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:basedOn w:val=\"Base\"/>"  // a loop
      "<w:trPr><w:trHeight w:val=\"300\"/></w:trPr>"
      "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>";
  TDocxRun run(TPackage()
                   .Styles(styles)
                   .Body(Table("<w:tblStyle w:val=\"Grid\"/>", Grid({2000}),
                               "<w:tr><w:trPr><w:cnfStyle w:val=\"100000000000\"/></w:trPr>" + Cell("head") + "</w:tr>"
                               "<w:tr>" + Cell("body") + "</w:tr>") +
                         "<w:p/>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  const auto rows = Rows(run);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Borders[0].Style, 6);
  // A row's own "trPr" without a height resets the style's height; a row without one keeps it.
  EXPECT_EQ(rows[0]->RowHeight, 0);
  // The second row has no "trPr" of its own, so the 300 from the table style remains.
  EXPECT_EQ(rows[1]->RowHeight, 300);
  TCharFormat head{};
  run.Document.ParAt(0)->CharAttrsAt(0, head);
  EXPECT_EQ(head[csBold], 1);  // the first row's conditional part
  TCharFormat body{};
  // Paragraph 1 is the end of the header row, which makes paragraph 2 the body cell. That row has
  // no "cnfStyle", so the bold of the first row must not reach it.
  run.Document.ParAt(2)->CharAttrsAt(0, body);
  EXPECT_NE(body[csBold], 1);
}

TEST_F(DocxTables, NestedTablesAndTablesInTextBoxesBecomeParagraphs) {
  const std::string inner = Table("", Grid({1000, 1000}), "<w:tr>" + Cell("x") + Cell("y") + "</w:tr>");
  TDocxRun run(TPackage()
                   .Body(Table("", Grid({3000}), "<w:tr><w:tc><w:p><w:r><w:t>out</w:t></w:r></w:p>" + inner +
                                                     "<w:p/></w:tc></w:tr>") +
                         "<w:p/>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  // The inner cells' paragraphs are ordinary paragraphs of the outer cell, which ends with the
  // last of them; the row then ends alone in its paragraph.
  EXPECT_EQ(run.Text(), "out|x|y||");
  // Paragraph 3 is the empty one after the inner table; it carries the cell mark 26 of the outer
  // cell. Paragraph 4 holds only the row end, shown as 27.
  EXPECT_NE(run.Pars()[3].find("[26:0]"), std::string::npos) << run.Pars()[3];
  EXPECT_NE(run.Pars()[4].find("[27:"), std::string::npos) << run.Pars()[4];
  const auto rows = Rows(run);
  // The inner table has a row and two cells of its own, yet only the outer row and its single cell
  // may be counted.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->CellCount, 1);
}

TEST_F(DocxTables, HostileTablesStayInsideTheirLimits) {
  std::string cells;
  // The number of cells must stay above kMaxTableCells, or the count check below would no longer
  // show that surplus cells are cut.
  for (int i = 0; i < 80; ++i) cells += Cell("c");
  TDocxRun run(TPackage()
                   .Body(Table("", Grid({100, 100}),
                               "<w:tr><w:trPr><w:gridBefore w:val=\"99\"/></w:trPr>" + cells + "</w:tr>"
                               "<w:tr>" + Cell("wide", "<w:gridSpan w:val=\"1000000\"/>") + Cell("after") + "</w:tr>") +
                         "<w:p/>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  const auto rows = Rows(run);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->CellCount, kMaxTableCells);
  // The 99 skipped columns are held to the two that the grid has: 100 + 100 - 10 = 190.
  EXPECT_EQ(rows[0]->LeftEdge, 190);  // the whole grid before the first cell, no further
  EXPECT_EQ(rows[1]->CellCount, 2);
  EXPECT_EQ(rows[1]->Cells[0].RightBoundary, 190);  // the span ends with the grid
  // The wide cell has used up the grid, so the cell after it has no column to take a width from
  // and its edge stays undefined.
  EXPECT_EQ(rows[1]->Cells[1].RightBoundary, kUndefined);
}

// A scale is the extent in percent of the natural size, with 635 EMU to the twip. 457200 EMU are
// 720 twips, which is 50 percent of 1440. Results are held between 1 and 1000, so 91440000 EMU
// gives 1000 instead of 10000, and a natural size of 0 gives 100 instead of a division by zero.
TEST(DocxPictureSizes, ExtentsBecomeScales) {
  struct Case {
    int64_t emu;
    int32_t natural;
    int32_t scale;
  };
  const Case cases[] = {{914400, 1440, 100}, {9144000, 1440, 1000}, {91440000, 1440, 1000},
                        {1, 1440, 1},        {457200, 1440, 50},    {914400, 0, 100}};
  for (const Case& c : cases) EXPECT_EQ(DocxPictureScale(c.emu, c.natural), c.scale) << c.emu;
}

// Sizes come out in EMU, 12700 to the point: 10.5pt gives 133350. Each dimension stands alone, so
// an absent or unreadable one stays at -1 while the other is still read. Other properties and the
// spaces around a value are skipped.
TEST(DocxPictureSizes, VmlStyles) {
  struct Case {
    const char* style;
    int64_t width;
    int64_t height;
  };
  const Case cases[] = {
      {"width:72pt;height:1in", 914400, 914400},
      {"position:absolute; width:10.5pt ;height:2px", 133350, 25400},  // px is taken as points
      {"width:1in", 914400, -1},
      {"width:abcpt;height:10pt", -1, 127000},
      {"width:pt;height:3:4pt", -1, -1},
  };
  for (const Case& c : cases) {
    int64_t width = -1;
    int64_t height = -1;
    DocxVmlStyleSize(c.style, width, height);
    EXPECT_EQ(width, c.width) << c.style;
    EXPECT_EQ(height, c.height) << c.style;
  }
}

// The value must be exactly two numbers from 1 to 31680 with one space between them. On any
// failure both outputs keep the -1 they were given, so a good first number such as 600 is not
// passed on alone.
TEST(DocxPictureSizes, NaturalSizesReadOnlyWhenWhole) {
  struct Case {
    const char* value;
    bool read;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {"600 408", true, 600, 408},     {"1 31680", true, 1, 31680},  {"31681 10", false, -1, -1},
      {"0 408", false, -1, -1},        {"-600 408", false, -1, -1},  {"600", false, -1, -1},
      {"600 408 9", false, -1, -1},    {"600  408", false, -1, -1},  {"600x408", false, -1, -1},
      {"", false, -1, -1},             {"99999999999 1", false, -1, -1},
  };
  for (const Case& c : cases) {
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_EQ(DocxNaturalSize(c.value, width, height), c.read) << c.value;
    EXPECT_EQ(width, c.width) << c.value;
    EXPECT_EQ(height, c.height) << c.value;
  }
}

}  // namespace

namespace {

// Builds a run with an inline picture. The extent is in EMU and the id must match a relationship
// of the main part for the picture to be found.
std::string Drawing(const std::string& id, int64_t cx, int64_t cy) {
  return "<w:r><w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
         "\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"" + id +
         "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// The pictures of the main text, in order.
std::vector<const TDocPicture*> Pictures(const TDocxRun& run) {
  std::vector<const TDocPicture*> out;
  for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i) {
    TStreamWalker walker(run.Document.ParAt(i)->Stream);
    TStreamItem item;
    // A picture sits in the paragraph stream as a record whose value is a handle, not a pointer.
    // Resolving it also needs the kind and the document. A null result is kept in the list, so
    // callers check the entries before using them.
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture)
        out.push_back(static_cast<const TDocPicture*>(
            ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Picture, &run.Document)));
  }
  return out;
}

TEST_F(DocxTables, PicturesAreLoadedAndScaledToTheirExtent) {
  const std::string png = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "rgba.png");
  TPackage package;
  package.Body("<w:p>" + Drawing("rA", 914400, 914400) + Drawing("rB", 1, 1) + Drawing("rUp", 91440000, 0) +
               Drawing("rMissing", 1, 1) +
               "<w:r><w:pict><v:shape style=\"width:72pt;height:1in\"><v:imagedata r:id=\"rA\"/></v:shape></w:pict></w:r>"
               "</w:p>");
  package.Raw["word/media/image1.png"] = png;
  package.Raw["media/outside.png"] = png;
  package.Relationship("word/document.xml", "rA", "media/image1.png");
  package.Relationship("word/document.xml", "rB", "./media/image1.png");
  // A target that climbs out of the part's folder names an entry of the package like any other.
  package.Relationship("word/document.xml", "rUp", "../media/outside.png");
  package.Relationship("word/document.xml", "rMissing", "media/none.png");
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  const auto pictures = Pictures(run);
  // Five pictures are referenced, but the target of "rMissing" has no entry in the package, so it
  // leaves no picture and the other four keep their order.
  ASSERT_EQ(pictures.size(), 4u);
  for (const TDocPicture* picture : pictures) ASSERT_NE(picture, nullptr);
  const int32_t width = pictures[0]->Width;
  ASSERT_GT(width, 0);
  // The expected scale is worked out from the width that was loaded, so the test does not depend
  // on the pixel size of the image file.
  EXPECT_EQ(pictures[0]->HScale, DocxPictureScale(914400, width));
  EXPECT_EQ(pictures[1]->HScale, 1);
  // This extent is 144000 twips, so the upper limit of 1000 percent applies as long as the image
  // is naturally no wider than 14400 twips.
  EXPECT_EQ(pictures[2]->HScale, 1000);
  EXPECT_EQ(pictures[2]->VScale, 100);  // a height of 0 leaves the scale
  // The VML picture: 72pt and 1in are both an inch.
  EXPECT_EQ(pictures[3]->HScale, DocxPictureScale(914400, width));
  EXPECT_EQ(pictures[3]->VScale, DocxPictureScale(914400, pictures[3]->Height));
}

// A VML picture's aspect ratio is locked only when its shape says so ("t" exactly).
TEST_F(DocxTables, AVmlPictureIsLockedOnlyByItsShapesLock) {
  const std::string png = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "rgba.png");
  // The lock element follows the image data inside the shape, so the reader has to apply a lock
  // that it meets after the picture reference.
  const auto vml = [](const std::string& lock) {
    return "<w:r><w:pict><v:shape style=\"width:72pt;height:1in\"><v:imagedata r:id=\"rA\"/>" + lock +
           "</v:shape></w:pict></w:r>";
  };
  TPackage package;
  package.Body("<w:p>" + vml("<o:lock v:ext=\"edit\" aspectratio=\"t\"/>") + vml("") +
               vml("<o:lock v:ext=\"edit\" aspectratio=\"true\"/>") + vml("<o:lock v:ext=\"edit\"/>") + "</w:p>");
  package.Raw["word/media/image1.png"] = png;
  package.Relationship("word/document.xml", "rA", "media/image1.png");
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  const auto pictures = Pictures(run);
  ASSERT_EQ(pictures.size(), 4u);
  // The Inline field holds the lock. Only "t" sets it; no lock element, the value "true" and a
  // lock without the attribute all leave 0.
  const int expected[] = {1, 0, 0, 0};
  for (size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_NE(pictures[i], nullptr);
    EXPECT_EQ(pictures[i]->Inline, expected[i]) << i;
  }
}

}  // namespace
