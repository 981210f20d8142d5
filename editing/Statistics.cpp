/*
 * Counts the contents of the selection or the text stories and turns the numbers into the report
 * shown to the user. ComputeStatistics splits each range into paragraph parts, and CountPart adds
 * characters straight to the result while words, sentences, lines and pages gather in lists whose
 * lengths are read at the end. All parts share one TCounting, which is how something touched by
 * two neighbouring ranges is counted once. Two document flags choose how much is counted, and
 * ShowStatistics turns both off for a full count.
 */
#include "editing/Statistics.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/CodePages.h"
#include "core/DateTimeText.h"
#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingHost.h"
#include "editing/TextQueries.h"

namespace {

constexpr int32_t kStatisticsSound = 2160;

// A list that takes a value only when it differs from its last entry.
template <typename T>
class TCountList {
public:
  // Only neighbouring duplicates are dropped, so values must arrive in text order: 4, 4, 5 counts
  // as two, but 4, 5, 4 as three.
  void Add(const T& value) {
    if (FItems.empty() || FItems.back() != value) FItems.push_back(value);
  }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }

private:
  std::vector<T> FItems;
};

using TParPair = std::pair<int32_t, int32_t>;

// Lines, words and sentences are kept as pairs of the paragraph and a line number or start
// character. Two ranges that cut the same word yield the same pair, and the list takes it once.
struct TCounting {
  TDoc& Doc;
  TDocStatistics& Stats;
  bool Quick;
  bool ForFields;
  int32_t FirstPar;
  TCountList<int32_t> Pages;
  TCountList<int32_t> Paragraphs;
  TCountList<TParPair> Lines;
  TCountList<TParPair> Words;
  TCountList<TParPair> Sentences;
};

bool CountsWithSpaces(uint8_t code) { return (code >= 12 && code <= 15) || (code >= 18 && code <= 21) || code >= 32; }

// Codes 12, 19, 20, 21 and 32 count only in the total with spaces, so this total can never exceed
// that one.
bool CountsWithoutSpaces(uint8_t code) {
  return CountsWithSpaces(code) && code != 12 && code != 19 && code != 20 && code != 21 && code != 32;
}

// The words of characters [from, to) of the paragraph. Every step moves on, so no stream the
// model accepts can stop the walk.
void CountWords(TCounting& counting, int32_t p, int32_t from, int32_t to, int32_t count) {
  TDoc& doc = counting.Doc;
  TDocSpan word;
  // The word at the start may begin before the part. One that covers characters 3 to 7 still
  // counts for a part starting at 5, because 3 + 5 = 8 lies beyond 5, and it is recorded under its
  // own start 3.
  GetWordAt(doc, TDocPos{p, from, 0, 0}, word);
  if (word.Count == 0) {
    // Without a word here the search for the next one still needs a valid position to start from.
    word.Pos = TDocPos{p, from, 0, 0};
  } else if (word.Pos.Char < to && word.Pos.Char + word.Count > from) {
    counting.Words.Add({p, word.Pos.Char});
  }
  // The walk ends at the part's end, at the paragraph's last character or on leaving the
  // paragraph, whichever comes first.
  auto stops = [&](const TDocPos& next) { return next.Par != p || next.Char >= to || next.Char >= count - 1; };
  int32_t reached = -1;  // the last word start taken
  for (;;) {
    TDocPos next;
    NextWordStart(doc, word.Pos, next);
    if (stops(next)) break;
    // A next start that does not lie beyond the word just taken is searched for again from that
    // word's end: with a word at 3 of length 5 and a next start of 6, the search resumes at 8.
    if (word.Pos.Char + word.Count >= next.Char) {
      word.Pos.Char += word.Count;
      NextWordStart(doc, word.Pos, next);
      if (stops(next)) break;
    }
    // Starts must grow strictly, which bounds the loop by the paragraph's length.
    if (next.Char <= reached) break;
    reached = next.Char;
    GetWordAt(doc, next, word);
    if (word.Count > 0) counting.Words.Add({p, word.Pos.Char});
  }
}

void CountSentences(TCounting& counting, int32_t p, int32_t from, int32_t to, int32_t count) {
  if (from >= count - 1) return;
  TDoc& doc = counting.Doc;
  // An empty previous range means that no sentence has been taken yet, so the order test below
  // lets the first one through.
  TDocRange previous{TDocPos{p, from, 0, 0}, TDocPos{p, from, 0, 0}};
  TDocPos pos{p, from, 0, 0};
  for (;;) {
    TDocRange sentence;
    GetSentenceRange(doc, pos, sentence);
    if (sentence.End.Char <= sentence.Start.Char) break;
    // A sentence that does not start after the previous one would be the same text again, so the
    // walk ends.
    if (!IsEmptyRange(previous) && previous.Start.Char >= sentence.Start.Char) break;
    if (sentence.Start.Char >= to || sentence.End.Char <= from) break;
    previous = sentence;
    // A sentence without text is passed over but does not end the walk.
    if (!GetRangeText(doc, sentence).empty()) counting.Sentences.Add({p, sentence.Start.Char});
    TDocPos next;
    NextWordStart(doc, sentence.End, next);
    // The next position must stay in the paragraph and lie beyond the last one asked, or the loop
    // could repeat itself.
    if (next.Par != p || ComparePositions(next, pos) <= 0) break;
    pos = next;
  }
}

void CountPart(TCounting& counting, int32_t p, int32_t from, int32_t to) {
  TPar* par = counting.Doc.ParAt(p);
  if (!par) return;
  const int32_t count = par->CharCount();
  from = std::clamp(from, 0, count);
  // The end is clamped to the start as well, so a reversed part becomes an empty one.
  to = std::clamp(to, from, count);
  if (!counting.Quick) EditingHost().StepProgress(p - counting.FirstPar);
  if (!counting.Quick && !counting.ForFields) {
    // The paragraph counts even when the part is empty, for instance when a range ends at its
    // character 0.
    counting.Paragraphs.Add(p);
    const int32_t first = par->FindLine(from, 0x7FFFFFFF, false);
    const int32_t last = par->FindLine(to, 0, false);
    for (int32_t line = first; line <= last; ++line) counting.Lines.Add({p, line});
  }
  CountWords(counting, p, from, to, count);
  const uint8_t* codes = par->CharCodes().Data();
  // This loop runs in every mode, so a quick count fills in the characters and pictures too.
  for (int32_t i = from; i < to; ++i) {
    const uint8_t code = codes[i];
    if (CountsWithSpaces(code)) ++counting.Stats.CharsWithSpaces;
    if (CountsWithoutSpaces(code)) ++counting.Stats.CharsWithoutSpaces;
    if (code == ccPicture) ++counting.Stats.Pictures;
  }
  if (!counting.Quick && !counting.ForFields) CountSentences(counting, p, from, to, count);
}

void CountNotes(TDoc& doc, const TCompoundFragment& fragment, TDocStatistics& stats) {
  for (int32_t k = 0; k < doc.FieldCount(); ++k) {
    const TField* field = doc.FieldAt(k);
    if (!field || field->Type != rtNoteRef) continue;
    bool inside = false;
    for (int32_t r = 0; r < fragment.Count() && !inside; ++r) {
      const TDocRange& range = *fragment.GetRange(r);
      // Touching is not enough: a reference that ends exactly where the range starts, or starts
      // where it ends, lies outside.
      inside = ComparePositions(field->Start, range.End) < 0 && ComparePositions(field->End, range.Start) > 0;
    }
    if (!inside) continue;
    // A reference without a note text counts as a footnote.
    if (field->NoteText && field->NoteText->Endnote)
      ++stats.Endnotes;
    else
      ++stats.Footnotes;
  }
}

const char* FormatName(int32_t format) {
  static const char* const names[] = {"Rich Text Format", "MS Word DOC", "MS Word DOCX", "OpenDocument ODF",
                                      "Encrypted Document", "Windows Write", "Plain Text"};
  return format >= 0 && format < 7 ? names[format] : "";
}

std::string Grouped(int64_t value) { return FormatGroupedNumber(static_cast<double>(value)); }

}  // namespace

void ComputeStatistics(TDoc& doc, TDocStatistics& stats) {
  const bool quick = doc.Flag(dfQuickWordCount);
  // Line and page numbers are read below, so the remaining pages are laid out first.
  if (!quick) doc.PaginateRest();
  stats = TDocStatistics{};
  TCompoundFragment fragment;
  if (doc.Edit.HasSelection()) {
    fragment.Assign(doc.Edit.Selection);
  } else {
    TDocRange range;
    GetTextStoriesRange(doc, range);
    fragment.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  }
  // The fragment must hold at least one range here, since the first and last are dereferenced
  // without a test.
  const int32_t firstPar = fragment.GetRange(0)->Start.Par;
  TCounting counting{doc, stats, quick, doc.Flag(dfFieldStatistics), firstPar, {}, {}, {}, {}, {}};
  TEditingHost& host = EditingHost();
  if (!quick) {
    const TDocRange& last = *fragment.GetRange(fragment.Count() - 1);
    // Paragraphs 10 to 14 give 14 - 10 + 1 = 5 steps, and CountPart reports 0 to 4 against them.
    host.ShowProgress("Preparing statistics...", std::max(last.End.Par - firstPar + 1, 1));
    TDocPos end = last.End;
    doc.LocatePosition(end, false);
  }
  for (int32_t r = 0; r < fragment.Count(); ++r) {
    const TDocRange range = *fragment.GetRange(r);
    if (!quick) {
      TDocPos start = range.Start;
      TDocPos end = range.End;
      doc.LocatePosition(start, false);
      doc.LocatePosition(end, false);
      // Two ranges that meet on page 3 both offer it, and the list keeps it once as long as the
      // ranges come in text order.
      for (int32_t page = start.Page; page <= end.Page; ++page) counting.Pages.Add(page);
    }
    if (range.Start.Par == range.End.Par) {
      CountPart(counting, range.Start.Par, range.Start.Char, range.End.Char);
      continue;
    }
    const TPar* first = doc.ParAt(range.Start.Par);
    CountPart(counting, range.Start.Par, range.Start.Char, first ? first->CharCount() : 0);
    for (int32_t p = range.Start.Par + 1; p < range.End.Par; ++p) {
      const TPar* par = doc.ParAt(p);
      CountPart(counting, p, 0, par ? par->CharCount() : 0);
    }
    CountPart(counting, range.End.Par, 0, range.End.Char);
  }
  stats.Words = counting.Words.Count();
  // A quick count opened no progress display, so it may leave before EndProgress. The fields not
  // counted stay zero.
  if (quick) return;
  stats.Pages = counting.Pages.Count();
  stats.Paragraphs = counting.Paragraphs.Count();
  stats.Lines = counting.Lines.Count();
  stats.Sentences = counting.Sentences.Count();
  CountNotes(doc, fragment, stats);
  // The size is capped at 0x7FFFFFFF before it is narrowed to 32 bits.
  stats.FileSize = static_cast<int32_t>(std::min<int64_t>(doc.FileSize, 0x7FFFFFFF));
  stats.Format = doc.FormatId;
  host.EndProgress();
}

TStatisticsReport BuildStatisticsReport(TDoc& doc, const TDocStatistics& stats) {
  std::string body;
  body += "Words: " + Grouped(stats.Words) + "\r";
  body += "Sentences: " + Grouped(stats.Sentences) + "\r";
  body += "Char. (without spaces): " + Grouped(stats.CharsWithoutSpaces) + "\r";
  body += "Char. (with spaces): " + Grouped(stats.CharsWithSpaces) + "\r";
  body += "Paragraphs: " + Grouped(stats.Paragraphs) + "\r";
  body += "Lines: " + Grouped(stats.Lines) + "\r";
  body += "Footnotes: " + std::to_string(stats.Footnotes) + "\r";
  body += "Endnotes: " + std::to_string(stats.Endnotes) + "\r";
  body += "Pictures: " + Grouped(stats.Pictures) + "\r";
  body += "\r";
  body += "           Global Statistics:\r";
  body += "\r";
  body += "File size: " + (doc.FileName.empty() ? std::string("(unsaved document)") : Grouped(stats.FileSize) + " bytes") + "\r";
  body += std::string("Format: ") + FormatName(stats.Format);
  // The page count goes in front only in page layout view; other views leave the line out.
  if (doc.ViewMode() == vmPageLayout) body = "Pages: " + Grouped(stats.Pages) + "\r" + body;

  const TDocProperties& info = doc.Properties;
  std::string block = "Created: " + ShortDateTimeText(info.Created);
  // A revision time that is zero or equals the creation time adds no line.
  if (info.Revised != 0 && info.Revised != info.Created) block += "\rModified: " + ShortDateTimeText(info.Revised);
  if (!doc.Flag(dfNewDocument)) {
    // The author stands in when nobody is recorded as the last to save, and the line disappears
    // when both names are empty.
    const std::string savedBy = WideToUserAnsi(info.LastSavedBy.empty() ? info.Author : info.LastSavedBy);
    if (!savedBy.empty()) block += "\rLast saved by: " + savedBy;
  }
  if (info.Printed != 0) block += "\rLast printed: " + ShortDateTimeText(info.Printed);

  TStatisticsReport report;
  report.Text = body + "\r\r" + block;
  if (doc.Edit.HasSelection())
    report.Text = "Selected fragments: " + std::to_string(doc.Edit.Selection.Count()) + "\r" + report.Text;
  report.Caption = doc.Edit.HasSelection()        ? "Selection Statistics"
                   : doc.IsEditingHeaderFooter() ? "Header/Footer Statistics"
                                                 : "Document Statistics";
  return report;
}

void ShowStatistics(TDoc& doc) {
  TDocStatistics stats;
  {
    // Both flags are held off only inside this block, so the report and the dialog run with the
    // document's own settings.
    TScopedFlag full(doc, dfQuickWordCount, false);
    TScopedFlag fields(doc, dfFieldStatistics, false);
    ComputeStatistics(doc, stats);
  }
  const TStatisticsReport report = BuildStatisticsReport(doc, stats);
  EditingHost().PlayEventSound(kStatisticsSound);
  // The dialog takes its caption from this shared record, so it must be set before the call.
  MessageDlgInfo.Caption = report.Caption;
  ShowMessageDlg(report.Text, mtCustom, mbOK);
}
