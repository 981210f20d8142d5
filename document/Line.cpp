/*
 * Answers questions about one formatted line from the paragraph's stream, the line's stored spans
 * and the layout host. Data that few lines need sits in a process-wide table keyed by the line's
 * address: setters reach it through Rare, which makes a record and sets FHasRare, and clearing a
 * value ends in TrimRare, which drops a record that holds nothing. Readers look at the line's own
 * bits first, so a line without a record costs them no lock. The tests for breaks, labels and
 * spacing lean on CodeAt, which gives 0 outside the line.
 */
#include "document/Line.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/LayoutHost.h"
#include "document/LinePool.h"
#include "document/Par.h"
#include "document/ParOwner.h"

// A long document holds tens of thousands of lines.
static_assert(sizeof(void*) != 8 || sizeof(TLine) == 64, "a line is two pointers and twelve 32-bit words");

namespace {

// value x zoom / 100 by the document's rounding (halves up).
int32_t ApplyZoom(int32_t value, int32_t zoom) {
  if (zoom == 100) return value;
  const int64_t product = static_cast<int64_t>(value) * zoom;
  // 15 at zoom 150 gives 2250: quotient 22, remainder 50, so 23. The 64-bit product keeps large
  // values from overflowing.
  return static_cast<int32_t>(product / 100 + (product % 100 >= 50 ? 1 : 0));
}

}  // namespace

TLine::TLine(TPar* par) : Par(par) {
  // The new line is not in the list yet, so back() is its predecessor: one that starts at byte 40
  // and covers 12 bytes makes this one start at byte 52.
  if (par && par->LineCount() > 0) {
    const TLine& last = *par->Lines.back();
    StreamStart = last.StreamStart + last.StreamLength;
    FirstChar = last.FirstChar + last.CharCount;
  }
}

// The records of the lines that have one, by line. Never destroyed: a line may outlive every
// other static object.
struct TLine::TRareTable {
  std::mutex Lock;
  std::unordered_map<const TLine*, TRare> Records;
};

TLine::TRareTable& TLine::RareTable() {
  static TRareTable* table = new TRareTable;
  return *table;
}

void* TLine::operator new(size_t) { return TLinePool::Lines().Allocate(); }

void TLine::operator delete(void* line) noexcept { TLinePool::Lines().Free(line); }

TLine::~TLine() {
  // Raw, not Box: a box on a page set aside reads as nullptr, yet its slot still refers to this
  // line and has to let go of it.
  if (Box.Raw() && Par) LayoutHostOf(*Par).LineFreed(*this);
  // The pool can hand this address out again, and a record left here would then turn up as the new
  // line's own.
  if (FHasRare) {
    TRareTable& table = RareTable();
    std::lock_guard<std::mutex> lock(table.Lock);
    table.Records.erase(this);
  }
}

uint8_t TLine::CodeAt(int32_t i) const {
  if (!Par || i < 0 || i >= CharCount) return 0;
  // Once the paragraph has changed, StreamStart and StreamLength may no longer match the stream,
  // so the character is looked up by its index in the paragraph instead.
  if (Par->BuiltCharCodes() || Par->ChangedSinceLines.Any()) return Par->CharCodeAt(FirstChar + i);
  // The stream is as the lines were built for: the last character is read backwards from the
  // line's end, the others forwards from its start.
  if (i == CharCount - 1) return Par->CharCodeBefore(StreamStart + StreamLength);
  return Par->CharCodeAt(FirstChar + i, StreamStart, FirstChar);
}

// The codes are stored per tab, not per character, so the number of tabs before i is the index. In
// "a, tab, b, tab" character 3 has one tab before it and takes tabCodes[1]. No count is kept, so
// SetTabCodes must have supplied a code for every tab up to i.
uint8_t TLine::TabCodeAt(int32_t i) const {
  const uint8_t* tabCodes = TabCodes();
  if (!tabCodes || CodeAt(i) != ccTab) return 0;
  const uint8_t* codes = Par->CharCodes().Data() + FirstChar;
  const int32_t before = static_cast<int32_t>(std::count(codes, codes + i, uint8_t{ccTab}));
  return tabCodes[static_cast<size_t>(before)];
}

TLine::TRare& TLine::RareRecord() const {
  TRareTable& table = RareTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  // The reference outlives the lock: inserting or erasing other records does not move this one in
  // an unordered_map. The lookup is not tested, so FHasRare must be set.
  return table.Records.find(this)->second;
}

TLine::TRare& TLine::Rare() {
  if (FHasRare) return RareRecord();
  TRareTable& table = RareTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  TRare& rare = table.Records[this];
  // Set only after the insertion, so that a failed allocation leaves the flag clear.
  FHasRare = true;
  return rare;
}

// May erase the record, so a TRare reference obtained earlier must not be used after this call.
void TLine::TrimRare() {
  if (!FHasRare) return;
  TRareTable& table = RareTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  const auto found = table.Records.find(this);
  const TRare& rare = found->second;
  // The fine ascent is judged by FFineRest, because any number in the record's FineAscent, 0
  // included, may be a real value.
  if (!rare.LastFootnoteRef && !rare.LastEndnoteRef && !rare.ScreenWidths && !rare.TabCodes && !rare.KeptPositions &&
      rare.TextAscent == kSameAsAscent && FFineRest != kFineRestKept) {
    table.Records.erase(found);
    FHasRare = false;
  }
}

void TLine::SetLastNoteRefs(TField* footnote, TField* endnote) {
  // With nothing to store and nothing to clear, no record is made just to be trimmed again.
  if (!footnote && !endnote && !FHasRare) return;
  TRare& rare = Rare();
  rare.LastFootnoteRef = footnote;
  rare.LastEndnoteRef = endnote;
  TrimRare();
}

// Makes a record even when the list is empty, since the caller gets a reference to fill. If it
// stays empty, the record remains until a later TrimRare.
std::unique_ptr<TLineScreenWidths>& TLine::ScreenWidthsList() { return Rare().ScreenWidths; }

void TLine::DropScreenWidths() {
  if (!FHasRare) return;
  RareRecord().ScreenWidths.reset();
  TrimRare();
}

void TLine::SetTabCodes(const uint8_t* codes, size_t count) {
  if (count == 0) {
    if (!FHasRare) return;
    RareRecord().TabCodes.reset();
    TrimRare();
    return;
  }
  TRare& rare = Rare();
  rare.TabCodes = std::make_unique<uint8_t[]>(count);
  std::copy(codes, codes + count, rare.TabCodes.get());
}

// The reference holds until the next KeepPositions or the line's end; the kept vector itself stops
// TrimRare from dropping the record.
std::vector<int32_t>& TLine::KeepPositions(std::vector<int32_t> positions) {
  TRare& rare = Rare();
  rare.KeptPositions = std::make_unique<std::vector<int32_t>>(std::move(positions));
  return *rare.KeptPositions;
}

void TLine::SetIndexInBox(int32_t index) {
  // Checked before the assignment, because a larger index would not fit the 29-bit signed field; a
  // refused index leaves the old one in place.
  if (index < 0 || index > kMaxIndexInBox) throw std::length_error("a layout box cannot hold that many lines");
  IndexInBox = index;
}

void TLine::SetIndex(int32_t index) {
  if (index < 0 || index > kMaxIndex) throw std::length_error("a paragraph cannot hold that many lines");
  Index = index;
}

int32_t TLine::FineAscent() const {
  if (FFineRest == kFineRestKept) return RareRecord().FineAscent;
  return static_cast<int32_t>(static_cast<int64_t>(Ascent) * 8 + FFineRest);
}

// Four signed bits hold -8 to 7, and -8 is the marker, so rests from -7 to 7 stay in the line.
// With Ascent 12, a fine ascent of 93 is stored as -3 and read back as 96 - 3; 110 leaves a rest
// of 14 and goes to the record.
void TLine::SetFineAscent(int32_t fineAscent) {
  const int64_t rest = static_cast<int64_t>(fineAscent) - static_cast<int64_t>(Ascent) * 8;
  if (rest > kFineRestKept && rest <= 7) {
    // Read before FFineRest is overwritten; the record can be trimmed only once the marker is
    // gone.
    const bool wasKept = FFineRest == kFineRestKept;
    FFineRest = static_cast<int32_t>(rest);
    if (wasKept) TrimRare();
    return;
  }
  Rare().FineAscent = fineAscent;
  FFineRest = kFineRestKept;
}

int32_t TLine::TextAscent() const {
  if (FHasRare) {
    const int32_t kept = RareRecord().TextAscent;
    if (kept != kSameAsAscent) return kept;
  }
  return Ascent;
}

// An equal value is not stored, so such a line follows Ascent if that changes later, while a
// stored value stays as it is.
void TLine::SetTextAscent(int32_t textAscent) {
  if (textAscent != Ascent) {
    Rare().TextAscent = textAscent;
    return;
  }
  if (!FHasRare) return;
  RareRecord().TextAscent = kSameAsAscent;
  TrimRare();
}

bool TLine::IsLastLine() const { return Par && Index == Par->LineCount() - 1; }

int32_t TLine::SpaceBefore() const {
  if (!Par) return 0;
  const TPar& par = *Par;
  // A list label's line has no space of its own: it is painted where the line it labels stands.
  if (par.Flags & pfListLabel) return 0;
  if (CharCount > 0) {
    const uint8_t c = CodeAt(0);
    if (c == ccSectionBreak || c == ccColumnBreak || c == ccPageBreak) return 0;
  }
  // The paragraph's space goes to its first line, or to the second when the first is just a column
  // or page break. That break line itself has already returned 0 above.
  bool first = Index == 0;
  if (Index == 1 && par.LineCount() > 0) {
    const TLine& line0 = *par.Lines[0];
    first = line0.CharCount == 1 && (line0.CodeAt(0) == ccColumnBreak || line0.CodeAt(0) == ccPageBreak);
  }
  return first ? LayoutHostOf(par).TwipsToDev(par.SpaceBefore) : 0;
}

int32_t TLine::ViewHeight() const {
  if (!Par) return std::max(Height, 1);
  const TLayoutHost& host = LayoutHostOf(*Par);
  const int32_t zoom = host.ZoomPercent();
  int32_t height = ApplyZoom(Height, zoom);
  int32_t nextTop = 0;
  // Both tops as painting places them, so that a band over the view height meets the next
  // line's band without a gap at any zoom.
  if (host.NextLineTopInBox(*this, nextTop))
    height = std::max(height, host.TwipsToView(nextTop) - host.TwipsToView(Top));
  // A line of zero height still gets one unit.
  return std::max(height, 1);
}

bool TLine::HasListLabel() const {
  if (!Par || !Par->ListLabel() || Par->ListLabel()->CharCount() < 1) return false;
  if (Index != 0 && !OnlyBreaksBefore()) return false;
  if (CharCount == 1 && (CodeAt(0) == ccColumnBreak || CodeAt(0) == ccPageBreak)) return false;
  return true;
}

bool TLine::EndsWithBreak() const {
  const uint8_t code = CodeAt(CharCount - 1);
  return code == ccColumnBreak || code == ccLineBreak || code == ccPageBreak;
}

bool TLine::EndsPage() const {
  const uint8_t code = CodeAt(CharCount - 1);
  if (code == ccColumnBreak || code == ccPageBreak) return true;
  if (code != ccSectionBreak || !Par) return false;
  // The section break is the line's last character: its record is the last character record.
  const int32_t offset = Par->CharToOffset(FirstChar + CharCount - 1);
  const uint8_t* data = Par->Stream.Data();
  // The whole record must lie inside the stream and begin with its zero byte before its value is
  // read.
  if (offset < 0 || offset + kRecordSize > Par->Stream.Size() || data[offset] != 0) return false;
  return LayoutHostOf(*Par).SectionBreakStartsPage(static_cast<uint32_t>(RecordValueAt(data + offset)));
}

bool TLine::IsLoneBreak() const { return CharCount == 1 && EndsPage(); }

// True for the first line, which has nothing before it. The bound keeps reads inside the paragraph
// should FirstChar lie beyond its character count.
bool TLine::OnlyBreaksBefore() const {
  if (!Par) return false;
  const int32_t end = std::min(FirstChar, Par->CharCount());
  for (int32_t i = 0; i < end; ++i) {
    const uint8_t code = Par->CharCodeAt(i);
    if (code != ccColumnBreak && code != ccPageBreak) return false;
  }
  return true;
}

bool TLine::HoldsSelectedObject() const {
  if (!Par) return false;
  int32_t par = 0, ch = 0;
  if (!LayoutHostOf(*Par).SelectedObject(par, ch)) return false;
  return par == Par->Index && ch >= FirstChar && ch < FirstChar + CharCount;
}

bool TLine::GetSelectionRanges(int32_t& first, int32_t& last) const {
  first = last = -1;
  if (!Par) return false;
  const TCompoundFragment* selection = LayoutHostOf(*Par).Selection();
  if (!selection) return false;
  TDocPos start, end;
  MakeDocPos(Par->Index, FirstChar, start);
  MakeDocPos(Par->Index, FirstChar + CharCount, end);
  // The ranges lie apart in order, so their ends ascend too: bisect for the first range that
  // ends after the line's start, then take every range that starts before the line's end.
  int32_t low = 0, high = selection->Count();
  // With ranges 0-5, 8-12 and 20-25 and a line covering 10 to 20, the search stops at index 1. The
  // scan takes 8-12 and breaks at 20, as a range that starts at the line's end shares nothing with
  // it.
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (ComparePositions(selection->GetRange(middle)->End, start) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  for (int32_t i = low; i < selection->Count(); ++i) {
    const TDocRange& range = *selection->GetRange(i);
    if (ComparePositions(range.Start, end) >= 0) break;
    // Skipped ranges do not set first or last, but one may still lie between them.
    if (ComparePositions(range.Start, range.End) >= 0) continue;  // a caret among the ranges
    if (first < 0) first = i;
    last = i;
  }
  return first >= 0;
}

bool TLine::FittedObjectOnPage(const TBox* box) const {
  if (!HasFittedObject || !Par) return false;
  const TLayoutHost& host = LayoutHostOf(*Par);
  return host.StoryOfPar(Par->Index) == 0 && Par->Format[psInTable] == 0 && host.BoxInSingleColumnSection(box);
}

void TLine::CollectNoteRanges(bool endnotes, TCompoundFragment& fragment) const {
  if (!Par) return;
  const uint8_t* data = Par->Stream.Data();
  const int32_t end = std::min(StreamStart + StreamLength, Par->Stream.Size());
  int32_t at = std::max(StreamStart, 0);
  while (at < end) {
    // A nonzero byte is passed singly; a zero byte opens a record, which is stepped over whole so
    // that its value bytes are not taken for characters or further records.
    if (data[at] != 0) {
      ++at;
      continue;
    }
    if (at + kRecordSize > end) break;
    if (data[at + 1] == rcRangeStart) {
      const TField* reference = FieldFromHandle(static_cast<uint32_t>(RecordValueAt(data + at)));
      const TField* note = reference && reference->Type == rtNoteRef ? reference->NoteText : nullptr;
      if (note && (note->Endnote != 0) == endnotes) {
        TDocRange range{note->Start, note->End};
        TDocRange* lastRange = fragment.Count() > 0 ? fragment.LastRange() : nullptr;
        // Notes at 10-20 and 20-35 become one range 10-35. Only the fragment's last range is
        // compared.
        if (lastRange && SamePosition(lastRange->End, range.Start))
          lastRange->End = range.End;
        else
          fragment.Insert(fragment.Count(), range);
      }
    }
    at += kRecordSize;
  }
}

// Looks no further than this paragraph, and leaves top untouched when it returns false. A box on a
// page set aside counts as none.
bool NextParLineTopInBox(const TLine& line, int32_t& top) {
  const TPar* par = line.Par;
  if (!par || !line.Box || line.Index + 1 >= par->LineCount()) return false;
  const TLine& next = *par->Lines[static_cast<size_t>(line.Index + 1)];
  if (next.Box != line.Box) return false;
  top = next.Top;
  return true;
}
