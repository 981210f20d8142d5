#include "editing/TextOperations.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "editing/FormatOperations.h"
#include "editing/ListNumbering.h"
#include "editing/UndoHistory.h"

void TNullOperation::Undo() {
  TPostActions& post = GetPostActions(Doc);
  post.FirstPageToRepaginate = Page;
  post.RepaintRange = TDocRange{};
}

void TFastReplaceTextOperation::Undo() {
  TPar* par = Doc.ParAt(Par);
  if (!par) return;
  int32_t chars = 0;
  size_t k = 0;
  TStreamWalker walker(par->Stream);
  TStreamItem item;
  while (walker.Next(item) && k < Text.size()) {
    if (item.Kind == TStreamItemKind::Record) {
      if (IsCharRecordCode(item.Code)) {
        if (chars >= Char) ++k;  // a record character keeps its place in the string
        ++chars;
      }
      continue;
    }
    for (int32_t i = 0; i < item.Length && k < Text.size(); ++i, ++chars) {
      if (chars < Char) continue;
      const uint8_t byte = par->Stream.Data()[item.Offset + i];
      const auto replacement = static_cast<uint8_t>(Text[k]);
      if (replacement >= 32) {
        Text[k] = static_cast<char>(byte);
        par->ReplacePlainChar(item.Offset + i, chars, replacement);
      }
      ++k;
    }
  }
  par->Flags &= static_cast<uint8_t>(~(pfUnicodeValid | pfSpellingValid | pfCountsValid));
  RelayoutChangedPar(Doc, Par);
  Doc.ClearTableIndex();
}

void TFastReplaceTextOperation2::Undo() {
  TPar* par = Doc.ParAt(Par);
  if (!par || Char < 0 || Char >= par->CharCount()) return;
  const uint8_t current = par->CharCodes().Data()[Char];
  if (current != ccParMark && current != ccCellEnd) return;
  const int32_t offset = par->CharToOffset(Char);
  if (!par->DeleteStream(offset, kRecordSize)) return;
  if (Code == ccCellEnd)
    par->InsertRecord(offset, rcCellEnd, 0);
  else
    par->InsertRecord(offset, rcSpecialChar, ccParMark);
  Code = current;
  RelayoutChangedPar(Doc, Par);
  Doc.ClearTableIndex();
}

// ---- sorting

namespace {

// The record form of a paragraph's final mark: a paragraph mark or an end-of-cell mark.
bool SetFinalMark(TPar& par, uint8_t code) {
  const int32_t last = par.CharCount() - 1;
  if (last < 0) return false;
  const int32_t offset = par.CharToOffset(last);
  if (!par.DeleteStream(offset, kRecordSize)) return false;
  return code == ccCellEnd ? par.InsertRecord(offset, rcCellEnd, 0) : par.InsertRecord(offset, rcSpecialChar, ccParMark);
}

uint8_t FinalMark(const TPar& par) { return par.CharCount() > 0 ? par.CharCodes().Data()[par.CharCount() - 1] : 0; }

// Exchanges two paragraphs; two paragraphs of table cells keep the final marks of their places,
// so that a cell still ends where it ended.
void ExchangeParagraphs(TDoc& doc, int32_t a, int32_t b) {
  doc.ExchangePars(a, b);
  TPar* pa = doc.ParAt(a);
  TPar* pb = doc.ParAt(b);
  if (!pa || !pb || !doc.IsTablePar(a) || !doc.IsTablePar(b)) return;
  const uint8_t ma = FinalMark(*pa), mb = FinalMark(*pb);
  if (ma == mb || (ma != ccParMark && ma != ccCellEnd) || (mb != ccParMark && mb != ccCellEnd)) return;
  SetFinalMark(*pa, mb);
  SetFinalMark(*pb, ma);
}

}  // namespace

void TSortParsOperation::Exchange(int32_t a, int32_t b) {
  if (a == b) return;
  ExchangeParagraphs(Doc, a, b);
  Exchanges.emplace_back(a, b);
  if (FirstExchanged < 0 || std::min(a, b) < FirstExchanged) FirstExchanged = std::min(a, b);
}

void TSortParsOperation::Undo() {
  MarkRepaginateFrom(Doc, First);
  if (!Sorted) {
    Sorted = true;
    const int32_t last = std::min(Last, Doc.ParCount() - 1);
    // The keys are the paragraphs' whole character codes, compared under the text locale;
    // paragraphs that compare equal are ordered by length.
    auto key = [this](int32_t index) {
      const TPar* par = Doc.ParAt(index);
      return AnsiString(reinterpret_cast<const char*>(par->CharCodes().Data()), static_cast<size_t>(par->CharCount()));
    };
    auto compare = [&](int32_t a, int32_t b) {
      const AnsiString ka = key(a), kb = key(b);
      int result = LangCompareStr(ka, kb);
      if (result == 0 && ka.size() != kb.size()) result = ka.size() < kb.size() ? -1 : 1;
      return Descending ? -result : result;
    };
    // Quicksort on the paragraph list itself, recording every exchange.
    std::vector<std::pair<int32_t, int32_t>> pending{{First, last}};
    while (!pending.empty()) {
      auto [lo, hi] = pending.back();
      pending.pop_back();
      if (lo >= hi) continue;
      const int32_t middle = lo + (hi - lo) / 2;
      Exchange(middle, hi);
      int32_t store = lo;
      for (int32_t i = lo; i < hi; ++i)
        if (compare(i, hi) < 0) Exchange(i, store++);
      Exchange(store, hi);
      pending.emplace_back(lo, store - 1);
      pending.emplace_back(store + 1, hi);
    }
  } else {
    for (const auto& [a, b] : Exchanges) ExchangeParagraphs(Doc, a, b);
  }
  std::reverse(Exchanges.begin(), Exchanges.end());
  for (int32_t p = First; p <= std::min(Last, Doc.ParCount() - 1); ++p)
    if (TPar* par = Doc.ParAt(p)) par->InvalidateLines();
  RenumberLists(Doc);
  Doc.ClearTableIndex();
}

// ---- moving paragraphs

void TMoveParsOperation::Undo() {
  MarkRepaginateFrom(Doc, std::min(Source, Target));
  if (!Doc.MovePars(Source, Count, Target, SourceStory, TargetStory)) return;
  std::swap(Source, Target);
  if (CrossesStories) std::swap(SourceStory, TargetStory);
  for (int32_t p = Source; p < Source + Count; ++p)
    if (TPar* par = Doc.ParAt(p)) par->InvalidateLines();
  for (int32_t p = Target; p < Target + Count; ++p)
    if (TPar* par = Doc.ParAt(p)) par->InvalidateLines();
  RenumberLists(Doc);
}

// ---- notes

void TConvertNotesOperation::Undo() {
  for (TField* note : Notes) {
    if (!note) continue;
    TField* text = note->Type == rtNoteText ? note : note->NoteText;
    if (text) text->Endnote = text->Endnote ? 0 : 1;
    const TField* reference = note->Type == rtNoteRef ? note : (text ? text->Reference : nullptr);
    if (reference) RelayoutChangedPar(Doc, reference->Start.Par);
  }
}

// ---- table rows

TFormatRowsOperation::TFormatRowsOperation(TDoc& doc, std::vector<TTableRow*> rows, const TDocPos& anchor,
                                           TPoint before, TPoint after)
    : TSubOperation(doc), Rows(std::move(rows)), Anchor(anchor), ScrollBefore(before), ScrollAfter(after) {
  for (const TTableRow* row : Rows) Saved.push_back(std::make_unique<TTableRowFormat>(*row));
}

TFormatRowsOperation::~TFormatRowsOperation() = default;

void TFormatRowsOperation::KeepRelativeWidths() {
  if (Rows.empty() || Rows[0]->LaidOutWidth <= 0) return;
  // Only a change of the whole table: the share is the table's, and rows left out would be
  // scaled to the new share by the next layout.
  if (Rows.front()->PrevRow || Rows.back()->NextRow) return;
  for (size_t i = 0; i + 1 < Rows.size(); ++i)
    if (Rows[i]->NextRow != Rows[i + 1]) return;
  // The table's span: from the leftmost edge to the rightmost last boundary of the rows.
  int32_t left = 0x7FFFFFFF, right = 0;
  for (const TTableRow* row : Rows) {
    const int32_t n = row->UsedCells();
    if (n == 0 || row->Cells[n - 1].RightBoundary == kUndefined) return;
    left = std::min(left, row->LeftEdge);
    right = std::max(right, row->Cells[n - 1].RightBoundary);
  }
  if (right <= left) return;
  const int32_t reference = Rows[0]->LaidOutWidth;
  const int32_t preferred = std::max(1, MulDiv(right - left, 5000, reference));
  for (TTableRow* row : Rows) {
    if (row->PreferredWidth == 0) continue;
    row->PreferredWidth = preferred;
    // Laid out at that width already: the layout has nothing to rescale.
    row->ScaledWidth = MulDiv(reference, preferred, 5000);
  }
}

int64_t TFormatRowsOperation::StoredBytes() const {
  return static_cast<int64_t>(Saved.size() * sizeof(TTableRowFormat));
}

void TFormatRowsOperation::Undo() {
  for (size_t i = 0; i < Rows.size() && i < Saved.size(); ++i) {
    TTableRowFormat current = *Rows[i];
    static_cast<TTableRowFormat&>(*Rows[i]) = *Saved[i];
    // Layout caches belong to the row, not to its format.
    Rows[i]->LaidOutWidth = current.LaidOutWidth;
    Rows[i]->ScaledWidth = current.ScaledWidth;
    Rows[i]->PrevRow = current.PrevRow;
    Rows[i]->NextRow = current.NextRow;
    Rows[i]->LayoutDirty = 1;
    *Saved[i] = current;
  }
  // Undoing gives the rows back their saved shares unchanged.
  if (!UndoHistory(Doc).Undoing) KeepRelativeWidths();
  MarkRepaginateFrom(Doc, Anchor.Par);
  const TPoint& offset = UndoHistory(Doc).Undoing ? ScrollBefore : ScrollAfter;
  TPostActions& post = GetPostActions(Doc);
  if (offset.X != kUndefined) {
    post.ScrollTarget.X = offset.X;
    post.ScrollTarget.Y = offset.Y;
    post.ScrollTarget.Line = Anchor;
  }
  Doc.ClearTableIndex();
}
