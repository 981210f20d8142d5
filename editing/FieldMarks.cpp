/*
 * Clears range-object marks out of the way of a content change and puts the surviving ones back.
 * SaveFieldMarks pushes a collection on the document's stack in OpenBrackets, removes fields that
 * go with the range and takes out the other collected marks singly; RestoreFieldMarks pops the
 * newest collection and reinserts its marks. The two calls must pair up, innermost bracket first.
 * Removals and insertions run through ApplyAndAdd, which performs the record and adds it to the
 * running operation.
 */
#include "editing/FieldMarks.h"

#include <algorithm>
#include <map>
#include <memory>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Services.h"
#include "editing/EditFlags.h"
#include "editing/FieldOperations.h"
#include "editing/FieldRegistry.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

// The open brackets of each document, innermost last. An entry lives from the outermost
// SaveFieldMarks to its RestoreFieldMarks.
std::map<const TDoc*, std::vector<TFieldMarkCollection>>& OpenBrackets() {
  static std::map<const TDoc*, std::vector<TFieldMarkCollection>> brackets;
  return brackets;
}

TField* FieldOfHandle(TDoc& doc, int32_t value) {
  return static_cast<TField*>(ObjectHandles().Resolve(static_cast<uint32_t>(value), THandleKind::Field, &doc));
}

// Deletion collects every mark unless dfOnlyNoteMarks limits it to note texts and headers. For
// insertion a bookmark's end mark comes along only after its start mark, and an ordinary field
// gives up just its start mark, so its end mark stays where it is.
bool Collects(TDoc& doc, const TField& field, bool endMark, TFieldMarkMode mode, bool startCollected) {
  if (mode == fmDeletion) return !doc.Flag(dfOnlyNoteMarks) || field.Type == rtNoteText || field.Type == rtHeaderFooter;
  if (field.Type == rtNoteText || field.Type == rtHeaderFooter) return doc.Flag(dfInsertNoteMarks);
  if (field.Type == rtBookmark) return doc.Flag(dfInsertBookmarkMarks) && (!endMark || startCollected);
  return !endMark;
}

// A record is built in the state before the change, so its first Undo performs the change and a
// later one reverses it.
void ApplyAndAdd(TDoc& doc, std::unique_ptr<TInsDelFieldOperation> record) {
  if (!record) return;
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

}  // namespace

void RefreshFieldPositions(TDoc& doc) { RefreshFieldIndex(doc); }

std::vector<TSavedFieldMark> RangeMarksIn(TDoc& doc, const TDocPos& start, const TDocPos& end) {
  std::vector<TSavedFieldMark> marks;
  if (doc.FieldCount() == 0) return marks;
  for (int32_t p = std::max(start.Par, 0); p <= end.Par && p < doc.ParCount(); ++p) {
    const TPar* par = doc.ParAt(p);
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    // Counts the characters ahead of the current record: after a text run of 3 and one character
    // record, a marker gets Char 4.
    int32_t chars = 0;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        chars += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (IsCharRecordCode(item.Code)) {
        ++chars;
        continue;
      }
      if (!IsMarkerCode(item.Code)) continue;
      if ((p == start.Par && chars < start.Char) || (p == end.Par && chars > end.Char)) continue;
      TField* field = FieldOfHandle(doc, item.Value);
      if (!field) continue;
      TSavedFieldMark mark;
      mark.Field = field;
      mark.EndMark = item.Code == rcRangeEnd;
      MakeDocPos(p, chars, mark.Pos);
      marks.push_back(mark);
    }
  }
  return marks;
}

bool FieldMarksOpen(TDoc& doc) {
  auto it = OpenBrackets().find(&doc);
  return it != OpenBrackets().end() && !it->second.empty();
}

void SaveFieldMarks(TDoc& doc, const TDocPos& start, const TDocPos& endIn, TFieldMarkMode mode) {
  std::vector<TFieldMarkCollection>& brackets = OpenBrackets()[&doc];
  // Pushed before the early return, so the matching RestoreFieldMarks has a bracket to pop even in
  // a document without fields.
  brackets.emplace_back();
  if (doc.FieldCount() == 0) return;
  TDocPos end = endIn;
  const TPar* endPar = doc.ParAt(end.Par);
  // An end at or past CharCount moves to the head of the next paragraph, so marks standing there
  // are looked at too: with 5 characters, paragraph 2, Char 5 becomes paragraph 3, Char 0.
  if (endPar && end.Char >= endPar->CharCount() && end.Par + 1 < doc.ParCount()) MakeDocPos(end.Par + 1, 0, end);

  // The marks between start and end that this bracket takes out.
  std::vector<TSavedFieldMark> marks;
  for (const TSavedFieldMark& mark : RangeMarksIn(doc, start, end)) {
    bool startCollected = false;
    for (const TSavedFieldMark& m : marks) startCollected |= m.Field == mark.Field && !m.EndMark;
    if (Collects(doc, *mark.Field, mark.EndMark, mode, startCollected)) marks.push_back(mark);
  }

  // Pairs: a field wholly inside goes with the range, a note reference goes with its text.
  std::vector<bool> dropped(marks.size(), false);
  for (size_t i = 0; i < marks.size(); ++i) {
    if (dropped[i] || marks[i].EndMark || SamePosition(marks[i].Pos, end)) continue;
    for (size_t j = i + 1; j < marks.size(); ++j) {
      if (dropped[j] || !marks[j].EndMark || marks[j].Field != marks[i].Field) continue;
      TField* field = marks[i].Field;
      if (field->Type == rtNoteRef) {
        dropped[i] = dropped[j] = true;
      } else {
        // A pair kept by these two tests is not removed as a field; its marks go to the loop
        // below, which takes them out singly for RestoreFieldMarks.
        const bool spansExactly = SamePosition(marks[i].Pos, start) && SamePosition(marks[j].Pos, end);
        const bool emptyAtStart = SamePosition(marks[j].Pos, start) && !doc.Flag(dfDropEmptyFieldAtStart);
        if (!((doc.Flag(dfKeepSpanningFields) && spansExactly) || emptyAtStart)) {
          ApplyAndAdd(doc, TInsDelFieldOperation::ForRemoval(doc, *field, TInsDelFieldOperation::fmBoth));
          dropped[i] = dropped[j] = true;
        }
      }
      break;
    }
  }
  TFieldMarkCollection& collection = OpenBrackets()[&doc].back();
  for (size_t i = 0; i < marks.size(); ++i) {
    if (dropped[i]) continue;
    ApplyAndAdd(doc, TInsDelFieldOperation::ForRemoval(
                         doc, *marks[i].Field, marks[i].EndMark ? TInsDelFieldOperation::fmEnd : TInsDelFieldOperation::fmStart));
    collection.Marks.push_back(marks[i]);
  }
}

void RestoreFieldMarks(TDoc& doc, const TDocPos& kept, const TDocPos& other) {
  auto it = OpenBrackets().find(&doc);
  if (it == OpenBrackets().end() || it->second.empty()) return;
  const TFieldMarkCollection collection = std::move(it->second.back());
  it->second.pop_back();
  for (const TSavedFieldMark& mark : collection.Marks) {
    TDocPos pos = SamePosition(mark.Pos, kept) ? kept : other;
    // An end mark due at the head of a paragraph goes before the last character of the previous
    // one: paragraph 4, Char 0 becomes paragraph 3, Char 5 if that has 6 characters. A bookmark
    // starting at the head of paragraph 3 keeps its end at paragraph 4. Marks return in text
    // order, so a start mark from the same collection has already set Start.
    if (mark.EndMark && pos.Char == 0 && pos.Par > 0) {
      const bool bookmarkStartsThere =
          mark.Field->Type == rtBookmark && mark.Field->Start.Par == pos.Par - 1 && mark.Field->Start.Char == 0;
      if (!bookmarkStartsThere) MakeDocPos(pos.Par - 1, doc.ParAt(pos.Par - 1)->CharCount() - 1, pos);
    }
    // kMarkLast puts each mark behind those already there, which preserves the collected order.
    InsDelFieldMark(doc, mark.Field, pos, kMarkLast, true, mark.EndMark);
  }
  // Notes are sorted once, when the outermost bracket closes and its marks are back.
  if (it->second.empty()) {
    OpenBrackets().erase(it);
    SortNotesByAnchor(doc);
  }
}

void InsDelFieldMark(TDoc& doc, TField* field, const TDocPos& pos, int32_t placement, bool insert, bool endMark) {
  if (!field) return;
  const uint8_t marks = endMark ? TInsDelFieldOperation::fmEnd : TInsDelFieldOperation::fmStart;
  if (!insert) {
    ApplyAndAdd(doc, TInsDelFieldOperation::ForRemoval(doc, *field, marks));
    return;
  }
  (endMark ? field->End : field->Start) = pos;
  ApplyAndAdd(doc, TInsDelFieldOperation::ForInsertion(doc, *field, marks, endMark ? 0 : placement, endMark ? placement : 0));
}

// The end mark is inserted after the start mark has gone in. Where both share one position,
// endPlacement must count past the start mark, or the end mark lands ahead of it.
void InsertFieldMarks(TDoc& doc, TField* field, const TDocPos& start, const TDocPos& end, int32_t startPlacement,
                      int32_t endPlacement) {
  if (!field) return;
  field->Start = start;
  field->End = end;
  ApplyAndAdd(doc, TInsDelFieldOperation::ForInsertion(doc, *field, TInsDelFieldOperation::fmBoth, startPlacement,
                                                       endPlacement));
}
