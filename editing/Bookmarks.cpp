/*
 * Creates, names, deletes and visits bookmarks, which are fields of type rtBookmark holding their
 * name in Text. New names are checked against those in use and get a numeric suffix when taken.
 * The visiting commands pick a target and pass it to MoveToBookmark, which places the caret or
 * selection and records the bookmark's handle in the editing state. Inserting and deleting can
 * also be reached as edit actions, once RegisterBookmarkCommands has run.
 */
#include "editing/Bookmarks.h"

#include <algorithm>
#include <string>

#include "core/CharClasses.h"
#include "core/LangCompare.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"
#include "editing/FieldCommands.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/JumpHistory.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"

namespace {

// Takes an unsigned byte because it indexes IsDelimiterChar; a plain char above 127 could turn
// into a negative index.
bool IsNameBreaker(uint8_t c) {
  switch (c) {
    case '"': case '\'': case '`': case 0x84: case 0x91: case 0x92: case 0x93: case 0x94: case 0xAB: case 0xBB:
      return true;
    default:
      return c < 32 || IsDelimiterChar[c];
  }
}

// The name made from a text: breakers become "_", a leading digit gets "_" before it, trailing
// "_" go.
AnsiString NameFromText(AnsiString text) {
  // The cut comes first, so the added "_" can make the name 41 characters long. A text of 7 and a
  // double quote becomes "7_", then "_7_", then "_7"; a text of breakers alone ends up empty,
  // which the caller must handle.
  if (text.size() > 40) text.resize(40);
  for (char& c : text)
    if (IsNameBreaker(static_cast<uint8_t>(c))) c = '_';
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') text.insert(text.begin(), '_');
  while (!text.empty() && text.back() == '_') text.pop_back();
  return text;
}

AnsiString NarrowText(const WideString& text) {
  AnsiString narrow;
  // Characters that do not fit one byte become "_" instead of being cut to a wrong byte.
  for (char16_t c : text) narrow += c < 256 ? static_cast<char>(c) : '_';
  return narrow;
}

void MoveToBookmark(TDoc& doc, TField& bookmark, bool select) {
  const TDocRange range = GetFieldRange(doc, bookmark);
  if (select && !SamePosition(range.Start, range.End)) {
    // This call takes the end's character before its paragraph, the reverse of the order for the
    // start.
    SetSelection(doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
    SetCaretPos(doc, range.Start, 0);
  } else {
    SetCaretPos(doc, range.End, cmDeselect);
    SetCaretPos(doc, range.Start, cmDeselect);
    doc.Edit.Selection.SetRange(range.Start.Par, range.Start.Char, range.Start.Par, range.Start.Char);
  }
  // The handle is stored, not the pointer, so the editing state does not hold on to a field that
  // may be deleted later.
  EditingStateOf(doc).LastVisitedBookmark = bookmark.Handle;
}

}  // namespace

bool IsBookmarkNameUsed(TDoc& doc, const AnsiString& name, const std::vector<TField*>* extra) {
  if (FindBookmarkByName(doc, name)) return true;
  // The fields in `extra` count as taken names as well; null entries and other field types are
  // passed over.
  if (extra)
    for (const TField* field : *extra)
      if (field && field->Type == rtBookmark && LangSameText(field->Text, name)) return true;
  return false;
}

AnsiString UniqueBookmarkName(TDoc& doc, const TDocRange& rangeIn) {
  TDocRange range = rangeIn;
  if (SamePosition(range.Start, range.End)) {
    const TDocPos caret = doc.Edit.Caret;
    GetSentenceRange(doc, caret, range);
    // With the caret inside the sentence only the rest of it supplies the name: for a sentence
    // from 10 to 40 and the caret at 25, the text from 25 to 40.
    if (ComparePositions(caret, range.Start) > 0 && ComparePositions(caret, range.End) <= 0) range.Start = caret;
  }
  AnsiString text = GetRangeText(doc, range);
  if (text.empty())
    if (TPar* par = doc.ParAt(range.Start.Par)) text = NarrowText(par->GetListNumberText());
  const AnsiString base = NameFromText(text);
  if (base.empty()) {
    for (int n = 1;; ++n) {
      const AnsiString name = "Bookmark_" + std::to_string(n);
      if (!IsBookmarkNameUsed(doc, name)) return name;
    }
  }
  if (!IsBookmarkNameUsed(doc, base)) return base;
  // If "Total" is taken, "Total_1" is tried, then "Total_2", until one is free.
  for (int n = 1;; ++n) {
    const AnsiString name = base + "_" + std::to_string(n);
    if (!IsBookmarkNameUsed(doc, name)) return name;
  }
}

void InsertBookmark(TDoc& doc, const AnsiString& name) {
  std::vector<TDocRange> ranges;
  // The ranges are copied first, so the loop below does not depend on the selection while marks
  // are being inserted.
  for (int32_t r = 0; r < doc.Edit.Selection.Count(); ++r) ranges.push_back(*doc.Edit.Selection.GetRange(r));
  if (ranges.empty()) ranges.push_back(TDocRange{doc.Edit.Caret, doc.Edit.Caret});
  int next = 2;
  for (size_t r = 0; r < ranges.size(); ++r) {
    AnsiString bookmarkName = name;
    if (r > 0) {
      // The first range takes the name as given, without a check. Later ones count on from 2 and
      // skip used names: three ranges named "A" become "A", "A_2" and "A_3".
      do bookmarkName = name + "_" + std::to_string(next++);
      while (IsBookmarkNameUsed(doc, bookmarkName));
    }
    TField* bookmark = doc.NewField(rtBookmark);
    bookmark->Text = bookmarkName;
    TDocPos start = ranges[r].Start, end = ranges[r].End;
    start.Line = end.Line = 0;
    InsertFieldMarks(doc, bookmark, start, end, kMarkFirst, kMarkLast);
  }
  TPostActions& post = GetPostActions(doc);
  // Taken after all marks are in, so the post actions get the caret and selection as the
  // insertions left them.
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

void DeleteBookmark(TDoc& doc, const AnsiString& name) {
  if (TField* bookmark = FindBookmarkByName(doc, name)) DeleteField(doc, *bookmark);
}

bool GoToBookmark(TDoc& doc, const AnsiString& name, bool select, TField* from) {
  TField* bookmark = FindBookmarkByName(doc, name);
  if (!bookmark) return false;
  // Runs only once the bookmark is found, so an unknown name leaves header or footer editing as it
  // was.
  if (doc.IsEditingHeaderFooter()) EditingHost().RunModeCommand(doc, kModeHeaderFooter);
  MoveToBookmark(doc, *bookmark, select);
  if (from) PushJumpHistory(doc, *from);
  return true;
}

bool PrevBookmark(TDoc& doc) {
  const std::vector<TField*> bookmarks = BookmarksInDocumentOrder(doc);
  if (bookmarks.empty()) return false;
  TDocRange bounds{doc.Edit.Caret, doc.Edit.Caret};
  if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(bounds);
  TField* target = bookmarks.back();
  for (TField* bookmark : bookmarks)
    if (ComparePositions(bookmark->End, bounds.Start) < 0) target = bookmark;
  // When not even the first bookmark ends before the selection, the search wraps round to the last
  // one.
  if (ComparePositions(bookmarks.front()->End, bounds.Start) >= 0) target = bookmarks.back();
  MoveToBookmark(doc, *target, false);
  return true;
}

bool NextBookmark(TDoc& doc) {
  const std::vector<TField*> bookmarks = BookmarksInDocumentOrder(doc);
  if (bookmarks.empty()) return false;
  TDocRange bounds{doc.Edit.Caret, doc.Edit.Caret};
  if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(bounds);
  TField* target = bookmarks.front();
  for (TField* bookmark : bookmarks)
    if (ComparePositions(bookmark->Start, bounds.End) > 0) {
      target = bookmark;
      break;
    }
  MoveToBookmark(doc, *target, false);
  return true;
}

TField* LastVisitedBookmark(TDoc& doc) { return FieldInText(doc, EditingStateOf(doc).LastVisitedBookmark); }

void RegisterBookmarkCommands() {
  RegisterEditAction<TInsertBookmarkArgs>([](TDoc& doc, TInsertBookmarkArgs& a) { InsertBookmark(doc, a.Name); });
  RegisterEditAction<TDeleteBookmarkArgs>([](TDoc& doc, TDeleteBookmarkArgs& a) { DeleteBookmark(doc, a.Name); });
}
