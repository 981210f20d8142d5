#include "editing/Paste.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"
#include "editing/EditingServices.h"
#include "editing/ImportDocument.h"
#include "editing/InsertFile.h"
#include "editing/ListCommands.h"
#include "editing/PasteClipboard.h"
#include "editing/PasteData.h"
#include "editing/PasteSources.h"
#include "editing/Selection.h"
#include "editing/TablePaste.h"
#include "editing/TableQueries.h"
#include "editing/Typing.h"
#include "platform/Clipboard.h"

namespace {

constexpr int32_t kClipboardTimeout = 10000;

// Closes the clipboard however the paste ends.
class TClipboardSession {
public:
  explicit TClipboardSession(TPasteClipboard& clipboard) : FClipboard(clipboard) {}
  ~TClipboardSession() { FClipboard.Close(); }
  TClipboardSession(const TClipboardSession&) = delete;
  TClipboardSession& operator=(const TClipboardSession&) = delete;

private:
  TPasteClipboard& FClipboard;
};

// Whether the clip goes in as plain text.
bool PlainTextSwitch(TPasteClipboard& clipboard, const TPasteData& data) {
  const bool offersText = clipboard.HasFormat(cfText) || clipboard.HasFormat(cfUnicodeText);
  if (data.PasteMode == 3380 && offersText) return true;
  if (data.RequestedFormat == cfText || data.RequestedFormat == cfUnicodeText) return true;
  if (data.RequestedFormat != 0) return false;
  return clipboard.HasPlainTextOnly();
}

// The source consisted of whole words (smart spacing may apply).
bool WholeWordSource(const TPasteState& state) {
  switch (state.Data.SourceKind) {
    case psClipboard: return !PasteClipboard().HasFormat(cfNonWholeWords);
    case psRichTextBuffer: return (state.Data.PasteOptions & 2) == 0;
    case psCharacter: return false;
    default: return true;
  }
}

// The facts of the target and the clip that choose the mode.
TPasteModeFacts GatherFacts(TPasteState& state, bool clipboardSource) {
  TDoc& doc = state.Target;
  TPasteModeFacts facts;
  facts.Mode = state.Data.PasteMode;
  facts.PlainText = state.PlainText;
  facts.ColumnBlockClip = clipboardSource && !doc.IsWindowless() && !doc.IsEditingHeaderFooter() &&
                          PasteClipboard().HasFormat(cfColumnBlock);
  facts.AtCaret = (state.Data.PasteOptions & 1) != 0;
  facts.HasSelection = doc.Edit.HasSelection();
  for (int32_t p = 0; p < doc.ParCount() && !facts.DocHasTable; ++p) facts.DocHasTable = doc.IsTablePar(p);
  const int32_t caret = doc.Edit.Caret.Par;
  facts.CaretInTable = doc.IsTablePar(caret);
  facts.CaretOnRowEnd = doc.IsRowEndPar(caret);
  if (facts.CaretInTable) {
    TTableMap map(doc, caret);
    facts.CaretRowIsFirst = map.RowOf(caret) == 0;
  }
  facts.ClipTableSelType = state.Result.TableSelectionType;
  facts.IsSingleTable = state.Result.IsSingleTable;
  facts.SelectionInOneTable = facts.HasSelection && SelectionWithinOneTable(doc);
  facts.TargetTableSelType = facts.SelectionInOneTable ? static_cast<int32_t>(GetTableSelType(doc)) : 0;
  facts.RangeCount = doc.Edit.Selection.Count();
  facts.SingleRange = facts.RangeCount == 1;
  if (facts.SingleRange && facts.SelectionInOneTable) {
    const TDocRange range = *doc.Edit.Selection.GetRange(0);
    TTableMap map(doc, range.Start.Par);
    const int32_t row = map.RowOf(range.End.Par);
    facts.EndsAtRowEnd = row >= 0 && (range.End.Par == map.Rows[static_cast<size_t>(row)].End ||
                                      (range.End.Par + 1 == map.Rows[static_cast<size_t>(row)].End &&
                                       range.End.Char >= doc.ParAt(range.End.Par)->CharCount()));
  }
  if (facts.SelectionInOneTable && IsCellSelection(doc, doc.Edit.Selection)) {
    const TDocRange* first = doc.Edit.Selection.GetRange(0);
    const TDocRange* last = doc.Edit.Selection.GetRange(facts.RangeCount - 1);
    facts.DistinctWholeCells = first && last && !SameRange(doc.GetCellRange(first->Start.Par), doc.GetCellRange(last->End.Par));
  }
  return facts;
}

// Runs the routine of the mode.
void RunPasteMode(TPasteState& state, int32_t mode) {
  switch (mode) {
    case 3381: PasteAsNewRows(state); return;
    case 3382: PasteAsNewColumns(state); return;
    case 3383: PasteCells(state); return;
    case 3384: PasteAsCellContents(state); return;
    case 3390: PasteTableIntoCells(state); return;
    case 3391: PasteIntoCells(state); return;
    case 3392: PasteIntoRanges(state); return;
    case 3399: throw std::logic_error("pasting a column block at its column is not built yet");
    default: PasteOrdinary(state); return;
  }
}

// Steps 5 to 10 of a paste, for every source: load, choose the mode, insert, tidy.
void PasteState(TPasteState& state, bool clipboardSource) {
  TDoc& doc = state.Target;
  state.Selection.Assign(doc.Edit.Selection);
  GetCaretPageTextArea(doc, state.AreaWidth, state.AreaHeight);
  LoadPasteSource(state, doc.Edit.Caret, true);
  if (state.Result.Failed) return;
  const TPasteModeChoice choice = ChoosePasteMode(GatherFacts(state, clipboardSource));
  const int32_t mode = choice.Mode;
  state.Data.PasteMode = mode;
  if (!doc.IsWindowless() && ((state.Data.PasteOptions & 1) || (mode != 3360 && mode != 3380 && mode != 3399))) {
    CollapseToSelectionStart(doc);
    UpdateCurrentFormat(doc);
  }
  const int32_t caretPar = doc.Edit.Caret.Par;
  std::set<uint32_t> listsBefore;
  for (int32_t i = 0; i < doc.ListCount(); ++i) listsBefore.insert(doc.ListAt(i)->Handle);
  {
    TScopedFlag notTyped(doc, dfNotTypedInput);
    RunPasteMode(state, mode);
  }
  // Pasted list paragraphs join the lists they continue.
  std::vector<uint32_t>& pasted = EditingStateOf(doc).PastedLists;
  for (int32_t i = 0; i < doc.ListCount(); ++i)
    if (!listsBefore.count(doc.ListAt(i)->Handle)) pasted.push_back(doc.ListAt(i)->Handle);
  JoinPastedLists(doc, nullptr);
  if (!doc.IsWindowless() && (choice.NormalizeTable || mode == 3381 || mode == 3382 || mode == 3383))
    TableEditing().NormalizeTable(doc, std::min(caretPar, doc.ParCount() - 1));
}

// The clipboard's files go in as dropped files do, each as a paste of its own.
void PasteFileList(TDoc& doc, TPasteClipboard& clipboard) {
  std::string bytes;
  if (!clipboard.GetData(cfHDrop, bytes)) return;
  std::vector<std::filesystem::path> files;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start) files.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (!files.empty()) EditingHost().InsertDroppedFiles(doc, files);
}

void PasteClipboardContent(TDoc& doc, TPasteData& data) {
  TPasteClipboard& clipboard = PasteClipboard();
  if (!clipboard.Open(kClipboardTimeout)) return;
  TClipboardSession session(clipboard);
  if (clipboard.GetDataKind() == cdkFiles && !doc.IsWindowless()) {
    PasteFileList(doc, clipboard);
    return;
  }
  TPasteState state(doc, data);
  state.PlainText = PlainTextSwitch(clipboard, data);
  if (!clipboard.HasPasteableData()) return;
  PasteState(state, true);
}

}  // namespace

TPasteModeChoice ChoosePasteMode(const TPasteModeFacts& f) {
  TPasteModeChoice choice;
  choice.Mode = f.Mode;
  if (f.ColumnBlockClip) {
    choice.Mode = 3399;
    return choice;
  }
  if (f.Mode == 3360 && !f.PlainText &&
      ((!f.HasSelection && f.DocHasTable) || (f.AtCaret && f.HasSelection && f.CaretInTable))) {
    switch (f.ClipTableSelType) {
      case 0: choice.Mode = 3383; break;
      case 1: choice.Mode = f.CaretRowIsFirst ? 3382 : 3383; break;
      case 2:
      case 3: choice.Mode = f.CaretOnRowEnd ? 3383 : 3381; break;
      default: choice.Mode = f.IsSingleTable ? 3381 : 3384; break;
    }
    return choice;
  }
  if (!f.HasSelection || f.AtCaret) return choice;
  if (f.SelectionInOneTable) {
    if (f.IsSingleTable) {
      const bool rows = f.ClipTableSelType == 2 || f.ClipTableSelType == 3;
      const bool targetRows = f.TargetTableSelType == 2 || f.TargetTableSelType == 3;
      if (rows && targetRows && f.SingleRange && f.EndsAtRowEnd)
        choice.NormalizeTable = true;
      else
        choice.Mode = 3390;
    } else {
      choice.Mode = f.DistinctWholeCells ? 3391 : 3392;
    }
    return choice;
  }
  if (f.RangeCount >= 2) choice.Mode = 3392;
  return choice;
}

void PasteOrdinary(TPasteState& state) {
  TDoc& doc = state.Target;
  const int32_t mode = state.Data.PasteMode;
  const bool wise = Options().Edit.WiseCutPaste && state.Data.SourceKind != psCharacter && WholeWordSource(state) &&
                    !state.Result.IsPicture && !doc.IsWindowless() && (mode == 3360 || mode == 3380);
  InsertPasteContent(state, wise ? idSmartSpacing : 0);
}

void InsertPasteContent(TPasteState& state, uint16_t flags) {
  TDoc& doc = state.Target;
  const bool clipboardText = state.PlainText && state.Data.SourceKind <= psClipboardHistory;
  TScopedFlag text(doc, dfClipboardText, clipboardText || doc.Flag(dfClipboardText));
  TDoc& temp = *state.Temp;
  // A clip that ends in a table row goes in whole: the row keeps its end, and the paragraph at
  // the insertion point follows the table.
  const int32_t count = temp.StoryCount(stMain);
  const int32_t n = temp.IsTablePar(temp.StoryEnd(stMain)) ? count : count - 1;
  TMemory content;
  bool isText = false;
  ImportDocumentContent(doc, temp, n, content, isText);
  if (content.Size() == 0) return;
  if (isText) {
    const TEditText wide(reinterpret_cast<const char*>(content.Data()), static_cast<size_t>(content.Size()));
    TypeText(doc, wide, static_cast<uint16_t>(flags | idWide));
    return;
  }
  // A table goes on a paragraph of its own.
  if (temp.IsTablePar(temp.StoryStart(stMain)) && doc.Edit.Caret.Char > 0 && !doc.Edit.HasSelection()) {
    TMemory parBreak;
    AppendControlRecord(parBreak, rcSpecialChar, ccParMark);
    parBreak.AppendByte(kPieceEnd);
    InsertStreamAtSelection(doc, parBreak, 1, 0);
  }
  InsertStreamAtSelection(doc, content, n, flags);
}

void Paste(TDoc& doc, TPasteData& data) {
  // The last paragraph mark of a note stays, unless the paste goes in at the caret.
  if (!(data.PasteOptions & 1) && SelectionHasNoteEnd(doc)) {
    ShowInfoMsg("This operation is not possible when the selection includes the last paragraph mark of a "
                "footnote/endnote.");
    return;
  }
  switch (data.SourceKind) {
    case psClipboard: PasteClipboardContent(doc, data); return;
    default: PasteWithoutClipboard(doc, data); return;
  }
}

void RegisterPasteActions() {
  RegisterEditAction<TPasteArgs>([](TDoc& doc, TPasteArgs& a) {
    if (a.Data) Paste(doc, *a.Data);
  });
}
