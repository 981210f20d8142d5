// The mouse buttons of the document window and the selection they make: a press places the
// caret or selects by the zone it hits (table strips, the selection bar, objects), double and
// triple clicks select words, paragraphs, rows and tables, Shift extends, Ctrl adds and removes
// ranges, Alt draws a rectangular block; moves with the button held grow the selection in the
// unit the press chose.
#include <algorithm>
#include <cstdlib>

#include "core/FontManager.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"
#include "editing/FieldRegistry.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TextQueries.h"
#include "window/DocForm.h"
#include "window/DocFormCursors.h"
#include "window/DocFormServices.h"
#include "platform/FontSystem.h"

namespace {

constexpr uint16_t kPlainLeft = mkLButton;
constexpr uint16_t kCtrlLeft = mkLButton | mkControl;
constexpr uint16_t kShiftLeft = mkLButton | mkShift;

// Event sounds of the mouse buttons.
constexpr int32_t kTextToolCommand = 700;      // the mouse tool back to text
constexpr int32_t kSymbolPrivateArea = 0xF000;  // where a symbol font's 8-bit characters stand
constexpr int32_t kClickSound = 13000, kDoubleClickSound = 13100, kFollowAddressSound = 10140;
// Commands of the point modes and of double clicks beside the text.
constexpr int32_t kApplyBrushCommand = 15550, kHighlightCommand = 12500, kFontColorCommand = 12520;
constexpr int32_t kWhiteSpaceCommand = 8110, kPageSettingsCommand = 260;
// The story filter of the main text and the notes.
constexpr uint8_t kMainTextAndNotes = 7;

// The text cursor of a point mode.
int32_t TextCursorOfMode(int32_t mode) {
  switch (mode) {
    case 2: return crFBrNormCar;
    case 4: return crHltNormCar;
    case 5: return crFntClrNormCar;
    case 6: return crFmtPick;
    default: return crNormCar;
  }
}

bool Before(const TDocPos& a, const TDocPos& b) { return ComparePositions(a, b) < 0; }

TDocRange ParagraphRange(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  TDocRange range;
  MakeDocRange(par, 0, par, p ? p->CharCount() : 0, range);
  return range;
}

// From the first to past the last character of the line.
TDocRange LineRange(const TLine& line) {
  TDocRange range;
  const int32_t par = line.Par ? line.Par->Index : 0;
  MakeDocRange(par, line.FirstChar, par, line.FirstChar + line.CharCount, range);
  range.Start.Line = range.End.Line = line.Index;
  return range;
}

TLine* LineAt(TDoc& doc, const TDocPos& pos) {
  doc.EnsureParagraphLaidOut(pos.Par);
  TPar* par = doc.ParAt(pos.Par);
  if (!par || par->Lines.empty()) return nullptr;
  return par->Lines[static_cast<size_t>(par->FindLine(pos.Char, 0, false))];
}

// The cells of a table column: the cells of the table whose extent lies within the boundaries.
void ColumnCells(TDoc& doc, int32_t par, int32_t left, int32_t right, TCompoundFragment& cells) {
  GetColumnCells(doc, doc.GetTableRange(par), kAllRows, kAllRows, left, right, cells);
}

}  // namespace

// The mouse handling of one form, kept apart from the form's other work.
class TDocFormMouse {
public:
  explicit TDocFormMouse(TDocForm& form) : Form(form), Doc(*form.FDoc), Mouse(form.FMouse) {}

  TEditState& Edit() { return Doc.Edit; }
  TDocPos& Anchor() { return EditingStateOf(Doc).Anchor; }

  void ClearGoal() {
    Form.FGoalColumn = kUndefined;
    Form.FPageKeyTarget = {};
  }
  void Capture() {
    if (Form.FHost) Form.FHost->SetCapture();
  }
  void StartSelecting(TSelectionUnit unit) {
    Mouse.Unit = unit;
    Mouse.Selecting = true;
    Capture();
  }
  // The selection becomes the range (joining the kept base with add) and the anchor its start.
  void Select(const TDocRange& range, bool add) {
    if (add && Edit().SelectionBase.IsEmpty()) KeepSelectionBase(Doc);
    SetSelection(Doc, range.Start.Par, range.Start.Char, add ? static_cast<uint32_t>(ssAddToBase) : 0u, range.End.Char,
                 range.End.Par);
    Anchor() = range.Start;
  }
  // The selection becomes the fragment as it stands.
  void Replace(const TCompoundFragment& fragment) {
    TCompoundFragment old;
    old.Assign(Edit().Selection);
    Edit().Selection.Assign(fragment);
    Edit().Selection.Normalize();
    ExtendSelectionToCells(Doc);
    if (Edit().Selection.IsEmpty()) Edit().Selection.Clear();
    RepaintFragment(Doc, old);
    RepaintFragment(Doc, Edit().Selection);
    UpdateCurrentFormat(Doc);
    ViewNotifications().InvalidateCommandStates();
  }
  void CaretToSelectionStart() {
    if (const TDocRange* first = Edit().Selection.GetRange(0)) Form.PlaceCaretAt(first->Start);
  }
  void CaretTo(const TDocPos& pos) { SetCaretPos(Doc, pos, cmDeselect); }

  // A row or column goes in at the marker: a new row takes the format of the marker's row (the
  // last row below the table).
  void InsertAtMarker(const TDocHitInfo& hit) {
    TInsertionHandle marker = hit.InsertionMarker;
    marker.TablePar = hit.TableBox->FirstPar;
    if (marker.Kind == ihRow) {
      if (marker.Row) {
        marker.TemplateRow = marker.Row;
      } else {
        int32_t last = Doc.GetTableRange(marker.TablePar).End.Par;
        if (!Doc.IsTablePar(last)) --last;
        marker.TemplateRow = Doc.GetTableRow(last);
      }
    }
    WindowEditing().InsertAtMarker(Doc, marker);
  }

  // The range a strip selects: the column's cells, the row or the cell (the table on a triple
  // click in the cell strip).
  void StripRange(const TDocHitInfo& hit, bool triple, TCompoundFragment& out, TSelectionUnit& unit) {
    const TCellBox& cell = *hit.CellBox;
    const int32_t par = cell.CellRange.Start.Par;
    TDocRange range;
    if (hit.InCellStrip && triple) {
      range = Doc.GetTableRange(par);
      unit = Mouse.Unit;
    } else if (hit.InColumnStrip) {
      int32_t left = 0, right = 0;
      cell.GetBoundaries(left, right);
      ColumnCells(Doc, par, left, right, out);
      unit = suColumn;
      return;
    } else if (hit.InRowStrip) {
      range = Doc.GetRowRange(par);
      unit = suRow;
    } else {
      range = Doc.GetCellRange(par);
      unit = suCell;
    }
    out.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  }
  void RememberStripCell(const TDocHitInfo& hit) {
    Mouse.StripCell = Doc.GetCellRange(hit.CellBox->CellRange.Start.Par);
    hit.CellBox->GetBoundaries(Mouse.StripCellLeft, Mouse.StripCellRight);
  }

  void StripPress(const TDocHitInfo& hit, bool triple) {
    if ((hit.InColumnStrip || hit.InRowStrip) && triple) {
      SelectAll(Doc);
      CaretToSelectionStart();
      return;
    }
    TCompoundFragment range;
    TSelectionUnit unit = suCell;
    StripRange(hit, triple, range, unit);
    Replace(range);
    Mouse.Unit = unit;
    if (const TDocRange* first = Edit().Selection.GetRange(0)) Anchor() = first->Start;
    RememberStripCell(hit);
    Form.PlaceCaretAt(Anchor());
    StartSelecting(unit);
  }

  // Ctrl+click outside the selection: one range joins the kept base or leaves it.
  void CtrlClick(const TDocHitInfo& hit, bool triple) {
    KeepSelectionBase(Doc);
    TCompoundFragment& base = Edit().SelectionBase;
    if (hit.InTableStrip() && hit.CellBox) {
      TCompoundFragment range;
      TSelectionUnit unit = suCell;
      StripRange(hit, triple, range, unit);
      SplitAtCells(Doc, range);
      TCompoundFragment result;
      result.Assign(base);
      if (base.ContainsAll(range)) {
        result.Subtract(range);
        Replace(result);
        return;
      }
      result.AppendRanges(range);
      Replace(result);
      if (!(hit.InCellStrip && triple)) {
        RememberStripCell(hit);
        StartSelecting(unit);
      }
      return;
    }
    if (hit.InSelectionBar) {
      if (Edit().HasSelection() && hit.Line) {
        const TDocRange line = LineRange(*hit.Line);
        Select(line, true);
        StartSelecting(suLine);
      } else {
        SelectAll(Doc);
        CaretToSelectionStart();
        Form.CancelMode();
      }
      return;
    }
    if (Edit().HasSelection()) {
      if (hit.OverObject) {
        TDocRange object{hit.CharPosition, hit.CharPosition};
        ++object.End.Char;
        Select(object, true);
        Form.PlaceCaretAt(Anchor());
        return;
      }
      Form.PlaceCaretAt(hit.Position);
      Anchor() = hit.Position;
      Mouse.PressPosition = hit.Position;
      StartSelecting(suCharacter);
      return;
    }
    if (hit.OverAddress) {
      // The address opens through the hyperlink rules: known schemes, never a program.
      CaretTo(hit.Position);
      TypingHelpers().PlayEvent(kFollowAddressSound, false);
      WindowShell().FollowAddress(GetWordText(Doc, hit.Address));
      Form.CancelMode();
      return;
    }
    TDocRange sentence;
    GetSentenceRange(Doc, hit.Position, sentence);
    Select(sentence, false);
    Form.PlaceCaretAt(sentence.End);
    StartSelecting(suSentence);
  }

  void Press(const TMouseMessage& message) {
    const uint32_t since = message.Time - Mouse.LastDoubleClick;
    const bool triple = Mouse.DoubleClickPending && since <= static_cast<uint32_t>(Form.FHost->DoubleClickTime());
    Mouse.PressPoint = message.Point;
    const int32_t mode = WindowShell().MouseMode();
    if (mode == 6) {
      // The format under the point goes into the format palette; the tool goes back to text.
      TDocHitInfo hit;
      Form.HitTest(message.Point.X, message.Point.Y, hit);
      if (hit.HasPosition()) {
        TCharFormat format;
        GetCharAttrsAt(Doc, hit.Position, format);
        WindowShell().AddFormatToPalette(format);
      }
      WindowShell().ExecuteCommand(kTextToolCommand);
      return;
    }
    if (mode == 1) {
      Form.StartPan(message.Point);
      return;
    }
    if (mode == 3) {
      Form.HandlePointModeClick(message.Point.X, message.Point.Y, true, message.KeyState);
      return;
    }
    TDocHitInfo hit;
    Form.HitTest(message.Point.X, message.Point.Y, hit);
    // Another page's header or footer while one is edited: editing moves there first.
    if (!hit.HasPosition() && Doc.IsEditingHeaderFooter() && Form.EnterHeaderFooterAt(hit))
      Form.HitTest(message.Point.X, message.Point.Y, hit);
    const uint16_t keys = message.KeyState & (mkLButton | mkShift | mkControl);
    // Table handles and borders belong to the table drags; they select nothing.
    if (hit.OnMoveHandle || hit.OnResizeHandle || (hit.BorderKind != hbNone && hit.InsertionMarker.Kind == ihNone)) {
      if (keys & mkLButton) Form.StartTableDrag(hit, message.Point, message.KeyState);
      return;
    }
    // A handle of the selected picture resizes it.
    if (keys == kPlainLeft && !message.AltDown && Form.StartObjectResize(hit, message.Point)) return;
    if (hit.InsertionMarker.Kind != ihNone && hit.TableBox) {
      InsertAtMarker(hit);
      return;
    }
    if (hit.InTableStrip() && hit.CellBox && keys == kPlainLeft && !message.AltDown) {
      StripPress(hit, triple);
      return;
    }
    if (!hit.HasPosition() || Doc.IsParInactive(hit.Position.Par)) return;
    if (message.AltDown && keys == kPlainLeft && !Doc.IsEditingHeaderFooter()) {
      // The rectangular block selection.
      CaretTo(hit.Position);
      Mouse.Block = {hit.Position, hit.Position, hit.LineX, hit.LineX};
      EditingStateOf(Doc).EmptyBlockLines.clear();
      Mouse.BlockSelecting = true;
      Capture();
      ClearGoal();
      return;
    }
    if (mode != 2 && mode != 4 && mode != 5) TypingHelpers().PlayEvent(kClickSound, false);
    // A press beside the labels ends bullet mode, and its toolbar goes.
    if (!(hit.InSelectionBar && hit.OnListLabel) && Mouse.Bullets.On()) {
      Mouse.Bullets.Pars.clear();
      WindowShell().CloseBulletToolbar();
    }
    const bool overLink = Form.LinkAt(hit) != nullptr;
    Mouse.LinkClickPending = overLink && !Edit().HasSelection();
    if (keys == kCtrlLeft && (!hit.OverSelection || hit.InTableStrip()) && !hit.OnListLabel && !overLink) {
      CtrlClick(hit, triple);
    } else if (keys == kCtrlLeft && hit.OverSelection && triple) {
      Select(ParagraphRange(Doc, hit.Position.Par), true);
      StartSelecting(suParagraph);
    } else if (keys == kShiftLeft) {
      TDocRange story;
      GetCaretStoryRange(Doc, story);
      if (PosInClosedRange(hit.Position, story)) {
        if (!Edit().HasSelection()) Anchor() = Edit().Caret;
        Form.ExtendSelectionTo(hit.Position, false);
      }
    } else if (keys == kCtrlLeft && hit.OverSelection && hit.CellBox && hit.CellBox->IsOrdinaryCell() &&
               IsCellSelection(Doc, Edit().Selection)) {
      // A selected cell leaves a selection of cells.
      KeepSelectionBase(Doc);
      TCompoundFragment cell;
      const TDocRange range = Doc.GetCellRange(hit.CellBox->CellRange.Start.Par);
      cell.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
      TCompoundFragment result;
      result.Assign(Edit().SelectionBase);
      result.Subtract(cell);
      Replace(result);
      if (Edit().HasSelection())
        CaretToSelectionStart();
      else
        CaretTo(hit.Position);
    } else if (hit.InSelectionBar && hit.OnListLabel && mode == 0) {
      if (keys == kCtrlLeft && Form.BulletPicking())
        Form.PickBulletParagraph(hit.Position, 1, hit.Position.Par);
      else
        Form.PickBulletParagraph(hit.Position, triple ? 3 : 1, kNoHitPar);
    } else if (hit.InSelectionBar) {
      if (triple) {
        SelectAll(Doc);
        CaretToSelectionStart();
      } else if (hit.Line) {
        const TDocRange line = LineRange(*hit.Line);
        Select(line, false);
        Form.PlaceCaretAt(line.End);
        Anchor() = line.Start;
        StartSelecting(suLine);
      }
    } else if (hit.OverSelection) {
      if (triple) {
        Select(ParagraphRange(Doc, hit.Position.Par), false);
        StartSelecting(suParagraph);
      } else if (Options().Edit.DragDrop || Edit().Selection.Count() > 1) {
        Form.FDraggingSelection = true;
        if (message.KeyState & mkControl)
          Mouse.DragCopies = true;
        else
          Mouse.NotYetMoved = true;
        Form.PlaceCaretAt(hit.Position);
        Capture();
      } else {
        CaretTo(hit.Position);
        Capture();
      }
    } else if (hit.OverObject) {
      TDocRange object{hit.CharPosition, hit.CharPosition};
      ++object.End.Char;
      Select(object, false);
      Form.PlaceCaretAt(Anchor());
    } else {
      CaretTo(hit.Position);
      Anchor() = Edit().Caret;
      Mouse.PressPosition = hit.Position;
      StartSelecting(suCharacter);
    }
    ClearGoal();
  }

  void DoubleClick(const TMouseMessage& message) {
    const int32_t mode = WindowShell().MouseMode();
    if (mode == 1 || mode == 6) return;
    if (mode == 3) {
      Form.HandlePointModeClick(message.Point.X, message.Point.Y, true, message.KeyState);
      return;
    }
    TDocHitInfo hit;
    Form.HitTest(message.Point.X, message.Point.Y, hit);
    if (mode != 2 && mode != 4 && mode != 5) TypingHelpers().PlayEvent(kDoubleClickSound, false);
    Mouse.LastDoubleClick = message.Time;
    Mouse.DoubleClickPending = true;
    Mouse.DoubleClickCountdown = 3;
    if (hit.BorderKind != hbNone) return;
    if (hit.InsertionMarker.Kind != ihNone && hit.TableBox) {
      InsertAtMarker(hit);
      return;
    }
    // Headers and footers: a double click on one starts editing it, one in the text ends it.
    if (hit.LineBox && hit.LineBox->IsHeaderFooterBox() && !Doc.IsEditingHeaderFooter()) {
      if (TField* container = Form.HeaderFooterContainerAt(hit)) ToggleHeaderFooter(Doc, hit.Page, container);
      return;
    }
    if (Doc.IsEditingHeaderFooter() && hit.LineBox && !hit.LineBox->IsHeaderFooterBox()) {
      TDocHitInfo text;
      Form.HitTest(message.Point.X, message.Point.Y, text, kMainTextAndNotes);
      if (text.HasPosition()) {
        ToggleHeaderFooter(Doc, -1, nullptr);
        return;
      }
    }
    if (!hit.LineBox && !hit.HasPosition() && !hit.InTableStrip()) {
      // Nowhere near text: the gap between pages hides or shows white space, elsewhere the
      // page settings open.
      WindowShell().ExecuteCommand(hit.AtPageGap && Doc.ViewMode() == vmPageLayout ? kWhiteSpaceCommand : kPageSettingsCommand);
      return;
    }
    const bool add = (message.KeyState & mkControl) != 0;
    if (hit.InTableStrip() && hit.CellBox) {
      const int32_t par = hit.CellBox->CellRange.Start.Par;
      RememberStripCell(hit);
      if (hit.InCellStrip) {
        Select(Doc.GetRowRange(par), add);
        StartSelecting(suRow);
      } else {
        Select(Doc.GetTableRange(par), add);
      }
      return;
    }
    if (!hit.HasPosition() || Doc.IsParInactive(hit.Position.Par)) return;
    if (hit.InSelectionBar && hit.OnListLabel && mode == 0) {
      Form.PickBulletParagraph(hit.Position, 2, kNoHitPar);
      return;
    }
    if (hit.InSelectionBar) {
      Select(ParagraphRange(Doc, hit.Position.Par), add);
      StartSelecting(suParagraph);
      return;
    }
    if (hit.OverObject) {
      TDocRange object{hit.CharPosition, hit.CharPosition};
      ++object.End.Char;
      Select(object, add);
      WindowShell().ExecuteCommand(15000);
      return;
    }
    // A SYMBOL field opens the symbol dialog on its character.
    if (TField* symbol = FindFieldAt(Doc, hit.Position, nullptr, nullptr, fkSymbol, rtField);
        symbol && Form.OpenSymbolField(*symbol))
      return;
    // A note reference leads to its note, a note's mark back to its reference.
    if (!add && (hit.NoteReference || hit.NoteMark)) {
      TField* note = hit.NoteMark ? FindFieldAt(Doc, GetFieldRange(Doc, *hit.NoteMark).Start, nullptr, nullptr,
                                                kAnyFieldKind, rtNoteText)
                                  : nullptr;
      TField* target = hit.NoteReference ? hit.NoteReference->NoteText : note ? note->Reference : nullptr;
      if (target) {
        const TDocRange range = GetFieldRange(Doc, *target);
        CaretTo(hit.NoteReference ? range.Start : range.End);
        Form.FView->ScrollCaretIntoView(1);
        return;
      }
    }
    // The word at the point, or the single character left of the boundary.
    TDocSpan word;
    GetWordAt(Doc, hit.Position, word);
    TDocRange range;
    const bool inWord = word.Count > 0 && hit.LeftPosition.Char != kSpaceLeft &&
                        hit.LeftPosition.Char >= word.Pos.Char && hit.LeftPosition.Char < word.Pos.Char + word.Count;
    if (word.Count > 0 && (hit.LeftPosition.Char == kSpaceLeft || inWord)) {
      MakeDocRange(hit.Position.Par, word.Pos.Char, hit.Position.Par, word.Pos.Char + word.Count, range);
    } else {
      const int32_t at = hit.LeftPosition.Char == kSpaceLeft ? hit.Position.Char : hit.LeftPosition.Char;
      MakeDocRange(hit.Position.Par, at, hit.Position.Par, at + 1, range);
    }
    range.Start.Line = hit.Position.Line;
    Mouse.AnchorWord = range;
    Select(range, add);
    Form.PlaceCaretAt(range.End);
    StartSelecting(suWord);
  }

  // A move with the button held: the selection grows in its unit.
  void Move(const TMouseMessage& message) {
    if (Mouse.NotYetMoved &&
        (std::abs(message.Point.X - Mouse.PressPoint.X) >= 2 || std::abs(message.Point.Y - Mouse.PressPoint.Y) >= 2))
      Mouse.NotYetMoved = false;
    if (Mouse.Panning) {
      Form.PanTo(message.Point);
      return;
    }
    if (Mouse.MiddleScrolling) {
      const TDocView& view = *Form.FView;
      const bool sideways = view.Extent.Width > Form.FTextArea.Width() && (view.ZoomMode < 1 || view.ZoomMode > 4);
      Form.SetCursor(MiddleScrollCursor(Mouse.PressPoint, message.Point, sideways));
    }
    if (Mouse.DoubleClickCountdown > 0 && --Mouse.DoubleClickCountdown == 0) Mouse.DoubleClickPending = false;
    if (Mouse.Tracking() || Form.FDraggingSelection) Form.CheckAutoScroll(message.Point, message.KeyState);
    // A selection being dragged asks where it goes.
    if (Form.FDraggingSelection && !Mouse.NotYetMoved) {
      Form.ShowDragPrompt(Mouse.DragCopies || (message.KeyState & mkControl));
      Form.DragSelectionTo(message);
      return;
    }
    if (Mouse.Selecting) {
      TDocHitInfo hit;
      Form.HitTest(message.Point.X, message.Point.Y, hit);
      if (hit.HasPosition() && Doc.StoryOfPar(hit.Position.Par) == Doc.StoryOfPar(Anchor().Par))
        Grow(hit, message.KeyState == kCtrlLeft);
      ClearGoal();
      if (Mouse.Unit == suCharacter || Mouse.Unit == suSentence || Mouse.Unit == suWord)
        Form.SetCursor(TextCursorOfMode(WindowShell().MouseMode()));
    } else if (!Mouse.Tracking() && !Form.FDraggingSelection) {
      Form.Hover(message);
    } else if (Mouse.BlockSelecting) {
      TDocHitInfo hit;
      Form.HitTest(message.Point.X, message.Point.Y, hit);
      if (hit.HasPosition() && Form.SameCellForBlock(hit.Position.Par)) {
        TBlockSelection block = Mouse.Block;
        block.End = hit.Position;
        block.EndX = hit.LineX;
        Form.UpdateBlockSelection(block);
      }
      const int32_t mode = WindowShell().MouseMode();
      Form.SetCursor(mode == 2 ? crFBrNormArr : mode == 4 ? crHltNormArr : mode == 5 ? crFntClrNormArr : crArrow);
    } else if (Mouse.ResizingObject) {
      Form.TrackObjectResize(message.Point.X, message.Point.Y);
    } else if (Mouse.DraggingTablePart) {
      Form.TrackTablePart(message.Point.X, message.Point.Y);
    }
  }

  // The selection from the anchor's unit to the pointer's, in document order.
  void SelectUnits(const TDocRange& atAnchor, const TDocRange& atPointer, bool add) {
    const bool forward = !Before(atPointer.Start, atAnchor.Start);
    const TDocRange range{forward ? atAnchor.Start : atPointer.Start, forward ? atPointer.End : atAnchor.End};
    const TDocPos anchor = Anchor();
    const TDocRange* current = Edit().Selection.GetRange(0);
    if (!add && Edit().Selection.Count() == 1 && current && SameRange(*current, range)) return;
    Select(range, add);
    Anchor() = anchor;
    Form.PlaceCaretAt(forward ? range.End : range.Start);
  }

  void Grow(const TDocHitInfo& hit, bool add) {
    const TDocPos pos = hit.Position;
    const TDocPos anchor = Anchor();
    switch (Mouse.Unit) {
      case suCharacter: {
        const TDocPos target = SamePosition(pos, Mouse.PressPosition) && Before(anchor, pos) ? anchor : pos;
        Form.ExtendSelectionTo(target, add);
        break;
      }
      case suWord:
        Form.ExtendSelectionTo(pos, add);
        break;
      case suSentence: {
        TDocRange a, b;
        GetSentenceRange(Doc, anchor, a);
        GetSentenceRange(Doc, pos, b);
        SelectUnits(a, b, add);
        break;
      }
      case suLine: {
        TLine* anchorLine = LineAt(Doc, anchor);
        if (anchorLine && hit.Line) SelectUnits(LineRange(*anchorLine), LineRange(*hit.Line), add);
        break;
      }
      case suParagraph:
        SelectUnits(ParagraphRange(Doc, anchor.Par), ParagraphRange(Doc, pos.Par), add);
        break;
      case suCell:
        if (PosInClosedRange(pos, Mouse.StripCell))
          Form.ExtendSelectionTo(Mouse.StripCell.End, add);
        else
          Form.ExtendSelectionTo(pos, add);
        break;
      case suColumn:
      case suRow:
        GrowStrip(pos, add);
        break;
    }
  }

  // Column and row selections: whole columns or rows inside the table, text beyond it.
  void GrowStrip(const TDocPos& pos, bool add) {
    const int32_t stripPar = Mouse.StripCell.Start.Par;
    const bool inTable = Doc.IsTablePar(pos.Par) &&
                         Doc.GetTableRange(pos.Par).Start.Par == Doc.GetTableRange(stripPar).Start.Par;
    if (Mouse.Unit == suColumn) {
      if (inTable) {
        int32_t left = 0, right = 0;
        Doc.GetCellExtent(pos.Par, left, right);
        TCompoundFragment cells;
        ColumnCells(Doc, stripPar, std::min(left, Mouse.StripCellLeft), std::max(right, Mouse.StripCellRight), cells);
        TCompoundFragment result;
        if (add) result.Assign(Edit().SelectionBase);
        result.AppendRanges(cells);
        Replace(result);
        return;
      }
      TCompoundFragment column;
      ColumnCells(Doc, stripPar, Mouse.StripCellLeft, Mouse.StripCellRight, column);
      const TDocRange* first = column.GetRange(0);
      const TDocRange* last = column.LastRange();
      if (!first || !last) return;
      Anchor() = Before(pos, first->Start) ? last->End : first->Start;
      Form.ExtendSelectionTo(pos, add);
      return;
    }
    const TDocRange row = Doc.GetRowRange(stripPar);
    if (inTable) {
      const TDocRange other = Doc.GetRowRange(pos.Par);
      SelectUnits(row, other, add);
      return;
    }
    Anchor() = Before(pos, row.Start) ? row.End : row.Start;
    Form.ExtendSelectionTo(pos, add);
  }

  // After a selection by mouse the format brush, the highlighter or the font colour applies to
  // it; the last two leave the caret without a selection.
  void ApplyPointModeBrush() {
    const int32_t mode = WindowShell().MouseMode();
    if (mode != 2 && mode != 4 && mode != 5) return;
    WindowShell().ExecuteCommand(mode == 2 ? kApplyBrushCommand : mode == 4 ? kHighlightCommand : kFontColorCommand);
    if (mode != 2) CaretTo(Edit().Caret);
  }

  void Release(const TMouseMessage& message) {
    if (Form.FollowLinkOnRelease(message)) return;
    if (Mouse.ResizingObject && !Form.FDraggingSelection) {
      Form.EndObjectResize();
      return;
    }
    if (Mouse.DraggingTablePart) {
      Form.EndTableDrag(message.KeyState);
      return;
    }
    TDocHitInfo hit;
    Form.HitTest(message.Point.X, message.Point.Y, hit);
    const bool dragging = Form.FDraggingSelection;
    const bool unmoved = Mouse.NotYetMoved;
    const bool dropCaret = Form.FDropCaretShown;
    const uint16_t dragKeys = static_cast<uint16_t>(message.KeyState | (Mouse.DragCopies ? mkControl : 0));
    const bool selected = Mouse.Selecting || Mouse.BlockSelecting;
    if (unmoved) {
      // A press in the selection without a move: the caret stays where the press put it.
      const TDocPos caret = Edit().Caret;
      Deselect(Doc, 0);
      Edit().Caret = caret;
    }
    Form.CancelMode();
    if (selected) ApplyPointModeBrush();
    if (!dragging || unmoved || !Edit().HasSelection()) return;
    if (Form.DropDraggedSelection(dragKeys, dropCaret)) return;
    TCompoundFragment& selection = Edit().Selection;
    if (!hit.OverSelection) return;
    // A press in a multi-range selection released without a drag: that range leaves it.
    for (int32_t i = 0; i < selection.Count(); ++i) {
      const TDocRange range = *selection.GetRange(i);
      if (!PosInClosedRange(hit.CharPosition, range)) continue;
      selection.Delete(i);
      RepaintFragment(Doc, range);
      break;
    }
    UpdateCurrentFormat(Doc);
    ViewNotifications().InvalidateCommandStates();
  }

  TDocForm& Form;
  TDoc& Doc;
  TMouseState& Mouse;
};

// ---- the form's handlers ------------------------------------------------------------------------

void TDocForm::LButtonDown(const TMouseMessage& message) {
  if (!IsLive()) return;
  TypingHelpers().ClosePopups(*FDoc);
  FDoc->Edit.ResetSearchStart();
  TDocFormMouse(*this).Press(message);
}

bool TDocForm::OpenSymbolField(TField& field) {
  if (field.Type != rtField || field.Kind != fkSymbol) return false;
  TDoc& doc = *FDoc;
  const TDocRange range = GetFieldRange(doc, field);
  // Inside a hyperlink or a note reference the click belongs to that.
  if (FindFieldAt(doc, range.Start, nullptr, nullptr, fkHyperlink, rtField) ||
      FindFieldAt(doc, range.Start, nullptr, nullptr, kAnyFieldKind, rtNoteRef))
    return false;
  AnsiString fontName;
  int32_t code = ParseSymbolInstruction(field.Text, fontName);
  if (FontManager && !fontName.empty() && FontManager->IndexOfFamily(fontName) >= 0) {
    const int32_t font = FontManager->GetFontIndex(fontName, kUndefined, false);
    // A symbol font's characters below 256 stand in the private area.
    if (code >= 0 && code < 256 && FontManager->CharsetOf(font) == kSymbolCharset) code += kSymbolPrivateArea;
  } else {
    fontName = "Symbol";
  }
  SetSelection(doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
  WindowShell().OpenSymbolDialog(doc, fontName, code);
  return true;
}

void TDocForm::LButtonDblClk(const TMouseMessage& message) {
  if (!IsLive()) return;
  TDocFormMouse(*this).DoubleClick(message);
}

void TDocForm::MouseMove(const TMouseMessage& message) {
  if (!IsLive()) return;
  TDocFormMouse(*this).Move(message);
}

void TDocForm::LButtonUp(const TMouseMessage& message) {
  if (!IsLive()) return;
  TDocFormMouse(*this).Release(message);
}

void TDocForm::StartPan(TPoint point) {
  FMouse.Panning = true;
  FMouse.PanOrigin = {FView->ScrollX, FView->ScrollY};
  FMouse.PressPoint = point;
  SetCursor(crFist);
  if (FHost) FHost->SetCapture();
  TypingHelpers().PlayEvent(10040, false);
}

void TDocForm::PanTo(TPoint point) {
  if (!FMouse.Panning || (point.X == FMouse.PressPoint.X && point.Y == FMouse.PressPoint.Y)) return;
  // The view follows the hand as far as the document reaches (the pointer's confinement of the
  // original becomes a clamped origin).
  int32_t x = FMouse.PanOrigin.X + FMouse.PressPoint.X - point.X;
  int32_t y = FMouse.PanOrigin.Y + FMouse.PressPoint.Y - point.Y;
  FView->ClampScrollOrigin(x, y);
  FView->ScrollTo(x, y);
  WindowShell().StampUserAction();
}

bool TDocForm::IsTrackingMouse() const { return FMouse.Tracking() || FDraggingSelection || FRulerDragging; }
