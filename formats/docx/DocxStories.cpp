// The DOCX reader's sections and the content outside the main flow: headers and footers (parts
// of their own), footnotes and endnotes (the notes parts) and text boxes (spliced into the text).
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "files/DocBuilder.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

namespace {

// An on/off attribute: true for "on", "1" and "true"; fallback when absent.
bool OnOffAttr(const TXML& element, std::string_view name, bool fallback) {
  std::string value;
  return GetWAttr(element, name, value) ? DocxIsTrue(value) : fallback;
}

// An absent attribute keeps the value read so far. Otherwise only the magnitude counts, so -1440
// gives 1440. INT32_MIN has no positive counterpart in 32 bits, so it takes the fallback instead
// of going through std::abs.
int32_t AbsoluteAttr(const TXML& element, std::string_view name, int32_t current, int32_t fallback) {
  if (!HasWAttr(element, name)) return current;
  const int32_t value = WInt(element, name, fallback);
  return value == INT32_MIN ? fallback : std::abs(value);
}

}  // namespace

// ---- sections

void TDocxReader::ReadSectionProps(const TXML& sectPr) {
  if (Doc.SectionCount() == 0) return;
  TSection& section = *Doc.SectionAt(Doc.SectionCount() - 1);
  // The document's note options are copied first, so that a footnotePr or endnotePr below changes
  // them for this section alone.
  section.Footnotes = FootnoteOptions;
  section.Endnotes = EndnoteOptions;
  TSectFormat& format = section.Format;
  TPageParams& page = section.Page;
  int32_t columnsRead = 0;
  for (const auto& child : sectPr.Children()) {
    const TXML& element = *child;
    switch (ElementOf(element)) {
      case deCols: {
        format.EqualWidths = OnOffAttr(element, "equalWidth", format.EqualWidths != 0) ? 1 : 0;
        if (HasWAttr(element, "num")) format.ColumnCount = std::clamp(WInt(element, "num", 1), 1, kMaxColumns);
        format.LineBetween = OnOffAttr(element, "sep", format.LineBetween != 0) ? 1 : 0;
        if (HasWAttr(element, "space")) format.Spacing = std::clamp(WInt(element, "space", 720), 0, 31680);
        if (format.EqualWidths != 0) break;
        for (const auto& item : element.Children()) {
          // The column table holds 64 columns: further ones are ignored.
          if (columnsRead >= kMaxColumns) break;
          if (item->Name != "w:col" || !HasWAttr(*item, "w")) continue;
          // Entries without a positive width are skipped before columnsRead advances, so the
          // column table fills without gaps.
          const int32_t width = WInt(*item, "w", 0);
          if (width <= 0) continue;
          TColumnRecord& column = format.Columns[columnsRead++];
          column.Width = std::min(width, 31680);
          if (HasWAttr(*item, "space")) column.SpaceAfter = std::clamp(WInt(*item, "space", 720), 0, 31680);
        }
        break;
      }
      case deFootnotePr: ReadNoteProps(section.Footnotes, element); break;
      case deEndnotePr: ReadNoteProps(section.Endnotes, element); break;
      case deHeaderReference:
      case deFooterReference: {
        std::string type;
        WideString id;
        if (!GetWAttr(element, "type", type) || !element.GetAttr("r:id", id)) break;
        const bool header = ElementOf(element) == deHeaderReference;
        const int value = DocxValueIndex(type);
        const int slot = value == dvEven ? (header ? hfEvenHeader : hfEvenFooter)
                         : value == dvFirst ? (header ? hfFirstHeader : hfFirstFooter)
                                            : (header ? hfOddHeader : hfOddFooter);
        ReadHeaderFooter(slot, id);
        break;
      }
      case deNoEndnote: page.SuppressEndnotes = static_cast<uint8_t>(ReadOnOff(element) != 0); break;
      case dePgMar:
        // Top and bottom margins are kept as magnitudes, while left and right below keep their
        // sign.
        page.Bottom = AbsoluteAttr(element, "bottom", page.Bottom, 1440);
        page.Top = AbsoluteAttr(element, "top", page.Top, 1440);
        if (HasWAttr(element, "footer")) page.FooterDistance = WInt(element, "footer", 720);
        if (HasWAttr(element, "header")) page.HeaderDistance = WInt(element, "header", 720);
        if (HasWAttr(element, "left")) page.Left = WInt(element, "left", 1800);
        if (HasWAttr(element, "right")) page.Right = WInt(element, "right", 1800);
        break;
      case dePgNumType: {
        if (HasWAttr(element, "start")) section.PageNumberRestart = WInt(element, "start", -1);
        std::string fmt;
        if (GetWAttr(element, "fmt", fmt)) {
          const int value = DocxValueIndex(fmt);
          section.PageNumberFormat = value == dvLowerLetter   ? pnLowerLetters
                                     : value == dvLowerRoman  ? pnLowerRoman
                                     : value == dvUpperLetter ? pnUpperLetters
                                     : value == dvUpperRoman  ? pnUpperRoman
                                                              : pnDecimal;
        }
        break;
      }
      case dePgSz:
        if (HasWAttr(element, "h")) page.Height = WInt(element, "h", 15840);
        if (WAttr(element, "orient") == "landscape") page.Landscape = 1;
        if (HasWAttr(element, "w")) page.Width = WInt(element, "w", 12240);
        break;
      case deTitlePg: page.DiffFirstPage = static_cast<uint8_t>(ReadOnOff(element) != 0); break;
      case deType:
        // A section's type tells how that section starts, but the model keeps the break kind on
        // the section before it. With three sections, the third one's type is written to index 1;
        // the first section has none before it, so its type is dropped.
        if (Doc.SectionCount() >= 2) {
          const int value = DocxValueIndex(Val(element));
          Doc.SectionAt(Doc.SectionCount() - 2)->Format.BreakKind = value == dvContinuous ? sbContinuous
                                                                : value == dvEvenPage ? sbEvenPage
                                                                : value == dvOddPage  ? sbOddPage
                                                                                      : sbNewPage;
        }
        break;
      default: break;
    }
  }
  // With unequal widths the columns actually stored decide the count, whatever num said: num 3
  // with two usable col entries gives 2, and no usable entry gives 1.
  if (format.EqualWidths == 0) format.ColumnCount = std::max(1, columnsRead);
  ValidatePageParams(page);
}

// ---- stories read aside

// What reading a story inside the text gives back: the current part and the paragraph state.
struct TDocxStoryScope {
  // Must be declared before the caller changes CurrentPart, so that the snapshot holds the outer
  // part. The destructor puts everything back on every way out, early returns included.
  explicit TDocxStoryScope(TDocxReader& reader)
      : Reader(reader), Part(reader.CurrentPart), InParagraph(reader.InParagraph), InStory(reader.InStory),
        FlattenTables(reader.FlattenTables) {
    Reader.InParagraph = false;
    Reader.InStory = true;
    // A text box around the reference may have raised this counter; at zero, the story's own
    // outermost table is a real table again.
    Reader.FlattenTables = 0;
  }
  ~TDocxStoryScope() {
    Reader.CurrentPart = Part;
    Reader.InParagraph = InParagraph;
    Reader.InStory = InStory;
    Reader.FlattenTables = FlattenTables;
  }
  TDocxStoryScope(const TDocxStoryScope&) = delete;
  TDocxStoryScope& operator=(const TDocxStoryScope&) = delete;

  TDocxReader& Reader;
  const TXML* Part;
  bool InParagraph;
  bool InStory;
  int32_t FlattenTables;
};

namespace {

// The open story holds nothing but its first, empty paragraph.
bool StoryIsEmpty(const TDocBuilder& builder) {
  return builder.ParCount() == 0 || (builder.ParCount() == 1 && builder.Par().CharCount() == 0);
}

}  // namespace

// Reads one header or footer part into a story of its own, wrapped in a field that the section's
// slot then points to. It does nothing outside the main part, inside another story, with the
// SecondaryStory option or before the first section exists.
void TDocxReader::ReadHeaderFooter(int slot, const WideString& id) {
  if (!MainPartCurrent() || InStory || State.Options.SecondaryStory || Doc.SectionCount() == 0) return;
  TSection& section = *Doc.SectionAt(Doc.SectionCount() - 1);
  const TXML& part = OpenRelatedPart(id);
  if (part.IsNull()) return;
  TDocxStoryScope scope(*this);
  CurrentPart = &part;
  Builder.OpenStory(State.DefaultPar);
  TField* container = Builder.OpenField(rtHeaderFooter);
  ReadStory(part, false);
  // The trailing empty paragraph must go before the emptiness test, which allows for one empty
  // paragraph at most.
  Builder.DropEmptyLastParagraph();
  // One header or footer of a kind per section: a second one is dropped.
  if (StoryIsEmpty(Builder) || section.HeaderFooter[slot] != nullptr) {
    // The content has been read by now, so the whole open story is thrown away; the slot keeps
    // what it had.
    Builder.CloseStory(TDocBuilder::kDropStory);
    return;
  }
  Builder.CloseField(*container, false);
  section.HeaderFooter[slot] = container;
  Builder.CloseStory(stHeadersFooters);
}

// Builds two fields that point at each other: the mark in the text and the note's body in the
// footnote or endnote story. Kind 1 reads the footnotes part, kind 2 the endnotes part. References
// met inside another story are ignored, so notes do not nest.
void TDocxReader::ReadNoteReference(const TXML& reference, int kind) {
  if (!MainPartCurrent() || InStory || State.Options.SecondaryStory) return;
  std::string custom;
  const bool automatic = !(GetWAttr(reference, "customMarkFollows", custom) && DocxIsTrue(custom));
  TField* referenceField = Builder.OpenField(rtNoteRef);
  referenceField->Automatic = static_cast<uint8_t>(automatic);
  // An automatic mark is complete here and its field is closed at once. A custom mark's field
  // stays open, because its content is still to come.
  if (automatic) {
    AppendSpecial(ccNoteRef);
    Builder.CloseField(*referenceField, false);
  }
  {
    // The inner block bounds the scope: the reader is back in the main text before the pending
    // mark is set below.
    TDocxStoryScope scope(*this);
    CurrentPart = kind == 1 ? FootnotesPart : EndnotesPart;
    Builder.OpenStory(State.DefaultPar);
    TField* body = Builder.OpenField(rtNoteText);
    body->Reference = referenceField;
    body->Endnote = static_cast<uint8_t>(kind == 2);
    referenceField->NoteText = body;
    const WideString id = reference.Attr("w:id");
    const TXML& note =
        id.empty() ? XmlNull() : CurrentPart->FindChildByAttr(kind == 1 ? "w:footnote" : "w:endnote", "w:id", id);
    ReadStory(note, false);
    Builder.DropEmptyLastParagraph();
    // A note without text holds a space.
    if (StoryIsEmpty(Builder)) {
      Builder.AppendText(" ");
      AppendSpecial(ccParMark);
    }
    Builder.CloseField(*body, false);
    Builder.CloseStory(kind == 1 ? stFootnotes : stEndnotes);
  }
  // The text or symbol that follows in the run is the custom mark.
  if (!automatic) PendingMarkField = referenceField;
}

// Unlike headers and notes, a text box opens no story: its text goes into the current paragraphs,
// so the anchor's paragraph and run formats have to be put back afterwards.
void TDocxReader::ReadTextBox(const TXML& content, TDocxStoryState& story) {
  if (content.Count() == 0) return;
  // The text box is read in place: its first paragraph ends the anchor paragraph, its other
  // paragraphs follow, and the rest of the anchor paragraph continues in a new paragraph.
  const TParFormat anchorFormat = Builder.Par().Format;
  const int32_t inTable = anchorFormat[psInTable];
  const int32_t first = Builder.ParCount() - 1;
  // One record per character slot puts the defaults in force, so the box's text does not take on
  // the formatting of the run that anchors it.
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    Builder.AppendRecord(static_cast<uint8_t>(slot), DefaultCharAttrs[slot]);
  const bool inParagraph = InParagraph;
  InParagraph = false;
  // A counter and not a flag, so that leaving a text box inside another one does not end the
  // flattening for the outer box.
  ++FlattenTables;
  ReadStory(content, false);
  --FlattenTables;
  InParagraph = inParagraph;
  // The box's paragraphs take the anchor's table state, which keeps a box in a cell within its
  // row. With the anchor at index 4 and three box paragraphs, 4 to 6 are set here, and 7, the
  // continuation, gets the anchor's whole format next.
  for (int32_t i = std::max(first, 0); i < Builder.ParCount() - 1; ++i) Builder.ParAt(i)->Format.Set(psInTable, inTable);
  Builder.Par().Format = anchorFormat;
  // The record of emitted attributes goes back to the defaults, and from there EmitRunAttrs brings
  // back the anchor run's attributes for the text after the box.
  story.EmittedFormat = DefaultCharAttrs;
  EmitRunAttrs(story);
}
