/*
 * Finds and moves to numbered places in a document: pages, sections, paragraphs, lines, notes and
 * named bookmarks. Refresh measures the document for the selected kind and stores the caret's
 * zero-based index and the number of targets; button states, captions and relative steps are all
 * computed from those two. Go and Previous call Refresh before using them in the numbered kinds,
 * turn an index into a position, move the caret and refresh again. Numbers shown or typed start at
 * 1, so they are converted at the edges. Counting in Refresh and searching in TargetPosition must
 * follow the same rules, or a number would lead to the wrong place.
 */
#include "dialogs/GoToModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "core/LangCompare.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/FieldRegistry.h"
#include "editing/NoteCommands.h"

// NumCaption uses the kind itself as the index into this table, so the rows must stay in the order
// of the kind values.
const TGoToTarget kGoToTargets[7] = {
    {gkPage, "Page", "&Enter page number:"},
    {gkSection, "Section", "&Enter section number:"},
    {gkParagraph, "Paragraph", "&Enter paragraph number:"},
    {gkLine, "Line", "&Enter line number:"},
    {gkBookmark, "Bookmark", "&Choose bookmark:"},
    {gkFootnote, "Footnote", "&Enter footnote number"},
    {gkEndnote, "Endnote", "&Enter endnote number"},
};

namespace {

constexpr TStorySet kTextStories = 0x07;  // main text, footnotes, endnotes

// The first line of the text stories on a page; nullptr for a page without one.
const TLine* FirstTextLine(const TDoc& doc, int32_t page) {
  const TPage* box = doc.PageAt(page);
  const TLine* line = box ? box->FirstLine(kTextStories) : nullptr;
  // A line without a paragraph is treated as no line, because callers read the paragraph's index
  // straight from the result.
  return line && line->Par ? line : nullptr;
}

// Every line of the main text and the note stories, page after page.
std::vector<TLine*> AllTextLines(const TDoc& doc) {
  // A line's place in this list is its number, so Refresh and TargetPosition both use this
  // function. It sees just the pages already laid out, which is why Refresh completes pagination
  // first.
  std::vector<TLine*> lines;
  for (int32_t page = 0; page < doc.PageCount(); ++page)
    if (const TPage* box = doc.PageAt(page))
      for (TLine* line : box->CollectLines(kTextStories))
        if (line && line->Par) lines.push_back(line);
  return lines;
}

// The caret located: its page and its line within the paragraph.
TDocPos LocatedCaret(TDoc& doc) {
  // The position is worked out on a copy, so the document's own caret is not altered by asking
  // where it is.
  TDocPos caret = doc.Edit.Caret;
  doc.LocatePosition(caret, false);
  return caret;
}

// The index of the line holding the caret in the page-order list; -1 when it is not laid out.
int32_t CaretLineIndex(TDoc& doc, const std::vector<TLine*>& lines) {
  // The line is matched by identity or, failing that, by paragraph and first character, so a page
  // list holding another object for the same line still matches. The located line number is
  // checked against the paragraph's lines before use.
  const TDocPos caret = LocatedCaret(doc);
  const TPar* par = doc.ParAt(caret.Par);
  if (!par || caret.Line < 0 || caret.Line >= static_cast<int32_t>(par->Lines.size())) return -1;
  const TLine* holding = par->Lines[static_cast<size_t>(caret.Line)];
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == holding || (lines[i]->Par == par && lines[i]->FirstChar == holding->FirstChar)) return static_cast<int32_t>(i);
  return -1;
}

// Section numbers start at 0 here, so Refresh adds 1 to the last one to get the count. A paragraph
// without a section also gives 0.
int32_t SectionNumberOf(TDoc& doc, int32_t par) {
  const TSection* section = doc.SectionOfPar(par);
  return section ? section->Number : 0;
}

int32_t NoteStoryOf(int32_t kind) { return kind == gkFootnote ? stFootnotes : stEndnotes; }

// The note whose reference the caret stands in or after (searched from the last), or the note
// whose text holds the caret; -1 before the first.
int32_t CurrentNote(const TDoc& doc, const std::vector<TField*>& notes, int32_t story) {
  const TDocPos& caret = doc.Edit.Caret;
  // Inside the note story the notes' own start positions are compared with the caret; elsewhere
  // their references in the text are. Searching backwards makes the first hit the nearest one:
  // with references in paragraphs 2, 5 and 9 and the caret in 6, the result is 1. A note without a
  // reference is passed over.
  if (doc.StoryOfPar(caret.Par) == story) {
    for (int32_t i = static_cast<int32_t>(notes.size()) - 1; i >= 0; --i)
      if (ComparePositions(notes[static_cast<size_t>(i)]->Start, caret) <= 0) return i;
    return -1;
  }
  for (int32_t i = static_cast<int32_t>(notes.size()) - 1; i >= 0; --i) {
    const TField* reference = notes[static_cast<size_t>(i)]->Reference;
    if (reference && ComparePositions(reference->Start, caret) <= 0) return i;
  }
  return -1;
}

std::vector<AnsiString> SortedBookmarkNames(TDoc& doc) {
  std::vector<AnsiString> names;
  for (const TField* bookmark : BookmarksInDocumentOrder(doc)) names.push_back(bookmark->Text);
  // Names arrive in document order, and a setting of 1 keeps them so. Otherwise they are sorted by
  // language rules, with names that compare equal staying in document order.
  if (Options().Internal.BkmkSort != 1)
    std::stable_sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) { return LangCompareText(a, b) < 0; });
  return names;
}

}  // namespace

bool IsCountedParagraph(const TDoc& doc, int32_t par) {
  const TPar* paragraph = doc.ParAt(par);
  // Paragraphs with one character or none are left out of the numbering, and so is an index that
  // has no paragraph.
  return paragraph && paragraph->CharCount() > 1;
}

// Both ends are inclusive paragraph indices. While a header or footer is being edited, the
// numbering covers that part alone; otherwise it runs from the start of the document to the end of
// the endnotes.
void CountedRange(const TDoc& doc, int32_t& first, int32_t& last) {
  if (doc.IsEditingHeaderFooter()) {
    first = doc.EditedHeaderFooter->Start.Par;
    last = doc.EditedHeaderFooter->End.Par;
    return;
  }
  first = 0;
  last = doc.StoryEnd(stEndnotes);
}

std::vector<int32_t> TGoToModel::ListedKinds(const TDoc* doc) {
  std::vector<int32_t> kinds;
  // Page is offered in page layout view, or when there is no document to ask. The other kinds are
  // listed regardless, so the result is never empty and Refresh can take its front.
  for (const TGoToTarget& target : kGoToTargets)
    if (target.Kind != gkPage || !doc || doc->ViewMode() == vmPageLayout) kinds.push_back(target.Kind);
  return kinds;
}

void TGoToModel::SelectKind(int32_t kind) {
  // The range check protects the table lookup in NumCaption. Typed text is dropped because a
  // number meant for one kind has no meaning for the next.
  if (kind < gkPage || kind > gkEndnote) return;
  FKind = kind;
  FNumberText.clear();
}

const char* TGoToModel::NumCaption() const { return kGoToTargets[FKind].NumCaption; }

void TGoToModel::Refresh(TDoc* doc) {
  FHasDoc = doc != nullptr;
  // Start from "before the first target" and none found, so that values left from another kind or
  // document cannot enable a button.
  FCurrent = -1;
  FMaximum = 0;
  FNoNotes = false;
  if (!doc) {
    FBookmarks.clear();
    FBookmarkIndex = -1;
    return;
  }
  const std::vector<int32_t> listed = ListedKinds(doc);
  // The view may have changed since the kind was chosen; if Page is no longer offered, the first
  // listed kind takes its place.
  if (std::find(listed.begin(), listed.end(), FKind) == listed.end()) FKind = listed.front();
  switch (FKind) {
    case gkPage: {
      // Pagination has to be complete before the caret's page and the page count are read, or both
      // could describe a partial layout.
      doc->PaginateRest();
      FCurrent = LocatedCaret(*doc).Page;
      FMaximum = doc->PageCount();
      break;
    }
    case gkSection: {
      doc->UpdateSectionBounds();
      FCurrent = SectionNumberOf(*doc, doc->Edit.Caret.Par);
      FMaximum = SectionNumberOf(*doc, doc->StoryEnd(stMain)) + 1;
      break;
    }
    case gkParagraph: {
      int32_t first = 0, last = 0;
      CountedRange(*doc, first, last);
      const int32_t caret = std::clamp(doc->Edit.Caret.Par, first, last);
      int32_t before = 0;
      // The last paragraph is kept out of the loop and added as 1 because it is a target even when
      // it is too short to count. For paragraphs 0 to 4 with 1 and 4 empty, the loop counts 3 and
      // the maximum is 4; TargetPosition then sends index 3 to paragraph 4.
      for (int32_t p = first; p < last; ++p) {
        if (p == caret) FCurrent = before;
        if (IsCountedParagraph(*doc, p)) ++before;
      }
      if (caret == last) FCurrent = before;
      FMaximum = before + 1;
      break;
    }
    case gkLine: {
      doc->PaginateRest();
      const std::vector<TLine*> lines = AllTextLines(*doc);
      // A caret whose line is not in the list is treated as standing on the first line.
      FCurrent = std::max(CaretLineIndex(*doc, lines), 0);
      FMaximum = static_cast<int32_t>(lines.size());
      break;
    }
    case gkBookmark: {
      std::vector<AnsiString> names = SortedBookmarkNames(*doc);
      // The selection survives a refresh while the names are unchanged. Once the list differs, the
      // old index could point at another bookmark, so it goes back to the first, or to -1 for an
      // empty list.
      if (names != FBookmarks) {
        FBookmarks = std::move(names);
        FBookmarkIndex = FBookmarks.empty() ? -1 : 0;
      }
      FCurrent = FBookmarkIndex;
      FMaximum = static_cast<int32_t>(FBookmarks.size());
      break;
    }
    default: {
      const int32_t story = NoteStoryOf(FKind);
      const std::vector<TField*> notes = GetNotes(*doc, story);
      // -1 is a valid result here: the caret stands before the first note, and an empty number
      // then leads to index 0.
      FCurrent = CurrentNote(*doc, notes, story);
      FMaximum = static_cast<int32_t>(notes.size());
      FNoNotes = notes.empty();
      break;
    }
  }
}

bool TGoToModel::PreviousEnabled() const {
  // A typed number disables Previous, which takes no account of it. Index 0 or -1 has no target
  // before it.
  return FHasDoc && NumberMode() && FCurrent >= 1 && FNumberText.empty();
}

const char* TGoToModel::GoCaption() const {
  if (!NumberMode()) return "&Go";
  if (FNumberText.empty() || ((FKind == gkFootnote || FKind == gkEndnote) && FNoNotes)) return "&Next";
  return "&Go";
}

bool TGoToModel::GoEnabled() const {
  if (!FHasDoc) return false;
  if (!NumberMode()) return !FBookmarks.empty();
  if ((FKind == gkFootnote || FKind == gkEndnote) && FNoNotes) return false;
  // With nothing typed the button means "next", so it needs a later target: with 5 targets it is
  // off at index 4. Typed text is not judged until Go is pressed, when TargetIndex can explain a
  // refusal.
  if (FNumberText.empty()) return FCurrent < FMaximum - 1;
  return true;
}

// Returns a zero-based index. A refusal is -1 together with a text in FMessage; the caller has to
// check both, since -1 can also come out without a message.
int32_t TGoToModel::TargetIndex() {
  FMessage.clear();
  std::string text = FNumberText;
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  if (text.empty()) return FCurrent + 1;
  char sign = 0;
  if (text[0] == '+' || text[0] == '-') {
    sign = text[0];
    text.erase(0, 1);
  }
  int64_t number = 0;
  // Ten digits at most keep the value well inside 64 bits, so the conversion cannot overflow and
  // values too large for 32 bits can still be compared.
  bool digits = !text.empty() && text.size() <= 10;
  for (const char c : text) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) number = std::stoll(text);
  if (!digits) {
    FMessage = "The specified number is invalid.";
    return -1;
  }
  // A step reaches at most the first or the last target; a number must name one.
  if (sign == '-' && number >= 1) return std::max<int64_t>(1, FCurrent - number + 1) - 1;
  if (sign == '+' && number >= 1) return static_cast<int32_t>(std::min<int64_t>(FMaximum, FCurrent + number + 1) - 1);
  if (sign == 0 && number >= 1 && number <= FMaximum) return static_cast<int32_t>(number - 1);
  char message[96];
  // With no targets the upper bound is shown as 1, so the message never reads "between 1 and 0".
  std::snprintf(message, sizeof message, "The number must be between %d and %d.", 1, std::max(FMaximum, 1));
  FMessage = message;
  return -1;
}

bool TGoToModel::TargetPosition(TDoc& doc, int32_t index, TDocPos& pos) const {
  if (index < 0) return false;
  switch (FKind) {
    case gkPage: {
      // A page without text lines has no place for the caret, so the search goes on to the next
      // page that has one.
      for (int32_t page = index; page < doc.PageCount(); ++page)
        if (const TLine* line = FirstTextLine(doc, page)) {
          pos = TDocPos{line->Par->Index, line->FirstChar, page, line->Index};
          return true;
        }
      return false;
    }
    case gkSection: {
      const TSection* section = doc.SectionAt(index);
      if (!section) return false;
      pos = TDocPos{section->FirstPar, 0, 0, 0};
      return true;
    }
    case gkParagraph: {
      int32_t first = 0, last = 0;
      CountedRange(doc, first, last);
      int32_t counted = 0;
      for (int32_t p = first; p <= last; ++p)
        if (IsCountedParagraph(doc, p) && counted++ == index) {
          pos = TDocPos{p, 0, 0, 0};
          return true;
        }
      pos = TDocPos{last, 0, 0, 0};
      return true;
    }
    case gkLine: {
      const std::vector<TLine*> lines = AllTextLines(doc);
      if (index >= static_cast<int32_t>(lines.size())) return false;
      const TLine* line = lines[static_cast<size_t>(index)];
      pos = TDocPos{line->Par->Index, line->FirstChar, 0, line->Index};
      return true;
    }
    case gkFootnote:
    case gkEndnote: {
      const std::vector<TField*> notes = GetNotes(doc, NoteStoryOf(FKind));
      // The destination is the reference mark in the text, not the note's own text, so a note
      // without a reference cannot be reached.
      if (index >= static_cast<int32_t>(notes.size()) || !notes[static_cast<size_t>(index)]->Reference) return false;
      pos = notes[static_cast<size_t>(index)]->Reference->Start;
      return true;
    }
    default: return false;
  }
}

bool TGoToModel::PreviousPosition(TDoc& doc, TDocPos& pos) const {
  switch (FKind) {
    case gkPage:
      // The search runs backwards because TargetPosition skips textless pages forwards: from page
      // index 3 with page 2 lacking text, it would come back to 3, while this loop goes on to 1.
      for (int32_t page = FCurrent - 1; page >= 0; --page)
        if (const TLine* line = FirstTextLine(doc, page)) {
          pos = TDocPos{line->Par->Index, line->FirstChar, page, line->Index};
          return true;
        }
      return false;
    case gkParagraph: {
      int32_t first = 0, last = 0;
      CountedRange(doc, first, last);
      // The walk starts one paragraph before the caret and skips uncounted ones. A caret beyond
      // the range starts it at the last paragraph.
      for (int32_t p = std::min(doc.Edit.Caret.Par, last + 1) - 1; p >= first; --p)
        if (IsCountedParagraph(doc, p)) {
          pos = TDocPos{p, 0, 0, 0};
          return true;
        }
      return false;
    }
    default: return TargetPosition(doc, FCurrent - 1, pos);
  }
}

void TGoToModel::MoveTo(TDoc& doc, const TDocPos& pos) {
  // The flag must be taken off on both paths, or an exception from the caret move would leave it
  // set on the document. Scrolling waits until the flag is gone.
  doc.PushFlagOn(dfHoldView);
  try {
    SetCaretPos(doc, TDocPos{pos.Par, pos.Char, pos.Page, pos.Line}, cmDeselect);
  } catch (...) {
    doc.PopFlag();
    throw;
  }
  doc.PopFlag();
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
}

TGoToResult TGoToModel::Go(TDoc& doc) {
  FMessage.clear();
  if (!NumberMode()) {
    // The chosen index belongs to the list as last refreshed, so it is used before Refresh, which
    // could reset it if the bookmarks have changed.
    if (FBookmarkIndex < 0 || FBookmarkIndex >= static_cast<int32_t>(FBookmarks.size())) return TGoToResult::NothingToDo;
    if (!GoToBookmark(doc, FBookmarks[static_cast<size_t>(FBookmarkIndex)], true)) return TGoToResult::NothingToDo;
    if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
    Refresh(&doc);
    return TGoToResult::Moved;
  }
  // The document may have changed since the last refresh, and relative steps and limits depend on
  // the current index and count.
  Refresh(&doc);
  const int32_t index = TargetIndex();
  // A negative index without a message is no refusal: "+2" with no targets gives -1, which
  // TargetPosition turns down, and the result is NothingToDo.
  if (index < 0 && !FMessage.empty()) return TGoToResult::Refused;
  TDocPos pos;
  if (!TargetPosition(doc, index, pos)) return TGoToResult::NothingToDo;
  MoveTo(doc, pos);
  // This brings the current index up to date after the move. The typed text is not cleared here,
  // so pressing Go again with "+3" steps on from the new place.
  Refresh(&doc);
  return TGoToResult::Moved;
}

TGoToResult TGoToModel::Previous(TDoc& doc) {
  Refresh(&doc);
  // The test comes after Refresh because the button state may date from an earlier caret position.
  if (!PreviousEnabled()) return TGoToResult::NothingToDo;
  TDocPos pos;
  if (!PreviousPosition(doc, pos)) return TGoToResult::NothingToDo;
  MoveTo(doc, pos);
  Refresh(&doc);
  return TGoToResult::Moved;
}
