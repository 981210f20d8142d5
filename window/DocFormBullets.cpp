// Picking list paragraphs by their labels: a click on a bullet or number picks its paragraph (or
// the selected list paragraphs), a triple click every paragraph of its list, Ctrl+click adds or
// drops one; the picked paragraphs are the selection while any are picked (bullet mode).
#include <algorithm>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/view/DocView.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/Selection.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

int32_t ListOf(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  return p ? p->Format[psList] : 0;
}

int32_t ParEnd(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  return p ? p->CharCount() : 0;
}

void Pick(std::vector<int32_t>& picked, int32_t par) {
  if (std::find(picked.begin(), picked.end(), par) == picked.end()) picked.push_back(par);
}

}  // namespace

void TDocForm::PickBulletParagraph(TDocPos pos, int32_t mode, int32_t par) {
  TDoc& doc = *FDoc;
  std::vector<int32_t>& picked = FMouse.Bullets.Pars;
  const std::vector<int32_t> before = picked;
  if (par == kNoHitPar) {
    size_t added = 0;
    if (doc.Edit.HasSelection() && !FMouse.Bullets.On() && mode == 1 &&
        (IsInSelection(doc, {pos.Par, 0, 0, 0}) || IsInSelection(doc, {pos.Par, ParEnd(doc, pos.Par), 0, 0}))) {
      // The selected list paragraphs.
      TDocRange bounds{};
      doc.Edit.Selection.GetBounds(bounds);
      for (int32_t p = bounds.Start.Par; p <= bounds.End.Par; ++p)
        if (ListOf(doc, p) != 0 && (IsInSelection(doc, {p, 0, 0, 0}) || IsInSelection(doc, {p, ParEnd(doc, p), 0, 0}))) {
          Pick(picked, p);
          ++added;
        }
    }
    SetCaretPos(doc, pos, doc.Edit.HasSelection() ? static_cast<uint32_t>(cmDeselect) : 0u);
    if (added == 0) {
      if (mode == 1) {
        picked.assign(1, pos.Par);
      } else if (mode == 3) {
        // Every paragraph of the story being edited in the same list.
        const int32_t list = ListOf(doc, pos.Par);
        const int32_t first = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->Start.Par : 0;
        const int32_t last = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->End.Par : doc.StoryEnd(stMain);
        picked.clear();
        for (int32_t p = first; p <= last; ++p)
          if (list != 0 && ListOf(doc, p) == list) picked.push_back(p);
      }
    }
  } else {
    // Ctrl+click in bullet mode: the paragraph joins the picked ones or leaves them.
    const auto found = std::find(picked.begin(), picked.end(), par);
    if (found != picked.end())
      picked.erase(found);
    else
      picked.push_back(par);
    SetCaretPos(doc, pos, 0);
  }
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  TCompoundFragment selection;
  for (size_t i = 0; i < picked.size(); ++i) {
    TDocRange range;
    MakeDocRange(picked[i], 0, picked[i], ParEnd(doc, picked[i]), range);
    if (i == 0)
      selection.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
    else
      selection.Insert(selection.Count(), range);
  }
  TCompoundFragment old;
  old.Assign(doc.Edit.Selection);
  doc.Edit.Selection.Assign(selection);
  if (picked.empty()) doc.Edit.Selection.Clear();
  doc.Edit.SelectionBase.Clear();
  // The span of every paragraph that was or is picked.
  int32_t low = pos.Par, high = pos.Par;
  for (const std::vector<int32_t>* list : {&before, static_cast<const std::vector<int32_t>*>(&picked)})
    for (int32_t p : *list) {
      low = std::min(low, p);
      high = std::max(high, p);
    }
  if (par != kNoHitPar) {
    low = std::min(low, par);
    high = std::max(high, par);
  }
  TDocRange span;
  MakeDocRange(low, 0, high, ParEnd(doc, high), span);
  RepaintFragment(doc, span);
  UpdateCurrentFormat(doc);
  ViewNotifications().InvalidateCommandStates();
  // The toolbar of bullet mode: placed again when a label click picked one paragraph.
  if (!picked.empty())
    WindowShell().ShowBulletToolbar(par == kNoHitPar && picked.size() == 1);
  else if (!before.empty())
    WindowShell().CloseBulletToolbar();
}

void TDocForm::EndBulletMode() {
  if (!FMouse.Bullets.On() || !IsLive()) return;
  TDoc& doc = *FDoc;
  FMouse.Bullets.Pars.clear();
  TCompoundFragment old;
  old.Assign(doc.Edit.Selection);
  SetCaretPos(doc, doc.Edit.Caret, static_cast<uint32_t>(cmDeselect));
  doc.Edit.Selection.Clear();
  RepaintFragment(doc, old);
  UpdateCurrentFormat(doc);
  ViewNotifications().InvalidateCommandStates();
}

bool TDocForm::BulletLabelAnchor(TPoint& label, int32_t& viewLeft) {
  TPar* par = FDoc->ParAt(FDoc->Edit.Caret.Par);
  if (!par || par->Lines.empty()) return false;
  TLine& line = *par->Lines[0];
  if (!line.Box) return false;
  if (line.Box->Page) FView->PlacePage(*line.Box->Page);
  const int32_t zoom = FView->ZoomPercent;
  // The label's width: from its first character to the text's.
  int32_t width = 0;
  if (line.HasListLabel() && par->ListLabel() && !par->ListLabel()->Lines.empty()) {
    TLine& labelLine = *par->ListLabel()->Lines[0];
    width = LineCharViewX(labelLine, labelLine.CharCount, zoom) - LineCharViewX(labelLine, 0, zoom);
  }
  int32_t x = 0, y = 0;
  line.Box->PointToDoc(x, y);
  x += FView->TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, 0, zoom) - width;
  y += FView->TwipsToDevY(line.Box->Insets.Top) + FView->TwipsToDevY(line.Top);
  label = DocToWindowPoint({x, y});
  viewLeft = TextArea().Left;
  return true;
}
