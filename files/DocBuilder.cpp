/*
 * Builds a document piece by piece: text, records, fields, table rows and pictures go to the end
 * of the current paragraph, FPar. Main text goes straight into the document, while OpenStory
 * stacks a frame whose paragraphs stay apart until CloseStory stores or discards them. Paragraph
 * format changes gather in a copy that is written before the paragraph is read or left; a change
 * of character format becomes a record at once. Open fields wait in FWaiting until closed. Finish
 * comes last: it places the stored stories, updates the range positions and checks each stream.
 */
#include "files/DocBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/BuiltinNames.h"
#include "core/CharClasses.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Services.h"
#include "document/TableRow.h"
#include "files/LoadFixups.h"
#include "platform/CodePage.h"

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

// Whether a paragraph starts with the start mark of field, before any character.
bool ParStartsWithField(const TPar& par, const TField& field) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) return false;
    if (item.Kind != TStreamItemKind::Record) continue;
    if (item.Code == rcRangeStart && static_cast<uint32_t>(item.Value) == field.Handle) return true;
    // A record that stands for a character ends the search; records that give a negative code are
    // passed over.
    if (CharCodeOfRecord(item.Code, item.Value) >= 0) return false;
  }
  return false;
}

}  // namespace

TDocBuilder::TDocBuilder(TDoc& doc, const TCharFormat& defaultChar)
    : FDoc(doc), FDefaultChar(defaultChar), FChar(defaultChar) {
  FPar = doc.StoryCount(stMain) > 0 ? doc.ParAt(0) : doc.AppendPar(stMain, DefaultParFormat);
}

TDocBuilder::~TDocBuilder() = default;

// ---- paragraphs

TPar* TDocBuilder::NewParagraph() {
  if (!FStories.empty()) {
    auto& pars = FStories.back().Pars;
    pars.push_back(std::make_unique<TPar>(&FDoc));
    return pars.back().get();
  }
  return FDoc.AppendPar(stMain, DefaultParFormat);
}

// A new stream is taken to start in FDefaultChar, so only the slots that differ from it need a
// record.
void TDocBuilder::RestateChar() {
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
    if (FChar[slot] != FDefaultChar[slot]) FPar->AppendRecord(static_cast<uint8_t>(slot), FChar[slot]);
}

TParFormat& TDocBuilder::PendingParFormat() {
  if (!FParFormatPending) {
    FPendingBase = FPar->Format;
    FPendingFormat = FPendingBase;
    // The address tells later whether Format was assigned meanwhile, as EndCell does directly; the
    // next call then rebases the copy.
    FPendingBaseStored = &FPar->Format.Get();
    FParFormatPending = true;
  } else if (&FPar->Format.Get() != FPendingBaseStored) {
    RebasePendingParFormat();
  }
  return FPendingFormat;
}

// Merges a direct change of the paragraph into the pending copy: a slot the copy has not changed
// takes the stored value, a changed one wins. If the base is 0 in two slots, the copy set the
// first to 5 and EndCell stored 1 in psInTable, the copy ends with 5 and 1.
void TDocBuilder::RebasePendingParFormat() const {
  const TParFormat& stored = FPar->Format;
  for (int slot = 0; slot < kParSlotCount; ++slot)
    if (FPendingFormat[slot] == FPendingBase[slot]) FPendingFormat[slot] = stored[slot];
  FPendingBase = stored;
  FPendingBaseStored = &stored;
}

void TDocBuilder::CommitParFormat() const {
  if (!FParFormatPending) return;
  // The copy stays pending: a change that reads the paragraph half way may go on changing it.
  RebasePendingParFormat();
  if (FPendingFormat == FPendingBase) return;
  FPar->Format = FPendingFormat;
  FPendingBase = FPendingFormat;
  FPendingBaseStored = &FPar->Format.Get();
}

// Must run while FPar is still the paragraph the changes were meant for; otherwise they would be
// written to the next one.
void TDocBuilder::EndPendingParFormat() {
  CommitParFormat();
  FParFormatPending = false;
}

void TDocBuilder::StartParagraph(const TParFormat& format, bool restateChar) {
  EndPendingParFormat();
  TPar* next = NewParagraph();
  // Most often the format is the ended paragraph's own stored copy (which never changes): the
  // next paragraph shares it without a look-up.
  if (FPar != nullptr && &format == &FPar->Format.Get()) next->Format = FPar->Format;
  else next->Format = format;
  FPar = next;
  if (restateChar) RestateChar();
}

int32_t TDocBuilder::ParCount() const {
  return FStories.empty() ? FDoc.StoryCount(stMain) : static_cast<int32_t>(FStories.back().Pars.size());
}

TPar* TDocBuilder::ParAt(int32_t index) const {
  if (index < 0 || index >= ParCount()) return nullptr;
  // Pending changes are written first, so that the caller sees the paragraph's current format;
  // this const method can do so because CommitParFormat is const too.
  CommitParFormat();
  return FStories.empty() ? FDoc.ParAt(index) : FStories.back().Pars[static_cast<size_t>(index)].get();
}

TPar* TDocBuilder::PreviousParagraph() const { return ParAt(ParCount() - 2); }

// ---- the character format in force

void TDocBuilder::SetChar(int slot, int32_t value) {
  // A value already in force adds no record; FChar and the stream must change together for that
  // test to hold.
  if (slot < 0 || slot >= kCharSlotCount || FChar[slot] == value) return;
  FChar[slot] = value;
  FPar->AppendRecord(static_cast<uint8_t>(slot), value);
}

void TDocBuilder::RestoreChar(const TCharFormat& saved) {
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot) SetChar(slot, saved[slot]);
}

// ---- text and records

void TDocBuilder::AppendText(std::string_view bytes) {
  if (!bytes.empty()) FPar->AppendText(bytes);
}

void TDocBuilder::AppendMultiByteText(int32_t codePage, std::string_view text) {
  std::string bytes;
  // A two-byte character may be split between calls. With code page 932, a first call ending in
  // 0x82 keeps that byte; a second starting with 0xA0 joins it and yields U+3042. The paragraph
  // and stream size must be unchanged, or the byte is dropped, since something else now stands
  // between the halves.
  if (FPendingLeadPar == FPar && FPar->Stream.Size() == FPendingLeadOffset) bytes.push_back(FPendingLead);
  FPendingLeadPar = nullptr;
  bytes.append(text);
  size_t whole = 0;
  while (whole < bytes.size()) {
    if (!IsDbcsLeadByte(codePage, static_cast<uint8_t>(bytes[whole]))) ++whole;
    else if (whole + 1 < bytes.size()) whole += 2;
    else break;
  }
  const std::u16string wide = CodePageToWide(codePage, std::string_view(bytes.data(), whole));
  std::string plain;
  auto flush = [&] {
    // Gathered ASCII must be written before a record follows, or the order of the text would
    // change.
    if (!plain.empty()) FPar->AppendText(plain);
    plain.clear();
  };
  for (const char16_t unit : wide) {
    if (unit >= 32 && unit < 128) {
      plain.push_back(static_cast<char>(unit));
      continue;
    }
    flush();
    if (unit == 9) AppendSpecial(ccTab);
    else if (unit >= 32) AppendWide(unit);
  }
  flush();
  if (whole < bytes.size()) {
    FPendingLead = bytes.back();
    FPendingLeadPar = FPar;
    FPendingLeadOffset = FPar->Stream.Size();
  }
}

void TDocBuilder::AppendWide(char16_t unit) {
  const uint8_t kind = CharToSpecialCode(unit);
  if (kind != 255) FPar->AppendRecord(rcSpecialChar, kind);
  else FPar->AppendRecord(rcWideChar, unit);
}

const std::unordered_map<char16_t, uint8_t>& TDocBuilder::BytesOfCodePage(int32_t codePage) {
  auto found = FCodePageBytes.find(codePage);
  if (found != FCodePageBytes.end()) return found->second;
  auto& bytes = FCodePageBytes[codePage];
  // An invalid code page gets an empty map, which is kept as well, so its characters from 0x80 up
  // become wide records.
  if (IsValidCodePage(codePage)) {
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::u16string wide = CodePageToWide(codePage, byte);
      // Keeps only bytes that convert to one character and back to themselves. Lead bytes,
      // undefined bytes and one-way mappings drop out, so a stored byte gives back the same
      // character.
      if (wide.size() == 1 && wide[0] != kReplacementChar && WideToCodePage(codePage, wide) == byte)
        bytes.emplace(wide[0], static_cast<uint8_t>(b));
    }
  }
  return bytes;
}

void TDocBuilder::AppendChar(char32_t ch) {
  if (ch < 32) return;
  if (ch < 0x80) {
    const char byte = static_cast<char>(ch);
    FPar->AppendText(std::string_view(&byte, 1));
    return;
  }
  if (ch <= 0xFFFF) {
    // The byte depends on the font in force, so the font must be set before the text: U+00E9 is
    // byte 0xE9 under code page 1252, but a wide record where the page lacks it.
    const auto& bytes = BytesOfCodePage(FontCodePage(FChar[csFont]));
    const auto found = bytes.find(static_cast<char16_t>(ch));
    if (found != bytes.end()) {
      const char byte = static_cast<char>(found->second);
      FPar->AppendText(std::string_view(&byte, 1));
    } else {
      FPar->AppendRecord(rcWideChar, static_cast<int32_t>(ch));
    }
    return;
  }
  // Splits a character above 0xFFFF into a surrogate pair: for U+1F600 the rest is 0xF600, giving
  // 0xD83D and 0xDE00.
  FPar->AppendRecord(rcWideChar, static_cast<int32_t>(0xD800 + ((ch - 0x10000) >> 10)));
  FPar->AppendRecord(rcWideChar, static_cast<int32_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
}

void TDocBuilder::AppendSpecial(uint8_t kind) { FPar->AppendRecord(rcSpecialChar, kind); }

void TDocBuilder::AppendRecord(uint8_t code, int32_t value) { FPar->AppendRecord(code, value); }

// ---- table rows and sections

void TDocBuilder::EndCell() {
  // Set on the paragraph itself, not the pending copy; RebasePendingParFormat carries it over.
  FPar->Format.Set(psInTable, 1);
  FPar->AppendRecord(rcCellEnd, 0);
}

TTableRow* TDocBuilder::EndRow(const TTableRowFormat& format) {
  TTableRow* row = FDoc.NewTableRow();
  static_cast<TTableRowFormat&>(*row) = format;
  row->PrevRow = nullptr;
  row->NextRow = nullptr;
  FPar->Format.Set(psInTable, 1);
  FPar->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  return row;
}

void TDocBuilder::EndSection() {
  TSection* section = FDoc.SectionAt(FDoc.SectionCount() - 1);
  if (section == nullptr) return;
  FPar->AppendRecord(rcSectionBreak, static_cast<int32_t>(section->Handle));
  FDoc.AddSection(-1, section);
}

// ---- stories

void TDocBuilder::OpenStory(const TParFormat& format) {
  EndPendingParFormat();
  TStoryFrame frame;
  frame.Outer = FPar;
  // Remembers how many fields were open outside, so that EndOpenFields, called inside the story,
  // leaves those alone.
  frame.WaitingBase = FWaiting.size();
  FStories.push_back(std::move(frame));
  FPar = nullptr;
  StartParagraph(format);
}

const std::vector<std::unique_ptr<TPar>>& TDocBuilder::StoryPars() const {
  CommitParFormat();
  return FStories.back().Pars;
}

void TDocBuilder::DropEmptyLastParagraph() {
  EndPendingParFormat();
  if (FStories.empty()) return;
  auto& pars = FStories.back().Pars;
  // A story keeps at least one paragraph. One without characters can still hold records, so the
  // range ends among them move to the paragraph before; otherwise their fields would lose their
  // end.
  if (pars.size() < 2 || pars.back()->CharCount() != 0) return;
  TPar& before = *pars[pars.size() - 2];
  TStreamWalker walker(pars.back()->Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcRangeEnd) before.AppendRecord(rcRangeEnd, item.Value);
  // The paragraph is about to be destroyed, and a later one could get the same address.
  if (FPendingLeadPar == pars.back().get()) FPendingLeadPar = nullptr;
  pars.pop_back();
  FPar = &before;
}

void TDocBuilder::CloseStory(int32_t story) {
  EndPendingParFormat();
  if (FStories.empty()) return;
  // Runs while the frame is still stacked: its WaitingBase and FPar decide which fields end and
  // where.
  EndOpenFields();
  TStoryFrame frame = std::move(FStories.back());
  FStories.pop_back();
  FPar = frame.Outer;
  // Stories from stFootnotes to stHeadersFooters are kept for PlaceStories. Any other story, or
  // one closed after the placing, is discarded together with its fields.
  if (story >= stFootnotes && story <= stHeadersFooters && !FStoriesPlaced) {
    for (auto& par : frame.Pars) FStoryPars[story].push_back(std::move(par));
    return;
  }
  // Range objects made inside go with the paragraphs.
  for (const auto& par : frame.Pars) {
    if (FPendingLeadPar == par.get()) FPendingLeadPar = nullptr;
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
      if (auto* field = static_cast<TField*>(
              ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &FDoc)))
        FDoc.DeleteField(field);
    }
  }
}

// ---- range objects

TField* TDocBuilder::OpenFieldFromInstruction(const AnsiString& source, int kind) {
  // Bytes from 'a' up count as letters, including those above 127, so a word with accented letters
  // stays whole.
  const auto isLetter = [](uint8_t c) { return (c >= 'A' && c <= 'Z') || c >= 'a'; };
  AnsiString instruction;
  instruction.reserve(source.size());
  for (const char c : source)
    if (static_cast<uint8_t>(c) >= 32) instruction.push_back(c);
  while (!instruction.empty() && static_cast<uint8_t>(instruction.back()) <= 32) instruction.pop_back();
  size_t first = 0;
  while (first < instruction.size() && static_cast<uint8_t>(instruction[first]) <= 32) ++first;
  instruction.erase(0, first);
  if (instruction.empty()) return nullptr;
  // A kind of 255 asks for the kind to be found from the first word.
  if (kind == 255) kind = FieldKindFromName(std::string_view(instruction).substr(0, instruction.find(' ')));
  if (kind < 0 || kind >= static_cast<int>(FieldKindNames.size())) return nullptr;
  const std::string_view name = FieldKindNames[static_cast<size_t>(kind)];
  if (name != "?") {
    size_t letters = 0;
    while (letters < instruction.size() && isLetter(static_cast<uint8_t>(instruction[letters]))) ++letters;
    instruction.replace(0, letters, name);
  }
  // Only the word after "\*" is a switch word: arguments (addresses, names, text) stay as written.
  bool quoted = false;
  for (size_t i = 0; i < instruction.size(); ++i) {
    const char c = instruction[i];
    if (c == '"') quoted = !quoted;
    if (quoted || c != '\\' || i + 1 >= instruction.size() || instruction[i + 1] != '*') continue;
    size_t start = i + 2;
    while (start < instruction.size() && instruction[start] == ' ') ++start;
    size_t end = start;
    while (end < instruction.size() && isLetter(static_cast<uint8_t>(instruction[end]))) ++end;
    if (end == start) continue;
    const std::string_view english = EnglishFieldSwitch(std::string_view(instruction).substr(start, end - start));
    // The text may change length here; i still stands on the backslash and the size is read anew,
    // so the scan goes on from there.
    if (!english.empty()) instruction.replace(start, end - start, english);
  }
  // Opened only after the checks, so a null return leaves no field or mark behind.
  TField* field = OpenField(rtField);
  field->Kind = static_cast<uint8_t>(kind);
  field->Text = instruction;
  return field;
}

TField* TDocBuilder::OpenField(uint8_t type) {
  TField* field = FDoc.NewField(type);
  FWaiting.push_back(field);
  MarkStart(*field);
  return field;
}

void TDocBuilder::CloseField(TField& field, bool parStartCounts) {
  FWaiting.erase(std::remove(FWaiting.begin(), FWaiting.end(), &field), FWaiting.end());
  // A range never ends before it starts: when its start stands in the current paragraph, so
  // does its end.
  const bool startsHere = FindObjectRecord(*FPar, rcRangeStart, field.Handle) >= 0;
  TPar* previous = PreviousParagraph();
  // In a paragraph without characters the end goes to the previous one, so the range does not
  // reach into a paragraph where it covers nothing.
  if (FPar->CharCount() > 0 || previous == nullptr || startsHere || (parStartCounts && ParStartsWithField(*FPar, field)))
    MarkEnd(field);
  else
    previous->AppendRecord(rcRangeEnd, static_cast<int32_t>(field.Handle));
}

void TDocBuilder::DropField(TField& field, TPar& startPar) {
  FWaiting.erase(std::remove(FWaiting.begin(), FWaiting.end(), &field), FWaiting.end());
  const int32_t start = FindObjectRecord(startPar, rcRangeStart, field.Handle);
  // startPar must be the paragraph with the start mark; the mark goes first, or it would name a
  // deleted field.
  if (start >= 0) startPar.DeleteStream(start, kRecordSize);
  FDoc.DeleteField(&field);
}

void TDocBuilder::EndOpenFields() {
  const size_t base = FStories.empty() ? 0 : FStories.back().WaitingBase;
  while (FWaiting.size() > base) {
    // The field opened last is ended first, so nested fields close from the inside out.
    TField* field = FWaiting.back();
    FWaiting.pop_back();
    MarkEnd(*field);
  }
}

void TDocBuilder::MarkStart(const TField& field) {
  FPar->AppendRecord(rcRangeStart, static_cast<int32_t>(field.Handle));
}

void TDocBuilder::MarkEnd(const TField& field) {
  FPar->AppendRecord(rcRangeEnd, static_cast<int32_t>(field.Handle));
}

// ---- lists

void TDocBuilder::AddListOverride(int32_t listId, int32_t number, TAutoList& list) {
  FLists.push_back(TListNumbers{&list, listId, {number}});
}

bool TDocBuilder::AddListNumber(int32_t listId, int32_t number) {
  for (TListNumbers& numbers : FLists) {
    if (numbers.Id != listId) continue;
    numbers.Numbers.push_back(number);
    return true;
  }
  return false;
}

TAutoList* TDocBuilder::ListOfNumber(int32_t number) const {
  // Searched from the newest entry, so when a number was given twice the later list wins.
  for (auto it = FLists.rbegin(); it != FLists.rend(); ++it)
    if (std::find(it->Numbers.begin(), it->Numbers.end(), number) != it->Numbers.end()) return it->List;
  return nullptr;
}

// ---- pictures and objects

TDocObject* TDocBuilder::AddObject(std::unique_ptr<TDocObject> object) { return FDoc.AddObject(std::move(object)); }

TDocPicture* TDocBuilder::PlacePicture(std::unique_ptr<TDocPicture> picture) {
  auto* added = static_cast<TDocPicture*>(FDoc.AddObject(std::move(picture)));
  // The handle is read from the object the document took; without one, no record is written.
  if (added != nullptr) FPar->AppendRecord(rcPicture, static_cast<int32_t>(added->Handle));
  return added;
}

TDocOLEObject* TDocBuilder::PlaceObject(std::unique_ptr<TDocOLEObject> object) {
  auto* added = static_cast<TDocOLEObject*>(FDoc.AddObject(std::move(object)));
  if (added != nullptr) FPar->AppendRecord(rcObject, static_cast<int32_t>(added->Handle));
  return added;
}

// ---- the end

void TDocBuilder::PlaceStories() {
  EndPendingParFormat();
  if (FStoriesPlaced) return;
  // From now on CloseStory discards stories, since a second placing returns above.
  FStoriesPlaced = true;
  for (int story = stFootnotes; story <= stHeadersFooters; ++story) {
    for (const auto& scratch : FStoryPars[story]) {
      TPar* par = FDoc.AppendPar(story, scratch->Format);
      // The bytes are copied as they are: the scratch paragraphs were made for the same document,
      // so the handles in them still apply.
      if (par != nullptr) par->AssignStream(scratch->Stream.Data(), scratch->Stream.Size());
    }
    FStoryPars[story].clear();
  }
}

bool TDocBuilder::Finish() {
  EndPendingParFormat();
  PlaceStories();
  UpdateRangePositions(FDoc);
  bool whole = true;
  for (int32_t i = 0; i < FDoc.ParCount(); ++i) {
    TPar& par = *FDoc.ParAt(i);
    // One bad stream makes the result false, but the loop goes on so that the rest are shrunk too.
    if (!CheckStream(par.Stream.Data(), par.Stream.Size(), scHandles, &FDoc).Ok()) whole = false;
    // The paragraphs are read: a long document keeps them as they are for a long time.
    par.Stream.ShrinkToFit();
    par.DropCharCodes();
  }
  return whole;
}
