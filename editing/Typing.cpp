/*
 * Carries out typing, insertion and replacement as recorded changes. TypeText and
 * InsertStreamAtSelection first settle the selection, then replace it or insert at the caret;
 * InsertText builds a stream and passes it to InsertStream, where the content enters the document.
 * A replacement is a deletion followed by an insertion at the same start. The steps hand the caret
 * on through the post actions, so code that runs a nested edit sets it again afterwards. Field
 * marks are saved before an edit and restored after it, and the bracket flags tell a nested step
 * that an outer one already does this.
 */
#include "editing/Typing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/KeyboardLayouts.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/Deleting.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/InputScripts.h"
#include "editing/Formatting.h"
#include "editing/InsDelOperation.h"
#include "editing/ListCommands.h"
#include "editing/PasteClipboard.h"
#include "editing/SmartSpacing.h"
#include "editing/RecordedChanges.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"

namespace {

void CollapseSelection(TDoc& doc, const TDocPos& pos) {
  doc.Edit.Caret = pos;
  doc.Edit.Selection.SetRange(pos.Par, pos.Char, pos.Par, pos.Char);
}

// The only unit of a one-character text, -1 for any other length.
int32_t SingleUnit(const TEditText& text, uint16_t flags) {
  if (flags & idWide) {
    // One UTF-16 unit is two bytes, so a surrogate pair, four bytes long, gives -1 like any longer
    // text.
    if (text.size() != 2) return -1;
    return static_cast<uint8_t>(text[0]) | (static_cast<uint8_t>(text[1]) << 8);
  }
  return text.size() == 1 ? static_cast<uint8_t>(text[0]) : -1;
}

// The last character of a paragraph is its ending mark: with 5 characters, positions 4 and 5 give
// true and 3 gives false. A paragraph that does not exist counts as ended.
bool StandsBeforeParEnd(TDoc& doc, const TDocPos& pos) {
  const TPar* par = doc.ParAt(pos.Par);
  return !par || pos.Char >= par->CharCount() - 1;
}

// The address in the form it would be written in the text, "target#bookmark", so that it can be
// compared with the text the link shows.
AnsiString HyperlinkAddress(const TField& field) {
  AnsiString target, bookmark, tooltip;
  ParseHyperlinkInstruction(field.Text, target, bookmark, tooltip);
  return bookmark.empty() ? target : target + "#" + bookmark;
}

// The hyperlinks whose two marks stand in the paragraphs first..last, with where they stand.
struct TLinkSpan {
  TField* Field = nullptr;
  TDocPos Start, End;
};
std::vector<TLinkSpan> LinksIn(TDoc& doc, int32_t first, int32_t last) {
  std::vector<TLinkSpan> links;
  if (doc.FieldCount() == 0 || first < 0 || last >= doc.ParCount()) return links;
  TDocPos from, to;
  MakeDocPos(first, 0, from);
  MakeDocPos(last, doc.ParAt(last)->CharCount(), to);
  for (const TSavedFieldMark& mark : RangeMarksIn(doc, from, to)) {
    if (mark.Field->Type != rtField || mark.Field->Kind != fkHyperlink) continue;
    // A link starts out with its end at its start. If its end mark lies beyond the last paragraph
    // it stays that way and shows empty text, which both callers pass over.
    if (!mark.EndMark) {
      links.push_back({mark.Field, mark.Pos, mark.Pos});
      continue;
    }
    for (TLinkSpan& link : links)
      if (link.Field == mark.Field) link.End = mark.Pos;
  }
  return links;
}

AnsiString SpanText(TDoc& doc, const TDocPos& start, const TDocPos& end) {
  AnsiString text;
  for (int32_t p = start.Par; p <= end.Par && p < doc.ParCount(); ++p) {
    const TPar* par = doc.ParAt(p);
    const int32_t from = p == start.Par ? start.Char : 0;
    const int32_t to = std::min(p == end.Par ? end.Char : par->CharCount(), par->CharCount());
    for (int32_t i = std::max(from, 0); i < to; ++i) {
      const uint8_t code = par->CharCodes().Data()[i];
      // Codes below 32 add nothing, so the result can be shorter than the span.
      if (code >= 32) text += static_cast<char>(code);
    }
  }
  return text;
}

}  // namespace

// ---- retargeting and note order (shared with deletion)

void RetargetAddressLinks(TDoc& doc, const std::vector<TField*>& links, int32_t par) {
  if (links.empty()) return;
  for (const TLinkSpan& span : LinksIn(doc, par, par)) {
    // The pointers were collected before the edit and are only compared here. A field that has
    // since gone is simply not found among the links now in the paragraph.
    if (std::find(links.begin(), links.end(), span.Field) == links.end()) continue;
    TField& field = *span.Field;
    const AnsiString text = SpanText(doc, span.Start, span.End);
    const AnsiString oldAddress = HyperlinkAddress(field);
    if (text == oldAddress || text.empty()) continue;
    AnsiString target, bookmark, tooltip;
    ParseHyperlinkInstruction(field.Text, target, bookmark, tooltip);
    // The text is split at its first "#": "a.com/x#top" gives the target "a.com/x" and the
    // bookmark "top".
    const size_t hash = text.find('#');
    const AnsiString newTarget = hash == AnsiString::npos ? text : text.substr(0, hash);
    const AnsiString newBookmark = hash == AnsiString::npos ? AnsiString() : text.substr(hash + 1);
    // A tooltip that merely repeated the old address follows the new one; any other tooltip stays.
    if (tooltip == oldAddress) tooltip = text;
    ChangeFieldProperties(doc, field, field.Kind, BuildHyperlinkInstruction(newTarget, newBookmark, tooltip));
  }
}

// To be called before the edit, while the text still equals the address; afterwards
// RetargetAddressLinks takes the result. A link that shows other text than its address is left
// out.
std::vector<TField*> AddressLinksTouching(TDoc& doc, const TDocPos& start, const TDocPos& end) {
  std::vector<TField*> fields;
  for (const TLinkSpan& link : LinksIn(doc, start.Par, end.Par)) {
    // Both ends count as touching: a link from 5 to 12 is found for position 12, so characters
    // typed right behind an address still extend it.
    if (ComparePositions(link.End, start) < 0 || ComparePositions(link.Start, end) > 0) continue;
    const AnsiString address = HyperlinkAddress(*link.Field);
    if (!address.empty() && SpanText(doc, link.Start, link.End) == address) fields.push_back(link.Field);
  }
  return fields;
}

void SortNotesByAnchor(TDoc& doc) {
  if (FieldMarksOpen(doc) || doc.Flag(dfInsertingNoteOrPageField) || doc.FieldCount() == 0) return;
  RefreshFieldPositions(doc);
  for (int story : {stFootnotes, stEndnotes}) {
    if (doc.StoryCount(story) == 0) continue;
    // The notes of the story in story order.
    std::vector<TField*> notes;
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      TField* field = doc.FieldAt(i);
      if (field->Type == rtNoteText && field->Reference && doc.StoryOfPar(field->Start.Par) == story) notes.push_back(field);
    }
    std::sort(notes.begin(), notes.end(), [](const TField* a, const TField* b) { return ComparePositions(a->Start, b->Start) < 0; });
    // Starting from story order, the stable sort lets notes whose references compare equal keep
    // the order they have.
    std::vector<TField*> byAnchor = notes;
    std::stable_sort(byAnchor.begin(), byAnchor.end(), [](const TField* a, const TField* b) {
      return ComparePositions(a->Reference->Start, b->Reference->Start) < 0;
    });
    // Move each note that is out of place to its place, first to last.
    int32_t target = doc.StoryStart(story);
    for (TField* note : byAnchor) {
      // Each move shifts the paragraphs of other notes, so the positions are refreshed before
      // every note is looked at.
      RefreshFieldPositions(doc);
      const int32_t first = note->Start.Par;
      const int32_t count = note->End.Par - note->Start.Par + 1;
      // The block goes in front of the paragraph that stands at its place now.
      if (first != target) MoveParagraphBlock(doc, first, first + count - 1, true, target > first ? target + count : target);
      // Notes that already stand right advance the target as well, by all their paragraphs.
      target += count;
    }
  }
}

// ---- typing

void PrepareSelectionForTyping(TDoc& doc) {
  TCompoundFragment& selection = doc.Edit.Selection;
  if (!doc.Edit.HasSelection()) return;
  const TDocRange first = *selection.FirstRange();
  // With several ranges, or with a note's end inside the range, nothing is replaced: the text goes
  // in at the end of the first range.
  if (selection.Count() > 1 || RangeHasNoteEnd(doc, first)) {
    CollapseSelection(doc, first.End);
    return;
  }
  if (doc.Flag(dfTableWork) || !doc.IsTablePar(first.Start.Par)) return;
  // Exactly one cell, end mark included: the end mark stays out.
  const TDocRange cell = doc.GetCellRange(first.Start.Par);
  const TPar* last = doc.ParAt(cell.End.Par);
  // A selection that covers less than the whole cell, or runs beyond it, is left as it is.
  if (!last || !SamePosition(first.Start, cell.Start) || first.End.Par != cell.End.Par ||
      first.End.Char != last->CharCount() || !RangeCutsTable(doc, first))
    return;
  TDocPos end = first.End;
  --end.Char;
  // The cell's last paragraph held just the end mark, so the mark of the paragraph before it stays
  // out too. For "ab" and its mark in paragraph 3 and the end mark alone in 4, the end goes from
  // (4,1) to (4,0) and then to (3,2).
  if (end.Char == 0 && end.Par > first.Start.Par) {
    --end.Par;
    end.Char = doc.ParAt(end.Par)->CharCount() - 1;
  }
  // In an empty cell nothing is left to select, so only the caret remains.
  if (ComparePositions(end, first.Start) <= 0)
    CollapseSelection(doc, first.Start);
  else
    selection.SetRange(first.Start.Par, first.Start.Char, end.Par, end.Char);
}

namespace {

// Formats the paragraph mark at the position (recorded) where its attributes differ.
void GiveMarkTheAttrs(TDoc& doc, const TDocPos& mark, const TCharFormat& attrs) {
  TPar* par = doc.ParAt(mark.Par);
  if (!par) return;
  TCharFormat now{};
  par->CharAttrsAt(mark.Char, now);
  TCharFormat changes;
  bool any = false;
  for (int slot = 0; slot < kCharSlotCount; ++slot) {
    // kUndefined in a slot of the changes means that the slot is left alone. When all slots agree,
    // no formatting is recorded.
    changes[slot] = attrs[slot] != kUndefined && attrs[slot] != now[slot] ? attrs[slot] : kUndefined;
    any = any || changes[slot] != kUndefined;
  }
  if (any) RecordFontFormat(doc, TDocRange{mark, TDocPos{mark.Par, mark.Char + 1, 0, 0}}, changes);
}

}  // namespace

// A selection is replaced and the function returns, so overwriting and the next style apply just
// to text typed at a caret.
void TypeText(TDoc& doc, const TEditText& text, uint16_t flags) {
  PrepareSelectionForTyping(doc);
  if (doc.Edit.HasSelection()) {
    const TDocRange range = *doc.Edit.Selection.FirstRange();
    ReplaceText(doc, range.Start, range.End, text, flags);
    return;
  }
  TDocPos caret = doc.Edit.Caret;
  // A caret in the paragraph that ends a table row moves to the start of the paragraph after it.
  if (doc.IsRowEndPar(caret.Par) && caret.Par + 1 < doc.ParCount()) MakeDocPos(caret.Par + 1, 0, caret);
  UpdateTypingAttrs(doc, caret, false);
  // Copied before the insertion, because the edits below may change the document's typing
  // attributes; the new paragraph's mark receives this copy.
  const TCharFormat typed = doc.Edit.TypingAttrs;
  InsertText(doc, text, caret, flags);
  const TDocPos after = GetPostActions(doc).Caret;
  // Longer text gives -1 and so takes part in neither step below. A typed Enter is 13, which the
  // overwrite test leaves out.
  const int32_t unit = SingleUnit(text, flags);

  // Overwrite mode replaces the character after a typed one.
  if (EditingHost().OverwriteMode() && (unit >= 32 || unit == 9) && !doc.Flag(dfNotTypedInput) &&
      !StandsBeforeParEnd(doc, after)) {
    // Exactly one character goes. The test above keeps the paragraph's mark out of it, so at the
    // end of a paragraph typing simply inserts.
    TDocPos next = after;
    ++next.Char;
    DeleteRange(doc, nullptr, after, next, 0);
    GetPostActions(doc).Caret = after;
  }

  // Enter at the end of a paragraph: the new paragraph takes the next style.
  if (unit == 13 && after.Par > 0 && after.Char == 0 && StandsBeforeParEnd(doc, after)) {
    // The paragraph mark that moved into the new paragraph still carries the look it had when
    // the paragraph was begun; what is typed next takes the format in force at the caret.
    GiveMarkTheAttrs(doc, after, typed);
    const TPar* before = doc.ParAt(after.Par - 1);
    const TStyle* style = doc.Styles().At(before->Format[psStyle]);
    // A style that names itself or an invalid style as the next one leaves the new paragraph in
    // the style it has.
    if (style && style->NextStyle >= 0 && style->NextStyle != style->Index() && doc.Styles().IsValidIndex(style->NextStyle)) {
      TCompoundFragment caretOnly;
      caretOnly.SetRange(after.Par, 0, after.Par, 0);
      ApplyStyle(doc, caretOnly, nullptr, nullptr, nullptr, true, style->NextStyle);
      doc.SetFlag(dfTypingAttrsPending, false);
    }
    // An empty list item ends the list.
    if (before->CharCount() == 1 && before->Format[psList] != 0) {
      // A count of 1 means that the ended paragraph holds nothing but its mark. RemoveListFormat
      // receives only the document, so the selection is stretched over this paragraph and the new
      // one for the call and collapsed again after it.
      doc.Edit.Selection.SetRange(after.Par - 1, 0, after.Par, 0);
      doc.Edit.Caret = after;
      RemoveListFormat(doc);
      CollapseSelection(doc, after);
      GetPostActions(doc).Selection.Clear();
      doc.SetFlag(dfTypingAttrsPending, true);
    }
    GetPostActions(doc).Caret = after;
  }
}

// Does for a finished stream what TypeText does for text, without the steps for Enter. The caller
// states the number of paragraph breaks; they are not counted here.
void InsertStreamAtSelection(TDoc& doc, const TMemory& stream, int32_t breaks, uint16_t flags) {
  PrepareSelectionForTyping(doc);
  if (doc.Edit.HasSelection()) {
    const TDocRange range = *doc.Edit.Selection.FirstRange();
    ReplaceRangeByStream(doc, range.Start, range.End, flags, breaks, stream);
    return;
  }
  TDocPos caret = doc.Edit.Caret;
  if (doc.IsRowEndPar(caret.Par) && caret.Par + 1 < doc.ParCount()) MakeDocPos(caret.Par + 1, 0, caret);
  UpdateTypingAttrs(doc, caret, false);
  InsertStream(doc, stream.Data(), stream.Size(), caret, breaks, doc.StoryOfPar(caret.Par), flags);
  const TDocPos after = GetPostActions(doc).Caret;
  // The stream is not examined for a single typed character, so overwriting here also requires
  // dfCharCodeEntry.
  if (EditingHost().OverwriteMode() && doc.Flag(dfCharCodeEntry) && !doc.Flag(dfNotTypedInput) &&
      !StandsBeforeParEnd(doc, after)) {
    TDocPos next = after;
    ++next.Char;
    DeleteRange(doc, nullptr, after, next, 0);
    GetPostActions(doc).Caret = after;
  }
}

void InsertText(TDoc& doc, const TEditText& text, const TDocPos& pos, uint16_t flags) {
  // Looked up before BuildTextStream, which may add sections to the document.
  TSection* oldSection = doc.SectionOfPar(pos.Par);
  TTextStream out;
  BuildTextStream(doc, text, pos, flags, out);
  // Empty text, or text made up of dropped control bytes, records no change. The caret is set all
  // the same, because callers read it from the post actions.
  if (out.Chars == 0) {
    GetPostActions(doc).Caret = pos;
    return;
  }
  InsertStream(doc, out.Stream.Data(), out.Stream.Size(), pos, out.ParBreaks, doc.StoryOfPar(pos.Par),
               static_cast<uint16_t>(flags | idTrailingAttrs));
  // The first new section ends where the old one's text began: it takes the old headers and
  // footers, and the old section shows those of the section before it.
  if (!out.NewSections.empty() && oldSection) {
    bool present = false;
    for (int32_t i = 0; i < doc.SectionCount() && !present; ++i) present = doc.SectionAt(i) == out.NewSections.front();
    if (present) MoveSectionHeaders(doc, *oldSection, *out.NewSections.front(), true);
  }
}

// The links and field marks are taken first, then the content goes in, spacing is mended at both
// ends, and the links and the note order follow last, once the text is final.
void InsertStream(TDoc& doc, const uint8_t* stream, int32_t size, const TDocPos& pos, int32_t breaks,
                  int32_t story, uint16_t flags) {
  std::vector<TField*> links;
  // Taken only for text without paragraph breaks, because the links are looked up again in a
  // single paragraph afterwards.
  if (breaks == 0) links = AddressLinksTouching(doc, pos, pos);
  const bool bracket = !doc.Flag(dfInsertionBracketed);
  if (bracket) SaveFieldMarks(doc, pos, pos, fmInsertion);
  TMemory content;
  content.Append(stream, size);
  // Without these records the text behind the insertion would take on the attributes with which
  // the stream ends.
  if (!(flags & idTrailingAttrs))
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      AppendControlRecord(content, static_cast<uint8_t>(slot), doc.Edit.PositionAttrs[slot]);
  auto record = TInsDelOperation::ForInsertion(doc, pos, content.Data(), content.Size());
  // Even when there is nothing to insert, marks saved above are restored and the caret is set.
  if (!record) {
    if (bracket) RestoreFieldMarks(doc, pos, pos);
    GetPostActions(doc).Caret = pos;
    return;
  }
  // At a story's start the position's paragraph may belong to the story after it (or to none,
  // when the story is empty): the story given decides.
  if (story >= 0 && story < kStoryCount) record->Story = static_cast<uint8_t>(story);
  record->OwnsObjects = (flags & idNotOwner) ? 0 : 1;
  // The record is built with its content outside the document, so undoing it is what puts the
  // content in. Start and End are copied right after, before the record is moved away.
  record->Undo();
  const TDocPos start = record->Start;
  const TDocPos end = record->End;
  AddSubOperation(doc, std::move(record));
  GetPostActions(doc).Selection.Clear();
  if (bracket) RestoreFieldMarks(doc, end, end);

  TDocPos first = start;
  TDocPos caret = end;
  if (flags & idSmartSpacing) {
    // The end is mended first, since a change at the start would shift the end. With the caret at
    // 10, an added blank gives 11 and one removed before it gives 9; blanks removed after it do
    // not move it.
    const TSpacingResult atEnd = FixSpacingAt(doc, end);
    caret.Char += (atEnd.Added ? 1 : 0) - atEnd.RemovedBefore;
    // If the removed blanks reach back to the start, there is no inserted text left to mend there:
    // start 8, end 10 and 2 removed.
    const bool startInRemoved = start.Par == end.Par && start.Char >= end.Char - atEnd.RemovedBefore;
    if (start.Par == end.Par && !startInRemoved) {
      const TSpacingResult atStart = FixSpacingAt(doc, start);
      // The caret follows every change at the start. The selection's first position follows a
      // removal before it and steps over an added blank, so that blank stays unselected.
      const int32_t shift = (atStart.Added ? 1 : 0) - atStart.RemovedBefore - atStart.RemovedAfter;
      caret.Char += shift;
      first.Char -= atStart.RemovedBefore;
      if (atStart.Added) ++first.Char;
    }
  }
  if (flags & idSelectInserted) GetPostActions(doc).Selection.SetRange(first.Par, first.Char, caret.Par, caret.Char);
  // The spacing edits left carets of their own in the post actions, so the final one is written
  // after them.
  GetPostActions(doc).Caret = caret;
  RetargetAddressLinks(doc, links, start.Par);
  SortNotesByAnchor(doc);
}

namespace {

// Replacement: the deletion of the range and the insertion at its start, in one bracket.
template <typename TInsertion>
void ReplaceRange(TDoc& doc, TDocPos start, TDocPos end, uint16_t flags, bool text, TInsertion insert) {
  const int32_t story = doc.StoryOfPar(start.Par);
  const int32_t lastPar = doc.StoryEnd(story);
  const TPar* last = doc.ParAt(lastPar);
  // The range takes in the final mark of its story. The mark stays unless idLastParMark is given
  // and the range starts at the beginning of a paragraph that opens neither the story nor, in a
  // document with several sections, its section. With 6 characters the end goes back from 6 to 5.
  if (last && end.Par == lastPar && end.Char >= last->CharCount()) {
    const TSection* section = doc.SectionOfPar(start.Par);
    const bool keepMark = !(flags & idLastParMark) || start.Par == doc.StoryStart(story) || start.Char > 0 ||
                          (doc.SectionCount() > 1 && section && section->FirstPar == start.Par);
    if (keepMark) end.Char = last->CharCount() - 1;
  }
  UpdateTypingAttrs(doc, start, false);
  const bool bracket = !doc.Flag(dfReplaceBracketed);
  if (bracket) SaveFieldMarks(doc, start, end, fmDeletion);
  {
    TScopedFlag deletionBracketed(doc, dfDeletionBracketed);
    // Smart spacing is withheld from the deletion, because the insertion that follows mends the
    // spacing around the new content.
    DeleteRange(doc, nullptr, start, end, static_cast<uint16_t>(flags & ~idSmartSpacing));
  }
  // The trailing records of the insertion are made from these attributes, so the text behind the
  // replaced range keeps its look.
  doc.Edit.PositionAttrs = doc.Edit.DeletionEndAttrs;
  if (text && !doc.Flag(dfKeepTypingAttrs)) {
    // New text takes the look of the start of the deleted range, except for the highlight, which
    // stays as set for typing.
    const int32_t highlight = doc.Edit.TypingAttrs[csHighlight];
    doc.Edit.TypingAttrs = doc.Edit.DeletionStartAttrs;
    doc.Edit.TypingAttrs[csHighlight] = highlight;
    ChooseTypingLanguage(doc);
  }
  // The deletion may have removed paragraphs up to the end of the document; the caret it left then
  // gives the place.
  if (start.Par >= doc.ParCount()) start = GetPostActions(doc).Caret;
  {
    TScopedFlag insertionBracketed(doc, dfInsertionBracketed);
    insert(start);
  }
  if (bracket) RestoreFieldMarks(doc, start, GetPostActions(doc).Caret);
  GetPostActions(doc).Selection.Clear();
}

}  // namespace

namespace {

// What find and replace gives back to the paragraphs of a replacement that holds paragraph
// breaks: each replaced paragraph's format and the attributes of its mark.
struct TParLook {
  TParFormat Format;
  TCharFormat Mark;
};

bool HoldsParagraphBreak(const TEditText& text, uint16_t flags) {
  if (!(flags & idWide)) return text.find('\r') != TEditText::npos;
  // Whole units are compared, so that U+0D00, stored as 0 and 13, is not taken for a break.
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    if (static_cast<uint8_t>(text[i]) == 13 && text[i + 1] == 0) return true;
  return false;
}

std::vector<TParLook> SaveParLooks(TDoc& doc, const TDocPos& start, const TDocPos& end) {
  std::vector<TParLook> looks;
  for (int32_t p = start.Par; p <= end.Par && p < doc.ParCount(); ++p) {
    const TPar* par = doc.ParAt(p);
    TParLook& look = looks.emplace_back();
    look.Format = par->Format;
    GetCharAttrsAt(doc, TDocPos{p, std::max(par->CharCount() - 1, 0), 0, 0}, look.Mark);
  }
  return looks;
}

// The looks go to the paragraphs in order; the last paragraph takes the last look.
void RestoreParLooks(TDoc& doc, int32_t first, int32_t last, const std::vector<TParLook>& looks) {
  if (looks.empty()) return;
  TPostActions& post = GetPostActions(doc);
  // The formatting calls below change the post actions, so the caret is kept aside and put back at
  // the end.
  const TDocPos caret = post.Caret;
  for (int32_t p = first; p <= last && p < doc.ParCount(); ++p) {
    // Two looks for four paragraphs are used as 0, 1, 1, 1; three looks for two paragraphs as 0,
    // 2.
    const size_t index = p == last ? looks.size() - 1 : std::min(static_cast<size_t>(p - first), looks.size() - 1);
    const TParLook& look = looks[index];
    const TDocRange paragraph{{p, 0, 0, 0}, {p, 0, 0, 0}};
    FormatParagraphs(doc, TCompoundFragment(), &paragraph, look.Format);
    const int32_t chars = doc.ParAt(p)->CharCount();
    RecordFontFormat(doc, TDocRange{{p, std::max(chars - 1, 0), 0, 0}, {p, chars, 0, 0}}, look.Mark);
  }
  post.Selection.Clear();
  post.Caret = caret;
}

}  // namespace

void ReplaceText(TDoc& doc, const TDocPos& start, const TDocPos& end, const TEditText& text, uint16_t flags) {
  // Find and replace: a replacement with paragraph breaks keeps the replaced paragraphs' looks.
  std::vector<TParLook> looks;
  // The looks must be read before the replacement deletes the paragraphs. They are given back from
  // the start paragraph through the one where the caret ends up.
  if (doc.Flag(dfFindReplacing) && HoldsParagraphBreak(text, flags)) looks = SaveParLooks(doc, start, end);
  // A hyperlink replaced whole loses its link first, unless the caller keeps it.
  if (!doc.Flag(dfKeepHyperlinkOnReplace) && doc.FieldCount() > 0) {
    TDocRange linkRange;
    TField* link = FindFieldAt(doc, start, &linkRange, nullptr, fkHyperlink, rtField);
    if (link && SamePosition(linkRange.Start, start) && SamePosition(linkRange.End, end)) DeactivateHyperlink(doc, *link);
  }
  ReplaceRange(doc, start, end, flags, true, [&](const TDocPos& at) { InsertText(doc, text, at, flags); });
  if (!looks.empty()) RestoreParLooks(doc, start.Par, GetPostActions(doc).Caret.Par, looks);
}

// Unlike ReplaceText, this leaves the typing attributes without the look of the deleted text,
// because the stream brings its own attributes.
void ReplaceRangeByStream(TDoc& doc, const TDocPos& start, const TDocPos& end, uint16_t flags, int32_t breaks,
                          const TMemory& stream) {
  ReplaceRange(doc, start, end, flags, false, [&](const TDocPos& at) {
    InsertStream(doc, stream.Data(), stream.Size(), at, breaks, doc.StoryOfPar(at.Par), flags);
  });
}

void ChooseTypingLanguage(TDoc& doc) {
  if (doc.Flag(dfCommandText)) return;
  TCharFormat& attrs = doc.Edit.TypingAttrs;
  int32_t language = attrs[csLanguage];
  // Pasted clipboard text takes the language the clipboard names for it.
  const int32_t clipboardLanguage = doc.Flag(dfClipboardText) ? PasteClipboard().GetClipboardLocale() : 0;
  int32_t keyboardLanguage = language;
  if (KeyboardLayouts && !KeyboardLayouts->Layouts.empty()) {
    // The active index is brought into the list's range, so an outdated or negative value still
    // picks a layout.
    const int index = std::clamp(KeyboardLayouts->ActiveIndex, 0, static_cast<int>(KeyboardLayouts->Layouts.size()) - 1);
    // The low word of a layout handle is its language identifier: 0x04090409 gives 0x0409.
    keyboardLanguage = static_cast<int32_t>(KeyboardLayouts->Layouts[static_cast<size_t>(index)].Hkl & 0xFFFF);
  }
  // The clipboard's language goes first, then the input language, then the keyboard's. The last
  // replaces a known language only after a language change or when either code page is not 1252:
  // French text stays French under a US keyboard, but a Russian one, with code page 1251, takes
  // over.
  if (clipboardLanguage != 0)
    language = clipboardLanguage;
  else if (CurrentInputLanguage() != 0)
    language = CurrentInputLanguage();  // the caller chose it (text from an input method)
  else if (language == kUndefined || doc.Flag(dfInputLanguageChanged) ||
           LocaleCodePage(static_cast<uint32_t>(language)) != 1252 ||
           LocaleCodePage(static_cast<uint32_t>(keyboardLanguage)) != 1252)
    language = keyboardLanguage;
  if (language == kUndefined) return;
  attrs[csLanguage] = language;
  const int32_t charset = LocaleCharset(static_cast<uint32_t>(language), true);
  const int32_t font = attrs[csFont];
  // The font changes to its variant in the language's charset; where there is none, the font stays
  // and only the language is set.
  if (FontManager && font >= 0 && font < FontManager->FontCount() && FontManager->CharsetOf(font) != charset) {
    const int32_t variant = FontManager->GetCharsetVariant(FontManager->Font(font).FontNumber, charset);
    if (variant >= 0) attrs[csFont] = variant;
  }
}

// When the current attributes hold no language, the one at the start of the selection is used.
int32_t GetCaretLanguage(TDoc& doc) {
  const int32_t language = doc.Edit.CurrentCharAttrs[csLanguage];
  if (language != kUndefined) return language;
  TDocRange bounds;
  doc.Edit.Selection.GetBounds(bounds);
  return GetLanguageAt(doc, bounds.Start.Par, bounds.Start.Char);
}

namespace {

// A range-marker record stands between the characters before and at the index.
bool MarkerAt(const TPar& par, int32_t index) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  int32_t chars = 0;
  // The walk goes on while the count equals the index, because a marker behind "abc" is met with 3
  // characters counted. The first character after it ends the search.
  while (walker.Next(item) && chars <= index) {
    if (item.Kind == TStreamItemKind::Text) {
      chars += item.Length;
    } else if (item.Kind == TStreamItemKind::Record) {
      if (IsMarkerCode(item.Code) && chars == index) return true;
      if (IsCharRecordCode(item.Code)) ++chars;
    }
  }
  return false;
}

}  // namespace

// Makes at most one change, adding a blank or removing some, and reports it so that InsertStream
// can shift its positions. The caret is set even when nothing changes.
TSpacingResult FixSpacingAt(TDoc& doc, const TDocPos& pos) {
  TScopedFlag spacing(doc, dfFixingSpacing);
  TSpacingResult result;
  GetPostActions(doc).Caret = pos;
  TPar* par = doc.ParAt(pos.Par);
  if (!par || pos.Char < 0 || pos.Char > par->CharCount()) return result;
  const TAutoCorrectRuleSet& rules = AutoCorrectRules().RulesFor(GetLanguageAt(doc, pos.Par, pos.Char));
  const TSpacingFix fix = DecideSpacingFix(GetSpacingContext(*par, pos.Char, rules), rules);
  if (fix.AddSpace) {
    // A marker at the place blocks the change, here as in the removal below, where both ends of
    // the range are tested.
    if (MarkerAt(*par, pos.Char)) return result;
    UpdateTypingAttrs(doc, pos, false);
    // Flags of 0 leave out idSmartSpacing, so this insertion does not come back here.
    InsertText(doc, " ", pos, 0);
    result.Added = true;
    return result;
  }
  if (fix.RemoveBefore + fix.RemoveAfter == 0) return result;
  // With position 6 and one blank to remove on each side, the range runs from 5 to 7 and the caret
  // ends at 5.
  const int32_t from = pos.Char - fix.RemoveBefore;
  const int32_t to = pos.Char + fix.RemoveAfter;
  if (MarkerAt(*par, from) || MarkerAt(*par, to)) return result;
  TDocPos start = pos, end = pos;
  start.Char = from;
  end.Char = to;
  DeleteRange(doc, nullptr, start, end, idExactEnd);
  result.RemovedBefore = fix.RemoveBefore;
  result.RemovedAfter = fix.RemoveAfter;
  GetPostActions(doc).Caret = start;
  return result;
}

// The flag is set for the length of the paste, so the edits it makes can tell that a symbol is
// being inserted.
void InsertSymbol(TDoc& doc, const AnsiString& fontName, const WideString& text, int32_t flag) {
  TScopedFlag symbol(doc, dfInsertingSymbol);
  PasteService().PasteSymbol(doc, fontName, text, flag);
}
