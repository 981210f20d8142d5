// Content of the RTF reader that goes into stories of its own: footnotes and endnotes, headers
// and footers, and the text of shapes, which stays in place as ordinary paragraphs.
#include <algorithm>
#include <memory>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/LoadState.h"
#include "files/RtfReader.h"

namespace {

// Whether a paragraph holds any character besides a paragraph end.
bool HasText(const TPar& par) {
  for (int32_t i = 0; i < par.CharCount(); ++i)
    if (par.CharCodes.Data()[i] != ccParMark) return true;
  return false;
}

}  // namespace

TPar* TRtfReader::PreviousParagraph() const {
  if (StoryList != nullptr)
    return StoryList->size() >= 2 ? (*StoryList)[StoryList->size() - 2].get() : nullptr;
  const int32_t count = S.Doc.ParCount();
  return count >= 2 ? S.Doc.ParAt(count - 2) : nullptr;
}

int32_t TRtfReader::CurrentParCount() const {
  return StoryList != nullptr ? static_cast<int32_t>(StoryList->size()) : S.Doc.ParCount();
}

// Everything of the surrounding text that a note or header must not change: the paragraph
// list being filled, the current paragraph, the row under definition and the waiting fields.
struct TRtfStoryScope {
  explicit TRtfStoryScope(TRtfReader& reader)
      : R(reader), List(reader.StoryList), Par(reader.Par), Flatten(reader.FlattenTables),
        Row(std::make_unique<TTableRowFormat>(reader.RowDef)), Cell(reader.CellDef), CellsEnded(reader.CellsEnded),
        WaitingCount(reader.Waiting.size()),
        Flags(reader.Flags) {
    reader.StartRowDefinition();
    reader.CellsEnded = 0;
  }
  // Closes the story's last paragraph; fields that started in the story and never ended end
  // there, so that no range reaches from one story into another.
  void CloseStory() {
    while (R.Waiting.size() > WaitingCount) {
      TField* field = R.Waiting.back();
      R.Waiting.pop_back();
      R.Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));
    }
  }
  void Restore() {
    R.StoryList = List;
    R.Par = Par;
    R.FlattenTables = Flatten;
    R.RowDef = *Row;
    R.CellDef = Cell;
    R.CellsEnded = CellsEnded;
    R.SetBorderTargets(nullptr);
    R.Flags = static_cast<uint16_t>((R.Flags & ~(rfEndnote | rfNoBookmarks)) | (Flags & (rfEndnote | rfNoBookmarks)));
  }

  TRtfReader& R;
  std::vector<std::unique_ptr<TPar>>* List;
  TPar* Par;
  bool Flatten;
  // Rows are large: kept off the stack, which nested groups use up.
  std::unique_ptr<TTableRowFormat> Row;
  TTableCell Cell;
  int32_t CellsEnded;
  size_t WaitingCount;
  uint16_t Flags;
};

void TRtfReader::ReadNote() {
  if (D == nullptr || SecondaryStory || StoryList != nullptr || (Flags & rfSkipText)) {
    SkipRest();
    return;
  }
  PushState();
  TRtfStoryScope scope(*this);
  FlattenTables = false;

  // The reference in the text: the automatic number when nothing stands before the note.
  if (Par->CharCount() == 0) Par->AppendRecord(rcSpecialChar, ccNoteRef);
  TField* reference = D->NewField(rtNoteRef);
  const int32_t chars = Par->CharCount();
  reference->Automatic = static_cast<uint8_t>(chars > 0 && Par->CharCodes.Data()[chars - 1] == ccNoteRef);
  {
    // The start mark goes right before the paragraph's last character.
    int32_t last = -1;
    TStreamWalker walker(Par->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) last = item.Offset + item.Length - 1;
      else if (item.Kind == TStreamItemKind::Record && CharCodeOfRecord(item.Code, item.Value) >= 0) last = item.Offset;
    }
    if (last >= 0) Par->InsertRecord(last, rcRangeStart, static_cast<int32_t>(reference->Handle));
    else Par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
    Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
  }

  // The note's text, in a paragraph list of its own.
  std::vector<std::unique_ptr<TPar>> pars;
  StoryList = &pars;
  Par = NewParagraph();
  Par->Format = S.DefaultPar;
  Par->Format[psWidowControl] = WidowControl;
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
    if (Char[slot] != S.DefaultChar[slot]) Par->AppendRecord(static_cast<uint8_t>(slot), Char[slot]);
  TField* body = D->NewField(rtNoteText);
  body->Reference = reference;
  reference->NoteText = body;
  Par->AppendRecord(rcRangeStart, static_cast<int32_t>(body->Handle));

  Flags &= static_cast<uint16_t>(~rfEndnote);
  ParseBody();
  scope.CloseStory();
  Par->Format[psInTable] = 0;
  Par->AppendRecord(rcSpecialChar, ccParMark);
  Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(body->Handle));
  const bool endnote = (Flags & rfEndnote) != 0;
  body->Endnote = static_cast<uint8_t>(endnote);
  auto& story = StoryPars[endnote ? stEndnotes : stFootnotes];
  for (auto& par : pars) story.push_back(std::move(par));

  scope.Restore();
  PopState();
}

void TRtfReader::ReadHeaderFooter(int kind) {
  TSection* section = CurrentSection();
  if (D == nullptr || section == nullptr || SecondaryStory || StoryList != nullptr) {
    SkipRest();
    return;
  }
  PushState();
  TRtfStoryScope scope(*this);
  FlattenTables = false;
  Flags |= rfNoBookmarks;

  std::vector<std::unique_ptr<TPar>> pars;
  StoryList = &pars;
  Par = NewParagraph();
  Par->Format = S.DefaultPar;
  Par->Format[psWidowControl] = WidowControl;
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
    if (Char[slot] != S.DefaultChar[slot]) Par->AppendRecord(static_cast<uint8_t>(slot), Char[slot]);
  TField* container = D->NewField(rtHeaderFooter);
  Par->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));

  ParseBody();
  scope.CloseStory();
  // The paragraph that the last paragraph end opened holds nothing.
  if (pars.size() > 1 && pars.back()->CharCount() == 0) {
    TPar& last = *pars.back();
    TPar& before = *pars[pars.size() - 2];
    // Marks that ended there go to the paragraph before.
    TStreamWalker walker(last.Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcRangeEnd) before.AppendRecord(rcRangeEnd, item.Value);
    pars.pop_back();
  }
  const bool empty = std::none_of(pars.begin(), pars.end(), [](const auto& par) { return HasText(*par); });
  // One header or footer of a kind per section: a second one is dropped.
  if (empty || section->HeaderFooter[kind] != nullptr) {
    // Range objects made inside go with the paragraphs.
    for (const auto& par : pars) {
      TStreamWalker walker(par->Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
        if (auto* field = static_cast<TField*>(
                ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, D)))
          D->DeleteField(field);
      }
    }
  } else {
    Par = pars.back().get();
    Par->Format[psInTable] = 0;
    const int32_t chars = Par->CharCount();
    if (chars == 0 || !IsParEndCharCode(Par->CharCodes.Data()[chars - 1])) Par->AppendRecord(rcSpecialChar, ccParMark);
    Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
    section->HeaderFooter[kind] = container;
    for (auto& par : pars) StoryPars[stHeadersFooters].push_back(std::move(par));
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
  const int32_t inTable = Par->Format[psInTable];
  const int32_t first = CurrentParCount();
  ParseBody();
  // Shape text becomes ordinary paragraphs where the shape stands.
  for (int32_t i = first - 1; i < CurrentParCount(); ++i) {
    TPar* par = StoryList != nullptr ? (*StoryList)[static_cast<size_t>(i)].get() : S.Doc.ParAt(i);
    if (par != nullptr && i >= first) par->Format[psInTable] = inTable;
  }
  Par->Format[psInTable] = inTable;
  FlattenTables = flatten;
  RowDef = *row;
  CellsEnded = cellsEnded;
  PopState();
}
