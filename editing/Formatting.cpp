/*
 * Carries out the formatting commands on a document: page settings, paragraph and character
 * formats, styles, relative steps, tabs and shrinking the page count. Most commands turn a
 * fragment or range into ordered ranges, work out which values differ from those in place, put the
 * differences into an operation record, carry it out and hand it to the undo history. Larger
 * commands build on smaller ones, so a style ends up in the same font and paragraph records as a
 * direct request. In a request, kUndefined means that a slot stays as it is. The selection and
 * caret to show afterwards go into the post actions.
 */
#include "editing/Formatting.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/EditFlags.h"
#include "editing/FormatOperations.h"
#include "editing/FormatRules.h"
#include "editing/ListCommands.h"
#include "editing/RecordedChanges.h"
#include "editing/SectionOperations.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"

namespace {

// kUndefined in every slot, or a count of 0, gives false; the callers then leave without recording
// anything.
bool AnySet(const int32_t* slots, int count) {
  return std::any_of(slots, slots + count, [](int32_t v) { return v != kUndefined; });
}

// The fragment (or the range) as ordered, merged ranges; a caret stays one empty range.
// Positions outside their paragraphs are brought to the paragraph's end.
void RangesOf(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, TCompoundFragment& ranges) {
  // A given range takes precedence over the fragment, which is then not looked at.
  if (range)
    ranges.SetRange(range->Start.Par, range->Start.Char, range->End.Par, range->End.Char);
  else
    ranges.Assign(fragment);
  // Works on the caller's copy, so the positions passed in stay as they were. The document must
  // have a paragraph: with none, the upper bound of the clamp would be -1, below its lower bound,
  // which std::clamp does not allow.
  for (int32_t r = 0; r < ranges.Count(); ++r) {
    TDocRange& current = *ranges.GetRange(r);
    for (TDocPos* pos : {&current.Start, &current.End}) {
      // The paragraph comes first because the limit for the character is read from it. In a
      // document of 10 paragraphs, paragraph 12 with character 3 becomes paragraph 9, and
      // character 3 stays if that paragraph is long enough.
      pos->Par = std::clamp(pos->Par, 0, doc.ParCount() - 1);
      pos->Char = std::clamp(pos->Char, 0, doc.ParAt(pos->Par)->CharCount());
    }
  }
  // Comes after the clamping, which can make ranges meet or overlap that were apart before.
  ranges.Normalize();
}

// Takes the selection and caret as they stand at the time of the call and overwrites what an inner
// command stored, so commands call it as their last step.
void SetPostSelection(TDoc& doc) {
  TPostActions& post = GetPostActions(doc);
  post.Selection.Assign(doc.Edit.Selection);
  post.Caret = doc.Edit.Caret;
}

// Both paragraphs belong to the range, the last one up to its full character count and so with its
// mark. The last index must exist, since its paragraph is read without a check.
TDocRange WholeParagraphs(TDoc& doc, int32_t first, int32_t last) {
  TDocRange range;
  MakeDocRange(first, 0, last, doc.ParAt(last)->CharCount(), range);
  return range;
}

// Per character of a paragraph, the value a slot has (the walk keeps the state).
std::vector<int32_t> SlotValues(TDoc& doc, const TPar& par, int slot) {
  // The result has one entry per character. With a default of 20, three characters, a record
  // setting the slot to 24 and two more characters give 20, 20, 20, 24, 24.
  std::vector<int32_t> values;
  values.reserve(static_cast<size_t>(par.CharCount()));
  int32_t value = doc.DefaultAttrs[slot];
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      values.insert(values.end(), static_cast<size_t>(item.Length), value);
    } else if (item.Kind == TStreamItemKind::Record) {
      // Attribute records carry the slot number as their code. A record that stands for a
      // character takes one entry, just as a character of text does.
      if (item.Code == slot) value = item.Value;
      if (IsCharRecordCode(item.Code)) values.push_back(value);
    }
  }
  return values;
}

}  // namespace

// ---- page settings

void ChangePageParams(TDoc& doc, const TPageParams& request, const TDocRange& sections) {
  // One request changes one field, or the whole page, in each section of the range. The new pages
  // are collected first, and a record is made only if at least one section really changes.
  const TPageChange change = PageChangeOf(request);
  const std::vector<TSection*> list = doc.SectionsInRange(sections);
  if (list.empty()) return;
  std::vector<TPageParams> saved;
  bool differs = false;
  for (TSection* section : list) {
    // The limits come from the section that sets the page for this paragraph, which can be another
    // one than the section being changed; the other fields still start from the section's own
    // values.
    const TSection* pageSection = doc.PageSectionOfPar(section->FirstPar);
    const TPageParams& page = pageSection ? pageSection->Page : section->Page;
    TPageParams value = section->Page;
    switch (change) {
      case pcLeft: value.Left = ClampPageValue(change, request, page); break;
      case pcRight: value.Right = ClampPageValue(change, request, page); break;
      case pcTop: value.Top = ClampPageValue(change, request, page); break;
      case pcBottom: value.Bottom = ClampPageValue(change, request, page); break;
      case pcHeaderDistance: value.HeaderDistance = ClampPageValue(change, request, page); break;
      case pcFooterDistance: value.FooterDistance = ClampPageValue(change, request, page); break;
      // The values are left alone here. The change code passed to the record tells it that the
      // orientation is meant, and the comparison below therefore counts this case as a difference
      // in any event.
      case pcOrientation: break;
      // The request replaces the page as a whole, without the clamping of the single fields.
      case pcWhole: value = request; break;
    }
    const TPageParams& old = section->Page;
    differs |= change == pcOrientation || value.Width != old.Width || value.Height != old.Height ||
               value.Landscape != old.Landscape || value.Left != old.Left || value.Right != old.Right ||
               value.Top != old.Top || value.Bottom != old.Bottom || value.HeaderDistance != old.HeaderDistance ||
               value.FooterDistance != old.FooterDistance || value.MirrorMargins != old.MirrorMargins ||
               value.DiffOddEven != old.DiffOddEven || value.DiffFirstPage != old.DiffFirstPage ||
               value.SuppressEndnotes != old.SuppressEndnotes;
    // Sections that stay the same get an entry too, so the entries match the section list one to
    // one and in order.
    saved.push_back(value);
  }
  if (!differs) return;
  auto record = std::make_unique<TChangePageParamsOperation>(doc, sections, static_cast<int32_t>(change), std::move(saved));
  record->Redo();
  AddSubOperation(doc, std::move(record));
  GetPostActions(doc).Caret = doc.Edit.Caret;
}

// ---- paragraph formats

void SetParagraphSlot(TDoc& doc, int32_t first, int32_t last, int32_t slot, int32_t value) {
  // Both ends must exist, otherwise nothing happens. The other slots are cleared to undefined, so
  // FormatParagraphs changes this one value, apart from the indents, which it works out as a pair.
  const TPar* lastPar = doc.ParAt(last);
  if (!doc.ParAt(first) || !lastPar) return;
  TParFormat format;
  ClearParaFormat(format);
  format[slot] = value;
  TDocRange range;
  MakeDocRange(first, 0, last, lastPar->CharCount(), range);
  FormatParagraphs(doc, TCompoundFragment(), &range, format);
}

// Formats whole paragraphs: the character positions of the ranges play no part, so a caret is
// enough to change its paragraph. Each range gets a record of its own, holding just the slots
// whose value differs.
void FormatParagraphs(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, const TParFormat& format) {
  if (!AnySet(format.Slots, kParSlotCount)) return;
  TCompoundFragment ranges;
  RangesOf(doc, fragment, range, ranges);
  for (int32_t r = 0; r < ranges.Count(); ++r) {
    const TDocRange& current = *ranges.GetRange(r);
    auto record = std::make_unique<TFormatParsOperation>(doc);
    for (int32_t p = current.Start.Par; p <= current.End.Par && p < doc.ParCount(); ++p) {
      // Paragraphs that end a table row take no paragraph formats from this command.
      if (doc.IsRowEndPar(p)) continue;
      const TPar* par = doc.ParAt(p);
      // The two indents are worked out together because a request for one can move the other, as
      // with a hanging first line. Each is then compared by itself, so an indent that was not
      // asked for is recorded if it has to follow.
      if (format[psFirstIndent] != kUndefined || format[psLeftIndent] != kUndefined) {
        int32_t first = 0, left = 0;
        RequestedIndents(format, par->Format, first, left);
        if (first != par->Format[psFirstIndent]) record->AddSlot(p, psFirstIndent, first);
        if (left != par->Format[psLeftIndent]) record->AddSlot(p, psLeftIndent, left);
      }
      // Starts behind the indents handled above; a slot numbered below psLineSpacing is not looked
      // at here.
      for (int slot = psLineSpacing; slot < kParSlotCount; ++slot)
        if (format[slot] != kUndefined && format[slot] != par->Format[slot]) record->AddSlot(p, slot, format[slot]);
    }
    // When the paragraphs already have the requested values, the range leaves no entry in the
    // history.
    if (record->IsEmpty()) continue;
    // The record was filled with the new values, so it is Undo that puts them into the paragraphs.
    // This differs from the font and page records, which are carried out with Redo.
    record->Undo();
    AddSubOperation(doc, std::move(record));
  }
  SetPostSelection(doc);
}

// ---- character attributes

void RecordFontFormat(TDoc& doc, const TDocRange& range, const TCharFormat& values) {
  // The common step behind the font commands: records a font change for one range, reduced to the
  // slots that would change something. An empty range is ignored, so a caret has to be handled by
  // the caller.
  if (IsEmptyRange(range)) return;
  TCharFormat common;
  GetCommonCharAttrs(doc, range, common);
  TCharFormat changes = values;
  // A slot that is mixed within the range has no common value and stays in the request. If the
  // range is size 24 throughout but partly bold, a request for size 24 and bold keeps just the
  // bold.
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (changes[slot] != kUndefined && changes[slot] == common[slot]) changes[slot] = kUndefined;
  if (!AnySet(changes.Slots, kCharSlotCount)) return;
  auto record = std::make_unique<TFormatFontOperation>(doc, range, changes);
  record->Redo();
  AddSubOperation(doc, std::move(record));
}

// Formats ranges directly, or sets the attributes for typing when there is just a caret and no
// word or empty paragraph to format in its place.
void FormatFont(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, uint8_t flags,
                const TCharFormat& attrsIn) {
  TCharFormat attrs = attrsIn;
  // This highlight value counts as no request for a highlight. It is dropped before the test
  // below, so a request with nothing else in it ends there.
  if (attrs[csHighlight] == static_cast<int32_t>(0xFE000000u)) attrs[csHighlight] = kUndefined;
  if (!AnySet(attrs.Slots, kCharSlotCount)) return;
  // Done before the ways part, so that typing attributes and formatted text follow the same
  // exclusions.
  ApplyExclusiveAttrs(attrs);
  TCompoundFragment ranges;
  RangesOf(doc, fragment, range, ranges);
  // A caret strictly inside a word formats the word; in an empty paragraph, its mark.
  if (ranges.IsEmpty() && Options().Edit.FmtWithoutSel) {
    const TDocPos caret = ranges.GetRange(0)->Start;
    const TPar* par = doc.ParAt(caret.Par);
    if (par && par->CharCount() == 1) {
      ranges.SetRange(caret.Par, 0, caret.Par, 1);
    } else {
      TDocSpan word;
      GetWordAt(doc, caret, word);
      // Both ends of the word are left out. For a word of 4 characters starting at 5, a caret at
      // 6, 7 or 8 formats the word; at 5 or 9 it changes the typing attributes.
      if (word.Count > 0 && word.Pos.Par == caret.Par && caret.Char > word.Pos.Char && caret.Char < word.Pos.Char + word.Count)
        ranges.SetRange(caret.Par, word.Pos.Char, caret.Par, word.Pos.Char + word.Count);
    }
  }
  // No text changes here and nothing is recorded. Slots that are not requested keep their typing
  // values, and the pending flag is raised only once the window is ready.
  if (ranges.IsEmpty()) {
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (attrs[slot] != kUndefined) {
        doc.Edit.CurrentCharAttrs[slot] = attrs[slot];
        doc.Edit.TypingAttrs[slot] = attrs[slot];
      }
    if (doc.Flag(dfWindowReady)) doc.SetFlag(dfTypingAttrsPending, true);
    return;
  }
  // Attributes waiting for the next typed text are applied along with the request, but only in
  // slots the request leaves open.
  if (doc.Flag(dfTypingAttrsPending)) FillUndefinedCharSlots(attrs, doc.Edit.CurrentCharAttrs);
  for (int32_t r = 0; r < ranges.Count(); ++r) RecordFontFormat(doc, *ranges.GetRange(r), attrs);
  TPostActions& post = GetPostActions(doc);
  // The lowest bit of the flags makes the selection disappear after the command.
  if (flags & 1)
    post.Selection.Clear();
  else
    post.Selection.Assign(doc.Edit.Selection);
  post.Caret = doc.Edit.Caret;
}

// Steps one slot from its present value. A caret goes through FormatFont; a range with one common
// value takes a single record; a mixed range is stepped run by run, so differences between its
// parts are not levelled to one value.
void ChangeCharAttrBy(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int32_t step, int slot) {
  if (slot < 0 || slot >= kCharSlotCount) return;
  // Sorts a copy, which leaves the list in the options in its own order.
  std::vector<int32_t> sizes = Options().General.FontSizes;
  std::sort(sizes.begin(), sizes.end());
  TCharFormat request;
  ClearCharFormat(request);
  TCompoundFragment ranges;
  RangesOf(doc, fragment, range, ranges);
  if (ranges.IsEmpty()) {
    TCharFormat current;
    GetCharAttrsAt(doc, ranges.GetRange(0)->Start, current);
    // A waiting typing value counts as the present one. Without this, a second step at the same
    // caret would start again from the text and repeat the first result.
    if (doc.Flag(dfTypingAttrsPending) && doc.Edit.CurrentCharAttrs[slot] != kUndefined) current[slot] = doc.Edit.CurrentCharAttrs[slot];
    request[slot] = StepCharAttr(slot, current[slot], step, sizes);
    // FormatFont may widen the caret to its word. The whole word then gets one value, the stepped
    // value found at the caret.
    FormatFont(doc, ranges, nullptr, 0, request);
    return;
  }
  for (int32_t r = 0; r < ranges.Count(); ++r) {
    const TDocRange& current = *ranges.GetRange(r);
    TCharFormat common;
    GetCommonCharAttrs(doc, current, common);
    if (common[slot] != kUndefined) {
      request[slot] = StepCharAttr(slot, common[slot], step, sizes);
      RecordFontFormat(doc, current, request);
      continue;
    }
    // Run by run, each with its own value.
    for (int32_t p = current.Start.Par; p <= current.End.Par && p < doc.ParCount(); ++p) {
      const TPar* par = doc.ParAt(p);
      // The values are copied out before the first run is recorded, so the changes made to earlier
      // runs do not affect how later ones are found.
      const std::vector<int32_t> values = SlotValues(doc, *par, slot);
      const int32_t from = p == current.Start.Par ? current.Start.Char : 0;
      const int32_t to = std::min<int32_t>(p == current.End.Par ? current.End.Char : par->CharCount(), static_cast<int32_t>(values.size()));
      int32_t runStart = from;
      // Runs one past the last character so that the final run is closed too; the test for i < to
      // comes first and keeps that pass from reading beyond the values. Values 20, 20, 24 give the
      // runs 0 to 2 and 2 to 3.
      for (int32_t i = from; i <= to; ++i) {
        if (i < to && values[static_cast<size_t>(i)] == values[static_cast<size_t>(runStart)]) continue;
        if (i > runStart) {
          request[slot] = StepCharAttr(slot, values[static_cast<size_t>(runStart)], step, sizes);
          TDocRange run;
          MakeDocRange(p, runStart, p, i, run);
          RecordFontFormat(doc, run, request);
        }
        runStart = i;
      }
    }
  }
  SetPostSelection(doc);
}

// ---- styles

namespace {

// Which slots of the paragraph's characters (spaces left out) carry more than one value; for
// the font only a change of face counts.
void MixedSlots(TDoc& doc, const TPar& par, bool mixed[kCharSlotCount]) {
  std::fill(mixed, mixed + kCharSlotCount, false);
  TCharFormat state = doc.DefaultAttrs;
  TCharFormat first{};
  bool haveFirst = false;
  auto seeChar = [&](uint8_t code) {
    // Spaces are passed over even as the first character, so a space in another size does not make
    // a paragraph mixed.
    if (code == ' ') return;
    if (!haveFirst) {
      first = state;
      haveFirst = true;
      return;
    }
    // Each character is compared with the first one counted, not with its neighbour, and a slot
    // once marked stays marked.
    for (int slot = 0; slot < kCharSlotCount; ++slot) {
      if (state[slot] == first[slot]) continue;
      if (slot == csFont && FontFaces().SameFace(state[slot], first[slot])) continue;
      mixed[slot] = true;
    }
  };
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      for (int32_t i = 0; i < item.Length; ++i) seeChar(par.Stream.Data()[item.Offset + i]);
    } else if (item.Kind == TStreamItemKind::Record) {
      if (IsAttrCode(item.Code)) state[item.Code] = item.Value;
      if (IsCharRecordCode(item.Code)) {
        const int code = CharCodeOfRecord(item.Code, item.Value);
        // The paragraph's end mark is left out as well: its own formatting alone does not make a
        // slot mixed.
        if (!IsParEndCharCode(static_cast<uint8_t>(code))) seeChar(static_cast<uint8_t>(code));
      }
    }
  }
}

// Runs of a paragraph cut at the marks of hyperlinks and note references: what each keeps.
struct TStyleRun {
  int32_t Start = 0, End = 0;
  bool Hyperlink = false;
  bool NoteRef = false;
};

// Gives consecutive runs that cover the paragraph. Four plain characters, a link of four and four
// plain ones with the mark give 0 to 4, 4 to 8 as hyperlink and 8 to 13.
std::vector<TStyleRun> StyleRuns(TDoc& doc, const TPar& par) {
  std::vector<TStyleRun> runs(1);
  int hyperlinks = 0, noteRefs = 0;
  int32_t chars = 0;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      chars += item.Length;
    } else if (item.Kind == TStreamItemKind::Record) {
      if (IsCharRecordCode(item.Code)) ++chars;
      if (!IsMarkerCode(item.Code)) continue;
      const TField* field = static_cast<const TField*>(
          ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &doc));
      if (!field) continue;
      const bool link = field->Type == rtField && field->Kind == fkHyperlink;
      const bool note = field->Type == rtNoteRef || field->Type == rtNoteLabel;
      if (!link && !note) continue;
      // Counters rather than flags, so that the end of an inner range does not end an outer one of
      // the same sort.
      const int delta = item.Code == rcRangeStart ? 1 : -1;
      (link ? hyperlinks : noteRefs) += delta;
      runs.back().End = chars;
      // Two marks at the same place would leave an empty run between them; it gives way to the
      // next one.
      if (runs.back().End == runs.back().Start) runs.pop_back();
      TStyleRun next;
      next.Start = chars;
      next.Hyperlink = hyperlinks > 0;
      next.NoteRef = noteRefs > 0;
      runs.push_back(next);
    }
  }
  runs.back().End = par.CharCount();
  // The sole run stays even if it is empty, so the result has at least one entry.
  if (runs.back().End == runs.back().Start && runs.size() > 1) runs.pop_back();
  return runs;
}

}  // namespace

// Gives the paragraphs touched by the ranges a style. With reset, their characters take the
// style's values first, run by run; without it, only the style index is set and both overrides are
// ignored.
void ApplyStyle(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, const TParFormat* parOverride,
                const TCharFormat* charOverride, bool reset, int32_t styleIndex) {
  const TStyle* style = doc.Styles().At(styleIndex);
  if (!style) return;
  TCompoundFragment ranges;
  RangesOf(doc, fragment, range, ranges);
  TParFormat parFormat;
  ClearParaFormat(parFormat);
  parFormat[psStyle] = styleIndex;
  if (reset) {
    TCharFormat effective;
    style->GetFormats(&effective, &parFormat, 0);
    if (parOverride) parFormat = *parOverride;
    if (charOverride) effective = *charOverride;
    // Set again because the style's formats or the override have just replaced the whole paragraph
    // format.
    parFormat[psStyle] = styleIndex;
    // Shows which slots are still undefined when the style's formats are asked for without filling
    // them in; the mixed slots below depend on it.
    TCharFormat chain;
    style->GetFormats(&chain, nullptr, sfFromUndefined);
    // Otherwise a later FormatFont would fill its request with typing attributes from before the
    // style was applied.
    doc.SetFlag(dfTypingAttrsPending, false);
    for (int32_t r = 0; r < ranges.Count(); ++r) {
      const TDocRange& current = *ranges.GetRange(r);
      for (int32_t p = current.Start.Par; p <= current.End.Par && p < doc.ParCount(); ++p) {
        const TPar* par = doc.ParAt(p);
        bool mixed[kCharSlotCount];
        // Mixed slots and runs are both taken before the paragraph's first record, since each
        // record changes the formatting they are read from.
        MixedSlots(doc, *par, mixed);
        for (const TStyleRun& run : StyleRuns(doc, *par)) {
          TCharFormat values = effective;
          // Hyperlinks keep their colour and underline, and note references their vertical
          // position, since these set them off from the text around them.
          if (run.Hyperlink) values[csColor] = values[csUnderline] = kUndefined;
          if (run.NoteRef) values[csVertPos] = kUndefined;
          // A slot the style leaves open keeps its direct formatting if it varies within the
          // paragraph. One bold word survives a style that says nothing about bold, while a
          // paragraph that is bold throughout takes the style's effective value.
          for (int slot = 0; slot < kCharSlotCount; ++slot)
            if (chain[slot] == kUndefined && mixed[slot]) values[slot] = kUndefined;
          TDocRange runRange;
          MakeDocRange(p, run.Start, p, run.End, runRange);
          RecordFontFormat(doc, runRange, values);
        }
      }
    }
  }
  for (int32_t r = 0; r < ranges.Count(); ++r) {
    const TDocRange& current = *ranges.GetRange(r);
    FormatParagraphs(doc, ranges, &current, parFormat);
  }
  SetPostSelection(doc);
}

// Sets paragraphs back to the values of the styles they already have: the character attributes
// with flag 1, else the paragraph formats. Neighbouring paragraphs of one style are handled
// together.
void ResetToStyle(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int flag) {
  TCompoundFragment ranges;
  RangesOf(doc, fragment, range, ranges);
  for (int32_t r = 0; r < ranges.Count(); ++r) {
    const TDocRange& current = *ranges.GetRange(r);
    int32_t runStart = current.Start.Par;
    // Goes one past the last paragraph to close the final run. With styles 1, 1, 2 in paragraphs 3
    // to 5, the run 3 to 4 is handled at p = 5 and paragraph 5 at p = 6.
    for (int32_t p = current.Start.Par; p <= current.End.Par + 1; ++p) {
      // The order of the tests matters: the paragraph p is read only when it lies in the range and
      // in the document.
      const bool ends = p > current.End.Par || p >= doc.ParCount() ||
                        doc.ParAt(p)->Format[psStyle] != doc.ParAt(runStart)->Format[psStyle];
      if (!ends) continue;
      const TStyle* style = doc.Styles().At(doc.ParAt(runStart)->Format[psStyle]);
      if (style) {
        TCharFormat charFormat;
        TParFormat parFormat;
        style->GetFormats(&charFormat, &parFormat, sfListIndents);
        TDocRange run = WholeParagraphs(doc, runStart, p - 1);
        // Character attributes within a single paragraph are reset just for the given part; across
        // several paragraphs they are reset in full paragraphs.
        if (current.Start.Par == current.End.Par && flag == 1) run = current;
        if (flag == 1)
          RecordFontFormat(doc, run, charFormat);
        else
          FormatParagraphs(doc, ranges, &run, parFormat);
      }
      runStart = p;
      if (p >= doc.ParCount()) break;
    }
  }
  SetPostSelection(doc);
}

void ResetParagraphAfterDelete(TDoc& doc, int32_t par) {
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph) return;
  TDocRange range = WholeParagraphs(doc, par, par);
  TCompoundFragment none;
  // Outside the main text, or with style 0 already in place, the paragraph gets its own style's
  // paragraph formats back and its characters are left alone. Other paragraphs of the main text
  // change to style 0, characters included.
  if (doc.StoryOfPar(par) != stMain || paragraph->Format[psStyle] == 0)
    ResetToStyle(doc, none, &range, 0);
  else
    ApplyStyle(doc, none, &range, nullptr, nullptr, true, 0);
}

// A style name that is found decides alone, and the attributes and format are ignored. A name the
// document does not have falls back to them.
void ApplyFormatBrush(TDoc& doc, const TCharFormat& attrs, const TParFormat& format, const AnsiString* styleName) {
  if (styleName) {
    const int32_t index = doc.Styles().IndexOfName(*styleName);
    if (index >= 0) {
      ApplyStyle(doc, doc.Edit.Selection, nullptr, nullptr, nullptr, true, index);
      return;
    }
  }
  FormatFont(doc, doc.Edit.Selection, nullptr, 0, attrs);
  if (AnySet(format.Slots, kParSlotCount)) FormatParagraphs(doc, doc.Edit.Selection, nullptr, format);
}

// ---- relative paragraph values

void ChangeParagraphBy(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int32_t step, int mode) {
  if (mode < 0 || mode > 7) return;
  TCompoundFragment ranges;
  RangesOf(doc, fragment, range, ranges);
  // These two modes change the list level and do not use the step.
  if (mode == 6 || mode == 7) {
    ChangeListLevel(doc, ranges, mode);
    SetPostSelection(doc);
    return;
  }
  for (int32_t r = 0; r < ranges.Count(); ++r) {
    const TDocRange& current = *ranges.GetRange(r);
    for (int32_t p = current.Start.Par; p <= current.End.Par && p < doc.ParCount(); ++p) {
      if (doc.IsRowEndPar(p)) continue;
      const TSection* section = doc.PageSectionOfPar(p);
      // The text width is the page less both margins: 12240 with margins of 1800 gives 8640, the
      // value also used when a paragraph has no page section.
      const int32_t textWidth = section ? section->Page.Width - section->Page.Left - section->Page.Right : 8640;
      const int32_t pageHeight = section ? section->Page.Height : 15840;
      // The step is worked out on a copy; the paragraph itself changes through RecordParFormat,
      // which needs the old values still in place.
      TParFormat format = doc.ParAt(p)->Format;
      StepParagraph(mode, step, textWidth, pageHeight, format);
      RecordParFormat(doc, p, format);
    }
  }
  SetPostSelection(doc);
}

// ---- tabs

void FormatTabs(TDoc& doc, int32_t defaultInterval, int32_t tabTable) {
  // Without a selection the paragraph of the caret is formatted as a whole.
  TCompoundFragment fragment;
  if (doc.Edit.HasSelection())
    fragment.Assign(doc.Edit.Selection);
  else
    fragment.SetRange(doc.Edit.Caret.Par, 0, doc.Edit.Caret.Par, doc.ParAt(doc.Edit.Caret.Par)->CharCount());
  // A new default interval is reason enough for a record. With the same interval, at least one
  // paragraph must have another tab table, and an undefined table asks for no change.
  if (defaultInterval == doc.DefaultTabWidth) {
    bool differs = false;
    for (int32_t r = 0; r < fragment.Count() && !differs; ++r)
      for (int32_t p = fragment.GetRange(r)->Start.Par; p <= fragment.GetRange(r)->End.Par && !differs; ++p)
        differs = tabTable != kUndefined && doc.ParAt(p)->Format[psTabs] != tabTable;
    if (!differs) return;
  }
  auto record = std::make_unique<TFormatTabsOperation>(doc, defaultInterval, tabTable, fragment);
  // As with the paragraph formats, Undo is what carries the record out.
  record->Undo();
  AddSubOperation(doc, std::move(record));
  SetPostSelection(doc);
}

// ---- style list

void FormatStyleList(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range,
                     std::unique_ptr<TFormatStyleListInfo> info) {
  if (!info) return;
  // Read before the info is moved into the record, after which it can no longer be used.
  const int32_t apply = info->StyleToApply;
  const bool pending = doc.Flag(dfTypingAttrsPending);
  if (info->Styles) {
    auto record = std::make_unique<TFormatStyleListOperation>(doc, std::move(info));
    record->Redo();
    AddSubOperation(doc, std::move(record));
  }
  // Follows the change of the list, so the index is looked up among the new styles.
  if (apply >= 0) ApplyStyle(doc, fragment, range, nullptr, nullptr, true, apply);
  SetPostSelection(doc);
  // The steps above may raise the flag; it is taken back if no typing attributes were waiting at
  // the start.
  if (!pending) doc.SetFlag(dfTypingAttrsPending, false);
}

namespace {

bool Listed(const std::vector<int32_t>& indices, int32_t index) {
  return std::find(indices.begin(), indices.end(), index) != indices.end();
}

// The slots in which a retained style's new definition differs from its old one; a style that
// carries a list passes its new indents as well.
void ChangedSlots(const TStyle& before, const TStyle& after, TParFormat& par, TCharFormat& chars) {
  TCharFormat oldChars, newChars;
  TParFormat oldPar, newPar;
  // Slots that agree come out undefined. A style going from size 20 to 24 with nothing else
  // changed passes on just the size, so other direct formatting in its paragraphs is left alone.
  before.GetFormats(&oldChars, &oldPar, 0);
  after.GetFormats(&newChars, &newPar, 0);
  ClearParaFormat(par);
  ClearCharFormat(chars);
  for (int slot = 0; slot < kParSlotCount; ++slot)
    if (newPar[slot] != oldPar[slot]) par[slot] = newPar[slot];
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (newChars[slot] != oldChars[slot]) chars[slot] = newChars[slot];
  if (after.HasList()) {
    TParFormat listed;
    after.GetFormats(nullptr, &listed, sfListIndents);
    par[psFirstIndent] = listed[psFirstIndent];
    par[psLeftIndent] = listed[psLeftIndent];
  }
}

}  // namespace

namespace {

// A style updated from a selection in a list: the list level takes the selection's indents, in a
// copy of the definition that becomes a new list of the document when paragraphs of another
// style without a list of its own use the list too (the style then gets its copy even when the
// indents agree), else as a recorded change of the definition. The new formats name the list.
void UpdateListLevelIndents(TDoc& doc, int32_t styleIndex, TParFormat& formats) {
  const int32_t handle = formats[psList];
  if (handle == 0 || handle == kUndefined) return;
  TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(handle));
  if (!list) return;
  // A missing level counts as the first one, and the clamp keeps the index within the list's
  // levels.
  const int32_t level = std::clamp(formats[psListLevel] == kUndefined ? 0 : formats[psListLevel], 0, kListLevels - 1);
  const TParFormat& levelFormat = list->Levels[level].ParFormat;
  const bool differ = levelFormat[psFirstIndent] != formats[psFirstIndent] || levelFormat[psLeftIndent] != formats[psLeftIndent];
  bool shared = false;
  for (int32_t p = 0; p < doc.ParCount() && !shared; ++p) {
    const TPar* par = doc.ParAt(p);
    // Paragraphs of the style itself may follow the changed list. One of another style counts as
    // sharing it only if that style is missing or has no list of its own.
    if (par->Format[psList] != handle || par->Format[psStyle] == styleIndex) continue;
    const TStyle* other = doc.Styles().At(par->Format[psStyle]);
    shared = !other || !other->HasList();
  }
  if (!differ && !shared) return;
  TAutoList copy;
  copy.Assign(*list);
  copy.Levels[level].ParFormat[psFirstIndent] = formats[psFirstIndent];
  copy.Levels[level].ParFormat[psLeftIndent] = formats[psLeftIndent];
  if (shared) {
    TAutoList& added = *doc.NewList();
    added.AssignForDoc(copy, doc);
    // The caller's formats now name the new list, and so will the style that is built from them.
    formats[psList] = static_cast<int32_t>(added.Handle);
  } else {
    FormatAutoList(doc, *list, copy);
  }
}

}  // namespace

// Brings the paragraphs in line after the style list was replaced: their stored indices still
// refer to the old list and are translated here, and paragraphs of retained styles take over what
// changed in the definition.
void ReapplyStyles(TDoc& doc, const TStyleList& old, const TFormatStyleListInfo& info) {
  const TStyleList& now = doc.Styles();
  if (old.Count() == 0 || now.Count() == 0 || doc.ParCount() == 0) return;
  // The new index of every old style: kept, less the deleted ones before it; a deleted style
  // goes to the style of its display name, else to the nearest kept one of its based-on chain,
  // else to the default style.
  std::vector<int32_t> map(static_cast<size_t>(old.Count()), 0);
  int32_t deletedBefore = 0;
  // The kept styles are placed first because the deleted ones look up their targets among them.
  // With styles 0 to 4 and 1 and 3 deleted, 0, 2 and 4 become 0, 1 and 2.
  for (int32_t i = 0; i < old.Count(); ++i) {
    if (Listed(info.DeletedStyles, i))
      ++deletedBefore;
    else
      map[static_cast<size_t>(i)] = std::min(i - deletedBefore, now.Count() - 1);
  }
  for (int32_t i = 0; i < old.Count(); ++i) {
    if (!Listed(info.DeletedStyles, i)) continue;
    int32_t target = now.IndexOfDisplayName(old[i]->DisplayName);
    // Climbs from base to base until a kept style turns up. The guard ends the search after as
    // many steps as there are styles, even if the chain runs in a circle.
    for (int32_t base = old[i]->BasedOn, guard = 0; target < 0 && old.IsValidIndex(base) && guard < old.Count();
         base = old[base]->BasedOn, ++guard)
      if (!Listed(info.DeletedStyles, base)) target = map[static_cast<size_t>(base)];
    map[static_cast<size_t>(i)] = std::max(target, 0);
  }
  // Runs of paragraphs of one story whose styles map to one index with one retained mark.
  const auto oldIndexOf = [&](int32_t p) {
    const int32_t index = doc.ParAt(p)->Format[psStyle];
    return old.IsValidIndex(index) ? index : 0;
  };
  int32_t first = 0;
  // Goes one past the last paragraph to close the final run. Paragraphs from p on still carry old
  // indices, because a run is changed only after it has been closed.
  for (int32_t p = 1; p <= doc.ParCount(); ++p) {
    const int32_t was = oldIndexOf(first);
    const bool retained = Listed(info.RetainedStyles, was);
    if (p < doc.ParCount() && doc.StoryOfPar(p) == doc.StoryOfPar(first)) {
      const int32_t other = oldIndexOf(p);
      if (map[static_cast<size_t>(other)] == map[static_cast<size_t>(was)] && Listed(info.RetainedStyles, other) == retained)
        continue;
    }
    const int32_t target = map[static_cast<size_t>(was)];
    bool moved = false;
    // Paragraphs whose index happens to stay the same need no record, unless their style is
    // retained.
    for (int32_t q = first; q < p && !moved; ++q) moved = doc.ParAt(q)->Format[psStyle] != target;
    const TDocRange range = WholeParagraphs(doc, first, p - 1);
    const TCompoundFragment none;
    if (retained && now.IsValidIndex(target)) {
      TParFormat par;
      TCharFormat chars;
      ChangedSlots(*old[was], *now[target], par, chars);
      // The changed slots take effect only with reset, so when direct formatting is to be kept,
      // the style index is all that is set.
      ApplyStyle(doc, none, &range, &par, &chars, !info.KeepDirectFormatting, target);
    } else if (moved) {
      // The paragraph only follows its style to the new index; its formatting stays.
      ApplyStyle(doc, none, &range, nullptr, nullptr, false, target);
    }
    first = p;
  }
}

void UpdateStyleFromSelection(TDoc& doc, int32_t styleIndex) {
  TCompoundFragment selection;
  SelectionFragment(doc, selection);
  TParFormat common;
  GetCommonParFormat(doc, selection, common);
  // A negative index stands for the style of the selection. If the selected paragraphs have
  // different styles, the command ends with the message, even when an index was given.
  if (styleIndex < 0) styleIndex = common[psStyle];
  const TStyle* style = doc.Styles().At(styleIndex);
  if (!style || common[psStyle] == kUndefined) {
    ShowErrorMsg("The \"update style\" operation can only be applied to a selection of paragraphs of the same style.");
    return;
  }
  TCharFormat chars;
  GetCommonCharAttrs(doc, selection, chars);
  TCharFormat baseChars;
  TParFormat basePar;
  if (const TStyle* base = doc.Styles().At(style->BasedOn)) {
    base->GetFormats(&baseChars, &basePar, 0);
  } else {
    baseChars = doc.DefaultAttrs;
    basePar = DefaultParFormat;
  }
  // A slot that varies in the selection takes the base's value and is cleared again below, so it
  // does not become the style's own. With base size 20 and a selection of 20 and 24, the style
  // stores no size.
  FillUndefinedCharSlots(chars, baseChars);
  FillUndefinedParSlots(common, basePar);
  common[psStyle] = styleIndex;
  // The outline level belongs to the style and is not taken from the selection.
  common[psOutlineLevel] = style->ParFormat[psOutlineLevel];
  // Comes before the comparison with the style: if the list was copied, the new list in the
  // formats makes them differ, and the update goes on.
  UpdateListLevelIndents(doc, styleIndex, common);
  TCharFormat ownChars;
  TParFormat ownPar;
  style->GetFormats(&ownChars, &ownPar, 0);
  if (ownChars == chars && ownPar == common) return;
  auto info = std::make_unique<TFormatStyleListInfo>();
  // The change is made in a copy of the style list, so that the recorded operation can exchange it
  // as a whole.
  info->Styles = std::make_unique<TStyleList>(&doc);
  info->Styles->Assign(doc.Styles());
  TStyle* changed = (*info->Styles)[styleIndex];
  // The style keeps what its base gives it; only its own differences are stored.
  changed->CharFormat = chars;
  changed->ParFormat = common;
  ClearUnchangedCharAttrs(changed->CharFormat, baseChars);
  ClearUnchangedParFormat(changed->ParFormat, basePar);
  // Set after the clearing, which may have removed it for agreeing with the base.
  changed->ParFormat[psStyle] = styleIndex;
  info->RetainedStyles.push_back(styleIndex);
  // Styles based on the changed one, directly or through others, can inherit new values, so their
  // paragraphs must be brought up to date as well. The guard ends the climb if a chain runs in a
  // circle.
  for (int32_t i = 0; i < info->Styles->Count(); ++i) {
    int32_t based = (*info->Styles)[i]->BasedOn;
    for (int guard = 0; based >= 0 && guard < info->Styles->Count(); ++guard) {
      if (based == styleIndex) {
        info->RetainedStyles.push_back(i);
        break;
      }
      const TStyle* next = info->Styles->At(based);
      based = next ? next->BasedOn : -1;
    }
  }
  const TCompoundFragment none;
  FormatStyleList(doc, none, nullptr, std::move(info));
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    selection.GetBounds(bounds);
    // Resets the characters from the first to the last selected paragraph, including paragraphs
    // between separate parts of the selection.
    TDocRange whole = WholeParagraphs(doc, bounds.Start.Par, bounds.End.Par);
    ResetToStyle(doc, selection, &whole, 1);
  }
}

// ---- shrinking the page count

void ShrinkPageCount(TDoc& doc) {
  // The page count is complete only after the rest of the document has been paginated.
  doc.PaginateRest();
  if (doc.PageCount() <= 1) {
    ShowInfoMsg("Cannot shrink page count. Document has only one page.");
    return;
  }
  TUndoHistory& history = UndoHistory(doc);
  TOperation* operation = history.Current;
  // Marks where this command's records begin, so that taking them back leaves earlier ones of the
  // same operation alone.
  const size_t recordedBefore = operation ? operation->SubOperations.size() : 0;
  const int32_t pages = doc.PageCount();
  TCompoundFragment saved;
  saved.Assign(doc.Edit.Selection);
  TDocRange main;
  GetMainTextRange(doc, main);
  TCompoundFragment whole;
  whole.SetRange(main.Start.Par, main.Start.Char, main.End.Par, main.End.Char);
  bool shrunk = false;
  // Each pass makes the main text one step smaller and lays it out again, until there are fewer
  // pages than at the start. The fixed number of passes bounds the loop.
  for (int guard = 0; guard < 2000; ++guard) {
    TCharFormat common;
    GetCommonCharAttrs(doc, main, common);
    // Stops at size 2 when the text has one common size. Mixed sizes have no common value and are
    // stopped by the test below, once a step records nothing more.
    if (common[csSize] != kUndefined && common[csSize] <= 2) break;
    const size_t before = operation ? operation->SubOperations.size() : 0;
    ChangeCharAttrBy(doc, whole, nullptr, -1, csSize);
    if (operation && operation->SubOperations.size() == before) break;
    // The page count reflects the new size only after the paragraphs have been formatted and
    // paginated again.
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
    if (doc.PageCount() < pages) {
      shrunk = true;
      break;
    }
  }
  if (!shrunk && operation) {
    // Taken back from the newest to the oldest, since each record builds on the state the one
    // before it left.
    while (operation->SubOperations.size() > recordedBefore) {
      operation->SubOperations.back()->Undo();
      operation->SubOperations.pop_back();
    }
    doc.ReformatAllParagraphs();
    doc.Paginate(0, TDoc::kPaginateAll);
    ShowInfoMsg("Cannot shrink page count.");
  }
  // The steps ran on the whole main text, so the user's selection is put back before it is stored
  // for afterwards.
  doc.Edit.Selection.Assign(saved);
  SetPostSelection(doc);
}
