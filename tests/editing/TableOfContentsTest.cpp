// The table of contents: entries, bookmarks, hyperlinks and page references over the headings
// below the caret, one undo for all of it, rebuilding from inside, a second table's bookmark,
// no headings, and the right tab of the page numbers in a two-column section.
#include <gtest/gtest.h>

#include <map>

#include "EditingTestSupport.h"
#include "core/TabTables.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Line.h"
#include "document/layout/Boxes.h"
#include "editing/EditingHost.h"
#include "editing/FieldRegistry.h"
#include "editing/StyleImporting.h"
#include "editing/Formatting.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "document/StyleManager.h"
#include "editing/TableOfContents.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

class TableOfContentsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
  static std::unique_ptr<TDoc> LoadHeadings() {
    auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "headings.rtf");
    if (doc) doc->PaginateRest();
    return doc;
  }
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.SetRange(par, ch, par, ch);
  }
  static int32_t Insert(TDoc& doc, TTocRequest options = Options()) {
    TInsertTableOfContentsArgs args;
    args.Options = &options;
    ExecuteCommand(doc, args);
    return args.Entries;
  }
  static TTocRequest Options() {
    TTocRequest request;
    request.Options.PageNum = true;
    request.Options.RightAlign = true;
    request.Options.Levels = 3;
    request.Options.ShowTitle = false;
    return request;
  }
  static std::vector<TField*> Fields(TDoc& doc, int type, int kind = -1) {
    std::vector<TField*> fields;
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == type && (kind < 0 || doc.FieldAt(i)->Kind == kind)) fields.push_back(doc.FieldAt(i));
    return fields;
  }
  // The page (1-based) of the line holding a position.
  static int32_t PageOf(TDoc& doc, const TDocPos& pos) {
    const TPar* par = doc.ParAt(pos.Par);
    if (!par || par->Lines.empty()) return 0;
    const TLine& line = *par->Lines.front();
    return line.Box && line.Box->Page ? line.Box->Page->Index + 1 : 0;
  }
};

TEST_F(TableOfContentsTest, ThreeHeadingsGiveLinkedEntriesWithTheirPagesInOneStep) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->PageCount(), 3);
  const std::string before = SerializeModel(*doc);
  Caret(*doc, 0, 0);
  EXPECT_EQ(Insert(*doc), 3);
  EXPECT_EQ(ParText(*doc, 0), "Introduction<9>1<2>");
  EXPECT_EQ(ParText(*doc, 1), "Details<9>2<2>");
  EXPECT_EQ(ParText(*doc, 2), "Summary<9>3<2>");
  EXPECT_EQ(ParText(*doc, 3), "Contents go here<2>");
  // The TOC field and its bookmark over the table.
  const std::vector<TField*> tocs = Fields(*doc, rtField, fkToc);
  ASSERT_EQ(tocs.size(), 1u);
  TTocOptions instruction;
  instruction.RightAligned = 1;
  EXPECT_EQ(tocs[0]->Text, BuildTocInstruction(instruction));
  const TDocRange table = GetFieldRange(*doc, *tocs[0]);
  EXPECT_TRUE(SamePosition(table.Start, TDocPos{0, 0, 0, 0}));
  EXPECT_EQ(table.End.Par, 2);
  TField* tableMark = FindBookmarkByName(*doc, "_Table_Of_Contents");
  ASSERT_TRUE(tableMark);
  EXPECT_TRUE(SamePosition(GetFieldRange(*doc, *tableMark).Start, table.Start));
  // A bookmark on each heading; each entry links to it and its PAGEREF shows its page.
  const std::vector<TField*> links = Fields(*doc, rtField, fkHyperlink);
  ASSERT_EQ(links.size(), 3u);
  for (const char* name : {"Introduction", "Details", "Summary"}) {
    TField* heading = FindBookmarkByName(*doc, name);
    ASSERT_TRUE(heading) << name;
    const int32_t page = PageOf(*doc, GetFieldRange(*doc, *heading).Start);
    bool linked = false;
    for (TField* link : links) {
      AnsiString target, bookmark, tooltip;
      ParseHyperlinkInstruction(link->Text, target, bookmark, tooltip);
      if (bookmark != name) continue;
      linked = true;
      const TDocRange range = GetFieldRange(*doc, *link);
      const std::string line = ParText(*doc, range.Start.Par);
      EXPECT_EQ(line.substr(line.size() - 4, 1), std::to_string(page)) << name;
    }
    EXPECT_TRUE(linked) << name;
  }
  EXPECT_EQ(Fields(*doc, rtField, fkPageRef).size(), 3u);
  // One undo takes all of it away.
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

// Headings with character formatting, a bookmark of their own, a field and a numbered note: the
// entries copy their characters with fields and formatting; the bookmark stays on the heading
// alone and the note is not copied.
TEST_F(TableOfContentsTest, FormattedHeadingsGiveEntriesWithTheirFieldsButNoSecondBookmarkOrNote) {
  auto doc = LoadRtf(testsupport::SourceDir() / "tests" / "data" / "editing" / "formatted-headings.rtf");
  ASSERT_TRUE(doc);
  doc->PaginateRest();
  const std::string before = SerializeModel(*doc);
  const size_t notes = Fields(*doc, rtNoteText).size();
  ASSERT_EQ(notes, 1u);
  const int32_t mainEnd = doc->StoryEnd(stMain);
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc), 3);
  EXPECT_EQ(ParText(*doc, 0), "Introduction<9>1<2>");
  EXPECT_EQ(ParText(*doc, 1), "Bold details in code<9>1<2>");
  // No note is copied, and the story of the notes keeps its one paragraph.
  EXPECT_EQ(Fields(*doc, rtNoteText).size(), notes);
  EXPECT_EQ(Fields(*doc, rtNoteRef).size(), notes);
  EXPECT_EQ(doc->StoryEnd(stMain), mainEnd + 3);
  // Every heading bookmark once, on its heading; "Kept" is the second entry's target.
  std::map<AnsiString, int> names;
  for (TField* bookmark : Fields(*doc, rtBookmark)) ++names[bookmark->Text];
  for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << name;
  EXPECT_EQ(names.size(), 4u);
  TField* kept = FindBookmarkByName(*doc, "Kept");
  ASSERT_TRUE(kept);
  EXPECT_EQ(ParText(*doc, GetFieldRange(*doc, *kept).Start.Par), "Bold details in code<2>");
  AnsiString target, bookmark, tooltip;
  const std::vector<TField*> links = Fields(*doc, rtField, fkHyperlink);
  ASSERT_EQ(links.size(), 3u);
  ParseHyperlinkInstruction(links[1]->Text, target, bookmark, tooltip);
  EXPECT_EQ(bookmark, "Kept");
  // The heading's PAGE field came along inside the third entry.
  int pageFields = 0;
  for (TField* field : Fields(*doc, rtField, fkPage)) pageFields += GetFieldRange(*doc, *field).Start.Par == 2;
  EXPECT_EQ(pageFields, 1);
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(TableOfContentsTest, RebuildingFromInsideReusesTheHeadingBookmarksAndASecondTableGetsANumber) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc), 3);
  const size_t bookmarks = Fields(*doc, rtBookmark).size();
  EXPECT_EQ(bookmarks, 4u);
  Caret(*doc, 1, 3);
  ASSERT_EQ(Insert(*doc), 3);
  EXPECT_EQ(Fields(*doc, rtBookmark).size(), bookmarks);
  EXPECT_EQ(Fields(*doc, rtField, fkToc).size(), 1u);
  EXPECT_EQ(Fields(*doc, rtField, fkHyperlink).size(), 3u);
  EXPECT_TRUE(FindBookmarkByName(*doc, "_Table_Of_Contents"));
  EXPECT_EQ(ParText(*doc, 0), "Introduction<9>1<2>");
  // A second table below the first heading lists the two headings after it.
  int32_t body = -1;
  for (int32_t p = 0; p < doc->ParCount() && body < 0; ++p)
    if (ParText(*doc, p) == "Body one<2>") body = p;
  ASSERT_GE(body, 0);
  Caret(*doc, body, 0);
  EXPECT_EQ(Insert(*doc), 2);
  EXPECT_TRUE(FindBookmarkByName(*doc, "_Table_Of_Contents_2"));
  EXPECT_EQ(Fields(*doc, rtField, fkToc).size(), 2u);
}

TEST_F(TableOfContentsTest, WithoutHeadingsNothingIsInsertedAndTheUserIsTold) {
  testsupport::TMessageScript messages;
  auto doc = MakeDoc({"plain text", "more text"});
  const std::string before = SerializeModel(*doc);
  const int32_t done = doc->Edit.LastDoneIndex;
  Caret(*doc, 0, 0);
  EXPECT_EQ(Insert(*doc), 0);
  EXPECT_EQ(SerializeModel(*doc), before);
  EXPECT_EQ(doc->Edit.LastDoneIndex, done);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("found no paragraph associated with"), std::string::npos);
}

TEST_F(TableOfContentsTest, InTwoColumnsThePageNumbersStandAtTheColumnWidth) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  TSection& section = *doc->SectionAt(0);
  section.Format.ColumnCount = 2;
  section.Format.EqualWidths = 1;
  section.Format.Spacing = 720;
  const int32_t text = section.Page.Width - section.Page.Left - section.Page.Right;
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc), 3);
  const TTabTable* tabs = TabManager->GetTable(doc->ParAt(0)->Format[psTabs]);
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->Count(), 1);
  EXPECT_EQ(TabPosition(tabs->Stops[0]), (text - 720) / 2);
  EXPECT_EQ(TabKind(tabs->Stops[0]), tkRight);
}

int32_t OwnLeftIndent(const TDoc& doc, int32_t builtinId) {
  const TStyle* style = doc.Styles().At(doc.Styles().IndexOfStdId(builtinId));
  if (!style) return -1;
  TParFormat format;
  style->GetFormats(nullptr, &format, 0);
  return format[psLeftIndent];
}

// Of a document's TOC styles only those listed stay, with the given left indents.
void KeepTocStyles(TDoc& doc, const std::map<int32_t, int32_t>& indents) {
  TStyleList& styles = doc.Styles();
  for (int32_t i = styles.Count() - 1; i >= 0; --i) {
    const int32_t id = styles[i]->BuiltinId;
    if (id != bsTocTitle && (id < bsToc1 || id > bsToc1 + 8)) continue;
    const auto kept = indents.find(id);
    if (kept == indents.end())
      styles.DeleteStyle(i);
    else
      styles[i]->ParFormat[psLeftIndent] = kept->second;
  }
}

TEST_F(TableOfContentsTest, MissingTocStylesAreMadeWithATitleAndGoWithTheSameUndo) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  ASSERT_LT(doc->Styles().IndexOfStdId(bsToc1), 0);
  const int32_t styles = doc->Styles().Count();
  const std::string before = SerializeModel(*doc);
  TTocRequest request = Options();
  request.Options.ShowTitle = true;
  request.Options.Title = "Contents";
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc, request), 3);
  EXPECT_EQ(ParText(*doc, 0), "Contents<2>");
  EXPECT_EQ(doc->ParAt(0)->Format[psStyle], doc->Styles().IndexOfStdId(bsTocTitle));
  EXPECT_EQ(ParText(*doc, 1), "Introduction<9>1<2>");
  EXPECT_EQ(doc->ParAt(1)->Format[psStyle], doc->Styles().IndexOfStdId(bsToc1));
  EXPECT_EQ(doc->ParAt(2)->Format[psStyle], doc->Styles().IndexOfStdId(bsToc1 + 1));
  // Each level 240 twips further in than the one before; nothing beyond the listed levels.
  const int32_t first = OwnLeftIndent(*doc, bsToc1);
  EXPECT_EQ(OwnLeftIndent(*doc, bsToc1 + 1), first + 240);
  EXPECT_EQ(OwnLeftIndent(*doc, bsToc1 + 2), first + 480);
  EXPECT_LT(doc->Styles().IndexOfStdId(bsToc1 + 3), 0);
  // The title is inside the table's field.
  const std::vector<TField*> tocs = Fields(*doc, rtField, fkToc);
  ASSERT_EQ(tocs.size(), 1u);
  EXPECT_EQ(GetFieldRange(*doc, *tocs[0]).Start.Par, 0);
  Undo(*doc);
  EXPECT_EQ(doc->Styles().Count(), styles);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(TableOfContentsTest, TocStylesComeFromTheSourceDocumentAndTheTemplatesInTheirOrder) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  // The format's template has "TOC 1" and "TOC 2"; it only fills what is missing.
  auto templ = MakeDoc({"template"});
  KeepTocStyles(*templ, {{bsToc1, 1111}, {bsToc1 + 1, 2222}});
  // The source document's whole sheet comes first and replaces: its "TOC 1" wins.
  auto source = MakeDoc({"source"});
  KeepTocStyles(*source, {{bsToc1, 777}});
  source->Styles().AddNew()->Name = "Quote Block";
  CurrentStyleManager().IdentifyStdStyles(source->Styles());
  // The named template replaces too: its "TOC 3" is taken rather than made.
  auto named = MakeDoc({"named"});
  KeepTocStyles(*named, {{bsToc1 + 2, 3333}});
  // Template documents offered through the editing host: the format's (empty name) and a named
  // one.
  testsupport::TScriptedEditingHost host;
  host.Templates = {{"", templ.get()}, {"Named.rtf", named.get()}};
  const testsupport::TEditingHostRegistration registration(host);
  TTocRequest request = Options();
  request.StyleSourceDoc = source.get();
  request.Options.Template = "Named.rtf";
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc, request), 3);
  EXPECT_EQ(OwnLeftIndent(*doc, bsToc1), 777);
  EXPECT_EQ(OwnLeftIndent(*doc, bsToc1 + 1), 2222);
  EXPECT_GE(doc->Styles().IndexOfName("Quote Block"), 0);
  EXPECT_EQ(OwnLeftIndent(*doc, bsToc1 + 2), 3333);
  // The named template first, then the format's (empty name).
  ASSERT_EQ(host.TemplatesAsked.size(), 2u);
  EXPECT_EQ(host.TemplatesAsked[0], "Named.rtf");
  EXPECT_EQ(host.TemplatesAsked[1], "");
}

TEST_F(TableOfContentsTest, UpdatingATableKeepsItsInstructionOptionsAndRestyledLines) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  TTocRequest request = Options();
  request.Options.TabLeader = 2;
  Caret(*doc, 0, 0);
  ASSERT_EQ(Insert(*doc, request), 3);
  const AnsiString instruction = Fields(*doc, rtField, fkToc)[0]->Text;
  // A line of level 1 indented by hand: updating makes that the style's indent.
  TParFormat indent;
  ClearParaFormat(indent);
  indent[psLeftIndent] = 1440;
  TDocRange line;
  MakeDocRange(0, 0, 0, doc->ParAt(0)->CharCount(), line);
  FormatParagraphs(*doc, TCompoundFragment(), &line, indent);
  // The request asks for no page numbers, but the old table had them right-aligned.
  TTocRequest update;
  update.UpdateExisting = true;
  update.Options.PageNum = false;
  update.Options.RightAlign = false;
  update.Options.ShowTitle = false;
  Caret(*doc, 1, 2);
  ASSERT_EQ(Insert(*doc, update), 3);
  EXPECT_EQ(Fields(*doc, rtField, fkToc).size(), 1u);
  EXPECT_EQ(Fields(*doc, rtField, fkToc)[0]->Text, instruction);
  EXPECT_EQ(Fields(*doc, rtField, fkPageRef).size(), 3u);
  EXPECT_EQ(ParText(*doc, 0), "Introduction<9>1<2>");
  EXPECT_EQ(OwnLeftIndent(*doc, bsToc1), 1440);
  const TTabTable* tabs = TabManager->GetTable(doc->ParAt(0)->Format[psTabs]);
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->Count(), 1);
  EXPECT_EQ(TabLeader(tabs->Stops[0]), 2);
}

// The dialog's undecided leader (-1, its TOC styles disagree) and 255 keep the leader each line's
// style gives its right tab; 0 to 3 set that leader on every line.
TEST_F(TableOfContentsTest, AnUndecidedLeaderKeepsTheLeaderOfEachLinesStyle) {
  const std::pair<int32_t, int> cases[] = {{-1, tlHyphens}, {255, tlHyphens}, {0, tlNone}, {3, tlUnderline}};
  for (const auto& [choice, expected] : cases) {
    auto doc = LoadHeadings();
    ASSERT_TRUE(doc);
    Caret(*doc, 0, 0);
    ASSERT_EQ(Insert(*doc), 3);
    // The TOC styles the first table brought in get a right tab with dashes.
    TTabTable dashes;
    dashes.AddTab(PackTabStop(4000, tkRight, tlHyphens));
    const int32_t table = TabManager->FindOrAdd(dashes);
    for (int32_t id = bsToc1; id < bsToc1 + 3; ++id) {
      TStyle* style = doc->Styles().At(doc->Styles().IndexOfStdId(id));
      ASSERT_TRUE(style) << id;
      style->ParFormat[psTabs] = table;
    }
    TTocRequest request = Options();
    request.Options.TabLeader = choice;
    Caret(*doc, 1, 2);
    ASSERT_EQ(Insert(*doc, request), 3) << choice;
    for (int32_t line = 0; line < 3; ++line) {
      const TTabTable* tabs = TabManager->GetTable(doc->ParAt(line)->Format[psTabs]);
      ASSERT_TRUE(tabs) << choice;
      ASSERT_EQ(tabs->Count(), 1) << choice;
      EXPECT_EQ(TabLeader(tabs->Stops[0]), expected) << "leader choice " << choice << ", line " << line;
    }
  }
}

TEST_F(TableOfContentsTest, HeaderFooterAndNoteStylesComeFromTheDefaultSheetWhenNoTemplateHasThem) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  ASSERT_LT(doc->Styles().IndexOfStdId(bsHeader), 0);
  ASSERT_LT(doc->Styles().IndexOfStdId(bsFootnoteText), 0);
  auto op = std::make_unique<TOperation>(*doc, 1);
  BeginOperation(*doc, op.get());
  ImportHeaderFooterStyles(*doc);
  EXPECT_GE(ImportStyleById(*doc, bsFootnoteText), 0);
  EndOperation(*doc);
  const TStyle* header = doc->Styles().At(doc->Styles().IndexOfStdId(bsHeader));
  const TStyle* footer = doc->Styles().At(doc->Styles().IndexOfStdId(bsFooter));
  ASSERT_TRUE(header && footer);
  // One shared table: a centre tab at half the text width, a right tab at the text width.
  EXPECT_EQ(header->ParFormat[psTabs], footer->ParFormat[psTabs]);
  const TTabTable* tabs = TabManager->GetTable(header->ParFormat[psTabs]);
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->Count(), 2);
  const TSection& section = *doc->SectionAt(0);
  const int32_t width = section.Page.Width - section.Page.Left - section.Page.Right;
  EXPECT_EQ(TabPosition(tabs->Stops[0]), width / 2);
  EXPECT_EQ(TabKind(tabs->Stops[0]), tkCenter);
  EXPECT_EQ(TabPosition(tabs->Stops[1]), width);
  EXPECT_EQ(TabKind(tabs->Stops[1]), tkRight);
}

TEST_F(TableOfContentsTest, HeadingLevelsFollowHeadingStylesNamesakesOrTheOutlineLevel) {
  auto doc = LoadHeadings();
  ASSERT_TRUE(doc);
  // "Chapter 2" has the second level; "Chapter 1" exists with the first.
  for (int32_t level : {0, 1}) {
    TStyle& style = *doc->Styles().AddNew();
    style.Name = level == 0 ? "Chapter 1" : "Chapter 2";
    style.ParFormat[psOutlineLevel] = level;
  }
  const int32_t chapter1 = doc->Styles().IndexOfName("Chapter 1");
  const int32_t chapter2 = doc->Styles().IndexOfName("Chapter 2");
  auto op = std::make_unique<TOperation>(*doc, 1);
  BeginOperation(*doc, op.get());
  // Paragraph 1 is "Heading 1": level 2 gives it "Heading 3", imported from the default sheet.
  SetHeadingLevel(*doc, 1, 1, 2);
  // Paragraph 2 ("Body one") in "Chapter 2" at level 2 goes to "Chapter 1".
  TDocRange range;
  MakeDocRange(2, 0, 2, doc->ParAt(2)->CharCount(), range);
  ApplyStyle(*doc, TCompoundFragment(), &range, nullptr, nullptr, false, chapter2);
  TParFormat outline;
  ClearParaFormat(outline);
  outline[psOutlineLevel] = 1;
  FormatParagraphs(*doc, TCompoundFragment(), &range, outline);
  SetHeadingLevel(*doc, 2, 2, 0);
  // Paragraph 0, "Normal": only its outline level changes; then body text again.
  SetHeadingLevel(*doc, 0, 0, 4);
  const int32_t level4 = doc->ParAt(0)->Format[psOutlineLevel];
  SetHeadingLevel(*doc, 0, 0, 9);
  EndOperation(*doc);
  const TStyle* heading = doc->Styles().At(doc->ParAt(1)->Format[psStyle]);
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->BuiltinId, bsHeading1 + 2);
  EXPECT_EQ(doc->ParAt(2)->Format[psStyle], chapter1);
  EXPECT_EQ(level4, 4);
  EXPECT_EQ(doc->ParAt(0)->Format[psOutlineLevel], 9);
  EXPECT_EQ(doc->ParAt(0)->Format[psStyle], doc->Styles().IndexOfStdId(bsNormal));
}

}  // namespace
