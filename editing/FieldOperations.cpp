/*
 * Puts the start and end marks of range objects into and out of paragraph streams and swaps a
 * field's text and kind. Undo on each record exchanges the state it holds with the document's, so
 * the same call applies, undoes and redoes. A mark record keeps each position plus the number of
 * markers ahead of it there, which lets RemoveMark and InsertMark return a mark to its old rank.
 */
#include "editing/FieldOperations.h"

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/EditingHost.h"
#include "editing/FormatOperations.h"
#include "editing/UndoHistory.h"

namespace {

bool InTextList(const TDoc& doc, const TField* field) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) == field) return true;
  return false;
}

// The offset behind character c - 1 (0 for the first).
int32_t OffsetAfterPrevious(const TPar& par, int32_t c) {
  if (c <= 0) return 0;
  int32_t chars = 0;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      // A run of 5 at offset 10 with no characters before it gives offset 13 for c = 3.
      if (chars + item.Length >= c) return item.Offset + (c - chars);
      chars += item.Length;
    } else if (item.Kind == TStreamItemKind::Record && IsCharRecordCode(item.Code)) {
      if (++chars == c) return item.Offset + item.Length;
    }
  }
  return par.Stream.Size();
}

}  // namespace

std::unique_ptr<TInsDelFieldOperation> TInsDelFieldOperation::ForRemoval(TDoc& doc, TField& field, uint8_t marks) {
  std::unique_ptr<TInsDelFieldOperation> op(new TInsDelFieldOperation(doc, field));
  op->Present = 1;
  op->Marks = marks;
  op->StartPos = field.Start;
  op->EndPos = field.End;
  return op;
}

std::unique_ptr<TInsDelFieldOperation> TInsDelFieldOperation::ForInsertion(TDoc& doc, TField& field, uint8_t marks,
                                                                           int32_t startBefore, int32_t endBefore) {
  std::unique_ptr<TInsDelFieldOperation> op(new TInsDelFieldOperation(doc, field));
  op->Present = 0;
  op->Marks = marks;
  op->StartPos = field.Start;
  op->EndPos = field.End;
  op->StartBefore = startBefore;
  op->EndBefore = endBefore;
  return op;
}

// The record owns the field while both its marks are out of the text and the document no longer
// lists it; a field still listed is left alone.
TInsDelFieldOperation::~TInsDelFieldOperation() {
  if (!DocumentGoing && Marks == fmBoth && !Present && !InTextList(Doc, &Field)) Doc.DeleteField(&Field);
}

bool TInsDelFieldOperation::RemoveMark(uint8_t code, TDocPos& pos, int32_t& before) {
  // The mark is looked for where the field says it is, then everywhere.
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t p = pass == 0 ? pos.Par : 0; p < (pass == 0 ? pos.Par + 1 : Doc.ParCount()); ++p) {
      TPar* par = Doc.ParAt(p);
      if (!par) continue;
      const int32_t offset = FindObjectRecord(*par, code, Field.Handle);
      if (offset < 0) continue;
      before = 0;
      // Walks back over the zero-width records directly ahead, which share the character position,
      // and counts the markers among them for InsertMark.
      for (int32_t at = offset; at >= kRecordSize && IsRecordBefore(par->Stream.Data(), at); at -= kRecordSize) {
        const uint8_t previous = par->Stream.Data()[at - kRecordSize + 1];
        if (!IsZeroWidthCode(previous)) break;
        if (IsMarkerCode(previous)) ++before;
      }
      pos.Par = p;
      pos.Char = par->CharIndexAtOffset(offset);
      par->DeleteStream(offset, kRecordSize);
      RelayoutChangedPar(Doc, p);
      return true;
    }
  return false;
}

bool TInsDelFieldOperation::InsertMark(uint8_t code, TDocPos& pos, int32_t before) {
  TPar* par = Doc.ParAt(pos.Par);
  if (!par) return false;
  int32_t offset = OffsetAfterPrevious(*par, pos.Char);
  TStreamWalker walker(par->Stream, offset);
  TStreamItem item;
  int32_t markers = 0;
  // Passes zero-width records until the given number of markers is behind; kMarkLast therefore
  // ends after all of them, and 0 inserts right behind the previous character.
  while (markers < before && walker.Next(item) && item.Kind == TStreamItemKind::Record && IsZeroWidthCode(item.Code)) {
    offset = item.Offset + item.Length;
    if (IsMarkerCode(item.Code)) ++markers;
  }
  par->InsertRecord(offset, code, static_cast<int32_t>(Field.Handle));
  RelayoutChangedPar(Doc, pos.Par);
  return true;
}

void TInsDelFieldOperation::Undo() {
  // Marks go out end first and come in start first. An empty field shows why: its end mark is
  // removed with one marker ahead, its start mark with none, and putting the start back first
  // restores the marker the end has to pass.
  if (Present) {
    if (Marks & fmEnd) RemoveMark(rcRangeEnd, EndPos, EndBefore);
    if (Marks & fmStart) RemoveMark(rcRangeStart, StartPos, StartBefore);
    if (Marks == fmBoth) Doc.KeepFieldForUndo(&Field);
  } else {
    if (Marks & fmStart) InsertMark(rcRangeStart, StartPos, StartBefore);
    if (Marks & fmEnd) InsertMark(rcRangeEnd, EndPos, EndBefore);
    if (Marks == fmBoth) Doc.RestoreFieldFromUndo(&Field);
    if (Marks & fmStart) Field.Start = StartPos;
    if (Marks & fmEnd) Field.End = EndPos;
  }
  Present = Present ? 0 : 1;
  EditingHost().RestartSpellChecking(Doc);
  Doc.SetFlag(dfFieldIndexStale, true);
}

void TEditFieldOperation::Undo() {
  std::swap(Field.Text, Text);
  // The registry's name list copies bookmark texts, so it has to be rebuilt after the swap.
  Doc.SetFlag(dfFieldIndexStale, true);
}

void TChangeFieldPropsOperation::Undo() {
  std::swap(Field.Kind, Kind);
  std::swap(Field.Text, Text);
  Doc.SetFlag(dfFieldIndexStale, true);
}
