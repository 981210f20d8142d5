// OpenDocument page geometry: master pages and page layouts become sections with their page
// parameters, columns, headers and footers; text:section becomes continuous sections.
#include <algorithm>

#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/DocBuilder.h"
#include "files/LoadState.h"
#include "formats/odt/OdtReader.h"

namespace {

// The start kind of a section is kept as the break kind of the section before it.
void SetStartKind(TDoc& doc, const TSection& section, int32_t kind) {
  // Starts at 1 because the first section has none before it to hold its kind. For the section at
  // index 2 the kind is written to the one at index 1.
  for (int32_t i = 1; i < doc.SectionCount(); ++i)
    if (doc.SectionAt(i) == &section) doc.SectionAt(i - 1)->Format.BreakKind = kind;
}

// Null for the first section, which has nothing to inherit from, and for one that is not in the
// document.
TSection* PreviousSection(TDoc& doc, const TSection& section) {
  for (int32_t i = 1; i < doc.SectionCount(); ++i)
    if (doc.SectionAt(i) == &section) return doc.SectionAt(i - 1);
  return nullptr;
}

}  // namespace

// Called with the new paragraph already in the list. It decides whether a master page starts here,
// closes the section before if needed, and applies the master page to the last section. Headers,
// footers, notes and fragments never start sections.
void OdtReader::StartSectionForParagraph(const TStyle& style) {
  if (Mode != 0 || Fragment || InStory()) return;
  const bool firstParagraph = ParCountInList() == 1;
  // A master page already pending, such as one left by TablePageBreakRule, wins over the
  // paragraph's own style. After it come the style's master page, its page break, and last the
  // rule that the first paragraph always takes one.
  if (!MasterPending) {
    const auto master = MasterPageOf.find(&style);
    if (master != MasterPageOf.end() && !master->second.empty()) {
      PendingMaster = master->second;
      MasterPending = true;
    } else if (style.ResolvedParFormat[psPageBreakBefore] == 1) {
      // After the first paragraph, a page break starts a section only if an earlier section has
      // taken a master page; otherwise it stays a plain page break.
      TSection* last = Doc.SectionAt(Doc.SectionCount() - 1);
      if (firstParagraph || (last != nullptr && !LastMasterName.empty())) {
        PendingMaster = u"Standard";
        MasterPending = true;
      }
    } else if (firstParagraph) {
      PendingMaster = u"Standard";
      MasterPending = true;
    }
  }
  if (!MasterPending) return;
  if (!firstParagraph) {
    // The last entry is the current paragraph, so the one before it is at count - 2: with 5
    // paragraphs, index 3.
    TPar* previous = ParInList(ParCountInList() - 2);
    // If the previous paragraph already ends with a section break, the section after it exists and
    // only needs its master page.
    if (previous != nullptr && !ParEndsWithSectionBreak(*previous)) {
      EndParWithSectionBreak(*previous, *Doc.SectionAt(Doc.SectionCount() - 1));
      TSection* added = Doc.AddSection();
      SetStartKind(Doc, *added, sbNewPage);
      // A page break before the paragraph is what the new section does.
      CurrentPar().Format.Set(psPageBreakBefore, 0);
    }
  }
  // Fetched after AddSection, so this is the new section when one was made.
  TSection& last = *Doc.SectionAt(Doc.SectionCount() - 1);
  // Remembered so that later page breaks start sections of their own.
  LastMasterName = PendingMaster;
  // ApplyMasterPage reads headers and footers through the same ReadElements as the body, which
  // changes the list and character formats in use. They are saved here and put back afterwards, or
  // the paragraph would go on with the footer's formatting.
  TAutoList* list = CurrentList;
  CurrentList = nullptr;
  const TCharFormat paragraph = ParChar;
  const TCharFormat span = SpanChar;
  const TCharFormat written = LastWritten;
  // Copied before the pending name is cleared. The request is cleared before the headers are read,
  // so it is used once.
  const WideString name = PendingMaster;
  MasterPending = false;
  PendingMaster.clear();
  ApplyMasterPage(name, last);
  ParChar = paragraph;
  SpanChar = span;
  LastWritten = written;
  CurrentList = list;
}

// Headers and footers come first, then the page layout. A name with no master page behind it finds
// only null elements, and the page size and margins stay as they are.
void OdtReader::ApplyMasterPage(const WideString& name, TSection& section) {
  TSection* previous = PreviousSection(Doc, section);
  const TXML& master =
      StylesRoot->FindChild("office:master-styles").FindChildByAttr("style:master-page", "style:name", name);
  if (!Fragment) {
    ReadHeaderFooter(master.FindChild("style:header"), hfOddHeader, section, previous);
    ReadHeaderFooter(master.FindChild("style:header-left"), hfEvenHeader, section, previous);
    ReadHeaderFooter(master.FindChild("style:footer"), hfOddFooter, section, previous);
    ReadHeaderFooter(master.FindChild("style:footer-left"), hfEvenFooter, section, previous);
    // The switch for different left and right pages is kept on the first section only; a left
    // header or footer there turns it on.
    if (&section == Doc.SectionAt(0))
      section.Page.DiffOddEven =
          section.HeaderFooter[hfEvenHeader] != nullptr || section.HeaderFooter[hfEvenFooter] != nullptr ? 1 : 0;
  }
  if (!master.HasAttr("style:page-layout-name")) return;
  const TXML& layout = StylesAutoStyles().FindChildByAttr("style:page-layout", "style:name",
                                                          master.Attr("style:page-layout-name"));
  const TXML& properties = layout.FindChild("style:page-layout-properties");
  TPageParams& page = section.Page;
  // Attributes come in any order, so what depends on several of them is worked out after the loop.
  // Those that are absent keep the section's present values.
  for (int i = 0; i < properties.AttrCount(); ++i) {
    const std::string_view attr = properties.AttrName(i);
    const WideString value = properties.AttrValue(i);
    if (attr == "fo:page-width") page.Width = LengthToTwips(value);
    else if (attr == "fo:page-height") page.Height = LengthToTwips(value);
    else if (attr == "fo:margin-left") page.Left = LengthToTwips(value);
    else if (attr == "fo:margin-right") page.Right = LengthToTwips(value);
    else if (attr == "fo:margin-top") page.Top = LengthToTwips(value);
    else if (attr == "fo:margin-bottom") page.Bottom = LengthToTwips(value);
    else if (attr == "style:print-orientation") page.Landscape = value == u"portrait" ? 0 : 1;
    else if (attr == "style:num-format") section.PageNumberFormat = static_cast<uint8_t>(NumFormatCode(value));
  }
  // A width of 8.5in with side margins of 1in gives 12240 - 1440 - 1440 = 9360 twips.
  page.TextWidth = page.Width - page.Left - page.Right;
  ReadColumns(properties, section);
  // A header or footer takes its margin (or its minimum height) from the page's margin, which
  // becomes its distance from the edge.
  auto band = [&](const char* style, const char* marginName, int32_t& margin, int32_t& distance) {
    const TXML& properties = layout.FindChild(style).FindChild("style:header-footer-properties");
    if (!properties.HasAttr(marginName)) return;
    const int32_t gap = LengthToTwips(properties.Attr(marginName));
    const int32_t height = properties.HasAttr("fo:min-height") ? LengthToTwips(properties.Attr("fo:min-height")) : gap;
    // The distance must be taken before the margin grows. With a top margin of 1440, a gap of 360
    // and a minimum height of 720, HeaderDistance becomes 1440 and Top 1440 + 720 = 2160.
    distance = margin;
    margin += std::max(gap, height);
  };
  band("style:header-style", "fo:margin-bottom", page.Top, page.HeaderDistance);
  band("style:footer-style", "fo:margin-top", page.Bottom, page.FooterDistance);
}

// Reads one header or footer into a story of its own, held between the marks of a container field
// that the section's slot then points to.
void OdtReader::ReadHeaderFooter(const TXML& element, int slot, TSection& section, TSection* previous) {
  section.HeaderFooter[slot] = nullptr;
  if (element.IsNull()) {
    // If the previous section has nothing in this slot, nothing can carry on and the slot stays
    // null.
    if (previous == nullptr || previous->HeaderFooter[slot] == nullptr) return;
    // An empty container, so that the previous section's header or footer does not carry on.
    OpenStory();
    TField* container = NewField(rtHeaderFooter);
    AppendMark(rcRangeStart, *container);
    AppendSpecial(ccParMark);
    AppendMark(rcRangeEnd, *container);
    section.HeaderFooter[slot] = container;
    CloseStory(stHeadersFooters);
    return;
  }
  // The body may be in the middle of a paragraph or list when this runs. That state is set aside
  // and restored at the end, so that the header starts outside any list and the body goes on where
  // it was.
  const bool inParagraph = InParagraph;
  InParagraph = false;
  const int mode = Mode;
  // Mode 3 also keeps paragraphs and text sections inside the header from starting document
  // sections.
  Mode = 3;
  TAutoList* list = CurrentList;
  const int32_t depth = ListDepth;
  CurrentList = nullptr;
  ListDepth = -1;
  OpenStory();
  TField* container = NewField(rtHeaderFooter);
  AppendMark(rcRangeStart, *container);
  ReadElements(element);
  ReadDeferred();
  // The last paragraph is the empty one the last paragraph end opened.
  DropEmptyLastParagraph();
  // Counts the open story's paragraphs, not those of the main text.
  const bool filled = ParCountInList() > 1 || CurrentPar().CharCount() > 0;
  if (filled) {
    TPar& last = CurrentPar();
    // The end mark has to follow a paragraph end, so one is added if the last paragraph lacks it.
    if (last.CharCount() == 0 || !IsParEndCharCode(last.LastCharCode()))
      AppendSpecial(ccParMark);
    AppendMark(rcRangeEnd, *container);
    section.HeaderFooter[slot] = container;
    CloseStory(stHeadersFooters);
  } else {
    CloseStory(TDocBuilder::kDropStory);  // the container goes with it
  }
  CurrentList = list;
  ListDepth = depth;
  Mode = mode;
  InParagraph = inParagraph;
}

// Works out column widths from the page width and side margins, so those must be set before the
// call. Without a column count the section's columns stay as they are.
void OdtReader::ReadColumns(const TXML& properties, TSection& section) {
  for (const auto& columns : properties.Children()) {
    if (columns->Name != "style:columns" || !columns->HasAttr("fo:column-count")) continue;
    TSectFormat& format = section.Format;
    // The upper limit keeps the count within the fixed arrays below; a missing, zero or negative
    // count gives 1.
    const int32_t count = std::clamp(ParseInt(columns->Attr("fo:column-count"), 1), 1, kMaxColumns);
    format.ColumnCount = count;
    format.Spacing = columns->HasAttr("fo:column-gap") ? LengthToTwips(columns->Attr("fo:column-gap")) : 0;
    format.EqualWidths = 0;
    int32_t relative[kMaxColumns] = {};
    int32_t index = 0;
    for (const auto& column : columns->Children()) {
      if (column->Name == "style:column-sep") {
        format.LineBetween = column->Attr("style:style") != u"none" ? 1 : 0;
        continue;
      }
      // Columns beyond the stated count are ignored.
      if (column->Name != "style:column" || index >= count) continue;
      const WideString width = column->Attr("style:rel-width");
      // A relative width ends in a star, so "1000*" loses its last character and gives 1000.
      // Negative or unreadable widths count as 0.
      if (width.size() >= 2) relative[index] = std::max(0, ParseInt(width.substr(0, width.size() - 1), 0));
      format.Columns[index].SpaceAfter =
          column->HasAttr("fo:end-indent") ? LengthToTwips(column->Attr("fo:end-indent")) : format.Spacing;
      // The space between two columns is the end indent of the left one plus the start indent of
      // the right one, and the model keeps the sum with the left one.
      if (index > 0 && column->HasAttr("fo:start-indent"))
        format.Columns[index - 1].SpaceAfter += LengthToTwips(column->Attr("fo:start-indent"));
      ++index;
    }
    // Summed in 64 bits, since several large widths could overflow 32; the total must then fit in
    // 32 bits for MulDiv.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) total += relative[i];
    const int32_t text = section.Page.Width - section.Page.Left - section.Page.Right;
    if (total <= 0 || total > INT32_MAX) {
      format.EqualWidths = 1;  // no usable widths: equal columns
      continue;
    }
    // Each column gets its share of the text width less half of the space on each inner side. With
    // widths 1 and 1, a text width of 9360 and a space of 360, both get 4680 - 180 = 4500, and
    // 4500 + 360 + 4500 = 9360.
    for (int32_t i = count - 1; i >= 0; --i) {
      int32_t width = MulDiv(relative[i], text, static_cast<int32_t>(total));
      if (i < count - 1) width -= format.Columns[i].SpaceAfter / 2;
      if (i > 0) width -= format.Columns[i - 1].SpaceAfter / 2;
      format.Columns[i].Width = std::max(width, 0);
    }
  }
}

void OdtReader::ReadTextSection(const TXML& element) {
  // Sections of the model do not nest, so an inner text section, or one outside the body, adds its
  // paragraphs and nothing else.
  if (Mode != 0 || SectionOpen || Fragment || InStory()) {
    ReadElements(element);
    return;
  }
  SectionOpen = true;
  // The last paragraph in the list is the empty one still to be filled, so the count tells where
  // the section's text begins.
  const int32_t before = ParCountInList();
  ReadElements(element);
  SectionOpen = false;
  // No paragraph was added, so there is nothing to put into a section.
  if (ParCountInList() == before) return;
  TSection& s = *Doc.SectionAt(Doc.SectionCount() - 1);
  if (before > 1) {
    // The paragraph finished just before the section: with 5 in the list at the start, index 4 is
    // the section's first and index 3 this one.
    TPar* previous = ParInList(before - 2);
    if (previous != nullptr && !ParEndsWithSectionBreak(*previous)) {
      EndParWithSectionBreak(*previous, s);
      // A copy of the section around it, so the page size and margins carry over, and a continuous
      // start keeps it on the same page.
      TSection* inner = Doc.AddSection(-1, &s);
      SetStartKind(Doc, *inner, sbContinuous);
    }
  }
  TSection& inner = *Doc.SectionAt(Doc.SectionCount() - 1);
  const TXML& style =
      ContentAutoStyles().FindChildByAttr("style:style", "style:name", element.Attr("text:style-name"));
  ReadColumns(style.FindChild("style:section-properties"), inner);
  // The section's last paragraph ends it; the text after it goes on in a copy of S.
  TPar* last = ParInList(ParCountInList() - 2);
  if (last != nullptr && !ParEndsWithSectionBreak(*last)) {
    EndParWithSectionBreak(*last, inner);
    TSection* after = Doc.AddSection(-1, &s);
    SetStartKind(Doc, *after, sbContinuous);
  }
}

// Makes no section itself. It leaves a master page pending, and the next body paragraph to reach
// StartSectionForParagraph takes it.
void OdtReader::TablePageBreakRule(const TXML& element) {
  if (!element.HasAttr("table:style-name")) return;
  const TXML& style =
      ContentAutoStyles().FindChildByAttr("style:style", "style:name", element.Attr("table:style-name"));
  if (style.HasAttr("style:master-page-name")) {
    PendingMaster = style.Attr("style:master-page-name");
    // An empty name cancels a master page still pending, and the table's page break is then not
    // looked at.
    MasterPending = !PendingMaster.empty();
  } else if (style.FindChild("style:table-properties").Attr("fo:break-before") == u"page") {
    PendingMaster = u"Standard";
    MasterPending = true;
  }
}
