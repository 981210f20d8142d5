/*
 * Lists the documents a template can be taken from and loads the chosen one. A path is matched
 * against a freshly built list, then against the open documents, then read from disk or from the
 * built-in templates.
 */
#include "shell/ui/hosts/ApplyTemplateSources.h"

#include <algorithm>
#include <filesystem>

#include "document/Doc.h"
#include "files/DocFormats.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocTemplates.h"

std::vector<std::string> TShellApplyTemplateSources::SourcePaths() { return ListTemplatesAndDocs(FDocuments); }

std::string TShellApplyTemplateSources::TemplatesFolder() { return GetTemplatesFolder(); }

TDoc* TShellApplyTemplateSources::LoadSource(const std::string& path, std::unique_ptr<TDoc>& owned) {
  owned.reset();
  // Only what the list offers is read.
  const std::vector<std::string> offered = SourcePaths();
  if (std::find(offered.begin(), offered.end(), path) == offered.end()) return nullptr;
  // An open document is returned with "owned" left empty: it still belongs to the dispatcher, and
  // the caller must not delete it.
  if (TDoc* open = FDocuments.FindDocByName(path, true)) return open;
  const uint16_t flagsBefore = FDocuments.Flags;
  FDocuments.Flags |= dfLoadingTemplate;
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    TOpenDoc entry;
    entry.Doc = std::make_unique<TDoc>(true);
    if (FDocuments.LoadInto(entry, path, kFormatDetect, false)) owned = std::move(entry.Doc);
  } else if (IsBuiltInTemplatePath(path)) {
    auto doc = std::make_unique<TDoc>(true);
    if (LoadBuiltInTemplate(*doc, path)) owned = std::move(doc);
  }
  // The whole earlier value goes back, so a loading flag that was already set on entry stays set.
  FDocuments.Flags = flagsBefore;
  return owned.get();
}
