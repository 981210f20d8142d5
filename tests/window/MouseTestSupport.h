#pragma once
// What the mouse tests of the document window share: the window point of a character boundary
// and the selected ranges as text.
#include <string>

#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/view/DocView.h"
#include "window/DocForm.h"

namespace mousetest {

// The window point of the boundary before the character (moved by dx), half-way down its line.
inline TPoint CharBoundaryPoint(TDocForm& form, TDoc& doc, int32_t par, int32_t ch, int32_t dx = 0) {
  TPar* p = doc.ParAt(par);
  TLine& line = *p->Lines[static_cast<size_t>(p->FindLine(ch, 0, false))];
  TDocView& view = form.View();
  view.PlacePage(*line.Box->Page);
  int32_t x = 0, y = 0;
  line.Box->PointToDoc(x, y);
  x += view.TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, ch - line.FirstChar, view.ZoomPercent) + dx;
  y += view.TwipsToDevY(line.Box->Insets.Top) + view.TwipsToDevY(line.Top) + line.ViewHeight() / 2;
  return form.DocToWindowPoint({x, y});
}

// The selected ranges as "par:char-par:char" joined by spaces; "" when nothing is selected.
inline std::string SelectedRanges(const TDoc& doc) {
  if (!doc.Edit.HasSelection()) return "";
  std::string out;
  for (int32_t i = 0; i < doc.Edit.Selection.Count(); ++i) {
    const TDocRange& r = *doc.Edit.Selection.GetRange(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(r.Start.Par) + ":" + std::to_string(r.Start.Char) + "-" + std::to_string(r.End.Par) + ":" +
           std::to_string(r.End.Char);
  }
  return out;
}

}  // namespace mousetest
