// The cursor of a document window follows the zone under the pointer while nothing is tracked,
// and the handles of the table under the pointer show.
#include "core/Options.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/FieldRegistry.h"
#include "window/DocFormCursors.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

// The first matching test wins, so the order of the tests is the order of precedence: table zones
// come before the selection bar, that before hyperlinks, and those before the selection. The
// answer depends on the state passed in alone.
int32_t HoverCursor(const THoverState& state) {
  const TDocHitInfo& hit = state.Hit;
  const int32_t mode = state.PointMode;
  // Table zones.
  if (hit.OnMoveHandle) return crMoveTable;
  if (hit.OnResizeHandle) return crSizeNWSE;
  if (hit.InsertionMarker.Kind != ihNone) return crArrow;
  if (hit.BorderKind == hbBottom) return crHSplit;
  if (hit.BorderKind == hbLeft || hit.BorderKind == hbRight) return crVSplit;
  if (hit.InColumnStrip) return crSelectTableCol;
  if (hit.InCellStrip) return crSelectTableCell;
  if (hit.InRowStrip) return crSelLine;
  // No active text.
  if (!hit.HasPosition() || state.Inactive) {
    // While a header or footer is edited, its box keeps the text cursor even at points that give
    // no active position.
    if (state.HeaderFooterEdited && state.OnHeaderFooterBox) return crNormCar;
    if (hit.AtPageGap) return state.HideWhiteSpace ? crShowWhiteSpace : crHideWhiteSpace;
    return crArrow;
  }
  if (hit.InSelectionBar) {
    switch (mode) {
      case 2: return crFBrSelLine;
      case 4: return crHltSelLine;
      case 5: return crFntClrSelLine;
      case 6: return crFmtPick;
      default: return hit.OnListLabel ? crSelBul : crSelLine;
    }
  }
  // When Ctrl+click follows links, the finger needs Ctrl held. Otherwise it shows without Ctrl
  // too, and gives way only when Ctrl is down while something is selected.
  if (state.OverHyperlink &&
      (state.CtrlClickFollows ? state.CtrlDown : !(state.CtrlDown && state.SomethingSelected)))
    return crFinger;
  if (state.OverNote) return crFootnote;
  if (hit.OverSelection) {
    if (mode == 6) return crFmtPick;
    if (hit.OverObject) {
      // Handles 1 to 8 pair off from the ends inward (1 with 8, 2 with 7), each pair sharing one
      // resize direction. Handle 0 and numbers above 8 give the arrow.
      static const int32_t kByHandle[9] = {crArrow, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE,
                                           crSizeWE, crSizeNESW, crSizeNS, crSizeNWSE};
      return kByHandle[hit.ObjectHandle <= 8 ? hit.ObjectHandle : 0];
    }
    return crArrow;
  }
  if (hit.OverObject) return crArrow;
  if (hit.OverAddress && state.CtrlDown && !state.SomethingSelected) return crFinger;
  // In TControlCursor each text cursor used below is directly followed by its italic form, so
  // adding 1 selects it: crNormCar 9 becomes crItCar 10. Renumbering them would break this.
  const int32_t slant = state.Italic ? 1 : 0;
  switch (mode) {
    case 2: return crFBrNormCar + slant;
    case 4: return crHltNormCar + slant;
    case 5: return crFntClrNormCar + slant;
    case 6: return crFmtPick;
    default: return crNormCar + slant;
  }
}

// Fills a THoverState from the hit, the keys and the options, and lets HoverCursor choose. Modes 1
// and 3 have one cursor everywhere and return before the hit test, which also leaves the table
// handles as they were.
void TDocForm::Hover(const TMouseMessage& message) {
  const int32_t mode = WindowShell().MouseMode();
  if (mode == 1) {
    SetCursor(crHand);
    return;
  }
  if (mode == 3) {
    SetCursor(crMagnGlass);
    return;
  }
  THoverState state;
  TDocHitInfo& hit = state.Hit;
  HitTest(message.Point.X, message.Point.Y, hit);
  TDoc& doc = *FDoc;
  state.PointMode = mode;
  state.CtrlDown = (message.KeyState & mkControl) != 0;
  state.CtrlClickFollows = Options().Edit.CtrlClkToFollowHLink;
  state.SomethingSelected = doc.Edit.HasSelection();
  state.HideWhiteSpace = Options().View.HideWhiteSpace;
  state.HeaderFooterEdited = doc.IsEditingHeaderFooter();
  state.OnHeaderFooterBox = hit.LineBox && hit.LineBox->IsHeaderFooterBox();
  if (hit.HasPosition()) {
    state.Inactive = doc.IsParInactive(hit.Position.Par);
    if (hit.OnLine && hit.WithinText && !state.Inactive) {
      TField* link = FindFieldAt(doc, hit.CharPosition, nullptr, nullptr, fkHyperlink, rtField);
      TField* field = FindFieldAt(doc, hit.CharPosition, nullptr, nullptr, kAnyFieldKind, rtField);
      // A field of another kind counts as a link too if it carries the hyperlink switch.
      state.OverHyperlink = link || (field && field->HasHyperlinkSwitch());
      state.OverNote = FindFieldAt(doc, hit.CharPosition, nullptr, nullptr, kAnyFieldKind, rtNoteRef) != nullptr;
      TCharFormat attrs{};
      GetCharAttrsAt(doc, hit.CharPosition, attrs);
      state.Italic = attrs[csItalic] != 0;
    }
  }
  SetCursor(HoverCursor(state));
  // The table under the pointer shows its handles.
  TDocView& view = *FView;
  // The window is repainted only when the table or the insertion marker has changed, not on each
  // pointer move.
  if (!IsTrackingMouse() && (hit.TableBox != view.CurrentTableBox() || !(hit.InsertionMarker == view.InsertionHandle()))) {
    view.SetCurrentTableBox(hit.TableBox);
    view.SetInsertionHandle(hit.InsertionMarker);
    Repaint();
  }
}

void TDocForm::SetCursor(int32_t cursor) {
  FCursor = cursor;
  if (FHost) FHost->SetCursor(cursor);
}
