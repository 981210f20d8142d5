// Field update: page numbers by the section walk, page references above, below and on another
// page, style references, dates by an injected clock, the messages of missing targets, the
// in-place replacement, one undo for the command and page-context updates of headers.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/DateTime.h"
#include "document/Field.h"
#include "document/layout/Boxes.h"
#include "document/layout/PageFields.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/PaintContext.h"
#include "core/Options.h"
#include "editing/EditFlags.h"
#include "editing/FieldCommands.h"
#include "editing/FieldRegistry.h"
#include "editing/NoteCommands.h"
#include "editing/AttributeQueries.h"
#include "files/SavingOptions.h"
#include "editing/CaretMoves.h"
#include "editing/FieldUpdate.h"
#include "editing/PageNumbering.h"
#include "editing/TextEditActions.h"
#include "editing/TextOperations.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

class FieldUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    TDateTime day = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 12, 14, day));
    SetFieldClock([day] { return day; });
  }
  void TearDown() override { SetFieldClock({}); }

  static std::unique_ptr<TDoc> LoadFixture() {
    auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "page-restart.rtf");
    if (doc) doc->PaginateRest();
    return doc;
  }
  // The results of the fields of a kind in text order.
  static std::vector<std::string> Results(TDoc& doc, int kind) {
    std::vector<std::pair<TDocPos, std::string>> found;
    RefreshFieldIndex(doc);
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      const TField* field = doc.FieldAt(i);
      if (field->Type != rtField || field->Kind != kind) continue;
      const TPar* par = doc.ParAt(field->Start.Par);
      std::string text;
      for (int32_t k = field->Start.Char; k < field->End.Char && k < par->CharCount(); ++k)
        text += static_cast<char>(par->CharCodes().Data()[k]);
      found.emplace_back(field->Start, text);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return ComparePositions(a.first, b.first) < 0; });
    std::vector<std::string> results;
    for (const auto& [pos, text] : found) results.push_back(text);
    return results;
  }
  static void UpdateAll(TDoc& doc, std::vector<uint8_t> kinds = {}) {
    TUpdateFieldsArgs update;
    GetWholeRange(doc, update.Range);
    update.FieldTypes = std::move(kinds);
    ExecuteCommand(doc, update);
  }
  static void GetWholeRange(TDoc& doc, TDocRange& range) {
    const int32_t last = doc.StoryEnd(stMain);
    range = TDocRange{{doc.StoryStart(stMain), 0, 0, 0}, {last, doc.ParAt(last)->CharCount(), 0, 0}};
  }
};

TEST_F(FieldUpdateTest, ComputedResultsFollowTheLayout) {
  auto doc = LoadFixture();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->PageCount(), 4);
  const std::string before = SerializeModel(*doc);
  UpdateAll(*doc);
  // The third page's section restarts at 5 in lower-case roman numerals.
  EXPECT_EQ(Results(*doc, fkPage), (std::vector<std::string>{"1", "2", "v", "vi"}));
  EXPECT_EQ(Results(*doc, 26), std::vector<std::string>{"4"});
  EXPECT_EQ(Results(*doc, fkPageRef), (std::vector<std::string>{"above", "below", "?", "on page 1"}));
  EXPECT_EQ(Results(*doc, fkStyleRef),
            (std::vector<std::string>{"Chapter one", "No paragraph with style \"Heading 9\" could be found!"}));
  EXPECT_EQ(Results(*doc, fkDate), std::vector<std::string>{"2026-12-14"});
  EXPECT_EQ(Results(*doc, fkNoteRef), std::vector<std::string>{"Note reference not found!"});
  // One undo takes the whole update back.
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(FieldUpdateTest, UnchangedResultsRecordNothingAndEqualLengthsAreReplacedInPlace) {
  auto doc = LoadFixture();
  ASSERT_TRUE(doc);
  UpdateAll(*doc, {fkDate});
  const int32_t done = doc->Edit.LastDoneIndex;
  UpdateAll(*doc, {fkDate});
  EXPECT_EQ(doc->Edit.LastDoneIndex, done);  // the date is the same: nothing recorded
  // The second page's PAGE field reads "1": "2" goes in place.
  UpdateAll(*doc, {fkPage});
  TOperation& update = *UndoHistory(*doc).Operations.back();
  bool fast = false;
  for (const auto& sub : update.SubOperations) fast |= dynamic_cast<TFastReplaceTextOperation*>(sub.get()) != nullptr;
  EXPECT_TRUE(fast);
}

TEST_F(FieldUpdateTest, EveryFieldKeepsItsMarksAroundItsNewResult) {
  auto doc = LoadFixture();
  ASSERT_TRUE(doc);
  UpdateAll(*doc);
  // Every field still has its two marks around its result.
  for (int32_t i = 0; i < doc->FieldCount(); ++i) {
    const TField* field = doc->FieldAt(i);
    EXPECT_LE(ComparePositions(field->Start, field->End), 0);
  }
  EXPECT_EQ(Results(*doc, 26), std::vector<std::string>{"4"});
}

TEST_F(FieldUpdateTest, PageContextUpdatesWithoutRecording) {
  auto doc = MakeDoc({"Page ? of ?"});
  // PAGE over the first "?", NUMPAGES over the second.
  TField* page = doc->NewField(rtField);
  page->Kind = fkPage;
  page->Text = "PAGE";
  TField* pages = doc->NewField(rtField);
  pages->Kind = 26;
  pages->Text = "NUMPAGES";
  TPar* par = doc->ParAt(0);
  par->DeleteStream(0, par->Stream.Size());
  par->AppendText("Page ");
  par->AppendRecord(rcRangeStart, static_cast<int32_t>(page->Handle));
  par->AppendText("?");
  par->AppendRecord(rcRangeEnd, static_cast<int32_t>(page->Handle));
  par->AppendText(" of ");
  par->AppendRecord(rcRangeStart, static_cast<int32_t>(pages->Handle));
  par->AppendText("?");
  par->AppendRecord(rcRangeEnd, static_cast<int32_t>(pages->Handle));
  par->AppendRecord(rcSpecialChar, ccParMark);
  doc->SetFlag(dfFieldIndexStale, true);
  doc->PaginateRest();
  doc->SectionAt(0)->PageNumberFormat = pnLowerRoman;
  const int32_t done = doc->Edit.LastDoneIndex;
  const TDocRange range{{0, 0, 0, 0}, {0, par->CharCount(), 0, 0}};
  // No page count stored yet: the count keeps its result.
  EXPECT_TRUE(UpdatePageFields(*doc, range, 2));
  EXPECT_EQ(ParText(*doc, 0), "Page iii of ?<2>");
  EXPECT_EQ(doc->Edit.LastDoneIndex, done);
  EXPECT_FALSE(UpdatePageFields(*doc, range, 2));
  RefreshPaginationFields(*doc);
  EXPECT_TRUE(UpdatePageFields(*doc, range, 0));
  EXPECT_EQ(ParText(*doc, 0), "Page i of 1<2>");
  EXPECT_EQ(doc->Edit.LastDoneIndex, done);
}

TEST_F(FieldUpdateTest, APaintedFooterShowsItsPageInTheSectionFormatAndTheFinishedCount) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "roman-footer.rtf");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  ASSERT_EQ(doc->PageCount(), 5);
  RefreshPaginationFields(*doc);
  TPage* page = doc->PageAt(2);
  ASSERT_TRUE(page);
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  context.Zoom = 100;
  context.Metrics.Prepare(100, 96);
  page->ViewRect = {0, 0, 0, 0};
  CalcViewRects(*page, context.Metrics);
  PaintBox(*page, context, 0, 0);
  EXPECT_FALSE(canvas.Ops().empty());
  // The footer as the painter left it for the third page.
  std::string footer;
  for (int32_t p = doc->StoryStart(stHeadersFooters); p <= doc->StoryEnd(stHeadersFooters); ++p)
    if (ParText(*doc, p).rfind("Page ", 0) == 0) footer = ParText(*doc, p);
  EXPECT_EQ(footer, "Page iii of 5<2>");
}

// A DOCX header and footer that each hold a table inside a table, the header's with a PAGE
// field (tests/data/docx/nested-header-footer.docx): painted for each page, the header shows
// that page's number and neither area shows the other's text.
TEST_F(FieldUpdateTest, APaintedHeaderAndFooterOfNestedTablesShowTheirOwnTextAndThePage) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "docx" / "nested-header-footer.docx");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  ASSERT_EQ(doc->PageCount(), 3);
  RefreshPaginationFields(*doc);
  const TSection& section = *doc->SectionAt(0);
  ASSERT_TRUE(section.HeaderFooter[hfOddHeader]);
  ASSERT_TRUE(section.HeaderFooter[hfOddFooter]);
  const auto areaText = [&](const TField* area) {
    const TDocRange range = GetFieldRange(*doc, *area);
    std::string text;
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) text += ParText(*doc, p) + "|";
    return text;
  };
  for (const int32_t index : {2, 0, 1}) {
    SCOPED_TRACE("page " + std::to_string(index + 1));
    TPage* page = doc->PageAt(index);
    ASSERT_TRUE(page);
    TRecordingCanvas canvas;
    TPaintContext context;
    context.Canvas = &canvas;
    context.Zoom = 100;
    context.Metrics.Prepare(100, 96);
    page->ViewRect = {0, 0, 0, 0};
    CalcViewRects(*page, context.Metrics);
    PaintBox(*page, context, 0, 0);
    const std::string header = areaText(section.HeaderFooter[hfOddHeader]);
    const std::string footer = areaText(section.HeaderFooter[hfOddFooter]);
    EXPECT_NE(header.find("inner head"), std::string::npos) << header;
    EXPECT_NE(header.find("head " + std::to_string(index + 1) + "<"), std::string::npos) << header;
    EXPECT_EQ(header.find("foot"), std::string::npos) << header;
    for (const char* part : {"inner foot", "|foot", "after"}) EXPECT_NE(footer.find(part), std::string::npos) << footer;
    EXPECT_EQ(footer.find("head"), std::string::npos) << footer;
  }
}

// A header's STYLEREF names a heading written in Greek, Cyrillic and the euro sign: the header
// laid out for a page shows those letters, never question marks, and shows them again for the
// next page it is laid out for.
TEST_F(FieldUpdateTest, AHeaderStyleReferenceKeepsLettersBeyondLatin1) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "styleref-header-greek.rtf");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  RefreshPaginationFields(*doc);
  TField* header = doc->SectionAt(0)->HeaderFooter[hfOddHeader];
  ASSERT_TRUE(header);
  const TDocRange range = GetFieldRange(*doc, *header);
  const auto headerText = [&] {
    TPar* par = doc->ParAt(range.Start.Par);
    par->BuildUnicodeText();
    std::u16string text(par->UnicodeChars(), par->UnicodeChars() + par->CharCount());
    return text.substr(0, text.size() - 1);  // without the paragraph mark
  };
  const std::u16string heading = u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u03ba\u03b1\u03b9 "
                                 u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439 \u20ac";
  EXPECT_TRUE(UpdatePageFields(*doc, range, 0));
  EXPECT_EQ(headerText(), u"Chapter: " + heading + u" - page 1");
  // Laid out again for a later page: the old result, records and all, gives way to the new one.
  EXPECT_TRUE(UpdatePageFields(*doc, GetFieldRange(*doc, *header), 1));
  EXPECT_EQ(headerText(), u"Chapter: " + heading + u" - page 2");
  EXPECT_FALSE(UpdatePageFields(*doc, GetFieldRange(*doc, *header), 1));
}

// A footer's page number written in bold inside a table cell (as Word's footers often are) shows
// each page's own number: the bold switch inside the result is kept while the digits change.
TEST_F(FieldUpdateTest, ABoldPageNumberInAFooterCellShowsEachPagesNumber) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "bold-page-footer.rtf");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  ASSERT_EQ(doc->PageCount(), 3);
  TField* footer = doc->SectionAt(0)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(footer);
  for (const int32_t page : {1, 2, 0}) {
    const TDocRange range = GetFieldRange(*doc, *footer);
    EXPECT_TRUE(UpdatePageFields(*doc, range, page)) << "page " << page + 1;
    std::string cell;
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
      if (ParText(*doc, p).rfind("Page ", 0) == 0) cell = ParText(*doc, p);
    EXPECT_EQ(cell, "Page " + std::to_string(page + 1) + "<4>");
    TCharFormat attrs;
    const TPar* par = nullptr;
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
      if (ParText(*doc, p).rfind("Page ", 0) == 0) par = doc->ParAt(p);
    ASSERT_TRUE(par);
    GetCharAttrsAt(*doc, TDocPos{par->Index, 6, 0, 0}, attrs);
    EXPECT_EQ(attrs[csBold], 1) << "the number stays bold";
  }
}

// Page numbers whose results switch bold, italic or strike on part way through their digits:
// laid out for each page, every one of them shows that page's number (a result refused for its
// switches kept the number of the page it was last written for on every page).
TEST_F(FieldUpdateTest, PageNumbersWithSwitchesInsideTheirDigitsFollowThePage) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "page-footer-switches.rtf");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  ASSERT_EQ(doc->PageCount(), 3);
  TField* footer = doc->SectionAt(0)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(footer);
  for (const int32_t page : {1, 2, 0}) {
    const TDocRange range = GetFieldRange(*doc, *footer);
    EXPECT_TRUE(UpdatePageFields(*doc, range, page)) << "page " << page + 1;
    std::string text;
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
      if (ParText(*doc, p).rfind("A ", 0) == 0) text = ParText(*doc, p);
    const std::string number = std::to_string(page + 1);
    EXPECT_EQ(text, "A " + number + " B " + number + " C " + number + "<2>");
  }
}

// Typing in an edited footer, then laying the footer out for a page whose number is longer:
// undo puts back the results of the edit's start and takes out exactly the typed character,
// before the page field or after it; redo puts it back.
TEST_F(FieldUpdateTest, UndoInAnEditedFooterPutsBackItsFieldResults) {
  struct TCase {
    int32_t Char;
    const char* Typed;  // after typing, laid out for the first page
    const char* Grown;  // the same laid out for the third page
  };
  for (const TCase& c : {TCase{0, "xPage i of 5<2>", "xPage iii of 5<2>"}, TCase{11, "Page i of 5x<2>", "Page iii of 5x<2>"}}) {
    SCOPED_TRACE(c.Char);
    auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "roman-footer.rtf");
    ASSERT_TRUE(doc);
    doc->PaginateRest();
    RefreshPaginationFields(*doc);
    TField* footer = doc->SectionAt(0)->HeaderFooter[hfOddFooter];
    ASSERT_TRUE(footer);
    UpdatePageFields(*doc, GetFieldRange(*doc, *footer), 0);
    const int32_t par = GetFieldRange(*doc, *footer).Start.Par;
    ASSERT_EQ(ParText(*doc, par), "Page i of 5<2>");
    doc->EditedHeaderFooter = footer;
    doc->EditedHeaderFooterPage = 0;
    doc->Edit.Caret = TDocPos{par, c.Char, 0, 0};
    doc->Edit.Selection.SetRange(par, c.Char, par, c.Char);
    TTypeTextArgs typed;
    typed.Text = u"x";
    ExecuteCommand(*doc, typed);
    ASSERT_EQ(ParText(*doc, par), c.Typed);
    UpdatePageFields(*doc, GetFieldRange(*doc, *footer), 2);
    ASSERT_EQ(ParText(*doc, par), c.Grown);
    Undo(*doc);
    EXPECT_EQ(ParText(*doc, par), "Page i of 5<2>");
    UpdatePageFields(*doc, GetFieldRange(*doc, *footer), 2);
    ASSERT_EQ(ParText(*doc, par), "Page iii of 5<2>");
    Redo(*doc);
    EXPECT_EQ(ParText(*doc, par), c.Typed);
    doc->EditedHeaderFooter = nullptr;
  }
}

// A new page numbering shows at once in the page numbers of the section's text, and one undo
// takes back both the numbering and the numbers.
TEST_F(FieldUpdateTest, ANewPageNumberingRenumbersThePageFieldsOfItsSectionInOneStep) {
  auto doc = MakeDoc({"Page "});
  SetCaretPos(*doc, TDocPos{0, 5, 0, 0}, cmDeselect);
  TInsertNewFieldArgs insert;
  insert.FieldType = fkPage;
  ExecuteCommand(*doc, insert);
  ASSERT_EQ(Results(*doc, fkPage), std::vector<std::string>{"1"});
  const int32_t steps = doc->Edit.LastDoneIndex;
  const TPageNumbering numbering{pnUpperRoman, 5};
  TSetPageNumberingArgs args;
  args.Numbering = &numbering;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(Results(*doc, fkPage), std::vector<std::string>{"V"});
  Undo(*doc);
  EXPECT_EQ(doc->Edit.LastDoneIndex, steps) << "one step";
  EXPECT_EQ(doc->SectionAt(0)->PageNumberFormat, pnDecimal);
  EXPECT_EQ(Results(*doc, fkPage), std::vector<std::string>{"1"});
}

TEST_F(FieldUpdateTest, ChangedFieldPropertiesGiveTheNewKindsResultInOneStep) {
  const TOptions saved = Options();
  auto doc = MakeDoc({"Written by "});
  doc->Properties.Author = u"Ann";
  doc->Properties.Title = u"Report";
  doc->Edit.Caret = TDocPos{0, 11, 0, 0};
  doc->Edit.Selection.SetRange(0, 11, 0, 11);
  TInsertNewFieldArgs insert;
  insert.FieldType = 17;
  ExecuteCommand(*doc, insert);
  ASSERT_TRUE(insert.Field);
  EXPECT_EQ(Results(*doc, 17), std::vector<std::string>{"Ann"});
  const std::string before = SerializeModel(*doc);
  TFieldPropertiesChange change;
  change.Fields = {insert.Field};
  change.Kind = 15;
  TChangeFieldPropertiesArgs args;
  args.Change = &change;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(insert.Field->Text, "TITLE");
  EXPECT_EQ(Results(*doc, 15), std::vector<std::string>{"Report"});
  Undo(*doc);
  EXPECT_EQ(insert.Field->Text, "AUTHOR");
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
  // An argument follows the keyword after a blank.
  change.Kind = 29;
  change.Arguments = {"\\p"};
  doc->FileName = "/docs/report.rtf";
  ExecuteCommand(*doc, args);
  EXPECT_EQ(insert.Field->Text, "FILENAME \\p");
  EXPECT_EQ(Results(*doc, 29), std::vector<std::string>{"/docs/report.rtf"});
  // While a clip is inserted, author fields show the user's name.
  Undo(*doc);
  Options().General.UsrName = "Bea";
  {
    TScopedFlag clip(*doc, dfAuthorFromUserName);
    UpdateAll(*doc);
  }
  EXPECT_EQ(Results(*doc, 17), std::vector<std::string>{"Bea"});
  Options() = saved;
}

TEST_F(FieldUpdateTest, ANoteReferenceWithTheFormatSwitchTakesTheMarksAttributes) {
  RegisterNoteEditActions();
  auto doc = MakeDoc({"text here", "see and "});
  doc->NoteRefFormats[0][csVertPos] = 1;
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.SetRange(0, 4, 0, 4);
  TNoteOptionsRecord options;
  options.Story = 1;
  options.Mark = u"*";
  TInsertNoteArgs note;
  note.Options = &options;
  ExecuteCommand(*doc, note);
  ASSERT_EQ(ParText(*doc, 0), "text* here<2>");
  doc->Edit.Caret = TDocPos{0, 5, 0, 0};
  doc->Edit.Selection.SetRange(0, 4, 0, 5);
  TInsertBookmarkArgs bookmark;
  bookmark.Name = "nb";
  ExecuteCommand(*doc, bookmark);
  // One reference with the switch after "see", one without at the end.
  for (const auto& [ch, argument] : std::vector<std::pair<int32_t, AnsiString>>{{8, "nb"}, {4, "nb \\f"}}) {
    // Placed as a click places it: the format at the caret becomes the current one.
    SetCaretPos(*doc, TDocPos{1, ch, 0, 0}, cmDeselect);
    TInsertNewFieldArgs insert;
    insert.FieldType = fkNoteRef;
    insert.Text = argument;
    ExecuteCommand(*doc, insert);
  }
  EXPECT_EQ(Results(*doc, fkNoteRef), (std::vector<std::string>{"*", "*"}));
  // The attributes of each result's character.
  TCharFormat with, without;
  GetCharAttrsAt(*doc, TDocPos{1, 5, 0, 0}, with);
  GetCharAttrsAt(*doc, TDocPos{1, 10, 0, 0}, without);
  EXPECT_EQ(with[csVertPos], 1);
  EXPECT_NE(without[csVertPos], 1);
}

TEST_F(FieldUpdateTest, HeaderAndFooterCountsAreStoredAfterPaginationAndRefreshedWhenStale) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "count-footer.rtf");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  TField* footer = doc->SectionAt(0)->HeaderFooter[hfOddFooter];
  ASSERT_TRUE(footer);
  auto footerText = [&] {
    const TDocRange range = GetFieldRange(*doc, *footer);
    UpdatePageFields(*doc, range, 0);
    return ParText(*doc, range.Start.Par);
  };
  EXPECT_TRUE(RefreshPaginationFields(*doc));
  EXPECT_EQ(footerText(), "Words 5 pages 1<2>");
  EXPECT_FALSE(RefreshPaginationFields(*doc));
  // A word more in the text: the next refresh stores the new count.
  doc->Edit.Caret = TDocPos{1, 9, 0, 0};
  doc->Edit.Selection.SetRange(1, 9, 1, 9);
  TTypeTextArgs typed;
  typed.Text = u" six";
  ExecuteCommand(*doc, typed);
  doc->PaginateRest();
  EXPECT_TRUE(RefreshPaginationFields(*doc));
  EXPECT_EQ(footerText(), "Words 6 pages 1<2>");
  // Saving marks them stale: looked at again though nothing changed.
  TPlainSaveHost host;
  host.MarkFieldsForRefresh(*doc);
  EXPECT_TRUE(RefreshPaginationFields(*doc));
  EXPECT_FALSE(RefreshPaginationFields(*doc));
  // While held, in a draft view or before the layout is finished nothing is refreshed, and the
  // counts stay stale for a later refresh.
  host.MarkFieldsForRefresh(*doc);
  {
    TScopedFlag held(*doc, dfPaginationFieldsHeld);
    EXPECT_FALSE(RefreshPaginationFields(*doc));
  }
  doc->StoreViewMode(vmDraft1);
  EXPECT_FALSE(RefreshPaginationFields(*doc));
  doc->StoreViewMode(vmPageLayout);
  doc->SetFlag(dfLayoutComplete, false);
  EXPECT_FALSE(RefreshPaginationFields(*doc));
  doc->SetFlag(dfLayoutComplete, true);
  EXPECT_TRUE(RefreshPaginationFields(*doc));
  EXPECT_FALSE(RefreshPaginationFields(*doc));
}

TEST_F(FieldUpdateTest, InADraftViewPageNumbersComeFromATemporaryPageLayout) {
  auto doc = LoadFixture();
  ASSERT_TRUE(doc);
  doc->StoreViewMode(vmDraft1);
  doc->ReformatAllParagraphs();
  doc->InvalidatePages();
  doc->PaginateRest();
  UpdateAll(*doc);
  EXPECT_EQ(Results(*doc, fkPage), (std::vector<std::string>{"1", "2", "v", "vi"}));
  EXPECT_EQ(Results(*doc, 26), std::vector<std::string>{"4"});
  EXPECT_EQ(doc->ViewMode(), vmDraft1);
}

}  // namespace

TEST_F(FieldUpdateTest, TheSelectionFollowsResultsThatChangeLength) {
  // {start, end} of the selection before the update and the text it must hold afterwards.
  struct TCase {
    int32_t Start, End;
    std::string Selected;
  };
  for (const TCase& c : std::vector<TCase>{{7, 11, "tail"}, {0, 11, "Name A longer title tail"}, {0, 4, "Name"}}) {
    auto doc = MakeDoc({"Name  tail"});
    doc->Properties.Title = u"A";
    doc->Edit.Caret = TDocPos{0, 5, 0, 0};
    doc->Edit.Selection.SetRange(0, 5, 0, 5);
    TInsertNewFieldArgs insert;
    insert.FieldType = 15;
    ExecuteCommand(*doc, insert);
    ASSERT_EQ(ParText(*doc, 0), "Name A tail<2>");
    doc->Properties.Title = u"A longer title";
    doc->Edit.Caret = TDocPos{0, c.End, 0, 0};
    doc->Edit.Selection.SetRange(0, c.Start, 0, c.End);
    UpdateAll(*doc, {15});
    ASSERT_EQ(ParText(*doc, 0), "Name A longer title tail<2>");
    const TDocRange& selected = *doc->Edit.Selection.GetRange(0);
    EXPECT_EQ(ParText(*doc, 0).substr(selected.Start.Char, selected.End.Char - selected.Start.Char), c.Selected)
        << c.Start << ".." << c.End;
  }
}
