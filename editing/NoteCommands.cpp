/*
 * Inserts footnotes and endnotes and turns existing ones into the other kind. An insertion builds
 * two streams of control records in memory, one for the reference mark in the text and one for the
 * note's own paragraph, and links their fields by pointer. A conversion moves the note paragraphs
 * between the two note stories and records each step as a sub-operation. Paragraph numbers read
 * from a field go stale with every change to the text, so RefreshFieldPositions has to run before
 * Start or End is used again.
 */
#include "editing/NoteCommands.h"

#include <algorithm>
#include <memory>

#include "core/FontManager.h"
#include "core/Memory.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/Deleting.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/FieldMarks.h"
#include "editing/Formatting.h"
#include "editing/TextOperations.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/StyleImporting.h"
#include "editing/UndoHistory.h"

namespace {

// With onlySet, undefined slots are left out, so a second call lays a partial format over the full
// one written before it.
void AppendAttrs(TMemory& stream, const TCharFormat& attrs, bool onlySet) {
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (!onlySet || attrs[slot] != kUndefined) AppendControlRecord(stream, static_cast<uint8_t>(slot), attrs[slot]);
}

// Codes 32 to 127 go in as single bytes, all others as records: "*" (42) is one byte, a dagger
// (8224) an rcWideChar record.
void AppendMarkCharacters(TMemory& stream, const WideString& mark) {
  for (const char16_t ch : mark) {
    if (ch >= 32 && ch <= 127)
      stream.AppendByte(static_cast<uint8_t>(ch));
    else
      AppendControlRecord(stream, rcWideChar, ch);
  }
}

// The mark's characters, or the automatic number. A custom mark picked from a font's symbols
// stands in that font inside a SYMBOL field naming it, so that it keeps its look wherever the
// note's text goes.
void AppendMark(TDoc& doc, TMemory& stream, const WideString& mark, const AnsiString& fontName) {
  if (mark.empty()) {
    AppendControlRecord(stream, rcSpecialChar, ccNoteRef);
    return;
  }
  if (fontName.empty() || !FontManager) {
    AppendMarkCharacters(stream, mark);
    return;
  }
  TField* symbol = doc.NewField(rtField);
  symbol->Kind = fkSymbol;
  // The instruction names the first character only; mark[0] exists because an empty mark has
  // returned above.
  symbol->Text = BuildSymbolInstruction(mark[0], fontName);
  AppendControlRecord(stream, rcRangeStart, static_cast<int32_t>(symbol->Handle));
  // The font is not put back here: both uses in InsertNote write a full attribute set right after
  // the mark, which ends it.
  AppendControlRecord(stream, csFont, FontManager->GetFontIndex(fontName, kUndefined, false));
  AppendMarkCharacters(stream, mark);
  AppendControlRecord(stream, rcRangeEnd, static_cast<int32_t>(symbol->Handle));
}

// The index of the note style of a note story ("Footnote Text" or "Endnote Text"), imported
// when the document lacks it; -1 when no source has it.
int32_t NoteStyle(TDoc& doc, bool endnote) {
  // The style found by name counts only while no style carries the standard id; otherwise
  // ImportStyleById settles the index.
  const int32_t index = doc.Styles().IndexOfName(endnote ? "Endnote Text" : "Footnote Text");
  if (doc.Styles().IndexOfStdId(endnote ? bsEndnoteText : bsFootnoteText) < 0 && index >= 0) return index;
  return ImportStyleById(doc, endnote ? bsEndnoteText : bsFootnoteText);
}

// The note's paragraphs take the note style, their character formatting reset to it.
void StyleNoteParagraphs(TDoc& doc, int32_t first, int32_t last, int32_t style, bool defaultFormat) {
  // A negative style, as NoteStyle gives on failure, leaves the paragraphs as they are.
  if (style < 0 || !doc.ParAt(first) || !doc.ParAt(last)) return;
  TDocRange range;
  MakeDocRange(first, 0, last, doc.ParAt(last)->CharCount(), range);
  const TCompoundFragment none;
  if (defaultFormat) {
    TParFormat format = DefaultParFormat;
    format[psStyle] = style;
    FormatParagraphs(doc, none, &range, format);
  }
  ApplyStyle(doc, none, &range, nullptr, nullptr, true, style);
}

// Accepts either end of a note: the note text itself, or a field whose NoteText link leads to it.
TField* NoteTextOf(TField* note) {
  if (!note) return nullptr;
  return note->Type == rtNoteText ? note : note->NoteText;
}

}  // namespace

void InsertNote(TDoc& doc, const TNoteOptionsRecord& options) {
  const bool endnote = options.Story == 2;
  // 1. The insertion point: the selection's start (the selection goes), else the caret.
  TDocPos at = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    at = bounds.Start;
    DeleteRange(doc, &doc.Edit.Selection, bounds.Start, bounds.End, 0);
  }
  // Read after the deletion, so these are the attributes the document now has at the insertion
  // point.
  TCharFormat attrs;
  GetCharAttrsAt(doc, at, attrs);
  const TCharFormat& markAttrs = doc.NoteRefFormats[endnote ? 1 : 0];

  // 2. The reference mark and the note text, linked both ways.
  TField* reference = doc.NewField(rtNoteRef);
  TField* text = doc.NewField(rtNoteText);
  TField* label = doc.NewField(rtNoteLabel);
  reference->Automatic = options.Mark.empty() ? 1 : 0;
  reference->NoteText = text;
  text->Reference = reference;
  text->Endnote = endnote ? 1 : 0;

  // 3. The reference in the text.
  TMemory mark;
  AppendControlRecord(mark, rcRangeStart, static_cast<int32_t>(reference->Handle));
  // The surrounding attributes come first in full, then the set slots of the mark format over
  // them; the full set after the range returns the following text to its old look.
  AppendAttrs(mark, attrs, false);
  AppendAttrs(mark, markAttrs, true);
  AppendMark(doc, mark, options.Mark, options.FontName);
  AppendControlRecord(mark, rcRangeEnd, static_cast<int32_t>(reference->Handle));
  AppendAttrs(mark, attrs, false);
  {
    // The saved depth lets the flag hold for this one insertion only.
    const int32_t depth = doc.FlagStackDepth();
    doc.PushFlagOn(dfInsertingNoteOrPageField);
    InsertStream(doc, mark.Data(), mark.Size(), at, 0, doc.StoryOfPar(at.Par), idTrailingAttrs);
    doc.PopFlagsTo(depth);
  }

  // 4, 5. The note text at the start of its story.
  const int32_t style = NoteStyle(doc, endnote);
  TCharFormat styleAttrs = DefaultCharAttrs;
  if (const TStyle* s = doc.Styles().At(style)) s->GetFormats(&styleAttrs, nullptr, 0);
  TMemory note;
  // The text range encloses the label range, which holds just the mark. The space and the
  // paragraph mark follow the label but stay inside the text range, so the note owns its whole
  // paragraph.
  AppendControlRecord(note, rcRangeStart, static_cast<int32_t>(text->Handle));
  AppendControlRecord(note, rcRangeStart, static_cast<int32_t>(label->Handle));
  AppendAttrs(note, styleAttrs, false);
  AppendAttrs(note, markAttrs, true);
  AppendMark(doc, note, options.Mark, options.FontName);
  AppendControlRecord(note, rcRangeEnd, static_cast<int32_t>(label->Handle));
  AppendAttrs(note, styleAttrs, false);
  note.AppendByte(' ');
  AppendControlRecord(note, rcSpecialChar, ccParMark);
  AppendControlRecord(note, rcRangeEnd, static_cast<int32_t>(text->Handle));
  note.AppendByte(kPieceEnd);
  const int32_t story = endnote ? stEndnotes : stFootnotes;
  {
    const int32_t depth = doc.FlagStackDepth();
    doc.PushFlagOn(dfInsertNoteMarks);
    doc.PushFlagOn(dfInsertBookmarkMarks);
    // The note goes in at the start of the story wherever its reference stands; SortNotesByAnchor
    // below brings it into order.
    InsertStream(doc, note.Data(), note.Size(), TDocPos{doc.StoryStart(story), 0, 0, 0}, 1, story, idTrailingAttrs);
    doc.PopFlagsTo(depth);
  }
  RefreshFieldPositions(doc);
  SortNotesByAnchor(doc);
  RefreshFieldPositions(doc);

  // 6. The note's paragraphs: default paragraph format and the note style.
  StyleNoteParagraphs(doc, text->Start.Par, text->End.Par, style, true);
  RefreshFieldPositions(doc);

  // 7. The caret after the mark and the space.
  const int32_t markLength = std::max<int32_t>(static_cast<int32_t>(options.Mark.size()), 1);
  doc.Edit.Caret = TDocPos{text->Start.Par, markLength + 1, 0, 0};
  doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

// Each note goes to the opposite story by its own Endnote value, so one list may mix both kinds.
// Each note should be listed once, as duplicates are not filtered out.
void ConvertNotes(TDoc& doc, const std::vector<TField*>& notes) {
  std::vector<TField*> texts;
  for (TField* note : notes)
    if (TField* text = NoteTextOf(note)) texts.push_back(text);
  if (texts.empty()) return;
  RefreshFieldPositions(doc);
  // Each block lands at the head of its new story, so going from last to first keeps the order of
  // the list.
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
    TField& text = **it;
    const bool endnote = text.Endnote != 0;
    const int32_t from = endnote ? stEndnotes : stFootnotes;
    const int32_t to = endnote ? stFootnotes : stEndnotes;
    // The style is that of the destination, hence the negated flag.
    StyleNoteParagraphs(doc, text.Start.Par, text.End.Par, NoteStyle(doc, !endnote), false);
    RefreshFieldPositions(doc);
    const int32_t first = text.Start.Par;
    const int32_t count = text.End.Par - text.Start.Par + 1;
    // The target counts paragraphs as they stand once the block is taken out. If the endnotes
    // start at 20 and the block has 2 paragraphs, they start at 18 after its removal, and 18 is
    // the target.
    const int32_t target = to == stEndnotes ? doc.StoryStart(stEndnotes) - count : doc.StoryStart(stFootnotes);
    // The block may keep its index (the last footnotes before an empty endnote story): only its
    // story changes then, which a move records all the same.
    auto move = std::make_unique<TMoveParsOperation>(doc, first, count, target, 1, static_cast<uint8_t>(from),
                                                     static_cast<uint8_t>(to));
    // Undo() is what carries out the move here; the operation then passes to the undo history,
    // which owns it from there on.
    move->Undo();
    AddSubOperation(doc, std::move(move));
    // The next note's Start and End may have shifted with this move.
    RefreshFieldPositions(doc);
  }
  // One record covers all the converted notes, made after the loop because the loop still reads
  // each note's old Endnote value.
  auto record = std::make_unique<TConvertNotesOperation>(doc, texts);
  record->Undo();
  AddSubOperation(doc, std::move(record));
  SortNotesByAnchor(doc);
  RefreshFieldPositions(doc);
  doc.Edit.Caret = TDocPos{texts.front()->Start.Par, 0, 0, 0};
  doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, 0, doc.Edit.Caret.Par, 0);
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

// Both argument records carry pointers; a null one makes the action do nothing.
void RegisterNoteEditActions() {
  RegisterEditAction<TInsertNoteArgs>([](TDoc& doc, TInsertNoteArgs& a) {
    if (a.Options) InsertNote(doc, *a.Options);
  });
  RegisterEditAction<TConvertNotesArgs>([](TDoc& doc, TConvertNotesArgs& a) {
    if (a.Notes) ConvertNotes(doc, *a.Notes);
  });
}

// The story is judged by the paragraph a note starts in, so field positions must be current.
// Fields are not taken to be in text order, hence the sort by start.
std::vector<TField*> GetNotes(const TDoc& doc, int32_t story) {
  std::vector<TField*> notes;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type == rtNoteText && doc.StoryOfPar(field->Start.Par) == story) notes.push_back(field);
  }
  std::stable_sort(notes.begin(), notes.end(),
                   [](const TField* a, const TField* b) { return ComparePositions(a->Start, b->Start) < 0; });
  return notes;
}
