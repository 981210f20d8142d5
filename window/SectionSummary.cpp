/*
 * Builds the text that describes one document section, in up to six foldable groups written in the
 * markup whose codes are named below. BuildSectionSummary clears the text and adds the groups in
 * order; each gets a heading, and an open one also the body from its Append function. Headings end
 * without a line end, so the bodies begin with one. Sections are passed as 0-based numbers in text
 * order, resolved by Numbered and shown to the user one higher.
 */
#include "window/SectionSummary.h"

#include <array>
#include <initializer_list>
#include <string>

#include "core/LangCase.h"
#include "core/MeasureUnits.h"
#include "core/NumberFormats.h"
#include "core/PredefinedPages.h"
#include "core/TextRoutines.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "editing/FieldRegistry.h"

namespace {

// The patterns further down write some of these codes as escapes: \t is bold, \v is grey and \r is
// a line end. So "\tNote:\t" is a bold word, and a value changed here must change there too.
constexpr char kLinkToggle = '\x01', kIdStart = '\x02', kIdEnd = '\x03', kRegion = '\x04';
constexpr char kExpanded = '\x05', kCollapsed = '\x06', kUnchecked = '\x07', kChecked = '\x08';
constexpr char kBold = '\x09', kGrey = '\x0B', kLineEnd = '\x0D', kHardBlank = '\xA0';

// Indexed by group number, which is also the heading's link id, the bit in expanded and the case
// in AppendSectionGroup; all of them must keep one order.
constexpr std::array<const char*, kSummaryGroups> kGroupNames = {
    "Breaks", "Page Settings", "Column Settings", "Page Numbering", "Headers/Footers", "Footnotes/Endnotes"};
constexpr std::array<const char*, 4> kBreakNames = {"continuous section break", "next page section break",
                                                    "even page section break", "odd page section break"};
// The header/footer slots in the order they are listed.
constexpr std::array<int, kHeaderFooterSlots> kSlotOrder = {hfOddHeader, hfOddFooter, hfEvenHeader,
                                                            hfEvenFooter, hfFirstHeader, hfFirstFooter};
// "Even Page header" ... by slot.
constexpr std::array<const char*, kHeaderFooterSlots> kSlotNames = {"Even Page header", "Odd Page header",
                                                                    "Even Page footer", "Odd Page footer",
                                                                    "First Page header", "First Page footer"};

// The pattern with each "%s" or "%d" replaced by the next value, in order.
AnsiString Fill(const char* pattern, std::initializer_list<AnsiString> values) {
  AnsiString out;
  auto value = values.begin();
  for (const char* p = pattern; *p; ++p) {
    // A placeholder with no value left is copied as it stands, and surplus values are dropped.
    // Inserted text is not scanned again, so a percent sign inside a value stays intact.
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd') && value != values.end()) {
      out += *value++;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

AnsiString Number(int32_t n) { return std::to_string(n); }

// The section numbered n in text order.
const TSection& Numbered(const TDoc& doc, int32_t n) {
  for (int32_t index = 0; index < doc.SectionCount(); ++index)
    if (doc.SectionAt(index)->Number == n) return *doc.SectionAt(index);
  // Without a match n serves as the index itself, so it must lie within the section count.
  return *doc.SectionAt(n);
}

// The id counts from 0 and the label from 1: section 2 gives id 44 and the text "Section 3".
AnsiString SectionLink(int32_t section) { return SummaryLink(slSection + section, "Section " + Number(section + 1)); }

AnsiString CheckBox(int32_t id, bool checked) { return SummaryLink(id, AnsiString(1, checked ? kChecked : kUnchecked)); }

AnsiString Change(int32_t id) { return SummaryLink(id, "Change..."); }

// Hundredths of the user's unit as a plain decimal number: no trailing zeros, the user's
// decimal separator.
AnsiString Length(int32_t twips) {
  const int32_t value = TwipsToMeasurement(twips);
  const int32_t whole = value / 100;
  int32_t fraction = value % 100;
  if (fraction < 0) fraction = -fraction;
  // Division truncates toward zero, so -50 has a whole part of 0 and would lose its sign; it is
  // written as "-0" followed by the separator and "5".
  AnsiString text = value < 0 && whole == 0 ? "-0" : Number(whole);
  if (fraction == 0) return text;
  // A fraction below 10 needs its leading zero, or 105 would read as 1.5 instead of 1.05.
  AnsiString digits = fraction < 10 ? "0" + Number(fraction) : Number(fraction);
  if (digits.back() == '0') digits.pop_back();
  return text + LocalizeDecimalSeparator(".") + digits;
}

AnsiString Suffix() { return MeasurementSuffix(MeasurementUnit()); }

AnsiString BreakName(const TSection& section) {
  const int32_t kind = section.Format.BreakKind;
  // A kind outside 0 to 3 would index past the table, so it takes the new-page name.
  return kBreakNames[kind >= 0 && kind < 4 ? kind : sbNewPage];
}

AnsiString Capitalised(AnsiString text) {
  if (!text.empty()) text[0] = LangUpperChar(text[0]);
  return text;
}

// The list-number format of a page-number style.
int32_t ListFormatOfPageStyle(int32_t style) {
  switch (style) {
    case pnLowerLetters: return nfLowerLetter;
    case pnUpperLetters: return nfUpperLetter;
    case pnLowerRoman: return nfLowerRoman;
    case pnUpperRoman: return nfUpperRoman;
    default: return nfDecimal;
  }
}

AnsiString PageNumberText(int32_t number, int32_t style) {
  return NumberFormats().FormatNumber(number, ListFormatOfPageStyle(style));
}

AnsiString NoteSample(int32_t format) {
  AnsiString sample;
  for (int32_t i = 1; i <= 4; ++i) sample += NumberFormats().FormatNoteNumber(i, format) + ", ";
  return sample + "...";
}

bool IsEmptyContainer(TDoc& doc, const TField& field) {
  const TDocRange range = GetFieldRange(doc, field);
  // One character between start and end still counts as empty: within one paragraph a range from 5
  // to 6 is empty, one from 5 to 7 is not.
  return range.End.Par == range.Start.Par && range.End.Char <= range.Start.Char + 1;
}

bool AnyPageUses(TDoc& doc, const TField* field) {
  // Pagination is completed before the walk, because a page not yet laid out could be the only one
  // using the field. Building a summary can therefore cause layout work.
  doc.PaginateRest();
  for (int32_t index = 0; index < doc.PageCount(); ++index) {
    const TPage* page = doc.PageAt(index);
    if (page && (page->HeaderContainer == field || page->FooterContainer == field)) return true;
  }
  return false;
}

void AppendBreaks(TDoc& doc, int32_t n, AnsiString& text) {
  const int32_t N = n + 1;
  if (n > 0) {
    // A break belongs to the section it ends, so the one before section n is read from section n -
    // 1.
    const TSection& previous = Numbered(doc, n - 1);
    text += kLineEnd;
    text += Fill("%s before.", {SummaryLink(slBreakBefore, Capitalised(BreakName(previous)))});
    if (previous.NoBalancing) {
      text += AnsiString{kLineEnd, kLineEnd};
      text += Fill("\tNote:\t %s includes bottom-aligned footnotes on its last page. To avoid mixing footnotes from "
                   "different sections on the same page, Section %d will start on a new page despite the fact that "
                   "a continuous section break precedes it.",
                   {SectionLink(n - 1), Number(N)});
    }
  }
  if (n < doc.SectionCount() - 1) {
    const TSection& section = Numbered(doc, n);
    text += kLineEnd;
    text += Fill("%s after.", {SummaryLink(slBreakAfter, Capitalised(BreakName(section)))});
    if (section.NoBalancing) {
      text += AnsiString{kLineEnd, kLineEnd};
      text += Fill("\tNote:\t Section %d includes bottom-aligned footnotes on its last page. To avoid mixing footnotes "
                   "from different sections on the same page, %s will start on a new page despite the fact that a "
                   "continuous section break precedes it.",
                   {Number(N), SectionLink(n + 1)});
    }
  }
}

void AppendPageSettings(TDoc& doc, int32_t n, AnsiString& text) {
  const int32_t N = n + 1;
  const TSection& section = Numbered(doc, n);
  const TPageParams& page = section.Page;
  const int paper = FindPredefinedPage(page.Width, page.Height);
  const AnsiString paperText = paper == kCustomPage
                                   ? Fill("custom, %s x %s%s", {Length(page.Width), Length(page.Height), Suffix()})
                                   : AnsiString(GetPredefinedPageName(paper, false));
  text += kLineEnd;
  text += Fill("Paper format: %s, %s. %s",
               {paperText, page.Landscape ? "landscape orientation" : "portrait orientation", Change(slPaper)});
  text += AnsiString{kLineEnd, kLineEnd};
  const AnsiString unit = Suffix();
  text += Fill("Margins: left %s%s, top %s%s, right %s%s, bottom %s%s, header %s%s, footer %s%s. %s",
               {Length(page.Left), unit, Length(page.Top), unit, Length(page.Right), unit, Length(page.Bottom), unit,
                Length(page.HeaderDistance), unit, Length(page.FooterDistance), unit, Change(slMargins)});
  // A continuous break lets this section start on a page that another section began, so its own
  // page settings may not be the ones in effect.
  if (n > 0 && Numbered(doc, n - 1).Format.BreakKind == sbContinuous) {
    // The section whose settings the page has is looked up from this section's first paragraph;
    // without an answer the direct predecessor is assumed.
    const TSection* pageSection = doc.PageSectionOfPar(section.FirstPar);
    const int32_t p = pageSection ? pageSection->Number : n - 1;
    const AnsiString breakLink = SummaryLink(slBreakBefore, "Click here to change break type");
    text += AnsiString{kLineEnd, kLineEnd};
    // If p is the direct predecessor, one break separates the two. Otherwise several do: for
    // section 2 with p = 0 the text says that Section 3 displays with the settings of Section 1,
    // but names the break between Sections 3 and 2 as the one to change.
    if (p == n - 1)
      text += Fill("\tNote:\t The above settings are those of Section %d. Even so, the pages of Section %d currently "
                   "display with the margins and page format of %s. This is because Section %d is separated from %s "
                   "by a \tContinuous\t Section Break. If you want the Section %d pages to display with their own "
                   "individual settings, you need to change the \ttype\t of section break separating Section %d from "
                   "%s.\r%s",
                   {Number(N), Number(N), SectionLink(p), Number(N), SectionLink(p), Number(N), Number(N),
                    SectionLink(p), breakLink});
    else
      text += Fill("\tNote:\t The above settings are those of Section %d. Even so, the pages of Section %d currently "
                   "display with the margins and page format of %s. This is because Section %d is separated from %s "
                   "by a series of \tContinuous\t Section Breaks. If you want the Section %d pages to display with "
                   "their own individual settings, you need to change the \ttype\t of section break separating "
                   "Section %d from %s.\r%s",
                   {Number(N), Number(N), SectionLink(p), Number(N), SectionLink(p), Number(N), Number(N),
                    SectionLink(n - 1), breakLink});
  }
  text += AnsiString{kLineEnd, kLineEnd};
  text += CheckBox(slMirrorMargins, page.MirrorMargins != 0) + "Mirror margins in all the document sections.";
}

void AppendColumns(const TSection& section, AnsiString& text) {
  const int32_t count = ColumnCountOf(section.Format);
  text += kLineEnd;
  if (count == 1) {
    text += Fill("1 column. %s", {Change(slColumns)});
    return;
  }
  text += Fill("%d columns; %s%s. %s",
               {Number(count), section.Format.EqualWidths ? "equal column width" : "columns can have different widths",
                section.Format.LineBetween ? "; line between columns" : "", Change(slColumns)});
}

void AppendPageNumbering(const TSection& section, AnsiString& text) {
  AnsiString sample;
  for (int32_t i = 1; i <= 5; ++i) sample += PageNumberText(i, section.PageNumberFormat) + ", ";
  sample += "...";
  // A negative restart value means continuing; 0 and up are real start numbers, shown in the
  // section's own number style.
  const AnsiString start = section.PageNumberRestart < 0
                               ? AnsiString("numbering continues from previous section")
                               : Fill("numbering starts at %s", {PageNumberText(section.PageNumberRestart,
                                                                               section.PageNumberFormat)});
  text += kLineEnd;
  text += Fill("Default number format: %s; %s. %s", {sample, start, Change(slPageNumbering)});
}

void AppendHeadersFooters(TDoc& doc, int32_t n, AnsiString& text) {
  const int32_t N = n + 1;
  const TSection& section = Numbered(doc, n);
  const AnsiString viewEdit = AnsiString("View") + kHardBlank + "/" + kHardBlank + "Edit";
  bool first = true;
  for (const int k : kSlotOrder) {
    if (!first) text += kLineEnd;
    first = false;
    // Each slot owns four ids: slot 2 has 22 to 25, and the six slots fill 14 to 37, right up to
    // slDiffFirstPage at 38. A fifth link for a slot would collide with the next one's.
    const int32_t F = slHeaderFooter + 4 * k;
    const AnsiString kind = kSlotNames[static_cast<size_t>(k)];
    const AnsiString word = IsHeaderSlot(k) ? "header" : "footer";
    const AnsiString noneText = Fill("No own %s. %s", {kind, SummaryLink(F, "Create")});
    text += kLineEnd;
    if (const TField* own = section.HeaderFooter[k]) {
      if (IsEmptyContainer(doc, *own)) {
        // In the first section a blank header or footer is reported as none, since no earlier
        // section could supply one. In a later section it is listed as blank and can be deleted,
        // because it stands in place of an inherited one.
        text += n > 0 ? Fill("Blank %s. %s or %s", {kind, SummaryLink(F + 1, viewEdit), SummaryLink(F + 3, "Delete")})
                      : noneText;
        continue;
      }
      text += Fill("%s. %s or %s", {kind, SummaryLink(F + 1, viewEdit), SummaryLink(F + 3, "Delete")});
      if (!AnyPageUses(doc, own)) {
        text += kLineEnd;
        text += Fill("\v\tNote:\t currently, none of the document pages use this %s.\v", {word});
      }
      continue;
    }
    // The nearest earlier section with this slot filled.
    const TSection* found = nullptr;
    // Each step goes to the section holding the paragraph just before the current section's first
    // one, until a section has the slot filled or section 0 has been examined. This relies on
    // FirstPar being up to date.
    for (const TSection* earlier = &section; earlier && earlier->Number > 0;) {
      earlier = earlier->FirstPar > 0 ? doc.SectionOfPar(earlier->FirstPar - 1) : nullptr;
      if (earlier && earlier->HeaderFooter[k]) {
        found = earlier;
        break;
      }
    }
    // The null test must come first. A blank one found in section 0 counts as none, in line with
    // the first section's own listing, while a blank one found in a later section is still named
    // as the source.
    if (!found || (found->Number == 0 && IsEmptyContainer(doc, *found->HeaderFooter[k]))) {
      text += noneText;
      continue;
    }
    const AnsiString side = k == hfEvenHeader || k == hfEvenFooter ? "Even" : "Odd";
    const AnsiString createOwn = SummaryLink(F + 2, Fill("Create own %s for Section %d", {kind, Number(N)}));
    if (k == hfFirstHeader || k == hfFirstFooter)
      text += Fill("Section %d has no defined individual %s. The First page of Section %d is currently using the %s "
                   "of %s. %s.",
                   {Number(N), kind, Number(N), kind, SectionLink(found->Number), createOwn});
    else
      text += Fill("Section %d has no defined individual %s. The %s pages of Section %d are currently using the %s "
                   "of %s. %s.",
                   {Number(N), kind, side, Number(N), kind, SectionLink(found->Number), createOwn});
  }
  text += AnsiString{kLineEnd, kLineEnd};
  text += CheckBox(slDiffFirstPage, section.Page.DiffFirstPage != 0) +
          Fill("Different header and footer on the first page of Section %d.", {Number(N)});
  text += AnsiString{kLineEnd, kLineEnd};
  text += CheckBox(slDiffOddEven, section.Page.DiffOddEven != 0) +
          "Different headers/footers on odd and even pages in all the document sections.";
}

void AppendNotes(const TSection& section, AnsiString& text) {
  static constexpr std::array<const char*, 3> kRestart = {"numbering continues from previous section",
                                                          "numbering restarts with each new section",
                                                          "numbering restarts on each new page"};
  const TNoteOptions& foot = section.Footnotes;
  text += kLineEnd;
  text += Fill("Footnote location: %s; number format: %s; footnote numbering starts at: %s; %s. %s",
               {foot.Position == 1 ? "bottom of page" : "below text", NoteSample(foot.NumberFormat),
                NumberFormats().FormatNoteNumber(foot.FirstNumber, foot.NumberFormat),
                kRestart[foot.Restart <= 2 ? foot.Restart : 0], Change(slFootnotes)});
  const TNoteOptions& end = section.Endnotes;
  text += AnsiString{kLineEnd, kLineEnd};
  // Endnotes use only two of the phrases: restart value 1 means each new section, and any other, 2
  // included, reads as continuing.
  text += Fill("Endnote location: %s; number format: %s; endnote numbering starts at: %s; %s. %s",
               {end.Position == 3 ? "end of document" : "end of section", NoteSample(end.NumberFormat),
                NumberFormats().FormatNoteNumber(end.FirstNumber, end.NumberFormat),
                kRestart[end.Restart == 1 ? 1 : 0], Change(slEndnotes)});
  text += AnsiString{kLineEnd, kLineEnd};
  text += CheckBox(slSuppressEndnotes, section.Page.SuppressEndnotes != 0) + "Suppress endnotes";
}

}  // namespace

AnsiString SummaryLink(int32_t id, const AnsiString& text) {
  // SummaryLink(8, "Change...") yields codes 1 and 2, the digit 8, code 3, the text and code 1
  // again. The same code opens and closes a link, so the text must not contain another link.
  return AnsiString{kLinkToggle, kIdStart} + Number(id) + kIdEnd + text + kLinkToggle;
}

void AppendGroupHeading(int32_t group, bool expanded, AnsiString& text) {
  if (!text.empty()) text += AnsiString{kLineEnd, kLineEnd};
  text += SummaryLink(group, AnsiString(1, expanded ? kExpanded : kCollapsed));
  // The name carries the same id as the glyph, but as a bold region without link style. The group
  // must be 0 to 5, as the table is read without a check.
  text += AnsiString{kBold, kRegion, kIdStart} + Number(group) + kIdEnd + kGroupNames[static_cast<size_t>(group)];
  if (expanded) text += ':';
  text += AnsiString{kBold, kRegion};
}

void AppendSectionGroup(TDoc& doc, int32_t group, int32_t section, uint8_t expanded, AnsiString& text) {
  if (group < 0 || group >= kSummaryGroups) return;
  // Bit g stands for group g: the value 6 opens groups 1 and 2, page settings and columns.
  const bool open = (expanded >> group) & 1;
  AppendGroupHeading(group, open, text);
  // A folded group stops before any section lookup, and so before the pagination that the headers
  // and footers group can start.
  if (!open) return;
  const TSection& s = Numbered(doc, section);
  switch (group) {
    case 0: AppendBreaks(doc, section, text); break;
    case 1: AppendPageSettings(doc, section, text); break;
    case 2: AppendColumns(s, text); break;
    case 3: AppendPageNumbering(s, text); break;
    case 4: AppendHeadersFooters(doc, section, text); break;
    default: AppendNotes(s, text); break;
  }
}

void BuildSectionSummary(TDoc& doc, int32_t section, uint8_t expanded, AnsiString& text) {
  text.clear();
  // Bounds are refreshed before anything reads FirstPar or a section number. AppendSectionGroup
  // does not do this itself, so a caller using it directly needs current bounds.
  doc.UpdateSectionBounds();
  if (section < 0 || section >= doc.SectionCount()) return;
  // With a single section the loop starts at group 1, as there are no breaks to list. The other
  // groups keep their numbers, so link ids and expanded bits do not shift.
  for (int32_t group = doc.SectionCount() >= 2 ? 0 : 1; group < kSummaryGroups; ++group)
    AppendSectionGroup(doc, group, section, expanded, text);
}
