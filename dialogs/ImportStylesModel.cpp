/*
 * Builds a list of style sources, loads one on request and copies picked styles from it into a
 * working style sheet. The constructor filters, labels and sorts the sources, ChooseSource runs
 * the loader and fills the sorted style list, and Import turns rows of that list back into indexes
 * in the loaded document. Import therefore needs a successful ChooseSource first, and its rows
 * must refer to the list that call left.
 */
#include "dialogs/ImportStylesModel.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "core/Options.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/Doc.h"
#include "document/Handles.h"
#include "document/StyleImport.h"
#include "document/StyleList.h"

namespace fs = std::filesystem;

namespace {

// Existing files are compared by identity, so two spellings of one file match. fs::equivalent
// needs files that exist, so otherwise the normalized spellings decide. With the error_code
// overload, a failed comparison counts as different instead of throwing.
bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

TImportStylesModel::TImportStylesModel(const std::vector<std::string>& paths, const std::string& templatesFolder,
                                       const fs::path& targetFile, TLoader loader)
    : FLoader(std::move(loader)) {
  const fs::path folder = fs::path(templatesFolder).lexically_normal();
  for (const std::string& path : paths) {
    if (!targetFile.empty() && SamePath(path, targetFile)) continue;
    // The result is empty when the paths share no root and starts with ".." when the file lies
    // outside the folder; both make it a document. With folder /t, /t/a/b gives a/b, while /u/c
    // gives ../u/c.
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(folder);
    const bool inTemplates = !relative.empty() && *relative.begin() != "..";
    const AnsiString shown = inTemplates ? "Template \"" + relative.string() + "\""
                                         : "Document \"" + fs::path(path).filename().string() + "\"";
    FSources.emplace_back(shown, path);
  }
  std::stable_sort(FSources.begin(), FSources.end(),
                   [](const auto& a, const auto& b) { return LangCompareText(a.first, b.first) < 0; });
}

TImportStylesModel::~TImportStylesModel() = default;

int32_t TImportStylesModel::InitialSource(const std::string& lastUsed) const {
  if (FSources.empty()) return -1;
  for (size_t row = 0; row < FSources.size(); ++row)
    if (FSources[row].second == lastUsed) return static_cast<int32_t>(row);
  return 0;
}

bool TImportStylesModel::ChooseSource(int32_t row) {
  // The old state goes first, so an owned document is freed before the next one loads and a failed
  // load leaves no source, no styles and row -1.
  FStyles.clear();
  FLoaded = TLoaded{};
  FSource = -1;
  if (row < 0 || row >= static_cast<int32_t>(FSources.size()) || !FLoader) return false;
  FLoaded = FLoader(FSources[static_cast<size_t>(row)].second);
  if (!FLoaded.Doc) return false;
  FSource = row;
  const TStyleList& styles = FLoaded.Doc->Styles();
  // Each name carries its index in the document's list, because sorting breaks the match between
  // row and index.
  for (int32_t i = 0; i < styles.Count(); ++i) FStyles.emplace_back(styles[i]->DisplayName, i);
  std::stable_sort(FStyles.begin(), FStyles.end(),
                   [](const auto& a, const auto& b) { return LangCompareText(a.first, b.first) < 0; });
  return true;
}

std::string TImportStylesModel::Import(const std::vector<int32_t>& chosenRows, TStyleSheetEdit& sheet,
                                       int32_t& highlighted) {
  if (chosenRows.empty() || !FLoaded.Doc) return kChooseStylesToImport;
  TImportStylesInfo info(FLoaded.Doc->Styles());
  info.ReplaceMode = 1;
  info.RequestedOnly = 1;
  for (const int32_t row : chosenRows)
    if (row >= 0 && row < static_cast<int32_t>(FStyles.size())) info.Requested.push_back(FStyles[static_cast<size_t>(row)].second);
  // A loaded document implies a valid FSource, since ChooseSource sets both. The path is
  // remembered before the import runs, so it stays even when ImportStyles returns false.
  Options().Internal.ImportStyles_LastUsedFile = FSources[static_cast<size_t>(FSource)].second;
  TStyleList& styles = sheet.Styles();
  if (!styles.ImportStyles(info, true)) return {};
  // Added styles are new to the document; replaced ones that it has are changed.
  for (const int32_t added : info.Added)
    if (TStyle* style = styles.At(added)) style->OldIndex = -1;
  for (const int32_t replaced : info.Replaced) sheet.MarkChanged(replaced);
  // A list the document does not hold is not brought in with the style.
  for (const int32_t added : info.Added)
    if (TStyle* style = styles.At(added); style && style->HasList() && !sheet.Doc().ListOfHandle(static_cast<uint32_t>(style->ParFormat[psList])))
      style->ParFormat[psList] = static_cast<int32_t>(kNoHandle);
  // With nothing added or replaced, highlighted keeps the caller's value.
  if (!info.Added.empty()) highlighted = info.Added.front();
  else if (!info.Replaced.empty()) highlighted = info.Replaced.front();
  return {};
}
