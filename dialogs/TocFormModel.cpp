/*
 * Keeps the table of contents options while they are edited and builds the preview from them. The
 * constructor reduces the candidate files to those with a TOC 1 style and brings stored options
 * into range. It does not keep a stored template loaded: until ChooseFormat fills FLoaded,
 * BuildSample takes its styles from the source document. ChooseFormat also lets TakeTabsFrom
 * overwrite the alignment and leader in Options, which BuildSample then hands to the table
 * command.
 */
#include "dialogs/TocFormModel.h"

#include <algorithm>
#include <filesystem>

#include "core/CodePages.h"
#include "core/LangCompare.h"
#include "core/TabTables.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldUpdate.h"
#include "editing/StyleImporting.h"
#include "editing/TableOfContents.h"

namespace fs = std::filesystem;

namespace {

// The nine TOC style ids are consecutive, so the last is bsToc1 + 8 and a plain loop visits them
// all.
constexpr int32_t kLastTocStyle = bsToc1 + 8;

// The style's resolved format holds only a key to its tabs; the stops come from the shared
// TabManager. No manager or no table gives an empty list.
std::vector<TTabStop> StyleTabStops(const TStyle& style) {
  TParFormat format;
  style.GetFormats(nullptr, &format, 0);
  const TTabTable* table = TabManager ? TabManager->GetTable(format[psTabs]) : nullptr;
  return table ? table->Stops : std::vector<TTabStop>();
}

}  // namespace

TTocFormModel::TTocFormModel(const TGenerateTOC_Options& stored, const std::vector<std::string>& paths,
                             const std::string& templatesFolder, TLoader loader)
    : Options(stored), FLoader(std::move(loader)), FTemplatesFolder(templatesFolder) {
  const fs::path folder = fs::path(templatesFolder).lexically_normal();
  for (const std::string& path : paths) {
    // Each candidate is read only for this test (an open one borrowed) and freed at once.
    TImportStylesModel::TLoaded loaded = FLoader ? FLoader(path) : TImportStylesModel::TLoaded{};
    if (!loaded.Doc || !DefinesTocStyles(loaded.Doc->Styles())) continue;
    fs::path relative = fs::path(path).lexically_normal().lexically_relative(folder);
    // With folder /t, /t/memo/a.dot becomes memo/a, while /u/b.dot gives ../u/b.dot and is shown
    // as just b. An empty result means no relative path exists.
    if (relative.empty() || *relative.begin() == "..") relative = fs::path(path).filename();
    relative.replace_extension();
    FTemplates.push_back({path, relative.string()});
  }
  // Rows are positions in this sorted list plus one, so sorting must come before the first
  // FormatRow call; equal names keep the order of paths.
  std::stable_sort(FTemplates.begin(), FTemplates.end(),
                   [](const TTemplate& a, const TTemplate& b) { return LangStrComp(a.Shown.c_str(), b.Shown.c_str()) < 0; });
  // Paths are compared character for character, so a stored path spelled differently also counts
  // as absent.
  if (FormatRow() == 0) Options.Template.clear();
  Options.Levels = std::clamp(Options.Levels, 1, 9);
  Options.TabLeader = std::clamp(Options.TabLeader, kTocMixedLeader, 3);
}

TTocFormModel::~TTocFormModel() = default;

int32_t TTocFormModel::FormatRow() const {
  if (Options.Template.empty()) return 0;
  for (size_t k = 0; k < FTemplates.size(); ++k)
    if (FTemplates[k].Path == Options.Template) return static_cast<int32_t>(k) + 1;
  return 0;
}

bool TTocFormModel::DefinesTocStyles(const TStyleList& styles) { return styles.IndexOfStdId(bsToc1) >= 0; }

bool TTocFormModel::ChooseFormat(int32_t row) {
  FLoaded = TImportStylesModel::TLoaded{};
  Options.Template.clear();
  // With three templates, rows 0 and -1 succeed as "This document" and row 4 fails; in both cases
  // the old template is already released and cleared.
  if (row <= 0 || row > static_cast<int32_t>(FTemplates.size())) return row <= 0;
  const TTemplate& chosen = FTemplates[static_cast<size_t>(row - 1)];
  if (FLoader) FLoaded = FLoader(chosen.Path);
  if (!FLoaded.Doc) {
    // Whatever the loader returned without a document is dropped, so FLoaded and Options.Template
    // both stand for "This document".
    FLoaded = TImportStylesModel::TLoaded{};
    return false;
  }
  Options.Template = chosen.Path;
  TakeTabsFrom(FLoaded.Doc->Styles());
  return true;
}

void TTocFormModel::TakeTabsFrom(const TStyleList& styles) {
  bool all = true, any = false, agree = true;
  int32_t leader = kTocMixedLeader;
  for (int32_t id = bsToc1; id <= kLastTocStyle; ++id) {
    const TStyle* style = styles.At(styles.IndexOfStdId(id));
    if (!style) continue;
    const std::vector<TTabStop> stops = StyleTabStops(*style);
    if (stops.empty()) {
      all = false;
      continue;
    }
    // Only the last stop of each style counts. Leaders 1, 1 and 2 on three levels disagree and
    // give kTocMixedLeader; a level without stops turns off right alignment but has no say in the
    // leader.
    const int32_t own = TabLeader(stops.back());
    if (!any) leader = own;
    else if (own != leader) agree = false;
    any = true;
  }
  Options.RightAlign = all;
  if (any) Options.TabLeader = agree ? leader : kTocMixedLeader;
}

void TTocFormModel::SetLevels(const std::optional<int32_t>& levels) {
  if (ValidLevels(levels)) Options.Levels = *levels;
}

int32_t TTocFormModel::BuildSample(TDoc& sample, const TDoc* source, int32_t widthTwips) const {
  sample.InitNew();
  // The page: as wide as asked, without margins.
  TChangePageParamsArgs page;
  page.Page = sample.SectionAt(0)->Page;
  page.Page.Width = std::max(widthTwips, 720);
  page.Page.Left = page.Page.Right = page.Page.Top = page.Page.Bottom = 0;
  page.Sections = TDocRange{{0, 0, 0, 0}, {0, 0, 0, 0}};
  ExecuteCommand(sample, page);

  // The TOC styles of the chosen template, else of this document.
  const TDoc* styleSource = FLoaded.Doc ? FLoaded.Doc : source;
  if (styleSource) {
    std::vector<int32_t> wanted;
    const TStyleList& styles = styleSource->Styles();
    for (int32_t id = bsToc1; id <= kLastTocStyle; ++id)
      if (const int32_t index = styles.IndexOfStdId(id); index >= 0) wanted.push_back(index);
    if (const int32_t title = styles.IndexOfStdId(bsTocTitle); title >= 0) wanted.push_back(title);
    // The styles go in before the headings and the table exist, so the table is generated with
    // them.
    TStyleImportCopy copy(sample);
    copy.Import(styles, wanted, 1, true);
    copy.Apply();
  }

  // One paragraph per heading style, named after it.
  for (int32_t level = 1; level <= 9; ++level) {
    const int32_t style = ImportStyleById(sample, bsHeading1 + level - 1);
    // The index is taken before typing, because the paragraph end typed below makes another
    // paragraph the last one.
    const int32_t par = sample.ParCount() - 1;
    TTypeTextArgs text;
    if (const TStyle* named = sample.Styles().At(style)) Utf8ToWide(named->DisplayName, text.Text);
    if (text.Text.empty()) text.Text = u"Heading " + WideString(1, static_cast<char16_t>(u'0' + level));
    // Level 9 gets no paragraph end, so no empty paragraph is left after the last heading.
    if (level < 9) text.Text += u"\r";
    ExecuteCommand(sample, text);
    if (style < 0) continue;
    // The style command works on the selection, so the caret goes back to the typed paragraph and
    // afterwards to the last one, where the next heading is typed.
    sample.Edit.Caret = TDocPos{par, 0, 0, 0};
    sample.Edit.Selection.SetRange(par, 0, par, 0);
    TApplyStyleArgs apply;
    apply.Style = style;
    apply.Reset = 1;
    ExecuteCommand(sample, apply);
    sample.Edit.Caret = TDocPos{sample.ParCount() - 1, 0, 0, 0};
    sample.Edit.Selection.SetRange(sample.ParCount() - 1, 0, sample.ParCount() - 1, 0);
  }

  // The table at the start, with the dialog's options (the template's styles are already in).
  sample.Edit.Caret = TDocPos{0, 0, 0, 0};
  sample.Edit.Selection.SetRange(0, 0, 0, 0);
  TTocRequest request;
  request.Options = Options;
  request.Options.Template.clear();
  TInsertTableOfContentsArgs toc;
  toc.Options = &request;
  ExecuteCommand(sample, toc);
  // The page numbers as the laid-out sample gives them.
  if (toc.Entries > 0 && Options.PageNum) {
    // Read after the insertion, since the table at the start has moved the end of the main story.
    const int32_t last = sample.StoryEnd(stMain);
    ExecuteUpdateFields(sample, TDocRange{{0, 0, 0, 0}, {last, sample.ParAt(last)->CharCount() - 1, 0, 0}});
  }
  return toc.Entries;
}
