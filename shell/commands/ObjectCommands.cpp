/*
 * Carries out commands 15000 to 17999 on the document the command manager gives as the command's
 * target. ExecuteCommand switches the gridlines itself and passes the rest to Run, which first
 * tests three number ranges, then single commands, and leaves unknown ones to the host's dialogs.
 * A branch with a dialog proposes values, asks the host, and only on confirmation fills an
 * argument record and hands it to the global ExecuteCommand as an edit action. The section methods
 * refresh the section bounds before they read FirstPar and LastPar, and again after steps that
 * move them.
 */
#include "shell/commands/ObjectCommands.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/MessageServices.h"
#include "core/Options.h"
#include "dialogs/TablePropsModel.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/PageNumbering.h"
#include "editing/PictureCommands.h"
#include "editing/Selection.h"
#include "editing/SectionCommands.h"
#include "editing/TableFormats.h"
#include "editing/TableQueries.h"
#include "shell/commands/ToolCommands.h"

namespace {

constexpr int32_t kSoundBrush = 10080, kSoundDeleted = 2300;
constexpr uint8_t kDeleteTextOperation = 2;
constexpr uint16_t kDeleteSectionFlags = 0x1080;
// Limits for the table sizes. Both the proposal and the dialog's answer are clamped to them, so
// neither a stored option nor a host can push a size out of range.
constexpr int32_t kMaxTableColumns = 63, kMaxRows = 16384, kMaxSplit = 63;

// An action that takes nothing but the selection.
template <class Args>
void Apply(TDoc& doc) {
  Args args;
  ::ExecuteCommand(doc, args);
}

}  // namespace

// The commands run row by row from top left, three to a row: 16125 has index 5, so 5 / 3 = 1 is
// centre and 5 % 3 = 2 is right. The range is not checked here; callers pass 16120 to 16128.
std::pair<int32_t, int32_t> CellAlignmentOf(int32_t command) {
  const int32_t index = command - 16120;
  return {index / 3, index % 3};
}

// A caret behind the last character counts as standing on it: with 10 characters, positions 9 and
// 10 both give 9 and match, while 8 gives -1. The empty paragraph has to be refused first, because
// its CharCount() - 1 is -1 and the minimum would then match as well.
int32_t CaretSectionBreakKind(TDoc& doc) {
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  const TSection* section = par ? par->GetSectionBreak() : nullptr;
  if (!section || par->CharCount() == 0) return -1;
  return std::min(doc.Edit.Caret.Char, par->CharCount() - 1) == par->CharCount() - 1 ? section->Format.BreakKind : -1;
}

// Compares the cells paragraph by paragraph and stops at the first difference. Both outputs are -1
// whenever the result is false, also when no table cell was met at all.
bool CommonCellAlignment(TDoc& doc, int32_t& vertical, int32_t& horizontal) {
  vertical = horizontal = -1;
  TDocRange range{doc.Edit.Caret, doc.Edit.Caret};
  if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(range);
  bool any = false;
  for (int32_t par = range.Start.Par; par <= range.End.Par; ++par) {
    // A row-end paragraph belongs to the table but is not the content of a cell, so its alignment
    // must not count as a difference.
    if (!doc.IsTablePar(par) || doc.IsRowEndPar(par)) continue;
    const TTableRow* row = doc.GetTableRow(par);
    const int32_t cell = doc.GetCellIndex(par);
    if (!row || cell < 0 || cell >= row->CellCount) continue;
    const int32_t v = row->Cells[cell].VerticalAlignment;
    const int32_t alignment = doc.ParAt(par)->Format[psAlignment];
    // An alignment that is not left, centred or right becomes -1 and ends the comparison, since
    // none of the nine alignment commands stands for it.
    const int32_t h = alignment == paCentre ? 1 : alignment == paRight ? 2 : alignment == paLeft ? 0 : -1;
    if (h < 0 || (any && (v != vertical || h != horizontal))) {
      vertical = horizontal = -1;
      return false;
    }
    // The first cell sets the values that later ones are measured against. Until any is true they
    // are still -1 and must not be compared.
    vertical = v;
    horizontal = h;
    any = true;
  }
  return any;
}

// Keeps references only: the dispatcher, the host and the brush must outlive the executor, whose
// destructor still calls the dispatcher.
TObjectCommandExecutor::TObjectCommandExecutor(TCommandDispatcher& commands, IObjectCommandHost& host,
                                               TFormatBrush& brush)
    : FCommands(commands), FHost(host), FBrush(brush) {}

// Takes the raw pointer given out by Register back from the dispatcher before the object goes
// away.
TObjectCommandExecutor::~TObjectCommandExecutor() { FCommands.UnregisterExecutor(this); }

// Separate from the constructor, so no command arrives through the dispatcher until the owner
// calls this.
void TObjectCommandExecutor::Register() { FCommands.RegisterExecutor(15000, 17999, this); }

// The gridline switch is a view option and works without a document; the other commands do nothing
// without one. Command states are invalidated in either case, even after a cancelled dialog, and
// editing time is counted before the command runs.
void TObjectCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  if (command == 16100) {
    Options().View.TableGridLines = !Options().View.TableGridLines;
    FHost.UpdateDocWindows();
  } else if (doc) {
    doc->CountEditingTime();
    Run(*doc, command);
  }
  FCommands.Environment().InvalidateCommandStates();
}

// The range tests come first and return, so the switch sees single numbers only. A command without
// a case here goes to the host's ShowDialog.
void TObjectCommandExecutor::Run(TDoc& doc, int32_t command) {
  TInternalOptions& options = Options().Internal;
  if (command >= 15050 && command <= 15057) {
    // The edit actions below are called with a leading :: because the class's own
    // ExecuteCommand(int32_t) would otherwise hide the global function.
    TReducePictureColoursArgs args;
    args.ColourDepth = command - 15050;
    ::ExecuteCommand(doc, args);
    return;
  }
  if (command >= 15650 && command <= 15653) {
    TChangeSectionBreakArgs args;
    args.Par = doc.Edit.Caret.Par;
    // The offset from the first command is the break kind: 15652 gives 2. CaretSectionBreakKind
    // reports the kind in the section's own BreakKind field.
    args.BreakKind = command - 15650;
    ::ExecuteCommand(doc, args);
    return;
  }
  if (command >= 16120 && command <= 16128) {
    AlignCells(doc, command);
    return;
  }
  switch (command) {
    case 15000: FormatPictures(doc); return;
    case 15700: EditPageNumbering(doc); return;
    case 15750: {
      // Within this case the name hides the Internal options declared at the top; page numbers
      // have an option group of their own.
      TPageNumOptions& options = Options().PageNum;
      InsertPageNumbers(doc, options);
      return;
    }
    case 15550: {
      TApplyFormatBrushArgs args;
      args.Attrs = FBrush.Char();
      args.Format = FBrush.Par();
      // The action gets a pointer into the brush, not a text of its own, so the brush must stay
      // unchanged while the action runs.
      args.StyleName = &FBrush.StyleName;
      ::ExecuteCommand(doc, args);
      // While cmfBrushApplying is set the selection is left standing; otherwise it collapses to
      // the caret once the format is applied.
      if (!(CommandManager().Flags & cmfBrushApplying)) SetCaretPos(doc, doc.Edit.Caret, cmDeselect);
      MessageShell().PlayEventSound(kSoundBrush);
      return;
    }
    case 15600: EditColumns(doc); return;
    case 15660:
    case 15661:
    case 15662:
    case 15663:
    case 15675: SectionPageCommand(doc, command); return;
    case 15664: {
      const int32_t section = FHost.HighlightedSection();
      if (section >= 0) DeleteSection(doc, section);
      return;
    }
    case 15900: {
      // Clamped before the dialog, because the stored option may be out of range, and again
      // afterwards: 80 columns become 63 and 0 rows become 1. The dialog works on locals, so
      // cancelling leaves the stored sizes alone.
      int32_t columns = std::clamp(options.InsTableCols, 1, kMaxTableColumns);
      int32_t rows = std::clamp(options.InsTableRows, 1, kMaxRows);
      if (!FHost.AskTableSize(command, columns, rows)) return;
      options.InsTableCols = std::clamp(columns, 1, kMaxTableColumns);
      options.InsTableRows = std::clamp(rows, 1, kMaxRows);
      TInsertTableArgs args;
      args.Rows = options.InsTableRows;
      args.Columns = options.InsTableCols;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 15910: Apply<TInsertRowsAboveArgs>(doc); return;
    case 15911: Apply<TInsertRowsBelowArgs>(doc); return;
    case 15920: Apply<TInsertColumnsLeftArgs>(doc); return;
    case 15921: Apply<TInsertColumnsRightArgs>(doc); return;
    case 15930: {
      // The choice is made on a copy and is remembered only when the dialog is confirmed.
      bool down = options.InsCellsDown;
      if (!FHost.AskInsertCells(down)) return;
      options.InsCellsDown = down;
      TInsertCellsArgs args;
      args.Kind = down ? 1 : 0;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 16110: Apply<TMergeCellsArgs>(doc); return;
    case 16111: {
      int32_t columns = std::clamp(options.SplitCellsCols, 1, kMaxSplit);
      int32_t rows = std::clamp(options.SplitCellsRows, 1, kMaxSplit);
      if (!FHost.AskTableSize(command, columns, rows)) return;
      options.SplitCellsCols = std::clamp(columns, 1, kMaxSplit);
      options.SplitCellsRows = std::clamp(rows, 1, kMaxSplit);
      // One by one splits nothing; two columns are proposed the next time.
      if (options.SplitCellsCols == 1 && options.SplitCellsRows == 1) {
        options.SplitCellsCols = 2;
        return;
      }
      TSplitCellsArgs args;
      args.Columns = options.SplitCellsCols;
      args.Rows = options.SplitCellsRows;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 16112: Apply<TSplitTableArgs>(doc); return;
    case 16150: {
      // Whole columns, rows or the whole table go without asking.
      TDeleteCellsArgs args;
      // Kind starts as the type of the table selection. Only 0 leads to the question, and then the
      // answer replaces it: 1 moves cells left, 0 moves them up.
      args.Kind = static_cast<int32_t>(GetTableSelType(doc));
      if (args.Kind == 0) {
        bool left = options.DelCellsLeft;
        if (!FHost.AskDeleteCells(left)) return;
        options.DelCellsLeft = left;
        args.Kind = left ? 1 : 0;
      }
      ::ExecuteCommand(doc, args);
      return;
    }
    case 16000: TableProperties(doc); return;
    case 16155: Apply<TDistributeRowsArgs>(doc); return;
    case 16156: Apply<TDistributeColumnsArgs>(doc); return;
    default: FHost.ShowDialog(command); return;
  }
}

// Gathers the touched rows with a copy of each row's format, changes the copies and sends them off
// as one action. Rows and Formats run in parallel, so an index found in one is used in the other.
// The document's own rows are not written here.
void TObjectCommandExecutor::AlignCells(TDoc& doc, int32_t command) {
  const auto [vertical, horizontal] = CellAlignmentOf(command);
  // The rows and cells that a range of the selection touches (a column's cells are ranges of
  // their own: the cells between them are not touched), or the caret's.
  std::vector<TDocRange> ranges;
  if (doc.Edit.HasSelection())
    for (int32_t k = 0; k < doc.Edit.Selection.Count(); ++k) ranges.push_back(*doc.Edit.Selection.GetRange(k));
  else
    ranges.push_back(TDocRange{doc.Edit.Caret, doc.Edit.Caret});
  TRowFormatRecord record;
  // The horizontal part is a single value for the action, while the vertical part is written into
  // the individual cells of the copies below.
  record.ParAlignment = horizontal;
  record.TablePar = -1;
  for (const TDocRange& range : ranges)
    for (int32_t par = range.Start.Par; par <= range.End.Par; ++par) {
      if (!doc.IsTablePar(par)) continue;
      TTableRow* row = doc.GetTableRow(par);
      if (!row) continue;
      // Several paragraphs can lie in the same row, and a second copy would lose the first one's
      // changes. Three selected cells of a row therefore give one entry with three cells changed.
      auto found = std::find(record.Rows.begin(), record.Rows.end(), row);
      const size_t index = static_cast<size_t>(found - record.Rows.begin());
      if (found == record.Rows.end()) {
        record.Rows.push_back(row);
        record.Formats.push_back(*row);
        // Keeps the lowest table paragraph met, whatever order the ranges come in; -1 means that
        // none has been met yet.
        if (record.TablePar < 0 || par < record.TablePar) record.TablePar = par;
      }
      const int32_t cell = doc.GetCellIndex(par);
      if (cell < record.Formats[index].CellCount) record.Formats[index].Cells[cell].VerticalAlignment = vertical;
    }
  // Outside a table nothing was gathered and no action is run.
  if (record.Rows.empty()) return;
  TFormatRowsArgs args;
  args.Record = &record;
  ::ExecuteCommand(doc, args);
}

// Objects, records and format blocks are matched by position, so the dialog must leave the number
// and the order of the records as they are.
void TObjectCommandExecutor::FormatPictures(TDoc& doc) {
  std::vector<TSelectedObject> selected;
  if (!GetSelectedObjects(doc, &selected)) return;
  std::vector<TDocObject*> objects;
  std::vector<TPictureFormatRecord> records;
  for (const TSelectedObject& item : selected) {
    objects.push_back(item.Object);
    records.push_back(PictureFormatOf(*item.Object));
  }
  if (!FHost.EditPictureFormat(records, ReadPictureInfo(objects))) return;
  TObjectFormatBlocks blocks;
  for (size_t k = 0; k < objects.size(); ++k) {
    TObjectFormat format;
    // The block starts from the object's present format and takes over the four values the dialog
    // edits, so the remaining fields go back unchanged.
    GetObjectFormat(*objects[k], format);
    format.HScale = records[k].HScale;
    format.VScale = records[k].VScale;
    format.FitToPage = records[k].FitToPage;
    format.LockAspect = records[k].LockAspect;
    blocks.Blocks.push_back(format);
  }
  TFormatObjectsArgs args;
  args.Blocks = &blocks;
  args.Objects = &objects;
  ::ExecuteCommand(doc, args);
}

// Works in a fixed order: read the rows, lay the table out, build the model from the resulting
// width, ask, then format. Cancelling leaves the row formats as they were.
void TObjectCommandExecutor::TableProperties(TDoc& doc) {
  std::vector<TTableRow*> rows;
  std::vector<TTableRowFormat> copies;
  if (!TTablePropsModel::ReadTable(doc, rows, copies)) return;
  // Percentages count from the width layout gives the table: lay it out first.
  const TDocRange table = doc.GetTableRange(doc.Edit.HasSelection() ? doc.Edit.Selection.FirstRange()->Start.Par
                                                                    : doc.Edit.Caret.Par);
  // Layout goes one paragraph past the table, but not past the document: in 20 paragraphs, a table
  // ending at 9 needs layout up to 10, one ending at 19 stays at 19.
  doc.EnsureParagraphLaidOut(std::min(table.End.Par + 1, doc.ParCount() - 1));
  TTablePropsModel model(doc, rows, std::move(copies), TTablePropsModel::ReferenceWidthOf(doc, rows));
  if (!FHost.EditTableProperties(model)) return;
  TRowFormatRecord record;
  record.Rows = model.Rows();
  record.Formats = model.Copies();
  record.TablePar = table.Start.Par;
  constexpr uint8_t kFormatTableOperation = 62;
  // Set after the confirmation and directly before the action it is meant for, so a cancelled
  // dialog leaves no override behind.
  SetKindOverride(doc, kFormatTableOperation);
  TScopedFlag cleanUp(doc, dfTableProperties);
  TFormatRowsArgs args;
  args.Record = &record;
  ::ExecuteCommand(doc, args);
}

// A section before the last is removed by one deletion from its first paragraph through its break.
// The last one has no following section to fall back on, so its format first moves to the previous
// section and the deletion is linked to those steps. The only section of a document cannot be
// deleted.
void TObjectCommandExecutor::DeleteSection(TDoc& doc, int32_t index) {
  // Goes before the bounds are refreshed, so that they describe the document after this command
  // has run.
  if (doc.IsEditingHeaderFooter()) FCommands.ExecuteCommand(7200);
  doc.UpdateSectionBounds();
  TSection* section = doc.SectionAt(index);
  if (!section || doc.SectionCount() < 2) return;
  const bool last = index == doc.SectionCount() - 1;
  TDocPos start{section->FirstPar, 0, 0, 0};
  const TPar* lastPar = doc.ParAt(section->LastPar);
  TDocPos end{section->LastPar, lastPar ? lastPar->CharCount() : 0, 0, 0};
  bool linked = false;
  if (last) {
    // The text before keeps the last section's formatting: a paragraph end at the end of the
    // previous section takes its break, and the two sections exchange their formats.
    TSection* previous = doc.SectionAt(index - 1);
    const TPar* previousLast = doc.ParAt(previous->LastPar);
    // Puts the caret in front of the paragraph's last character, the break: 5 characters give
    // position 4. An empty paragraph stays at 0.
    const int32_t endOfPrevious = previousLast ? std::max(0, previousLast->CharCount() - 1) : 0;
    SetCaretPos(doc, TDocPos{previous->LastPar, endOfPrevious, 0, 0}, cmDeselect);
    // The typed paragraph end is filed as a deletion, and the linked steps below use the same
    // kind, so undo treats the whole as one.
    SetKindOverride(doc, kDeleteTextOperation);
    TTypeTextArgs typing;
    typing.Text = u"\r\n";
    ::ExecuteCommand(doc, typing);
    linked = true;
    doc.UpdateSectionBounds();
    // Typing moved the paragraphs, so the bounds are refreshed and the section pointers fetched
    // again instead of being reused.
    previous = doc.SectionAt(index - 1);
    section = doc.SectionAt(index);
    TSetSectionFormatArgs format;
    // An empty range at the first paragraph is enough to name the previous section as the one to
    // change.
    format.Range = {TDocPos{previous->FirstPar, 0, 0, 0}, TDocPos{previous->FirstPar, 0, 0, 0}};
    format.Format = section->Format;
    ExecuteLinkedCommand(doc, kDeleteTextOperation, format);
    TChangePageParamsArgs page;
    page.Page = section->Page;
    page.Sections = format.Range;
    ExecuteLinkedCommand(doc, kDeleteTextOperation, page);
    doc.UpdateSectionBounds();
    section = doc.SectionAt(index);
    // The typed paragraph end split the break off into a paragraph of its own. If the previous
    // section ended in paragraph 6, it now ends in 7, and deleting from there removes the break
    // together with the last section's text.
    start = TDocPos{doc.SectionAt(index - 1)->LastPar, 0, 0, 0};
    lastPar = doc.ParAt(section->LastPar);
    end = TDocPos{section->LastPar, lastPar ? lastPar->CharCount() : 0, 0, 0};
  }
  TDeleteRangeArgs deletion;
  deletion.Start = start;
  deletion.End = end;
  deletion.Flags = kDeleteSectionFlags;
  if (linked)
    ExecuteLinkedCommand(doc, kDeleteTextOperation, deletion);
  else
    ::ExecuteCommand(doc, deletion);
  MessageShell().PlayEventSound(kSoundDeleted);
  FHost.FocusDocument();
}

// The highlighted value is compared with each section's Number rather than used as a position.
// When no section carries it, the command ends without effect on the text.
void TObjectCommandExecutor::SectionPageCommand(TDoc& doc, int32_t command) {
  const int32_t index = FHost.HighlightedSection();
  if (doc.IsEditingHeaderFooter()) FCommands.ExecuteCommand(7200);
  doc.UpdateSectionBounds();
  TSection* section = nullptr;
  for (int32_t k = 0; k < doc.SectionCount(); ++k)
    if (doc.SectionAt(k)->Number == index) section = doc.SectionAt(k);
  if (!section) return;
  if (command == 15662 || command == 15663) {
    // With section 3 highlighted, 15662 looks for number 2 and 15663 for number 4. At either end
    // of the document there is no such neighbour and nothing is merged.
    const int32_t other = command == 15662 ? index - 1 : index + 1;
    TSection* neighbour = nullptr;
    for (int32_t k = 0; k < doc.SectionCount(); ++k)
      if (doc.SectionAt(k)->Number == other) neighbour = doc.SectionAt(k);
    if (!neighbour) return;
    TMergeSectionsArgs args;
    // First is the highlighted section for both commands, even when the neighbour stands before
    // it.
    args.First = section;
    args.Second = neighbour;
    ::ExecuteCommand(doc, args);
    return;
  }
  const TDocPos start{section->FirstPar, 0, 0, 0};
  if (command == 15661) {
    SetCaretPos(doc, start, cmDeselect);
    const TPar* last = doc.ParAt(section->LastPar);
    doc.Edit.Selection.SetRange(section->FirstPar, 0, section->LastPar, last ? last->CharCount() : 0);
    // The caret goes to the start although the range runs to the end. Selection and caret are
    // written directly here, which is why the views are told to repaint.
    doc.Edit.Caret = start;
    doc.RepaintViews();
  } else if (command == 15675 || doc.Edit.Caret.Par < section->FirstPar || doc.Edit.Caret.Par > section->LastPar) {
    SetCaretPos(doc, start, cmDeselect);
  }
  FHost.FocusDocument();
}

void TObjectCommandExecutor::EditColumns(TDoc& doc) {
  TSectFormat format;
  doc.GetSelSectFormat(format);
  // Opened from the Sections page for one section, the choice is that section and is not kept.
  const bool single = (CommandManager().Flags & cmfSingleSection) != 0;
  // With a single section the offered choice is fixed for this call, and the remembered one is
  // neither read nor overwritten.
  int32_t applyTo = single ? static_cast<int32_t>(atThisSection) : FColumnsApplyTo;
  if (!FHost.EditColumns(doc, format, applyTo)) return;
  if (!single) FColumnsApplyTo = applyTo;
  if (TDocView* view = FirstView(doc)) view->SetViewMode(vmPageLayout);
  // Each section keeps its own break; widths of their own fill the caret page's text width.
  format.BreakKind = 255;
  TPageParams page;
  // The widths are fitted to the page of the caret's paragraph, also when the change goes to
  // several sections.
  doc.GetPageParamsOfPar(doc.Edit.Caret.Par, page);
  FitColumnWidths(format, page);
  TSectionChange change;
  change.Mode = scSectionFormat;
  change.Format = format;
  ApplyToSections(doc, applyTo, nullptr, change);
}
