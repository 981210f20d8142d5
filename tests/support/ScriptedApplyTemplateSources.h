#pragma once
// The sources of "Apply Document Template" as a test lists them: the paths offered, the
// templates folder, and the file each path reads (through Load); a path without a file does not
// load. Every load asked is counted.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ApplyTemplateModel.h"

namespace testsupport {

class TScriptedApplyTemplateSources final : public IApplyTemplateSources {
public:
  std::vector<std::string> Paths;
  std::string Folder = "/templates/";
  std::map<std::string, std::filesystem::path> Files;
  std::function<std::unique_ptr<TDoc>(const std::filesystem::path&)> Load;
  int Loads = 0;

  std::vector<std::string> SourcePaths() override { return Paths; }
  std::string TemplatesFolder() override { return Folder; }
  TDoc* LoadSource(const std::string& path, std::unique_ptr<TDoc>& owned) override {
    ++Loads;
    const auto file = Files.find(path);
    if (file == Files.end()) return nullptr;
    owned = Load(file->second);
    return owned.get();
  }
};

}  // namespace testsupport
