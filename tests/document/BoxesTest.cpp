// The box tree: growing within the page, stacking, walks and saved layout states.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/Doc.h"
#include "document/Line.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"

namespace {

class BoxesTest : public testing::Test {
protected:
  void SetUp() override {
    page = std::make_unique<TPage>(&doc, 0);
    page->Rect = {0, 0, 12000, 10000};
    page->Insets = {0, 1000, 0, 1000};
    block = page->NewChild(bfSectionBlock, kAnyStory);
    column = block->NewChild(bfColumn, kAnyStory);
    column->Insets = {1800, 0, 1800, 0};
    region = column->NewChild(bfStoryRegion, 0);
    flow = region->NewChild(bfFlow, 0);
  }

  // A line of no paragraph placed at the end of a flow box.
  TLine* Place(TBox* box, int32_t height) {
    lines.push_back(std::make_unique<TLine>(nullptr));
    TLine* line = lines.back().get();
    line->Box = box;
    line->IndexInBox = box->LineCount();
    line->Top = box->FillHeight;
    box->Lines.push_back(line);
    box->FillHeight += height;
    return line;
  }

  TDoc doc{true};
  std::vector<std::unique_ptr<TLine>> lines;  // declared before the page: freed after it
  std::unique_ptr<TPage> page;
  TBox* block = nullptr;
  TBox* column = nullptr;
  TBox* region = nullptr;
  TBox* flow = nullptr;
};

TEST_F(BoxesTest, NewChildrenTakeTheParentsWidthAndSideInsets) {
  EXPECT_EQ(flow->Page, page.get());
  EXPECT_EQ(flow->Doc(), &doc);
  EXPECT_EQ(flow->Width(), 12000);
  EXPECT_EQ(region->Insets.Left, 1800);
  EXPECT_EQ(flow->Insets.Right, 1800);
  EXPECT_EQ(flow->HeightLimit, kNoHeightLimit);
  EXPECT_NE(flow->Flags & bfFlow, 0);  // a box that takes lines
  EXPECT_EQ(region->Flags & bfFlow, 0);
  EXPECT_EQ(flow->LineCount(), 0);
  EXPECT_EQ(block->Rect.Top, 1000);  // below the page's top inset
  // Section blocks, columns, tables and cells are boxes of their own classes, with their own
  // members.
  EXPECT_EQ(page->Class, bcPage);
  EXPECT_EQ(block->Class, bcSectionBlock);
  ASSERT_EQ(column->Class, bcColumn);
  EXPECT_EQ(flow->NearestColumn(), column);
  EXPECT_EQ(static_cast<TColumnBox*>(column)->ColumnIndex, -1);
  EXPECT_EQ(region->Class, bcBox);
  EXPECT_EQ(flow->Class, bcBox);
  TBox* table = region->NewChild(bfTable, 0);
  EXPECT_EQ(table->Class, bcTable);
  EXPECT_EQ(table->NewChild(bfCell | bfStoryRegion, 0)->Class, bcCell);
}

TEST_F(BoxesTest, GrowingPassesUpToThePageAndStopsAtItsHeight) {
  int32_t granted = 0;
  ASSERT_TRUE(GrowBox(region, flow, 5000, false, granted));
  EXPECT_EQ(granted, 5000);
  EXPECT_EQ(flow->Height(), 5000);
  EXPECT_EQ(region->Height(), 5000);
  EXPECT_EQ(column->Height(), 5000);
  EXPECT_EQ(block->Height(), 5000);
  // The page holds 8000 twips between its insets: 3000 more would pass them.
  EXPECT_FALSE(GrowBox(region, flow, 3001, false, granted));
  EXPECT_EQ(flow->Height(), 5000);
  EXPECT_TRUE(GrowBox(region, flow, 3001, true, granted));
  EXPECT_EQ(granted, 3000);
  EXPECT_EQ(block->Height(), 8000);
  // Nothing is left: force still answers success (the caller places its line anyway), with
  // nothing granted.
  EXPECT_TRUE(GrowBox(region, flow, 10, true, granted));
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(flow->Height(), 8000);
}

TEST_F(BoxesTest, HeightLimitsBindWithoutForceAndCapWithIt) {
  int32_t granted = 0;
  block->HeightLimit = 700;
  EXPECT_FALSE(GrowBox(region, flow, 800, false, granted));
  EXPECT_TRUE(GrowBox(region, flow, 800, true, granted));
  EXPECT_EQ(granted, 700);
  flow->HeightLimit = 0;  // a filler cell's flow box
  EXPECT_FALSE(GrowBox(region, flow, 1, true, granted));
}

TEST_F(BoxesTest, SectionBlocksGrowToTheTallestColumn) {
  TBox* second = block->NewChild(bfColumn, kAnyStory);
  TBox* flow2 = second->StoryBox(0)->NewChild(bfFlow, 0);
  int32_t granted = 0;
  ASSERT_TRUE(GrowBox(region, flow, 3000, false, granted));
  ASSERT_TRUE(GrowBox(flow2->Parent, flow2, 2000, false, granted));
  EXPECT_EQ(block->Height(), 3000);
  ASSERT_TRUE(GrowBox(flow2->Parent, flow2, 2000, false, granted));
  EXPECT_EQ(block->Height(), 4000);
}

// The room found for a box's growth is exactly what growing grants without force: one twip more
// is refused, and the room taken in parts leaves every box as taking it at once does (a cell of
// a row of set height grows by rules of its own: nothing is counted on there). Each case builds
// the same tree twice, one grown in parts and one at once.
TEST(GrowthRoomTest, IsTheMostGrantedWithoutForceAndAddsUpInParts) {
  struct TTree {
    TDoc doc{true};
    TTableCell cell;
    std::unique_ptr<TPage> page;
    TBox* block = nullptr;
    TBox* column = nullptr;
    TBox* region = nullptr;
    TBox* flow = nullptr;
    TTree() {
      page = std::make_unique<TPage>(&doc, 0);
      page->Rect = {0, 0, 12000, 10000};
      page->Insets = {0, 1000, 0, 1000};  // 8000 twips between them
      block = page->NewChild(bfSectionBlock, kAnyStory);
      column = block->NewChild(bfColumn, kAnyStory);
      region = column->NewChild(bfStoryRegion, 0);
      flow = region->NewChild(bfFlow, 0);
    }
    // The bottoms from the flow box up to the page.
    std::vector<int32_t> Bottoms(const TBox* from) const {
      std::vector<int32_t> bottoms;
      for (const TBox* box = from; box; box = box->Parent) bottoms.push_back(box->Rect.Bottom);
      return bottoms;
    }
  };
  auto grow = [](TBox* box, int32_t amount) {
    int32_t granted = 0;
    return GrowBox(box->Parent, box, amount, false, granted);
  };
  struct TCase {
    const char* name;
    int32_t room;
    // Builds the case in the tree; answers the box that grows.
    TBox* (*setUp)(TTree&);
  };
  const TCase cases[] = {
      {"up to the page's inner height", 8000, [](TTree& t) { return t.flow; }},
      {"up to a limit part way up", 700,
       [](TTree& t) {
         t.block->HeightLimit = 700;
         return t.flow;
       }},
      {"the region's free height and the block's limit beyond it", 1500,
       [](TTree& t) {
         TBox* other = t.region->NewChild(bfFlow, 0);
         int32_t granted = 0;
         GrowBox(t.region, other, 3000, false, granted);
         other->Rect.Bottom -= 1000;  // 1000 free in the region
         t.block->HeightLimit = 3500;  // the block may grow by 500 more
         return t.flow;
       }},
      {"a taller column beside it, and the page's limit", 5000,
       [](TTree& t) {
         TBox* second = t.block->NewChild(bfColumn, kAnyStory);
         TBox* flow2 = second->StoryBox(0)->NewChild(bfFlow, 0);
         int32_t granted = 0;
         GrowBox(flow2->Parent, flow2, 4000, false, granted);  // the block is 4000 tall
         t.block->HeightLimit = 5000;
         return t.flow;
       }},
      {"a cell's flow box counting the cell's shared bottom border", 7950,
       [](TTree& t) {
         TBox* table = t.region->NewChild(bfTable, 0);
         auto* cell = static_cast<TCellBox*>(table->NewChild(bfCell | bfStoryRegion, 0));
         t.cell.Borders[3].SharedSpace = 100;
         cell->Cell = &t.cell;
         return cell->NewChild(bfFlow, 0);
       }},
      {"a cell of a row of set height: nothing counted on", 0,
       [](TTree& t) {
         TBox* table = t.region->NewChild(bfTable, 0);
         auto* cell = static_cast<TCellBox*>(table->NewChild(bfCell | bfStoryRegion, 0));
         cell->Row = t.doc.NewTableRow();
         cell->Row->RowHeight = 500;
         return cell->NewChild(bfFlow, 0);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTree inParts, atOnce;
    TBox* box = c.setUp(inParts);
    TBox* same = c.setUp(atOnce);
    const int32_t room = GrowthRoom(box->Parent, box);
    EXPECT_EQ(room, c.room);
    const std::vector<int32_t> before = inParts.Bottoms(box);
    if (c.room > 0) {
      EXPECT_FALSE(grow(box, room + 1));
      EXPECT_EQ(inParts.Bottoms(box), before);  // refused, nothing changed
    }
    if (room <= 0) continue;
    ASSERT_TRUE(grow(box, room / 3));
    ASSERT_TRUE(grow(box, room - room / 3 - 1));
    ASSERT_TRUE(grow(box, 1));
    ASSERT_TRUE(grow(same, room));
    EXPECT_EQ(inParts.Bottoms(box), atOnce.Bottoms(same));
    EXPECT_NE(inParts.Bottoms(box), before);
    EXPECT_EQ(GrowthRoom(box->Parent, box), 0);
  }
}

TEST_F(BoxesTest, StackingPlacesChildrenFromEitherEnd) {
  TBox* a = region->NewChild(bfFlow, 0);
  a->Rect.Bottom = a->Rect.Top + 300;
  flow->Rect.Bottom = flow->Rect.Top + 200;
  region->Rect.Bottom = region->Rect.Top + 1000;
  region->Insets.Top = 50;
  region->Insets.Bottom = 100;
  region->StackTop();
  EXPECT_EQ(flow->Rect.Top, 50);
  EXPECT_EQ(a->Rect.Top, 250);
  EXPECT_EQ(a->Rect.Bottom, 550);
  region->StackBottom();
  EXPECT_EQ(a->Rect.Bottom, 900);
  EXPECT_EQ(flow->Rect.Top, 400);
  region->StackCentre();  // free height 1000 - 150 - 500 = 350: 175 above
  EXPECT_EQ(flow->Rect.Top, 225);
  EXPECT_EQ(a->Rect.Bottom, 725);
}

TEST_F(BoxesTest, WalksFindLinesByStoryAndAncestors) {
  TLine* first = Place(flow, 200);
  TBox* notes = column->StoryBox(1);
  TBox* noteFlow = notes->NewChild(bfFlow, 1);
  TLine* note = Place(noteFlow, 200);
  EXPECT_EQ(column->StoryBox(1), notes);  // found again, not made twice
  EXPECT_EQ(page->FirstLine(0), first);
  EXPECT_EQ(page->LastLine(0), note);
  EXPECT_EQ(page->LastLine(0x01), first);
  EXPECT_EQ(page->CountLines(0x03), 2);
  EXPECT_EQ(page->CountLines(0), 0);  // the empty set: only boxes of any story
  EXPECT_EQ(page->CollectLines(0x02).size(), 1u);
  EXPECT_EQ(BoxTreeOrdinal(*page, *note), 1);
  EXPECT_EQ(noteFlow->NearestColumn(), column);
  EXPECT_EQ(noteFlow->EnclosingColumnBox(), column);
  EXPECT_TRUE(noteFlow->IsDescendantOf(block));
  EXPECT_FALSE(block->IsDescendantOf(noteFlow));
  EXPECT_EQ(noteFlow->EnclosingCell(), nullptr);
  EXPECT_FALSE(page->IsEmpty());
  EXPECT_TRUE(block->NewChild(bfColumn, kAnyStory)->IsEmpty());
}

TEST_F(BoxesTest, ColumnTopNeedsAnEmptyOnlyChildAndNoEarlierBlock) {
  EXPECT_TRUE(flow->IsAtColumnTop());
  Place(flow, 100);
  EXPECT_FALSE(flow->IsAtColumnTop());
  TBox* second = page->NewChild(bfSectionBlock, kAnyStory);
  TBox* flow2 = second->NewChild(bfColumn, kAnyStory)->StoryBox(0)->NewChild(bfFlow, 0);
  EXPECT_FALSE(flow2->IsAtColumnTop());  // a section block stands above on the page
}

TEST_F(BoxesTest, RestoringAStateUndoesLinesGrowthAndNewBoxes) {
  TLine* kept = Place(flow, 100);
  int32_t granted = 0;
  ASSERT_TRUE(GrowBox(region, flow, 100, false, granted));
  page->NextFootnote = 3;
  page->PushLayoutState();
  TLine* dropped = Place(flow, 100);
  ASSERT_TRUE(GrowBox(region, flow, 100, false, granted));
  TBox* later = region->NewChild(bfFlow, 0);
  Place(later, 50);
  page->NextFootnote = 7;
  TDocRange note;
  MakeDocRange(5, 0, 5, 3, note);
  page->PendingFootnotes.Insert(0, note);
  EXPECT_TRUE(page->NotesPending());

  page->RestoreLayoutState();
  EXPECT_EQ(flow->LineCount(), 1);
  EXPECT_EQ(kept->Box, flow);
  EXPECT_EQ(dropped->Box, nullptr);
  EXPECT_EQ(flow->FillHeight, 100);
  EXPECT_EQ(flow->Height(), 100);
  EXPECT_EQ(block->Height(), 100);
  EXPECT_EQ(region->ChildCount(), 1);
  EXPECT_EQ(page->NextFootnote, 3);
  EXPECT_FALSE(page->NotesPending());
  // The record stays until dropped, and may be restored again.
  EXPECT_EQ(page->LayoutStateDepth(), 1);
  Place(flow, 100);
  page->RestoreLayoutState();
  EXPECT_EQ(flow->LineCount(), 1);
  page->DropLastLayoutState();
  EXPECT_EQ(page->LayoutStateDepth(), 0);
}

// A record is matched against the tree in the order it was taken: a box freed since is passed
// over, a box added since goes wherever it stands (before older siblings too), and the older
// boxes keep their order and get their lines, sizes and fill heights back. Records dropped
// from the middle of the stack leave the others whole, and their room is used again.
TEST_F(BoxesTest, RestoringMatchesBoxesInTreeOrderAroundFreedAndInsertedOnes) {
  TBox* second = region->NewChild(bfFlow, 0);
  TBox* third = region->NewChild(bfFlow, 0);
  Place(flow, 30);
  Place(second, 40);
  TLine* kept = Place(third, 60);
  third->Rect.Bottom = third->Rect.Top + 60;
  page->PushLayoutState();
  page->PushLayoutState();
  region->RemoveChild(second);
  auto inserted = std::make_unique<TBox>(region);
  inserted->Flags = bfFlow;
  TBox* added = region->InsertChild(0, std::move(inserted));
  Place(added, 10);
  TLine* dropped = Place(third, 20);
  third->Rect.Bottom += 500;
  TBox* nested = third->NewChild(bfFlow, 0);
  Place(nested, 5);
  page->DropLayoutState(1);
  page->PushLayoutState();
  page->DropLastLayoutState();
  ASSERT_EQ(page->LayoutStateDepth(), 1);

  page->RestoreLayoutState();
  ASSERT_EQ(region->ChildCount(), 2);
  EXPECT_EQ(region->Child(0), flow);
  EXPECT_EQ(region->Child(1), third);
  EXPECT_EQ(third->ChildCount(), 0);
  EXPECT_EQ(third->LineCount(), 1);
  EXPECT_EQ(kept->Box, third);
  EXPECT_EQ(dropped->Box, nullptr);
  EXPECT_EQ(third->FillHeight, 60);
  EXPECT_EQ(third->Height(), 60);
  EXPECT_EQ(flow->LineCount(), 1);
}

TEST_F(BoxesTest, FreedBoxesAndLinesForgetEachOther) {
  TLine* line = Place(flow, 100);
  UnplaceLine(*line);
  EXPECT_EQ(line->Box, nullptr);
  EXPECT_EQ(flow->LineAt(0), nullptr);
  TLine* other = Place(flow, 100);
  block->FreeChildren();
  EXPECT_EQ(other->Box, nullptr);
}

// Hit testing in view units on a page of two columns: the first with two flow boxes of main
// text and a footnote region below, the second with one flow box above a table whose only cell
// is a filler.
TEST_F(BoxesTest, BoxAtPointPrefersTheBoxWhoseAncestorsHoldThePoint) {
  const auto view = [](TBox* box, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    box->ViewRect = {left, top, right, bottom};
  };
  view(page.get(), 0, 0, 600, 800);
  view(block, 0, 100, 600, 700);
  view(column, 0, 0, 300, 600);
  view(region, 0, 0, 300, 400);
  TBox* flowA = flow;
  view(flowA, 50, 0, 250, 100);
  TBox* flowB = region->NewChild(bfFlow, 0);
  view(flowB, 50, 200, 250, 300);
  TBox* notes = column->NewChild(bfStoryRegion, 1);
  view(notes, 0, 450, 300, 550);
  TBox* flowF = notes->NewChild(bfFlow, 1);
  view(flowF, 50, 0, 250, 100);
  TBox* second = block->NewChild(bfColumn, kAnyStory);
  view(second, 300, 0, 600, 600);
  TBox* region2 = second->NewChild(bfStoryRegion, 0);
  view(region2, 0, 0, 300, 600);
  TBox* flowC = region2->NewChild(bfFlow, 0);
  view(flowC, 50, 0, 250, 50);
  TBox* table = region2->NewChild(bfTable, 0);
  view(table, 50, 100, 250, 300);
  TBox* filler = table->NewChild(bfCell | bfFiller | bfStoryRegion, 0);
  view(filler, 0, 0, 200, 200);
  TBox* covered = filler->NewChild(bfFlow, 0);
  view(covered, 0, 0, 200, 200);
  for (TBox* box : {flowA, flowB, flowF, flowC, covered}) Place(box, 100);
  TBox* empty = region->NewChild(bfFlow, 0);  // holds no line: only found as any box
  view(empty, 50, 320, 250, 380);

  struct Case {
    const char* name;
    int32_t x, y;
    TStorySet stories;
    bool anyBox;
    TBox* expected;
  };
  const Case cases[] = {
      {"inside a flow box", 100, 150, 0, false, flowA},
      {"between two: 50 below the upper (plus 1 at the bottom edge), 51 above the lower", 100, 249, 0, false, flowA},
      {"between two: 51 below the upper, 50 above the lower", 100, 250, 0, false, flowB},
      // The footnote box is nearer (102 against 501), but the second column holds the point.
      {"the column that holds the point wins over a nearer box", 350, 650, 0, false, flowC},
      {"a filler cell and its lines are never hit", 400, 300, 0, false, flowC},
      {"inside the footnote box", 100, 600, 0, false, flowF},
      {"other stories are passed over", 100, 600, 1, false, flowB},
      {"any box: the deepest that holds the point", 100, 250, 0, true, region},
      {"any box: an empty flow box", 100, 450, 0, true, empty},
      {"outside the page: the nearest", 700, 900, 0, false, flowF},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxAtPoint(*page, c.x, c.y, c.stories, c.anyBox), c.expected) << c.name;
}

}  // namespace

TEST_F(BoxesTest, AChildListHoldsOneChildInItselfAndKeepsOrderAndOwnershipAsItGrowsAndShrinks) {
  // Flow boxes that hold a line each: a freed box lets go of its line.
  auto make = [this] {
    auto box = std::make_unique<TBox>(region);
    box->Flags = bfFlow;
    Place(box.get(), 100);
    return box;
  };
  const auto freedCount = [this] {
    int count = 0;
    for (const auto& line : lines) count += line->Box == nullptr ? 1 : 0;
    return count;
  };
  TBoxChildren list;
  auto add = [&](size_t at) {
    TBoxPtr box = make();
    TBox* raw = box.get();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(box));
    return raw;
  };
  auto order = [&list] {
    std::vector<TBox*> boxes;
    for (const auto& child : list) boxes.push_back(child.get());
    return boxes;
  };
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.capacity(), 1u);

  TBox* b = add(0);  // in the list itself
  EXPECT_EQ(list.capacity(), 1u);
  EXPECT_EQ(list.front().get(), b);
  TBox* a = add(0);  // the first one moves into a block, behind the new one
  TBox* d = add(2);
  TBox* c = add(2);
  EXPECT_EQ(order(), (std::vector<TBox*>{a, b, c, d}));
  EXPECT_EQ(list.back().get(), d);
  std::vector<TBox*> reversed;
  for (auto it = list.rbegin(); it != list.rend(); ++it) reversed.push_back(it->get());
  EXPECT_EQ(reversed, (std::vector<TBox*>{d, c, b, a}));

  // Erasing frees the erased boxes only and keeps the room, so putting one back cannot fail.
  const size_t room = list.capacity();
  list.erase(list.begin() + 1);
  EXPECT_EQ(freedCount(), 1);
  EXPECT_EQ(order(), (std::vector<TBox*>{a, c, d}));
  list.erase(list.begin() + 1, list.end());
  EXPECT_EQ(freedCount(), 3);
  EXPECT_EQ(order(), (std::vector<TBox*>{a}));
  EXPECT_EQ(list.capacity(), room);
  list.reserve(room);
  EXPECT_EQ(list.capacity(), room);

  // Shrinking frees what lies beyond; growing adds empty slots.
  list.resize(3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].get(), a);
  EXPECT_EQ(list[2], nullptr);
  list.resize(0);
  EXPECT_EQ(freedCount(), 4);
  EXPECT_TRUE(list.empty());

  // Clearing gives the block back; a single child stands in the list again.
  add(0);
  add(1);
  list.clear();
  EXPECT_EQ(freedCount(), 6);
  EXPECT_EQ(list.capacity(), 1u);
  add(0);
  EXPECT_EQ(list.capacity(), 1u);
  list.resize(1);
  list.erase(list.begin());
  EXPECT_EQ(freedCount(), 7);

  // The list frees what it still holds when it goes.
  {
    TBoxChildren held;
    for (int i = 0; i < 3; ++i) held.push_back(make());
  }
  EXPECT_EQ(freedCount(), 10);
  {
    TBoxChildren single;
    single.push_back(make());
  }
  EXPECT_EQ(freedCount(), 11);
  // Every box is freed as the class it was made as (the sanitizer build checks each size).
  TBoxChildren kinds;
  kinds.push_back(std::make_unique<TSectionBlockBox>(region));
  kinds.push_back(std::make_unique<TColumnBox>(region));
  kinds.push_back(std::make_unique<TTableBox>(region));
  kinds.push_back(std::make_unique<TCellBox>(region));
  kinds.push_back(std::make_unique<TPage>(&doc, 1));
  kinds.push_back(std::make_unique<TBox>(region));
  kinds.clear();
  EXPECT_TRUE(kinds.empty());
}
