// Content of the RTF reader that goes into stories of its own: footnotes and endnotes, headers
// and footers, and the text of shapes, which stays in place as ordinary paragraphs.
#include <algorithm>
#include <memory>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/DocBuilder.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReaderState.h"

namespace {

// Whether a paragraph holds any character besides a paragraph end.
bool HasText(const TPar& par) {
  for (int32_t i = 0; i < par.CharCount(); ++i)
    if (par.CharCodeAt(i) != ccParMark) return true;
  return false;
}

}  // namespace

// Everything of the surrounding text that a note or header must not change: the row under
// definition, the table mode and the story flags. The builder keeps the paragraph being filled
// and the waiting fields.
struct TRtfStoryScope {
  explicit TRtfStoryScope(TRtfReader& reader)
      : Reader(reader), Flatten(reader.FlattenTables), Row(std::make_unique<TTableRowFormat>(reader.RowDef)),
        Cell(reader.CellDef), CellsEnded(reader.CellsEnded), Flags(reader.Flags) {
    reader.StartRowDefinition();
    reader.CellsEnded = 0;
  }
  void Restore() {
    Reader.FlattenTables = Flatten;
    Reader.RowDef = *Row;
    Reader.CellDef = Cell;
    Reader.CellsEnded = CellsEnded;
    Reader.SetBorderTargets(nullptr);
    Reader.Flags =
        static_cast<uint16_t>((Reader.Flags & ~(rfEndnote | rfNoBookmarks)) | (Flags & (rfEndnote | rfNoBookmarks)));
  }

  TRtfReader& Reader;
  bool Flatten;
  // Rows are large: kept off the stack, which nested groups use up.
  std::unique_ptr<TTableRowFormat> Row;
  TTableCell Cell;
  int32_t CellsEnded;
  uint16_t Flags;
};

// The format a note's, header's or footer's first paragraph starts with.
TParFormat TRtfReader::StoryParFormat() const {
  TParFormat format = State.DefaultPar;
  format[psWidowControl] = WidowControl;
  return format;
}

void TRtfReader::ReadNote() {
  if (SecondaryStory || Builder.InStory() || (Flags & rfSkipText)) {
    SkipRest();
    return;
  }
  PushState();
  TRtfStoryScope scope(*this);
  FlattenTables = false;

  // The reference in the text: the automatic number when nothing stands before the note.
  TPar& par = Builder.Par();
  if (par.CharCount() == 0) Builder.AppendSpecial(ccNoteRef);
  TField* reference = Doc->NewField(rtNoteRef);
  const int32_t chars = par.CharCount();
  reference->Automatic = static_cast<uint8_t>(chars > 0 && par.LastCharCode() == ccNoteRef);
  {
    // The start mark goes right before the paragraph's last character.
    int32_t last = -1;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) last = item.Offset + item.Length - 1;
      else if (item.Kind == TStreamItemKind::Record && CharCodeOfRecord(item.Code, item.Value) >= 0) last = item.Offset;
    }
    if (last >= 0) par.InsertRecord(last, rcRangeStart, static_cast<int32_t>(reference->Handle));
    else Builder.MarkStart(*reference);
    Builder.MarkEnd(*reference);
  }

  // The note's text, in a story of its own.
  Builder.OpenStory(StoryParFormat());
  TField* body = Doc->NewField(rtNoteText);
  body->Reference = reference;
  reference->NoteText = body;
  Builder.MarkStart(*body);

  Flags &= static_cast<uint16_t>(~rfEndnote);
  ParseBody();
  // Fields that started in the note and never ended end there, so that no range reaches from
  // one story into another.
  Builder.EndOpenFields();
  Builder.Par().Format.Set(psInTable, 0);
  Builder.AppendSpecial(ccParMark);
  Builder.MarkEnd(*body);
  const bool endnote = (Flags & rfEndnote) != 0;
  body->Endnote = static_cast<uint8_t>(endnote);
  Builder.CloseStory(endnote ? stEndnotes : stFootnotes);

  scope.Restore();
  PopState();
}

void TRtfReader::ReadHeaderFooter(int kind) {
  TSection* section = CurrentSection();
  if (section == nullptr || SecondaryStory || Builder.InStory()) {
    SkipRest();
    return;
  }
  PushState();
  TRtfStoryScope scope(*this);
  FlattenTables = false;
  Flags |= rfNoBookmarks;

  Builder.OpenStory(StoryParFormat());
  TField* container = Doc->NewField(rtHeaderFooter);
  Builder.MarkStart(*container);

  ParseBody();
  Builder.EndOpenFields();
  // The paragraph that the last paragraph end opened holds nothing.
  Builder.DropEmptyLastParagraph();
  const auto& pars = Builder.StoryPars();
  const bool empty = std::none_of(pars.begin(), pars.end(), [](const auto& par) { return HasText(*par); });
  // One header or footer of a kind per section: a second one is dropped.
  if (empty || section->HeaderFooter[kind] != nullptr) {
    Builder.CloseStory(TDocBuilder::kDropStory);
  } else {
    // A table row that ends the text keeps its table: the container closes in a paragraph of
    // its own after it.
    const TPar& end = Builder.Par();
    const int32_t endChars = end.CharCount();
    if (end.Format[psInTable] && endChars > 0 && end.LastCharCode() == ccRowEnd) StartNextParagraph();
    TPar& last = Builder.Par();
    last.Format.Set(psInTable, 0);
    const int32_t chars = last.CharCount();
    if (chars == 0 || !IsParEndCharCode(last.LastCharCode())) Builder.AppendSpecial(ccParMark);
    Builder.MarkEnd(*container);
    section->HeaderFooter[kind] = container;
    Builder.CloseStory(stHeadersFooters);
  }
  scope.Restore();
  PopState();
}

void TRtfReader::ReadShapeInstance() {
  PushState();
  const bool flatten = FlattenTables;
  // Rows are large: kept off the stack, which nested shapes use up.
  const auto row = std::make_unique<TTableRowFormat>(RowDef);
  const int32_t cellsEnded = CellsEnded;
  FlattenTables = true;
  const int32_t inTable = Builder.Par().Format[psInTable];
  const int32_t first = Builder.ParCount();
  ParseBody();
  // Shape text becomes ordinary paragraphs where the shape stands.
  for (int32_t i = first; i < Builder.ParCount(); ++i) Builder.ParAt(i)->Format.Set(psInTable, inTable);
  Builder.Par().Format.Set(psInTable, inTable);
  FlattenTables = flatten;
  RowDef = *row;
  CellsEnded = cellsEnded;
  PopState();
}
