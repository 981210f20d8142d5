/*
 * Brings built-in styles (headings, header and footer, table of contents) into a document that
 * lacks them, and gives paragraphs a heading level. Imports gather in a TStyleImportCopy, a
 * working copy of the document's style list; sources are tried in order of preference, and Apply
 * then hands the whole list over as one formatting step. Until Apply runs, the document's own list
 * does not show the new styles, so lookups during an import go to the copy. Style indexes are
 * looked up again in the document afterwards.
 */
#include "editing/StyleImporting.h"

#include <algorithm>
#include <string>

#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "document/StyleImport.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "editing/EditingHost.h"
#include "editing/FormatOperations.h"
#include "editing/Formatting.h"
#include "editing/TableOfContents.h"

namespace {

constexpr int32_t kTocIndentStep = 240;

// Asks the style for its formats instead of reading its own field; an indent that remains
// undefined counts as 0.
int32_t EffectiveLeftIndent(const TStyle& style) {
  TParFormat format;
  style.GetFormats(nullptr, &format, 0);
  return format[psLeftIndent] == kUndefined ? 0 : format[psLeftIndent];
}

// An undefined level counts as 9, the value SetHeadingLevel uses for text that is no heading.
int32_t EffectiveOutlineLevel(const TStyle& style) {
  TParFormat format;
  style.GetFormats(nullptr, &format, 0);
  return format[psOutlineLevel] == kUndefined ? 9 : format[psOutlineLevel];
}

// The source's index of a built-in style; -1 when it has none.
std::vector<int32_t> IndexesOf(const TStyleList& source, const std::vector<int32_t>& ids) {
  // Ids the source lacks are skipped, so the result can be shorter than the list of ids and its
  // positions need not match.
  std::vector<int32_t> indexes;
  for (int32_t id : ids)
    if (const int32_t index = source.IndexOfStdId(id); index >= 0) indexes.push_back(index);
  return indexes;
}

// Runs use over the template (empty name: the format's default template) when the editing host
// provides one.
void WithTemplate(TDoc& doc, const AnsiString& name, const std::function<void(const TStyleList&)>& use) {
  // The callback may never run, so callers check the copy or a flag of their own afterwards
  // instead of relying on it.
  EditingHost().UseTemplate(doc, name, [&](const TDoc& templ) { use(templ.Styles()); });
}

// "TOC 1" to "TOC n" (n = levels) and "TOC Title".
std::vector<int32_t> TocStyleIds(int32_t levels) {
  // For 3 levels this gives four ids, the title first. The levels must ascend, because
  // CreateTocStyle builds each one from the level before it.
  std::vector<int32_t> ids{bsTocTitle};
  for (int32_t level = 1; level <= std::clamp(levels, 1, 9); ++level) ids.push_back(bsToc1 + level - 1);
  return ids;
}

void CreateTocStyle(TStyleImportCopy& copy, int32_t id) {
  TStyleList& styles = copy.Styles();
  const TStyleList& defaults = DefaultStyleSheet();
  auto style = std::make_unique<TStyle>(&styles);
  // Only the title takes its formats from the default sheet; the levels take just their names and
  // derive the rest below.
  if (const TStyle* builtIn = defaults.At(defaults.IndexOfStdId(id))) {
    style->Name = builtIn->Name;
    style->DisplayName = builtIn->DisplayName;
    if (id == bsTocTitle) {
      style->CharFormat = builtIn->CharFormat;
      style->ParFormat = builtIn->ParFormat;
    }
  }
  // Without a "Normal" style, index 0 serves in its place.
  const int32_t normal = std::max(styles.IndexOfStdId(bsNormal), 0);
  // Only levels 2 to 9 have a level before them.
  const TStyle* previous = id > bsToc1 && id <= bsToc1 + 8 ? styles.At(styles.IndexOfStdId(id - 1)) : nullptr;
  if (id == bsTocTitle) {
    style->NextStyle = normal;
  } else if (previous) {
    // A previous level recorded as based on itself passes on no base.
    style->BasedOn = previous->BasedOn == previous->Index() ? -1 : previous->BasedOn;
    style->NextStyle = previous->NextStyle;
    style->CharFormat = previous->CharFormat;
    style->ParFormat = previous->ParFormat;
    // The indent grows from the effective value of the level before: 480 there gives 720 here.
    style->ParFormat[psLeftIndent] = EffectiveLeftIndent(*previous) + kTocIndentStep;
  } else {
    // Based on "Normal" as well, so that the lines keep the document's font.
    style->BasedOn = normal;
    style->NextStyle = normal;
    const TStyle* base = styles.At(normal);
    // Steps are counted from the first level, which gets the base's own indent; a third level
    // without a second gets 2 * 240 = 480 more than the base.
    style->ParFormat[psLeftIndent] = (base ? EffectiveLeftIndent(*base) : 0) + kTocIndentStep * (id - bsToc1);
  }
  copy.Add(std::move(style));
}

// The shared tab table of "Header" and "Footer" from the default sheet: a centre tab at half
// the text width, a right tab at the text width.
int32_t HeaderFooterTabs(TDoc& doc) {
  // The first section alone sets the width. A page 12000 wide with margins of 1500 on each side
  // leaves 9000, so the tabs stand at 4500 and 9000. A missing section or tab manager, or a width
  // that is not positive, gives -1.
  const TSection* section = doc.SectionAt(0);
  if (!section || !TabManager) return -1;
  const int32_t width = section->Page.Width - section->Page.Left - section->Page.Right;
  if (width <= 0) return -1;
  TTabTable tabs;
  tabs.AddTab(PackTabStop(width / 2, tkCenter, tlNone));
  tabs.AddTab(PackTabStop(width, tkRight, tlNone));
  return TabManager->FindOrAdd(tabs);
}

void ImportHeaderFooterStylesFrom(TStyleImportCopy& copy, TDoc& doc, const TStyleList& source, bool defaults) {
  std::vector<int32_t> requested;
  for (int32_t id : {bsHeader, bsFooter})
    if (copy.Styles().IndexOfStdId(id) < 0)
      if (const int32_t index = source.IndexOfStdId(id); index >= 0) requested.push_back(index);
  // Styles from a template keep their own tabs; only an import from the default sheet that brought
  // something goes on to set them.
  if (requested.empty() || !copy.Import(source, requested, 0, false) || !defaults) return;
  const int32_t tabs = HeaderFooterTabs(doc);
  if (tabs < 0) return;
  for (int32_t id : {bsHeader, bsFooter})
    if (TStyle* style = copy.Styles().At(copy.Styles().IndexOfStdId(id))) style->ParFormat[psTabs] = tabs;
}

// The paragraph must exist, as it is not tested here. The range spans all its characters, so the
// style applies to the whole paragraph.
void GiveStyle(TDoc& doc, int32_t par, int32_t style, bool reset) {
  TDocRange range;
  MakeDocRange(par, 0, par, doc.ParAt(par)->CharCount(), range);
  ApplyStyle(doc, TCompoundFragment(), &range, nullptr, nullptr, reset, style);
}

void SetOutlineLevel(TDoc& doc, int32_t par, int32_t level) {
  TParFormat format;
  // The format is cleared first, so the outline level is the one value set on purpose.
  ClearParaFormat(format);
  format[psOutlineLevel] = level;
  TDocRange range;
  MakeDocRange(par, 0, par, doc.ParAt(par)->CharCount(), range);
  FormatParagraphs(doc, TCompoundFragment(), &range, format);
}

// The "Heading n" style of a level (0: "Heading 1"), imported when missing: from the format's
// template (replacing, only the style itself, without its list), else from the default sheet.
int32_t HeadingStyle(TDoc& doc, int32_t level) {
  // The level must be 0 to 8; SetHeadingLevel deals with 9 before it calls this. When several
  // paragraphs are changed, the first call imports the style and later ones find it here.
  const int32_t id = bsHeading1 + level;
  if (const int32_t index = doc.Styles().IndexOfStdId(id); index >= 0) return index;
  TStyleImportCopy copy(doc);
  bool found = false;
  WithTemplate(doc, AnsiString(), [&](const TStyleList& source) {
    const std::vector<int32_t> requested = IndexesOf(source, {id});
    found = !requested.empty() && copy.Import(source, requested, 1, true);
  });
  if (!found) copy.Import(DefaultStyleSheet(), IndexesOf(DefaultStyleSheet(), {id}), 1, true);
  // The list is taken off in the copy, before Apply, so the document never receives the heading
  // with its source's numbering.
  if (TStyle* style = copy.Styles().At(copy.Styles().IndexOfStdId(id))) {
    style->ParFormat[psList] = 0;
    style->ParFormat[psListLevel] = kUndefined;
  }
  copy.Apply();
  return doc.Styles().IndexOfStdId(id);
}

// The last character of a name when it is a digit 1 to 9; 0 else.
int32_t TrailingDigit(const AnsiString& name) {
  // Only the last character counts: "Title 2" and "Title 12" both give 2.
  return !name.empty() && name.back() >= '1' && name.back() <= '9' ? name.back() - '0' : 0;
}

}  // namespace

TStyleImportCopy::TStyleImportCopy(TDoc& doc) : FDoc(doc), FInfo(std::make_unique<TFormatStyleListInfo>()) {
  FInfo->Styles = std::make_unique<TStyleList>(&doc);
  FInfo->Styles->Assign(doc.Styles());
}

TStyleImportCopy::~TStyleImportCopy() = default;

// The reference is good only until Apply succeeds, since that gives the list away.
TStyleList& TStyleImportCopy::Styles() { return *FInfo->Styles; }

bool TStyleImportCopy::Import(const TStyleList& source, const std::vector<int32_t>& requested, uint8_t mode,
                              bool requestedOnly) {
  // Callers may pass the indexes they found without checking them: an empty list is simply an
  // import that brought nothing.
  if (requested.empty()) return false;
  TImportStylesInfo info(source);
  info.ReplaceMode = mode;
  info.Requested = requested;
  info.RequestedOnly = requestedOnly ? 1 : 0;
  if (!FInfo->Styles->ImportStyles(info, false)) return false;
  bool came = false;
  for (const std::vector<int32_t>* changed : {&info.Added, &info.Replaced})
    for (int32_t index : *changed) {
      came = true;
      TStyle& style = *(*FInfo->Styles)[index];
      const int32_t list = style.ParFormat[psList];
      // A list handle the document does not know is replaced by 0, so that no added or replaced
      // style points to a list of its source.
      if (list != kUndefined && list != 0 && !FDoc.ListOfHandle(static_cast<uint32_t>(list))) style.ParFormat[psList] = 0;
    }
  // The flag gathers over all calls, so a later import that brings nothing does not cancel an
  // earlier one.
  FChanged |= came;
  return came;
}

TStyle& TStyleImportCopy::Add(std::unique_ptr<TStyle> style) {
  TStyle& added = *FInfo->Styles->Add(std::move(style));
  // Standard styles are identified anew after each addition, because the creation of the next
  // contents level looks this one up by its standard id.
  CurrentStyleManager().IdentifyStdStyles(*FInfo->Styles);
  FChanged = true;
  return added;
}

bool TStyleImportCopy::Apply() {
  // Nothing is formatted when no style came. After a successful call the copy is spent: the list
  // has moved out, and a second call returns false.
  if (!FChanged || !FInfo) return false;
  FormatStyleList(FDoc, TCompoundFragment(), nullptr, std::move(FInfo));
  FChanged = false;
  return true;
}

int32_t ImportStyleById(TDoc& doc, int32_t builtinId) {
  if (const int32_t index = doc.Styles().IndexOfStdId(builtinId); index >= 0) return index;
  TStyleImportCopy copy(doc);
  WithTemplate(doc, AnsiString(), [&](const TStyleList& source) {
    copy.Import(source, IndexesOf(source, {builtinId}), 0, false);
  });
  // The default sheet is the last resort, used when no template was provided or the template lacks
  // the style.
  if (copy.Styles().IndexOfStdId(builtinId) < 0) copy.Import(DefaultStyleSheet(), IndexesOf(DefaultStyleSheet(), {builtinId}), 0, false);
  copy.Apply();
  // The result is negative when no source had the style.
  return doc.Styles().IndexOfStdId(builtinId);
}

void ImportHeaderFooterStyles(TDoc& doc) {
  if (doc.Styles().IndexOfStdId(bsHeader) >= 0 && doc.Styles().IndexOfStdId(bsFooter) >= 0) return;
  TStyleImportCopy copy(doc);
  // The template comes first; the default sheet then supplies whichever of the two styles is still
  // missing.
  WithTemplate(doc, AnsiString(), [&](const TStyleList& source) { ImportHeaderFooterStylesFrom(copy, doc, source, false); });
  ImportHeaderFooterStylesFrom(copy, doc, DefaultStyleSheet(), true);
  copy.Apply();
}

void ImportTocStyles(TDoc& doc, const TTocRequest& request, bool updating) {
  const TGenerateTOC_Options& options = request.Options;
  TStyleImportCopy copy(doc);
  const std::vector<int32_t> ids = TocStyleIds(options.Levels);
  // From a source other than the options' document: the TOC styles the source has and the
  // target lacks (or all it has, replacing).
  auto importFrom = [&](const TStyleList& source, uint8_t mode) {
    std::vector<int32_t> requested;
    for (int32_t id : ids) {
      const int32_t index = source.IndexOfStdId(id);
      // Mode 1 replaces and so asks for every style the source has, while mode 0 asks only for
      // those the copy still lacks.
      if (index >= 0 && (mode == 1 || copy.Styles().IndexOfStdId(id) < 0)) requested.push_back(index);
    }
    copy.Import(source, requested, mode, true);
  };
  if (request.StyleSourceDoc) {
    const TStyleList& source = request.StyleSourceDoc->Styles();
    std::vector<int32_t> all(static_cast<size_t>(source.Count()));
    for (int32_t i = 0; i < source.Count(); ++i) all[static_cast<size_t>(i)] = i;
    // The source document gives all its styles, not only those of the contents. They replace
    // existing ones when the table is new, but not when it is updated.
    copy.Import(source, all, updating ? 0 : 1, false);
  }
  // A template named in the options overrides styles already gathered, so it is left out when
  // updating.
  if (!options.Template.empty() && !updating)
    WithTemplate(doc, options.Template, [&](const TStyleList& source) { importFrom(source, 1); });
  // From here on only gaps are filled, which keeps the styles taken from the preferred sources
  // above.
  if (!doc.IsTemplateFile()) WithTemplate(doc, AnsiString(), [&](const TStyleList& source) { importFrom(source, 0); });
  // The ids ascend, so a missing level finds the one before it in the copy, whether imported or
  // just created.
  for (int32_t id : ids)
    if (copy.Styles().IndexOfStdId(id) < 0) CreateTocStyle(copy, id);
  copy.Apply();
}

void SetHeadingLevel(TDoc& doc, int32_t firstPar, int32_t lastPar, int32_t level) {
  level = std::clamp(level, 0, 9);
  for (int32_t p = firstPar; p <= lastPar; ++p) {
    const TPar* par = doc.ParAt(p);
    if (!par) break;
    const TStyle* style = doc.Styles().At(par->Format[psStyle]);
    if (level == 9) {
      // Style 0 with a reset takes the place of any style that carries a heading level.
      if (style && EffectiveOutlineLevel(*style) != 9) GiveStyle(doc, p, 0, true);
      // The paragraph is fetched again, since the new style may have changed its level; only a
      // level still other than 9 is then set directly.
      if (doc.ParAt(p)->Format[psOutlineLevel] != 9) SetOutlineLevel(doc, p, 9);
      continue;
    }
    // A built-in heading is exchanged for the heading of the new level instead of getting a level
    // on top of its style.
    if (style && style->IsHeading()) {
      const int32_t heading = HeadingStyle(doc, level);
      if (heading >= 0) GiveStyle(doc, p, heading, false);
      continue;
    }
    // A style named after the current level ("Title 2") gives way to its namesake of the new
    // level when that one has the level.
    const int32_t current = par->Format[psOutlineLevel];
    // Levels count from 0 and names from 1: "Title 2" matches a current level of 1. With a new
    // level of 3 the name sought is "Title 4".
    if (style && current >= 0 && current <= 8 && TrailingDigit(style->Name) == current + 1) {
      AnsiString name = style->Name;
      name.back() = static_cast<char>('1' + level);
      const int32_t other = doc.Styles().IndexOfName(name);
      if (const TStyle* namesake = doc.Styles().At(other); namesake && EffectiveOutlineLevel(*namesake) == level) {
        GiveStyle(doc, p, other, false);
        continue;
      }
    }
    // Without a fitting style the paragraph keeps its own, and the level becomes direct
    // formatting.
    SetOutlineLevel(doc, p, level);
  }
}
