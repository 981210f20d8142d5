// TDoc: sections and the queries that map paragraphs and pages to them.
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"

namespace {

// A null paragraph reads as 0, so the walks below can pass ParAt's result straight in and touch
// the paragraph only after a code has matched.
uint8_t LastCharCode(const TPar* par) {
  return par ? par->LastCharCode() : 0;
}

bool IsDraftView(int32_t mode) { return mode == vmDraft1 || mode == vmDraft2; }

}  // namespace

// Counts in the order of FSections, the document order, and not in that of FSortedSections. An
// index out of range gives nullptr.
TSection* TDoc::SectionAt(int32_t index) const {
  return index >= 0 && index < SectionCount() ? FSections[static_cast<size_t>(index)].get() : nullptr;
}

// Any index outside the list, negative ones included, appends. The new section is owned by
// FSections, while FSortedSections holds only a plain pointer to it.
TSection* TDoc::AddSection(int32_t index, const TSection* copyFrom) {
  if (index < 0 || index > SectionCount()) index = SectionCount();
  auto section = std::make_unique<TSection>(this);
  if (copyFrom)
    section->Assign(*copyFrom);
  else
    section->InitDefaults();
  // Provisional: the sections behind it keep their old numbers, so inserting at 1 leaves two
  // sections numbered 1 until UpdateSectionBounds renumbers them.
  section->Number = index;
  section->Handle = ObjectHandles().Register(THandleKind::Section, section.get(), this);
  TSection* result = section.get();
  FSections.insert(FSections.begin() + index, std::move(section));
  // Appended without regard to the order by first paragraph. The stale flag makes
  // UpdateSectionBounds rebuild this list before SectionOfPar searches it.
  FSortedSections.push_back(result);
  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFitColumns, true);
  return result;
}

// The only section of a document cannot be deleted, and a pointer this document does not hold is
// refused with false.
bool TDoc::DeleteSection(TSection* section) {
  if (!section || SectionCount() <= 1) return false;
  auto it = std::find_if(FSections.begin(), FSections.end(), [section](const auto& p) { return p.get() == section; });
  if (it == FSections.end()) return false;
  // The plain pointer and the handle have to go first: erasing from FSections destroys the
  // section, after which its Handle can no longer be read.
  FSortedSections.erase(std::remove(FSortedSections.begin(), FSortedSections.end(), section), FSortedSections.end());
  ObjectHandles().Release(section->Handle);
  FSections.erase(it);
  SetFlag(dfSectionBoundsStale, true);
  return true;
}

// Hands the section over alive and, unlike DeleteSection, leaves its handle registered. The last
// section is refused because it covers the text after the final break and must stay at the end of
// the list. AttachSection is the way back.
std::unique_ptr<TSection> TDoc::DetachSection(TSection* section) {
  if (!section || SectionCount() <= 1 || section == FSections.back().get()) return nullptr;
  auto it = std::find_if(FSections.begin(), FSections.end(), [section](const auto& p) { return p.get() == section; });
  if (it == FSections.end()) return nullptr;
  std::unique_ptr<TSection> detached = std::move(*it);
  FSections.erase(it);
  FSortedSections.erase(std::remove(FSortedSections.begin(), FSortedSections.end(), section), FSortedSections.end());
  SetFlag(dfSectionBoundsStale, true);
  return detached;
}

void TDoc::AttachSection(std::unique_ptr<TSection> section) {
  if (!section) return;
  TSection* attached = section.get();
  // Goes in front of the last section, which so keeps its place; in an empty list it becomes the
  // only one.
  FSections.insert(FSections.end() - (FSections.empty() ? 0 : 1), std::move(section));
  FSortedSections.push_back(attached);
  // The list follows the breaks in the text; the last section has none.
  std::vector<TSection*> order;
  const int32_t lastMain = StoryEnd(stMain);
  for (int32_t p = 0; p <= lastMain; ++p)
    if (LastCharCode(ParAt(p)) == ccSectionBreak)
      if (TSection* s = ParAt(p)->GetSectionBreak(); s && s->Owner == this) order.push_back(s);
  // A section whose break is not found in the text ranks behind all those found. With breaks in
  // the order B, A, the list A, C, B, last becomes B, A, C, last.
  auto rank = [&order](const TSection* s) {
    const auto it = std::find(order.begin(), order.end(), s);
    return it == order.end() ? order.size() : static_cast<size_t>(it - order.begin());
  };
  // The last element is left out of the sort: it has no break, would get the highest rank only by
  // chance of ties, and UpdateSectionBounds gives the tail of the text to whatever stands last.
  std::stable_sort(FSections.begin(), FSections.end() - 1,
                   [&rank](const auto& a, const auto& b) { return rank(a.get()) < rank(b.get()); });
  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFitColumns, true);
}

// Recomputes first and last paragraph and number of the sections from the breaks in the main
// story. With main paragraphs 0 to 9 and breaks ending 3 and 6, the sections cover 0 to 3, 4 to 6
// and 7 to 9 and are numbered 0, 1, 2. Returns at once unless the bounds were marked stale.
void TDoc::UpdateSectionBounds() {
  if (!Flag(dfSectionBoundsStale)) return;
  SetFlag(dfSectionBoundsStale, false);
  if (FSections.empty()) return;
  const int32_t lastMain = StoryEnd(stMain);
  int32_t first = 0;
  int32_t number = 0;
  if (SectionCount() >= 2) {
    for (int32_t p = 0; p <= lastMain; ++p) {
      const TPar* par = ParAt(p);
      if (LastCharCode(par) != ccSectionBreak) continue;
      TSection* section = par->GetSectionBreak();
      // A break that names a section of another document is damage: it ends nothing here.
      if (section && section->Owner == this) {
        section->FirstPar = first;
        section->LastPar = p;
        section->Number = number++;
      }
      first = p + 1;
    }
  }
  TSection* last = FSections.back().get();
  // When the very last main paragraph carries a break, first is already one past it; the minimum
  // keeps the last section from starting behind its own end.
  last->FirstPar = std::min(first, lastMain);
  last->LastPar = lastMain;
  last->Number = number;
  // Rebuilt from scratch, which also puts in order what AddSection and AttachSection appended.
  // SectionOfPar's binary search depends on this order.
  FSortedSections.clear();
  for (auto& section : FSections) FSortedSections.push_back(section.get());
  std::stable_sort(FSortedSections.begin(), FSortedSections.end(),
                   [](const TSection* a, const TSection* b) { return a->FirstPar < b->FirstPar; });
}

void TDoc::FitAllColumnWidths() {
  // Cleared before the loop, not after it: PageSectionOfPar calls SectionOfPar, which would see
  // the flag still set and call this method again without end.
  SetFlag(dfFitColumns, false);
  for (auto& section : FSections) {
    // Columns are fitted to the page of the section that opened it, because a section after a
    // continuous break continues on that page.
    const TSection* pageSection = PageSectionOfPar(section->FirstPar);
    FitColumnWidths(section->Format, pageSection ? pageSection->Page : section->Page);
  }
}

// Refreshes the bounds, then the column widths, which need those bounds; then maps a note or
// header paragraph to a place in the document, and searches by first paragraph. The result is
// nullptr only when the document has no sections.
TSection* TDoc::SectionOfPar(int32_t index) const {
  auto* self = const_cast<TDoc*>(this);  // the bounds and column widths are caches
  self->UpdateSectionBounds();
  if (Flag(dfFitColumns)) self->FitAllColumnWidths();
  if (FSections.empty()) return nullptr;

  const int32_t story = StoryOfPar(index);
  int32_t p = index;
  // Notes lie outside the main story, so the search uses another paragraph: the end of the main
  // story in the draft views, or for endnotes when the last section's Endnotes.Position is 3;
  // otherwise the paragraph holding the note's reference.
  if (story == stFootnotes || story == stEndnotes) {
    const bool atMainEnd =
        IsDraftView(FViewMode) || (story == stEndnotes && FSections.back()->Endnotes.Position == 3);
    if (atMainEnd) {
      p = StoryEnd(stMain);
    } else {
      TDocPos start;
      MakeDocPos(index, 0, start);
      const TField* note = FindNoteRangeAt(start, rtNoteText);
      if (note && note->Reference) p = note->Reference->Start.Par;
    }
  }

  // The header or footer being edited belongs to the page it is edited on, so that page decides
  // the section, provided the layout still has a page of that index.
  if (story == stHeadersFooters && EditedHeaderFooter && EditedHeaderFooter->Start.Par <= index &&
      index <= EditedHeaderFooter->End.Par && EditedHeaderFooterPage >= 0 &&
      EditedHeaderFooterPage < FLayout->PageCount())
    return SectionOfPage(EditedHeaderFooterPage);

  // The sorted list by first paragraph: the last section starting at or before p, if p lies in it.
  auto it = std::upper_bound(FSortedSections.begin(), FSortedSections.end(), p,
                             [](int32_t value, const TSection* s) { return value < s->FirstPar; });
  // The search stops at the first section starting after p, so the candidate is the one before.
  // With first paragraphs 0, 4 and 7, p = 5 stops at 7 and steps back to the section starting at
  // 4.
  if (it != FSortedSections.begin()) {
    TSection* section = *(it - 1);
    if (p <= section->LastPar) return section;
  }
  return FSections.back().get();
}

// Finds the section whose page settings apply to the paragraph. BreakKind describes the break at a
// section's end, so the previous section's kind tells whether this one began on a new page. If
// only section 1 of 0, 1, 2 ends with a continuous break, a paragraph in 2 yields section 1.
TSection* TDoc::PageSectionOfPar(int32_t index) const {
  TSection* section = SectionOfPar(index);
  if (!section) return nullptr;
  int32_t k = static_cast<int32_t>(std::find_if(FSections.begin(), FSections.end(),
                                                [section](const auto& s) { return s.get() == section; }) -
                                   FSections.begin());
  while (k > 0 && FSections[static_cast<size_t>(k - 1)]->Format.BreakKind == sbContinuous) --k;
  return FSections[static_cast<size_t>(k)].get();
}

TSection* TDoc::SectionOfPage(int32_t page) const {
  if (FSections.empty()) return nullptr;
  // Without laid-out pages the first section answers. Otherwise the page is clamped, so -1 asks
  // for the first page and a number past the end for the last.
  const int32_t pages = FLayout->PageCount();
  if (pages <= 0) return FSections.front().get();
  TSection* section = FLayout->PageSection(std::clamp(page, 0, pages - 1));
  return section ? section : FSections.front().get();
}

std::vector<TSection*> TDoc::SectionsInRange(const TDocRange& range) const {
  std::vector<TSection*> sections;
  // These two calls must come before the loop, since SectionOfPar is what brings FSortedSections
  // up to date.
  const TSection* first = SectionOfPar(range.Start.Par);
  const TSection* last = SectionOfPar(range.End.Par);
  bool inside = false;
  for (TSection* section : FSortedSections) {
    if (section == first) inside = true;
    if (inside) sections.push_back(section);
    if (section == last && inside) break;
  }
  return sections;
}

std::vector<TSection*> TDoc::SectionsInFragment(const TCompoundFragment& fragment) const {
  std::vector<TSection*> sections;
  for (int32_t k = 0; k < fragment.Count(); ++k)
    for (TSection* section : SectionsInRange(*fragment.GetRange(k)))
      if (std::find(sections.begin(), sections.end(), section) == sections.end()) sections.push_back(section);
  return sections;
}

// Without a selection the caret's section answers. With one, the first section supplies the
// format, and the three column settings that differ in another selected section become kUndefined.
void TDoc::GetSelSectFormat(TSectFormat& format) const {
  if (!Edit.HasSelection()) {
    const TSection* section = SectionOfPar(Edit.Caret.Par);
    format = section ? section->Format : TSectFormat{};
    return;
  }
  const std::vector<TSection*> sections = SectionsInFragment(Edit.Selection);
  if (sections.empty()) {
    format = TSectFormat{};
    return;
  }
  format = sections.front()->Format;
  for (size_t k = 1; k < sections.size(); ++k) {
    const TSectFormat& other = sections[k]->Format;
    // Compared with the first section itself and not with format, which may already hold
    // kUndefined from an earlier round.
    if (!SameColumnSettings(sections.front()->Format, other)) format.ColumnCount = kUndefined;
    if (other.EqualWidths != sections.front()->Format.EqualWidths) format.EqualWidths = kUndefined;
    if (other.LineBetween != sections.front()->Format.LineBetween) format.LineBetween = kUndefined;
  }
}

void TDoc::ExtendRangeToSections(const TDocRange& range, TDocRange& out) const {
  out = range;
  if (const TSection* start = PageSectionOfPar(range.Start.Par)) MakeDocPos(start->FirstPar, 0, out.Start);
  const TSection* end = SectionOfPar(range.End.Par);
  if (!end) return;
  // Tests section k itself, where PageSectionOfPar tests k - 1, because here the walk goes forward
  // over the break at its end. If section 1 ends with a continuous break, a range ending in 1 is
  // extended to the last paragraph of 2.
  int32_t k = static_cast<int32_t>(
      std::find_if(FSections.begin(), FSections.end(), [end](const auto& s) { return s.get() == end; }) -
      FSections.begin());
  while (k + 1 < SectionCount() && FSections[static_cast<size_t>(k)]->Format.BreakKind == sbContinuous) ++k;
  out.End.Par = FSections[static_cast<size_t>(k)]->LastPar;
}

void TDoc::GetPageParamsOfPar(int32_t par, TPageParams& page) const {
  const TSection* section = PageSectionOfPar(par);
  page = section ? section->Page : TPageParams{};
}

void TDoc::UpdatePageTextWidths() {
  // A derived value: a change of page width or margins leaves it outdated until this runs again.
  for (auto& section : FSections) section->Page.TextWidth = section->Page.Width - section->Page.Left - section->Page.Right;
}

TPageExtent TDoc::GetPageExtent() {
  TPageExtent extent;
  for (const auto& section : FSections) {
    const TPageParams& page = section->Page;
    extent.PageWidth = std::max(extent.PageWidth, page.Width);
    extent.PageHeight = std::max(extent.PageHeight, page.Height);
    // The three maxima are independent and may come from different sections. Widths 12000 with
    // margins of 2000 and 11000 with margins of 1000 give a PageWidth of 12000 but a TextWidth of
    // 9000.
    extent.TextWidth = std::max(extent.TextWidth, page.Width - page.Left - page.Right);
  }
  return extent;
}

// The order of the add calls matters, as the first choice can become the default. The codes index
// kTexts, so the two orders must agree.
void TDoc::GetApplyToChoices(int32_t mode, TApplyToChoices& choices, int32_t& defaultChoice) const {
  choices.clear();
  static constexpr const char* kTexts[] = {"Whole document", "This point forward", "Selected text",
                                           "This section", "Selected sections"};
  auto add = [&choices](int32_t code) {
    for (const auto& choice : choices)
      if (choice.second == code) return;
    choices.emplace_back(kTexts[code], code);
  };
  const bool severalSections = SectionCount() > 1;
  const bool selection = Edit.HasSelection();
  auto touchesNotes = [this](const TDocRange& r) {
    for (int32_t p = r.Start.Par; p <= r.End.Par; ++p) {
      const int32_t story = StoryOfPar(p);
      if (story == stFootnotes || story == stEndnotes) return true;
    }
    return false;
  };
  bool notes = false;
  for (int32_t k = 0; k < Edit.Selection.Count(); ++k) notes = notes || touchesNotes(*Edit.Selection.GetRange(k));

  if (selection) {
    if (IsEditingHeaderFooter()) {
      add(atThisSection);
    } else {
      const TDocRange& range = *Edit.Selection.GetRange(0);
      auto selectedTextRule = [&] {
        const TPar* last = ParAt(StoryEnd(stMain));
        // With the whole main story selected, "Selected text" would mean the same as "Whole
        // document" and is not offered.
        const bool wholeMain = range.Start.Par == 0 && range.Start.Char == 0 &&
                               range.End.Par == StoryEnd(stMain) && last && range.End.Char >= last->CharCount();
        if (!wholeMain && !notes) add(atSelectedText);
      };
      auto singleRangeRules = [&] {
        if (!severalSections) {
          selectedTextRule();
        } else if (SectionOfPar(range.Start.Par) == SectionOfPar(range.End.Par)) {
          if (!notes) add(atSelectedText);
          add(atThisSection);
        } else {
          if (!notes) add(atSelectedSections);
          selectedTextRule();
        }
      };
      // For a selection of several ranges, modes other than 1 and 2 leave only the whole document.
      if (Edit.Selection.Count() > 1) {
        if (mode == 1 || mode == 2) {
          if (!notes) {
            if (severalSections) add(atSelectedSections);
            add(atSelectedText);
          }
        }
      } else {
        singleRangeRules();
      }
      add(atWholeDocument);
    }
  } else {
    if (severalSections) add(atThisSection);
    add(atWholeDocument);
    const TPar* last = ParAt(StoryEnd(stMain));
    const bool atStart = Edit.Caret.Par == 0 && Edit.Caret.Char == 0;
    // The caret counts as at the end already before the last character: in a paragraph of 5
    // characters, from position 4 on.
    const bool atEnd = Edit.Caret.Par == StoryEnd(stMain) && last && Edit.Caret.Char >= last->CharCount() - 1;
    if (!IsEditingHeaderFooter() && !atStart && !atEnd) add(atThisPointForward);
  }
  // The caller's default is replaced when it is 255, or when it is 0 and there is a selection or
  // more than one section; otherwise it stands.
  if (!choices.empty() && (defaultChoice == 255 || (defaultChoice == 0 && (selection || severalSections))))
    defaultChoice = choices.front().second;
}
