// Marks of the Word writer: field characters and the field tables, bookmarks, note references
// with the note stories, and the header/footer story.
#include <algorithm>

#include "core/CodePages.h"
#include "core/LangCompare.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/SaveContext.h"
#include "formats/doc/WordWriter.h"

namespace {

// Holds the sprm 0x0855 low byte first, then its one-byte operand. Word takes characters 19, 20
// and 21 for field marks only where their run has this property, so each is written with it
// through OneCharRun.
const std::vector<uint8_t> kSpecSprm = {0x55, 0x08, 1};  // sprmCFSpec = 1

}  // namespace

// Has to run before the text is written: FieldMark checks references against this list, and with
// an empty one every cross-reference outside a table of contents would be reduced to its result.
void TWordWriter::CollectWrittenBookmarks() {
  FWrittenBookmarks.clear();
  const TDocRange& range = Context.Options.Range;
  for (int32_t i = 0; i < Doc.FieldCount(); ++i) {
    const TField* field = Doc.FieldAt(i);
    TDocRange at;
    if (field == nullptr || field->Type != rtBookmark || !Context.RangeOf(*field, at)) continue;
    // The main text is written over the saved range; a bookmark of the other stories goes with
    // its story.
    const bool inMain = Doc.StoryOfPar(at.Start.Par) == stMain;
    // The range is half open and the start alone decides: a bookmark beginning exactly at
    // range.Start counts, one beginning at range.End does not, and where it ends is not looked at.
    if (!inMain || (ComparePositions(range.Start, at.Start) <= 0 && ComparePositions(at.Start, range.End) < 0))
      FWrittenBookmarks.push_back(field->Text);
  }
}

bool TWordWriter::ReferencesNoWrittenBookmark(const TField& field) const {
  if (field.Type != rtField || (field.Kind != fkRef && field.Kind != fkPageRef && field.Kind != fkNoteRef)) return false;
  bool hyperlink = false, other = false;
  AnsiString name;
  ParsePageRefInstruction(field.Text, hyperlink, other, name);
  return std::none_of(FWrittenBookmarks.begin(), FWrittenBookmarks.end(),
                      [&](const AnsiString& written) { return LangSameText(written, name); });
}

// A start pushes an entry on FOpen; an end is passed to EndField, which removes it. The format in
// after goes to characters 19 and 20, except for the font, which stays that of FCur.
void TWordWriter::FieldMark(TField& field, bool start, const TCharFormat& after) {
  if (!start) {
    for (auto it = FOpen.rbegin(); it != FOpen.rend(); ++it)
      if (it->Field == &field) {
        EndField(field);
        return;
      }
    return;  // its start lies before the range
  }
  // Pushed before the switch, so the search for an enclosing table of contents below stops one
  // entry short of the end to leave out the field itself.
  FOpen.push_back(TOpenMark{&field, FStory, false, false});
  switch (field.Type) {
    case rtField: {
      // A cross-reference to a bookmark the file does not hold can only come out as an error
      // where it is worked out again (another program does so as it opens the file): its result
      // goes into the file as text, as the document shows it. The page references of a table of
      // contents stay fields: the table makes them anew, with their bookmarks, when it is updated.
      const bool inToc = std::any_of(FOpen.begin(), std::prev(FOpen.end()), [](const TOpenMark& open) {
        return open.Field->Type == rtField && open.Field->Kind == fkToc;
      });
      if (!inToc && ReferencesNoWrittenBookmark(field)) {
        // Leaves the case before character 19, the instruction and character 20 are written.
        // EndField reads the flag and omits character 21 too, which would otherwise close a field
        // that never began.
        FOpen.back().ResultOnly = true;
        break;
      }
      // Ends the pending run first, so that the special property covers character 19 alone and not
      // the text before it.
      FlushChpxRun();
      TCharFormat attrs = after;
      attrs[csFont] = FCur[csFont];
      // Taken before PutChar, so that it is the position of the mark itself, and counted from the
      // start of the story because each story has its own field table.
      FFields[FStory].Cps.push_back(StoryCp());
      FFields[FStory].Flds.push_back(0x13);
      FFields[FStory].Flds.push_back(field.Kind);
      PutChar(19);
      OneCharRun(kSpecSprm, attrs);
      const AnsiString instruction = " " + field.Text + " ";
      PutText(reinterpret_cast<const uint8_t*>(instruction.data()), static_cast<int32_t>(instruction.size()));
      FlushChpxRun();
      FFields[FStory].Cps.push_back(StoryCp());
      // The low five bits repeat the character written: 0x94 & 0x1F is 20 here, and 0x95 & 0x1F is
      // 21 in EndField.
      FFields[FStory].Flds.push_back(0x94);
      FFields[FStory].Flds.push_back(0xFF);
      PutChar(20);
      OneCharRun(kSpecSprm, attrs);
      break;
    }
    case rtBookmark:
      // The size is the index of the entry pushed below. Starts, names and end indexes grow
      // together; -1 stands until EndField meets the end.
      FBookmarkOf[&field] = FBookmarkNames.size();
      FBookmarkStarts.push_back(Cp());
      FBookmarkNames.push_back(field.Text);
      FBookmarkEndIndex.push_back(-1);
      break;
    case rtNoteRef: {
      FlushChpxRun();
      const bool endnote = field.NoteText != nullptr && field.NoteText->Endnote != 0;
      // Only references in the main text are listed. RefCps, Frds and Texts stay parallel, and
      // their order becomes the order of the note texts in WriteNotesStory.
      if (field.NoteText != nullptr && FStory == 0) {
        TNoteGroup& group = FNotes[endnote ? 1 : 0];
        group.RefCps.push_back(Cp());
        group.Frds.push_back(field.Automatic ? 1 : 0);
        group.Texts.push_back(field.NoteText);
      }
      FNoteRefStyle = true;
      FNoteRefEndnote = endnote;
      break;
    }
    case rtNoteLabel:
      FlushChpxRun();
      FNoteRefStyle = true;
      // The label inside a note is judged by the story being written: 2 is the endnotes.
      FNoteRefEndnote = FStory == 2;
      break;
    default: break;
  }
}

void TWordWriter::EndField(TField& field) {
  auto it = std::find_if(FOpen.rbegin(), FOpen.rend(), [&](const TOpenMark& mark) { return mark.Field == &field; });
  if (it == FOpen.rend()) return;
  const bool resultOnly = it->ResultOnly;
  // base() of a reverse iterator points one past its element, hence the step by one. The erase
  // invalidates it, so ResultOnly is copied beforehand.
  FOpen.erase(std::next(it).base());
  switch (field.Type) {
    case rtField: {
      if (resultOnly) break;
      FlushChpxRun();
      FFields[FStory].Cps.push_back(StoryCp());
      FFields[FStory].Flds.push_back(0x95);
      FFields[FStory].Flds.push_back(0x80);
      PutChar(21);
      OneCharRun(kSpecSprm, FCur);
      break;
    }
    case rtBookmark: {
      const auto found = FBookmarkOf.find(&field);
      if (found == FBookmarkOf.end()) break;
      // Ends are kept in closing order. If A opens at 10, B at 12, B closes at 15 and A at 20, the
      // ends are 15, 20 and the indexes are 1 for A, 0 for B.
      FBookmarkEndIndex[found->second] = static_cast<int32_t>(FBookmarkEnds.size());
      FBookmarkEnds.push_back(Cp());
      break;
    }
    case rtNoteRef:
    case rtNoteLabel:
      FlushChpxRun();
      FNoteRefStyle = false;
      break;
    default: break;
  }
}

// Closes the innermost mark first. EndField also searches from the back, so each pass removes the
// last entry and the loop comes to an end.
void TWordWriter::CloseOpenMarks(size_t depth) {
  while (FOpen.size() > depth) EndField(*FOpen.back().Field);
}

// Needs the main text written first, since that collects the notes. Notes of 5 and 8 characters
// start at 0 and 5, their text ends at 13, and the story counts 14 with the extra paragraph mark.
bool TWordWriter::WriteNotesStory(bool endnotes) {
  TNoteGroup& group = FNotes[endnotes ? 1 : 0];
  if (group.Texts.empty()) return false;
  // Set before WriteStory, because FieldMark and EndField file fields under FStory.
  FStory = endnotes ? 2 : 1;
  uint32_t sum = 0;
  for (TField* text : group.Texts) {
    group.TextCps.push_back(sum);
    TDocRange range;
    if (Context.RangeOf(*text, range)) sum += WriteStory(range);
  }
  group.TextCps.push_back(sum);
  WriteExtraParagraphMark(Doc.StoryEnd(endnotes ? stEndnotes : stFootnotes));
  group.TextCps.push_back(sum + 3);
  if (endnotes)
    FCcpEdn = sum + 1;
  else
    FCcpFtn = sum + 1;
  SetFib32(endnotes ? wfCcpEdn : wfCcpFtn, sum + 1);
  FStoryStartCp += sum + 1;
  return true;
}

bool TWordWriter::WriteHeadersStory() {
  if (Context.Situation(ssSelectionSave | ssClipboardCopy) && Doc.IsEditingHeaderFooter()) return false;
  const TDocRange& range = Context.Options.Range;
  const std::vector<TSection*> sections = Doc.SectionsInRange(range);
  const auto containerRange = [&](const TSection& section, int slot, TDocRange& out) {
    const TField* container = section.HeaderFooter[slot];
    if (container == nullptr || !section.EndInRange(range) || !Context.RangeOf(*container, out)) return false;
    const bool empty = out.Start.Par == out.End.Par && out.Start.Par >= 0 && out.Start.Par < Doc.ParCount() &&
                       Doc.ParAt(out.Start.Par)->CharCount() <= 1;
    // An empty header or footer, one paragraph of at most one character, is written only if the
    // range begins before the section; there it keeps Word from repeating the previous section's.
    const bool startsBefore = range.Start.Par < section.FirstPar;
    return !empty || startsBefore;
  };
  bool any = false;
  for (const TSection* section : sections)
    for (int slot = 0; slot < kHeaderFooterSlots && !any; ++slot) {
      TDocRange out;
      any = containerRange(*section, slot, out);
    }
  if (!any) return false;
  FStory = 3;
  // Six empty stories come before those of the first section: seven zeros are their starts plus
  // the start of the first slot.
  FHeaderCps.assign(7, 0);
  uint32_t total = 0;
  for (const TSection* section : sections)
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
      TDocRange part;
      if (containerRange(*section, slot, part)) {
        const uint32_t written = WriteStory(part);
        WriteExtraParagraphMark(part.End.Par);
        total += written + 1;
      }
      // Pushed for unwritten slots too, as slots are found by position. An unchanged total marks
      // an empty story: 9 characters and a mark in the second slot give 0, 10, 10.
      FHeaderCps.push_back(total);
    }
  WriteExtraParagraphMark(Doc.StoryEnd(stHeadersFooters));
  FHeaderCps.push_back(total + 1);
  FCcpHdd = total + 1;
  SetFib32(wfCcpHdd, total + 1);
  FStoryStartCp += total + 1;
  return true;
}

void TWordWriter::WriteNotePlcs() {
  const uint32_t end = FCcpText + FCcpFtn + FCcpHdd + 1;
  for (int k = 0; k < 2; ++k) {
    const TNoteGroup& group = FNotes[k];
    if (group.RefCps.empty()) continue;
    std::vector<uint8_t> ref;
    for (uint32_t cp : group.RefCps) AppendLong(ref, cp);
    AppendLong(ref, end);
    // The flags follow all the positions, of which there is one more than there are references.
    for (uint16_t frd : group.Frds) AppendWord(ref, frd);
    TableBlock(k == 0 ? wfPlcffndRef : wfPlcfendRef, ref);
    std::vector<uint8_t> text;
    for (uint32_t cp : group.TextCps) AppendLong(text, cp);
    TableBlock(k == 0 ? wfPlcffndTxt : wfPlcfendTxt, text);
  }
}

void TWordWriter::WriteBookmarks() {
  if (FBookmarkNames.empty()) return;
  std::vector<uint8_t> names;
  AppendWord(names, 0xFFFF);
  AppendWord(names, static_cast<uint16_t>(FBookmarkNames.size()));
  AppendWord(names, 0);
  for (const AnsiString& name : FBookmarkNames) {
    WideString wide;
    AnsiToWideCP(name, 0, wide);
    if (wide.size() > 255) wide.resize(255);
    AppendWord(names, static_cast<uint16_t>(wide.size()));
    for (char16_t unit : wide) AppendWord(names, unit);
  }
  TableBlock(wfSttbfBkmk, names);
  const uint32_t end = FCcpText + FCcpFtn + FCcpHdd + FCcpEdn;
  std::vector<uint8_t> starts;
  for (uint32_t cp : FBookmarkStarts) AppendLong(starts, cp);
  AppendLong(starts, end);
  // One four-byte entry per start, giving the index of its end in the table written next.
  for (int32_t index : FBookmarkEndIndex) AppendLong(starts, static_cast<uint32_t>(std::max(index, 0)));
  TableBlock(wfPlcfBkf, starts);
  std::vector<uint8_t> ends;
  for (uint32_t cp : FBookmarkEnds) AppendLong(ends, cp);
  AppendLong(ends, end);
  TableBlock(wfPlcfBkl, ends);
}

void TWordWriter::WriteFieldPlcs() {
  // Pairs the FStory numbers with their FIB slots and lengths, so it must run after every story is
  // written. The length closes the positions, which count from the story's start.
  const struct {
    int Story;
    uint32_t Fib;
    uint32_t Count;
  } groups[4] = {{0, wfPlcfFldMom, FCcpText}, {3, wfPlcfFldHdr, FCcpHdd}, {1, wfPlcfFldFtn, FCcpFtn}, {2, wfPlcfFldEdn, FCcpEdn}};
  for (const auto& g : groups) {
    const TFieldGroup& group = FFields[g.Story];
    if (group.Cps.empty()) continue;
    std::vector<uint8_t> plc;
    for (uint32_t cp : group.Cps) AppendLong(plc, cp);
    AppendLong(plc, g.Count);
    plc.insert(plc.end(), group.Flds.begin(), group.Flds.end());
    TableBlock(g.Fib, plc);
  }
}
