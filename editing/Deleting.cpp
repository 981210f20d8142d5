/*
 * Deletes ranges of a document as recorded operations and builds moving and copying on top of
 * that. DeleteAction sets flags and calls DeleteRange, which hands the ranges one at a time to
 * TRangeDeletion::Run. Run corrects the ends, collects what hangs on the marks in the range,
 * applies the record and then calls DeleteRange again for note and header texts. The routines
 * share state through the document: scoped flags, the edge attributes in Edit, and the caret in
 * the post actions. MoveOrCopyRange writes the source as rich text first, deletes it for a move
 * and pastes at the caret.
 */
#include "editing/Deleting.h"

#include <algorithm>
#include <vector>

#include "core/CharClasses.h"
#include "core/Memory.h"
#include "core/Options.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/AttributeQueries.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/FieldOperations.h"
#include "editing/FieldMarks.h"
#include "editing/Formatting.h"
#include "editing/InsDelOperation.h"
#include "editing/RecordedChanges.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

// A null or empty paragraph gives 0, so callers compare the result with ccCellEnd or
// ccSectionBreak without checking the pointer first.
uint8_t LastCode(const TPar* par) {
  return par && par->CharCount() > 0 ? par->CharCodes().Data()[par->CharCount() - 1] : 0;
}

// State that outlives a single Run: DeleteRange uses one object for all ranges of a call, while
// the nested calls for note texts get an object of their own.
struct TRangeDeletion {
  TDoc& Doc;
  uint16_t Flags;
  // DeleteRange's normalized copy of the ranges, null for a single range. Each deletion adjusts
  // it, so the ranges still to come are read with current positions.
  TCompoundFragment* CallerFragment = nullptr;
  // Stays true once any record was applied; from then on DeleteRange cuts further ranges at the
  // caret.
  bool Deleted = false;
  // A paragraph index, or -1 for none. It must be reset before each Run, because Run writes it
  // only when the range crossed a table boundary.
  int32_t TableToNormalize = -1;

  void Run(TDocPos start, TDocPos end);

private:
  void ClearCells(const TDocPos& start, const TDocPos& end);
};

// Finds the distinct cells first and empties them afterwards, so that no cell is looked up in a
// document that is already changing.
void TRangeDeletion::ClearCells(const TDocPos& start, const TDocPos& end) {
  std::vector<TDocRange> cells;
  for (int32_t p = start.Par; p <= end.Par; ++p) {
    if (Doc.IsRowEndPar(p)) continue;
    const TDocRange cell = Doc.GetCellRange(p);
    if (cells.empty() || !SameRange(cells.back(), cell)) cells.push_back(cell);
    // Jumps to the cell's last paragraph: for a cell over paragraphs 4 to 6, p goes from 4 to 6
    // and the loop continues at 7.
    p = std::max(p, cell.End.Par);
  }
  // With the flag off, the nested Run calls skip the cell-block step and treat each cell as a
  // plain range.
  TScopedFlag off(Doc, dfDeleteAction, false);
  // Last cell first, so the positions collected for the earlier cells stay valid.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    TDocPos cellEnd = it->End;
    // Stops in front of the cell's last character, its end mark, which therefore survives. In a
    // cell with CharCount 1 this is character 0, and no text is deleted.
    cellEnd.Char = Doc.ParAt(cellEnd.Par)->CharCount() - 1;
    Run(it->Start, cellEnd);
  }
}

// Steps 1 to 6 may move the ends, so everything collected in step 8 has to be computed from the
// corrected range and before the record is applied. Several early returns leave Deleted untouched.
void TRangeDeletion::Run(TDocPos start, TDocPos end) {
  TDoc& doc = Doc;
  // 1. An end at the paragraph count means the end of the last paragraph.
  if (end.Par >= doc.ParCount()) {
    end.Par = doc.ParCount() - 1;
    end.Char = doc.ParAt(end.Par)->CharCount();
  }
  // Checked after the end was limited; a start outside the document or behind the end deletes
  // nothing.
  if (start.Par < 0 || start.Par >= doc.ParCount() || ComparePositions(start, end) > 0) return;
  const int32_t story = doc.StoryOfPar(start.Par);
  // 2. A block of whole cells of one table is cleared cell by cell.
  if (doc.Flag(dfDeleteAction) && doc.IsTablePar(start.Par) && doc.IsTablePar(end.Par) &&
      ComparePositions(doc.GetTableRange(start.Par).Start, doc.GetTableRange(end.Par).Start) == 0) {
    const TDocRange startCell = doc.GetCellRange(start.Par);
    const TDocRange endCell = doc.GetCellRange(end.Par);
    const TPar* endCellPar = doc.ParAt(endCell.End.Par);
    // The end may lie before or behind the cell's end mark: with CharCount 5, both 4 and 5 count
    // as the whole cell. A range inside one single cell is not a block and continues below.
    if (SamePosition(start, startCell.Start) && end.Par == endCell.End.Par && endCellPar &&
        end.Char >= endCellPar->CharCount() - 1 && !SameRange(startCell, endCell)) {
      ClearCells(start, end);
      return;
    }
  }
  // 3. The paragraph mark at the end.
  const TPar* endPar = doc.ParAt(end.Par);
  // Set when the story's last paragraphs go whole and the start has moved to the mark before them;
  // the later steps treat that range differently.
  bool wholeStoryEnd = false;
  if (!(Flags & idExactEnd) && end.Char >= endPar->CharCount()) {
    const int32_t storyEnd = doc.StoryEnd(story);
    // The text before the start remains and a table follows. Deleting the mark would join that
    // text with the table's first paragraph, so the mark stays.
    if (start.Char > 0 && end.Par != doc.ParCount() - 1 && !doc.IsTablePar(end.Par) && doc.IsTablePar(end.Par + 1)) {
      end.Char = endPar->CharCount() - 1;
    } else if (end.Par < storyEnd) {
      // The position behind a mark becomes the start of the next paragraph, which puts the mark in
      // the range: (3,10) in a paragraph of 10 characters becomes (4,0).
      MakeDocPos(end.Par + 1, 0, end);
    } else {
      // No paragraph of this story follows to take over the text, so the last mark stays: (3,10)
      // becomes (3,9).
      end.Char = endPar->CharCount() - 1;
      const TSection* section = doc.SectionOfPar(start.Par);
      const bool afterTable = start.Par > 0 && doc.IsTablePar(start.Par - 1);
      const bool inEarlierTable = doc.IsTablePar(start.Par) && doc.GetTableRange(start.Par).Start.Par < start.Par;
      // The start may only move back when the paragraph before it belongs to the same story, is
      // not in a table and does not close the preceding section.
      if ((Flags & idLastParMark) && story == stMain && start.Char == 0 && start.Par != doc.StoryStart(story) &&
          !doc.IsTablePar(end.Par) && !inEarlierTable && !afterTable &&
          (doc.SectionCount() == 1 || !section || section->FirstPar != start.Par)) {
        // The paragraphs from the start to the story's end go whole: the deletion begins at
        // the mark of the paragraph before them.
        const TPar* before = doc.ParAt(start.Par - 1);
        // In a story of paragraphs 0 to 4, deleting 3 and 4 runs from the mark of 2 to the mark of
        // 4. The mark of 4 remains and now ends the text of 2.
        MakeDocPos(start.Par - 1, before->CharCount() - 1, start);
        MakeDocPos(end.Par, endPar->CharCount() - 1, end);
        wholeStoryEnd = true;
      }
    }
  }
  // 4. The end mark of a cell never goes alone.
  if (!doc.Flag(dfTableWork) && LastCode(doc.ParAt(start.Par)) == ccCellEnd && end.Par == start.Par + 1 && end.Char == 0)
    return;
  // Only an end kept by idExactEnd can still lie behind the mark here, since step 3 moves every
  // other such end.
  if (!wholeStoryEnd && !doc.Flag(dfTableWork) && LastCode(doc.ParAt(end.Par)) == ccCellEnd &&
      end.Char >= doc.ParAt(end.Par)->CharCount() && end.Par == start.Par)
    return;
  // 5. Does the range cross a table boundary?
  const bool startInTable = doc.IsTablePar(start.Par);
  const bool endInTable = doc.IsTablePar(end.Par);
  // Worked out before the deletion, while both ends still have their own paragraphs; the result is
  // used at the very end.
  const bool crossesTable = startInTable != endInTable ||
                            (startInTable && doc.GetTableRange(start.Par).Start.Par != doc.GetTableRange(end.Par).Start.Par);
  // 6. The joined paragraph keeps the first one's format. When the story's last paragraphs go
  // whole, the paragraph before them loses its own mark to the last one's: that mark takes the
  // format and the attributes of the mark it replaces (a heading stays a heading).
  if (!(Flags & idKeepJoinedFormat) && end.Par > start.Par && end.Par <= doc.StoryEnd(story) &&
      (wholeStoryEnd || start.Char > 0 || ((Flags & idListParFormat) && doc.ParAt(start.Par)->Format[psList] != 0))) {
    // With start.Char above 0 some of the first paragraph's text remains, so its format has to
    // win. The format is written to the end paragraph because that paragraph's mark is the one
    // that survives the join.
    const TPar* first = doc.ParAt(start.Par);
    RecordParFormat(doc, end.Par, first->Format);
    // A list paragraph's label takes its mark's attributes: the joined mark keeps them.
    if (wholeStoryEnd || first->Format[psList] != 0) {
      TCharFormat mark;
      first->CharAttrsAt(first->CharCount() - 1, mark);
      const TPar* last = doc.ParAt(end.Par);
      // The range holds just the mark: with CharCount 8 it runs from 7 to 8.
      RecordFontFormat(doc, TDocRange{TDocPos{end.Par, last->CharCount() - 1, 0, 0}, TDocPos{end.Par, last->CharCount(), 0, 0}}, mark);
    }
  }
  // 7. An empty range only records the attributes at the position.
  if (SamePosition(start, end)) {
    TCharFormat attrs;
    GetCharAttrsAt(doc, start, attrs);
    doc.Edit.DeletionStartAttrs = attrs;
    doc.Edit.DeletionEndAttrs = attrs;
    return;
  }
  // 8. The deletion.
  TDocRange range{start, end};
  // Collected while the links still touch the range; they are retargeted after the deletion, when
  // only the start paragraph is certain to remain.
  const std::vector<TField*> links = AddressLinksTouching(doc, start, end);
  std::vector<TField*> notes;
  std::vector<TField*> containers;
  if (story == stMain && !(Flags & idKeepNoteTexts)) {
    // Note references with both marks in the range take their texts with them.
    const std::vector<TSavedFieldMark> marks = RangeMarksIn(doc, start, end);
    for (const TSavedFieldMark& mark : marks) {
      if (!mark.EndMark || mark.Field->Type != rtNoteRef || !mark.Field->NoteText) continue;
      // Each end mark looks for the start mark of the same field, so a reference that is only
      // partly in the range keeps its text.
      for (const TSavedFieldMark& other : marks)
        if (other.Field == mark.Field && !other.EndMark) notes.push_back(mark.Field->NoteText);
    }
  }
  // Sections whose break goes: their headers and footers move on or go with them.
  TSection* startSection = story == stMain ? doc.SectionOfPar(start.Par) : nullptr;
  // Both sections stay null outside the main story, which turns off the header handling below.
  TSection* endSection = story == stMain ? doc.SectionOfPar(end.Par) : nullptr;
  if (story == stMain && !(Flags & idKeepSections) && startSection && endSection && startSection != endSection)
    MoveSectionHeaders(doc, *startSection, *endSection, false);
  if (story == stMain && !(Flags & idKeepNoteTexts)) {
    for (int32_t p = start.Par; p <= end.Par && p < doc.ParCount(); ++p) {
      if (LastCode(doc.ParAt(p)) != ccSectionBreak) continue;
      TDocPos breakPos;
      MakeDocPos(p, doc.ParAt(p)->CharCount() - 1, breakPos);
      // The first and last paragraphs may have their break outside the range, so the break's own
      // position decides and not the paragraph.
      if (!PosInRange(breakPos, range)) continue;
      if (TSection* section = doc.ParAt(p)->GetSectionBreak())
        for (TField* container : section->HeaderFooter)
          if (container) containers.push_back(container);
    }
  }
  // A deletion that takes the first section's break and reaches the main story's end leaves the
  // last section alone: the whole document is to keep the first section's formatting.
  const TSection* firstSection = doc.SectionCount() > 1 ? doc.SectionAt(0) : nullptr;
  // The first section's break is looked for at its last paragraph and compared by pointer, so that
  // only the break of this very section counts.
  const TPar* firstBreakPar = firstSection ? doc.ParAt(firstSection->LastPar) : nullptr;
  const bool firstFormatStays =
      story == stMain && firstBreakPar && firstBreakPar->GetSectionBreak() == firstSection &&
      end.Par >= doc.StoryEnd(stMain) &&
      PosInRange(TDocPos{firstSection->LastPar, firstBreakPar->CharCount() - 1, 0, 0}, range);
  // Copied by value, because the section may go together with its break.
  const TSectFormat firstFormat = firstSection ? firstSection->Format : TSectFormat{};
  const TPageParams firstPage = firstSection ? firstSection->Page : TPageParams{};
  // When dfDeletionBracketed is already on, this run neither saves nor restores field marks.
  const bool bracket = !doc.Flag(dfDeletionBracketed);
  if (bracket) SaveFieldMarks(doc, start, end, fmDeletion);
  SaveRangeEdgeAttrs(doc, range);
  // Kept aside because nested deletions overwrite the same two fields; they are put back at the
  // end.
  const TCharFormat deletionStart = doc.Edit.DeletionStartAttrs;
  const TCharFormat deletionEnd = doc.Edit.DeletionEndAttrs;
  auto record = TInsDelOperation::ForDeletion(doc, range);
  // Without a record nothing was deleted, but the field marks saved above still have to be
  // restored.
  if (!record) {
    if (bracket) RestoreFieldMarks(doc, start, start);
    return;
  }
  if (Flags & idNotOwner) record->OwnsObjects = 0;
  // The record is built before the change, and Undo is the call that carries it out. It has to run
  // before the record is moved into the history.
  record->Undo();
  AddSubOperation(doc, std::move(record));
  Deleted = true;
  TDocPos caret = start;
  // The range has collapsed, so both ends of the restored area are the start.
  if (bracket) RestoreFieldMarks(doc, start, start);
  if (CallerFragment) {
    TDocRange inserted{start, start};
    CallerFragment->AdjustForEdit(range, inserted);
  }
  if (firstFormatStays) {
    TDocRange whole;
    // The story's limits are asked for again, since the deletion has changed the paragraph
    // numbers.
    MakeDocRange(doc.StoryStart(stMain), 0, doc.StoryEnd(stMain), 0, whole);
    SetSectionFormat(doc, whole, firstFormat);
    ChangePageParams(doc, firstPage, whole);
  }
  // Set before the spacing is fixed: FixSpacingAt may move this caret, and the new value is read
  // back afterwards.
  GetPostActions(doc).Caret = caret;
  if ((Flags & idSmartSpacing) && !wholeStoryEnd && end.Par == start.Par) {
    FixSpacingAt(doc, start);
    caret = GetPostActions(doc).Caret;
  }
  // Note texts and header/footer texts whose marks went.
  if (!notes.empty() || !containers.empty()) {
    // The texts lie elsewhere in the document, so each nested deletion has to save and restore
    // field marks itself.
    TScopedFlag own(doc, dfDeletionBracketed, false);
    // Field positions are read below, and the deletion has made them out of date.
    doc.SetFlag(dfFieldIndexStale, true);
    RefreshFieldPositions(doc);
    // Compares pointers without following them, because an earlier deletion may already have
    // removed the field.
    auto stillThere = [&](TField* field) {
      for (int32_t i = 0; i < doc.FieldCount(); ++i)
        if (doc.FieldAt(i) == field) return true;
      return false;
    };
    for (TField* text : notes) {
      if (!stillThere(text)) continue;
      TDocPos from, to;
      MakeDocPos(text->Start.Par, 0, from);
      MakeDocPos(text->End.Par, doc.ParAt(text->End.Par)->CharCount(), to);
      // idKeepNoteTexts keeps the nested deletion from collecting notes and containers again.
      DeleteRange(doc, nullptr, from, to, static_cast<uint16_t>(idKeepNoteTexts | idLastParMark));
      RefreshFieldPositions(doc);
    }
    for (TField* container : containers) {
      if (!stillThere(container)) continue;
      TDocPos from, to;
      MakeDocPos(container->Start.Par, 0, from);
      MakeDocPos(container->End.Par, doc.ParAt(container->End.Par)->CharCount(), to);
      DeleteRange(doc, nullptr, from, to, static_cast<uint16_t>(idKeepNoteTexts | idLastParMark));
      RefreshFieldPositions(doc);
    }
    // The nested deletions left their own caret here.
    GetPostActions(doc).Caret = caret;
  }
  RetargetAddressLinks(doc, links, start.Par);
  doc.Edit.DeletionStartAttrs = deletionStart;
  doc.Edit.DeletionEndAttrs = deletionEnd;
  if (crossesTable) TableToNormalize = std::max(start.Par, 0);
}

}  // namespace

// When a fragment is given, start and end are not used. The fragment itself is not changed; a
// normalized copy is worked through.
void DeleteRange(TDoc& doc, const TCompoundFragment* fragment, const TDocPos& start, const TDocPos& end,
                 uint16_t flags) {
  TScopedFlag deleting(doc, dfDeleting);
  TRangeDeletion deletion{doc, flags};
  std::vector<int32_t> tables;
  auto runOne = [&](const TDocPos& from, const TDocPos& to, uint16_t rangeFlags) {
    deletion.Flags = rangeFlags;
    deletion.TableToNormalize = -1;
    deletion.Run(from, to);
    if (deletion.TableToNormalize >= 0) tables.push_back(deletion.TableToNormalize);
  };
  if (fragment) {
    TCompoundFragment ranges;
    ranges.Assign(*fragment);
    ranges.Normalize();
    deletion.CallerFragment = &ranges;
    // Goes backwards, so a deletion does not shift the ranges that are still waiting.
    for (int32_t i = ranges.Count() - 1; i >= 0; --i) {
      TDocRange range = *ranges.GetRange(i);
      if (deletion.Deleted) {
        const TDocPos caret = GetPostActions(doc).Caret;
        // Run may have started its deletion earlier than asked. With the caret at (5,2), a waiting
        // range from (4,0) to (5,6) is cut to end at (5,2), and one wholly behind the caret
        // becomes empty.
        if (ComparePositions(range.Start, caret) > 0) range.Start = caret;
        if (ComparePositions(range.End, caret) > 0) range.End = caret;
      }
      if (IsEmptyRange(range)) continue;
      uint16_t rangeFlags = flags;
      // Decided for each range separately, starting from the caller's flags, so one range's result
      // does not carry over to the next.
      if (flags & idSmartSpacingAtWords) {
        if (RangeOnWordBoundaries(doc, range))
          rangeFlags |= idSmartSpacing;
        else
          rangeFlags &= static_cast<uint16_t>(~idSmartSpacing);
      }
      runOne(range.Start, range.End, rangeFlags);
    }
  } else {
    // An empty range is not filtered out here: Run still records the attributes at its position.
    runOne(start, end, flags);
  }
  // Left until all ranges are gone, so no table is rearranged while ranges still refer to its
  // paragraphs.
  for (auto it = tables.rbegin(); it != tables.rend(); ++it) TableEditing().NormalizeTable(doc, *it);
  // The reset also runs when nothing was deleted, as in a story that is already empty. While
  // dfFixingSpacing is on, paragraph and selection are left alone.
  if ((deletion.Deleted || doc.Flag(dfResetAfterDelete)) && !doc.Flag(dfFixingSpacing)) {
    if (doc.Flag(dfResetAfterDelete)) ResetParagraphAfterDelete(doc, GetPostActions(doc).Caret.Par);
    GetPostActions(doc).Selection.Clear();
  }
}

void DeleteAction(TDoc& doc, const TCompoundFragment* fragment, const TDocPos& start, const TDocPos& end,
                  uint16_t flags) {
  // Lets Run clear a block of whole cells cell by cell.
  TScopedFlag action(doc, dfDeleteAction);
  // A single range over the whole story leaves one paragraph reset to the default style.
  TDocRange only{start, end};
  if (fragment && fragment->Count() == 1) only = *fragment->GetRange(0);
  const int32_t story = doc.StoryOfPar(only.Start.Par);
  const TPar* last = doc.ParAt(doc.StoryEnd(story));
  // The story's last mark need not be included: with CharCount 7 in the last paragraph, an end at
  // 6 or 7 counts. A fragment of several ranges never qualifies.
  const bool wholeStory = (!fragment || fragment->Count() == 1) && only.Start.Par == doc.StoryStart(story) &&
                          only.Start.Char == 0 && last && only.End.Par >= doc.StoryEnd(story) &&
                          (only.End.Par > doc.StoryEnd(story) || only.End.Char >= last->CharCount() - 1);
  const bool wasReset = doc.Flag(dfResetAfterDelete);
  if (wholeStory) doc.SetFlag(dfResetAfterDelete, true);
  DeleteRange(doc, fragment, start, end, flags);
  // Returns to the earlier value and not simply to false, so a flag set by a caller survives.
  doc.SetFlag(dfResetAfterDelete, wasReset);
}

// The text is written out before anything is deleted, so a failed write leaves the document as it
// was.
void MoveOrCopyRange(TDoc& doc, const TCompoundFragment* sourceFragment, const TDocPos& sourceStart,
                     const TDocPos& sourceEnd, const TDocPos& target, uint16_t flags) {
  // 1. The source.
  TCompoundFragment source;
  if (sourceFragment)
    source.Assign(*sourceFragment);
  else
    source.SetRange(sourceStart.Par, sourceStart.Char, sourceEnd.Par, sourceEnd.Char);
  source.Normalize();
  // 2. A move into its own source does nothing.
  const bool moving = (flags & idMove) != 0;
  if (moving && PosInClosedFragment(target, source)) return;
  // 3. The source as rich text.
  TMemory text;
  const uint32_t saveFlags = (flags & idRichTextOption) ? 64 : 0;
  const bool oneRange = source.Count() == 1;
  if (oneRange) {
    if (!RichTextMemory().WriteRichText(doc, source, saveFlags, text)) return;
  } else if (!ScratchCopy().WriteSelection(doc, saveFlags, text)) {
    return;
  }
  // Asked before the deletion, while the source positions still fit the text.
  const bool onWords = oneRange && AllRangesOnWordBoundaries(doc, source);
  const int32_t pasteMode = onWords ? 1 : 3;
  // Whole cells of the document's own selection go as columns, rows or the table.
  TCompoundFragment own;
  // Both sides are normalized, so the comparison does not depend on the order in which the ranges
  // were selected.
  own.Assign(doc.Edit.Selection);
  own.Normalize();
  const bool ownSelection = doc.Edit.HasSelection() && own.SameAs(source);
  const int32_t tableSelType = ownSelection && IsCellSelection(doc, source) ? static_cast<int32_t>(GetTableSelType(doc)) : 255;
  EditingHost().SetPasteTableSelType(static_cast<uint8_t>(tableSelType));
  // Stays on until just before the paste; a return added in between would leave it set.
  EditingHost().SetMovingText(true);
  // 4. A move marks the target with a temporary bookmark and deletes the source.
  TDocPos caret = target;
  if (moving) {
    TField* mark = doc.NewField(rtBookmark);
    mark->Text = "\x01";
    TDocPos markEnd = target;
    markEnd.Char = doc.ParAt(target.Par)->CharCount() - 1;
    // The bookmark carries the target through the deletion: if 5 characters before (2,12) in the
    // same paragraph go, its start is found at (2,7).
    InsertFieldMarks(doc, mark, target, markEnd);
    // The value 255, for no cell selection, lies outside this range and takes the ordinary
    // deletion.
    if (tableSelType >= tsColumns && tableSelType <= tsTable) {
      TableEditing().DeleteCells(doc, tableSelType);
    } else {
      TScopedFlag action(doc, dfDeleteAction);
      DeleteRange(doc, &source, sourceStart, sourceEnd, static_cast<uint16_t>(flags & ~idMove));
    }
    // The deletion may have taken the bookmark along, so it is looked up by pointer before it is
    // used.
    bool present = false;
    for (int32_t i = 0; i < doc.FieldCount() && !present; ++i) present = doc.FieldAt(i) == mark;
    if (present) {
      doc.SetFlag(dfFieldIndexStale, true);
      RefreshFieldPositions(doc);
      // Read before the marks are removed and after the positions were refreshed.
      caret = mark->Start;
      auto removal = TInsDelFieldOperation::ForRemoval(doc, *mark, TInsDelFieldOperation::fmBoth);
      removal->Undo();
      AddSubOperation(doc, std::move(removal));
    }
  }
  // 5. The paste at the caret.
  doc.Edit.Caret = caret;
  doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  EditingHost().SetMovingText(false);
  const bool silent = (flags & idSelectInserted) != 0;
  if (silent) EditingHost().SetSilentPaste(true);
  PasteService().PasteRichText(doc, text, pasteMode);
  if (silent) EditingHost().SetSilentPaste(false);
}
