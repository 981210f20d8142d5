#pragma once
// The box tree of a laid-out document. A document's pages are a list of TPage, and each page
// is a tree of rectangular boxes:
//
//   page
//   ├── header box                  (story region, story 3)
//   ├── section block ...           (one section's part of the page; several after continuous breaks)
//   │   └── column ...              (side by side)
//   │       ├── main-text region    (story region, story 0)
//   │       │   ├── flow box        (holds lines)
//   │       │   └── table box       (TTableBox)
//   │       │       └── cell box    (TCellBox; row-end and filler cells are cell boxes too)
//   │       │           └── flow box
//   │       ├── footnote region     (story 1)
//   │       └── endnote region      (story 2)
//   └── footer box                  (story region, story 3)
//
// All geometry is in twips relative to the parent's origin; every box also keeps its rectangle
// in view units, which painting computes (its insets in view units are converted where used). Boxes start with zero height and grow downwards
// while content arrives (GrowBox), as far as their ancestors allow.
//
// A box owns its children. Lines belong to their paragraphs: a flow box only refers to them,
// and each placed line refers back to its box, its index in the box's line list and its top
// (twips) within the box. A line that is freed clears its slot, so a line list may hold nulls.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "document/CompoundFragment.h"
#include "document/LineList.h"
#include "document/Positions.h"

class TBox;
class TColumnBox;
class TDoc;
class TLine;
class TPage;
class TSection;
class TField;
class TTableRow;
struct TTableCell;

inline constexpr int32_t kNoHeightLimit = 2147483647;
inline constexpr uint8_t kAnyStory = 255;

// Box kinds and states (bits of TBox::Flags).
enum TBoxFlag : uint16_t {
  bfSectionBlock = 0x01,  // one section's part of a page
  bfColumn = 0x02,        // a column of a section block
  bfStoryRegion = 0x04,   // one story in a column, a header or footer box; cell boxes carry it too
  bfFlow = 0x08,          // holds lines
  bfTable = 0x10,         // TTableBox
  bfCell = 0x20,          // TCellBox
  bfCellComplete = 0x40,  // the cell's last paragraph ended in this box
  bfRowEnd = 0x80,        // the cell box that holds a row's row-end mark
  bfFiller = 0x100,       // holds the paragraphs of a cell a vertical merge covers; never painted
};

// A set of stories for the line walks: bit n selects story n; 0 selects all (except where a
// walk says otherwise).
using TStorySet = uint8_t;

struct TBoxRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

// The class a box is made as. Boxes have no virtual functions (none carries a table pointer):
// a box owned through a TBoxPtr is freed as the class it was made as.
enum TBoxClass : uint8_t { bcBox, bcSectionBlock, bcColumn, bcTable, bcCell, bcPage };

struct TBoxDeleter {
  TBoxDeleter() = default;
  // Boxes made by std::make_unique of any box class pass into a TBoxPtr.
  template <typename T>
  TBoxDeleter(const std::default_delete<T>&) {}  // NOLINT(google-explicit-constructor)
  void operator()(TBox* box) const;
};
using TBoxPtr = std::unique_ptr<TBox, TBoxDeleter>;

// A box's children: a list of owned boxes shaped like a vector (iterators are pointers to the
// owning slots and stay put while no room is made), which holds a single child in itself and
// takes a block of its own only for a second one. Most boxes have one child or none. Erasing
// keeps the room; clear gives it back.
class TBoxChildren {
public:
  using value_type = TBoxPtr;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  TBoxChildren() : FSingle() {}
  ~TBoxChildren();
  TBoxChildren(const TBoxChildren&) = delete;
  TBoxChildren& operator=(const TBoxChildren&) = delete;

  iterator begin() { return Slots(); }
  iterator end() { return Slots() + FSize; }
  const_iterator begin() const { return Slots(); }
  const_iterator end() const { return Slots() + FSize; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  size_t size() const { return FSize; }
  size_t capacity() const { return FCapacity; }
  bool empty() const { return FSize == 0; }
  value_type& operator[](size_t i) { return Slots()[i]; }
  const value_type& operator[](size_t i) const { return Slots()[i]; }
  value_type& front() { return Slots()[0]; }
  const value_type& front() const { return Slots()[0]; }
  value_type& back() { return Slots()[FSize - 1]; }
  const value_type& back() const { return Slots()[FSize - 1]; }

  // Room for count children in all (throws std::bad_alloc, leaving the list as it was).
  void reserve(size_t count);
  void push_back(value_type&& child) { insert(end(), std::move(child)); }
  iterator insert(const_iterator at, value_type&& child);
  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last);
  // Shrinks to count (freeing the boxes beyond it) or grows with empty slots.
  void resize(size_t count);
  void clear();

private:
  bool Inline() const { return FCapacity <= 1; }
  value_type* Slots() { return Inline() ? &FSingle : FMany; }
  const value_type* Slots() const { return Inline() ? &FSingle : FMany; }
  // Makes room for count slots: a block of its own, children moved over.
  void Grow(size_t count);

  union {
    value_type FSingle;  // while the capacity is at most 1
    value_type* FMany;   // a block of FCapacity slots, FSize of them made
  };
  uint32_t FSize = 0;
  uint32_t FCapacity = 1;
};

class TBox {
public:
  // A child of parent: page, doc and the parent's reference are set; story any, no height
  // limit, no children. The box is not yet in the parent's child list (AddChild puts it there).
  explicit TBox(TBox* parent) : TBox(parent, bcBox) {}
  ~TBox();
  TBox(const TBox&) = delete;
  TBox& operator=(const TBox&) = delete;

  TBox* Parent = nullptr;
  TPage* Page = nullptr;       // the root of the tree (the box itself for a page)
  uint16_t Flags = 0;
  uint8_t Story = kAnyStory;   // 0 main text, 1 footnotes, 2 endnotes, 3 headers and footers
  const TBoxClass Class = bcBox;
  uint32_t Serial = 0;         // unique per box of the process, to recognise saved boxes
  TBoxChildren Children;       // top to bottom, or left to right
  TLinePointers Lines;         // flow boxes only
  TBoxRect Rect;               // twips, relative to the parent
  TBoxRect ViewRect;           // view units, clipped to the parent's view size
  int32_t HeightLimit = kNoHeightLimit;
  TBoxRect Insets;             // left, top, right, bottom inner margins in twips (as a rect)
  int32_t FillHeight = 0;        // flow box: y (from the top inset) of the next line

  // The document of the box's page (none for a box outside a page).
  TDoc* Doc() const;

  int32_t Width() const { return Rect.Width(); }
  int32_t Height() const { return Rect.Height(); }
  int32_t ChildCount() const { return static_cast<int32_t>(Children.size()); }
  TBox* Child(int32_t i) const;
  TBox* LastChild() const { return Children.empty() ? nullptr : Children.back().get(); }
  int32_t IndexOfChild(const TBox* child) const;
  int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
  TLine* LineAt(int32_t i) const;

  bool IsFlowBox() const { return (Flags & bfFlow) != 0; }
  bool IsCellBox() const { return (Flags & bfCell) != 0; }
  bool IsTableBox() const { return (Flags & bfTable) != 0; }
  bool IsColumn() const { return (Flags & bfColumn) != 0; }
  bool IsSectionBlock() const { return (Flags & bfSectionBlock) != 0; }
  // An ordinary cell box: neither row-end nor filler.
  bool IsOrdinaryCell() const { return IsCellBox() && !(Flags & (bfRowEnd | bfFiller)); }
  bool IsHeaderFooterBox() const;

  // Adds a child at the end (or before index), taking ownership; answers it.
  TBox* AddChild(TBoxPtr child);
  TBox* InsertChild(int32_t index, TBoxPtr child);
  // A new child of the kind (a section block, column, table and cell box is of its own class):
  // flags, the story, the parent's width and its left and right insets.
  TBox* NewChild(uint16_t flags, uint8_t story);
  // Frees every child.
  void FreeChildren();
  void RemoveChild(TBox* child);
  // Moves the box by dx, dy (its children move with it).
  void Offset(int32_t dx, int32_t dy);

  // ---- walks

  // No line in the box or any descendant.
  bool IsEmpty() const;
  // The box itself or the nearest ancestor that is a column.
  TColumnBox* NearestColumn();
  // The nearest column or, outside columns (headers and footers), the nearest box whose kind
  // bits among story region, table and cell are exactly story region.
  TBox* EnclosingColumnBox();
  TBox* EnclosingCell();
  TBox* EnclosingTable();
  bool IsDescendantOf(const TBox* ancestor) const;
  // First line in depth-first order / last in reverse order among flow boxes whose story is in
  // the set (0 = all) or is any.
  TLine* FirstLine(TStorySet stories) const;
  TLine* LastLine(TStorySet stories) const;
  // All lines of the flow boxes whose story is any or in the set (0 = all), in order.
  std::vector<TLine*> CollectLines(TStorySet stories) const;
  // Their number; here the empty set selects only boxes of any story.
  int32_t CountLines(TStorySet stories) const;
  // At the top of its column: no line in the box, no section block before its column's block,
  // and on the way up every box is its parent's only child (a cell box: no sibling cell box
  // starts above it).
  bool IsAtColumnTop() const;

  // ---- geometry

  // The children one below the other from the top inset / upwards from the bottom inset /
  // centred in the free height.
  void StackTop();
  void StackBottom();
  void StackCentre();
  // The width available to lines of a paragraph (twips).
  int32_t ContentWidth(int32_t par) const;
  // The story region of a story in the box's column; made when missing.
  TBox* StoryBox(uint8_t story);

  // Adds the view-rect left and top of every box from this one up to (not including) the
  // ancestor / the page / the page included.
  void OffsetToAncestor(int32_t& x, int32_t& y, const TBox* ancestor) const;
  void OffsetToRoot(int32_t& x, int32_t& y) const;
  void PointToDoc(int32_t& x, int32_t& y) const;

protected:
  TBox(TBox* parent, TBoxClass boxClass);
};

// A section block (bfSectionBlock): one section's part of a page.
class TSectionBlockBox : public TBox {
public:
  explicit TSectionBlockBox(TBox* parent) : TBox(parent, bcSectionBlock) {}

  int32_t ColumnLineHeight = 0;  // height of the lines between columns, 0 none
};

// A column (bfColumn) of a section block.
class TColumnBox : public TBox {
public:
  explicit TColumnBox(TBox* parent) : TBox(parent, bcColumn) {}

  int32_t ColumnIndex = -1;      // -1 for one column and in the draft views
  int32_t BottomAllowance = 0;   // height granted below its last flow box
};

// A table box: a table's part of one story region.
class TTableBox : public TBox {
public:
  explicit TTableBox(TBox* parent) : TBox(parent, bcTable) {}
  ~TTableBox();

  int32_t FirstPar = 0;            // first paragraph of the table
  uint8_t StartsHere = 0;          // the table starts in this box
  uint8_t EndsHere = 0;            // the table ends in this box
  TBoxRect CellBounds;             // union of the ordinary cell boxes, twips
  TBoxRect ViewCellBounds;
  TBoxRect MoveHandle;             // view rects of the handles (painting)
  TBoxRect ResizeHandle;
  int32_t HeaderRowCount = 0;
  // A view has shown the box's handles: the views hear when the box goes.
  bool ShownAsCurrent = false;
  int32_t HeaderBottom = 0;        // twips
  int32_t HeaderEndPar = -1;       // last paragraph of the header rows

  // The union of the ordinary cell boxes (no row-end, no filler).
  void UpdateCellBounds();
};

// A cell box: one cell's part of a table box, or a row-end box, or a filler box.
class TCellBox : public TBox {
public:
  explicit TCellBox(TBox* parent) : TBox(parent, bcCell) {}

  // The pointers first, then the 4-byte members, so that no padding is left between them.
  TTableCell* Cell = nullptr;      // the cell record inside Row
  TTableRow* Row = nullptr;
  int32_t CellIndex = -1;          // in the row; -1 for the row-end box
  int32_t MergeEnd = -1;           // number of the last row a vertical merge starting here covers
  int32_t RowEndPar = 0;           // the row-end paragraph of the row the cell belongs to
  TDocRange CellRange;

  // The cell's boundaries from the row: left = the previous cell's right boundary (the row's
  // left edge for cell 0), right = its own; both 0x3FFFFFFF for a row-end box.
  void GetBoundaries(int32_t& left, int32_t& right) const;
  // Stacks the content by the cell's vertical alignment (0 top, 1 centre, 2 bottom); a box
  // without children is left alone.
  void AlignContent();
};

// A page: the root of a box tree.
class TPage : public TBox {
public:
  TPage(TDoc* doc, int32_t index);
  ~TPage();

  // The pointers first, then the 4-byte members, so that no padding is left between them.
  TDoc* const PageDoc;             // the document laid out
  TSection* Section = nullptr;     // whose page settings the page uses
  TField* HeaderContainer = nullptr;
  TField* FooterContainer = nullptr;
  TBox* HeaderBox = nullptr;
  TBox* FooterBox = nullptr;
  int32_t Index = 0;
  int32_t HeaderPar = -1;          // first paragraph of the header / footer (story 3), -1 none
  int32_t FooterPar = -1;
  int32_t NextFootnote = 1;
  int32_t NextEndnote = 1;
  // The page arrangement may show only the part of the page that holds something (the draft
  // views' strips, hidden white space): the shown height and how far the children move up, in
  // view units. Painting and hit tests keep to it.
  int32_t TrimmedHeight = 0;
  int32_t TrimmedTop = 0;
  bool ViewTrimmed = false;
  // Dropped by an edit and set aside until it is freed (TPaginatedLayout::FreePagesFrom): its
  // lines read as unplaced.
  bool SetAside = false;
  // A view has shown the handles of one of its tables (TTableBox::ShownAsCurrent).
  bool ShowsCurrentTable = false;
  TCompoundFragment PendingFootnotes;  // note paragraphs still to be placed on the page
  TCompoundFragment PendingEndnotes;

  // The section of the page's first main-text, footnote or endnote line, else Section.
  TSection* GetSection() const;
  bool NotesPending() const;

  // ---- saved layout states

  // Records every box of the tree (line count, bottom, fill height), the note numbers and the
  // pending notes, and pushes the record.
  void PushLayoutState();
  // Puts the top record back (it stays on the stack): line lists truncated (dropped lines lose
  // their box), bottoms, fill heights, numbers and notes restored, newer boxes freed.
  void RestoreLayoutState();
  void DropLastLayoutState();
  // Frees the record at a depth of the stack (0 = the oldest) without restoring it.
  void DropLayoutState(int32_t depth);
  int32_t LayoutStateDepth() const { return FSaved ? static_cast<int32_t>(FSaved->Stack.size()) : 0; }
  // Hands the room of the dropped records on to the next page, so that a long document does
  // not keep a pool of them on every page.
  void PassSpareLayoutStates(TPage& next);

private:
  struct TSavedBox {
    TBox* Box;
    uint32_t Serial;
    int32_t LineCount;
    TBoxRect Rect;
    TBoxRect Insets;
    int32_t FillHeight;
  };
  struct TSavedState {
    std::vector<TSavedBox> Boxes;  // depth first, each box before its children
    int32_t NextFootnote = 0;
    int32_t NextEndnote = 0;
    TCompoundFragment Footnotes;
    TCompoundFragment Endnotes;
  };
  struct TSavedStates {
    std::vector<std::unique_ptr<TSavedState>> Stack;
    std::vector<std::unique_ptr<TSavedState>> Spare;  // dropped records, reused with their room
  };
  // Made by the first push; a page whose layout is done keeps none.
  std::unique_ptr<TSavedStates> FSaved;
};

inline TDoc* TBox::Doc() const { return Page ? Page->PageDoc : nullptr; }

// Notes waiting in a fragment: some range is not empty.
bool FragmentHasRanges(const TCompoundFragment& fragment);

// Asks for child to grow downwards by amount; granted receives what it got. Growing passes up
// the tree as far as the ancestors must grow with it; the page never grows. With force the
// child gets what there is (up to its limit) and the call succeeds when that is not nothing.
bool GrowBox(TBox* parent, TBox* child, int32_t amount, bool force, int32_t& granted);
// The most child may grow by in one GrowBox without force (0 when nothing may be counted on):
// any amount up to it is granted in full, and so, since growing is additive, are several
// amounts that add up to no more than it, one after the other or at once.
int32_t GrowthRoom(const TBox* parent, const TBox* child);

// The number of lines before the line in depth-first order, walking only header/footer boxes
// when the line is in one and only the other boxes otherwise.
int32_t BoxTreeOrdinal(const TBox& tree, const TLine& line);

// Hit test in view units: the box nearest to (x, y) relative to the page that holds lines of
// the stories (0 = all), or any box when anyBox is set. Filler boxes are skipped.
TBox* BoxAtPoint(TPage& page, int32_t x, int32_t y, TStorySet stories, bool anyBox);

// Detaches the line from the box that holds it (its slot is cleared).
void UnplaceLine(TLine& line);
