// The document map's controller fed mouse records: the level filter, folding, the selection and
// the caret, the scroll bars' arithmetic, tooltips only for entries it cuts off, drags that move
// headings with their body text or change their levels in one "Drag & Drop" step, and the outline
// as text.
#include "window/DocMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Options.h"
#include "document/DocFlags.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/EditActionArgs.h"
#include "editing/EditingStartUp.h"
#include "editing/EditingTestSupport.h"
#include "editing/Formatting.h"
#include "editing/RecordedChanges.h"
#include "editing/StyleImporting.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "support/RecordingDocMapHost.h"
#include "support/TestSupport.h"

namespace {

using edittest::MakeDoc;

constexpr int32_t kMapBodyLevel = 9;

// One paragraph per (text, level); 9 is body text.
std::unique_ptr<TDoc> MapOutline(const std::vector<std::pair<std::string, int32_t>>& pars) {
  std::vector<std::string> texts;
  for (const auto& par : pars) texts.push_back(par.first);
  auto doc = MakeDoc(texts);
  for (size_t k = 0; k < pars.size(); ++k) doc->ParAt(static_cast<int32_t>(k))->Format.Set(psOutlineLevel, pars[k].second);
  return doc;
}

class DocMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    keptFilter = Options().View.DocMap_Lvls;
    Options().View.DocMap_Lvls = 8;
    map.SetSize(300, 400);
  }
  void TearDown() override { Options().View.DocMap_Lvls = keptFilter; }
  std::vector<std::string> VisibleTexts() const {
    std::vector<std::string> texts;
    for (const int32_t entry : map.Items()->Visible) {
      const WideString& text = map.Items()->Items[static_cast<size_t>(entry)].Text;
      texts.emplace_back(text.begin(), text.end());
    }
    return texts;
  }
  // A point on the text of a visible line.
  TMapMouse OnLine(int32_t line, uint32_t shift = 0) const {
    const TRect text = map.TextRect(line);
    return TMapMouse{text.Left + 4, text.Top + 4, shift};
  }
  void Click(int32_t line, uint32_t shift = 0) {
    map.MouseDown(OnLine(line, shift | mssLeft));
    map.MouseUp(OnLine(line, shift));
  }
  std::vector<std::string> Texts(TDoc& doc) const {
    std::vector<std::string> texts;
    for (int32_t par = doc.StoryStart(stMain); par <= doc.StoryEnd(stMain); ++par) {
      const WideString text = GetParagraphTextW(doc, par);
      texts.emplace_back(text.begin(), text.end());
    }
    return texts;
  }

  int32_t keptFilter = 8;
  testsupport::TRecordingDocMapHost host;
  TDocMap map{host};
};

TEST_F(DocMapTest, TheFilterHidesDeeperHeadingsAndALevelDragCannotGoBeyondIt) {
  Options().View.DocMap_Lvls = 2;
  auto doc = MapOutline({{"Intro", 0}, {"intro body", kMapBodyLevel}, {"Chapter", 1}, {"Sub", 2}, {"Deep", 3}, {"deep body", kMapBodyLevel}});
  doc->Edit.Caret = TDocPos{5, 1, 0, 0};
  map.Refresh(doc.get());
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"Intro", "Chapter", "Sub"}));
  // The entry standing for a paragraph: the last shown one at or before it.
  struct Case {
    int32_t Par, Filter, Entry;
  };
  for (const Case c : {Case{0, 2, 0}, Case{1, 2, 0}, Case{4, 2, 2}, Case{5, 2, 2}, Case{5, 8, 3}, Case{3, 0, 0},
                       Case{3, 1, 1}}) {
    EXPECT_EQ(map.Items()->HeadingIndexAt(c.Par, c.Filter), c.Entry) << c.Par << " " << c.Filter;
  }
  TDocMapItems onlyDeep;
  auto deep = MapOutline({{"body", kMapBodyLevel}, {"Deep", 3}});
  onlyDeep.Build(*deep);
  EXPECT_EQ(onlyDeep.HeadingIndexAt(1, 2), -1) << "the only heading is hidden";
  EXPECT_EQ(TDocMapItems().HeadingIndexAt(0, 8), -1);

  // Chapter dragged far to the right goes one level down only (to the filter's 2).
  const TMapMouse press = OnLine(1, mssLeft);
  map.MouseDown(press);
  map.MouseMove(TMapMouse{press.X + 3, press.Y, mssLeft});
  map.MouseMove(TMapMouse{press.X + 120, press.Y, mssLeft});
  ASSERT_TRUE(map.Dragging());
  EXPECT_EQ(map.DragKind(), TDocMap::kDragKindLevel);
  EXPECT_EQ(host.Cursor, TMapCursor::ShiftHor);
  EXPECT_EQ(map.BandRight(), press.X + 22 + 1) << "room for one level";
  EXPECT_EQ(map.Items()->Items[1].NewLevel, 2);
  EXPECT_EQ(host.Hint, "Level 3");
  const size_t steps = UndoHistory(*doc).Operations.size();
  map.MouseUp(TMapMouse{press.X + 120, press.Y, 0});
  EXPECT_EQ(doc->ParAt(2)->Format[psOutlineLevel], 2);
  EXPECT_EQ(doc->ParAt(3)->Format[psOutlineLevel], 2) << "Sub was not dragged";
  ASSERT_EQ(UndoHistory(*doc).Operations.size(), steps + 1);
  EXPECT_STREQ(UndoHistory(*doc).Operations.back()->Name(), "Drag & Drop");
  EXPECT_TRUE(host.Hint.empty());
  EXPECT_FALSE(host.Captured);
}

TEST_F(DocMapTest, CollapsingTheBranchOfTheCaretsHeadingMakesTheParentCurrentAndSelected) {
  auto doc = MapOutline({{"Chapter", 0}, {"Section", 1}, {"section body", kMapBodyLevel}, {"Next", 0}});
  doc->Edit.Caret = TDocPos{2, 3, 0, 0};
  map.Refresh(doc.get());
  ASSERT_EQ(map.Items()->Current, 1);
  ASSERT_TRUE(map.Items()->Items[1].Selected);
  // The box left of Chapter's text.
  const TRect text = map.TextRect(0);
  map.MouseUp(TMapMouse{text.Left - 7, text.Top + 8, 0});
  EXPECT_TRUE(map.Items()->Items[0].Collapsed);
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"Chapter", "Next"}));
  EXPECT_EQ(map.Items()->Current, 0);
  EXPECT_TRUE(map.Items()->Items[0].Selected);
  EXPECT_FALSE(map.Items()->Items[1].Selected);
  EXPECT_GT(host.StateRefreshes, 0);
}

TEST_F(DocMapTest, CtrlClickAddsToTheSelectionWhichThenNoLongerFollowsTheCaret) {
  auto doc = MapOutline({{"One", 0}, {"one body", kMapBodyLevel}, {"Two", 0}, {"Three", 0}});
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  map.Refresh(doc.get());
  ASSERT_TRUE(map.Items()->Items[0].Selected);
  // One selected: it follows the caret.
  doc->Edit.Caret = TDocPos{2, 1, 0, 0};
  map.Refresh(doc.get());
  EXPECT_FALSE(map.Items()->Items[0].Selected);
  EXPECT_TRUE(map.Items()->Items[1].Selected);
  // A click takes the caret to the heading; Ctrl+click adds another.
  Click(2);
  EXPECT_EQ(doc->Edit.Caret.Par, 3);
  Click(0, mssCtrl);
  EXPECT_TRUE(map.Items()->Items[0].Selected);
  EXPECT_TRUE(map.Items()->Items[2].Selected);
  doc->Edit.Caret = TDocPos{2, 0, 0, 0};
  map.Refresh(doc.get());
  EXPECT_TRUE(map.Items()->Items[0].Selected) << "two selected: the caret leaves them";
  EXPECT_TRUE(map.Items()->Items[2].Selected);
  EXPECT_FALSE(map.Items()->Items[1].Selected);
}

TEST_F(DocMapTest, TwoSelectedHeadingsDraggedBelowTheLastMoveInTheirOrderToTheEnd) {
  auto doc = MapOutline({{"A", 0}, {"a body", kMapBodyLevel}, {"B", 0}, {"b body", kMapBodyLevel}, {"C", 0}, {"c body", kMapBodyLevel}});
  map.Refresh(doc.get());
  Click(0);
  Click(1, mssCtrl);
  const TMapMouse press = OnLine(0, mssLeft);
  map.MouseDown(press);
  map.MouseMove(TMapMouse{press.X, press.Y + 6, mssLeft});
  ASSERT_TRUE(map.Dragging());
  EXPECT_EQ(map.DragKind(), TDocMap::kDragKindMove);
  EXPECT_EQ(host.Cursor, TMapCursor::DragText);
  map.MouseMove(TMapMouse{press.X, 5 + 3 * 16 + 4, mssLeft});
  EXPECT_EQ(map.DropLine(), 3) << "below the last entry";
  map.MouseUp(TMapMouse{press.X, 5 + 3 * 16 + 4, 0});
  EXPECT_EQ(Texts(*doc), (std::vector<std::string>{"C", "c body", "A", "a body", "B", "b body"}));
  EXPECT_STREQ(UndoHistory(*doc).Operations.back()->Name(), "Drag & Drop");
  Undo(*doc);
  EXPECT_EQ(Texts(*doc), (std::vector<std::string>{"A", "a body", "B", "b body", "C", "c body"})) << "one step";
}

// The text never ends on a section break: a move that leaves the paragraph carrying the break
// last puts an empty paragraph behind it, in the same step.
TEST_F(DocMapTest, AMoveThatLeavesASectionBreakLastAddsAnEmptyParagraphAfterIt) {
  struct Case {
    std::string Rtf;                   // two sections, the first ending on a body paragraph
    std::vector<int32_t> Headings;     // the paragraphs that are headings (level 0)
    int32_t FromLine, ToY;             // the entry dragged and where it is let go
    std::vector<std::string> Moved;    // the main text afterwards
    int32_t BreakPar;                  // the paragraph that carries the section break then
  };
  const Case cases[] = {
      // The first block, which ends on the break, goes below the last entry.
      {"{\\rtf1\\ansi A\\par a body\\sect B\\par b body}", {0, 2}, 0, 5 + 2 * 16 + 4,
       {"B", "b body", "A", "a body", ""}, 3},
      // The last block goes to the top, and the block that ends on the break is left last.
      {"{\\rtf1\\ansi A\\par a body\\par B\\par b body\\sect C\\par c body}", {0, 2, 4}, 2, 5 + 4,
       {"C", "c body", "A", "a body", "B", "b body", ""}, 5},
  };
  const testsupport::TempDir folder;
  for (const Case& c : cases) {
    const std::filesystem::path file = folder / "sections.rtf";
    testsupport::WriteFileBytes(file, c.Rtf);
    auto doc = edittest::LoadRtf(file);
    ASSERT_NE(doc, nullptr) << c.Rtf;
    const std::vector<std::string> before = Texts(*doc);
    ASSERT_EQ(before.size() + 1, c.Moved.size()) << c.Rtf;
    for (int32_t par = doc->StoryStart(stMain); par <= doc->StoryEnd(stMain); ++par)
      doc->ParAt(par)->Format.Set(psOutlineLevel, kMapBodyLevel);
    for (const int32_t par : c.Headings) doc->ParAt(par)->Format.Set(psOutlineLevel, 0);
    map.Forget();
    map.Refresh(doc.get());
    const size_t steps = UndoHistory(*doc).Operations.size();
    const TMapMouse press = OnLine(c.FromLine, mssLeft);
    map.MouseDown(press);
    map.MouseMove(TMapMouse{press.X, c.ToY > press.Y ? press.Y + 6 : press.Y - 6, mssLeft});
    map.MouseMove(TMapMouse{press.X, c.ToY, mssLeft});
    map.MouseUp(TMapMouse{press.X, c.ToY, 0});
    EXPECT_EQ(Texts(*doc), c.Moved) << c.Rtf;
    const int32_t last = doc->StoryEnd(stMain);
    EXPECT_NE(doc->ParAt(c.BreakPar)->GetSectionBreak(), nullptr) << c.Rtf;
    EXPECT_EQ(doc->ParAt(last)->GetSectionBreak(), nullptr) << c.Rtf << ": the text ends on a paragraph mark";
    EXPECT_EQ(UndoHistory(*doc).Operations.size(), steps + 1) << c.Rtf;
    Undo(*doc);
    EXPECT_EQ(Texts(*doc), before) << c.Rtf << ": one step takes it all back";
    map.Forget();
  }
}

TEST_F(DocMapTest, AMoveOntoItsOwnBlockChangesNothing) {
  auto doc = MapOutline({{"A", 0}, {"a body", kMapBodyLevel}, {"B", 0}, {"b body", kMapBodyLevel}});
  map.Refresh(doc.get());
  const size_t steps = UndoHistory(*doc).Operations.size();
  struct Case {
    int32_t DropY;  // where the pointer is let go
  };
  for (const Case c : {Case{5 + 8}, Case{5 + 16 + 7}}) {
    const TMapMouse press = OnLine(0, mssLeft);
    map.MouseDown(press);
    map.MouseMove(TMapMouse{press.X, press.Y + 6, mssLeft});
    map.MouseMove(TMapMouse{press.X, c.DropY, mssLeft});
    ASSERT_GE(map.DropLine(), 0);
    EXPECT_LE(map.DropLine(), 1) << "A's own line or the one after its block";
    map.MouseUp(TMapMouse{press.X, c.DropY, 0});
    EXPECT_EQ(Texts(*doc), (std::vector<std::string>{"A", "a body", "B", "b body"}));
    EXPECT_EQ(UndoHistory(*doc).Operations.size(), steps);
  }
}

TEST_F(DocMapTest, ScrollBarsAppearAsTheRoomAsks) {
  // Ten entries of 7 characters: 49 pixels of text, 73 of content with the margins.
  std::vector<std::pair<std::string, int32_t>> pars;
  for (int k = 0; k < 10; ++k) pars.push_back({"Heading", 0});
  auto doc = MapOutline(pars);
  map.Refresh(doc.get());
  struct Case {
    int32_t Width, Height;
    bool Horizontal, Vertical;
    int32_t ListHeight, VerticalPage, HorizontalPage;
  };
  const Case cases[] = {
      {200, 400, false, false, 390, 24, 200},
      {200, 100, false, true, 90, 5, 184},
      {70, 400, true, false, 374, 23, 70},
      {80, 100, true, true, 74, 4, 64},
  };
  for (const Case& c : cases) {
    map.SetSize(c.Width, c.Height);
    EXPECT_EQ(map.ContentWidth(), 73);
    EXPECT_EQ(map.HorizontalBar().Visible, c.Horizontal) << c.Width << "x" << c.Height;
    EXPECT_EQ(map.VerticalBar().Visible, c.Vertical) << c.Width << "x" << c.Height;
    EXPECT_EQ(map.ListHeight(), c.ListHeight) << c.Width << "x" << c.Height;
    EXPECT_EQ(map.VerticalBar().Page, c.VerticalPage) << c.Width << "x" << c.Height;
    EXPECT_EQ(map.VerticalBar().Max, 10);
    EXPECT_EQ(map.HorizontalBar().Page, c.HorizontalPage) << c.Width << "x" << c.Height;
    EXPECT_EQ(map.VerticalBar().LargeStep, std::max(1, c.VerticalPage * 9 / 10));
  }
  // The vertical bar's thumb moves the top line, held to the last page.
  map.SetSize(200, 100);
  map.ScrollBarChange(true, 99);
  EXPECT_EQ(map.TopLine(), 5);
  EXPECT_TRUE(map.Wheel(120, false));
  EXPECT_EQ(map.TopLine(), 2) << "three lines up";
  EXPECT_TRUE(map.Wheel(-120, true));
  EXPECT_EQ(map.TopLine(), 5) << "a large step down, held to the end";
}

TEST_F(DocMapTest, ATooltipShowsOnlyForAnEntryTheMapCutsOff) {
  auto doc = MapOutline({{"Short", 0}, {"A much longer heading text that is cut", 1}});
  map.SetSize(200, 300);
  map.Refresh(doc.get());
  WideString text;
  TRect rect;
  const TRect shortText = map.TextRect(0);
  EXPECT_FALSE(map.TooltipAt(shortText.Left + 5, shortText.Top + 5, true, text, rect));
  const TRect longText = map.TextRect(1);
  ASSERT_TRUE(map.TooltipAt(longText.Left + 5, longText.Top + 5, true, text, rect));
  EXPECT_EQ(text, u"A much longer heading text that is cut");
  EXPECT_EQ(rect.Left, 22 + 17);
  EXPECT_EQ(rect.Right - rect.Left, 38 * 7 + 6);
  EXPECT_EQ(rect.Top, longText.Top - 1);
  EXPECT_FALSE(map.TooltipAt(longText.Left - 15, longText.Top + 5, true, text, rect)) << "not over the text";
  EXPECT_FALSE(map.TooltipAt(1, longText.Top + 5, true, text, rect)) << "on the frame";
}

TEST_F(DocMapTest, TheOutlineAsTextHasATabPerLevelAndCrLfBetweenLines) {
  auto doc = MapOutline({{"One", 0}, {"body", kMapBodyLevel}, {"Two", 1}, {"Three", 2}});
  map.Refresh(doc.get());
  EXPECT_EQ(map.HeadingsAsText(), u"One\r\n\tTwo\r\n\t\tThree");
  auto plain = MapOutline({{"just body", kMapBodyLevel}});
  map.Refresh(plain.get());
  EXPECT_EQ(map.HeadingsAsText(), u"<No heading in document>");
  map.Refresh(nullptr);
  EXPECT_EQ(map.HeadingsAsText(), u"<No heading in document>");
}

// The map reads the outline again only when the document says its headings may have changed:
// every change of a heading's text or level and every paragraph that comes, goes or moves (the
// headings' paragraph indexes follow it), also when undone or redone; a keystroke, a deletion or
// a paragraph format in body text leaves the flag clear, so the refresh visits no paragraph.
// After each edit the refreshed map lists what a fresh reading of the outline gives.
class DocMapRefreshTest : public DocMapTest {
protected:
  void SetUp() override {
    DocMapTest::SetUp();
    StartEditing();
  }
  void TearDown() override {
    StopEditing();
    DocMapTest::TearDown();
  }
  // (paragraph, level, text) of every entry.
  static std::vector<std::tuple<int32_t, int32_t, WideString>> Entries(const TDocMapItems& items) {
    std::vector<std::tuple<int32_t, int32_t, WideString>> entries;
    for (const TDocMapItem& item : items.Items) entries.emplace_back(item.Par, item.Level, item.Text);
    return entries;
  }
};

using TDocEdit = std::function<void(TDoc&)>;

TDocEdit TypeAt(int32_t par, int32_t at, const WideString& text) {
  return [=](TDoc& doc) {
    doc.Edit.Caret = TDocPos{par, at, 0, 0};
    doc.Edit.Selection.SetRange(par, at, par, at);
    TTypeTextArgs typing;
    typing.Text = text;
    ExecuteCommand(doc, typing);
  };
}

// One recorded step, as the commands make it.
TDocEdit Step(const TDocEdit& change) {
  return [=](TDoc& doc) { RunSelectionKeepingOperation(doc, okOperation, [&] { change(doc); }); };
}

TDocEdit DeleteRange(int32_t par, int32_t from, int32_t endPar, int32_t to) {
  return Step([=](TDoc& doc) {
    TDocRange range;
    MakeDocRange(par, from, endPar, to, range);
    auto deletion = TInsDelOperation::ForDeletion(doc, range);
    deletion->Undo();
    AddSubOperation(doc, std::move(deletion));
  });
}

TDocEdit HeadingLevel(int32_t par, int32_t level) {
  return Step([=](TDoc& doc) { SetHeadingLevel(doc, par, par, level); });
}

TDocEdit Centred(int32_t par) {
  return Step([=](TDoc& doc) {
    TParFormat format;
    ClearParaFormat(format);
    format[psAlignment] = paCentre;
    TDocRange range;
    MakeDocRange(par, 0, par, 0, range);
    FormatParagraphs(doc, TCompoundFragment(), &range, format);
  });
}

TDocEdit Then(const TDocEdit& first, const TDocEdit& second) {
  return [=](TDoc& doc) {
    first(doc);
    second(doc);
  };
}

const TDocEdit kUndo = [](TDoc& doc) { Undo(doc); };
const TDocEdit kRedo = [](TDoc& doc) { Redo(doc); };

TEST_F(DocMapRefreshTest, EveryEditOfAHeadingOrOfTheParagraphListMarksTheOutlineAndBodyKeystrokesDoNot) {
  // 0 Intro, 1 intro body, 2 Chapter, 3 chapter body, 4 End.
  struct Case {
    const char* Name;
    TDocEdit Before;  // done before the map reads the outline
    TDocEdit Edit;
    bool Marks;
  };
  const TDocEdit none;
  const Case cases[] = {
      {"a keystroke in body text", none, TypeAt(1, 3, u"x"), false},
      {"a space in body text", none, TypeAt(3, 0, u" "), false},
      {"a character deleted in body text", none, DeleteRange(1, 2, 1, 3), false},
      {"body text centred", none, Centred(1), false},
      {"a keystroke undone in body text", TypeAt(1, 3, u"x"), kUndo, false},
      {"a keystroke in a heading", none, TypeAt(2, 3, u"x"), true},
      {"a character deleted in a heading", none, DeleteRange(0, 1, 0, 2), true},
      {"a heading centred and its level changed", none, Then(Centred(2), HeadingLevel(2, 2)), true},
      {"body text made a heading", none, HeadingLevel(3, 1), true},
      {"a heading made body text", none, HeadingLevel(2, 9), true},
      {"a paragraph mark typed in body text", none, TypeAt(1, 2, u"\r"), true},
      {"a body paragraph deleted", none, DeleteRange(1, 0, 2, 0), true},
      {"two headings' paragraphs joined", none, DeleteRange(2, 7, 4, 0), true},
      {"a heading moved with its body", none, Step([](TDoc& doc) { MoveParagraphBlock(doc, 2, 3, false, 0); }), true},
      {"a heading keystroke undone", TypeAt(2, 3, u"x"), kUndo, true},
      {"a heading keystroke redone", Then(TypeAt(2, 3, u"x"), kUndo), kRedo, true},
      {"a level change undone", HeadingLevel(2, 0), kUndo, true},
      {"a level change redone", Then(HeadingLevel(2, 0), kUndo), kRedo, true},
      {"a deleted paragraph restored", DeleteRange(1, 0, 2, 0), kUndo, true},
      {"a move undone", Step([](TDoc& doc) { MoveParagraphBlock(doc, 2, 3, false, 0); }), kUndo, true},
  };
  for (const Case& c : cases) {
    auto doc = MapOutline({{"Intro", 0}, {"intro body", kMapBodyLevel}, {"Chapter", 1}, {"chapter body", kMapBodyLevel}, {"End", 0}});
    if (c.Before) c.Before(*doc);
    map.Refresh(doc.get());
    ASSERT_FALSE(doc->Flag(dfHeadingsChanged)) << c.Name << ": the map read the outline";
    const std::string before = edittest::SerializeModel(*doc);
    c.Edit(*doc);
    ASSERT_NE(edittest::SerializeModel(*doc), before) << c.Name << ": the edit was made";
    EXPECT_EQ(doc->Flag(dfHeadingsChanged), c.Marks) << c.Name;
    map.Refresh(doc.get());
    EXPECT_FALSE(doc->Flag(dfHeadingsChanged)) << c.Name;
    TDocMapItems fresh;
    fresh.Build(*doc);
    EXPECT_EQ(Entries(*map.Items()), Entries(fresh)) << c.Name;
    map.Forget();
  }
}

// A loaded document comes marked: its headings are listed at the map's first look at it.
TEST_F(DocMapRefreshTest, ALoadedDocumentsHeadingsAreListedAtTheMapsFirstLook) {
  const testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder / "outline.rtf",
                              "{\\rtf1\\ansi\\pard\\outlinelevel0 Part\\par\\pard text\\par\\pard\\outlinelevel1 Piece\\par}");
  auto doc = edittest::LoadRtf(folder / "outline.rtf");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->Flag(dfHeadingsChanged));
  map.Refresh(doc.get());
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"Part", "Piece"}));
  EXPECT_FALSE(doc->Flag(dfHeadingsChanged));
}

}  // namespace
