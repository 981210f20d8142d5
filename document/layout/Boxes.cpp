/*
 * Keeps the tree of boxes that page layout builds: a box owns its children and points to lines it
 * does not own, while each placed line points back to its box. Searches and hit tests run down the
 * tree; growth runs up it, a box asking its parent for height before it takes any itself. Rect
 * holds the layout geometry and ViewRect the one that hit tests and offsets use. A page can also
 * record its whole tree with PushLayoutState, go back to that record with RestoreLayoutState as
 * often as needed, and give it up with one of the drop methods.
 */
#include "document/layout/Boxes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"

namespace {

// Counts every box constructed. A new box may get the address of a freed one, so saved layout
// states compare the serial as well as the pointer.
uint32_t gNextSerial = 0;

// An empty set selects every story, and a box of kAnyStory is in every set. Stories from 8 up have
// no bit and match only the empty set.
bool StoryInSet(uint8_t story, TStorySet stories) {
  return story == kAnyStory || stories == 0 || (story < 8 && (stories & (1u << story)) != 0);
}

}  // namespace

bool FragmentHasRanges(const TCompoundFragment& fragment) {
  for (int32_t i = 0; i < fragment.Count(); ++i)
    if (ComparePositions(fragment.GetRange(i)->Start, fragment.GetRange(i)->End) < 0) return true;
  return false;
}

// The slot is set to null and not removed, because the other lines of the box find their own slots
// by IndexInBox. Code that walks Lines must therefore skip null entries. The slot is cleared only
// if it still holds this very line.
void UnplaceLine(TLine& line) {
  TBox* box = line.Box.Raw();  // also a box on a page set aside: its slot is let go
  line.Box = nullptr;
  if (!box) return;
  TLinePointers& lines = box->Lines;
  if (line.IndexInBox >= 0 && line.IndexInBox < static_cast<int32_t>(lines.size()) &&
      lines[static_cast<size_t>(line.IndexInBox)] == &line)
    lines.Set(static_cast<size_t>(line.IndexInBox), nullptr);
}

// ---- TBoxChildren --------------------------------------------------------------------------------

TBoxChildren::~TBoxChildren() {
  // Inline, FSingle is a constructed pointer even when the size is 0; on the heap, only the first
  // FSize slots of the block are constructed. Every method here has to keep to this, or a slot is
  // destroyed twice or assigned to before it exists.
  if (Inline()) {
    FSingle.~value_type();
    return;
  }
  for (uint32_t i = 0; i < FSize; ++i) FMany[i].~value_type();
  ::operator delete(FMany);
}

void TBoxChildren::Grow(size_t count) {
  // Doubling keeps repeated insertion cheap: the capacity goes 1, 2, 4, 8 unless more is asked for
  // at once.
  const size_t capacity = std::max({count, static_cast<size_t>(FCapacity) * 2, size_t{2}});
  if (capacity > UINT32_MAX) throw std::bad_alloc();
  auto* block = static_cast<value_type*>(::operator new(capacity * sizeof(value_type)));
  value_type* old = Slots();
  for (uint32_t i = 0; i < FSize; ++i) new (&block[i]) value_type(std::move(old[i]));
  if (Inline()) {
    FSingle.~value_type();
  } else {
    for (uint32_t i = 0; i < FSize; ++i) old[i].~value_type();
    ::operator delete(old);
  }
  FMany = block;
  FCapacity = static_cast<uint32_t>(capacity);
}

void TBoxChildren::reserve(size_t count) {
  if (count > FCapacity) Grow(count);
}

TBoxChildren::iterator TBoxChildren::insert(const_iterator at, value_type&& child) {
  // The position is turned into an index first, since Grow moves the slots and leaves the iterator
  // pointing into the old block.
  const size_t index = static_cast<size_t>(at - begin());
  if (FSize == FCapacity) Grow(FSize + size_t{1});
  value_type* slots = Slots();
  // Still inline after the capacity check means the list was empty, so the child simply goes into
  // the one slot.
  if (Inline()) {
    slots[0] = std::move(child);
    FSize = 1;
    return slots;
  }
  // An empty slot is constructed behind the last one so that the shift has something to assign to.
  // Inserting at 1 into three children moves 2 to 3 and 1 to 2, then fills slot 1.
  new (&slots[FSize]) value_type();
  ++FSize;
  std::move_backward(slots + index, slots + FSize - 1, slots + FSize);
  slots[index] = std::move(child);
  return slots + index;
}

TBoxChildren::iterator TBoxChildren::erase(const_iterator first, const_iterator last) {
  value_type* slots = Slots();
  const size_t from = static_cast<size_t>(first - slots);
  const size_t count = static_cast<size_t>(last - first);
  if (count == 0) return slots + from;
  // Assigning over an erased slot frees the box it owned; the slots left over at the end are then
  // emptied or destroyed. The inline slot is only reset, because it has to stay constructed. The
  // capacity does not shrink.
  std::move(slots + from + count, slots + FSize, slots + from);
  for (size_t i = FSize - count; i < FSize; ++i) {
    if (Inline())
      slots[i].reset();
    else
      slots[i].~value_type();
  }
  FSize = static_cast<uint32_t>(FSize - count);
  return slots + from;
}

void TBoxChildren::resize(size_t count) {
  if (count < FSize) {
    erase(begin() + count, end());
    return;
  }
  if (count == FSize) return;
  reserve(count);
  value_type* slots = Slots();
  // New entries are null pointers. Growing the inline list from 0 to 1 needs no construction, as
  // its slot exists already.
  if (!Inline())
    for (size_t i = FSize; i < count; ++i) new (&slots[i]) value_type();
  FSize = static_cast<uint32_t>(count);
}

// Unlike erase, this gives the heap block back and returns the list to its inline state, with
// FSingle constructed anew.
void TBoxChildren::clear() {
  if (Inline()) {
    FSingle.reset();
  } else {
    for (uint32_t i = 0; i < FSize; ++i) FMany[i].~value_type();
    ::operator delete(FMany);
    new (&FSingle) value_type();
    FCapacity = 1;
  }
  FSize = 0;
}

// ---- TBox ---------------------------------------------------------------------------------------

void TBoxDeleter::operator()(TBox* box) const {
  // The Class tag decides the type a box is deleted as, so it must match the type that was
  // constructed. There is no default: a new box class needs its own case here, or its boxes are
  // not freed.
  switch (box->Class) {
    case bcSectionBlock: delete static_cast<TSectionBlockBox*>(box); break;
    case bcColumn: delete static_cast<TColumnBox*>(box); break;
    case bcTable: delete static_cast<TTableBox*>(box); break;
    case bcCell: delete static_cast<TCellBox*>(box); break;
    case bcPage: delete static_cast<TPage*>(box); break;
    case bcBox: delete box; break;
  }
}

// The page is taken over from the parent; a page has none and sets itself in its own constructor.
TBox::TBox(TBox* parent, TBoxClass boxClass) : Class(boxClass), Serial(++gNextSerial) {
  Parent = parent;
  if (parent) Page = parent->Page;
}

TBox::~TBox() {
  // A line that has since been placed in another box keeps its pointer; only those still pointing
  // here are cleared.
  for (TLine* line : Lines)
    if (line && line->Box.Raw() == this) line->Box = nullptr;
}

TTableBox::~TTableBox() {
  if (ShownAsCurrent && Doc()) Doc()->TableBoxFreed(this);
}

TBox* TBox::Child(int32_t i) const {
  return i >= 0 && i < ChildCount() ? Children[static_cast<size_t>(i)].get() : nullptr;
}

int32_t TBox::IndexOfChild(const TBox* child) const {
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (Children[static_cast<size_t>(i)].get() == child) return i;
  return -1;
}

TLine* TBox::LineAt(int32_t i) const {
  return i >= 0 && i < LineCount() ? Lines[static_cast<size_t>(i)] : nullptr;
}

bool TBox::IsHeaderFooterBox() const { return Page && (this == Page->HeaderBox || this == Page->FooterBox); }

TBox* TBox::AddChild(TBoxPtr child) { return InsertChild(ChildCount(), std::move(child)); }

// Takes ownership and returns the plain pointer, which is read before the move. An index out of
// range is clamped to the start or the end. Only the child itself gets the parent's page: boxes it
// already holds keep theirs.
TBox* TBox::InsertChild(int32_t index, TBoxPtr child) {
  TBox* result = child.get();
  result->Parent = this;
  result->Page = Page;
  index = std::clamp(index, 0, ChildCount());
  Children.insert(Children.begin() + index, std::move(child));
  return result;
}

TBox* TBox::NewChild(uint16_t flags, uint8_t story) {
  TBoxPtr box;
  // The first flag that matches decides the class, so with several set a cell goes before a table,
  // a table before a column and a column before a section block.
  if (flags & bfCell)
    box = std::make_unique<TCellBox>(this);
  else if (flags & bfTable)
    box = std::make_unique<TTableBox>(this);
  else if (flags & bfColumn)
    box = std::make_unique<TColumnBox>(this);
  else if (flags & bfSectionBlock)
    box = std::make_unique<TSectionBlockBox>(this);
  else
    box = std::make_unique<TBox>(this);
  box->Flags = flags;
  box->Story = story;
  box->Rect.Right = Width();
  box->Insets.Left = Insets.Left;
  box->Insets.Right = Insets.Right;
  // New boxes stand below what the parent holds so far.
  const TBox* last = LastChild();
  // The new box has no height yet: if the last child ends at 500, both top and bottom are 500, and
  // GrowBox later moves the bottom.
  box->Rect.Top = box->Rect.Bottom = last ? last->Rect.Bottom : Insets.Top;
  return AddChild(std::move(box));
}

void TBox::FreeChildren() { Children.clear(); }

void TBox::RemoveChild(TBox* child) {
  const int32_t i = IndexOfChild(child);
  if (i >= 0) Children.erase(Children.begin() + i);
}

void TBox::Offset(int32_t dx, int32_t dy) {
  Rect.Left += dx;
  Rect.Right += dx;
  Rect.Top += dy;
  Rect.Bottom += dy;
}

// ---- walks --------------------------------------------------------------------------------------

bool TBox::IsEmpty() const {
  for (const TLine* line : Lines)
    if (line) return false;
  for (const auto& child : Children)
    if (!child->IsEmpty()) return false;
  return true;
}

TColumnBox* TBox::NearestColumn() {
  for (TBox* box = this; box; box = box->Parent)
    if (box->Flags & bfColumn) return static_cast<TColumnBox*>(box);
  return nullptr;
}

TBox* TBox::EnclosingColumnBox() {
  for (TBox* box = this; box; box = box->Parent) {
    if (box->Flags & bfColumn) return box;
    // A story region that is neither table nor cell stands in for the column only if no column
    // lies above it. A region inside a column is passed over and the walk goes on to that column.
    if ((box->Flags & (bfStoryRegion | bfTable | bfCell)) == bfStoryRegion && !box->NearestColumn()) return box;
  }
  return nullptr;
}

TBox* TBox::EnclosingCell() {
  for (TBox* box = this; box; box = box->Parent)
    if (box->Flags & bfCell) return box;
  return nullptr;
}

TBox* TBox::EnclosingTable() {
  for (TBox* box = this; box; box = box->Parent)
    if (box->Flags & bfTable) return box;
  return nullptr;
}

bool TBox::IsDescendantOf(const TBox* ancestor) const {
  for (const TBox* box = Parent; box; box = box->Parent)
    if (box == ancestor) return true;
  return false;
}

// A box's own lines come before those of its children; LastLine mirrors this by asking the
// children from the back before its own lines. CollectLines uses the same order.
TLine* TBox::FirstLine(TStorySet stories) const {
  if ((Flags & bfFlow) && StoryInSet(Story, stories))
    for (TLine* line : Lines)
      if (line) return line;
  for (const auto& child : Children)
    if (TLine* line = child->FirstLine(stories)) return line;
  return nullptr;
}

TLine* TBox::LastLine(TStorySet stories) const {
  for (auto it = Children.rbegin(); it != Children.rend(); ++it)
    if (TLine* line = (*it)->LastLine(stories)) return line;
  if ((Flags & bfFlow) && StoryInSet(Story, stories))
    for (size_t i = Lines.size(); i > 0; --i)
      if (TLine* line = Lines[i - 1]) return line;
  return nullptr;
}

namespace {

void CollectInto(const TBox& box, TStorySet stories, std::vector<TLine*>& out) {
  if ((box.Flags & bfFlow) && StoryInSet(box.Story, stories))
    for (TLine* line : box.Lines)
      if (line) out.push_back(line);
  for (const auto& child : box.Children) CollectInto(*child, stories, out);
}

int32_t CountInto(const TBox& box, TStorySet stories) {
  int32_t count = 0;
  // Here an empty set selects only boxes of kAnyStory, whereas StoryInSet takes it as every story.
  const bool selected = box.Story == kAnyStory || (box.Story < 8 && (stories & (1u << box.Story)) != 0);
  if ((box.Flags & bfFlow) && selected)
    for (const TLine* line : box.Lines)
      if (line) ++count;
  for (const auto& child : box.Children) count += CountInto(*child, stories);
  return count;
}

// Depth-first: counts the lines before target; true when found.
bool OrdinalInto(const TBox& box, const TLine& target, bool headers, int32_t& count) {
  // Lines of headers and footers are numbered apart from all others. Boxes of kAnyStory belong to
  // both counts and are always entered, since either kind may lie below them.
  const bool walk = box.Story == kAnyStory || (box.Story == stHeadersFooters) == headers;
  if (walk && (box.Flags & bfFlow)) {
    for (const TLine* line : box.Lines) {
      if (line == &target) return true;
      if (line) ++count;
    }
  }
  for (const auto& child : box.Children) {
    if (child->Story != kAnyStory && (child->Story == stHeadersFooters) != headers) continue;
    if (OrdinalInto(*child, target, headers, count)) return true;
  }
  return false;
}

}  // namespace

std::vector<TLine*> TBox::CollectLines(TStorySet stories) const {
  std::vector<TLine*> lines;
  CollectInto(*this, stories, lines);
  return lines;
}

int32_t TBox::CountLines(TStorySet stories) const { return CountInto(*this, stories); }

// Gives the number of lines of the same kind before this one. For a line that is not in the tree
// the walk runs to its end, and the result is the count of all lines walked.
int32_t BoxTreeOrdinal(const TBox& tree, const TLine& line) {
  const bool headers = line.Box && line.Box->Story == stHeadersFooters;
  int32_t count = 0;
  OrdinalInto(tree, line, headers, count);
  return count;
}

// Tells whether nothing stands above this empty box in its column. An earlier section block on the
// same level rules it out, and so does any sibling on the way up to the column, except for cells,
// which are judged by their position.
bool TBox::IsAtColumnTop() const {
  if (!IsEmpty()) return false;
  TBox* self = const_cast<TBox*>(this);
  TBox* column = self->EnclosingColumnBox();
  if (column && (column->Flags & bfColumn) && column->Parent && column->Parent->Parent) {
    const TBox* block = column->Parent;
    for (const auto& sibling : block->Parent->Children) {
      if (sibling.get() == block) break;
      if (sibling->Flags & bfSectionBlock) return false;
    }
  }
  for (const TBox* box = this; box && box != column; box = box->Parent) {
    const TBox* parent = box->Parent;
    if (!parent) break;
    if (box->Flags & bfCell) {
      // Cells of one row stand side by side and do not matter to each other; only a cell that
      // starts higher does. With tops of 0, 0 and 300, the first two pass this test and the third
      // fails.
      for (const auto& sibling : parent->Children)
        if (sibling.get() != box && (sibling->Flags & bfCell) && sibling->Rect.Top < box->Rect.Top) return false;
    } else if (parent->ChildCount() != 1) {
      return false;
    }
  }
  return true;
}

// ---- geometry -----------------------------------------------------------------------------------

void TBox::StackTop() {
  int32_t y = Insets.Top;
  for (auto& child : Children) {
    const int32_t h = child->Height();
    child->Rect.Top = y;
    child->Rect.Bottom = y + h;
    y += h;
  }
}

void TBox::StackBottom() {
  // Works up from the bottom inset, so content taller than the box sticks out at the top.
  int32_t y = Height() - Insets.Bottom;
  for (auto it = Children.rbegin(); it != Children.rend(); ++it) {
    const int32_t h = (*it)->Height();
    (*it)->Rect.Bottom = y;
    (*it)->Rect.Top = y - h;
    y -= h;
  }
}

void TBox::StackCentre() {
  int32_t total = 0;
  for (auto& child : Children) total += child->Height();
  // May be negative, and then the content sticks out evenly at both ends. With height 1000 and
  // insets of 100, children of 300 leave 500 free and start at 350; children of 1000 give -200 and
  // start at 0.
  const int32_t free = Height() - Insets.Top - Insets.Bottom - total;
  int32_t y = Insets.Top + free / 2;
  for (auto& child : Children) {
    const int32_t h = child->Height();
    child->Rect.Top = y;
    child->Rect.Bottom = y + h;
    y += h;
  }
}

int32_t TBox::ContentWidth(int32_t par) const {
  // Outside page layout, ordinary text takes its width from the draft area or from the page
  // settings of its section, not from the box. Table paragraphs keep to the width of their cell in
  // every view.
  if (Doc() && Doc()->ViewMode() != vmPageLayout && !Doc()->IsTablePar(par)) {
    if (Doc()->ViewMode() == vmDraft2) {
      int32_t offset = 0, width = 0;
      Doc()->GetDraftLineArea(offset, width);
      return width;
    }
    const TSection* section = Doc()->PageSectionOfPar(par);
    if (section) return section->Page.Width - section->Page.Left - section->Page.Right;
  }
  return Width() - Insets.Left - Insets.Right;
}

// Returns the column's region for the story and creates it at the first request. Without an
// enclosing column the box itself takes that part. Tables and cells are left out because they may
// carry the region flag too.
TBox* TBox::StoryBox(uint8_t story) {
  TBox* column = EnclosingColumnBox();
  if (!column) column = this;
  for (auto& child : column->Children)
    if ((child->Flags & bfStoryRegion) && !(child->Flags & (bfTable | bfCell)) && child->Story == story)
      return child.get();
  TBox* region = column->NewChild(bfStoryRegion, story);
  region->Insets.Left = column->Insets.Left;
  region->Insets.Right = column->Insets.Right;
  return region;
}

// Adds to the x and y passed in, so the caller sets them to 0 or to a point in this box. The
// ancestor's own position is not added; with a null ancestor the sum includes the page's position
// as well.
void TBox::OffsetToAncestor(int32_t& x, int32_t& y, const TBox* ancestor) const {
  for (const TBox* box = this; box && box != ancestor; box = box->Parent) {
    x += box->ViewRect.Left;
    y += box->ViewRect.Top;
  }
}

void TBox::OffsetToRoot(int32_t& x, int32_t& y) const { OffsetToAncestor(x, y, Page); }

void TBox::PointToDoc(int32_t& x, int32_t& y) const { OffsetToAncestor(x, y, nullptr); }

// ---- growing ------------------------------------------------------------------------------------

namespace {

// What the parent's height must cover of its content, from its top edge to the bottom of its
// content area: its insets and the content the child's height counts in (a table's: the
// child's bottom and a shared bottom border; a column's, a story region's and a page's: all
// children stacked; any other box's: the child alone, its children standing side by side).
int64_t HeightToCover(const TBox& parent, const TBox& child, const TDoc* doc) {
  int64_t content = 0;
  if (parent.Flags & bfTable) {
    // Cells are placed side by side and in rows, so the table has to reach down to this cell's
    // bottom; a sum of heights would be wrong.
    content = child.Rect.Bottom;
    if (child.IsOrdinaryCell() && doc && doc->ViewMode() == vmPageLayout) {
      const auto& cell = static_cast<const TCellBox&>(child);
      if (cell.Cell) content += cell.Cell->Borders[3].SharedSpace / 2;
    }
  } else if ((parent.Flags & (bfColumn | bfStoryRegion)) || !parent.Parent) {
    for (const auto& c : parent.Children) content += c->Height();
  } else {
    content = child.Height();
  }
  // With the parent's top added, the result is a coordinate that can be compared directly with the
  // parent's Rect.Bottom.
  return content + parent.Rect.Top + parent.Insets.Top + parent.Insets.Bottom;
}

// A cell of a row of set height: its growth does not follow its content alone.
bool HasRowHeight(const TBox& box) {
  if (!box.IsOrdinaryCell()) return false;
  const auto& cell = static_cast<const TCellBox&>(box);
  return cell.Row && cell.Row->RowHeight != 0;
}

}  // namespace

// Makes a child higher, first growing its ancestors where they lack room. Without force it is all
// or nothing: no box changes until every box above has agreed. With force the child takes what it
// can get, and granted tells how much that was.
bool GrowBox(TBox* parent, TBox* child, int32_t amount, bool force, int32_t& granted) {
  granted = 0;
  if (!child) return false;
  const TDoc* doc = child->Doc();
  int32_t grant = amount;
  if (static_cast<int64_t>(child->Height()) + amount > child->HeightLimit) {
    if (!force) return false;
    grant = std::max(0, child->HeightLimit - child->Height());
    if (grant <= 0) return false;
  }
  if (!parent) return false;

  // What the parent lacks once the child has grown. A column from 0 to 250 without insets, whose
  // only child is 200 high and wants 100 more, lacks 100 + 200 - 250 = 50. A result of 0 or less
  // means that it has room enough.
  int64_t need = grant + HeightToCover(*parent, *child, doc) - parent->Rect.Bottom;
  // The set row height counts when the first content arrives, while the cell is still empty. A
  // minimum height raises the need to at least that height. An exact height is reached in one
  // step: with -400 and a cell of height 0 the need is 400, and for later content it is 0, so the
  // cell stays as it is and the content may run past it.
  if (HasRowHeight(*parent)) {
    const auto* cell = static_cast<const TCellBox*>(parent);
    const bool empty = cell->IsEmpty();
    if (cell->Row->RowHeight > 0) {
      if (empty) need = std::max<int64_t>(need, cell->Row->RowHeight - cell->Height());
    } else {
      need = empty ? -static_cast<int64_t>(cell->Row->RowHeight) - cell->Height() : 0;
    }
  }
  int32_t got = 0;
  if (need > 0) {
    const int32_t ask = static_cast<int32_t>(std::min<int64_t>(need, kNoHeightLimit));
    // The topmost box has no parent to ask, so its height is fixed and growth ends there.
    const bool ok = parent->Parent && GrowBox(parent->Parent, parent, ask, force, got);
    if (!ok) {
      if (!force) return false;
      got = 0;
    }
  }
  // Only the part that the parent could not provide is taken off. If 100 was wanted, 50 was
  // lacking and 30 came from above, the shortfall is 20 and the child grows by 80.
  const int64_t shortfall = std::max<int64_t>(0, need - got);
  grant = static_cast<int32_t>(std::max<int64_t>(0, grant - shortfall));
  child->Rect.Bottom += grant;
  granted = grant;
  return force || grant == amount;
}

namespace {

// Works out without changing anything how far GrowBox could go: at most the child's own limit, and
// at most the parent's free height plus what the parent could gain from above. With 500 to its
// limit, 100 free and 250 above, the room is 350. In a cell of set row height the answer is 0.
int64_t RoomToGrow(const TBox& parent, const TBox& child, const TDoc* doc) {
  const int64_t own = static_cast<int64_t>(child.HeightLimit) - child.Height();
  if (own <= 0 || HasRowHeight(parent)) return 0;
  // Up to its free height the parent need not grow; beyond it, it grows by the rest.
  const int64_t free = parent.Rect.Bottom - HeightToCover(parent, child, doc);
  if (free >= own) return own;
  const int64_t above = parent.Parent ? RoomToGrow(*parent.Parent, parent, doc) : 0;
  return std::max<int64_t>(0, std::min(own, free + above));
}

}  // namespace

int32_t GrowthRoom(const TBox* parent, const TBox* child) {
  if (!child || !parent) return 0;
  return static_cast<int32_t>(std::min<int64_t>(RoomToGrow(*parent, *child, child->Doc()), kNoHeightLimit / 2));
}

// ---- hit testing --------------------------------------------------------------------------------

namespace {

struct THit {
  TBox* Box = nullptr;
  int32_t ContainingDepth = -1;  // depth of the deepest box on its chain that contains the point
  int32_t Sum = 0;
  bool Inside = false;
};

// The upper end is outside the range: for 0 to 100, the value 100 is at distance 1 and 99 at
// distance 0.
int32_t Distance(int32_t v, int32_t low, int32_t high) {
  if (v < low) return low - v;
  if (v >= high) return v - high + 1;
  return 0;
}

// The point is relative to the box. Fillers and boxes of stories not asked for are skipped with
// all they contain. Unless anyBox is set, only flow boxes with lines can be the result, but the
// others still pass on how deep the point was contained.
void HitWalk(TBox& box, int32_t x, int32_t y, int32_t depth, int32_t containingDepth, TStorySet stories,
             bool anyBox, THit& best) {
  if (box.Flags & bfFiller) return;
  if (stories != 0 && box.Story != kAnyStory && !(box.Story < 8 && (stories & (1u << box.Story)))) return;
  const int32_t w = box.ViewRect.Width();
  const int32_t h = box.ViewRect.Height();
  const int32_t distanceX = Distance(x, 0, w);
  const int32_t distanceY = Distance(y, 0, h);
  const bool inside = distanceX == 0 && distanceY == 0;
  if (inside) containingDepth = depth;
  const bool holdsLines = (box.Flags & bfFlow) && box.LineCount() > 0;
  if (holdsLines || anyBox) {
    const int32_t sum = distanceX + distanceY;
    // A box that contains the point always takes over, so of overlapping boxes the last one
    // visited wins. Otherwise the deeper containing chain goes first, then the smaller distance,
    // and on a tie the later box.
    bool take = !best.Box || inside || containingDepth > best.ContainingDepth ||
                (containingDepth == best.ContainingDepth && sum <= best.Sum);
    // Once a box containing the point is found, one beside the point replaces it only if its chain
    // contains the point at a deeper level.
    if (best.Inside && !inside && containingDepth <= best.ContainingDepth) take = false;
    if (take) {
      best.Box = &box;
      best.ContainingDepth = containingDepth;
      best.Sum = sum;
      best.Inside = inside;
    }
  }
  for (auto& child : box.Children)
    HitWalk(*child, x - child->ViewRect.Left, y - child->ViewRect.Top, depth + 1, containingDepth, stories, anyBox,
            best);
}

}  // namespace

// The page itself is never the result. A point outside every box still gives the nearest
// candidate; null means there was none.
TBox* BoxAtPoint(TPage& page, int32_t x, int32_t y, TStorySet stories, bool anyBox) {
  THit best;
  for (auto& child : page.Children)
    HitWalk(*child, x - child->ViewRect.Left, y - child->ViewRect.Top, 1, 0, stories, anyBox, best);
  return best.Box;
}

// ---- table and cell boxes -----------------------------------------------------------------------

void TTableBox::UpdateCellBounds() {
  bool any = false;
  TBoxRect bounds;
  for (const auto& child : Children) {
    if (!child->IsOrdinaryCell()) continue;
    // The first cell is taken as it is. Starting from the default rectangle would draw its edges
    // into the bounds. Row-end boxes do not count.
    if (!any) {
      bounds = child->Rect;
      any = true;
      continue;
    }
    bounds.Left = std::min(bounds.Left, child->Rect.Left);
    bounds.Top = std::min(bounds.Top, child->Rect.Top);
    bounds.Right = std::max(bounds.Right, child->Rect.Right);
    bounds.Bottom = std::max(bounds.Bottom, child->Rect.Bottom);
  }
  CellBounds = bounds;
}

void TCellBox::GetBoundaries(int32_t& left, int32_t& right) const {
  if ((Flags & bfRowEnd) || !Row || CellIndex < 0 || CellIndex >= Row->UsedCells()) {
    left = right = kNoCellExtent;
    return;
  }
  left = Row->CellLeft(CellIndex);
  right = Row->Cells[CellIndex].RightBoundary;
}

// Centre and bottom are measured from the cell's present height, so this has to run again whenever
// that height changes.
void TCellBox::AlignContent() {
  if (Children.empty()) return;
  switch (Cell ? Cell->VerticalAlignment : 0) {
    case 1: StackCentre(); break;
    case 2: StackBottom(); break;
    default: StackTop(); break;
  }
}

// ---- pages --------------------------------------------------------------------------------------

TPage::TPage(TDoc* doc, int32_t index) : TBox(nullptr, bcPage), PageDoc(doc), Index(index) {
  Page = this;
  PendingFootnotes.SetCount(0);
  PendingEndnotes.SetCount(0);
}

TPage::~TPage() {
  FSaved.reset();
  // The boxes go first, while the page's own fields are still whole.
  FreeChildren();
}

TSection* TPage::GetSection() const {
  // The first line placed on the page in stories 0 to 2 decides; the stored section serves only
  // while there is no such line.
  const TLine* line = FirstLine(0x07);
  if (line && line->Par && Doc()) return Doc()->SectionOfPar(line->Par->Index);
  return Section;
}

bool TPage::NotesPending() const { return FragmentHasRanges(PendingFootnotes) || FragmentHasRanges(PendingEndnotes); }

namespace {

// What TCompoundFragment::Assign does for another fragment, without asking what the source is:
// saved layout states copy the pending notes at every mark.
void CopyFragment(TCompoundFragment& to, const TCompoundFragment& from) {
  to.TMemory::Assign(from);
  to.ColumnBlock = from.ColumnBlock;
}

// The boxes of a tree depth first, each before its children, children in order.
template <typename Visit>
void WalkDepthFirst(TBox& box, Visit& visit) {
  visit(box);
  for (auto& child : box.Children) WalkDepthFirst(*child, visit);
}

}  // namespace

// Records each box's geometry and number of line slots, but not the lines themselves. Going back
// can thus drop lines added later, but cannot bring back lines or boxes removed since.
void TPage::PushLayoutState() {
  if (!FSaved) FSaved = std::make_unique<TSavedStates>();
  std::unique_ptr<TSavedState> state;
  if (FSaved->Spare.empty()) {
    state = std::make_unique<TSavedState>();
  } else {
    state = std::move(FSaved->Spare.back());
    FSaved->Spare.pop_back();
    // A spare state keeps the memory of its vector, so repeated saving seldom has to allocate.
    state->Boxes.clear();
  }
  auto record = [&state](TBox& box) {
    state->Boxes.push_back({&box, box.Serial, box.LineCount(), box.Rect, box.Insets, box.FillHeight});
  };
  WalkDepthFirst(*this, record);
  state->NextFootnote = NextFootnote;
  state->NextEndnote = NextEndnote;
  CopyFragment(state->Footnotes, PendingFootnotes);
  CopyFragment(state->Endnotes, PendingEndnotes);
  FSaved->Stack.push_back(std::move(state));
}

// Goes back to the newest state but leaves it on the stack, so the same state can be restored
// again until it is dropped.
void TPage::RestoreLayoutState() {
  if (LayoutStateDepth() == 0) return;
  const TSavedState& state = *FSaved->Stack.back();
  // Boxes keep their order among each other, so the tree is walked in the order it was
  // recorded in and each box is looked for from where the last one was found: records passed
  // over are boxes freed since, a box without a record is newer and goes.
  size_t next = 0;
  auto find = [&state, &next](const TBox* box) -> const TSavedBox* {
    for (size_t i = next; i < state.Boxes.size(); ++i)
      if (state.Boxes[i].Box == box && state.Boxes[i].Serial == box->Serial) {
        // The search moves on only when a box is found; a box without a record leaves it where it
        // was, so the next older box is still found.
        next = i + 1;
        return &state.Boxes[i];
      }
    return nullptr;
  };
  auto restore = [&find](const auto& self, TBox& box, const TSavedBox& saved) -> void {
    if (box.LineCount() > saved.LineCount) {
      // Lines added since the record lose their pointer to this box before their slots are cut
      // off; they would otherwise count as placed.
      for (int32_t i = saved.LineCount; i < box.LineCount(); ++i)
        if (TLine* line = box.Lines[static_cast<size_t>(i)]; line && line->Box.Raw() == &box) line->Box = nullptr;
      box.Lines.resize(static_cast<size_t>(saved.LineCount));
    }
    box.Rect = saved.Rect;
    box.Insets = saved.Insets;
    box.FillHeight = saved.FillHeight;
    auto& children = box.Children;
    size_t kept = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      const TSavedBox* child = find(children[i].get());
      if (!child) continue;  // freed below, after the walk of the kept ones
      // Kept boxes move forward and newer ones collect at the end. If A and B were recorded and
      // the children are now A, N, B, then N has no record, B changes places with N, and the
      // resize to 2 frees N.
      if (kept != i) std::swap(children[kept], children[i]);
      // A child's subtree has to be restored before its next sibling is looked for, because the
      // records are in depth-first order.
      self(self, *children[kept], *child);
      ++kept;
    }
    children.resize(kept);
  };
  const TSavedBox* root = find(this);
  if (root) restore(restore, *this, *root);
  // The pointers are only compared with the children here, so this works even if the box was freed
  // just before.
  if (HeaderBox && IndexOfChild(HeaderBox) < 0) HeaderBox = nullptr;
  if (FooterBox && IndexOfChild(FooterBox) < 0) FooterBox = nullptr;
  NextFootnote = state.NextFootnote;
  NextEndnote = state.NextEndnote;
  CopyFragment(PendingFootnotes, state.Footnotes);
  CopyFragment(PendingEndnotes, state.Endnotes);
}

void TPage::DropLastLayoutState() {
  if (LayoutStateDepth() == 0) return;
  FSaved->Spare.push_back(std::move(FSaved->Stack.back()));
  FSaved->Stack.pop_back();
}

void TPage::PassSpareLayoutStates(TPage& next) {
  // Passing the states to the same page would append to the list while it is being walked.
  if (&next == this) return;
  if (!FSaved) return;
  if (!FSaved->Spare.empty()) {
    if (!next.FSaved) next.FSaved = std::make_unique<TSavedStates>();
    for (auto& state : FSaved->Spare) next.FSaved->Spare.push_back(std::move(state));
  }
  // States still on the stack belong to this page's boxes and stay; with none left, the whole
  // holder is freed.
  if (FSaved->Stack.empty()) {
    FSaved.reset();
    return;
  }
  FSaved->Spare.clear();
  FSaved->Spare.shrink_to_fit();
}

// Drops a state at any depth, counted from the oldest as 0. Those above it move down by one: of 0,
// 1 and 2, dropping 1 turns 2 into 1, so depths noted by a caller have to be adjusted.
void TPage::DropLayoutState(int32_t depth) {
  if (depth < 0 || depth >= LayoutStateDepth()) return;
  FSaved->Spare.push_back(std::move(FSaved->Stack[static_cast<size_t>(depth)]));
  FSaved->Stack.erase(FSaved->Stack.begin() + depth);
}


