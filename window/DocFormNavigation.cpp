// The navigation keys of the document window: each computes a target position and hands it to
// the document's key move, which moves the caret, extends or collapses the selection and
// scrolls. Vertical moves keep a goal column across lines, columns and table cells.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "editing/TableQueries.h"
#include "editing/InputScripts.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

constexpr int32_t kMoveExtend = 0, kMoveCollapse = 1, kMoveKeepCells = 2;
// A point beside a page (in the gap or the margin of the view) still counts for it.
constexpr int32_t kPageGapSlack = 10000;
// The browse object "pages" of the browse commands 4225 and 4226.
constexpr int32_t kBrowsePages = 4;

bool IsNavigationKey(uint8_t key) { return key >= vkPrior && key <= vkDown; }
bool IsBackwardKey(uint8_t key) { return key == vkPrior || key == vkHome || key == vkLeft || key == vkUp; }

// A paragraph of a cell that a vertical merge covers: moves pass it by.
bool IsCoveredPar(const TDoc& doc, int32_t index) {
  const TPar* par = doc.ParAt(index);
  return par && par->MergeTop() != nullptr && par->MergeTop() != par;
}

TLine* LineOf(TDoc& doc, const TDocPos& pos) {
  doc.EnsureParagraphLaidOut(pos.Par);
  TPar* par = doc.ParAt(pos.Par);
  if (!par || par->Lines.empty()) return nullptr;
  const int32_t index = std::clamp(pos.Line, 0, par->LineCount() - 1);
  TLine* hinted = par->Lines[static_cast<size_t>(index)];
  // The hint holds when the character lies on the hinted line (or at its end).
  if (pos.Char >= hinted->FirstChar && pos.Char <= hinted->FirstChar + hinted->CharCount) return hinted;
  return par->Lines[static_cast<size_t>(par->FindLine(pos.Char, 0, false))];
}

bool IsLastLineOfPar(const TLine& line) { return line.Par && line.Index == line.Par->LineCount() - 1; }

// The view x of the left edge of the line's content within its page.
int32_t BoxChainX(const TLine& line, const TDocView& view) {
  if (!line.Box) return 0;
  int32_t x = 0, y = 0;
  line.Box->OffsetToAncestor(x, y, line.Box->Page);
  return x + view.TwipsToDevX(line.Box->Insets.Left);
}

// The box's view rectangle within its page.
TBoxRect PageRectOf(const TBox& box) {
  int32_t x = 0, y = 0;
  box.OffsetToAncestor(x, y, box.Page);
  return {x, y, x + box.ViewRect.Width(), y + box.ViewRect.Height()};
}

int32_t PageIndexOf(const TDoc& doc, const TBox& box) {
  for (int32_t i = 0; i < doc.PageCount(); ++i)
    if (doc.PageAt(i) == box.Page) return i;
  return -1;
}

void CollectFlowBoxes(TBox& box, std::vector<TBox*>& out) {
  if (box.IsFlowBox() && box.LineCount() > 0) out.push_back(&box);
  for (int32_t i = 0; i < box.ChildCount(); ++i) CollectFlowBoxes(*box.Child(i), out);
}

bool InsideFlag(const TBox& box, uint16_t flag) {
  for (const TBox* b = &box; b; b = b->Parent)
    if (b->Flags & flag) return true;
  return false;
}

TBox* RowEndTable(TBox& box) {
  for (TBox* b = &box; b; b = b->Parent)
    if (b->Flags & bfRowEnd) return b->EnclosingTable();
  return nullptr;
}

// The end of a paragraph and the start of the next count as one place.
bool SamePlace(const TDoc& doc, const TDocPos& a, const TDocPos& b) {
  if (a.Par == b.Par) return a.Char == b.Char;
  const TDocPos& first = a.Par < b.Par ? a : b;
  const TDocPos& second = a.Par < b.Par ? b : a;
  const TPar* par = doc.ParAt(first.Par);
  return second.Par == first.Par + 1 && second.Char == 0 && par && first.Char >= par->CharCount();
}

int32_t TableIdentity(TBox* table) { return table ? static_cast<TTableBox*>(table)->FirstPar : -1; }

}  // namespace

// The window's key moves, kept apart from the form's other work.
class TDocFormNavigation {
public:
  TDocFormNavigation(TDocForm& form, int32_t mode) : Form(form), Doc(*form.FDoc), View(*form.FView), Mode(mode) {}

  TDocPos Caret() const { return Doc.Edit.Caret; }
  // Where an extension starts from: the anchor of the selection, or the caret when nothing is
  // selected (the anchor is then only what an earlier selection left).
  TDocPos Anchor() const { return Doc.Edit.HasSelection() ? WindowEditing().SelectionAnchor(Doc) : Caret(); }
  int32_t StoryOfCaret() const { return Doc.StoryOfPar(Doc.Edit.Caret.Par); }

  void MoveTo(TDocPos pos, uint8_t key, const TViewFollow& follow = TViewFollow{}) { MoveTo(pos, key, Mode, follow); }
  void MoveTo(TDocPos pos, uint8_t key, int32_t mode, const TViewFollow& follow = TViewFollow{}) {
    WindowEditing().MoveCaretByKey(Doc, pos, mode, key, follow);
  }

  // One character left, from character 0 to the end of the previous paragraph (before its
  // mark), passing covered cells.
  bool StepLeft(TDocPos& pos) const {
    if (pos.Char > 0) {
      --pos.Char;
      if (SplitsSurrogatePair(Doc, pos)) --pos.Char;
      return true;
    }
    const int32_t first = Doc.StoryStart(Doc.StoryOfPar(pos.Par));
    for (int32_t p = pos.Par - 1; p >= first; --p) {
      if (IsCoveredPar(Doc, p)) continue;
      pos = {p, std::max(Doc.ParAt(p)->CharCount() - 1, 0), 0, INT32_MAX / 2};
      return true;
    }
    return false;
  }

  bool StepRight(TDocPos& pos) const {
    const TPar* par = Doc.ParAt(pos.Par);
    const int32_t last = par->CharCount() - (Mode == kMoveExtend ? 0 : 1);
    if (pos.Char < last) {
      ++pos.Char;
      if (pos.Char < par->CharCount() && SplitsSurrogatePair(Doc, pos)) ++pos.Char;
      return true;
    }
    const int32_t end = Doc.StoryEnd(Doc.StoryOfPar(pos.Par));
    for (int32_t p = pos.Par + 1; p <= end; ++p) {
      if (IsCoveredPar(Doc, p)) continue;
      pos = {p, Mode == kMoveExtend ? std::min(1, Doc.ParAt(p)->CharCount()) : 0, 0, 0};
      return true;
    }
    return false;
  }

  // The character of the line nearest the goal column.
  TDocPos GoalCharInLine(TLine& line) {
    if (Mode == kMoveExtend && !Doc.Edit.HasSelection()) Form.TakeGoalColumn();
    const bool wholeLine = Mode == kMoveExtend || (!IsLastLineOfPar(line) && !line.EndsWithBreak());
    const int32_t lastAllowed = line.FirstChar + line.CharCount - (wholeLine ? 0 : 1);
    const int32_t c = Mode == kMoveCollapse ? BoxChainX(line, View) - Form.FGoalOffset : 0;
    const int32_t reference = Form.FGoalColumn - c;
    int32_t index = lastAllowed;
    for (int32_t i = line.FirstChar; i <= lastAllowed; ++i)
      if (LineCharViewX(line, i - line.FirstChar, View.ZoomPercent) >= reference) {
        index = i;
        break;
      }
    if (index > line.FirstChar) {
      const int32_t here = std::abs(LineCharViewX(line, index - line.FirstChar, View.ZoomPercent) - reference);
      const int32_t before = std::abs(LineCharViewX(line, index - 1 - line.FirstChar, View.ZoomPercent) - reference);
      if (before < here) --index;
    }
    return {line.Par->Index, std::max(index, line.FirstChar), 0, line.Index};
  }

  // The line above or below found over the page boxes: the next line of the same box, else the
  // nearest box wholly beyond the line's box (or its cell), nearest first vertically, then by the
  // horizontal distance from the goal x; on the nearest page that has one.
  TLine* FindLine(TLine& line, bool below) {
    TBox* box = line.Box;
    if (!box) return nullptr;
    const int32_t next = line.IndexInBox + (below ? 1 : -1);
    if (next >= 0 && next < box->LineCount()) return box->LineAt(next);
    const TBox* edgeBox = box;
    if (TBox* cell = box->EnclosingCell())
      if ((below && cell->LastLine(0) == &line) || (!below && cell->FirstLine(0) == &line)) edgeBox = cell;
    const TBoxRect edge = PageRectOf(*edgeBox);
    const int32_t reference = below ? edge.Bottom : edge.Top;
    const int32_t goalX = Form.FGoalOffset + Form.FGoalColumn;
    const int32_t story = line.Box->Story;
    const int32_t startPage = PageIndexOf(Doc, *box);
    const bool fromRowEnd = (box->Flags & bfRowEnd) && Form.FGoalTable >= 0;
    for (int pass = fromRowEnd ? 0 : 1; pass < 2; ++pass) {
      for (int32_t page = startPage; page >= 0; page += below ? 1 : -1) {
        if (page >= Doc.PageCount()) {
          if (!below || Doc.Flag(dfLayoutComplete)) break;
          Doc.Paginate(Doc.PageCount(), Doc.PageCount() + 5);
          if (page >= Doc.PageCount()) break;
        }
        std::vector<TBox*> boxes;
        CollectFlowBoxes(*Doc.PageAt(page), boxes);
        TBox* best = nullptr;
        int64_t bestY = 0, bestX = 0;
        for (TBox* candidate : boxes) {
          if (candidate->Story != story && candidate->Story != kAnyStory) continue;
          if (pass == 0 ? TableIdentity(RowEndTable(*candidate)) != Form.FGoalTable
                        : InsideFlag(*candidate, bfRowEnd | bfFiller))
            continue;
          const TBoxRect r = PageRectOf(*candidate);
          if (page == startPage && (below ? r.Top < reference : r.Bottom > reference)) continue;
          const int64_t dy = page == startPage ? (below ? r.Top - reference : reference - r.Bottom)
                                               : (below ? r.Top : -static_cast<int64_t>(r.Bottom));
          const int64_t dx = goalX < r.Left ? r.Left - goalX : goalX > r.Right ? goalX - r.Right : 0;
          if (!best || dy < bestY || (dy == bestY && dx < bestX)) {
            best = candidate;
            bestY = dy;
            bestX = dx;
          }
        }
        if (best) return below ? best->LineAt(0) : best->LineAt(best->LineCount() - 1);
      }
    }
    return nullptr;
  }

  // The line before or after in paragraph order within the story, passing covered cells.
  TLine* AdjacentLine(TLine& line, bool below) {
    TPar& par = *line.Par;
    const int32_t next = line.Index + (below ? 1 : -1);
    if (next >= 0 && next < par.LineCount()) return par.Lines[static_cast<size_t>(next)];
    const int32_t story = Doc.StoryOfPar(par.Index);
    for (int32_t p = par.Index + (below ? 1 : -1); p >= Doc.StoryStart(story) && p <= Doc.StoryEnd(story);
         p += below ? 1 : -1) {
      if (IsCoveredPar(Doc, p)) continue;
      Doc.EnsureParagraphLaidOut(p);
      TPar* other = Doc.ParAt(p);
      if (other->Lines.empty()) return nullptr;
      return below ? other->Lines.front() : other->Lines.back();
    }
    return nullptr;
  }

  // While a header or footer is edited, Up from its first line and Down from its last enter
  // the container above or below on the pages (the page's other one, else the previous page's
  // footer or the next page's header), the caret at the goal column of its last or first line.
  // False when the caret is not at such an edge.
  bool CrossHeaderFooter(TLine& line, uint8_t key) {
    const TField* container = Doc.EditedHeaderFooter;
    if (!container) return false;
    const bool below = key == vkDown;
    const int32_t par = line.Par->Index;
    if (below ? par < container->End.Par || !IsLastLineOfPar(line) : par > container->Start.Par || line.Index > 0)
      return false;
    int32_t page = Doc.EditedHeaderFooterPage;
    const TPage* current = Doc.PageAt(page);
    if (!current) return true;
    const bool inHeader = container == current->HeaderContainer;
    if (!inHeader && container != current->FooterContainer) return false;
    TField* next = nullptr;
    if (below && inHeader) {
      next = current->FooterContainer;
    } else if (!below && !inHeader) {
      next = current->HeaderContainer;
    } else {
      page += below ? 1 : -1;
      if (below && page >= Doc.PageCount() && !Doc.Flag(dfLayoutComplete)) Doc.Paginate(Doc.PageCount(), page + 5);
      const TPage* other = page >= 0 ? Doc.PageAt(page) : nullptr;
      if (other) next = below ? other->HeaderContainer : other->FooterContainer;
    }
    if (!next) return true;
    WindowEditing().EnterHeaderFooter(Doc, next, page);
    const int32_t target = below ? next->Start.Par : next->End.Par;
    Doc.EnsureParagraphLaidOut(target);
    const TPar* targetPar = Doc.ParAt(target);
    if (!targetPar || targetPar->Lines.empty()) return true;
    TLine& goal = below ? *targetPar->Lines.front() : *targetPar->Lines.back();
    MoveTo(GoalCharInLine(goal), key, kMoveCollapse);
    return true;
  }

  void Vertical(uint8_t key) {
    const bool below = key == vkDown;
    TLine* line = LineOf(Doc, Caret());
    if (!line) return;
    if (CrossHeaderFooter(*line, key)) return;
    if (Mode == kMoveCollapse) {
      TLine* target = FindLine(*line, below);
      if (target) MoveTo(GoalCharInLine(*target), key);
      return;
    }
    if (PastForeignRow(key)) return;
    TLine* target = AdjacentLine(*line, below);
    if (!target) {
      const int32_t story = StoryOfCaret();
      if (below) {
        const int32_t last = Doc.StoryEnd(story);
        MoveTo({last, Doc.ParAt(last)->CharCount(), 0, INT32_MAX / 2}, key);
      } else {
        MoveTo({Doc.StoryStart(story), 0, 0, 0}, key);
      }
      return;
    }
    TDocPos pos = GoalCharInLine(*target);
    // Extending upward past the anchor takes the paragraph mark with it: a position after the
    // mark would leave the selection at the next paragraph's start.
    if (ComparePositions(pos, Anchor()) < 0) pos.Char = std::min(pos.Char, std::max(Doc.ParAt(pos.Par)->CharCount() - 1, 0));
    MoveTo(pos, key);
  }

  // The position nearest a point of the view (view units of the arranged document) among the
  // lines of the caret's story on the visible pages.
  bool PositionAtViewPoint(int32_t x, int32_t y, TDocPos& pos) {
    const int32_t story = StoryOfCaret();
    int64_t bestDistance = -1;
    for (int32_t i = View.FirstVisiblePage(); i <= View.LastVisiblePage() && i < Doc.PageCount(); ++i) {
      TPage* page = Doc.PageAt(i);
      if (!page) continue;
      View.PlacePage(*page);
      for (TLine* line : page->CollectLines(static_cast<TStorySet>(1u << story))) {
        if (!line->Box || !line->Par) continue;
        int32_t ox = 0, oy = 0;
        line->Box->PointToDoc(ox, oy);
        oy += View.TwipsToDevY(line->Box->Insets.Top) + View.TwipsToDevY(line->Top);
        const int32_t bottom = oy + line->ViewHeight();
        const int64_t distance = y < oy ? oy - y : y >= bottom ? y - bottom + 1 : 0;
        if (bestDistance >= 0 && distance >= bestDistance) continue;
        bestDistance = distance;
        const int32_t left = ox + View.TwipsToDevX(line->Box->Insets.Left);
        int32_t index = line->FirstChar;
        const int32_t last = line->FirstChar + line->CharCount - (IsLastLineOfPar(*line) || line->EndsWithBreak() ? 1 : 0);
        for (int32_t c = line->FirstChar; c <= last; ++c) {
          index = c;
          if (left + LineCharViewX(*line, c - line->FirstChar + 1, View.ZoomPercent) > x) break;
        }
        pos = {line->Par->Index, std::max(index, line->FirstChar), i, line->Index};
      }
    }
    return bestDistance >= 0;
  }

  // While a header or footer is edited the page keys go from container to container: the page
  // at the target point is entered, at its footer when its top edge comes into the upper half
  // of the text area (the view's new origin given), else at its header.
  void EnterHeaderFooterAt(int32_t x, int32_t y, int32_t newScrollY) {
    const TRect area = Form.FTextArea;
    for (int32_t index = 0; index < Doc.PageCount(); ++index) {
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      View.GetPageRect(index, left, top, right, bottom);
      if (y < top || y >= bottom || x < left - kPageGapSlack || x >= right + kPageGapSlack) continue;
      const TPage* page = Doc.PageAt(index);
      TField* container = top - newScrollY < area.Height() / 2 ? page->FooterContainer : page->HeaderContainer;
      if (container) WindowEditing().EnterHeaderFooter(Doc, container, index);
      return;
    }
  }

  void Page(uint8_t key) {
    const bool down = key == vkNext;
    const TRect area = Form.FTextArea;
    const int32_t story = StoryOfCaret();
    int32_t maxX = View.ScrollX, maxY = INT32_MAX / 2;
    View.ClampScrollOrigin(maxX, maxY);
    if (!down && View.ScrollY <= 0) {
      MoveTo({Doc.StoryStart(story), 0, 0, 0}, key);
      return;
    }
    if (down && View.ScrollY >= maxY) {
      const int32_t last = Doc.StoryEnd(story);
      MoveTo({last, std::max(Doc.ParAt(last)->CharCount() - 1, 0), 0, INT32_MAX / 2}, key);
      return;
    }
    const int32_t step = down ? area.Height() * 9 / 10 : std::min(View.ScrollY, area.Height() * 9 / 10);
    if (Form.FPageKeyTarget.IsEmpty()) {
      // The caret rectangle in window coordinates when it lies in the text area, else one at
      // the text area's edge.
      const TPoint caret = Form.DocToWindowPoint({View.CaretX, View.CaretY});
      const TRect rect{caret.X, caret.Y, caret.X + View.CaretShape.Width, caret.Y + View.CaretShape.Height};
      if (area.Contains(rect.Left, rect.Top) && area.Contains(rect.Left, rect.Bottom - 1))
        Form.FPageKeyTarget = rect;
      else if (down)
        Form.FPageKeyTarget = {rect.Left, area.Bottom - 10 - rect.Height(), rect.Right, area.Bottom - 10};
      else
        Form.FPageKeyTarget = {rect.Left, area.Top + 10, rect.Right, area.Top + 10 + rect.Height()};
    }
    // The target keeps its place in the window while the view moves by the step.
    const TPoint centre = Form.WindowToDocPoint({(Form.FPageKeyTarget.Left + Form.FPageKeyTarget.Right) / 2,
                                              (Form.FPageKeyTarget.Top + Form.FPageKeyTarget.Bottom) / 2});
    TDocPos pos;
    // The view moves by the step and is repainted once, below; the caret is placed last.
    TViewFollow quiet;
    quiet.Repaint = false;
    if (Doc.EditedHeaderFooter) {
      EnterHeaderFooterAt(centre.X, centre.Y + (down ? step : -step), View.ScrollY + (down ? step : -step));
    } else if (PositionAtViewPoint(centre.X, centre.Y + (down ? step : -step), pos)) {
      TViewFollow moving = quiet;
      moving.Caret = false;
      moving.ScrollCaret = false;
      TScopedFlag noSelectionRepaint(Doc, dfNoSelectionRepaint);
      MoveTo(pos, key, moving);
    }
    View.ScrollTo(View.ScrollX, View.ScrollY + (down ? step : -step), quiet);
    Form.RefreshRulers();
    View.Repaint();
    Form.UpdateNow();
    Form.UpdateCaret();
  }

  // PageUp and PageDown of a whole-page zoom: to the previous or next page whatever the browse
  // object is; with two pages shown, two pages on when the first step moved by one.
  void ByPages(uint8_t key) {
    const int32_t command = key == vkPrior ? 4225 : 4226;
    int32_t& browsed = Options().Internal.NavObjType;
    const int32_t kept = browsed;
    browsed = kBrowsePages;
    struct TRestore {
      int32_t& Slot;
      int32_t Value;
      ~TRestore() { Slot = Value; }
    } restore{browsed, kept};
    TDocPos before = Doc.Edit.Caret;
    Doc.LocatePosition(before, false);
    WindowShell().ExecuteCommand(command);
    if (View.ZoomMode != zmTwoPages) return;
    TDocPos after = Doc.Edit.Caret;
    Doc.LocatePosition(after, false);
    if (std::abs(after.Page - before.Page) == 1) WindowShell().ExecuteCommand(command);
  }

  void Key(uint8_t key, uint8_t shift) {
    const bool ctrl = shift & ksCtrl;
    TDocPos p = Caret();
    const int32_t story = StoryOfCaret();
    const TDocRange* range = Doc.Edit.HasSelection() ? Doc.Edit.Selection.GetRange(0) : nullptr;
    const TDocRange* lastRange = Doc.Edit.HasSelection() ? Doc.Edit.Selection.LastRange() : nullptr;
    const bool collapseSelection = range && Mode == kMoveCollapse;
    switch (key) {
      case vkPrior:
      case vkNext:
        // Ctrl browses; whole-page zooms of the page layout page by pages.
        if (ctrl) {
          WindowShell().ExecuteCommand(key == vkPrior ? 4225 : 4226);
          return;
        }
        if (Doc.ViewMode() == vmPageLayout && (View.ZoomMode == zmWholePage || View.ZoomMode == zmTwoPages)) {
          ByPages(key);
          return;
        }
        Page(key);
        return;
      case vkEnd:
        if (ctrl) {
          const int32_t last = Doc.StoryEnd(story);
          const TDocPos end{last, Doc.ParAt(last)->CharCount() - (Mode == kMoveExtend ? 0 : 1), 0, INT32_MAX / 2};
          StoryEdge(end, key, true);
          return;
        }
        if (collapseSelection) p = lastRange->End;
        if (TLine* line = LineOf(Doc, p)) {
          int32_t end = line->FirstChar + line->CharCount - (line->EndsWithBreak() ? 1 : 0);
          if (IsLastLineOfPar(*line)) end = std::min(end, line->Par->CharCount() - 1);
          MoveTo({p.Par, end, 0, line->Index}, key);
        }
        return;
      case vkHome:
        if (ctrl) {
          StoryEdge({Doc.StoryStart(story), 0, 0, 0}, key, false);
          return;
        }
        if (collapseSelection) p = range->Start;
        if (TLine* line = LineOf(Doc, p)) MoveTo({p.Par, line->FirstChar, 0, line->Index}, key);
        return;
      case vkLeft:
        if (ctrl) {
          MoveTo(WindowEditing().PrevWordStart(Doc, p), key);
          return;
        }
        if (collapseSelection) {
          MoveTo({range->Start.Par, range->Start.Char, 0, INT32_MAX / 2}, key);
          return;
        }
        if (PastForeignRow(key)) return;
        if (StepLeft(p)) MoveTo(p, key);
        return;
      case vkRight:
        if (ctrl) {
          MoveTo(WindowEditing().NextWordStart(Doc, p), key);
          return;
        }
        if (collapseSelection) {
          MoveTo({lastRange->End.Par, lastRange->End.Char, 0, 0}, key);
          return;
        }
        if (PastForeignRow(key)) return;
        if (StepRight(p)) MoveTo(p, key);
        return;
      case vkUp:
      case vkDown:
        if (ctrl) {
          ParagraphStep(key);
          return;
        }
        Vertical(key);
        return;
      default:
        return;
    }
  }

  // Ctrl+Home and Ctrl+End: a far edge of the main text comes into view in one jump (the
  // view goes to the document's top or bottom first), a visible one is just moved to.
  void StoryEdge(const TDocPos& pos, uint8_t key, bool end) {
    const TDocPos caret = Caret();
    const bool differs = pos.Par != caret.Par || pos.Char != caret.Char;
    bool far = StoryOfCaret() == stMain && differs && !View.IsRangeVisible({pos, pos});
    if (!end) far = far && View.ScrollY > 0;
    if (!far) {
      MoveTo(pos, key);
      return;
    }
    {
      // The view jumps and is repainted once, afterwards.
      TViewFollow quiet;
      quiet.Repaint = false;
      TScopedFlag noSelectionRepaint(Doc, dfNoSelectionRepaint);
      MoveTo(pos, key, quiet);
      View.ScrollTo(View.ScrollX, end ? INT32_MAX / 2 : 0, quiet);
      View.ScrollCaretIntoView(end ? 5 : 6, quiet);
    }
    View.Repaint();
  }

  void ParagraphStep(uint8_t key) {
    const TDocPos caret = Caret();
    const int32_t story = StoryOfCaret();
    if (key == vkUp) {
      TDocPos target = caret;
      if (caret.Char > 0) {
        target = {caret.Par, 0, 0, 0};
      } else {
        int32_t p = caret.Par - 1;
        while (p >= Doc.StoryStart(story) && IsCoveredPar(Doc, p)) --p;
        if (p < Doc.StoryStart(story)) return;
        target = {p, 0, 0, 0};
      }
      // Shrinking a selection that runs down from its anchor: the caret stays at the end of the
      // paragraph before, after its mark, where the selection now ends.
      if (Mode == kMoveExtend && target.Par > Doc.StoryStart(story) &&
          ComparePositions(target, Anchor()) > 0)
        target = {target.Par - 1, Doc.ParAt(target.Par - 1)->CharCount(), 0, INT32_MAX / 2};
      MoveTo(target, key);
      return;
    }
    for (int32_t p = caret.Par + 1; p <= Doc.StoryEnd(story); ++p)
      if (!IsCoveredPar(Doc, p)) {
        MoveTo({p, 0, 0, 0}, key);
        return;
      }
    const TPar* last = Doc.ParAt(Doc.StoryEnd(story));
    MoveTo({last->Index, std::max(last->CharCount() - 1, 0), 0, INT32_MAX / 2}, key);
  }

  // Extending into a table that does not hold the anchor takes the caret's row whole: a key
  // toward the anchor goes past the row (to the end of the paragraph before it, or to the start
  // of the first paragraph after it outside covered cells). False when that is not the case.
  bool PastForeignRow(uint8_t key) {
    if (Mode != kMoveExtend || !Doc.Edit.HasSelection()) return false;
    const TDocPos caret = Caret();
    if (!Doc.IsTablePar(caret.Par)) return false;
    const TDocPos anchor = WindowEditing().SelectionAnchor(Doc);
    const TDocRange table = Doc.GetTableRange(caret.Par);
    if (anchor.Par >= table.Start.Par && anchor.Par <= table.End.Par) return false;
    const bool backward = key == vkLeft || key == vkUp;
    if (backward != (ComparePositions(caret, anchor) > 0)) return false;
    const TDocRange row = Doc.GetRowRange(caret.Par);
    const int32_t story = StoryOfCaret();
    if (backward) {
      const int32_t par = row.Start.Par - 1;
      if (par < Doc.StoryStart(story)) return false;
      MoveTo({par, Doc.ParAt(par)->CharCount(), 0, INT32_MAX / 2}, key);
      return true;
    }
    for (int32_t par = row.End.Par + 1; par <= Doc.StoryEnd(story); ++par)
      if (!IsCoveredPar(Doc, par)) {
        MoveTo({par, 0, 0, 0}, key);
        return true;
      }
    return false;
  }

  // Shift with an arrow while a block of whole cells holds the anchor: the block grows or
  // shrinks by a row or a cell; past the table's first or last row the selection goes on as
  // text. False when the selection is no such block.
  bool CellBlock(uint8_t key) {
    TWindowEditing& editing = WindowEditing();
    if (!Doc.Edit.HasSelection() || !editing.IsCellSelection(Doc)) return false;
    const TDocPos anchor = editing.SelectionAnchor(Doc);
    if (!Doc.IsTablePar(anchor.Par) || Doc.IsRowEndPar(anchor.Par)) return false;
    TTableMap map(Doc, anchor.Par);
    const int32_t anchorRow = map.RowOf(anchor.Par);
    const int32_t anchorCell = anchorRow >= 0 ? map.CellOf(anchorRow, anchor.Par) : -1;
    if (anchorCell < 0) return false;
    // The block: the anchor's row, the other extreme row, the leftmost and rightmost cells of
    // the anchor's row.
    const TCompoundFragment& selection = Doc.Edit.Selection;
    int32_t top = INT32_MAX, bottom = -1, left = INT32_MAX, right = -1;
    bool holdsAnchor = false;
    for (int32_t k = 0; k < selection.Count(); ++k) {
      const TDocRange& range = *selection.GetRange(k);
      const int32_t row = map.RowOf(range.Start.Par);
      if (row < 0) return false;
      const int32_t cell = map.CellOf(row, range.Start.Par);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      if (row == anchorRow && cell >= 0) {
        left = std::min(left, cell);
        right = std::max(right, cell);
        holdsAnchor = holdsAnchor || cell == anchorCell;
      }
    }
    if (!holdsAnchor) return false;
    int32_t far = top < anchorRow ? top : bottom;
    const TDocPos caret = Caret();
    const bool caretAfterAnchor = ComparePositions(caret, anchor) > 0;
    // The moving column: the rightmost when the caret lies in its column, else the leftmost.
    const int32_t caretRow = map.RowOf(caret.Par);
    const int32_t caretCell = caretRow >= 0 ? map.CellOf(caretRow, caret.Par) : -1;
    const bool movingRight = caretCell >= 0 && std::abs(map.Right(caretRow, caretCell) - map.Right(anchorRow, right)) <= 3;
    const int32_t cellCount = map.Rows[static_cast<size_t>(anchorRow)].CellCount();
    const bool singleCell = left == right && left == anchorCell && far == anchorRow;
    if (singleCell && key == vkLeft && caretAfterAnchor) {
      MoveTo({caret.Par, std::max(caret.Char - 1, 0), 0, 0}, key);
      return true;
    }
    if (singleCell && key == vkRight && !caretAfterAnchor) {
      MoveTo({caret.Par, caret.Char + 1, 0, INT32_MAX / 2}, key);
      return true;
    }
    switch (key) {
      case vkUp: --far; break;
      case vkDown: ++far; break;
      case vkLeft:
        if (movingRight && right > anchorCell)
          --right;
        else if (left == 0)
          --far;
        else
          --left;
        break;
      case vkRight:
        if (!movingRight && left < anchorCell)
          ++left;
        else if (right >= cellCount - 1)
          ++far;
        else
          ++right;
        break;
      default: return false;
    }
    if (far < 0 || far >= map.RowCount()) {
      LeaveTable(map, key, far < 0);
      return true;
    }
    TCompoundFragment cells;
    GetColumnCells(Doc, map.Range, std::min(anchorRow, far), std::max(anchorRow, far), map.Left(anchorRow, left),
                   map.Right(anchorRow, right), cells);
    if (cells.Count() == 0) return true;
    editing.SelectCells(Doc, cells);
    const TCompoundFragment& block = Doc.Edit.Selection;
    if (block.Count() == 0) return true;
    bool towardStart = far < anchorRow || (far == anchorRow && left < anchorCell && !(movingRight && right > anchorCell));
    if (block.Count() == 1) towardStart = !caretAfterAnchor;
    const TDocPos target = towardStart ? block.GetRange(0)->Start : block.GetRange(block.Count() - 1)->End;
    MoveTo(target, key, kMoveKeepCells);
    return true;
  }

  // The selection goes on as text beyond the table: the end of the paragraph before it (Up at
  // the goal column of its last line, Left before its mark) or the first paragraph after it
  // (Down at the goal column of its first line, at least character 1; Right character 1).
  void LeaveTable(const TTableMap& map, uint8_t key, bool above) {
    if (above) {
      const int32_t par = map.Range.Start.Par - 1;
      if (par < Doc.StoryStart(Doc.StoryOfPar(map.Range.Start.Par))) return;
      Doc.EnsureParagraphLaidOut(par);
      const TPar* before = Doc.ParAt(par);
      if (key == vkUp && !before->Lines.empty()) {
        TDocPos pos = GoalCharInLine(*before->Lines.back());
        MoveTo(pos, key);
        return;
      }
      MoveTo({par, std::max(before->CharCount() - 1, 0), 0, INT32_MAX / 2}, key);
      return;
    }
    const int32_t par = map.Range.End.Par + 1;
    if (par > Doc.StoryEnd(Doc.StoryOfPar(map.Range.End.Par))) return;
    Doc.EnsureParagraphLaidOut(par);
    const TPar* after = Doc.ParAt(par);
    if (key == vkDown && !after->Lines.empty()) {
      TDocPos pos = GoalCharInLine(*after->Lines.front());
      pos.Char = std::max(pos.Char, std::min(1, after->CharCount()));
      MoveTo(pos, key);
      return;
    }
    MoveTo({par, std::min(1, after->CharCount()), 0, 0}, key);
  }

private:
  TDocForm& Form;
  TDoc& Doc;
  TDocView& View;
  int32_t Mode;
};

void TDocForm::TakeGoalColumn() {
  TLine* line = FView->CaretLine();
  if (!line) {
    FGoalColumn = 0;
    FGoalOffset = 0;
    FGoalTable = -1;
    return;
  }
  if (line->Box && line->Box->Page) FView->PlacePage(*line->Box->Page);
  FGoalColumn = LineCharViewX(*line, FDoc->Edit.Caret.Char - line->FirstChar, FView->ZoomPercent);
  FGoalOffset = BoxChainX(*line, *FView);
  FGoalTable = line->Box ? TableIdentity(RowEndTable(*line->Box)) : -1;
}

TDocPos TDocForm::SelectionKeyTarget(uint8_t key, bool extending) const {
  const TCompoundFragment& selection = FDoc->Edit.Selection;
  const TDocPos anchor = WindowEditing().SelectionAnchor(*FDoc);
  const TDocRange* range = selection.GetRange(0);
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange* candidate = selection.GetRange(k);
    if (ComparePositions(anchor, candidate->Start) >= 0 && ComparePositions(anchor, candidate->End) <= 0) {
      range = candidate;
      break;
    }
  }
  if (!range) return FDoc->Edit.Caret;
  if (!extending) return IsBackwardKey(key) ? range->Start : range->End;
  // An anchor in a table paragraph strictly inside the range keeps the caret where it is.
  if (FDoc->IsTablePar(anchor.Par) && ComparePositions(anchor, range->Start) > 0 && ComparePositions(anchor, range->End) < 0)
    return FDoc->Edit.Caret;
  return SamePlace(*FDoc, anchor, range->Start) ? range->End : range->Start;
}

void TDocForm::PlaceCaretAt(TDocPos pos) {
  // The caret goes where the mouse points: the view stays still.
  TViewFollow still;
  still.ScrollCaret = false;
  FDoc->LocatePosition(pos, false, still);
  WindowEditing().SetCaretPos(*FDoc, pos, still);
}

void TDocForm::NavigationKey(uint8_t key, uint8_t shift) {
  const bool navigation = IsNavigationKey(key);
  const bool alt = shift & ksAlt;
  FExtendingByKeyboard = (shift & ksShift) && navigation;
  const int32_t mode = FExtendingByKeyboard ? kMoveExtend : kMoveCollapse;
  if (!alt && (key == vkPrior || key == vkNext || key == vkUp || key == vkDown)) {
    if (FGoalColumn == kUndefined) TakeGoalColumn();
  } else if (key != vkShift && key != vkControl && key != vkMenu) {
    FGoalColumn = kUndefined;
    FPageKeyTarget = {};
  }
  // Shift with an arrow in a block of whole cells: the block's own rules.
  if (FExtendingByKeyboard && !alt && !(shift & ksCtrl) && key >= vkLeft && key <= vkDown &&
      TDocFormNavigation(*this, mode).CellBlock(key)) {
    TypingHelpers().ClosePopups(*FDoc);
    FPageKeyTarget = {};
    FExtendingByKeyboard = false;
    return;
  }
  if (navigation && !alt) {
    // With a selection the caret first goes to the edge of the range that holds the anchor:
    // collapsing, to its edge on the key's side (Left and Right take that edge as their target
    // themselves); extending, to its end that is not the anchor.
    if (FDoc->Edit.HasSelection()) {
      const TDocPos target = SelectionKeyTarget(key, mode == kMoveExtend);
      if ((mode == kMoveExtend || (key != vkLeft && key != vkRight)) && !SamePlace(*FDoc, target, FDoc->Edit.Caret))
        PlaceCaretAt(target);
      if (mode == kMoveCollapse) {
        FGoalColumn = kUndefined;
        FPageKeyTarget = {};
        if (key == vkUp || key == vkDown || key == vkPrior || key == vkNext) TakeGoalColumn();
      }
    }
    TDocFormNavigation(*this, mode).Key(key, shift);
    // A caret inside its one selected range goes to the range's end on its side of the anchor.
    if (key != vkHome && key != vkEnd && FDoc->Edit.HasSelection() && FDoc->Edit.Selection.Count() == 1) {
      const TDocRange range = *FDoc->Edit.Selection.GetRange(0);
      const TDocPos caret = FDoc->Edit.Caret;
      // (A caret at the start of the paragraph after the range's end stands at that end already:
      // moved to the end of the paragraph before, the next vertical move would start from there.)
      if (!SamePlace(*FDoc, caret, range.Start) && !SamePlace(*FDoc, caret, range.End)) {
        const bool afterAnchor = ComparePositions(caret, WindowEditing().SelectionAnchor(*FDoc)) > 0;
        PlaceCaretAt(afterAnchor ? range.End : range.Start);
      }
    }
    TypingHelpers().ClosePopups(*FDoc);
  }
  if (key != vkPrior && key != vkNext) FPageKeyTarget = {};
  FExtendingByKeyboard = false;
}
