#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtf/RtfReaderSupport.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "files/LoadFixups.h"
#include "support/ScriptedPictureDownloader.h"
#include "support/ScriptedPictureServices.h"
#include "support/TestSupport.h"

using rtftest::TRtfRun;

namespace {

using rtftest::Rtf;

// A PNG header declaring 2 x 3 pixels (enough for the size and the kind).
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x02\0\0\0\x03\x08\x02\0\0\0", 29);

std::vector<const TField*> Fields(const TDoc& doc) {
  std::vector<const TField*> out;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtField) out.push_back(doc.FieldAt(i));
  return out;
}

// The picture records of the main text, in order.
std::vector<const TDocPicture*> Pictures(const TDoc& doc) {
  std::vector<const TDocPicture*> out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TStreamWalker walker(doc.ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture)
        out.push_back(PictureFromHandle(static_cast<uint32_t>(item.Value)));
  }
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(LoadFixups, LinkedLocalPictureReplacesItsPlaceholder) {
  testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder / "pic.png", kPng);
  TRtfRun run(Rtf("a{\\field{\\*\\fldinst INCLUDEPICTURE \"pic.png\" \\\\* MERGEFORMAT}{\\fldrslt }}b"
                  "{\\field{\\*\\fldinst INCLUDEPICTURE \"missing.png\"}{\\fldrslt }}"));
  TDoc& doc = run.Document;
  doc.FileName = folder / "doc.rtf";
  ASSERT_EQ(Pictures(doc).size(), 2u);
  ResolveLinkedPictures(doc, *run.State);
  // The found picture stands in the text without its field; the missing one stays a field
  // with its placeholder.
  const std::vector<const TField*> fields = Fields(doc);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Text, "INCLUDEPICTURE \"missing.png\"");
  const std::vector<const TDocPicture*> pictures = Pictures(doc);
  ASSERT_EQ(pictures.size(), 2u);
  std::vector<uint8_t> data;
  ASSERT_TRUE(pictures[0]->Image->ReadData(data));
  EXPECT_EQ(data, Bytes(kPng));
  EXPECT_EQ(pictures[0]->Width, doc.DevToTwips(2));
  EXPECT_EQ(pictures[0]->Height, doc.DevToTwips(3));
  EXPECT_EQ(pictures[1]->Width, 1440);
  EXPECT_EQ(doc.ObjectCount(), 2);  // the replaced placeholder is gone
  EXPECT_EQ(rtftest::Chars(*doc.ParAt(0)).substr(0, 1), "a");
  EXPECT_EQ(fields[0]->Start.Char, 3);
}

TEST(LoadFixups, WebPicturesOnlyWhenAllowedAndOnlyOverHttp) {
  const std::string body = Rtf("{\\field{\\*\\fldinst INCLUDEPICTURE \"http://h/p.png\"}{\\fldrslt }}"
                               "{\\field{\\*\\fldinst INCLUDEPICTURE \"http://h/p.png\"}{\\fldrslt }}"
                               "{\\field{\\*\\fldinst INCLUDEPICTURE \"ftp://h/q.png\"}{\\fldrslt }}");
  testsupport::TScriptedPictureDownloader downloader;
  downloader.Bytes = kPng;
  {
    TRtfRun off(body);
    off.Services.Downloader = &downloader;
    off.Services.Settings.DownloadWebPictures = false;
    ResolveLinkedPictures(off.Document, *off.State);
    EXPECT_TRUE(downloader.Urls.empty());
    EXPECT_EQ(Fields(off.Document).size(), 3u);
  }
  TRtfRun on(body);
  on.Services.Downloader = &downloader;
  ResolveLinkedPictures(on.Document, *on.State);
  // Fetched once for both fields; never over another scheme.
  EXPECT_EQ(downloader.Urls, (std::vector<std::string>{"http://h/p.png"}));
  ASSERT_EQ(Fields(on.Document).size(), 1u);
  EXPECT_EQ(Fields(on.Document)[0]->Text, "INCLUDEPICTURE \"ftp://h/q.png\"");
  EXPECT_EQ(on.Ui.StatusText, "Retrieving \"h/p.png\" ...");
  // A failed download leaves the field.
  testsupport::TScriptedPictureDownloader failing;
  failing.Succeed = false;
  TRtfRun failed(body);
  failed.Services.Downloader = &failing;
  ResolveLinkedPictures(failed.Document, *failed.State);
  EXPECT_EQ(Fields(failed.Document).size(), 3u);
}

TEST(LoadFixups, PastedLinksResolveAgainstTheirSourceOnly) {
  const std::string body = Rtf("{\\field{\\*\\fldinst HYPERLINK \"img/x.html\"}{\\fldrslt l}}");
  TRtfRun pasted(body);
  pasted.Options.SourceUrl = "http://site/dir/page.html";
  ResolveLinkedPictures(pasted.Document, *pasted.State);
  EXPECT_EQ(Fields(pasted.Document).at(0)->Text, "HYPERLINK \"http://site/dir/img/x.html\"");
  TRtfRun opened(body);
  ResolveLinkedPictures(opened.Document, *opened.State);
  EXPECT_EQ(Fields(opened.Document).at(0)->Text, "HYPERLINK \"img/x.html\"");
}

TEST(LoadFixups, RealPictureInTheResultStays) {
  // Pictures are read by the picture formats' services; here none can read this one.
  testsupport::TScriptedPictureServices pictures;
  RegisterPictureServices(&pictures);
  struct TUnregister {
    ~TUnregister() { RegisterPictureServices(nullptr); }
  } unregister;
  TRtfRun run(Rtf("{\\field{\\*\\fldinst INCLUDEPICTURE \"gone.png\"}{\\fldrslt {\\pict\\pngblip\\picwgoal20\\pichgoal20 0102}}}"));
  ResolveLinkedPictures(run.Document, *run.State);
  EXPECT_TRUE(Fields(run.Document).empty());
  ASSERT_EQ(Pictures(run.Document).size(), 1u);
  EXPECT_EQ(Pictures(run.Document)[0]->Width, 20);
}

TEST(LoadFixups, SymbolBulletsMoveIntoThePrivateUseBlock) {
  rtftest::TFontEnvironment fonts;
  TRtfRun run(Rtf("{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list\\listsimple"
                  "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}\\f1}\\listid1}"
                  "{\\list\\listsimple{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}\\f0\\li360}\\listid2}}"
                  "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"));
  TDoc& doc = run.Document;
  ASSERT_EQ(doc.ListCount(), 2);
  FixListLevels(doc);
  EXPECT_EQ(doc.ListAt(0)->Levels[0].LevelText, u"\uF0B7");
  EXPECT_EQ(doc.ListAt(1)->Levels[0].LevelText, u"\u00B7");
  EXPECT_EQ(doc.ListAt(0)->Levels[0].ParFormat[psLeftIndent], 0);
  EXPECT_EQ(doc.ListAt(0)->Levels[0].ParFormat[psFirstIndent], 0);
  EXPECT_EQ(doc.ListAt(1)->Levels[0].ParFormat[psLeftIndent], 360);

  // A placeholder before the bullet stays a placeholder; the bullet behind it moves.
  TRtfRun placed(Rtf("{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list\\listsimple"
                     "{\\listlevel\\levelnfc23{\\leveltext\\'02\\'00\\'b7;}{\\levelnumbers\\'01;}\\f1}\\listid1}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"));
  ASSERT_EQ(placed.Document.ListCount(), 1);
  FixListLevels(placed.Document);
  EXPECT_EQ(placed.Document.ListAt(0)->Levels[0].LevelText, std::u16string(u"\0\uF0B7", 2));
}

TEST(LoadFixups, TableBordersShadingAndMerges) {
  TRtfRun run(Rtf("{\\colortbl;\\red0\\green0\\blue9;}\\trowd\\trbrdrl\\brdrs\\brdrw2\\trbrdrh\\brdrdb\\brdrw30\\trbrdrv\\brdrdot\\trpaddl77"
                  "\\clvmgf\\clbrdrt\\brdrs\\brdrw1\\clcfpat1\\clshdng10000\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                  "\\trowd\\trhdr\\clvmrg\\clbrdrb\\brdrth\\brdrw20\\cellx1000\\cellx2000\\intbl\\cell\\cell\\row"
                  "\\trowd\\clvmrg\\cellx1000\\clvmrg\\cellx2000\\intbl\\cell\\cell\\row"));
  TDoc& doc = run.Document;
  FixTables(doc);
  std::vector<TTableRow*> rows;
  for (int32_t i = 0; i < doc.ParCount(); ++i)
    if (doc.IsRowEndPar(i)) rows.push_back(doc.GetTableRow(i));
  ASSERT_EQ(rows.size(), 3u);
  const TTableRow& first = *rows[0];
  // A style with a width below 5 is shown 10 wide; no style is no border.
  EXPECT_EQ(first.Borders[0].Width, 10);
  EXPECT_EQ(first.Borders[1].Style, kNoBorder);
  EXPECT_EQ(first.Borders[1].Width, 0);
  // Cells take the row's borders where they have none: left edge, inside vertical, inside
  // horizontal below.
  EXPECT_EQ(first.Cells[0].Borders[0].Style, 1);
  EXPECT_EQ(first.Cells[0].Borders[1].Width, 10);
  EXPECT_EQ(first.Cells[1].Borders[0].Style, 6);
  EXPECT_EQ(first.Cells[1].Borders[3].Style, 3);
  // Full shading with a pattern colour shows the pattern colour.
  EXPECT_EQ(first.Cells[0].Background, 0x090000);
  // Later rows take the first row's paddings.
  EXPECT_EQ(rows[2]->CellMargins[0], 77);
  // A header row after a row that is none is none.
  EXPECT_EQ(rows[1]->HeaderRow, 0);
  // Every cell merged and no height: 180.
  EXPECT_EQ(rows[2]->RowHeight, 180);
  // The merge's first cell takes the bottom border of its last cell; the continuing cells take
  // the first cell's borders.
  EXPECT_EQ(first.Cells[0].Borders[3].Style, rows[2]->Cells[0].Borders[3].Style);
  EXPECT_EQ(rows[1]->Cells[0].Borders[1].Width, 10);
}

// In a document shown in a window, a table that ends its story or a note's text gets an empty
// paragraph after it (outside the table, the note's closing mark moved into it); a table with
// text after it, and a windowless document, keep their paragraphs.
TEST(LoadFixups, ATableEndingAStoryOrANoteGetsAParagraphAfterIt) {
  TRtfRun run(Rtf("before{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note\\par"
                  "\\trowd\\cellx500\\intbl n\\cell\\row}\\par"
                  "\\trowd\\cellx1000\\intbl a\\cell\\row\\pard middle\\par"
                  "\\trowd\\cellx1000\\intbl\\b b\\cell\\row"));
  ASSERT_TRUE(run.Ok);
  TDoc& doc = run.Document;
  // As the end of a load leaves them: no empty paragraph after the main text's last row, and
  // the note's closing mark right behind its last row (as a Word file gives it).
  ASSERT_EQ(doc.ParAt(doc.StoryEnd(stMain))->CharCount(), 0);
  doc.DeletePars(doc.StoryEnd(stMain), 1);
  TField* note = nullptr;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) && doc.FieldAt(i)->Type == rtNoteText) note = doc.FieldAt(i);
  ASSERT_NE(note, nullptr);
  ASSERT_EQ(doc.ParAt(doc.StoryEnd(stFootnotes))->CharCount(), 1);
  doc.DeletePars(doc.StoryEnd(stFootnotes), 1);
  doc.ParAt(doc.StoryEnd(stFootnotes))->AppendRecord(rcRangeEnd, static_cast<int32_t>(note->Handle));
  const int32_t main = doc.StoryCount(stMain), notes = doc.StoryCount(stFootnotes);
  ASSERT_TRUE(doc.IsRowEndPar(doc.StoryEnd(stMain)));
  ASSERT_TRUE(doc.IsRowEndPar(doc.StoryEnd(stFootnotes)));

  FixTables(doc);
  EXPECT_EQ(doc.StoryCount(stMain), main) << "windowless";
  FixTables(doc, true);
  EXPECT_EQ(doc.StoryCount(stMain), main + 1);
  EXPECT_EQ(doc.StoryCount(stFootnotes), notes + 1);
  EXPECT_EQ(rtftest::Render(*doc.ParAt(doc.StoryEnd(stMain))), "[2:1]|") << "the attributes at the row's end";
  EXPECT_EQ(rtftest::Render(*doc.ParAt(doc.StoryEnd(stFootnotes))), "|[31:" + std::to_string(note->Handle) + "]");
  for (const int story : {stMain, stFootnotes}) {
    EXPECT_EQ(doc.ParAt(doc.StoryEnd(story))->Format[psInTable], 0) << story;
    EXPECT_TRUE(doc.IsRowEndPar(doc.StoryEnd(story) - 1)) << story;
  }
  EXPECT_EQ(note->End.Par, doc.StoryEnd(stFootnotes)) << "the note's text closes after the new paragraph";
  // The table in the middle keeps the paragraph after it; closed once, nothing more comes.
  FixTables(doc, true);
  EXPECT_EQ(doc.StoryCount(stMain), main + 1);
  EXPECT_EQ(doc.StoryCount(stFootnotes), notes + 1);
}

TEST(LoadFixups, CellBoundariesAFewTwipsApartBecomeOne) {
  TRtfRun run(Rtf("\\trowd\\trleft-108\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
                  "\\trowd\\trleft-106\\cellx2002\\cellx4000\\intbl c\\cell d\\cell\\row"
                  "\\trowd\\trleft-108\\cellx1998\\cellx4010\\intbl e\\cell f\\cell\\row"));
  TDoc& doc = run.Document;
  FixTables(doc);
  std::vector<TTableRow*> rows;
  for (int32_t i = 0; i < doc.ParCount(); ++i)
    if (doc.IsRowEndPar(i)) rows.push_back(doc.GetTableRow(i));
  ASSERT_EQ(rows.size(), 3u);
  for (const TTableRow* row : rows) {
    EXPECT_EQ(row->LeftEdge, -108);
    EXPECT_EQ(row->Cells[0].RightBoundary, 2000);
  }
  // Farther apart than 3 twips the boundaries stay.
  EXPECT_EQ(rows[2]->Cells[1].RightBoundary, 4010);
}

}  // namespace

// A range's ends are counted in characters: text bytes, character records (wide characters,
// special characters, pictures) count one each, attribute records and other markers none; the
// ends of one range may lie in different paragraphs.
TEST(LoadFixups, RangePositionsCountCharactersNotBytes) {
  TDoc doc(true);
  TField* inner = doc.NewField(rtField);
  TField* outer = doc.NewField(rtField);
  TPar& first = *doc.ParAt(0);
  first.AppendText("ab");
  first.AppendRecord(rcRangeStart, static_cast<int32_t>(outer->Handle));
  first.AppendRecord(csBold, 1);
  first.AppendRecord(rcWideChar, 0x263A);
  first.AppendText("cd");
  first.AppendRecord(rcRangeStart, static_cast<int32_t>(inner->Handle));
  first.AppendRecord(rcSpecialChar, ccTab);
  first.AppendRecord(rcRangeEnd, static_cast<int32_t>(inner->Handle));
  first.AppendRecord(rcSpecialChar, ccParMark);
  TPar& second = *doc.AppendPar(stMain, first.Format);
  second.AppendText("xyz");
  second.AppendRecord(rcRangeEnd, static_cast<int32_t>(outer->Handle));
  second.AppendRecord(rcSpecialChar, ccParMark);

  UpdateRangePositions(doc);
  EXPECT_EQ(outer->Start.Par, 0);
  EXPECT_EQ(outer->Start.Char, 2);
  EXPECT_EQ(inner->Start.Char, 5);  // a, b, the wide character, c, d
  EXPECT_EQ(inner->End.Char, 6);    // after the tab
  EXPECT_EQ(outer->End.Par, 1);
  EXPECT_EQ(outer->End.Char, 3);
}
