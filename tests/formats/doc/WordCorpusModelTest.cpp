// Named Word documents of the corpus read into the model: their sections, table rows, merged
// cells, lists and styles, as the files hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "WordTestSupport.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/TableRow.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

using wordread::ContainerText;
using wordread::TWordRun;
namespace fs = std::filesystem;

namespace {

// What the model holds of a document.
struct TModelCounts {
  // Borrowed pointers, looked up from the handles in the paragraph streams. Nothing here frees
  // them, so the counts may be used only while the run that holds the document is alive.
  std::vector<const TTableRow*> Rows;
  int32_t TablePars = 0;
  int32_t ListPars = 0;
  int32_t StyledPars = 0;  // paragraphs of a style other than the first
  std::vector<const TDocObject*> Pictures;
};

// Goes over the main story only, whose paragraphs start at index 0, so a table or picture in a
// header or a note is not counted. The paragraph figures come from format slots, the rows and
// pictures from records inside each paragraph's stream.
TModelCounts CountModel(const TDoc& doc) {
  TModelCounts counts;
  for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) {
    const TPar& par = *doc.ParAt(i);
    if (par.Format[psInTable] == 1) ++counts.TablePars;
    if (par.Format[psList] != 0) ++counts.ListPars;
    if (par.Format[psStyle] > 0) ++counts.StyledPars;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    // Next gives false at the end of the stream. Text and other records are passed over.
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd) {
        // The record's value is a handle. One that resolves to null is left out, here and for
        // pictures, so the checks may dereference each pointer without testing it.
        if (const TTableRow* row = TableRowFromHandle(static_cast<uint32_t>(item.Value))) counts.Rows.push_back(row);
      } else if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture) {
        if (const TDocObject* picture = PictureFromHandle(static_cast<uint32_t>(item.Value))) counts.Pictures.push_back(picture);
      }
  }
  return counts;
}

// gtest builds a new fixture for each test. The document runs are locals of the test body, so they
// are gone before these two members are destroyed.
class WordCorpusModel : public testing::Test {
protected:
  TDocumentServices Services;
  rtftest::TFontEnvironment Fonts;
};

TEST_F(WordCorpusModel, NamedDocumentsHoldTheirSectionsTablesAndLists) {
  const fs::path folder = testsupport::CorpusDir() / "doc";
  // Without the corpus folder the test is skipped, whereas a single named file missing from an
  // existing folder is a failure further down.
  if (!fs::exists(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  const struct {
    const char* name;
    // A check must return void, as the ASSERT macros need. A failed ASSERT inside it leaves only
    // that lambda, so the loop still goes on to the next document.
    std::function<void(const TDoc&, const TModelCounts&)> check;
  } cases[] = {
      {"Word6_sections.doc",
       [](const TDoc& doc, const TModelCounts&) {
         EXPECT_GE(doc.SectionCount(), 3);
         for (int32_t i = 0; i < doc.SectionCount(); ++i) EXPECT_GE(doc.SectionAt(i)->Page.Width, 1440) << i;
       }},
      {"simple-table.doc",
       [](const TDoc&, const TModelCounts& counts) {
         // ASSERT, not EXPECT, because the next line reads Rows[0].
         ASSERT_GE(counts.Rows.size(), 2u);
         EXPECT_GE(counts.Rows[0]->CellCount, 2);
         EXPECT_GT(counts.TablePars, 0);
         // Starts at cell 1 because each cell is compared with its left neighbour. The comparison
         // is strict: boundaries of 1000, 2500, 2500 would fail at cell 2, a cell of no width.
         for (const TTableRow* row : counts.Rows)
           for (int32_t c = 1; c < row->CellCount; ++c) EXPECT_GT(row->Cells[c].RightBoundary, row->Cells[c - 1].RightBoundary);
       }},
      {"table-merges.doc",
       [](const TDoc&, const TModelCounts& counts) {
         ASSERT_GE(counts.Rows.size(), 2u);
         // One cell with a non-zero Merged in any row is enough. The check does not say which cell
         // or what kind of merge.
         bool merged = false;
         for (const TTableRow* row : counts.Rows)
           for (int32_t c = 0; c < row->CellCount; ++c) merged = merged || row->Cells[c].Merged != 0;
         EXPECT_TRUE(merged);
       }},
      {"innertable.doc", [](const TDoc&, const TModelCounts& counts) { EXPECT_GE(counts.Rows.size(), 1u); }},
      {"footnote.doc", [](const TDoc& doc, const TModelCounts&) { EXPECT_GT(doc.StoryCount(stFootnotes), 0); }},
      {"endingnote.doc", [](const TDoc& doc, const TModelCounts&) { EXPECT_GT(doc.StoryCount(stEndnotes), 0); }},
      {"ListEntryNoListTable.doc", [](const TDoc& doc, const TModelCounts&) { EXPECT_GE(doc.Styles().Count(), 1); }},
      {"TestShiftJIS.doc", [](const TDoc& doc, const TModelCounts&) { EXPECT_GT(doc.StoryCount(stMain), 1); }},
      {"two_images.doc",
       [](const TDoc&, const TModelCounts& counts) {
         ASSERT_EQ(counts.Pictures.size(), 2u);
         for (const TDocObject* picture : counts.Pictures) {
           EXPECT_GT(picture->Width, 0);
           std::vector<uint8_t> data;
           // The result and the bytes are checked apart, since a read that reports success but
           // gives no data must fail too.
           EXPECT_TRUE(picture->Image->ReadData(data));
           EXPECT_FALSE(data.empty());
         }
       }},
      {"ThreeColHeadFoot.doc",
       [](const TDoc& doc, const TModelCounts&) {
         EXPECT_EQ(doc.SectionAt(0)->Page.Width, 12240);
         // The array is indexed by the hf constants. A null slot means the section has no header
         // or footer of that kind.
         const TField* const* slots = doc.SectionAt(0)->HeaderFooter;
         EXPECT_EQ(ContainerText(doc, slots[hfOddHeader]), "First header column!{9}Mid header Right header!|");
         EXPECT_EQ(ContainerText(doc, slots[hfOddFooter]), "Footer Left{9}Footer Middle Footer Right|");
         for (const int slot : {hfEvenHeader, hfEvenFooter, hfFirstHeader, hfFirstFooter}) EXPECT_EQ(slots[slot], nullptr) << slot;
         // npos means not found: the footer's text must stay in its own story and not run into the
         // main text.
         EXPECT_EQ(rtftest::MainPlainText(doc).find("Footer Left"), std::string::npos);
       }},
      {"DiffFirstPageHeadFoot.doc",
       [](const TDoc& doc, const TModelCounts&) {
         const TSection& section = *doc.SectionAt(0);
         // The flag and the first-page slots are separate things in the model, so both are
         // checked.
         EXPECT_TRUE(section.Page.DiffFirstPage);
         EXPECT_EQ(ContainerText(doc, section.HeaderFooter[hfOddHeader]), "First header column!{9}Mid header Right header!|");
         // \x92 is one byte, the apostrophe of Windows-1252. A hex escape takes in every hex digit
         // after it and ends here only because "m" is none. Before a letter from a to f the
         // literal would have to be split.
         EXPECT_EQ(ContainerText(doc, section.HeaderFooter[hfFirstHeader]),
                   "I am the header on the first page, and I\x92m nice and simple|");
         EXPECT_EQ(ContainerText(doc, section.HeaderFooter[hfFirstFooter]), "The footer of the first page|");
       }},
      {"pictures_escher.doc",  // two floating PNG pictures whose BLIPs lie in the main stream
       [](const TDoc&, const TModelCounts& counts) {
         ASSERT_EQ(counts.Pictures.size(), 2u);
         for (const TDocObject* picture : counts.Pictures) {
           EXPECT_EQ(picture->Image->Kind, pkPng);
           EXPECT_GT(picture->Width, 1000);
         }
       }},
      {"PngPicture.doc",
       [](const TDoc&, const TModelCounts& counts) {
         // Guards the index 0 of the next line.
         ASSERT_EQ(counts.Pictures.size(), 1u);
         EXPECT_EQ(counts.Pictures[0]->Image->Kind, pkPng);
       }},
      {"FloatingPictures.doc",  // inline pictures and four anchors, one of which names no BLIP of the store
       [](const TDoc&, const TModelCounts& counts) { EXPECT_EQ(counts.Pictures.size(), 20u); }},
      {"test-fields.doc",  // a text box in the main text and one in the header
       [](const TDoc& doc, const TModelCounts&) {
         EXPECT_NE(rtftest::MainPlainText(doc).find("Field in text box:"), std::string::npos);
         std::string headers;
         // Start and end are paragraph indexes into the whole document and the end is itself part
         // of the story, hence <=. The texts are joined with nothing between them.
         for (int32_t i = doc.StoryStart(stHeadersFooters); i <= doc.StoryEnd(stHeadersFooters); ++i)
           headers += rtftest::Chars(*doc.ParAt(i));
         EXPECT_NE(headers.find("Textbox in header with field:"), std::string::npos) << headers;
       }},
      {"Bug60942.doc",  // Word 6/95: its section names an odd header and an odd footer
       [](const TDoc& doc, const TModelCounts&) {
         const TSection& section = *doc.SectionAt(0);
         // A bar alone shows a header that is present but has no other text, unlike the even
         // header below, whose slot is null.
         EXPECT_EQ(ContainerText(doc, section.HeaderFooter[hfOddHeader]), "|");
         const std::string footer = ContainerText(doc, section.HeaderFooter[hfOddFooter]);
         // rfind from position 0 can match only at 0, so this asks whether the footer begins with
         // the text. Anything else gives npos.
         EXPECT_EQ(footer.rfind("11, rue Guilloud", 0), 0u) << footer;
         EXPECT_NE(footer.find("S.A. au capital"), std::string::npos) << footer;
         EXPECT_EQ(section.HeaderFooter[hfEvenHeader], nullptr);
       }},
  };
  for (const auto& c : cases) {
    const fs::path file = folder / c.name;
    if (!fs::exists(file)) {
      ADD_FAILURE() << "missing " << c.name;
      continue;
    }
    TWordRun run(testsupport::ReadFileBytes(file));
    // Unlike a failed check, a document that does not open ends the whole test, and the files
    // after it are not tried.
    ASSERT_TRUE(run.Ok) << c.name;
    // Set before the check runs because most messages in the lambdas do not name the document. It
    // lasts until the end of this pass of the loop.
    SCOPED_TRACE(c.name);
    c.check(run.Document, CountModel(run.Document));
  }
}

}  // namespace
