#include "document/layout/FlowLayout.h"

#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/layout/ParLines.h"

namespace {

constexpr int32_t kAutoSpace = -20;
constexpr int32_t kAutoSpaceTwips = 280;
constexpr int32_t kSeparatorRoom = 270;

uint8_t LastCode(const TPar* par) {
  return par ? par->LastCharCode() : 0;
}

bool EndsCell(const TPar* par) {
  const uint8_t code = LastCode(par);
  return code == ccCellEnd || code == ccRowEnd;
}

bool RangeFinished(const TDocRange& range) { return ComparePositions(range.Start, range.End) >= 0; }

bool SameList(const TPar* a, const TPar* b) {
  return a && b && a->Format[psList] != 0 && a->Format[psList] != kUndefined && a->Format[psList] == b->Format[psList];
}

bool SameStyle(const TPar* a, const TPar* b) { return a && b && a->Format[psStyle] == b->Format[psStyle]; }

int32_t LineHeightTwips(const TDoc& doc, const TLine& line) { return doc.DevToTwips(line.Height); }

// The line's last character code.
uint8_t LastLineCode(const TLine& line) { return line.CodeAt(line.CharCount - 1); }

// The line holds only a page, column or section break.
bool IsBreakOnlyLine(const TLine& line) {
  if (line.CharCount != 1) return false;
  const uint8_t code = line.CodeAt(0);
  return code == ccPageBreak || code == ccColumnBreak || code == ccSectionBreak;
}

bool EndsHardBreak(const TLine& line) {
  const uint8_t code = LastLineCode(line);
  return code == ccPageBreak || code == ccColumnBreak || (code == ccSectionBreak && line.EndsPage());
}

// The flow box is the last thing on the page: last child of its region, the region the last of
// its column, and the column's block the page's last child.
bool EndsPage(const TBox* flow) {
  const TBox* region = flow->Parent;
  if (!region || region->LastChild() != flow) return false;
  const TBox* column = region->Parent;
  if (!column || column->LastChild() != region || !(column->Flags & bfColumn)) return false;
  const TBox* block = column->Parent;
  return block && block->Parent && block->Parent->LastChild() == block;
}

// Space before and after of the paragraph at the start of a flow (twips).
void WorkOutSpacing(TDoc& doc, TBox* flow, int32_t p, int32_t& before, int32_t& after) {
  TPar* par = doc.ParAt(p);
  const bool inTable = par->Format[psInTable] != 0;
  const int32_t story = doc.StoryOfPar(p);
  const bool firstOfStory = p == doc.StoryStart(story);
  const bool lastOfStory = p == doc.StoryEnd(story);
  TPar* prev = firstOfStory ? nullptr : doc.ParAt(p - 1);
  TPar* next = lastOfStory ? nullptr : doc.ParAt(p + 1);
  const bool firstOfCell = inTable && (!prev || !prev->Format[psInTable] || EndsCell(prev));
  const bool lastOfCell = inTable && EndsCell(par);
  const bool pageLayout = doc.ViewMode() == vmPageLayout;

  // Directly after a table line in the same column the slot's value stands.
  bool afterTable = false;
  if (!inTable) {
    TBox* column = flow->EnclosingColumnBox();
    const TLine* last = column ? column->LastLine(flow->Story < 8 ? static_cast<TStorySet>(1u << flow->Story) : 0) : nullptr;
    afterTable = last && last->Par && last->Par->Format[psInTable] != 0;
  }

  const int32_t slotBefore = par->Format[psSpaceBefore];
  before = 0;
  if (slotBefore != 0) {
    if (afterTable) {
      before = slotBefore == kAutoSpace ? kAutoSpaceTwips : slotBefore;
    } else {
      if (par->Format[psNoSpaceSameStyle] == 1 && !firstOfStory && !firstOfCell && SameStyle(prev, par))
        before = 0;
      else if (slotBefore == kAutoSpace)
        before = flow->LineCount() == 0 ? 0 : (SameList(prev, par) ? 0 : kAutoSpaceTwips);
      else
        before = slotBefore;
      if (!pageLayout && !firstOfStory && !(inTable && firstOfCell) && prev)
        before = std::max(0, before - prev->SpaceAfter);
      if (pageLayout) {
        const TLine* last = nullptr;
        for (int32_t i = flow->LineCount() - 1; i >= 0 && !last; --i) last = flow->LineAt(i);
        if (last && last->Par) before = std::max(0, before - last->Par->SpaceAfter);
        if (flow->IsAtColumnTop() && p > 0 && !inTable && story == stMain && !par->Format[psPageBreakBefore]) {
          const TPar* before1 = doc.ParAt(p - 1);
          const TLine* prevLast = before1 && before1->LineCount() > 0 ? before1->Lines.back() : nullptr;
          if (!prevLast || !EndsHardBreak(*prevLast)) before = 0;
        }
      }
    }
  }

  const int32_t slotAfter = par->Format[psSpaceAfter];
  after = 0;
  if (slotAfter != 0) {
    if (!inTable && !lastOfStory && next && next->Format[psInTable])
      after = slotAfter == kAutoSpace ? kAutoSpaceTwips : slotAfter;
    else if (par->Format[psNoSpaceSameStyle] == 1 && !lastOfStory && !lastOfCell && SameStyle(next, par))
      after = 0;
    else if (slotAfter == kAutoSpace)
      after = lastOfStory || lastOfCell ? 0 : (SameList(par, next) ? 0 : kAutoSpaceTwips);
    else
      after = slotAfter;
  }
}

int32_t LineWidthUnits(TDoc& doc, TBox* flow, TPar& par) {
  int32_t rightIndent = par.Format[psRightIndent];
  if (rightIndent < 0 && doc.ViewMode() != vmPageLayout) rightIndent = 0;
  return doc.TwipsToLayoutUnits(flow->ContentWidth(par.Index) - rightIndent);
}

int32_t FindLineAt(const TPar& par, int32_t ch) {
  for (int32_t i = 0; i < par.LineCount(); ++i) {
    const TLine& line = *par.Lines[static_cast<size_t>(i)];
    if (ch < line.FirstChar + line.CharCount || i == par.LineCount() - 1) return i;
  }
  return 0;
}

void Place(TBox* flow, TLine* line, int32_t top) {
  if (line->Box.Raw()) UnplaceLine(*line);
  line->Box = flow;
  line->SetIndexInBox(flow->LineCount());
  line->Top = top;
  flow->Lines.push_back(line);
}

bool HasNotes(const TDoc& doc) { return doc.StoryCount(stFootnotes) > 0 || doc.StoryCount(stEndnotes) > 0; }

// A line of the range refers to a footnote or an endnote.
bool LinesReferToNotes(const TPar& par, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) {
    const TLine& line = *par.Lines[static_cast<size_t>(i)];
    if (line.LastFootnoteRef() || line.LastEndnoteRef()) return true;
  }
  return false;
}

// The rectangles of a box and its ancestors, from the box up to the page: placing lines that
// refer to no notes changes no other geometry of the page than these (the boxes grow).
class TChainRects {
public:
  // False when the chain is longer than the record holds.
  bool Take(const TBox& from) {
    int32_t n = 0;
    const TBox* box = &from;
    for (; box && n < kBoxes; box = box->Parent) {
      int32_t* to = FRects + 4 * n++;
      to[0] = box->Rect.Left;
      to[1] = box->Rect.Top;
      to[2] = box->Rect.Right;
      to[3] = box->Rect.Bottom;
    }
    FBoxes = n;
    return box == nullptr;
  }
  void Restore(TBox& from) const {
    int32_t n = 0;
    for (TBox* box = &from; box && n < FBoxes; box = box->Parent) {
      const int32_t* rect = FRects + 4 * n++;
      box->Rect = {rect[0], rect[1], rect[2], rect[3]};
    }
  }

private:
  static constexpr int32_t kBoxes = 16;
  int32_t FBoxes = 0;
  // Left, top, right, bottom of each box recorded; only those are ever read, so none is
  // cleared when a record is made.
  int32_t FRects[4 * kBoxes];
};

// A flow box's growth for the lines of one paragraph, asked for line by line and handed up the
// tree at once: growing is additive, so while the amounts add up to no more than the room its
// ancestors were found to grant (GrowthRoom), they are only added up, and the tree is grown by
// their sum before anything reads or saves its geometry (Flush). That leaves the boxes as each
// line's growth would have; the flow box's own height reads as grown (Height) meanwhile.
class TFlowGrowth {
public:
  explicit TFlowGrowth(TBox& flow) : FFlow(flow) {}

  int32_t Pending() const { return FPending; }
  int32_t Height() const { return FFlow.Height() + FPending; }
  // The room is found at the first growth asked for (several lines to come make it worth it).
  bool RoomKnown() const { return FRoom >= 0; }

  // Takes the amount without touching the tree when it is known to be granted.
  bool Take(int32_t amount) {
    if (FRoom < 0) FRoom = GrowthRoom(FFlow.Parent, &FFlow);
    if (amount > FRoom) return false;
    FRoom -= amount;
    FPending += amount;
    return true;
  }

  // Grows the tree by what was taken; the room left stays known.
  void Flush() {
    if (FPending == 0) return;
    int32_t granted = 0;
    GrowBox(FFlow.Parent, &FFlow, FPending, false, granted);
    FPending = 0;
  }

  // Before the geometry changes otherwise (a growth asked of the tree, notes placed).
  void Forget() {
    Flush();
    FRoom = -1;
  }

private:
  TBox& FFlow;
  int32_t FPending = 0;
  int32_t FRoom = -1;
};

// Where the widow and orphan rules may take a paragraph's lines back to. Placing lines that
// refer to no notes changes only the flow box's lines and fill height and the bottoms of the
// box and its ancestors (growing them), so a mark of those is enough and costs far less than a
// saved layout state of the whole page: it puts back what that state would. Lines with notes,
// or a box deeper than the mark holds, take a saved state of the page.
class TLinesMark {
public:
  bool IsSet() const { return FDepth >= 0 || FLight; }

  // The growth not yet handed up is part of the mark: a light mark keeps it beside the
  // rectangles, a saved state needs the tree grown first.
  void Take(TPage& page, TBox& flow, bool light, TFlowGrowth& growth) {
    if (light && FRects.Take(flow)) {
      FLight = true;
      FLineCount = flow.LineCount();
      FFillHeight = flow.FillHeight;
      FPendingGrowth = growth.Pending();
      return;
    }
    growth.Flush();
    FDepth = page.LayoutStateDepth();
    page.PushLayoutState();
  }

  // Puts the mark's state back; a saved state stays on the page's stack, as RestoreLayoutState
  // leaves it, with the newer ones dropped.
  void Restore(TPage& page, TBox& flow) const {
    if (FLight) {
      for (int32_t i = FLineCount; i < flow.LineCount(); ++i)
        if (TLine* line = flow.Lines[static_cast<size_t>(i)]; line && line->Box.Raw() == &flow) line->Box = nullptr;
      if (flow.LineCount() > FLineCount) flow.Lines.resize(static_cast<size_t>(FLineCount));
      flow.FillHeight = FFillHeight;
      FRects.Restore(flow);
      if (FPendingGrowth > 0) {
        int32_t granted = 0;
        GrowBox(flow.Parent, &flow, FPendingGrowth, false, granted);
      }
      return;
    }
    while (page.LayoutStateDepth() > FDepth + 1) page.DropLastLayoutState();
    page.RestoreLayoutState();
  }

  void Drop(TPage& page) const {
    if (FDepth >= 0 && FDepth < page.LayoutStateDepth()) page.DropLayoutState(FDepth);
  }

private:
  int32_t FDepth = -1;  // a saved layout state of the page
  bool FLight = false;
  int32_t FLineCount = 0;
  int32_t FFillHeight = 0;
  int32_t FPendingGrowth = 0;
  TChainRects FRects;
};

// The paragraph's lines are built and none refers to a note: placing them changes only the
// lines' flow box and the bottoms of the boxes above it (its lines, when built again for
// another width or spacing, come from the same text and refer to no note either).
bool BuiltLinesReferToNoNotes(const TPar& par) {
  return (par.Flags & pfLinesValid) && par.LineCount() > 0 && !LinesReferToNotes(par, 0, par.LineCount() - 1);
}

}  // namespace

// ---- marks ------------------------------------------------------------------------------------------

TFlowMarks::TFlowMarks(TPage* page) : FPage(page), FBase(page ? page->LayoutStateDepth() : 0) {}

TFlowMarks::~TFlowMarks() {
  // Whatever is left is committed.
  while (!FMarks.empty() && FPage) {
    FPage->DropLayoutState(FBase + static_cast<int32_t>(FMarks.size()) - 1);
    FMarks.pop_back();
  }
}

void TFlowMarks::Mark(int32_t tag, int32_t result) {
  if (!FPage) return;
  FPage->PushLayoutState();
  FMarks.push_back({tag, result});
}

bool TFlowMarks::Has(int32_t tag) const {
  return std::any_of(FMarks.begin(), FMarks.end(), [tag](const TMark& m) { return m.Tag == tag; });
}

int32_t TFlowMarks::RollBack(int32_t tag, int32_t current) {
  int32_t at = -1;
  for (int32_t i = static_cast<int32_t>(FMarks.size()) - 1; i >= 0; --i)
    if (FMarks[static_cast<size_t>(i)].Tag == tag) {
      at = i;
      break;
    }
  if (at < 0 || !FPage) return current;
  const int32_t result = FMarks[static_cast<size_t>(at)].Result;
  while (static_cast<int32_t>(FMarks.size()) > at) {
    FPage->RestoreLayoutState();
    FPage->DropLastLayoutState();
    FMarks.pop_back();
  }
  return result;
}

void TFlowMarks::Commit(int32_t tag) {
  for (int32_t i = static_cast<int32_t>(FMarks.size()) - 1; i >= 0; --i)
    if (FMarks[static_cast<size_t>(i)].Tag == tag) {
      if (FPage) FPage->DropLayoutState(FBase + i);
      FMarks.erase(FMarks.begin() + i);
      return;
    }
}

// ---- keep-with-next chains ------------------------------------------------------------------------

TFlowState::TFlowState(TBox* box, TDocRange& range, const TLayoutRun& run)
    : Box(box), Range(range), Run(run), Marks(box->Page) {}

bool ParKeepsWithNext(TBox* box, int32_t p) {
  TDoc& doc = *box->Doc();
  const TPar* par = doc.ParAt(p);
  if (!par) return false;
  if (!par->Format[psInTable]) return par->Format[psKeepNext] != 0 && par->CharCount() > 1;
  const TTableRow* row = doc.GetTableRow(p);
  if (row && row->HeaderRow) return true;
  const TDocRange rowRange = doc.GetRowRange(p);
  for (int32_t q = rowRange.Start.Par; q <= rowRange.End.Par; ++q)
    if (const TPar* other = doc.ParAt(q); other && other->Format[psKeepNext]) return true;
  return false;
}

void TFlowState::NoteRowless(int32_t p) {
  // No paragraph of a row range ends with a row-end paragraph before its last, so the row
  // lookup answers the same for all of them.
  TDoc& doc = *Box->Doc();
  const TDocRange row = doc.GetRowRange(p);
  Rowless.First = row.Start.Par;
  Rowless.Last = row.End.Par;
  Rowless.KeepsWithNext = false;
  for (int32_t q = row.Start.Par; q <= row.End.Par && !Rowless.KeepsWithNext; ++q)
    if (const TPar* other = doc.ParAt(q); other && other->Format[psKeepNext]) Rowless.KeepsWithNext = true;
}

bool TFlowState::HasTableRow(int32_t p) {
  if (p >= Rowless.First && p <= Rowless.Last) return false;
  TDoc& doc = *Box->Doc();
  if (!doc.IsTablePar(p)) return false;
  if (doc.GetTableRow(p)) return true;
  NoteRowless(p);
  return false;
}

bool TFlowState::KeepsWithNext(int32_t p) {
  if (p >= Rowless.First && p <= Rowless.Last) return Rowless.KeepsWithNext;
  return ParKeepsWithNext(Box, p);
}

void TFlowState::CheckKeepChain() {
  if (Chain.Active || Range.Start.Char != 0 || Box->Story > stEndnotes) return;
  const int32_t p = Range.Start.Par;
  if (!KeepsWithNext(p)) return;
  TDoc& doc = *Box->Doc();
  // The chain reaches the first paragraph after the run of keeping ones: the one they keep with.
  int32_t q = p;
  while (q < Range.End.Par && KeepsWithNext(q))
    q = doc.IsTablePar(q) ? doc.GetRowRange(q).End.Par + 1 : q + 1;
  Chain.Active = true;
  Chain.AtTop = Box->IsAtColumnTop();
  Chain.First = p;
  Chain.Last = q;
  Marks.Mark(ftKeepChain, Result);
}

void TFlowState::CommitPassedChain() {
  if (Chain.Active && Range.Start.Par > Chain.Last) {
    Marks.Commit(ftKeepChain);
    Chain.Active = false;
  }
}

void TFlowState::ResolveFailedChain() {
  if (!Chain.Active) return;
  if (Chain.AtTop) {
    Marks.Commit(ftKeepChain);
  } else {
    // The flags go back to those from before the chain. When they claim nothing placed, the box
    // took nothing and counts as full, so that a note region with only a separator goes too.
    Result = Marks.RollBack(ftKeepChain, Result);
    if (!(Result & lrInside)) Result |= lrFull;
    MakeDocPos(Chain.First, 0, Range.Start);
  }
  Chain.Active = false;
}

// ---- LayoutBox ------------------------------------------------------------------------------------

int32_t LayoutBox(TBox* box, TDocRange& range, const TLayoutRun& run) {
  if (!box || !box->Doc() || !box->Page) return lrFull;
  TDoc& doc = *box->Doc();
  TFlowState flow(box, range, run);
  int32_t& result = flow.Result;
  while (!RangeFinished(range)) {
    const int32_t p = range.Start.Par;
    TPar* par = doc.ParAt(p);
    if (!par) {
      result = (result & ~lrInside) | lrDone;
      break;
    }
    // A table paragraph whose row lacks its row end or row record flows as text.
    if (par->Format[psInTable] && !box->IsCellBox() && flow.HasTableRow(p)) {
      if (!LayoutTableBlock(flow)) break;
      continue;
    }
    // A row's chain belongs to the table block; inside a cell a chain would roll the cell back
    // to nothing when it splits, and the row would count as complete without its text.
    if (!box->IsCellBox()) flow.CheckKeepChain();
    // A new flow box goes again when not even a line fits in it. When its paragraph's lines
    // refer to no notes, the box and the bottoms above it are all that placing them changes, so
    // they are what is kept to go back to instead of a saved state of the whole page.
    TBox* flowBox = box->LastChild();
    bool newBoxMarked = false;
    TChainRects beforeNewBox;
    int32_t resultBeforeNewBox = result;
    if (!flowBox || !flowBox->IsFlowBox()) {
      newBoxMarked = BuiltLinesReferToNoNotes(*par) && beforeNewBox.Take(*box);
      if (!newBoxMarked) flow.Marks.Mark(ftFlowBox, result);
      flowBox = box->NewChild(bfFlow, box->Story);
    }
    // The paragraph's part of the range.
    TDocRange part = range;
    if (range.End.Par != p) MakeDocPos(p, par->CharCount(), part.End);
    const int32_t placed = PlaceLines(flowBox, part, run);
    range.Start = part.Start;
    if (range.Start.Par == p && range.Start.Char >= par->CharCount()) MakeDocPos(p + 1, 0, range.Start);
    result |= placed & kBreakBits;
    if (placed & lrFull) {
      if (newBoxMarked) {
        box->RemoveChild(flowBox);
        beforeNewBox.Restore(*box);
        result = resultBeforeNewBox;
      } else {
        result = flow.Marks.RollBack(ftFlowBox, result);
      }
      if (flow.Chain.Active) flow.ResolveFailedChain();
      if (!(result & lrInside)) result |= lrFull;
      break;
    }
    flow.Marks.Commit(ftFlowBox);
    flow.CommitPassedChain();
    if (placed & lrInside) {
      result |= lrInside;
      // The paragraph the chain keeps with has begun here (its own widow and orphan rules
      // allowed its first lines): the chain holds. So does a chain cut by a break typed in one of
      // its paragraphs: the break ends the page where it stands, and moving the chain would only
      // leave a page holding the break alone. A chain paragraph cut short for room moves on.
      if (flow.Chain.Active && ((placed & kBreakBits) || (p == flow.Chain.Last && !flow.KeepsWithNext(p)))) {
        flow.Marks.Commit(ftKeepChain);
        flow.Chain.Active = false;
      } else if (flow.Chain.Active && !flow.Chain.AtTop) {
        flow.ResolveFailedChain();
      }
      break;
    }
    if (RangeFinished(range))
      result = (result & ~lrInside) | lrDone;
    else
      result |= lrInside;
    if (placed & kBreakBits) {
      flow.Marks.Commit(ftKeepChain);
      flow.Chain.Active = false;
      break;
    }
  }
  if (flow.Chain.Active) flow.Marks.Commit(ftKeepChain);
  return result;
}

// ---- notes ----------------------------------------------------------------------------------------

bool PlaceNotes(TBox* column, uint8_t story, const TLayoutRun& run) {
  TPage* page = column->Page;
  TDoc& doc = *column->Doc();
  TCompoundFragment& pending = story == stFootnotes ? page->PendingFootnotes : page->PendingEndnotes;
  if (!FragmentHasRanges(pending)) return true;
  // The draft views run the notes on from page to page: only the story's start gets a separator.
  bool separator = true;
  if (doc.ViewMode() != vmPageLayout) {
    for (int32_t i = 0; i < pending.Count(); ++i)
      if (const TDocRange* range = pending.GetRange(i); range && !RangeFinished(*range)) {
        separator = range->Start.Par == doc.StoryStart(story) && range->Start.Char == 0;
        break;
      }
  }
  page->PushLayoutState();
  bool full = false;
  TBox* region = column->StoryBox(story);
  if (separator && region->ChildCount() == 0 && region->Insets.Top == 0) {
    int32_t granted = 0;
    if (GrowBox(region->Parent, region, kSeparatorRoom, run.ForcedGrowth, granted))
      region->Insets.Top = kSeparatorRoom;
    else
      full = true;
  }
  for (int32_t i = 0; !full && i < pending.Count(); ++i) {
    TDocRange range = *pending.GetRange(i);
    if (RangeFinished(range)) continue;
    const int32_t placed = LayoutBox(region, range, run);
    if (placed & lrFull) {
      full = true;
      break;
    }
    if (RangeFinished(range)) range.Start = range.End;
    *pending.GetRange(i) = range;
    if (RangeFinished(range)) {
      if (i + 1 < pending.Count()) {
        pending.Delete(i);
        --i;
      }
      continue;
    }
    break;  // the note goes on on the next page
  }
  if (full) page->RestoreLayoutState();
  page->DropLastLayoutState();
  return !full;
}

// ---- PlaceLines -----------------------------------------------------------------------------------

int32_t PlaceLines(TBox* flow, TDocRange& range, const TLayoutRun& run) {
  TDoc& doc = *flow->Doc();
  TPage* page = flow->Page;
  const int32_t p = range.Start.Par;
  TPar* par = doc.ParAt(p);
  if (!par) return lrFull;
  par->Index = p;
  const TDocPos start = range.Start;
  const bool pageLayout = doc.ViewMode() == vmPageLayout;
  const bool inTable = par->Format[psInTable] != 0;
  const uint8_t story = flow->Story;

  // 1. Page break before.
  if (par->Format[psPageBreakBefore] && story == stMain && pageLayout && range.Start.Char == 0 &&
      page->FirstLine(0x01)) {
    if (!inTable || flow->LineCount() > 0) return lrFull | lrPageBreak;
    const TDocRange row = doc.GetRowRange(p);
    for (TLine* line : page->CollectLines(0x01))
      if (line->Par && (line->Par->Index < row.Start.Par || line->Par->Index > row.End.Par))
        return lrFull | lrPageBreak;
  }

  // 2. Space before and after; the paragraph is reformatted when they or its width changed.
  const int32_t width = LineWidthUnits(doc, flow, *par);
  if (range.Start.Char == 0) {
    int32_t before = 0, after = 0;
    WorkOutSpacing(doc, flow, p, before, after);
    if (before != par->SpaceBefore || after != par->SpaceAfter || !(par->Flags & pfLinesValid)) {
      par->SpaceBefore = before;
      par->SpaceAfter = after;
      FormatLines(*par, flow->ContentWidth(p));
    }
  } else if (!(par->Flags & pfLinesValid)) {
    FormatLines(*par, flow->ContentWidth(p));
  }
  if (par->LineCount() == 0) {
    // Nothing to place (no formatter): the paragraph counts as passed.
    MakeDocPos(p + 1, 0, range.Start);
    return RangeFinished(range) ? lrDone : lrInside;
  }

  // 3. The first line, rebuilt where its width or its note numbers changed.
  int32_t first = FindLineAt(*par, range.Start.Char);
  {
    int32_t rebuild = -1;
    if (HasNotes(doc)) {
      int32_t footnote = page->NextFootnote, endnote = page->NextEndnote;
      if (par->RenumberNoteMarks(first, footnote, endnote)) rebuild = first;
    }
    for (int32_t i = first; rebuild < 0 && i < par->LineCount(); ++i) {
      const TLine& line = *par->Lines[static_cast<size_t>(i)];
      if (line.Width != width || line.HasFittedObject) rebuild = i;
    }
    if (rebuild >= 0) {
      BuildLines(*par, rebuild, width);
      first = FindLineAt(*par, range.Start.Char);
    }
  }
  // 4. The last line to place.
  int32_t last = par->LineCount() - 1;
  if (range.End.Par == p) {
    last = first;
    while (last < par->LineCount() - 1) {
      const TLine& line = *par->Lines[static_cast<size_t>(last)];
      if (line.FirstChar + line.CharCount >= range.End.Char) break;
      ++last;
    }
  }

  // 5. The lines.
  const int32_t count = par->LineCount();
  const bool widowRules = pageLayout && story <= stEndnotes && count > 1;
  const bool widowControl = par->Format[psWidowControl] != 0;
  const bool keepTogether = par->Format[psKeepTogether] != 0;
  TLinesMark orphanMark, widowMark;
  const bool lightMarks = widowRules && (widowControl || keepTogether) && !LinesReferToNotes(*par, first, last);
  int32_t breakBits = 0;
  bool stoppedEarly = false;
  bool notesDeferred = false;
  int32_t placedCount = 0;
  const bool boxIsHeaderFooter = story == stHeadersFooters;
  const bool parentForced = flow->Parent && (flow->Parent->Flags & (bfRowEnd | bfFiller));
  TFlowGrowth growth(*flow);
  for (int32_t i = first; i <= last; ++i) {
    TLine* line = par->Lines[static_cast<size_t>(i)];
    if (line->HasFittedObject) growth.Flush();
    const bool fitted = line->HasFittedObject && line->FittedObjectOnPage(flow);
    if (pageLayout && flow->LineCount() > 0 && fitted) {
      breakBits |= lrPageBreak;
      stoppedEarly = true;
      break;
    }
    // A box whose last slot holds a line is not empty, so not at the column top: asked
    // once a line, that answer needs no walk.
    const bool atTop = !(flow->LineCount() > 0 && flow->Lines.back()) && flow->IsAtColumnTop();
    if (widowRules) {
      if (i == first && i == 0 && !atTop && (widowControl || keepTogether)) orphanMark.Take(*page, *flow, lightMarks, growth);
      if (i == count - 2 && widowControl && !keepTogether && i >= 2 && i != first && last == count - 1)
        widowMark.Take(*page, *flow, lightMarks, growth);
    }
    int32_t noteMark = -1;
    if (line->LastFootnoteRef()) growth.Forget();  // its notes may be placed below
    if (pageLayout && line->LastFootnoteRef()) {
      noteMark = page->LayoutStateDepth();
      page->PushLayoutState();
    }

    // Room.
    const int32_t room = growth.Height() - flow->Insets.Top - flow->Insets.Bottom;
    int32_t need = flow->FillHeight + LineHeightTwips(doc, *line);
    // Growth the ancestors are known to grant is the same with force or without.
    if (need > room && !((growth.RoomKnown() || i < last) && growth.Take(need - room))) {
      growth.Forget();
      int32_t granted = 0;
      const bool force = (atTop && !run.BalancingColumns) || run.ForcedGrowth;
      bool fits = GrowBox(flow->Parent, flow, need - room, force, granted);
      if (!fits && !boxIsHeaderFooter && !parentForced && !(IsBreakOnlyLine(*line) && !run.BalancingColumns)) {
        // The last line of a paragraph at the end of the page may leave its space after out.
        if (pageLayout && i == count - 1 && story == stMain && !inTable && par->SpaceAfter > 0 &&
            !run.BalancingColumns && EndsPage(flow)) {
          const int32_t without = need - doc.DevToTwips(doc.TwipsToDev(par->SpaceAfter));
          const int32_t roomNow = flow->Height() - flow->Insets.Top - flow->Insets.Bottom;
          if (without <= roomNow || GrowBox(flow->Parent, flow, without - roomNow, run.ForcedGrowth, granted)) {
            fits = true;
            need = without;
          }
        }
        if (!fits) {
          if (noteMark >= 0) page->DropLayoutState(noteMark);
          stoppedEarly = true;
          break;
        }
      }
    }

    // Place it.
    Place(flow, line, flow->FillHeight);
    flow->FillHeight = need;
    ++placedCount;

    // Its notes.
    if (!pageLayout) {
      if (line->LastFootnoteRef()) page->NextFootnote = line->LastFootnoteRef()->Number + 1;
    } else if (line->LastFootnoteRef()) {
      int32_t topMark = -1;
      if (atTop) {
        topMark = page->LayoutStateDepth();
        page->PushLayoutState();
      }
      if (!FragmentHasRanges(page->PendingFootnotes)) page->PendingFootnotes.SetCount(0);
      line->CollectNoteRanges(false, page->PendingFootnotes);
      TBox* column = flow->EnclosingColumnBox();
      const bool fits = column && PlaceNotes(column, stFootnotes, run);
      if (!fits) {
        page->RestoreLayoutState();  // the newest: with the line at the top, only its notes go
        if (topMark >= 0) page->DropLastLayoutState();
        if (noteMark >= 0) page->DropLayoutState(noteMark);
        noteMark = -1;
        if (!atTop) {
          --placedCount;
          stoppedEarly = true;
          break;
        }
        // The line could go nowhere else; its notes stay pending and open the next page. The
        // line still counts in full below: its endnotes and the break it may end with.
        if (!FragmentHasRanges(page->PendingFootnotes)) page->PendingFootnotes.SetCount(0);
        line->CollectNoteRanges(false, page->PendingFootnotes);
        notesDeferred = true;
      } else {
        if (topMark >= 0) page->DropLastLayoutState();
        if (noteMark >= 0) page->DropLayoutState(noteMark);
        noteMark = -1;
      }
      page->NextFootnote = line->LastFootnoteRef()->Number + 1;
    }
    if (noteMark >= 0) page->DropLayoutState(noteMark);
    if (line->LastEndnoteRef()) page->NextEndnote = line->LastEndnoteRef()->Number + 1;

    range.Start.Char = line->FirstChar + line->CharCount;
    if (i == count - 1) MakeDocPos(p + 1, 0, range.Start);

    const uint8_t code = LastLineCode(*line);
    if (code == ccSectionBreak) breakBits |= lrSectionBreak;
    if (code == ccColumnBreak && pageLayout) breakBits |= lrColumnBreak;
    if (code == ccPageBreak && pageLayout) breakBits |= lrPageBreak;
    if (fitted && pageLayout) breakBits |= lrPageBreak;
    if (breakBits || notesDeferred || (line->LastFootnoteRef() && FragmentHasRanges(page->PendingFootnotes))) {
      if ((i < last || notesDeferred) && !breakBits) stoppedEarly = true;
      break;
    }
  }

  growth.Flush();

  // 6. Widows and orphans: lines left over pull their predecessors along.
  if (stoppedEarly && !breakBits) {
    const bool leftOver = ComparePositions(range.Start, range.End) < 0 && range.Start.Par == p;
    if (widowMark.IsSet() && leftOver) {
      widowMark.Restore(*page, *flow);
      const TLine& secondLast = *par->Lines[static_cast<size_t>(count - 2)];
      range.Start.Char = secondLast.FirstChar;
      placedCount = count - 2 - first;
    }
    if (orphanMark.IsSet() && (placedCount <= 1 || (keepTogether && range.Start.Par == p))) {
      orphanMark.Restore(*page, *flow);
      range.Start.Char = 0;
      range.Start.Par = p;
    }
  }
  widowMark.Drop(*page);
  orphanMark.Drop(*page);

  // 7. Result.
  int32_t result = breakBits;
  if (SamePosition(range.Start, start))
    result |= lrFull;
  else
    result |= RangeFinished(range) ? lrDone : lrInside;
  return result;
}
