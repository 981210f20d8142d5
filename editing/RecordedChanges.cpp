/*
 * Turns small document changes into undo records. Each function compares the wanted state with the
 * present one and returns early if they agree. Otherwise it builds a record holding the new state,
 * calls Undo() to put that state into the document, and passes the record to AddSubOperation. That
 * order matters: until Undo() runs, the document is unchanged.
 */
#include "editing/RecordedChanges.h"

#include <memory>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/FieldOperations.h"
#include "editing/FormatOperations.h"
#include "editing/SectionOperations.h"
#include "editing/TextOperations.h"
#include "editing/UndoHistory.h"

void RecordParFormat(TDoc& doc, int32_t par, const TParFormat& format) {
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph) return;
  auto record = std::make_unique<TFormatParsOperation>(doc);
  // An undefined slot means leave as it is, so a format with one slot set touches only that
  // property.
  for (int slot = 0; slot < kParSlotCount; ++slot)
    if (format[slot] != kUndefined && format[slot] != paragraph->Format[slot]) record->AddSlot(par, slot, format[slot]);
  if (record->IsEmpty()) return;
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

void ChangeFieldProperties(TDoc& doc, TField& field, uint8_t kind, const AnsiString& text) {
  if (field.Kind == kind && field.Text == text) return;
  auto record = std::make_unique<TChangeFieldPropsOperation>(doc, field, kind, text);
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

void MoveParagraphBlock(TDoc& doc, int32_t first, int32_t last, bool fieldIndexFollows, int32_t target) {
  const int32_t count = last - first + 1;
  // For paragraphs 2 to 4, targets 2 to 5 would leave the block where it is. Target 8 counts the
  // three moved paragraphs, so the destination becomes 8 - 3 = 5.
  if (count <= 0 || (target >= first && target <= last + 1)) return;
  // The record takes the index the block's first paragraph has after the move.
  const int32_t destination = target > last ? target - count : target;
  // The story of the first paragraph serves as both source and destination, so the block must lie
  // within one story.
  const auto story = static_cast<uint8_t>(doc.StoryOfPar(first));
  auto record = std::make_unique<TMoveParsOperation>(doc, first, count, destination, fieldIndexFollows ? 1 : 0, story,
                                                     story);
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

void SetEndMark(TDoc& doc, int32_t par, int32_t charIndex, uint8_t code) {
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph || charIndex < 0 || charIndex >= paragraph->CharCount()) return;
  const uint8_t current = paragraph->CharCodes().Data()[charIndex];
  // Any character other than these two marks is left alone, so a wrong index cannot overwrite
  // text.
  if (current == code || (current != ccParMark && current != ccCellEnd)) return;
  auto record = std::make_unique<TFastReplaceTextOperation2>(doc, par, charIndex, code);
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

void MoveSectionHeaders(TDoc& doc, TSection& from, TSection& to, bool all) {
  // Both sets of slots are worked out on copies before either section changes, so the first record
  // cannot influence the second.
  TField* fromSlots[kHeaderFooterSlots];
  TField* toSlots[kHeaderFooterSlots];
  bool moved = false;
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    fromSlots[slot] = from.HeaderFooter[slot];
    toSlots[slot] = to.HeaderFooter[slot];
    // If both sections fill a slot, the container moves only with all set, and the one in the
    // target section then gives way to it.
    if (from.HeaderFooter[slot] && (all || !to.HeaderFooter[slot])) {
      toSlots[slot] = from.HeaderFooter[slot];
      fromSlots[slot] = nullptr;
      moved = true;
    }
  }
  if (!moved) return;
  // The records hold the containers to exchange with the sections' own.
  auto toRecord = std::make_unique<TChangeSectHeadersOperation>(doc, to, toSlots);
  // Between the two records both sections refer to the moved containers; the second record clears
  // them from the source.
  toRecord->Undo();
  AddSubOperation(doc, std::move(toRecord));
  auto fromRecord = std::make_unique<TChangeSectHeadersOperation>(doc, from, fromSlots);
  fromRecord->Undo();
  AddSubOperation(doc, std::move(fromRecord));
}
