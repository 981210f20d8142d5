/*
 * Computes what fields should show and writes it into the text. UpdateFields collects candidates
 * through the sorted field list, has ComputeFieldResult work out each result, queues those that
 * differ from what stands in the text, and applies the queue. Without a page context the queue
 * goes through recorded edits that carry caret and selection along. With one, as during header and
 * footer layout, characters are exchanged directly in the paragraph stream. Headers show counts
 * kept in the editing state: RefreshPaginationFields stores them after a finished pagination and,
 * where a header shows one, lays the pages out again.
 */
#include "editing/FieldUpdate.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/CodePages.h"
#include "core/Memory.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "document/layout/PageFields.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingState.h"
#include "editing/FieldMarks.h"
#include "editing/Formatting.h"
#include "editing/Statistics.h"
#include "editing/TextOperations.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

// Held in a function-local static, so it exists from its first use. While it is empty, ClockNow
// reads the system clock.
std::function<TDateTime()>& FieldClock() {
  static std::function<TDateTime()> clock;
  return clock;
}

TDateTime ClockNow() { return FieldClock() ? FieldClock()() : Now(); }

// In UTF-16 units; ComputeFieldResult cuts a longer result to this length as its last step.
constexpr size_t kMaxResult = 256;

// The value meaning "change no attribute": AnySet looks for slots other than kUndefined, and an
// update carrying this format gets no formatting step.
TCharFormat UnsetCharFormat() {
  TCharFormat format;
  ClearCharFormat(format);
  return format;
}

// Each byte becomes the unit of the same value, with no code page applied. The step through
// uint8_t prevents sign extension: byte 0xE9 gives U+00E9, not U+FFE9.
WideString Widen(const AnsiString& text) {
  WideString wide;
  for (char c : text) wide += static_cast<char16_t>(static_cast<uint8_t>(c));
  return wide;
}

// The index of the page holding the line with the character, -1 while it has none.
int32_t PageOfPos(TDoc& doc, const TDocPos& pos) {
  TPar* par = doc.ParAt(pos.Par);
  if (!par || par->Lines.empty()) return -1;
  // The last line stands in for a position at or past the end of the text. Otherwise the first
  // line whose end lies beyond the position is taken: with lines over 0..9 and 10..14, position 10
  // fails 10 < 10 and lands on the second.
  const TLine* found = par->Lines.back();
  for (const auto& line : par->Lines)
    if (pos.Char < line->FirstChar + line->CharCount) {
      found = line;
      break;
    }
  // A line not yet placed in a box, or in a box without a page, counts as having no page.
  return found->Box && found->Box->Page ? found->Box->Page->Index : -1;
}

// Picks the line by the same rule as PageOfPos, so that PageRefResult may combine the answers of
// both for one position. nullptr while the paragraph has no lines.
const TLine* LineOfPos(TDoc& doc, const TDocPos& pos) {
  TPar* par = doc.ParAt(pos.Par);
  if (!par || par->Lines.empty()) return nullptr;
  for (const auto& line : par->Lines)
    if (pos.Char < line->FirstChar + line->CharCount) return line;
  return par->Lines.back();
}

// Answers 0 for a section not in the document, nullptr included, so callers cannot tell that case
// from the first section.
int32_t SectionIndex(TDoc& doc, const TSection* section) {
  for (int32_t i = 0; i < doc.SectionCount(); ++i)
    if (doc.SectionAt(i) == section) return i;
  return 0;
}

// The field's current result: the characters between its marks in its first paragraph;
// plain is false when records other than characters stand there.
WideString CurrentResult(TDoc& doc, const TField& field, bool* plain = nullptr) {
  TPar* par = doc.ParAt(field.Start.Par);
  WideString text;
  if (plain) *plain = true;
  if (!par) return text;
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  const uint8_t* codes = par->CharCodes().Data();
  // A result running over several paragraphs is read to the end of its first one; End.Char belongs
  // to another paragraph then and must not be used as a limit here.
  const int32_t end = field.End.Par == field.Start.Par ? std::min(field.End.Char, par->CharCount()) : par->CharCount();
  for (int32_t k = std::max(field.Start.Char, 0); k < end && chars; ++k) {
    // Codes and UTF-16 units share one index. Codes below 32 are records and are left out, except
    // ccWideChar, whose real character stands in the unit array.
    if (codes[k] >= 32 || codes[k] == ccWideChar) {
      text += chars[k];
    } else if (plain) {
      *plain = false;
    }
  }
  return text;
}

// A result of one paragraph holding no other mark and no object; unless switches are kept, no
// record switching bold, italic or strike on either. A header laid out for its page keeps every
// record of a result (only its characters are exchanged), so there a bold page number is plain:
// refusing it left the number of whichever page it was last written for on every page.
bool FieldResultIsPlain(TDoc& doc, const TField& field, bool switchesKept) {
  if (field.End.Par != field.Start.Par) return false;
  const TPar* par = doc.ParAt(field.Start.Par);
  if (!par) return false;
  TStreamWalker walker(par->Stream);
  TStreamItem item;
  int32_t chars = 0;
  bool inside = false;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      chars += item.Length;
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) continue;
    // Marks are matched by handle. The field's own end mark settles the answer as plain; a mark of
    // another field matters only between the two own marks, and ones before the start are passed
    // over.
    if (IsMarkerCode(item.Code)) {
      if (static_cast<uint32_t>(item.Value) == field.Handle) {
        if (item.Code == rcRangeEnd) return true;
        inside = true;
        continue;
      }
      if (inside) return false;
      continue;
    }
    if (!inside) continue;
    if (item.Code == rcPicture || item.Code == rcObject) return false;
    // A record with value 0 switches the attribute off and does not make the result refused.
    if (!switchesKept && (item.Code == csBold || item.Code == csItalic || item.Code == csStrike || item.Code == csDoubleStrike) &&
        item.Value != 0)
      return false;
  }
  return true;
}

// The section walk: from the section back over those continuing their numbering to one that
// restarts; n is adjusted by the restart when one is found.
int32_t WalkPageNumber(TDoc& doc, int32_t n, TSection* section, TSection** stoppedAt) {
  int32_t index = SectionIndex(doc, section);
  while (index > 0 && doc.SectionAt(index)->PageNumberRestart == -1) --index;
  TSection* stop = doc.SectionAt(index);
  // Handed out even when no restart is found, because callers take the page number format from
  // this section.
  if (stoppedAt) *stoppedAt = stop;
  if (!stop || stop->PageNumberRestart == -1) return n;
  const int32_t first = PageOfPos(doc, TDocPos{stop->FirstPar, 0, 0, 0});
  // The restart number falls on the section's first page: restart 5 with first page index 3 gives
  // 4 + 5 - 3 - 1 = 5 there and 6 on the next page. While that page is not laid out, the section
  // is taken to start on the last page there is, index PageCount() - 1, which turns the same sum
  // into the second form.
  return first >= 0 ? n + stop->PageNumberRestart - first - 1 : n + stop->PageNumberRestart - doc.PageCount();
}

// A section given by the page being laid out comes first, since the paragraph of a header field
// does not tell which page it is shown on. Otherwise the paragraph of the field's end decides,
// with the first section as the last resort.
TSection* SectionOfField(TDoc& doc, const TField& field, const TFieldPageContext& context) {
  if (context.Section) return context.Section;
  TSection* section = doc.PageSectionOfPar(field.End.Par);
  return section ? section : doc.SectionAt(0);
}

// A page counts for the one section GetSection names, so a page that several sections share is
// counted once.
int32_t SectionPageCount(TDoc& doc, const TSection* section) {
  int32_t pages = 0;
  for (int32_t i = 0; i < doc.PageCount(); ++i)
    if (doc.PageAt(i)->GetSection() == section) ++pages;
  return pages;
}

// Decided by the paragraph of the start mark alone.
bool InHeaderFooter(TDoc& doc, const TField& field) { return doc.StoryOfPar(field.Start.Par) == stHeadersFooters; }

// A paragraph of the main text with the style and more than one character (in number mode, a
// one-character paragraph with a list number also).
bool StyleRefMatch(TDoc& doc, int32_t p, int32_t style, bool number) {
  if (p < doc.StoryStart(stMain) || p > doc.StoryEnd(stMain)) return false;
  const TPar* par = doc.ParAt(p);
  if (!par || par->Format[psStyle] != style) return false;
  return par->CharCount() > 1 || (number && par->HasListNumber());
}

// The paragraph's characters without its control codes, filtered by the same test as in
// CurrentResult.
WideString ParagraphText(TDoc& doc, int32_t p) {
  TPar* par = doc.ParAt(p);
  WideString text;
  if (!par) return text;
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  const uint8_t* codes = par->CharCodes().Data();
  for (int32_t k = 0; k < par->CharCount() && chars; ++k)
    if (codes[k] >= 32 || codes[k] == ccWideChar) text += chars[k];
  return text;
}

// With a page context the search covers that page, then goes back towards the start of the main
// text, then forward. Without one it starts from the field's own paragraph. When nothing is found,
// the message itself is the result and is written into the text.
WideString StyleRefResult(TDoc& doc, const TField& field, const TFieldPageContext& context) {
  int32_t style = -1;
  bool number = false;
  AnsiString name;
  const bool fromBottom = ParseStyleRefInstruction(doc.Styles(), field.Text, style, number, name);
  auto notFound = [&] { return Widen("No paragraph with style \"" + name + "\" could be found!"); };
  if (style < 0) return notFound();
  const int32_t mainFirst = doc.StoryStart(stMain), mainLast = doc.StoryEnd(stMain);
  int32_t found = -1;
  auto searchBack = [&](int32_t from) {
    for (int32_t p = from; p >= mainFirst && found < 0; --p)
      if (StyleRefMatch(doc, p, style, number)) found = p;
  };
  auto searchForward = [&](int32_t from) {
    for (int32_t p = from; p <= mainLast && found < 0; ++p)
      if (StyleRefMatch(doc, p, style, number)) found = p;
  };
  if (context.Page >= 0) {
    // The paragraphs of the page's main-text lines, else of the nearest page before with some.
    int32_t first = -1, last = -1;
    // Starts at the page asked for, limited to the pages that exist, and steps back until a page
    // with main-text lines turns up. A paragraph counts for a page when one of its lines stands
    // there, so one split over two pages belongs to both.
    for (int32_t page = std::min(context.Page, doc.PageCount() - 1); page >= 0 && first < 0; --page)
      for (int32_t p = mainFirst; p <= mainLast; ++p) {
        TPar* par = doc.ParAt(p);
        for (const TLine* line : par->Lines)
          if (line->Box && line->Box->Page && line->Box->Page->Index == page) {
            if (first < 0) first = p;
            last = p;
            break;
          }
      }
    // No line of the main text is on a page up to this one, so there is no page range to prefer
    // and the first match in the text is taken.
    if (first < 0) {
      searchForward(mainFirst);
    } else {
      // The forward search does not stop at the page's end, so a match past last is dropped to
      // give the text before the page its turn. With the page holding paragraphs 10 to 14 and
      // matches at 7 and 20, the search finds 20, discards it, and searchBack(9) then finds 7.
      if (fromBottom)
        for (int32_t p = last; p >= first && found < 0; --p) {
          if (StyleRefMatch(doc, p, style, number)) found = p;
        }
      else
        searchForward(first), found = found > last ? -1 : found;
      if (found < 0) searchBack(first - 1);
      if (found < 0) searchForward(last + 1);
    }
  } else {
    // In the body the nearest match before the field wins over one after it; the field's own
    // paragraphs are not looked at, so a field cannot repeat its own text.
    searchBack(field.Start.Par - 1);
    if (found < 0) searchForward(field.End.Par + 1);
  }
  if (found < 0) return notFound();
  if (number) {
    TPar* par = doc.ParAt(found);
    // Trailing blanks, control characters and periods are taken off: "2.1." followed by a tab
    // becomes "2.1". A number made of nothing else counts as no numbering.
    WideString text = par->GetListNumberText();
    while (!text.empty() && (text.back() <= u' ' || text.back() == u'.')) text.pop_back();
    if (text.empty())
      return Widen("The closest paragraph with style \"" + name + "\" does not include numbering!");
    return text;
  }
  // A paragraph may pass StyleRefMatch by its length and still hold control codes alone; its empty
  // text is reported as not found.
  const WideString text = ParagraphText(doc, found);
  return text.empty() ? notFound() : text;
}

// Shows the page number of the bookmark's start, or "?" when the bookmark is missing or its line
// stands on no page.
WideString PageRefResult(TDoc& doc, const TField& field) {
  bool hyperlink = false, relative = false;
  AnsiString name;
  ParsePageRefInstruction(field.Text, hyperlink, relative, name);
  const TField* bookmark = FindBookmarkByName(doc, name);
  if (!bookmark) return u"?";
  const TLine* line = LineOfPos(doc, bookmark->Start);
  const int32_t page = PageOfPos(doc, bookmark->Start);
  if (!line || page < 0) return u"?";
  TSection* stop = nullptr;
  TSection* section = doc.PageSectionOfPar(bookmark->Start.Par);
  // PageOfPos counts from 0 and the walk from 1, hence the added one. The format comes from the
  // section where the walk stopped, not from the bookmark's own.
  const int32_t n = WalkPageNumber(doc, page + 1, section ? section : doc.SectionAt(0), &stop);
  const WideString number = FormatNumberFieldResult(field, n, stop ? stop->PageNumberFormat : 0);
  // A header has no fixed place relative to the bookmark, so there the relative form falls back to
  // the plain number.
  if (!relative || InHeaderFooter(doc, field)) return number;
  const TLine* own = LineOfPos(doc, field.Start);
  if (own && PageOfPos(doc, field.Start) == page) {
    // Line tops are compared within one box only; at equal tops, and between different boxes of
    // the page, the order in the text decides.
    const bool higher = line->Box && own->Box && line->Box == own->Box
                            ? (line->Top < own->Top || (line->Top == own->Top && ComparePositions(bookmark->Start, field.Start) < 0))
                            : ComparePositions(bookmark->Start, field.Start) < 0;
    return higher ? u"above" : u"below";
  }
  WideString text = u"on page ";
  return text + number;
}

// Gives the text of the note mark the field points at, and through attrs the formatting it should
// have. attrs may be nullptr when the caller needs the text alone.
WideString NoteRefResult(TDoc& doc, const TField& field, TCharFormat* attrs) {
  const TField* mark = field.FindRefTarget(doc);
  if (!mark || mark->Type != rtNoteRef) return Widen("Note reference not found!");
  if (attrs) {
    // With \f the mark's own attributes (superscript and all), else those at the field's start.
    bool hyperlink = false, noteFormat = false;
    AnsiString bookmark;
    ParseNoteRefInstruction(field.Text, hyperlink, noteFormat, bookmark);
    TScopedFlag stored(doc, dfStoredAttrs);
    const TDocPos at = noteFormat ? GetFieldRange(doc, *mark).Start : field.Start;
    // One position past the start, as in ResultAttrs, so that the first character itself is read
    // and not what stands before it.
    GetCharAttrsAt(doc, TDocPos{at.Par, at.Char + 1, 0, 0}, *attrs);
  }
  // An automatic mark is taken from the note reference; a custom one is read from the document as
  // the single character at the reference's start.
  if (mark->Automatic) return Widen(mark->Mark);
  TPar* par = doc.ParAt(mark->Start.Par);
  if (!par || mark->Start.Char >= par->CharCount()) return Widen("Note reference not found!");
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  return chars ? WideString(1, chars[mark->Start.Char]) : Widen(mark->Mark);
}

// One result waiting to be written. Field serves while the queue is built and filtered; the
// writing functions look the field up again by Handle, because an earlier replacement may have
// taken it out of the text.
struct TPendingUpdate {
  TField* Field = nullptr;
  uint32_t Handle = 0;
  WideString Result;
  // Old and new result satisfy FastReplaceable, so the new one can overwrite the old in place.
  bool Fast = false;
  // Slots left at kUndefined are not touched; with none set, the formatting step is skipped.
  TCharFormat Attrs = UnsetCharFormat();
};

// What one update run computes once: the main text's statistics.
struct TUpdateRun {
  bool HaveStatistics = false;
  TDocStatistics Statistics;
};
// The run in progress, nullptr outside one. UpdateFields puts its own here and restores the
// previous one on leaving, so a nested run does not disturb the outer one's figures.
TUpdateRun* gRun = nullptr;

// The reference returned points either into the run or to local, so the caller must keep local
// alive as long as it uses the answer.
const TDocStatistics& RunStatistics(TDoc& doc, TDocStatistics& local) {
  if (!gRun) {
    ComputeStatistics(doc, local);
    return local;
  }
  // Counted at the first field that asks and reused afterwards. Results are collected before any
  // is written, so the word and character fields of a run describe the same text.
  if (!gRun->HaveStatistics) ComputeStatistics(doc, gRun->Statistics);
  gRun->HaveStatistics = true;
  return gRun->Statistics;
}

// The attributes of the result's first character (those in force at the field's start when it
// is empty).
TCharFormat ResultAttrs(TDoc& doc, const TField& field) {
  TScopedFlag stored(doc, dfStoredAttrs);
  TCharFormat attrs;
  const bool empty = SamePosition(field.Start, field.End);
  GetCharAttrsAt(doc, TDocPos{field.Start.Par, field.Start.Char + (empty ? 0 : 1), 0, 0}, attrs);
  return attrs;
}

// Set slots of the wanted attributes that differ from the result's; the others unset.
TCharFormat ChangedAttrs(TDoc& doc, const TField& field, const TCharFormat& wanted) {
  TCharFormat changed = UnsetCharFormat();
  bool any = false;
  const TCharFormat current = ResultAttrs(doc, field);
  // An attribute the result already has stays unset. Without this a note reference repeated with
  // its formatting would be edited again at each update.
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (wanted[slot] != kUndefined && wanted[slot] != current[slot]) {
      changed[slot] = wanted[slot];
      any = true;
    }
  return any ? changed : UnsetCharFormat();
}

bool AnySet(const TCharFormat& attrs) {
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (attrs[slot] != kUndefined) return true;
  return false;
}

// Both results have the same length, are not empty and consist of ASCII letters and digits. "12"
// to "13" qualifies; "9" to "10" fails on length and "1/2" on the slash. Each unit then fits one
// byte and no position in the paragraph moves.
bool FastReplaceable(const WideString& a, const WideString& b) {
  if (a.size() != b.size() || a.empty()) return false;
  auto alnum = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); };
  return std::all_of(a.begin(), a.end(), alnum) && std::all_of(b.begin(), b.end(), alnum);
}

// Replaces one result as a recorded edit. caret and selection are the caller's running copies and
// are shifted by each update in turn, so they must be passed from one call to the next.
void ApplyUpdate(TDoc& doc, const TPendingUpdate& update, TDocPos& caret, TCompoundFragment& selection) {
  TField* field = FieldInText(doc, update.Handle);
  if (!field) return;  // deleted while the queue was built
  const TDocRange range = GetFieldRange(doc, *field);
  // The fast route has no step for attributes, so an update that also changes formatting takes the
  // long one. Nothing moves here, and caret and selection need no correction.
  if (update.Fast && !AnySet(update.Attrs)) {
    AnsiString text;
    for (char16_t c : update.Result) text += static_cast<char>(c);
    auto replace = std::make_unique<TFastReplaceTextOperation>(doc, range.Start.Par, range.Start.Char, text);
    // This call exchanges the text in the document; the operation is handed over for recording
    // only afterwards.
    replace->Undo();
    AddSubOperation(doc, std::move(replace));
    return;
  }
  const int32_t oldEnd = range.End.Char;
  // Both marks are taken out before the text is replaced and put back around the new text below.
  // Marks take up no character position, so range.End still holds after the start mark is gone.
  InsDelFieldMark(doc, field, range.Start, kMarkLast, false, false);
  InsDelFieldMark(doc, field, range.End, kMarkLast, false, true);
  TDocPos end = range.End;
  {
    TScopedFlag commandText(doc, dfCommandText);
    TScopedFlag keepLink(doc, dfKeepHyperlinkOnReplace);
    ReplaceText(doc, range.Start, range.End, WideEditText(update.Result), idWide);
    // ReplaceText leaves its caret behind the inserted text, which is the only source here for the
    // new end of the result.
    end = GetPostActions(doc).Caret;
  }
  // A caret at or behind the old end moves with the length change: when "99" at 5..7 becomes
  // "100", a caret at 10 goes to 11, while one at 6 stays. Carets in other paragraphs keep their
  // place.
  if (caret.Par == end.Par && range.Start.Par == range.End.Par && caret.Char >= oldEnd) caret.Char += end.Char - oldEnd;
  // The selection follows the new result: a range after it in its paragraph moves with the
  // length change, one covering the field keeps covering it.
  if (range.Start.Par == range.End.Par && end.Par == range.Start.Par)
    selection.AdjustForCharChange(range.Start, oldEnd - range.Start.Char, end.Char - range.Start.Char);
  else
    selection.AdjustForEdit(range, TDocRange{range.Start, end});
  // Done while the marks are out and with an explicit range, so the user's selection plays no
  // part. An empty result has no characters to format.
  if (AnySet(update.Attrs) && ComparePositions(range.Start, end) < 0) {
    const TDocRange result{range.Start, end};
    FormatFont(doc, TCompoundFragment(), &result, 0, update.Attrs);
  }
  // The start mark goes in last among the marks at its position and the end mark first, which
  // keeps neighbouring marks outside the field.
  InsDelFieldMark(doc, field, range.Start, kMarkLast, true, false);
  InsDelFieldMark(doc, field, end, kMarkFirst, true, true);
}

// Page context: the text of a plain result exchanged in the stream, its records kept, nothing
// recorded and no layout started (headers and footers are being laid out or painted).
bool QuietReplace(TDoc& doc, const TPendingUpdate& update) {
  TField* field = FieldInText(doc, update.Handle);
  if (!field || field->Start.Par != field->End.Par) return false;
  TPar* par = doc.ParAt(field->Start.Par);
  if (!par) return false;
  int32_t from = -1, to = -1;
  std::vector<std::pair<int32_t, int32_t>> runs;
  TStreamWalker walker(par->Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    // from is the stream offset just after the start mark and to the offset of the end mark. These
    // are byte offsets in the stream, not character positions.
    if (item.Kind == TStreamItemKind::Record && IsMarkerCode(item.Code) && static_cast<uint32_t>(item.Value) == field->Handle) {
      if (item.Code == rcRangeStart) from = item.Offset + item.Length;
      else if (from >= 0) {
        to = item.Offset;
        break;
      }
      continue;
    }
    // Nothing before the start mark belongs to the result. After it, text and wide-character
    // records are noted for removal, formatting records are left alone, and another record that
    // stands for a character makes the function give up before anything has changed.
    if (from < 0) continue;
    // The characters of an earlier result: plain bytes and the records of characters beyond them.
    if (item.Kind == TStreamItemKind::Text || (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar))
      runs.emplace_back(item.Offset, item.Length);
    else if (item.Kind == TStreamItemKind::Record && IsCharRecordCode(item.Code))
      return false;
  }
  if (from < 0 || to < 0) return false;
  // ASCII stands as itself in every code page; any other character (a heading in Greek or
  // Cyrillic that STYLEREF repeats, a euro sign) goes in as the record of its UTF-16 unit, so the
  // result reads the same whatever font the header uses.
  TMemory text;
  // Units below 32 are dropped, since as bytes they would be read as control codes.
  for (char16_t c : update.Result) {
    if (c >= 32 && c < 127) text.AppendByte(static_cast<uint8_t>(c));
    else if (c >= 32) AppendControlRecord(text, rcWideChar, c);
  }
  // The new text stands where the old text began, so that the records around it keep applying.
  const int32_t at = runs.empty() ? to : runs.front().first;
  // Deleted from back to front, so that the offsets of the runs still to go stay right. With runs
  // at 10 and 20, removing the one at 20 first leaves 10 valid, and the first run's offset remains
  // good for the insertion.
  for (auto it = runs.rbegin(); it != runs.rend(); ++it)
    if (!par->DeleteStream(it->first, it->second)) return false;
  if (text.Size() > 0 && !par->InsertStream(at, text.Data(), static_cast<int32_t>(text.Size())))
    return false;
  // The lines were broken for the old text, and marks behind the result have moved if its length
  // in bytes changed. The callers refresh the index once after their last replacement.
  par->InvalidateLines();
  MarkFieldIndexDirty(doc, par->Index, par->Index);
  return true;
}

// Lets the page layout call into this code through the document layer's interface. It holds no
// state.
class TEditingPageFieldUpdater final : public TPageFieldUpdater {
public:
  bool UpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex) const override {
    return UpdatePageFieldsForPage(doc, range, pageIndex);
  }
};

}  // namespace

// An empty function brings the system clock back.
void SetFieldClock(std::function<TDateTime()> clock) { FieldClock() = std::move(clock); }

// The kinds an update takes when the caller names none. A kind added to ComputeFieldResult must be
// listed here too, or page updates and the default command pass over it.
TFieldKindSet ComputedFieldKinds() {
  TFieldKindSet kinds;
  for (int kind : {10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33, 37, 65, 66, 69, 72}) kinds.set(kind);
  return kinds;
}

// If one of these is asked for outside a page context, UpdateFields first completes the page
// layout, switching a draft view to pages for the time.
TFieldKindSet PageDependentFieldKinds() {
  TFieldKindSet kinds;
  for (int kind : {10, 26, 37, 66, 72}) kinds.set(kind);
  return kinds;
}

// The number always comes from the section walk; walkFormat chooses whose format it is written in.
// For a section continuing the numbering of the one before, true takes the format of the section
// where the walk stopped and false that of section itself.
WideString FormatPageNumber(TDoc& doc, const TField& field, int32_t pageIndex, TSection* section, bool walkFormat) {
  TSection* stop = nullptr;
  const int32_t n = WalkPageNumber(doc, pageIndex + 1, section, &stop);
  const TSection* format = walkFormat ? stop : section;
  return FormatNumberFieldResult(field, n, format ? format->PageNumberFormat : 0);
}

// Works out the result without writing it to the document. attrs comes back unset except for note
// references, which may ask for formatting of their own.
WideString ComputeFieldResult(TDoc& doc, TField& field, const TFieldPageContext& context, TCharFormat* attrs) {
  if (attrs) *attrs = UnsetCharFormat();
  const TDocProperties& props = doc.Properties;
  const bool userName = doc.Flag(dfAuthorFromUserName);
  const int32_t language = GetLanguageAt(doc, field.Start.Par, field.Start.Char);
  WideString result;
  auto text = [&](const WideString& value) { result = ApplyFieldCaseSwitch(field.Text, value); };
  const auto userNameText = [] { return UserAnsiToWide(Options().General.UsrName); };
  switch (field.Kind) {
    case fkStyleRef: result = StyleRefResult(doc, field, context); break;
    case 15: text(props.Title); break;
    case 16: text(props.Subject); break;
    case 17: text(userName ? userNameText() : props.Author); break;
    case 18: text(props.Keywords); break;
    case 19: text(props.Comments); break;
    case 20:
      // The user name comes first when the document asks for it. Otherwise a new document shows
      // LastSavedBy even while it is empty, and an existing one falls back to the author.
      // UpdateFields turns an empty result into "(None)".
      text(userName                                                     ? userNameText()
           : !props.LastSavedBy.empty() || doc.Flag(dfNewDocument) ? props.LastSavedBy
                                                                    : props.Author);
      break;
    case fkCreateDate: result = FormatDateFieldResult(field, language, props.Created); break;
    case fkSaveDate: result = FormatDateFieldResult(field, language, props.Revised); break;
    case fkPrintDate: result = FormatDateFieldResult(field, language, props.Printed); break;
    case 26: {
      // Headers and footers show the count stored after the last complete pagination.
      if (context.Page >= 0 || InHeaderFooter(doc, field)) {
        // Negative until RefreshPaginationFields has stored a count; the text already there is
        // kept until then.
        const int32_t stored = EditingStateOf(doc).StoredPageCount;
        result = stored < 0 ? CurrentResult(doc, field) : FormatNumberFieldResult(field, stored, 0);
      } else {
        result = FormatNumberFieldResult(field, std::max(doc.PageCount(), 1), 0);
      }
      break;
    }
    case 27:
    case 28: {
      // Headers and footers show the counts stored after the last complete pagination.
      if (context.Page >= 0 || InHeaderFooter(doc, field)) {
        const TEditingState& state = EditingStateOf(doc);
        const int32_t stored = field.Kind == 27 ? state.StoredWordCount : state.StoredCharCount;
        result = stored < 0 ? CurrentResult(doc, field) : FormatNumberFieldResult(field, stored, 0);
        break;
      }
      // Gives RunStatistics a place to count into when no run is active.
      TDocStatistics local;
      const TDocStatistics& stats = RunStatistics(doc, local);
      result = FormatNumberFieldResult(field, field.Kind == 27 ? stats.Words : stats.CharsWithoutSpaces, 0);
      break;
    }
    case 29:
      // With \p the full path, without it the file name alone.
      text(Utf8ToWideString(field.Text.find("\\p") != AnsiString::npos ? doc.FileName.string()
                                                                       : doc.FileName.filename().string()));
      break;
    case fkDate:
    case fkTime: result = FormatDateFieldResult(field, language, ClockNow()); break;
    case fkPage: {
      int32_t page = context.Page;
      if (page < 0) {
        page = PageOfPos(doc, field.End);
        // The field has no page yet, so it is taken to stand on the page after the last one: with
        // four pages the index is 4 and the number 5, before any restart is applied.
        if (page < 0) page = doc.PageCount();
      }
      result = FormatPageNumber(doc, field, page, SectionOfField(doc, field, context), false);
      break;
    }
    case fkPageRef: result = PageRefResult(doc, field); break;
    case 65: result = FormatNumberFieldResult(field, SectionIndex(doc, SectionOfField(doc, field, context)) + 1, 0); break;
    case 66: {
      const TSection* section = SectionOfField(doc, field, context);
      if (context.Page >= 0 || InHeaderFooter(doc, field)) {
        const std::vector<int32_t>& stored = EditingStateOf(doc).StoredSectionPages;
        const size_t index = static_cast<size_t>(SectionIndex(doc, section));
        // The stored list can be shorter than the section list when sections were added since the
        // last pagination; the old text stays in that case.
        result = index < stored.size() ? FormatNumberFieldResult(field, stored[index], 0) : CurrentResult(doc, field);
      } else {
        result = FormatNumberFieldResult(field, SectionPageCount(doc, section), 0);
      }
      break;
    }
    case 69: {
      std::error_code error;
      // The overload with an error code does not throw. On failure it returns the largest value of
      // the type, so the size has to be set to 0 below.
      uintmax_t size = doc.FileName.empty() ? 0 : std::filesystem::file_size(doc.FileName, error);
      if (error) size = 0;
      // Integer division drops the remainder: 3000 bytes with \k show as 2.
      if (field.Text.find("\\k") != AnsiString::npos) size /= 1024;
      if (field.Text.find("\\m") != AnsiString::npos) size /= 1048576;
      // Limited before the cast, so that a file over 2 GB shows the largest 32-bit number rather
      // than a negative one.
      result = FormatNumberFieldResult(field, static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX)), 0);
      break;
    }
    case fkNoteRef: result = NoteRefResult(doc, field, attrs); break;
    // Kinds not computed here keep their text, so UpdateFields finds no difference and leaves them
    // alone.
    default: result = CurrentResult(doc, field); break;
  }
  if (result.size() > kMaxResult) result.resize(kMaxResult);
  return result;
}

// With a fragment, its ranges are used and range is ignored. The work has two phases: results are
// first computed against the unchanged text, then written. Answers the number of updates queued,
// or, for a page, of those that succeeded.
int32_t UpdateFields(TDoc& doc, const TCompoundFragment* fragment, const TDocRange& range, const TFieldKindSet& kinds,
                     const TFieldPageContext& context) {
  if (doc.FieldCount() == 0) return 0;
  // Within a page context the layout is already running and must not be started again from here.
  const bool pageDependent = context.Page < 0 && (kinds & PageDependentFieldKinds()).any();
  // A draft view has no pages to number: the document is laid out in pages for the run and
  // back in its view afterwards.
  struct TTemporaryPageLayout {
    TDoc& Doc;
    const TViewFollow& View;
    // The page layout value means the view was not switched, and the destructor then does nothing.
    // Otherwise it runs after the results are written, so the draft layout is rebuilt from the new
    // text.
    int32_t Saved = vmPageLayout;
    ~TTemporaryPageLayout() {
      if (Saved == vmPageLayout) return;
      Doc.StoreViewMode(Saved);
      Doc.ReformatAllParagraphs();
      Doc.InvalidatePages();
      Doc.PaginateRest(View);
    }
  } temporary{doc, context.View};
  if (pageDependent && doc.ViewMode() != vmPageLayout) {
    temporary.Saved = doc.ViewMode();
    doc.StoreViewMode(vmPageLayout);
    doc.ReformatAllParagraphs();
    doc.InvalidatePages();
  }
  if (pageDependent) doc.PaginateRest(context.View);
  TUpdateRun run;
  TUpdateRun* const outer = gRun;
  gRun = &run;
  struct TRunEnd {
    TUpdateRun* Outer;
    ~TRunEnd() { gRun = Outer; }
  } runEnd{outer};
  std::vector<TDocRange> ranges;
  // Ranges and the fields within them are taken from last to first, so results further down are
  // written before those above them.
  if (fragment)
    for (int32_t r = fragment->Count() - 1; r >= 0; --r) ranges.push_back(*fragment->GetRange(r));
  else
    ranges.push_back(range);

  // Collect.
  std::vector<TPendingUpdate> queue;
  for (const TDocRange& r : ranges) {
    int32_t first = 0, last = 0;
    FindFieldsAround(doc, r, first, last);
    for (int32_t i = last; i >= first && i >= 0; --i) {
      TField* field = SortedFieldAt(doc, i);
      // The size check must precede test, which throws for a number outside the set.
      if (!field || field->Type != rtField || field->Kind >= kinds.size() || !kinds.test(field->Kind)) continue;
      // Touching counts as meeting: a field that ends where the range starts is included, so an
      // empty range at a field's edge updates it.
      if (ComparePositions(field->Start, r.End) > 0 || ComparePositions(field->End, r.Start) < 0) continue;
      // A field reaching into two ranges of the fragment is queued once.
      if (std::any_of(queue.begin(), queue.end(), [&](const TPendingUpdate& u) { return u.Field == field; })) continue;
      // The rest of a rich header result would be lost. With a page, formatting switches are
      // allowed, because QuietReplace keeps them.
      if (InHeaderFooter(doc, *field) && !FieldResultIsPlain(doc, *field, context.Page >= 0)) continue;
      TCharFormat wanted;
      WideString result = ComputeFieldResult(doc, *field, context, &wanted);
      // A result stays within one paragraph: text from the first paragraph end on is dropped. The
      // placeholder below keeps an empty result visible between its marks.
      const size_t cr = result.find(u'\r');
      if (cr != WideString::npos) result.resize(cr);
      if (result.empty()) result = u"(None)";
      const WideString current = CurrentResult(doc, *field);
      const TCharFormat attrs = context.Page >= 0 ? UnsetCharFormat() : ChangedAttrs(doc, *field, wanted);
      // Unchanged fields are not queued, so repeating an update records nothing.
      if (current == result && !AnySet(attrs)) continue;
      queue.push_back({field, field->Handle, result, FastReplaceable(current, result), attrs});
    }
  }
  // A field inside another queued field goes with the outer result.
  std::vector<TPendingUpdate> kept;
  for (const TPendingUpdate& update : queue) {
    // The outer field must itself be queued. With 10..30 and 15..20 both queued, the inner one is
    // dropped, as replacing the outer text would remove it.
    const bool inside = std::any_of(queue.begin(), queue.end(), [&](const TPendingUpdate& outer) {
      return outer.Field != update.Field && ComparePositions(update.Field->Start, outer.Field->Start) > 0 &&
             ComparePositions(update.Field->Start, outer.Field->End) < 0 &&
             ComparePositions(update.Field->End, outer.Field->End) <= 0;
    });
    if (!inside) kept.push_back(update);
  }
  if (context.Page >= 0) {
    int32_t changed = 0;
    for (const TPendingUpdate& update : kept) changed += QuietReplace(doc, update) ? 1 : 0;
    RefreshFieldIndex(doc);
    return changed;
  }
  // Apply, the caret kept where it was.
  TDocPos caret = doc.Edit.Caret;
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  for (const TPendingUpdate& update : kept) ApplyUpdate(doc, update, caret, selection);
  RefreshFieldIndex(doc);
  TPostActions& post = GetPostActions(doc);
  // A shorter paragraph may leave the caret past its end, so it is held to the last character
  // position, or 0 in an empty paragraph.
  if (const TPar* par = doc.ParAt(caret.Par)) caret.Char = std::min(caret.Char, std::max(par->CharCount() - 1, 0));
  post.Caret = caret;
  post.Selection.Assign(selection);
  return static_cast<int32_t>(kept.size());
}

// Runs the update as a command, which reaches UpdateFields through the action registered below.
// Pagination is completed before it, so that page numbers come from finished pages, and again
// after it, since new results can move lines.
void ExecuteUpdateFields(TDoc& doc, const TDocRange& range) {
  doc.PaginateRest();
  TUpdateFieldsArgs update;
  update.Range = range;
  const TFieldKindSet kinds = ComputedFieldKinds();
  for (size_t kind = 0; kind < kinds.size(); ++kind)
    if (kinds.test(kind)) update.FieldTypes.push_back(static_cast<uint8_t>(kind));
  ExecuteCommand(doc, update);
  doc.PaginateRest();
}

// The option governs the fields of the main text alone; the stored counts shown in headers and
// footers are brought up to date either way.
void UpdateFieldsForPreview(TDoc& doc) {
  if (Options().General.UpdFlds && doc.FieldCount() > 0) {
    const int32_t last = doc.StoryEnd(stMain);
    const TPar* par = doc.ParAt(last);
    ExecuteUpdateFields(doc, TDocRange{{doc.StoryStart(stMain), 0, 0, 0}, {last, par ? par->CharCount() : 0, 0, 0}});
  }
  RefreshPaginationFields(doc);
}

// Updates the fields of the range as they should read on that page. Answers whether text changed,
// in which case the paragraph's lines have been invalidated and need laying out again.
bool UpdatePageFieldsForPage(TDoc& doc, const TDocRange& range, int32_t pageIndex) {
  if (doc.FieldCount() == 0) return false;
  TScopedFlag pageContext(doc, dfHeaderFooterPageFields);
  TFieldPageContext context;
  context.Page = pageIndex;
  context.Section = doc.SectionOfPage(pageIndex);
  return UpdateFields(doc, nullptr, range, ComputedFieldKinds(), context) > 0;
}

// Saves the present texts for RestoreFieldResults. Fields must lie wholly within the range. The
// pointers serve to recognise the fields later and do not keep them alive.
std::vector<std::pair<WideString, TField*>> CollectFieldResults(TDoc& doc, const TDocRange& range) {
  std::vector<std::pair<WideString, TField*>> results;
  const TFieldKindSet kinds = ComputedFieldKinds();
  RefreshFieldIndex(doc);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type != rtField || field->Kind >= kinds.size() || !kinds.test(field->Kind)) continue;
    if (ComparePositions(field->Start, range.Start) < 0 || ComparePositions(field->End, range.End) > 0) continue;
    results.emplace_back(CurrentResult(doc, *field), field);
  }
  return results;
}

// Writes saved texts back directly in the streams, without an undo record. A field since deleted,
// or whose result QuietReplace refuses, is passed over.
void RestoreFieldResults(TDoc& doc, const std::vector<std::pair<WideString, TField*>>& results) {
  if (results.empty()) return;
  RefreshFieldIndex(doc);
  bool changed = false;
  for (const auto& [result, stored] : results) {
    // The pointer is only compared until the field is found in the text: it may be gone.
    TField* field = nullptr;
    for (int32_t i = 0; i < doc.FieldCount() && !field; ++i)
      if (doc.FieldAt(i) == stored) field = stored;
    if (!field || CurrentResult(doc, *field) == result) continue;
    // The | operator does not short-circuit, so the replacement is made even when changed is
    // already true.
    changed |= QuietReplace(doc, TPendingUpdate{field, field->Handle, result, false, UnsetCharFormat()});
  }
  if (changed) RefreshFieldIndex(doc);
}

// Stores page, section, word and character counts, and rebuilds the pages if a header or footer
// shows one of them. Answers true only when it has laid the pages out again.
bool RefreshPaginationFields(TDoc& doc) {
  // Only over a finished page layout, and not while held.
  if (doc.PageCount() == 0 || !doc.Flag(dfLayoutComplete) || doc.Flag(dfPaginationFieldsHeld) ||
      doc.ViewMode() != vmPageLayout)
    return false;
  TEditingState& state = EditingStateOf(doc);
  // Read before the flag is cleared: pages added by the last pagination call for a rebuild even
  // when the counts come out equal to the stored ones.
  const bool stale = doc.Flag(dfPaginationAddedPages);
  doc.SetFlag(dfPaginationAddedPages, false);
  std::vector<int32_t> sections;
  for (int32_t s = 0; s < doc.SectionCount(); ++s) sections.push_back(SectionPageCount(doc, doc.SectionAt(s)));
  TFieldKindSet countKinds;
  countKinds.set(27);
  countKinds.set(28);
  int32_t words = state.StoredWordCount, chars = state.StoredCharCount;
  // Counting reads the text, so it is done only when a header or footer shows such a count.
  // Otherwise the old values are carried over and cannot register as a change.
  if (HeaderFooterHasFieldOfKinds(doc, countKinds)) {
    TDocStatistics stats;
    ComputeStatistics(doc, stats);
    words = stats.Words;
    chars = stats.CharsWithoutSpaces;
  }
  const bool changed = state.StoredPageCount != doc.PageCount() || state.StoredSectionPages != sections ||
                       state.StoredWordCount != words || state.StoredCharCount != chars;
  if (!changed && !stale && !doc.Flag(dfHeaderFooterEdited)) return false;
  // Stored ahead of the new layout, because ComputeFieldResult reads these values while the
  // headers are laid out.
  state.StoredPageCount = doc.PageCount();
  state.StoredSectionPages = std::move(sections);
  state.StoredWordCount = words;
  state.StoredCharCount = chars;
  doc.SetFlag(dfHeaderFooterEdited, false);
  TFieldKindSet shown = countKinds;
  shown.set(26);
  shown.set(66);
  // The counts are kept, but nothing on the pages shows them, so the costly layout is spared.
  if (!HeaderFooterHasFieldOfKinds(doc, shown)) return false;
  // Every page again, so that the headers and footers show the stored counts.
  doc.FreePagesFrom(0);
  doc.PaginateRest();
  // The layout just done may have set the flag again; left set, it would make the next call
  // rebuild the pages without need.
  doc.SetFlag(dfPaginationAddedPages, false);
  return true;
}

// Connects the update command and the page layout to this code; it has to run before either is
// used.
void RegisterFieldUpdate() {
  RegisterEditAction<TUpdateFieldsArgs>([](TDoc& doc, TUpdateFieldsArgs& a) {
    TFieldKindSet kinds;
    for (uint8_t kind : a.FieldTypes)
      if (kind < kinds.size()) kinds.set(kind);
    // An empty list, or one holding only numbers outside the set, means the default kinds.
    if (kinds.none()) kinds = ComputedFieldKinds();
    UpdateFields(doc, a.Fragment, a.Range, kinds);
  });
  // Static, because the layout keeps using the registered pointer after this function has
  // returned.
  static const TEditingPageFieldUpdater updater;
  RegisterPageFieldUpdater(&updater);
}
