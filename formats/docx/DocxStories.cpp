// The DOCX reader's sections and the content outside the main flow: headers and footers (parts
// of their own), footnotes and endnotes (the notes parts) and text boxes (spliced into the text).
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

namespace {

// An on/off attribute: true for "on", "1" and "true"; fallback when absent.
bool OnOffAttr(const TXML& element, std::string_view name, bool fallback) {
  std::string value;
  return element.GetWAttr(name, value) ? DocxIsTrue(value) : fallback;
}

int32_t AbsoluteAttr(const TXML& element, std::string_view name, int32_t current, int32_t fallback) {
  if (!HasWAttr(element, name)) return current;
  const int32_t value = WInt(element, name, fallback);
  return value == INT32_MIN ? fallback : std::abs(value);
}

}  // namespace

// ---- sections

void TDocxReader::ReadSectionProps(const TXML& sectPr) {
  if (D.SectionCount() == 0) return;
  TSection& section = *D.SectionAt(D.SectionCount() - 1);
  section.Footnotes = FootnoteOptions;
  section.Endnotes = EndnoteOptions;
  TSectFormat& format = section.Format;
  TPageParams& page = section.Page;
  int32_t columnsRead = 0;
  for (const auto& child : sectPr.Children()) {
    const TXML& element = *child;
    switch (DocxElementIndex(element.Name)) {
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
        if (!element.GetWAttr("type", type) || !element.GetAttr("r:id", id)) break;
        const bool header = DocxElementIndex(element.Name) == deHeaderReference;
        const int value = DocxValueIndex(type);
        const int slot = value == dvEven ? (header ? hfEvenHeader : hfEvenFooter)
                         : value == dvFirst ? (header ? hfFirstHeader : hfFirstFooter)
                                            : (header ? hfOddHeader : hfOddFooter);
        ReadHeaderFooter(slot, id);
        break;
      }
      case deNoEndnote: page.SuppressEndnotes = static_cast<uint8_t>(ReadOnOff(element) != 0); break;
      case dePgMar:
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
        if (element.GetWAttr("fmt", fmt)) {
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
        if (D.SectionCount() >= 2) {
          const int value = DocxValueIndex(Val(element));
          D.SectionAt(D.SectionCount() - 2)->Format.BreakKind = value == dvContinuous ? sbContinuous
                                                                : value == dvEvenPage ? sbEvenPage
                                                                : value == dvOddPage  ? sbOddPage
                                                                                      : sbNewPage;
        }
        break;
      default: break;
    }
  }
  if (format.EqualWidths == 0) format.ColumnCount = std::max(1, columnsRead);
  ValidatePageParams(page);
}

// ---- stories in paragraph lists of their own

// What reading a story inside the text must give back: the paragraph list being filled, the
// current paragraph and part, and the paragraph state.
struct TDocxStoryScope {
  explicit TDocxStoryScope(TDocxReader& reader)
      : R(reader), List(reader.StoryList), Par(reader.Par), Part(reader.CurrentPart), InParagraph(reader.InParagraph) {
    R.InParagraph = false;
  }
  ~TDocxStoryScope() {
    R.StoryList = List;
    R.Par = Par;
    R.CurrentPart = Part;
    R.InParagraph = InParagraph;
  }
  TDocxStoryScope(const TDocxStoryScope&) = delete;
  TDocxStoryScope& operator=(const TDocxStoryScope&) = delete;

  TDocxReader& R;
  std::vector<std::unique_ptr<TPar>>* List;
  TPar* Par;
  const TXML* Part;
  bool InParagraph;
};

// Drops the open empty paragraph at the end of a story's list; range ends that stand in it
// move to the paragraph before.
static void DropOpenParagraph(std::vector<std::unique_ptr<TPar>>& pars) {
  if (pars.empty() || pars.back()->CharCount() != 0) return;
  if (pars.size() >= 2) {
    TPar& before = *pars[pars.size() - 2];
    TStreamWalker walker(pars.back()->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcRangeEnd) before.AppendRecord(rcRangeEnd, item.Value);
  }
  pars.pop_back();
}

void TDocxReader::ReadHeaderFooter(int slot, const WideString& id) {
  if (!MainPartCurrent() || InStory || S.Options.SecondaryStory || D.SectionCount() == 0) return;
  TSection& section = *D.SectionAt(D.SectionCount() - 1);
  const TXML& part = OpenRelatedPart(id);
  if (part.IsNull()) return;
  InStory = true;
  {
    TDocxStoryScope scope(*this);
    const int32_t flatten = FlattenTables;
    FlattenTables = 0;
    std::vector<std::unique_ptr<TPar>> pars;
    StoryList = &pars;
    CurrentPart = &part;
    Par = NewParagraph();
    Par->Format = S.DefaultPar;
    TField* container = D.NewField(rtHeaderFooter);
    Par->AppendRecord(rcRangeStart, static_cast<int32_t>(container->Handle));
    ReadStory(part, false);
    DropOpenParagraph(pars);
    // A second header or footer for the same slot of a section replaces nothing.
    if (!pars.empty() && section.HeaderFooter[slot] == nullptr) {
      Par = pars.back().get();
      Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(container->Handle));
      section.HeaderFooter[slot] = container;
      for (auto& par : pars) StoryPars[stHeadersFooters].push_back(std::move(par));
    } else {
      DeleteFieldsIn(pars);
      D.DeleteField(container);
    }
    FlattenTables = flatten;
  }
  InStory = false;
}

void TDocxReader::DeleteFieldsIn(const std::vector<std::unique_ptr<TPar>>& pars) {
  for (const auto& par : pars) {
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
      if (auto* field = static_cast<TField*>(
              ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &D)))
        D.DeleteField(field);
    }
  }
}

void TDocxReader::ReadNoteReference(const TXML& reference, int kind) {
  if (!MainPartCurrent() || InStory || S.Options.SecondaryStory) return;
  const int32_t flatten = FlattenTables;
  FlattenTables = 0;
  TField* referenceField = D.NewField(rtNoteRef);
  std::string custom;
  referenceField->Automatic = static_cast<uint8_t>(
      !(reference.GetWAttr("customMarkFollows", custom) && DocxIsTrue(custom)));
  Par->AppendRecord(rcRangeStart, static_cast<int32_t>(referenceField->Handle));
  if (referenceField->Automatic) {
    AppendSpecial(ccNoteRef);
    Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(referenceField->Handle));
  }
  TField* body = D.NewField(rtNoteText);
  body->Reference = referenceField;
  referenceField->NoteText = body;
  body->Endnote = static_cast<uint8_t>(kind == 2);
  InStory = true;
  {
    TDocxStoryScope scope(*this);
    std::vector<std::unique_ptr<TPar>> pars;
    StoryList = &pars;
    CurrentPart = kind == 1 ? FootnotesPart : EndnotesPart;
    Par = NewParagraph();
    Par->Format = S.DefaultPar;
    Par->AppendRecord(rcRangeStart, static_cast<int32_t>(body->Handle));
    const WideString id = reference.Attr("w:id");
    const TXML& note = id.empty() ? XmlNull() : CurrentPart->FindChildByAttr(kind == 1 ? "w:footnote" : "w:endnote", "w:id", id);
    ReadStory(note, false);
    DropOpenParagraph(pars);
    if (pars.empty()) {
      Par = NewParagraph();
      Par->Format = S.DefaultPar;
      Par->AppendRecord(rcRangeStart, static_cast<int32_t>(body->Handle));
      Par->AppendText(" ");
      AppendSpecial(ccParMark);
    } else {
      Par = pars.back().get();
    }
    Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(body->Handle));
    for (auto& par : pars) StoryPars[kind == 1 ? stFootnotes : stEndnotes].push_back(std::move(par));
  }
  InStory = false;
  if (!referenceField->Automatic) PendingMarkField = referenceField;
  FlattenTables = flatten;
}

void TDocxReader::ReadTextBox(const TXML& content, TDocxStoryState& story) {
  ++FlattenTables;
  std::vector<std::unique_ptr<TPar>> pars;
  {
    TDocxStoryScope scope(*this);
    StoryList = &pars;
    Par = NewParagraph();
    Par->Format = S.DefaultPar;
    ReadStory(content, false);
  }
  // Back in the anchor paragraph, which holds the run with the text box.
  DropOpenParagraph(pars);
  if (!pars.empty()) {
    TPar& anchor = *Par;
    for (auto& par : pars) par->Format[psInTable] = anchor.Format[psInTable];
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      anchor.AppendRecord(static_cast<uint8_t>(slot), DefaultCharAttrs[slot]);
    TPar& first = *pars.front();
    anchor.InsertStream(anchor.Stream.Size(), first.Stream.Data(), first.Stream.Size());
    const TParFormat anchorFormat = anchor.Format;
    anchor.Format = first.Format;
    for (size_t i = 1; i < pars.size(); ++i) {
      TPar* par = NewParagraph();
      par->Format = pars[i]->Format;
      par->AssignStream(pars[i]->Stream.Data(), pars[i]->Stream.Size());
    }
    // The rest of the anchor paragraph, which starts from the default attributes again.
    Par = NewParagraph();
    Par->Format = anchorFormat;
    story.EmittedFormat = DefaultCharAttrs;
    EmitRunAttrs(story);
  }
  --FlattenTables;
}
