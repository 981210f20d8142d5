/*
 * Connects table commands to the functions that carry them out. Each registration pairs an
 * argument type with a small adapter that unpacks the arguments and calls the editing function on
 * the document, so the work itself is done elsewhere. The same start-up call also hands a table
 * repair object to the deleting code, which reaches the clean-up and cell deletion through an
 * interface. Registration therefore has to run before those commands or repairs are asked for, and
 * unregistering withdraws only the repair object.
 */
#include "editing/TableEditActions.h"

#include "document/Doc.h"
#include "document/view/DocView.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingServices.h"
#include "editing/Operation.h"
#include "editing/TableFormats.h"
#include "editing/TableInsertDelete.h"
#include "editing/TableRestructure.h"

namespace {

class TTableRepair final : public TTableEditing {
public:
  // The leading :: selects the free function. Without it the name would resolve to this member,
  // which takes the same arguments, and the call would recurse without end.
  void NormalizeTable(TDoc& doc, int32_t par) override { ::NormalizeTable(doc, par); }
  void DeleteCells(TDoc& doc, int32_t kind) override { ::DeleteCells(doc, kind); }
};

// Registered by address, so it has static lifetime. It holds no state, which lets one instance
// serve every document.
TTableRepair TableRepair;

}  // namespace

void RegisterTableEditActions() {
  RegisterEditAction<TInsertTableArgs>([](TDoc& doc, TInsertTableArgs& a) { InsertTable(doc, a.Rows, a.Columns); });
  RegisterEditAction<TNextCellArgs>([](TDoc& doc, TNextCellArgs& a) {
    if (a.Backward)
      PrevCell(doc, doc.Edit.Caret.Par);
    else
      NextCell(doc, doc.Edit.Caret.Par);
  });
  RegisterEditAction<TFormatRowsArgs>([](TDoc& doc, TFormatRowsArgs& a) {
    // FormatRows takes its record by value, so the trimming and snapping it does work on a copy
    // and leave the command's own arguments as they were.
    if (a.Record) FormatRows(doc, *a.Record);
  });
  RegisterEditAction<TDeleteCellsArgs>([](TDoc& doc, TDeleteCellsArgs& a) { DeleteCells(doc, a.Kind); });
  RegisterEditAction<TInsertAtHandleArgs>([](TDoc& doc, TInsertAtHandleArgs&) {
    // The handle the window's view shows; without a view there is none.
    TDocView* view = FirstView(doc);
    if (!view) return;
    const TInsertionHandle& handle = view->InsertionHandle();
    TTableInsertPoint point;
    point.Kind = handle.Kind;
    point.TablePar = handle.TablePar;
    point.TemplateRow = handle.TemplateRow;
    point.Row = handle.Row;
    point.Boundary = handle.Boundary;
    InsertAtHandle(doc, point);
  });
  RegisterEditAction<TInsertRowsAboveArgs>([](TDoc& doc, TInsertRowsAboveArgs&) { InsertRows(doc, true); });
  RegisterEditAction<TInsertRowsBelowArgs>([](TDoc& doc, TInsertRowsBelowArgs&) { InsertRows(doc, false); });
  // With no fragment given, InsertColumns works from the selection or the caret; the final false
  // makes it insert instead of only checking the column limit.
  RegisterEditAction<TInsertColumnsLeftArgs>(
      [](TDoc& doc, TInsertColumnsLeftArgs&) { InsertColumns(doc, true, nullptr, false); });
  RegisterEditAction<TInsertColumnsRightArgs>(
      [](TDoc& doc, TInsertColumnsRightArgs&) { InsertColumns(doc, false, nullptr, false); });
  RegisterEditAction<TInsertCellsArgs>([](TDoc& doc, TInsertCellsArgs& a) { InsertCells(doc, a.Kind); });
  RegisterEditAction<TMergeCellsArgs>([](TDoc& doc, TMergeCellsArgs&) { MergeCells(doc); });
  RegisterEditAction<TSplitCellsArgs>(
      [](TDoc& doc, TSplitCellsArgs& a) { SplitCells(doc, a.Columns, a.Rows); },
      // A split that changed the table is followed by evening out its rows, undone with it.
      [](TDoc& doc, TSplitCellsArgs&) {
        TDistributeRowsArgs rows;
        ExecuteLinkedCommand(doc, okFormatTable, rows);
      });
  RegisterEditAction<TDistributeRowsArgs>([](TDoc& doc, TDistributeRowsArgs&) { DistributeRows(doc); });
  RegisterEditAction<TSplitTableArgs>([](TDoc& doc, TSplitTableArgs&) { SplitTable(doc); });
  RegisterEditAction<TDistributeColumnsArgs>([](TDoc& doc, TDistributeColumnsArgs&) { DistributeColumns(doc); });
  RegisterEditAction<TAlignJoinedTableArgs>([](TDoc& doc, TAlignJoinedTableArgs& a) { AlignJoinedTable(doc, a.Par); });
  RegisterTableEditing(&TableRepair);
}

void UnregisterTableEditing() { RegisterTableEditing(nullptr); }
