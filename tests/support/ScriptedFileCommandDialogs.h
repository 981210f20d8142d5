#pragma once
// The file commands' dialogs answered by a script: each is cancelled unless the test gives its
// answer; the dialogs that only show (print, export, options) are recorded by name.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/commands/FileFamilyExecutor.h"

namespace testsupport {

class TScriptedFileCommandDialogs final : public IFileCommandDialogs {
public:
  std::vector<std::filesystem::path> FilesToOpen;  // none: cancelled
  bool OpenReadOnly = false;
  AnsiString Template;  // empty: cancelled
  std::vector<AnsiString> TemplateCaptions;
  std::vector<AnsiString> TemplatePresets;  // the name each chooser started on
  // Page Settings' answer; none: cancelled.
  std::function<bool(TDoc&, TPageParams&, int32_t&, std::optional<TDocRange>&)> PageSettings;
  AnsiString Subfolder;  // empty: cancelled
  std::vector<AnsiString> FoldersOffered;
  std::string ProjectName;  // empty: cancelled
  std::string ProjectToOpen;  // empty: cancelled
  // The dialogs shown, by name.
  std::vector<std::string> Asked;

  bool ChooseDocumentsToOpen(std::vector<std::filesystem::path>& files, int32_t& formatId, bool& readOnly) override {
    files = FilesToOpen;
    formatId = 7;
    readOnly = OpenReadOnly;
    return !FilesToOpen.empty();
  }
  bool ChooseTemplate(const AnsiString& caption, AnsiString& name) override {
    TemplateCaptions.push_back(caption);
    TemplatePresets.push_back(name);
    name = Template;
    return !Template.empty();
  }
  void EditBackupOptions() override { Asked.push_back("backup options"); }
  bool EditPageSettings(TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range) override {
    return PageSettings && PageSettings(doc, page, applyTo, range);
  }
  void Print(TDoc&) override { Asked.push_back("print"); }
  void SaveAsWebPage(TDoc&) override { Asked.push_back("web page"); }
  void SaveAsEbook(TDoc&) override { Asked.push_back("ebook"); }
  void BatchConversion() override { Asked.push_back("batch conversion"); }
  void OrganizeFavorites() override { Asked.push_back("organize favorites"); }
  bool ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) override {
    FoldersOffered = folders;
    chosen = Subfolder;
    return !Subfolder.empty();
  }
  bool ChooseProjectToSave(const std::string&, std::string& chosen) override {
    chosen = ProjectName;
    return !ProjectName.empty();
  }
  bool ChooseProjectToOpen(std::string& chosen) override {
    chosen = ProjectToOpen;
    return !ProjectToOpen.empty();
  }
};

}  // namespace testsupport
