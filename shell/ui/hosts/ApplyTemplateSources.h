#pragma once
// The sources "Apply Document Template" offers in the program: the templates folder's files and
// the built-in templates, then the open documents; each read through the document readers. A
// file that does not load is reported by its reader and offers nothing (never the built-in
// template in its place).
#include "dialogs/ApplyTemplateModel.h"

class TDocDispatcher;

class TShellApplyTemplateSources final : public IApplyTemplateSources {
public:
  explicit TShellApplyTemplateSources(TDocDispatcher& documents) : FDocuments(documents) {}

  std::vector<std::string> SourcePaths() override;
  std::string TemplatesFolder() override;
  TDoc* LoadSource(const std::string& path, std::unique_ptr<TDoc>& owned) override;

private:
  TDocDispatcher& FDocuments;
};
