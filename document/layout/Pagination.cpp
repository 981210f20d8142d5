// TDoc: pagination and page arrangement.
#include "document/layout/Pagination.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Services.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/layout/FlowLayout.h"
#include "document/layout/HeaderFooterLayout.h"
#include "document/layout/PageFields.h"
#include "document/layout/ParLines.h"
#include "document/layout/TableLayout.h"

namespace {

// Up to this many pages are freed at once when dropped; more are set aside (FreeDroppedPages).
constexpr int32_t kPagesFreedAtOnce = 64;
// The pages a run that only adds pages frees of those set aside.
constexpr size_t kDroppedPagesFreedPerRun = 256;

constexpr int32_t kDraftPageHeight = 31680;
constexpr int32_t kBottomAllowance = 48;

bool IsDraft(const TDoc& doc) { return doc.ViewMode() != vmPageLayout; }

// The last main-text line placed so far: the last line of the main text on the last page that
// holds one.
TLine* LastMainLine(const TDoc& doc) {
  for (int32_t i = doc.PageCount() - 1; i >= 0; --i)
    if (TLine* line = doc.PageAt(i)->LastLine(0x01)) return line;
  return nullptr;
}

bool EndsItsParagraph(const TLine& line) {
  return line.Par && line.FirstChar + line.CharCount >= line.Par->CharCount();
}

// The section whose break ends at the line, when the line is its paragraph's last.
TSection* SectionEndingAt(const TLine* line) {
  if (!line || !line->Par || !EndsItsParagraph(*line)) return nullptr;
  return line->Par->GetSectionBreak();
}

// True for a paragraph that gives no line to place: one without characters (not even a mark),
// one formatted without a line, or part of a table row without cells.
bool HoldsNothingToPlace(const TDoc& doc, int32_t p) {
  const TPar* par = doc.ParAt(p);
  if (!par || par->LineCount() > 0) return false;
  if (par->CharCount() == 0 || (par->Flags & pfLinesValid)) return true;
  const TTableRow* row = par->Format[psInTable] ? doc.GetTableRow(p) : nullptr;
  return row && row->UsedCells() == 0;
}

// The main text is complete when the last of its paragraphs that has lines has its last line
// placed; a main text without any has nothing to wait for.
bool MainTextComplete(TDoc& doc) {
  for (int32_t p = doc.StoryEnd(stMain); p >= doc.StoryStart(stMain); --p) {
    const TPar* par = doc.ParAt(p);
    if (!par) return false;
    if (par->LineCount() > 0) {
      const TLine& line = *par->Lines.back();
      return (par->Flags & pfLinesValid) && line.Box != nullptr && EndsItsParagraph(line);
    }
    if (!HoldsNothingToPlace(doc, p)) return false;
  }
  return true;
}

// The paragraph that comes next after the line.
int32_t NextParagraph(TDoc& doc, const TLine* line, const TPage* previous) {
  int32_t p = 0;
  if (line && line->Par) {
    p = line->Par->Index;
    if (EndsItsParagraph(*line) && line->Par->GetSectionBreak() && !(previous && previous->NotesPending())) ++p;
  }
  return std::min(p, doc.StoryEnd(stMain));
}

// The section of the paragraph that comes next after the line.
TSection* NextPageSection(TDoc& doc, const TLine* line, const TPage* previous) {
  int32_t p = 0;
  if (line && line->Par) {
    p = line->Par->Index;
    if (EndsItsParagraph(*line) && line->Par->GetSectionBreak() && !(previous && previous->NotesPending())) ++p;
  }
  p = std::min(p, doc.StoryEnd(stMain));
  TSection* section = doc.PageSectionOfPar(p);
  return section ? section : doc.SectionAt(0);
}

TField* HeaderFooterContainer(TDoc& doc, const TSection* section, int slot) {
  for (int32_t i = section ? section->Number : -1; i >= 0; --i)
    if (TSection* s = doc.SectionAt(i); s && s->HeaderFooter[slot]) return s->HeaderFooter[slot];
  return nullptr;
}

void LayoutHeaderFooter(TDoc& doc, TPage& page, bool header) {
  const TSection* section = page.Section;
  if (!section) return;
  const TPageParams& params = section->Page;
  const TSection* first = doc.SectionAt(0);
  int slot;
  const TPar* firstPar = doc.ParAt(section->FirstPar);
  const bool firstPlaced = firstPar && firstPar->LineCount() > 0 && firstPar->Lines[0]->Box;
  if (params.DiffFirstPage && !firstPlaced)
    slot = header ? hfFirstHeader : hfFirstFooter;
  else if (first && first->Page.DiffOddEven && (page.Index & 1))
    slot = header ? hfEvenHeader : hfEvenFooter;
  else
    slot = header ? hfOddHeader : hfOddFooter;
  TField* container = HeaderFooterContainer(doc, section, slot);
  if (!container) return;
  TBox* box = page.NewChild(bfStoryRegion, stHeadersFooters);
  box->Rect = {0, 0, params.Width, 0};
  int32_t left = 0, right = 0;
  doc.GetPageMargins(params, page.Index, left, right);
  box->Insets = {left, 0, right, 0};
  box->HeightLimit = std::max(0, (params.Height - params.HeaderDistance - params.FooterDistance) / 3);
  // The box is sized with this page's own page numbers.
  UpdatePageFields(doc, FieldIndex().GetFieldRange(doc, *container), page.Index);
  // The page number written may have moved the container's end.
  const TDocRange placed = FieldIndex().GetFieldRange(doc, *container);
  TDocRange range = placed;
  LayoutBox(box, range);
  if (header) {
    box->Rect.Bottom = std::max(box->Rect.Bottom, params.Top - params.HeaderDistance);
    box->StackTop();
    box->Offset(0, params.HeaderDistance);
    page.HeaderContainer = container;
    page.HeaderBox = box;
    page.HeaderPar = placed.Start.Par;
    page.Insets.Top = params.HeaderDistance;
  } else {
    box->Rect.Bottom = std::max(box->Rect.Bottom, params.Bottom - params.FooterDistance);
    box->StackBottom();
    box->Offset(0, params.Height - params.FooterDistance - box->Rect.Bottom);
    page.FooterContainer = container;
    page.FooterBox = box;
    page.FooterPar = placed.Start.Par;
    page.Insets.Bottom = params.FooterDistance;
  }
  // Only the size stays: painting lays the text out again, since a line belongs to one box.
  box->HeightLimit = box->Height();
  box->FreeChildren();
}

// The page's children are the header box, the section blocks and the footer box.
TBox* LastSectionBlock(TPage& page) {
  for (auto it = page.Children.rbegin(); it != page.Children.rend(); ++it)
    if ((*it)->IsSectionBlock()) return it->get();
  return nullptr;
}

void AddColumn(TDoc& doc, TPage& page, TBox* block, const TSection& section, int32_t index, int32_t count,
               TBox*& previous) {
  auto* column = static_cast<TColumnBox*>(block->NewChild(bfColumn, kAnyStory));
  column->Rect.Top = column->Rect.Bottom = 0;
  if (IsDraft(doc)) {
    int32_t offset = 0, width = 0;
    doc.GetDraftLineArea(offset, width);
    column->Insets = {offset, 0, offset, 0};
    column->ColumnIndex = -1;
  } else if (count <= 1) {
    int32_t left = 0, right = 0;
    doc.GetPageMargins(section.Page, page.Index, left, right);
    column->Insets = {left, 0, right, 0};
    column->ColumnIndex = -1;
  } else {
    int32_t left = 0, right = 0;
    doc.GetPageMargins(section.Page, page.Index, left, right);
    TColumnRecord geometry;
    GetColumnGeometry(section.Format, section.Page, index, geometry);
    column->ColumnIndex = index;
    if (index == 0) {
      column->Rect.Left = 0;
      column->Rect.Right = left + geometry.ZoneRight;
      column->Insets.Left = left;
    } else {
      TColumnRecord before;
      GetColumnGeometry(section.Format, section.Page, index - 1, before);
      const int32_t spacing = section.Format.EqualWidths ? geometry.Left - before.Left - before.Width : before.SpaceAfter;
      column->Rect.Left = previous ? previous->Rect.Right : 0;
      column->Rect.Right = column->Rect.Left + geometry.ZoneRight - geometry.ZoneLeft;
      column->Insets.Left = spacing / 2;
    }
    if (index == count - 1) {
      column->Rect.Right += right;
      column->Insets.Right = right;
    } else {
      TColumnRecord next;
      GetColumnGeometry(section.Format, section.Page, index + 1, next);
      const int32_t spacing = section.Format.EqualWidths ? next.Left - geometry.Left - geometry.Width : geometry.SpaceAfter;
      column->Insets.Right = spacing / 2;
    }
  }
  previous = column;
}

// Where the main text goes on after the last placed line.
TDocPos NextMainStart(TDoc& doc, const TLine* line) {
  TDocPos pos;
  if (!line || !line->Par) return pos;
  const int32_t p = line->Par->Index;
  // A table paragraph flowed as text (its row is damaged) goes on like any paragraph.
  const TBox* box = line->Par->Format[psInTable] && line->Box ? static_cast<TBox*>(line->Box)->EnclosingTable() : nullptr;
  TDocRange table;
  if (box && LaidOutTableRange(doc, p, table)) {
    const auto* tableBox = static_cast<const TTableBox*>(box);
    if (tableBox->EndsHere)
      MakeDocPos(table.End.Par + 1, 0, pos);
    else
      MakeDocPos(table.Start.Par, 0, pos);
    return pos;
  }
  if (EndsItsParagraph(*line))
    MakeDocPos(p + 1, 0, pos);
  else
    MakeDocPos(p, line->FirstChar + line->CharCount, pos);
  return pos;
}

void AddNoteStory(TDoc& doc, TCompoundFragment& fragment, int32_t story) {
  if (doc.StoryCount(story) == 0) return;
  if (!FragmentHasRanges(fragment)) fragment.SetCount(0);
  TDocRange range;
  const int32_t last = doc.StoryEnd(story);
  MakeDocRange(doc.StoryStart(story), 0, last, doc.ParAt(last)->CharCount(), range);
  fragment.Insert(fragment.Count(), range);
}

// The endnotes that belong at the end of a section: those of the section and of the run of
// sections just before it that keep their endnotes back. A section that keeps them back hands
// them on, unless nothing follows it.
void CollectSectionEndnotes(TDoc& doc, TPage& page, const TSection* section) {
  if (!section) return;
  const int32_t lastSection = doc.SectionCount() - 1;
  if (section->Page.SuppressEndnotes && section->Number < lastSection) return;
  int32_t first = section->Number;
  while (first > 0) {
    const TSection* before = doc.SectionAt(first - 1);
    if (!before || !before->Page.SuppressEndnotes) break;
    --first;
  }
  const TSection* firstSection = doc.SectionAt(first);
  if (!firstSection) return;
  if (!FragmentHasRanges(page.PendingEndnotes)) page.PendingEndnotes.SetCount(0);
  const int32_t lastPar = std::min(section->LastPar, doc.StoryEnd(stMain));
  for (int32_t p = std::max(firstSection->FirstPar, 0); p <= lastPar; ++p) {
    const TPar* par = doc.ParAt(p);
    if (!par) continue;
    for (const auto& line : par->Lines) line->CollectNoteRanges(true, page.PendingEndnotes);
  }
}

// Whether a main-text line of the section on the page refers to a footnote.
bool HasOwnFootnoteOnPage(const TPage& page, const TSection& section) {
  for (const TLine* line : page.CollectLines(0x01))
    if (line->LastFootnoteRef() && line->Par && line->Par->Index >= section.FirstPar && line->Par->Index <= section.LastPar)
      return true;
  return false;
}

// Lays out one section block with a height limit; true when a continuous section ended in it.
bool LayoutSectionBlock(TDoc& doc, TPage& page, int32_t limit, const TLayoutRun& run) {
  auto owned = std::make_unique<TSectionBlockBox>(&page);
  TBox* block = owned.get();
  block->Flags = bfSectionBlock;
  int32_t top = page.Insets.Top;
  if (TBox* last = LastSectionBlock(page))
    top = last->Rect.Bottom;
  else if (page.HeaderBox)
    top = page.HeaderBox->Rect.Bottom;
  block->Rect = {0, top, page.Width(), top};
  block->HeightLimit = limit;
  if (page.FooterBox && page.LastChild() == page.FooterBox)
    page.InsertChild(page.ChildCount() - 1, std::move(owned));
  else
    page.AddChild(std::move(owned));

  const bool draft = IsDraft(doc);
  TSection* section = nullptr;
  int32_t columns = 1;
  bool breakMet = false;
  bool sectionEnded = false;
  TBox* previous = nullptr;
  for (int32_t i = 0; i < columns; ++i) {
    const TLine* lastLine = LastMainLine(doc);
    TSection* ended = SectionEndingAt(lastLine);
    if (i == 0) {
      TPage* previousPage = page.Index > 0 ? doc.PageAt(page.Index - 1) : nullptr;
      // The block's own section gives its columns (the page's section, reached over continuous
      // breaks, gives only the page settings).
      section = doc.SectionOfPar(NextParagraph(doc, lastLine, page.LastChild() == block ? previousPage : &page));
      if (!section) break;
      columns = draft ? 1 : std::max(1, ColumnCountOf(section->Format));
      if (lastLine && lastLine->Box && lastLine->Box->Page) {
        page.NextFootnote = lastLine->Box->Page->NextFootnote;
        page.NextEndnote = lastLine->Box->Page->NextEndnote;
      } else {
        page.NextFootnote = section->Footnotes.FirstNumber;
        page.NextEndnote = section->Endnotes.FirstNumber;
      }
      if (!draft) {
        const bool firstBlock = LastSectionBlock(page) == block && page.IndexOfChild(block) <= (page.HeaderBox ? 1 : 0);
        if ((section->Footnotes.Restart == 1 && ended) || (section->Footnotes.Restart == 2 && firstBlock))
          page.NextFootnote = section->Footnotes.FirstNumber;
        if (section->Endnotes.Restart == 1 && ended) page.NextEndnote = section->Endnotes.FirstNumber;
      }
    }
    AddColumn(doc, page, block, *section, i, columns, previous);
    TBox* column = previous;

    bool full = !PlaceNotes(column, stFootnotes, run);
    const bool mainDone = MainTextComplete(doc);
    if (!full && (draft || ended || mainDone)) full = !PlaceNotes(column, stEndnotes, run);

    if (!draft && !page.NotesPending() && ended && page.IndexOfChild(block) <= (page.HeaderBox ? 1 : 0) &&
        ((ended->Format.BreakKind == sbEvenPage && page.Index % 2 == 0) ||
         (ended->Format.BreakKind == sbOddPage && page.Index % 2 == 1)))
      break;  // a blank page puts the next section on the right parity
    if (breakMet) break;
    if (full) continue;

    if (!ended || !page.NotesPending()) {
      int32_t result = 0;
      if (mainDone) {
        result = lrDone;
      } else {
        TDocRange range;
        range.Start = NextMainStart(doc, lastLine);
        const int32_t lastPar = doc.StoryEnd(stMain);
        MakeDocPos(lastPar, doc.ParAt(lastPar)->CharCount(), range.End);
        page.PushLayoutState();
        result = LayoutBox(column->StoryBox(stMain), range, run);
        if (result & lrFull) page.RestoreLayoutState();
        page.DropLastLayoutState();
      }
      if (result & lrPageBreak) {
        breakMet = true;
        if (!page.NotesPending()) break;
      }
      if (result & lrSectionBreak) {
        breakMet = true;
        sectionEnded = true;
        TSection* closed = SectionEndingAt(LastMainLine(doc));
        if (!closed) closed = section;
        if (!draft && closed->Endnotes.Position == 0) {
          CollectSectionEndnotes(doc, page, closed);
          PlaceNotes(column, stEndnotes, run);
        }
        if (!page.NotesPending()) break;
      }
      // The notes became pending when the main text was completed; a page that follows only
      // for them must not take the whole note story again.
      if ((result & lrDone) && !mainDone) {
        if (draft) AddNoteStory(doc, page.PendingFootnotes, stFootnotes);
        if (draft || section->Endnotes.Position == 3) {
          AddNoteStory(doc, page.PendingEndnotes, stEndnotes);
          if (!draft) PlaceNotes(column, stEndnotes, run);
        } else if (section->Endnotes.Position == 0) {
          CollectSectionEndnotes(doc, page, doc.SectionAt(doc.SectionCount() - 1));
          PlaceNotes(column, stEndnotes, run);
        }
      }
      if ((result & lrDone) && !page.NotesPending()) break;
    }
  }

  // Each column keeps a little room below its last flow box.
  for (auto& column : block->Children) {
    TBox* region = column->LastChild();
    if (!region || !(region->Flags & bfStoryRegion)) continue;
    TBox* flow = region->LastChild();
    if (!flow || !flow->IsFlowBox()) continue;
    int32_t granted = 0;
    GrowBox(region, flow, kBottomAllowance, true, granted);
    static_cast<TColumnBox&>(*column).BottomAllowance = granted;
  }

  const bool result = section && sectionEnded && section->Format.BreakKind == sbContinuous && !page.NotesPending() &&
                      !block->IsEmpty();
  if (section)
    section->NoBalancing = result && doc.StoryCount(stFootnotes) > 0 && section->Footnotes.Position != 2 &&
                           HasOwnFootnoteOnPage(page, *section);
  return result;
}

// Note regions go to the end of the column, in the order of the footnote position.
void ArrangeColumn(TDoc& doc, TBox& column, const TSection* section) {
  if (!IsDraft(doc)) {
    auto take = [&column](uint8_t story) -> TBoxPtr {
      for (size_t k = 0; k < column.Children.size(); ++k)
        if ((column.Children[k]->Flags & bfStoryRegion) && column.Children[k]->Story == story) {
          TBoxPtr box = std::move(column.Children[k]);
          column.Children.erase(column.Children.begin() + static_cast<long>(k));
          return box;
        }
      return nullptr;
    };
    TBoxPtr footnotes = take(stFootnotes);
    TBoxPtr endnotes = take(stEndnotes);
    const bool atBottom = !section || section->Footnotes.Position != 2;
    if (atBottom) {
      if (endnotes) column.AddChild(std::move(endnotes));
      if (footnotes) {
        const bool alone = column.Children.empty();
        TBox* notes = column.AddChild(std::move(footnotes));
        if (alone) {
          column.StackBottom();
        } else {
          // The region before the footnotes fills the column.
          int32_t total = 0;
          for (auto& child : column.Children) total += child->Height();
          TBox* before = column.Children[column.Children.size() - 2].get();
          const int32_t free = column.Height() - column.Insets.Top - column.Insets.Bottom - total;
          if (free > 0) before->Rect.Bottom += free;
          column.StackTop();
        }
        (void)notes;
      } else {
        column.StackTop();
      }
    } else {
      if (footnotes) column.AddChild(std::move(footnotes));
      if (endnotes) column.AddChild(std::move(endnotes));
      column.StackTop();
    }
  } else {
    column.StackTop();
  }
  for (auto& region : column.Children) region->StackTop();
}

// Section blocks on a page with the balancing of continuous multi-column sections; true when a
// continuous section ended so that another block may follow.
bool LayoutSectionBlocks(TDoc& doc, TPage& page) {
  page.PushLayoutState();
  bool result = LayoutSectionBlock(doc, page, kNoHeightLimit, TLayoutRun{});
  TBox* block = LastSectionBlock(page);
  const TSection* section = nullptr;
  if (block)
    if (const TLine* line = block->FirstLine(0x01); line && line->Par) section = doc.SectionOfPar(line->Par->Index);
  // Columns whose section has its own footnotes at the page bottom are not balanced: they fill
  // the page in order and the footnotes stay at its foot. The mark comes from the unlimited
  // layout alone; letting each bisection trial consult and reset it would make the trials'
  // answers alternate and the chosen height arbitrary.
  const bool balance = result && block && section && ColumnCountOf(section->Format) > 1 && !IsDraft(doc);
  if (balance && section->NoBalancing) {
    result = false;
  } else if (balance) {
    TLayoutRun balancing;
    balancing.BalancingColumns = true;
    int32_t high = block->Height();
    int32_t low = 1;
    while (true) {
      page.RestoreLayoutState();
      if (low >= high) break;
      const int32_t mid = (high + low) / 2;
      if (mid <= 0 || mid == high) break;
      if (LayoutSectionBlock(doc, page, mid, balancing))
        high = mid;
      else
        low = mid + 1;
    }
    result = LayoutSectionBlock(doc, page, high, balancing);
    block = LastSectionBlock(page);
  }
  if (!block || block->IsEmpty()) {
    page.RestoreLayoutState();
    page.DropLastLayoutState();
    return false;
  }
  // With white space hidden the page ends below its text, until the document is complete.
  const bool hidingWhiteSpace =
      Options().View.HideWhiteSpace && !doc.PrintPreview && !doc.Flag(dfLayoutComplete);
  if (!result && !IsDraft(doc) && !hidingWhiteSpace) {
    int32_t granted = 0;
    GrowBox(&page, block, kNoHeightLimit / 2, true, granted);
  }
  block->HeightLimit = block->Height();
  for (auto& column : block->Children) {
    int32_t granted = 0;
    if (column->Height() < block->Height()) GrowBox(block, column.get(), block->Height() - column->Height(), true, granted);
    column->Rect.Top = 0;
    column->Rect.Bottom = block->Height();
    ArrangeColumn(doc, *column, section);
  }
  block->HeightLimit = kNoHeightLimit;
  if (section && block->ChildCount() > 1 && section->Format.LineBetween) {
    int32_t lowest = 0;
    for (auto& column : block->Children)
      if (TBox* last = column->LastChild())
        lowest = std::max(lowest, last->Rect.Bottom - static_cast<const TColumnBox&>(*column).BottomAllowance);
    static_cast<TSectionBlockBox*>(block)->ColumnLineHeight = lowest;
  }
  page.DropLastLayoutState();
  return result;
}

// A laid-out page's flow boxes keep no room beyond their lines: a long document keeps every
// page.
void TrimLineLists(TBox& box) {
  box.Lines.shrink_to_fit();
  for (const auto& child : box.Children) TrimLineLists(*child);
}

// The C library keeps small freed blocks apart, unmerged, until a larger request comes, and then
// merges and sorts all of them at once: after laying out the rest of a long document (which frees
// boxes on every page, and the pages an edit set aside), that would be the next keystroke's first
// allocation of a kilobyte. A request of that size made at the end of such a run has it done as
// part of the run.
void MergeFreedBlocks() {
  void* volatile block = std::malloc(4096);  // volatile: the request must not be optimised away
  std::free(block);
}

void PaginateRun(TDoc& doc, int32_t from, int32_t to) {
  TPaginatedLayout& layout = PaginatedLayoutOf(doc);
  const TTableRowsOfRun tables(doc);
  doc.UpdateSectionBounds();
  from = std::clamp(from, 0, doc.PageCount());
  // A run that only adds pages (laying out the rest while the user pauses) gives back a portion
  // of the pages an edit set aside, and two more with each page it makes, so that laying out a
  // long rest does not hold the old pages beside the new.
  const bool adding = from == doc.PageCount();
  if (adding) layout.FreeDroppedPages(kDroppedPagesFreedPerRun);
  doc.FreePagesFrom(from);
  int32_t idlePages = 0;
  while (true) {
    TPage* previous = doc.PageCount() > 0 ? doc.PageAt(doc.PageCount() - 1) : nullptr;
    // A document always has a page, with its headers and footers, however little it holds.
    if (previous && MainTextComplete(doc) && !previous->NotesPending()) {
      doc.SetFlag(dfLayoutComplete, true);
      doc.SetFlag(dfFullPagination, false);
      break;
    }
    if (doc.PageCount() > to) break;
    const TLine* before = LastMainLine(doc);
    const int32_t placedBefore = before ? before->FirstChar + before->CharCount : -1;
    if (adding) layout.FreeDroppedPages(2);
    auto owned = std::make_unique<TPage>(&doc, doc.PageCount());
    TPage& page = *owned;
    if (previous) {
      page.PendingFootnotes.Assign(previous->PendingFootnotes);
      page.PendingEndnotes.Assign(previous->PendingEndnotes);
      previous->PassSpareLayoutStates(page);
    }
    layout.Pages.push_back(std::move(owned));
    page.Section = NextPageSection(doc, before, previous);
    if (!page.Section) break;
    const TPageParams& params = page.Section->Page;
    if (!IsDraft(doc)) {
      page.Rect = {0, 0, params.Width, params.Height};
      page.Insets = {0, params.Top, 0, params.Bottom};
      if (!doc.Flag(dfNoHeaderFooterBoxes)) {
        LayoutHeaderFooter(doc, page, true);
        LayoutHeaderFooter(doc, page, false);
      }
    } else {
      int32_t offset = 0, width = 0;
      doc.GetDraftLineArea(offset, width);
      page.Rect = {0, 0, 2 * offset + width, kDraftPageHeight};
    }
    while (LayoutSectionBlocks(doc, page)) {
    }
    if (!LastSectionBlock(page) && !(page.Index == 0 && MainTextComplete(doc))) {
      page.FreeChildren();
      page.HeaderBox = page.FooterBox = nullptr;
      page.HeaderPar = page.FooterPar = -1;
    }
    TrimLineLists(page);
    // A run of pages that take nothing means the text cannot be placed (its lines cannot be
    // built): stop rather than make pages for ever. One blank page is normal (page parity).
    const TLine* after = LastMainLine(doc);
    const int32_t placedAfter = after ? after->FirstChar + after->CharCount : -1;
    if (after == before && placedAfter == placedBefore && page.IsEmpty()) {
      if (++idlePages >= 3) {
        while (doc.PageCount() > 0 && doc.PageAt(doc.PageCount() - 1)->IsEmpty() && idlePages-- > 0)
          layout.Pages.pop_back();
        break;
      }
    } else {
      idlePages = 0;
    }
  }
}

// After a failed run the edited header or footer gets its paragraphs and its editing state back,
// even if its page is gone; the field index is refreshed when next asked.
void PutBackEditedHeaderFooter(TDoc& doc, TKeptParLayouts& kept, TField* edited) noexcept {
  kept.Restore();
  if (edited) doc.EditedHeaderFooter = edited;
}

// A cell split over pages has a box on each of them, and each box's range must reach the cell's
// end; the pages are those of the row's lines.
void RefreshCellRanges(TDoc& doc, int32_t index) {
  const TDocRange cell = doc.GetCellRange(index);
  const TDocRange row = doc.GetRowRange(index);
  int32_t first = doc.PageCount(), last = -1;
  for (int32_t p = row.Start.Par; p <= row.End.Par; ++p) {
    const TPar* par = doc.ParAt(p);
    for (int32_t i = 0; par && i < par->LineCount(); ++i)
      if (const TBox* box = par->Lines[static_cast<size_t>(i)]->Box; box && box->Page) {
        first = std::min(first, box->Page->Index);
        last = std::max(last, box->Page->Index);
      }
  }
  const auto refresh = [&cell](const auto& self, TBox& box) -> void {
    if (box.IsCellBox()) {
      auto& cellBox = static_cast<TCellBox&>(box);
      if (!(box.Flags & bfRowEnd) && cellBox.CellRange.Start.Par == cell.Start.Par) cellBox.CellRange = cell;
      return;  // cells hold no tables
    }
    for (auto& child : box.Children) self(self, *child);
  };
  for (int32_t i = std::max(0, first); i <= last && i < doc.PageCount(); ++i)
    if (TPage* page = doc.PageAt(i)) refresh(refresh, *page);
}

}  // namespace

// ---- pages --------------------------------------------------------------------------------------

void TDoc::GetPageMargins(const TPageParams& page, int32_t index, int32_t& left, int32_t& right) const {
  left = page.Left;
  right = page.Right;
  const TSection* first = SectionAt(0);
  if (first && first->Page.MirrorMargins && (index & 1)) std::swap(left, right);
}

void TDoc::Paginate(int32_t from, int32_t to, const TPaginateOptions& options) {
  BeginSensitiveOperation();
  // A run left through an error may leave scoped flags pushed by the work it calls (field
  // updates, editing hooks); all go back at the end.
  const int32_t flagDepth = FlagStackDepth();
  TPaginatedLayout* paginated = dynamic_cast<TPaginatedLayout*>(&Layout());
  bool counted = false;
  // Every page lays the headers and footers out with the same paragraphs, so the one being
  // edited keeps its layout aside and is laid out on its page again afterwards. After an edit
  // of it (KeepEditedHeaderFooterLayout) its new layout is made by the editing itself.
  TKeptParLayouts kept;
  TField* edited = nullptr;
  try {
    // The draft line area is measured at the start of the outermost run and holds still to its
    // end (TPaginatedLayout::RunDepth).
    if (ViewMode() != vmPageLayout) {
      int32_t draftOffset = 0, draftWidth = 0;
      GetDraftLineArea(draftOffset, draftWidth);
    }
    if (paginated) {
      ++paginated->RunDepth;
      counted = true;
    }
    if (EditedHeaderFooter && !options.KeepEditedHeaderFooterLayout) {
      edited = EditedHeaderFooter;
      kept.Keep(*this, edited->Start.Par, edited->End.Par);
      EditedHeaderFooter = nullptr;
    }
    // A run that only adds pages (laying out the rest while the user pauses) leaves the memory
    // it freed merged, tables of the run included.
    const bool adding = from >= PageCount();
    PaginateRun(*this, from, to);
    if (adding) MergeFreedBlocks();
    if (edited) {
      kept.PutBack();
      EditedHeaderFooter = edited;
      edited = nullptr;
      EditedHeaderFooterAfterPagination(*this);
    }
    if (options.View.Caret && Flag(dfWindowReady)) ViewNotifications().InvalidateCommandStates();
    for (TDocViewLink* view : Views()) view->PagesChanged(std::clamp(from, 0, PageCount()), options.View);
    if (Flag(dfLayoutComplete)) {
      CompletedPageCount = PageCount();
      SetFlag(dfPaginationAddedPages, from < PageCount());
    }
  } catch (const std::exception& error) {
    PutBackEditedHeaderFooter(*this, kept, edited);
    OpenDocList().SensitiveOperationFailed(*this, error.what());
  } catch (...) {
    PutBackEditedHeaderFooter(*this, kept, edited);
    OpenDocList().SensitiveOperationFailed(*this, "unknown error");
  }
  if (counted) --paginated->RunDepth;
  PopFlagsTo(flagDepth);
  EndSensitiveOperation();
}

void TDoc::PaginateRest(const TViewFollow& follow) {
  if (Flag(dfLayoutComplete)) return;
  TPaginateOptions options;
  options.View = follow;
  Paginate(PageCount(), kPaginateAll, options);
}

void TDoc::EnsureParagraphLaidOut(int32_t index) {
  while (!Flag(dfLayoutComplete)) {
    const TPar* par = ParAt(index);
    if (!par || (par->IsPlaced() && EndsItsParagraph(*par->Lines.back()))) return;
    const int32_t before = PageCount();
    Paginate(PageCount(), PageCount());
    if (PageCount() == before) return;
  }
}

void TDoc::InvalidatePages() {
  UpdatePageTextWidths();
  FreePagesFrom(0);
}

void TDoc::ReformatAllParagraphs() {
  for (auto& par : FPars) par->InvalidateLines();
}

void TDoc::ReformatAllPars() {
  // Freeing lines and pages cannot fail: this is how a layout left half made by a failed run is
  // dropped before it is made again.
  for (auto& par : FPars) par->InvalidateLines();
  Layout().FreePagesFrom(0);
  SetFlag(dfLayoutComplete, false);
}

int32_t TDoc::RelayoutParagraph(int32_t index) {
  TPar* par = ParAt(index);
  if (!par) return -1;
  // The first page to repaginate: one before the paragraph's page, and further back over pages
  // whose headers or footers may show its text.
  int32_t first = PageCount();
  if (par->LineCount() > 0 && par->Lines[0]->Box) first = par->Lines[0]->Box->Page->Index;
  // Main text stands on the pages in the order of its paragraphs, so no page before the one of
  // a placed main-text paragraph starts at or after it: only other paragraphs look for the
  // first page that does (an edit deep in a long document walks no pages).
  const bool placedMainText = first < PageCount() && StoryOfPar(index) == stMain;
  for (int32_t i = 0; !placedMainText && i < PageCount(); ++i)
    if (TLine* line = PageAt(i)->FirstLine(0x07); line && line->Par && line->Par->Index >= index) {
      first = std::min(first, i);
      break;
    }
  int32_t from = std::max(0, first - 1);
  while (from > 0 && (PageAt(from)->HeaderBox || PageAt(from)->FooterBox) && StoryOfPar(index) == stHeadersFooters)
    --from;

  // The fast path: lines that keep their geometry take their old places.
  bool fast = par->IsPlaced() && !ParHasCharKind17(*par);
  if (fast) {
    fast = !HasBreakChars(par->CharCodes().Data(), par->CharCount());
    for (int32_t i = 1; i < par->LineCount() && fast; ++i)
      fast = par->Lines[static_cast<size_t>(i)]->Width == par->Lines[0]->Width;
  }
  if (fast) {
    std::vector<TPaginatedLineInfo> saved;
    for (auto& line : par->Lines) saved.emplace_back(*line);
    TBox* box = par->Lines[0]->Box;
    const int32_t width = box->ContentWidth(index);
    // The new lines are built in place of the old ones: their slots in the boxes hold on.
    for (auto& line : par->Lines) {
      if (!line->Box) UnplaceLine(*line);  // a slot on a page set aside goes
      line->Box = nullptr;
    }
    if (!FormatChangedLines(*par, width)) FormatLines(*par, width);
    bool same = par->LineCount() == static_cast<int32_t>(saved.size());
    for (int32_t i = 0; same && i < par->LineCount(); ++i) {
      const TLine& line = *par->Lines[static_cast<size_t>(i)];
      same = line.Height == saved[static_cast<size_t>(i)].Height && !line.HasFittedObject &&
             !saved[static_cast<size_t>(i)].HasFittedObject;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(saved.size()); ++i) {
      const TPaginatedLineInfo& info = saved[static_cast<size_t>(i)];
      if (info.Box && info.IndexInBox >= 0 && info.IndexInBox < info.Box->LineCount()) {
        TLine* restored = nullptr;
        if (same) {
          restored = par->Lines[static_cast<size_t>(i)];
          info.RestoreTo(*restored);
        }
        info.Box->Lines.Set(static_cast<size_t>(info.IndexInBox), restored);
      }
    }
    if (same) {
      // The cell's end moves with the text of its last paragraph.
      bool inCell = false;
      for (auto& line : par->Lines)
        if (line->Box && line->Box->EnclosingCell()) inCell = true;
      if (inCell) RefreshCellRanges(*this, index);
      return -1;
    }
    return from;
  }
  par->InvalidateLines();
  return from;
}

void TDoc::RepaginateFrom(int32_t page, const TViewFollow& follow) {
  if (page < 0) return;
  int32_t last = std::max(page, LastShownPage());
  if (IsEditingHeaderFooter()) last = std::max(last, EditedHeaderFooterPage);
  TPaginateOptions options;
  options.KeepEditedHeaderFooterLayout = true;
  options.View = follow;
  Paginate(page, last + 5, options);
}

void TDoc::LocatePosition(TDocPos& pos, bool preferPrevious, const TViewFollow& follow) {
  TPar* par = ParAt(pos.Par);
  if (!par) return;
  TPaginateOptions options;
  options.View = follow;
  options.View.Caret = false;
  for (int32_t n = 1; !Flag(dfLayoutComplete) && (!(par->Flags & pfLinesValid) || !par->IsPlaced()); n *= 2) {
    const int32_t before = PageCount();
    Paginate(PageCount(), PageCount() + n, options);
    if (PageCount() == before && !Flag(dfLayoutComplete)) break;  // nothing more can be made
    if (n > (1 << 20)) break;
  }
  if (par->LineCount() == 0) return;
  pos.Line = par->FindLine(pos.Char, std::clamp(pos.Line, 0, par->LineCount() - 1), preferPrevious);
  const TLine* line = pos.Line >= 0 && pos.Line < par->LineCount() ? par->Lines[static_cast<size_t>(pos.Line)] : nullptr;
  if (line && line->Box && line->Box->Page) pos.Page = line->Box->Page->Index;
}


// ---- draft line area ----------------------------------------------------------------------------

void TDoc::GetDraftLineArea(int32_t& offset, int32_t& width) {
  const auto* paginated = dynamic_cast<const TPaginatedLayout*>(&Layout());
  if (!paginated || paginated->RunDepth == 0) {
    const int32_t newOffset = DevToTwips(MulDiv(28, Metrics.Resolution, 96));
    int32_t newWidth = 0;
    int32_t windowWidth = 0;
    if (ViewMode() == vmDraft2 && !Views().empty() && Views().front()->WindowWrapWidth(windowWidth)) {
      newWidth = windowWidth - 2 * newOffset;
    } else {
      for (int32_t i = 0; i < SectionCount(); ++i) {
        const TPageParams& page = SectionAt(i)->Page;
        newWidth = std::max(newWidth, page.Width - page.Left - page.Right);
      }
      for (const auto& row : FTableRows) {
        const int32_t cells = row->UsedCells();
        if (cells > 0 && row->Cells[cells - 1].RightBoundary != kUndefined)
          newWidth = std::max(newWidth, row->Cells[cells - 1].RightBoundary - row->LeftEdge);
      }
      for (int32_t i = 0; i < ObjectCount(); ++i) {
        const TDocObject* object = ObjectAt(i);
        if (object && !object->FitToPage) newWidth = std::max(newWidth, MulDiv(object->Width, object->HScale, 100));
      }
    }
    newWidth = std::max(newWidth, 180);
    if (newOffset != DraftOffset || newWidth != DraftWidth) SetFlag(dfDraftAreaChanged, true);
    DraftOffset = newOffset;
    DraftWidth = newWidth;
  }
  offset = DraftOffset;
  width = DraftWidth;
}

// ---- the layout interface -----------------------------------------------------------------------

namespace {

}  // namespace

TPaginatedLayout::TPaginatedLayout(TDoc& doc) : FDoc(doc) {}

TPaginatedLayout::~TPaginatedLayout() {
  TPaginatedLayout::FreePagesFrom(0);
  FreeDroppedPages(FDropped.size());
}

TPage* TPaginatedLayout::PageAt(int32_t index) const {
  return index >= 0 && index < PageCount() ? Pages[static_cast<size_t>(index)].get() : nullptr;
}

namespace {

// A view that showed the handles of a table on a page set aside hears of it as if the table
// were freed (only pages that ever showed a table's handles are walked).
void ForgetShownTables(TBox& box) {
  if (box.Class == bcTable) {
    auto& table = static_cast<TTableBox&>(box);
    if (table.ShownAsCurrent) {
      table.ShownAsCurrent = false;
      if (TDoc* doc = box.Doc()) doc->TableBoxFreed(&table);
    }
  }
  for (auto& child : box.Children) ForgetShownTables(*child);
}

bool BoxOnPageSetAside(const TBox* box) { return box->Page && box->Page->SetAside; }

}  // namespace

void TPaginatedLayout::FreePagesFrom(int32_t index) {
  index = std::clamp(index, 0, PageCount());
  if (PageCount() - index > kPagesFreedAtOnce) {
    // Set aside whole: neither their boxes nor their lines are visited now (TLineBox).
    FDropped.reserve(FDropped.size() + Pages.size() - static_cast<size_t>(index));
    TLineBox::IsSetAside = &BoxOnPageSetAside;
    for (auto page = Pages.begin() + index; page != Pages.end(); ++page) {
      TPage& dropped = **page;
      dropped.SetAside = true;
      if (dropped.ShowsCurrentTable) ForgetShownTables(dropped);
      FDropped.push_back(std::move(*page));
      ++TLineBox::SetAsidePages;
    }
    Pages.resize(static_cast<size_t>(index));
    return;
  }
  // Later pages go first: nothing on an earlier page refers to a later one.
  while (PageCount() > index) Pages.pop_back();
}

size_t TPaginatedLayout::FreeDroppedPages(size_t most) {
  // A freed page lets go of the lines that still refer to it (~TBox).
  for (; most > 0 && !FDropped.empty(); --most) {
    FDropped.pop_back();
    --TLineBox::SetAsidePages;
  }
  if (FDropped.empty()) FDropped.shrink_to_fit();
  return FDropped.size();
}

TSection* TPaginatedLayout::PageSection(int32_t page) const {
  const TPage* p = PageAt(page);
  return p ? p->GetSection() : nullptr;
}

bool TPaginatedLayout::PageHasTextIn(int32_t page, int32_t firstPar, int32_t lastPar) const {
  const TPage* p = PageAt(page);
  if (!p) return false;
  const TLine* line = p->FirstLine(0x07);
  return line && line->Par && line->Par->Index >= firstPar && line->Par->Index <= lastPar;
}

void TPaginatedLayout::LayOut(const TViewFollow& follow) {
  FDoc.ReformatAllParagraphs();
  FDoc.InvalidatePages();
  TPaginateOptions options;
  options.View = follow;
  FDoc.Paginate(0, FDoc.LastShownPage() + 5, options);
}

void TPaginatedLayout::LineFreed(TLine& line) { UnplaceLine(line); }

bool TPaginatedLayout::NextLineTopInBox(const TLine& line, int32_t& top) const {
  const TBox* box = line.Box;
  if (!box) return false;
  for (int32_t i = line.IndexInBox + 1; i < box->LineCount(); ++i)
    if (const TLine* next = box->LineAt(i)) {
      top = next->Top;
      return true;
    }
  return false;
}

bool TPaginatedLayout::BoxInSingleColumnSection(const TBox* box) const {
  const TColumnBox* column = box ? const_cast<TBox*>(box)->NearestColumn() : nullptr;
  return !column || column->ColumnIndex < 0;
}

TPaginatedLayout& PaginatedLayoutOf(TDoc& doc) {
  auto* layout = dynamic_cast<TPaginatedLayout*>(&doc.Layout());
  if (!layout) throw std::logic_error("the document has no paginated layout: no layout factory is registered");
  return *layout;
}

namespace {

class TPaginatedLayoutFactory final : public TDocLayoutFactory {
public:
  std::unique_ptr<TDocLayout> CreateDocLayout(TDoc& doc) override { return std::make_unique<TPaginatedLayout>(doc); }
};

}  // namespace

TDocLayoutFactory& PaginatedLayoutFactory() {
  static TPaginatedLayoutFactory factory;
  return factory;
}
