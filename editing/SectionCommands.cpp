#include "editing/SectionCommands.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Memory.h"
#include "core/Options.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "document/layout/HeaderFooterLayout.h"
#include "document/view/DocView.h"
#include "editing/Deleting.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/Formatting.h"
#include "editing/ImportDocument.h"
#include "editing/Operation.h"
#include "editing/PostEditWork.h"
#include "editing/SectionOperations.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/StyleImporting.h"
#include "editing/UndoHistory.h"

namespace {

// The operation names "format sections", "Header and Footer" and "footnotes/endnotes".
constexpr uint8_t kFormatSectionsOperation = 42;
constexpr uint8_t kHeaderFooterOperation = 51;
constexpr uint8_t kNotesOperation = 60;

void RecordCaret(TDoc& doc) {
  TPostActions& post = GetPostActions(doc);
  post.Selection.Assign(doc.Edit.Selection);
  post.Caret = doc.Edit.Caret;
}

void ClearPostSelection(TDoc& doc) {
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
}

int32_t SectionIndex(const TDoc& doc, const TSection* section) {
  for (int32_t i = 0; i < doc.SectionCount(); ++i)
    if (doc.SectionAt(i) == section) return i;
  return -1;
}

// The section of the edited page (the caret's section when the page is not laid out).
TSection* EditedPageSection(const TDoc& doc) {
  if (doc.PageAt(doc.EditedHeaderFooterPage)) return doc.SectionOfPage(doc.EditedHeaderFooterPage);
  return doc.SectionOfPar(doc.Edit.HeaderFooterSavedCaret.Par);
}

// The slot that holds the edited container, in the section or in one before it; -1 when none.
int32_t EditedSlot(const TDoc& doc, const TSection* section, TSection** owner) {
  const TField* edited = doc.EditedHeaderFooter;
  for (int32_t s = SectionIndex(doc, section); edited && s >= 0; --s) {
    TSection* candidate = doc.SectionAt(s);
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
      if (candidate->HeaderFooter[slot] == edited) {
        if (owner) *owner = candidate;
        return slot;
      }
  }
  return -1;
}

// The container that the nearest section before the section has in the slot.
TField* PreviousContainer(const TDoc& doc, const TSection* section, int slot) {
  for (int32_t s = SectionIndex(doc, section) - 1; s >= 0; --s)
    if (TField* container = doc.SectionAt(s)->HeaderFooter[slot]) return container;
  return nullptr;
}

// The position after the stored content's last paragraph-ending record before its final
// piece end: where a container's end mark goes (before that paragraph end). -1 when none.
int32_t LastParagraphEndOffset(const TMemory& content) {
  int32_t last = -1;
  TStreamWalker walker(content, 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && item.Value == ccParMark) last = item.Offset;
  return last;
}

int32_t PieceEnds(const TMemory& content) {
  int32_t count = 0;
  TStreamWalker walker(content, 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::PieceEnd) ++count;
  return count;
}

// Inserts stored content holding a new container at the start of the header/footer story.
void InsertContainerContent(TDoc& doc, TMemory& content, int32_t breaks) {
  const int32_t depth = doc.FlagStackDepth();
  doc.PushFlagOn(dfInsertNoteMarks);
  const TDocPos at{doc.StoryStart(stHeadersFooters), 0, 0, 0};
  try {
    InsertStream(doc, content.Data(), content.Size(), at, breaks, stHeadersFooters, idTrailingAttrs);
  } catch (...) {
    doc.PopFlagsTo(depth);
    throw;
  }
  doc.PopFlagsTo(depth);
  RefreshFieldPositions(doc);
}

// A new empty container for a slot: its paragraph takes the "Header" or "Footer" style.
TField* NewEmptyContainer(TDoc& doc, int slot) {
  TField* container = doc.NewField(rtHeaderFooter);
  TMemory content;
  AppendControlRecord(content, rcRangeStart, static_cast<int32_t>(container->Handle));
  AppendControlRecord(content, rcSpecialChar, ccParMark);
  AppendControlRecord(content, rcRangeEnd, static_cast<int32_t>(container->Handle));
  content.AppendByte(kPieceEnd);
  InsertContainerContent(doc, content, 1);
  const int32_t par = container->Start.Par;
  if (doc.ParAt(par)) {
    TParFormat format = DefaultParFormat;
    const int32_t style = doc.Styles().IndexOfName(IsHeaderSlot(slot) ? "Header" : "Footer");
    format[psStyle] = style >= 0 ? style : 0;
    TDocRange range;
    MakeDocRange(par, 0, par, doc.ParAt(par)->CharCount(), range);
    const TCompoundFragment none;
    FormatParagraphs(doc, none, &range, format);
    if (style >= 0) ApplyStyle(doc, none, &range, nullptr, nullptr, true, style);
  }
  return container;
}

// The header that the page shows (the section's when the page is not laid out).
TField* PageHeader(const TDoc& doc, int32_t page, const TSection* section) {
  if (const TPage* laid = doc.PageAt(page); laid && laid->HeaderContainer) return laid->HeaderContainer;
  for (int32_t s = SectionIndex(doc, section); s >= 0; --s)
    if (TField* header = doc.SectionAt(s)->HeaderFooter[hfOddHeader]) return header;
  return nullptr;
}

void CaretToContainer(TDoc& doc, const TField& container) {
  doc.Edit.Caret = TDocPos{container.Start.Par, container.Start.Char, 0, 0};
  doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
}

}  // namespace

namespace {

// A section's format with the values the request sets: kUndefined (and break kind 255) keep the
// section's own; column widths come with a request for columns of their own widths.
TSectFormat MergedSectFormat(const TSectFormat& own, const TSectFormat& request) {
  TSectFormat out = own;
  if (request.BreakKind != kUndefined && request.BreakKind != 255) out.BreakKind = request.BreakKind;
  if (request.ColumnCount != kUndefined) out.ColumnCount = request.ColumnCount;
  if (request.EqualWidths != kUndefined) out.EqualWidths = request.EqualWidths;
  if (request.Spacing != kUndefined) out.Spacing = request.Spacing;
  if (request.LineBetween != kUndefined) out.LineBetween = request.LineBetween;
  if (request.EqualWidths == 0 && request.ColumnCount != kUndefined)
    std::copy(std::begin(request.Columns), std::end(request.Columns), std::begin(out.Columns));
  return out;
}

}  // namespace

void SetSectionFormat(TDoc& doc, const TDocRange& range, const TSectFormat& format) {
  const std::vector<TSection*> sections = doc.SectionsInRange(range);
  std::vector<TSectFormat> formats;
  for (const TSection* section : sections) formats.push_back(MergedSectFormat(section->Format, format));
  bool same = true;
  for (size_t i = 0; i < sections.size(); ++i)
    same = same && std::memcmp(&sections[i]->Format, &formats[i], sizeof(TSectFormat)) == 0;
  if (same) return;
  auto record = std::make_unique<TFormatSectOperation>(doc, range, std::move(formats));
  record->Undo();
  AddSubOperation(doc, std::move(record));
  RecordCaret(doc);
}

void ChangeSectionHeaders(TDoc& doc, TSection& section, TField* const slots[kHeaderFooterSlots]) {
  auto record = std::make_unique<TChangeSectHeadersOperation>(doc, section, slots);
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

void ChangeSectionBreak(TDoc& doc, int32_t par, int32_t breakKind) {
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph) return;
  TSection* section = paragraph->GetSectionBreak();
  if (!section) section = doc.SectionOfPar(par);
  if (!section || section->Format.BreakKind == breakKind) return;
  const TPar* last = doc.ParAt(section->LastPar);
  if (last && last->GetSectionBreak() == section) {
    auto record = std::make_unique<TChangeSectBreakOperation>(doc, section->LastPar, breakKind);
    record->Undo();
    AddSubOperation(doc, std::move(record));
  } else {
    // The last section ends without a break character: its format carries the kind.
    TSectFormat format = section->Format;
    format.BreakKind = breakKind;
    TDocRange range;
    MakeDocRange(section->FirstPar, 0, section->FirstPar, 0, range);
    SetSectionFormat(doc, range, format);
  }
  ClearPostSelection(doc);
}

void FormatNotes(TDoc& doc, const TDocRange& sections, const TNoteOptions& footnotes, const TNoteOptions& endnotes,
                 const TCharFormat marks[2]) {
  for (int kind = 0; kind < 2; ++kind) {
    if (marks[kind] == doc.NoteRefFormats[kind]) continue;
    RefreshFieldPositions(doc);
    std::vector<TDocRange> ranges;
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      const TField* field = doc.FieldAt(i);
      const bool reference = field->Type == rtNoteRef && field->NoteText && field->NoteText->Endnote == kind;
      const bool label = field->Type == rtNoteLabel && doc.StoryOfPar(field->Start.Par) == (kind == 0 ? stFootnotes : stEndnotes);
      if (reference || label) ranges.push_back(TDocRange{field->Start, field->End});
    }
    for (const TDocRange& range : ranges) FormatFont(doc, TCompoundFragment(), &range, 0, marks[kind]);
  }
  const std::vector<TSection*> targets = doc.SectionsInRange(sections);
  std::vector<TFormatNotesOperation::TSaved> saved(targets.size(), TFormatNotesOperation::TSaved{footnotes, endnotes});
  auto record = std::make_unique<TFormatNotesOperation>(doc, sections, std::move(saved), marks);
  record->Undo();
  // Whatever the swap changed is now in the record: recorded only when it holds a difference.
  bool changed = false;
  for (size_t i = 0; i < targets.size() && i < record->Saved.size(); ++i)
    changed |= !(record->Saved[i].Footnotes == targets[i]->Footnotes) || !(record->Saved[i].Endnotes == targets[i]->Endnotes);
  for (int kind = 0; kind < 2; ++kind) changed |= !(record->RefFormats[kind] == doc.NoteRefFormats[kind]);
  if (!changed) return;
  AddSubOperation(doc, std::move(record));
  RecordCaret(doc);
}

namespace {

// A section break at the position, unless a section starts there: in the paragraph when the
// position lies inside it, else at the end of the paragraph before, whose mark then goes, so
// that no empty paragraph arises. The break is continuous: the text on either side stays on its
// page (page settings, which cannot change within a page, turn it into a new page afterwards).
void InsertSectionBreakAt(TDoc& doc, TDocPos pos) {
  const TPar* par = doc.ParAt(pos.Par);
  if (!par) return;
  if (pos.Char > 0 && pos.Char >= par->CharCount() - 1) {
    if (pos.Par + 1 > doc.StoryEnd(stMain)) return;
    pos = TDocPos{pos.Par + 1, 0, 0, 0};
  }
  const std::string sectionBreak{'\f', '\0', static_cast<char>(sbContinuous)};
  if (pos.Char > 0) {
    InsertText(doc, TEditText(sectionBreak), pos, 0);
    doc.UpdateSectionBounds();
    return;
  }
  if (pos.Par <= doc.StoryStart(stMain)) return;
  const TPar* previous = doc.ParAt(pos.Par - 1);
  if (!previous || previous->GetSectionBreak()) return;
  InsertText(doc, TEditText(sectionBreak), TDocPos{pos.Par - 1, previous->CharCount() - 1, 0, 0}, 0);
  // The paragraph mark the break replaced stands alone now.
  DeleteRange(doc, nullptr, TDocPos{pos.Par, 0, 0, 0}, TDocPos{pos.Par + 1, 0, 0, 0}, idKeepNoteTexts);
  doc.UpdateSectionBounds();
}

// A range end inside a table goes to its row's edge.
TDocRange AvoidSplittingRows(TDoc& doc, TDocRange range) {
  if (doc.IsTablePar(range.Start.Par)) {
    const TTableMap map(doc, range.Start.Par);
    if (const int32_t row = map.RowOf(range.Start.Par); row >= 0) range.Start = TDocPos{map.Rows[row].First, 0, 0, 0};
  }
  if (doc.IsTablePar(range.End.Par)) {
    const TTableMap map(doc, range.End.Par);
    if (const int32_t row = map.RowOf(range.End.Par); row >= 0) {
      const int32_t end = map.Rows[row].End;
      range.End = TDocPos{end, std::max(doc.ParAt(end)->CharCount() - 1, 0), 0, 0};
    }
  }
  return range;
}

TDocRange WholeMainText(const TDoc& doc) {
  const int32_t last = doc.StoryEnd(stMain);
  return TDocRange{{doc.StoryStart(stMain), 0, 0, 0}, {last, std::max(doc.ParAt(last)->CharCount() - 1, 0), 0, 0}};
}

// The sections of the range get the change.
void ApplyChange(TDoc& doc, const TDocRange& range, const TSectionChange& change) {
  switch (change.Mode) {
    case scPageParams: {
      ChangePageParams(doc, change.Page, range);
      // Page parameters cannot change within a page: continuous breaks around the range start
      // new pages.
      doc.UpdateSectionBounds();
      const std::vector<TSection*> sections = doc.SectionsInRange(range);
      if (sections.empty()) break;
      const int32_t first = SectionIndex(doc, sections.front());
      if (first > 0 && doc.SectionAt(first - 1)->Format.BreakKind == sbContinuous)
        ChangeSectionBreak(doc, doc.SectionAt(first - 1)->LastPar, sbNewPage);
      if (sections.back()->Format.BreakKind == sbContinuous && sections.back() != doc.SectionAt(doc.SectionCount() - 1))
        ChangeSectionBreak(doc, sections.back()->LastPar, sbNewPage);
      break;
    }
    case scSectionFormat: SetSectionFormat(doc, range, change.Format); break;
    case scNoteOptions: FormatNotes(doc, range, change.Footnotes, change.Endnotes, change.NoteMarks); break;
  }
}

}  // namespace

bool ApplyToSections(TDoc& doc, int32_t choice, const TDocRange* given, const TSectionChange& change) {
  doc.BeginSensitiveOperation();
  auto operation =
      std::make_unique<TOperation>(doc, change.Mode == scNoteOptions ? kNotesOperation : kFormatSectionsOperation);
  BeginOperation(doc, operation.get());
  bool changed = false;
  try {
    TCompoundFragment selection;
    selection.Assign(doc.Edit.Selection);
    if (choice == atSelectedText) {
      TCompoundFragment kept;
      for (int32_t r = 0; r < selection.Count(); ++r) kept.Insert(kept.Count(), AvoidSplittingRows(doc, *selection.GetRange(r)));
      kept.Normalize();
      selection.Assign(kept);
      CollapseToSelectionStart(doc);
    }
    std::vector<TDocRange> targets;
    if (given) {
      targets.push_back(*given);
    } else {
      switch (choice) {
        case atThisPointForward: {
          TDocPos caret = doc.Edit.Caret;
          if (doc.IsTablePar(caret.Par)) caret = AvoidSplittingRows(doc, TDocRange{caret, caret}).Start;
          const TSection* section = doc.SectionOfPar(caret.Par);
          if (section && !(caret.Par == section->FirstPar && caret.Char == 0)) {
            InsertSectionBreakAt(doc, caret);
            // A break inside the paragraph leaves the rest of it as the new section's start.
            if (caret.Char > 0) caret = TDocPos{caret.Par + 1, 0, 0, 0};
          }
          TDocRange rest = WholeMainText(doc);
          rest.Start = caret;
          targets.push_back(rest);
          break;
        }
        case atSelectedText:
          // Last range first, so that the breaks inserted leave the earlier ranges in place.
          for (int32_t r = selection.Count() - 1; r >= 0; --r) {
            TDocRange range = *selection.GetRange(r);
            InsertSectionBreakAt(doc, range.End);
            const int32_t parsBefore = doc.ParCount();
            InsertSectionBreakAt(doc, range.Start);
            if (doc.ParCount() > parsBefore) {
              // The start paragraph was split: the range begins the paragraph after the break.
              if (range.End.Par == range.Start.Par) range.End.Char -= range.Start.Char;
              range.End.Par += 1;
              range.Start = TDocPos{range.Start.Par + 1, 0, 0, 0};
            }
            targets.insert(targets.begin(), range);
          }
          break;
        case atThisSection: {
          const TDocPos caret = doc.Edit.Caret;
          targets.push_back(TDocRange{TDocPos{caret.Par, 0, 0, 0}, TDocPos{caret.Par, 0, 0, 0}});
          break;
        }
        case atSelectedSections:
          for (int32_t r = 0; r < selection.Count(); ++r) targets.push_back(*selection.GetRange(r));
          break;
        default: targets.push_back(WholeMainText(doc)); break;
      }
    }
    doc.UpdateSectionBounds();
    for (const TDocRange& range : targets) ApplyChange(doc, range, change);
  } catch (...) {
    EndOperation(doc);
    doc.EndSensitiveOperation();
    throw;
  }
  EndOperation(doc);
  changed = !operation->IsEmpty();
  if (operation->IsEmpty() || doc.IsWindowless()) {
    operation.reset();
    doc.Edit.PostActions.Reset();
  } else {
    RunPostActions(doc);
    CommitOperation(doc, std::move(operation));
  }
  doc.EndSensitiveOperation();
  return changed;
}

void MergeSections(TDoc& doc, TSection& first, TSection& second) {
  if (&first == &second) return;
  auto record = std::make_unique<TAssignSectOperation>(doc, first, second);
  record->Redo();
  AddSubOperation(doc, std::move(record));
  const TSection& earlier = first.FirstPar <= second.FirstPar ? first : second;
  const int32_t lastPar = earlier.LastPar;
  const TPar* last = doc.ParAt(lastPar);
  if (!last || last->GetSectionBreak() != &earlier) return;
  // A paragraph break before the section break, then the break goes: one section remains.
  const TDocPos before{lastPar, last->CharCount() - 1, 0, 0};
  InsertText(doc, std::string(1, '\r'), before, 0);
  DeleteRange(doc, nullptr, TDocPos{lastPar + 1, 0, 0, 0}, TDocPos{lastPar + 1, 1, 0, 0}, idKeepNoteTexts);
  doc.UpdateSectionBounds();
  RecordCaret(doc);
}

bool IsSameAsPrevious(const TDoc& doc) {
  const TSection* section = EditedPageSection(doc);
  TSection* owner = nullptr;
  const int32_t slot = EditedSlot(doc, section, &owner);
  return slot >= 0 && owner != section;
}

namespace {

// A copy of a container's text as a new container (nullptr when it cannot be read back).
TField* CopiedContainer(TDoc& doc, const TField& source) {
  TMemory text;
  TCompoundFragment range;
  range.SetRange(source.Start.Par, source.Start.Char, source.End.Par, source.End.Char);
  if (!RichTextMemory().WriteRichText(doc, range, 0, text)) return nullptr;
  TDoc scratch(true);
  if (!RichTextMemory().ReadRichText(scratch, text)) return nullptr;
  TMemory content;
  bool isText = false;
  ImportDocumentContent(doc, scratch, scratch.StoryCount(stMain), content, isText);
  if (isText || content.Size() == 0) return nullptr;
  const int32_t end = LastParagraphEndOffset(content);
  if (end < 0) return nullptr;
  TField* container = doc.NewField(rtHeaderFooter);
  InsertControlRecord(content, end, rcRangeEnd, static_cast<int32_t>(container->Handle));
  TMemory marked;
  AppendControlRecord(marked, rcRangeStart, static_cast<int32_t>(container->Handle));
  marked.AppendMemory(content);
  InsertContainerContent(doc, marked, PieceEnds(marked));
  return container;
}

}  // namespace

void ToggleSameAsPrevious(TDoc& doc) {
  TField* edited = doc.EditedHeaderFooter;
  TSection* section = EditedPageSection(doc);
  if (!edited || !section) return;
  TSection* owner = nullptr;
  const int slot = EditedSlot(doc, section, &owner);
  if (slot < 0) return;
  TField* slots[kHeaderFooterSlots];
  std::copy(std::begin(section->HeaderFooter), std::end(section->HeaderFooter), slots);
  if (owner == section) {
    // On: the section's own text goes; the previous section's shows.
    TField* previous = PreviousContainer(doc, section, slot);
    if (!previous) return;
    slots[slot] = nullptr;
    ChangeSectionHeaders(doc, *section, slots);
    const int32_t firstPar = edited->Start.Par, lastPar = edited->End.Par;
    const TPar* last = doc.ParAt(lastPar);
    if (last) DeleteRange(doc, nullptr, TDocPos{firstPar, 0, 0, 0}, TDocPos{lastPar, last->CharCount(), 0, 0}, idExactEnd);
    RefreshFieldPositions(doc);
    doc.EditedHeaderFooter = previous;
  } else {
    // Off: a copy of the previous section's text becomes the section's own.
    TField* container = CopiedContainer(doc, *edited);
    if (!container) return;
    slots[slot] = container;
    ChangeSectionHeaders(doc, *section, slots);
    doc.EditedHeaderFooter = container;
  }
  CaretToContainer(doc, *doc.EditedHeaderFooter);
  ClearPostSelection(doc);
}

TField* CreateSectionHeaderFooter(TDoc& doc, TSection& section, int slot, bool copyShown) {
  if (slot < 0 || slot >= kHeaderFooterSlots || section.HeaderFooter[slot]) return nullptr;
  TField* made = nullptr;
  RunSelectionKeepingOperation(doc, kFormatSectionsOperation, [&] {
    ImportHeaderFooterStyles(doc);
    const TField* shown = copyShown ? PreviousContainer(doc, &section, slot) : nullptr;
    made = shown ? CopiedContainer(doc, *shown) : nullptr;
    if (!made) made = NewEmptyContainer(doc, slot);
    TField* slots[kHeaderFooterSlots];
    std::copy(std::begin(section.HeaderFooter), std::end(section.HeaderFooter), slots);
    slots[slot] = made;
    ChangeSectionHeaders(doc, section, slots);
    // The first section holds a container in every slot, so that later sections inherit one.
    doc.UpdateSectionBounds();
    TSection* first = doc.SectionAt(0);
    for (int32_t s = 0; s < doc.SectionCount(); ++s)
      if (doc.SectionAt(s)->Number == 0) first = doc.SectionAt(s);
    if (!first || first == &section) return;
    std::copy(std::begin(first->HeaderFooter), std::end(first->HeaderFooter), slots);
    bool missing = false;
    for (int k = 0; k < kHeaderFooterSlots; ++k)
      if (!slots[k]) {
        slots[k] = NewEmptyContainer(doc, k);
        missing = true;
      }
    if (missing) ChangeSectionHeaders(doc, *first, slots);
  });
  return made;
}

bool DeleteSectionHeaderFooter(TDoc& doc, TSection& section, int slot) {
  if (slot < 0 || slot >= kHeaderFooterSlots || !section.HeaderFooter[slot]) return false;
  return RunSelectionKeepingOperation(doc, kFormatSectionsOperation, [&] {
    TField* container = section.HeaderFooter[slot];
    TField* slots[kHeaderFooterSlots];
    std::copy(std::begin(section.HeaderFooter), std::end(section.HeaderFooter), slots);
    slots[slot] = nullptr;
    ChangeSectionHeaders(doc, section, slots);
    const TDocRange range = GetFieldRange(doc, *container);
    const TPar* last = doc.ParAt(range.End.Par);
    if (last)
      DeleteRange(doc, nullptr, TDocPos{range.Start.Par, 0, 0, 0}, TDocPos{range.End.Par, last->CharCount(), 0, 0},
                  idExactEnd);
    RefreshFieldPositions(doc);
  });
}

void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page) {
  EditingHost().CloseFindWindows(doc);
  doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
  if (!container) container = PageHeader(doc, page, doc.SectionOfPar(doc.Edit.HeaderFooterSavedCaret.Par));
  if (!container) return;
  doc.EditedHeaderFooter = container;
  doc.EditedHeaderFooterPage = std::max(page, 0);
  // The pages up to that one are made first (new containers make them anew): the edited page
  // is otherwise taken for the last page there is.
  if (!doc.PageAt(doc.EditedHeaderFooterPage)) doc.Paginate(doc.PageCount(), doc.EditedHeaderFooterPage + 1);
  RefreshFieldPositions(doc);
  CaretToContainer(doc, *container);
  RelayoutEditedHeaderFooter(doc);
  EditingHost().RestartSpellChecking(doc);
}

void ToggleHeaderFooter(TDoc& doc, int32_t page, TField* container) {
  if (doc.IsEditingHeaderFooter()) {
    doc.EditedHeaderFooter = nullptr;
    const TDocPos caret = doc.Edit.HeaderFooterSavedCaret;
    doc.Edit.Caret = doc.ParAt(caret.Par) ? caret : TDocPos{doc.StoryStart(stMain), 0, 0, 0};
    doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
    EditingHost().RestartSpellChecking(doc);
    return;
  }
  doc.Edit.HeaderFooterSavedCaret = doc.Edit.Caret;
  // The main window shows the pages with the white space between them, in page layout.
  if (doc.PrintPreview)
    EditingHost().RunModeCommand(doc, kModePrintPreview);
  else if (Options().View.HideWhiteSpace)
    EditingHost().RunModeCommand(doc, kModeWhiteSpace);
  if (TDocView* view = FirstView(doc); view && doc.ViewMode() != vmPageLayout) view->SetViewMode(vmPageLayout);
  if (page < 0) {
    // The caret's page, as the layout places the caret now.
    TDocPos caret = doc.Edit.Caret;
    doc.LocatePosition(caret, false);
    page = caret.Page;
  }
  TSection* section = doc.PageAt(page) ? doc.SectionOfPage(page) : doc.SectionOfPar(doc.Edit.Caret.Par);
  if (!section) return;
  // The missing containers of the section, as one operation.
  auto operation = std::make_unique<TOperation>(doc, kHeaderFooterOperation);
  BeginOperation(doc, operation.get());
  bool made = false;
  try {
    TField* slots[kHeaderFooterSlots];
    std::copy(std::begin(section->HeaderFooter), std::end(section->HeaderFooter), slots);
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
      if (slots[slot]) continue;
      if (!made) ImportHeaderFooterStyles(doc);
      slots[slot] = NewEmptyContainer(doc, slot);
      made = true;
    }
    if (made) ChangeSectionHeaders(doc, *section, slots);
  } catch (...) {
    EndOperation(doc);
    throw;
  }
  EndOperation(doc);
  // Importing the header and footer styles laid every paragraph out anew: a window's pages are
  // made anew as well (they would show empty boxes otherwise).
  if (TDocView* view = FirstView(doc); made && view && view->Window()) {
    doc.InvalidatePages();
    doc.RepaintViews();
  }
  if (operation->IsEmpty() || doc.IsWindowless()) {
    operation.reset();
  } else {
    operation->CaretAfter = doc.Edit.HeaderFooterSavedCaret;
    CommitOperation(doc, std::move(operation));
  }
  doc.Edit.Caret = doc.Edit.HeaderFooterSavedCaret;
  EnterHeaderFooter(doc, container ? container : section->HeaderFooter[hfOddHeader], page);
}

void RelayoutHeaderFooterAfterPagination(TDoc& doc) {
  TField* edited = doc.EditedHeaderFooter;
  if (!edited) return;
  TPage* page = doc.PageAt(doc.EditedHeaderFooterPage);
  // A page not laid out yet by a partial run may still come; one gone from a complete layout
  // does not.
  if (!page && !doc.Flag(dfLayoutComplete)) return;
  if (!page || (page->HeaderContainer != edited && page->FooterContainer != edited)) {
    ToggleHeaderFooter(doc, -1, nullptr);
    return;
  }
  RefreshFieldPositions(doc);
  const TDocPos caret = doc.Edit.Caret;
  if (ComparePositions(caret, edited->Start) < 0 || ComparePositions(edited->End, caret) < 0) CaretToContainer(doc, *edited);
  RelayoutEditedHeaderFooter(*page, edited->Start.Par);
}

bool EditProperties(TDoc& doc) {
  if (!EditingDialogs().EditDocProperties(doc)) return false;
  doc.SetFlag(dfPaginationAddedPages, true);
  doc.Edit.SaveIndex = kUndefined;
  doc.SetModified(1);
  return true;
}

namespace {

class TEditingHeaderFooterPagination final : public TEditedHeaderFooterPagination {
public:
  void AfterPagination(TDoc& doc) const override { RelayoutHeaderFooterAfterPagination(doc); }
};

}  // namespace

void RegisterSectionEditActions() {
  static const TEditingHeaderFooterPagination afterPagination;
  RegisterEditedHeaderFooterPagination(&afterPagination);
  RegisterEditAction<TSetSectionFormatArgs>(
      [](TDoc& doc, TSetSectionFormatArgs& a) { SetSectionFormat(doc, a.Range, a.Format); });
  RegisterEditAction<TChangeSectionBreakArgs>(
      [](TDoc& doc, TChangeSectionBreakArgs& a) { ChangeSectionBreak(doc, a.Par, a.BreakKind); });
  RegisterEditAction<TToggleSameAsPreviousArgs>([](TDoc& doc, TToggleSameAsPreviousArgs&) { ToggleSameAsPrevious(doc); });
  RegisterEditAction<TMergeSectionsArgs>([](TDoc& doc, TMergeSectionsArgs& a) {
    if (a.First && a.Second) MergeSections(doc, *a.First, *a.Second);
  });
}
