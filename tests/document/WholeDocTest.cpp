// A windowless document filled with every kind of thing the document object holds, queried and
// freed again (the sanitizer build reports any leak).
#include <gtest/gtest.h>

#include <cstdlib>

#include "DocTestSupport.h"
#include "core/DataLocations.h"
#include "document/AutoList.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Handles.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"

using namespace doctest;

namespace {

// The document lives in an inner block, so its destructor has run by the time handles and picture
// memory are compared with the values taken at the start. Inside the block the content is built
// first, then checked as streams, then queried.
TEST(WholeDocument, FilledQueriedAndFreed) {
  testsupport::TempDir tmp;
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied at once, because the setenv call below may invalidate the pointer that getenv returned.
  const std::string savedTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.Path().c_str(), 1);
  FakeHost host;
  host.Placeholders = true;
  testsupport::TScriptedPictureServices pictures;
  ScopedDocServices services(&host, nullptr, &pictures);
  // Both totals are shared by the whole program, so the test compares against a starting value and
  // does not expect zero.
  const int32_t handlesBefore = ObjectHandles().LiveCount();
  const int64_t memoryBefore = PictureMemory().Total;
  {
    TDoc doc(true);
    doc.InitNew();

    // Section 1, portrait: a field and a bookmark; it ends with a section break.
    TSection* first = doc.SectionAt(0);
    TSection* second = doc.AddSection();
    // Landscape takes both the exchanged width and height and the flag; the flag alone would not
    // turn the numbers round.
    second->Page.Width = 15840;  // landscape
    second->Page.Height = 12240;
    second->Page.Landscape = 1;
    second->Format.ColumnCount = 2;
    ValidatePageParams(second->Page);

    TPar* intro = doc.ParAt(0);
    // Empties the paragraph that InitNew left, so that the records below make up its whole
    // content.
    intro->DeleteStream(0, intro->Stream.Size());
    TField* page = doc.NewField(rtField);
    page->Kind = fkPage;
    page->Text = R"(PAGE \* roman)";
    TField* bookmark = doc.NewField(rtBookmark);
    bookmark->Text = "Start";
    intro->AppendRecord(rcRangeStart, static_cast<int32_t>(bookmark->Handle));
    intro->AppendText("Page ");
    intro->AppendRecord(rcRangeStart, static_cast<int32_t>(page->Handle));
    intro->AppendText("?");
    intro->AppendRecord(rcRangeEnd, static_cast<int32_t>(page->Handle));
    intro->AppendRecord(rcRangeEnd, static_cast<int32_t>(bookmark->Handle));
    // The break carries the handle of the section that it ends, so paragraph 0 belongs to the
    // first section and the second starts at paragraph 1.
    intro->AppendRecord(rcSectionBreak, static_cast<int32_t>(first->Handle));
    // Positions count characters and leave out the range records. "Page " fills 0 to 5 and the
    // placeholder "?" is character 5, so the field spans 5 to 6 and the bookmark around it 0 to 6.
    page->Start = TDocPos{0, 5};
    page->End = TDocPos{0, 6};
    bookmark->Start = TDocPos{0, 0};
    bookmark->End = TDocPos{0, 6};

    // Section 2: a two-level list, a 3 x 2 table and a picture.
    TAutoList* list = doc.NewList();
    // Character codes 0 and 1 in a level text stand for the numbers of those levels. The length is
    // passed explicitly because the text begins with a zero character, which would otherwise end
    // it at once.
    list->Levels[0].LevelText = std::u16string(u"\0.", 2);
    list->Levels[1].NumberFormat = nfLowerLetter;
    list->Levels[1].LevelText = std::u16string(u"\0.\x01)", 4);
    for (int level = 0; level < 2; ++level) {
      TParFormat format = DefaultParFormat;
      format[psList] = static_cast<int32_t>(list->Handle);
      format[psListLevel] = level;
      TextPar(doc, stMain, level == 0 ? "item" : "sub-item", format);
    }
    // A row of three cells adds four paragraphs, the fourth being its row-end mark.
    AppendTableRow(doc, stMain, {2000, 4000, 6000});
    AppendTableRow(doc, stMain, {2000, 4000, 6000});
    TDocPicture* picture = doc.NewPicture();
    picture->Width = picture->Height = 1440;
    const std::vector<uint8_t> png = testsupport::TScriptedPictureServices::Encode(8, 8);
    ASSERT_TRUE(picture->Image->StoreData({}, png.data(), png.size()));
    TPar* figure = doc.AppendPar(stMain, DefaultParFormat);
    figure->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
    figure->AppendRecord(rcSpecialChar, ccParMark);
    // A header of the second section.
    TField* header = doc.NewField(rtHeaderFooter);
    TPar* headerPar = doc.AppendPar(stHeadersFooters, DefaultParFormat);
    headerPar->AppendRecord(rcRangeStart, static_cast<int32_t>(header->Handle));
    headerPar->AppendText("Header");
    headerPar->AppendRecord(rcSpecialChar, ccParMark);
    // The range closes behind the paragraph mark, so the header field encloses the whole
    // paragraph.
    headerPar->AppendRecord(rcRangeEnd, static_cast<int32_t>(header->Handle));
    second->HeaderFooter[hfOddHeader] = header;

    // Every paragraph is a sound stream whose objects belong to this document.
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      const TPar* par = doc.ParAt(p);
      EXPECT_TRUE(CheckStream(par->Stream.Data(), par->Stream.Size(), scHandles | scParagraph, &doc).Ok()) << p;
    }

    // Queries.
    EXPECT_EQ(doc.ParCount(), 13);
    EXPECT_EQ(doc.StoryCount(stMain), 12);
    EXPECT_EQ(doc.SectionOfPar(0), first);
    EXPECT_EQ(doc.SectionOfPar(5), second);
    EXPECT_EQ(doc.SectionOfPar(12), second);  // no header is edited: the last section
    EXPECT_EQ(second->FirstPar, 1);
    EXPECT_EQ(second->LastPar, 11);
    TColumnRecord column;
    second->GetColumn(1, column);
    // From the page width go 3600 for the two margins and 720 for the gap; the two columns share
    // the rest, 5760 each.
    EXPECT_EQ(column.Width, (15840 - 3600 - 720) / 2);
    EXPECT_EQ(doc.GetPageExtent().PageWidth, 15840);

    // The style sheet the new document took, as a STYLEREF field finds its style in it.
    ASSERT_GT(doc.Styles().Count(), 1);
    int32_t styleIndex = -1;
    bool paragraphNumber = false;
    AnsiString styleName;
    // The false result does not mean that the style was missed: the index moves from -1 to 0, and
    // the name comes back as the sheet spells it.
    EXPECT_FALSE(ParseStyleRefInstruction(doc.Styles(), R"(STYLEREF "normal")", styleIndex, paragraphNumber, styleName));
    EXPECT_EQ(styleIndex, 0);
    EXPECT_EQ(styleName, doc.Styles()[0]->Name);

    // The bookmark was named "Start", so the search does not depend on case.
    EXPECT_EQ(doc.FindBookmark("start"), bookmark);
    EXPECT_EQ(FormatNumberFieldResult(*page, 4, 0), u"iv");
    EXPECT_EQ(page->GetDisplayName(), "Current Page Number");

    EXPECT_EQ(doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(2)->Format[psList])), list);
    EXPECT_TRUE(doc.IsNumberedListLevel(list->Handle, 1));
    EXPECT_EQ(list->ListKind(), 2);
    // The positions count from 1: the level numbers are the first and third characters of the
    // four.
    EXPECT_EQ(GetLevelNumberPositions(list->Levels[1].LevelText), std::u16string(u"\x01\x03"));

    std::vector<TTableRow*> rows;
    const TDocRange table = doc.GetTableRows(5, rows);
    // The rows take paragraphs 3 to 6 and 7 to 10, and asking from paragraph 5 finds both.
    // Paragraph 9 is the third cell of the second row, hence index 2, and three cells have four
    // boundaries.
    EXPECT_EQ(table.Start.Par, 3);
    EXPECT_EQ(table.End.Par, 10);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(doc.GetCellIndex(9), 2);
    EXPECT_EQ(doc.GetColumnBoundaries(5, nullptr, true).size(), 4u);

    TRecordingCanvas canvas;
    picture->Image->Paint({&canvas, {0, 0, 96, 96}, 0});
    EXPECT_EQ(pictures.Captions.back(), "Picture");
    EXPECT_EQ(picture->Image->Unloaded, 1);
    picture->Image->SetUnloaded(false);  // freed loaded: the budget must come back
    EXPECT_EQ(picture->Image->Unloaded, 0);

    // The paragraph reads "Page ?"; the suggested name keeps the word without the blank and the
    // question mark.
    EXPECT_EQ(doc.SuggestName("Untitled.rtf", true), "Page");
    EXPECT_TRUE(doc.NeedsSaving());
  }
  EXPECT_EQ(ObjectHandles().LiveCount(), handlesBefore);
  EXPECT_EQ(PictureMemory().Total, memoryBefore);
  // Runs while TMPDIR still names the test's directory and before that directory object is
  // destroyed.
  CleanUpTempFiles();
  // A variable that was not set before is removed again, since an empty TMPDIR is not the same as
  // none.
  if (oldTmp)
    setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
